/*
 * Opens tactical battles and owns the single controller that runs them. Opening goes through fixed
 * steps, from checking the entry and loading the map to making the sector mapper and the
 * controller, and the first failure ends it with 0. The controller outlives its battles: a later
 * start fills the same object again through UpdateData.
 */
#include "game/Battle/TacticalBattleStart.h"

#include "engine/Core/DebugLog.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/World/IWorldClearListener.h"
#include "game/World/World.h"

#include <memory>

namespace
{
// Owns the controller and hears the world's clear, once the game objects
// are gone, to take down whatever battle still runs.
class CTacticalBattleHolder : public IWorldClearListener
{
public:
    // The listener list is given this object's address, so it is taken off again on destruction,
    // and copying is forbidden.
    CTacticalBattleHolder() { AddWorldClearListener(this); }
    ~CTacticalBattleHolder() override { RemoveWorldClearListener(this); }
    CTacticalBattleHolder(const CTacticalBattleHolder&) = delete;
    CTacticalBattleHolder& operator=(const CTacticalBattleHolder&) = delete;

    // Only resets the controller; the object stays, so pointers from GetTacticalBattle remain
    // valid.
    void OnReleaseUnusedGraphics() override
    {
        if (battle) {
            battle->Reset();
        }
    }

    std::unique_ptr<CTacticalBattle> battle;
};

CTacticalBattleHolder& TacticalBattleHolder()
{
    static CTacticalBattleHolder holder;
    return holder;
}

// Lets GetTacticalBattle answer null before the first battle without constructing the holder,
// which would register it as a listener.
bool g_TacticalBattleCreated = false;

// The battle map's tiles and path sectors, in world units and tiles.
constexpr int32_t TACTICAL_TILE_SIZE = 100;
constexpr int32_t TACTICAL_SECTOR_SIZE = 16;

// A named map that fails to load is not an error yet: a generated one is tried next, and only its
// failure counts.
bool LoadBattleMap(CWorld& world, const STacticalBattleEntry& entry)
{
    if (!entry.mapName.empty() && world.LoadNamedTacticalMap(entry.mapName.c_str()) != 0) {
        return true;
    }
    return world.GenerateTacticalMap(entry.attacker, entry.defender, entry.city) != 0;
}
}

CTacticalBattle* GetTacticalBattle()
{
    return g_TacticalBattleCreated ? TacticalBattleHolder().battle.get() : nullptr;
}

int32_t StartTacticalBattle(const STacticalBattleEntry& entry)
{
    if (entry.attacker == nullptr || entry.defender == nullptr) {
        EchoDebugMessage("ERROR: StartTacticalBattle: the battle has no attacker or no defender");
        return 0;
    }
    CTacticalBattle* running = GetTacticalBattle();
    // A controller left from an earlier battle does not stand in the way unless it is still set
    // up.
    if (running != nullptr && running->IsSetUp() != 0) {
        EchoDebugMessage("ERROR: StartTacticalBattle: a tactical battle is already being fought");
        return 0;
    }
    CWorld* world = GetWorld();
    if (world == nullptr || !LoadBattleMap(*world, entry)) {
        EchoDebugMessage("ERROR: StartTacticalBattle: no tactical map could be read; the battle is not opened");
        return 0;
    }
    // Units plan their paths on the mapper, so it stands before any is made;
    // the battle takes it down when it ends.
    const CMapData* map = world->TacticalMapData;
    if (map == nullptr || FAILED(CreateTacticalSectorMapper(TACTICAL_TILE_SIZE, TACTICAL_SECTOR_SIZE,
                                                            int32_t(map->GetWidth()), int32_t(map->GetHeight())))) {
        EchoDebugMessage("ERROR: StartTacticalBattle: no sector mapper for the tactical map; the battle is not opened");
        return 0;
    }
    CTacticalBattleHolder& holder = TacticalBattleHolder();
    if (!holder.battle) {
        holder.battle = std::make_unique<CTacticalBattle>();
        g_TacticalBattleCreated = true;
    }
    return holder.battle->UpdateData(entry);
}
