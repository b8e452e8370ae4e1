#pragma once

#include <string>
#include <string_view>

// Conversion between UTF-8 (every narrow text) and UTF-16 (the wide texts of
// string tables, the clipboard and 16-bit file formats), and plain copies of
// text into new buffers. Malformed input never fails a conversion: each bad
// UTF-8 byte and each unpaired surrogate becomes U+FFFD.
//
// Buffers returned or stored by these functions are new[] arrays, zero-filled
// past the text: the caller frees them with delete[].
//
// Counts: the *Buffer functions, WideToString and BytesToWide take a count of
// units where a negative count means "up to the terminating zero" and 0 means
// empty; Utf8ToWideCopy, CopyTextBuffer and CopyMultiByteBuffer take 0 for
// "the whole text".

std::string Utf16ToUtf8(std::u16string_view wide);
// Appends one code point; one beyond U+10FFFF becomes U+FFFD.
void AppendUtf8(std::string& out, char32_t code);
std::u16string Utf8ToUtf16(std::string_view text);

// Frees the buffer already in the slot, then stores a new one. An empty or
// null input gives a one-byte empty buffer. Otherwise the buffer has room for
// the larger of the converted length and count, plus a zero, and *length
// (may be null) is that room minus one. 0 only for a null slot.
int WideToUtf8Buffer(const char16_t* text, int count, char** buffer, int* length);
int Utf8ToWideBuffer(const char* text, int count, char16_t** buffer, int* length);

// A new zero-terminated wide copy, or null for a null text; *length (may be
// null) receives the converted length.
char16_t* Utf8ToWideCopy(const char* text, int count, int* length);

// 1 on success; 0 for a null text, which leaves the result empty.
int StringToWide(const std::string& text, std::u16string& wide);
int WideToString(const char16_t* text, int count, std::string& result);
int CStringToWide(const char* text, std::u16string& wide);
int BytesToWide(const char* bytes, int count, std::u16string& wide);

// A null or empty source empties the result.
void AssignWideToString(std::string& text, const char16_t* wide);
void AssignStringToWide(std::u16string& wide, const char* text);

// count bytes copied as they are (zeros included) into a new buffer with a
// zero after them; null for a null text. *length (may be null) gets the count.
char* CopyTextBuffer(const char* text, int count, int* length);
// At most count bytes, stopping at a zero and never splitting a UTF-8
// sequence; the buffer holds count + 1 bytes. Null for a null text.
char* CopyMultiByteBuffer(const char* text, int count);
