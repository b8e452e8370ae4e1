/*
 * Checks how a city takes on and sheds game modifiers. Modifiers are built from pairs of strings
 * and reach the city as instances, as bare definitions through ApplyModifiers, or by way of the
 * world. The result is read back from the city's getters, from its building manager, or from the
 * growth of the event queue. The fixture must set the city's owner, hub and guard unit type first,
 * since wall sets, defence summons and unit summons depend on them. The queue is not emptied
 * between steps, so summon tests compare its size before and after a call.
 */
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/ModifierHasStringValue.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/World.h"

#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace
{
using ModifierFields = std::initializer_list<std::pair<const char*, const char*>>;

// Values go in as text, numbers included, one SetField call per pair in the order written. The
// list only refers to the caller's braces, so it has to be used up before the call returns and
// must not be stored.
SmartPtr<COrvaneGameModifier> MakeModsDefinition(ModifierFields fields)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetKeepAlive(0);
    for (const auto& field : fields) {
        modifier->SetField(field.first, field.second);
    }
    return modifier;
}

// The local pointer to the definition is released on return, so callers hold the instance alone
// and have no handle on its definition.
SmartPtr<COrvaneGameModifierInstance> MakeModsInstance(ModifierFields fields)
{
    SmartPtr<COrvaneGameModifier> modifier = MakeModsDefinition(fields);
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    return instance;
}

// A city of player 1 in the program's world, its hub on (4, 6), the
// world's listener taking the posts, which stay queued to be counted.
class CityModifierApplyTest : public CityWorldTest
{
protected:
    void SetUp() override
    {
        CityWorldTest::SetUp();
        // A fatal failure in the base SetUp only leaves that function; without this check the
        // lines below would run on a half-built world.
        ASSERT_FALSE(HasFatalFailure());
        // Nothing is taken off the queue during a test, so the difference between two Posted()
        // readings is the number of posts made between them.
        SetEventDispatchLimit(0);
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        ASSERT_EQ(m_World->CreateWorldListener(), 1);
        // The same player as the founding owner set below. The defender test relies on the two
        // being equal at first, and the wall test compares against this player's set.
        hub->SetOwner(1);
        hub->SetObjectID(40);
        hub->SetName("Emberfall");
        hub->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        m_Guard = new CUnitType();
        m_Guard->SetKeepAlive(0);
        // Summon cases give this name as their UnitClass. It has to be registered before they run,
        // or they would post nothing, as the row with NoSuchUnit does.
        m_Guard->SetInternalName("Modded_Guard", 1);
        ASSERT_EQ(RegisterUnitType(m_Guard), 1);
        city = SmartPtr<CCity>(new CCity(7));
        city->SetCityHub(hub.Get());
        city->SetCityName("Emberfall");
        city->SetFoundingOwner(1);
    }
    void TearDown() override
    {
        // Drops the fixture's reference to the city before the base class takes down what it set
        // up.
        city = SmartPtr<CCity>();
        CityWorldTest::TearDown();
    }

    size_t Posted() const { return GetGameEventCenter()->GetQueuedCount(); }

    // Declared ahead of the city, which is given a plain pointer to it. Members are destroyed in
    // reverse order, so the hub outlasts the city even if TearDown has not cleared it.
    SmartPtr<CTestHub> hub{new CTestHub()};
    SmartPtr<CCity> city;
    CUnitType* m_Guard = nullptr;
};

// A snapshot of the figures that city effects change, so that a test can compare them all at once.
// Both Of() and the case tables fill it by position, so a change in the order of the fields must
// be made in those places too.
struct SCityFigures
{
    int32_t wallOfFire;
    float costMultiplier;
    int32_t protectedFromSpells;
    bool beacon;
    float maintenance;

    static SCityFigures Of(const CCity& city)
    {
        return {city.IsWallOfFireActive(), city.GetImprovementCostMultiplier(), city.IsProtectedFromSpells(),
                city.IsZOCBeacon(), city.GetEnchantmentMaintenanceMultiplier()};
    }
};
} // namespace

