/*
 * Checks how a player's units are moved, gathered, walked over and destroyed as a group, on a
 * small land world with two players. Place builds a unit and enters it in the sector mapper, the
 * world's list and its owner's list, which the player's and the world's methods then work from.
 * The moves are started either by a map modifier applied through the world or by a direct call on
 * the player, and are judged by tile, army and city. The collectors hand out references, so the
 * tests release what they receive. The game context decides whether a move happens or joins
 * armies, and TearDown clears it.
 */
#include "tests/game/World/SmallSpellWorld.h"
#include "tests/game/World/WorldTestSupport.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Player/ObjectListIterator.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/IGameContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
// A caravan as far as the player's moves ask.
class CTestCaravanUnit : public CSpellTestUnit
{
public:
    using CSpellTestUnit::CSpellTestUnit;
    // The one difference from an ordinary test unit, so a caravan left behind by a move was left
    // for this answer and not for its stats or place.
    bool IsCaravan() const override { return true; }
};

using Tile = std::pair<int32_t, int32_t>;

// The small land world with two players; the units are on the world's
// mapper and in the lists of their owners, as units in play are.
class PlayerUnitMovesTest : public CSmallSpellWorldTest
{
protected:
    void SetUp() override
    {
        CSmallSpellWorldTest::SetUp();
        // The stat types are read and finished before the world is built, so they stand by the
        // time Place sets a stat by name.
        ReadXml(ReadDataFile("UnitStatTypes.xml"), "UnitStatTypes.xml");
        FinishLoadingAllDefinitions();
        BuildLandWorld(2);
        m_Player = m_World->GetPlayer(0);
        ASSERT_NE(m_Player, nullptr);
    }

    void TearDown() override
    {
        // The global context may point at m_Context, a member of this fixture. Clearing it here
        // also covers a test that an ASSERT ended early.
        SetGameContext(nullptr);
        CSmallSpellWorldTest::TearDown();
    }

    // Returns a borrowed pointer: the world's list and the owner's list hold the unit. The tile is
    // set before the unit goes into the mapper, so that it is entered where it stands. An attack
    // of 0 stores no stat at all, which is how a test makes an unarmed unit.
    template <class T = CSpellTestUnit>
    T* Place(int32_t owner, int32_t x, int32_t y, float attack = 0.0f, bool champion = false, bool sovereign = false)
    {
        auto* unit = new T(owner, x, y, champion, sovereign);
        unit->SetKeepAlive(0);   // freed by the last of the lists holding it
        unit->SetObjectID(m_NextId++);
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        GetWorldSectorMapper()->AddObject(unit);
        unit->SetRegistered(true);
        if (attack != 0.0f) {
            unit->SetStoredStat("UnitStat_Attack", attack);
        }
        m_World->AddUnit(unit);
        // For an owner index without a player, the unit stands in the mapper and the world's list
        // alone.
        if (CPlayer* player = m_World->GetPlayer(owner)) {
            player->AddUnit(unit);
        }
        return unit;
    }

    static Tile TileOf(const CUnit* unit) { return {unit->GetTileX(), unit->GetTileY()}; }

    CPlayer* m_Player = nullptr;
    int32_t m_NextId = 100;
    CTestGameContext m_Context;
};
} // namespace

