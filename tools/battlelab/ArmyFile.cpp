/*
 * Turns an army file into units standing in the world, in two stages. Reading parses the XML into
 * a plain description and needs no game; placing looks that description's names up in the
 * registries and makes the units, so it needs loaded definitions and a running world. Placing
 * first resolves every name and only then creates, so a misspelt name leaves the world untouched.
 * A failure at either stage goes through one helper that reports it under the file's path or the
 * army's name.
 */
#include "ArmyFile.h"
#include "BattleLab.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include <pugixml.hpp>

#include <cstdio>
#include <cstdlib>

namespace
{
constexpr int32_t ARMY_MAX_LEVEL = 100;

// Writes value only on success, so the caller's default survives a rejected element. The range is
// tested on the long before it is narrowed: 5000000000 is refused instead of wrapping into a small
// number. An empty or missing element has no digits, which leaves end at text.
bool ReadArmyNumber(const pugi::xml_node& node, int32_t low, int32_t high, int32_t& value)
{
    const char* text = node.child_value();
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || number < low || number > high) {
        return false;
    }
    value = int32_t(number);
    return true;
}

bool ReadArmyTile(const pugi::xml_node& node, int32_t& x, int32_t& y)
{
    // The %n stores how many characters were consumed and does not count towards the 2 that sscanf
    // returns. The blank before it swallows trailing white space, so "12, 9 " ends on the
    // terminator and passes, while "12, 9x" stops at the x and fails.
    int read = 0;
    return node && std::sscanf(node.child_value(), " %d , %d %n", &x, &y, &read) == 2 &&
           node.child_value()[read] == '\0' && x >= 0 && y >= 0;
}

// Answers false so that a caller can report and leave in one statement.
bool FailArmyFile(const std::string& path, const std::string& message)
{
    ReportBattleLabError(path + ": " + message);
    return false;
}

// The leader and its members go to the world's own kinds: champions
// (sovereigns among them) or plain units.
CUnit* MakeArmyUnit(CWorld& world, int32_t owner, const char* name, int32_t x, int32_t y, CUnitType& type,
                    int32_t level)
{
    // A sovereign is made through the champion class as well, even if its type does not count as a
    // champion.
    const int32_t unitClass =
        type.IsChampion() != 0 || type.IsSovereign() != 0 ? CWorld::UNIT_CLASS_CODE_CHAMPION : CWorld::UNIT_CLASS_CODE_UNIT;
    CWorldUnit* made = world.CreateUnitByClass(unitClass, owner, name, x, y, &type,
                                               type.IsSovereign() != 0 ? 0 : 1, level, -1, -1, -1);
    auto* unit = dynamic_cast<CUnit*>(made);
    // An object that is no CUnit cannot be handed on, so its reference is given back here and the
    // caller sees the same null as for a failed creation.
    if (unit == nullptr && made != nullptr) {
        made->Release();
    }
    if (unit != nullptr) {
        unit->SetLevel(level, 1);
    }
    return unit;
}
} // namespace

bool ReadArmyFile(const std::string& path, SArmyFile& army)
{
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_file(path.c_str());
    if (!parsed) {
        return FailArmyFile(path, std::string("cannot be read: ") + parsed.description());
    }
    const pugi::xml_node root = document.child("Army");
    if (!root) {
        return FailArmyFile(path, "no <Army> element");
    }
    // Clears what an earlier read left behind. A file that fails before this point leaves army as
    // it was; one that fails later leaves it partly filled, so only a true result makes it usable.
    army = SArmyFile();
    army.name = root.attribute("InternalName").as_string(path.c_str());
    if (!root.child("Owner") || !ReadArmyNumber(root.child("Owner"), 0, 1000, army.owner)) {
        return FailArmyFile(path, "no owner player index");
    }
    if (!ReadArmyTile(root.child("Tile"), army.x, army.y)) {
        return FailArmyFile(path, "no tile \"X, Y\"");
    }
    for (const pugi::xml_node& node : root.children("Unit")) {
        SArmyFileUnit unit;
        unit.type = node.child_value("Type");
        if (unit.type.empty()) {
            return FailArmyFile(path, "a unit without a type");
        }
        // A unit without a Level element keeps level 1; one that is present must lie within 1 to
        // 100.
        if (node.child("Level") && !ReadArmyNumber(node.child("Level"), 1, ARMY_MAX_LEVEL, unit.level)) {
            return FailArmyFile(path, "a bad level for " + unit.type);
        }
        for (const pugi::xml_node& item : node.children("Item")) {
            unit.items.emplace_back(item.child_value());
        }
        for (const pugi::xml_node& spell : node.children("Spell")) {
            unit.spells.emplace_back(spell.child_value());
        }
        army.units.push_back(unit);
    }
    if (army.units.empty()) {
        return FailArmyFile(path, "an army without units");
    }
    return true;
}

