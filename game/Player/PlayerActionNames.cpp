/*
 * Answers questions about numbered city, unit and diplomacy actions from constant tables that
 * nothing changes at run time. The city and unit getters find the row for a number and return one
 * field, passing text keys on to the game's string tables. A second set of small tables pairs
 * numbers with saved names and is searched in both directions. The two search templates report a
 * miss as null, and each public function turns that into its own fallback, so fallbacks differ
 * between otherwise similar functions.
 */
#include "game/Player/PlayerActionNames.h"

#include "game/World/GameText.h"
#include "platform/os/AsciiText.h"

#include <initializer_list>

namespace
{
// Pairs a number with its fixed name for lookup in either direction. Both searches stop at the
// first match, so a number or name repeated within one table would hide the later entry.
struct SNamedCode
{
    int32_t code;
    const char* name;
};

constexpr const char* CITY_ACTION_NAMES_TABLE = "CityActions";
constexpr const char* UNIT_ACTION_NAMES_TABLE = "UnitActions";
// Used only for numbers with no row at all. Several rows, such as 13 and 15, name the same file
// themselves, so changing this constant does not change them.
constexpr const char* UNLISTED_UNIT_DISABLED_ICON = "Action_BuildCity_Green.png";
constexpr int32_t CITY_ACTION_RUSH_PRODUCTION = 3;
constexpr int32_t CITY_ACTION_AI_VIEW = 7;
constexpr int32_t UNIT_ACTION_FOUND_KINGDOM = 2;

// One row of the city action table; null where the action has none.
struct SCityActionRow
{
    int32_t action;
    // The string table that holds nameKey. It is kept per row because action 5 takes its name from
    // "General"; hotkeyKey has no such field and is looked up in "CityActions" for every row.
    const char* nameTable;
    const char* nameKey;
    const char* hotkeyKey;
    const char* icon;
    const char* disabledIcon;
};

// Rows are found by their action number, not by position, so their order is free but each number
// should appear once.
const SCityActionRow CITY_ACTION_ROWS[] = {
    {1, CITY_ACTION_NAMES_TABLE, "BuildMode", "BuildMode_Hotkey", "Action_BuildMode.png", "Action_BuildMode_Invalid.png"},
    {2, CITY_ACTION_NAMES_TABLE, "TrainUnit", "TrainUnit_Hotkey", "Action_TrainUnit.png", "Action_TrainUnit_Invalid.png"},
    {3, CITY_ACTION_NAMES_TABLE, "RushProduction", nullptr, nullptr, nullptr},
    {4, CITY_ACTION_NAMES_TABLE, "GetDetails", "GetDetails_Hotkey", "Action_Scroll.png", "Action_Scroll.png"},
    {5, "General", "Negotiate", nullptr, "Action_Negotiate.png", "Action_Negotiate_Invalid.png"},
    {6, CITY_ACTION_NAMES_TABLE, "VisitShop", nullptr, "Action_VisitShop.png", "Action_VisitShop.png"},
    {7, nullptr, nullptr, nullptr, "Action_Scroll-ai.png", nullptr},
    {8, CITY_ACTION_NAMES_TABLE, "Rename", nullptr, nullptr, nullptr},
    {9, CITY_ACTION_NAMES_TABLE, "RazeCity", "RazeCity_Hotkey", "Action_Raze.png", "Action_Raze_Invalid.png"},
};

// One row of the unit action table; the kingdom icons stand for the flag's
// choice (only founding has them).
struct SUnitActionRow
{
    int32_t action;
    const char* hotkeyKey;
    const char* icon;
    const char* disabledIcon;
};

// The numbers have gaps (8 and 26 have no row), so a number must never be used as an index here.
// Rows 20 and 21 have an empty icon, which callers see just as they see an unlisted number.
const SUnitActionRow UNIT_ACTION_ROWS[] = {
    {1, "BuildTown_Hotkey", "Action_BuildCity_Green.png", "Action_BuildCity_Red.png"},
    {2, "FoundKingdom_Hotkey", "Action_FoundEmpire.png", "Action_FoundEmpire_Invalid.png"},
    {3, nullptr, "UnitAction_BuildRoad.png", "UnitAction_BuildRoad.png"},
    {4, "VisitShop_Hotkey", "Action_VisitShop.png", "Action_VisitShop_Invalid.png"},
    {5, "TradeItems_Hotkey", "Action_TradeItems.png", "Action_TradeItems_Invalid.png"},
    {6, "AutoExplore_Hotkey", "Action_AutoExplore.png", "Action_AutoExplore_Invalid.png"},
    {7, "Recruit_Hotkey", "Action_Recruit_Green.png", "Action_Recruit_Red.png"},
    {9, "AttackUnit_Hotkey", "Action_Generic_Attack.png", "Action_Generic_Attack_Invalid.png"},
    {10, "Negotiate_Hotkey", "Action_Negotiate.png", "Action_Negotiate_Invalid.png"},
    {11, nullptr, "Action_BuildOnWildResource.png", "Action_BuildOnWildResource_Invalid.png"},
    {12, "BuildImprovement_Hotkey", "Action_BuildOnWildResource.png", "Action_BuildOnWildResource_Invalid.png"},
    {13, "Info_Hotkey", "Action_Scroll.png", "Action_BuildCity_Green.png"},
    {14, "LaySiege_Hotkey", "Action_Siege.png", "Action_Siege_Invalid.png"},
    {15, nullptr, "Action_Scroll-ai.png", "Action_BuildCity_Green.png"},
    {16, "Fortify_Hotkey", "Action_Fortify.png", "Action_Fortify.png"},
    {17, "Propose_Hotkey", "Action_Propose.png", "Action_Propose_Invalid.png"},
    {18, "Guard_Hotkey", "Action_Guard.png", "Action_Guard_Invalid.png"},
    {19, "PassTurn_Hotkey", "PassTurn_Icon.png", "Action_PassTurn.png"},
    {20, "EquipmentWnd_Hotkey", "", "Action_BuildCity_Green.png"},
    {21, "CancelSpellChanneling_Tooltip", "", "Action_BuildCity_Green.png"},
    {22, "CastSpell_Hotkey", "SpellbookButton_Icon.png", "Action_StudySpells_Disabled.png"},
    {23, nullptr, "Action_UpgradeWeapon.png", "Action_UpgradeWeapon_Disabled.png"},
    {24, nullptr, "Action_UpgradeArmor.png", "Action_UpgradeArmor_Disabled.png"},
    {25, nullptr, "Action_ArmySize.png", "Action_ArmySize_Disabled.png"},
    {27, "Disband_Hotkey", "Action_DisbandUnit.png", "Action_DisbandUnit_Invalid.png"},
};

// Parsing compares these names with stored text, so renaming an entry makes text written under the
// old name parse to 0. Only the five actions here can be saved by name.
const SNamedCode UNIT_ACTION_SAVE_NAMES[] = {
    {1, "BuildTown"}, {3, "BuildRoad"}, {12, "BuildImprovement"}, {14, "LaySiege"}, {16, "Fortify"},
};

// These names are independent of the string-table keys: action 9 is saved as "Raze" but displayed
// through the key "RazeCity".
const SNamedCode CITY_ACTION_SAVE_NAMES[] = {
    {3, "RushProduction"},
    {9, "Raze"},
};

const SNamedCode DIPLOMACY_ABILITIES[] = {
    {0, "SeeRelations"},
    {1, "TradeChampions"},
    {2, "ArrangeMarriages"},
};

// Returns the whole entry instead of its code, because 0 is a real code in the diplomacy table and
// could not also mean "not found". N is deduced from the argument, so the table must be passed as
// an array, not as a pointer.
template <size_t N>
const SNamedCode* FindByName(const SNamedCode (&table)[N], const char* name)
{
    // A null name counts as not found and never reaches the comparison.
    if (name == nullptr) {
        return nullptr;
    }
    for (const SNamedCode& entry : table) {
        if (platform::EqualsNoCase(entry.name, name)) {
            return &entry;
        }
    }
    return nullptr;
}

template <size_t N>
const char* FindByCode(const SNamedCode (&table)[N], int32_t code)
{
    for (const SNamedCode& entry : table) {
        if (entry.code == code) {
            return entry.name;
        }
    }
    return nullptr;
}

const SCityActionRow* FindCityActionRow(int32_t action)
{
    for (const SCityActionRow& row : CITY_ACTION_ROWS) {
        if (row.action == action) {
            return &row;
        }
    }
    return nullptr;
}

const SUnitActionRow* FindUnitActionRow(int32_t action)
{
    for (const SUnitActionRow& row : UNIT_ACTION_ROWS) {
        if (row.action == action) {
            return &row;
        }
    }
    return nullptr;
}

// Null for a null key, for tables not loaded or an entry missing.
const char* LookUpActionText(const char* table, const char* key)
{
    // The key is tested first because row 7 of the city table has neither a key nor a table, and a
    // null table must not be passed on.
    return key != nullptr ? FindGameText(table, key) : nullptr;
}

bool IsActionOneOf(int32_t action, std::initializer_list<int32_t> actions)
{
    for (int32_t listed : actions) {
        if (listed == action) {
            return true;
        }
    }
    return false;
}
} // namespace

