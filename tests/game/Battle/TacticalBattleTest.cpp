#include "game/Battle/TacticalBattle.h"

#include "engine/Core/GridPoint.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapSaver.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/PendingBattles.h"
#include "game/Battle/DamageApplication.h"
#include "game/Battle/DamageResult.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Events/GameEventCenter.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Battle/TacticalTestMap.h"
#include "tests/game/Objects/ArmyTestWorld.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <set>
#include <string>
#include <vector>

namespace
{
// A live game with two players of their own, one unit each, and a small
// battle map: attackers start on the left, defenders on the right. The
// first attacker start tile lies off the map, as a broken map may have it.
class TacticalBattleTest : public CArmyTestWorld
{
protected:
    static constexpr int32_t MAP_SIZE = 12;
    static constexpr const char* MAP_NAME = "Test_Battle_Field";

    void SetUp() override
    {
        CArmyTestWorld::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_AttackingPlayer = m_World->AddPlayer(new CPlayer());
        m_DefendingPlayer = m_World->AddPlayer(new CPlayer());
        m_Attacker = MakeFighter(m_AttackingPlayer);
        m_Defender = MakeFighter(m_DefendingPlayer);
        ASSERT_TRUE(m_Attacker && m_Defender);

        STacticalTestMap map;
        map.width = MAP_SIZE;
        map.height = MAP_SIZE;
        map.attackerStarts.push_back({40, 2});
        for (int32_t y = 2; y < 6; ++y) {
            map.attackerStarts.push_back({2, y});
            map.defenderStarts.push_back({9, y});
        }
        m_Maps.Write(MAP_NAME, map);
        // A headless game has no battle map until one is made.
        m_World->CreateTacticalMapData();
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

    UnitRef MakeFighter(int32_t owner)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenRow(x, y));
        return MakeUnit(owner, x, y);
    }

    STacticalBattleEntry Entry() const
    {
        STacticalBattleEntry entry;
        entry.attacker = m_Attacker.Get();
        entry.defender = m_Defender.Get();
        entry.mapName = MAP_NAME;
        return entry;
    }

    // The battle set up and started, with both units placed.
    CTacticalBattle* Started()
    {
        EXPECT_EQ(StartTacticalBattle(Entry()), 1);
        CTacticalBattle* battle = GetTacticalBattle();
        EXPECT_NE(battle, nullptr);
        if (battle != nullptr) {
            battle->StartBattle();
            EXPECT_EQ(battle->GetUnits().size(), 2u);
        }
        return battle;
    }

    // What a frame of the map view does for the battle: every marked unit
    // state is drawn (at once, as nothing is shown here).
    static void DrawFrame(const CTacticalBattle& battle)
    {
        for (CTacticalUnit* unit : battle.GetUnits()) {
            unit->MarkStateDrawn();
        }
    }

    static int32_t LiveTacticalUnits() { return GetManagedObjectCount(MANAGED_LIST_TACTICAL_UNITS); }

    CTacticalTestMapFolder m_Maps;
    int32_t m_AttackingPlayer = -1;
    int32_t m_DefendingPlayer = -1;
    UnitRef m_Attacker;
    UnitRef m_Defender;
};
} // namespace

// A battle is set up on its map, places each side on its nearest usable
// start tile, queues the turns, ends when the defender's last unit falls,
// and on closing leaves no tactical unit behind.
TEST_F(TacticalBattleTest, BattleIsFoughtToItsResultsAndTakenDown)
{
    const int32_t before = LiveTacticalUnits();
    m_Attacker->SetMovesLeft(1);
    const int32_t cost = m_Attacker->GetWorldTileMovementCost(m_Defender->GetTileX(), m_Defender->GetTileY());
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    EXPECT_EQ(LiveTacticalUnits(), before + 2);
    EXPECT_EQ(m_Attacker->GetMovesLeft(), std::max(0, 1 - cost)) << "entering the tile costs moves, not below 0";

    CTacticalUnit* attacker = battle->GetUnits()[0];
    CTacticalUnit* defender = battle->GetUnits()[1];
    EXPECT_EQ(attacker->GetWorldUnit(), m_Attacker.Get());
    EXPECT_EQ(attacker->IsAttackerSide(), 1);
    EXPECT_EQ(attacker->CBasicGameObject::GetTileX(), 2) << "the off-map start tile is skipped";
    EXPECT_EQ(defender->CBasicGameObject::GetTileX(), 9);
    EXPECT_EQ(battle->FindUnitAtTile(9, defender->CBasicGameObject::GetTileY(), 0), defender);
    ASSERT_NE(battle->GetTurnOrder().GetCurrentEntry(), nullptr);
    const std::set<CTacticalUnit*> both = {attacker, defender};
    EXPECT_NE(battle->GetCurrentUnit(), battle->GetNextUnit());
    EXPECT_EQ(both.count(battle->GetCurrentUnit()), 1u);
    EXPECT_EQ(both.count(battle->GetNextUnit()), 1u);
    EXPECT_EQ(battle->CheckBattleOver(), 0) << "both sides still stand";

    defender->SetDestroyed(true, false);
    EXPECT_EQ(battle->CheckBattleOver(), 0) << "not while the fall is still being shown";
    DrawFrame(*battle);
    EXPECT_EQ(battle->CheckBattleOver(), 1);
    battle->RemoveDeadAndFledUnits();
    EXPECT_EQ(battle->IsUnitAtTile(9, defender->CBasicGameObject::GetTileY()), 0);
    CBattleResults* results = battle->GetResults();
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetOutcome(), CBattleResults::OUTCOME_ATTACKER_WON);
    EXPECT_EQ(results->GetTacticalMark(), 1);
    EXPECT_NE(battle->GetBattleLog().find('\n'), std::string::npos) << "the victory line closes the log";

    battle->CloseBattle();
    EXPECT_EQ(battle->IsSetUp(), 0);
    EXPECT_TRUE(battle->GetUnits().empty());
    EXPECT_EQ(battle->GetResults(), nullptr);
    EXPECT_EQ(LiveTacticalUnits(), before) << "no tactical unit outlives its battle";

    EXPECT_EQ(StartTacticalBattle(Entry()), 1) << "the same controller serves the next battle";
}

