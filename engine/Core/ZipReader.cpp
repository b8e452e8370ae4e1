/*
 * Reads the entries of a ZIP archive, opened from a file or from bytes in memory, one current
 * entry at a time. FirstEntry, NextEntry and LocateEntry move minizip's position and refresh the
 * current name and record through LoadCurrentInfoLocked; the read and view calls then work on that
 * entry. Reads answer buffers cached by entry name until the archive is closed, while views of
 * stored entries point into the caller's image. A CRC-32 routine, folded on x86-64 where the
 * processor can, serves callers who check a view later.
 */
#include "engine/Core/ZipReader.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/ZipHelpers.h"

#include <zlib.h>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <atomic>
#include <string>

namespace
{
// ReadCurrentZipEntryInfo writes up to ZIP_ENTRY_NAME_CHARS + 1 chars into the buffer it is given,
// and m_CurrentName is passed there, so the two limits must agree.
static_assert(CZipReader::MAX_ENTRY_NAME_CHARS == ZIP_ENTRY_NAME_CHARS, "one name limit for every ZIP reader");

#if defined(__x86_64__)
// The CRC-32 of a definition image is checked on every start, and zlib's
// tables took several times as long as folding the bytes 64 at a time with
// carry-less multiplication (bit-reflected, as ZIP's CRC is). The constants
// are the powers of x, modulo the polynomial, that carry a 128-bit lane over
// four lanes and over one, and down to 64 bits; then the polynomial and its
// Barrett quotient for the last reduction to 32 bits.
alignas(16) constexpr uint64_t CRC_FOLD_BY_FOUR[2] = {0x0154442bd4, 0x01c6e41596};
alignas(16) constexpr uint64_t CRC_FOLD_BY_ONE[2] = {0x01751997d0, 0x00ccaa009e};
alignas(16) constexpr uint64_t CRC_FOLD_TO_64[2] = {0x0163cd6124, 0};
alignas(16) constexpr uint64_t CRC_BARRETT[2] = {0x01db710641, 0x01f7011641};

// Lets these functions use the instructions without building the whole file for them, so they may
// run only after CanFoldCrc32 has answered true.
#define SUNDERMOOR_CRC_FOLDING __attribute__((target("pclmul,sse4.1")))

SUNDERMOOR_CRC_FOLDING inline __m128i LoadLane(const uint8_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// The lane carried forward by the distance k holds, added to the next lane.
SUNDERMOOR_CRC_FOLDING inline __m128i FoldLane(__m128i lane, __m128i k, __m128i next)
{
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(lane, k, 0x11), _mm_clmulepi64_si128(lane, k, 0x00)),
                         next);
}

// The running (inverted) CRC state after size bytes, size a multiple of 16
// and at least 64.
SUNDERMOOR_CRC_FOLDING uint32_t FoldCrc32(const uint8_t* bytes, size_t size, uint32_t state)
{
    // The incoming state is mixed into the first four bytes, which is how a CRC carries on from
    // earlier data; the four lanes then cover bytes 0 to 63.
    __m128i x1 = _mm_xor_si128(LoadLane(bytes), _mm_cvtsi32_si128(int(state)));
    __m128i x2 = LoadLane(bytes + 16);
    __m128i x3 = LoadLane(bytes + 32);
    __m128i x4 = LoadLane(bytes + 48);
    bytes += 64;
    size -= 64;
    __m128i k = _mm_load_si128(reinterpret_cast<const __m128i*>(CRC_FOLD_BY_FOUR));
    for (; size >= 64; bytes += 64, size -= 64) {
        x1 = FoldLane(x1, k, LoadLane(bytes));
        x2 = FoldLane(x2, k, LoadLane(bytes + 16));
        x3 = FoldLane(x3, k, LoadLane(bytes + 32));
        x4 = FoldLane(x4, k, LoadLane(bytes + 48));
    }
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(CRC_FOLD_BY_ONE));
    // Joins the lanes in byte order: x1 moves 16 bytes forward onto x2, that result onto x3, then
    // onto x4, leaving one lane.
    x1 = FoldLane(x1, k, x2);
    x1 = FoldLane(x1, k, x3);
    x1 = FoldLane(x1, k, x4);
    for (; size >= 16; bytes += 16, size -= 16) {
        x1 = FoldLane(x1, k, LoadLane(bytes));
    }
    // 128 bits to 64, then Barrett's reduction to 32.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    // k must still hold CRC_FOLD_BY_ONE here: 0x10 multiplies the low half of x1 by the upper
    // constant of that pair.
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, k, 0x10));
    k = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(CRC_FOLD_TO_64));
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x00), _mm_srli_si128(x1, 4));
    k = _mm_load_si128(reinterpret_cast<const __m128i*>(CRC_BARRETT));
    __m128i reduced = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), k, 0x10);
    reduced = _mm_clmulepi64_si128(_mm_and_si128(reduced, low32), k, 0x00);
    return uint32_t(_mm_extract_epi32(_mm_xor_si128(x1, reduced), 1));
}

