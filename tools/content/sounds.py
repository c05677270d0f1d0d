"""Sound effects (synthesised with sox) and the two music tracks (a small additive synth of our own).

Effects sound together with a voice (a sparkle with the object's name, a chime with a level's name),
so each is brought to EFFECT_UNDER_VOICE_LU below the median voice's integrated loudness; the music is
kept well under the voices (MUSIC_DB), in C major.
"""
import math

import audiokit

EFFECT_BITRATE = 96
MUSIC_BITRATE = 96
MUSIC_DB = -30.0      # active RMS of the music, about 11 dB under the voices
EFFECT_UNDER_VOICE_LU = 12.0   # the content tests hold at least 8; 12 keeps a sparkle from masking the word

NOTE = {"C4": 261.63, "D4": 293.66, "E4": 329.63, "F4": 349.23, "G4": 392.00, "A4": 440.00, "B4": 493.88,
        "C5": 523.25, "D5": 587.33, "E5": 659.25, "F5": 698.46, "G5": 783.99, "A5": 880.00, "B5": 987.77,
        "C6": 1046.50, "D6": 1174.66, "E6": 1318.51, "G6": 1567.98, "C7": 2093.00, "E7": 2637.02, "G7": 3135.96,
        "C3": 130.81, "D3": 146.83, "E3": 164.81, "F3": 174.61, "G3": 196.00, "A3": 220.00, "B3": 246.94, "A2": 110.0,
        "F2": 87.31, "G2": 98.0, "C2": 65.41}


def _tone_chain(scratch, name, notes, wave="sine", gap=0.0):
    """Concatenate short enveloped tones; notes are (note, seconds)."""
    parts = []
    for i, (note, length) in enumerate(notes):
        part = scratch / f"{name}.{i}.wav"
        audiokit.sox("-n", "-r", audiokit.RATE, "-c", 1, "-b", 16, part, "synth", length, wave, NOTE[note],
                     "fade", "q", 0.004, length, length * 0.8, "pad", 0, gap)
        parts.append(part)
    return parts


def _level(src, dst, target_db):
    samples, _ = audiokit.read_wav(src)
    gain = target_db - audiokit.active_rms_db(samples)
    audiokit.apply_gain(src, dst, gain)


def _level_lufs(src, dst, target_lufs):
    samples, _ = audiokit.read_wav(src)
    gain = target_lufs - audiokit.integrated_lufs(samples)
    audiokit.apply_gain(src, dst, gain)


def effects(out, scratch, voice_lufs):
    made = []
    recipes = {}
    recipes["TapItem"] = lambda w: audiokit.sox("-n", "-r", audiokit.RATE, "-c", 1, "-b", 16, w, "synth", 0.09, "sine", "660:1320",
                                                "fade", "q", 0.003, 0.09, 0.06)
    recipes["TapButton"] = lambda w: audiokit.sox("-n", "-r", audiokit.RATE, "-c", 1, "-b", 16, w, "synth", 0.07, "triangle", 1046.5,
                                                  "synth", 0.07, "sine", "amod", 30, "fade", "q", 0.002, 0.07, 0.05)
    recipes["WrongPut"] = lambda w: audiokit.sox("-n", "-r", audiokit.RATE, "-c", 1, "-b", 16, w, "synth", 0.38, "square", "220:150", "vol", 0.3,
                                                 "lowpass", 900, "tremolo", 18, 50, "fade", "q", 0.01, 0.38, 0.15)
    recipes["EntryExit"] = lambda w: audiokit.sox("-n", "-r", audiokit.RATE, "-c", 1, "-b", 16, w, "synth", 0.45, "pinknoise",
                                                  "highpass", 500, "lowpass", 3500, "fade", "q", 0.2, 0.45, 0.22)

    def chain(notes, wave="sine", tail=0.15):
        def make(w):
            parts = _tone_chain(scratch, w.stem, notes, wave)
            audiokit.sox(*parts, w, "pad", 0, tail, "reverb", 30, 50, 60)
        return make

    def sparkle(notes):
        def make(w):
            layers = []
            for i, note in enumerate(notes):
                layer = scratch / f"{w.stem}.l{i}.wav"
                audiokit.sox("-n", "-r", audiokit.RATE, "-c", 1, "-b", 16, layer, "synth", 0.35, "sine", NOTE[note],
                             "fade", "q", 0.002, 0.35, 0.33, "pad", i * 0.06, 0.0)
                layers.append(layer)
            audiokit.sox("-m", *layers, w, "pad", 0, 0.1, "reverb", 40, 50, 70)
        return make

    recipes["PopupOpen"] = chain([("C5", 0.07), ("E5", 0.07), ("G5", 0.12)])
    recipes["PopupClose"] = chain([("G5", 0.07), ("E5", 0.07), ("C5", 0.12)])
    recipes["Sparkle_1"] = sparkle(["C7", "E7", "G7", "E7"])
    recipes["Sparkle_2"] = sparkle(["G6", "C7", "E7", "G7"])
    recipes["ViewDone"] = chain([("C5", 0.14), ("E5", 0.14), ("G5", 0.14), ("C6", 0.7)], wave="triangle", tail=0.4)
    for name, make in recipes.items():
        raw = scratch / f"{name}.raw.wav"
        make(raw)
        levelled = scratch / f"{name}.level.wav"
        _level_lufs(raw, levelled, voice_lufs - EFFECT_UNDER_VOICE_LU)
        audiokit.encode_mp3(levelled, out / f"{name}.mp3", EFFECT_BITRATE)
        made.append(f"{name}.mp3")
    return made


