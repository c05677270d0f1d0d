#pragma once
// Puts the process-wide settings back to their launch values, so tests do not leak state into each other.

#include "shell/settings.h"

namespace testsupport {

/// Restores every settings variable to its initial value.
inline void resetSettings() {
    whichLanguage = 1;
    whichLevel = 0;
    Music = 1;
    isPhone = false;
    phoneScale = 1.0F;
    phonePosChange = 0.0F;
    isParentalControlPermitted = false;
}

}  // namespace testsupport
