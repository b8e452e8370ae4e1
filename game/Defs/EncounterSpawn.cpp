// CEncounterDef::Spawn: an encounter's units made on the world map.
#include "game/Defs/EncounterDef.h"
#include "game/Defs/EncounterOwner.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitInstanceDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

// The choice rests on the one instance passed in, so a group owned as a whole takes the owner of
// whichever instance is asked about first.
int32_t ChooseEncounterOwner(const CWorld& world, const CUnitInstanceDef& instance, const CUnitType& type)
{
    if (instance.IsNPCChampion()) {
        const int32_t champions = world.FindChampNPCPlayer(type.GetAllegianceIndex());
        // The lookup gives -1 when no player fits the allegiance; the champion then falls through
        // to the wild creatures, so a caller always gets one of the two results.
        if (champions != -1) {
            return champions;
        }
    }
    return world.WildCreaturesPlayerIndex;
}

namespace
{

// The instance's own name wins; without one, an NPC champion takes its type's display name and
// other units the type's unit display name. The text is borrowed, so it has to be used before the
// type is released.
const char* GetEncounterUnitName(const CUnitInstanceDef& instance, const CUnitType& type)
{
    if (!instance.GetUnitName().empty()) {
        return instance.GetUnitName().c_str();
    }
    return instance.IsNPCChampion() ? type.GetDisplayName().c_str() : type.GetUnitDisplayName().c_str();
}

// The party an NPC champion's type brings: each member found joins the
// unit's army, at the type's spawn rating as level.
void SpawnEncounterParty(CWorld& world, CUnit* unit, const CUnitType& type, int32_t owner, int32_t x, int32_t y)
{
    for (const std::string& memberName : type.GetNPCPartyMembers()) {
        CUnitType* memberType = FindUnitTypeByName(memberName.c_str());
        if (memberType == nullptr) {
            continue;
        }
        const int32_t memberClass =
            memberType->IsChampion() != 0 ? CWorld::UNIT_CLASS_CODE_CHAMPION : CWorld::UNIT_CLASS_CODE_UNIT;
        // The name is picked by which text is filled, not by the member's class: the display name
        // first, the unit display name when that is empty.
        const char* name = memberType->GetDisplayName().empty() ? memberType->GetUnitDisplayName().c_str()
                                                                : memberType->GetDisplayName().c_str();
        // The last -1 stands where Spawn passes colourIndex, so party members do not take the
        // encounter's facing.
        CWorldUnit* created = world.CreateUnitByClass(memberClass, owner, name, x, y, memberType, 1,
                                                      type.GetSpawnRating(), -1, CWorld::NO_ID, -1);
        // Released only after the creation call, because name may point into the type's own text.
        memberType->Release();
        if (auto* member = dynamic_cast<CUnit*>(created)) {
            member->SetAnimationStatus(CEncounterDef::SPAWNED_ANIMATION_STATUS);
            JoinUnitToArmy(member, unit);
        }
        // The creation reference is given back whether or not the object turned out to be a CUnit,
        // so nothing made here is left for the caller to release.
        if (created != nullptr) {
            created->Release();
        }
    }
}
} // namespace

CMobileGameObject* CEncounterDef::Spawn(int32_t x, int32_t y, int32_t colourIndex, const char* identifier)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return nullptr;
    }
    // Monsters that spring up inside a wildlands area belong to it.
    CWildlandsInstance* area = world->GetWildlandsTileObject(x, y);
    // On a wildlands tile the owner is settled before the loop, so ChooseEncounterOwner is not
    // asked and every instance is created with mode 1, NPC champions included.
    int32_t owner = area != nullptr ? world->WildlandsPlayerIndex : -1;
    bool ownerChosen = area != nullptr;
    // An empty identifier counts as not given and falls back to the encounter's own.
    const std::string battleIdentifier =
        identifier != nullptr && identifier[0] != '\0' ? std::string(identifier) : m_BattleIdentifier;
    CUnit* leader = nullptr;
    for (CUnitInstanceDef* instance : m_UnitInstances) {
        // PickUnitType hands over a reference, which each path below must release once. An
        // instance without a type is skipped before the owner is chosen, leaving that choice to
        // the next one.
        CUnitType* type = instance->PickUnitType();
        if (type == nullptr) {
            continue;
        }
        // The creation mode goes to the world as the champion classes'
        // starting-equipment switch: 2 for the champion that chose the owner.
        int32_t mode = 1;
        // One choice serves the whole group. With a plain creature first and an NPC champion
        // second, the creature picks the wild creatures, and the champion gets that owner and mode
        // 1.
        if (!ownerChosen) {
            owner = ChooseEncounterOwner(*world, *instance, *type);
            ownerChosen = true;
            if (instance->IsNPCChampion()) {
                mode = 2;
            }
        }
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(FindUnitGroupingType(instance->GetUnitGroupingTypeName().c_str()));
        type->SetNPCSpawned(1);
        CWorldUnit* created = world->CreateUnitByClass(instance->GetUnitClass(), owner,
                                                       GetEncounterUnitName(*instance, *type), x, y, type, mode,
                                                       instance->GetLevel(), -1, CWorld::NO_ID, colourIndex,
                                                       grouping.Get());
        auto* unit = dynamic_cast<CUnit*>(created);
        // A failed creation does not end the spawn: the next unit made can still become the
        // leader, but the owner already chosen stays.
        if (unit == nullptr) {
            if (created != nullptr) {
                created->Release();
            }
            type->Release();
            continue;
        }
        // The party is read from the type's member list, so this must come before the type is
        // released.
        SpawnEncounterParty(*world, unit, *type, owner, x, y);
        type->Release();
        for (int32_t i = 0; i < instance->GetTreasureCount(); ++i) {
            CTreasureDef* treasure = instance->GetTreasure(i);
            unit->AddTreasure(treasure);
            treasure->Release();
        }
        // Every unit of a hunting encounter hunts, not only its leader: the
        // creatures' turn orders the units outside armies, and a member that
        // leaves its army keeps the flag.
        unit->SetHunter(m_Hunter);
        unit->SetBattleIdentifier(battleIdentifier);
        unit->SetTacticalMapName(m_TacticalMap);
        unit->SetAnimationStatus(SPAWNED_ANIMATION_STATUS);
        // The first unit made keeps its creation reference, which becomes the caller's. Later
        // units join its army, after their own party has joined them, and give theirs back.
        if (leader == nullptr) {
            leader = unit;
        } else {
            JoinUnitToArmy(unit, leader);
            unit->Release();
        }
    }
    // Only the leader is handed to the area, once the loop has gathered the army behind it.
    if (leader != nullptr && area != nullptr) {
        area->AddObject(leader);
    }
    return leader;
}
