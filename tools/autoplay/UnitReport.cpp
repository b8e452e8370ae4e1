/*
 * Formats the world's units as text lines for three reports: full unit state, champions, and
 * standing orders. Each report walks the same list of held units sorted by object id, and releases
 * each unit once its line is built. Small helpers turn a unit's items, worn equipment and
 * modifiers into bracketed name lists.
 */
#include "UnitReport.h"

#include "engine/Core/RecursiveLock.h"
#include "game/AI/AISkeleton.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/NPCChamp.h"
#include "game/Objects/Unit.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>

namespace
{
// The world's units by object id, each with a reference the caller
// releases. Taken under the world's unit lock and read outside it: a unit's
// own locks come after it.
std::vector<CUnit*> HoldUnitsById(const CWorld& world)
{
    std::vector<CUnit*> units = world.HoldUnits();
    // Sorting by id makes the line order independent of the order in which the world lists its
    // units, so reports can be compared line by line.
    std::sort(units.begin(), units.end(),
              [](const CUnit* a, const CUnit* b) { return a->GetObjectID() < b->GetObjectID(); });
    return units;
}

// "[A,B]": the names joined; "[]" for none.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string text = "[";
    for (size_t i = 0; i < names.size(); ++i) {
        text += (i > 0 ? "," : "") + names[i];
    }
    return text + "]";
}

// An empty slot or a nameless item prints as "-", so a name's position in the list is still its
// slot: an item in slot 1 alone gives "[-,Name]". Peeked items are not released here, unlike the
// worn types and modifiers below.
std::string DescribeItems(const CUnit& unit)
{
    std::vector<std::string> names;
    for (uint32_t i = 0; i < unit.GetPersonalItemCount(); ++i) {
        const CGameItem* item = unit.PeekPersonalItem(i);
        const std::string name = item != nullptr ? item->GetTypeName() : std::string();
        names.push_back(name.empty() ? "-" : name);
    }
    return JoinNames(names);
}

std::string DescribeWorn(const CUnit& unit)
{
    std::vector<CGameItemType*> worn;
    unit.GetEquippedItemTypes(worn);
    std::vector<std::string> names;
    for (CGameItemType* type : worn) {
        // The name is copied into the list before the type is released.
        names.push_back(type->GetInternalName());
        type->Release();
    }
    return JoinNames(names);
}

std::string DescribeModifiers(const CUnit& unit)
{
    std::vector<std::string> names;
    for (COrvaneGameModifierInstance* instance : unit.GetModifierInstances()) {
        // The granting spell, item or trait names it; an instance without a
        // source falls back to its own name.
        const std::string& source = instance->GetSourceName();
        // Both names are references into the instance, so the text has to be built before the
        // release below. An empty source with the own name "Haste" and 3 turns left gives "Haste
        // 3".
        const std::string& own = source.empty() ? instance->GetName() : source;
        names.push_back((own.empty() ? "-" : own) + " " + std::to_string(instance->GetRemainingTurns()));
        instance->Release();
    }
    return JoinNames(names);
}

// An army reports its own id and a member the id of the army it belongs to, so equal numbers group
// the units; -1 means the unit is in no army.
int32_t GetArmyLeaderId(const CUnit& unit)
{
    if (unit.IsArmy()) {
        return unit.GetObjectID();
    }
    return unit.GetArmy() != nullptr ? unit.GetArmy()->GetObjectID() : -1;
}
} // namespace

