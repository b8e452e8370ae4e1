#include "game/Battle/BattleReportText.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/World/IGameTextTables.h"

std::string FormatBattleReportText(const char* table, const char* key, const char* fallback,
                                   std::initializer_list<SFormatArg> args)
{
    const char* format = GetGameTextTables().GetString(table, key);
    return FormatCheckedText(key, format != nullptr ? format : fallback, fallback, args);
}

std::string FormatBattleReportLine(const char* table, const char* key, const char* fallback,
                                   std::initializer_list<SFormatArg> args)
{
    return FormatBattleReportText(table, key, fallback, args) + "\n";
}

const char* GetBattleReportName(const CTacticalUnit* unit)
{
    if (unit == nullptr) {
        return "";
    }
    if (const CUnit* worldUnit = unit->GetWorldUnit()) {
        return worldUnit->GetName().c_str();
    }
    return unit->GetName();
}
