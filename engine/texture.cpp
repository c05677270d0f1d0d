// Textures in memory and the cache that loads each picture file once (placeholder on failure), keeps recent
// pictures under a budget and takes pictures decoded ahead by the preloader.

#include "engine/texture.h"

#include <algorithm>

#include "engine/assets.h"
#include "engine/director.h"
#include "engine/image_decode.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture_preloader.h"

namespace engine {

namespace {

/// A magenta and white chequer of `w` x `h`, fully opaque, so a missing picture is plainly visible and still
/// hit-testable.
std::vector<std::uint8_t> chequer(int w, int h) {
    // Both sides must be zero or more, since a negative one would turn into a huge size in the
    // cast. Four bytes per pixel.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Squares are 8 pixels wide: x = 7, y = 0 gives 0 + 0, even, so magenta; x = 8, y = 0
            // gives 1 + 0, odd, so white. Only the green byte differs between the two colours.
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            std::uint8_t* p =
                &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
            p[0] = 255;
            p[1] = dark ? 0 : 255;
            p[2] = 255;
            p[3] = 255;
        }
    }
    return px;
}

Ref<Texture> makePlaceholder(const std::string& name) {
    constexpr int n = TextureCache::kPlaceholderSize;
    return makeRef<Texture>(name, n, n, chequer(n, n), true);
}

/// Largest side taken from a host's announcement: a bad list cannot make the engine allocate without bound.
constexpr int kMaxAnnouncedSide = 8192;

/// The largest picture side the renderer can hold (a fixed limit with no renderer).
int maxPictureSide() {
    // Asked afresh on each call, so a renderer set or replaced later brings its own limit to the
    // next decode.
    const Renderer* renderer = Director::instance().renderer();
    return renderer != nullptr ? renderer->maxTextureSide() : Renderer::kFixedMaxTextureSide;
}

}  // namespace

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba, bool placeholder)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)), placeholder_(placeholder) {
    // Pads with zero bytes (clear pixels) or cuts, so the vector matches the size whatever was
    // passed in. An empty vector therefore makes a wholly clear picture, which announced() relies
    // on, and alphaAt() can index without checking the length.
    pixels_.resize(byteSize());
}

Ref<Texture> Texture::decodedWhenRead(std::string name, int width, int height) {
    // Built at 0 x 0 so that the constructor allocates no pixels. Setting the real size afterwards
    // leaves an empty vector beside a byteSize() above zero, which is the state pixels() takes as
    // "decode now". Passing the size to the constructor would fill the picture with clear pixels
    // and the file would not be decoded.
    Ref<Texture> texture = makeRef<Texture>(std::move(name), 0, 0, std::vector<std::uint8_t>{}, false);
    texture->width_ = width;
    texture->height_ = height;
    texture->reloadable_ = true;  // pixels() decodes the file when first asked
    return texture;
}

Texture::~Texture() {
    Director& director = Director::instance();
    // A handle of 0 was never uploaded, so there is nothing to give back; the renderer may also
    // already be gone when a late reference ends.
    if (rendererHandle != 0) {
        if (Renderer* r = director.renderer()) {
            r->releaseTexture(*this);
        }
    }
    // The last frame shown may have drawn this picture, and a new one may take its address: draw afresh.
    director.requestRedraw();
}

std::size_t Texture::byteSize() const {
    // Negative sides count as 0 before the cast, which would otherwise make them huge. Widening
    // before multiplying keeps the product out of int arithmetic.
    return static_cast<std::size_t>(std::max(width_, 0)) * static_cast<std::size_t>(std::max(height_, 0)) * 4U;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    // Const for callers, though it may read and decode a file on the calling thread and fill the
    // mutable copy. A picture with no area is left alone, as its empty vector is already complete.
    if (pixels_.empty() && byteSize() > 0) {
        // Let go after upload: decode the file again. It was decoded at this size before; a file that changed
        // or went away since shows the chequer rather than pixels of another size.
        const auto path = assetPath(name_);
        PictureLoad load = path ? loadPictureFile(*path, maxPictureSide()) : PictureLoad{};
        if (load.outcome == PictureLoad::Outcome::Decoded && load.image.width == width_ &&
            load.image.height == height_) {
            pixels_ = std::move(load.image.rgba);
        } else {
            log(LogPriority::Error, "engine",
                "picture \"" + name_ + "\" cannot be read again from its file; showing a placeholder");
            // The width and height stay as they were, so layouts and the index sums in alphaAt()
            // still hold. The placeholder flag is not set here.
            pixels_ = chequer(width_, height_);
        }
    }
    return pixels_;
}

