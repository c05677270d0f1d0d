// The settings reset brings back exactly the values the process started with.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "shell/screen_shape.h"

namespace {

/// Every setting at one moment.
struct SettingsSnapshot {
    std::int32_t language = whichLanguage;
    std::int32_t level = whichLevel;
    std::int32_t music = Music;
    bool phone = isPhone;
    float scale = phoneScale;
    float posChange = phonePosChange;
    bool permitted = isParentalControlPermitted;

    bool operator==(const SettingsSnapshot&) const = default;
};

/// Taken while the test program starts, before any test has touched a setting (the settings are constants
/// initialised before any dynamic initialisation).
const SettingsSnapshot kAtStart;

TEST(SettingsTest, ResetRestoresTheValuesOfTheStart) {
    whichLanguage = 3;
    whichLevel = 9;
    Music = 0;
    screenshape::apply(screenshape::shapeFor({1920, 1080}));  // a phone's adaptation
    isParentalControlPermitted = true;
    ASSERT_FALSE(SettingsSnapshot{} == kAtStart);
    resetSettingsToLaunchValues();
    EXPECT_TRUE(SettingsSnapshot{} == kAtStart);
    EXPECT_EQ(whichLevel, 0) << "a launch starts before any level was opened";
    EXPECT_EQ(Music, 1) << "music is on at launch";
}

}  // namespace
