// The world's list of game modifiers laid on the map: placing them on a
// tile, finding them, their turn step and taking a tile effect back.
#include "game/World/World.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/TileVisibilityGrid.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <vector>

// Puts the instance in the tile's list and in the world's list, then, on the world map, hands
// units on the tile copies of a unit modifier. The world's list holds a reference of its own,
// given back when the instance is removed or ends; the caller's reference stays the caller's to
// release.
void CWorld::PlaceGameModifierOnTile(int32_t x, int32_t y, COrvaneGameModifierInstance* instance, int32_t tactical)
{
    if (instance == nullptr) {
        return;
    }
    if (tactical != 0) {
        // On the battle map the instance lies in the tile's list, where the
        // battle's units meet it as they step on the tile or start a turn.
        CMapTileInfo* tile = TacticalMapData != nullptr && x >= 0 && y >= 0
                                 ? TacticalMapData->PeekTile(uint32_t(x), uint32_t(y))
                                 : nullptr;
        // A battle instance without a tile would be met by no unit, so it is refused outright. The
        // world branch below still lists an instance whose tile is missing.
        if (tile == nullptr) {
            EchoDebugMessage("WARNING: CWorld::PlaceGameModifierOnTile: (%d, %d) is not on the battle map; %s not placed",
                             x, y, instance->GetName().c_str());
            return;
        }
        // The flag must be set before the instance is listed: TakeMapModifiers filters by it, and
        // DropTileModifier uses it to choose the map to search.
        instance->SetTactical(1);
        instance->SetTargetTile(x, y);
        tile->AddModifier(instance);
        instance->AddRef();
        CRecursiveLockGuard hold(GameModifierLock);
        GameModifierInstances.push_back(instance);
        return;
    }
    instance->SetTargetTile(x, y);
    if (MapData != nullptr && x >= 0 && y >= 0) {
        if (CMapTileInfo* tile = MapData->PeekTile(uint32_t(x), uint32_t(y))) {
            tile->AddModifier(instance);
        }
    }
    instance->AddRef();
    {
        CRecursiveLockGuard hold(GameModifierLock);
        GameModifierInstances.push_back(instance);
    }
    // The lock is already given up here, because applying a modifier to a unit reaches into other
    // parts of the world.
    if (!instance->IsUnitModifier()) {
        return;
    }
    std::vector<CUnit*> units;
    // The collected units come with a reference each. The loop releases them at its end, for
    // destroyed units too, so a new early exit in the loop must not skip that release.
    CollectUnitsAtTile(x, y, units, true);
    for (CUnit* unit : units) {
        if (!unit->IsDestroyed()) {
            // Each unit carries its own instance, so that its turns and
            // rolled value are its own.
            SmartPtr<COrvaneGameModifierInstance> own;
            own.Attach(CreateGameModifierInstance(instance->PeekModifier()));
            if (own.Get() != nullptr) {
                // Source, cast and caster are copied so that the unit's own instance can still be
                // traced to the spell or object that laid it.
                own->SetSourceName(instance->GetSourceName().c_str());
                own->SetSourceType(instance->GetSourceType());
                own->SetCastID(instance->GetCastID());
                CUnit* caster = instance->GetActingUnit();
                own->SetActingUnit(caster);
                // GetActingUnit gave out a reference, which is returned once the new instance has
                // been told of the caster.
                if (caster != nullptr) {
                    caster->Release();
                }
                own->SetTargetTile(x, y);
                ApplyGameModifierToObject(own.Get(), unit, nullptr);
            }
        }
        unit->Release();
    }
}

