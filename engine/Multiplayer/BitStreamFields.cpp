/*
 * Writes and reads length-prefixed text and byte fields on a bit stream. Both forms of ReadText go
 * through ReadTextBytes, which checks the counts, rewinds a refused field and hands over a
 * zero-terminated buffer; they then take the bytes as they are or convert them from UTF-16. Where
 * WriteText measures the text itself, it cuts it at the same limit the readers accept.
 * CBitStreamPeekHelper works apart from the fields and only saves and restores the read offset.
 */
#include "engine/Multiplayer/BitStreamFields.h"

#include <cstring>
#include <memory>
#include <new>

#include "engine/Core/TextConversion.h"
#include "platform/net/BitStream.h"

namespace
{

// N + 1 never wraps and a hostile length never reaches the allocator: every
// field is also checked against the bytes the stream still holds.
constexpr uint32_t MAX_FIELD_BYTES = CBitStream::MAX_BYTES;

uint32_t UnreadBytes(const CBitStream& stream)
{
    // Rounds down, so 15 unread bits count as one byte and a partial byte never satisfies a length
    // check.
    return stream.GetNumberOfUnreadBits() / 8;
}

// count UTF-16 units, little-endian as the wide strings that wrote them;
// a lone surrogate becomes U+FFFD.
std::string WideBytesToUtf8(const uint8_t* units, uint32_t count)
{
    std::u16string wide(count, u'\0');
    for (uint32_t i = 0; i < count; ++i) {
        // Building each unit from single bytes makes the result independent of host byte order and
        // buffer alignment: 0xE9 0x00 gives 0x00E9. The caller must supply 2 x count bytes.
        wide[i] = char16_t(uint32_t(units[2 * i]) | (uint32_t(units[2 * i + 1]) << 8));
    }
    return Utf16ToUtf8(wide);
}

// Reads a text field's counts and bytes; false (read position back at the
// field's start) when it is empty or refused. isWide: the bytes are UTF-16.
bool ReadTextBytes(CBitStream& stream, std::unique_ptr<uint8_t[]>& bytes, uint32_t& byteLength,
                   uint32_t& characterCount, bool& isWide)
{
    const uint32_t start = stream.GetReadOffset();
    byteLength = 0;
    characterCount = 0;
    if (!stream.Read(byteLength) || !stream.Read(characterCount)) {
        stream.SetReadOffset(start);
        characterCount = 0;
        return false;
    }
    // The two counts stay consumed here, so after an empty text the next field can be read
    // directly.
    if (characterCount == 0) {
        return false;
    }
    // Narrow text has one byte a character, UTF-16 two; anything else is
    // not a text this program can read.
    isWide = characterCount != byteLength;
    const bool fits = byteLength <= MAX_FIELD_BYTES && byteLength <= UnreadBytes(stream);
    // With C = 5, N = 5 is narrow, N = 10 is wide and N = 7 is refused. The product needs 64 bits:
    // in 32 bits C = 0x80000000 would double to 0 and match N = 0.
    if (!fits || (isWide && uint64_t(characterCount) * 2 != byteLength)) {
        stream.SetReadOffset(start);
        characterCount = 0;
        return false;
    }
    // The extra byte and the zeroing parentheses supply the terminator that the buffer form of
    // ReadText passes on to its caller.
    bytes.reset(new (std::nothrow) uint8_t[size_t(byteLength) + 1]());
    if (!bytes || !stream.Read(bytes.get(), byteLength)) {
        stream.SetReadOffset(start);
        characterCount = 0;
        return false;
    }
    return true;
}

} // namespace

void WriteText(CBitStream& stream, const char* text, uint32_t length)
{
    if (text == nullptr) {
        length = 0;
    } else if (length == 0) {
        // Only length 0 asks for measuring; any other length is written as given, so text must
        // hold that many bytes.
        const size_t full = std::strlen(text);
        length = full > MAX_FIELD_BYTES ? MAX_FIELD_BYTES : uint32_t(full);
    }
    // Byte length and character count are equal, which is how the reader recognises narrow text.
    stream.Write(length);
    stream.Write(length);
    if (length != 0) {
        stream.Write(reinterpret_cast<const uint8_t*>(text), length);
    }
}

void WriteText(CBitStream& stream, const std::string& text)
{
    const uint32_t length = text.size() > MAX_FIELD_BYTES ? MAX_FIELD_BYTES : uint32_t(text.size());
    stream.Write(length);
    stream.Write(length);
    if (length != 0) {
        stream.Write(reinterpret_cast<const uint8_t*>(text.data()), length);
    }
}