// Each unit here stands for one rule of who is taken along: armed units and the members of their
// armies go; the unarmed, caravans, units stationed in a city and other players' units stay.
TEST_F(PlayerUnitMovesTest, TeleportGathersTheCombatUnitsAndKeepsArmiesTogether)
{
    CUnit* first = Place(0, 1, 1, 3.0f);
    CUnit* leader = Place(0, 2, 2, 2.0f);
    CUnit* member = Place(0, 2, 2);   // no attack of its own: it goes with its army
    ASSERT_EQ(leader->AddArmyMember(member, 1), 1);
    CUnit* unarmed = Place(0, 3, 3);
    // Armed with 5.0f on purpose: lack of an attack cannot be the reason it stays.
    CUnit* caravan = Place<CTestCaravanUnit>(0, 3, 4, 5.0f);
    CUnit* late = Place(0, 7, 7, 1.0f);
    CUnit* stranger = Place(1, 4, 4, 9.0f);
    CCity* town = FoundCity(0, 9, 9);
    ASSERT_NE(town, nullptr);
    CUnit* garrison = Place(0, 9, 9, 4.0f);
    // Standing on the city's tile is not enough for this case; the unit is also stationed there,
    // and so its attack of 4.0f does not make it leave.
    garrison->SetCity(town);
    // Gives the unit a standing order, so that the HasDestination check further down proves the
    // teleport cancels it.
    late->SetDestinationTile(0, 0);

    // The world's "TeleportAllUnits" map modifier: the caster's owner moves.
    SmartPtr<COrvaneGameModifier> teleport(new COrvaneGameModifier());
    teleport->SetField("ModType", "Map");
    teleport->SetField("Attribute", "TeleportAllUnits");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(teleport.Get()));
    ASSERT_TRUE(instance);
    // The modifier names no player; the acting unit's owner, player 0, is the one whose units
    // move.
    instance->SetActingUnit(first);
    m_World->ApplyGameModifier_Map(instance.Get(), 6, 6, 0);

    const Tile target{6, 6};
    for (CUnit* unit : {first, leader, member, late}) {
        EXPECT_EQ(TileOf(unit), target) << unit->GetObjectID();
        EXPECT_EQ(unit->GetMovesLeft(), 0);
        EXPECT_FALSE(unit->HasDestination());
    }
    EXPECT_EQ(member->GetArmy(), leader) << "the army keeps its member";
    // This unit had no army before the teleport. The join happens outside a networked game; the
    // networked move below leaves units on one tile apart.
    EXPECT_EQ(late->GetArmy(), leader) << "a unit arriving on the tile joins the army standing there";
    EXPECT_FALSE(leader->IsInArmy()) << "a leader keeps its own army";
    EXPECT_EQ(TileOf(unarmed), Tile(3, 3)) << "no physical attack";
    EXPECT_EQ(TileOf(caravan), Tile(3, 4));
    EXPECT_EQ(TileOf(stranger), Tile(4, 4));
    EXPECT_EQ(TileOf(garrison), Tile(9, 9));

    // Every unit, onto a city's tile: stationed there, not joined. A
    // client of a networked game moves but leaves the joining to the host.
    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    SetGameContext(&m_Context);
    // Called directly with 0 as the last argument, this takes the unarmed unit and the caravan
    // too, which the modifier had left behind.
    m_Player->TeleportAllUnits(5, 9, 0);
    EXPECT_EQ(TileOf(unarmed), Tile(5, 9));
    EXPECT_EQ(TileOf(caravan), Tile(5, 9));
    EXPECT_FALSE(caravan->IsInArmy());
    EXPECT_FALSE(unarmed->IsInArmy());
    m_Player->TeleportAllUnits(9, 9, 0);
    // On a city's tile the units are stationed even in the networked game, and the army of leader
    // and member stays together.
    EXPECT_EQ(TileOf(unarmed), Tile(9, 9));
    EXPECT_EQ(unarmed->GetCity(), town);
    EXPECT_EQ(leader->GetCity(), town);
    EXPECT_EQ(member->GetArmy(), leader);
}

