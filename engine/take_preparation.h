#pragma once
// Making a grown-up's recorded word ready to be heard by a child: silence cut from both ends with a short faded
// lead and tail (so no first sound is clipped), levelled to the loudness of the shipped voices, at most 5 s.
// A take that cannot be made ready is refused with a plain sentence saying why.

#include <string>

#include "engine/mono_sound.h"

namespace engine {

/// Median integrated loudness of the shipped voices, in LUFS (a content test measures the pack against it).
inline constexpr double kShippedVoicesLufs = -21.04;
/// A prepared take is within this many LU of kShippedVoicesLufs.
inline constexpr double kTakeLevelToleranceLu = 1.0;
/// Longest prepared take, in seconds.
inline constexpr double kMaxTakeSeconds = 5.0;
/// Faded lead kept before the first sound and faded tail kept after the last, in seconds.
inline constexpr double kTakeLeadSeconds = 0.06;
inline constexpr double kTakeTailSeconds = 0.12;
/// Shortest spoken part a take may have, in seconds (a click or a cough is not a word).
inline constexpr double kMinSpokenSeconds = 0.15;

/// Why a take was refused.
enum class TakeRefusal { None, Empty, TooQuiet, Clipped, TooShort, TooLong, Uneven };

/// A take made ready, or the reason it was refused.
struct PreparedTake {
    MonoSound sound;  // the prepared take (empty when refused)
    TakeRefusal refusal = TakeRefusal::None;
    std::string sentence;  // empty when kept; otherwise says why, for the grown-up
    double lufs = 0.0;     // loudness of the prepared take

    [[nodiscard]] bool ok() const { return refusal == TakeRefusal::None; }
};

/// Prepares a raw recording (mono, any rate the WAV reader accepts).
PreparedTake prepareTake(const MonoSound& raw);

/// The plain sentence for a refusal.
std::string refusalSentence(TakeRefusal refusal);

}  // namespace engine
