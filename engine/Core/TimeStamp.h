#pragma once

#include <cstdint>
#include <string>

// A calendar date and time of day, field by field, as the local clock gives it.
struct SDateTime
{
    uint16_t year = 0;
    uint16_t month = 0;          // 1..12
    uint16_t dayOfWeek = 0;      // 0 Sunday .. 6 Saturday
    uint16_t day = 0;            // 1..31
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// The local time now.
SDateTime GetLocalDateTime();

// "YYYY-MM-DDThh:mm:ss.ms"; with fileSafe the time's colons become hyphens so
// the stamp can sit in a file name. The milliseconds print with at least two
// digits. True when the text is not empty.
bool FormatTimeStamp(const SDateTime& time, std::string& text, bool fileSafe);
bool FormatCurrentTimeStamp(std::string& text, bool fileSafe);
