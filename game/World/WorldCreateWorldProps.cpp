// World props, and the forests and swamps a tile loses when it is made
// coast or cleared.
#include "game/World/GameText.h"
#include "game/World/World.h"

#include "platform/os/CrtRandom.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeList.h"
#include "game/Map/MapData.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Forest.h"
#include "game/Objects/Mountain.h"
#include "game/Objects/RiverObject.h"
#include "game/Objects/TerrainClothMapObject.h"
#include "game/Objects/WorldProp.h"
#include "game/Objects/WorldSectorMapper.h"

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// Creates, finds and removes world props, and clears forests and swamps from tiles, on the world
// map or the battle map as the tactical flag chooses. CreateWorldProp asks the map's sector mapper
// for a prop on the tile, reuses it or builds a new one, and enters it in an attached list if its
// design has effects. CollectAttachedWorldPropsAtTile reads those lists, and
// PurgeDestroyedWorldProps later drops destroyed props and releases the lists' references.
// WorldPropLock guards the prop lists and is taken again by code that already holds it, so it has
// to stay recursive.
CSectorMapper* WorldPropMapperOf(bool tactical)
{
    return tactical ? GetTacticalSectorMapper() : static_cast<CSectorMapper*>(GetWorldSectorMapper());
}

// "<text> <number>" from the "DefaultObjectNames" table, with the tactical
// suffix on a battle map.
std::string WorldPropDefaultName(int32_t number, bool tactical)
{
    const char* text = GetGameTextOrKey("DefaultObjectNames", "WorldProp");
    std::string name = std::string(text != nullptr ? text : "WorldProp") + " " + std::to_string(number);
    if (tactical) {
        name += " TacticalWorldProp";
    }
    return name;
}

// The steps a new and a reused prop share.
void WorldPropSetUp(CWorldProp* prop, const char* propData, int32_t randomFacing, int32_t matchTerrainProps,
                    bool tactical, int32_t facing, int32_t reserved, float scale, int32_t centred)
{
    prop->SetTileDesign(propData);
    // A random facing wins over the one passed in; a draw of 13, for example, gives 13 % 8 = 5.
    // Without it, a facing outside 0 to 7, such as -1, changes nothing, so a reused prop keeps the
    // direction it had.
    if (randomFacing != 0) {
        prop->SetFacing(platform::CrtRand() % 8);
    } else if (facing >= 0 && facing < 8) {
        prop->SetFacing(facing);
    }
    prop->SetScale(scale);
    prop->SetMatchTerrainProps(matchTerrainProps);
    prop->SetOnTacticalMap(tactical ? 1 : 0);
    prop->SetReserved(reserved);
    prop->SetCentred(centred);
    prop->SetMapLayer(tactical ? CSelectableObject::MAP_LAYER_TACTICAL : CSelectableObject::MAP_LAYER_WORLD);
}
} // namespace

// The prop comes back with a reference that the caller must release; null means no mapper or no
// prop on the tile.
CWorldProp* CWorld::GetWorldPropAtTile(int32_t x, int32_t y, bool tactical) const
{
    CSectorMapper* mapper = WorldPropMapperOf(tactical);
    if (mapper == nullptr) {
        return nullptr;
    }
    CRecursiveLockGuard hold(WorldPropLock);
    CBasicGameObject* found = mapper->FindObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_WORLD_PROP, -1, false);
    CWorldProp* prop = dynamic_cast<CWorldProp*>(found);
    // An object of another class is not handed out, so the reference that came with it is given
    // back here.
    if (prop == nullptr && found != nullptr) {
        found->Release();
    }
    return prop;
}

