#include "engine/backends/gles2_renderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/log.h"

namespace engine {

namespace {
#ifdef __EMSCRIPTEN__
// A page's canvas shows whatever a draw call touched since it was last shown, even in a frame the game does not
// draw: there a picture uploaded ahead is drawn with at the start of the next frame drawn.
constexpr bool kTouchBetweenFrames = false;
#else
// A window shows only what is presented: a picture uploaded ahead is drawn with at once, in the light frame of its
// upload.
constexpr bool kTouchBetweenFrames = true;
#endif

// The engine's vertices go to GL exactly as they are laid out in memory.
static_assert(sizeof(Vertex) == 20, "Vertex must be packed: 4 floats and 4 colour bytes");
static_assert(offsetof(Vertex, u) == 8 && offsetof(Vertex, color) == 16, "unexpected Vertex layout");
static_assert(sizeof(Quad) == 4 * sizeof(Vertex), "Quad must be four vertices");

constexpr const char* kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying vec2 v_texCoord;
varying vec4 v_color;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Straight (not premultiplied) alpha: the tint and opacity multiply the picture.
constexpr const char* kColourFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

// Writes the stencil only where the picture's own alpha exceeds the threshold (-1 lets everything through).
constexpr const char* kStencilFragmentShader = R"(
precision mediump float;
varying vec2 v_texCoord;
varying vec4 v_color;
uniform sampler2D u_texture;
uniform float u_alphaThreshold;
void main() {
    vec4 texel = texture2D(u_texture, v_texCoord);
    if (texel.a <= u_alphaThreshold) {
        discard;
    }
    gl_FragColor = texel * v_color;
}
)";

GLenum glFactor(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero:
            return GL_ZERO;
        case BlendFactor::One:
            return GL_ONE;
        case BlendFactor::SrcAlpha:
            return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcAlpha:
            return GL_ONE_MINUS_SRC_ALPHA;
        case BlendFactor::DstAlpha:
            return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha:
            return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcColor:
            return GL_SRC_COLOR;
        case BlendFactor::OneMinusSrcColor:
            return GL_ONE_MINUS_SRC_COLOR;
    }
    return GL_ONE;
}

/// Stencil bits of clip levels 1..depth.
GLuint levelMask(std::size_t depth) {
    return (1U << depth) - 1U;
}

GLuint textureName(const Texture& texture) {
    return static_cast<GLuint>(texture.rendererHandle);
}

}  // namespace

Gles2Renderer::Gles2Renderer() = default;

std::unique_ptr<Gles2Renderer> Gles2Renderer::create(std::string& error) {
    auto renderer = std::make_unique<Gles2Renderer>();
    if (!renderer->init(error)) {
        return nullptr;
    }
    return renderer;
}

bool Gles2Renderer::init(std::string& error) {
    if (glGetString(GL_VERSION) == nullptr) {
        error = "no current GL context";
        return false;
    }
    if (!colourProgram_.build(kVertexShader, kColourFragmentShader, error) ||
        !stencilProgram_.build(kVertexShader, kStencilFragmentShader, error)) {
        return false;
    }
    colourProjection_ = colourProgram_.uniform("u_projection");
    stencilProjection_ = stencilProgram_.uniform("u_projection");
    stencilThreshold_ = stencilProgram_.uniform("u_alphaThreshold");
    for (const gles2::GlProgram* program : {&colourProgram_, &stencilProgram_}) {
        glUseProgram(program->name());
        glUniform1i(program->uniform("u_texture"), 0);
    }
    glUseProgram(0);

    // One index list serves every batch: quad i is corners 4i..4i+3 (bl, br, tl, tr) as two triangles.
    std::vector<GLushort> indices(kQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kQuadsPerDraw; ++q) {
        const auto base = static_cast<GLushort>(q * 4);
        const std::array<GLushort, 6> corners{base,
                                              static_cast<GLushort>(base + 1),
                                              static_cast<GLushort>(base + 2),
                                              static_cast<GLushort>(base + 1),
                                              static_cast<GLushort>(base + 3),
                                              static_cast<GLushort>(base + 2)};
        std::copy(corners.begin(), corners.end(), indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glGenBuffers(1, &indexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &vertexBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);

    // Solid quads (null texture) sample this one white texel.
    const std::array<std::uint8_t, 4> white{255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    boundTexture_ = whiteTexture_;

    GLint maxSide = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSide);
    maxTextureSide_ = std::max(maxTextureSide_, static_cast<int>(maxSide));

    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    pending_.reserve(1024);
    warmUpStates();
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up the renderer";
        return false;
    }
    return true;
}

void Gles2Renderer::warmUpStates() {
    // The kinds of picture a rasteriser may build apart: the white texel, and filtered pictures whose sides are
    // or are not powers of two.
    std::vector<GLuint> textures{whiteTexture_};
    const std::array<std::array<int, 2>, 4> sides{{{2, 2}, {3, 3}, {2, 3}, {3, 2}}};
    const std::array<std::uint8_t, 36> texels{};
    for (const auto& side : sides) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, side[0], side[1], 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        textures.push_back(name);
    }
    // One quad with all four corners on one point: it covers no pixel.
    const Quad empty{};
    blendKnown_ = false;
    applyBlend(BlendFunc{});
    // The plain pass, then the first two clip levels marking their bit and testing their content.
    const std::array<std::size_t, 2> levels{1, 2};
    for (const GLuint name : textures) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
        texture_ = nullptr;
        pass_ = Pass::Colour;
        usedProgram_ = 0;
        applyContentTest(0);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        pending_.assign(1, empty);
        drawPending();
        for (const std::size_t level : levels) {
            const GLuint bit = 1U << (level - 1);
            glEnable(GL_STENCIL_TEST);
            glStencilMask(bit);
            glStencilFunc(GL_ALWAYS, static_cast<GLint>(bit), bit);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            pass_ = Pass::Stencil;
            pending_.assign(1, empty);
            drawPending();
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            pass_ = Pass::Colour;
            applyContentTest(level);
            pending_.assign(1, empty);
            drawPending();
        }
    }
    // Back to the state a frame starts from.
    applyContentTest(0);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    pass_ = Pass::Colour;
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    boundTexture_ = whiteTexture_;
    glDeleteTextures(static_cast<GLsizei>(textures.size() - 1), textures.data() + 1);
    glFinish();  // the rasteriser's work for these is done before the first frame
    drawCalls_ = 0;
    quads_ = 0;
}

