#pragma once

#include <cstdint>
#include <string>

// The warning shown when a new game starts on a map larger than the size the
// game is tuned for. Its text comes from a string table ("MapSize" of
// "Warnings") and is a printf format that receives the map's width and
// height and the two limits, so a translated text is checked before it is
// used as a format.
//
// Threads: free functions; any thread.

constexpr int32_t MAP_SIZE_WARNING_WIDTH = 12;
constexpr int32_t MAP_SIZE_WARNING_HEIGHT = 8;

// True when the map is above either limit.
bool IsMapSizeAboveWarningLimit(int32_t width, int32_t height);

// True when every conversion of the format can take one of the four integer
// arguments (the rules of CheckedFormat.h): at most four conversions, each
// an integer one.
bool IsMapSizeFormatSafe(const char* format);

// The warning text. An unsafe format is replaced by the built-in text, with
// an "ERROR: " line naming it.
std::string FormatMapSizeWarning(const char* format, int32_t width, int32_t height);
