// Zip archives of takes: what the writer makes the reader gives back; a deflated file is unpacked, a long one whole
// and checked against its CRC; a file that is damaged, too large, encrypted, packed some other way, repeated or
// inflates to another size is skipped and counted while the others are kept; an archive whose own records are damaged,
// or that lists too many files, is refused with a sentence; folders are passed over and a name keeps its last path
// part.
#include "engine/zip_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The iterator pair copies the characters without a terminating zero, so "hello" gives exactly
// five bytes.
Bytes bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

/// Offsets into an archive of the writer's making with one file named `name`.
std::size_t centralOf(const Bytes& zip) {
    // The end record is the last 22 bytes only while the archive has no comment.
    const std::size_t end = zip.size() - 22;
    // Reads just the low two bytes of the four-byte directory offset, which is enough while the
    // directory starts below 65536. For the two small files of twoFiles() it gives 80: two local
    // parts of 30 + 5 + 5 bytes.
    return static_cast<std::size_t>(zip[end + 16]) | (static_cast<std::size_t>(zip[end + 17]) << 8U);
}

// Writes the low byte first, as zip records do. at() throws on a wrong offset, so a mistaken case
// fails instead of writing outside the archive. Bits of v above the lower sixteen are lost.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
    b.at(at) = static_cast<std::uint8_t>(v & 0xFFU);
    b.at(at + 1) = static_cast<std::uint8_t>(v >> 8U);
}

// Low half first, then the high half: 1234, which is 0x04D2, becomes D2 04 00 00.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
    put16(b, at, v & 0xFFFFU);
    put16(b, at + 2, v >> 16U);
}

/// A case's description as a test name.
std::string testName(std::string what) {
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, so "stored,
    // with two sizes" becomes "stored__with_two_sizes". The cast matters because isalnum is
    // undefined for negative char values.
    for (char& ch : what) {
        ch = std::isalnum(static_cast<unsigned char>(ch)) != 0 ? ch : '_';
    }
    return what;
}

/// "hello" as raw deflate data.
const Bytes kHelloDeflated{0xcb, 0x48, 0xcd, 0xc9, 0xc9, 0x07, 0x00};

/// An archive of the writer's making whose second file, "b.wav" ("hello"), is replaced by `hello` packed with
/// `method`, and its central record then changed by `change` (given the archive and the record's offset).
Bytes withSecondFile(std::uint32_t method, const Bytes& packed,
                     const std::function<void(Bytes&, std::size_t)>& change) {
    Bytes zip = engine::writeZip({{"a.wav", bytesOf("first")}, {"b.wav", bytesOf("hello")}});
    const std::size_t local = 30 + 5 + 5;  // the first file's local header, name and data
    // 40 + 30 + 5 = 75, where the five bytes of "hello" begin.
    const std::size_t data = local + 30 + 5;
    zip.erase(zip.begin() + static_cast<std::ptrdiff_t>(data), zip.begin() + static_cast<std::ptrdiff_t>(data + 5));
    zip.insert(zip.begin() + static_cast<std::ptrdiff_t>(data), packed.begin(), packed.end());
    // Signed, since the packed data may be shorter than the five bytes it replaces. The seven
    // deflated bytes give +2.
    const std::ptrdiff_t grown = static_cast<std::ptrdiff_t>(packed.size()) - 5;
    const std::size_t end = zip.size() - 22;
    // The end record has moved with the archive's end but still holds the old directory offset, so
    // the growth is added by hand: 80 + 2 = 82 for the deflated "hello".
    const std::size_t central = centralOf(zip) + static_cast<std::size_t>(grown);
    put32(zip, end + 16, static_cast<std::uint32_t>(central));
    // Past the first central record, which is 46 fixed bytes and the five of "a.wav".
    const std::size_t second = central + 46 + 5;
    // The method and the packed size stand both in the local header and in the central record, at
    // different offsets, and are kept equal here. The checksum and the unpacked size stay as
    // written for "hello", so they are right for any correct packing of it.
    put16(zip, local + 8, method);
    put16(zip, second + 10, method);
    put32(zip, local + 18, static_cast<std::uint32_t>(packed.size()));
    put32(zip, second + 20, static_cast<std::uint32_t>(packed.size()));
    // Runs last, so the offset it gets is final and its edits are not overwritten by the ones
    // above.
    change(zip, second);
    return zip;
}