std::vector<std::uint8_t>& Texture::mutablePixels() {
    // Brings the pixels back first, so the caller gets a full vector even after a let-go. Clearing
    // the reloadable flag then stops releasePixels() from dropping edits that the file could not
    // give back. The version is not raised here: the caller calls markDirty() once its changes are
    // made.
    static_cast<void>(pixels());
    reloadable_ = false;
    opaque_ = PixelBox{};  // changed in place: the file no longer holds these pixels
    return pixels_;
}

void Texture::releasePixels() {
    if (reloadable_ && !placeholder_) {
        // Swapping with a temporary gives the memory back; clear() would empty the vector but keep
        // its capacity.
        std::vector<std::uint8_t>().swap(pixels_);
    }
}

std::uint8_t Texture::alphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return 0;
    }
    // Rows lie end to end, four bytes a pixel with alpha last: in a picture 10 wide, pixel (3, 2)
    // has its alpha at (2 * 10 + 3) * 4 + 3 = 95. The read may decode the file again if the copy
    // was let go.
    return pixels()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) *
                        4U +
                    3U];
}

void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba, bool placeholder) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    pixels_ = std::move(rgba);
    pixels_.resize(byteSize());
    placeholder_ = placeholder;
    // Cleared because the new pixels need not come from the file. A caller that did read them from
    // it must call setReloadableFromFile() after this, as arrived() does.
    reloadable_ = false;
    markDirty();
}

void Texture::resize(int width, int height) {
    // A reference to pixels_ itself, so the old rows must be copied out before pixels_ is replaced
    // below.
    const std::vector<std::uint8_t>& old = mutablePixels();
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Starts clear, so area gained on the right or at the bottom is transparent; the picture keeps
    // its top left corner, and a smaller size cuts the rest.
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U, 0);
    const int rows = std::min(height, height_);
    const auto rowBytes = static_cast<std::size_t>(std::min(width, width_)) * 4U;
    for (int y = 0; y < rows; ++y) {
        // Row starts differ between the two widths, so a single block copy would shear the
        // picture. Going from 4 to 6 pixels wide, row 1 moves from byte 16 to byte 24 and 16 bytes
        // are copied.
        std::copy_n(old.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width_ * 4U), rowBytes,
                    grown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * width * 4U));
    }
    pixels_ = std::move(grown);
    width_ = width;
    height_ = height;
    markDirty();
}

TextureCache& TextureCache::instance() {
    // Never destroyed: textures may outlive static destruction order.
    static auto* cache = new TextureCache();  // NOLINT(cppcoreguidelines-owning-memory): deliberately leaked
    return *cache;
}

TextureCache::TextureCache() : preloader_(std::make_unique<TexturePreloader>()) {}

// Defined here, where TexturePreloader is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TextureCache::~TextureCache() = default;

Ref<Texture> TextureCache::get(const std::string& fileName) {
    if (const auto it = textures_.find(fileName); it != textures_.end()) {
        it->second.lastUse = ++useClock_;
        // From here the screen's own reference keeps the picture. Once that goes, the picture may
        // be trimmed like others, unless a later preload() lists it again.
        it->second.ahead = false;
        if (!it->second.askedFor) {
            noteAssetRead(fileName);  // read ahead on a worker: reported when a screen first asks for it
            it->second.askedFor = true;
        }
        return it->second.texture;
    }
    Ref<Texture> texture;
    const auto path = assetPath(fileName);
    if (const AssetNotice notice = path ? assetNotice(fileName) : AssetNotice{};
        notice.state != AssetNotice::State::InPlace) {
        // Reported and marked as asked for at once, so later calls that find the entry do not
        // report the read again.
        noteAssetRead(fileName);
        texture = announced(fileName, notice);
        textures_.emplace(fileName,
                          Entry{texture, ++useClock_, false, true, notice.state == AssetNotice::State::OnItsWay});
        trim();
        return texture;
    }
    if (!path) {
        log(LogPriority::Error, "engine",
            "picture \"" + fileName + "\" is not a bare file name; showing a placeholder");
        texture = makePlaceholder(fileName);
    } else {
        noteAssetRead(fileName);
        if (sizesOnly_) {
            // A null result falls through to the full decode below, which gives the usual log line
            // for a bad file.
            if (Ref<Texture> sized = sizedFromHeader(fileName, *path)) {
                textures_.emplace(fileName, Entry{sized, ++useClock_, false, true});
                trim();
                return sized;
            }
        }
        std::optional<PictureLoad> ahead = preloader_->take(fileName);
        // Counts each load done here on the calling thread, failed ones included; a picture sized
        // from its header has returned before this.
        decodedOnRequest_ += ahead ? 0 : 1;
        PictureLoad load = ahead ? std::move(*ahead) : loadPictureFile(*path, maxPictureSide());
        switch (load.outcome) {
            case PictureLoad::Outcome::Decoded:
                texture = fromFile(fileName, load);
                break;
            case PictureLoad::Outcome::Missing:
                log(LogPriority::Error, "engine",
                    "picture \"" + fileName + "\" " + whyUnreadable(fileName) + "; showing a placeholder");
                texture = makePlaceholder(fileName);
                break;
            case PictureLoad::Outcome::Undecodable:
                log(LogPriority::Error, "engine",
                    "picture \"" + fileName + "\" cannot be decoded (" + load.error + "); showing a placeholder");
                texture = makePlaceholder(fileName);
                break;
        }
    }
    // Failures are cached too, so a bad picture is read and logged once, not on each request.
    textures_.emplace(fileName, Entry{texture, ++useClock_, false, true});
    // The local reference makes the count two, so the picture just added cannot be dropped by this
    // trim even when the cache is over its budget.
    trim();
    return texture;
}

