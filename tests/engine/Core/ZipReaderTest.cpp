#include "engine/Core/ZipReader.h"

#include "engine/Core/TimeStamp.h"
#include "engine/Core/ZipWriter.h"

#include "TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
struct SEntrySpec
{
    std::string name;
    std::string content;
};

std::string MakeBinary(size_t size)
{
    std::string bytes(size, '\0');
    uint32_t seed = 12345;
    for (char& c : bytes) {
        seed = seed * 1103515245u + 12345u;
        c = char(seed >> 24);
    }
    return bytes;
}

// Writes the entries in order into a new ZIP file; answers its path.
std::string WriteZip(const CScratchFolder& folder, const std::string& name, const std::vector<SEntrySpec>& entries)
{
    const std::string path = folder.File(name);
    CZipWriter writer(path.c_str());
    EXPECT_TRUE(writer.IsOpen());
    for (const SEntrySpec& entry : entries) {
        EXPECT_EQ(writer.AddData(entry.content.data(), entry.content.size(), nullptr, entry.name.c_str()), 1)
            << entry.name;
    }
    EXPECT_EQ(writer.Close(), 1);
    return path;
}

// ZIP's CRC-32 a bit at a time, the slowest and plainest form of it.
uint32_t ComputeCrcBitwise(const uint8_t* bytes, size_t size)
{
    uint32_t crc = ~0u;
    for (size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

// Patches a little-endian 32-bit field of the first record with this signature.
void PatchField(std::string& zip, const char* signature, size_t offset, uint32_t value)
{
    const size_t at = zip.find(signature, 0, 4);
    ASSERT_NE(at, std::string::npos);
    for (size_t i = 0; i < 4; ++i) {
        zip[at + offset + i] = char(value >> (8 * i));
    }
}
} // namespace

TEST(ZipReader, WritesSeveralEntriesAndReadsThemBackInAnyLetterCase)
{
    CScratchFolder folder;
    const std::vector<SEntrySpec> entries = {
        {"Save.tmp", MakeBinary(200000)},
        {"Description.txt", "A quiet game on a small map"},
        {"Maps/foo.DXSCREEN", "<Layout/>"},
    };
    const std::string path = WriteZip(folder, "several.zip", entries);

    CZipReader reader(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ(reader.GetPath(), path);

    // Walking gives the entries in the order they were added.
    std::vector<std::string> walked;
    for (HRESULT hr = reader.FirstEntry(); SUCCEEDED(hr); hr = reader.NextEntry()) {
        walked.push_back(reader.GetCurrentEntryName());
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"Save.tmp", "Description.txt", "Maps/foo.DXSCREEN"}));

    struct SCase { const char* lookup; size_t entry; };
    const SCase cases[] = {
        {"Save.tmp", 0}, {"SAVE.TMP", 0}, {"description.TXT", 1}, {"maps/Foo.dxscreen", 2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.lookup);
        ASSERT_EQ(reader.LocateEntry(c.lookup), S_OK);
        EXPECT_STREQ(reader.GetCurrentEntryName(), entries[c.entry].name.c_str());
        const std::string& expected = entries[c.entry].content;
        ASSERT_EQ(reader.GetCurrentEntrySize(), expected.size());
        const uint8_t* data = reader.ReadCurrentEntry();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::memcmp(data, expected.data(), expected.size()), 0);
        // One zero byte after the data: text entries read as terminated texts.
        EXPECT_EQ(data[expected.size()], 0);
        EXPECT_EQ(reader.ReadCurrentEntry(), data);
    }
    ASSERT_EQ(reader.LocateEntry("description.txt"), S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(reader.ReadCurrentEntry()), "A quiet game on a small map");

    EXPECT_EQ(reader.LocateEntry("Missing.txt"), E_FAIL);
    // An empty name is answered without moving.
    EXPECT_EQ(reader.LocateEntry(""), S_OK);
    EXPECT_STREQ(reader.GetCurrentEntryName(), "Description.txt");

    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.LocateEntry("Save.tmp"), E_FAIL);
    EXPECT_EQ(reader.ReadCurrentEntry(), nullptr);
}

