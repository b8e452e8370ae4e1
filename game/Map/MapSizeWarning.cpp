/*
 * Compares a map's size with the two limits and builds the warning text through the checked
 * formatter, with four integer arguments in the order width, height, width limit, height limit.
 */
#include "game/Map/MapSizeWarning.h"

#include "engine/Core/CheckedFormat.h"

namespace
{
const char* const MAP_SIZE_BUILT_IN_FORMAT = "The map is %d x %d. Maps larger than %d x %d may play slowly.";
} // namespace

bool IsMapSizeAboveWarningLimit(int32_t width, int32_t height)
{
    // Strictly greater: 12 x 8 gives no warning, 13 x 8 or 12 x 9 does.
    return width > MAP_SIZE_WARNING_WIDTH || height > MAP_SIZE_WARNING_HEIGHT;
}

bool IsMapSizeFormatSafe(const char* format)
{
    const SFormatArg numbers[] = {SFormatArg::Int(0), SFormatArg::Int(0), SFormatArg::Int(0), SFormatArg::Int(0)};
    return IsCheckedFormatSafe(format, numbers, 4);
}

std::string FormatMapSizeWarning(const char* format, int32_t width, int32_t height)
{
    return FormatCheckedText("map size warning", format, MAP_SIZE_BUILT_IN_FORMAT,
                             {SFormatArg::Int(width), SFormatArg::Int(height),
                              SFormatArg::Int(MAP_SIZE_WARNING_WIDTH), SFormatArg::Int(MAP_SIZE_WARNING_HEIGHT)});
}
