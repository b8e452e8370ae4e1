// Units meeting the map objects of a live world, and the world's answers to
// what a unit asks of it: a headless game on the sample map, with real
// players, huts, quest locations and wildlands.

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/GoodieHutType.h"
#include "game/Defs/GoodieHutTypeList.h"
#include "game/Defs/WildlandsType.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WildlandsInstance.h"
#include "game/Objects/WildlandsTileObject.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Player/RelationLevels.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/World/LiveWorldTest.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using UnitRef = SmartPtr<CUnit>;

// A live game for each test.
class WorldUnitWorldTest : public CLiveWorldTest
{
protected:
    // The base fixture builds the live game. A fatal failure there returns only from the base's
    // own SetUp, so it is checked again here before m_World is used. The tests pass 0 both as an
    // owner and as the local player, which the last check secures.
    void SetUp() override
    {
        CLiveWorldTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(m_World->LocalPlayerIndex, 0);
    }

    // Makes a unit of the named type and returns a counted reference. The cast gives null when
    // nothing was made or the object is not a CUnit. The EXPECT checks note that but do not stop
    // the test, so callers must assert the result before they use it.
    UnitRef MakeUnit(int32_t unitClass, int32_t owner, const char* typeName, int32_t x, int32_t y)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(unitClass, owner, typeName, x, y, type.Get(), 1, 1, -1, -1, -1));
        UnitRef unit(dynamic_cast<CUnit*>(made.Get()));
        EXPECT_TRUE(unit) << typeName;
        return unit;
    }

    // Walks the unit to the tile with the real movement; true once there.
    static bool Walk(CUnit& unit, int32_t x, int32_t y)
    {
        // Plenty of moves, so that a walk is not cut short by the unit's allowance for the turn.
        unit.SetMovesLeft(1000);
        if (unit.SetDestinationTile(x, y) != 1) {
            return false;
        }
        // At most 30 steps of one second each: a unit that never gets rid of its destination ends
        // the loop instead of hanging the test.
        for (int32_t frame = 0; frame < 30 && unit.HasDestination(); ++frame) {
            unit.UpdateMovement(1.0f);
        }
        // The tile decides, not the end of the loop: a unit that stopped elsewhere, or ran out of
        // frames, gives false.
        return unit.GetTileX() == x && unit.GetTileY() == y;
    }

    // Makes an unlooted wolf den on the tile. The hut comes back through an out pointer that
    // starts as null, so a failed creation yields an empty reference, which callers must assert.
    SmartPtr<CGoodieHut> MakeHut(int32_t x, int32_t y)
    {
        SmartPtr<CGoodieHutType> type;
        type.Attach(FindGoodieHutType("GoodieHut_WolfDen"));
        EXPECT_TRUE(type);
        CGoodieHut* made = nullptr;
        m_World->CreateGoodieHut(nullptr, x, y, type.Get(), 0, nullptr, false, &made, false);
        SmartPtr<CGoodieHut> hut;
        hut.Attach(made);
        if (hut) {
            // Open to any champion: no rating needed.
            hut->SetLevelOverride(0);
        }
        return hut;
    }

};
} // namespace

// The open row is used as three tiles: the hero starts on x, the hut stands on x + 1, and the
// first walk ends on x + 2. That walk has to cross the hut, which is what tells passing over apart
// from ending a move there.
TEST_F(WorldUnitWorldTest, AUnitEntersAHutWhereItsMoveEndsAndAWildCreatureNever)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CGoodieHut> hut = MakeHut(x + 1, y);
    ASSERT_TRUE(hut);
    UnitRef hero = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, 0, "Human_Male", x, y);
    ASSERT_TRUE(hero);
    ASSERT_TRUE(hero->IsChampion());
    CPlayer* owner = m_World->GetPlayer(0);
    ASSERT_NE(owner, nullptr);

    // Passing over the hut on the way is no visit.
    ASSERT_TRUE(Walk(*hero, x + 2, y));
    EXPECT_EQ(hut->IsLooted(), 0);

    // Ending the move on it is, once: one treasure, then the hut is looted.
    const float goldBefore = owner->GetResourceAmount("Gold");
    // The hero comes back from x + 2, so this move ends on the hut itself.
    ASSERT_TRUE(Walk(*hero, x + 1, y));
    EXPECT_EQ(hut->IsLooted(), 1);
    const float gained = owner->GetResourceAmount("Gold") - goldBefore;
    // The treasure may hold no gold, 25 or 60. The amount found is kept so that the second visit
    // can be measured against it.
    EXPECT_TRUE(gained == 0.0f || gained == 25.0f || gained == 60.0f) << gained;
    // Off the hut and on again gives a second move that ends there. The gold is still compared
    // with the amount before the first visit: if that visit gave 25, the difference must still be
    // 25, not 50.
    ASSERT_TRUE(Walk(*hero, x, y));
    ASSERT_TRUE(Walk(*hero, x + 1, y));
    EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold") - goldBefore, gained);

    // A creature of the wild ends its move on a fresh hut: nothing happens.
    int32_t wx = 0;
    int32_t wy = 0;
    // A second open row and a new hut keep the hero's visit out of this part; the first hut is
    // looted already and could show nothing.
    ASSERT_TRUE(FindOpenRow(wx, wy));
    SmartPtr<CGoodieHut> lair = MakeHut(wx + 1, wy);
    ASSERT_TRUE(lair);
    ASSERT_NE(m_World->WildCreaturesPlayerIndex, -1);
    UnitRef wolf = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, m_World->WildCreaturesPlayerIndex, "Monster_Wolf", wx, wy);
    ASSERT_TRUE(wolf);
    ASSERT_TRUE(Walk(*wolf, wx + 1, wy));
    EXPECT_EQ(lair->IsLooted(), 0);
    EXPECT_EQ(lair->IsEmptied(), 0);
}

