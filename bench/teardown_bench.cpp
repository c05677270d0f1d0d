// Scene teardown: the layer of a running scene holding N sprites (250, 2,000, 8,000) is taken out and
// destroyed, with every sprite running an action, owning a touch listener, both, or neither (extras 1, 2, 3,
// 0); and a layer's removeAllChildren on the same sizes. Teardown should grow linearly with the nodes.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/events.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/view.h"

namespace {

enum Extras : int { kNone = 0, kActions = 1, kListeners = 2, kBoth = 3 };

/// A layer of `count` sprites of one picture, each with the extras asked for.
engine::Ref<engine::Layer> makeLayer(int count, int extras) {
    auto layer = engine::Layer::create();
    for (int i = 0; i < count; ++i) {
        auto sprite = engine::Sprite::create("teardown_bench.png");
        const int row = i / 100;  // 100 sprites to a row
        sprite->setPosition(static_cast<float>(i % 100) * 10.0F, static_cast<float>(row) * 10.0F);
        if ((extras & kActions) != 0) {
            sprite->runAction(engine::RepeatForever::create(engine::Sequence::create(
                {engine::MoveBy::create(0.5F, {10.0F, 0.0F}), engine::MoveBy::create(0.5F, {-10.0F, 0.0F})})));
        }
        if ((extras & kListeners) != 0) {
            auto listener = engine::TouchListener::create();
            listener->onBegan = [](const engine::Touch&) { return false; };
            engine::Director::instance().events().addListener(listener, sprite.get());
        }
        layer->addChild(sprite, i % 3);
    }
    return layer;
}

void quietLog() {
    engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
}

/// Takes a layer of range(0) sprites (extras range(1)) out of the running scene and lets it go; timed: the
/// removal, in which every node leaves the scene (its actions and listeners stop) and is destroyed.
void BM_RemoveRunningLayer(benchmark::State& state) {
    quietLog();
    engine::HeadlessHost host({1024, 768});
    const auto count = static_cast<int>(state.range(0));
    const auto extras = static_cast<int>(state.range(1));
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto scene = engine::Scene::create();
        engine::Ref<engine::Layer> layer = makeLayer(count, extras);
        scene->addChild(layer);
        engine::Director::instance().replaceScene(scene);
        host.stepFrame();
        host.stepFrame();  // every action under way
        state.ResumeTiming();
        layer->removeFromParent();
        layer.reset();
    }
    state.SetComplexityN(count);
    engine::setLogSink(nullptr);
}

/// removeAllChildren on a running layer of range(0) sprites with actions and listeners.
void BM_RemoveAllChildren(benchmark::State& state) {
    quietLog();
    engine::HeadlessHost host({1024, 768});
    const auto count = static_cast<int>(state.range(0));
    for ([[maybe_unused]] auto _ : state) {
        state.PauseTiming();
        auto scene = engine::Scene::create();
        auto layer = makeLayer(count, kBoth);
        scene->addChild(layer);
        engine::Director::instance().replaceScene(scene);
        host.stepFrame();
        host.stepFrame();
        state.ResumeTiming();
        layer->removeAllChildren();
    }
    state.SetComplexityN(count);
    engine::setLogSink(nullptr);
}

void teardownSizes(benchmark::internal::Benchmark* b) {
    for (const int extras : {kNone, kActions, kListeners, kBoth}) {
        for (const int n : {250, 2000, 8000}) {
            b->Args({n, extras});
        }
    }
    b->ArgNames({"nodes", "extras"});
}

BENCHMARK(BM_RemoveRunningLayer)->Apply(teardownSizes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_RemoveAllChildren)
    ->Arg(250)
    ->Arg(2000)
    ->Arg(8000)
    ->ArgName("nodes")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
