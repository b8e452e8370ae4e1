#pragma once

#include "engine/Core/CheckedFormat.h"

#include <initializer_list>
#include <string>

// Texts of string tables that the screens use as printf formats. A table is
// data: a translator's "%s" where the screen passes a number must never reach
// the C library's formatter. A text that does not take the screen's
// arguments is reported once as a WARNING (the screen goes on with its
// built-in text) and the fallback, our own format, is used.
//
// Threads: free functions; any thread.

// The format, checked against args (engine/Core/CheckedFormat.h). When it does
// not match, "WARNING: <what>: text '<format>' does not match its arguments;
// the built-in text is used" is logged and the fallback is formatted instead
// (an unsafe fallback, our mistake, gives the empty text). A null format is
// taken as one that does not match. what names the text in the log line
// ("CMainGameWnd: GlobalResource_Gold_Tooltip").
std::string FormatScreenText(const char* what, const char* format, const char* fallback,
                             std::initializer_list<SFormatArg> args);

// The format checked against args the same way; a text that does not match
// is reported once for what ("WARNING: <what>: text '<format>' does not
// match its arguments; it is shown as it stands", the first time only) and
// shown bare, as the table has it, on every call. A null format gives the
// empty text. For table texts a screen refreshes many times a second.
std::string FormatScreenTextOrBare(const char* what, const char* format, std::initializer_list<SFormatArg> args);