// A visit needs both a champion and a location its owner knows. An empty list of known players
// means shown to all, while {1} leaves out player 0, who owns the units here. The plain unit fails
// even though its location is shown to all.
TEST_F(WorldUnitWorldTest, AKnownChampionVisitsAQuestLocationAndAPlainLocalUnitIsToldOnce)
{
    SmartPtr<CQuestLocationType> type;
    type.Attach(FindQuestLocationType("QuestSite_AshenShrine"));
    ASSERT_TRUE(type);
    struct SCase
    {
        const char* what;
        int32_t unitClass;
        const char* unitType;
        std::vector<int32_t> knownPlayers;
        bool visited;
    };
    const SCase cases[] = {
        {"champion, shown to all", CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", {}, true},
        {"champion, shown to its owner", CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", {0}, true},
        {"champion, shown to another player", CWorld::UNIT_CLASS_CODE_CHAMPION, "Human_Male", {1}, false},
        {"plain unit", CWorld::UNIT_CLASS_CODE_UNIT, "Militia", {}, false},
    };
    // One recording spans all the cases, so the count at the end is a total over them. It has to
    // be in place before the first walk, or an early notice would be missed.
    CScopedRecordingPresentation recording;
    for (const SCase& c : cases) {
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y)) << c.what;
        CQuestLocation* made = nullptr;
        // Each case gets its own location on its own row, so a visit in one case cannot mark the
        // location of another.
        m_World->CreateQuestLocation(nullptr, x + 1, y, type.Get(), c.knownPlayers, 0, nullptr, &made);
        SmartPtr<CQuestLocation> location;
        location.Attach(made);
        ASSERT_TRUE(location) << c.what;
        UnitRef unit = MakeUnit(c.unitClass, 0, c.unitType, x, y);
        ASSERT_TRUE(unit) << c.what;
        ASSERT_TRUE(Walk(*unit, x + 1, y)) << c.what;
        EXPECT_EQ(location->IsVisited(), c.visited) << c.what;
        if (c.unitClass == CWorld::UNIT_CLASS_CODE_UNIT) {
            // Away and back again: the notice does not come twice.
            ASSERT_TRUE(Walk(*unit, x, y));
            ASSERT_TRUE(Walk(*unit, x + 1, y));
        }
    }
    size_t notices = 0;
    for (const std::string& call : recording.m_Presentation.m_Calls) {
        // A call counts when its text starts with the message box name and also names the picture;
        // rfind from position 0 tests the start alone. The bool adds 0 or 1.
        notices += call.rfind("ShowMessageBox ", 0) == 0 && call.find("K_Adventure.png") != std::string::npos;
    }
    // The three champions bring no notice, not even the one whose owner does not know the place.
    // The plain unit arrives twice and brings one, so the total is 1.
    EXPECT_EQ(notices, 1u);
}