// Tells whether a spell already lies on the tile. The spell's name must match in case, and
// instances from other kinds of source do not count. A cast with id 7 can pass 7 as exceptCastID
// to overlook what it laid itself; -1 overlooks nothing.
bool CWorld::HasGameModifierInstance(const char* spellName, int32_t x, int32_t y, int32_t tactical,
                                     int32_t exceptCastID) const
{
    if (spellName == nullptr) {
        return false;
    }
    // Any nonzero value becomes 1, since it is compared for equality with the instance's flag: a
    // tactical of 3 would otherwise match nothing.
    const int32_t onBattleMap = tactical != 0 ? 1 : 0;
    CRecursiveLockGuard hold(GameModifierLock);
    for (const COrvaneGameModifierInstance* instance : GameModifierInstances) {
        if (instance != nullptr && instance->IsTactical() == onBattleMap && instance->GetTargetTileX() == x && instance->GetTargetTileY() == y &&
            instance->GetSourceType() == CSpellDef::TYPE_ID && instance->GetSourceName() == spellName &&
            (exceptCastID == -1 || instance->GetCastID() != exceptCastID)) {
            return true;
        }
    }
    return false;
}

// Returns the first instance of that name in list order, on either map, ignoring case. The caller
// must release it.
COrvaneGameModifierInstance* CWorld::FindGameModifierInstance(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(GameModifierLock);
    for (COrvaneGameModifierInstance* instance : GameModifierInstances) {
        if (instance != nullptr && platform::EqualsNoCase(instance->GetName(), name)) {
            // The reference is added while the lock is held, so the instance cannot be dropped
            // from the list and released before the caller has it.
            instance->AddRef();
            return instance;
        }
    }
    return nullptr;
}

void CWorld::RemoveMapModifier(COrvaneGameModifierInstance* instance)
{
    if (instance == nullptr) {
        return;
    }
    {
        CRecursiveLockGuard hold(GameModifierLock);
        const auto found = std::find(GameModifierInstances.begin(), GameModifierInstances.end(), instance);
        if (found == GameModifierInstances.end()) {
            // An instance that is not in the list has ended already or was not placed. Stopping
            // here keeps its effect from being taken back twice and its reference from being
            // released twice.
            return;
        }
        GameModifierInstances.erase(found);
    }
    EndMapModifier(instance, instance->GetTargetTileX(), instance->GetTargetTileY(), instance->IsTactical());
    // Returns the reference of the world's list. It may be the last one, so it comes after
    // EndMapModifier has finished with the instance.
    instance->Release();
}

// Counts one turn for the instances and ends those that have run out. With tacticalOnly the
// world's instances do not age, so battle turns do not use up their time.
void CWorld::AgeMapModifiers(bool tacticalOnly)
{
    std::vector<COrvaneGameModifierInstance*> ended;
    TakeMapModifiers(tacticalOnly, true, ended);
    for (COrvaneGameModifierInstance* instance : ended) {
        EndMapModifier(instance, instance->GetTargetTileX(), instance->GetTargetTileY(), instance->IsTactical());
        instance->Release();
    }
}

void CWorld::EndTacticalMapModifiers()
{
    std::vector<COrvaneGameModifierInstance*> ended;
    // Expiry is not asked about: with the battle over, its instances go whatever turns they have
    // left, and their turn count is not touched.
    TakeMapModifiers(true, false, ended);
    for (COrvaneGameModifierInstance* instance : ended) {
        EndMapModifier(instance, instance->GetTargetTileX(), instance->GetTargetTileY(), 1);
        instance->Release();
    }
}

// Moves the chosen instances from the world's list to out. Their references move along, so the
// caller must release each one after ending its effect.
void CWorld::TakeMapModifiers(bool tacticalOnly, bool expiredOnly, std::vector<COrvaneGameModifierInstance*>& out)
{
    // The effects are taken back by the caller once the lock is given up:
    // ending one reaches the unit, prop and hut lists and their locks.
    CRecursiveLockGuard hold(GameModifierLock);
    // The index moves on only past an entry that stays. When entry 0 is erased, the old entry 1
    // slides into its place and is looked at next; stepping on would miss it.
    for (size_t index = 0; index < GameModifierInstances.size();) {
        COrvaneGameModifierInstance* instance = GameModifierInstances[index];
        if (instance == nullptr) {
            EchoDebugMessage("WARNING: World has a null temporary map modifier effect, removing it from this list");
            GameModifierInstances.erase(GameModifierInstances.begin() + std::ptrdiff_t(index));
            continue;
        }
        if (tacticalOnly && instance->IsTactical() == 0) {
            ++index;
            continue;
        }
        if (expiredOnly) {
            // The turn is counted before the test, so an instance whose last turn this is ends in
            // this very call.
            instance->IncrementTurnCount();
            if (!instance->HasExpired()) {
                ++index;
                continue;
            }
        }
        GameModifierInstances.erase(GameModifierInstances.begin() + std::ptrdiff_t(index));
        out.push_back(instance);
    }
}