const char* GetCityActionName(int32_t action)
{
    // Action 7 has a row for its icon but no name key, so without this early return its name would
    // come back null.
    if (action == CITY_ACTION_AI_VIEW) {
        return "AI";
    }
    const SCityActionRow* row = FindCityActionRow(action);
    return row != nullptr ? LookUpActionText(row->nameTable, row->nameKey) : nullptr;
}

const char* GetCityActionHotkey(int32_t action)
{
    const SCityActionRow* row = FindCityActionRow(action);
    // Null covers three cases alike: an unlisted action, a row without a hotkey (3, 5, 6, 7 and
    // 8), and a text that was not found.
    return row != nullptr ? LookUpActionText(CITY_ACTION_NAMES_TABLE, row->hotkeyKey) : nullptr;
}

const char* GetCityActionIcon(int32_t action)
{
    const SCityActionRow* row = FindCityActionRow(action);
    return row != nullptr ? row->icon : nullptr;
}

const char* GetCityActionDisabledIcon(int32_t action)
{
    const SCityActionRow* row = FindCityActionRow(action);
    return row != nullptr ? row->disabledIcon : nullptr;
}

const char* GetCityActionSaveName(int32_t action)
{
    const char* name = FindByCode(CITY_ACTION_SAVE_NAMES, action);
    // Unlike GetUnitActionSaveName, a miss becomes an empty text here, so callers must test for
    // emptiness instead of null.
    return name != nullptr ? name : "";
}

