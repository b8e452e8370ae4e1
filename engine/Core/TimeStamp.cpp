/*
 * Reads the system clock, splits it into local calendar fields and formats those as a time stamp.
 * FormatCurrentTimeStamp chains the two steps; FormatTimeStamp also takes a time the caller
 * already holds.
 */
#include "engine/Core/TimeStamp.h"

#include "engine/Core/StringUtils.h"

#include <chrono>
#include <ctime>

SDateTime GetLocalDateTime()
{
    // Seconds and milliseconds both derive from this one reading, so no second can turn over
    // between them.
    const std::chrono::system_clock::time_point now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const int64_t millisecondsSinceEpoch =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::tm local{};
    SDateTime result;
    // localtime_r: the plain form shares one buffer between all threads.
    if (!localtime_r(&seconds, &local)) {
        // A failed conversion gives the all-zero date, which month 0 tells apart from a real one.
        return result;
    }
    result.year = uint16_t(local.tm_year + 1900);
    result.month = uint16_t(local.tm_mon + 1);
    result.dayOfWeek = uint16_t(local.tm_wday);
    result.day = uint16_t(local.tm_mday);
    result.hour = uint16_t(local.tm_hour);
    result.minute = uint16_t(local.tm_min);
    result.second = uint16_t(local.tm_sec);
    // The remainder is negative for a clock before 1970; adding 1000 brings it back into 0..999,
    // so -1 becomes 999.
    result.milliseconds = uint16_t(((millisecondsSinceEpoch % 1000) + 1000) % 1000);
    return result;
}

bool FormatTimeStamp(const SDateTime& time, std::string& text, bool fileSafe)
{
    const char* format =
        fileSafe ? "%04d-%02d-%02dT%02d-%02d-%02d.%02d" : "%04d-%02d-%02dT%02d:%02d:%02d.%02d";
    FormatString(text, format, int(time.year), int(time.month), int(time.day), int(time.hour),
                 int(time.minute), int(time.second), int(time.milliseconds));
    return !text.empty();
}

bool FormatCurrentTimeStamp(std::string& text, bool fileSafe)
{
    return FormatTimeStamp(GetLocalDateTime(), text, fileSafe);
}
