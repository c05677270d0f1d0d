"""Audio helpers: reading and writing 16-bit mono WAV, the loudness measure shared with the
content tests, and the final MP3 encoding.

Loudness is the RMS over the 20 ms frames that are not near-silent (frame RMS above -45 dBFS),
so pauses between words do not make a sentence count as quieter than a single word.
"""
import array
import math
import subprocess
import wave

RATE = 44100
FRAME = RATE // 50              # 20 ms
ACTIVE_FLOOR_DB = -45.0


def read_wav(path):
    with wave.open(str(path), "rb") as w:
        if w.getsampwidth() != 2 or w.getnchannels() != 1:
            raise ValueError(f"{path}: expected 16-bit mono")
        data = array.array("h", w.readframes(w.getnframes()))
        return data, w.getframerate()


def write_wav(path, samples, rate=RATE):
    """Write float samples in [-1, 1] as 16-bit mono, rounding without dither."""
    data = array.array("h", (max(-32768, min(32767, int(round(x * 32767.0)))) for x in samples))
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(data.tobytes())


def active_rms_db(samples, rate=RATE):
    frame = rate // 50
    total, count = 0.0, 0
    for start in range(0, len(samples) - frame + 1, frame):
        chunk = samples[start:start + frame]
        energy = sum(x * x for x in chunk) / (frame * 32768.0 * 32768.0)
        if energy > 0 and 10 * math.log10(energy) > ACTIVE_FLOOR_DB:
            total += energy * frame
            count += frame
    if count == 0:
        return -120.0
    return 10 * math.log10(total / count)


def sox(*args):
    """Run sox repeatably (fixed random seed) and without dither."""
    subprocess.run(["sox", "-R", "-D", *map(str, args)], check=True, stdout=subprocess.DEVNULL)


def apply_gain(src, dst, gain_db):
    """Scale by gain_db with sox's peak limiter guarding against clipping.

    The gain is passed as a linear factor: sox reads a leading minus sign as an option."""
    factor = 10.0 ** (gain_db / 20.0)
    if factor > 1.0:
        sox(src, dst, "vol", f"{factor:.6f}", "amplitude", 0.05)
    else:
        sox(src, dst, "vol", f"{factor:.6f}")


def encode_mp3(wav, mp3, bitrate):
    subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", str(bitrate), str(wav), str(mp3)], check=True)
