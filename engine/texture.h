#pragma once
// Decoded pictures shared by every sprite that shows them, and the cache that loads each file once and keeps
// recently used pictures under a memory budget.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/assets.h"
#include "engine/opaque_area.h"
#include "engine/picture_scales.h"
#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Renderer;
class TexturePreloader;
struct DecodedImage;
struct PictureLoad;

/// An RGBA8 picture (rows top to bottom, straight alpha) plus the renderer's handle for it.
///
/// A picture read from a file may let its pixel copy in memory go once the renderer has uploaded it
/// (releasePixels); reading the pixels again (a clipping stencil testing alpha, a renderer rebuilding its
/// textures after losing its context) decodes the file again and keeps the copy from then on.
class Texture : public RefCounted {
public:
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba, bool placeholder);
    /// A picture of the asset file `name` whose size was read from its header: its pixels are decoded from the
    /// file the first time they are read.
    static Ref<Texture> decodedWhenRead(std::string name, int width, int height);
    ~Texture() override;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    Texture(Texture&&) = delete;
    Texture& operator=(Texture&&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] Size size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    /// Design units one pixel covers (1 unless the picture is stored at a lower resolution than it is drawn).
    [[nodiscard]] float unitsPerPixel() const { return unitsPerPixel_; }
    void setUnitsPerPixel(float units) { unitsPerPixel_ = units; }
    /// The size the picture is drawn at, in design units: its pixel size times its units per pixel.
    [[nodiscard]] Size contentSize() const { return {size().width * unitsPerPixel_, size().height * unitsPerPixel_}; }
    /// Decoded size in bytes (width x height x 4), whether or not the copy in memory is held.
    [[nodiscard]] std::size_t byteSize() const;
    /// The pixels, decoded again from the file first if the copy was let go.
    [[nodiscard]] const std::vector<std::uint8_t>& pixels() const;
    /// True while the pixel copy is in memory.
    [[nodiscard]] bool hasPixels() const { return !pixels_.empty() || byteSize() == 0; }
    /// True when the file was missing or undecodable and this is the engine's placeholder.
    [[nodiscard]] bool isPlaceholder() const { return placeholder_; }
    /// Alpha (0..255) at pixel (x, y), origin top left; 0 outside.
    [[nodiscard]] std::uint8_t alphaAt(int x, int y) const;
    /// Set when the picture's pixels changed (label atlases grow); the renderer re-uploads.
    void markDirty() { ++version_; }
    [[nodiscard]] std::uint64_t version() const { return version_; }
    /// Pixels to change in place; from then on the picture owns them (they are never let go).
    std::vector<std::uint8_t>& mutablePixels();
    void resize(int width, int height);
    /// Puts other pixels in (a picture that arrived after it was first drawn clear); `rgba` holds width x
    /// height pixels.
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba, bool placeholder);

    /// The box of wholly opaque pixels that hides what is drawn under the picture (empty: none known).
    [[nodiscard]] const PixelBox& opaqueArea() const { return opaque_; }
    void setOpaqueArea(const PixelBox& box) { opaque_ = box; }

    /// Marks the picture as decoded from the asset file of its name, so its pixel copy may be let go.
    void setReloadableFromFile() { reloadable_ = true; }
    [[nodiscard]] bool isReloadableFromFile() const { return reloadable_; }
    /// Lets the pixel copy go when it can be decoded again from the file (a renderer calls it after upload).
    void releasePixels();

    /// Opaque slot for the renderer backend (e.g. a GL texture name); 0 means not uploaded.
    std::uint64_t rendererHandle = 0;
    std::uint64_t uploadedVersion = 0;

private:
    std::string name_;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;  // empty while let go (decoded again on demand)
    bool placeholder_;
    bool reloadable_ = false;
    float unitsPerPixel_ = 1.0F;
    PixelBox opaque_;  // empty unless found when decoded; forgotten when the pixels change in place
    std::uint64_t version_ = 1;
};