bool CanFoldCrc32()
{
    static const bool can = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return can;
}
#undef SUNDERMOOR_CRC_FOLDING
#endif

// ZIP's CRC-32 (zlib's crc32) of the bytes.
uint32_t ComputeZipCrc32(const uint8_t* bytes, size_t size)
{
    uint32_t crc = 0;
#if defined(__x86_64__)
    if (size >= 64 && CanFoldCrc32()) {
        const size_t folded = size & ~size_t(15);
        // zlib's CRC is inverted on the way in and out and FoldCrc32 does neither, hence both ~.
        // For 150 bytes folded is 144: 64 fill the lanes, one round of the wide loop takes 64 and
        // one of the narrow loop 16, and crc32_z finishes the last 6.
        crc = ~FoldCrc32(bytes, folded, ~crc);
        bytes += folded;
        size -= folded;
    }
#endif
    return uint32_t(crc32_z(crc, bytes, size));
}

// Labels for memory images opened without a name; nothing is made on disk.
std::string MakeImageLabel()
{
    // Atomic, so readers opened on different threads get different labels: unz1, unz2 and so on.
    static std::atomic<uint32_t> s_NextLabel{1};
    return "unz" + std::to_string(s_NextLabel.fetch_add(1));
}
} // namespace

CZipReader::CZipReader() = default;

CZipReader::CZipReader(const char* path)
{
    OpenFile(path);
}

CZipReader::CZipReader(const char* name, const void* bytes, size_t length)
{
    // Without bytes the name is taken as a path on disk, not as a label.
    if (bytes && length > 0) {
        OpenMemory(name, bytes, length);
    } else {
        OpenFile(name);
    }
}

CZipReader::~CZipReader()
{
    Close();
}

bool CZipReader::OpenFile(const char* path)
{
    CRecursiveLockGuard hold(m_Lock);
    CloseLocked();
    if (!path || !*path) {
        return false;
    }
    m_Archive = OpenZipArchive(path, nullptr, &m_ArchiveBytes);
    if (m_Archive) {
        m_Path = path;
    }
    return m_Archive != nullptr;
}

bool CZipReader::OpenMemory(const char* name, const void* bytes, size_t length)
{
    CRecursiveLockGuard hold(m_Lock);
    CloseLocked();
    m_Path = (name && *name) ? std::string(name) : MakeImageLabel();
    if (!bytes || length == 0) {
        m_Path.clear();
        return false;
    }
    // minizip's stream keeps a pointer to m_Image, not a copy, so the image is held in a member
    // for as long as the archive is open. The bytes themselves stay the caller's and must live
    // that long too.
    m_Image.bytes = static_cast<const uint8_t*>(bytes);
    m_Image.length = length;
    m_Archive = OpenZipArchive(m_Path.c_str(), &m_Image, &m_ArchiveBytes);
    if (!m_Archive) {
        CloseLocked();
    }
    return m_Archive != nullptr;
}

bool CZipReader::IsOpen() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_Archive != nullptr;
}

HRESULT CZipReader::LocateEntry(const char* name)
{
    if (!name || !*name) {
        return S_OK;
    }
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive) {
        return E_FAIL;
    }
    // minizip refuses longer names outright; none can match a stored entry we read.
    if (unzLocateFile(AsUnzipFile(m_Archive), name, ZIP_NAMES_IGNORE_CASE) != UNZ_OK) {
        return E_FAIL;
    }
    return LoadCurrentInfoLocked();
}

HRESULT CZipReader::FirstEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive) {
        return E_FAIL;
    }
    unz_global_info64 global = {};
    if (unzGetGlobalInfo64(AsUnzipFile(m_Archive), &global) != UNZ_OK || global.number_entry == 0 ||
        unzGoToFirstFile(AsUnzipFile(m_Archive)) != UNZ_OK) {
        m_HasCurrent = false;
        m_CurrentName[0] = 0;
        return E_FAIL;
    }
    return LoadCurrentInfoLocked();
}