// Undoes what the modifier did, chosen by its attribute. The instance must already be out of the
// world's list, which this function does not touch. Attributes without a branch here leave their
// effect on the map.
void CWorld::EndMapModifier(COrvaneGameModifierInstance* instance, int32_t x, int32_t y, int32_t tactical)
{
    if (instance == nullptr) {
        return;
    }
    SmartPtr<COrvaneGameModifier> held;
    held.Attach(instance->GetModifier());
    if (held.Get() == nullptr) {
        return;
    }
    const COrvaneGameModifier& modifier = *held.Get();
    // Laid on a tile, the instance is also in the tile's list; it must not
    // stay there once it ended.
    DropTileModifier(*instance, x, y);
    // For a modifier applied to the tile itself, leaving the tile's list is the whole ending.
    if (modifier.ApplyToTile != 0) {
        return;
    }
    const std::string& attribute = modifier.Attribute;
    if (platform::EqualsNoCase(attribute, "CreateWorldProp")) {
        DestroyWorldPropAtTile(x, y, tactical != 0);
    } else if (platform::EqualsNoCase(attribute, "CreateGoodieHut")) {
        // The battle map holds no goodie huts.
        if (tactical == 0) {
            DestroyGoodieHutAtTile(x, y);
        }
    } else if (platform::EqualsNoCase(attribute, "SummonUnit")) {
        SmartPtr<CUnit> unit;
        unit.Attach(GetUnitByID(instance->GetCreatedUnitID()));
        // The unit is looked up by its id because it may have died or vanished since the summon;
        // then there is nothing left to remove.
        if (unit.Get() != nullptr) {
            unit->SetDestroyed(true, true);
        }
    } else if (platform::EqualsNoCase(attribute, "BlockTile")) {
        if (tactical == 0 && MapData != nullptr && x >= 0 && y >= 0) {
            MapData->SetTileBlocked(uint32_t(x), uint32_t(y), 0);
        }
    } else if (platform::EqualsNoCase(attribute, "Reveal")) {
        SmartPtr<CUnit> caster;
        caster.Attach(instance->GetActingUnit());
        CSectorMapper* mapper = GetWorldSectorMapper();
        if (caster.Get() != nullptr && mapper != nullptr && mapper->GetVisibilityGrid() != nullptr) {
            // The sight source is found by the caster's owner and the instance's serial number, so
            // other sight the same player has there is kept. Without the caster the owner is
            // unknown and nothing is removed.
            mapper->GetVisibilityGrid()->RemoveSightSourceById(caster->GetOwner(), int32_t(instance->GetSerial()));
        }
    }
}

void CWorld::DropTileModifier(COrvaneGameModifierInstance& instance, int32_t x, int32_t y)
{
    // World and battle tiles share the same small coordinates, so the instance's own flag decides
    // which map is meant.
    CMapData* map = instance.IsTactical() != 0 ? TacticalMapData : MapData;
    if (map == nullptr || x < 0 || y < 0) {
        return;
    }
    CMapTileInfo* tile = map->PeekTile(uint32_t(x), uint32_t(y));
    if (tile == nullptr) {
        return;
    }
    // Matched by name too, so that the tile's own copy read from a saved
    // game goes as well.
    for (COrvaneGameModifierInstance* held : tile->GetModifierInstances()) {
        if (held == &instance || (held != nullptr && platform::EqualsNoCase(held->GetName(), instance.GetName()))) {
            tile->RemoveModifier(held);
            // One entry goes per call. Returning straight after the removal also matters because
            // the list being walked may just have changed.
            return;
        }
    }
}
