"""A word's delivery in the level list (the phones to speak, its own stretch, a high-pass) is read as written,
a wrong one is refused naming the object, and the phones are spoken without the click that the synthesiser's
phone mode opens with."""
import math
import shutil
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "content"))

import audiokit  # noqa: E402
import voices  # noqa: E402


def level_list(voice):
    obj = {"number": 1, "name": "apple", "picture": "red-apple"}
    if voice is not None:
        obj["voice"] = voice
    return {"levels": [{"number": 5, "name": "Fruit", "objects": [obj, {"number": 2, "name": "pear",
                                                                        "picture": "pear"}]}]}


class DeliveryIsReadAsWritten(unittest.TestCase):
    def test_settings(self):
        # (the entry's "voice", the delivery expected)
        cases = [
            ({"highpass": 400}, voices.Delivery("", 0.0, 400)),
            ({"phones": "pau ae p ax l pau"}, voices.Delivery("pau ae p ax l pau", 0.0, 0)),
            ({"phones": "pau p eh r pau", "stretch": 1.2, "highpass": 400},
             voices.Delivery("pau p eh r pau", 1.2, 400)),
        ]
        for voice, expected in cases:
            with self.subTest(voice=voice):
                self.assertEqual(voices.deliveries(level_list(voice)), {"Lang_1_Level_5_1.mp3": expected})

    def test_a_word_without_one_is_spoken_plainly(self):
        self.assertEqual(voices.deliveries(level_list(None)), {})
        self.assertEqual(voices.Delivery.of({"name": "pear"}), voices.PLAIN)

    def test_a_wrong_setting_is_refused_naming_the_object(self):
        cases = [
            "slow",                              # not a set of settings
            {"pitch": 2},                        # not a setting
            {"phones": "ae p ax l"},             # not between pauses
            {"phones": "pau ae; rm p pau"},      # not phone names
            {"phones": "pau pau"},               # nothing to say
            {"stretch": 0},                      # too fast to hear
            {"stretch": 5},
            {"highpass": 5000},                  # would take the vowels away
            {"highpass": "low"},
        ]
        for voice in cases:
            with self.subTest(voice=voice), self.assertRaises(voices.VoiceError) as caught:
                voices.deliveries(level_list(voice))
            self.assertIn("object 1 (apple)", str(caught.exception))


@unittest.skipUnless(shutil.which("flite") and shutil.which("sox"), "needs flite and sox (tools/make-assets.sh)")
class PhonesAreSpokenWithoutAClick(unittest.TestCase):
    def test_the_recording_opens_quietly(self):
        with tempfile.TemporaryDirectory() as tmp:
            raw = Path(tmp) / "cow.raw.wav"
            voices.speak("cow", raw, Path(tmp), delivery=voices.Delivery("pau k aw pau", 0.0, 0))
            samples, rate = audiokit.read_wav(raw)
            peak = max(abs(x) for x in samples)
            opening = max(abs(x) for x in samples[:rate // 100])
            self.assertLess(20 * math.log10(max(1, opening) / peak), -60.0, "the first 10 ms are not quiet")


if __name__ == "__main__":
    unittest.main()
