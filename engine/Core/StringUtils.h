#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Text helpers the whole program shares: printf-style formatting into
// strings, number formatting, case changes, character tests, the clean-up of
// string-table entries and token replacement. Strings hold UTF-8; "wide"
// strings hold UTF-16 in char16_t.
//
// Threads: every function may run on any thread; the unique-suffix counter
// is atomic.

// Formats into text; answers the formatted length + 1, or 0 for a null format
// or a format the C library rejects (text then stays unchanged). Short
// results (under 2500 bytes) are formatted without touching the heap. Each
// answer is reported to the basic profiler's formatting statistics.
int FormatString(std::string& text, const char* format, ...) __attribute__((format(printf, 2, 3)));
int FormatStringV(std::string& text, const char* format, va_list args);

// A null text empties the string.
void AssignCString(std::string& text, const char* source);
void AssignWideCString(std::u16string& text, const char16_t* source);
// Assigns only a non-null, non-empty source; a length of 0 or less means the
// whole source, and a longer length stops at the source's terminating zero.
void AssignIfNotEmpty(std::string& text, const char* source, int length);

// Decimals below 0 print "%g" ("%+g" with the plus flag). Otherwise the value
// prints in fixed notation with the given decimals, or with none when its
// fraction is below 10^-(decimals + 1), so 2.00004 at 2 decimals is "2" and
// 2.5 is "2.50". Always with a decimal point, whatever the locale.
void FormatNumber(std::string& text, float value, int decimals, bool plus);
// Rounds with RoundToDecimals, then prints with the decimals when a fraction
// is left, else as a whole number.
std::string& FormatRoundedNumber(double value, int decimals, std::string& text);

// Appends "_<counter>-<serial>" from the low 32 bits of the performance
// counter and a program-wide running number. 0 when there is no counter.
int AppendUniqueSuffix(std::string& text);

// Each byte through the C library's case mapping of the current locale.
void ToUpperInPlace(std::string& text);
void ToLowerInPlace(std::string& text);
std::string& ToLowerCopy(std::string& result, const std::string& text);

// Tab, line feed, carriage return, blank and the zero character.
bool IsBlankOrEnd(char c);
// Whether the text-entry control accepts a typed character code: printable
// ASCII (32..126) and printable Latin-1 (160..255); never below 32, never
// above 255.
bool IsPrintableChar(int code);

// Cleans a string-table entry: collapses blank runs (one or two blanks give a
// blank, three or more a tab), decodes the escapes \n, \r and \t (an escape
// takes the place of one blank just before it; blanks after \n and \r are
// dropped), trims blanks before line feeds. The first character is copied as
// it stands. Reads at most sourceLength bytes and stops at a zero byte; the
// result never outgrows the source, so the destination may be the source
// itself. The destination always ends with a zero: a result that does not
// fit in destinationSize bytes is cut. writtenLength (may be null) receives
// the bytes written before the zero. A null source gives an empty text.
void UnescapeText(const char* source, char* destination, size_t sourceLength, size_t destinationSize,
                  size_t* writtenLength);
std::string UnescapeText(std::string_view source);

// Replaces every occurrence of each key by its value: the keys of the list
// (those the map holds) in list order, or without a list every entry in map
// order. The search resumes after the inserted value, so a value holding its
// own key is not expanded again. Empty keys are skipped.
void ReplaceTokens(std::string& text, const std::map<std::string, std::string>& tokens,
                   const std::vector<std::string>* keys = nullptr);
