#include "game/Defs/DefinitionImage.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/LoadingThreadPool.h"
#include "engine/Core/ZipReader.h"
#include "engine/Core/ZipWriter.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DefinitionBlocks.h"
#include "game/Defs/DefinitionStream.h"
#include "platform/os/FileSearch.h"
#include "platform/os/MappedFile.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <system_error>

namespace
{
// The oldest image read: 232 added the index of the blocks, 233 the longer
// animation and pack records, which an older image would be misread by. An
// older image is refused and built anew.
constexpr int32_t OLDEST_READ_IMAGE_VERSION = 233;

// The threads that read the blocks, the loading thread among them: the
// largest block takes a fifth of the read, so more gain little.
constexpr unsigned IMAGE_READING_THREADS = 4;

// Reads the index whose offset the stream holds at its position. false
// after an "ERROR: " line.
bool ReadBlockIndex(CSaveArchive& archive, const std::string& path, SDefinitionBlockIndex& index)
{
    const uint32_t indexOffset = archive.ReadUInt32();
    const size_t at = archive.GetPosition();
    if (archive.HasError() || indexOffset < at || indexOffset > archive.GetLength() ||
        (indexOffset > at && archive.Skip(indexOffset - at) == nullptr)) {
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' holds no readable block index", path.c_str());
        return false;
    }
    index.streamBegin = archive.ReadUInt32();
    index.streamEnd = archive.ReadUInt32();
    const uint32_t count = archive.ReadCount(4);
    index.tagOffsets.resize(count);
    for (uint32_t& offset : index.tagOffsets) {
        offset = archive.ReadUInt32();
    }
    if (archive.HasError() || index.streamBegin != at || index.streamEnd != indexOffset) {
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' holds no readable block index", path.c_str());
        return false;
    }
    return true;
}

// The CRC check of a stream on a loading thread. The bytes are borrowed and
// must outlive the check: the destructor waits for it.
//
// Threads: made, asked and destroyed on the loading thread; the result is
// written by the checking task and read after the batch's Wait.
class CImageCheck
{
public:
    CImageCheck(const uint8_t* bytes, size_t size, uint32_t crc)
    {
        m_Check.Start([this, bytes, size, crc]() { m_Intact = CZipReader::IsEntryIntact(bytes, size, crc); });
    }
    ~CImageCheck() { m_Check.Wait(); }

    CImageCheck(const CImageCheck&) = delete;
    CImageCheck& operator=(const CImageCheck&) = delete;

    bool WaitForIntact()
    {
        m_Check.Wait();
        return m_Intact;
    }

private:
    bool m_Intact = false;
    // Last: its destructor waits for the check, which writes m_Intact.
    CLoadingTaskBatch m_Check;
};
} // namespace

int LoadDefinitionImage()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return LoadDefinitionImage(shell != nullptr ? shell->GetDataDirectory() : std::string("Data/"));
}