void CWorld::CreateWorldProp(const char* name, int32_t x, int32_t y, const char* propData, int32_t randomFacing,
                             int32_t matchTerrainProps, int32_t tactical, CWorldProp** out, int32_t facing,
                             int32_t reserved, float scale, int32_t centred)
{
    // Cleared first, so that the caller reads null after every early return or failed creation.
    if (out != nullptr) {
        *out = nullptr;
    }
    if (propData == nullptr) {
        return;
    }
    const bool onTactical = tactical != 0;
    // The id is only read here and moves on near the end, whether a prop was built, reused or
    // could not be made. Ids can therefore have gaps: reusing a prop while the next id is 40
    // leaves 40 unused and makes the next one 41. A null propData returns earlier and uses up no
    // id.
    const int32_t id = NextWorldPropID;
    const std::string propName = name != nullptr ? std::string(name) : WorldPropDefaultName(id, onTactical);
    CSectorMapper* mapper = WorldPropMapperOf(onTactical);

    CWorldProp* prop = GetWorldPropAtTile(x, y, onTactical);
    if (prop != nullptr) {
        // A prop of the tile is reused rather than stacked beneath another.
        prop->SetRegistered(true);
        // Takes back the destroyed mark, without which the next purge would drop the reused prop
        // from the lists.
        prop->SetDestroyed(false, true);
        WorldPropSetUp(prop, propData, randomFacing, matchTerrainProps, onTactical, facing, reserved, scale,
                       centred);
        prop->RequestRebuild(true);
    } else {
        CBasicGameObject* made = CreateWorldPropObject(id, propName.c_str(), mapper);
        prop = dynamic_cast<CWorldProp*>(made);
        if (prop == nullptr && made != nullptr) {
            made->Release();
        }
        if (prop != nullptr) {
            prop->SetTilePosition(x, y, 0.0f, 0.0f, true);
            prop->SetRegistered(true);
            WorldPropSetUp(prop, propData, randomFacing, matchTerrainProps, onTactical, facing, reserved, scale,
                           centred);
            AddWorldProp(prop, onTactical);
        }
    }
    if (prop != nullptr && prop->HasTileDesignEffects()) {
        CRecursiveLockGuard hold(WorldPropLock);
        std::vector<CWorldProp*>& attached = onTactical ? TacticalAttachedWorldProps : AttachedWorldProps;
        // A reused prop may be listed already; the search keeps it from getting a second entry and
        // a second reference.
        if (std::find(attached.begin(), attached.end(), prop) == attached.end()) {
            // This reference belongs to the attached list and is released when the purge removes
            // the entry.
            prop->AddRef();
            attached.push_back(prop);
        }
        RecountAttachedWorldProps();
    }
    ++NextWorldPropID;
    if (prop == nullptr) {
        return;
    }
    // The reference from the lookup or the creation either passes to the caller through out or is
    // released here.
    if (out != nullptr) {
        *out = prop;
    } else {
        prop->Release();
    }
}

void CWorld::DestroyForestAtTile(int32_t x, int32_t y, int32_t terrainTypeId, int32_t tactical)
{
    CSectorMapper* mapper = WorldPropMapperOf(tactical != 0);
    const int32_t sector = mapper != nullptr ? mapper->GetSectorIndex(x, y) : -1;
    CWorldForest* forest = nullptr;
    {
        CRecursiveLockGuard hold(ForestLock);
        std::vector<CWorldForest*>& list = tactical != 0 ? TacticalForests : Forests;
        for (auto it = list.begin(); it != list.end(); ++it) {
            CWorldForest* candidate = *it;
            if (candidate != nullptr && candidate->GetSectorIndex() == sector && candidate->GetTileX() == x &&
                candidate->GetTileY() == y) {
                forest = candidate;
                // Erasing invalidates the iterator, so the loop must end at once. The list's
                // reference now rests with the local pointer.
                list.erase(it);
                break;
            }
        }
        // Without a forest on the tile the terrain is left alone too, even when a terrain type was
        // given.
        if (forest == nullptr) {
            return;
        }
        forest->RemoveClothMapIcon();
        forest->SetDestroyed(true, true);
        forest->SetRegistered(false);
        forest->RemoveFromWorld();
    }
    // The list's reference, given back once the forest is out of the list.
    forest->Release();
    // A type of -1 keeps the terrain. The signs are tested before the casts, since -1 would turn
    // into 4294967295.
    if (terrainTypeId != -1 && MapData != nullptr && x >= 0 && y >= 0) {
        CTerrainType* type = FindTerrainTypeByIndex(terrainTypeId);
        if (type != nullptr) {
            MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
            type->Release();
        }
    }
}

