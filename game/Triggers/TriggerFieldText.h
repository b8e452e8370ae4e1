#pragma once

#include <cstdint>
#include <string>

// The comma-separated values of trigger and restriction fields ("x,y",
// "id,value", "name,value"). At most 255 characters of the text are read,
// as the trigger file's writer never writes longer values.

// Stores the leading number of each of the first two parts; an output whose
// part is missing keeps the value it had. Null text changes nothing.
void ParseTriggerIntPair(const char* text, int32_t& first, int32_t& second);
// The text before the first comma and the number after it (0 when missing).
void ParseTriggerNameValue(const char* text, std::string& name, int32_t& value);
// "%ld" of an int32, the form every integer field is written in.
std::string FormatTriggerInt(int32_t value);
// Field names of trigger files are compared without regard to letter case.
bool IsTriggerFieldName(const char* name, const char* expected);
