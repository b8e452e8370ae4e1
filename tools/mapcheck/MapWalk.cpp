/*
 * Walks one unit across a map grid turn by turn and prints its progress, as a trial of path
 * finding, movement and saving together. The map is put into the program's world for the length of
 * the walk, then a unit is placed, given a destination and moved until it arrives, stops moving or
 * runs out of turns. After the first turn a copy loaded from a save takes the unit's place, and
 * the rest of the walk tests that copy.
 */
#include "MapWalk.h"

#include "engine/AStarPathFinder.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapData.h"
#include "game/Objects/MobileObject.h"
#include "game/World/World.h"

#include <cstdio>

namespace
{
constexpr int32_t MOVES_PER_TURN = 3 * CMobileGameObject::PLAIN_TILE_COST;
constexpr int32_t MAX_TURNS = 200;

void ReportWalkError(const char* message)
{
    std::fprintf(stderr, "ERROR: mapcheck: walk: %s\n", message);
    EchoDebugMessage("ERROR: mapcheck: walk: %s", message);
}

SmartPtr<CMobileGameObject> MakeUnit(CSectorMapper& mapper)
{
    SmartPtr<CMobileGameObject> unit(new CMobileGameObject());
    unit->SetSectorMapper(&mapper);
    unit->SetOwner(0);
    unit->SetStepCostFunction(&CMobileGameObject::TileMovementStepCost);
    unit->SetMovesPerTurn(MOVES_PER_TURN);
    return unit;
}

// The unit through a save archive into a new unit; null when it did not load.
SmartPtr<CMobileGameObject> SaveAndLoad(CMobileGameObject& unit, CSectorMapper& mapper)
{
    CSaveArchive writer("walk", 230, 1983, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    if (unit.Save(&writer) == 0 || writer.GetBuffer(&bytes, &length) == 0) {
        return SmartPtr<CMobileGameObject>();
    }
    CSaveArchive reader("walk", 230, 1983, 0);
    // Set up like the first unit before Load runs, so the mapper and the step cost are in place
    // when the path is planned again.
    SmartPtr<CMobileGameObject> loaded = MakeUnit(mapper);
    if (reader.OpenFromMemory(bytes, length, 0, 1) == 0 || loaded->Load(&reader) == 0) {
        return SmartPtr<CMobileGameObject>();
    }
    return loaded;
}

// The program's world with the map as its world map while the walk runs,
// so that the unit moves by the map's terrain, roads and blocked tiles; a
// world made for the walk goes with it, one that was there gets its map back.
class CWalkWorld
{
public:
    explicit CWalkWorld(CMapData& map) : m_Map(map)
    {
        if (GetWorld() == nullptr) {
            CreateWorldObject();
            m_Made = true;
        }
        if (CWorld* world = GetWorld()) {
            // The world's old pointer is set aside with its reference count untouched and goes
            // back the same way. The map gets a reference of its own for its time in the world.
            m_Previous = world->MapData;
            m_Map.AddRef();
            world->MapData = &m_Map;
        }
    }
    ~CWalkWorld()
    {
        // Puts the old map back and drops the reference only if the world still holds this map; a
        // map set by someone else in the meantime stays.
        if (CWorld* world = GetWorld(); world != nullptr && world->MapData == &m_Map) {
            world->MapData = m_Previous;
            m_Map.Release();
        }
        // Comes after the swap, so that a world made for the walk is not destroyed with the
        // borrowed map still in it.
        if (m_Made) {
            DestroyWorldObject();
        }
    }
    CWalkWorld(const CWalkWorld&) = delete;
    CWalkWorld& operator=(const CWalkWorld&) = delete;

private:
    CMapData& m_Map;
    CMapData* m_Previous = nullptr;
    bool m_Made = false;
};
} // namespace

int WalkUnitOnGrid(CMapData& map, CSectorMapper& mapper, const SWalkRequest& walk)
{
    // Declared before the unit and so destroyed after it: the unit is let go while the world still
    // has the walk's map.
    const CWalkWorld world(map);

    SmartPtr<CMobileGameObject> unit = MakeUnit(mapper);
    unit->SetTilePosition(walk.fromX, walk.fromY, 0.0f, 0.0f, false);
    unit->RestoreMovesLeft();
    int arrived = 0;
    if (!unit->CanEnterTile(walk.fromX, walk.fromY, 0)) {
        ReportWalkError("the unit cannot stand on its first tile");
    } else if (unit->SetDestinationTile(walk.toX, walk.toY) == 0 || unit->GetPath().empty()) {
        ReportWalkError("no path to the destination");
    } else {
        std::printf("  walk: (%d, %d) to (%d, %d), a path of %zu tiles, %d moves a turn\n", walk.fromX, walk.fromY,
                    walk.toX, walk.toY, unit->GetPath().size(), MOVES_PER_TURN);
        // A destination that cannot be reached gets a path to the tile
        // nearest to it; the walk ends there.
        const CGridPoint goal = unit->GetPath().back();
        if (goal.m_X != walk.toX || goal.m_Y != walk.toY) {
            std::printf("  walk: (%d, %d) cannot be reached; the path ends on (%d, %d)\n", walk.toX, walk.toY, goal.m_X,
                        goal.m_Y);
        }
        for (int32_t turn = 1; turn <= MAX_TURNS; ++turn) {
            const int32_t beforeX = unit->GetTileX();
            const int32_t beforeY = unit->GetTileY();
            unit->RestoreMovesLeft();
            unit->UpdateMovement(0.05f);
            std::printf("    turn %d: (%d, %d) to (%d, %d), %d moves left, %zu tiles to go\n", turn, beforeX,
                        beforeY, unit->GetTileX(), unit->GetTileY(), unit->GetMovesLeft(), unit->GetPath().size());
            // Tested before the check for a standstill, so a unit already on its goal counts as
            // arrived. The goal is the path's last tile, so reaching the nearest tile to a blocked
            // destination is a success too.
            if (unit->GetTileX() == goal.m_X && unit->GetTileY() == goal.m_Y) {
                arrived = 1;
                break;
            }
            if (unit->GetTileX() == beforeX && unit->GetTileY() == beforeY) {
                ReportWalkError("the unit made no step in a whole turn");
                break;
            }
            if (turn == 1) {
                SmartPtr<CMobileGameObject> loaded = SaveAndLoad(*unit, mapper);
                if (!loaded) {
                    ReportWalkError("the unit did not load back from its save");
                    break;
                }
                // The old unit leaves the mapper while there is still a pointer to it; otherwise
                // it would stay there beside its loaded copy.
                mapper.RemoveObject(unit.Get());
                unit = loaded;
                std::printf("    saved and loaded: on (%d, %d), planned %zu tiles again\n", unit->GetTileX(),
                            unit->GetTileY(), unit->GetPath().size());
            }
        }
        if (arrived != 0) {
            std::printf("  walk: arrived\n");
        } else {
            // Follows the more exact message when the loop broke off early, and stands alone when
            // the turns ran out.
            ReportWalkError("the unit did not arrive");
        }
    }
    // Empties the mapper of everything, not just the unit, so a caller should keep no objects of
    // its own in it.
    mapper.ClearAllObjects();
    return arrived;
}
