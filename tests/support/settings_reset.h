#pragma once
// Puts the process-wide settings back to their launch values, so tests do not leak state into each other.

#include "shell/settings.h"

namespace testsupport {

/// Restores every settings variable to its launch value, as the shell defines them.
inline void resetSettings() {
    resetSettingsToLaunchValues();
}

}  // namespace testsupport
