/*
 * Checks what a unit gains and loses through timed modifiers, perks, injuries, equipment, spell
 * cooldowns and tactical slots. The definitions come from one XML string, which SetUp loads and
 * completes before it creates the world and its single player. The tests then build units by hand,
 * act on them and read the outcome back as option names, instance counts, stats or reference
 * counts. The lists of options and instances they read carry counted references, so the helpers
 * release what they have read; otherwise the reference checks would be off. Each test destroys its
 * units itself before the fixture takes the world down.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Defs/AbilityBonus.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <list>
#include <string>
#include <vector>

namespace
{
// A frost attack whose resist stat is "UnitStat_FrostResist"; a hero type
// that takes perks on levelling up; a sword that bites the wounded and a
// charm that lasts one action; level perks (three fixed at level 3, two
// weighted, one never drawn), two injuries, two perks of one bonus, the
// second an upgrade that hides the first, and three spirits to steal, one
// an upgrade of another.
const char* const PERK_DEFINITIONS =
    "<Defs>"
    "<UnitStatType InternalName='UnitStat_Frost'>"
    "<CorrespondingResistStat>UnitStat_FrostResist</CorrespondingResistStat></UnitStatType>"
    "<UnitType InternalName='Unit_Hero'><GetPerksOnLevelUp>1</GetPerksOnLevelUp>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>20</UnitStat_HitPoints>"
    "<UnitStat_Moves>2</UnitStat_Moves></LevelMilestone></UnitType>"
    "<UnitType InternalName='Unit_Blessed'>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>20</UnitStat_HitPoints>"
    "</LevelMilestone><GameModifier><ModType>Unit</ModType><Attribute>MaxHPRegen</Attribute><Value>3.7</Value>"
    "</GameModifier><GameModifier><ModType>Unit</ModType><Attribute>FreeLevel</Attribute></GameModifier>"
    "</UnitType>"
    "<GameItemType InternalName='Item_WoundSword'><Type>Weapon</Type>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_Attack</StrVal><Value>4</Value><vsDamaged>1</vsDamaged></GameModifier>"
    "<GameModifier><ModType>Unit</ModType><Attribute>AdjustUnitStat</Attribute>"
    "<StrVal>UnitStat_Attack</StrVal><Value>2</Value><Duration>1</Duration><xActions>1</xActions></GameModifier>"
    "</GameItemType>"
    "<AbilityBonus InternalName='LevelPerks'><AbilityBonusType>Unit_Level</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Fixed_A'><RequiredLevel>3</RequiredLevel></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Fixed_B'><RequiredLevel>3</RequiredLevel></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Fixed_C'><RequiredLevel>3</RequiredLevel></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Drawn_A'><Likelihood>5</Likelihood></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Drawn_B'><Likelihood>5</Likelihood></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Never'><Likelihood>0</Likelihood></AbilityBonusOption>"
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Injuries'><AbilityBonusType>Unit_Injury</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Injury_Leg'><Cost>1</Cost></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Injury_Eye'><Cost>2</Cost></AbilityBonusOption>"
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Grip'><AbilityBonusType>Unit_Special_Ability</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Grip_1'><HideWhenUpgraded>1</HideWhenUpgraded></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Grip_2'><Prereq><Type>AbilityBonusOption</Type>"
    "<Attribute>Grip_1</Attribute></Prereq></AbilityBonusOption>"
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Spirits'><AbilityBonusType>Unit_Spell_Rank</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Spirit_Wolf'><Cost>1</Cost></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Spirit_Pack'><Prereq><Type>AbilityBonusOption</Type>"
    "<Attribute>Spirit_Wolf</Attribute></Prereq></AbilityBonusOption>"
    "<AbilityBonusOption InternalName='Spirit_Owl'><Cost>1</Cost></AbilityBonusOption>"
    "</AbilityBonus>"
    "<AbilityBonus InternalName='Stance'><AbilityBonusType>Unit_Special_Ability</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Stance_1'><Cost>1</Cost></AbilityBonusOption></AbilityBonus>"
    "<GameItemType InternalName='Item_VenomDagger'><Type>Weapon</Type>"
    "<GameModifier><ModType>Unit</ModType><Attribute>MeleeAppliesSpell</Attribute><StrVal>Spell_Venom</StrVal>"
    "</GameModifier><GameModifier><ModType>Unit</ModType><Attribute>CannotAttackAgainstHigher</Attribute>"
    "<StrVal>UnitStat_Attack</StrVal></GameModifier></GameItemType>"
    "<AbilityBonus InternalName='Tough'><AbilityBonusType>Unit_Special_Ability</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Tough_1'><GameModifier><ModType>Unit</ModType>"
    "<Attribute>AdjustUnitStat</Attribute><StrVal>UnitStat_HitPoints</StrVal><Value>5</Value></GameModifier>"
    "</AbilityBonusOption></AbilityBonus>"
    "<AbilityBonus InternalName='Fangs'><AbilityBonusType>Unit_Special_Ability</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Fangs_1'><GameModifier><ModType>Unit</ModType>"
    "<Attribute>MeleeAppliesSpell</Attribute><StrVal>Spell_Bite</StrVal></GameModifier>"
    "<GameModifier><ModType>Unit</ModType><Attribute>MeleeDefenseAppliesSpell</Attribute>"
    "<StrVal>Spell_Thorns</StrVal></GameModifier></AbilityBonusOption></AbilityBonus>"
    "</Defs>";

// The index the world gives its first player; SetUp asserts it, and the units are owned through
// it.
constexpr int32_t PERK_PLAYER = 0;

class UnitModifiersAndPerksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GenericLoadXMLBuffer(PERK_DEFINITIONS, std::strlen(PERK_DEFINITIONS), "perks.xml", nullptr,
                                       nullptr, 0),
                  S_OK);
        // Definitions name one another, as Grip_2 names Grip_1 in its prerequisite, so they are
        // completed once the whole buffer is in and before any type is looked up.
        FinishLoadingAllDefinitions();
        m_Hero.Attach(FindUnitTypeByName("Unit_Hero"));
        ASSERT_TRUE(m_Hero);
        CreateWorldObject();
        auto* player = new CPlayer();
        // AddPlayer chooses the index, and the player has to carry the same one for the owner
        // lookups to agree.
        player->SetPlayerIndex(GetWorld()->AddPlayer(player));
        ASSERT_EQ(player->GetPlayerIndex(), PERK_PLAYER);
    }

    void TearDown() override
    {
        m_Hero = SmartPtr<CUnitType>();
        DestroyWorldObject();
    }

    // The hero has an owner but is put into no list of the world or the player. A turn therefore
    // passes for it only when a test calls the step itself.
    UnitPtr<CUnit> MakeHero()
    {
        UnitPtr<CUnit> unit(new CUnit(m_Hero.Get(), nullptr, nullptr));
        unit->SetOwner(PERK_PLAYER);
        return unit;
    }

    // Every instance targets UnitStat_Attack. An empty attackStat leaves the AttackStat field
    // unset, so such a modifier names no stat that could be resisted.
    static SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* attribute, const char* attackStat,
                                                              const char* value, const char* duration)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "unit");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("StrVal", "UnitStat_Attack");
        if (attackStat[0] != '\0') {
            modifier->SetField("AttackStat", attackStat);
        }
        modifier->SetField("Value", value);
        modifier->SetField("Duration", duration);
        SmartPtr<COrvaneGameModifierInstance> instance;
        // Attach takes over the reference handed back without adding one. A new instance thus has
        // a count of 1, and the tests read 2 as held by the unit and 1 as not held.
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    }

    // The names are copied first, because the options are released and the vector emptied before
    // the return. A caller can hand the same vector to the next query, but must not use its old
    // entries.
    static std::vector<std::string> OptionNames(std::vector<CAbilityBonusOption*>& options)
    {
        std::vector<std::string> names;
        for (const CAbilityBonusOption* option : options) {
            names.emplace_back(option->GetInternalName());
        }
        ReleaseAndClearRefVector(options, 1);
        return names;
    }

    static size_t InstanceCount(const CUnit& unit)
    {
        std::vector<COrvaneGameModifierInstance*> instances = unit.GetModifierInstances();
        // The size is taken before the release, which also empties the vector.
        const size_t count = instances.size();
        ReleaseAndClearRefVector(instances, 1);
        return count;
    }

    // As a member this is built before SetUp runs, so these stat types exist when the XML that
    // uses them is loaded. UnitStat_Frost is missing here because the XML defines it.
    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Moves", "UnitStat_Sight", "UnitStat_Attack",
                                   "UnitStat_FrostResist"};
    SmartPtr<CUnitType> m_Hero;
};
} // namespace

// Admission of a timed modifier: full resistance (100, not 99.9) keeps it
// off; of two with the same key the stronger stays (slows are negative),
// and of equal ones the one with more turns left.
TEST_F(UnitModifiersAndPerksTest, TimedModifierAdmissionByResistanceAndStacking)
{
    struct SCase
    {
        const char* name;
        float resist;
        const char* oldValue;   // null: nothing on the unit before
        const char* oldTurns;
        const char* newValue;
        const char* newTurns;
        int added;
        bool oldStays;
    };
    // Strength is compared by size within one sign: -4 displaces -3, and -2 is refused beside it.
    // A bonus of 2 does not compete with a slow of -3, so both stay and the unit ends with two
    // instances.
    const SCase cases[] = {
        {"resist 100 is immune", 100.0f, nullptr, nullptr, "-2", "3", 0, false},
        {"resist 99.9 is not", 99.9f, nullptr, nullptr, "-2", "3", 1, false},
        {"a weaker slow is refused", 0.0f, "-3", "3", "-2", "3", 0, true},
        {"a stronger slow replaces", 0.0f, "-3", "3", "-4", "3", 1, false},
        {"equal, more turns left replaces", 0.0f, "-3", "2", "-3", "5", 1, false},
        {"equal, fewer turns left is refused", 0.0f, "-3", "5", "-3", "2", 0, true},
        {"opposite signs keep both", 0.0f, "-3", "3", "2", "3", 1, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = MakeHero();
        // The modifiers below attack through UnitStat_Frost, and the definitions name
        // UnitStat_FrostResist as the stat that resists it, so this is the value the admission
        // depends on.
        unit->SetStoredStat("UnitStat_FrostResist", c.resist);
        SmartPtr<COrvaneGameModifierInstance> old;
        if (c.oldValue != nullptr) {
            old = MakeInstance("AdjustUnitStat", "UnitStat_Frost", c.oldValue, c.oldTurns);
            ASSERT_EQ(unit->AddTemporaryModifier(old.Get()), 1);
        }
        SmartPtr<COrvaneGameModifierInstance> added = MakeInstance("AdjustUnitStat", "UnitStat_Frost", c.newValue,
                                                                   c.newTurns);
        EXPECT_EQ(unit->AddTemporaryModifier(added.Get()), c.added);
        // One reference is the test's own pointer; the second exists only if the unit kept the
        // instance.
        EXPECT_EQ(added->GetRefCount(), c.added == 1 ? 2 : 1) << "the unit holds what it admitted";
        if (old) {
            EXPECT_EQ(old->GetRefCount(), c.oldStays ? 2 : 1) << "a replaced one is released";
        }
        // The new and the old instance are counted separately: a replacement gives 1 + 0, a
        // refusal beside an old one 0 + 1, opposite signs 1 + 1, and full resistance 0.
        EXPECT_EQ(InstanceCount(*unit), size_t(c.added) + (c.oldStays ? 1u : 0u));
        unit->Destroy(1, 0);
    }
}

// A unit is immobile while it channels and while an "Immobilize" modifier
// lasts: a revived level-4 champion's (2 + 1 x 4 = 6 turns) holds it for
// six turn steps exactly.
TEST_F(UnitModifiersAndPerksTest, ImmobilisationLastsItsTurns)
{
    UnitPtr<CUnit> unit = MakeHero();
    unit->BeginChannelling(2, nullptr);
    EXPECT_EQ(unit->IsImmobilized(), 1) << "channelling";
    unit->CancelChanneling();
    EXPECT_EQ(unit->IsImmobilized(), 0);

    const int32_t turns = 2 + 1 * 4;
    SmartPtr<COrvaneGameModifierInstance> hold =
        MakeInstance("Immobilize", "", "0", std::to_string(turns).c_str());
    ASSERT_EQ(unit->AddTemporaryModifier(hold.Get()), 1);
    // With 6 turns the loop makes five updates and the unit is still held after each; the sixth
    // update, after the loop, is the one that frees it.
    for (int32_t turn = 1; turn < turns; ++turn) {
        unit->UpdateTemporaryModifiers();
        EXPECT_EQ(unit->IsImmobilized(), 1) << "after turn " << turn;
    }
    unit->UpdateTemporaryModifiers();
    EXPECT_EQ(unit->IsImmobilized(), 0);
    EXPECT_EQ(hold->GetRefCount(), 1) << "the expired instance is released";
    unit->Destroy(1, 0);
}

// One option per ability bonus: a second of the same bonus takes the
// first's place; the display hides an option its upgrade replaces.
TEST_F(UnitModifiersAndPerksTest, PerkOfTheSameBonusReplacesInPlace)
{
    UnitPtr<CUnit> unit = MakeHero();
    EXPECT_EQ(unit->AddAbilityBonusOptionByName("Grip_1"), 1);
    EXPECT_EQ(unit->AddAbilityBonusOptionByName("Stance_1"), 1);
    EXPECT_EQ(unit->AddAbilityBonusOptionByName("No_Such_Perk"), 0);
    std::vector<CAbilityBonusOption*> options;
    unit->GetDisplayedAbilityBonusOptions(options);
    EXPECT_EQ(OptionNames(options), (std::vector<std::string>{"Grip_1", "Stance_1"}));

    // Grip_2 belongs to the same bonus as Grip_1, so it takes over the first position instead of
    // going behind Stance_1.
    EXPECT_EQ(unit->AddAbilityBonusOptionByName("Grip_2"), 1);
    // A kind of -1 sets no filter, so options of every kind are listed.
    unit->GetAbilityBonusOptions(options, -1);
    EXPECT_EQ(OptionNames(options), (std::vector<std::string>{"Grip_2", "Stance_1"})) << "replaced in place";
    EXPECT_FALSE(unit->HasAbilityBonusOption("Grip_1"));

    // Both listed (the first through the type would do as well): the
    // upgrade hides the option it needs.
    SmartPtr<CAbilityBonusOption> grip1;
    grip1.Attach(FindAbilityBonusOption("Grip_1"));
    // Appending skips the rule of one option per bonus, so the list becomes Grip_2, Stance_1,
    // Grip_1. The display then leaves out Grip_1, because it is marked HideWhenUpgraded and Grip_2
    // names it as its prerequisite.
    unit->AppendAbilityBonusOption(grip1.Get());
    unit->GetDisplayedAbilityBonusOptions(options);
    EXPECT_EQ(OptionNames(options), (std::vector<std::string>{"Grip_2", "Stance_1"}));
    unit->Destroy(1, 0);
}

// Level-up perks: every perk fixed to the level whatever the count, the
// rest drawn by weight (never one of weight 0) from the seeded generator,
// the same seed giving the same offer.
TEST_F(UnitModifiersAndPerksTest, LevelUpPerksAndInjuriesComeFromTheSeededGenerator)
{
    UnitPtr<CUnit> unit = MakeHero();
    std::vector<CAbilityBonusOption*> perks;
    // The count comes before the level: two perks are asked for at level 3. All three fixed ones
    // are offered all the same, and since they already exceed the count, nothing is drawn.
    unit->ChooseLevelUpPerks(perks, 2, 3);
    EXPECT_EQ(OptionNames(perks), (std::vector<std::string>{"Fixed_A", "Fixed_B", "Fixed_C"}));

    platform::CrtSrand(7);
    // No perk is fixed to level 2, so all three wanted have to be drawn. Drawn_A and Drawn_B weigh
    // 5 each and Never weighs 0, so the draw ends with two instead of filling up the count.
    unit->ChooseLevelUpPerks(perks, 3, 2);
    const std::vector<std::string> first = OptionNames(perks);
    ASSERT_EQ(first.size(), 2u) << "only two weigh anything";
    EXPECT_EQ(std::count(first.begin(), first.end(), "Never"), 0);
    // The first draw has moved the generator on, so it needs the same seed again before the offers
    // can be compared.
    platform::CrtSrand(7);
    unit->ChooseLevelUpPerks(perks, 3, 2);
    EXPECT_EQ(OptionNames(perks), first);

    platform::CrtSrand(11);
    SmartPtr<CAbilityBonusOption> injury;
    injury.Attach(unit->ChooseRandomInjury());
    ASSERT_TRUE(injury);
    // The name is kept as a string because the pointer is about to be given the second draw.
    const std::string drawn = injury->GetInternalName();
    platform::CrtSrand(11);
    injury.Attach(unit->ChooseRandomInjury());
    EXPECT_EQ(drawn, injury->GetInternalName());
    ASSERT_EQ(unit->AddAbilityBonusOptionByName("Injury_Leg"), 1);
    // Both injuries belong to one bonus, so the eye takes the place of the leg. That leaves
    // Injury_Leg as the only candidate, and the next draw needs no seed to be certain.
    ASSERT_EQ(unit->AddAbilityBonusOptionByName("Injury_Eye"), 1);
    EXPECT_FALSE(unit->HasAbilityBonusOption("Injury_Leg")) << "one injury of the bonus at a time";
    injury.Attach(unit->ChooseRandomInjury());
    ASSERT_TRUE(injury);
    EXPECT_STREQ(injury->GetInternalName(), "Injury_Leg") << "only the one not suffered";
    std::vector<CAbilityBonusOption*> options;
    unit->GetAbilityBonusOptions(options, CAbilityBonus::KIND_UNIT_INJURY);
    EXPECT_EQ(OptionNames(options), (std::vector<std::string>{"Injury_Eye"}));
    unit->Destroy(1, 0);
}

// Healing takes every injury and nothing else; the other options keep
// their order. Removing a kind the unit does not have changes nothing.
TEST_F(UnitModifiersAndPerksTest, HealingTakesTheInjuriesOnly)
{
    UnitPtr<CUnit> unit = MakeHero();
    ASSERT_EQ(unit->AddAbilityBonusOptionByName("Grip_1"), 1);
    // The injury is put between the two perks so that the later check also shows the order of what
    // remains.
    ASSERT_EQ(unit->AddAbilityBonusOptionByName("Injury_Eye"), 1);
    ASSERT_EQ(unit->AddAbilityBonusOptionByName("Stance_1"), 1);
    unit->RemoveAbilityOptionsOfKind(CAbilityBonus::KIND_CITY_TROPHY);
    std::vector<CAbilityBonusOption*> options;
    unit->GetAbilityBonusOptions(options, -1);
    EXPECT_EQ(OptionNames(options), (std::vector<std::string>{"Grip_1", "Injury_Eye", "Stance_1"}));

    SmartPtr<COrvaneGameModifier> heal(new COrvaneGameModifier());
    heal->SetField("ModType", "Unit");
    heal->SetField("Attribute", "HealInjuries");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(heal.Get()));
    ASSERT_TRUE(instance);
    // This modifier has no duration set and is applied through the world at once; it never joins
    // the unit's timed modifiers.
    GetWorld()->ApplyGameModifier_Unit(instance.Get(), unit.get(), nullptr);
    unit->GetAbilityBonusOptions(options, -1);
    EXPECT_EQ(OptionNames(options), (std::vector<std::string>{"Grip_1", "Stance_1"}));
    unit->Destroy(1, 0);
}

// An option taken back goes one entry at a time (the first of two equal
// ones) and the stats follow at once; when a dying unit's timed grant of
// an option ends with it, the unit is not refreshed back to hit points.
TEST_F(UnitModifiersAndPerksTest, OptionsTakenBackRefreshTheStats)
{
    SmartPtr<CAbilityBonusOption> tough;
    tough.Attach(FindAbilityBonusOption("Tough_1"));
    ASSERT_TRUE(tough);
    // The count is taken before any unit holds the option. Every entry added below must give its
    // reference back, so the count has to return to this number.
    const int32_t listed = tough->GetRefCount();
    UnitPtr<CUnit> unit = MakeHero();
    // The stats are refreshed first so that base is the unit's real maximum without perks, not a
    // value from before the calculation.
    unit->RefreshStats();
    const int32_t base = unit->GetMaxHitPoints();
    unit->AppendAbilityBonusOption(tough.Get());
    unit->AppendAbilityBonusOption(tough.Get());
    // The same option is listed twice and each entry adds 5, so the maximum must lie above what a
    // single entry would give.
    ASSERT_GT(unit->GetMaxHitPoints(), base + 5);

    EXPECT_EQ(unit->RemoveAbilityOption(tough.Get()), 1);
    EXPECT_EQ(unit->GetMaxHitPoints(), base + 5) << "one entry went, the stats followed";
    // The lookup by name ignores case, so this removes the remaining entry. After it both ways of
    // removing answer 0, as they do for null.
    EXPECT_EQ(unit->RemoveAbilityBonusOption("tough_1"), 1);
    EXPECT_EQ(unit->GetMaxHitPoints(), base);
    EXPECT_EQ(unit->RemoveAbilityBonusOption("Tough_1"), 0);
    EXPECT_EQ(unit->RemoveAbilityOption(tough.Get()), 0);
    EXPECT_EQ(unit->RemoveAbilityOption(nullptr), 0);
    EXPECT_EQ(unit->RemoveAbilityBonusOption(nullptr), 0);
    EXPECT_EQ(tough->GetRefCount(), listed) << "each entry's reference released";

    SmartPtr<COrvaneGameModifier> grant(new COrvaneGameModifier());
    grant->SetField("ModType", "Unit");
    grant->SetField("Attribute", "UnlockUnitAbility");
    grant->SetField("StrVal", "Tough_1");
    grant->SetField("Duration", "3");
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(CreateGameModifierInstance(grant.Get()));
    // While this instance lasts it puts Tough_1 on the unit as an option. Destroying the unit ends
    // the instance and so takes the option back, a removal that refreshes the stats of a living
    // unit but must leave the hit points here at 0.
    ASSERT_EQ(unit->AddTemporaryModifier(instance.Get()), 1);
    ASSERT_TRUE(unit->HasAbilityBonusOption("Tough_1"));
    unit->Destroy(1, 0);
    EXPECT_FALSE(unit->HasAbilityBonusOption("Tough_1"));
    EXPECT_EQ(unit->GetHitPoints(), 0);
    EXPECT_EQ(tough->GetRefCount(), listed);
}

// A sword that bites the wounded gives its bonus only against a damaged
// opponent and goes with the fight; the action-limited charm stays until
// its action is counted out.
TEST_F(UnitModifiersAndPerksTest, VersusAndActionLimitedBattleModifiers)
{
    SmartPtr<CGameItemType> sword;
    sword.Attach(FindGameItemType("Item_WoundSword", 0));
    ASSERT_TRUE(sword);
    UnitPtr<CUnit> unit = MakeHero();
    // The sword brings two modifiers of different kinds: one that needs a damaged opponent and one
    // limited by actions. Each has its own call to put it on the unit, so wearing the sword alone
    // adds no instance.
    unit->SetEquipment({sword.Get()});
    UnitPtr<CUnit> opponent = MakeHero();

    unit->ApplyVersusModifiers(opponent.get());
    EXPECT_EQ(InstanceCount(*unit), 0u) << "the opponent is unhurt";
    // One point below the maximum is enough to count as damaged.
    opponent->SetHitPoints(opponent->GetMaxHitPoints() - 1);
    unit->ApplyVersusModifiers(opponent.get());
    EXPECT_EQ(InstanceCount(*unit), 1u);
    // Without an opponent the call neither adds an instance nor takes away the one already there.
    unit->ApplyVersusModifiers(nullptr);
    EXPECT_EQ(InstanceCount(*unit), 1u);

    unit->ApplyActionLimitedModifiers();
    EXPECT_EQ(InstanceCount(*unit), 2u);
    unit->RemoveVersusModifiers();
    EXPECT_EQ(InstanceCount(*unit), 1u) << "the action-limited one stays";
    // Two counts are needed: the first leaves the instance on the unit, the second takes it off.
    unit->CountActionLimitedModifiers();
    EXPECT_EQ(InstanceCount(*unit), 1u) << "one action of two counted";
    unit->CountActionLimitedModifiers();
    EXPECT_EQ(InstanceCount(*unit), 0u);
    unit->Destroy(1, 0);
    opponent->Destroy(1, 0);
}

// The battle cooldowns keep one entry per spell and never a 0; the
// tactical slots drop only what they hold.
TEST_F(UnitModifiersAndPerksTest, BattleSpellCooldownsAndTacticalSlots)
{
    UnitPtr<CUnit> unit = MakeHero();
    // The second call for spell 42 overwrites 3 with 1, and the third, with 0, is ignored and does
    // not clear the entry. Spell id 0 is refused as well, while -1 is a cooldown like any other
    // and is kept.
    unit->SetBattleSpellCooldown(42, 3);
    unit->SetBattleSpellCooldown(42, 1);
    unit->SetBattleSpellCooldown(42, 0);
    unit->SetBattleSpellCooldown(0, 5);
    unit->SetBattleSpellCooldown(7, -1);
    const std::list<std::pair<int32_t, int32_t>> expected{{42, 1}, {7, -1}};
    EXPECT_EQ(unit->GetBattleSpellCooldowns(), expected);
    EXPECT_EQ(unit->GetBattleSpellCooldown(42), 1);
    // An unknown spell reads as 0, so a stored 0 could not be told from having no entry.
    EXPECT_EQ(unit->GetBattleSpellCooldown(99), 0);
    EXPECT_EQ(unit->GetBattleSpellCooldown(0), 0);

    unit->SetTacticalSlotEntry(2, 5, "Fireball");
    // Slot 3 is empty, so removing it must leave the entry in slot 2 alone.
    unit->RemoveTacticalSlotEntry(3);
    EXPECT_EQ(unit->GetTacticalSlotEntries().size(), 1u);
    struct SLookup
    {
        int32_t value;
        const char* text;
        int32_t key;
    };
    // A slot is found only if both the number and the text match, and here case does count:
    // "fireball" misses "Fireball". A null text finds nothing, and -1 stands for no slot.
    const SLookup lookups[] = {{5, "Fireball", 2}, {5, "fireball", -1}, {6, "Fireball", -1}, {5, nullptr, -1}};
    for (const SLookup& l : lookups) {
        SCOPED_TRACE(l.text != nullptr ? l.text : "null");
        EXPECT_EQ(unit->FindTacticalSlotEntryKey(l.value, l.text), l.key) << l.value;
        EXPECT_EQ(unit->HasTacticalSlotEntry(l.value, l.text), l.key != -1) << l.value;
    }
    EXPECT_EQ(unit->GetTacticalSlotEntry(2), std::make_pair(5, std::string("Fireball")));
    // An empty slot reads as 0 with an empty text instead of failing.
    EXPECT_EQ(unit->GetTacticalSlotEntry(3), std::make_pair(0, std::string()));
    unit->RemoveTacticalSlotEntry(2);
    EXPECT_TRUE(unit->GetTacticalSlotEntries().empty());
    unit->Destroy(1, 0);
}

// The melee spells come from the items and the options alike; a dagger that
// cannot strike upwards is blocked by a target of higher attack only.
TEST_F(UnitModifiersAndPerksTest, MeleeSpellsAndTheHigherStatBlockComeFromEveryModifierSource)
{
    SmartPtr<CGameItemType> dagger;
    dagger.Attach(FindGameItemType("Item_VenomDagger", 0));
    ASSERT_TRUE(dagger);
    UnitPtr<CUnit> unit = MakeHero();
    unit->SetEquipment({dagger.Get()});
    ASSERT_EQ(unit->AddAbilityBonusOptionByName("Fangs_1"), 1);
    std::vector<std::string> names;
    unit->GetMeleeAttackSpells(names);
    // The spells of the equipment come before those of the options, so the dagger's venom precedes
    // the bite of Fangs_1.
    EXPECT_EQ(names, (std::vector<std::string>{"Spell_Venom", "Spell_Bite"}));
    names.clear();
    unit->GetMeleeDefenseSpells(names);
    // Fangs_1 carries an attack spell and a defence spell; each query returns only its own sort.
    EXPECT_EQ(names, (std::vector<std::string>{"Spell_Thorns"}));

    UnitPtr<CUnit> target = MakeHero();
    std::string stat;
    unit->SetStoredStat("UnitStat_Attack", 3.0f);
    target->SetStoredStat("UnitStat_Attack", 3.0f);
    // Equal attack, 3 against 3, does not block, and the name of the stat is left unwritten. Only
    // a strictly higher value does, as 5 against 3 below, and then the blocking stat is reported.
    EXPECT_FALSE(unit->IsBlockedByHigherStat(target.get(), &stat));
    EXPECT_TRUE(stat.empty());
    target->SetStoredStat("UnitStat_Attack", 5.0f);
    EXPECT_TRUE(unit->IsBlockedByHigherStat(target.get(), &stat));
    EXPECT_EQ(stat, "UnitStat_Attack");
    // Without a target nothing blocks, and the place for the stat's name may be null.
    EXPECT_FALSE(unit->IsBlockedByHigherStat(nullptr, nullptr));
    unit->Destroy(1, 0);
    target->Destroy(1, 0);
}

// At its owner's turn start a unit takes what its type grants for good: a
// heal limit, a free level; nothing while a saved game is read back.
TEST_F(UnitModifiersAndPerksTest, TypeGrantsApplyAtTheOwnersTurnStart)
{
    SmartPtr<CUnitType> blessed;
    blessed.Attach(FindUnitTypeByName("Unit_Blessed"));
    ASSERT_TRUE(blessed);
    UnitPtr<CUnit> unit(new CUnit(blessed.Get(), nullptr, nullptr));
    unit->SetOwner(PERK_PLAYER);
    GetWorld()->IsLoadingGame = 1;
    // While the loading flag is set this call grants nothing: the level stays 1 and the heal limit
    // stays at -1, its value when none has been given.
    unit->ApplySummonModifiers();
    EXPECT_EQ(unit->GetLevel(), 1);
    EXPECT_EQ(unit->GetHealLimit(), -1);
    GetWorld()->IsLoadingGame = 0;
    // The owner's pass over its units at the turn start gives them.
    CPlayer* owner = GetWorld()->GetPlayer(PERK_PLAYER);
    ASSERT_NE(owner, nullptr);
    // The turn pass walks the player's own list of units, so setting the owner is not enough; the
    // unit has to be added to that list too.
    ASSERT_EQ(owner->AddUnit(unit.get()), 1);
    owner->UpdateUnitsForTurn();
    EXPECT_EQ(unit->GetLevel(), 2);
    // The type grants 3.7 and the limit is a whole number, with the fraction cut off, not rounded
    // up to 4.
    EXPECT_EQ(unit->GetHealLimit(), 3);
    // The unit leaves the player's list before it is destroyed, so the list is not left with a
    // dead unit.
    owner->RemoveUnit(unit.get());
    unit->Destroy(1, 0);
}

// The spirits a slayer may take from a unit: the other's spirits (no other
// kind of option) that the slayer lacks, an upgrade only over the spirit
// it upgrades; a list handed in is emptied first.
TEST_F(UnitModifiersAndPerksTest, StealableSpiritsAreThoseTheThiefLacksAndCanUpgrade)
{
    auto option = [](const char* name) {
        SmartPtr<CAbilityBonusOption> found;
        found.Attach(FindAbilityBonusOption(name));
        // A lambda that returns a value cannot use the ASSERT macros, which return nothing from
        // the enclosing function, so a missing option is only recorded as a failure here.
        EXPECT_TRUE(found) << name;
        return found;
    };
    UnitPtr<CUnit> victim = MakeHero();
    for (const char* name : {"Spirit_Wolf", "Spirit_Pack", "Spirit_Owl", "Stance_1"}) {
        // The three spirits share one bonus, so adding them by name would leave only the last.
        // Appending keeps them all. Stance_1 is of another kind and must never turn up in an
        // offer.
        victim->AppendAbilityBonusOption(option(name).Get());
    }
    struct SCase
    {
        const char* what;
        std::vector<const char*> held;
        std::vector<std::string> offered;
    };
    // Spirit_Pack needs Spirit_Wolf, so the thief without spirits is offered the wolf and the owl
    // but not the pack. Once it holds the wolf, the wolf drops out and the pack takes its place.
    const SCase cases[] = {
        {"a thief with no spirit", {}, {"Spirit_Wolf", "Spirit_Owl"}},
        {"a thief with the spirit the upgrade needs", {"Spirit_Wolf"}, {"Spirit_Pack", "Spirit_Owl"}},
        {"a thief with all", {"Spirit_Wolf", "Spirit_Pack", "Spirit_Owl"}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        UnitPtr<CUnit> thief = MakeHero();
        for (const char* name : c.held) {
            thief->AppendAbilityBonusOption(option(name).Get());
        }
        std::vector<CAbilityBonusOption*> offered;
        thief->CollectStealableAbilityOptions(victim.get(), offered);
        EXPECT_EQ(OptionNames(offered), c.offered);
        thief->Destroy(1, 0);
    }

    UnitPtr<CUnit> thief = MakeHero();
    std::vector<CAbilityBonusOption*> offered;
    SmartPtr<CAbilityBonusOption> owl = option("Spirit_Owl");
    // The count is read before the extra reference is added. That reference belongs to the entry
    // in the vector, and the call must release it when it empties the list, even with no victim to
    // take from.
    const int32_t held = owl->GetRefCount();
    owl->AddRef();
    offered.push_back(owl.Get());
    thief->CollectStealableAbilityOptions(nullptr, offered);
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(owl->GetRefCount(), held) << "the entry handed in is released";
    thief->Destroy(1, 0);
    victim->Destroy(1, 0);
}
