// The process-wide settings, at their launch values.
#include "shell/settings.h"

std::int32_t whichLanguage = 1;
std::int32_t whichLevel = 0;
std::int32_t Music = 1;  // NOLINT(readability-identifier-naming): the game's shared name
bool isPhone = false;
float phoneScale = 1.0F;
float phonePosChange = 0.0F;
bool isParentalControlPermitted = false;
