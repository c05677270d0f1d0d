// End to end on the real assets: the headless runner plays the committed script of a whole grouping game on
// level 2, from launch through the map and the chooser to the card review and back to the map.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "engine/headless/runner.h"
#include "engine/log.h"
#include "engine/random.h"
#include "tests/support/settings_reset.h"

namespace {

/// The text after `marker` in `line`, up to the first of `end` ("" when the marker is absent).
std::string after(const std::string& line, const std::string& marker, const std::string& end) {
    const std::size_t at = line.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const std::size_t begin = at + marker.size();
    return line.substr(begin, line.find_first_of(end, begin) - begin);
}

class GroupPathTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousSink_ = engine::setLogSink([](engine::LogPriority, std::string_view, std::string_view) {});
        testsupport::resetSettings();
    }
    void TearDown() override {
        pomvilla::stopApplication();
        engine::setRandomSource({});
        engine::setLogSink(previousSink_);
    }

    engine::LogSink previousSink_;
};

TEST_F(GroupPathTest, TheHeadlessScriptSortsSixObjectsFourCardsEachAndReturnsToTheMap) {
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = POMVILLA_ASSET_DIR;
    std::istringstream noInput;
    std::ostringstream trace;
    std::ostringstream errors;
    const int status =
        engine::runHeadless({"--script", POMVILLA_E2E_SCRIPTS "/group_level2.txt"}, noInput, trace, errors, hooks);
    ASSERT_EQ(status, 0) << errors.str();

    std::vector<std::string> screens;
    std::map<int, int> namesBeforeBurst;
    int wrong = 0;
    bool burst = false;
    std::istringstream lines(trace.str());
    for (std::string line; std::getline(lines, line);) {
        if (const std::string screen = after(line, R"("ev":"scene","layers":[")", "\""); !screen.empty()) {
            screens.push_back(screen);
        } else if (line.find(R"("file":"ViewDone.mp3")") != std::string::npos) {
            burst = true;
        } else if (line.find(R"("file":"WrongPut.mp3")") != std::string::npos) {
            ++wrong;
        } else if (const std::string object = after(line, R"("call":"play","file":"Lang_1_Level_2_)", ".");
                   !burst && !object.empty() && object != "Intro") {
            ++namesBeforeBurst[std::stoi(object)];
        }
    }
    EXPECT_EQ(screens, (std::vector<std::string>{"MainScreen", "LevelScreen", "GroupCard", "LevelScreen"}));
    EXPECT_TRUE(burst) << "the card review starts after the third turn";
    EXPECT_EQ(wrong, 0) << "passing over the other places is not a wrong move";
    ASSERT_EQ(namesBeforeBurst.size(), 6U) << "six of the level's twelve objects";
    for (const auto& [object, times] : namesBeforeBurst) {
        EXPECT_GE(object, 1);
        EXPECT_LE(object, 12);
        EXPECT_EQ(times, 4) << "object " << object;
    }
}

}  // namespace