// Both sides gone at once is the attacker's victory; a side whose last unit
// fled loses.
TEST_F(TacticalBattleTest, LastUnitsGoneOrFledDecideTheOutcome)
{
    for (const bool bothGone : {true, false}) {
        SCOPED_TRACE(bothGone ? "both gone" : "attacker fled");
        CTacticalBattle* battle = Started();
        ASSERT_NE(battle, nullptr);
        ASSERT_EQ(battle->GetUnits().size(), 2u);
        CTacticalUnit* attacker = battle->GetUnits()[0];
        CTacticalUnit* defender = battle->GetUnits()[1];
        if (bothGone) {
            attacker->SetDestroyed(true, false);
            defender->SetDestroyed(true, false);
        } else {
            attacker->SetEscaped(1);
            battle->RemoveDeadAndFledUnits();
            EXPECT_EQ(battle->HasUnitLeftBattle(attacker->CBasicGameObject::GetObjectID()), 1);
        }
        DrawFrame(*battle);
        EXPECT_EQ(battle->CheckBattleOver(), 1);
        EXPECT_EQ(battle->GetResults()->GetOutcome(), bothGone ? CBattleResults::OUTCOME_ATTACKER_WON
                                                               : CBattleResults::OUTCOME_DEFENDER_WON);
        battle->CloseBattle();
    }
}

// Unit queries see the live units only; each cast is counted for the side
// of the player who cast it and for no one else.
TEST_F(TacticalBattleTest, QueriesAndSpellCastsFollowTheSides)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    CTacticalUnit* defender = battle->GetUnits()[1];
    const int32_t defenderY = defender->CBasicGameObject::GetTileY();

    std::vector<CTacticalUnit*> found;
    const struct
    {
        int32_t x, y, radius;
        size_t count;
    } near[] = {{9, defenderY, 0, 1}, {6, defenderY, 2, 0}, {6, defenderY, 3, 1}, {0, 0, -1, 2}};
    for (const auto& c : near) {
        battle->GetUnitsNear(found, c.x, c.y, c.radius);
        EXPECT_EQ(found.size(), c.count) << c.x << "," << c.y << " radius " << c.radius;
    }
    battle->GetUnitsOfPlayer(m_DefendingPlayer, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], defender);
    defender->SetDestroyed(true, false);
    DrawFrame(*battle);
    battle->RemoveDeadAndFledUnits();
    battle->GetUnitsOfPlayer(m_DefendingPlayer, found);
    EXPECT_TRUE(found.empty()) << "a fallen unit is no longer found";
    EXPECT_EQ(battle->FindUnitAtTile(9, defenderY, 1), nullptr);

    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    spell->SetInternalName("Spell_Spark", 1);
    battle->RecordSpellCastForSide(spell.Get(), m_AttackingPlayer);
    battle->RecordSpellCastForSide(spell.Get(), m_AttackingPlayer);
    battle->RecordSpellCastForSide(spell.Get(), m_DefendingPlayer);
    battle->RecordSpellCastForSide(spell.Get(), m_DefendingPlayer + 1);
    battle->RecordSpellCastForSide(nullptr, m_AttackingPlayer);
    const CBattleResults& results = *battle->GetResults();
    EXPECT_EQ(results.GetAttackerSpellTally().at("Spell_Spark"), 2);
    EXPECT_EQ(results.GetDefenderSpellTally().at("Spell_Spark"), 1);
}

// A summoned unit joins the running battle on a free tile only, takes part
// in the results and gets turns after the current one.
TEST_F(TacticalBattleTest, SummonedUnitsJoinOnFreeTiles)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    const CTacticalUnit* attacker = battle->GetUnits()[0];
    UnitRef summoned = MakeFighter(m_DefendingPlayer);
    ASSERT_TRUE(summoned);
    const int32_t participants = battle->GetResults()->GetParticipantCount();

    CTestLog log;
    EXPECT_EQ(battle->AddSummonedUnit(summoned.Get(), MAP_SIZE, 1), nullptr);
    EXPECT_EQ(battle->AddSummonedUnit(summoned.Get(), attacker->CBasicGameObject::GetTileX(),
                                      attacker->CBasicGameObject::GetTileY()),
              nullptr);
    EXPECT_EQ(battle->AddSummonedUnit(nullptr, 7, 7), nullptr);
    EXPECT_EQ(log.Count("WARNING: "), 2u);
    EXPECT_EQ(battle->GetUnits().size(), 2u);

    CTacticalUnit* unit = battle->AddSummonedUnit(summoned.Get(), 7, 7);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(battle->GetUnits().size(), 3u);
    EXPECT_EQ(unit->IsAttackerSide(), 0);
    EXPECT_EQ(battle->GetResults()->GetParticipantCount(), participants + 1);
    SmartPtr<CTacticalUnit> byID;
    byID.Attach(battle->FindUnitByObjectID(summoned->GetObjectID(), 0));
    EXPECT_EQ(byID.Get(), unit);
    const uint32_t current = battle->GetTurnOrder().GetCurrentEntry()->GetTurnIndex();
    bool queued = false;
    for (const auto& entry : battle->GetTurnOrder().GetWaitingEntries()) {
        if (entry->GetUnit() == unit) {
            queued = true;
            EXPECT_GT(entry->GetTurnIndex(), current);
        }
    }
    EXPECT_TRUE(queued);
}