Gles2Renderer::~Gles2Renderer() {
    if (vertexBuffer_ != 0) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    if (indexBuffer_ != 0) {
        glDeleteBuffers(1, &indexBuffer_);
    }
    if (whiteTexture_ != 0) {
        glDeleteTextures(1, &whiteTexture_);
    }
}

void Gles2Renderer::setViewportSize(int widthPixels, int heightPixels) {
    const int w = std::max(1, widthPixels);
    const int h = std::max(1, heightPixels);
    surfaceChanged_ = surfaceChanged_ || w != viewportWidth_ || h != viewportHeight_;
    viewportWidth_ = w;
    viewportHeight_ = h;
}

void Gles2Renderer::beginFrame(const Rect& visibleDesign, Rgba clearColor) {
    surfaceChanged_ = false;
    pending_.clear();
    texture_ = nullptr;
    pass_ = Pass::Colour;
    clips_.clear();
    drawCalls_ = 0;
    quads_ = 0;

    // Orthographic projection, column major: the visible design rectangle (x0..x0 + W, y0..y0 + H), y up, onto
    // clip space (-1..1).
    const float w = visibleDesign.size.width > 0.0F ? visibleDesign.size.width : 1.0F;
    const float h = visibleDesign.size.height > 0.0F ? visibleDesign.size.height : 1.0F;
    std::fill(std::begin(projection_), std::end(projection_), 0.0F);
    projection_[0] = 2.0F / w;
    projection_[5] = 2.0F / h;
    projection_[10] = -1.0F;
    projection_[12] = -1.0F - 2.0F * visibleDesign.origin.x / w;
    projection_[13] = -1.0F - 2.0F * visibleDesign.origin.y / h;
    projection_[15] = 1.0F;
    usedProgram_ = 0;  // projection uniforms are set again on first use

    glViewport(0, 0, viewportWidth_, viewportHeight_);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(static_cast<float>(clearColor.r) / 255.0F, static_cast<float>(clearColor.g) / 255.0F,
                 static_cast<float>(clearColor.b) / 255.0F, static_cast<float>(clearColor.a) / 255.0F);
    // Only the colour is cleared. Depth is never tested, and each clip level sets its own stencil bit when it
    // begins, so a frame without clips never touches the depth-stencil buffer and one with clips clears it whole
    // once, at its first clip (a software rasteriser writes every byte of a clear).
    depthStencilCleared_ = false;
    glClear(GL_COLOR_BUFFER_BIT);
    touchUploadedAhead();
}

void Gles2Renderer::drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, std::size_t count) {
    if (count == 0 || quads == nullptr) {
        return;
    }
    if (!pending_.empty() && (texture != texture_ || !(blend == blend_))) {
        flush();
    }
    texture_ = texture;
    blend_ = blend;
    pending_.insert(pending_.end(), quads, quads + count);
}

void Gles2Renderer::flush() {
    if (pending_.empty()) {
        return;
    }
    bindTexture(texture_);
    applyBlend(blend_);
    drawPending();
}