int LoadDefinitionImage(const std::string& dataFolder)
{
    const std::string path = platform::ResolvePathCase(JoinPath(dataFolder, DEFINITION_IMAGE_NAME));
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        EchoDebugMessage("WARNING: Data.zip file was not found.");
        return 0;
    }
    // Mapped, and the stored stream read where it lies in the mapping: a read
    // into memory of our own copied every byte and touched every page of a
    // fresh buffer, which cost a fifth of the load. A file that cannot be
    // mapped is read by the ZIP reader itself.
    platform::CMappedFile mapped;
    CZipReader zip;
    if (mapped.Open(path)) {
        zip.OpenMemory(path.c_str(), mapped.GetBytes(), mapped.GetLength());
    } else {
        zip.OpenFile(path.c_str());
    }
    const uint8_t* stream = nullptr;
    // The CRC of a stream viewed in the mapping is checked on a loading
    // thread while the definitions are read: checked first, it cost a
    // fourteenth of the load. Nothing read is kept until it has passed.
    std::unique_ptr<CImageCheck> check;
    if (zip.IsOpen() && SUCCEEDED(zip.LocateEntry(CSaveArchive::STREAM_ENTRY))) {
        stream = zip.ViewCurrentEntryUnchecked();
        if (stream != nullptr) {
            check = std::make_unique<CImageCheck>(stream, zip.GetCurrentEntrySize(), zip.GetCurrentEntryInfo().crc);
        } else if (mapped.GetBytes() == nullptr || zip.GetCurrentEntryInfo().method != 0) {
            // Read (and checked) by the ZIP reader: a deflated stream, or a
            // file that could not be mapped.
            stream = zip.ViewCurrentEntry();
        }
    }
    if (stream == nullptr) {
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' holds no readable \"%s\"", path.c_str(),
                         CSaveArchive::STREAM_ENTRY);
        return 0;
    }
    // Read where the ZIP reader or the mapping holds it, both of which outlive
    // the archive: a copy of several megabytes would cost as much as reading
    // the definitions. No storage of its own either, as it never writes.
    CSaveArchive archive(0, CSaveArchive::DEFAULT_GROWTH_STEP, path.c_str(), DEFINITION_STREAM_VERSION,
                         DEFINITION_STREAM_BUILD_NUMBER, 0);
    if (archive.OpenFromMemory(stream, zip.GetCurrentEntrySize(), 0, 0) == 0) {
        return 0;
    }
    // Older images have no index and are refused whole; the game builds the
    // image anew for a new program.
    archive.SetMinimumVersion(OLDEST_READ_IMAGE_VERSION);
    if (archive.CheckHeader() == 0) {
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' holds stream version %d of build %d; this program "
                         "reads version %d of build %d",
                         path.c_str(), archive.GetVersion(), archive.GetStoredBuildNumber(),
                         DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER);
        return 0;
    }
    std::string title;
    std::string note;
    archive.ReadString(title);
    archive.ReadString(note);
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' ends before its definitions", path.c_str());
        return 0;
    }
    SDefinitionBlockIndex index;
    if (!ReadBlockIndex(archive, path, index)) {
        return 0;
    }
    // An image whose definitions cannot be read is no image: the caller
    // must read the XML folders rather than start with nothing.
    const size_t size = zip.GetCurrentEntrySize();
    if (check == nullptr) {
        return LoadAllDefinitionBlocksConfirmed(stream, size, path, index, IMAGE_READING_THREADS, nullptr);
    }
    bool asked = false;
    const auto intact = [&check, &path, &asked]() {
        asked = true;
        if (check->WaitForIntact()) {
            return true;
        }
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' is corrupt (the CRC of \"%s\" does not match); its "
                         "definitions are not used",
                         path.c_str(), CSaveArchive::STREAM_ENTRY);
        return false;
    };
    if (LoadAllDefinitionBlocksConfirmed(stream, size, path, index, IMAGE_READING_THREADS, intact) != 0) {
        return 1;
    }
    // A stream that broke off may have done so for its damage: say so, as
    // the read's own complaint may name any block.
    if (!asked && !check->WaitForIntact()) {
        EchoDebugMessage("ERROR: LoadDefinitionImage: '%s' is corrupt (the CRC of \"%s\" does not match)",
                         path.c_str(), CSaveArchive::STREAM_ENTRY);
    }
    return 0;
}

int WriteDefinitionImageStream(CSaveArchive& archive, const std::string& title, const std::string& note)
{
    archive.WriteString(title);
    archive.WriteString(note);
    // The offset of the index, known once the stream is written.
    const size_t indexOffsetAt = archive.GetPosition();
    archive.WriteUInt32(0);
    SDefinitionBlockIndex index;
    const int saved = SaveAllDefinitionsIndexed(&archive, index);
    const size_t indexOffset = archive.GetPosition();
    archive.WriteUInt32(index.streamBegin);
    archive.WriteUInt32(index.streamEnd);
    archive.WriteUInt32(uint32_t(index.tagOffsets.size()));
    for (uint32_t offset : index.tagOffsets) {
        archive.WriteUInt32(offset);
    }
    // The offsets are 32-bit words: a stream beyond 4 GB cannot be indexed.
    return saved != 0 && indexOffset <= UINT32_MAX &&
                   archive.OverwriteUInt32(indexOffsetAt, uint32_t(indexOffset)) != 0 && !archive.HasError()
               ? 1
               : 0;
}

int SaveDefinitionImage(const std::string& path, const std::string& title, const std::string& note)
{
    CSaveArchive archive(path.c_str(), DEFINITION_STREAM_VERSION, DEFINITION_STREAM_BUILD_NUMBER, 1);
    if (WriteDefinitionImageStream(archive, title, note) == 0) {
        EchoDebugMessage("ERROR: SaveDefinitionImage: the definitions could not be written for '%s'",
                         path.c_str());
        return 0;
    }
    const uint8_t* stream = nullptr;
    size_t length = 0;
    if (archive.GetBuffer(&stream, &length) == 0) {
        EchoDebugMessage("ERROR: SaveDefinitionImage: no stream for '%s'", path.c_str());
        return 0;
    }
    const std::string temporary = path + ".part" + std::to_string(getpid());
    CZipWriter writer;
    // Stored: inflating the stream took longer than reading the definitions
    // from it. An image whose stream is deflated reads all the same.
    writer.SetStored(true);
    bool written = writer.Open(temporary.c_str()) &&
                   writer.AddData(stream, length, nullptr, CSaveArchive::STREAM_ENTRY) != 0;
    // Closed in any case, so the file is released before it is removed.
    written = writer.Close() != 0 && written;
    std::error_code error;
    if (!written) {
        EchoDebugMessage("ERROR: SaveDefinitionImage: could not write '%s'", temporary.c_str());
        std::filesystem::remove(temporary, error);
        return 0;
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        EchoDebugMessage("ERROR: SaveDefinitionImage: could not replace '%s': %s", path.c_str(),
                         error.message().c_str());
        std::filesystem::remove(temporary, error);
        return 0;
    }
    return 1;
}