TEST(ZipArchive, WhatIsWrittenReadsBack) {
    // Covers an empty file and one of 70000 bytes, whose size does not fit in sixteen bits, so a
    // writer or reader that dropped the upper half of a size would fail here.
    const std::vector<engine::ZipEntry> files{{"Lang_1_Level_2_1.wav", bytesOf("RIFF one")},
                                              {"Lang_1_Level_2_2.wav", {}},
                                              {"Lang_1_Title.wav", Bytes(70000, 7)}};
    const engine::ZipContents read = engine::readZip(engine::writeZip(files), 10, 100000);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.entries.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(read.entries[i].name, files[i].name);
        EXPECT_EQ(read.entries[i].bytes, files[i].bytes);
    }
    // With no files the archive is still valid: reading it gives an empty list, not an error.
    const engine::ZipContents none = engine::readZip(engine::writeZip({}), 10, 100);
    EXPECT_TRUE(none.ok());
    EXPECT_TRUE(none.entries.empty());
}

TEST(ZipArchive, ADeflatedFileIsUnpacked) {
    // Method 8 is deflate. The change does nothing, because the packed data and its sizes already
    // agree.
    const Bytes zip = withSecondFile(8, kHelloDeflated, [](Bytes&, std::size_t) {});
    const engine::ZipContents read = engine::readZip(zip, 10, 100);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.entries.size(), 2U);
    EXPECT_EQ(read.entries[1].bytes, bytesOf("hello"));
    EXPECT_EQ(read.skipped, 0);
}

/// `content` as raw deflate data of stored blocks, each as long as a block may be: data that unpacks in many reads.
Bytes storedBlocks(const Bytes& content) {
    // A stored block gives its length in sixteen bits, so this is the longest one possible. 150000
    // bytes make three blocks, of 65535, 65535 and 18930.
    constexpr std::size_t kBlock = 0xFFFF;
    Bytes out;
    std::size_t at = 0;
    // The body runs at least once, so empty content still yields the one final block that a
    // deflate stream needs.
    do {
        const std::size_t n = std::min(kBlock, content.size() - at);
        out.push_back(at + n == content.size() ? 1 : 0);  // the last block is marked final
        // The length, low byte first, then its bitwise complement, which an inflater compares with
        // it: a full block has FF FF 00 00.
        out.push_back(static_cast<std::uint8_t>(n & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(n >> 8U));
        out.push_back(static_cast<std::uint8_t>(~n & 0xFFU));
        out.push_back(static_cast<std::uint8_t>((~n >> 8U) & 0xFFU));
        out.insert(out.end(), content.begin() + static_cast<std::ptrdiff_t>(at),
                   content.begin() + static_cast<std::ptrdiff_t>(at + n));
        at += n;
    } while (at < content.size());
    return out;
}

/// An archive of one file, "long.wav", holding `content` deflated as stored blocks.
Bytes oneDeflatedFile(const Bytes& content) {
    // The writer fills in the checksum and the unpacked size from the plain content; both remain
    // true after the data is repacked, so only the method, the packed size and the directory
    // offset need changing below.
    Bytes zip = engine::writeZip({{"long.wav", content}});
    const std::size_t data = 30 + 8;  // the local header and the name
    const Bytes packed = storedBlocks(content);
    zip.erase(zip.begin() + static_cast<std::ptrdiff_t>(data),
              zip.begin() + static_cast<std::ptrdiff_t>(data + content.size()));
    zip.insert(zip.begin() + static_cast<std::ptrdiff_t>(data), packed.begin(), packed.end());
    // With a single file the central directory follows its data directly.
    const std::size_t central = data + packed.size();
    put32(zip, zip.size() - 22 + 16, static_cast<std::uint32_t>(central));
    // Marks the file as deflated in both headers. The local header starts at offset 0, so its
    // method is at 8 and its packed size at 18; in the central record they are at 10 and 20.
    put16(zip, 8, 8);
    put16(zip, central + 10, 8);
    put32(zip, 18, static_cast<std::uint32_t>(packed.size()));
    put32(zip, central + 20, static_cast<std::uint32_t>(packed.size()));
    return zip;
}

TEST(ZipArchive, ADeflatedFileOfManyReadsIsUnpackedWholeAndChecked) {
    Bytes content(150000);
    for (std::size_t i = 0; i < content.size(); ++i) {
        // The pattern repeats only after 251 bytes, so a piece lost, doubled or misplaced between
        // reads shifts what follows, unless the shift is a multiple of 251.
        content[i] = static_cast<std::uint8_t>((i * 7U) % 251U);
    }
    const engine::ZipContents read = engine::readZip(oneDeflatedFile(content), 10, 200000);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.skipped, 0);
    ASSERT_EQ(read.entries.size(), 1U);
    EXPECT_EQ(read.entries[0].bytes, content);

    // One byte changed near the end, long after the first read: the checksum at the close catches it.
    Bytes damaged = oneDeflatedFile(content);
    // Skips the local header and name, the first block with its five-byte header, and the second
    // block's header. 80000 more bytes pass the second block's 65535 and the third's header and
    // land 14460 bytes into the third block's content. The byte is content, not block structure,
    // so the data still inflates to its full length and only the checksum differs.
    damaged.at(30 + 8 + 5 + 0xFFFF + 5 + 80000) ^= 0x01U;
    const engine::ZipContents bad = engine::readZip(damaged, 10, 200000);
    // A bad file does not make the archive bad: the read succeeds, and the loss shows only in the
    // count.
    ASSERT_TRUE(bad.ok()) << bad.error;
    EXPECT_EQ(bad.skipped, 1);
    EXPECT_TRUE(bad.entries.empty());
}

