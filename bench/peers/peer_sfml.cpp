// The sprite workload through SFML's graphics module: one sf::Sprite a sprite, drawn one by one into an
// sf::RenderWindow. Usage: peer_sfml N [--frames=F] [--warmup=W] [--shot=out.png]

#include <SFML/Graphics.hpp>
#include <SFML/OpenGL.hpp>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/peers/sprite_workload.h"

// Times the shared sprite workload with SFML, keeping a sprite object for each mover at the same
// index. The movers hold the motion; drawFrame copies their position, angle, scale and alpha into
// the sprites just before drawing, so the sprites carry no state of their own between frames. The
// window is created first and supplies the GL context that glFinish waits on. Only passes after
// the warm-up are recorded for report.
int main(int argc, char** argv) {
    using namespace spritebench;
    Arguments args;
    if (!parseArguments(argc, argv, args)) {
        return 2;
    }
    sf::RenderWindow window(sf::VideoMode(kWidth, kHeight), "peer_sfml", sf::Style::Titlebar | sf::Style::Close);
    window.setVerticalSyncEnabled(false);
    const std::vector<std::uint8_t> ball = ballPixels();
    sf::Texture texture;
    if (!texture.create(kTextureSize, kTextureSize)) {
        std::fprintf(stderr, "peer_sfml: cannot make the texture\n");
        return 1;
    }
    texture.update(ball.data());
    texture.setSmooth(true);

    std::vector<Mover> movers = makeMovers(args.sprites);
    // Each sprite keeps a pointer to the texture, not a copy, so the texture must stay in place
    // and outlive the vector.
    std::vector<sf::Sprite> sprites(movers.size(), sf::Sprite(texture));
    for (sf::Sprite& s : sprites) {
        // Moves the origin from the top left corner to the texture's centre, (64, 64), so that
        // position, rotation and scale all refer to the mover's centre.
        s.setOrigin(kTextureSize / 2.0F, kTextureSize / 2.0F);
    }
    const auto drawFrame = [&] {
        window.clear(sf::Color(kClear[0], kClear[1], kClear[2]));
        for (std::size_t i = 0; i < movers.size(); ++i) {
            const Mover& m = movers[i];
            sf::Sprite& s = sprites[i];
            s.setPosition(m.x, m.y);
            s.setRotation(m.angle);
            s.setScale(m.scale, m.scale);
            s.setColor(sf::Color(255, 255, 255, alpha8(m.alpha)));
            window.draw(s);
        }
    };
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (long long f = 0; f < args.warmup + args.frames; ++f) {
        sf::Event event{};
        while (window.pollEvent(event)) {
        }
        const auto start = Clock::now();
        for (Mover& m : movers) {
            step(m);
        }
        drawFrame();
        window.display();
        glFinish();
        if (f >= args.warmup) {
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    if (!args.shot.empty()) {
        // Drawn again because display() has swapped the buffers; the window's contents are then
        // copied into a texture of the same size before another display().
        drawFrame();
        sf::Texture frame;
        if (!frame.create(kWidth, kHeight)) {
            return 1;
        }
        frame.update(window);
        if (!frame.copyToImage().saveToFile(args.shot)) {
            std::fprintf(stderr, "peer_sfml: cannot write %s\n", args.shot.c_str());
            return 1;
        }
    }
    report("sfml", args, times);
    return 0;
}
