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


def peak_relative_bounds(samples, rate=RATE, onset_db=-45.0, release_db=-50.0):
    """(first, last) sample index where the signal first rises above onset_db and last stays above
    release_db, both relative to the signal's own peak; (None, None) for silence.

    Relative thresholds keep a quiet opening consonant (f, h, s) of a loud word, where a fixed level
    would cut it."""
    peak = max((abs(x) for x in samples), default=0)
    if peak == 0:
        return None, None
    on = peak * 10.0 ** (onset_db / 20.0)
    off = peak * 10.0 ** (release_db / 20.0)
    first = next(i for i, x in enumerate(samples) if abs(x) > on)
    last = next(i for i in range(len(samples) - 1, -1, -1) if abs(samples[i]) > off)
    return first, max(first, last)


def _biquad(samples, b, a):
    b0, b1, b2 = b
    _, a1, a2 = a
    out = [0.0] * len(samples)
    x1 = x2 = y1 = y2 = 0.0
    for i, x in enumerate(samples):
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        out[i] = y
        x2, x1, y2, y1 = x1, x, y1, y
    return out


def _k_weighting(rate):
    """The two filters of ITU-R BS.1770 loudness (a high shelf of +4 dB near 1.5 kHz and a high-pass
    near 38 Hz), designed for any sample rate from their analogue prototypes."""
    # high shelf
    f0, gain, q = 1681.974450955533, 3.999843853973347, 0.7071752369554196
    k = math.tan(math.pi * f0 / rate)
    vh = 10.0 ** (gain / 20.0)
    vb = vh ** 0.4996667741545416
    a0 = 1.0 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0), \
            (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    # high-pass
    f0, q = 38.13547087602444, 0.5003270373238773
    k = math.tan(math.pi * f0 / rate)
    a0 = 1.0 + k / q + k * k
    high = (1.0, -2.0, 1.0), (1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0)
    return shelf, high


def integrated_lufs(samples, rate=RATE):
    """Integrated loudness of a mono signal (16-bit ints or floats in [-1, 1]) in LUFS, as ITU-R
    BS.1770: K-weighting, 400 ms blocks with 75 % overlap, absolute gate -70 LUFS, relative gate -10 LU.
    A signal shorter than one block is measured as one block of its own length."""
    scale = 32768.0 if isinstance(samples, array.array) and samples.typecode == "h" else 1.0
    x = [s / scale for s in samples]
    for b, a in _k_weighting(rate):
        x = _biquad(x, b, a)
    block = int(0.4 * rate)
    step = block // 4
    if len(x) < block:
        block = step = max(1, len(x))
    prefix = [0.0]
    for v in x:
        prefix.append(prefix[-1] + v * v)
    powers = [(prefix[start + block] - prefix[start]) / block for start in range(0, len(x) - block + 1, step)]

    def lufs(p):
        return -0.691 + 10.0 * math.log10(p) if p > 0 else -120.0

    gated = [p for p in powers if lufs(p) > -70.0]
    if not gated:
        return -120.0
    relative = lufs(sum(gated) / len(gated)) - 10.0
    gated = [p for p in gated if lufs(p) > relative]
    return lufs(sum(gated) / len(gated))