// Each city effect acts while its instance is on the city and is undone as
// it comes off.
TEST_F(CityModifierApplyTest, CityEffectsActWhileOnAndAreUndoneWhenOff)
{
    struct SCase
    {
        const char* attribute;
        const char* value;
        SCityFigures on;
    };
    // Each known attribute moves one figure and leaves the other four at rest, so an effect that
    // spills into another figure fails its row. A discount of 0.25 reads as 1 - 0.25 = 0.75, while
    // the maintenance value 0.5 is itself the multiplier. The lower-case buildingdiscount shows
    // that letter case does not matter in attribute names, and the unknown name must change
    // nothing.
    const SCase cases[] = {
        {"WallOfFire", "1", {1, 1.0f, 0, false, 1.0f}},
        {"buildingdiscount", "0.25", {0, 0.75f, 0, false, 1.0f}},
        {"ProtectFromSpells", "1", {0, 1.0f, 1, false, 1.0f}},
        {"IsContigousZOCBeacon", "1", {0, 1.0f, 0, true, 1.0f}},
        {"EnchantmentMaintenanceMultiplier", "0.5", {0, 1.0f, 0, false, 0.5f}},
        {"NoSuchEffect", "3", {0, 1.0f, 0, false, 1.0f}},
    };
    // Read before any effect is on. The rows share one city, so each removal has to return to
    // these figures or the next row starts from a wrong state.
    const SCityFigures off = SCityFigures::Of(*city);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.attribute);
        SmartPtr<COrvaneGameModifierInstance> instance =
            MakeModsInstance({{"ModType", "City"}, {"Attribute", c.attribute}, {"Value", c.value}});
        city->AddModifierInstance(instance.Get());
        const SCityFigures on = SCityFigures::Of(*city);
        EXPECT_EQ(on.wallOfFire, c.on.wallOfFire);
        EXPECT_FLOAT_EQ(on.costMultiplier, c.on.costMultiplier);
        EXPECT_EQ(on.protectedFromSpells, c.on.protectedFromSpells);
        EXPECT_EQ(on.beacon, c.on.beacon);
        EXPECT_FLOAT_EQ(on.maintenance, c.on.maintenance);
        city->RemoveModifierInstance(instance.Get());
        const SCityFigures after = SCityFigures::Of(*city);
        EXPECT_EQ(after.wallOfFire, off.wallOfFire);
        EXPECT_FLOAT_EQ(after.costMultiplier, off.costMultiplier);
        EXPECT_EQ(after.protectedFromSpells, off.protectedFromSpells);
        EXPECT_EQ(after.beacon, off.beacon);
        EXPECT_FLOAT_EQ(after.maintenance, off.maintenance);
    }
    // None of these effects, nor the fixture's own setup, may leave an event in the queue.
    EXPECT_EQ(Posted(), 0u);
}

// The discount's sum is kept as it is and read clamped at 0, so taking one
// of several off restores the sum the others leave.
TEST_F(CityModifierApplyTest, BuildingDiscountClampsOnReadSoRemovalIsExact)
{
    SmartPtr<COrvaneGameModifier> discount =
        MakeModsDefinition({{"ModType", "City"}, {"Attribute", "BuildingDiscount"}, {"Value", "0.3"}});
    // The same definition is applied again and again below, and each time has to count separately.
    const std::vector<const COrvaneGameModifier*> one{discount.Get()};
    // The second argument is 0 to apply and 1 to remove; the third is 1 when modifiers are applied
    // again on a reload.
    city->ApplyModifiers(one, 0, 0);
    EXPECT_FLOAT_EQ(city->GetImprovementCostMultiplier(), 0.7f);
    for (int i = 0; i < 3; ++i) {
        city->ApplyModifiers(one, 0, 0);
    }
    EXPECT_FLOAT_EQ(city->GetImprovementCostMultiplier(), 0.0f) << "1 - 4 x 0.3 reads as 0";
    // The sum goes from 1.2 to 0.9, which reads as 0.1. Had the clamped 0 been stored instead,
    // giving 0.3 back would read as 0.3.
    city->ApplyModifiers(one, 1, 0);
    EXPECT_NEAR(city->GetImprovementCostMultiplier(), 0.1f, 1e-5f);
    for (int i = 0; i < 3; ++i) {
        // Three more removals bring the sum from 0.9 back to 0. The checks after removal allow a
        // small tolerance because repeated float additions and subtractions need not cancel
        // exactly.
        city->ApplyModifiers(one, 1, 0);
    }
    EXPECT_NEAR(city->GetImprovementCostMultiplier(), 1.0f, 1e-5f);
}

