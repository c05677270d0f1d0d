// Export and import of kept takes through a folder.

#include "shell/voice_transfer.h"

#include <algorithm>
#include <cstdlib>

#include "engine/take_preparation.h"
#include "engine/wav_file.h"
#include "engine/zip_archive.h"
#include "shell/settings.h"

namespace {

// The count with its noun: 1 gives "1 recording", 0 and 2 give "0 recordings" and "2 recordings".
std::string recordings(int n) {
    return std::to_string(n) + (n == 1 ? " recording" : " recordings");
}

}  // namespace

std::string exportFolder() {
    // A variable set to nothing counts as unset. Without HOME the folder lies under the current
    // directory.
    if (const char* dir = std::getenv("POMVILLA_VOICES_EXPORT"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/Pomvilla voices";
}

TransferOutcome exportTakes(VoiceTakes& takes, engine::FileStore& to) {
    TransferOutcome out;
    std::string failure;
    for (const VoiceWord& w : voiceWords(whichLanguage)) {
        if (!takes.has(w)) {
            continue;
        }
        // storedTake() ignores the "our voices" switch, so takes are exported even while the
        // game's voices are chosen.
        const std::optional<engine::MonoSound> take = takes.storedTake(w);
        std::string why = take ? to.writeWhole(w.take, engine::encodeWav(*take)) : "A recording could not be read.";
        if (why.empty()) {
            ++out.moved;
        } else {
            ++out.refused;
            // Each failure overwrites the one before, so the sentence gives the total but only the
            // last reason. With three takes and one unreadable, it reports two exported and one
            // not.
            failure = why;
        }
    }
    out.sentence = "Exported " + recordings(out.moved) + " to " + to.folder() + ".";
    if (out.refused > 0) {
        out.sentence += " " + recordings(out.refused) + " could not be exported: " + failure;
    }
    return out;
}

namespace {

/// Keeps the untrusted file `file` as the take of `word` when it reads as a WAV file and prepares as a take;
/// counts it as moved or refused. A take that could not be stored leaves its sentence in `unstored`.
void takeIn(VoiceTakes& takes, const VoiceWord& word, const engine::StoredFile& file, TransferOutcome& out,
            std::string& unstored) {
    // Each stage runs only when the one before succeeded; otherwise an empty result stands in. The
    // test below therefore asks all three, and does not depend on what ok() says of an empty
    // result.
    const engine::WavReadResult wav = file.ok() ? engine::decodeWav(file.bytes) : engine::WavReadResult{};
    const engine::PreparedTake prepared = wav.ok() ? engine::prepareTake(wav.sound) : engine::PreparedTake{};
    if (!file.ok() || !wav.ok() || !prepared.ok()) {
        ++out.refused;
        return;
    }
    // The sound has just passed prepareTake(), which keepPrepared() relies on and does not check.
    // Success replaces a take already kept for the word and, if it is the first, turns "our
    // voices" on.
    if (TakeOutcome kept = takes.keepPrepared(word, prepared.sound); !kept.done) {
        ++out.refused;
        unstored = std::move(kept.sentence);
        return;
    }
    ++out.moved;
}

/// Adds how many files were left out, and why the last one that could not be stored was not.
void sayLeftOut(TransferOutcome& out, const std::string& unstored) {
    // A take that could not be stored is in this count too; its own sentence follows as the
    // reason.
    if (out.refused > 0) {
        out.sentence += " " + std::to_string(out.refused) + (out.refused == 1 ? " file" : " files") +
                        " could not be used and " + (out.refused == 1 ? "was" : "were") + " left out.";
    }
    if (!unstored.empty()) {
        out.sentence += " " + unstored;
    }
}

}  // namespace

TransferOutcome importTakes(VoiceTakes& takes, const engine::FileStore& from) {
    TransferOutcome out;
    std::string unstored;
    for (const VoiceWord& w : voiceWords(whichLanguage)) {
        // A word without a file is neither moved nor refused. Files with other names are not
        // looked at, since the loop goes by the word list.
        if (from.exists(w.take)) {
            takeIn(takes, w, from.read(w.take, engine::kMaxWavBytes), out, unstored);
        }
    }
    out.sentence = "Imported " + recordings(out.moved) + " from " + from.folder() + ".";
    sayLeftOut(out, unstored);
    return out;
}

std::vector<std::uint8_t> exportBundle(VoiceTakes& takes, TransferOutcome& out) {
    // Clears counts and sentence left from an earlier use of the same object, as the loop only
    // adds to them.
    out = {};
    std::vector<engine::ZipEntry> entries;
    for (const VoiceWord& w : voiceWords(whichLanguage)) {
        if (!takes.has(w)) {
            continue;
        }
        if (const std::optional<engine::MonoSound> take = takes.storedTake(w)) {
            entries.push_back({w.take, engine::encodeWav(*take)});
            ++out.moved;
        } else {
            // An unreadable take does not stop the export: the archive is still written with the
            // others, and `moved` equals its number of entries.
            ++out.refused;
        }
    }
    out.sentence = "Exported " + recordings(out.moved) + " as \"" + kBundleName + "\".";
    if (out.refused > 0) {
        out.sentence += " " + recordings(out.refused) + " could not be read and " +
                        (out.refused == 1 ? "was" : "were") + " left out.";
    }
    return engine::writeZip(entries);
}

TransferOutcome importBundle(VoiceTakes& takes, std::span<const std::uint8_t> bundle) {
    TransferOutcome out;
    // Checked before the archive is parsed; this return and the next leave the takes untouched.
    if (bundle.size() > kMaxBundleBytes) {
        out.sentence = "The file is too large to be an export of recordings. Nothing was imported.";
        return out;
    }
    // A few entries more than there are words: an archive a family packed again may hold a stray file or two.
    constexpr std::size_t kMaxEntries = 4 * static_cast<std::size_t>(kRecordableWordCount);
    const engine::ZipContents contents = engine::readZip(bundle, kMaxEntries, engine::kMaxWavBytes);
    if (!contents.ok()) {
        out.sentence = contents.error + " Nothing was imported.";
        return out;
    }
    // Entries the reader skipped start the count, and takeIn() adds to it, so this must come
    // before the loop.
    out.refused = contents.skipped;
    std::string unstored;
    for (const VoiceWord& w : voiceWords(whichLanguage)) {
        // Entry names are only compared with the known take names, so a stray entry is ignored
        // without being counted. Where two entries share a name, the first is used.
        const auto entry = std::find_if(contents.entries.begin(), contents.entries.end(),
                                        [&w](const engine::ZipEntry& e) { return e.name == w.take; });
        if (entry != contents.entries.end()) {
            // The empty error makes the entry look like a file read without trouble, so it goes
            // through the same checks as a folder import.
            takeIn(takes, w, engine::StoredFile{entry->bytes, {}}, out, unstored);
        }
    }
    out.sentence = "Imported " + recordings(out.moved) + ".";
    sayLeftOut(out, unstored);
    return out;
}