// Units standing in player 1's land are put on the nearest tile outside it. The same call is made
// twice, first in a networked game, where nothing may move, and then without a context.
TEST_F(PlayerUnitMovesTest, MoveOutLeavesTheTerritoryAndIsSkippedInNetworkedGames)
{
    std::vector<CGridPoint> land;
    for (int32_t x = 4; x <= 7; ++x) {
        for (int32_t y = 4; y <= 7; ++y) {
            land.emplace_back(x, y);
        }
    }
    // Player 1 gets the square from (4, 4) to (7, 7), 16 tiles in all.
    ClaimTiles(*GetWorldSectorMapper()->GetTerritoryGrid(), 1, land);
    ASSERT_EQ(m_World->GetTileOwner(5, 5), 1);

    CUnit* leader = Place(0, 4, 4);
    CUnit* member = Place(0, 4, 4);
    ASSERT_EQ(leader->AddArmyMember(member, 1), 1);
    CUnit* deep = Place(0, 5, 5);
    CUnit* caravan = Place<CTestCaravanUnit>(0, 6, 6);
    CUnit* outside = Place(0, 1, 1);
    // For the leader on (4, 4), the tile (3, 3) is one step away and outside the land, but this
    // unit blocks it, so (3, 4) is taken instead.
    Place(1, 3, 3);   // the owner's unit holds the nearest tile outside

    m_Context.m_GameType = IGameContext::GAME_NETWORKED;
    // Even the host moves nothing here, so the skip depends on the game being networked and not on
    // who runs it.
    m_Context.m_Host = true;
    SetGameContext(&m_Context);
    m_Player->MoveUnitsOutOfTerritoryOf(1);
    EXPECT_EQ(TileOf(deep), Tile(5, 5)) << "a networked game moves units only by orders";

    SetGameContext(nullptr);
    m_Player->MoveUnitsOutOfTerritoryOf(1);
    EXPECT_EQ(TileOf(leader), Tile(3, 4)) << "the nearest tile outside that no other owner holds";
    EXPECT_EQ(TileOf(member), Tile(3, 4));
    EXPECT_EQ(member->GetArmy(), leader);
    // From (5, 5) the first ring covers 4 to 6 in both directions and lies wholly inside the land.
    // The second reaches column 3, where (3, 3) is blocked and (3, 4) is free of other owners.
    EXPECT_EQ(TileOf(deep), Tile(3, 4)) << "two rings out; its own units do not block it";
    EXPECT_EQ(TileOf(caravan), Tile(6, 6)) << "caravans move by themselves";
    EXPECT_EQ(TileOf(outside), Tile(1, 1));
    for (CUnit* unit : {leader, deep}) {
        EXPECT_NE(m_World->GetTileOwner(unit->GetTileX(), unit->GetTileY()), 1);
    }
}