TEST(ZipReader, ReadsAnArchiveFromMemoryWithoutCopyingIt)
{
    CScratchFolder folder;
    const std::string path = WriteZip(folder, "memory.zip", {{"One.txt", "first"}, {"Two.bin", MakeBinary(5000)}});
    const std::string bytes = folder.Read("memory.zip");

    CZipReader named("Image", bytes.data(), bytes.size());
    ASSERT_TRUE(named.IsOpen());
    EXPECT_EQ(named.GetPath(), "Image");
    ASSERT_EQ(named.LocateEntry("two.BIN"), S_OK);
    const uint8_t* data = named.ReadCurrentEntry();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 5000), MakeBinary(5000));

    // Without a name the image gets a made-up label and nothing is left on disk.
    CZipReader unnamed;
    ASSERT_TRUE(unnamed.OpenMemory("", bytes.data(), bytes.size()));
    EXPECT_EQ(unnamed.GetPath().rfind("unz", 0), 0u);
    ASSERT_EQ(unnamed.LocateEntry("ONE.txt"), S_OK);
    EXPECT_STREQ(reinterpret_cast<const char*>(unnamed.ReadCurrentEntry()), "first");

    // Without bytes the name is taken as a file.
    CZipReader asFile(path.c_str(), nullptr, 0);
    EXPECT_TRUE(asFile.IsOpen());
}

// An image's end is read without the long look for a zip64 record only when
// it ends with a plain end record; an image ending otherwise (a comment after
// the record, or a zip64 record and locator before it) opens all the same.
TEST(ZipReader, OpensAnImageWhateverItsEndRecordsAre)
{
    CScratchFolder folder;
    WriteZip(folder, "ends.zip", {{"One.txt", "first"}, {"Two.bin", MakeBinary(5000)}});
    const std::string plain = folder.Read("ends.zip");
    ASSERT_GE(plain.size(), 22u);
    const std::string head = plain.substr(0, plain.size() - 22);
    const std::string end = plain.substr(plain.size() - 22);
    ASSERT_EQ(end.compare(0, 4, "PK\x05\x06"), 0);
    const auto little = [](uint64_t value, size_t bytes) {
        std::string out;
        for (size_t i = 0; i < bytes; ++i) {
            out.push_back(char(value >> (8 * i)));
        }
        return out;
    };
    const auto field = [&end](size_t at, size_t bytes) {
        uint64_t value = 0;
        for (size_t i = 0; i < bytes; ++i) {
            value |= uint64_t(uint8_t(end[at + i])) << (8 * i);
        }
        return value;
    };

    std::string commented = plain + "made by the test";
    commented[plain.size() - 2] = char(16);

    // The zip64 end record and its locator go between the central directory
    // and the plain record, whose fields then defer to them.
    const uint64_t entries = field(10, 2);
    std::string zip64 = head;
    zip64 += std::string("PK\x06\x06") + little(44, 8) + little(45, 2) + little(45, 2) + little(0, 4) +
             little(0, 4) + little(entries, 8) + little(entries, 8) + little(field(12, 4), 8) +
             little(field(16, 4), 8);
    zip64 += std::string("PK\x06\x07") + little(0, 4) + little(head.size(), 8) + little(1, 4);
    zip64 += std::string("PK\x05\x06") + little(0, 4) + little(0xFFFF, 2) + little(0xFFFF, 2) +
             little(0xFFFFFFFFu, 4) + little(0xFFFFFFFFu, 4) + little(0, 2);

    struct SCase { const char* name; const std::string& bytes; };
    const SCase cases[] = {{"plain end record", plain}, {"comment after it", commented}, {"zip64 records", zip64}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CZipReader reader("Image", c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(reader.IsOpen());
        ASSERT_EQ(reader.LocateEntry("Two.bin"), S_OK);
        const uint8_t* data = reader.ReadCurrentEntry();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 5000), MakeBinary(5000));
        ASSERT_EQ(reader.LocateEntry("One.txt"), S_OK);
        EXPECT_STREQ(reinterpret_cast<const char*>(reader.ReadCurrentEntry()), "first");
    }
}

