#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Map/MapData.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Battle/TacticalTestMap.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// A started battle on a 12 x 12 tactical map of open land (the battle makes
// its tactical sector mapper): one unit a side, the attacker called A, the
// defender E, each put where a test wants it; more units of either side and
// the test's own spells when a test asks for them.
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
        m_World->CreateTacticalMapData();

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
        m_Extra.clear();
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

    // ---- More units and the test's spells (the spell tests) ----
    // One more unit on the side of the given one, called into the battle on
    // the free tile (its world unit stands with that side's); borrowed, null
    // when it cannot join.
    CTacticalUnit* AddUnitBeside(const CTacticalUnit& side, int32_t x, int32_t y, const char* typeName = "Militia",
                                 bool champion = false)
    {
        const CUnit& leader = side.GetOwner() == A().GetOwner() ? *m_Attacker : *m_Defender;
        UnitRef unit = MakeUnit(side.GetOwner(), leader.GetTileX(), leader.GetTileY(), typeName, 1, champion);
        if (!unit) {
            return nullptr;
        }
        m_Extra.push_back(unit);
        return m_Battle->AddSummonedUnit(unit.Get(), x, y);
    }

    // Reads "SpellDef" elements (name, inner elements) into the game's spell
    // repository and ends their loading; reading a name again replaces it.
    static void LoadSpells(const std::vector<std::pair<const char*, std::string>>& spells)
    {
        std::string xml = "<Spells>";
        for (const auto& [name, fields] : spells) {
            xml += SpellXml(name, fields);
        }
        xml += "</Spells>";
        ASSERT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "test_spells.xml", nullptr, nullptr, 0), S_OK);
        for (const auto& spell : spells) {
            SmartPtr<CSpellDef> loaded = Spell(spell.first);
            ASSERT_TRUE(loaded) << spell.first;
            loaded->OnEndLoadData();
        }
    }

    static SmartPtr<CSpellDef> Spell(const char* name)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        return spell;
    }

    UnitRef m_Attacker;
    UnitRef m_Defender;
    std::vector<UnitRef> m_Extra;
    CTacticalTestMapFolder m_Maps;
    CTacticalBattle* m_Battle = nullptr;
};
