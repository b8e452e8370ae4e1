/*
 * Sends modifier instances through the world's entry points and checks what they do to units,
 * cities, players and tiles. A test places its targets on a small map, builds an instance from key
 * and value fields and hands it to one of the world's apply or place calls. The outcome is read
 * from the target's state, a filled result, or the instances kept on the target. Those without a
 * duration mostly act once and are gone, those with one stay attached. Instances read back from a
 * unit carry a reference that the test has to give up.
 */
#include "WorldTestSupport.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/World/ModifierResult.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Player/PlayerTestDoubles.h"
#include "tests/game/World/TestModifierInstance.h"

#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::vector<std::pair<const char*, const char*>>;

// The damage, lifesteal and charm tests give the caster to player 0 and the targets to player 1,
// so rewards and losses show up on different sides.
class WorldModifierDispatchTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        m_Definitions.AddResource("Gold", {1, 0});
        m_Definitions.AddResource("Mana", {});
        for (int32_t i = 0; i < 2; ++i) {
            CPlayer* player = new CPlayer();
            player->SetControllerKind(0);
            m_World->AddPlayer(player);
        }
        CMapData* map = new CMapData();
        // Tiles are 100 units wide, the spacing PlaceUnit counts on, with indices from 0 to 5.
        // ASSERT_EQ leaves SetUp on failure, before the map reaches the world.
        ASSERT_EQ(map->Initialize(6, 6, 3, 3, 100.0f, 100.0f, 1, 1, 100.0f, 100.0f), 1);
        map->AddRef();
        m_World->MapData = map;
    }

    // A unit of the owner on the tile with 20 hit points (18 stored, 2 of
    // its level); the world and the test each hold it.
    CUnit* PlaceUnit(int32_t id, int32_t owner, int32_t x, int32_t y)
    {
        CUnit* unit = new CUnit(nullptr, nullptr, nullptr);
        unit->SetStoredStat("UnitStat_HitPoints", 18.0f);
        unit->SetObjectID(id);
        unit->SetOwner(owner);
        // The middle of the tile: tile 2, 2 becomes 250, 250.
        unit->SetPosition(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f);
        unit->SetMaxHitPoints(20);
        unit->SetHitPoints(20);
        m_Units.emplace_back(unit);
        m_World->AddUnit(unit);
        return unit;
    }


    // The stats the effects adjust; they outlive the units.
    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_HPFromKills", "UnitStat_ManaFromKills", "Power",
                                   "Guard"};
    // Units are freed last to first, so a target lets go of its instances
    // (and their casters) before the caster goes.
    std::vector<UnitPtr<CUnit>> m_Units;

    // The base tear-down runs before the test lets go of its own units. The loop is needed because
    // a vector does not promise in which order its destructor frees the elements.
    void TearDown() override
    {
        WorldTest::TearDown();
        while (!m_Units.empty()) {
            m_Units.pop_back();
        }
    }

    // Declared after m_Units and so destroyed before it, which does no harm as TearDown has
    // emptied that list by then.
    CTestPlayerDefinitions m_Definitions;
};

