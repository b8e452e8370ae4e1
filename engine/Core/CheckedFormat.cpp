/*
 * Formats texts through one walk that checks and prints at once. Each conversion is rebuilt from
 * its flags, width and precision, matched against the kind of the next argument, and handed to
 * FormatString by itself with a value of the right type. Without an output string the same walk
 * only checks, so the check and the formatting cannot disagree about which texts are accepted.
 */
#include "engine/Core/CheckedFormat.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"

#include <cstring>

namespace
{
// Walks the format. With out set, appends the formatted text. False as soon
// as a conversion is malformed or does not take its argument.
bool WalkCheckedFormat(const char* format, const SFormatArg* args, size_t count, std::string* out)
{
    if (format == nullptr) {
        return false;
    }
    size_t used = 0;
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            if (out != nullptr) {
                *out += *at;
            }
            continue;
        }
        ++at;
        if (*at == '%') {
            if (out != nullptr) {
                *out += '%';
            }
            continue;
        }
        // The conversion as the C library will see it, without a length.
        std::string spec = "%";
        // The test for the end comes first because strchr also finds the terminating null, and the
        // loop would then run past the text.
        while (*at != '\0' && std::strchr("-+ #0", *at) != nullptr) {
            spec += *at++;
        }
        while (*at >= '0' && *at <= '9') {
            spec += *at++;
        }
        if (*at == '.') {
            spec += *at++;
            while (*at >= '0' && *at <= '9') {
                spec += *at++;
            }
        }
        int lengthChars = 0;
        char length = '\0';
        if (*at == 'h' || *at == 'l') {
            length = *at++;
            lengthChars = 1;
            if (*at == length) {
                ++at;
                lengthChars = 2;
            }
        }
        // A text that ends inside a conversion, such as "50%", stops here, before the loop's own
        // step could move past the terminator.
        if (*at == '\0' || used >= count) {
            return false;
        }
        const char conversion = *at;
        const SFormatArg& arg = args[used++];
        std::string piece;
        if (std::strchr("diuxXo", conversion) != nullptr) {
            if (arg.kind != FORMAT_ARG_INT) {
                return false;
            }
            if (out != nullptr) {
                // "%5hhd" becomes "%5lld", so 300 prints in full rather than cut to a char.
                const std::string full = spec + "ll" + conversion;
                FormatString(piece, full.c_str(), static_cast<long long>(arg.intValue));
            }
        } else if (std::strchr("fFeEgG", conversion) != nullptr) {
            if (arg.kind != FORMAT_ARG_FLOAT || length == 'h' || lengthChars > 1) {
                return false;
            }
            if (out != nullptr) {
                const std::string full = spec + conversion;
                FormatString(piece, full.c_str(), arg.floatValue);
            }
        } else if (conversion == 's') {
            if (arg.kind != FORMAT_ARG_TEXT || lengthChars != 0) {
                return false;
            }
            if (out != nullptr) {
                const std::string full = spec + 's';
                FormatString(piece, full.c_str(), arg.textValue != nullptr ? arg.textValue : "");
            }
        } else {
            // Reached by '*' and '$' too, since neither is consumed above, and by the second
            // letter of a mixed length such as "hl".
            return false;
        }
        if (out != nullptr) {
            *out += piece;
        }
    }
    return true;
}
} // namespace

bool IsCheckedFormatSafe(const char* format, const SFormatArg* args, size_t count)
{
    return WalkCheckedFormat(format, args, count, nullptr);
}

std::string FormatCheckedText(const char* what, const char* format, const char* fallback,
                              std::initializer_list<SFormatArg> args)
{
    std::string text;
    if (WalkCheckedFormat(format, args.begin(), args.size(), &text)) {
        return text;
    }
    EchoDebugMessage("ERROR: %s: text '%s' does not match its arguments; the built-in text is used",
                     what != nullptr ? what : "formatted text", format != nullptr ? format : "(none)");
    // A failed walk leaves what it had already appended: "Size %d of %s" given one integer 7 stops
    // with "Size 7 of " in the text.
    text.clear();
    if (!WalkCheckedFormat(fallback, args.begin(), args.size(), &text)) {
        text.clear();
    }
    return text;
}