/// A change to the second file's central record that makes that file unusable.
struct SkippedCase {
    // Used in the failure messages and, through testName, as the test's name, so it must stay
    // unique within the suite even after punctuation becomes underscores.
    const char* what;
    std::uint32_t method;
    Bytes packed;
    // Gets the archive and the offset of the second central record. It does nothing where the
    // method or the packed bytes are themselves the damage.
    std::function<void(Bytes&, std::size_t)> change;
};

class ZipSkippedFile : public ::testing::TestWithParam<SkippedCase> {};

TEST_P(ZipSkippedFile, IsCountedAndTheOtherKept) {
    const SkippedCase& c = GetParam();
    // Allows ten files and 100 bytes, so the small sizes of the other cases stay below the limit
    // and only "larger than allowed" is meant to pass it.
    const engine::ZipContents read = engine::readZip(withSecondFile(c.method, c.packed, c.change), 10, 100);
    ASSERT_TRUE(read.ok()) << c.what << ": " << read.error;
    EXPECT_EQ(read.skipped, 1) << c.what;
    // Stops here if the count is wrong, since entries[0] below needs an element.
    ASSERT_EQ(read.entries.size(), 1U) << c.what;
    EXPECT_EQ(read.entries[0].name, "a.wav");
    EXPECT_EQ(read.entries[0].bytes, bytesOf("first"));
}

