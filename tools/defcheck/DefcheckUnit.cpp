// defcheck unit NAME [--level N] [--knows TECH,...]
//
// Prints what a unit type gives a player: the equipment its units get, the
// upgrade rules applied, then every unit stat the data defines at the level
// (1 by default) with the sources that make it up, one a line. The player
// is the least one: no world, 100 of every resource type, and only the
// technologies listed.

#include "Defcheck.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/TechData.h"
#include "game/Defs/TechDataList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitStatCalcInfo_UnitType.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/UnitStatCalculation.h"
#include "game/Objects/UnitStatEffect.h"
#include "game/Player/TechManager.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
constexpr float DEFCHECK_UNIT_RESOURCE_STOCK = 100.0f;
// Keeps the narrowing to int32_t in ParseUnitCheckOptions exact, since a level is checked against
// it as a long long first.
constexpr long long DEFCHECK_UNIT_MAX_LEVEL = 1000;

// What the command line asks for. The initial values stand for options that were not given: level
// 1 and no technologies.
struct SUnitCheckOptions
{
    // Empty means no name has been seen yet; the parser relies on this to accept one name and
    // refuse a second.
    std::string type;
    int32_t level = 1;
    std::vector<std::string> techs;
};

// The least player's research: every technology listed, learned. A name
// no definition carries still counts, as a bare technology of that name.
// The manager has no player, so learning changes nothing else.
void LearnUnitCheckTechs(CTechManager& techs, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        SmartPtr<CTechData> tech;
        tech.Attach(FindTechData(name.c_str()));
        if (!tech) {
            // Listed nowhere, so not kept alive: the manager's reference
            // is the last.
            tech = new CTechData();
            tech->SetKeepAlive(0);
            tech->SetInternalName(name.c_str(), 1);
        }
        // The definition goes in before the unlock, because UnlockTech is given no more than the
        // name to find it by.
        techs.AddTech(tech.Get(), 1);
        techs.UnlockTech(name.c_str());
    }
}

// Appends the non-empty pieces between commas to out. For "a,,b" the piece from 0 to 1 gives "a",
// the one from 2 to 2 is empty and skipped, and the last, from 3 to the size 4, gives "b"; start
// then becomes 5 and the loop ends.
void SplitUnitCheckTechs(const std::string& text, std::vector<std::string>& out)
{
    size_t start = 0;
    while (start <= text.size()) {
        // The min turns "no comma found" into the end of the text. Without it the step past the
        // comma would wrap npos round to 0 and the loop would start over for ever.
        const size_t comma = std::min(text.find(',', start), text.size());
        if (comma > start) {
            out.push_back(text.substr(start, comma - start));
        }
        start = comma + 1;
    }
}

// Returns false for an unknown option, a second name, a bad level or no name at all; options may
// be partly filled by then. A repeated --level replaces the earlier one, while a repeated --knows
// adds to the list.
bool ParseUnitCheckOptions(const std::vector<std::string>& arguments, SUnitCheckOptions& options)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        // An option that needs a value but comes last matches neither option branch, and its
        // leading "--" keeps it from being taken as the name, so it ends in the refusal.
        const bool hasValue = i + 1 < arguments.size();
        if (word == "--level" && hasValue) {
            long long level = 0;
            // The range is tested before the cast: 1 and 1000 pass, 0 and 1001 are refused.
            if (!ParseDefcheckNumber(arguments[++i], level) || level < 1 || level > DEFCHECK_UNIT_MAX_LEVEL) {
                return false;
            }
            options.level = int32_t(level);
        } else if (word == "--knows" && hasValue) {
            SplitUnitCheckTechs(arguments[++i], options.techs);
        } else if (options.type.empty() && word.rfind("--", 0) != 0) {
            options.type = word;
        } else {
            return false;
        }
    }
    return !options.type.empty();
}

void StockUnitCheckPlayer(CPlayer& player)
{
    for (int32_t i = 0; i < GetResourceTypeCount(); ++i) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(i));
        if (type) {
            player.SetResourceAmount(type->GetInternalName(), DEFCHECK_UNIT_RESOURCE_STOCK, 1);
        }
    }
}

// Fills equipment with item pointers whose references pass to the caller: RunDefcheckUnit still
// needs them for the stats and releases them afterwards.
void PrintUnitCheckEquipment(const CUnitType& type, const CPlayer& player, const CTechManager& techs,
                             std::vector<CGameItemType*>& equipment)
{
    for (int32_t i = 0; i < type.GetEquipmentCount(); ++i) {
        SmartPtr<CGameItemType> item;
        item.Attach(type.GetEquipmentByIndex(i));
        std::printf("base equipment: %s\n", item ? item->GetInternalName() : "-");
    }
    int32_t missingWeapon = 0;
    type.GetEquipmentForPlayerWith(equipment, &player, &techs, &missingWeapon);
    for (const CGameItemType* item : equipment) {
        // An item the unit type does not itself list can only have come from the upgrade rules,
        // hence the mark.
        std::printf("equipment: %s \"%s\"%s\n", item->GetInternalName(), item->GetDisplayName().c_str(),
                    type.HasEquipment(item) ? "" : " (upgrade)");
    }
    if (missingWeapon != 0) {
        std::printf("no weapon upgrade found\n");
    }
}

