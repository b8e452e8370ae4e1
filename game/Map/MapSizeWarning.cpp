#include "game/Map/MapSizeWarning.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"

#include <cstring>

namespace
{
const char* const BUILT_IN_FORMAT = "The map is %d x %d. Maps larger than %d x %d may play slowly.";
constexpr int MAX_CONVERSIONS = 4;

// Walks the format; with normalized set, writes it with every length
// modifier dropped, so each conversion takes an int. False when unsafe.
bool CheckMapSizeFormat(const char* format, std::string* normalized)
{
    if (format == nullptr) {
        return false;
    }
    int conversions = 0;
    for (const char* at = format; *at != '\0'; ++at) {
        if (*at != '%') {
            if (normalized != nullptr) {
                *normalized += *at;
            }
            continue;
        }
        ++at;
        if (*at == '%') {
            if (normalized != nullptr) {
                *normalized += "%%";
            }
            continue;
        }
        std::string conversion = "%";
        while (*at != '\0' && std::strchr("-+ #0", *at) != nullptr) {
            conversion += *at++;
        }
        while (*at >= '0' && *at <= '9') {
            conversion += *at++;
        }
        if (*at == '.') {
            conversion += *at++;
            while (*at >= '0' && *at <= '9') {
                conversion += *at++;
            }
        }
        if (*at == 'h' || *at == 'l') {
            const char length = *at++;
            if (*at == length) {
                ++at;
            }
        }
        if (*at == '\0' || std::strchr("diuxXo", *at) == nullptr || ++conversions > MAX_CONVERSIONS) {
            return false;
        }
        conversion += *at;
        if (normalized != nullptr) {
            *normalized += conversion;
        }
    }
    return true;
}
} // namespace

bool IsMapSizeAboveWarningLimit(int32_t width, int32_t height)
{
    return width > MAP_SIZE_WARNING_WIDTH || height > MAP_SIZE_WARNING_HEIGHT;
}

bool IsMapSizeFormatSafe(const char* format)
{
    return CheckMapSizeFormat(format, nullptr);
}

std::string FormatMapSizeWarning(const char* format, int32_t width, int32_t height)
{
    std::string normalized;
    if (!CheckMapSizeFormat(format, &normalized)) {
        EchoDebugMessage("WARNING: the map size text '%s' does not fit its four numbers; the built-in text is used",
                         format != nullptr ? format : "(none)");
        normalized = BUILT_IN_FORMAT;
    }
    std::string text;
    FormatString(text, normalized.c_str(), int(width), int(height), int(MAP_SIZE_WARNING_WIDTH),
                 int(MAP_SIZE_WARNING_HEIGHT));
    return text;
}
