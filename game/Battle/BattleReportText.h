#pragma once

#include "engine/Core/CheckedFormat.h"

#include <initializer_list>
#include <string>

class CTacticalUnit;

// The lines a tactical unit writes to its combat log: the string table's
// entry formatted through the checked formatter, or our own fallback text
// when the entry is missing or does not take the arguments.
//
// Threads: game thread only.
std::string FormatBattleReportText(const char* table, const char* key, const char* fallback,
                                   std::initializer_list<SFormatArg> args);

// The same as one line of the log: the text and a line break.
std::string FormatBattleReportLine(const char* table, const char* key, const char* fallback,
                                   std::initializer_list<SFormatArg> args);

// The name the battle report uses for the unit: its world unit's name, else
// its own; "" for null.
const char* GetBattleReportName(const CTacticalUnit* unit);