// The results of a battle fought out from the pending list name that
// pending battle.
TEST_F(TacticalBattleTest, ResultsCarryThePendingBattlesId)
{
    STacticalBattleEntry entry = Entry();
    entry.battleId = 42;
    ASSERT_EQ(StartTacticalBattle(entry), 1);
    CTacticalBattle* battle = GetTacticalBattle();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->GetResults(), nullptr);
    EXPECT_EQ(battle->GetResults()->GetBattleId(), 42);
}

// A battle without a battle map to read its map into is not opened at all.
TEST_F(TacticalBattleTest, FailedMapOpensNoBattle)
{
    m_World->ReleaseTacticalMapData();
    CTestLog log;
    EXPECT_EQ(StartTacticalBattle(Entry()), 0);
    EXPECT_EQ(log.Count("ERROR: StartTacticalBattle: no tactical map could be read"), 1u);
    EXPECT_EQ(GetTacticalSectorMapper(), nullptr);
    const CTacticalBattle* battle = GetTacticalBattle();
    EXPECT_TRUE(battle == nullptr || battle->IsSetUp() == 0);
}

// The world's clear takes down a running battle: its units are freed and
// the controller is idle for the next game.
TEST_F(TacticalBattleTest, WorldClearResetsTheController)
{
    const int32_t before = LiveTacticalUnits();
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    m_World->Clear();
    EXPECT_EQ(battle->IsSetUp(), 0);
    EXPECT_EQ(battle->IsStarted(), 0);
    EXPECT_EQ(battle->GetResults(), nullptr);
    EXPECT_TRUE(battle->GetUnits().empty());
    EXPECT_EQ(LiveTacticalUnits(), before);
}

// Casting's view of the battle comes from the battle map and the placed
// units: off-map tiles have no terrain and count as blocked, a unit blocks
// its own tile only, fallen units are still found by id but not on tiles,
// and cast ids come from the world's counter.
TEST_F(TacticalBattleTest, MapAndUnitAnswersComeFromTheBattle)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    CTacticalUnit* defender = battle->GetUnits()[1];
    const int32_t dx = defender->CBasicGameObject::GetTileX();
    const int32_t dy = defender->CBasicGameObject::GetTileY();
    EXPECT_EQ(battle->GetWidth(), MAP_SIZE);
    EXPECT_EQ(battle->GetHeight(), MAP_SIZE);

    CMapData& map = *m_World->TacticalMapData;
    SmartPtr<CTerrainType> marsh(new CTerrainType());
    marsh->SetKeepAlive(0);
    marsh->SetInternalName("Marsh", 1);
    ASSERT_EQ(map.ApplyTerrainTypeToTile(6, 6, marsh.Get(), 0, nullptr), 1);
    map.SetTileBlocked(5, 5, 1);
    const struct
    {
        int32_t x, y;
        int32_t category;
        const char* terrain;
        int32_t blocked;
    } tiles[] = {
        {6, 6, map.GetTileTerrainCategory(6, 6), "Marsh", 0},
        {5, 5, map.GetTileTerrainCategory(5, 5), nullptr, 1},
        {dx, dy, map.GetTileTerrainCategory(dx, dy), nullptr, 1},
        {-1, 0, -1, nullptr, 1},
        {0, MAP_SIZE, -1, nullptr, 1},
    };
    for (const auto& t : tiles) {
        SCOPED_TRACE(std::to_string(t.x) + "," + std::to_string(t.y));
        EXPECT_EQ(battle->GetTerrainCategory(t.x, t.y), t.category);
        EXPECT_EQ(battle->IsTileBlocked(t.x, t.y), t.blocked);
        if (t.terrain != nullptr) {
            ASSERT_NE(battle->GetTerrainTypeName(t.x, t.y), nullptr);
            EXPECT_STREQ(battle->GetTerrainTypeName(t.x, t.y), t.terrain);
        }
    }
    EXPECT_EQ(battle->GetTerrainTypeName(-1, 0), nullptr);

    EXPECT_EQ(battle->FindTacticalUnitAt(dx, dy), defender);
    EXPECT_EQ(battle->HasActiveObjectNear(dx - 2, dy, 2), 1);
    EXPECT_EQ(battle->HasActiveObjectNear(dx - 3, dy, 2), 0) << "nothing else stands nearby";
    std::vector<CTacticalUnit*> found;
    battle->CollectTacticalUnitsAtTile(dx, dy, found);
    EXPECT_EQ(found, std::vector<CTacticalUnit*>{defender});

    const int32_t id = defender->CBasicGameObject::GetObjectID();
    defender->SetDestroyed(true, false);
    EXPECT_EQ(battle->GetTacticalUnitByID(id), defender) << "a fallen unit keeps its id";
    EXPECT_EQ(battle->GetTacticalUnitByID(-5), nullptr);
    EXPECT_EQ(battle->FindTacticalUnitAt(dx, dy), nullptr);
    EXPECT_EQ(battle->IsTileBlocked(dx, dy), 0);
    found.clear();
    battle->CollectTacticalUnitsAtTile(dx, dy, found);
    EXPECT_TRUE(found.empty());

    const int32_t first = battle->TakeNewCastID();
    EXPECT_EQ(battle->TakeNewCastID(), first + 1);
    EXPECT_EQ(m_World->CastIDCounter.load(), first + 1);
}