std::vector<std::string> FormatUnitLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (CUnit* unit : HoldUnitsById(world)) {
        const CUnitType* type = unit->GetUnitType();
        const std::string typeName = type != nullptr ? type->GetInternalName() : "-";
        const CCity* city = unit->GetCity();
        char line[256];
        // snprintf cuts off what does not fit the buffer, so the lists of open length are appended
        // as strings afterwards.
        std::snprintf(line, sizeof(line),
                      "unit %d: turn %d: %s, owner %d, tile %d,%d, level %d exp %d/%d, hp %d/%d, moves %d/%d, "
                      "army %d, city %d, ",
                      int(unit->GetObjectID()), int(turn), typeName.c_str(), int(unit->GetOwner()),
                      int(unit->GetTileX()), int(unit->GetTileY()), int(unit->GetLevel()),
                      int(unit->GetExperience()), int(unit->GetNextLevelExperience()), int(unit->GetHitPoints()),
                      int(unit->GetMaxHitPoints()), int(unit->GetMovesLeft()), int(unit->GetMovesPerTurn()),
                      int(GetArmyLeaderId(*unit)), int(city != nullptr ? city->GetCityID() : -1));
        std::string goal;
        // The cast gives null for a missing player or one not driven by this AI class, and the
        // line then ends without a goal.
        if (const auto* ai = dynamic_cast<const CAISkeleton*>(world.GetPlayer(unit->GetOwner()))) {
            ai->DescribeUnitGoal(unit, goal);
            // Trims trailing spaces: for "scout  " the last other character is at 4, so the erase
            // starts at 5. For an empty or all-blank goal npos + 1 wraps to 0 and the whole text
            // goes, which drops the goal part below.
            goal.erase(goal.find_last_not_of(' ') + 1);
        }
        lines.push_back(std::string(line) + "items " + DescribeItems(*unit) + ", worn " + DescribeWorn(*unit) +
                        ", modifiers " + DescribeModifiers(*unit) + (goal.empty() ? "" : ", goal: " + goal));
        unit->Release();
    }
    return lines;
}

std::vector<std::string> FormatChampionLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (CUnit* unit : HoldUnitsById(world)) {
        if (!unit->IsChampion()) {
            // Units left out of the report hold a reference as well, so it is given back before
            // moving on.
            unit->Release();
            continue;
        }
        std::vector<CAbilityBonusOption*> options;
        unit->GetOwnAbilityOptions(options);
        std::vector<std::string> perks;
        for (CAbilityBonusOption* option : options) {
            perks.push_back(option->GetInternalName());
            option->Release();
        }
        char line[160];
        std::snprintf(line, sizeof(line), "champion %d: turn %d: owner %d, perks ", int(unit->GetObjectID()),
                      int(turn), int(unit->GetOwner()));
        std::string text = std::string(line) + JoinNames(perks) + ", level-up pending " +
                           std::to_string(unit->GetPendingLevelUps()) + ", offer " +
                           JoinNames(unit->GetOfferedPerks());
        const auto* wanderer = dynamic_cast<const CNPCChamp*>(unit);
        // Only a wandering champion not yet recruited gets a price, reckoned for the local player;
        // other champions' lines end after the offer.
        if (wanderer != nullptr && !wanderer->IsRecruited()) {
            text += ", recruit " + std::to_string(wanderer->GetRecruitCostFor(world.GetLocalPlayer(), 1));
        }
        lines.push_back(std::move(text));
        unit->Release();
    }
    return lines;
}

std::vector<std::string> FormatStandingOrderLines(const CWorld& world, int32_t turn)
{
    std::vector<std::string> lines;
    for (CUnit* unit : HoldUnitsById(world)) {
        // The fortified test comes first, so a unit for which both tests hold is listed once, as
        // fortified.
        const char* order = unit->IsInOrderState3Chain()   ? "fortified"
                            : unit->IsInOrderState2Chain() ? "guarding"
                                                           : nullptr;
        if (order != nullptr) {
            const CUnitType* type = unit->GetUnitType();
            char line[192];
            std::snprintf(line, sizeof(line), "orders: turn %d: unit %d %s, owner %d, %s", int(turn),
                          int(unit->GetObjectID()), type != nullptr ? type->GetInternalName() : "-",
                          int(unit->GetOwner()), order);
            lines.emplace_back(line);
        }
        unit->Release();
    }
    // A turn without orders still yields one line, so an empty result can be told from a report
    // that was not made.
    if (lines.empty()) {
        lines.push_back("orders: turn " + std::to_string(turn) + ": none");
    }
    return lines;
}