/// Loads pictures by bare file name from the asset root, once each. Size of the placeholder used for a missing
/// or undecodable picture: kPlaceholderSize x kPlaceholderSize pixels.
///
/// Pictures stay cached after the screens that used them end, so that coming back to a screen costs nothing;
/// at each scene change, and whenever a picture is added, those that nothing else uses are dropped, least
/// recently used first, until the decoded size of all cached pictures is within the budget and at most
/// kMaxUnused unused ones remain. A picture the asset root's PictureScales list names is drawn at its units per
/// pixel (the placeholder of a missing one is not scaled). Pictures of the screens likely to come next can be decoded
/// ahead on a worker thread (preload); what a screen shows and logs is the same either way.
class TextureCache {
public:
    static constexpr int kPlaceholderSize = 64;
    /// Decoded bytes of cached pictures beyond which unused ones are dropped.
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t{32} * 1024 * 1024;
    /// Unused pictures kept at most, however small.
    static constexpr std::size_t kMaxUnused = 48;
    static TextureCache& instance();

    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    TextureCache(TextureCache&&) = delete;
    TextureCache& operator=(TextureCache&&) = delete;

    /// The texture for `fileName`; logs one line naming the file and returns a placeholder on failure. A
    /// picture the host says is still on its way (assetNotice) is clear at its size until arrived(); one the host
    /// says is lost is the placeholder at its size (the host has logged it).
    Ref<Texture> get(const std::string& fileName);
    /// The host has the file of a picture that was on its way, or has given it up: a cached texture still clear
    /// gets the picture's pixels (logging one line and showing the placeholder if they cannot be decoded).
    void arrived(const std::string& fileName);
    /// True while a cached picture is drawn clear, waiting for its file.
    [[nodiscard]] bool isWaiting(const std::string& fileName) const;
    /// Decodes these pictures ahead on the worker thread, first ones first; replaces the previous list. Cached ones
    /// are not decoded again but kept, whatever the budget, while the list names them or until a screen asks for
    /// them: the screen that shows them now may go before the one that comes next asks for them. Nothing is logged
    /// until a screen asks for a picture with get().
    void preload(const std::vector<std::string>& fileNames);
    /// Between frames: takes the pictures the worker has decoded into the cache (trimming it when any came) and
    /// has `renderer` (may be null) upload them, about kUploadAheadBytes a frame from kUploadAfterFrames frames after
    /// the preload() that asked for them, so a screen that comes next finds
    /// them ready to draw. They stay until a screen uses them or a later preload() no longer lists them.
    void adoptPreloaded(Renderer* renderer);
    /// Bytes uploaded ahead per frame, about: small enough that a frame with an upload stays close to one without
    /// (a few tenths of a millisecond on the software rasteriser), so a decoded background (832 x 832 pixels) goes
    /// up over eleven frames and the pictures of a whole game within half a second, well inside the second or
    /// more that every screen waits before the next one comes.
    static constexpr std::size_t kUploadAheadBytes = std::size_t{256} * 1024;
    /// What starting a picture's upload counts against that allowance at the least: the renderer's storage for a
    /// new picture costs about as much as copying this many bytes, so a frame starts at most two small ones.
    static constexpr std::size_t kUploadStartBytes = std::size_t{128} * 1024;
    /// The part of a frame's upload allowance that `uploaded` bytes of one picture's upload take.
    static constexpr std::size_t uploadCost(std::size_t uploaded) {
        return uploaded == 0 ? 0 : std::max(uploaded, kUploadStartBytes);
    }
    /// Decoded bytes waiting for upload beyond which no more pictures are taken from the workers.
    static constexpr std::size_t kMaxWaitingUploadBytes = std::size_t{8} * 1024 * 1024;
    /// Frames after a preload() before its pictures are uploaded ahead. A screen asks for the next one's pictures as
    /// it is built, and its own first frames are its heaviest (a new screen's first draws, a popup's half-second
    /// fade-in over the screen below, when nothing is hidden under its panel yet); the renderer's storage for a
    /// large picture costs about a millisecond on the software rasteriser, so it goes up in the lighter frames
    /// after them. Every screen waits longer than this before the next one can come (the map a second for its
    /// first tap, the chooser 0.55 s for its input and a second after the choice). Decoding starts at once.
    static constexpr int kUploadAfterFrames = 36;
    /// Waits until the worker has decoded everything preload() asked for.
    void waitForPreloads();
    /// Turns decoding ahead on or off (on by default); off, preload() does nothing.
    void setPreloading(bool on);
    /// Sizes only (off by default): a picture whose header reads is given its size from the header and decoded
    /// only when its pixels are read (a clipping stencil, a screenshot); one whose header does not read is decoded
    /// at once, so what is logged about it is the same. For a host that draws nothing; preload() then does nothing.
    void setSizesOnly(bool on);
    /// Marks pictures that a screen shows once and never again (the title's): from now on each is dropped as soon
    /// as nothing uses it and no preload lists it, whatever the budget. Adds to the pictures marked before.
    void letGoWhenUnused(const std::vector<std::string>& fileNames);
    /// Drops the unused pictures marked by letGoWhenUnused, then unused textures, least recently used first,
    /// until the cache is within its limits. A dropped picture leaves the cache at once but is released (its
    /// pixels and the renderer's storage freed) by releaseSome(), a few a frame.
    void trim();
    /// Bytes of dropped pictures released per frame, about (at least one picture a frame while any wait): a
    /// screen left at a scene change lets go of a dozen or more pictures, and giving each one's memory back to
    /// the system costs the frame a few hundredths of a millisecond, so they go over the frames after it.
    static constexpr std::size_t kReleaseBytesPerFrame = std::size_t{1024} * 1024;
    /// Once a frame: releases the pictures trim() dropped longest ago, about kReleaseBytesPerFrame of them.
    void releaseSome();
    /// Dropped pictures not released yet.
    [[nodiscard]] std::size_t releasingCount() const { return releasing_.size(); }
    /// Drops every texture that nothing but the cache uses, and releases it at once (memory is short).
    void purgeUnused();
    void clear();
    void setBudget(std::size_t bytes);
    [[nodiscard]] std::size_t budget() const { return budget_; }
    [[nodiscard]] std::size_t size() const { return textures_.size(); }
    /// Decoded bytes of every cached texture.
    [[nodiscard]] std::size_t bytes() const;
    /// Decoded bytes of the cached textures that nothing but the cache uses.
    [[nodiscard]] std::size_t unusedBytes() const;
    [[nodiscard]] bool contains(const std::string& fileName) const { return textures_.contains(fileName); }
    /// Picture files decoded on the caller's thread because a screen asked for them before they were read ahead
    /// (counted from the start of the process; pixels decoded again after a let-go are not counted).
    [[nodiscard]] std::uint64_t decodedOnRequest() const { return decodedOnRequest_; }

private:
    struct Entry {
        Ref<Texture> texture;
        std::uint64_t lastUse = 0;
        bool ahead = false;     // read ahead (or named by the preload list) and not asked for since: kept while the
                                // preload list names it
        bool askedFor = false;  // a screen has asked for it (its read was reported to the asset read hook)
        bool waiting = false;   // drawn clear until the host says its file has arrived
    };
    /// A texture for a picture the host has announced: clear (on its way) or the placeholder (lost), at the
    /// announced size when there is one.
    Ref<Texture> announced(const std::string& fileName, const AssetNotice& notice);

