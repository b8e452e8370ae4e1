/*
 * Converts text between UTF-8 and UTF-16 one code point at a time and copies it into strings or
 * new[] buffers. DecodeUtf8 checks and reads a sequence and AppendUtf16 writes it; in the other
 * direction Utf16ToUtf8 joins surrogate pairs and AppendUtf8 writes the bytes. The remaining
 * conversion functions are wrappers that differ in how they treat null, how they read a count and
 * who owns the result. No state is shared between calls.
 */
#include "engine/Core/TextConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
constexpr char32_t REPLACEMENT_CHAR = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out += char16_t(code);
        return;
    }
    // Above U+FFFF the code is split into a surrogate pair: U+1F600 leaves 0xF600, whose upper
    // bits 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00. The code must not exceed
    // U+10FFFF; DecodeUtf8 sees to that.
    code -= 0x10000;
    out += char16_t(0xD800 + (code >> 10));
    out += char16_t(0xDC00 + (code & 0x3FF));
}

// The length a lead byte announces; 1 for a byte that cannot lead.
size_t Utf8SequenceLength(unsigned char lead)
{
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}

// The length of the UTF-8 sequence that starts at text[0] when it is well
// formed (shortest form, no surrogates, at most U+10FFFF), else 0.
size_t DecodeUtf8(const unsigned char* text, size_t available, char32_t& code)
{
    // At least one byte must be available. When the answer is 0, code may hold a partial value and
    // must not be used.
    const unsigned char lead = text[0];
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    size_t length = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        // The smallest code that needs this length. Without it, the two bytes C0 80 would pass as
        // a long spelling of zero.
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        minimum = 0x10000;
    } else {
        return 0;
    }
    // Tested before the loop so that no continuation byte is read beyond the available ones.
    if (length > available) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (text[i] & 0x3F);
    }
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

size_t WideLength(const char16_t* text)
{
    size_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return length;
}

size_t ResolveCount(const char* text, int count)
{
    // A negative count needs a terminated text; with any other count no terminator is looked for.
    return count < 0 ? std::strlen(text) : size_t(count);
}

size_t ResolveCount(const char16_t* text, int count)
{
    return count < 0 ? WideLength(text) : size_t(count);
}

template <typename T>
T* NewZeroedBuffer(size_t units)
{
    // The empty parentheses zero every element. Callers ask for one unit more than the text, and
    // that unit becomes the terminator.
    return new T[units]();
}
} // namespace