// The resolve button decides the rest of the fight at once into applied
// results, shows them and ends the battle, only once; the end is announced
// at once for a battle without the local player; closing takes everything
// down and gives the world map back.
TEST_F(TacticalBattleTest, AutoResolveFinishesTheBattleOnce)
{
    const int32_t before = LiveTacticalUnits();
    m_World->LocalPlayerIndex = -1;
    CScopedRecordingPresentation recording;
    const CRecordingPresentation& shown = recording.m_Presentation;
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->GetUnits()[0]->GetBattle(), battle) << "casting sees the running battle";
    EXPECT_NE(GetTacticalSectorMapper(), nullptr);
    EXPECT_EQ(shown.Count("OpenTacticalBattleScreen"), 1u);
    battle->ToggleAutoPlay();
    EXPECT_EQ(battle->IsAutoPlay(), 1);

    ASSERT_EQ(battle->AutoResolve(), 1);
    const CBattleResults* results = battle->GetResults();
    ASSERT_NE(results, nullptr);
    EXPECT_NE(results->GetOutcome(), CBattleResults::OUTCOME_UNDECIDED);
    EXPECT_EQ(results->GetTacticalMark(), 1);
    EXPECT_EQ(battle->IsBattleOver(), 1);
    EXPECT_EQ(shown.Count("OpenBattleResolution " + std::to_string(results->GetOutcome()) + "|1"), 1u);
    CTestLog log;
    EXPECT_EQ(battle->AutoResolve(), 0) << "results are applied once";
    EXPECT_EQ(log.Count("WARNING: "), 1u);

    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    const size_t queued = centre->GetQueuedCount();
    EXPECT_EQ(battle->FireBattleEnded(), 1);
    EXPECT_EQ(centre->GetQueuedCount(), queued + 1) << "Event_BattleFinished goes out at once";

    battle->CloseBattle();
    EXPECT_EQ(battle->IsSetUp(), 0);
    EXPECT_EQ(battle->IsAutoPlay(), 0);
    EXPECT_EQ(GetTacticalSectorMapper(), nullptr) << "the battle's mapper goes with it";
    EXPECT_EQ(LiveTacticalUnits(), before) << "no tactical unit outlives its battle";
    EXPECT_EQ(shown.Count("ClearTacticalScreen"), 1u);
    EXPECT_EQ(shown.Count("CloseTacticalBattleScreen"), 1u);
}

// A free tile near a spot: none when every tile around is taken or
// blocked, the one left otherwise, and on open ground a tile of the square.
TEST_F(TacticalBattleTest, RandomFreeTileNearSkipsTakenTiles)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    CMapData& map = *m_World->TacticalMapData;
    const CTacticalUnit* attacker = battle->GetUnits()[0];
    const int32_t ax = attacker->CBasicGameObject::GetTileX();
    const int32_t ay = attacker->CBasicGameObject::GetTileY();
    const int32_t cx = 6;
    const int32_t cy = 9;
    SmartPtr<CTerrainType> grass(new CTerrainType());
    grass->SetKeepAlive(0);
    grass->SetInternalName("Grass", 1);
    grass->SetField("Category", "Land");
    ASSERT_EQ(grass->GetCategory(), 0);
    for (const auto& [centreX, centreY] : {std::make_pair(ax, ay), std::make_pair(cx, cy)}) {
        for (int32_t y = centreY - 1; y <= centreY + 1; ++y) {
            for (int32_t x = centreX - 1; x <= centreX + 1; ++x) {
                ASSERT_EQ(map.ApplyTerrainTypeToTile(uint32_t(x), uint32_t(y), grass.Get(), 0, nullptr), 1);
            }
        }
    }
    for (int32_t y = ay - 1; y <= ay + 1; ++y) {
        for (int32_t x = ax - 1; x <= ax + 1; ++x) {
            if (x != ax || y != ay) {
                map.SetTileBlocked(uint32_t(x), uint32_t(y), 1);
            }
        }
    }
    int32_t x = 0;
    int32_t y = 0;
    battle->FindRandomFreeTileNear(x, y, ax, ay, 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, -1)) << "the unit's own tile is taken";
    map.SetTileBlocked(uint32_t(ax + 1), uint32_t(ay + 1), 0);
    battle->FindRandomFreeTileNear(x, y, ax, ay, 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(ax + 1, ay + 1));

    std::set<std::pair<int32_t, int32_t>> seen;
    for (int32_t draw = 0; draw < 200; ++draw) {
        battle->FindRandomFreeTileNear(x, y, cx, cy, 1);
        ASSERT_LE(std::abs(x - cx), 1);
        ASSERT_LE(std::abs(y - cy), 1);
        seen.insert({x, y});
    }
    EXPECT_EQ(seen.size(), 9u) << "every tile of the open square can be drawn";
    battle->FindRandomFreeTileNear(x, y, MAP_SIZE + 5, MAP_SIZE + 5, 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-1, -1)) << "off the map nothing is free";
}

// The switches: hold computer turns flips and reports its value; the
// playback speed is the screen's while it is shown and the constants'
// otherwise, the whole-game one once the battle is over.
TEST_F(TacticalBattleTest, SwitchesAndPlaybackSpeed)
{
    CScopedRecordingPresentation recording;
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->ToggleHoldComputerTurns(), 1);
    EXPECT_EQ(battle->ToggleHoldComputerTurns(), 0);
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    const float tacticalBefore = defs->PlaybackSpeedModifierTactical_All;
    const float allBefore = defs->PlaybackSpeedModifier_All;
    defs->PlaybackSpeedModifierTactical_All = 2.0f;
    defs->PlaybackSpeedModifier_All = 3.0f;
    EXPECT_FLOAT_EQ(battle->GetPlaybackSpeedModifier(), 2.0f);
    recording.m_Presentation.m_TacticalScreenShown = true;
    recording.m_Presentation.m_TacticalSpeed = 0.5f;
    EXPECT_FLOAT_EQ(battle->GetPlaybackSpeedModifier(), 0.5f);
    battle->FireBattleEnded();
    EXPECT_FLOAT_EQ(battle->GetPlaybackSpeedModifier(), 3.0f);
    defs->PlaybackSpeedModifierTactical_All = tacticalBefore;
    defs->PlaybackSpeedModifier_All = allBefore;
    DrawFrame(*battle);
    EXPECT_EQ(battle->GetCurrentUnitWorldUnit(), battle->GetCurrentUnit()->GetWorldUnit());
    EXPECT_EQ(battle->GetNextUnitWorldUnit(), battle->GetNextUnit()->GetWorldUnit());
    EXPECT_EQ(battle->HasUnitNotReady(), 0);
}

