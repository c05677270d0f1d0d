// The sprite workload as a plain OpenGL ES 2.0 program: every sprite's corners worked out on the CPU into one
// vertex array, uploaded and drawn with a single draw call a frame. The floor a 2D renderer on GL ES 2.0 can
// reach. Usage: peer_gles2 N [--frames=F] [--warmup=W] [--shot=out.png]

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/peers/shot_png.h"
#include "bench/peers/sprite_workload.h"

namespace {

using namespace spritebench;

// Runs the moving sprites of sprite_workload.h on raw GL and times each frame. main sets up one
// window, program, texture and vertex buffer, which stay bound for the whole run; each pass then
// steps the movers, has appendSprite turn them into triangles, uploads these and draws. The vertex
// shader maps window pixels to clip space: x from 0 to 1024 becomes -1 to 1, and y from 0 to 768
// becomes 1 to -1, so y points down. Warm-up passes do the same work but add no time to the list
// that report summarises.
constexpr const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos.x / 512.0 - 1.0, 1.0 - a_pos.y / 384.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
}
)";

// The vertex colours are white, so the texel's RGB passes through and only alpha changes: texel
// alpha 0.5 under sprite alpha 0.5 gives 0.25.
constexpr const char* kFragment = R"(
precision mediump float;
varying vec2 v_uv;
varying vec4 v_color;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

/// One vertex as uploaded: position in window pixels (y down), texture coordinate, colour.
struct Vertex {
    // Four floats and four bytes make 20 bytes a vertex, with the texture coordinate at offset 8
    // and the colour at 16. The attribute pointers in main hard-code these offsets, so a change of
    // order or type here must be made there too.
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok != 0 ? shader : 0;
}

/// Two triangles a sprite: corners top left, top right, bottom left, bottom right.
void appendSprite(std::vector<Vertex>& out, const Mover& m) {
    const Corners c = cornersOf(m);
    const std::uint8_t a = alpha8(m.alpha);
    const float u[4] = {0, 1, 0, 1};  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    const float v[4] = {0, 0, 1, 1};  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    // Both triangles share the diagonal from top right to bottom left; those two corners are
    // written twice because the draw uses no index buffer.
    for (const int i : {0, 1, 2, 1, 3, 2}) {
        out.push_back(Vertex{c.x[i], c.y[i], u[i], v[i], 255, 255, 255, a});
    }
}

}  // namespace

int main(int argc, char** argv) {
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        return 2;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "peer_gles2: %s\n", SDL_GetError());
        return 1;
    }
    // The attributes must be set before the window is created, since SDL chooses its pixel format
    // from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("peer_gles2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "peer_gles2: %s\n", SDL_GetError());
        return 1;
    }
    // With a swap interval of 0 the swap does not wait for the display, which would otherwise hold
    // the times near the refresh period.
    SDL_GL_SetSwapInterval(0);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    // Attribute locations take effect at the next link, so they are bound before glLinkProgram.
    glBindAttribLocation(program, 0, "a_pos");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);

    const std::vector<std::uint8_t> ball = ballPixels();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps; with only level 0 uploaded, the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, ball.data());

    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    // NOLINTBEGIN(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(8));
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<const void*>(16));
    // NOLINTEND(performance-no-int-to-ptr,cppcoreguidelines-pro-type-reinterpret-cast)
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(kClear[0] / 255.0F, kClear[1] / 255.0F, kClear[2] / 255.0F, 1.0F);

    std::vector<Mover> movers = makeMovers(args.sprites);
    std::vector<Vertex> vertices;
    // clear() keeps this capacity, so the timed frames never reallocate the array.
    vertices.reserve(movers.size() * 6);
    const auto drawFrame = [&] {
        vertices.clear();
        for (const Mover& m : movers) {
            appendSprite(vertices, m);
        }
        glClear(GL_COLOR_BUFFER_BIT);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    };
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    // With the defaults this makes 330 passes: f from 0 to 29 warms up, and 30 to 329 gives the
    // 300 recorded times.
    for (long long f = 0; f < args.warmup + args.frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        const auto start = Clock::now();
        for (Mover& m : movers) {
            step(m);
        }
        drawFrame();
        SDL_GL_SwapWindow(window);
        // Waits until the GPU is done, so the time covers the drawing and not just the queuing of
        // commands.
        glFinish();
        if (f >= args.warmup) {
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    if (!args.shot.empty()) {
        // The back buffer is undefined after a swap, so the last state is drawn again, without a
        // step, and read before any further swap.
        drawFrame();
        if (!saveFramebufferPng(args.shot)) {
            std::fprintf(stderr, "peer_gles2: cannot write %s\n", args.shot.c_str());
            return 1;
        }
    }
    report("gles2", args, times);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