// Runs on the first wildlands area of the sample map, which must start unconquered and have tiles.
// The order matters: the wolf dies before the guardian, because an area already conquered could
// not show that the wolf's death leaves it unchanged.
TEST_F(WorldUnitWorldTest, AWildlandsAreaNotesItsVisitorAndOnlyItsGuardiansDeathClearsIt)
{
    ASSERT_NE(m_World->WildlandsPlayerIndex, -1);
    ASSERT_FALSE(m_World->WildlandsInstances.empty());
    CWildlandsInstance* area = m_World->WildlandsInstances.front();
    ASSERT_EQ(area->IsConquered(), 0);
    ASSERT_FALSE(area->GetTiles().empty());
    const int32_t x = area->GetTiles().front()->GetTileX();
    const int32_t y = area->GetTiles().front()->GetTileY();
    const int32_t wildlands = m_World->WildlandsPlayerIndex;

    // The guardian the area lists first decides; one is made when the map
    // placed none.
    UnitRef guardian;
    // Objects that are not units, destroyed units and units without a type are passed over. The
    // std::string makes the name comparison one of text rather than of pointers.
    for (CBasicGameObject* object : area->GetObjects()) {
        auto* unit = dynamic_cast<CUnit*>(object);
        if (unit != nullptr && !unit->IsDestroyed() && unit->GetUnitType() != nullptr &&
            unit->GetUnitType()->GetInternalName() == std::string("Monster_CaveTroll")) {
            guardian = UnitRef(unit);
            break;
        }
    }
    if (!guardian) {
        guardian = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, wildlands, "Monster_CaveTroll", x, y);
        ASSERT_TRUE(guardian);
        // A unit made here does not belong to the area by standing on its tile; adding it is what
        // ties it to the area.
        area->AddObject(guardian.Get());
    }
    UnitRef wolf = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, wildlands, "Monster_Wolf", x, y);
    ASSERT_TRUE(wolf);
    area->AddObject(wolf.Get());
    // Both creatures must carry the area's id before either dies. Otherwise the wolf's death would
    // be that of a stranger and prove nothing about the area's members.
    ASSERT_EQ(wolf->GetWildlandsKey(), area->GetID());
    ASSERT_EQ(guardian->GetWildlandsKey(), area->GetID());

    // A player's unit stepping onto the area becomes its visitor, once. The
    // step goes onto a tile no creature holds: one that does is attacked
    // instead of entered.
    bool stepped = false;
    for (const CWildlandsTileObject* tile : area->GetTiles()) {
        std::vector<CUnit*> holders;
        // The units collected come with a reference for the caller, so each is released again; all
        // that is kept is whether there were any.
        m_World->CollectUnitsAtTile(tile->GetTileX(), tile->GetTileY(), holders, true);
        const bool held = !holders.empty();
        for (CUnit* holder : holders) {
            holder->Release();
        }
        if (held) {
            continue;
        }
        // Tries the two side neighbours, dx -1 and then +1: for a tile at 10 the scout starts from
        // 9, then from 11. A neighbour that is not open is skipped, and the first walk that
        // succeeds ends the search.
        for (int32_t dx = -1; dx <= 1 && !stepped; dx += 2) {
            const int32_t fromX = tile->GetTileX() + dx;
            if (!IsOpenTile(fromX, tile->GetTileY())) {
                continue;
            }
            UnitRef scout = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, 0, "Militia", fromX, tile->GetTileY());
            ASSERT_TRUE(scout);
            // Checked before each try, so a scout that failed to get in earlier must not have been
            // noted as a visitor.
            EXPECT_EQ(area->HasVisitor(0), 0);
            stepped = Walk(*scout, tile->GetTileX(), tile->GetTileY());
        }
        if (stepped) {
            break;
        }
    }
    ASSERT_TRUE(stepped) << "no open tile beside the area";
    EXPECT_EQ(area->HasVisitor(0), 1);

    wolf->Destroy(1, 1);
    EXPECT_EQ(area->IsConquered(), 0);
    guardian->Destroy(1, 1);
    EXPECT_EQ(area->IsConquered(), 1);
}