// The walls' upgrade names a set; taking it off gives the owner's set back;
// an unknown set changes nothing.
TEST_F(CityModifierApplyTest, WallUpgradeSetsTheNamedSetAndFallsBackToTheOwners)
{
    SmartPtr<CCityWallSet> ownerSet;
    // The set of the hub's owner, kept to be compared by pointer at the end.
    ownerSet.Attach(Player(1).GetCityWallSet());
    SmartPtr<COrvaneGameModifier> fire = MakeModsDefinition(
        {{"ModType", "City"}, {"Attribute", "UpgradeCityWalls"}, {"StrVal", CCity::WALL_OF_FIRE_SET}});
    SmartPtr<COrvaneGameModifier> unknown =
        MakeModsDefinition({{"ModType", "City"}, {"Attribute", "UpgradeCityWalls"}, {"StrVal", "NoSuchWalls"}});
    city->ApplyModifiers({fire.Get()}, 0, 0);
    // Fatal on failure, because the following lines dereference the set.
    ASSERT_NE(city->PeekWallSet(), nullptr);
    EXPECT_STREQ(city->PeekWallSet()->GetInternalName(), CCity::WALL_OF_FIRE_SET);
    // The name is not found, so the fire walls from the step before must stay; falling back to the
    // owner's set here would be wrong.
    city->ApplyModifiers({unknown.Get()}, 0, 0);
    EXPECT_STREQ(city->PeekWallSet()->GetInternalName(), CCity::WALL_OF_FIRE_SET);
    city->ApplyModifiers({fire.Get()}, 1, 0);
    // Compares pointers, not names: the city must return to the very set the owner has.
    EXPECT_EQ(city->PeekWallSet(), ownerSet.Get());
}

