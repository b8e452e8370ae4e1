#include "game/Screens/ScreenTexts.h"

#include "engine/Core/DebugLog.h"

std::string FormatScreenText(const char* what, const char* format, const char* fallback,
                             std::initializer_list<SFormatArg> args)
{
    const char* name = what != nullptr ? what : "screen text";
    if (IsCheckedFormatSafe(format, args.begin(), args.size())) {
        return FormatCheckedText(name, format, fallback, args);
    }
    EchoDebugMessage("WARNING: %s: text '%s' does not match its arguments; the built-in text is used", name,
                     format != nullptr ? format : "(none)");
    // The fallback is ours: formatted with no fallback of its own, so a slip
    // in it gives the empty text rather than a second log line for one fault.
    if (fallback == nullptr || !IsCheckedFormatSafe(fallback, args.begin(), args.size())) {
        return std::string();
    }
    return FormatCheckedText(name, fallback, "", args);
}
