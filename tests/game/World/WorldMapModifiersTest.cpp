/*
 * Drives a 6 by 6 world through map, battle and item modifiers, and through the records that
 * describe or announce a unit. The fixture supplies two players and a map, and its placing helper
 * keeps a handle on each unit, so a test can still query a unit the world has ended. A modifier is
 * built from name and value pairs, applied through the world, then aged or removed, and its effect
 * is read back from the unit, the tile or the world's instance list. The sector mapper, item types
 * and game context live outside the world, so they are taken down separately.
 */
#include "WorldTestSupport.h"

#include "engine/SectorMapper.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GameObjectCreationParams.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/SpawnEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/GameItem.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/TestModifierInstance.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::vector<std::pair<const char*, const char*>>;

// Temporary map modifiers, battle modifiers and item gifts.
class WorldMapModifiersTest : public WorldTest
{
protected:
    // The base fixture runs first because everything below goes into its m_World. The two players
    // become owners 0 and 1, the numbers the tests pass to PlaceUnit.
    void SetUp() override
    {
        WorldTest::SetUp();
        for (int32_t i = 0; i < 2; ++i) {
            CPlayer* player = new CPlayer();
            player->SetControllerKind(0);
            m_World->AddPlayer(player);
        }
        CMapData* map = new CMapData();
        // A failed assertion here leaves SetUp before the world gets a map; gtest then skips the
        // test body but still runs TearDown.
        ASSERT_EQ(map->Initialize(6, 6, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        // The world's field takes a plain pointer, so the reference it stands for is counted by
        // hand before the assignment.
        map->AddRef();
        m_World->MapData = map;
    }

    // The world goes first, while the units it was given are still held by m_Units. The handles
    // are dropped next, newest first, and the item types last, after the units that may carry
    // items of those types.
    void TearDown() override
    {
        WorldTest::TearDown();
        while (!m_Units.empty()) {
            m_Units.pop_back();
        }
        DestroyGameItemTypes();
    }

    // Puts a unit in the middle of a tile with 20 of 20 hit points. Tile (2, 4) becomes position
    // (250, 450): the column or row times 100, plus half a tile. The returned pointer is borrowed;
    // m_Units holds the unit until TearDown, so callers must not release it.
    CUnit* PlaceUnit(int32_t id, int32_t owner, int32_t x, int32_t y)
    {
        CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        unit->SetMaxHitPoints(20);
        unit->SetHitPoints(20);
        // The handle is taken before the world sees the unit, so the unit is already held whatever
        // the world does with it later.
        m_Units.emplace_back(unit);
        m_World->AddUnit(unit);
        return unit;
    }


    // Counts slots, so a null entry in the list is counted as well.
    size_t HeldInstances() const { return m_World->GameModifierInstances.size(); }

    // Keeps units readable after a modifier has destroyed them; the IsDestroyed checks depend on
    // it.
    std::vector<UnitPtr<CUnit>> m_Units;
    CTestPlayerDefinitions m_Definitions;
};

// A summon that expires once its turn is counted destroys its unit in the
// same step; a battle-only ageing leaves the world map's instances alone,
// not even counting their turns; closing the battle ends only its own.
TEST_F(WorldMapModifiersTest, TemporaryMapModifiersExpireAndEndTheirEffect)
{
    CUnit* summoned = PlaceUnit(5, 0, 1, 1);
    SmartPtr<COrvaneGameModifierInstance> summon =
        TestInstance({{"ModType", "Map"}, {"Attribute", "SummonUnit"}, {"Duration", "2"}});
    // The last argument picks the list's side: 0 ties the instance to the world map, 1 to the
    // battle map. Ageing and closing a battle both go by it.
    m_World->ApplyGameModifier_Map(summon.Get(), 1, 1, 0);
    ASSERT_EQ(HeldInstances(), 1u);
    summon->SetTargetName("Summon_Wolf");
    // Binding compares the target name with the given name without regard to case, then stores the
    // unit's ID, here the 5 passed to PlaceUnit.
    m_World->BindModifierTargets("summon_wolf", summoned);
    EXPECT_EQ(summon->GetCreatedUnitID(), 5) << "bound by target name, any case";

    SmartPtr<COrvaneGameModifierInstance> block =
        TestInstance({{"ModType", "Map"}, {"Attribute", "BlockTile"}, {"Duration", "1"}});
    m_World->MapData->SetTileBlocked(3, 3, 1);
    m_World->ApplyGameModifier_Map(block.Get(), 3, 3, 1);
    ASSERT_EQ(HeldInstances(), 2u);

    // With true, only battle instances are aged. The block lasts 1 turn and goes at its first
    // count, taking the list from 2 to 1, while the summon stays at count 0.
    m_World->AgeMapModifiers(true);
    EXPECT_EQ(summon->GetTurnCount(), 0) << "the battle's ageing skips the world map's";
    EXPECT_EQ(HeldInstances(), 1u) << "the battle's block expired";

    // The summon lasts 2 turns. The first world ageing leaves its unit standing, the second uses
    // up the duration and destroys the unit within the same call.
    m_World->AgeMapModifiers(false);
    EXPECT_FALSE(summoned->IsDestroyed());
    m_World->AgeMapModifiers(false);
    EXPECT_TRUE(summoned->IsDestroyed()) << "ended in the step it expired";
    EXPECT_EQ(HeldInstances(), 0u);
    // Only the test's own SmartPtr is left, so the world gave back its reference when it dropped
    // the expired instance.
    EXPECT_EQ(summon->GetRefCount(), 1);

    SmartPtr<COrvaneGameModifierInstance> worldBlock =
        TestInstance({{"ModType", "Map"}, {"Attribute", "BlockTile"}, {"Duration", "4"}});
    SmartPtr<COrvaneGameModifierInstance> battleBlock =
        TestInstance({{"ModType", "Map"}, {"Attribute", "BlockTile"}, {"Duration", "4"}});
    m_World->ApplyGameModifier_Map(worldBlock.Get(), 3, 3, 0);
    m_World->ApplyGameModifier_Map(battleBlock.Get(), 3, 3, 1);
    // Makes three slots: world block, battle block and null. Closing the battle has to pass over
    // the null without reading it, and clears it out along with the battle's instance.
    m_World->GameModifierInstances.push_back(nullptr);
    m_World->EndTacticalMapModifiers();
    ASSERT_EQ(HeldInstances(), 1u) << "the null entry and the battle's instance went";
    EXPECT_EQ(m_World->GameModifierInstances[0], worldBlock.Get());
    EXPECT_EQ(m_World->MapData->IsTileBlocked(3, 3, 0), 1) << "the battle map's block does not free the world's";
    // Removing the instance by hand undoes its effect as expiry does: the tile opens and the list
    // slot goes.
    m_World->RemoveMapModifier(worldBlock.Get());
    EXPECT_EQ(m_World->MapData->IsTileBlocked(3, 3, 0), 0);
    EXPECT_EQ(HeldInstances(), 0u);
}

// Battle modifiers: the stored seed as a chance, the push away from the
// source, healing up to the maximum, and a lasting one only kept.
TEST_F(WorldMapModifiersTest, BattleModifiers)
{
    // The value 0.5 puts the limit at 16384, half of 32768. A seed of 16383 falls just under it
    // and costs the turn; 16384 is already too high. The stored seed decides, so the outcome
    // repeats exactly.
    const struct
    {
        int32_t seed;
        bool loses;
    } chances[] = {{16383, true}, {16384, false}};
    for (const auto& c : chances) {
        // A new unit per seed, with ID 11 for the odd one and 10 for the even one, keeps the first
        // unit's lost turn out of the second check.
        CUnit* target = PlaceUnit(10 + c.seed % 2, 0, 2, 2);
        SmartPtr<COrvaneGameModifierInstance> stun =
            TestInstance({{"ModType", "TacticalUnit"}, {"Attribute", "ChanceToLoseNextTurn"}, {"Value", "0.5"}});
        stun->SetRollSeed(c.seed);
        m_World->ApplyGameModifier_TacticalUnit(stun.Get(), target);
        EXPECT_EQ(target->LosesNextTurn(), c.loses) << "seed " << c.seed;
    }

    CSectorMapper* mapper = CreateWorldSectorMapper(100, 3, 2, 2);
    ASSERT_NE(mapper, nullptr);
    CUnit* source = PlaceUnit(20, 1, 2, 1);
    CUnit* pushed = PlaceUnit(21, 0, 2, 3);
    // The unit and the mapper are told about each other before the push changes the unit's tile.
    // Both links are undone at the end of the test.
    pushed->SetSectorMapper(mapper);
    mapper->AddObject(pushed);
    SmartPtr<COrvaneGameModifierInstance> shove =
        TestInstance({{"ModType", "TacticalUnit"}, {"Attribute", "TargetMovesBack"}});
    shove->SetActingTacticalUnit(source);
    // The direction runs from source to target: from (2, 1) to (2, 3) the column difference is 0
    // and the row difference positive, so the unit goes one tile on to (2, 4), however far away
    // the source stands.
    m_World->ApplyGameModifier_TacticalUnit(shove.Get(), pushed);
    EXPECT_EQ(pushed->GetTileX(), 2) << "same column: only the row changes";
    EXPECT_EQ(pushed->GetTileY(), 4);

    // 15 plus 7.9 would pass the maximum of 20, so the result shows the cap. With no Duration
    // given, the heal acts at once instead of being kept.
    pushed->SetHitPoints(15);
    SmartPtr<COrvaneGameModifierInstance> heal =
        TestInstance({{"ModType", "TacticalUnit"}, {"Attribute", "HealOverTime"}, {"Value", "7.9"}});
    m_World->ApplyGameModifier_TacticalUnit(heal.Get(), pushed);
    EXPECT_EQ(pushed->GetHitPoints(), 20);

    SmartPtr<COrvaneGameModifierInstance> lasting = TestInstance(
        {{"ModType", "TacticalUnit"}, {"Attribute", "DoesNotProvokeCounterattacks"}, {"Duration", "2"}});
    m_World->ApplyGameModifier_TacticalUnit(lasting.Get(), pushed);
    EXPECT_FALSE(pushed->ProvokesNoCounterattack()) << "a lasting one acts through the unit's list";
    // The returned list carries a reference for each instance, which the loop below gives back.
    // The size check is an EXPECT so that a failure cannot skip those releases.
    std::vector<COrvaneGameModifierInstance*> kept = pushed->GetModifierInstances();
    EXPECT_EQ(kept.size(), 1u);
    for (COrvaneGameModifierInstance* held : kept) {
        held->Release();
    }
    // The unit outlives this test body in m_Units, so it must leave the mapper and forget its
    // pointer before the mapper is destroyed; otherwise it would keep a dangling one.
    mapper->RemoveObject(pushed);
    pushed->SetSectorMapper(nullptr);
    DestroyWorldSectorMapper();
}

// "GiveItem": the modifier's texts name the given item alone; the shared
// type keeps its own.
TEST_F(WorldMapModifiersTest, GiveItemTextsGoOnTheItem)
{
    SmartPtr<CGameItemType> type;
    type.Attach(CreateGameItemType("Item_Ring"));
    ASSERT_NE(type.Get(), nullptr);
    type->SetField("DisplayName", "Ring");
    type->SetField("Description", "A plain ring");
    CUnit* hero = PlaceUnit(1, 0, 0, 0);

    // StrVal becomes the item's display name and StrVal2 its description; Attribute names the item
    // type to create.
    SmartPtr<COrvaneGameModifierInstance> gift = TestInstance(
        {{"ModType", "GiveItem"}, {"Attribute", "Item_Ring"}, {"StrVal", "Ring of Ash"}, {"StrVal2", "Still warm"}});
    EXPECT_EQ(m_World->ApplyGiveItemModifier(gift.Get(), hero), 1);
    // A second gift without texts comes after the renamed one, so a name that had leaked into the
    // shared type would show up here.
    SmartPtr<COrvaneGameModifierInstance> plain = TestInstance({{"ModType", "GiveItem"}, {"Attribute", "Item_Ring"}});
    m_World->ApplyGiveItemModifier(plain.Get(), hero);
    ASSERT_EQ(hero->GetPersonalItemCount(), 2u);
    EXPECT_EQ(hero->PeekPersonalItem(0)->GetDisplayName(), "Ring of Ash");
    EXPECT_EQ(hero->PeekPersonalItem(0)->GetDescription(), "Still warm");
    EXPECT_EQ(hero->PeekPersonalItem(1)->GetDisplayName(), "Ring") << "another item of the type keeps its name";
    EXPECT_EQ(type->GetDisplayName(), "Ring");
    EXPECT_EQ(type->GetDescription(), "A plain ring");

    // An unknown name and a type the world holds as many of as it may give
    // nothing, each logged for what it is.
    SmartPtr<CGameItemType> crown;
    crown.Attach(CreateGameItemType("Item_Crown"));
    crown->SetField("LimitInWorld", "1");
    // With a limit of 1, the first crown is given and uses up the allowance, which is why the
    // second gift further down is refused.
    SmartPtr<COrvaneGameModifierInstance> first = TestInstance({{"ModType", "GiveItem"}, {"Attribute", "Item_Crown"}});
    m_World->ApplyGiveItemModifier(first.Get(), hero);
    ASSERT_EQ(hero->GetPersonalItemCount(), 3u);
    // The log starts after the successful gifts, so the counts cover just the two refusals.
    CTestLog log;
    SmartPtr<COrvaneGameModifierInstance> wrong = TestInstance({{"ModType", "GiveItem"}, {"Attribute", "Item_Nope"}});
    m_World->ApplyGiveItemModifier(wrong.Get(), hero);
    SmartPtr<COrvaneGameModifierInstance> second = TestInstance({{"ModType", "GiveItem"}, {"Attribute", "Item_Crown"}});
    m_World->ApplyGiveItemModifier(second.Get(), hero);
    EXPECT_EQ(hero->GetPersonalItemCount(), 3u);
    EXPECT_EQ(log.Count("GiveItem modifier has an invalid item type name Item_Nope"), 1u);
    EXPECT_EQ(log.Count("WARNING: GiveItem modifier: the world holds as many Item_Crown as it may"), 1u);
    // The limit must not be reported as an unknown name: the type was found, there was merely no
    // room for another.
    EXPECT_EQ(log.Count("invalid item type name Item_Crown"), 0u);

    CTestGameContext client;
    client.m_GameType = IGameContext::GAME_NETWORKED;
    SetGameContext(&client);
    // The call still returns 1 on a networked client although it creates nothing, so callers
    // cannot take the result as proof of a new item.
    EXPECT_EQ(m_World->ApplyGiveItemModifier(gift.Get(), hero), 1);
    // The context is a local object, so the global pointer is cleared before it goes out of scope.
    SetGameContext(nullptr);
    EXPECT_EQ(hero->GetPersonalItemCount(), 3u) << "a networked client waits for the host's item";
}

// A record filled from a unit of the wild creatures keeps the default owner.
TEST_F(WorldMapModifiersTest, CreationParamsFromAUnit)
{
    // Player 1 becomes the wild creatures' player, by index and by controller kind, before any
    // unit of its own is recorded.
    m_World->WildCreaturesPlayerIndex = 1;
    m_World->GetPlayer(1)->SetControllerKind(1);
    CUnit* wolf = PlaceUnit(3, 1, 2, 4);
    wolf->SetName("Grey Wolf");
    SmartPtr<CGameObjectCreationParams> params(new CGameObjectCreationParams());
    // This has to be the first fill of the new record. The owner is skipped for wild creatures, so
    // -1 is simply what the record began with; after the scout's fill it would still read 0.
    m_World->FillCreationParamsFromObject(wolf, *params.Get());
    EXPECT_FLOAT_EQ(params->GetPosition().x, 250.0f);
    EXPECT_STREQ(params->GetDisplayName(), "Grey Wolf");
    EXPECT_EQ(params->GetOwner(), -1);
    EXPECT_STREQ(params->GetDataTypeName(), "");

    CUnit* scout = PlaceUnit(4, 0, 1, 1);
    m_World->FillCreationParamsFromObject(scout, *params.Get());
    EXPECT_EQ(params->GetOwner(), 0) << "a major player's unit keeps its owner";
    EXPECT_STREQ(params->GetObjectType(), "Unit");
}

// The summoned unit arrives through its spawn record, which names the
// definition: each lasting summon of that name on the unit's tile takes one
// unit, in arrival order; ending a summon takes its own unit away.
TEST_F(WorldMapModifiersTest, ALastingSummonRemovesTheUnitItSummoned)
{
    // Both summons share one definition and one tile, so nothing but the order in which they were
    // applied tells them apart.
    const ModifierFields summonFields = {{"ModType", "Map"}, {"Attribute", "SummonUnit"}, {"Duration", "3"}};
    SmartPtr<COrvaneGameModifierInstance> first = TestInstance(summonFields);
    SmartPtr<COrvaneGameModifierInstance> second = TestInstance(summonFields);
    m_World->ApplyGameModifier_Map(first.Get(), 1, 1, 0);
    m_World->ApplyGameModifier_Map(second.Get(), 1, 1, 0);
    ASSERT_EQ(HeldInstances(), 2u);

    // Mimics an arrival: the unit is placed first, then the spawn record is finished with it, and
    // that step binds it to a waiting summon. The record's column and row must match the unit's
    // tile.
    const auto arrive = [&](int32_t id, int32_t owner, int32_t x, int32_t y, const char* name) {
        CUnit* unit = PlaceUnit(id, owner, x, y);
        SSpawnUnitFields fields;
        fields.owner = owner;
        fields.column = x;
        fields.row = y;
        CEventData_SpawnUnit_SummonUnit(-1, name, fields).FinishSpawnUnitEvent(unit);
        return unit;
    };
    CUnit* elsewhere = arrive(7, 0, 3, 3, "Mod_Test");
    // Owners differ: a summon joins the army of its owner's unit on the tile.
    m_World->AddPlayer(new CPlayer());
    CUnit* otherSummon = arrive(8, 1, 1, 1, "Mod_Other");
    // Units 7 and 8 arrived earlier and bound nothing, one for its tile and one for its name. The
    // wolf is thus the first match and goes to the first summon, leaving the second for the bear.
    CUnit* wolf = arrive(5, 0, 1, 1, "mod_test");
    CUnit* bear = arrive(6, 2, 1, 1, "Mod_Test");
    EXPECT_EQ(first->GetCreatedUnitID(), 5) << "another tile or definition binds nothing; the name in any case";
    EXPECT_EQ(second->GetCreatedUnitID(), 6) << "a bound summon takes no second unit";

    // Removal follows the stored unit ID, not the tile or name, so the bear on the same tile with
    // the same definition stays.
    m_World->RemoveMapModifier(first.Get());
    EXPECT_TRUE(wolf->IsDestroyed());
    EXPECT_FALSE(bear->IsDestroyed());
    EXPECT_FALSE(elsewhere->IsDestroyed());
    EXPECT_FALSE(otherSummon->IsDestroyed());
    m_World->RemoveMapModifier(second.Get());
    EXPECT_TRUE(bear->IsDestroyed());
}
} // namespace