const PictureScales& TextureCache::pictureScales() {
    // Comparing roots makes a change of asset root take effect at the next lookup. Textures
    // already cached keep the scale they were given.
    if (!scales_ || scalesRoot_ != assetRoot()) {
        scales_ = PictureScales::readFromAssetRoot();
        scalesRoot_ = assetRoot();
    }
    return *scales_;
}

Ref<Texture> TextureCache::fromFile(const std::string& fileName, PictureLoad& load) {
    DecodedImage& image = load.image;
    // Takes the pixels out of `load`, leaving its image without them. Both get() and
    // adoptPreloaded() build their textures here, so a picture comes out the same whether it was
    // read ahead or not.
    Ref<Texture> texture = makeRef<Texture>(fileName, image.width, image.height, std::move(image.rgba), false);
    texture->setReloadableFromFile();
    texture->setUnitsPerPixel(pictureScales().unitsPerPixel(fileName));
    texture->setOpaqueArea(load.opaque);
    return texture;
}

Ref<Texture> TextureCache::announced(const std::string& fileName, const AssetNotice& notice) {
    // A size counts only when both sides are from 1 to 8192; otherwise both fall back to 64, so
    // 300 x 0 gives 64 x 64, unscaled.
    const bool sized = notice.width > 0 && notice.height > 0 && notice.width <= kMaxAnnouncedSide &&
                       notice.height <= kMaxAnnouncedSide;
    const int w = sized ? notice.width : kPlaceholderSize;
    const int h = sized ? notice.height : kPlaceholderSize;
    const bool lost = notice.state == AssetNotice::State::Lost;
    // The clear picture is not marked reloadable, so its pixels stay in memory and pixels() does
    // not go looking for a file that has yet to come.
    Ref<Texture> texture = makeRef<Texture>(fileName, w, h, lost ? chequer(w, h) : std::vector<std::uint8_t>{}, lost);
    if (sized) {
        // Drawn at the size the picture will have (or would have had), so layouts and hit boxes hold.
        texture->setUnitsPerPixel(pictureScales().unitsPerPixel(fileName));
    }
    return texture;
}

void TextureCache::arrived(const std::string& fileName) {
    const auto it = textures_.find(fileName);
    if (it == textures_.end() || !it->second.waiting) {
        return;
    }
    // Cleared before the outcome is known, so a second call for the same name does nothing,
    // whether the first one succeeded or not.
    it->second.waiting = false;
    Texture& texture = *it->second.texture;
    const AssetNotice notice = assetNotice(fileName);
    if (notice.state == AssetNotice::State::Lost) {
        texture.replacePixels(texture.width(), texture.height(), chequer(texture.width(), texture.height()), true);
        return;
    }
    const auto path = assetPath(fileName);
    PictureLoad load = path ? loadPictureFile(*path, maxPictureSide()) : PictureLoad{};
    if (load.outcome == PictureLoad::Outcome::Decoded) {
        const int w = load.image.width;
        const int h = load.image.height;
        // Changes the texture in place, so sprites already holding it show the picture without
        // asking again. The size may differ from the announced one. The calls after it must stay
        // after it, since replacePixels() clears the reloadable flag.
        texture.replacePixels(w, h, std::move(load.image.rgba), false);
        texture.setReloadableFromFile();
        texture.setUnitsPerPixel(pictureScales().unitsPerPixel(fileName));
        texture.setOpaqueArea(load.opaque);
        return;
    }
    log(LogPriority::Error, "engine",
        "picture \"" + fileName + "\" " +
            (load.outcome == PictureLoad::Outcome::Missing ? whyUnreadable(fileName)
                                                           : "cannot be decoded (" + load.error + ")") +
            "; showing a placeholder");
    texture.replacePixels(texture.width(), texture.height(), chequer(texture.width(), texture.height()), true);
}

