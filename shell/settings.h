#pragma once
// The process-wide settings that screens and games read and write directly. None is stored between runs:
// every launch starts from these initial values.

#include <cstdint>

/// Language number of the recorded voices (1 for the whole run).
extern std::int32_t whichLanguage;
/// Current level, 1 to 13 once a level has been opened on the map; 0 before.
extern std::int32_t whichLevel;
/// 1 = background music on, 0 = off.
extern std::int32_t Music;  // NOLINT(readability-identifier-naming): the game's shared name
/// True when the window is narrower than 3:4 in its short-to-long ratio.
extern bool isPhone;
/// Scale each screen applies to its long axis when isPhone.
extern float phoneScale;
/// Half of the design length that phoneScale frees along the long axis (design units).
extern float phonePosChange;
/// True between a passed parental gate and the moment the level screen acts on it.
extern bool isParentalControlPermitted;

/// Puts every setting back to its launch value (a new session in the same process: a host restart, tests).
void resetSettingsToLaunchValues();
