#pragma once
// The sprite benchmark's shared workload: its random numbers, its sprites and how they
// move, its soft-ball texture, the command line and the one line of output. Every program of the comparison,
// ours and each peer, includes this so that all of them draw exactly the same frames.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace spritebench {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kTextureSize = 128;
/// The clear colour, RGB.
constexpr std::uint8_t kClear[3] = {20, 24, 40};  // NOLINT(cppcoreguidelines-avoid-c-arrays)

/// The workload's random numbers: SplitMix64 from the fixed seed.
class SplitMix64 {
public:
    std::uint64_t next() {
        state_ += 0x9E3779B97F4A7C15ULL;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31U);
    }
    float uniform(double lo, double hi) {
        return static_cast<float>(lo + (hi - lo) * (static_cast<double>(next() >> 11U) * 0x1.0p-53));
    }

private:
    std::uint64_t state_ = 0xB0BB1E5EEDULL;
};

/// One sprite's state, in window pixels (y down) and degrees (clockwise).
struct Mover {
    float x, y, vx, vy, angle, spin, scale, alpha, dalpha;
};

inline Mover makeMover(SplitMix64& rng) {
    Mover m{};
    m.x = rng.uniform(0, kWidth);
    m.y = rng.uniform(0, kHeight);
    const float speed = rng.uniform(0.5, 3);
    const float heading = rng.uniform(0, 6.28318531);
    m.vx = speed * std::cos(heading);
    m.vy = speed * std::sin(heading);
    m.angle = rng.uniform(0, 360);
    m.spin = rng.uniform(-3, 3);
    m.scale = rng.uniform(0.25, 0.5);
    m.alpha = rng.uniform(0.25, 1);
    const float fade = rng.uniform(0.002, 0.01);
    m.dalpha = (rng.next() & 1U) != 0 ? fade : -fade;
    return m;
}

/// `count` sprites, created in the workload's order.
inline std::vector<Mover> makeMovers(long long count) {
    SplitMix64 rng;
    std::vector<Mover> movers;
    movers.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i) {
        movers.push_back(makeMover(rng));
    }
    return movers;
}

/// Reflects a coordinate that left [0, limit] back inside, turning its velocity round.
inline void bounce(float& p, float& v, float limit) {
    if (p < 0.0F) {
        p = -p;
        v = -v;
    } else if (p > limit) {
        p = 2.0F * limit - p;
        v = -v;
    }
}

/// One frame of movement.
inline void step(Mover& m) {
    m.x += m.vx;
    m.y += m.vy;
    bounce(m.x, m.vx, static_cast<float>(kWidth));
    bounce(m.y, m.vy, static_cast<float>(kHeight));
    m.angle += m.spin;
    if (m.angle >= 360.0F) {
        m.angle -= 360.0F;
    } else if (m.angle < 0.0F) {
        m.angle += 360.0F;
    }
    m.alpha += m.dalpha;
    if (m.alpha > 1.0F) {
        m.alpha = 2.0F - m.alpha;
        m.dalpha = -m.dalpha;
    } else if (m.alpha < 0.25F) {
        m.alpha = 0.5F - m.alpha;
        m.dalpha = -m.dalpha;
    }
}

inline std::uint8_t alpha8(float a) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0F, 1.0F) * 255.0F));
}

inline std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 255.0)));
}

/// The workload's 128 x 128 soft ball with a highlight, straight alpha, rows top to bottom.
inline std::vector<std::uint8_t> ballPixels() {
    constexpr double kCentre = 63.5;
    constexpr double kRadius = 62.0;
    constexpr double kFeather = 12.0;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kTextureSize) * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y) {
        for (int x = 0; x < kTextureSize; ++x) {
            const double dx = x - kCentre;
            const double dy = y - kCentre;
            const double d = std::hypot(dx, dy);
            double a = std::clamp((kRadius - d) / kFeather, 0.0, 1.0);
            a = a * a * (3.0 - 2.0 * a);
            const double t = std::min(1.0, d / kRadius);
            const double h =
                0.85 * std::clamp(1.0 - std::hypot(dx + 0.4 * kRadius, dy + 0.4 * kRadius) / (0.3 * kRadius), 0.0, 1.0);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kTextureSize + static_cast<std::size_t>(x)) * 4];
            p[0] = 255;
            p[1] = channel((235.0 - 125.0 * t) * (1.0 - h) + 255.0 * h);
            p[2] = channel((150.0 - 120.0 * t) * (1.0 - h) + 255.0 * h);
            p[3] = channel(255.0 * a);
        }
    }
    return px;
}

/// `NAME N [--frames=F] [--warmup=W] [--shot=out.png]`.
struct Arguments {
    long long sprites = 0;
    long long frames = 300;
    long long warmup = 30;
    std::string shot;
};

inline bool parseCount(std::string_view text, long long& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && out >= 0;
}

/// False (after printing the usage) when the command line is not the workload's.
inline bool parseArguments(int argc, char** argv, Arguments& args) {
    bool ok = argc >= 2 && parseCount(argv[1], args.sprites);
    for (int i = 2; ok && i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.starts_with("--frames=")) {
            ok = parseCount(a.substr(9), args.frames) && args.frames > 0;
        } else if (a.starts_with("--warmup=")) {
            ok = parseCount(a.substr(9), args.warmup);
        } else if (a.starts_with("--shot=") && a.size() > 7) {
            args.shot = std::string(a.substr(7));
        } else {
            ok = false;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "usage: %s N [--frames=F] [--warmup=W] [--shot=out.png]\n", argc > 0 ? argv[0] : "peer");
    }
    return ok;
}

/// Prints the one line of output: the median (mean of the middle two for an even count) and the p95 (nearest
/// rank) of the recorded frame times.
inline void report(const char* peer, const Arguments& args, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    const double median = n == 0 ? 0.0 : (n % 2 == 1 ? times[n / 2] : 0.5 * (times[n / 2 - 1] + times[n / 2]));
    const auto rank = static_cast<std::size_t>(std::ceil(0.95 * static_cast<double>(n)));
    const double p95 = n == 0 ? 0.0 : times[std::clamp<std::size_t>(rank, 1, n) - 1];
    std::printf("peer=%s sprites=%lld frames=%lld ms_per_frame_median=%.3f ms_per_frame_p95=%.3f\n", peer, args.sprites,
                args.frames, median, p95);
}

/// The four corners of a sprite of the 128-pixel texture centred at (x, y), rotated clockwise by `angle`
/// degrees on a y-down screen and scaled by `scale`: top left, top right, bottom left, bottom right.
struct Corners {
    float x[4];  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    float y[4];  // NOLINT(cppcoreguidelines-avoid-c-arrays)
};

inline Corners cornersOf(const Mover& m) {
    constexpr float kHalf = kTextureSize / 2.0F;
    const float radians = m.angle * 0.017453292519943295F;
    const float c = std::cos(radians) * m.scale * kHalf;
    const float s = std::sin(radians) * m.scale * kHalf;
    Corners out{};
    const float ox[4] = {-1, 1, -1, 1};  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    const float oy[4] = {-1, -1, 1, 1};  // NOLINT(cppcoreguidelines-avoid-c-arrays)
    for (int i = 0; i < 4; ++i) {
        out.x[i] = m.x + ox[i] * c - oy[i] * s;
        out.y[i] = m.y + ox[i] * s + oy[i] * c;
    }
    return out;
}

}  // namespace spritebench
