/*
 * Tests CSaveArchive by writing streams to memory or to a ZIP file and loading them back, whole,
 * damaged or with hostile contents. A stream begins with its version and build, low byte first,
 * and the content follows in the order it was written. SaveWith and LoadWith hand the archive to a
 * callback that writes or reads that content; OpenFromMemory takes the bytes directly. The helpers
 * also build streams and ZIP files by hand, which gives the tests inputs that a normal save does
 * not produce. A failed read marks the archive, and its later reads yield zeros.
 */
#include "engine/Core/SaveArchive.h"

#include "engine/Core/ZipReader.h"
#include "engine/Core/ZipWriter.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Appends the low byte first whatever the byte order of the host: 1983 is 0x7BF and becomes BF 07
// 00 00. The cast to unsigned lets negative values such as -1 shift without sign bits coming in.
void AppendInt32(std::string& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(char(uint32_t(value) >> (8 * i)));
    }
}

// A stream as a writer of that version and build makes it, with the content
// the callback writes.
std::string MakeStream(int32_t version, int32_t build, const std::function<void(CSaveArchive&)>& content)
{
    // The last argument 1 starts the archive in writing mode with its header already in place, so
    // a null callback still gives a stream, one of a header alone.
    CSaveArchive archive(4096, 4096, "Params", version, build, 1);
    if (content) {
        content(archive);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
    // The bytes are copied into the result because the archive they are read from is destroyed on
    // return.
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// A ZIP file holding the given entries, as a saved game or a damaged one.
std::string WriteSaveZip(const CScratchFolder& folder, const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::string path = folder.File(name);
    CZipWriter writer(path.c_str());
    for (const auto& [entry, content] : entries) {
        EXPECT_EQ(writer.AddData(content.data(), content.size(), nullptr, entry.c_str()), 1);
    }
    // Close is checked here so that a ZIP file that was not finished shows up at its source and
    // not as a puzzling load failure in the calling test.
    EXPECT_EQ(writer.Close(), 1);
    return path;
}

// Hands back the result of SaveWith unchecked, since the tests of failed saves expect 0 from it.
int SaveText(const std::string& path, const std::string& text)
{
    CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    return archive.SaveWith([&](CSaveArchive* out) { out->WriteString(text); });
}

// The text stored by SaveText, or "(unreadable)".
std::string LoadText(const std::string& path)
{
    CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    std::string text;
    // The marker keeps a failed load apart from a stored empty text, which comes back as "".
    if (!archive.LoadWith([&](CSaveArchive* in) { in->ReadString(text); })) {
        return "(unreadable)";
    }
    return text;
}

// Locates the entry before reading it, as ReadCurrentEntry works on the entry the reader stands
// on. A missing entry gives "(absent)", one that yields no data gives an empty string.
std::string EntryBytes(CZipReader& reader, const char* name)
{
    if (FAILED(reader.LocateEntry(name))) {
        return "(absent)";
    }
    const uint8_t* data = reader.ReadCurrentEntry();
    return data ? std::string(reinterpret_cast<const char*>(data), reader.GetCurrentEntrySize()) : std::string();
}
} // namespace

TEST(SaveArchive, SavedGameRoundTripsEveryValueKindWithItsThreeEntries)
{
    CScratchFolder folder;
    const std::string path = folder.File("Quick.OrvSav");
    {
        // The inner block ends the archive's life before the file is examined, so what follows
        // depends only on what reached the disk.
        CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        archive.ResetForSave();
        archive.SetDescription("Turn 12");
        archive.SetTimeInGame(3, 25, 7);
        const int saved = archive.SaveWith([](CSaveArchive* out) {
            out->WriteInt8(-5);
            out->WriteUInt8(250);
            out->WriteInt16(-12345);
            out->WriteUInt16(60000);
            out->WriteInt32(-123456789);
            out->WriteUInt32(4000000000u);
            out->WriteInt64(-1234567890123LL);
            out->WriteUInt64(18000000000000000000ULL);
            out->WriteFloat(1.5f);
            out->WriteDouble(-2.25);
            out->WriteBool(true);
            out->WriteString("Sundermoor");
            out->WriteCString("Keep");
            out->WriteCString(nullptr);   // writes nothing
            out->WriteStringVector({"a", "", "ccc"});
            out->WriteStringVector({});
            const char raw[3] = {'x', 'y', 'z'};
            out->Write(raw, sizeof(raw));
        });
        EXPECT_EQ(saved, 1);
    }
    // A save goes through a temporary file beside the target, named with a leading '~'. After a
    // success it must be gone.
    EXPECT_FALSE(std::filesystem::exists(folder.File("~Quick.OrvSav")));

    CZipReader zip(path.c_str());
    std::vector<std::string> names;
    for (HRESULT hr = zip.FirstEntry(); SUCCEEDED(hr); hr = zip.NextEntry()) {
        names.push_back(zip.GetCurrentEntryName());
    }
    // The order is checked as well as the names: the stream comes first, then the two small
    // entries.
    EXPECT_EQ(names, (std::vector<std::string>{"Save.tmp", "Description.txt", "TimeInGame.txt"}));
    // The description entry is a form word of 1, the length 7 and the seven characters of "Turn
    // 12", without a terminator. The time entry below is just three words: 3, 25 and 7.
    std::string description;
    AppendInt32(description, 1);
    AppendInt32(description, 7);
    description += "Turn 12";
    // The name is given in another letter case than the stored one, so this also checks that
    // LocateEntry ignores case.
    EXPECT_EQ(EntryBytes(zip, "DESCRIPTION.TXT"), description);
    std::string time;
    AppendInt32(time, 3);
    AppendInt32(time, 25);
    AppendInt32(time, 7);
    EXPECT_EQ(EntryBytes(zip, "timeingame.txt"), time);
    const std::string stream = EntryBytes(zip, "SAVE.TMP");
    // Stops the test before substr if the entry is too short; "(absent)" has eight characters and
    // passes here, but then fails the comparison below.
    ASSERT_GE(stream.size(), 8u);
    EXPECT_EQ(stream.substr(0, 8), std::string("\xE6\0\0\0\xBF\x07\0\0", 8));   // 230, 1983

    std::string infoText;
    int32_t hours = 0, minutes = 0, seconds = 0;
    EXPECT_EQ(CSaveArchive::ReadSaveInfo(path.c_str(), &infoText, &hours, &minutes, &seconds), 1);
    EXPECT_EQ(infoText, "Turn 12");
    // Packs the three numbers into one so a single check covers them: 3 * 10000 + 25 * 100 + 7 =
    // 32507. Swapped fields would give another sum.
    EXPECT_EQ(hours * 10000 + minutes * 100 + seconds, 32507);

    CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    archive.ResetForLoad();
    archive.SetAcceptOlderVersions(1);
    archive.SetMinimumVersion(1);
    // Set at the end of the callback. Without it, a load that never called the reader would skip
    // the expectations inside unnoticed.
    bool checked = false;
    const int loaded = archive.LoadWith([&](CSaveArchive* in) {
        EXPECT_EQ(in->GetVersion(), TEST_ARCHIVE_VERSION);
        EXPECT_EQ(in->GetStoredBuildNumber(), TEST_ARCHIVE_BUILD);
        // The header has been consumed before the callback runs: two words of four bytes each.
        EXPECT_EQ(in->GetPosition(), 8u);
        EXPECT_EQ(in->ReadInt8(), -5);
        EXPECT_EQ(in->ReadUInt8(), 250);
        EXPECT_EQ(in->ReadInt16(), -12345);
        EXPECT_EQ(in->ReadUInt16(), 60000);
        EXPECT_EQ(in->ReadInt32(), -123456789);
        EXPECT_EQ(in->ReadUInt32(), 4000000000u);
        EXPECT_EQ(in->ReadInt64(), -1234567890123LL);
        EXPECT_EQ(in->ReadUInt64(), 18000000000000000000ULL);
        EXPECT_EQ(in->ReadFloat(), 1.5f);
        EXPECT_EQ(in->ReadDouble(), -2.25);
        EXPECT_TRUE(in->ReadBool());
        std::string text;
        EXPECT_EQ(in->ReadString(text), 1);
        EXPECT_EQ(text, "Sundermoor");
        // Room for two characters and the terminator, so "Keep" is cut to "Ke". The read must
        // still step over the whole record, or the string vector after it would start in the wrong
        // place. The null C string left no record in between.
        char shortText[3] = {'?', '?', '?'};
        EXPECT_EQ(in->ReadCString(shortText, sizeof(shortText)), 1);
        EXPECT_STREQ(shortText, "Ke");   // cut to fit, always terminated
        std::vector<std::string> strings{"old"};
        EXPECT_EQ(in->ReadStringVector(strings), 1);
        EXPECT_EQ(strings, (std::vector<std::string>{"a", "", "ccc"}));
        EXPECT_EQ(in->ReadStringVector(strings), 1);   // count 0 leaves the vector alone
        EXPECT_EQ(strings.size(), 3u);
        char raw[4] = {};
        // Three bytes are left. Peek does not move the position, and asking for four answers 0
        // without marking the archive as failed, so the Read that follows still gets "xyz".
        EXPECT_EQ(in->Peek(raw, 3), 1);
        EXPECT_EQ(in->Peek(raw, 4), 0);
        EXPECT_EQ(in->Read(raw, 3), 1);
        EXPECT_EQ(std::string(raw, 3), "xyz");
        EXPECT_EQ(in->GetRemaining(), 0u);
        checked = true;
    });
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(archive.HasError());

    // An empty description is the form word and a zero length: 8 bytes.
    CSaveArchive plain(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    // Saves over the file of the round trip above, so this also covers replacing an existing save.
    EXPECT_EQ(plain.SaveWith([](CSaveArchive* out) { out->WriteInt32(1); }), 1);
    CZipReader again(path.c_str());
    EXPECT_EQ(EntryBytes(again, "Description.txt"), std::string("\1\0\0\0\0\0\0\0", 8));
}

TEST(SaveArchive, FindsTheStreamEntryInAnyLetterCase)
{
    CScratchFolder folder;
    const std::string stream =
        MakeStream(TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, [](CSaveArchive& a) { a.WriteInt32(77); });
    const std::string path = WriteSaveZip(folder, "Upper.OrvSav", {{"SAVE.TMP", stream}});
    // The entry was stored as "SAVE.TMP", while a save made by the archive itself names it
    // "Save.tmp".
    CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    int32_t value = 0;
    EXPECT_EQ(archive.LoadWith([&](CSaveArchive* in) { value = in->ReadInt32(); }), 1);
    EXPECT_EQ(value, 77);
}

TEST(SaveArchive, AcceptsStoredHeadersByItsTable)
{
    // A minimum of -1 sets no lower limit, and a stored build of -1 matches any build. With a
    // minimum of 229 and older versions accepted, 228 is refused and 229 passes. A newer version
    // such as 231 is refused under either setting.
    struct SCase { const char* name; int32_t version; int32_t build; int32_t acceptOlder; int32_t minimum; int accepted; };
    const SCase cases[] = {
        {"current version and build", 230, 1983, 1, -1, 1},
        {"another build", 230, 1984, 1, -1, 0},
        {"build not recorded", 230, -1, 1, -1, 1},
        {"older refused when older not accepted", 229, 1983, 0, -1, 0},
        {"current accepted when older not accepted", 230, 1983, 0, -1, 1},
        {"older accepted without a minimum", 229, 1983, 1, -1, 1},
        {"below the minimum", 228, 1983, 1, 229, 0},
        {"at the minimum", 229, 1983, 1, 229, 1},
        {"newer, older accepted", 231, 1983, 1, -1, 0},
        {"newer, older not accepted", 231, 1983, 0, -1, 0},
        {"oldest saved game", 1, 1983, 1, 1, 1},
        {"version 0 under minimum 1", 0, 1983, 1, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        const std::string stream = MakeStream(c.version, c.build, [](CSaveArchive& a) { a.WriteInt32(5); });
        CSaveArchive archive("Table", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        archive.SetAcceptOlderVersions(c.acceptOlder);
        archive.SetMinimumVersion(c.minimum);
        // The last two arguments choose the form of the bytes: 1, 0 is a ZIP image; 0, 1 is a bare
        // stream that is copied and has its header checked; 0, 0 is a bare stream read in place
        // without that check.
        EXPECT_EQ(archive.OpenFromMemory(stream.data(), stream.size(), 0, 1), c.accepted);
        EXPECT_EQ(archive.IsLoaded(), c.accepted == 1);
        EXPECT_EQ(archive.CheckHeader(), c.accepted);
        // The stored version stays available after a refusal, so a caller can still tell which
        // version the stream had.
        EXPECT_EQ(archive.GetVersion(), c.version);
        if (!c.accepted) {
            // Nothing of a refused stream can be read.
            EXPECT_EQ(archive.ReadInt32(), 0);
            EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
        }
    }
}

TEST(SaveArchive, ContentStartsAfterTheHeaderOfItsVersion)
{
    // The padded versions carry three more words after version and build, so their content starts
    // at 8 + 3 * 4 = 20 instead of 8.
    struct SCase { int32_t version; bool padded; size_t contentOffset; };
    const SCase cases[] = {
        {214, false, 8}, {215, true, 20}, {216, true, 20}, {218, true, 20}, {219, false, 8}, {230, false, 8},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        // Built word by word and not with MakeStream, so the reader is held to the layout itself
        // and not to whatever the writer does.
        std::string stream;
        AppendInt32(stream, c.version);
        AppendInt32(stream, TEST_ARCHIVE_BUILD);
        if (c.padded) {
            AppendInt32(stream, 111);
            AppendInt32(stream, 222);
            AppendInt32(stream, 333);
        }
        // The marker differs from the padding words. A reader that forgot to skip them would
        // return 111 here.
        AppendInt32(stream, 0x5A5A);
        CSaveArchive archive("Header", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
        EXPECT_EQ(archive.GetPosition(), c.contentOffset);
        EXPECT_EQ(archive.ReadInt32(), 0x5A5A);
        EXPECT_FALSE(archive.HasError());
    }
}

// The writer lays out the header its reader expects at every version: the
// padded versions' three words included.
TEST(SaveArchive, AStreamWrittenAtAnOlderVersionReadsBack)
{
    // These versions stand on both sides of each change in the header: 214 and 215 where the
    // padding begins, 218 and 219 where it ends.
    for (const int32_t version : {214, 215, 218, 219}) {
        SCOPED_TRACE(version);
        CSaveArchive writer("Old", version, TEST_ARCHIVE_BUILD, 1);
        writer.WriteInt32(0x5A5A);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);
        CSaveArchive reader("Old", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        EXPECT_EQ(reader.GetVersion(), version);
        EXPECT_EQ(reader.ReadInt32(), 0x5A5A);
        // Nothing may be left over: a header written longer than the reader expects would shift
        // the value and leave bytes behind.
        EXPECT_EQ(reader.GetRemaining(), 0u);
    }
}

// A length written in front of a record once the record is known; never
// past what was written.
TEST(SaveArchive, OverwriteReplacesOnlyWordsAlreadyWritten)
{
    CSaveArchive archive("Patch", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    // The position after the header, 8, is where the placeholder word goes. It has to be taken
    // before the write, which moves the position on.
    const size_t at = archive.GetPosition();
    archive.WriteUInt32(0);
    archive.WriteInt32(7);
    EXPECT_EQ(archive.OverwriteUInt32(at, 0xA1B2C3D4u), 1);
    // The stream is 16 bytes long: the header and two words. A word at 14 would end at 18, so it
    // is refused although its first two bytes lie inside.
    EXPECT_EQ(archive.OverwriteUInt32(archive.GetLength() - 2, 1), 0);
    EXPECT_EQ(archive.OverwriteUInt32(archive.GetLength(), 1), 0);
    // The largest offset guards against overflow: adding the 4 bytes of the word to it wraps round
    // to 3, which would look like a place inside the stream.
    EXPECT_EQ(archive.OverwriteUInt32(size_t(-1), 1), 0);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(archive.GetBuffer(&bytes, &length), 1);
    CSaveArchive reader("Patch", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
    EXPECT_EQ(reader.ReadUInt32(), 0xA1B2C3D4u);
    EXPECT_EQ(reader.ReadInt32(), 7);
}

TEST(SaveArchive, TruncatedStreamFailsTheLoadAndEveryLaterReadYieldsZeros)
{
    CScratchFolder folder;
    // Cutting eight bytes off this stream takes the last integer and the final four bytes of the
    // string record. The first integer stays whole, the string's length word promises more than is
    // there, and nothing is left for the integer after it.
    const std::string whole = MakeStream(TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, [](CSaveArchive& a) {
        a.WriteInt32(7);
        a.WriteString("hello world");
        a.WriteInt32(9);
    });
    const std::string path =
        WriteSaveZip(folder, "Cut.OrvSav", {{"Save.tmp", whole.substr(0, whole.size() - 8)}});

    CTestLog log;
    CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    // The starting values differ from what the reads should leave, so a read that did not touch
    // its output would be noticed.
    int32_t first = -1, last = -1;
    std::string text = "unset";
    const int loaded = archive.LoadWith([&](CSaveArchive* in) {
        first = in->ReadInt32();
        in->ReadString(text);
        last = in->ReadInt32();
    });
    EXPECT_EQ(loaded, 0);
    EXPECT_TRUE(archive.HasError());
    EXPECT_EQ(first, 7);
    // The storage beyond the stream is never read: zeros, not leftover bytes.
    EXPECT_EQ(text, "");
    EXPECT_EQ(last, 0);
    // The second failing read adds no message of its own: the overrun is reported once for the
    // archive.
    EXPECT_EQ(log.Count("Overran end of MemBuffer."), 1u);
    EXPECT_NE(log.Read().find("ERROR: CSaveArchive"), std::string::npos);

    // Sticky: once a read overran, reads that would fit yield zeros too.
    std::string stream;
    AppendInt32(stream, TEST_ARCHIVE_VERSION);
    AppendInt32(stream, TEST_ARCHIVE_BUILD);
    AppendInt32(stream, 5);
    AppendInt32(stream, 6);
    CSaveArchive memory("Sticky", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(memory.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
    uint8_t big[12];
    std::memset(big, 0xAB, sizeof(big));
    // Eight bytes remain and twelve are wanted. The read is all or nothing: even the part that was
    // available is not delivered, and the whole target is cleared, as the first and last bytes
    // show.
    EXPECT_EQ(memory.Read(big, sizeof(big)), 0);
    EXPECT_EQ(big[0], 0);
    EXPECT_EQ(big[11], 0);
    // Eight bytes are still unread and this needs four, so only the earlier failure can make it
    // yield 0.
    EXPECT_EQ(memory.ReadInt32(), 0);
    int32_t peeked = -1;
    EXPECT_EQ(memory.Peek(&peeked, 4), 0);
    EXPECT_EQ(peeked, 0);
    EXPECT_EQ(memory.Skip(1), nullptr);
}

TEST(SaveArchive, RefusesFilesWithoutAUsableStream)
{
    CScratchFolder folder;
    const std::string stream =
        MakeStream(TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, [](CSaveArchive& a) { a.WriteInt32(1); });
    const std::string good = WriteSaveZip(folder, "Good.OrvSav", {{"Save.tmp", stream}});
    const std::string goodBytes = folder.Read("Good.OrvSav");

    // The files are written while the table is built. Six bytes of stream hold the version but
    // only half of the build. A ZIP file keeps its directory at the end, so the first half of one
    // has lost it.
    struct SCase { const char* name; std::string path; };
    const SCase cases[] = {
        {"no Save.tmp", WriteSaveZip(folder, "NoStream.OrvSav", {{"Description.txt", std::string(8, '\0')}})},
        {"header cut short", WriteSaveZip(folder, "Short.OrvSav", {{"Save.tmp", stream.substr(0, 6)}})},
        {"not a ZIP", folder.Write("Garbage.OrvSav", std::string(500, 'g'))},
        {"first half of a ZIP", folder.Write("Half.OrvSav", goodBytes.substr(0, goodBytes.size() / 2))},
        {"empty file", folder.Write("Empty.OrvSav", "")},
        {"missing file", folder.File("Missing.OrvSav")},
        {"a folder", folder.Path()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CSaveArchive archive(c.path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        bool called = false;
        EXPECT_EQ(archive.LoadWith([&](CSaveArchive*) { called = true; }), 0);
        EXPECT_FALSE(called);
        EXPECT_FALSE(archive.IsLoaded());
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
        // The same bytes are then offered as a ZIP image in memory, which must be refused too.
        // Cases that give no bytes skip this step.
        const std::string bytes = folder.Read(std::filesystem::path(c.path).filename().string());
        if (!bytes.empty()) {
            EXPECT_EQ(archive.OpenFromMemory(bytes.data(), bytes.size(), 1, 0), 0);
        }
    }
    // The counterpart of the table: the undamaged file made from the same stream loads, so the
    // refusals above come from the damage.
    CSaveArchive archive(good.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    EXPECT_EQ(archive.LoadFile(), 1);
}

TEST(SaveArchive, HostileCountsAndLengthsFailBeforeAnythingIsAllocated)
{
    using FAction = std::function<int(CSaveArchive&)>;
    // The words follow a normal header and are read by the action, whose result must equal
    // succeeds. ReadCount takes the bytes one element needs at least: with {2, 1, 2} eight bytes
    // remain after the count, so 2 * 4 fits and gives 2, while 2 * 5 needs ten and gives 0.
    struct SCase { const char* name; std::vector<int32_t> words; FAction action; int succeeds; };
    const SCase cases[] = {
        {"huge count", {0x7FFFFFFF, 1, 2}, [](CSaveArchive& a) { return int(a.ReadCount(4)); }, 0},
        {"negative count", {-1, 1, 2}, [](CSaveArchive& a) { return int(a.ReadCount(1)); }, 0},
        {"count that just fits", {2, 1, 2}, [](CSaveArchive& a) { return int(a.ReadCount(4)); }, 2},
        {"count one byte short", {2, 1, 2}, [](CSaveArchive& a) { return int(a.ReadCount(5)); }, 0},
        {"string vector of a million", {1000000, 0},
         [](CSaveArchive& a) {
             // A refused count leaves the vector as it was, while the failed string reads below
             // clear their output.
             std::vector<std::string> strings{"keep"};
             const int ok = a.ReadStringVector(strings);
             EXPECT_EQ(strings, std::vector<std::string>{"keep"});
             return ok;
         },
         0},
        {"string of 4 GiB", {int32_t(0xFFFFFFF0u), 65},
         [](CSaveArchive& a) {
             // The length word claims almost 4 GiB, and only the four bytes of the second word
             // follow it.
             std::string text = "old";
             const int ok = a.ReadString(text);
             EXPECT_EQ(text, "");
             return ok;
         },
         0},
        {"string view of 4 GiB", {int32_t(0xFFFFFFF0u), 65},
         [](CSaveArchive& a) {
             std::string_view text = "old";
             const int ok = a.ReadStringView(text);
             EXPECT_TRUE(text.empty());
             return ok;
         },
         0},
        {"C string longer than the stream", {100, 65},
         [](CSaveArchive& a) {
             // The record claims 100 characters. The small buffer does not turn this into a cut
             // text: the length is held against the stream, so the read fails and leaves an empty
             // string.
             char text[8] = "old";
             const int ok = a.ReadCString(text, sizeof(text));
             EXPECT_STREQ(text, "");
             return ok;
         },
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        std::string stream;
        AppendInt32(stream, TEST_ARCHIVE_VERSION);
        AppendInt32(stream, TEST_ARCHIVE_BUILD);
        for (int32_t word : c.words) {
            AppendInt32(stream, word);
        }
        CSaveArchive archive("Hostile", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        ASSERT_EQ(archive.OpenFromMemory(stream.data(), stream.size(), 0, 1), 1);
        EXPECT_EQ(c.action(archive), c.succeeds);
        // The error flag and the log must agree with the result: a count that fits leaves neither
        // a mark nor a message.
        EXPECT_EQ(archive.HasError(), c.succeeds == 0);
        EXPECT_EQ(log.Read().find("ERROR: ") != std::string::npos, c.succeeds == 0);
    }
}

TEST(SaveArchive, FailedSaveKeepsThePreviousFile)
{
    CScratchFolder folder;
    const std::string path = folder.File("Slot1.OrvSav");
    ASSERT_EQ(SaveText(path, "first game"), 1);
    ASSERT_EQ(LoadText(path), "first game");

    {
        SCOPED_TRACE("the temporary file cannot be made");
        CTestLog log;
        // A folder under the temporary file's name keeps the save from creating that file. It is
        // removed at the end of the block, or the sweep for leftovers below would find it.
        std::filesystem::create_directory(folder.File("~Slot1.OrvSav"));
        EXPECT_EQ(SaveText(path, "second game"), 0);
        EXPECT_EQ(LoadText(path), "first game");
        EXPECT_NE(log.Read().find("ERROR: CSaveArchive"), std::string::npos);
        std::filesystem::remove(folder.File("~Slot1.OrvSav"));
    }
    {
        SCOPED_TRACE("the stream could not be written whole");
        CTestLog log;
        // The header alone takes 8 of the 16 bytes, so 64 characters cannot fit. The failed write
        // must stop the save before the target is replaced.
        CSaveArchive archive(16, 0, path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        EXPECT_EQ(archive.SaveWith([](CSaveArchive* out) { out->WriteString(std::string(64, 's')); }), 0);
        EXPECT_TRUE(archive.HasError());
        EXPECT_EQ(LoadText(path), "first game");
        EXPECT_NE(log.Read().find("ERROR: CSaveArchive"), std::string::npos);
    }
    {
        SCOPED_TRACE("the path is a folder");
        CTestLog log;
        const std::string target = folder.File("Taken");
        std::filesystem::create_directory(target);
        EXPECT_EQ(SaveText(target, "third game"), 0);
        EXPECT_TRUE(std::filesystem::is_directory(target));
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
    {
        SCOPED_TRACE("the folder does not exist");
        CTestLog log;
        EXPECT_EQ(SaveText(folder.File("Gone/Slot2.OrvSav"), "fourth game"), 0);
        EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
    }
    // No temporary file is left behind by a failure.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        EXPECT_NE(entry.path().filename().string().front(), '~') << entry.path();
    }
    // An empty path or a missing writer saves nothing.
    CSaveArchive unnamed(nullptr, TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    EXPECT_EQ(unnamed.SaveWith([](CSaveArchive* out) { out->WriteInt32(1); }), 0);
    CSaveArchive noWriter(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    EXPECT_EQ(noWriter.SaveWith(nullptr), 0);
    // The first save is still there after every failed attempt, including the one without a writer
    // on this same path.
    EXPECT_EQ(LoadText(path), "first game");
}

TEST(SaveArchive, OpensStreamsFromMemoryInEachForm)
{
    CScratchFolder folder;
    std::string stream = MakeStream(TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, [](CSaveArchive& a) {
        a.WriteInt32(42);
        a.WriteString("x");
    });
    const std::string zipPath = WriteSaveZip(folder, "Memory.OrvSav", {{"Save.tmp", stream}});
    const std::string zip = folder.Read("Memory.OrvSav");

    CSaveArchive fromZip("FromZip", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(fromZip.OpenFromMemory(zip.data(), zip.size(), 1, 0), 1);
    EXPECT_EQ(fromZip.ReadInt32(), 42);

    // A copied image does not change with the caller's bytes.
    std::string copy = stream;
    CSaveArchive fromImage("FromImage", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(fromImage.OpenFromMemory(copy.data(), copy.size(), 0, 1), 1);
    // Byte 8 is the first after the header and the low byte of 42. Reading the caller's bytes
    // would now give 99.
    copy[8] = 99;
    EXPECT_EQ(fromImage.ReadInt32(), 42);

    // Borrowed bytes are read in place, without a header check, and bounded
    // by their length.
    std::string borrowed = MakeStream(TEST_ARCHIVE_VERSION, 1984, [](CSaveArchive& a) { a.WriteInt32(42); });
    const std::string original = borrowed;
    CSaveArchive inPlace("Params", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    ASSERT_EQ(inPlace.OpenFromMemory(borrowed.data(), borrowed.size(), 0, 0), 1);
    EXPECT_EQ(inPlace.GetStoredBuildNumber(), 1984);
    EXPECT_EQ(inPlace.ReadInt32(), 42);
    {
        CTestLog log;
        // The stream held a single integer, so this second read must stop at the given length.
        EXPECT_EQ(inPlace.ReadInt32(), 0);
        EXPECT_TRUE(inPlace.HasError());
    }
    // Writing afterwards starts storage of the archive's own.
    inPlace.ResetForSave();
    EXPECT_EQ(inPlace.WriteInt32(-1), 1);
    EXPECT_EQ(borrowed, original);

    CTestLog log;
    CSaveArchive nothing("Nothing", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    EXPECT_EQ(nothing.OpenFromMemory(nullptr, 10, 0, 1), 0);
    EXPECT_EQ(nothing.OpenFromMemory(stream.data(), 0, 0, 1), 0);
    EXPECT_EQ(nothing.OpenFromMemory(stream.data(), 4, 0, 0), 0);   // too short for a header
    EXPECT_FALSE(nothing.IsLoaded());
}

TEST(SaveArchive, LoadWithReadsTheFileOnceUntilResetForLoad)
{
    CScratchFolder folder;
    const std::string path = folder.File("Twice.OrvSav");
    // Each call replaces the file with two integers, so the value read later tells which save it
    // came from and how far the reader had got.
    auto saveInts = [&](int32_t a, int32_t b) {
        CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
        return archive.SaveWith([&](CSaveArchive* out) {
            out->WriteInt32(a);
            out->WriteInt32(b);
        });
    };
    ASSERT_EQ(saveInts(1, 2), 1);
    CSaveArchive archive(path.c_str(), TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    int32_t value = 0;
    auto readOne = [&](CSaveArchive* in) { value = in->ReadInt32(); };
    EXPECT_EQ(archive.LoadWith(readOne), 1);
    EXPECT_EQ(value, 1);
    // The file now holds 3 and 4, but the archive keeps the stream it loaded before: the next read
    // gives 2, not 3.
    ASSERT_EQ(saveInts(3, 4), 1);
    // Still loaded: the second reader goes on where the first stopped.
    EXPECT_EQ(archive.LoadWith(readOne), 1);
    EXPECT_EQ(value, 2);
    // Drops the loaded stream, so the next LoadWith opens the file again and starts at its first
    // value.
    archive.ResetForLoad();
    EXPECT_EQ(archive.GetMode(), CSaveArchive::MODE_READING);
    EXPECT_EQ(archive.LoadWith(readOne), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(archive.LoadWith(nullptr), 0);

    // A reader that finds its data unusable fails the load.
    CTestLog log;
    archive.ResetForLoad();
    // The file itself loads well; the error set inside the callback alone turns the result into 0.
    // The log line carries the archive's path and the reader's own text.
    EXPECT_EQ(archive.LoadWith([](CSaveArchive* in) { in->SetError("unknown record kind 12"); }), 0);
    EXPECT_NE(log.Read().find("ERROR: CSaveArchive '" + path + "': unknown record kind 12"), std::string::npos);
}

TEST(SaveArchive, InMemoryArchiveHandsOutItsStream)
{
    CSaveArchive withHeader("Params", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    EXPECT_EQ(withHeader.GetMode(), CSaveArchive::MODE_WRITING);
    // Low byte first, as in the header: 0x0102 is stored as 02 01, for a total of ten bytes.
    withHeader.WriteInt16(0x0102);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(withHeader.GetBuffer(&bytes, &length), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), length),
              std::string("\xE6\0\0\0\xBF\x07\0\0\x02\x01", 10));

    CSaveArchive empty("Params", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    EXPECT_EQ(empty.GetMode(), CSaveArchive::MODE_NEW);
    // Without a header or a write there is no stream to hand out. The length must be set to 0 even
    // so, as it still holds the 10 from the archive above.
    EXPECT_EQ(empty.GetBuffer(&bytes, &length), 0);
    EXPECT_EQ(length, 0u);
}

TEST(SaveArchive, StringViewsReadTheStreamInPlaceUpToTheFirstZero)
{
    std::string stream = MakeStream(TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, [](CSaveArchive& a) {
        a.WriteString("Sundermoor");
        // The explicit length 8 keeps the zero and the text behind it in the string; the literal
        // alone would end at "cut".
        a.WriteString(std::string("cut\0here", 8));
        a.WriteString("");
        a.WriteInt32(7);
    });
    CSaveArchive archive("Views", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 0);
    // Opened in place, so the views below point into the local string and are valid only while it
    // lives unchanged.
    ASSERT_EQ(archive.OpenFromMemory(stream.data(), stream.size(), 0, 0), 1);
    std::string_view text;
    EXPECT_EQ(archive.ReadStringView(text), 1);
    EXPECT_EQ(text, "Sundermoor");
    // A view into the borrowed bytes, not a copy.
    EXPECT_GE(text.data(), stream.data());
    EXPECT_LT(text.data(), stream.data() + stream.size());
    EXPECT_EQ(archive.ReadStringView(text), 1);
    EXPECT_EQ(text, "cut");
    EXPECT_EQ(archive.ReadStringView(text), 1);
    EXPECT_TRUE(text.empty());
    // The zero cut the text, not the record: the next value is where it was.
    EXPECT_EQ(archive.ReadInt32(), 7);
}
