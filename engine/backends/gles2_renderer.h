#pragma once
// The OpenGL ES 2.0 renderer: draws the engine's quads with an orthographic projection of the visible design onto
// the viewport, batches consecutive quads that share a texture and blend function, and clips through the stencil
// buffer.

#include <GLES2/gl2.h>

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backends/gl_program.h"
#include "engine/renderer.h"

namespace engine {

/// Draws on the GL ES 2.0 context that is current when it is created; every call needs that context current.
/// Textures are uploaded on first use from Texture::pixels() (again when their version changes) and their GL
/// names live in Texture::rendererHandle until releaseTexture(). After upload a picture from a file lets its
/// pixel copy go. Clips nest up to kMaxClipDepth deep, one stencil
/// bit per level.
class Gles2Renderer final : public Renderer {
public:
    static constexpr int kMaxClipDepth = 8;
    /// Quads per draw call with 16-bit indices; longer batches are drawn in several calls.
    static constexpr std::size_t kQuadsPerDraw = 16384;

    /// Builds the programs and buffers on the current context; null (and `error` filled) if that fails.
    static std::unique_ptr<Gles2Renderer> create(std::string& error);
    ~Gles2Renderer() override;
    Gles2Renderer(const Gles2Renderer&) = delete;
    Gles2Renderer& operator=(const Gles2Renderer&) = delete;
    Gles2Renderer(Gles2Renderer&&) = delete;
    Gles2Renderer& operator=(Gles2Renderer&&) = delete;

    /// The drawable's size in pixels (the whole window); the visible design rectangle is mapped onto it.
    void setViewportSize(int widthPixels, int heightPixels);
    [[nodiscard]] int viewportWidth() const { return viewportWidth_; }
    [[nodiscard]] int viewportHeight() const { return viewportHeight_; }

    void beginFrame(const Rect& visibleDesign, Rgba clearColor) override;
    void drawQuads(const Texture* texture, BlendFunc blend, const Quad* quads, std::size_t count) override;
    void beginStencil(float alphaThreshold, bool inverted) override;
    void beginClippedContent() override;
    void endClip() override;
    void endFrame() override;
    void releaseTexture(Texture& texture) override;
    std::size_t uploadAhead(Texture& texture, std::size_t maxBytes) override;
    [[nodiscard]] int drawCallsLastFrame() const override { return lastDrawCalls_; }
    /// True until the first frame after set-up or after the viewport changed size.
    [[nodiscard]] bool needsRedraw() const override { return surfaceChanged_; }
    /// What was shown is gone (the window was exposed again, a buffer was read back): draw the next frame whole.
    void surfaceLost() { surfaceChanged_ = true; }
    /// GL_MAX_TEXTURE_SIZE of the context, read once at set-up.
    [[nodiscard]] int maxTextureSide() const override { return maxTextureSide_; }
    /// Quads drawn in the last finished frame (stencil quads included).
    [[nodiscard]] std::size_t quadsLastFrame() const { return lastQuads_; }
    /// Textures currently held on the GPU (the 1x1 white one not counted).
    [[nodiscard]] std::size_t uploadedTextureCount() const { return uploadedTextures_; }

    Gles2Renderer();  // use create()

private:
    enum class Pass : std::uint8_t { Colour, Stencil };
    struct ClipLevel {
        bool inverted = false;
        bool overflow = false;  // deeper than the stencil has bits: drawn unclipped
    };

    bool init(std::string& error);
    void flush();
    /// Draws the queued quads with the texture and blend already bound, and empties the queue.
    void drawPending();
    /// Draws one empty quad in each state the frames use (every kind of picture, plain, clipped, and marking a
    /// clip), so that a software rasteriser builds its code for each state here rather than on the first frame
    /// of the screen that first needs it. Nothing is drawn on the screen.
    void warmUpStates();
    /// Draws one quad covering no pixel with each picture uploaded ahead since the last drawn frame.
    void touchUploadedAhead();
    void bindTexture(const Texture* texture);
    /// Uploads the picture into GL name `name` (0: a new one) and returns the name to bind.
    GLuint upload(Texture& texture, GLuint name);
    /// Makes (when `name` is 0) and binds the texture's GL name, sets its filtering and wrapping, and defines its
    /// storage with `pixels` (null: storage only, for uploads in strips). Returns the name.
    GLuint defineStorage(Texture& texture, GLuint name, const void* pixels);
    void applyBlend(BlendFunc blend);
    void applyPass(Pass pass, float alphaThreshold);
    /// Stencil test for content inside every clip level up to `depth` (0 disables the test).
    void applyContentTest(std::size_t depth);

    gles2::GlProgram colourProgram_;
    gles2::GlProgram stencilProgram_;
    GLint colourProjection_ = -1;
    GLint stencilProjection_ = -1;
    GLint stencilThreshold_ = -1;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    GLuint whiteTexture_ = 0;

    int viewportWidth_ = 1;
    int maxTextureSide_ = 64;  // the least GL ES 2.0 allows; replaced by the context's own value
    int viewportHeight_ = 1;
    bool surfaceChanged_ = true;
    float projection_[16] = {};

    // The batch being collected: quads that share texture_, blend_ and the pass.
    std::vector<Quad> pending_;
    const Texture* texture_ = nullptr;
    BlendFunc blend_;
    Pass pass_ = Pass::Colour;
    float alphaThreshold_ = 1.0F;

    // GL state last set, so unchanged state is not set again.
    GLuint boundTexture_ = 0;
    bool blendKnown_ = false;
    BlendFunc appliedBlend_;
    GLuint usedProgram_ = 0;
    float appliedThreshold_ = -2.0F;

    std::vector<ClipLevel> clips_;
    bool depthStencilCleared_ = false;  // in this frame, by its first clip
    bool overflowLogged_ = false;
    std::size_t uploadedTextures_ = 0;
    /// Pictures being uploaded ahead in strips: the version being uploaded and the rows done (top first).
    struct PartialUpload {
        std::uint64_t version = 0;
        int rows = 0;
    };
    std::unordered_map<const Texture*, PartialUpload> partial_;
    std::vector<GLuint> toTouch_;  // pictures uploaded ahead, not yet drawn with (touchUploadedAhead)
    int drawCalls_ = 0;
    int lastDrawCalls_ = 0;
    std::size_t quads_ = 0;
    std::size_t lastQuads_ = 0;
};

}  // namespace engine
