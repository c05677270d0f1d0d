#pragma once
// Compiling and linking the small GLSL ES 1.00 programs the GLES2 renderer draws with.

#include <GLES2/gl2.h>

#include <string>

namespace engine::gles2 {

/// A linked shader program that owns its GL name (deleted with the object; needs the context current).
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;

    /// Compiles both stages and links them with the attribute locations the renderer uses (position 0,
    /// texture coordinate 1, colour 2). Returns false and fills `error` with the driver's log on failure.
    bool build(const char* vertexSource, const char* fragmentSource, std::string& error);

    [[nodiscard]] GLuint name() const { return program_; }
    [[nodiscard]] GLint uniform(const char* uniformName) const;

    static constexpr GLuint kPositionAttribute = 0;
    static constexpr GLuint kTexCoordAttribute = 1;
    static constexpr GLuint kColorAttribute = 2;

private:
    GLuint program_ = 0;
};

}  // namespace engine::gles2
