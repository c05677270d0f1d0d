"""Spoken content "Lang_1_...": object names, level names, game instructions, the title voice and
the mascot's greetings, made with festival's US English HTS voice (cmu_us_slt_arctic_hts).

Each recording is trimmed of leading and trailing silence, padded by a short fixed silence,
brought to one loudness (TARGET_DB, measured as audiokit.active_rms_db) with a limiter so it
cannot clip, and encoded as mono MP3.
"""
import subprocess

import audiokit

VOICE = "voice_cmu_us_slt_arctic_hts"
SPEECH_RATE = 0.9     # hts_engine speed factor: a little slower than the voice's default, for small children
TARGET_DB = -19.0
BITRATE = 64
LANGUAGE = 1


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


def speak(text, wav, scratch):
    txt = scratch / (wav.stem + ".txt")
    txt.write_text(text + "\n", encoding="utf-8")
    slower = f'(set! hts_engine_params (append hts_engine_params (list (list "-r" {SPEECH_RATE}))))'
    subprocess.run(["text2wave", "-eval", f"({VOICE})", "-eval", slower, "-o", str(wav), str(txt)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def finish(raw, out_mp3, scratch):
    trimmed = scratch / (out_mp3.stem + ".trim.wav")
    audiokit.sox("-v", 0.6, raw, "-r", audiokit.RATE, "-c", 1, "-b", 16, trimmed,
                 "highpass", 70, "silence", 1, 0.02, "-50d", "reverse", "silence", 1, 0.02, "-50d", "reverse",
                 "pad", 0.08, 0.15)
    samples, _ = audiokit.read_wav(trimmed)
    gain = TARGET_DB - audiokit.active_rms_db(samples)
    levelled = scratch / (out_mp3.stem + ".level.wav")
    audiokit.apply_gain(trimmed, levelled, gain)
    audiokit.encode_mp3(levelled, out_mp3, BITRATE)


def build(data, out, scratch, jobs=8):
    from concurrent.futures import ThreadPoolExecutor

    def one(item):
        name, text, what = item
        raw = scratch / (name[:-4] + ".raw.wav")
        try:
            speak(text, raw, scratch)
            finish(raw, out / name, scratch)
        except (subprocess.CalledProcessError, OSError, ValueError) as error:
            raise VoiceError(f"{what}: cannot make {name} from '{text}': {error}") from error
        return name

    with ThreadPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(one, lines(data)))