int ReadText(CBitStream& stream, char** textOut, uint32_t* characterCountOut)
{
    if (textOut != nullptr) {
        *textOut = nullptr;
    }
    if (characterCountOut != nullptr) {
        *characterCountOut = 0;
    }
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t byteLength = 0;
    uint32_t characterCount = 0;
    bool isWide = false;
    if (!ReadTextBytes(stream, bytes, byteLength, characterCount, isWide)) {
        return 0;
    }
    char* text = nullptr;
    if (!isWide) {
        text = reinterpret_cast<char*>(bytes.release());
    } else {
        const std::string converted = WideBytesToUtf8(bytes.get(), characterCount);
        // The size comes from the converted string, because one UTF-16 unit can take up to three
        // UTF-8 bytes. The count reported below stays in UTF-16 units.
        text = new (std::nothrow) char[converted.size() + 1];
        if (text == nullptr) {
            return 0;
        }
        std::memcpy(text, converted.c_str(), converted.size() + 1);
    }
    if (textOut != nullptr) {
        *textOut = text;
    } else {
        // Without a place for the text the field is still consumed and its count still reported.
        delete[] text;
    }
    if (characterCountOut != nullptr) {
        *characterCountOut = characterCount;
    }
    return 1;
}

int ReadText(CBitStream& stream, std::string& textOut)
{
    textOut.clear();
    std::unique_ptr<uint8_t[]> bytes;
    uint32_t byteLength = 0;
    uint32_t characterCount = 0;
    bool isWide = false;
    if (!ReadTextBytes(stream, bytes, byteLength, characterCount, isWide)) {
        return 0;
    }
    if (isWide) {
        textOut = WideBytesToUtf8(bytes.get(), characterCount);
    } else {
        // The explicit length keeps zero bytes inside the text.
        textOut.assign(reinterpret_cast<const char*>(bytes.get()), byteLength);
    }
    return textOut.empty() ? 0 : 1;
}

void WriteBlob(CBitStream& stream, const uint8_t* bytes, uint32_t length)
{
    if (bytes == nullptr || length == 0) {
        stream.Write(uint32_t(0));
        return;
    }
    stream.Write(length);
    stream.Write(bytes, length);
}

int ReadBlob(CBitStream& stream, uint8_t** bytesOut, uint32_t* lengthOut)
{
    if (bytesOut != nullptr) {
        *bytesOut = nullptr;
    }
    if (lengthOut != nullptr) {
        *lengthOut = 0;
    }
    const uint32_t start = stream.GetReadOffset();
    uint32_t length = 0;
    if (!stream.Read(length)) {
        return 0;
    }
    if (lengthOut != nullptr) {
        *lengthOut = length;
    }
    // An empty block is a success with a null buffer, unlike an empty text, for which ReadText
    // returns 0.
    if (length == 0) {
        return 1;
    }
    // A refused block reports no length, so no caller walks a null buffer.
    if (length > MAX_FIELD_BYTES || length > UnreadBytes(stream)) {
        stream.SetReadOffset(start);
        if (lengthOut != nullptr) {
            *lengthOut = 0;
        }
        return 0;
    }
    std::unique_ptr<uint8_t[]> buffer(new (std::nothrow) uint8_t[size_t(length) + 1]);
    if (!buffer || !stream.Read(buffer.get(), length)) {
        stream.SetReadOffset(start);
        if (lengthOut != nullptr) {
            *lengthOut = 0;
        }
        return 0;
    }
    buffer[length] = 0;
    if (bytesOut != nullptr) {
        *bytesOut = buffer.release();
    }
    return 1;
}

CBitStreamPeekHelper::CBitStreamPeekHelper(CBitStream& stream, int* peekFlag)
    : m_SavedReadOffset(stream.GetReadOffset()), m_Stream(stream), m_PeekFlag(peekFlag)
{
}

CBitStreamPeekHelper::~CBitStreamPeekHelper()
{
    // The flag is read now and not at construction, so the caller can decide until the scope ends.
    // Clearing it also stops an outer helper on the same flag from rewinding further.
    if (m_PeekFlag != nullptr && *m_PeekFlag != 0) {
        *m_PeekFlag = 0;
        m_Stream.SetReadOffset(m_SavedReadOffset);
    }
}
