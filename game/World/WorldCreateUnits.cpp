// The world's unit factories: every unit that enters the world gets its id,
// its default name and its place in the world's lists here.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "game/City/City.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"

#include <string>

namespace
{
// "<text> <number>", the text from the "DefaultObjectNames" table.
std::string MakeDefaultName(const char* key, int32_t number)
{
    const char* text = GetGameTextOrKey("DefaultObjectNames", key);
    return std::string(text != nullptr ? text : key) + " " + std::to_string(number);
}

bool IsBoatType(const CUnitType* unitType)
{
    return unitType != nullptr && unitType->IsBoat();
}

// The unit factories make units; the world lists them through their base
// class, the players as units.
CUnit* AsUnit(CMobileGameObject* object)
{
    return dynamic_cast<CUnit*>(object);
}

// The steps every class shares before its own set-up.
void PlaceNewUnit(CMobileGameObject* unit, int32_t owner, int32_t x, int32_t y)
{
    unit->SetOwner(owner);
    // With its owner known the unit takes the owner's equipment upgrades.
    if (CUnit* placed = AsUnit(unit)) {
        placed->InitEquipment(-1);
    }
    unit->SetRegistered(true);
    unit->SetTilePosition(x, y, 0.0f, 0.0f, true);
}

// The steps for a champion whose object was just made: placed, set up and rated,
// listed and given to its owner. announceOwner also tells the unit of its
// owner; a roam radius of -1 leaves its roaming unbounded.
void SetUpNewChampion(CWorld& world, CMobileGameObject* unit, int32_t owner, int32_t x, int32_t y,
                      int32_t roamRadius, int32_t skipStartingEquipment, bool announceOwner)
{
    PlaceNewUnit(unit, owner, x, y);
    // The starting items are made by the world with its next item ids.
    if (auto* champion = dynamic_cast<CChampion*>(unit)) {
        champion->SetUpChampion(skipStartingEquipment, -1);
    }
    if (CUnit* champion = AsUnit(unit)) {
        champion->CalculatePowerRating(0);
    }
    world.AddUnit(unit);
    if (CPlayer* player = world.GetPlayer(owner)) {
        player->AddChampion(AsUnit(unit), 1, 0, 0);
    }
    if (announceOwner) {
        unit->OnOwnerChanged();
    }
    if (roamRadius != -1) {
        unit->SetRoamAreaFields(x, y, roamRadius);
    }
}
} // namespace

CWorldUnit* CWorld::CreateUnit(int32_t owner, const char* name, int32_t x, int32_t y, CUnitType* unitType,
                               int32_t level, int32_t id, int32_t roamRadius)
{
    if (IsBoatType(unitType)) {
        return CreateBoat(owner, name, x, y, unitType, level, NO_ID);
    }
    const std::string unitName = (name == nullptr || *name == '\0') ? MakeDefaultName("Unit", NextUnitID) : name;
    const int32_t unitId = ClaimObjectID(NextUnitID, id);
    CMobileGameObject* unit = CreateUnitObject(unitId, unitName.c_str(), unitType, nullptr, nullptr, level);
    if (unit == nullptr) {
        return nullptr;
    }
    PlaceNewUnit(unit, owner, x, y);
    AddUnit(unit);
    if (CPlayer* player = GetPlayer(owner)) {
        player->AddUnit(AsUnit(unit));
    }
    unit->OnOwnerChanged();
    if (CUnit* asUnit = AsUnit(unit)) {
        asUnit->SetNeedsUpdate(1);
    }
    if (owner == LocalPlayerIndex && AsUnit(unit) != nullptr) {
        AsUnit(unit)->CalculatePowerRating(0);
    }
    if (roamRadius != -1) {
        unit->SetRoamAreaFields(x, y, roamRadius);
    }
    return unit;
}

CWorldUnit* CWorld::CreateCaravan(int32_t owner, const char* name, int32_t x, int32_t y, CUnitType* unitType,
                                  int32_t level, int32_t id)
{
    // A caravan travels by land: a boat type makes nothing and takes no id.
    if (IsBoatType(unitType)) {
        return nullptr;
    }
    const std::string unitName = (name == nullptr || *name == '\0') ? MakeDefaultName("Unit", NextUnitID) : name;
    const int32_t unitId = ClaimObjectID(NextUnitID, id);
    CMobileGameObject* unit = CreateCaravanObject(unitId, unitName.c_str(), unitType, nullptr, nullptr, level);
    if (unit == nullptr) {
        return nullptr;
    }
    PlaceNewUnit(unit, owner, x, y);
    AddUnit(unit);
    if (CPlayer* player = GetPlayer(owner)) {
        player->AddUnit(AsUnit(unit));
    }
    // A caravan read from a saved game brings its home city in its record.
    if (IsWorldLoaded()) {
        CCity* city = GetCityAtTile(x, y);
        if (city != nullptr) {
            if (CCaravan* caravan = dynamic_cast<CCaravan*>(unit)) {
                caravan->SetHomeCityId(city->GetCityID());
            }
            city->Release();
        } else {
            EchoDebugMessage("WARNING: Creating caravan %s at tile %d,%d with no city at that tile, no home city set",
                             unitName.c_str(), x, y);
        }
    }
    return unit;
}