// Covers the creature faction question first: yes for the wild creatures' player, no for player 0
// and no for -1, an index without a player. Then two units are destroyed, one stationed in a city
// and one in the open, under the same recording.
TEST_F(WorldUnitWorldTest, ADestroyedUnitLeavesItsCityAndItsOwnerAndScreensHearOfIt)
{
    EXPECT_TRUE(m_World->HasCreatureFaction(m_World->WildCreaturesPlayerIndex));
    EXPECT_FALSE(m_World->HasCreatureFaction(0));
    EXPECT_FALSE(m_World->HasCreatureFaction(-1));

    // A unit stationed in a city: found by its id, and taken out of the
    // hub's group when destroyed.
    int32_t cityX = 0;
    int32_t cityY = 0;
    ASSERT_TRUE(FindOpenRow(cityX, cityY));
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(0, "Keep", -1, cityX + 1, cityY, nullptr, 0, 0, 0, -1, 0, 1));
    ASSERT_TRUE(city);
    CImprovement* hubImprovement = city->GetCityHub();
    ASSERT_NE(hubImprovement, nullptr);
    CBasicGameObject* hubObject = hubImprovement->GetGameObject();
    auto* hub = dynamic_cast<CSelectableObject*>(hubObject);
    // The object was handed out with a reference, which is given back here. From now on the hub
    // pointer is borrowed, so the city must stay alive while it is used.
    hubObject->Release();
    ASSERT_NE(hub, nullptr);
    const int32_t cityOwner = city->GetOwnerPlayerId();
    UnitRef guard = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, cityOwner, "Militia", city->GetHubTileX(),
                             city->GetHubTileY());
    ASSERT_TRUE(guard);
    // The guard must really be in the group and tied to the city first, or finding it gone later
    // would show nothing.
    ASSERT_EQ(hub->AddToGroup(guard.Get()), 1);
    guard->SetCity(city.Get());
    CPlayer* owner = m_World->GetPlayer(cityOwner);
    ASSERT_NE(owner, nullptr);
    // The flag is cleared so that a stale rating afterwards can be put down to the guard's death.
    // In the same way turn 7 is set by hand, to be found again as the turn of destruction.
    owner->SetPowerRatingStale(0);
    m_World->TurnNumber = 7;

    CScopedRecordingPresentation recording;
    guard->Destroy(1, 1);
    // The guard's own reference keeps the object readable after Destroy.
    EXPECT_EQ(hub->IsInGroup(guard.Get()), 0);
    EXPECT_EQ(guard->GetCity(), nullptr);
    EXPECT_EQ(guard->GetDestroyedTurn(), 7);
    EXPECT_NE(owner->IsPowerRatingStale(), 0) << "the owner rates its strength again";

    // The local player's screens hear of its unit going.
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef scout = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, 0, "Militia", x, y);
    ASSERT_TRUE(scout);
    scout->Destroy(1, 1);
    // The recording began before the guard fell, so this count takes in both deaths and not just
    // the scout's. Refreshes may have other causes as well, hence a lower bound for them.
    EXPECT_EQ(recording.m_Presentation.Count("OnLocalUnitGoing"), 2u);
    EXPECT_GE(recording.m_Presentation.Count("RequestMainScreenRefresh"), 1u);
}

// The type is set up by field name before the area is made from it, with a conquest condition
// about huts instead of a guardian. The hut stands on one of the area's own tiles and is added to
// the area, so that it counts for the condition.
TEST_F(WorldUnitWorldTest, LootingTheLastHutOfAClearTheHutsAreaConquersIt)
{
    SmartPtr<CWildlandsType> held;
    held.Attach(FindOrCreateWildlandsType("Wildlands_TestHutFen"));
    CWildlandsType* type = held.Get();
    ASSERT_NE(type, nullptr);
    type->SetField("Stamp", "Stamp_Wildlands_Barrow");
    type->SetField("ConquerCondition", "ClearGoodieHuts");
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    CWildlandsInstance* area = m_World->CreateWildlandsInstance(type, x, y, 0, 0.0f, false);
    ASSERT_NE(area, nullptr);
    ASSERT_FALSE(area->GetTiles().empty());
    const int32_t hutX = area->GetTiles().front()->GetTileX();
    const int32_t hutY = area->GetTiles().front()->GetTileY();
    SmartPtr<CGoodieHut> hut = MakeHut(hutX, hutY);
    ASSERT_TRUE(hut);
    area->AddObject(hut.Get());
    EXPECT_EQ(area->CheckConquered(0), 0) << "an unlooted hut holds the area";

    // The hero is made on the hut's tile, so no move ends there and the visit is started by hand
    // with OnEnter.
    UnitRef hero = MakeUnit(CWorld::UNIT_CLASS_CODE_CHAMPION, 0, "Human_Male", hutX, hutY);
    ASSERT_TRUE(hero);
    hut->OnEnter(hero.Get(), nullptr);
    ASSERT_EQ(hut->IsLooted(), 1);
    // CheckConquered is not called again after the looting: the hut's own visit has to lead to the
    // conquest.
    EXPECT_EQ(area->IsConquered(), 1);
}

