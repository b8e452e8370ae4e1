#pragma once

// A started headless game on Highmoor_Vale with two armies of real units of
// two players of the bench's own, standing on two open world tiles, and the
// tactical battle between them started on a battle map file the bench writes.
// The benches of the battle map derive from it: they name the unit types, the
// map, and what they add before the battle starts. Bench-only.

#include "BenchGame.h"
#include "BenchTacticalMap.h"

#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"

#include <cstdint>
#include <string>
#include <vector>

namespace benchgame
{
class CBenchBattleWorld
{
public:
    CBenchBattleWorld(const CBenchBattleWorld&) = delete;
    CBenchBattleWorld& operator=(const CBenchBattleWorld&) = delete;

    bool Ready() const { return m_Ready; }
    const char* Failure() const { return m_Failure; }

protected:
    explicit CBenchBattleWorld(const std::string& label) : m_Maps(label)
    {
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 2;
        setup.seed = 5;
        m_World = StartBenchGame(setup);
    }
    virtual ~CBenchBattleWorld()
    {
        if (m_World == nullptr) {
            return;
        }
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        DestroyTacticalSectorMapper();
        m_Armies.clear();
        EndHeadlessGame();
        UnloadHeadlessDefinitions();
    }

    // Two new players, each with an army of sideSize units on an open world
    // tile; unit i is of the type typeOf(i) names, the first leads the others.
    template <typename TypeOf>
    bool MakeArmies(int32_t sideSize, TypeOf typeOf)
    {
        if (m_World == nullptr) {
            return false;
        }
        m_Attacking = m_World->AddPlayer(new CPlayer());
        m_Defending = m_World->AddPlayer(new CPlayer());
        int32_t x = 0;
        int32_t y = 0;
        if (!FindOpenTile(x, y, -1, -1)) {
            return Fail("no open world tile");
        }
        m_Armies.push_back(MakeArmy(m_Attacking, x, y, sideSize, typeOf));
        if (!FindOpenTile(x, y, x, y)) {
            return Fail("no second open world tile");
        }
        m_Armies.push_back(MakeArmy(m_Defending, x, y, sideSize, typeOf));
        if (m_Armies[0].size() != size_t(sideSize) || m_Armies[1].size() != size_t(sideSize)) {
            return Fail("the armies could not be made");
        }
        return true;
    }

    // Writes the battle map file and starts the battle of the two armies on it.
    bool StartBattle(const char* mapName, const STacticalMapFile& map)
    {
        if (m_Armies.size() != 2 || !m_Maps.Write(mapName, map)) {
            return Fail("the battle map file could not be made");
        }
        // A headless game has no battle map until one is made.
        m_World->CreateTacticalMapData();
        STacticalBattleEntry entry;
        entry.attacker = m_Armies[0].front().Get();
        entry.defender = m_Armies[1].front().Get();
        entry.mapName = mapName;
        if (StartTacticalBattle(entry) == 0) {
            return Fail("the battle did not start");
        }
        GetTacticalBattle()->StartBattle();
        return true;
    }

    bool Fail(const char* why)
    {
        m_Failure = why;
        return false;
    }

    CWorld* m_World = nullptr;
    bool m_Ready = false;
    int32_t m_Attacking = -1;
    int32_t m_Defending = -1;

private:
    bool FindOpenTile(int32_t& x, int32_t& y, int32_t takenX, int32_t takenY) const
    {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        for (y = 1; y + 1 < m_World->GetMapHeight(); ++y) {
            for (x = 1; x + 1 < m_World->GetMapWidth(); ++x) {
                if ((x != takenX || y != takenY) && mapper != nullptr &&
                    m_World->MapData->GetTileTerrainCategory(x, y) == TERRAIN_CATEGORY_LAND &&
                    m_World->MapData->IsTileBlocked(uint32_t(x), uint32_t(y), 0) == 0 &&
                    mapper->GetTileOwner(x, y) == -1) {
                    return true;
                }
            }
        }
        return false;
    }

    template <typename TypeOf>
    std::vector<SmartPtr<CUnit>> MakeArmy(int32_t owner, int32_t x, int32_t y, int32_t sideSize, TypeOf typeOf)
    {
        std::vector<SmartPtr<CUnit>> army;
        for (int32_t i = 0; i < sideSize; ++i) {
            const char* name = typeOf(i);
            SmartPtr<CUnitType> type;
            type.Attach(FindUnitTypeByName(name));
            if (!type) {
                return {};
            }
            SmartPtr<CMobileGameObject> made;
            made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_UNIT, owner, name, x, y, type.Get(), 1, 1,
                                                   -1, -1, -1));
            SmartPtr<CUnit> unit(dynamic_cast<CUnit*>(made.Get()));
            if (!unit) {
                return {};
            }
            if (!army.empty() && army.front()->AddArmyMember(unit.Get(), 1) == 0) {
                return {};
            }
            army.push_back(unit);
        }
        return army;
    }

    CTacticalMapFolder m_Maps;
    const char* m_Failure = "the game did not start";
    std::vector<std::vector<SmartPtr<CUnit>>> m_Armies;
};
} // namespace benchgame
