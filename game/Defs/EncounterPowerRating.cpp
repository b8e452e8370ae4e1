// CEncounterDef::EstimatePowerRating: how strong an encounter is before it
// is met, for the quests' threat of an objective.
#include "game/Defs/EncounterDef.h"

#include "game/Defs/EncounterOwner.h"
#include "game/Defs/UnitInstanceDef.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <vector>

namespace
{
constexpr const char* ESTIMATE_UNIT_NAME = "TempBattleRankEstimate";

// A unit of the instance on no map (no id: no listener, no sector mapper),
// owned, equipped and with its stats; one reference, or null.
CUnit* MakeEstimateUnit(const CUnitInstanceDef& instance, CUnitType& type, int32_t owner)
{
    const bool champion = instance.GetUnitClass() == CUnitInstanceDef::CLASS_NPC_CHAMPION ||
                          instance.GetUnitClass() == CUnitInstanceDef::CLASS_CHAMPION;
    CMobileGameObject* made =
        champion ? CreateChampionObject(-1, ESTIMATE_UNIT_NAME, 1, &type, nullptr, nullptr, instance.GetLevel())
                 : CreateUnitObject(-1, ESTIMATE_UNIT_NAME, &type, nullptr, nullptr, instance.GetLevel());
    auto* unit = dynamic_cast<CUnit*>(made);
    if (unit == nullptr) {
        if (made != nullptr) {
            made->Release();
        }
        return nullptr;
    }
    unit->SetOwnerWithArmy(owner, 1);
    unit->InitEquipment(-1);
    if (auto* hero = dynamic_cast<CChampion*>(unit)) {
        hero->EquipStartingItems(-1);
    }
    unit->RefreshStats();
    return unit;
}
} // namespace

int32_t CEncounterDef::EstimatePowerRating() const
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    int32_t owner = -1;
    bool ownerChosen = false;
    // One reference each; the first is the leader.
    std::vector<CUnit*> units;
    for (CUnitInstanceDef* instance : m_UnitInstances) {
        CUnitType* type = instance->PickUnitType();
        if (type == nullptr) {
            continue;
        }
        if (!ownerChosen) {
            owner = ChooseEncounterOwner(*world, *instance, *type);
            ownerChosen = true;
        }
        CUnit* unit = MakeEstimateUnit(*instance, *type, owner);
        type->Release();
        if (unit == nullptr) {
            continue;
        }
        if (!units.empty()) {
            units.front()->AddArmyMember(unit, 1);
        }
        units.push_back(unit);
    }
    if (units.empty()) {
        return 0;
    }
    const int32_t rating = int32_t(units.front()->CalculatePowerRating(1));
    // The members first, the leader last, as an army is taken apart.
    for (auto it = units.rbegin(); it != units.rend(); ++it) {
        (*it)->Destroy(1, 1);
        (*it)->Release();
    }
    return rating;
}
