#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

// printf-style formatting of texts that come from data (string tables,
// definitions, translations), which must never reach the C library's
// formatter unchecked: a "%s" where a number is passed reads a wild pointer.
// A format is accepted only when its conversions, in order, take the kinds
// of the arguments given; every conversion is then formatted on its own with
// the argument's real type, so a length modifier in the text ("%ld", "%hhd")
// can never change what is read.
//
// Accepted conversions: d i u x X o for integers (flags "-+ #0", a field
// width and a precision in digits, an h, hh, l or ll length, which is
// ignored); f F e E g G for floating point (an l length is ignored); s for
// texts (no length). "%%" is a literal percent. A format may use fewer
// conversions than there are arguments, never more. '*', '$', any other
// conversion or length, and a lone '%' at the end make it unsafe.
//
// Threads: free functions; any thread.

enum EFormatArgKind : uint8_t
{
    FORMAT_ARG_INT,
    FORMAT_ARG_FLOAT,
    FORMAT_ARG_TEXT,
};

// One argument: its kind and its value.
struct SFormatArg
{
    EFormatArgKind kind;
    int64_t intValue = 0;
    double floatValue = 0.0;
    const char* textValue = nullptr;   // borrowed; null prints as empty

    static SFormatArg Int(int64_t value) { return {FORMAT_ARG_INT, value, 0.0, nullptr}; }
    static SFormatArg Float(double value) { return {FORMAT_ARG_FLOAT, 0, value, nullptr}; }
    static SFormatArg Text(const char* value) { return {FORMAT_ARG_TEXT, 0, 0.0, value}; }
};

// True when every conversion of the format takes the argument of its
// position (see above). A null format is unsafe.
bool IsCheckedFormatSafe(const char* format, const SFormatArg* args, size_t count);

// The formatted text. When the format is unsafe, "ERROR: <what>: text '...'
// does not match its arguments" is logged and the fallback (our own text)
// is formatted instead; a fallback that is unsafe too gives the empty text.
// what names the text in the log line ("map size warning").
std::string FormatCheckedText(const char* what, const char* format, const char* fallback,
                              std::initializer_list<SFormatArg> args);
