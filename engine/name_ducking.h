#pragma once
// Names in front: while an object name or a level name is speaking, every other sound (effects, music, an
// intro still speaking) is lowered, with short ramps so that nothing clicks. Every audio backend follows these
// numbers.

#include <string_view>

namespace engine {

/// The rule that puts the spoken names in front of the rest of the mix.
struct NameDucking {
    /// How far the other effects (and an intro still speaking) are lowered while a name speaks: 18 dB (a gain
    /// of 10^(-18/20)). At 11 dB the recogniser still misheard one name in five on the clothes level.
    static constexpr float kDuckedGain = 0.12589254F;
    /// How far the music is lowered while a name speaks: 24 dB. The music plays about as loud as the voices,
    /// so it gives way further than the effects, which are already well under them.
    static constexpr float kMusicDuckedGain = 0.06309573F;
    /// The ramp down when a name starts and the ramp back up after the last name ends, in seconds.
    static constexpr double kDownSeconds = 0.02;
    static constexpr double kUpSeconds = 0.08;
};

/// True for the voice file of an object name ("Lang_L_Level_V_N.mp3") or a level name
/// ("Lang_L_LevelName_V.mp3"), the numbers being plain decimal digits.
bool isNameVoice(std::string_view fileName);

}  // namespace engine