void AppendUtf8(std::string& out, char32_t code)
{
    if (code > 0x10FFFF) {
        code = REPLACEMENT_CHAR;
    }
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        // The lead byte takes the top bits and each following byte six more: U+00E9 becomes C3 A9.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

std::string Utf16ToUtf8(std::u16string_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const char16_t unit = wide[i];
        // The pair test must come first, because the next branch treats any surrogate that reaches
        // it as unpaired. A high surrogate in last place fails the size test and ends up there.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 &&
            wide[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200, which is U+1F600.
            AppendUtf8(out, 0x10000 + ((char32_t(unit) - 0xD800) << 10) + (char32_t(wide[i + 1]) - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit <= 0xDFFF) {
            AppendUtf8(out, REPLACEMENT_CHAR);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for the whole result: one to three bytes become one unit, four bytes become two, and
    // a bad byte becomes one.
    out.reserve(text.size());
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t used = DecodeUtf8(bytes + i, text.size() - i, code);
        if (used == 0) {
            AppendUtf16(out, REPLACEMENT_CHAR);
            // Only one byte is skipped, so decoding picks up again at the next valid lead: E2 82
            // 41 gives two replacement characters and then "A".
            ++i;
            continue;
        }
        AppendUtf16(out, code);
        i += used;
    }
    return out;
}

int WideToUtf8Buffer(const char16_t* text, int count, char** buffer, int* length)
{
    if (!buffer) {
        return 0;
    }
    // The slot must hold null or a new[] array. It is freed before text is read, so text must not
    // point into the old buffer.
    delete[] *buffer;
    *buffer = nullptr;
    const size_t units = text ? ResolveCount(text, count) : 0;
    const std::string converted = Utf16ToUtf8(std::u16string_view(text ? text : u"", units));
    // The converted text has at least one byte per input unit, so it sets the size here.
    const size_t room = units == 0 ? 0 : std::max(converted.size(), units);
    *buffer = NewZeroedBuffer<char>(room + 1);
    std::memcpy(*buffer, converted.data(), converted.size());
    if (length) {
        *length = int(room);
    }
    return 1;
}

int Utf8ToWideBuffer(const char* text, int count, char16_t** buffer, int* length)
{
    if (!buffer) {
        return 0;
    }
    delete[] *buffer;
    *buffer = nullptr;
    const size_t bytes = text ? ResolveCount(text, count) : 0;
    const std::u16string converted = Utf8ToUtf16(std::string_view(text ? text : "", bytes));
    // Here the byte count sets the size. The two bytes of U+00E9 convert to one unit, yet *length
    // becomes 2 and the spare unit stays zero.
    const size_t room = bytes == 0 ? 0 : std::max(converted.size(), bytes);
    *buffer = NewZeroedBuffer<char16_t>(room + 1);
    std::copy(converted.begin(), converted.end(), *buffer);
    if (length) {
        *length = int(room);
    }
    return 1;
}

char16_t* Utf8ToWideCopy(const char* text, int count, int* length)
{
    if (!text) {
        if (length) {
            *length = 0;
        }
        return nullptr;
    }
    // A positive count is taken as it is: that many bytes must be readable, and zeros among them
    // are converted too.
    const size_t bytes = count <= 0 ? std::strlen(text) : size_t(count);
    const std::u16string converted = Utf8ToUtf16(std::string_view(text, bytes));
    char16_t* copy = NewZeroedBuffer<char16_t>(converted.size() + 1);
    std::copy(converted.begin(), converted.end(), copy);
    // The exact converted length, unlike Utf8ToWideBuffer, which reports the room.
    if (length) {
        *length = int(converted.size());
    }
    return copy;
}

int StringToWide(const std::string& text, std::u16string& wide)
{
    // The string's own size is used, so embedded zeros are converted; CStringToWide stops at the
    // first one.
    wide = Utf8ToUtf16(text);
    return 1;
}

int WideToString(const char16_t* text, int count, std::string& result)
{
    if (!text) {
        result.clear();
        return 0;
    }
    result = Utf16ToUtf8(std::u16string_view(text, ResolveCount(text, count)));
    return 1;
}

int CStringToWide(const char* text, std::u16string& wide)
{
    if (!text) {
        wide.clear();
        return 0;
    }
    wide = Utf8ToUtf16(text);
    return 1;
}

int BytesToWide(const char* bytes, int count, std::u16string& wide)
{
    if (!bytes) {
        wide.clear();
        return 0;
    }
    wide = Utf8ToUtf16(std::string_view(bytes, ResolveCount(bytes, count)));
    return 1;
}

void AssignWideToString(std::string& text, const char16_t* wide)
{
    if (!wide || wide[0] == 0) {
        text.clear();
        return;
    }
    text = Utf16ToUtf8(wide);
}

void AssignStringToWide(std::u16string& wide, const char* text)
{
    if (!text || text[0] == 0) {
        wide.clear();
        return;
    }
    wide = Utf8ToUtf16(text);
}

char* CopyTextBuffer(const char* text, int count, int* length)
{
    if (!text) {
        if (length) {
            *length = 0;
        }
        return nullptr;
    }
    const size_t bytes = count <= 0 ? std::strlen(text) : size_t(count);
    char* copy = NewZeroedBuffer<char>(bytes + 1);
    // Copies by count, not by content, so a positive count must not exceed the readable bytes.
    std::memcpy(copy, text, bytes);
    if (length) {
        *length = int(bytes);
    }
    return copy;
}

char* CopyMultiByteBuffer(const char* text, int count)
{
    if (!text) {
        return nullptr;
    }
    const size_t limit = count <= 0 ? std::strlen(text) : size_t(count);
    char* copy = NewZeroedBuffer<char>(limit + 1);
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // The text may end before the limit; the buffer keeps its full size and the rest stays zero.
    const size_t available = strnlen(text, limit);
    size_t i = 0;
    while (i < available) {
        // A sequence cut by the limit is left out whole; a malformed byte is
        // copied alone.
        if (Utf8SequenceLength(bytes[i]) > available - i) {
            break;
        }
        char32_t code = 0;
        // At least 1, so that a malformed byte still moves the loop forward.
        const size_t used = std::max<size_t>(DecodeUtf8(bytes + i, available - i, code), 1);
        std::memcpy(copy + i, text + i, used);
        i += used;
    }
    return copy;
}
