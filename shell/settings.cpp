// The process-wide settings, at their launch values.
#include "shell/settings.h"

namespace {

// The launch values, in one place for the start of the process and for a reset.
constexpr std::int32_t kLaunchLanguage = 1;
constexpr std::int32_t kLaunchLevel = 0;
constexpr std::int32_t kLaunchMusic = 1;
constexpr float kLaunchPhoneScale = 1.0F;

}  // namespace

std::int32_t whichLanguage = kLaunchLanguage;
std::int32_t whichLevel = kLaunchLevel;
std::int32_t Music = kLaunchMusic;  // NOLINT(readability-identifier-naming): the game's shared name
bool isPhone = false;
float phoneScale = kLaunchPhoneScale;
float phonePosChange = 0.0F;
bool isParentalControlPermitted = false;

void resetSettingsToLaunchValues() {
    whichLanguage = kLaunchLanguage;
    whichLevel = kLaunchLevel;
    Music = kLaunchMusic;
    isPhone = false;
    phoneScale = kLaunchPhoneScale;
    phonePosChange = 0.0F;
    isParentalControlPermitted = false;
}