// A guardian comes out facing as its hut does and knows the hut it guards;
// when it falls the hut looks again: with none left, the lair shows as a
// plain hut.
TEST_F(WorldUnitWorldTest, AFallenGuardianLeavesItsHutUnguarded)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CGoodieHut> hut = MakeHut(x + 1, y);
    ASSERT_TRUE(hut);
    // Set before any guardian is spawned, so that the facing can be passed on when it comes out.
    hut->SetFacing(6);
    // The den's guardian comes by chance: a few seeds make sure one stands.
    for (uint32_t seed = 1; seed <= 32 && hut->PeekGuardian(0) == nullptr; ++seed) {
        // A fixed seed before each try makes the chance repeatable from run to run. The loop ends
        // as soon as a guardian stands, and after 32 seeds the assert below reports that none
        // came.
        platform::CrtSrand(seed);
        hut->SpawnGuardians();
    }
    auto* guardian = dynamic_cast<CUnit*>(hut->PeekGuardian(0));
    ASSERT_NE(guardian, nullptr);
    // The hut must count as guarded first, so that the change to 1 comes from the guardian's
    // death.
    ASSERT_EQ(hut->AreGuardiansGone(), 0);
    EXPECT_EQ(guardian->GetFacing(), 6);
    EXPECT_EQ(guardian->GetGuardedObjectId(), hut->GetObjectID());
    guardian->Destroy(1, 1);
    EXPECT_EQ(hut->AreGuardiansGone(), 1);
}

// Another player's territory lets a major faction's unit in only at war or
// in an alliance; every refusal is tallied for the turn's report.
TEST_F(WorldUnitWorldTest, AForeignZoneOfControlStopsAUnitOnlyInPeace)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    SmartPtr<CCity> city;
    city.Attach(m_World->CreateCity(1, "Zonehold", -1, x + 1, y, nullptr, 0, 1, 0, -1, 1, 1));
    ASSERT_TRUE(city);
    // Territory is worked out again after the city is placed, so that the tile beside the scout
    // belongs to player 1 before any crossing is tried.
    m_World->RebuildTerritoryOwnership();
    ASSERT_EQ(m_World->GetTileOwner(x + 1, y), 1);
    UnitRef scout = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, 0, "Militia", x, y);
    ASSERT_TRUE(scout);
    CPlayer* owner = m_World->GetPlayer(0);
    CPlayer* rival = m_World->GetPlayer(1);
    ASSERT_NE(owner, nullptr);
    ASSERT_NE(rival, nullptr);

    struct SCase
    {
        const char* relation;
        bool passes;
    };
    const SCase cases[] = {
        {"RELATIONS_NEUTRAL", false},
        {"RELATIONS_FRIENDLY", false},
        {"RELATIONS_WAR", true},
        {"RELATIONS_ALLY", true},
    };
    // Cleared here so that refusals from earlier in the game do not enter the count.
    m_World->ResetTurnTallies();
    uint32_t refusals = 0;
    for (const SCase& c : cases) {
        int32_t level = 0;
        ASSERT_EQ(FindRelationLevelByName(c.relation, level), 1) << c.relation;
        // Both players get the same level, since each holds its own view of the other.
        owner->SetRelationLevel(1, level);
        rival->SetRelationLevel(0, level);
        EXPECT_EQ(scout->CanCrossTile(x + 1, y), c.passes) << c.relation;
        EXPECT_EQ(scout->CanEnterTile(x + 1, y, 1), c.passes) << c.relation;
        // The standing test without territory ignores the zone.
        EXPECT_TRUE(scout->CanEnterTile(x + 1, y, 0)) << c.relation;
        // A refusing relation is tallied twice, once by CanCrossTile and once by CanEnterTile with
        // territory; the test without territory adds nothing. Neutral and friendly refuse, war and
        // alliance do not, so the sum is 2 + 2 = 4.
        refusals += c.passes ? 0 : 2;
    }
    // Unowned land and the rival's own units are never refused.
    int32_t ox = 0;
    int32_t oy = 0;
    ASSERT_TRUE(FindOpenRow(ox, oy));
    EXPECT_TRUE(scout->CanCrossTile(ox, oy));
    UnitRef guard = MakeUnit(CWorld::UNIT_CLASS_CODE_UNIT, 1, "Militia", x + 2, y);
    ASSERT_TRUE(guard);
    EXPECT_TRUE(guard->CanCrossTile(x + 1, y));

    // Rolling turns the running tallies into last turn's. The first roll shows the 4 refusals for
    // player 0 and none for player 1. The second, with no crossing tried in between, shows 0, so
    // old counts are not carried along.
    m_World->RollTurnTallies();
    EXPECT_EQ(m_World->GetLastTurnTally(0, CWorld::TALLY_ZOC_REFUSALS), refusals);
    EXPECT_EQ(m_World->GetLastTurnTally(1, CWorld::TALLY_ZOC_REFUSALS), 0u);
    m_World->RollTurnTallies();
    EXPECT_EQ(m_World->GetLastTurnTally(0, CWorld::TALLY_ZOC_REFUSALS), 0u);
}