// What the modifiers ask of the queues, signed by applying or removing;
// training bonuses are not renewed on a reload.
TEST_F(CityModifierApplyTest, QueueEffectsReachTheBuildingManager)
{
    const CCityBuildingManager& queue = *city->GetBuildingManager();
    struct SCase
    {
        const char* modType;
        const char* attribute;
        const char* strVal;
        // Each row brings its own reader, since the getters differ in arguments and return type;
        // flags are turned into 1 or 0 so that one float comparison serves them all.
        std::function<float()> read;
        float on;
        float off;
    };
    // All rows are applied with Value 0.5. The discounts and the unit modifier read back that 0.5,
    // while unlocks and the ability bonus are simply on or off and read 1. The weapon discount is
    // looked up by its StrVal, Sword, and the general one under AllResources.
    const SCase cases[] = {
        {"City", "UnlockTraining", "", [&] { return float(queue.IsTrainingAllowed()); }, 1.0f, 0.0f},
        {"City", "UnlockUnitType", "Pikeman", [&] { return queue.IsUnitTypeUnlocked("Pikeman") ? 1.0f : 0.0f; }, 1.0f,
         0.0f},
        {"City", "TrainingDiscount", "", [&] { return queue.GetTrainingDiscount(); }, 0.5f, 0.0f},
        {"City", "RushCostDiscount", "", [&] { return queue.GetRushCostDiscount(); }, 0.5f, 0.0f},
        {"CityTrainingBonus", "TrainingCostDiscount_Weapon", "Sword",
         [&] { return queue.GetTrainingCostDiscount(1, "Sword"); }, 0.5f, 0.0f},
        {"CityTrainingBonus", "TrainingCostDiscount_All", "",
         [&] { return queue.GetTrainingCostDiscount(4, "AllResources"); }, 0.5f, 0.0f},
        {"CityTrainingBonus", "TrainingBonus_ApplyUnitModifier_Add", "Vigour",
         [&] { return queue.GetTrainingUnitModifier("Vigour"); }, 0.5f, 0.0f},
        {"CityTrainingBonus", "TrainingBonus_ApplyAbilityBonus", "A_Tough",
         [&] { return queue.HasTrainingAbilityBonus("A_Tough") ? 1.0f : 0.0f; }, 1.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.attribute);
        SmartPtr<COrvaneGameModifier> modifier = MakeModsDefinition(
            {{"ModType", c.modType}, {"Attribute", c.attribute}, {"StrVal", c.strVal}, {"Value", "0.5"}});
        city->ApplyModifiers({modifier.Get()}, 0, 0);
        EXPECT_FLOAT_EQ(c.read(), c.on);
        // The same definition with the remove flag must bring the reading back to where it began,
        // as the queue is shared by the rows.
        city->ApplyModifiers({modifier.Get()}, 1, 0);
        EXPECT_FLOAT_EQ(c.read(), c.off);
    }
    SmartPtr<COrvaneGameModifier> bonus = MakeModsDefinition(
        {{"ModType", "CityTrainingBonus"}, {"Attribute", "TrainingBonus_LevelUpUnit"}, {"Value", "2"}});
    city->ApplyModifiers({bonus.Get()}, 0, 1);
    EXPECT_EQ(queue.GetTrainingLevelBonusSum(), 0) << "a reload keeps the bonus the save had";
    // The same bonus applied outside a reload adds its 2. The sum is exactly 2, so the reload call
    // before it left nothing behind.
    city->ApplyModifiers({bonus.Get()}, 0, 0);
    EXPECT_EQ(queue.GetTrainingLevelBonusSum(), 2);
}

// A summon posts its guardians once, rounding the count to the nearest
// whole number (at least one); a reload posts none; an unknown type none.
TEST_F(CityModifierApplyTest, SummonPostsEachGuardianOnce)
{
    struct SCase
    {
        const char* attribute;
        const char* unitClass;
        const char* count;
        int32_t reapply;
        size_t posted;
    };
    // 2.4 gives 2 and 2.5 gives 3, so a half goes up and not to the even number. A count of 0
    // still gives one guardian. The last two rows both ask for 3 and get none, one for the reload
    // and one for the unknown type.
    const SCase cases[] = {
        {"SummonUnit", "Modded_Guard", "2.4", 0, 2},
        {"SummonUnit", "Modded_Guard", "2.5", 0, 3},
        {"SummonUnit", "Modded_Guard", "0", 0, 1},
        {"SummonUnit", "Modded_Guard", "3", 1, 0},
        {"SummonUnit", "NoSuchUnit", "3", 0, 0},
    };
    for (const SCase& c : cases) {
        // The attribute is the same in every row, so count and reapply label the trace; reapply
        // tells the two rows with count 3 apart.
        SCOPED_TRACE(std::string(c.count) + " reapply " + std::to_string(c.reapply));
        SmartPtr<COrvaneGameModifier> summon = MakeModsDefinition(
            {{"ModType", "City"}, {"Attribute", c.attribute}, {"UnitClass", c.unitClass}, {"Count", c.count}});
        const size_t before = Posted();
        city->ApplyModifiers({summon.Get()}, 0, c.reapply);
        EXPECT_EQ(Posted() - before, c.posted);
    }
}

