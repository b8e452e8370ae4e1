#include "game/Screens/ScreenTexts.h"

#include "engine/Core/DebugLog.h"

#include <mutex>
#include <set>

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

std::string FormatScreenTextOrBare(const char* what, const char* format, std::initializer_list<SFormatArg> args)
{
    if (format == nullptr) {
        return std::string();
    }
    const char* name = what != nullptr ? what : "screen text";
    if (IsCheckedFormatSafe(format, args.begin(), args.size())) {
        return FormatCheckedText(name, format, "", args);
    }
    static std::mutex s_WarnedLock;
    static std::set<std::string> s_Warned;   // guarded by s_WarnedLock
    bool first = false;
    {
        std::lock_guard<std::mutex> hold(s_WarnedLock);
        first = s_Warned.insert(std::string(name) + '\n' + format).second;
    }
    if (first) {
        EchoDebugMessage("WARNING: %s: text '%s' does not match its arguments; it is shown as it stands", name,
                         format);
    }
    return format;
}