CWorldUnit* CWorld::CreateBoat(int32_t owner, const char* name, int32_t x, int32_t y, CUnitType* unitType,
                               int32_t level, int32_t id)
{
    const std::string unitName = (name == nullptr || *name == '\0') ? MakeDefaultName("Boat", NextUnitID) : name;
    const int32_t unitId = ClaimObjectID(NextUnitID, id);
    CMobileGameObject* unit = CreateUnitObject(unitId, unitName.c_str(), unitType, nullptr, nullptr, level);
    if (unit == nullptr) {
        return nullptr;
    }
    PlaceNewUnit(unit, owner, x, y);
    unit->SetWaterObject(true);
    AddUnit(unit);
    AddBoat(unit);
    if (CPlayer* player = GetPlayer(owner)) {
        player->AddBoat(AsUnit(unit), 1);
    }
    return unit;
}

CWorldUnit* CWorld::CreateNPCChampion(int32_t owner, const char* name, int32_t x, int32_t y, int32_t notSovereign,
                                      CUnitType* unitType, int32_t level, int32_t id, int32_t roamRadius,
                                      int32_t skipStartingEquipment)
{
    if (IsBoatType(unitType)) {
        EchoDebugMessage("WARNING: New NPC Champion boat unit created?");
        return CreateBoat(owner, name, x, y, unitType, level, NO_ID);
    }
    // A champion keeps an empty name it was given; only a missing one is
    // replaced.
    const std::string unitName = name == nullptr ? MakeDefaultName("Unit", NextUnitID) : name;
    const int32_t unitId = ClaimObjectID(NextUnitID, id);
    CMobileGameObject* unit =
        CreateNPCChampObject(unitId, unitName.c_str(), notSovereign, unitType, nullptr, nullptr, level);
    if (unit == nullptr) {
        return nullptr;
    }
    SetUpNewChampion(*this, unit, owner, x, y, roamRadius, skipStartingEquipment, false);
    return unit;
}

CWorldUnit* CWorld::CreateChampion(int32_t owner, const char* name, int32_t x, int32_t y, int32_t notSovereign,
                                   CUnitType* unitType, int32_t level, int32_t id, int32_t roamRadius,
                                   int32_t skipStartingEquipment)
{
    if (IsBoatType(unitType)) {
        EchoDebugMessage("WARNING: New Champion boat unit created?");
        return CreateBoat(owner, name, x, y, unitType, level, NO_ID);
    }
    const std::string unitName = name == nullptr ? MakeDefaultName("Unit", NextUnitID) : name;
    const int32_t unitId = ClaimObjectID(NextUnitID, id);
    CMobileGameObject* unit =
        CreateChampionObject(unitId, unitName.c_str(), notSovereign, unitType, nullptr, nullptr, level);
    if (unit == nullptr) {
        return nullptr;
    }
    SetUpNewChampion(*this, unit, owner, x, y, roamRadius, skipStartingEquipment, true);
    return unit;
}

CWorldUnit* CWorld::CreateUnitByClass(int32_t unitClass, int32_t owner, const char* name, int32_t x, int32_t y,
                                      CUnitType* unitType, int32_t skipStartingEquipment, int32_t level,
                                      int32_t roamRadius, int32_t id, int32_t facing,
                                      CUnitGroupingType* groupingType)
{
    if (level == 0) {
        level = 1;
    }
    CWorldUnit* unit = nullptr;
    switch (unitClass) {
    case UNIT_CLASS_CODE_CARAVAN:
        unit = CreateCaravan(owner, name, x, y, unitType, level, id);
        break;
    case UNIT_CLASS_CODE_NPC_CHAMPION:
        unit = CreateNPCChampion(owner, name, x, y, skipStartingEquipment, unitType, level, id, roamRadius,
                                 skipStartingEquipment);
        break;
    case UNIT_CLASS_CODE_CHAMPION:
        unit = CreateChampion(owner, name, x, y, skipStartingEquipment, unitType, level, id, roamRadius,
                              skipStartingEquipment);
        break;
    case UNIT_CLASS_CODE_BOAT:
        unit = CreateBoat(owner, name, x, y, unitType, level, id);
        break;
    default:
        unit = CreateUnit(owner, name, x, y, unitType, level, id, roamRadius);
        break;
    }
    if (unit != nullptr && facing != -1) {
        unit->SetFacing(facing);
    }
    // The grouping first, so that its "TroopCount" is allowed as troops.
    if (CUnit* grouped = AsUnit(unit); grouped != nullptr && groupingType != nullptr) {
        grouped->SetGroupingType(groupingType);
        grouped->SetTroopCount(groupingType->GetTroopCount());
    }
    return unit;
}