// The world's lasting summon is handed to the city, which posts it; a
// summon for good is posted by the world. Either spawns once.
TEST_F(CityModifierApplyTest, WorldSummonOnACitySpawnsOnce)
{
    // The Duration is what makes this summon lasting, so that the city keeps the instance. No
    // Count is given, and one guardian is posted.
    SmartPtr<COrvaneGameModifierInstance> lasting = MakeModsInstance(
        {{"ModType", "City"}, {"Attribute", "SummonUnit"}, {"UnitClass", "Modded_Guard"}, {"Duration", "2"}});
    size_t before = Posted();
    m_World->ApplyGameModifier_City(lasting.Get(), city.Get());
    // If the world and the city both posted, the difference would be 2.
    EXPECT_EQ(Posted() - before, 1u);
    EXPECT_EQ(city->GetNumModifierInstances(), 1);

    SmartPtr<COrvaneGameModifierInstance> forGood = MakeModsInstance(
        {{"ModType", "City"}, {"Attribute", "SummonUnit"}, {"UnitClass", "Modded_Guard"}});
    before = Posted();
    m_World->ApplyGameModifier_City(forGood.Get(), city.Get());
    EXPECT_EQ(Posted() - before, 1u);
    // Still only the lasting one: a summon without a duration is not kept on the city.
    EXPECT_EQ(city->GetNumModifierInstances(), 1);

    // Two turns on, the lasting one expires and posts nothing more.
    before = Posted();
    // One call stands for one turn, and the duration was 2.
    city->ExpireModifiers();
    city->ExpireModifiers();
    EXPECT_EQ(city->GetNumModifierInstances(), 0);
    EXPECT_EQ(Posted(), before);
}

// Defence summons are renewed only while the founder holds the city.
TEST_F(CityModifierApplyTest, DefendersAreRenewedOnlyForTheFounder)
{
    // This differs from the next modifier in its ModType, which decides whether SummonDefenders
    // renews it, and in its count.
    SmartPtr<COrvaneGameModifierInstance> defence = MakeModsInstance(
        {{"ModType", "CityDefenseSummon"}, {"Attribute", "SummonUnit"}, {"UnitClass", "Modded_Guard"},
         {"Count", "2"}});
    SmartPtr<COrvaneGameModifierInstance> other =
        MakeModsInstance({{"ModType", "City"}, {"Attribute", "SummonUnit"}, {"UnitClass", "Modded_Guard"}});
    city->AddModifierInstance(defence.Get());
    city->AddModifierInstance(other.Get());
    // Read after both instances are on, so posts made by adding them are left out. Renewing the
    // ordinary summon as well would give 3 in place of 2.
    size_t before = Posted();
    city->SummonDefenders();
    EXPECT_EQ(Posted() - before, 2u) << "the defence summon only";

    // The hub still belongs to player 1, so owner and founder now differ and the defence summon
    // stays idle although its instance is still on the city.
    city->SetFoundingOwner(0);
    before = Posted();
    city->SummonDefenders();
    EXPECT_EQ(Posted(), before);
}

// The string-value test compares exactly, letter case included.
TEST_F(CityModifierApplyTest, StringValueTestIsExact)
{
    SmartPtr<COrvaneGameModifier> modifier = MakeModsDefinition({{"StrVal", "Gold"}});
    const GameModifierHelpers::CModifierHasStringValue gold("Gold");
    const GameModifierHelpers::CModifierHasStringValue lower("gold");
    EXPECT_TRUE(gold.Test(modifier.Get()));
    EXPECT_FALSE(lower.Test(modifier.Get()));
    // A null modifier is accepted and simply does not match.
    EXPECT_FALSE(gold.Test(nullptr));
}