// The rest of casting's view comes from the real battle: terrain display
// names, the local player, player resources, casts counted for the side, and
// spell effects laid on the battle map's tiles, which end with the battle.
TEST_F(TacticalBattleTest, SpellServicesAnswerFromTheBattle)
{
    CScopedRecordingPresentation recording;
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    CTacticalUnit* attacker = battle->GetUnits()[0];
    // Held: the battle's end lets go of its map.
    const SmartPtr<CMapData> held(m_World->TacticalMapData);
    CMapData& map = *held.Get();

    SmartPtr<CTerrainType> grass(new CTerrainType());
    grass->SetKeepAlive(0);
    grass->SetInternalName("Grass", 1);
    grass->SetDisplayName("Green Grass");
    ASSERT_EQ(map.ApplyTerrainTypeToTile(6, 6, grass.Get(), 0, nullptr), 1);
    ASSERT_NE(battle->GetTerrainTypeDisplayName(6, 6), nullptr);
    EXPECT_STREQ(battle->GetTerrainTypeDisplayName(6, 6), "Green Grass");
    EXPECT_EQ(battle->GetTerrainTypeDisplayName(-1, 6), nullptr);
    EXPECT_EQ(battle->IsTileReserved(MAP_SIZE, 0), 1) << "off the map";
    EXPECT_EQ(battle->HasCityAtTile(9, 2), 0) << "no city is fought over";

    m_World->LocalPlayerIndex = m_AttackingPlayer;
    EXPECT_EQ(battle->IsPlayerShownHere(m_AttackingPlayer), 1);
    EXPECT_EQ(battle->IsPlayerShownHere(m_DefendingPlayer), 0);
    CPlayer* player = m_World->GetPlayer(m_AttackingPlayer);
    const float gold = player->GetResourceAmount("Gold");
    battle->AdjustPlayerResource(m_AttackingPlayer, "Gold", 5.0f);
    battle->AdjustPlayerResource(99, "Gold", 5.0f);
    EXPECT_FLOAT_EQ(player->GetResourceAmount("Gold"), gold + 5.0f);

    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    spell->SetInternalName("Spell_Mire", 1);
    const size_t refreshes = recording.m_Presentation.Count("RefreshTacticalScreen");
    battle->OnSpellCast(*attacker, *spell);
    EXPECT_EQ(battle->GetResults()->GetAttackerSpellTally().at("Spell_Mire"), 1);
    EXPECT_EQ(recording.m_Presentation.Count("RefreshTacticalScreen"), refreshes + 1);

    SmartPtr<COrvaneGameModifier> mire(new COrvaneGameModifier());
    mire->SetKeepAlive(0);
    mire->SetField("ModType", "Map");
    mire->SetField("Attribute", "Mire");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(mire.Get()));
    ASSERT_TRUE(instance);
    instance->SetSourceName("Spell_Mire");
    instance->SetSourceType(CSpellDef::TYPE_ID);
    instance->SetCastID(7);
    battle->PlaceGameModifierOnTile(*instance, 6, 6);
    EXPECT_EQ(instance->IsTactical(), 1);
    EXPECT_EQ(battle->HasTileModifierOfSpell(6, 6, "Spell_Mire", -1), 1);
    EXPECT_EQ(battle->HasTileModifierOfSpell(6, 6, "Spell_Mire", 7), 0) << "the same cast does not count";
    EXPECT_EQ(battle->HasTileModifierOfSpell(6, 7, "Spell_Mire", -1), 0);
    EXPECT_FALSE(m_World->HasGameModifierInstance("Spell_Mire", 6, 6, 0, -1)) << "not on the world map";
    EXPECT_EQ(map.PeekTile(6, 6)->GetModifierInstances().size(), 1u);

    battle->CloseBattle();
    EXPECT_FALSE(m_World->HasGameModifierInstance("Spell_Mire", 6, 6, 1, -1)) << "the effect ends with the battle";
    EXPECT_TRUE(map.PeekTile(6, 6)->GetModifierInstances().empty());
}

// A melee attack in a running battle: its lines go to the battle log (the
// units' own logs emptied), the fall of the defender with them, and the
// attacker's damage joins its world unit's battle total.
TEST_F(TacticalBattleTest, MeleeAttackLinesReachTheBattleLog)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    CTacticalUnit* attacker = battle->GetUnits()[0];
    CTacticalUnit* defender = battle->GetUnits()[1];
    EXPECT_EQ(battle->FindRandomUnitInReach(attacker, nullptr), nullptr) << "nothing in reach from afar";
    attacker->SetTilePosition(defender->CBasicGameObject::GetTileX() - 1, defender->CBasicGameObject::GetTileY(), 0.0f,
                              0.0f, false);
    EXPECT_EQ(battle->FindRandomUnitInReach(attacker, nullptr), defender);
    EXPECT_EQ(battle->FindRandomUnitInReach(attacker, defender), nullptr) << "the chosen defender is left out";

    defender->SetHitPoints(1);
    for (int32_t attempt = 0; attempt < 50 && defender->IsDead() == 0; ++attempt) {
        attacker->SetCanAttack(1);
        attacker->PerformMeleeAttack(defender);
    }
    ASSERT_EQ(defender->IsDead(), 1);
    EXPECT_NE(battle->GetBattleLog().find("has fallen"), std::string::npos);
    EXPECT_EQ(attacker->GetCombatLogText(), "");
    EXPECT_EQ(defender->GetCombatLogText(), "");
    EXPECT_GE(m_Attacker->GetBattleDamageDealt(), 1);
}