// Offsets are counted from the second central record: flags at 8 (bit 0 means encrypted), checksum
// at 16, packed size at 20, unpacked size at 24, local header offset at 42 and name at 46. Offset
// 3 points inside the first local header, where no signature begins. Writing 'a' over the first
// letter of the name turns "b.wav" into a second "a.wav", and the test expects the first one to be
// kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ZipSkippedFile,
    ::testing::Values(SkippedCase{"a checksum that does not match", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) { put32(z, at + 16, 1234); }},
                      SkippedCase{"an unknown packing", 12, bytesOf("hello"), [](Bytes&, std::size_t) {}},
                      SkippedCase{"encrypted", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) { put16(z, at + 8, 1); }},
                      SkippedCase{"stored, with two sizes", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) { put32(z, at + 24, 4); }},
                      SkippedCase{"larger than allowed", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) {
                                      // Both sizes are set alike, because a stored file with two
                                      // different sizes is a case of its own; 500 is over the 100
                                      // the test allows.
                                      put32(z, at + 20, 500);
                                      put32(z, at + 24, 500);
                                  }},
                      SkippedCase{"deflated data that gives more than it says", 8, kHelloDeflated,
                                  [](Bytes& z, std::size_t at) { put32(z, at + 24, 3); }},
                      SkippedCase{"deflated data that gives less than it says", 8, kHelloDeflated,
                                  [](Bytes& z, std::size_t at) { put32(z, at + 24, 9); }},
                      SkippedCase{"damaged deflated data", 8, Bytes{0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff},
                                  [](Bytes&, std::size_t) {}},
                      SkippedCase{"a local header that is not one", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) { put32(z, at + 42, 3); }},
                      SkippedCase{"data running into the central directory", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) {
                                      // 90 is within the allowed 100, but the data starts at 75
                                      // and would end at 165, past the directory's start at 80
                                      // though still inside the 204-byte archive. A check against
                                      // the archive's end alone would miss it.
                                      put32(z, at + 20, 90);
                                      put32(z, at + 24, 90);
                                  }},
                      SkippedCase{"a name already read", 0, bytesOf("hello"),
                                  [](Bytes& z, std::size_t at) { z.at(at + 46) = 'a'; }}),
    [](const ::testing::TestParamInfo<SkippedCase>& p) { return testName(p.param.what); });

/// A damage to the archive's own records, and the sentence it gives.
struct RefusedCase {
    const char* what;
    // A function, so the archive is built when its test runs and not while the suite is being
    // registered.
    std::function<Bytes()> make;
    // Compared in full, so a change of wording in the reader must be repeated here.
    std::string sentence;
};

class ZipRefusedArchive : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(ZipRefusedArchive, IsASentence) {
    const RefusedCase& c = GetParam();
    // The limit is two files, which twoFiles() just meets, so an archive made from it is not
    // refused for its real number of files.
    const engine::ZipContents read = engine::readZip(c.make(), 2, 100);
    EXPECT_FALSE(read.ok()) << c.what;
    EXPECT_EQ(read.error, c.sentence) << c.what;
    // A refusal gives back nothing, not even files whose records were read before the damage was
    // found.
    EXPECT_TRUE(read.entries.empty());
}

// 204 bytes in all: two local parts of 40, two central records of 51 from offset 80, and the end
// record of 22 from offset 182.
Bytes twoFiles() {
    return engine::writeZip({{"a.wav", bytesOf("first")}, {"b.wav", bytesOf("hello")}});
}