// Dispelling one caster takes all of his enchantments off and keeps the
// other caster's and the city's other instances. (No authored spell is of
// the city-enchantment kind yet, so the draw finds none.)
TEST_F(CityModifierApplyTest, DispelTakesOffOneCastersEnchantments)
{
    // The repository is shared by the whole program. It is created only if absent, and destroyed
    // at the end only if this test made it, so one set up elsewhere survives.
    const bool madeRepository = GetSpellRepository() == nullptr;
    if (madeRepository) {
        ASSERT_EQ(CreateSpellRepository(), 1);
    }
    SmartPtr<CSpellDef> ward;
    ward.Attach(GetSpellRepository()->FindOrCreateSpellDef("Spell_Ward"));
    ASSERT_NE(ward.Get(), nullptr);
    // The second arguments, 7 and 3, are the numbers by which DispelEnchantmentsOfSource picks out
    // a caster below.
    UnitPtr<CUnit> casterA = MakeUnit(1, 7);
    UnitPtr<CUnit> casterB = MakeUnit(1, 3);

    // Gives the instance a spell as its source and a unit as its caster. The plain instance below
    // has neither, so dispelling must pass it by.
    auto enchant = [](const char* attribute, CUnit* caster) {
        SmartPtr<COrvaneGameModifierInstance> instance =
            MakeModsInstance({{"ModType", "City"}, {"Attribute", attribute}, {"Value", "1"}});
        instance->SetSourceType(CSpellDef::TYPE_ID);
        instance->SetSourceName("Spell_Ward");
        instance->SetActingUnit(caster);
        return instance;
    };
    SmartPtr<COrvaneGameModifierInstance> fireOf7 = enchant("WallOfFire", casterA.get());
    SmartPtr<COrvaneGameModifierInstance> wardOf7 = enchant("ProtectFromSpells", casterA.get());
    SmartPtr<COrvaneGameModifierInstance> wardOf3 = enchant("ProtectFromSpells", casterB.get());
    SmartPtr<COrvaneGameModifierInstance> plain =
        MakeModsInstance({{"ModType", "City"}, {"Attribute", "BuildingDiscount"}, {"Value", "0.5"}});
    for (COrvaneGameModifierInstance* instance : {fireOf7.Get(), wardOf7.Get(), wardOf3.Get(), plain.Get()}) {
        city->AddModifierInstance(instance);
    }
    EXPECT_EQ(city->HasCityEnchantment(), 0) << "the spell is not of the city-enchantment kind";
    // With nothing to draw from, the result is -1 and all four instances stay on.
    EXPECT_EQ(city->DispelRandomEnchantment(3), -1);
    EXPECT_EQ(city->GetNumModifierInstances(), 4);

    city->DispelEnchantmentsOfSource(7);
    // The fire and the ward of caster 7 are gone; the ward of caster 3 and the plain discount
    // remain.
    EXPECT_EQ(city->GetNumModifierInstances(), 2);
    EXPECT_EQ(city->IsWallOfFireActive(), 0);
    // Two wards gave the same protection, so taking one off must not clear it while the other is
    // on.
    EXPECT_EQ(city->IsProtectedFromSpells(), 1) << "the other caster's ward stays";
    // Dispelling also marks the instance itself as ended. The test's own pointer keeps it alive to
    // be asked.
    EXPECT_EQ(fireOf7->IsEnded(), 1);
    EXPECT_EQ(wardOf3->IsEnded(), 0);
    city->DispelEnchantmentsOfSource(3);
    EXPECT_EQ(city->IsProtectedFromSpells(), 0);
    // The discount of 0.5 outlives both dispels, since it came from no caster.
    EXPECT_FLOAT_EQ(city->GetImprovementCostMultiplier(), 0.5f);

    // The city goes first, while the casters, the instances and the repository are all still
    // there.
    city = SmartPtr<CCity>();
    for (COrvaneGameModifierInstance* instance : {fireOf7.Get(), wardOf7.Get(), wardOf3.Get()}) {
        // Cuts each instance's link to its caster while both units still exist. The plain instance
        // is left out because no caster was set on it.
        instance->SetActingUnit(nullptr);
    }
    if (madeRepository) {
        DestroySpellRepository();
    }
}