// The stats that stand for a group of others have no sources of their own.
bool IsUnitCheckCombinedStat(const char* name)
{
    for (const char* combined : {"UnitStat_CombinedAttack", "UnitStat_CombinedPhysicalAttack",
                                 "UnitStat_CombinedPhysicalDefense", "UnitStat_DefenseDisplay", "UnitStat_Damage"}) {
        if (platform::EqualsNoCase(name, combined)) {
            return true;
        }
    }
    return false;
}

// Works the stat out twice: the combined calculation gives the value printed, the breakdown gives
// the sources. A combined stat returns before the second calculation.
void PrintUnitCheckStat(const CUnitStatType& statType, UnitStatCalcHelpers::CUnitStatCalcInfo& subject)
{
    const char* name = statType.GetInternalName();
    const float value = UnitStatCalcHelpers::CalculateCombinedStat(name, &subject, nullptr);
    if (IsUnitCheckCombinedStat(name)) {
        std::printf("stat %s \"%s\": %g (combined)\n", name, statType.GetDisplayName().c_str(), double(value));
        return;
    }
    std::vector<SUnitStatEffect> breakdown;
    const float shown = UnitStatCalcHelpers::CalculateStatWithBreakdown(name, &subject, &breakdown, nullptr);
    std::printf("stat %s \"%s\": %g", name, statType.GetDisplayName().c_str(), double(value));
    // The comparison is exact but %g prints six significant digits, so a tiny rounding difference
    // can show as "12 (breakdown 12)".
    if (shown != value) {
        std::printf(" (breakdown %g)", double(shown));
    }
    std::printf("\n");
    for (const SUnitStatEffect& entry : breakdown) {
        std::printf("  source \"%s\": value %g, percent %g, multiplier %g\n", entry.description.c_str(),
                    double(entry.value), double(entry.percent), double(entry.multiplier));
    }
}
} // namespace

// Returns 2 for a bad command line, the result of ReportDefcheckError for an unknown unit type,
// and 0 once everything is printed. Both early returns come before the definition seams are
// installed, so neither has to uninstall them.
int RunDefcheckUnit(const std::vector<std::string>& arguments)
{
    SUnitCheckOptions options;
    if (!ParseUnitCheckOptions(arguments, options)) {
        std::fprintf(stderr, "usage: defcheck unit NAME [--level N] [--knows TECH,...]\n");
        return 2;
    }
    SmartPtr<CUnitType> type;
    type.Attach(FindUnitTypeByName(options.type.c_str()));
    if (!type) {
        return ReportDefcheckError("no unit type '" + options.type + "'");
    }
    // The player finds its resource types through the definition seams.
    InstallGameDefinitionSeams();
    CPlayer player;
    StockUnitCheckPlayer(player);
    CTechManager techs;
    LearnUnitCheckTechs(techs, options.techs);
    std::string known;
    for (const std::string& tech : options.techs) {
        known += (known.empty() ? "" : ",") + tech;
    }
    std::printf("unit %s \"%s\": level %d, knows %s\n", type->GetInternalName(), type->GetDisplayName().c_str(),
                options.level, known.empty() ? "nothing" : known.c_str());

    std::vector<CGameItemType*> equipment;
    PrintUnitCheckEquipment(*type, player, techs, equipment);
    SmartPtr<CUnitGroupingType> grouping;
    grouping.Attach(FindUnitGroupingType(type->GetGroupingType().c_str()));
    {
        // The inner scope ends the subject's life before the loop below releases the equipment it
        // was built from.
        UnitStatCalcHelpers::CUnitStatCalcInfo_UnitType subject(type.Get(), -1, equipment, options.level,
                                                                grouping.Get());
        for (int32_t i = 0; i < GetUnitStatTypeCount(); ++i) {
            SmartPtr<CUnitStatType> statType;
            statType.Attach(GetUnitStatTypeByIndex(i));
            if (statType) {
                PrintUnitCheckStat(*statType, subject);
            }
        }
    }
    for (CGameItemType* item : equipment) {
        // Gives back the references that came with the list from PrintUnitCheckEquipment.
        item->Release();
    }
    UninstallGameDefinitionSeams();
    return 0;
}