bool PlaceArmy(CWorld& world, const SArmyFile& army, std::vector<CUnit*>& units)
{
    // The reader accepts any owner up to 1000 because it knows no game; here the index has to name
    // a player of this world. The count is compared first, so GetPlayer is not asked beyond it.
    if (army.owner >= world.GetNumPlayers() || world.GetPlayer(army.owner) == nullptr) {
        return FailArmyFile(army.name, "owner " + std::to_string(army.owner) + " is no player");
    }
    // Three lists parallel to army.units, filled completely before the first unit is made. The
    // smart pointers keep the types and items alive until the second loop has used them.
    std::vector<SmartPtr<CUnitType>> types(army.units.size());
    std::vector<std::vector<SmartPtr<CGameItemType>>> items(army.units.size());
    std::vector<std::vector<int32_t>> spells(army.units.size());
    CSpellRepository* repository = GetSpellRepository();
    for (size_t index = 0; index < army.units.size(); ++index) {
        types[index].Attach(FindUnitTypeByName(army.units[index].type.c_str()));
        if (!types[index]) {
            return FailArmyFile(army.name, "unknown unit type " + army.units[index].type);
        }
        for (const std::string& name : army.units[index].items) {
            SmartPtr<CGameItemType> item;
            item.Attach(FindGameItemType(name.c_str(), 0));
            if (!item) {
                return FailArmyFile(army.name, "unknown item " + name);
            }
            items[index].push_back(item);
        }
        for (const std::string& name : army.units[index].spells) {
            SmartPtr<CSpellDef> spell;
            if (repository != nullptr) {
                spell.Attach(repository->FindSpell(name.c_str()));
            }
            if (!spell) {
                return FailArmyFile(army.name, "unknown spell " + name);
            }
            // Spells are learned by name hash, so the definition itself need not be kept.
            spells[index].push_back(spell->GetNameHash());
        }
    }
    // The list may already hold another army's units, so this army's leader is found by its
    // position: with one unit already listed, the leader is units[1], not units[0].
    const size_t leader = units.size();
    for (size_t index = 0; index < army.units.size(); ++index) {
        CUnit* unit = MakeArmyUnit(world, army.owner, army.units[index].type.c_str(), army.x, army.y,
                                   *types[index], army.units[index].level);
        if (unit == nullptr) {
            return FailArmyFile(army.name, "the unit " + army.units[index].type + " could not be made at " +
                                               std::to_string(army.x) + ", " + std::to_string(army.y));
        }
        std::vector<CGameItemType*> extra;
        for (const SmartPtr<CGameItemType>& item : items[index]) {
            extra.push_back(item.Get());
        }
        // The raw pointers are borrowed from items, which outlives this call.
        unit->EquipItems(extra);
        for (int32_t spell : spells[index]) {
            unit->AddLearnedSpell(spell);
        }
        // Listed before it joins, so that a unit the leader turns away is still in the list for
        // the caller to release.
        units.push_back(unit);
        if (index > 0 && units[leader]->AddArmyMember(unit, 1) == 0) {
            return FailArmyFile(army.name, "the unit " + army.units[index].type + " could not join the army");
        }
    }
    return true;
}
