// Engine frame cost: 500 sprites each running a looping sequence of move, scale, rotate and fade, with a
// touch moving every frame, stepped on the null renderer. Also a minute of virtual time through the headless
// runner with the same scene.

#include <benchmark/benchmark.h>

#include <memory>
#include <sstream>
#include <string>

#include "engine/actions.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/headless/headless_host.h"
#include "engine/headless/runner.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/view.h"

namespace {

constexpr int kSprites = 500;

/// Builds the benchmark scene: a layer with a claiming touch listener and 500 sprites of one picture, each
/// looping move, scale, rotate and fade with a phase of its own.
engine::Ref<engine::Scene> makeScene() {
    auto scene = engine::Scene::create();
    auto layer = engine::Layer::create();
    scene->addChild(layer);
    auto listener = engine::TouchListener::create();
    listener->onBegan = [](const engine::Touch&) { return true; };
    listener->onMoved = [](const engine::Touch& t) { benchmark::DoNotOptimize(t.location); };
    engine::Director::instance().events().addListener(listener, layer.get());
    for (int i = 0; i < kSprites; ++i) {
        auto sprite = engine::Sprite::create("bench_sprite.png");
        const auto fi = static_cast<float>(i);
        const int column = i % 25;
        const int row = i / 25;  // 25 sprites to a row
        sprite->setPosition(static_cast<float>(column) * 40.0F + 20.0F, static_cast<float>(row) * 38.0F + 19.0F);
        const float d = 0.5F + static_cast<float>(i % 7) * 0.1F;
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(d, {10.0F, 5.0F}), engine::ScaleTo::create(d, 1.2F + fi * 0.001F),
             engine::RotateBy::create(d, 90.0F), engine::FadeTo::create(d, 128),
             engine::MoveBy::create(d, {-10.0F, -5.0F}), engine::ScaleTo::create(d, 1.0F),
             engine::FadeTo::create(d, 255)})));
        layer->addChild(sprite, i % 3);
    }
    return scene;
}

void quietLog() {
    engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
}

void BM_EngineFrame500Sprites(benchmark::State& state) {
    quietLog();
    engine::HeadlessHost host({1024, 768});
    engine::Director::instance().view()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
    engine::Director::instance().runScene(makeScene());
    host.touchDown({512, 384});
    host.advance(1.0);  // warm up: every sequence under way
    float x = 0.0F;
    for ([[maybe_unused]] auto _ : state) {
        x = x > 1000.0F ? 0.0F : x + 1.0F;
        host.touchMove({x, 384.0F});
        host.stepFrame();
    }
    state.counters["quads"] = static_cast<double>(host.renderer().quadsLastFrame());
    state.counters["drawCalls"] = host.renderer().drawCallsLastFrame();
    engine::setLogSink(nullptr);
}
BENCHMARK(BM_EngineFrame500Sprites)->Unit(benchmark::kMicrosecond);

/// The application object the runner launches: the benchmark scene.
class BenchApp : public engine::Application {
public:
    bool launch() override {
        engine::Director::instance().view()->setDesignResolutionSize(1024, 768, engine::ResolutionPolicy::ExactFit);
        engine::Director::instance().runScene(makeScene());
        return true;
    }
    void enterBackground() override {}
    void enterForeground() override {}
};

void BM_RunnerOneMinuteOfVirtualTime(benchmark::State& state) {
    for ([[maybe_unused]] auto _ : state) {
        std::unique_ptr<BenchApp> app;
        engine::RunnerHooks hooks;
        hooks.startApplication = [&app] { app = std::make_unique<BenchApp>(); };
        hooks.stopApplication = [&app] { app.reset(); };
        std::istringstream script("at 1 down 512 384\nat 30 move 600 400\nat 59 up 600 400\nat 60 quit\n");
        std::ostringstream out;
        std::ostringstream err;
        const int status = engine::runHeadless({}, script, out, err, hooks);
        if (status != 0) {
            state.SkipWithError("runner failed");
        }
        benchmark::DoNotOptimize(out.str().size());
    }
}
BENCHMARK(BM_RunnerOneMinuteOfVirtualTime)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
