#pragma once
// What every end-to-end path shares: a quiet log and fresh settings around each test, the application stopped
// after it, and one run of a committed script through the headless runner.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/app_entry.h"
#include "engine/headless/runner.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tests/support/no_voices.h"
#include "tests/support/settings_reset.h"

namespace e2e {

/// What the headless runner left after playing one script: its exit status, its trace and its error text.
struct ScriptRun {
    int status = 0;
    std::string trace;
    std::string errors;
};

/// Plays the script at `path` through the headless runner on the real assets, with no further input.
inline ScriptRun runScript(const std::string& path) {
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = POMVILLA_ASSET_DIR;
    std::istringstream noInput;
    std::ostringstream trace;
    std::ostringstream errors;
    ScriptRun run;
    run.status = engine::runHeadless({"--script", path}, noInput, trace, errors, hooks);
    run.trace = trace.str();
    run.errors = errors.str();
    return run;
}

/// A path test's fixture: silences the log and resets the settings before, stops the application and puts the
/// random source and the log back after. `Base` is the test class (plain or parameterised).
template <class Base = ::testing::Test>
class PathFixture : public Base {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        testsupport::resetSettings();
        testsupport::useNoVoices();
    }
    void TearDown() override {
        pomvilla::stopApplication();
        engine::setRandomSource({});
        engine::setLogSink(previousSink_);
    }

private:
    engine::LogSink previousSink_;
};

}  // namespace e2e