// A splashing hit strikes every other unit beside the defender with a roll
// of its own and notes each in the result, also when it dealt nothing.
TEST_F(TacticalBattleTest, SplashDamageStrikesTheDefendersNeighbours)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    CTacticalUnit* attacker = battle->GetUnits()[0];
    CTacticalUnit* defender = battle->GetUnits()[1];
    const int32_t x = defender->CBasicGameObject::GetTileX();
    const int32_t y = defender->CBasicGameObject::GetTileY();
    UnitRef neighbourUnit = MakeFighter(m_DefendingPlayer);
    ASSERT_TRUE(neighbourUnit);
    CTacticalUnit* neighbour = battle->AddSummonedUnit(neighbourUnit.Get(), x, y + 1);
    ASSERT_NE(neighbour, nullptr);
    m_Attacker->SetStoredStat("UnitStat_SplashDamage", 1.0f);
    m_Attacker->RefreshStats();
    ASSERT_GT(m_Attacker->GetUnitStat("UnitStat_SplashDamage"), 0.0f);

    SDamageResult hit;
    hit.Init(ATTACK_TYPE_MELEE, 0);
    hit.resultType = DAMAGE_RESULT_NORMAL;
    const int32_t before = neighbour->GetHitPoints();
    ApplySplashDamage(m_Attacker.Get(), m_Defender.Get(), hit);
    ASSERT_EQ(hit.GetTargetCount(), 1);
    std::pair<int32_t, int32_t> target;
    ASSERT_TRUE(hit.GetTarget(0, target));
    EXPECT_EQ(target.first, neighbour->GetObjectID());
    EXPECT_EQ(before - neighbour->GetHitPoints(), std::min(before, target.second));
    EXPECT_EQ(attacker->GetCombatLogText().find("Beside") != std::string::npos, target.second > 0);

    hit.ClearTargets();
    hit.resultType = DAMAGE_RESULT_DODGE;
    ApplySplashDamage(m_Attacker.Get(), m_Defender.Get(), hit);
    EXPECT_EQ(hit.GetTargetCount(), 0) << "a miss splashes nothing";
}

// A unit whose moves are gone, with nothing to cast and no enemy in reach,
// defends: its actions go and the turn is marked checked.
TEST_F(TacticalBattleTest, NothingLeftToDoDefends)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    CTacticalUnit* attacker = battle->GetUnits()[0];
    attacker->OnUnitTurnStart();
    ASSERT_EQ(attacker->CanAct(), 1);
    attacker->SetCanMove(0);
    attacker->CheckRemainingActions();
    EXPECT_EQ(attacker->CanAct(), 0);
    EXPECT_EQ(attacker->GetMovesLeft(), 0);
    EXPECT_EQ(attacker->IsDefending(), 0) << "only a prone defender braces";
    EXPECT_EQ(attacker->IsTurnStarted(), 0);

    // With an enemy in reach the unit keeps its action.
    CTacticalUnit* defender = battle->GetUnits()[1];
    attacker->SetTilePosition(defender->CBasicGameObject::GetTileX() - 1, defender->CBasicGameObject::GetTileY(),
                              0.0f, 0.0f, false);
    attacker->OnUnitTurnStart();
    attacker->SetCanMove(0);
    attacker->CheckRemainingActions();
    EXPECT_EQ(attacker->CanAct(), 1);
}

// The battle screen's buttons: a knocked-prone unit has none, not even the
// ones always offered; the defend button needs a unit that has not cast.
TEST_F(TacticalBattleTest, ActionButtonsFollowTheUnitsState)
{
    CTacticalBattle* battle = Started();
    ASSERT_NE(battle, nullptr);
    CTacticalUnit* unit = battle->GetUnits()[0];
    DrawFrame(*battle);
    struct SCase
    {
        uint32_t action;
        int32_t standing;
    };
    const SCase cases[] = {{3, 1}, {9, 1}, {13, 1}, {7, 0}};
    for (const SCase& c : cases) {
        EXPECT_EQ(unit->CanPerformAction(c.action, nullptr), c.standing) << c.action;
    }
    unit->SetCastThisTurn(1);
    EXPECT_EQ(unit->CanPerformAction(19, nullptr), 0) << "cast this turn";
    unit->SetCastThisTurn(0);
    EXPECT_EQ(unit->PerformAction(9), 1) << "the view takes the interaction mode";
    unit->SetKnockedProne(1);
    for (const SCase& c : cases) {
        EXPECT_EQ(unit->CanPerformAction(c.action, nullptr), 0) << c.action << " while prone";
    }
    unit->SetKnockedProne(0);
    // A computer's fighter without spells: no cast button, and the reason
    // says why.
    std::string reason;
    EXPECT_EQ(unit->CanPerformAction(22, &reason), 0);
    EXPECT_FALSE(reason.empty());
    unit->AutoDefend();
    EXPECT_EQ(unit->CanAct(), 0) << "defend ends the unit's actions";
}

// A pending tactical battle opens on the tactical map as soon as both sides
// agree, and the battle's end marks the entry fought.
TEST_F(TacticalBattleTest, PendingTacticalEntryIsFoughtOnTheMap)
{
    int32_t id = -1;
    ASSERT_EQ(CreatePendingBattle(m_Attacker.Get(), m_Defender.Get(), nullptr, m_Defender->GetTileX(),
                                  m_Defender->GetTileY(), &id, "T_Generic_01", 1, 0),
              1);
    UpdatePendingBattles(16.0f);
    SmartPtr<CBattleEntry> entry;
    entry.Attach(GetPendingBattle(id));
    ASSERT_TRUE(entry);
    entry->SetAttackerReady(1);
    entry->SetDefenderReady(1);
    UpdatePendingBattles(16.0f);
    CTacticalBattle* battle = GetTacticalBattle();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->IsSetUp(), 1);
    EXPECT_EQ(battle->IsStarted(), 1);
    EXPECT_EQ(entry->IsFinished(), 0);
    EXPECT_EQ(battle->AutoResolve(), 1);
    battle->CloseBattle();
    EXPECT_EQ(entry->IsFinished(), 1);
    ClearPendingBattles();
}