bool TextureCache::isWaiting(const std::string& fileName) const {
    const auto it = textures_.find(fileName);
    return it != textures_.end() && it->second.waiting;
}

Ref<Texture> TextureCache::sizedFromHeader(const std::string& fileName, const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = readPlainFile(path);
    if (!bytes) {
        return nullptr;
    }
    const std::optional<ImageSize> size = readImageSize(*bytes, maxPictureSide());
    if (!size) {
        return nullptr;
    }
    Ref<Texture> texture = Texture::decodedWhenRead(fileName, size->width, size->height);
    texture->setUnitsPerPixel(pictureScales().unitsPerPixel(fileName));
    return texture;
}

void TextureCache::setSizesOnly(bool on) {
    sizesOnly_ = on;
}

void TextureCache::preload(const std::vector<std::string>& fileNames) {
    if (!preloading_ || sizesOnly_) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> wanted;
    wanted.reserve(fileNames.size());
    for (auto& [name, entry] : textures_) {
        // A listed picture is kept for the screen that comes next, even if the one using it now goes first.
        entry.ahead = std::find(fileNames.begin(), fileNames.end(), name) != fileNames.end();
    }
    for (const std::string& name : fileNames) {
        if (textures_.contains(name)) {
            continue;
        }
        // A name that gives no path is skipped silently; get() logs it if a screen asks for it.
        if (auto path = assetPath(name)) {
            wanted.emplace_back(name, std::move(*path));
        }
    }
    preloader_->wish(wanted, maxPictureSide());
    // Each new list starts the wait again, which also holds back pictures still queued from an
    // earlier one.
    uploadWait_ = kUploadAfterFrames;
}

void TextureCache::adoptPreloaded(Renderer* renderer) {
    // New pictures are taken only while few wait for upload: their pixel copies stay in memory until then.
    std::size_t waiting = 0;
    for (const std::string& name : toUpload_) {
        if (const auto it = textures_.find(name); it != textures_.end()) {
            // Counts the full decoded size even when some strips are already up. Names whose
            // picture has left the cache add nothing.
            waiting += it->second.texture->byteSize();
        }
    }
    bool adopted = false;
    for (auto& [name, load] : waiting < kMaxWaitingUploadBytes ? preloader_->takeDecoded()
                                                               : std::vector<std::pair<std::string, PictureLoad>>{}) {
        // A screen may have asked for the picture while the worker was decoding it. The cached
        // texture stays, as sprites may hold it, and the worker's copy is discarded.
        if (textures_.contains(name)) {
            continue;
        }
        Ref<Texture> texture = fromFile(name, load);
        // Marked as ahead because the cache soon holds the only reference, and the trim below
        // would otherwise be free to drop it. It is not yet marked as asked for, so get() reports
        // the read on first use.
        textures_.emplace(name, Entry{texture, ++useClock_, true});
        toUpload_.push_back(name);
        adopted = true;
    }
    if (adopted) {
        trim();
    }
    // Only uploads wait; decoded pictures are still taken into the cache during these frames.
    if (uploadWait_ > 0) {
        --uploadWait_;
        return;
    }
    if (renderer == nullptr || toUpload_.empty()) {
        return;
    }
    // The first pictures on the list get the frame's upload allowance, in strips; one is taken off the list
    // once complete, or when the renderer uploads nothing of it.
    std::size_t left = kUploadAheadBytes;
    std::size_t done = 0;
    while (done < toUpload_.size() && left > 0) {
        const auto it = textures_.find(toUpload_[done]);
        // A name whose picture has been dropped gives 0 bytes and leaves the list at no cost. The
        // test below checks for 0 first, so the end iterator is not followed.
        const std::size_t bytes = it != textures_.end() ? renderer->uploadAhead(*it->second.texture, left) : 0;
        if (bytes == 0 || it->second.texture->uploadedVersion == it->second.texture->version()) {
            ++done;
        }
        // A 64 x 64 picture uploads 16384 bytes but is charged 131072, half the frame's 262144. A
        // charge above what is left brings it to 0, not below, where the unsigned value would
        // wrap.
        left -= std::min(left, uploadCost(bytes));
    }
    // Removes only the finished names at the front; a picture uploaded in part stays first and
    // goes on next frame.
    toUpload_.erase(toUpload_.begin(), toUpload_.begin() + static_cast<std::ptrdiff_t>(done));
}

