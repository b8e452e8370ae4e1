#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/World/TacticalMapLayout.h"
#include "tests/game/Battle/TacticalTestMap.h"
#include "tests/game/Objects/ArmyTestWorld.h"

#include <gtest/gtest.h>

// A started battle on a 12 x 12 tactical map of open land (the battle makes
// its tactical sector mapper): one unit a side, the attacker called A, the
// defender E, each put where a test wants it.
class CTacticalMoveTestWorld : public CArmyTestWorld
{
protected:
    static constexpr int32_t MAP_SIZE = 12;

    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        const int32_t attacking = m_World->AddPlayer(new CPlayer());
        const int32_t defending = m_World->AddPlayer(new CPlayer());
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        m_Attacker = MakeUnit(attacking, x, y);
        ASSERT_TRUE(FindOpenRow(x, y));
        m_Defender = MakeUnit(defending, x, y);
        ASSERT_TRUE(m_Attacker && m_Defender);

        STacticalTestMap field;
        field.width = MAP_SIZE;
        field.height = MAP_SIZE;
        field.attackerStarts = {{2, 2}};
        field.defenderStarts = {{9, 2}};
        m_Maps.Write("Test_Move_Field", field);
        // A headless game has no battle map until one is made.
        CreateTacticalMapData(*m_World);

        STacticalBattleEntry entry;
        entry.attacker = m_Attacker.Get();
        entry.defender = m_Defender.Get();
        entry.mapName = "Test_Move_Field";
        ASSERT_EQ(StartTacticalBattle(entry), 1);
        m_Battle = GetTacticalBattle();
        ASSERT_NE(m_Battle, nullptr);
        m_Battle->StartBattle();
        ASSERT_EQ(m_Battle->GetUnits().size(), 2u);
        ASSERT_NE(GetTacticalSectorMapper(), nullptr);
        CMapData& map = *m_World->TacticalMapData;

        SmartPtr<CTerrainType> land(new CTerrainType());
        land->SetKeepAlive(0);
        land->SetInternalName("OpenField", 1);
        land->SetField("PassableByLandUnits", "1");
        for (uint32_t tx = 0; tx < uint32_t(MAP_SIZE); ++tx) {
            for (uint32_t ty = 0; ty < uint32_t(MAP_SIZE); ++ty) {
                ASSERT_EQ(map.ApplyTerrainTypeToTile(tx, ty, land.Get(), 0, nullptr), 1);
            }
        }
        A().SetMovesLeft(3);
    }

    void TearDown() override
    {
        if (CTacticalBattle* battle = GetTacticalBattle()) {
            battle->Reset();
        }
        m_Attacker.Reset();
        m_Defender.Reset();
        CArmyTestWorld::TearDown();
    }

    CTacticalUnit& A() const { return *m_Battle->GetUnits()[0]; }
    CTacticalUnit& E() const { return *m_Battle->GetUnits()[1]; }
    static void Place(CTacticalUnit& unit, int32_t x, int32_t y) { unit.SetTilePosition(x, y, 0.0f, 0.0f, false); }
    static CGridPoint TileOf(const CTacticalUnit& unit)
    {
        return CGridPoint(unit.CBasicGameObject::GetTileX(), unit.CBasicGameObject::GetTileY());
    }
    CMapData& Map() const { return *m_World->TacticalMapData; }

    UnitRef m_Attacker;
    UnitRef m_Defender;
    CTacticalTestMapFolder m_Maps;
    CTacticalBattle* m_Battle = nullptr;
};