// Each unit and each spell differs from its neighbours in one property, so a wrong entry in a
// result points at the rule that failed. The expected lists are in the order the units were placed
// and the spells were loaded.
TEST_F(PlayerUnitMovesTest, CollectorsOfUnitsAndSpells)
{
    LoadSpells(SpellXml("Known", "<SpellType>Strategic</SpellType>") +
               SpellXml("Auto", "<SpellType>Universal</SpellType><AutoUnlock>1</AutoUnlock>") +
               SpellXml("SovOnly", "<SpellType>Strategic</SpellType><AutoUnlock>1</AutoUnlock>"
                                   "<CasterMustBeSov>1</CasterMustBeSov>") +
               SpellXml("Strike", "<SpellType>Strategic</SpellType><IsSpecialAbility>1</IsSpecialAbility>"
                                  "<AutoUnlock>1</AutoUnlock>") +
               SpellXml("Secret", "<SpellType>Strategic</SpellType>") +
               SpellXml("Battle", "<SpellType>Tactical</SpellType><AutoUnlock>1</AutoUnlock>"));
    m_Player->UnlockSpell("Known");

    CUnit* caster = Place(0, 1, 1);
    caster->SetCanCastSpells(1);
    // Never given SetCanCastSpells, yet expected among the casters: being a champion is enough.
    CUnit* hero = Place(0, 1, 2, 0.0f, true);
    CUnit* sovereign = Place(0, 1, 3, 0.0f, true, true);
    CUnit* plain = Place(0, 1, 4);
    CUnit* channelling = Place(0, 1, 5);
    channelling->SetCanCastSpells(1);
    // A unit busy channelling is neither free to act nor able to cast, so it is missing from both
    // results.
    channelling->BeginChannelling(2, nullptr);
    CUnit* silenced = Place(0, 1, 6);
    silenced->SetCanCastSpells(1);
    // Blocks casting alone: this unit still counts as free to act but is in none of the caster
    // lists.
    silenced->SetPreventSpellcasting(1);
    CUnit* fallen = Place(0, 1, 7);
    fallen->SetCanCastSpells(1);
    fallen->SetDestroyed(true, false);
    Place(1, 2, 1)->SetCanCastSpells(1);   // another player's

    // The collector adds a reference for each unit it returns. The id is read before that
    // reference is released, and the vector is emptied so that the next call can fill it again.
    auto ids = [](std::vector<CUnit*>& units) {
        std::vector<int32_t> out;
        for (CUnit* unit : units) {
            out.push_back(unit->GetObjectID());
            unit->Release();
        }
        units.clear();
        return out;
    };
    std::vector<CUnit*> units;
    m_Player->CollectUnitsFreeToAct(units);
    EXPECT_EQ(ids(units), (std::vector<int32_t>{caster->GetObjectID(), hero->GetObjectID(), sovereign->GetObjectID(),
                                                plain->GetObjectID(), silenced->GetObjectID()}));

    const struct
    {
        const char* spell;
        std::vector<int32_t> casters;
    } cases[] = {
        {"Known", {caster->GetObjectID(), hero->GetObjectID(), sovereign->GetObjectID()}},
        {"Auto", {caster->GetObjectID(), hero->GetObjectID(), sovereign->GetObjectID()}},
        {"SovOnly", {sovereign->GetObjectID()}},
        {"Strike", {}},    // abilities are not cast as spells
        {"Secret", {}},    // neither known, automatic nor learned
    };
    for (const auto& c : cases) {
        SmartPtr<CSpellDef> spell = Spell(c.spell);
        ASSERT_TRUE(spell) << c.spell;
        m_Player->CollectUnitsAbleToCast(spell.Get(), units);
        EXPECT_EQ(ids(units), c.casters) << c.spell;
    }
    SmartPtr<CSpellDef> secret = Spell("Secret");
    // The player still does not know "Secret"; learning it lets this one unit cast it, while the
    // hero and the sovereign cannot.
    caster->AddLearnedSpell(secret->GetNameHash());
    m_Player->CollectUnitsAbleToCast(secret.Get(), units);
    EXPECT_EQ(ids(units), std::vector<int32_t>{caster->GetObjectID()}) << "a learned spell is the unit's own";

    auto names = [](std::vector<CSpellDef*>& spells) {
        std::vector<std::string> out;
        for (CSpellDef* spell : spells) {
            out.emplace_back(spell->GetInternalName());
            spell->Release();
        }
        spells.clear();
        return out;
    };
    std::vector<CSpellDef*> spells;
    m_Player->CollectCastableSpells(spells, 0, 0);
    // "Secret" is listed now that one unit has learned it. "Auto", the universal spell, needs the
    // last argument to be 1, as in the next call; the ability "Strike" and the tactical "Battle"
    // are in neither list.
    EXPECT_EQ(names(spells), (std::vector<std::string>{"Known", "SovOnly", "Secret"}));
    m_Player->CollectCastableSpells(spells, 0, 1);
    EXPECT_EQ(names(spells), (std::vector<std::string>{"Known", "Auto", "SovOnly", "Secret"}));

    // The player's modifier instances drawn from spells, by the spell's type.
    std::vector<SmartPtr<COrvaneGameModifierInstance>> held;
    // Three marks that differ in source name or source type. The third names a spell but has
    // source type 0, so it must not count as drawn from one.
    for (const auto& [source, type] : {std::pair<const char*, int32_t>{"Known", CSpellDef::TYPE_ID},
                                       {"Battle", CSpellDef::TYPE_ID}, {"Known", 0}}) {
        SmartPtr<COrvaneGameModifier> mark(new COrvaneGameModifier());
        mark->SetField("ModType", "Player");
        mark->SetField("Attribute", "Marked");
        mark->SetField("Duration", "3");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(mark.Get()));
        instance->SetSourceName(source);
        instance->SetSourceType(type);
        m_Player->AddTemporaryModifier(instance.Get());
        // Kept in the order of the table, so held[1] is the instance that came from "Battle".
        held.push_back(instance);
    }
    std::vector<COrvaneGameModifierInstance*> instances;
    // Type 1 matches "Battle", the tactical spell. "Known" is strategic, and the mark with source
    // type 0 is passed over although its name is a spell's.
    m_Player->CollectSpellInstancesOfType(instances, 1);
    ASSERT_EQ(instances.size(), 1u);
    EXPECT_EQ(instances[0], held[1].Get());
    instances[0]->Release();
}