void TextureCache::waitForPreloads() {
    preloader_->waitUntilIdle();
}

void TextureCache::setPreloading(bool on) {
    preloading_ = on;
    if (!on) {
        preloader_->stop();
    }
}

void TextureCache::letGoWhenUnused(const std::vector<std::string>& fileNames) {
    shownOnce_.insert(fileNames.begin(), fileNames.end());
}

void TextureCache::trim() {
    std::erase_if(textures_, [this](const auto& kv) {
        const Entry& entry = kv.second;
        // A count of 1 means that only the cache holds the texture.
        const bool drop = entry.texture->referenceCount() == 1 && !entry.ahead && shownOnce_.contains(kv.first);
        if (drop) {
            // The queue takes its reference before the entry is erased, so the texture outlives
            // the erase and its destructor runs later, in releaseSome().
            releasing_.push_back(entry.texture);
        }
        return drop;
    });
    std::size_t total = 0;
    std::vector<std::pair<std::uint64_t, const std::string*>> unused;  // names stay put while none is erased
    for (const auto& [name, entry] : textures_) {
        // Pictures in use count towards the total but cannot be dropped, so the cache can stay
        // over its budget once the droppable ones are gone.
        total += entry.texture->byteSize();
        if (entry.texture->referenceCount() == 1 && !entry.ahead) {
            unused.emplace_back(entry.lastUse, &name);
        }
    }
    if (total <= budget_ && unused.size() <= kMaxUnused) {
        return;  // the usual case at a scene change: nothing to drop, nothing to sort
    }
    // Oldest use first. Each use takes a new value of the clock, so no two are equal and the order
    // does not rest on the pointers.
    std::sort(unused.begin(), unused.end());
    std::vector<std::string> dropped;
    std::size_t left = unused.size();
    for (const auto& [lastUse, name] : unused) {
        // Both limits must hold before it stops. With a 32 MiB budget, 40 MiB cached and the
        // oldest unused pictures at 3, 6 and 5 MiB, the first two go (37, then 31) and the third
        // stays, provided that at most 48 unused ones are left.
        if (total <= budget_ && left <= kMaxUnused) {
            break;
        }
        total -= textures_.at(*name).texture->byteSize();
        // Names are copied because erasing an entry destroys the key that the pointer refers to.
        dropped.push_back(*name);
        --left;
    }
    for (const std::string& name : dropped) {
        const auto it = textures_.find(name);
        releasing_.push_back(it->second.texture);
        textures_.erase(it);
    }
}

void TextureCache::releaseSome() {
    std::size_t released = 0;
    // The first one goes whatever its size, so a picture larger than the allowance cannot block
    // the queue: 832 x 832 is 2768896 bytes against 1048576 and takes a frame to itself, while 64
    // pictures of 64 x 64 fit in one.
    while (!releasing_.empty() && (released == 0 || released < kReleaseBytesPerFrame)) {
        released += std::max<std::size_t>(releasing_.front()->byteSize(), 1);
        releasing_.pop_front();
    }
}

void TextureCache::purgeUnused() {
    // Goes further than trim(): pictures listed for preloading go too, and nothing passes through
    // the release queue.
    std::erase_if(textures_, [](const auto& kv) { return kv.second.texture->referenceCount() == 1; });
    releasing_.clear();
}

void TextureCache::clear() {
    // Textures that sprites still hold live on outside the cache, and a later get() for the same
    // name loads a new one. The budget, the preloading and sizes-only switches and the counters
    // are kept.
    preloader_->stop();
    textures_.clear();
    releasing_.clear();
    shownOnce_.clear();
    scales_.reset();
    toUpload_.clear();
}

void TextureCache::setBudget(std::size_t bytes) {
    budget_ = bytes;
    // A lower budget takes effect at once instead of at the next picture added.
    trim();
}

std::size_t TextureCache::bytes() const {
    std::size_t total = 0;
    for (const auto& [name, entry] : textures_) {
        // Counts pictures whose pixel copy was let go at full size, and leaves out those waiting
        // in the release queue.
        total += entry.texture->byteSize();
    }
    return total;
}

std::size_t TextureCache::unusedBytes() const {
    std::size_t total = 0;
    for (const auto& [name, entry] : textures_) {
        // Includes pictures kept for the preload list, so this can be more than trim() would be
        // able to drop.
        if (entry.texture->referenceCount() == 1) {
            total += entry.texture->byteSize();
        }
    }
    return total;
}

}  // namespace engine
