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
    /// How far another voice line (a game's instructions, the title voice, a greeting) still speaking is lowered
    /// while a name speaks: 30 dB. A second voice is the hardest thing to hear a word through; at 18 or 24 dB
    /// the first names of a game were still misheard under its instructions.
    static constexpr float kSpeechDuckedGain = 0.03162278F;
    /// The ramp down when a name starts and the ramp back up after the last name ends, in seconds.
    static constexpr double kDownSeconds = 0.02;
    static constexpr double kUpSeconds = 0.08;
};

/// True for the voice file of an object name ("Lang_L_Level_V_N.mp3") or a level name
/// ("Lang_L_LevelName_V.mp3"), the numbers being plain decimal digits.
bool isNameVoice(std::string_view fileName);

/// True for a voice line that is not a name: a game's instructions ("Lang_L_Level_G_Intro.mp3"), the title voice
/// ("Lang_L_SplashVocal.mp3") or a greeting ("Animation_Hello_N.mp3"), the numbers being plain decimal digits.
bool isSpokenLine(std::string_view fileName);

}  // namespace engine