TEST(ZipReader, ViewsAStoredEntryOfAnImageWhereItLiesAndChecksItsCrc)
{
    CScratchFolder folder;
    const std::string content = MakeBinary(3000);
    const std::string path = folder.File("view.zip");
    {
        CZipWriter writer;
        writer.SetStored(true);
        ASSERT_TRUE(writer.Open(path.c_str()));
        ASSERT_EQ(writer.AddData(content.data(), content.size(), nullptr, "Save.tmp"), 1);
        ASSERT_EQ(writer.Close(), 1);
    }
    std::string bytes = folder.Read("view.zip");
    {
        CZipReader reader("Image", bytes.data(), bytes.size());
        ASSERT_EQ(reader.LocateEntry("Save.tmp"), S_OK);
        const uint8_t* view = reader.ViewCurrentEntry();
        ASSERT_NE(view, nullptr);
        // Inside the image itself, not a copy.
        EXPECT_GE(reinterpret_cast<const char*>(view), bytes.data());
        EXPECT_LE(reinterpret_cast<const char*>(view) + content.size(), bytes.data() + bytes.size());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(view), content.size()), content);
    }
    {
        // Read from the file, the entry comes as ReadCurrentEntry gives it.
        CZipReader reader(path.c_str());
        ASSERT_EQ(reader.LocateEntry("Save.tmp"), S_OK);
        const uint8_t* view = reader.ViewCurrentEntry();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view, reader.ReadCurrentEntry());
    }
    // One byte of the stored data changed: refused, not handed out.
    const size_t at = bytes.find(content.substr(0, 64));
    ASSERT_NE(at, std::string::npos);
    bytes[at + 100] = char(bytes[at + 100] ^ 0x5A);
    CTestLog log;
    CZipReader damaged("Image", bytes.data(), bytes.size());
    ASSERT_EQ(damaged.LocateEntry("Save.tmp"), S_OK);
    EXPECT_EQ(damaged.ViewCurrentEntry(), nullptr);
    EXPECT_NE(log.Read().find("its CRC does not match"), std::string::npos) << log.Read();
}

// The check folds the bytes in lanes of 16 and blocks of 64 and leaves the
// rest to a table: every length around those edges, at every alignment, and
// a change in each part of the bytes.
TEST(ZipReader, ChecksTheCrcOfBytesOfAnyLengthAndAlignment)
{
    const std::string text = "123456789";
    EXPECT_TRUE(CZipReader::IsEntryIntact(reinterpret_cast<const uint8_t*>(text.data()), text.size(), 0xCBF43926u));
    const std::string binary = MakeBinary(70000);
    const auto* bytes = reinterpret_cast<const uint8_t*>(binary.data());
    const size_t lengths[] = {0, 1, 15, 16, 17, 63, 64, 65, 79, 80, 127, 128, 129, 191, 255, 256, 1000, 4103, 65536};
    for (size_t length : lengths) {
        for (size_t offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE("length " + std::to_string(length) + ", offset " + std::to_string(offset));
            const uint32_t crc = ComputeCrcBitwise(bytes + offset, length);
            EXPECT_TRUE(CZipReader::IsEntryIntact(bytes + offset, length, crc));
            EXPECT_FALSE(CZipReader::IsEntryIntact(bytes + offset, length, crc ^ 0x80000000u));
        }
    }
    // One bit changed in the first lane, inside the folded blocks, in the
    // last lane folded and in the bytes after it.
    for (size_t at : {size_t(0), size_t(70), size_t(4080), size_t(4098), size_t(4102)}) {
        SCOPED_TRACE("byte " + std::to_string(at));
        std::string damaged = binary.substr(0, 4103);
        const uint32_t crc = ComputeCrcBitwise(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size());
        damaged[at] = char(damaged[at] ^ 0x10);
        EXPECT_FALSE(
            CZipReader::IsEntryIntact(reinterpret_cast<const uint8_t*>(damaged.data()), damaged.size(), crc));
    }
}