namespace
{
// A live game whose battles are fought on map files of the test's own: a
// 12 x 12 field split by a wall along column 5 with a gap in the last row,
// the attacker starting west of it, the defender east.
class TacticalBattleMapTest : public CArmyTestWorld
{
protected:
    static constexpr int32_t MAP_SIZE = 12;
    static constexpr int32_t WALL_X = 5;
    static constexpr int32_t GAP_Y = MAP_SIZE - 1;
    static constexpr const char* WALLED = "Test_Walled_Field";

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
        STacticalTestMap map;
        map.attackerStarts = {{2, 2}};
        map.defenderStarts = {{9, 2}};
        for (int32_t wallY = 0; wallY < GAP_Y; ++wallY) {
            map.blocked.push_back({WALL_X, wallY});
        }
        m_Maps.Write(WALLED, map);
        m_World->CreateTacticalMapData();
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

    CTacticalBattle* Started(const char* mapName)
    {
        STacticalBattleEntry entry;
        entry.attacker = m_Attacker.Get();
        entry.defender = m_Defender.Get();
        entry.mapName = mapName;
        EXPECT_EQ(StartTacticalBattle(entry), 1);
        CTacticalBattle* battle = GetTacticalBattle();
        if (battle != nullptr) {
            battle->StartBattle();
        }
        return battle;
    }

    std::string LoadedMapName() const
    {
        SmartPtr<CMapSaver> image;
        image.Attach(m_World->GetTacticalMapImage());
        return image.Get() != nullptr ? image->GetDisplayName() : std::string("(none)");
    }

    CTacticalTestMapFolder m_Maps;
    UnitRef m_Attacker;
    UnitRef m_Defender;
};
}

// The map file's tiles are the battle's: its size sizes the grid and the
// mapper, its terrain answers the tile queries, its blocked tiles refuse
// placement and its start tiles place the units.
TEST_F(TacticalBattleMapTest, BattleIsFoughtOnTheMapFilesTiles)
{
    CTacticalBattle* battle = Started(WALLED);
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(m_World->TacticalMapData, nullptr);
    EXPECT_EQ(m_World->TacticalMapData->GetWidth(), uint32_t(MAP_SIZE));
    EXPECT_EQ(m_World->TacticalMapData->GetHeight(), uint32_t(MAP_SIZE));
    EXPECT_EQ(m_World->TacticalMapData->IsTactical(), 1);
    EXPECT_EQ(battle->GetWidth(), MAP_SIZE);
    CSectorMapper* mapper = GetTacticalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    EXPECT_GE(mapper->GetMapWidth(), MAP_SIZE);
    SmartPtr<CMapTileInfo> corner;
    corner.Attach(m_World->GetTacticalMapTile(MAP_SIZE - 1, MAP_SIZE - 1));
    EXPECT_TRUE(corner);
    SmartPtr<CMapTileInfo> off;
    off.Attach(m_World->GetTacticalMapTile(MAP_SIZE, 0));
    EXPECT_FALSE(off);
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(m_World->GetTacticalTileTerrainType(0, 0));
    ASSERT_TRUE(terrain);
    EXPECT_STREQ(terrain->GetInternalName(), "Terrain_Grassland");

    struct SCase { const char* name; int32_t x; int32_t y; bool blocked; bool free; };
    const SCase cases[] = {
        {"wall", WALL_X, 3, true, false},
        {"wall's first tile", WALL_X, 0, true, false},
        {"gap", WALL_X, GAP_Y, false, true},
        {"beside the wall", WALL_X - 1, 3, false, true},
        {"off the map", MAP_SIZE, 3, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_World->IsTacticalTileBlocked(c.x, c.y), c.blocked);
        EXPECT_EQ(m_World->IsTacticalTileFreeForPlacement(c.x, c.y, mapper, 0), c.free);
    }
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    CTacticalUnit& attacker = *battle->GetUnits()[0];
    EXPECT_EQ(attacker.CBasicGameObject::GetTileX(), 2);
    EXPECT_EQ(attacker.CBasicGameObject::GetTileY(), 2);
    EXPECT_EQ(attacker.CanEnterTile(WALL_X, 3), 0);
    EXPECT_EQ(attacker.CanEnterTile(WALL_X - 1, 3), 1);
}

// A path across the wall goes round it, through the gap, and never steps on
// a blocked tile.
TEST_F(TacticalBattleMapTest, PathsGoRoundTheMapsBlockedTiles)
{
    CTacticalBattle* battle = Started(WALLED);
    ASSERT_NE(battle, nullptr);
    ASSERT_EQ(battle->GetUnits().size(), 2u);
    CTacticalUnit& attacker = *battle->GetUnits()[0];
    CTacticalUnit& defender = *battle->GetUnits()[1];
    defender.SetTilePosition(10, 0, 0.0f, 0.0f, false);
    attacker.SetTilePosition(2, 2, 0.0f, 0.0f, false);
    attacker.SetMovesLeft(40);
    ASSERT_EQ(attacker.SetPathToTile(8, 4), 1);
    const std::deque<CGridPoint>& path = attacker.GetPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), CGridPoint(8, 4));
    for (const CGridPoint& step : path) {
        EXPECT_FALSE(m_World->IsTacticalTileBlocked(step.m_X, step.m_Y)) << step.m_X << "," << step.m_Y;
    }
    EXPECT_NE(std::find(path.begin(), path.end(), CGridPoint(WALL_X, GAP_Y)), path.end()) << "through the gap";
}

