#pragma once

#include "engine/Core/CheckedFormat.h"

#include <initializer_list>
#include <string>

class CTacticalUnit;
struct SDamageResult;

// The string tables of the battle's words.
constexpr const char* BATTLE_REPORT_TABLE = "BattleReport";
constexpr const char* BATTLE_DAMAGE_RESULT_TABLE = "DamageResult";
constexpr const char* BATTLE_TACTICAL_WINDOW_TABLE = "TacticalWnd";
constexpr const char* BATTLE_SPELL_BAR_TABLE = "MainImageScrollSubWnd";
// The second colour of most combat texts.
inline constexpr float COMBAT_TEXT_WHITE[3] = {1.0f, 1.0f, 1.0f};

// The strike was dodged or absorbed: it floats in the evaded style.
bool IsEvadedResult(const SDamageResult& result);

// The words of a tactical battle: battle report lines, strike labels and
// refusal reasons come from the string tables ("BattleReport",
// "DamageResult", "TacticalWnd", "MainImageScrollSubWnd") and are used as
// formats only through the checked formatter, so an entry whose conversions
// do not match the values falls back to our own wording.
//
// Threads: game thread.

// The table's entry formatted with the values; the fallback (our own
// format) when the entry is missing or does not match them.
std::string FormatBattleText(const char* table, const char* key, const char* fallback,
                             std::initializer_list<SFormatArg> args);
// The same as one line of a combat log: the text and a line break.
std::string FormatBattleReportLine(const char* table, const char* key, const char* fallback,
                                   std::initializer_list<SFormatArg> args);

// The name a battle line gives the unit: its world unit's name, else the
// tactical unit's own; "" for null. Borrowed from the unit.
const char* GetBattleReportName(const CTacticalUnit* unit);

// Passes the unit's combat log to the running battle's log (nothing
// without a battle); with damage, the unit's last damage dealt joins its
// world unit's battle total too.
void PassCombatLogToBattle(CTacticalUnit* unit, int32_t withDamage);