TEST(ZipReader, RefusesDamagedArchivesWithoutCrashing)
{
    CScratchFolder folder;
    // Stored entries are read apart from deflated ones, so both are damaged,
    // and each is read from memory and from a file.
    for (const bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored" : "deflated");
        const std::string goodPath = folder.File("good.zip");
        {
            CZipWriter writer;
            writer.SetStored(stored);
            ASSERT_TRUE(writer.Open(goodPath.c_str()));
            const std::string content = MakeBinary(40000);
            ASSERT_EQ(writer.AddData(content.data(), content.size(), nullptr, "Save.tmp"), 1);
            ASSERT_EQ(writer.Close(), 1);
        }
        const std::string good = folder.Read("good.zip");

        std::string hugeSize = good;
        PatchField(hugeSize, "PK\x01\x02", 24, 0xFFFFFFF0u);   // central record: uncompressed size
        std::string hugeCompressed = good;
        PatchField(hugeCompressed, "PK\x01\x02", 20, 0x7FFFFFF0u);   // central record: compressed size
        std::string badCrc = good;
        PatchField(badCrc, "PK\x01\x02", 16, 0x12345678u);
        PatchField(badCrc, "PK\x03\x04", 14, 0x12345678u);

        // Whatever the damage, no entry data come out; where the reader finds
        // the damage itself it says so.
        struct SCase { const char* name; std::string bytes; bool logged; };
        const SCase cases[] = {
            {"not a ZIP", std::string(300, 'x'), true},
            {"first half only", good.substr(0, good.size() / 2), true},
            {"last bytes missing", good.substr(0, good.size() - 10), false},
            {"size claims 4 GiB", hugeSize, true},
            {"compressed size beyond the archive", hugeCompressed, true},
            {"wrong checksum", badCrc, true},
        };
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            const std::string path = folder.Write("damaged.zip", c.bytes);
            for (const bool fromFile : {false, true}) {
                CTestLog log;
                CZipReader reader;
                const bool opened = fromFile ? reader.OpenFile(path.c_str())
                                             : reader.OpenMemory("Damaged", c.bytes.data(), c.bytes.size());
                if (opened && SUCCEEDED(reader.LocateEntry("Save.tmp"))) {
                    EXPECT_EQ(reader.ReadCurrentEntry(), nullptr);
                }
                if (c.logged) {
                    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
                }
            }
        }
        // The undamaged archive reads whole either way.
        CZipReader reader(goodPath.c_str());
        ASSERT_EQ(reader.LocateEntry("Save.tmp"), S_OK);
        EXPECT_EQ(reader.GetCurrentEntryInfo().method, stored ? 0u : 8u);
        const uint8_t* data = reader.ReadCurrentEntry();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data), 40000), MakeBinary(40000));
    }

    CZipReader missing(folder.File("absent.zip").c_str());
    EXPECT_FALSE(missing.IsOpen());
    const std::string empty = folder.Write("empty.zip", "");
    CZipReader emptyFile(empty.c_str());
    EXPECT_FALSE(emptyFile.IsOpen());
}

TEST(ZipReader, CutsEntryNamesLongerThanItsLimit)
{
    CScratchFolder folder;
    const std::string longName = std::string(300, 'n') + ".txt";
    const std::string path = WriteZip(folder, "long.zip", {{longName, "content"}});
    CZipReader reader(path.c_str());
    ASSERT_EQ(reader.FirstEntry(), S_OK);
    EXPECT_EQ(std::string(reader.GetCurrentEntryName()), longName.substr(0, CZipReader::MAX_ENTRY_NAME_CHARS));
    EXPECT_STREQ(reinterpret_cast<const char*>(reader.ReadCurrentEntry()), "content");
}

