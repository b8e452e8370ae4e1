/*
 * Turns an action code into the words a button or tooltip shows. Codes 2, 10, 12 and 15 are
 * answered in a switch, because they need a choice of key, another table, an argument or no table
 * at all; the other codes go through one search of a key table. A string-table lookup that finds
 * nothing writes nothing, so the caller's own text stays in place.
 */
#include "game/Objects/UnitActionText.h"

#include "engine/Core/CheckedFormat.h"
#include "game/World/GameText.h"

#include <iterator>

namespace
{
// These four have no row in UNIT_ACTION_KEYS: the switch returns before the table is read, so a
// row for one of them would have no effect.
constexpr int32_t UNIT_ACTION_FOUND_KINGDOM = 2;
constexpr int32_t UNIT_ACTION_NEGOTIATE = 10;
constexpr int32_t UNIT_ACTION_BUILD_IMPROVEMENT = 12;
constexpr int32_t UNIT_ACTION_AI = 15;

struct SUnitActionKey
{
    int32_t code;
    const char* key;
};

// The "UnitActions" keys of the codes with a text of their own.
const SUnitActionKey UNIT_ACTION_KEYS[] = {
    {1, "BuildTown"},       {3, "BuildRoad"},         {4, "VisitShop"},
    {5, "TradeItems"},      {6, "AutoExplore"},       {7, "Recruit"},
    {9, "AttackUnit"},      {11, "BuildOnResource"},  {13, "Info"},
    {14, "LaySiege"},       {16, "Fortify"},          {17, "Propose"},
    {18, "Guard"},          {19, "PassTurn"},         {20, "EquipmentWnd"},
    {21, "CancelSpellChanneling"}, {22, "CastSpell"}, {23, "UpgradeWeaponry"},
    {24, "UpgradeArmor"},   {25, "UpgradeGroup"},     {26, "Rename"},
    {27, "Disband"},
};

void SetFromTable(std::string& out, const char* table, const char* key)
{
    if (const char* text = FindGameText(table, key)) {
        out = text;
    }
}
} // namespace

void GetUnitActionText(int32_t code, std::string& out, const char* argument, int32_t kingdom)
{
    switch (code) {
    case UNIT_ACTION_FOUND_KINGDOM:
        SetFromTable(out, "UnitActions", kingdom != 0 ? "FoundKingdom" : "FoundEmpire");
        return;
    case UNIT_ACTION_NEGOTIATE:
        SetFromTable(out, "General", "Negotiate");
        return;
    case UNIT_ACTION_BUILD_IMPROVEMENT:
        // A null argument becomes an empty string, so the %s of the format still has text to take.
        if (const char* format = FindGameText("UnitActions", "BuildImprovement")) {
            out = FormatCheckedText("BuildImprovement", format, "Build %s",
                                    {SFormatArg::Text(argument != nullptr ? argument : "")});
        }
        return;
    case UNIT_ACTION_AI:
        out = "AI";
        return;
    default:
        break;
    }
    for (const SUnitActionKey& entry : UNIT_ACTION_KEYS) {
        if (entry.code == code) {
            SetFromTable(out, "UnitActions", entry.key);
            return;
        }
    }
}
