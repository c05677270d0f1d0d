"""Spoken content "Lang_...": object names, level names, game instructions, the title voice and
the mascot's greetings, made with one of the speech synthesisers that Debian packages (VOICE, chosen
from VOICES by how well the speech recogniser hears the object names; see recognise.py).

Each recording keeps its first sound: the start and end are found relative to the recording's own
peak (a quiet "f" or "h" before a loud vowel is kept), a short pre-roll of silence stays before the
first sound and fades in over it, and only then is the voice brought to one loudness (TARGET_DB,
measured as audiokit.active_rms_db) with a limiter so it cannot clip, and encoded as mono MP3.

A word the recogniser mishears, alone or in the game's mix, may carry a delivery in levels.json ("voice": the
phones to speak instead of the spelling, a duration stretch of its own, a high-pass before levelling); it says
the same word, only more clearly.
"""
import subprocess
from dataclasses import dataclass

import audiokit

TARGET_DB = -19.0
BITRATE = 64
LANGUAGE = 1
ONSET_DB = -55.0       # first sound: the first sample within 55 dB of the recording's peak
RELEASE_DB = -50.0     # last sound: the last sample within 50 dB of the peak
PRE_ROLL = 0.06        # seconds kept before the first sound, faded in from silence
FADE_IN = 0.04
TAIL = 0.10            # seconds kept after the last sound, faded out
LEAD_PAD = 0.03        # silence added before the pre-roll and after the tail
END_PAD = 0.12


@dataclass(frozen=True)
class Delivery:
    """How one line is spoken when its plain spelling is heard badly: the same word, said more clearly."""
    phones: str = ""        # the synthesiser's phones spoken instead of the text, between pauses ("pau k aw pau")
    stretch: float = 0.0    # duration stretch instead of the voice's own (0: the voice's own)
    highpass_hz: int = 0    # a high-pass at this frequency after trimming, before levelling (0: none); it takes
                            # away the low hum where the game music sits and leaves the vowels and consonants

    @staticmethod
    def of(entry):
        """The delivery of a levels.json entry ("voice": {"phones", "stretch", "highpass"}), plain when it has none."""
        settings = entry.get("voice", {})
        if not isinstance(settings, dict):
            raise ValueError(f"voice settings must be an object, not {settings!r}")
        unknown = set(settings) - {"phones", "stretch", "highpass"}
        if unknown:
            raise ValueError(f"unknown voice settings {sorted(unknown)}")
        delivery = Delivery(str(settings.get("phones", "")), float(settings.get("stretch", 0.0)),
                            int(settings.get("highpass", 0)))
        if "phones" in settings:
            words = delivery.phones.split()
            if not all(w.isalpha() for w in words) or len(words) < 3 or words[0] != "pau" or words[-1] != "pau":
                raise ValueError(f"phones must be the synthesiser's phone names between two pauses ('pau ... pau'), "
                                 f"not '{delivery.phones}'")
        if "stretch" in settings and not 0.5 <= delivery.stretch <= 2.0:
            raise ValueError(f"a stretch of {delivery.stretch} is not between 0.5 and 2")
        if "highpass" in settings and not 20 <= delivery.highpass_hz <= 1000:
            raise ValueError(f"a high-pass at {delivery.highpass_hz} Hz is not between 20 and 1000 Hz")
        return delivery


PLAIN = Delivery()


def _plain_only(delivery, voice):
    if delivery.phones or delivery.stretch:
        raise ValueError(f"the voice {voice} cannot speak phones or take a stretch of its own")