void CWorld::DestroySwampAtTile(int32_t x, int32_t y, int32_t category, int32_t tactical)
{
    if (CSectorMapper* mapper = WorldPropMapperOf(tactical != 0)) {
        std::vector<CBasicGameObject*> swamps;
        mapper->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_SWAMP, swamps);
        // Each collected object carries a reference, so the release applies also to swamps that
        // were destroyed before.
        for (CBasicGameObject* swamp : swamps) {
            if (!swamp->IsDestroyed()) {
                swamp->SetDestroyed(true, true);
                swamp->SetRegistered(false);
            }
            swamp->Release();
        }
    }
    // Unlike the forest case, the terrain change does not depend on a swamp having been found; a
    // category of -1 asks for the removal alone.
    if (category == -1 || MapData == nullptr || x < 0 || y < 0 || !MapData->IsValidTile(uint32_t(x), uint32_t(y))) {
        return;
    }
    // The old category has to be read before the new type is applied below, or a mountain being
    // replaced would go unnoticed. Only a running game raises the flag.
    if (IsGameRunning != 0 &&
        (MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_MOUNTAIN || category == TERRAIN_CATEGORY_MOUNTAIN)) {
        TerrainChanged = 1;
    }
    CTerrainType* type = FindFirstTerrainTypeOfCategory(category);
    if (type != nullptr) {
        MapData->ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), type, 0, nullptr);
        type->Release();
    }
}

bool CWorld::CollectAttachedWorldPropsAtTile(int32_t x, int32_t y, int32_t tactical,
                                             std::vector<CWorldProp*>& out) const
{
    // A prop attached meanwhile on another thread may be missed, as it
    // would be by a look a moment earlier.
    if (AttachedWorldPropCount.load() == 0) {
        return false;
    }
    // Tracks what this call adds, because out is not cleared and may hold earlier entries.
    bool appended = false;
    CRecursiveLockGuard hold(WorldPropLock);
    for (CWorldProp* prop : tactical != 0 ? TacticalAttachedWorldProps : AttachedWorldProps) {
        // The effects are tested again because a reused prop can lose them through a new design
        // and stay listed until the next purge.
        if (prop != nullptr && !prop->IsDestroyed() && prop->HasTileDesignEffects() && prop->GetTileX() == x &&
            prop->GetTileY() == y) {
            // The caller gets a reference of its own with each prop and must release it.
            prop->AddRef();
            out.push_back(prop);
            appended = true;
        }
    }
    return appended;
}

void CWorld::PurgeDestroyedWorldProps()
{
    CRecursiveLockGuard hold(WorldPropLock);
    for (std::vector<CWorldProp*>* list : {&WorldProps, &TacticalWorldProps}) {
        // Compacts the list in place: kept never runs ahead of the reading position, so no unread
        // entry is overwritten. With A, B, C and B destroyed, the list becomes A, C, C and the
        // erase cuts off the last C.
        auto kept = list->begin();
        for (CWorldProp* prop : *list) {
            if (prop != nullptr && prop->IsDestroyed()) {
                prop->RemoveFromWorld();
                prop->Release();
            } else {
                *kept++ = prop;
            }
        }
        list->erase(kept, list->end());
    }
    // A prop that lost its attached entries leaves these lists too; null
    // entries stay.
    for (std::vector<CWorldProp*>* list : {&AttachedWorldProps, &TacticalAttachedWorldProps}) {
        // The attached lists hold references of their own, so a prop released by the loop above
        // can still be examined here.
        auto kept = list->begin();
        for (CWorldProp* prop : *list) {
            if (prop != nullptr && (prop->IsDestroyed() || !prop->HasTileDesignEffects())) {
                prop->Release();
            } else {
                *kept++ = prop;
            }
        }
        list->erase(kept, list->end());
    }
    RecountAttachedWorldProps();
}

// Sets the count from the list sizes, so 3 and 2 entries give 5, and must run after every change
// to either list. Null entries count as well; a count above zero only means that a search is
// worthwhile, while zero lets CollectAttachedWorldPropsAtTile return without the lock.
void CWorld::RecountAttachedWorldProps()
{
    CRecursiveLockGuard hold(WorldPropLock);
    AttachedWorldPropCount = int32_t(AttachedWorldProps.size() + TacticalAttachedWorldProps.size());
}
