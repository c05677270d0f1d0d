#pragma once
// A fresh headless world per test, with the log captured and helpers to run frames and build scenes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/headless/headless_host.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/random.h"

namespace enginetest {

/// One captured log line.
struct LogLine {
    engine::LogPriority priority;
    std::string tag;
    std::string message;
};

/// Each test gets a reset director, a 1024 x 768 window at 60 frames per second, a running empty scene and
/// a log sink that keeps every line.
class EngineTest : public ::testing::Test {
public:
    EngineTest() {
        previousSink_ = engine::setLogSink([this](engine::LogPriority p, std::string_view tag, std::string_view msg) {
            logLines.push_back({p, std::string(tag), std::string(msg)});
        });
        scene = engine::Scene::create();
        engine::Director::instance().runScene(scene);
    }
    ~EngineTest() override {
        engine::setLogSink(std::move(previousSink_));
        engine::setRandomSource(nullptr);
    }
    EngineTest(const EngineTest&) = delete;
    EngineTest& operator=(const EngineTest&) = delete;
    EngineTest(EngineTest&&) = delete;
    EngineTest& operator=(EngineTest&&) = delete;

protected:
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            host.stepFrame();
        }
    }

    engine::HeadlessHost host{{1024, 768}};
    engine::Ref<engine::Scene> scene;
    std::vector<LogLine> logLines;

private:
    engine::LogSink previousSink_;
};

}  // namespace enginetest
