// The sprite workload through SDL2's own 2D renderer (its GL ES 2.0 driver, batched): one SDL_RenderCopyExF a
// sprite with the texture's alpha set to the sprite's. Usage: peer_sdl2 N [--frames=F] [--warmup=W]
// [--shot=out.png]

#include <GLES2/gl2.h>
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/peers/shot_png.h"
#include "bench/peers/sprite_workload.h"

// Times the shared sprite workload through an SDL renderer, which owns the GL context and turns
// each textured copy into GL work. Every pass drains the events off the clock, then steps the
// movers, queues a clear and one copy a sprite, presents and waits for the GPU. One static texture
// serves all sprites, so its alpha is set anew before each copy. A bad command line returns 2, and
// a failed setup or picture returns 1.
int main(int argc, char** argv) {
    using namespace spritebench;
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        return 2;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // Naming a render driver turns SDL's batching off by default, so it is asked for explicitly.
    // The hints come before the renderer and texture, which read them when created.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "peer_sdl2: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window =
        SDL_CreateWindow("peer_sdl2", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (renderer == nullptr) {
        std::fprintf(stderr, "peer_sdl2: %s\n", SDL_GetError());
        return 1;
    }
    const std::vector<std::uint8_t> ball = ballPixels();
    // Bytes R, G, B, A in memory.
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kTextureSize, kTextureSize);
    SDL_UpdateTexture(texture, nullptr, ball.data(), kTextureSize * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);

    std::vector<Mover> movers = makeMovers(args.sprites);
    const auto drawFrame = [&] {
        SDL_SetRenderDrawColor(renderer, kClear[0], kClear[1], kClear[2], 255);
        SDL_RenderClear(renderer);
        for (const Mover& m : movers) {
            const float side = kTextureSize * m.scale;
            // SDL places a copy by its top left corner, while a mover holds its centre: at x 100
            // and scale 0.5 the side is 64 and the left edge 68. The null pivot below rotates
            // about the centre of this rectangle.
            const SDL_FRect dst{m.x - side / 2.0F, m.y - side / 2.0F, side, side};
            SDL_SetTextureAlphaMod(texture, alpha8(m.alpha));
            SDL_RenderCopyExF(renderer, texture, nullptr, &dst, m.angle, nullptr, SDL_FLIP_NONE);
        }
        // Batched copies may still sit in SDL's queue; the flush hands them to GL, which the
        // picture needs because glReadPixels bypasses the renderer.
        SDL_RenderFlush(renderer);
    };
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (long long f = 0; f < args.warmup + args.frames; ++f) {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
        }
        const auto start = Clock::now();
        for (Mover& m : movers) {
            step(m);
        }
        drawFrame();
        SDL_RenderPresent(renderer);
        glFinish();
        if (f >= args.warmup) {
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    if (!args.shot.empty()) {
        drawFrame();
        if (!saveFramebufferPng(args.shot)) {
            std::fprintf(stderr, "peer_sdl2: cannot write %s\n", args.shot.c_str());
            return 1;
        }
    }
    report("sdl2", args, times);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