int32_t ParseCityActionName(const char* name)
{
    const SNamedCode* entry = FindByName(CITY_ACTION_SAVE_NAMES, name);
    // 0 can stand for "no action" because no city action has that number.
    return entry != nullptr ? entry->code : 0;
}

int32_t IsRushProductionAction(int32_t action)
{
    return action == CITY_ACTION_RUSH_PRODUCTION ? 1 : 0;
}

const char* GetUnitActionHotkey(int32_t action)
{
    const SUnitActionRow* row = FindUnitActionRow(action);
    return row != nullptr ? LookUpActionText(UNIT_ACTION_NAMES_TABLE, row->hotkeyKey) : nullptr;
}

const char* GetUnitActionIcon(int32_t action, int32_t kingdomFlag)
{
    // The flag matters only for action 2. With a nonzero flag the kingdom icon is returned before
    // the table is read; with 0 the table row supplies "Action_FoundEmpire.png".
    if (action == UNIT_ACTION_FOUND_KINGDOM && kingdomFlag != 0) {
        return "Action_FoundKingdom.png";
    }
    const SUnitActionRow* row = FindUnitActionRow(action);
    return row != nullptr ? row->icon : "";
}

const char* GetUnitActionDisabledIcon(int32_t action, int32_t kingdomFlag)
{
    // The same test as in GetUnitActionIcon; the two must agree, or one action would show a
    // kingdom icon in one state and an empire icon in the other.
    if (action == UNIT_ACTION_FOUND_KINGDOM && kingdomFlag != 0) {
        return "Action_FoundKingdom_Invalid.png";
    }
    const SUnitActionRow* row = FindUnitActionRow(action);
    return row != nullptr ? row->disabledIcon : UNLISTED_UNIT_DISABLED_ICON;
}

int32_t ParseUnitActionName(const char* name)
{
    const SNamedCode* entry = FindByName(UNIT_ACTION_SAVE_NAMES, name);
    return entry != nullptr ? entry->code : 0;
}

const char* GetUnitActionSaveName(int32_t action)
{
    return FindByCode(UNIT_ACTION_SAVE_NAMES, action);
}

int32_t UnitActionHasOnState(int32_t action)
{
    // 14 and 16 also appear in UnitActionNeedsPlayerCheck, while 6 and 18 do not.
    return IsActionOneOf(action, {6, 14, 16, 18}) ? 1 : 0;
}

int32_t UnitActionNeedsPlayerCheck(int32_t action)
{
    return IsActionOneOf(action, {14, 16}) ? 1 : 0;
}

int32_t IsUnitActionListedFirst(int32_t action)
{
    return IsActionOneOf(action, {1, 2, 3, 12, 20}) ? 1 : 0;
}

int32_t GetDiplomacyWndAbilityEnumFromModifierString(const char* text)
{
    const SNamedCode* entry = FindByName(DIPLOMACY_ABILITIES, text);
    // -1 marks a miss because 0 is SeeRelations, so callers must not treat the result as a plain
    // true or false.
    return entry != nullptr ? entry->code : -1;
}

int32_t GetDiplomacyWndAbilityModifierStringFromEnum(int32_t ability, const char*& text)
{
    // The name goes into a local first so that the caller's text is assigned only on success:
    // ability 2 stores "ArrangeMarriages", while ability 3 leaves the old value in place.
    const char* name = FindByCode(DIPLOMACY_ABILITIES, ability);
    if (name == nullptr) {
        return 0;
    }
    text = name;
    return 1;
}
