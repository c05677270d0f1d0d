"""The pipeline's voice chain keeps a word's quiet first sound: a soft "f" or "h" before a loud vowel
survives trimming, with a faded-in moment of quiet before it, whatever the word's own level."""
import math
import random
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "content"))

import audiokit  # noqa: E402
import voices  # noqa: E402

RATE = audiokit.RATE


def word(path, lead, onset, onset_db, vowel, peak):
    """Silence, a noisy consonant onset_db under the vowel's peak, then a vowel (a 220 Hz tone)."""
    rng = random.Random(7)
    samples = [0.0] * int(lead * RATE)
    samples += [peak * 10 ** (onset_db / 20) * rng.uniform(-1, 1) for _ in range(int(onset * RATE))]
    samples += [peak * math.sin(2 * math.pi * 220 * i / RATE) for i in range(int(vowel * RATE))]
    samples += [0.0] * int(0.3 * RATE)
    audiokit.write_wav(path, samples)


def consonant_seconds(samples, level):
    """Seconds from the first sample above `level` (full scale 1) to the vowel (the first sample above
    half the peak)."""
    peak = max(abs(x) for x in samples)
    vowel = next(i for i, x in enumerate(samples) if abs(x) > peak / 2)
    threshold = level * 32768
    first = next((i for i, x in enumerate(samples[:vowel]) if abs(x) > threshold), vowel)
    return (vowel - first) / RATE


class VoiceChainKeepsOnsets(unittest.TestCase):
    def test_quiet_consonant_survives_at_any_level(self):
        # (peak of the recording, consonant level under the peak): a loud and a quiet recording
        for peak, onset_db in [(0.95, -40.0), (0.95, -50.0), (0.1, -40.0)]:
            with self.subTest(peak=peak, onset_db=onset_db), tempfile.TemporaryDirectory() as tmp:
                raw, out = Path(tmp) / "raw.wav", Path(tmp) / "trim.wav"
                word(raw, 0.3, 0.12, onset_db, 0.3, peak)
                voices.trim(raw, out, Path(tmp))
                samples, _ = audiokit.read_wav(out)
                consonant_level = peak * 10 ** (onset_db / 20) * 0.5
                kept = consonant_seconds(samples, consonant_level)
                self.assertGreaterEqual(kept, 0.10, "the consonant before the vowel was cut")

    def test_starts_quiet_and_trims_the_long_lead(self):
        with tempfile.TemporaryDirectory() as tmp:
            raw, out = Path(tmp) / "raw.wav", Path(tmp) / "trim.wav"
            word(raw, 0.5, 0.1, -40.0, 0.3, 0.9)
            voices.trim(raw, out, Path(tmp))
            samples, _ = audiokit.read_wav(out)
            first, _ = audiokit.peak_relative_bounds(samples, RATE, -45.0, -50.0)
            self.assertLess(first / RATE, 0.2, "half a second of lead silence was kept")
            self.assertGreater(first / RATE, voices.LEAD_PAD)
            self.assertLess(max(abs(x) for x in samples[:int(0.01 * RATE)]), 0.001 * 32768, "no quiet start")


if __name__ == "__main__":
    unittest.main()
