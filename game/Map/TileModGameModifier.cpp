#include "game/Map/TileModGameModifier.h"

#include "engine/Data/DataDefObject.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GenericDataDef.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/OrvaneGameModifier.h"

#include <string>
#include <vector>

namespace
{
constexpr int32_t FIRST_ATTACK_KIND = 4;
constexpr int32_t FIRST_ESSENCE_KIND = 8;

// As definition booleans read: true when the text begins with 'T', 't' or '1'.
bool IsFlagSet(const CGenericDataDef& definition, const char* field)
{
    const char* value = definition.FindFieldValue(field);
    return value != nullptr && (value[0] == 'T' || value[0] == 't' || value[0] == '1');
}

// The internal name of the last unit stat type flagged physical and the
// other flag; empty when there is none.
std::string FindPhysicalStatName(const char* otherFlag)
{
    std::string name;
    IDataDefTypeList* list = GetDataDefTypeListByTag("UnitStatType");
    if (list == nullptr) {
        return name;
    }
    std::vector<CDataDefObject*> statTypes;
    list->CollectDefinitions(statTypes);
    for (CDataDefObject* statType : statTypes) {
        const CGenericDataDef* generic = dynamic_cast<const CGenericDataDef*>(statType);
        if (generic != nullptr && IsFlagSet(*generic, "IsPhysicalStat") && IsFlagSet(*generic, otherFlag)) {
            name = statType->GetInternalName();
        }
    }
    return name;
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
        const std::string stat = FindPhysicalStatName(attack ? "IsAttackStat" : "IsDefenseStat");
        if (!stat.empty()) {
            modifier->SetField("StrVal", stat.c_str());
        }
        modifier->SetField("Value", std::to_string(percents[kind % 4]).c_str());
    } else {
        modifier->SetField("ModType", "Resource");
        modifier->SetField("Attribute", "TileYieldEssence");
        modifier->SetField("Value", std::to_string(kind - (FIRST_ESSENCE_KIND - 1)).c_str());
    }
    modifier->SetField("PerTurn", "true");
    return modifier;
}