def _bell(freq, t, length):
    """A soft mallet tone: a few decaying partials."""
    if t < 0 or t >= length:
        return 0.0
    attack = min(1.0, t / 0.008)
    env = attack * math.exp(-3.2 * t / length) * (1 - t / length)
    return env * (math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(4 * math.pi * freq * t) * math.exp(-6 * t)
                  + 0.12 * math.sin(6 * math.pi * freq * t) * math.exp(-9 * t))


def _pad(freq, t, length):
    if t < 0 or t >= length:
        return 0.0
    env = min(1.0, t / 0.15) * min(1.0, (length - t) / 0.25)
    return env * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(2 * math.pi * 2.001 * freq * t))


def render_song(melody, chords, beat, bars, loop):
    """Additive rendering. melody: (beat, note, beats); chords: one (bass, [notes]) per bar (4 beats).
    With loop set, sound that runs past the end wraps to the start, so the track loops seamlessly."""
    total = int(round(bars * 4 * beat * audiokit.RATE))
    length = total if loop else total + int(2.0 * audiokit.RATE)
    buf = [0.0] * length
    events = []
    for start, note, beats in melody:
        events.append((start * beat, NOTE[note], beats * beat + 0.6, 0.5, _bell))
    for bar, (bass, notes) in enumerate(chords[:bars]):
        t0 = bar * 4 * beat
        for k in range(4):
            events.append((t0 + k * beat, NOTE[bass], beat * 0.95 + 0.3, 0.32 if k % 2 == 0 else 0.22, _bell))
        for n in notes:
            events.append((t0, NOTE[n], 4 * beat, 0.07, _pad))
    for start, freq, dur, amp, voice in events:
        first = int(start * audiokit.RATE)
        count = int(dur * audiokit.RATE)
        for i in range(count):
            idx = first + i
            if loop:
                idx %= length
            elif idx >= length:
                break
            buf[idx] += amp * voice(freq, i / audiokit.RATE, dur)
    if not loop:
        fade = int(1.5 * audiokit.RATE)
        for i in range(fade):
            buf[length - fade + i] *= 1 - i / fade
    peak = max(abs(x) for x in buf) or 1.0
    return [0.9 * x / peak for x in buf]


# I - vi - IV - V in C major, a gentle tune on top (beats counted from 0).
GAME_CHORDS = [("C3", ["E4", "G4"]), ("A2", ["C4", "E4"]), ("F2", ["A3", "C4"]), ("G2", ["B3", "D4"])] * 4
GAME_TUNE = []
_phrase = [("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1), ("E5", 1), ("C5", 1), ("D5", 2),
           ("C5", 1), ("E5", 1), ("F5", 1), ("A5", 1), ("G5", 2), ("D5", 1), ("B4", 1)]
_beat = 0
for rep in range(4):
    for note, beats in _phrase:
        if rep % 2 == 1 and note == "A5":
            note = "C6"
        GAME_TUNE.append((_beat, note, beats))
        _beat += beats
SPLASH_CHORDS = [("C3", ["E4", "G4"]), ("F2", ["A3", "C4"]), ("G2", ["B3", "D4"]), ("C3", ["E4", "G4"])] * 2
SPLASH_TUNE = [(b, n, 1) for b, n in enumerate(["C5", "E5", "G5", "C6", "A5", "F5", "A5", "C6", "B5", "G5", "D5", "B4",
                                                  "C5", "E5", "G5", "E5", "C5", "E5", "G5", "C6", "A5", "F5", "A5", "C6",
                                                  "B5", "G5", "D5", "G5", "C6", "G5", "E5", "C5"])]


def music(out, scratch):
    made = []
    for name, tune, chords, beat, bars, loop in [("SplashMusic", SPLASH_TUNE, SPLASH_CHORDS, 60 / 112, 8, True),
                                                 ("GameMusic", GAME_TUNE, GAME_CHORDS, 60 / 100, 16, True)]:
        raw = scratch / f"{name}.raw.wav"
        audiokit.write_wav(raw, render_song(tune, chords, beat, bars, loop))
        levelled = scratch / f"{name}.level.wav"
        _level(raw, levelled, MUSIC_DB)
        audiokit.encode_mp3(levelled, out / f"{name}.mp3", MUSIC_BITRATE)
        made.append(f"{name}.mp3")
    return made


def build(out, scratch, voice_lufs):
    """voice_lufs: the median integrated loudness of the pack's voices."""
    return effects(out, scratch, voice_lufs) + music(out, scratch)
