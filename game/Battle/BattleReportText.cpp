/*
 * Turns string table entries and values into battle text, picks the name a unit is shown under,
 * and forwards a unit's combat log to the running battle. The report line builder is the plain
 * text builder plus a line break, so both share one lookup and one fallback.
 */
#include "game/Battle/BattleReportText.h"

#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/World/GameText.h"

std::string FormatBattleText(const char* table, const char* key, const char* fallback,
                             std::initializer_list<SFormatArg> args)
{
    const char* format = FindGameText(table, key);
    // The fallback goes in twice: as the format when the table has no entry, and as the
    // replacement when an entry does not fit the values.
    return FormatCheckedText(key, format != nullptr ? format : fallback, fallback, args);
}

std::string FormatBattleReportLine(const char* table, const char* key, const char* fallback,
                                   std::initializer_list<SFormatArg> args)
{
    return FormatBattleText(table, key, fallback, args) + "\n";
}

const char* GetBattleReportName(const CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return "";
    }
    if (const CUnit* worldUnit = unit->GetWorldUnit()) {
        // The pointer is borrowed, so a caller that keeps the name past the unit's life or a
        // renaming must copy it.
        return worldUnit->GetName().c_str();
    }
    return unit->GetName();
}

void PassCombatLogToBattle(CTacticalUnit* unit, int32_t withDamage)
{
    CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || unit == nullptr) {
        return;
    }
    if (withDamage != 0) {
        battle->AppendUnitCombatLogAndDamage(unit);
    } else {
        battle->AppendUnitCombatLog(unit);
    }
}

bool IsEvadedResult(const SDamageResult& result)
{
    return result.resultType == DAMAGE_RESULT_DODGE || result.resultType == DAMAGE_RESULT_ABSORB;
}