HRESULT CZipReader::NextEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    // Past the last entry this fails and leaves that entry current, so a loop over the archive
    // ends on E_FAIL with the last name still set.
    if (!m_Archive || !m_HasCurrent || unzGoToNextFile(AsUnzipFile(m_Archive)) != UNZ_OK) {
        return E_FAIL;
    }
    return LoadCurrentInfoLocked();
}

const char* CZipReader::GetCurrentEntryName() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_CurrentName;
}

size_t CZipReader::GetCurrentEntrySize() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_HasCurrent ? size_t(m_CurrentInfo.uncompressedSize) : 0;
}

SZipEntryInfo CZipReader::GetCurrentEntryInfo() const
{
    CRecursiveLockGuard hold(m_Lock);
    return m_HasCurrent ? m_CurrentInfo : SZipEntryInfo();
}

const uint8_t* CZipReader::ReadCurrentEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent) {
        return nullptr;
    }
    if (m_CurrentData) {
        return m_CurrentData;
    }
    auto found = m_Entries.find(m_CurrentName);
    if (found != m_Entries.end()) {
        m_CurrentData = found->second.data.get();
        return m_CurrentData;
    }
    // The padding of 1 puts a zero byte after the data, so a 5-byte text entry gets 6 bytes and
    // can be read as a C string. Null also comes back for an empty entry, and nothing is cached
    // then.
    std::unique_ptr<uint8_t[]> data = ReadCurrentZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_ArchiveBytes,
                                                              1, m_Path.c_str(), m_CurrentName,
                                                              m_Image.bytes ? &m_Image : nullptr);
    if (!data) {
        return nullptr;
    }
    SEntry& entry = m_Entries[m_CurrentName];
    entry.info = m_CurrentInfo;
    entry.data = std::move(data);
    m_CurrentData = entry.data.get();
    return m_CurrentData;
}

const uint8_t* CZipReader::ViewCurrentEntry()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent) {
        return nullptr;
    }
    if (!m_Image.bytes || m_CurrentInfo.method != 0) {
        // Deflated entries, and those of an archive opened from a file, have no plain bytes in
        // memory to point at, so they are read into the cache. The nested call takes m_Lock a
        // second time.
        return ReadCurrentEntry();
    }
    return ViewStoredZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_Image, m_Path.c_str(), m_CurrentName);
}

const uint8_t* CZipReader::ViewCurrentEntryUnchecked()
{
    CRecursiveLockGuard hold(m_Lock);
    if (!m_Archive || !m_HasCurrent || !m_Image.bytes || m_CurrentInfo.method != 0) {
        return nullptr;
    }
    // The sizes and the position in the image are still checked; only the CRC is skipped. The
    // caller passes the bytes and the crc from GetCurrentEntryInfo to IsEntryIntact before using
    // them.
    return ViewStoredZipEntryData(AsUnzipFile(m_Archive), m_CurrentInfo, m_Image, m_Path.c_str(), m_CurrentName,
                                  false);
}

bool CZipReader::IsEntryIntact(const uint8_t* bytes, size_t size, uint32_t crc)
{
    // The CRC-32 of no bytes is 0, so a null view is intact only for an empty entry whose record
    // says 0.
    if (bytes == nullptr) {
        return size == 0 && crc == 0;
    }
    return ComputeZipCrc32(bytes, size) == crc;
}

void CZipReader::Close()
{
    CRecursiveLockGuard hold(m_Lock);
    CloseLocked();
}

void CZipReader::CloseLocked()
{
    m_CurrentData = nullptr;
    m_Entries.clear();
    if (m_Archive) {
        // Closed before m_Image is reset, because the open stream refers to it.
        unzClose(AsUnzipFile(m_Archive));
        m_Archive = nullptr;
    }
    m_Image = SZipMemoryImage();
    m_ArchiveBytes = 0;
    m_HasCurrent = false;
    m_CurrentName[0] = 0;
    m_CurrentInfo = SZipEntryInfo();
    m_Path.clear();
}

HRESULT CZipReader::LoadCurrentInfoLocked()
{
    // Dropped before the new record is read; otherwise ReadCurrentEntry would answer the previous
    // entry's bytes under the new name.
    m_CurrentData = nullptr;
    m_HasCurrent = ReadCurrentZipEntryInfo(AsUnzipFile(m_Archive), m_CurrentName, m_CurrentInfo) != 0;
    if (!m_HasCurrent) {
        DebugMessage("ERROR: CZipReader: cannot read an entry record of '%s'.", m_Path.c_str());
        return E_FAIL;
    }
    return S_OK;
}
