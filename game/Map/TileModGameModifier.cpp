/*
 * Turns a tile modifier kind into a new modifier by arithmetic on the kind alone: its range
 * selects a percentage on the defending unit or an essence yield, and its remainder or offset
 * selects the amount. The physical stat's name is looked up afresh on each call and handed over as
 * a string.
 */
#include "game/Map/TileModGameModifier.h"

#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"

#include <string>

namespace
{
constexpr int32_t FIRST_ATTACK_KIND = 4;
constexpr int32_t FIRST_ESSENCE_KIND = 8;

// The internal name of the last physical attack (or defense) stat type;
// empty when there is none.
std::string FindPhysicalStatName(bool attack)
{
    UnitStatTypeList statTypes;
    if (attack) {
        GetPhysicalAttackStatTypes(statTypes);
    } else {
        GetPhysicalDefenseStatTypes(statTypes);
    }
    return statTypes.empty() ? std::string() : std::string(statTypes.back()->GetInternalName());
}
} // namespace

COrvaneGameModifier* CreateTileModGameModifier(int32_t kind)
{
    if (kind < 0 || kind >= TILE_MOD_KIND_COUNT) {
        return nullptr;
    }
    COrvaneGameModifier* modifier = new COrvaneGameModifier();
    modifier->AddRef();
    if (kind < FIRST_ESSENCE_KIND) {
        const int32_t percents[] = {25, 50, -25, -50};
        const bool attack = kind >= FIRST_ATTACK_KIND;
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", "AdjustDefendingUnit");
        modifier->SetField("Operator", "%");
        const std::string stat = FindPhysicalStatName(attack);
        if (!stat.empty()) {
            modifier->SetField("StrVal", stat.c_str());
        }
        // The remainder restarts the table at kind 4, so kinds 2 and 6 both give -25, one for
        // defence and one for attack.
        modifier->SetField("Value", std::to_string(percents[kind % 4]).c_str());
    } else {
        modifier->SetField("ModType", "Resource");
        modifier->SetField("Attribute", "TileYieldEssence");
        // Kind 8 gives 8 - 7 = 1 and kind 16 gives 9.
        modifier->SetField("Value", std::to_string(kind - (FIRST_ESSENCE_KIND - 1)).c_str());
    }
    modifier->SetField("PerTurn", "true");
    return modifier;
}
