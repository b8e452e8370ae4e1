/*
 * Holds the titles, pictures and hotkey texts of the numbered actions as constant arrays, one per
 * kind, and looks them up by kind and number. The position in an array is the action number, so
 * rows cannot be moved, and a number without content still needs its row. KindTable picks the
 * array and its length, PeekMainActionRow checks the number against that length, and
 * FindMainActionRow adds a warning for a miss. The returned pointers lead into the arrays, which
 * last as long as the program, so callers have nothing to free.
 */
#include "game/Screens/MainActionTables.h"

#include "engine/Core/DebugLog.h"
#include "game/Screens/MainActionInfo.h"

#include <iterator>

namespace
{
// Names of the string tables in which the row keys are looked up. A row names its title table and
// its hotkey table separately because they can differ: unit action 10 takes the title "Negotiate"
// from GENERAL but its hotkey text from UNIT.
constexpr const char* UNIT = "UnitActions";
constexpr const char* CITY = "CityActions";
constexpr const char* KINGDOM = "KingdomActions";
constexpr const char* SITE = "MainGameWnd";
constexpr const char* GENERAL = "General";
constexpr const char* OUTPOST = "ImprovementActions";
// Unit action 15 and city action 7 use it, so their title is "AI" itself, with no table lookup.
constexpr const char* LITERAL = nullptr;   // the title key is the text itself

// Where an action has no title, icon or hotkey text the field is null. The
// placeholder actions (unit 0, 8, ...) have only their disabled picture.
constexpr SMainActionTableRow UNIT_ACTION_ROWS[] = {
    /* 0 */ {UNIT, nullptr, nullptr, nullptr, "Action_BuildCity_Green.png", nullptr, nullptr, nullptr, UNIT},
    /* 1 */ {UNIT, "BuildTown", nullptr, "Action_BuildCity_Green.png", "Action_BuildCity_Red.png", nullptr, nullptr,
             "BuildTown_Hotkey", UNIT},
    /* 2 */ {UNIT, "FoundKingdom", "FoundEmpire", "Action_FoundKingdom.png", "Action_FoundKingdom_Invalid.png",
             "Action_FoundEmpire.png", "Action_FoundEmpire_Invalid.png", "FoundKingdom_Hotkey", UNIT},
    /* 3 */ {UNIT, "BuildRoad", nullptr, "UnitAction_BuildRoad.png", "UnitAction_BuildRoad.png", nullptr, nullptr,
             nullptr, UNIT},
    /* 4 */ {UNIT, "VisitShop", nullptr, "Action_VisitShop.png", "Action_VisitShop_Invalid.png", nullptr, nullptr,
             "VisitShop_Hotkey", UNIT},
    /* 5 */ {UNIT, "TradeItems", nullptr, "Action_TradeItems.png", "Action_TradeItems_Invalid.png", nullptr,
             nullptr, "TradeItems_Hotkey", UNIT},
    /* 6 */ {UNIT, "AutoExplore", nullptr, "Action_AutoExplore.png", "Action_AutoExplore_Invalid.png", nullptr,
             nullptr, "AutoExplore_Hotkey", UNIT},
    /* 7 */ {UNIT, "Recruit", nullptr, "Action_Recruit_Green.png", "Action_Recruit_Red.png", nullptr, nullptr,
             "Recruit_Hotkey", UNIT},
    /* 8 */ {UNIT, nullptr, nullptr, nullptr, "Action_BuildCity_Green.png", nullptr, nullptr, nullptr, UNIT},
    /* 9 */ {UNIT, "AttackUnit", nullptr, "Action_Generic_Attack.png", "Action_Generic_Attack_Invalid.png",
             nullptr, nullptr, "AttackUnit_Hotkey", UNIT},
    /* 10 */ {GENERAL, "Negotiate", nullptr, "Action_Negotiate.png", "Action_Negotiate_Invalid.png", nullptr,
              nullptr, "Negotiate_Hotkey", UNIT},
    /* 11 */ {UNIT, "BuildOnResource", nullptr, "Action_BuildOnWildResource.png",
              "Action_BuildOnWildResource_Invalid.png", nullptr, nullptr, nullptr, UNIT},
    /* 12 */ {UNIT, "BuildImprovement", nullptr, "Action_BuildOnWildResource.png",
              "Action_BuildOnWildResource_Invalid.png", nullptr, nullptr, "BuildImprovement_Hotkey", UNIT},
    /* 13 */ {UNIT, "Info", nullptr, "Action_Scroll.png", "Action_BuildCity_Green.png", nullptr, nullptr,
              "Info_Hotkey", UNIT},
    /* 14 */ {UNIT, "LaySiege", nullptr, "Action_Siege.png", "Action_Siege_Invalid.png", nullptr, nullptr,
              "LaySiege_Hotkey", UNIT},
    /* 15 */ {LITERAL, "AI", nullptr, "Action_Scroll-ai.png", "Action_BuildCity_Green.png", nullptr, nullptr, nullptr,
              UNIT},
    /* 16 */ {UNIT, "Fortify", nullptr, "Action_Fortify.png", "Action_Fortify.png", nullptr, nullptr,
              "Fortify_Hotkey", UNIT},
    /* 17 */ {UNIT, "Propose", nullptr, "Action_Propose.png", "Action_Propose_Invalid.png", nullptr, nullptr,
              "Propose_Hotkey", UNIT},
    /* 18 */ {UNIT, "Guard", nullptr, "Action_Guard.png", "Action_Guard_Invalid.png", nullptr, nullptr,
              "Guard_Hotkey", UNIT},
    /* 19 */ {UNIT, "PassTurn", nullptr, "PassTurn_Icon.png", "Action_PassTurn.png", nullptr, nullptr,
              "PassTurn_Hotkey", UNIT},
    /* 20 */ {UNIT, "EquipmentWnd", nullptr, nullptr, "Action_BuildCity_Green.png", nullptr, nullptr,
              "EquipmentWnd_Hotkey", UNIT},
    /* 21 */ {UNIT, "CancelSpellChanneling", nullptr, nullptr, "Action_BuildCity_Green.png", nullptr, nullptr,
              "CancelSpellChanneling_Tooltip", UNIT},
    /* 22 */ {UNIT, "CastSpell", nullptr, "SpellbookButton_Icon.png", "Action_StudySpells_Disabled.png", nullptr,
              nullptr, "CastSpell_Hotkey", UNIT},
    /* 23 */ {UNIT, "UpgradeWeaponry", nullptr, "Action_UpgradeWeapon.png", "Action_UpgradeWeapon_Disabled.png",
              nullptr, nullptr, nullptr, UNIT},
    /* 24 */ {UNIT, "UpgradeArmor", nullptr, "Action_UpgradeArmor.png", "Action_UpgradeArmor_Disabled.png",
              nullptr, nullptr, nullptr, UNIT},
    /* 25 */ {UNIT, "UpgradeGroup", nullptr, "Action_ArmySize.png", "Action_ArmySize_Disabled.png", nullptr,
              nullptr, nullptr, UNIT},
    /* 26 */ {UNIT, "Rename", nullptr, nullptr, "Action_BuildCity_Green.png", nullptr, nullptr, nullptr, UNIT},
    /* 27 */ {UNIT, "Disband", nullptr, "Action_DisbandUnit.png", "Action_DisbandUnit_Invalid.png", nullptr,
              nullptr, "Disband_Hotkey", UNIT},
};

// Row 0 is a placeholder that keeps the real actions at their numbers from 1 on. Numbers 1, 2, 3
// and 9 are also spelled out in MainActionsContextWnd.cpp as build, train, rush and raze, so both
// have to change together.
constexpr SMainActionTableRow CITY_ACTION_ROWS[] = {
    /* 0 */ {CITY, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CITY},
    /* 1 */ {CITY, "BuildMode", nullptr, "Action_BuildMode.png", "Action_BuildMode_Invalid.png", nullptr, nullptr,
             "BuildMode_Hotkey", CITY},
    /* 2 */ {CITY, "TrainUnit", nullptr, "Action_TrainUnit.png", "Action_TrainUnit_Invalid.png", nullptr, nullptr,
             "TrainUnit_Hotkey", CITY},
    /* 3 */ {CITY, "RushProduction", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CITY},
    /* 4 */ {CITY, "GetDetails", nullptr, "Action_Scroll.png", "Action_Scroll.png", nullptr, nullptr,
             "GetDetails_Hotkey", CITY},
    /* 5 */ {GENERAL, "Negotiate", nullptr, "Action_Negotiate.png", "Action_Negotiate_Invalid.png", nullptr, nullptr,
             nullptr, CITY},
    /* 6 */ {CITY, "VisitShop", nullptr, "Action_VisitShop.png", "Action_VisitShop.png", nullptr, nullptr, nullptr,
             CITY},
    /* 7 */ {LITERAL, "AI", nullptr, "Action_Scroll-ai.png", nullptr, nullptr, nullptr, nullptr, CITY},
    /* 8 */ {CITY, "Rename", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, CITY},
    /* 9 */ {CITY, "RazeCity", nullptr, "Action_Raze.png", "Action_Raze_Invalid.png", nullptr, nullptr,
             "RazeCity_Hotkey", CITY},
};

// The titles reuse keys of the main game window's table, some of them named as tooltips. Row 3 has
// a title and no picture.
constexpr SMainActionTableRow RESOURCE_SITE_ACTION_ROWS[] = {
    /* 0 */ {SITE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, SITE},
    /* 1 */ {SITE, "ResourceDetails_Tooltip", nullptr, "Action_Scroll.png", "Action_Scroll.png", nullptr, nullptr,
             nullptr, SITE},
    /* 2 */ {SITE, "ResourceBuild_Tooltip", nullptr, "Action_BuildMode.png", "Action_BuildMode_Invalid.png", nullptr,
             nullptr, nullptr, SITE},
    /* 3 */ {SITE, "Resource_Raze", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, SITE},
};

// Row 0 only fills the place of number 0; the actions grid offers 1 to 7, which puts the last of
// them at index 7 of 8 rows.
constexpr SMainActionTableRow KINGDOM_ACTION_ROWS[] = {
    /* 0 */ {KINGDOM, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, KINGDOM},
    /* 1 */ {KINGDOM, "ResearchTitle", nullptr, "Action_ResearchTechnology.png",
             "Action_ResearchTechnology_Invalid.png", nullptr, nullptr, nullptr, KINGDOM},
    /* 2 */ {KINGDOM, "UnitDesignTitle", nullptr, "Action_DesignUnits.png", "Action_DesignUnits_Invalid.png", nullptr,
             nullptr, nullptr, KINGDOM},
    /* 3 */ {KINGDOM, "SpellsTitle", nullptr, "Action_StudySpells.png", "Action_StudySpells_Disabled.png", nullptr,
             nullptr, nullptr, KINGDOM},
    /* 4 */ {KINGDOM, "RelationsTitle", nullptr, "Action_Negotiations.png", "Action_Negotiations_Invalid.png", nullptr,
             nullptr, nullptr, KINGDOM},
    /* 5 */ {KINGDOM, "ReportTitle", nullptr, "Action_KingdomReport.png", "Action_KingdomReport_Invalid.png", nullptr,
             nullptr, nullptr, KINGDOM},
    /* 6 */ {KINGDOM, "FamilyTreeTitle", nullptr, "Action_Dynasty.png", "Action_Dynasty_Invalid.png", nullptr,
             nullptr, nullptr, KINGDOM},
    /* 7 */ {KINGDOM, "LedgerTitle", nullptr, "Action_Treaty.png", "Action_Treaty.png", nullptr, nullptr, nullptr,
             KINGDOM},
};

// One real action, number 1; row 0 keeps it at its index.
constexpr SMainActionTableRow OBJECT_ACTION_ROWS[] = {
    /* 0 */ {GENERAL, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, GENERAL},
    /* 1 */ {GENERAL, "Details", nullptr, "Action_Scroll.png", "Action_Scroll.png", nullptr, nullptr, nullptr,
             GENERAL},
};

// Here number 0 is a real action, with its own title, pictures and hotkey text, so an action
// number of 0 cannot be taken to mean none.
constexpr SMainActionTableRow IMPROVEMENT_ACTION_ROWS[] = {
    /* 0 */ {OUTPOST, "RazeOutpost", nullptr, "Action_Raze.png", "Action_Raze_Invalid.png", nullptr, nullptr,
             "RazeOutpost_Hotkey", OUTPOST},
    /* 1 */ {OUTPOST, "Upgrade", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, OUTPOST},
    /* 2 */ {OUTPOST, "UpgradeOutpost", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, OUTPOST},
    /* 3 */ {OUTPOST, "Rename", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, OUTPOST},
};

// An array together with its length, so that arrays of different sizes can come out of one
// function. rows is null exactly when size is 0, since no array here is empty.
struct SKindTable
{
    const SMainActionTableRow* rows;
    int32_t size;
};

// Taking the array by reference keeps its length in the type, and N is deduced from it:
// UNIT_ACTION_ROWS gives 28. A row added to an array is counted without a change here.
template <size_t N>
constexpr SKindTable TableOf(const SMainActionTableRow (&rows)[N])
{
    return {rows, int32_t(N)};
}

SKindTable KindTable(int32_t kind)
{
    switch (kind) {
    case MAIN_ACTION_UNIT:
        return TableOf(UNIT_ACTION_ROWS);
    case MAIN_ACTION_CITY:
        return TableOf(CITY_ACTION_ROWS);
    case MAIN_ACTION_RESOURCE_SITE:
        return TableOf(RESOURCE_SITE_ACTION_ROWS);
    case MAIN_ACTION_KINGDOM:
        return TableOf(KINGDOM_ACTION_ROWS);
    case MAIN_ACTION_OBJECT:
        return TableOf(OBJECT_ACTION_ROWS);
    case MAIN_ACTION_IMPROVEMENT:
        return TableOf(IMPROVEMENT_ACTION_ROWS);
    // Spells and items are named by text instead of a number, so those kinds have no rows; a value
    // outside the enum ends here too.
    default:
        return {nullptr, 0};
    }
}

// Checks the lengths, not the order: two swapped rows would still compile and give each action the
// other's title and picture. The counts match the ranges that MainActionsContextWnd.cpp loops
// over, such as 28 for units and 10 for cities.
static_assert(std::size(UNIT_ACTION_ROWS) == 28 && std::size(CITY_ACTION_ROWS) == 10 &&
                  std::size(KINGDOM_ACTION_ROWS) == 8 && std::size(RESOURCE_SITE_ACTION_ROWS) == 4 &&
                  std::size(IMPROVEMENT_ACTION_ROWS) == 4,
              "one row for every action number");
} // namespace

const SMainActionTableRow* PeekMainActionRow(int32_t kind, int32_t actionId)
{
    const SKindTable table = KindTable(kind);
    // For a city, 9 gives the "RazeCity" row and 10 gives null, as does the -1 of an empty record.
    // The sign is tested as well as the length because actionId is signed.
    if (table.rows == nullptr || actionId < 0 || actionId >= table.size) {
        return nullptr;
    }
    return &table.rows[actionId];
}

// Every miss writes the line, including one for a spell or item record, whose kind has no table; a
// caller that expects such kinds asks PeekMainActionRow. Null is still returned, so the result
// needs a check.
const SMainActionTableRow* FindMainActionRow(int32_t kind, int32_t actionId)
{
    const SMainActionTableRow* row = PeekMainActionRow(kind, actionId);
    if (row == nullptr) {
        EchoDebugMessage("WARNING: main actions: action %d of kind %d is not in the action tables; the entry is "
                         "left empty",
                         int(actionId), int(kind));
    }
    return row;
}

int32_t GetMainActionTableSize(int32_t kind)
{
    // Valid numbers run from 0 to one less than this, and a loop up to it does nothing for a kind
    // without rows.
    return KindTable(kind).size;
}