TEST_F(PlayerUnitMovesTest, IteratorsOwnerCollectorAndSectorMerge)
{
    CUnit* west = Place(0, 1, 9);
    CUnit* east = Place(0, 10, 1);
    CUnit* middle = Place(0, 5, 5);
    CUnit* hero = Place(0, 6, 6, 0.0f, true);
    // Enters the hero in the champion list as well; the unit list already has it from Place.
    m_Player->AddChampion(hero, 1, 0, 1);

    CObjectListIterator iterator;
    m_Player->InitUnitIterator(iterator);
    std::vector<CUnit*> walked;
    for (CUnit* unit = iterator.Next(); unit != nullptr; unit = iterator.Next()) {
        walked.push_back(unit);
        // Taking units out of the player's list during the walk must neither skip nor repeat one.
        // The units live on because the world's list still holds them.
        m_Player->RemoveUnit(unit);   // the walk goes on over its own copy
    }
    EXPECT_EQ(walked, (std::vector<CUnit*>{west, east, middle, hero}));
    m_Player->InitChampionIterator(iterator);
    // Counted while the walk holds its copy. With n references now, GetNextAndAdvance makes n + 1
    // for the caller, and starting an empty walk drops the walk's own, back to n.
    const int32_t heroCount = hero->GetRefCount();
    CUnit* kept = iterator.GetNextAndAdvance();
    EXPECT_EQ(kept, hero);
    iterator.Start({});
    EXPECT_EQ(hero->GetRefCount(), heroCount) << "the walk let go, the caller's reference stays";
    kept->Release();
    EXPECT_EQ(iterator.GetNextAndAdvance(), nullptr);
    EXPECT_EQ(iterator.GetNextAndAdvance(), nullptr) << "stays at the end";

    Place(1, 3, 3);
    middle->SetDestroyed(true, false);
    CPlayer::ObjectList mine;
    CPlayer::ObjectList everyone;
    const CPlayer::ObjectList all(m_World->Units.begin(), m_World->Units.end());
    // The world's list has five units: west, east, middle, hero and player 1's. The destroyed
    // middle is left out, so owner 0 has three and all owners together have four. Leaving the
    // player's list above changed neither the world's list nor the owner.
    EXPECT_EQ(CPlayer::CollectObjectsOfOwner(all, 0, mine), 3);
    EXPECT_EQ(CPlayer::CollectObjectsOfOwner(all, -1, everyone), 4) << "-1: every owner; destroyed ones left out";
    for (CBasicGameObject* object : mine) {
        EXPECT_EQ(object->GetOwner(), 0);
    }
    ReleaseAllAndClear(mine);
    ReleaseAllAndClear(everyone);

    // Sectors are 4 tiles wide here: (1, 9) is sector (0, 2), (10, 1) is
    // (2, 0), (6, 6) is (1, 1); equal keys keep the first list first.
    CUnit* twin = Place(0, 7, 5);
    const std::vector<CUnit*> first = {hero, east};
    const std::vector<CUnit*> second = {west, twin};
    std::vector<CUnit*> merged;
    CPlayer::MergeUnitsBySector(first, second, merged);
    // Sorted by sector column, then row: (0, 2), (1, 1), (1, 1), (2, 0). The twin on (7, 5) shares
    // sector (1, 1) with the hero, who comes first as part of the first list. Both inputs are
    // already in this order.
    EXPECT_EQ(merged, (std::vector<CUnit*>{west, hero, twin, east}));
    for (CUnit* unit : merged) {
        unit->Release();
    }
}