def _festival_hts(voice, rate):
    slower = f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {rate}))))'

    def speak(txt, wav, delivery=PLAIN):
        _plain_only(delivery, voice)
        subprocess.run(["text2wave", "-eval", f"({voice})", "-eval", slower, "-o", str(wav), str(txt)], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return speak


def _festival_diphone(voice, stretch):
    def speak(txt, wav, delivery=PLAIN):
        _plain_only(delivery, voice)
        subprocess.run(["text2wave", "-eval", f"({voice})", "-eval", f"(Parameter.set 'Duration_Stretch {stretch})",
                        "-o", str(wav), str(txt)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return speak


PHONES_CLICK = 0.02  # seconds: flite's phone mode opens its leading pause with a click this long


def _flite(voice, stretch):
    def speak(txt, wav, delivery=PLAIN):
        out = wav.with_suffix(".phones.wav") if delivery.phones else wav
        said = ["-p", delivery.phones] if delivery.phones else ["-f", str(txt)]
        subprocess.run(["flite", "-voice", voice, "--setf", f"duration_stretch={delivery.stretch or stretch}", *said,
                        "-o", str(out)], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if delivery.phones:
            # the phones start with a pause (Delivery.of holds it), so the click goes and the quiet stays
            audiokit.sox(out, wav, "trim", PHONES_CLICK)
    return speak


def _espeak(voice, words_per_minute):
    def speak(txt, wav, delivery=PLAIN):
        _plain_only(delivery, voice)
        subprocess.run(["espeak-ng", "-v", voice, "-s", str(words_per_minute), "-f", str(txt), "-w", str(wav)],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return speak


# Candidate voices: name -> (how to speak, Debian package). Tried with tools/content/voice_trial.py.
VOICES = {
    "festival-slt-hts-0.9": (_festival_hts("voice_cmu_us_slt_arctic_hts", 0.9), "festvox-us-slt-hts"),
    "festival-slt-hts-1.0": (_festival_hts("voice_cmu_us_slt_arctic_hts", 1.0), "festvox-us-slt-hts"),
    "festival-slt-hts-0.8": (_festival_hts("voice_cmu_us_slt_arctic_hts", 0.8), "festvox-us-slt-hts"),
    "festival-kal-diphone": (_festival_diphone("voice_kal_diphone", 1.1), "festvox-kallpc16k"),
    "festival-ked-diphone": (_festival_diphone("voice_ked_diphone", 1.1), "festvox-kdlpc16k"),
    "flite-slt": (_flite("slt", 1.1), "flite"),
    "flite-slt-1.25": (_flite("slt", 1.25), "flite"),
    "flite-rms": (_flite("rms", 1.1), "flite"),
    "flite-rms-1.0": (_flite("rms", 1.0), "flite"),
    "flite-rms-1.25": (_flite("rms", 1.25), "flite"),
    "flite-awb": (_flite("awb", 1.1), "flite"),
    "espeak-ng-en-us": (_espeak("en-us", 150), "espeak-ng"),
}
# Chosen by the recogniser measure (voice_trial.py): the object names heard right from the raw output and
# after the chain, of 156: festival slt HTS at rate 0.9 145 / 145, at 1.0 147 / 145; flite slt 144 / 148;
# flite awb 141 / 140; festival kal 144 / 143, ked 141 / 141; flite rms 152 / 152 (duration stretch 1.1;
# 154 / 153 at 1.0, a little quick for small children, and it loses a word in the chain).
VOICE = "flite-rms"

# What CREDITS.md says about the synthesiser, by Debian package.
CREDIT = {
    "festvox-us-slt-hts": "the Festival speech synthesis system (Debian package `festival`, Centre for Speech Technology "
                          "Research, University of Edinburgh; X11-style licence) with the HTS voice `cmu_us_slt_arctic_hts` "
                          "(Carnegie Mellon University and Nagoya Institute of Technology; EST-2003/EST-2000/BSD-3-clause "
                          "licences, which allow use, modification and redistribution)",
    "flite": "Flite, the small run-time speech synthesis engine of Carnegie Mellon University, with its US English "
             "male voice `rms` (built in; BSD-style licence of Carnegie Mellon University, which allows use, "
             "modification and redistribution)",
}


class VoiceError(Exception):
    """A voice line could not be spoken; names what it was for."""


def lines(data):
    """(file name, text, what it is) for every voice file of the language."""
    out = []
    for level in data["levels"]:
        for obj in level["objects"]:
            out.append((f"Lang_{LANGUAGE}_Level_{level['number']}_{obj['number']}.mp3", obj.get("say", obj["name"]),
                        f"level {level['number']} ({level['name']}), object {obj['number']} ({obj['name']})"))
        out.append((f"Lang_{LANGUAGE}_LevelName_{level['number']}.mp3", level.get("say", level["name"]),
                    f"level {level['number']} ({level['name']}), level name"))
    for game in data["games"]:
        out.append((f"Lang_{LANGUAGE}_Level_{game['number']}_Intro.mp3", game["instruction"],
                    f"game {game['number']} ({game['name']}), instructions"))
    out.append((f"Lang_{LANGUAGE}_SplashVocal.mp3", data["titleVoice"], "title voice"))
    for i, text in enumerate(data["greetings"], start=1):
        out.append((f"Animation_Hello_{i}.mp3", text, f"greeting {i}"))
    return out


def deliveries(data):
    """{voice file name: Delivery} for the object names that carry one in levels.json."""
    out = {}
    for level in data["levels"]:
        for obj in level["objects"]:
            if "voice" in obj:
                try:
                    out[f"Lang_{LANGUAGE}_Level_{level['number']}_{obj['number']}.mp3"] = Delivery.of(obj)
                except (TypeError, ValueError) as error:
                    raise VoiceError(f"level {level['number']}, object {obj['number']} ({obj['name']}): {error}") \
                        from error
    return out


def speak(text, wav, scratch, voice=None, delivery=PLAIN):
    txt = scratch / (wav.stem + ".txt")
    txt.write_text(text + "\n", encoding="utf-8")
    VOICES[voice or VOICE][0](txt, wav, delivery)


def trim(raw, out_wav, scratch):
    """The recording at the pack's rate, cut to its speech with a faded-in pre-roll and a faded-out tail."""
    resampled = scratch / (out_wav.stem + ".rs.wav")
    audiokit.sox(raw, "-r", audiokit.RATE, "-c", 1, "-b", 16, resampled, "highpass", 70)
    samples, rate = audiokit.read_wav(resampled)
    first, last = audiokit.peak_relative_bounds(samples, rate, ONSET_DB, RELEASE_DB)
    if first is None:
        raise ValueError(f"{raw.name} is silent")
    start = max(0, first - int(PRE_ROLL * rate))
    end = min(len(samples), last + int(TAIL * rate))
    audiokit.sox(resampled, out_wav, "trim", f"{start}s", f"{end - start}s",
                 "fade", "h", f"{max(0.001, min(FADE_IN, (first - start) / rate)):.4f}", "-0", 0.04,
                 "pad", LEAD_PAD, END_PAD)


def finish(raw, out_mp3, scratch, delivery=PLAIN):
    trimmed = scratch / (out_mp3.stem + ".trim.wav")
    trim(raw, trimmed, scratch)
    if delivery.highpass_hz:
        filtered = scratch / (out_mp3.stem + ".highpass.wav")
        audiokit.sox(trimmed, filtered, "highpass", delivery.highpass_hz)
        trimmed = filtered
    samples, _ = audiokit.read_wav(trimmed)
    gain = TARGET_DB - audiokit.active_rms_db(samples)
    levelled = scratch / (out_mp3.stem + ".level.wav")
    audiokit.apply_gain(trimmed, levelled, gain)
    audiokit.encode_mp3(levelled, out_mp3, BITRATE)


def build(data, out, scratch, jobs=8):
    from concurrent.futures import ThreadPoolExecutor

    delivered = deliveries(data)

    def one(item):
        name, text, what = item
        raw = scratch / (name[:-4] + ".raw.wav")
        delivery = delivered.get(name, PLAIN)
        try:
            speak(text, raw, scratch, delivery=delivery)
            finish(raw, out / name, scratch, delivery)
        except (subprocess.CalledProcessError, OSError, ValueError) as error:
            raise VoiceError(f"{what}: cannot make {name} from '{text}': {error}") from error
        return name

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, lines(data)))