void Gles2Renderer::drawPending() {
    applyPass(pass_, alphaThreshold_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pending_.size() * sizeof(Quad)), pending_.data(),
                 GL_STREAM_DRAW);
    glEnableVertexAttribArray(gles2::GlProgram::kPositionAttribute);
    glEnableVertexAttribArray(gles2::GlProgram::kTexCoordAttribute);
    glEnableVertexAttribArray(gles2::GlProgram::kColorAttribute);
    for (std::size_t first = 0; first < pending_.size(); first += kQuadsPerDraw) {
        const std::size_t quads = std::min(kQuadsPerDraw, pending_.size() - first);
        const std::size_t base = first * sizeof(Quad);
        // Offsets into the bound vertex buffer, as GL expects them.
        // NOLINTBEGIN(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
        glVertexAttribPointer(gles2::GlProgram::kPositionAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
        glVertexAttribPointer(gles2::GlProgram::kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
        glVertexAttribPointer(gles2::GlProgram::kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, color)));
        // NOLINTEND(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
        ++drawCalls_;
    }
    quads_ += pending_.size();
    pending_.clear();
}

void Gles2Renderer::bindTexture(const Texture* texture) {
    GLuint name = whiteTexture_;
    if (texture != nullptr) {
        // The handle slot on the texture is reserved for this renderer; it is state of the backend, not of the
        // picture, so it is updated through the const pointer the queue hands over.
        auto& slot = const_cast<Texture&>(*texture);  // NOLINT(cppcoreguidelines-pro-type-const-cast)
        name = textureName(slot);
        if (name == 0 || slot.uploadedVersion != slot.version()) {
            name = upload(slot, name);
        }
    }
    if (boundTexture_ != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
}

GLuint Gles2Renderer::defineStorage(Texture& texture, GLuint name, const void* pixels) {
    if (name == 0) {
        glGenTextures(1, &name);
        texture.rendererHandle = name;
        ++uploadedTextures_;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture.width(), texture.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    return name;
}

GLuint Gles2Renderer::upload(Texture& texture, GLuint name) {
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (texture.width() <= 0 || texture.height() <= 0 || pixels.size() < texture.byteSize()) {
        log(LogPriority::Error, "renderer", "texture '" + texture.name() + "' has no pixels; drawn white");
        return name != 0 ? name : whiteTexture_;
    }
    name = defineStorage(texture, name, pixels.data());
    texture.uploadedVersion = texture.version();
    partial_.erase(&texture);  // drawn before its upload ahead was through: it is complete now
    // GL holds the picture now; a picture from a file lets its copy go (it is decoded again if ever needed).
    texture.releasePixels();
    return name;
}

void Gles2Renderer::applyBlend(BlendFunc blend) {
    if (blendKnown_ && blend == appliedBlend_) {
        return;
    }
    glBlendFunc(glFactor(blend.src), glFactor(blend.dst));
    appliedBlend_ = blend;
    blendKnown_ = true;
}

void Gles2Renderer::applyPass(Pass pass, float alphaThreshold) {
    const gles2::GlProgram& program = pass == Pass::Stencil ? stencilProgram_ : colourProgram_;
    if (usedProgram_ != program.name()) {
        glUseProgram(program.name());
        glUniformMatrix4fv(pass == Pass::Stencil ? stencilProjection_ : colourProjection_, 1, GL_FALSE, projection_);
        usedProgram_ = program.name();
        if (pass == Pass::Stencil) {
            appliedThreshold_ = -2.0F;
        }
    }
    if (pass == Pass::Stencil) {
        // A threshold of 1 or more means no alpha test: the whole quad marks the stencil.
        const float threshold = alphaThreshold >= 1.0F ? -1.0F : alphaThreshold;
        if (threshold != appliedThreshold_) {
            glUniform1f(stencilThreshold_, threshold);
            appliedThreshold_ = threshold;
        }
    }
}

void Gles2Renderer::applyContentTest(std::size_t depth) {
    // Levels deeper than the stencil's bits do not clip; test only the levels that own a bit.
    const std::size_t bits = std::min<std::size_t>(depth, kMaxClipDepth);
    if (bits == 0) {
        glDisable(GL_STENCIL_TEST);
        return;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(levelMask(bits)), levelMask(bits));
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void Gles2Renderer::beginStencil(float alphaThreshold, bool inverted) {
    flush();
    ClipLevel level;
    level.inverted = inverted;
    level.overflow = clips_.size() >= kMaxClipDepth;
    clips_.push_back(level);
    alphaThreshold_ = alphaThreshold;
    if (level.overflow) {
        if (!overflowLogged_) {
            log(LogPriority::Warn, "renderer",
                "clipping nested deeper than " + std::to_string(kMaxClipDepth) + " levels; inner clips ignored");
            overflowLogged_ = true;
        }
        // The stencil quads of an ignored level are not shown either.
        pass_ = Pass::Stencil;
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilMask(0);
        applyContentTest(clips_.size());
        return;
    }
    // This level owns one stencil bit: start it all clear (all set when inverted) and let the stencil quads
    // flip it where they pass the alpha test. glClear honours the write mask, so the outer levels' bits stay.
    // The frame's first clip clears the packed depth-stencil buffer whole first (cheaper than a masked clear).
    const GLuint bit = 1U << (clips_.size() - 1);
    if (!depthStencilCleared_) {
        glStencilMask(0xFF);
        glDepthMask(GL_TRUE);
        glClearStencil(0);
        glClearDepthf(1.0F);
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        depthStencilCleared_ = true;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(inverted ? 0xFF : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_ALWAYS, inverted ? 0 : static_cast<GLint>(bit), bit);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    pass_ = Pass::Stencil;
}

void Gles2Renderer::beginClippedContent() {
    flush();
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    pass_ = Pass::Colour;
    applyContentTest(clips_.size());
}

void Gles2Renderer::endClip() {
    flush();
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    pass_ = Pass::Colour;
    applyContentTest(clips_.size());
}

void Gles2Renderer::endFrame() {
    flush();
    if (!clips_.empty()) {
        clips_.clear();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        pass_ = Pass::Colour;
        applyContentTest(0);
    }
    lastDrawCalls_ = drawCalls_;
    lastQuads_ = quads_;
    if (const GLenum e = glGetError(); e != GL_NO_ERROR) {
        log(LogPriority::Error, "renderer", "GL error " + std::to_string(e) + " in this frame");
    }
}

std::size_t Gles2Renderer::uploadAhead(Texture& texture, std::size_t maxBytes) {
    GLuint name = textureName(texture);
    if (name != 0 && texture.uploadedVersion == texture.version()) {
        return 0;
    }
    const std::vector<std::uint8_t>& pixels = texture.pixels();
    if (texture.width() <= 0 || texture.height() <= 0 || pixels.size() < texture.byteSize()) {
        return 0;  // drawn white, and logged, when a screen draws it
    }
    PartialUpload& progress = partial_[&texture];
    if (name == 0 || progress.version != texture.version()) {
        // The texture's storage first, then its rows in strips of about maxBytes, one strip a call.
        defineStorage(texture, name, nullptr);  // binds it too
        progress = PartialUpload{texture.version(), 0};
    } else if (boundTexture_ != name) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
    }
    const auto rowBytes = static_cast<std::size_t>(texture.width()) * 4U;
    const int rows =
        std::min(texture.height() - progress.rows, static_cast<int>(std::max<std::size_t>(1, maxBytes / rowBytes)));
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, progress.rows, texture.width(), rows, GL_RGBA, GL_UNSIGNED_BYTE,
                    pixels.data() + static_cast<std::size_t>(progress.rows) * rowBytes);
    progress.rows += rows;
    if (progress.rows >= texture.height()) {
        partial_.erase(&texture);
        texture.uploadedVersion = texture.version();
        texture.releasePixels();
        toTouch_.push_back(textureName(texture));
        if (kTouchBetweenFrames) {
            touchUploadedAhead();
        }
    }
    return static_cast<std::size_t>(rows) * rowBytes;
}

void Gles2Renderer::touchUploadedAhead() {
    // The rasteriser makes its own view of a picture the first time a draw samples it; one quad that covers no
    // pixel does that now, not in the first frame that shows the picture. Not counted among the frame's draws.
    if (!pending_.empty()) {
        return;  // quads of the frame wait in the queue: the next frame begun does it
    }
    const int drawCalls = drawCalls_;
    const std::size_t quads = quads_;
    for (const GLuint name : toTouch_) {
        glBindTexture(GL_TEXTURE_2D, name);
        boundTexture_ = name;
        pending_.assign(1, Quad{});
        drawPending();
    }
    toTouch_.clear();
    drawCalls_ = drawCalls;
    quads_ = quads;
}

void Gles2Renderer::releaseTexture(Texture& texture) {
    partial_.erase(&texture);
    if (texture_ == &texture && !pending_.empty()) {
        flush();  // quads already queued with it are drawn before it goes
    }
    if (texture_ == &texture) {
        texture_ = nullptr;
    }
    GLuint name = textureName(texture);
    std::erase(toTouch_, name);
    if (name != 0) {
        if (boundTexture_ == name) {
            boundTexture_ = 0;
        }
        glDeleteTextures(1, &name);
        uploadedTextures_ -= uploadedTextures_ > 0 ? 1 : 0;
    }
    texture.rendererHandle = 0;
    texture.uploadedVersion = 0;
}

}  // namespace engine
