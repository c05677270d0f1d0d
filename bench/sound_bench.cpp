// The engine's sound path: one device buffer (1,024 frames, about 23 ms) mixed with the music and 0, 4 or 16
// effects; a voice decoded on its first play; the frame walk over the music file.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/sound/mp3_decoder.h"
#include "engine/sound/mp3_frames.h"
#include "engine/sound/sound_limits.h"
#include "engine/sound/sound_mixer.h"

namespace {

constexpr std::size_t kBufferFrames = 1024;

std::vector<std::uint8_t> assetBytes(const std::string& name) {
    std::ifstream in(std::filesystem::path(POMVILLA_ASSET_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void mixBuffer(benchmark::State& state) {
    std::string error;
    const auto sparkle = engine::decodeMp3(assetBytes("Sparkle_1.mp3"), engine::SoundLimits::kMaxEffectFrames, error);
    auto sound = std::make_shared<const engine::PcmSound>(*sparkle);
    engine::SoundMixer mixer;
    mixer.setMusic(engine::Mp3Stream::open(assetBytes("GameMusic.mp3"), error), true);
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        // Looping, with pan and pitch of their own, so that every effect is read between samples.
        mixer.play({sound, true, 1.0F + 0.01F * static_cast<float>(i), -0.5F, 0.8F});
    }
    std::vector<std::int16_t> out(kBufferFrames * 2);
    for ([[maybe_unused]] auto _ : state) {
        mixer.mix(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(mixBuffer)->Arg(0)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

void decodeVoice(benchmark::State& state) {
    const std::vector<std::uint8_t> voice = assetBytes("Lang_1_Level_4_Intro.mp3");
    for ([[maybe_unused]] auto _ : state) {
        std::string error;
        auto sound = engine::decodeMp3(voice, engine::SoundLimits::kMaxEffectFrames, error);
        benchmark::DoNotOptimize(sound);
    }
}
BENCHMARK(decodeVoice)->Unit(benchmark::kMillisecond);

void walkMusicFrames(benchmark::State& state) {
    const std::vector<std::uint8_t> music = assetBytes("GameMusic.mp3");
    for ([[maybe_unused]] auto _ : state) {
        benchmark::DoNotOptimize(engine::walkMp3Frames(music));
    }
}
BENCHMARK(walkMusicFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
