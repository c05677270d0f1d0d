/*
 * Turns two shader sources into one linked GL program and keeps its name in a movable owner. The
 * build works on local names and replaces the held program only after a successful link, so a
 * failed rebuild leaves the earlier one usable. Uniform locations belong to one linked program and
 * must be queried again after a rebuild.
 */
#include "engine/backends/gl_program.h"

#include <utility>
#include <vector>

namespace engine::gles2 {
namespace {

// The length GL reports includes the closing zero. The buffer has at least one zero byte, so an
// empty log still reads as an empty string.
std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

/// Compiles one stage; returns 0 and fills `error` on failure.
GLuint compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    if (shader == 0) {
        error = "glCreateShader failed";
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log must be fetched before the shader is deleted.
        error = (stage == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

// The source is left with 0, so its destructor deletes nothing.
GlProgram::GlProgram(GlProgram&& other) noexcept : program_(std::exchange(other.program_, 0)) {}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    // Without this test a self-move would delete the program it is meant to keep.
    if (this != &other) {
        if (program_ != 0) {
            glDeleteProgram(program_);
        }
        program_ = std::exchange(other.program_, 0);
    }
    return *this;
}

bool GlProgram::build(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vertex == 0) {
        return false;
    }
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fragment == 0) {
        // No program holds the vertex shader yet, so it has to be deleted here or it would leak.
        glDeleteShader(vertex);
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Bindings take effect only at link time, so they must come before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    glDeleteShader(vertex);  // flagged for deletion; freed with the program
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "link: " + programLog(program);
        glDeleteProgram(program);
        return false;
    }
    // The new program has linked, so the old one can go.
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
    program_ = program;
    return true;
}

// GL returns -1 for a name that is not an active uniform, including one the compiler dropped as
// unused; setting a uniform at -1 is silently ignored.
GLint GlProgram::uniform(const char* uniformName) const {
    return glGetUniformLocation(program_, uniformName);
}

}  // namespace engine::gles2
