/*
 * Gathers what one line of the saved-games list shows by reading small entries out of the save's
 * ZIP archive, once, while the object is being constructed. The constructor stores the texts it is
 * given and calls ReadEntries, which opens the archive, looks up the stream, the description and
 * the time in turn, and closes it. Each lookup stands on its own, so a missing or malformed entry
 * doesn't keep the others from being read.
 */
#include "game/Shell/GameSaveListItem.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/TextConversion.h"
#include "engine/Core/ZipReader.h"

#include <cstddef>
#include <string_view>

namespace
{
constexpr size_t DESCRIPTION_WORD_BYTES = 4;

// Builds the value lowest byte first, so neither the host's byte order nor the alignment of the
// pointer matters: the bytes 2C 01 00 00 give 300. The caller must have checked that four bytes
// are there.
int32_t DecodeSaveInfoWord(const uint8_t* in)
{
    return int32_t(uint32_t(in[0]) | uint32_t(in[1]) << 8 | uint32_t(in[2]) << 16 | uint32_t(in[3]) << 24);
}

// The text of a "Description.txt" of bytes entry bytes: its form word, its
// length and the text, the length counted in characters of the form. False
// when the length passes the entry's end, which a hand-edited or cut file
// can do; an unknown form is an empty text.
bool DecodeSaveDescription(const uint8_t* entry, size_t bytes, std::string& text)
{
    text.clear();
    if (bytes < 2 * DESCRIPTION_WORD_BYTES) {
        return false;
    }
    const int32_t form = DecodeSaveInfoWord(entry);
    const int32_t length = DecodeSaveInfoWord(entry + DESCRIPTION_WORD_BYTES);
    const uint8_t* chars = entry + 2 * DESCRIPTION_WORD_BYTES;
    const size_t room = bytes - 2 * DESCRIPTION_WORD_BYTES;
    // Refused for every form, including an unknown one, which would otherwise count as a success
    // with an empty text.
    if (length < 0) {
        return false;
    }
    if (form == CGameSaveListItem::DESCRIPTION_NARROW) {
        if (size_t(length) > room) {
            return false;
        }
        text.assign(reinterpret_cast<const char*>(chars), size_t(length));
    } else if (form == CGameSaveListItem::DESCRIPTION_WIDE) {
        // Halving the room instead of doubling the length keeps a huge length from wrapping
        // around. With 11 bytes left, at most 5 characters pass.
        if (size_t(length) > room / 2) {
            return false;
        }
        std::u16string wide(size_t(length), u'\0');
        for (size_t i = 0; i < wide.size(); ++i) {
            wide[i] = char16_t(chars[2 * i] | chars[2 * i + 1] << 8);
        }
        text = Utf16ToUtf8(wide);
    }
    return true;
}
} // namespace

CGameSaveListItem::CGameSaveListItem(const char* name, const char* path)
    : m_Name(name != nullptr ? name : ""), m_Path(path != nullptr ? path : ""), m_Picture(PICTURE)
{
    ReadEntries();
}

void CGameSaveListItem::ReadEntries()
{
    CZipReader reader;
    if (!reader.OpenFile(m_Path.c_str())) {
        return;
    }
    // Only the presence of the stream entry counts; its contents are not read here.
    m_IsArchive = SUCCEEDED(reader.LocateEntry(CSaveArchive::STREAM_ENTRY));
    if (SUCCEEDED(reader.LocateEntry(CSaveArchive::DESCRIPTION_ENTRY))) {
        const uint8_t* entry = reader.ReadCurrentEntry();
        const size_t bytes = entry != nullptr ? reader.GetCurrentEntrySize() : 0;
        if (entry != nullptr && !DecodeSaveDescription(entry, bytes, m_Description)) {
            DebugMessage("WARNING: CGameSaveListItem: \"%s\" of %s is malformed; no description shown",
                         CSaveArchive::DESCRIPTION_ENTRY, m_Path.c_str());
        }
    }
    if (SUCCEEDED(reader.LocateEntry(CSaveArchive::TIME_IN_GAME_ENTRY))) {
        const uint8_t* entry = reader.ReadCurrentEntry();
        // All three words, 12 bytes, must be present. A shorter entry is skipped as a whole, so
        // the hours never appear without their minutes and seconds.
        if (entry != nullptr && reader.GetCurrentEntrySize() >= 3 * DESCRIPTION_WORD_BYTES) {
            m_Hours = DecodeSaveInfoWord(entry);
            m_Minutes = DecodeSaveInfoWord(entry + DESCRIPTION_WORD_BYTES);
            m_Seconds = DecodeSaveInfoWord(entry + 2 * DESCRIPTION_WORD_BYTES);
        }
    }
    reader.Close();
}
