// The settings reset brings back exactly the values the process started with.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <cstdint>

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
    isPhone = true;
    phoneScale = 0.5F;
    phonePosChange = 256.0F;
    isParentalControlPermitted = true;
    ASSERT_FALSE(SettingsSnapshot{} == kAtStart);
    resetSettingsToLaunchValues();
    EXPECT_TRUE(SettingsSnapshot{} == kAtStart);
    EXPECT_EQ(whichLevel, 0) << "a launch starts before any level was opened";
    EXPECT_EQ(Music, 1) << "music is on at launch";
}

}  // namespace