INSTANTIATE_TEST_SUITE_P(Cases, ZipRefusedArchive,
                         ::testing::Values(RefusedCase{"empty", [] { return Bytes{}; },
                                                       "The file is not an archive of recordings."},
                                           RefusedCase{"a picture", [] { return Bytes(300, 0x89); },
                                                       "The file is not an archive of recordings."},
                                           RefusedCase{"cut short",
                                                       [] {
                                                           Bytes z = twoFiles();
                                                           // Leaves 19 bytes of the end record, so no whole one
                                                           // can be found.
                                                           z.erase(z.end() - 3, z.end());
                                                           return z;
                                                       },
                                                       "The file is not an archive of recordings."},
                                           RefusedCase{"a central directory past its end",
                                                       [] {
                                                           Bytes z = twoFiles();
                                                           // Offset 16 of the end record is where the central
                                                           // directory starts; the value points far beyond the
                                                           // archive.
                                                           put32(z, z.size() - 22 + 16, 0xFFFFFF00U);
                                                           return z;
                                                       },
                                                       "The archive is damaged."},
                                           RefusedCase{"more files counted than listed",
                                                       [] {
                                                           Bytes z = twoFiles();
                                                           // The end record holds the number of files twice, at
                                                           // 8 and 10, and both are raised to 3. The
                                                           // directory's size, at 12, goes from 102 to 300,
                                                           // which from offset 80 runs past the archive's end.
                                                           // Three is also over the limit of two, so the
                                                           // expected sentence requires the damage to be
                                                           // reported ahead of the limit.
                                                           put16(z, z.size() - 22 + 8, 3);
                                                           put16(z, z.size() - 22 + 10, 3);
                                                           put32(z, z.size() - 22 + 12, 300);
                                                           return z;
                                                       },
                                                       "The archive is damaged."},
                                           RefusedCase{"a record that is not one",
                                                       [] {
                                                           Bytes z = twoFiles();
                                                           // Spoils the first letter of the first central
                                                           // record's signature.
                                                           z.at(centralOf(z)) = 'X';
                                                           return z;
                                                       },
                                                       "The archive is damaged."},
                                           RefusedCase{"a second record that is not one, after a good first",
                                                       [] {
                                                           Bytes z = twoFiles();
                                                           // The second record starts 46 + 5 bytes after the
                                                           // first. The first is still good, so this shows that
                                                           // a file already listed is given up too.
                                                           z.at(centralOf(z) + 46 + 5) = 'X';
                                                           return z;
                                                       },
                                                       "The archive is damaged."},
                                           RefusedCase{"a name running past the directory",
                                                       [] {
                                                           Bytes z = twoFiles();
                                                           // Offset 28 of a central record is its name's
                                                           // length; 65535 cannot fit in a directory of 102
                                                           // bytes.
                                                           put16(z, centralOf(z) + 28, 0xFFFF);
                                                           return z;
                                                       },
                                                       "The archive is damaged."},
                                           RefusedCase{"too many files",
                                                       [] {
                                                           // An intact archive of three empty files, one more
                                                           // than allowed, so only the limit can refuse it.
                                                           return engine::writeZip({{"a", {}}, {"b", {}}, {"c", {}}});
                                                       },
                                                       "The archive holds too many files."}),
                         [](const ::testing::TestParamInfo<RefusedCase>& p) { return testName(p.param.what); });

TEST(ZipArchive, FoldersArePassedOverAndNamesKeepTheirLastPart) {
    // The folder is an entry whose name ends in a slash. The other names cover both kinds of
    // separator, and the last contains a control character.
    const Bytes zip = engine::writeZip({{"Pomvilla voices/", {}},
                                        {"Pomvilla voices/Lang_1_Level_1_1.wav", bytesOf("one")},
                                        {"backup\\Lang_1_Level_1_2.wav", bytesOf("two")},
                                        {"bad\x01name", bytesOf("three")}});
    const engine::ZipContents read = engine::readZip(zip, 10, 100);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.entries.size(), 2U);
    EXPECT_EQ(read.entries[0].name, "Lang_1_Level_1_1.wav");
    EXPECT_EQ(read.entries[1].name, "Lang_1_Level_1_2.wav");
    // Four entries went in and two came out, yet none counts as skipped: the folder and the name
    // with the control character are passed over silently, unlike a damaged file.
    EXPECT_EQ(read.skipped, 0);
}

TEST(ZipArchive, AnArchiveWithACommentIsRead) {
    Bytes zip = twoFiles();
    // The last two bytes of the end record are the comment's length. They must be set before the
    // comment is added, while the record still ends the archive; afterwards size() - 2 would point
    // into the comment.
    put16(zip, zip.size() - 2, 4);
    const Bytes comment = bytesOf("note");
    // The end record now starts 26 bytes before the end instead of 22, so the reader has to search
    // backwards for it and cannot rely on a fixed place.
    zip.insert(zip.end(), comment.begin(), comment.end());
    const engine::ZipContents read = engine::readZip(zip, 10, 100);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.entries.size(), 2U);
}

}  // namespace
