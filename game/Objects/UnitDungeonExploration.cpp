// A unit inside a dungeon explores it room by room and meets what lives
// there.
#include "game/Objects/Unit.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IEffectManager.h"
#include "game/Defs/DungeonRoom.h"
#include "game/Defs/EncounterDef.h"
#include "game/Objects/Dungeon.h"
#include "game/World/World.h"
#include "game/Shell/WorldMapViewServices.h"

#include <cstring>

namespace
{
constexpr const char* DUNGEON_CLEARED_EFFECT = "DungeonCleared1";
constexpr float DUNGEON_CLEARED_SCALE = 1.5f;
} // namespace

// The encounter's unit appears on the explorer's own tile at the dungeon's level. The result is
// null when either argument is missing or when what was spawned is not a unit, and then no battle
// is requested.
CUnit* CUnit::StartDungeonEncounter(CDungeon* dungeon, CEncounterDef* encounter)
{
    if (dungeon == nullptr || encounter == nullptr) {
        EchoDebugMessage("DungeonEncounter ABORTED because dungeon(%p) or encounter def(%p) was NULL",
                         static_cast<void*>(dungeon), static_cast<void*>(encounter));
        return nullptr;
    }
    SmartPtr<CMobileGameObject> spawned;
    // The smart pointer drops the spawn's reference on return, so the caller gets a pointer
    // without one and must not release it.
    spawned.Attach(encounter->Spawn(GetTileX(), GetTileY(), dungeon->GetLevel(), nullptr));
    auto* defender = dynamic_cast<CUnit*>(spawned.Get());
    if (defender == nullptr) {
        return nullptr;
    }
    // The battle is fought on the map the encounter gave its units.
    RequestInitiateBattle(defender, nullptr, -1, -1, 0, nullptr, 0);
    // The world's unit list keeps the spawned unit.
    return defender;
}

// Returns 1 once a room has been explored, whether or not anything was found, and 0 when the order
// does not apply.
int32_t CUnit::ExploreDungeon(const char* dungeonName, int32_t strength)
{
    if (dungeonName == nullptr || dungeonName[0] == '\0') {
        return 0;
    }
    // The last encounter is dropped even if the checks below then refuse the order; only an empty
    // dungeon name leaves it in place.
    if (m_PendingEncounter != nullptr) {
        m_PendingEncounter->Release();
        m_PendingEncounter = nullptr;
    }
    CDungeon* dungeon = GetDungeon();
    // The name must match the dungeon the unit is in now, so an order meant for another dungeon
    // does nothing.
    if (dungeon == nullptr || strength <= 0 || dungeon->GetName() != dungeonName) {
        return 0;
    }
    SmartPtr<CDungeon> held(dungeon);
    const int32_t owner = GetOwner();
    // Progress is kept per owner. It is read before the room is explored so that the end of the
    // method can tell whether this call changed it.
    const int32_t before = dungeon->GetExplorationProgress(owner);
    const int32_t roomId = dungeon->GetCurrentRoom(owner);
    m_DungeonRoomIndex = roomId;
    SmartPtr<CDungeonRoom> room;
    room.Attach(dungeon->GetRoom(roomId));
    if (!room) {
        return 0;
    }
    int32_t treasures = 0;
    CEncounterDef* encounter = nullptr;
    room->Explore(owner, strength, treasures, &encounter);
    // One item is added however many treasures the room gave.
    if (treasures > 0) {
        AddRandomPersonalItem();
    }
    if (encounter != nullptr) {
        // The unit keeps the explorer's reference on the encounter.
        m_PendingEncounter = encounter;
        // The pending encounter is stored first, so it is already set when the battle is
        // requested.
        StartDungeonEncounter(dungeon, encounter);
    }
    dungeon->UpdateGraphicLook();
    const int32_t after = dungeon->GetExplorationProgress(owner);
    // Only the call that completes the dungeon plays the effect. With a total of 10, going from 8
    // to 10 plays it, while a later call that stays at 10 does not.
    if (after != before && after == dungeon->ComputeTotalExplorationCost()) {
        IEffectManager* effects = GetEffectManager();
        const CWorld* world = GetWorld();
        if (effects != nullptr && world != nullptr) {
            float centre[3];
            world->GetTileCentre(GetTileX(), GetTileY(), centre);
            const float rotation[3] = {0.0f, 0.0f, 0.0f};
            effects->StartEffect(centre, centre, rotation, DUNGEON_CLEARED_EFFECT, GetWorldMapEffectScene(), DUNGEON_CLEARED_SCALE, 0.0f,
                                 0, 0, EFFECT_HANDLE_NONE, 0);
        }
    }
    return 1;
}