    /// The asset root's list of picture scales, read when first needed (again after the root changes).
    const PictureScales& pictureScales();
    /// A texture for a picture decoded from its file, scaled as the asset root's list says.
    Ref<Texture> fromFile(const std::string& fileName, PictureLoad& load);
    /// With sizes only: the picture at `path` sized from its header, or null when the header does not read.
    Ref<Texture> sizedFromHeader(const std::string& fileName, const std::string& path);

    std::unordered_map<std::string, Entry> textures_;
    std::unordered_set<std::string> shownOnce_;  // dropped as soon as unused (letGoWhenUnused)
    std::optional<PictureScales> scales_;        // read from the asset root when first needed
    std::string scalesRoot_;                     // the asset root scales_ was read from
    std::unique_ptr<TexturePreloader> preloader_;
    std::vector<std::string> toUpload_;   // adopted pictures the renderer has not uploaded yet, in order
    std::deque<Ref<Texture>> releasing_;  // dropped by trim(), oldest first; the last reference to each
    int uploadWait_ = 0;                  // frames left before uploads ahead go on (kUploadAfterFrames)
    std::uint64_t useClock_ = 0;
    std::uint64_t decodedOnRequest_ = 0;
    std::size_t budget_ = kDefaultBudgetBytes;
    bool preloading_ = true;
    bool sizesOnly_ = false;
};

}  // namespace engine