// A damaged or truncated map file is refused with an error, the map read
// before stays; a battle that names it is fought on the map chosen for its
// tile instead.
TEST_F(TacticalBattleMapTest, BrokenMapFileFallsBackToTheChosenMap)
{
    const std::string good = CTacticalTestMapFolder::MapText(STacticalTestMap());
    struct SCase { const char* name; std::string text; };
    const SCase cases[] = {
        {"cut in the middle", good.substr(0, good.size() / 2)},
        {"tiles run past the end",
         "<OrvaneMap><MapTileWidth>4</MapTileWidth><MapTileHeight>4</MapTileHeight>"
         "<TileData>40,0,2,55.0,0,0,-1</TileData></OrvaneMap>"},
        {"no tiles", "<OrvaneMap><MapTileWidth>4</MapTileWidth><MapTileHeight>4</MapTileHeight></OrvaneMap>"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(m_World->LoadNamedTacticalMap(WALLED), 1);
        m_Maps.WriteText("Test_Broken_Field", c.text);
        {
            CTestLog log;
            EXPECT_EQ(m_World->LoadNamedTacticalMap("Test_Broken_Field"), 0);
            EXPECT_GE(log.Count("ERROR: "), 1u);
        }
        EXPECT_EQ(m_World->TacticalMapData->GetWidth(), uint32_t(MAP_SIZE)) << "the walled field stays";
        EXPECT_TRUE(m_World->IsTacticalTileBlocked(WALL_X, 0));

        CTacticalBattle* battle = Started("Test_Broken_Field");
        ASSERT_NE(battle, nullptr);
        EXPECT_EQ(battle->IsStarted(), 1);
        EXPECT_EQ(battle->GetUnits().size(), 2u);
        EXPECT_GT(m_World->TacticalMapData->GetWidth(), 0u);
        EXPECT_NE(LoadedMapName(), "(none)");
        battle->Reset();
    }
}

// The battle's end drops its map, its props and its mapper: an empty grid
// stays for the next battle to read its own map into. A map read over
// another drops the other's props too.
TEST_F(TacticalBattleMapTest, MapIsReleasedAtTheBattlesEnd)
{
    STacticalTestMap field;
    field.attackerStarts = {{2, 2}};
    field.defenderStarts = {{9, 2}};
    std::string propped = CTacticalTestMapFolder::MapText(field);
    propped.insert(propped.find("</OrvaneMap>"),
                   "\t<MapObjectData>3,3,4,Prop_Standing_Stone,WorldProp,9,0,-1,-1,1,1.500000,1</MapObjectData>\n");
    m_Maps.WriteText("Test_Propped_Field", propped);
    const int32_t worldProps = m_World->GetNumWorldProps(false);
    ASSERT_EQ(m_World->LoadNamedTacticalMap("Test_Propped_Field"), 1);
    EXPECT_EQ(m_World->GetNumWorldProps(true), 1);
    EXPECT_EQ(m_World->GetNumWorldProps(false), worldProps) << "not on the world map";
    CTacticalBattle* battle = Started("Test_Propped_Field");
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(m_World->GetNumWorldProps(true), 1) << "the map read again has its prop once";
    EXPECT_EQ(battle->AutoResolve(), 1);
    battle->CloseBattle();
    ASSERT_NE(m_World->TacticalMapData, nullptr);
    EXPECT_EQ(m_World->TacticalMapData->GetWidth(), 0u);
    SmartPtr<CMapTileInfo> first;
    first.Attach(m_World->GetTacticalMapTile(0, 0));
    EXPECT_FALSE(first);
    EXPECT_EQ(LoadedMapName(), "(none)");
    EXPECT_EQ(GetTacticalSectorMapper(), nullptr);
    EXPECT_EQ(m_World->GetNumWorldProps(true), 0);

    ASSERT_EQ(m_World->LoadNamedTacticalMap("T_Generic_01"), 1);
    EXPECT_EQ(m_World->TacticalMapData->GetWidth(), 24u);
    EXPECT_EQ(m_World->TacticalMapData->GetHeight(), 16u);
    EXPECT_TRUE(m_World->IsTacticalTileBlocked(7, 4)) << "the generic field's boulder";
}

// The field a battle falls back on when not even the generic map can be
// read: open land of the default size, every tile free to stand on, a
// column of start tiles for each side facing the other.
TEST_F(TacticalBattleMapTest, OpenFieldIsLandWithAStartColumnASide)
{
    ASSERT_EQ(m_World->LoadNamedTacticalMap(WALLED), 1);
    ASSERT_EQ(m_World->LayOutOpenTacticalField(), 1);
    const CMapData& map = *m_World->TacticalMapData;
    EXPECT_EQ(map.GetWidth(), uint32_t(CWorld::DEFAULT_TACTICAL_MAP_SIZE));
    EXPECT_EQ(map.GetHeight(), uint32_t(CWorld::DEFAULT_TACTICAL_MAP_SIZE));
    CSectorMapper* mapper = GetTacticalSectorMapper();
    ASSERT_NE(mapper, nullptr);
    int32_t free = 0;
    for (int32_t y = 0; y < CWorld::DEFAULT_TACTICAL_MAP_SIZE; ++y) {
        for (int32_t x = 0; x < CWorld::DEFAULT_TACTICAL_MAP_SIZE; ++x) {
            free += m_World->IsTacticalTileFreeForPlacement(x, y, mapper, 0) ? 1 : 0;
        }
    }
    EXPECT_EQ(free, CWorld::DEFAULT_TACTICAL_MAP_SIZE * CWorld::DEFAULT_TACTICAL_MAP_SIZE) << "the wall is gone";
    ASSERT_EQ(map.GetAttackerStartPoints().size(), map.GetDefenderStartPoints().size());
    EXPECT_GE(map.GetAttackerStartPoints().size(), 8u);
    for (const CGridPoint& start : map.GetAttackerStartPoints()) {
        EXPECT_LT(start.m_X, CWorld::DEFAULT_TACTICAL_MAP_SIZE / 2);
    }
    for (const CGridPoint& start : map.GetDefenderStartPoints()) {
        EXPECT_GE(start.m_X, CWorld::DEFAULT_TACTICAL_MAP_SIZE / 2);
    }
}