TEST_F(PlayerUnitMovesTest, DestroyingAllUnitsKeepsTheSovereignOffTheMap)
{
    CUnit* sovereign = Place(0, 2, 2, 0.0f, true, true);
    CUnit* leader = Place(0, 3, 3);
    CUnit* member = Place(0, 3, 3);
    ASSERT_EQ(leader->AddArmyMember(member, 1), 1);
    CUnit* guard = Place(0, 2, 2);
    // Makes the sovereign a mere member, so that destroying the guard who leads the army must not
    // take the sovereign along.
    ASSERT_EQ(guard->AddArmyMember(sovereign, 1), 1);   // the sovereign rides in another's army
    CUnit* stranger = Place(1, 5, 5);
    for (CUnit* unit : {leader, guard}) {
        // Units with moves left can await orders. The check that the count is above 0 gives the 0
        // after the destruction its meaning.
        unit->SetMovesLeft(8);
    }
    m_Player->RebuildUnitOrderLists();
    ASSERT_GT(m_Player->GetNumUnitsAwaitingOrders(true), 0);

    m_Player->DestroyAllUnits();
    // The pointers are still read after the call, so the destroyed units must not have been freed
    // yet.
    for (CUnit* unit : {leader, member, guard}) {
        EXPECT_TRUE(unit->IsDestroyed()) << unit->GetObjectID();
        EXPECT_FALSE(unit->IsRegistered()) << unit->GetObjectID();
    }
    EXPECT_FALSE(sovereign->IsDestroyed());
    // Off the map but not destroyed: the sovereign is spared, yet is no longer registered.
    EXPECT_FALSE(sovereign->IsRegistered());
    EXPECT_FALSE(stranger->IsDestroyed());
    EXPECT_EQ(m_Player->GetNumUnitsAwaitingOrders(true), 0);
}

// The world's "TransportUnit" map modifier moves the caster, or the army it
// belongs to, out of any city it stood in; "CapitalCity" sends it to its
// owner's capital, where it is stationed. A lasting instance keeps the
// tile the caster went to.
TEST_F(PlayerUnitMovesTest, TransportMovesTheCasterWithItsArmy)
{
    CCity* capital = FoundCity(0, 9, 9);
    ASSERT_NE(capital, nullptr);
    ASSERT_EQ(m_Player->MakeFirstCityCapital(), 1);
    CUnit* leader = Place(0, 2, 2);
    CUnit* caster = Place(0, 2, 2);
    ASSERT_EQ(leader->AddArmyMember(caster, 1), 1);
    CUnit* bystander = Place(0, 3, 3);

    // Applies one transport and returns the tile the instance remembers. That tile is kept because
    // the duration of 2 makes the instance a lasting one, so the result shows where the caster
    // really went.
    auto transport = [&](const char* destination, int32_t x, int32_t y, CUnit* unit) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "Map");
        modifier->SetField("Attribute", "TransportUnit");
        modifier->SetField("StrVal", destination);
        modifier->SetField("Duration", "2");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetActingUnit(unit);
        m_World->ApplyGameModifier_Map(instance.Get(), x, y, 0);
        return Tile(instance->GetTargetTileX(), instance->GetTargetTileY());
    };
    EXPECT_EQ(transport("", 6, 5, caster), Tile(6, 5));
    // The caster is only a member, yet its leader moves too: the army travels as one.
    EXPECT_EQ(TileOf(leader), Tile(6, 5));
    EXPECT_EQ(TileOf(caster), Tile(6, 5));
    EXPECT_EQ(caster->GetArmy(), leader);
    EXPECT_EQ(TileOf(bystander), Tile(3, 3));

    // The tile (1, 1) passed here is ignored in favour of the capital on (9, 9), and the instance
    // remembers the capital's tile.
    EXPECT_EQ(transport("CapitalCity", 1, 1, bystander), Tile(9, 9));
    EXPECT_EQ(TileOf(bystander), Tile(9, 9));
    EXPECT_EQ(bystander->GetCity(), capital);

    // From the city onto the army's tile: out of the city, into the army.
    EXPECT_EQ(transport("", 6, 5, bystander), Tile(6, 5));
    EXPECT_EQ(bystander->GetCity(), nullptr);
    EXPECT_EQ(bystander->GetArmy(), leader);
}
