"""The pipeline's report on what a child hears: the recogniser's scores for the object names, from the
synthesiser's raw output and from the shipped voices (per level), and the loudness table of voices and
effects. Written as content-report.json (read by the content tests) and content-report.md (for people).
"""
import json
import statistics

import audiokit
import catalogue
import hearing
import recognise
import voices


class ReportError(Exception):
    """The made pack is heard worse than the synthesiser's own output, or an effect drowns the voices."""


def _decoded(mp3, scratch):
    wav = scratch / (mp3.stem + ".measure.wav")
    audiokit.subprocess.run(["lame", "--quiet", "--decode", str(mp3), str(wav)], check=True)
    samples, rate = audiokit.read_wav(wav)
    return samples, rate


def _lufs(mp3, scratch):
    samples, rate = _decoded(mp3, scratch)
    return audiokit.integrated_lufs(samples, rate)


def median_voice_lufs(folder):
    """Median integrated loudness of the voices already made in `folder`."""
    scratch = folder.parent / (folder.name + ".lufs")
    scratch.mkdir(exist_ok=True)
    try:
        return statistics.median(_lufs(folder / name, scratch) for name in catalogue.voices())
    finally:
        for f in scratch.iterdir():
            f.unlink()
        scratch.rmdir()


def _mixed_with(effect, levels, assets, scratch):
    """Each object voice with the effect starting at the same moment, both at their shipped levels, as a
    right move plays them; folder of Lang_1_Level_L_O.wav."""
    folder = scratch / f"mixed-{effect}"
    folder.mkdir(exist_ok=True)
    effect_wav = folder / "effect.wav"
    audiokit.subprocess.run(["lame", "--quiet", "--decode", str(assets / effect), str(effect_wav)], check=True)
    for level in levels:
        for obj in level["objects"]:
            name = f"Lang_1_Level_{level['number']}_{obj['number']}"
            voice = folder / f"{name}.voice.wav"
            audiokit.subprocess.run(["lame", "--quiet", "--decode", str(assets / f"{name}.mp3"), str(voice)], check=True)
            audiokit.sox("-m", "-v", 1, voice, "-v", 1, effect_wav, folder / f"{name}.wav")
    return folder


def measure(data, assets, scratch):
    levels = data["levels"]
    raw = recognise.score(levels, scratch, scratch, "Lang_1_Level_{level}_{obj}.raw.wav")
    shipped = recognise.score(levels, assets, scratch)
    with_sparkle = recognise.score(levels, _mixed_with("Sparkle_1.mp3", levels, assets, scratch), scratch,
                                   "Lang_1_Level_{level}_{obj}.wav")
    voice_lufs = {name: round(_lufs(assets / name, scratch), 2) for name in catalogue.voices()}
    median = statistics.median(voice_lufs.values())
    effects = {name: round(_lufs(assets / name, scratch), 2) for name in catalogue.sounds() if "Music" not in name}
    return {
        "voice": voices.VOICE,
        "recogniser": {"raw": raw, "shipped": shipped, "shippedWithSparkle": with_sparkle},
        "loudness": {"medianVoiceLufs": round(median, 2), "quietestVoiceLufs": min(voice_lufs.values()),
                     "loudestVoiceLufs": max(voice_lufs.values()), "effectsLufs": effects},
    }


def check(findings):
    raw = findings["recogniser"]["raw"]["total"]
    shipped = findings["recogniser"]["shipped"]["total"]
    if shipped < raw:
        raise ReportError(f"the shipped voices are heard worse ({shipped}) than the synthesiser's raw output ({raw})")
    median = findings["loudness"]["medianVoiceLufs"]
    for name, lufs in findings["loudness"]["effectsLufs"].items():
        if lufs > median - 8.0:
            raise ReportError(f"{name} at {lufs} LUFS is less than 8 LU under the median voice ({median} LUFS)")


def write(findings, json_path, md_path):
    json_path.write_text(json.dumps(findings, indent=1) + "\n", encoding="utf-8")
    rec = findings["recogniser"]
    hearing_lines = hearing.report_lines(json_path.parent / "hearing-report.json")
    lines = ["# Content report", "",
             "Written by tools/make-assets.sh. The recogniser is Debian's pocketsphinx (US English model) restricted",
             "to the 156 object names, hearing each voice with 0.3 s of silence around it (tools/content/recognise.py).",
             "", f"Voice: {findings['voice']}.", "",
             "## Object names heard right", "", "| Level | Raw synthesiser | Shipped |", "| --- | --- | --- |"]
    for level in data_levels(rec):
        lines.append(f"| {level} | {rec['raw']['perLevel'][level]} / 12 | {rec['shipped']['perLevel'][level]} / 12 |")
    lines += [f"| all | {rec['raw']['total']} / {rec['raw']['of']} | {rec['shipped']['total']} / {rec['shipped']['of']} |",
              "", f"Shipped voices with \"Sparkle_1.mp3\" playing over them at the shipped levels, as after a right move: "
              f"{rec['shippedWithSparkle']['total']} / {rec['shippedWithSparkle']['of']}.",
              "", "Misheard (shipped): " + (", ".join(f"{m['name']} as '{m['heard']}'" for m in rec["shipped"]["missed"])
                                          or "none") + ".", ""] + hearing_lines + [
              "## Loudness (integrated, ITU-R BS.1770)", "", "| Sound | LUFS | LU under the median voice |",
              "| --- | --- | --- |"]
    loud = findings["loudness"]
    median = loud["medianVoiceLufs"]
    lines.append(f"| voices, median ({loud['quietestVoiceLufs']} to {loud['loudestVoiceLufs']}) | {median} | 0 |")
    for name, lufs in sorted(loud["effectsLufs"].items()):
        lines.append(f"| {name} | {lufs} | {median - lufs:.1f} |")
    md_path.write_text("\n".join(lines) + "\n", encoding="utf-8")


def data_levels(rec):
    return sorted(rec["raw"]["perLevel"], key=int)