TEST(ZipWriter, StampsEntriesWithTimeAndAttributes)
{
    CScratchFolder folder;
    const std::string source = folder.Write("Notes.txt", "notes on disk");
    const std::string empty = folder.Write("Empty.dat", "");
    const std::string path = folder.File("stamped.zip");
    const SDateTime before = GetLocalDateTime();
    {
        CZipWriter writer(path.c_str());
        // Binary content: deflate marks a text entry's internal attributes as text.
        const std::string binary = MakeBinary(64);
        EXPECT_EQ(writer.AddData(binary.data(), binary.size(), nullptr, "Save.tmp"), 1);
        EXPECT_EQ(writer.AddFile(source.c_str(), nullptr), 1);
        EXPECT_EQ(writer.AddFile(empty.c_str(), "Renamed.dat"), 1);
        EXPECT_EQ(writer.AddData("abc", 0, nullptr, "Zero.tmp"), 0);
        EXPECT_EQ(writer.AddData(nullptr, 3, nullptr, "Null.tmp"), 0);
        EXPECT_EQ(writer.AddData("abc", 3, nullptr, nullptr), 0);   // no name at all
        // The destructor completes the file.
    }
    CZipReader reader(path.c_str());
    ASSERT_EQ(reader.LocateEntry("Save.tmp"), S_OK);
    SZipEntryInfo info = reader.GetCurrentEntryInfo();
    EXPECT_EQ(info.internalAttributes, CZipWriter::INTERNAL_ATTRIBUTES);
    EXPECT_EQ(info.externalAttributes, CZipWriter::NO_ATTRIBUTES);
    EXPECT_EQ(info.method, 8u);
    // The format's date: year since 1980 in bits 25..31, month 1..12 in 21..24.
    EXPECT_EQ((info.dosDate >> 25) + 1980u, before.year);
    EXPECT_EQ((info.dosDate >> 21) & 0xFu, before.month);

    ASSERT_EQ(reader.LocateEntry("notes.txt"), S_OK);
    EXPECT_STREQ(reader.GetCurrentEntryName(), "Notes.txt");
    EXPECT_EQ(reader.GetCurrentEntryInfo().externalAttributes & 0x10u, 0u);
    EXPECT_STREQ(reinterpret_cast<const char*>(reader.ReadCurrentEntry()), "notes on disk");

    // An empty entry is stored and yields no data.
    ASSERT_EQ(reader.LocateEntry("Renamed.dat"), S_OK);
    EXPECT_EQ(reader.GetCurrentEntrySize(), 0u);
    EXPECT_EQ(reader.ReadCurrentEntry(), nullptr);
    EXPECT_EQ(reader.LocateEntry("Zero.tmp"), E_FAIL);
}

TEST(ZipWriter, AFixedStampMakesTheSameArchiveFromTheSameBytes)
{
    CScratchFolder folder;
    // A file on disk would lend its own time without the fixed one.
    const std::string source = folder.Write("Notes.txt", "notes on disk");
    SDateTime fixed;
    fixed.year = 2000;
    fixed.month = 1;
    fixed.day = 1;
    auto write = [&](const char* name) {
        const std::string path = folder.File(name);
        CZipWriter writer(path.c_str());
        writer.SetStored(true);
        writer.SetFixedStamp(&fixed);
        EXPECT_EQ(writer.AddData("abc", 3, nullptr, "A.txt"), 1);
        EXPECT_EQ(writer.AddFile(source.c_str(), nullptr), 1);
        EXPECT_EQ(writer.Close(), 1);
        return path;
    };
    const std::string first = write("first.zip");
    const std::string second = write("second.zip");
    CZipReader reader(first.c_str());
    ASSERT_EQ(reader.LocateEntry("Notes.txt"), S_OK);
    // 2000-01-01 00:00:00 in the format's date word.
    EXPECT_EQ(reader.GetCurrentEntryInfo().dosDate, (20u << 25) | (1u << 21) | (1u << 16));
    // An entry without a time file is a plain file, which ZIP tools extract.
    ASSERT_EQ(reader.LocateEntry("A.txt"), S_OK);
    EXPECT_EQ(reader.GetCurrentEntryInfo().externalAttributes, CZipWriter::FILE_ATTRIBUTES);
    std::ifstream a(first, std::ios::binary);
    std::ifstream b(second, std::ios::binary);
    const std::string bytesA((std::istreambuf_iterator<char>(a)), std::istreambuf_iterator<char>());
    const std::string bytesB((std::istreambuf_iterator<char>(b)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytesA.empty());
    EXPECT_EQ(bytesA, bytesB);
}

TEST(ZipWriter, ReportsFilesItCannotCreate)
{
    CScratchFolder folder;
    CTestLog log;
    CZipWriter writer;
    EXPECT_FALSE(writer.Open(""));
    EXPECT_FALSE(writer.Open(folder.File("no/such/folder/out.zip").c_str()));
    EXPECT_FALSE(writer.Open(folder.Path().c_str()));   // a folder
    EXPECT_EQ(writer.AddData("abc", 3, nullptr, "Save.tmp"), 0);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_NE(log.Read().find("ERROR: CZipWriter"), std::string::npos);
}