// A unit damage spell: each unit on the tile loses the rolled value, the
// caster that kills is rewarded, lasting modifiers only stay on the unit.
TEST_F(WorldModifierDispatchTest, UnitModifiersAtATileReachEveryUnitThere)
{
    CUnit* caster = PlaceUnit(1, 0, 0, 0);
    caster->SetHitPoints(10);
    caster->SetStoredStat("UnitStat_HPFromKills", 4.0f);
    caster->SetStoredStat("UnitStat_ManaFromKills", 3.0f);
    CUnit* sturdy = PlaceUnit(2, 1, 2, 2);
    CUnit* weak = PlaceUnit(3, 1, 2, 2);
    weak->SetHitPoints(5);
    CUnit* elsewhere = PlaceUnit(4, 1, 3, 2);

    SmartPtr<COrvaneGameModifierInstance> bolt = TestInstance(
        {{"ModType", "Unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "CurHealth"}, {"Value", "-6"}}, caster);
    // With -6, sturdy goes from 20 to 14 and weak from 5 to below zero, which reads back as 0. The
    // one kill heals the caster from 10 to 14 and pays its owner 3 mana, while elsewhere stands
    // one tile further along x and keeps its 20.
    m_World->ApplyGameModifierAtTile(bolt.Get(), 2, 2, 0);
    EXPECT_EQ(sturdy->GetHitPoints(), 14);
    EXPECT_EQ(weak->GetHitPoints(), 0);
    EXPECT_TRUE(weak->IsDestroyed());
    EXPECT_EQ(elsewhere->GetHitPoints(), 20);
    EXPECT_EQ(caster->GetHitPoints(), 14) << "one kill heals up to UnitStat_HPFromKills";
    EXPECT_FLOAT_EQ(m_World->GetPlayer(0)->GetResourceAmount("Mana"), 3.0f);
    EXPECT_EQ(sturdy->GetModifierInstances().size(), 0u) << "an immediate effect is not kept";

    // A heal without a caster: 14 + 4 = 18 is still under the maximum of 20, so the result reports
    // the full 4.
    SModifierResult result;
    SmartPtr<COrvaneGameModifierInstance> heal =
        TestInstance({{"ModType", "Unit"}, {"Attribute", "CurHealth"}, {"Value", "4"}});
    m_World->ApplyGameModifierToObject(heal.Get(), sturdy, &result);
    EXPECT_EQ(sturdy->GetHitPoints(), 18);
    EXPECT_EQ(result.healing, 4);
    EXPECT_EQ(result.resultKind, SModifierResult::KIND_HEALING);

    SmartPtr<COrvaneGameModifierInstance> lasting = TestInstance(
        {{"ModType", "Unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "CurHealth"}, {"Value", "-6"}, {"Duration", "3"}});
    m_World->ApplyGameModifierToObject(lasting.Get(), sturdy, nullptr);
    EXPECT_EQ(sturdy->GetHitPoints(), 18) << "a lasting modifier without PerTurn acts only through the unit's list";
    // The list comes with one reference per entry, so each is released after use.
    for (COrvaneGameModifierInstance* held : sturdy->GetModifierInstances()) {
        EXPECT_EQ(held, lasting.Get());
        held->Release();
    }

    SmartPtr<COrvaneGameModifierInstance> mana = TestInstance(
        {{"ModType", "Resource"}, {"Attribute", "Mana"}, {"Value", "4"}, {"PerTurn", "1"}, {"Duration", "3"}});
    m_World->ApplyGameModifierToObject(mana.Get(), elsewhere, nullptr);
    SmartPtr<COrvaneGameModifierInstance> found;
    // Attach takes over the reference the lookup returns without adding another. Comparing
    // pointers shows that the unit keeps the very instance it was given, unlike a placement on a
    // tile.
    found.Attach(elsewhere->FindModifierInstance(mana->GetName().c_str()));
    EXPECT_EQ(found.Get(), mana.Get()) << "a per-turn yield cast on a unit stays on it and counts its turns";
}

// Adjusts a stat directly, without a world or a modifier. A held stat stops at zero, while one the
// unit lacks is created by a positive amount and not by a negative one.
TEST(UnitStatAdjustment, RefusesNegativeValues)
{
    const struct
    {
        const char* name;
        float start;   // < 0: not held
        float amount;
        float expected;
        bool held;
    } cases[] = {
        {"new stat", -1.0f, 3.0f, 3.0f, true},
        {"new stat, negative start refused", -1.0f, -3.0f, 0.0f, false},
        {"added", 2.0f, 1.5f, 3.5f, true},
        {"below zero becomes zero", 2.0f, -5.0f, 0.0f, true},
    };
    const CTestUnitStatTypes statTypes{"UnitStat_HitPoints", "Power"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit(new CUnit(nullptr, nullptr, nullptr));
        unit->SetStoredStat("UnitStat_HitPoints", 8.0f);
        if (c.start >= 0.0f) {
            unit->SetStoredStat("Power", c.start);
        }
        // The lower-case name has to reach the stat stored as "Power", so case does not matter
        // here. With 2 held, adding -5 gives -3, which is stored as 0.
        unit->AdjustUnitStat("power", c.amount);
        EXPECT_FLOAT_EQ(unit->GetUnitStat("Power"), c.expected);
        // A refused stat and one stored as 0 both read as 0; only the stored entries tell them
        // apart.
        EXPECT_EQ(unit->GetStoredStats().count("Power") == 1, c.held);
    }
}

// The unit's immediate effects, each on a fresh unit with "Power" 3 and
// "Guard" 2.
TEST_F(WorldModifierDispatchTest, UnitEffectsActOnce)
{
    // Expected values start from Power 3 and Guard 2: 1.5 moved from Guard to Power gives 4.5 and
    // 0.5. A row that leaves a stat alone repeats its starting value, so a side effect on it is
    // caught too.
    const struct
    {
        const char* name;
        ModifierFields fields;
        float power;
        float guard;
        // Reads -1 while no effect has set a limit; a value of 4.9 is cut to 4, not rounded to 5.
        int32_t healLimit;
        bool essence;
        // Instances on the unit afterwards. A lasting effect and an attribute without an immediate
        // effect stay, while one meant for the battle's end is neither applied nor kept by this
        // call.
        size_t kept;
    } cases[] = {
        {"adjust", {{"Attribute", "AdjustUnitStat"}, {"StrVal", "Power"}, {"Value", "2"}}, 5.0f, 2.0f, -1, false, 0},
        {"set", {{"Attribute", "SetUnitStat"}, {"StrVal", "Power"}, {"Value", "1"}}, 1.0f, 2.0f, -1, false, 0},
        {"set above", {{"Attribute", "SetUnitStat"}, {"StrVal", "Guard"}, {"Value", "6"}}, 3.0f, 6.0f, -1,
         false, 0},
        {"one up, one down", {{"Attribute", "IncreaseDecreaseUnitStats"}, {"StrVal", "Power"}, {"StrVal2", "Guard"},
                              {"Value", "1.5"}},
         4.5f, 0.5f, -1, false, 0},
        {"regeneration cap", {{"Attribute", "MaxHPRegen"}, {"Value", "4.9"}}, 3.0f, 2.0f, 4, false, 0},
        {"essence from 0.5", {{"Attribute", "SetHasEssence"}, {"Value", "0.5"}}, 3.0f, 2.0f, -1, true, 0},
        {"unlisted attaches", {{"Attribute", "Glow"}, {"Value", "1"}}, 3.0f, 2.0f, -1, false, 1},
        // The stored value stays; the stat counts the instance.
        {"lasting only attaches", {{"Attribute", "AdjustUnitStat"}, {"StrVal", "Power"}, {"Value", "2"},
                                   {"Duration", "3"}},
         5.0f, 2.0f, -1, false, 1},
        {"battle end waits", {{"Attribute", "AdjustUnitStat"}, {"StrVal", "Power"}, {"Value", "2"},
                              {"ApplyAtBattleEnd", "1"}},
         3.0f, 2.0f, -1, false, 0},
    };
    // Units of earlier cases stay in the world on the same tile, so each new one gets its own ID.
    // They do not disturb the case at hand, since the modifier goes to one unit directly.
    int32_t id = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CUnit* unit = PlaceUnit(id++, 0, 5, 5);
        unit->SetStoredStat("Power", 3.0f);
        unit->SetStoredStat("Guard", 2.0f);
        ModifierFields fields = c.fields;
        fields.push_back({"ModType", "Unit"});
        SmartPtr<COrvaneGameModifierInstance> instance = TestInstance(fields);
        m_World->ApplyGameModifier_Unit(instance.Get(), unit, nullptr);
        EXPECT_FLOAT_EQ(unit->GetUnitStat("Power"), c.power);
        EXPECT_FLOAT_EQ(unit->GetUnitStat("Guard"), c.guard);
        EXPECT_EQ(unit->GetHealLimit(), c.healLimit);
        EXPECT_EQ(unit->HasEssence(), c.essence);
        std::vector<COrvaneGameModifierInstance*> kept = unit->GetModifierInstances();
        EXPECT_EQ(kept.size(), c.kept);
        for (COrvaneGameModifierInstance* held : kept) {
            held->Release();
        }
    }
}

// What a city modifier, a player-wide one and a map one reach from each
// entry point.
TEST_F(WorldModifierDispatchTest, CityAndPlayerModifiersFindTheirTargets)
{
    CCity* city = new CCity(7);
    CTestHub* hub = new CTestHub();
    // The middle of tile 4, 1, where the unit is placed as well. Even so, a city modifier sent to
    // the unit does not find its way to the city.
    hub->SetPosition(450.0f, 150.0f, 0.0f);
    hub->SetOwner(1);
    city->SetCityHub(hub);
    city->SetFoundingInfo(1, 1);
    m_World->AddCity(city);
    CUnit* unit = PlaceUnit(1, 1, 4, 1);

    SmartPtr<COrvaneGameModifierInstance> veins = TestInstance(
        {{"ModType", "City"}, {"Attribute", "AdjustResourceProduction"}, {"StrVal", "Metal"}, {"Value", "3"},
         {"Duration", "5"}});
    m_World->ApplyGameModifierToObject(veins.Get(), unit, nullptr);
    EXPECT_EQ(city->GetNumModifierInstances(), 0) << "a city modifier does nothing sent to an object";
    m_World->ApplyGameModifierToCity(veins.Get(), city);
    EXPECT_EQ(city->GetNumModifierInstances(), 1);
    SmartPtr<COrvaneGameModifierInstance> quake =
        TestInstance({{"ModType", "City"}, {"Attribute", "Earthquake"}});
    EXPECT_EQ(m_World->ApplyGameModifier_City(quake.Get(), city), 1) << "only the clone's own reference is left";
    EXPECT_EQ(city->GetNumModifierInstances(), 1) << "an effect of its own is not kept";

    // The target only serves to find the player: the unit and the city both belong to player 1, so
    // the same instance pays 25 twice, 50 in all.
    SmartPtr<COrvaneGameModifierInstance> treasury =
        TestInstance({{"ModType", "Player"}, {"Attribute", "Treasury"}, {"Value", "25"}});
    m_World->ApplyGameModifierToObject(treasury.Get(), unit, nullptr);
    m_World->ApplyGameModifierToCity(treasury.Get(), city);
    EXPECT_FLOAT_EQ(m_World->GetPlayer(1)->GetResourceAmount("Gold"), 50.0f);

    SmartPtr<COrvaneGameModifierInstance> bonus = TestInstance(
        {{"ModType", "Player"}, {"Attribute", "AbilityBonus"}, {"StrVal", "A_SpellRange"}, {"Value", "2"},
         {"Duration", "3"}});
    m_World->ApplyGameModifier_Player(bonus.Get(), m_World->GetPlayer(0));
    EXPECT_EQ(m_World->GetPlayer(0)->GetNumTemporaryModifiers(), 1u) << "a lasting player modifier is only stored";

}

// A modifier on a battle object goes where its kind says; a unit it leaves
// without hit points is destroyed.
TEST_F(WorldModifierDispatchTest, BattleObjectModifiersRouteByKind)
{
    // Cases start from Power 3, 10 hit points and no gold, so a row shows what its kind may
    // change: 3 + 2 = 5 for the stat, 10 + 5 = 15 for the battle heal, 0 + 25 for the player.
    const struct
    {
        const char* name;
        ModifierFields fields;
        float power;
        int32_t hitPoints;
        float gold;
        bool destroyed;
    } cases[] = {
        {"unit", {{"ModType", "Unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "Power"}, {"Value", "2"}}, 5.0f,
         10, 0.0f, false},
        {"battle unit", {{"ModType", "TacticalUnit"}, {"Attribute", "HealOverTime"}, {"Value", "5"}}, 3.0f, 15, 0.0f,
         false},
        {"player", {{"ModType", "Player"}, {"Attribute", "Treasury"}, {"Value", "25"}}, 3.0f, 10, 25.0f, false},
        {"city does nothing", {{"ModType", "City"}, {"Attribute", "Earthquake"}}, 3.0f, 10, 0.0f, false},
        {"killed", {{"ModType", "Unit"}, {"Attribute", "CurHealth"}, {"Value", "-30"}}, 3.0f, 0, 0.0f, true},
    };
    int32_t id = 20;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CPlayer* owner = m_World->GetPlayer(1);
        // The cases share player 1, so gold paid in an earlier one would otherwise still be there.
        owner->SetResourceAmount("Gold", 0.0f, 1);
        CUnit* unit = PlaceUnit(id++, 1, 3, 3);
        unit->SetStoredStat("Power", 3.0f);
        unit->SetHitPoints(10);
        SmartPtr<COrvaneGameModifierInstance> instance = TestInstance(c.fields);
        SModifierResult result;
        // The return value does not tell whether something changed: the city row returns 1 as
        // well, and the call without a unit below returns 0.
        EXPECT_EQ(m_World->ApplyGameModifierToTacticalObject(instance.Get(), unit, &result), 1);
        EXPECT_FLOAT_EQ(unit->GetUnitStat("Power"), c.power);
        // A kill may leave the hit points below zero, as in 10 - 30 = -20; such a value counts as
        // 0 here.
        EXPECT_EQ(unit->GetHitPoints() < 0 ? 0 : unit->GetHitPoints(), c.hitPoints);
        EXPECT_FLOAT_EQ(owner->GetResourceAmount("Gold"), c.gold);
        EXPECT_EQ(unit->IsDestroyed(), c.destroyed);
    }
    SmartPtr<COrvaneGameModifierInstance> none = TestInstance({{"ModType", "Unit"}, {"Attribute", "Glow"}});
    EXPECT_EQ(m_World->ApplyGameModifierToTacticalObject(none.Get(), nullptr, nullptr), 0);
}

// Lifesteal deals the whole value and heals the caster by what the target
// had; a kill pays the reward first.
TEST_F(WorldModifierDispatchTest, LifestealDrainsWhatTheTargetHad)
{
    // The sign of the value does not matter: 30 and -6 both do damage. In the first row the caster
    // has 5, gets 4 for the kill and 10 for what the target had, 19 in all, which stays under the
    // maximum of 20 so that nothing is cut off. In the second the target survives with 14 and the
    // caster gains 6.
    const struct
    {
        const char* value;
        int32_t targetHitPoints;
        int32_t casterAfter;
        bool killed;
        float mana;
    } cases[] = {
        {"30", 10, 5 + 4 + 10, true, 3.0f},
        {"-6", 20, 5 + 6, false, 0.0f},
    };
    int32_t id = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        m_World->GetPlayer(0)->SetResourceAmount("Mana", 0.0f, 1);
        CUnit* caster = PlaceUnit(id++, 0, 1, 1);
        caster->SetHitPoints(5);
        caster->SetStoredStat("UnitStat_HPFromKills", 4.0f);
        caster->SetStoredStat("UnitStat_ManaFromKills", 3.0f);
        CUnit* target = PlaceUnit(id++, 1, 1, 2);
        target->SetHitPoints(c.targetHitPoints);
        SmartPtr<COrvaneGameModifierInstance> drain =
            TestInstance({{"ModType", "Unit"}, {"Attribute", "Lifesteal"}, {"Value", c.value}}, caster);
        SModifierResult result;
        m_World->ApplyGameModifierToObject(drain.Get(), target, &result);
        // The result reports the full 30 even against a target with 10 hit points; only the
        // healing is limited to what was there.
        EXPECT_EQ(result.damage, c.value[0] == '-' ? 6 : 30);
        EXPECT_EQ(result.resultKind, SModifierResult::KIND_DAMAGE);
        EXPECT_EQ(caster->GetHitPoints(), c.casterAfter);
        EXPECT_EQ(target->GetHitPoints() <= 0, c.killed);
        EXPECT_FLOAT_EQ(m_World->GetPlayer(0)->GetResourceAmount("Mana"), c.mana);
    }
}

// A charm succeeds when chance and the level difference pass 100, or by the
// roll below that sum; the unit then changes sides whole.
TEST_F(WorldModifierDispatchTest, CharmTakesTheUnitOverByChanceAndLevels)
{
    // The sum is the chance plus the caster's level minus the target's: 90 + 15 - 3 = 102, 10 + 1
    // - 1 = 10, 20 + 1 - 12 = 9. The roll is taken modulo 100 and has to be strictly below it.
    const struct
    {
        const char* chance;
        int32_t casterLevel;
        int32_t targetLevel;
        int32_t roll;
        int32_t owner;
    } cases[] = {
        {"90", 15, 3, 99, 0},   // 102 above 100: whatever the roll
        {"10", 1, 1, 50, 1},    // 50 % 100 not below 10
        {"10", 1, 1, 105, 0},   // 5 below 10
        {"20", 1, 12, 9, 1},    // a roll of 9 not below a sum of 9
    };
    int32_t id = 60;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chance);
        CUnit* caster = PlaceUnit(id++, 0, 0, 0);
        caster->SetLevel(c.casterLevel, 0);
        CUnit* target = PlaceUnit(id++, 1, 0, 1);
        target->SetLevel(c.targetLevel, 0);
        // PlaceUnit adds the unit to the world but not to its player's own list, so that is done
        // here for the charm to have an entry to move.
        m_World->GetPlayer(1)->AddUnit(target);
        SmartPtr<COrvaneGameModifierInstance> charm =
            TestInstance({{"ModType", "Unit"}, {"Attribute", "CharmTarget"}, {"Value", c.chance}}, caster);
        charm->SetRollSeed(c.roll);
        m_World->ApplyGameModifierToObject(charm.Get(), target, nullptr);
        EXPECT_EQ(target->GetOwner(), c.owner);
        // What player 0's list has to hold after the cast: the charmed unit or nothing. The caster
        // is not counted, as it was never put into that list.
        const uint32_t before = c.owner == 0 ? 1u : 0u;
        EXPECT_EQ(m_World->GetPlayer(0)->GetNumUnits(), before);
        // Taken out of whichever list it ended in, so that the next case starts with both empty.
        m_World->GetPlayer(c.owner)->RemoveUnit(target);
    }
}

// Flags and movement change on the unit alone, at once, without staying
// on it as a modifier.
TEST_F(WorldModifierDispatchTest, UnitFlagsAndMovementChangeOnTheUnitAlone)
{
    CUnit* unit = PlaceUnit(80, 0, 2, 2);
    for (const char* attribute : {"ManaShield", "DeathWard"}) {
        SmartPtr<COrvaneGameModifierInstance> flag = TestInstance({{"ModType", "Unit"}, {"Attribute", attribute}});
        m_World->ApplyGameModifierToObject(flag.Get(), unit, nullptr);
    }
    EXPECT_EQ(unit->HasManaShield(), 1);
    EXPECT_EQ(unit->HasDeathWard(), 0) << "only a champion takes the death ward";
    EXPECT_EQ(unit->GetModifierInstances().size(), 0u);

    // The cases run in order on one unit, and the last relies on it. A known name wins over the
    // value (Air gives 2 although Value is 1), without a name the value is used, and an unknown
    // name with 7 changes nothing, leaving the 1 of the row before.
    const struct
    {
        const char* name;
        ModifierFields fields;
        int32_t movement;
    } cases[] = {
        {"named", {{"StrVal", "Air"}, {"Value", "1"}}, 2},
        {"by value", {{"Value", "1"}}, 1},
        {"neither", {{"StrVal", "Tunnel"}, {"Value", "7"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModifierFields fields = c.fields;
        fields.push_back({"ModType", "Unit"});
        fields.push_back({"Attribute", "ChangeMovementType"});
        SmartPtr<COrvaneGameModifierInstance> change = TestInstance(fields);
        m_World->ApplyGameModifierToObject(change.Get(), unit, nullptr);
        EXPECT_EQ(unit->GetMovementType(), c.movement);
    }
}

// Tile instances: laid on the tile record, found by spell and cast, by
// name, and taken off again.
TEST_F(WorldModifierDispatchTest, TileModifiersAreFoundBySpellAndCast)
{
    SmartPtr<COrvaneGameModifierInstance> ash =
        TestInstance({{"ModType", "Map"}, {"Attribute", "Scorch"}, {"ApplyToTile", "1"}, {"Duration", "2"}});
    // Source and cast are set before the instance is laid down, since the searches below go by
    // them.
    ash->SetSourceName("Spell_Emberstorm");
    ash->SetSourceType(CSpellDef::TYPE_ID);
    ash->SetCastID(5);
    m_World->PlaceGameModifierOnTile(2, 3, ash.Get(), 0);
    CMapTileInfo* tile = m_World->MapData->PeekTile(2, 3);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->GetNumModifiers(), 1);

    // exceptCast leaves out one cast: -1 leaves out none, 6 is some other cast, and 5 is the
    // instance's own, so nothing remains to be found. The other rows miss by the case of the name,
    // by swapped coordinates, and by asking with tactical 1 for an instance placed with 0.
    const struct
    {
        const char* spell;
        int32_t x, y, tactical, exceptCast;
        bool expected;
    } cases[] = {
        {"Spell_Emberstorm", 2, 3, 0, -1, true},  {"Spell_Emberstorm", 2, 3, 0, 6, true},
        {"Spell_Emberstorm", 2, 3, 0, 5, false},  {"spell_emberstorm", 2, 3, 0, -1, false},
        {"Spell_Emberstorm", 3, 2, 0, -1, false}, {"Spell_Emberstorm", 2, 3, 1, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_World->HasGameModifierInstance(c.spell, c.x, c.y, c.tactical, c.exceptCast), c.expected)
            << c.spell << " " << c.x << "," << c.y << " tactical " << c.tactical << " except " << c.exceptCast;
    }

    SmartPtr<COrvaneGameModifierInstance> found;
    found.Attach(m_World->FindGameModifierInstance(ash->GetName().c_str()));
    EXPECT_EQ(found.Get(), ash.Get());
    // The reference from the lookup has to go before the count is checked below, or it would read
    // 2 instead of 1.
    found.Reset();
    m_World->RemoveMapModifier(ash.Get());
    EXPECT_EQ(tile->GetNumModifiers(), 0);
    EXPECT_FALSE(m_World->HasGameModifierInstance("Spell_Emberstorm", 2, 3, 0, -1));
    EXPECT_EQ(ash->GetRefCount(), 1) << "the world let go of its reference";
}

// A unit modifier laid on a tile gives each living unit there its own
// instance.
TEST_F(WorldModifierDispatchTest, UnitModifierOnATileGivesEachUnitItsOwnInstance)
{
    CUnit* first = PlaceUnit(1, 0, 1, 1);
    CUnit* second = PlaceUnit(2, 0, 1, 1);
    CUnit* dead = PlaceUnit(3, 0, 1, 1);
    // Destroyed but not moved off the tile, so the placement has to skip it by its state and not
    // by its position.
    dead->SetDestroyed(true, false);
    SmartPtr<COrvaneGameModifierInstance> ward = TestInstance(
        {{"ModType", "Unit"}, {"Attribute", "AdjustUnitStat"}, {"StrVal", "Armor"}, {"Value", "2"}, {"Duration", "2"}});
    m_World->PlaceGameModifierOnTile(1, 1, ward.Get(), 0);
    for (CUnit* unit : {first, second}) {
        std::vector<COrvaneGameModifierInstance*> held = unit->GetModifierInstances();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_NE(held[0], ward.Get());
        EXPECT_EQ(held[0]->GetTargetTileX(), 1);
        held[0]->Release();
    }
    EXPECT_EQ(dead->GetModifierInstances().size(), 0u);
}
} // namespace

// "SpellVictory" from a caster starts the countdown for the caster's
// owner; without a caster, or while one runs, nothing starts.
TEST_F(WorldModifierDispatchTest, SpellVictoryStartsTheCountdownForTheCastersOwner)
{
    CUnit* caster = PlaceUnit(80, 1, 1, 1);
    CUnit* target = PlaceUnit(81, 1, 1, 1);
    SmartPtr<COrvaneGameModifierInstance> orphan =
        TestInstance({{"ModType", "Unit"}, {"Attribute", "SpellVictory"}, {"Value", "4"}});
    m_World->ApplyGameModifierToObject(orphan.Get(), target, nullptr);
    EXPECT_EQ(m_World->SpellVictoryRunning, 0);

    SmartPtr<COrvaneGameModifierInstance> ritual =
        TestInstance({{"ModType", "Unit"}, {"Attribute", "SpellVictory"}, {"Value", "4"}}, caster);
    m_World->ApplyGameModifierToObject(ritual.Get(), target, nullptr);
    EXPECT_EQ(m_World->SpellVictoryRunning, 1);
    EXPECT_FLOAT_EQ(m_World->SpellVictoryTurns, 4.0f);
    EXPECT_EQ(m_World->SpellVictoryPlayer, 1);

    // With another owner and a shorter countdown, a second ritual that got through would show as 2
    // turns and player 0.
    caster->SetOwner(0);
    SmartPtr<COrvaneGameModifierInstance> rival =
        TestInstance({{"ModType", "Unit"}, {"Attribute", "SpellVictory"}, {"Value", "2"}}, caster);
    m_World->ApplyGameModifierToObject(rival.Get(), target, nullptr);
    EXPECT_FLOAT_EQ(m_World->SpellVictoryTurns, 4.0f) << "one at a time";
    EXPECT_EQ(m_World->SpellVictoryPlayer, 1);
}
