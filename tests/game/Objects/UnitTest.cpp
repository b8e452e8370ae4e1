/*
 * Drives a world unit through construction, levelling, experience, treasure draws, armies, timed
 * modifiers, saving and destruction, and checks the figures it reports. The fixture loads a small
 * set of definitions from XML, notes the references on them before a unit exists, then makes a
 * world with one player. Many tests keep their units in an inner block and compare the counts
 * after it, so a reference that a unit fails to give back makes the test fail. Event centre,
 * listener hook, factories and global definitions are set up by the tests that need them and taken
 * down at their end.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/EventListener.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/Data/UnknownDataDefObject.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/SoundPack.h"
#include "game/Defs/TreasureDef.h"
#include "game/Defs/UnitFormation.h"
#include "game/Defs/UnitFormationList.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitGroupingType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/GameObjectRef.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/UnitOfTypeFunctor.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Objects/TestUnitStatTypes.h"
#include "tests/game/Objects/UnitPtr.h"
#include "../../engine/Core/ArchiveBytes.h"
#include "../../engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace
{
// The index the first player added to a new world receives. SetUp asserts it, because MakeUnit
// gives this owner to units without looking the player up.
constexpr int32_t WORLD_PLAYER = 0;

// The definitions the tests' units read: two groupings ("Single" of 1,
// "Squad" of 4), a formation for 1, 3 and 4 troops, a sound pack, an item
// type, a perk, and the archer, whose stats are given at levels 1 to 3.
const char* const UNIT_DEFINITIONS =
    "<Defs>"
    "<UnitGroupingType InternalName='Single'><TroopCount>1</TroopCount></UnitGroupingType>"
    "<UnitGroupingType InternalName='Squad'><TroopCount>4</TroopCount></UnitGroupingType>"
    "<UnitFormation InternalName='Form_1'><TroopCount>1</TroopCount></UnitFormation>"
    "<UnitFormation InternalName='Form_3'><TroopCount>3</TroopCount></UnitFormation>"
    "<UnitFormation InternalName='Form_4'><TroopCount>4</TroopCount></UnitFormation>"
    "<SoundPack InternalName='SoundPack_Archer'><DisplayName>Archer</DisplayName></SoundPack>"
    "<GameItemType InternalName='Item_Bow'><Type>Weapon</Type></GameItemType>"
    "<AbilityBonus InternalName='Perks'><AbilityBonusType>Unit</AbilityBonusType>"
    "<AbilityBonusOption InternalName='Perk_Tough'><Cost>1</Cost></AbilityBonusOption></AbilityBonus>"
    "<UnitType InternalName='Unit_Archer'><GroupingType>Squad</GroupingType>"
    "<SoundPack>SoundPack_Archer</SoundPack><HasWages>1</HasWages><ModelPath>Model_Archer</ModelPath>"
    "<LevelMilestone InternalName='Level1'><Level>1</Level><UnitStat_HitPoints>20</UnitStat_HitPoints>"
    "<UnitStat_Moves>2</UnitStat_Moves><UnitStat_Sight>2</UnitStat_Sight>"
    "<UnitStat_MaxCounterAttack>1.9</UnitStat_MaxCounterAttack></LevelMilestone>"
    "<LevelMilestone InternalName='Level2'><Level>2</Level><UnitStat_HitPoints>26</UnitStat_HitPoints>"
    "<UnitStat_Moves>3</UnitStat_Moves></LevelMilestone>"
    "<LevelMilestone InternalName='Level3'><Level>3</Level><UnitStat_HitPoints>30</UnitStat_HitPoints>"
    "<UnitStat_Sight>3</UnitStat_Sight></LevelMilestone>"
    "</UnitType>"
    "</Defs>";

// A definition held by the test alone (keep-alive cleared).
template <class T>
SmartPtr<T> MakeUnlisted(const char* name, const char* troopCount)
{
    SmartPtr<T> definition(new T());
    definition->SetKeepAlive(0);
    definition->SetInternalName(name, 1);
    definition->SetField("TroopCount", troopCount);
    return definition;
}

// The listed definitions the units may hold, by name.
SmartPtr<CDataDefObject> FindListed(const char* name)
{
    // Asks one kind's lookup after another and returns the first hit. Attach takes over the
    // reference a lookup returns, so the handle given back accounts for exactly one, the one SetUp
    // and RefsOn subtract.
    SmartPtr<CDataDefObject> found;
    if (found.Attach(FindUnitGroupingType(name)); found) {
        return found;
    }
    if (found.Attach(FindSoundPackByName(name)); found) {
        return found;
    }
    if (found.Attach(FindGameItemType(name, 0)); found) {
        return found;
    }
    if (found.Attach(FindAbilityBonusOption(name)); found) {
        return found;
    }
    // Formations are looked up by troop count, not by name, so the three counts loaded are tried
    // and the name compared. A formation for another count added to the definitions would not be
    // found here until its count joins this list.
    for (int32_t troops : {1, 3, 4}) {
        SmartPtr<CUnitFormation> formation;
        formation.Attach(FindUnitFormationForTroopCount(troops, 0));
        if (formation && std::string(formation->GetInternalName()) == name) {
            // The new handle adds its own reference and the local one drops its reference on
            // return, which leaves one in the end, as with the other lookups.
            return SmartPtr<CDataDefObject>(formation.Get());
        }
    }
    // Last resort: if this finds nothing either, the handle returned is empty, and both callers
    // that count references test for that.
    found.Attach(FindUnitTypeByName(name));
    return found;
}

// The definitions whose references are counted before and after units live. A name added here must
// be one that FindListed can find, or the assertion in SetUp stops the tests of this fixture.
const char* const HELD_NAMES[] = {"Unit_Archer", "Single", "Squad", "Form_1", "Form_3", "Form_4",
                                  "SoundPack_Archer", "Item_Bow", "Perk_Tough"};

// The game's kind for the units: a campaign or not.
class CUnitTestGameContext : public IGameContext
{
public:
    // Registers itself for as long as it lives. As a member of the fixture it is destroyed after
    // TearDown has run, so the world is taken down while a game context is still set.
    CUnitTestGameContext() { SetGameContext(this); }
    ~CUnitTestGameContext() override { SetGameContext(nullptr); }
    int32_t GetGameType() const override { return m_Campaign ? GAME_CAMPAIGN : GAME_STANDARD; }

    // Read anew at each call of GetGameType, so a test can switch it between two units.
    bool m_Campaign = false;
};

// Gives a unit something to register with the event centre without any event having an effect on
// the test.
class CIgnoringListener : public CEventListener
{
public:
    explicit CIgnoringListener(const char* name) : CEventListener(name) {}
    void OnEvent(CEvent&) override {}
};

// Has the shape SetUnitListenerMaker takes. The unit is not needed, and the new listener is handed
// over to the caller, which no test here frees itself.
CEventListener* MakeIgnoringListener(const char* name, CUnit*)
{
    return new CIgnoringListener(name);
}

// Fixture for the unit tests. Its leak check rests on counts taken in SetUp: whatever holds a
// definition at that moment belongs to the base, and whatever is added later is put down to units.
// A test that keeps a reference of its own on a listed definition would therefore see it counted
// as a unit's.
class UnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(GenericLoadXMLBuffer(UNIT_DEFINITIONS, std::strlen(UNIT_DEFINITIONS), "unit.xml", nullptr, nullptr,
                                       0),
                  S_OK);
        FinishLoadingAllDefinitions();
        // Taken before the counts below, so that the fixture's own reference on the archer is part
        // of the base. Taken after them, it would make RefsOn("Unit_Archer") answer 1 with no unit
        // alive.
        m_Archer.Attach(FindUnitTypeByName("Unit_Archer"));
        ASSERT_TRUE(m_Archer);
        // Also proves that the XML produced each of these definitions; a missing one stops the
        // setup here, with its name, instead of failing later as a wrong count.
        for (const char* name : HELD_NAMES) {
            SmartPtr<CDataDefObject> held = FindListed(name);
            ASSERT_TRUE(held) << name;
            // Less the test's own reference.
            m_BaseRefs[name] = held->GetRefCount() - 1;
        }
        // A world of one player (WORLD_PLAYER).
        CreateWorldObject();
        m_World = GetWorld();
        m_Player = new CPlayer();
        // The index comes from the world, so the player must be added before the index can be set.
        m_Player->SetPlayerIndex(m_World->AddPlayer(m_Player));
        ASSERT_EQ(m_Player->GetPlayerIndex(), WORLD_PLAYER);
    }

    // Runs before the fixture's members are destroyed, so the stat types, the game context and the
    // archer's definition are still there while the world goes.
    void TearDown() override { DestroyWorldObject(); }

    // Without an argument the unit has no type. Grouping and formation are passed as null, which
    // leaves the choice to the constructor: for the archer as loaded, "Squad" and the formation
    // for 4 troops.
    UnitPtr<CUnit> MakeUnit(CUnitType* type = nullptr)
    {
        UnitPtr<CUnit> unit(new CUnit(type, nullptr, nullptr));
        unit->SetOwner(WORLD_PLAYER);
        return unit;
    }

    // The stats the tests' unit type stores; units compute only these.
    CTestUnitStatTypes m_StatTypes{"UnitStat_HitPoints", "UnitStat_Moves", "UnitStat_Sight",
                                   "UnitStat_MaxCounterAttack", "UnitStat_ExpBonus", "UnitStat_Accuracy"};
    CUnitTestGameContext m_Context;
    CWorld* m_World = nullptr;
    CPlayer* m_Player = nullptr;   // the world's
    SmartPtr<CUnitType> m_Archer;
    // The references on each definition before any unit held one.
    std::map<std::string, int32_t> m_BaseRefs;

    // The references units hold on the listed definition.
    int32_t RefsOn(const char* name) const
    {
        // The lookup itself adds one reference, hence the - 1. With a base of 2 and one unit
        // holding the archer, the count reads 4 during the call and 4 - 1 - 2 gives 1. A
        // definition no longer listed gives -1, which differs from 0 and so fails the release
        // checks too.
        SmartPtr<CDataDefObject> held = FindListed(name);
        return held ? held->GetRefCount() - 1 - m_BaseRefs.at(name) : -1;
    }
    // No unit holds a reference on any of the definitions any more.
    bool AllReleased() const
    {
        // Meaningful once the units are gone, as a living archer still holds its type. That is why
        // callers close a block or reset their pointers first.
        for (const char* name : HELD_NAMES) {
            if (RefsOn(name) != 0) {
                return false;
            }
        }
        return true;
    }
};
} // namespace

// Walks through the ways a unit gets its troops: from the grouping its type names, from a grouping
// passed in, which wins over the name, or from neither. The campaign flag varies along with them
// to show the one action that depends on it.
TEST_F(UnitTest, ConstructionTakesTypeGroupingAndFormation)
{
    // Not part of the loaded lists, so a unit that shows these pointers can only have got them
    // from its constructor's arguments.
    SmartPtr<CUnitGroupingType> given = MakeUnlisted<CUnitGroupingType>("Given", "6");
    SmartPtr<CUnitFormation> givenFormation = MakeUnlisted<CUnitFormation>("Form_Given", "6");
    // Borrowed: the lists keep them, and a reference held here would count
    // as the unit's.
    const CDataDefObject* squad = FindListed("Squad").Get();
    const CDataDefObject* single = FindListed("Single").Get();
    const CDataDefObject* form1 = FindListed("Form_1").Get();
    const CDataDefObject* form3 = FindListed("Form_3").Get();
    const CDataDefObject* form4 = FindListed("Form_4").Get();
    struct SCase
    {
        const char* name;
        std::string groupingName;
        CUnitGroupingType* groupingArg;
        CUnitFormation* formationArg;
        bool campaign;
        int32_t troops;
        const void* grouping;
        const void* formation;
        bool action26;
    };
    const SCase cases[] = {
        {"named grouping", "Squad", nullptr, nullptr, false, 4, squad, form4, true},
        {"no name takes the single troop", "", nullptr, nullptr, false, 1, single, form1, true},
        {"unknown name groups nothing", "Horde", nullptr, nullptr, true, 1, nullptr, nullptr, false},
        {"given grouping and formation", "Squad", given.Get(), givenFormation.Get(), true, 6, given.Get(),
         givenFormation.Get(), false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the unit is made, like the grouping name below, because the constructor is
        // what reads them. The archer's definition is shared by the cases, so each case writes its
        // own name over the last.
        m_Context.m_Campaign = c.campaign;
        m_Archer->SetField("GroupingType", c.groupingName.c_str());
        {
            UnitPtr<CUnit> unit(new CUnit(m_Archer.Get(), c.groupingArg, c.formationArg));
            EXPECT_EQ(unit->GetTroopCount(), c.troops);
            EXPECT_EQ(static_cast<const void*>(unit->GetGroupingType()), c.grouping);
            EXPECT_EQ(static_cast<const void*>(unit->GetFormation()), c.formation);
            // The formation for 3 troops is expected whatever the unit's own troop count is, even
            // in the case where the unit has no formation of its own.
            EXPECT_EQ(static_cast<const void*>(unit->GetFormation3()), form3);
            EXPECT_EQ(unit->CanPerformActionByItself(CUnit::ACTION_OUTSIDE_CAMPAIGN), c.action26);
            for (int32_t action : {6, 16, 18, 19, 25, 27}) {
                EXPECT_TRUE(unit->CanPerformActionByItself(action)) << action;
            }
            // The unit holds its type exactly once; a second reference here would mean one that
            // has to be given back as well.
            EXPECT_EQ(RefsOn("Unit_Archer"), 1);

            EXPECT_EQ(unit->GetKind(), CUnit::OBJECT_KIND_UNIT);
            EXPECT_EQ(unit->GetKeepAlive(), 1);
            EXPECT_EQ(unit->GetLevel(), 1);
            EXPECT_EQ(unit->GetExperience(), 0);
            // The value a unit starts with, not the formula's: ComputeNextLevelExperience(1) gives
            // 19. The experience test counts on this 10 for the first step.
            EXPECT_EQ(unit->GetNextLevelExperience(), 10);
            // 20 stored and 2 of level 1, for each troop of the grouping.
            EXPECT_EQ(unit->GetMaxHitPoints(), 22 * c.troops);
            EXPECT_EQ(unit->GetHitPoints(), 22 * c.troops);
            // Moves are counted in eighths: the 2 stored at level 1 become 2 x 8 = 16.
            EXPECT_EQ(unit->GetMovesPerTurn(), 16);
            EXPECT_EQ(unit->GetMovesLeft(), 16);
            // The stored 1.9 counter attacks are cut to a whole number, not rounded up to 2.
            EXPECT_EQ(unit->GetCounterAttacksLeft(), 1);
            EXPECT_TRUE(unit->HasWages());
            EXPECT_EQ(unit->GetModelName(), "Model_Archer");
            EXPECT_EQ(unit->GetSoundPack(), FindListed("SoundPack_Archer").Get());
        }
        // Outside the block, so the unit is gone. The given grouping and formation are still held
        // by the test and are not among the names checked.
        EXPECT_TRUE(AllReleased());
    }
}

// A unit must stand being made with no type at all: level values keep their starting figures, and
// what a type would supply reads as 0 or null.
TEST_F(UnitTest, UnitWithoutTypeKeepsInitialValues)
{
    {
        UnitPtr<CUnit> unit = MakeUnit();
        EXPECT_EQ(unit->GetUnitType(), nullptr);
        EXPECT_EQ(unit->GetLevel(), 1);
        EXPECT_EQ(unit->GetNextLevelExperience(), 10);
        EXPECT_EQ(unit->GetMovesPerTurn(), 0);
        EXPECT_EQ(unit->CalculateMaxMoves(), 0);
        EXPECT_EQ(unit->GetTroopCount(), 1);   // grouping id 1
        EXPECT_EQ(unit->GetSoundPack(), nullptr);
    }
    EXPECT_TRUE(AllReleased());
}

TEST_F(UnitTest, SetLevelRefreshesLevelValues)
{
    UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
    // Wounds the unit first, so that the two ways of setting a level can be told apart: without
    // restore the 5 stay, with restore they are filled up.
    unit->SetHitPoints(5);

    unit->SetLevel(2, 0);
    EXPECT_EQ(unit->GetLevel(), 2);
    // (26 stored + 2 x level 2) x 4 troops.
    EXPECT_EQ(unit->GetMaxHitPoints(), 120);
    EXPECT_EQ(unit->GetHitPoints(), 5) << "a wounded unit stays wounded";
    EXPECT_EQ(unit->GetMovesPerTurn(), 24);
    // 2^2 x 10 + 18 with the default constants.
    EXPECT_EQ(unit->GetNextLevelExperience(), 58);

    unit->SetLevel(3, 1);
    // (30 stored + 2 x level 3) x 4 troops = 144.
    EXPECT_EQ(unit->GetHitPoints(), 144) << "restore fills the hit points";
    // Level 3 lists no moves of its own, so the 3 of level 2 still hold: 3 x 8 = 24.
    EXPECT_EQ(unit->GetMovesLeft(), 24);
    EXPECT_EQ(unit->GetSightRadius(), 3);

    // Levels below 1 are raised to 1, so a bad level cannot reach the formulas as a negative
    // number.
    unit->SetLevel(-4, 0);
    EXPECT_EQ(unit->GetLevel(), 1);
    // 1^2 x 10 + 9 = 19, the same formula that gives 40 + 18 = 58 for level 2.
    EXPECT_EQ(CUnit::ComputeNextLevelExperience(1), 19);
}

// Experience is spent level by level, each with its own threshold, and what is left over carries
// on. The return value says whether a level was gained, not how many: two at once still return 1.
TEST_F(UnitTest, GainExperienceTakesEachCompletedLevel)
{
    m_Archer->SetField("GetPerksOnLevelUp", "1");
    struct SCase
    {
        const char* name;
        int32_t owner;
        int32_t amount;
        int32_t gained;
        int32_t level;
        int32_t experience;
    };
    // Thresholds: 10 from level 1 (as constructed), then 58 from level 2.
    const SCase cases[] = {
        {"short of the threshold", WORLD_PLAYER, 9, 0, 1, 9},
        {"exactly one level", WORLD_PLAYER, 10, 1, 2, 0},
        {"two levels at once", WORLD_PLAYER, 70, 1, 3, 2},
        {"no owner player", 5, 70, 0, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
        unit->SetOwner(c.owner);
        EXPECT_EQ(unit->GainExperience(c.amount, 0, nullptr), c.gained);
        EXPECT_EQ(unit->GetLevel(), c.level);
        EXPECT_EQ(unit->GetExperience(), c.experience);
        EXPECT_EQ(unit->GetPendingLevelUps(), c.level - 1);
    }
}

TEST_F(UnitTest, AdjustExperienceGainScalesDesignedUnits)
{
    COrvaneDefs* defs = CreateGlobalDefs();
    ASSERT_NE(defs, nullptr);
    defs->ExpMultiplierOnDesignedUnits = 0.1f;
    UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
    // A bonus of 100 is a percentage: it adds the whole amount once more.
    unit->SetStoredStat("UnitStat_ExpBonus", 100.0f);
    // A local object whose address goes into the table, so it must outlive the loop.
    CUnit source(nullptr, nullptr, nullptr);
    struct SCase
    {
        const char* name;
        int32_t amount;
        int32_t noBonus;
        const CBasicGameObject* source;
        int32_t expected;
    };
    // 50 with the bonus is 100, and a tenth of that is 10; without the bonus it is 5. For 3 the
    // tenth is 0.3, which would be cut to 0, so it is raised to 1, while 0 itself is not raised.
    // With a source, neither bonus nor multiplier applies.
    const SCase cases[] = {
        {"bonus doubles, multiplier tenths", 50, 0, nullptr, 10},
        {"no bonus", 50, 1, nullptr, 5},
        {"a positive amount yields at least 1", 3, 1, nullptr, 1},
        {"nothing stays nothing", 0, 1, nullptr, 0},
        {"a source takes the amount as it is", 50, 0, &source, 50},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit->AdjustExperienceGain(c.amount, c.noBonus, c.source), c.expected);
    }
    // The raw pointer returned by CreateGlobalDefs is released by hand, and then the global
    // definitions themselves, so the changed multiplier does not stay in force.
    defs->Release();
    ReleaseGlobalDefs();
    source.SetKeepAlive(0);
}

// The stat reads that used to call each other without end answer from the
// float value.
TEST_F(UnitTest, PropertyBucketAnswersLiveValues)
{
    // The owner's mana and shards: the shard kinds air .. death hold 1 .. 6.
    // The world goes before its resource types do.
    CScopedResourceTypes resourceTypes{"Mana", "AirMana", "EarthMana", "FireMana", "WaterMana", "LifeMana",
                                       "DeathMana"};
    m_Player->SetResourceAmount("Mana", 40.0f, 1);
    float shards = 1.0f;
    // The order gives the amounts: air 1, earth 2, fire 3 and so on to death 6. Different amounts
    // show up a kind that reads another's resource.
    for (const char* element : {"AirMana", "EarthMana", "FireMana", "WaterMana", "LifeMana", "DeathMana"}) {
        m_Player->SetResourceAmount(element, shards++, 1);
    }
    UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
    unit->SetLevel(3, 1);
    // Has a fraction on purpose, so the float reads and the whole-number reads differ.
    unit->SetStoredStat("UnitStat_Accuracy", 7.9f);
    struct SCase
    {
        const char* name;
        int32_t type;
        double floatValue;
        int32_t intValue;
        const char* text;
    };
    // Names match in any case, and a stat may stand in a closed pair of brackets. A stat is
    // reported as a whole number, yet its float read keeps 7.9 while the integer and the text give
    // 7. All shards are 1 + 2 + 3 + 4 + 5 + 6 = 21. The -1 in the last rows is the fallback passed
    // in, so it means that the name was not answered.
    const SCase cases[] = {
        {"unit_getlevel", CUnit::VALUE_TYPE_FLOAT, 3.0, 3, "3"},
        {"Unit_GetHPCurrent", CUnit::VALUE_TYPE_FLOAT, 144.0, 144, "144"},
        {"Unit_GetTroopCount", CUnit::VALUE_TYPE_FLOAT, 4.0, 4, "4"},
        {"UnitOwner_GetMana", CUnit::VALUE_TYPE_FLOAT, 40.0, 40, "40"},
        {"UnitOwner_GetNumFireShards", CUnit::VALUE_TYPE_FLOAT, 3.0, 3, "3"},
        {"UnitOwner_GetNumAllShards", CUnit::VALUE_TYPE_FLOAT, 21.0, 21, "21"},
        {"UnitStat_Accuracy", CUnit::VALUE_TYPE_INT, double(7.9f), 7, "7"},
        {"[UnitStat_Accuracy]", CUnit::VALUE_TYPE_INT, double(7.9f), 7, "7"},
        {"[UnitStat_Accuracy", CUnit::VALUE_TYPE_NONE, -1.0, -1, ""},
        {"[]", CUnit::VALUE_TYPE_NONE, -1.0, -1, ""},
        // A stat is what the stat types name, not any name of that form.
        {"UnitStat_Unlisted", CUnit::VALUE_TYPE_NONE, -1.0, -1, ""},
        {"Nothing_Here", CUnit::VALUE_TYPE_NONE, -1.0, -1, ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(unit->GetValueType(c.name), c.type);
        EXPECT_EQ(unit->HasValue(c.name), c.type != CUnit::VALUE_TYPE_NONE);
        EXPECT_DOUBLE_EQ(unit->GetFloatValue(c.name, -1.0), c.floatValue);
        EXPECT_EQ(unit->GetIntValue(c.name, -1), c.intValue);
        EXPECT_EQ(unit->GetInt64Value(c.name, -1), int64_t(c.intValue));
        std::string text;
        unit->GetValueAsText(c.name, text);
        EXPECT_EQ(text, c.text);
    }
    // The resource types are local to this test and go at its end, before TearDown. The unit and
    // the world are therefore taken down here, and TearDown's own call then finds no world left.
    unit.reset();
    DestroyWorldObject();
}

TEST_F(UnitTest, PickTreasureFollowsTheWeights)
{
    UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
    // With no treasure on the unit or its type there is nothing to draw, and the answer is null.
    EXPECT_EQ(unit->PickTreasure(), nullptr);

    CTreasureDef light;
    CTreasureDef heavy;
    // Not a treasure: never drawn, whatever else the unit holds.
    CUnknownDataDefObject stray;
    light.SetField("Liklihood", "1");
    heavy.SetField("Liklihood", "3");
    unit->AddTreasure(&light);
    unit->AddTreasure(&stray);
    unit->AddTreasure(&heavy);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        // Seeding twice with the same number makes the draw inside PickTreasure see the value just
        // computed here. This holds as long as the draw takes one random number and reduces it by
        // the total weight, 1 + 3 = 4.
        platform::CrtSrand(seed);
        const int32_t roll = platform::CrtRand() % 4;
        platform::CrtSrand(seed);
        CDataDefObject* picked = unit->PickTreasure();
        // The light one, added first with weight 1, covers roll 0, and the heavy one covers rolls
        // 1 to 3.
        EXPECT_EQ(picked, roll == 0 ? static_cast<CDataDefObject*>(&light) : &heavy) << "roll " << roll;
        if (picked != nullptr) {
            // The treasure picked comes back with a reference for the caller; without this the
            // counts at the end would not reach 0.
            picked->Release();
        }
    }
    // A negative likelihood counts as 0, not against the others.
    light.SetField("Liklihood", "0");
    heavy.SetField("Liklihood", "-5");
    EXPECT_EQ(unit->PickTreasure(), nullptr) << "weights summing to 0";
    // The treasures are locals declared after the unit, so at the end of the test they would be
    // destroyed before it. Resetting the unit first makes it let go of them while they still
    // exist.
    unit.reset();
    EXPECT_EQ(light.GetRefCount(), 0);
    EXPECT_EQ(heavy.GetRefCount(), 0);
    EXPECT_EQ(stray.GetRefCount(), 0);
}

// The unit's own treasures come first, then its type's: with weights 1
// (own) and 3 (type's) the type's is drawn for rolls 1 to 3 of 4.
TEST_F(UnitTest, PickTreasureDrawsFromTheUnitThenItsType)
{
    SmartPtr<CUnitType> type(new CUnitType());
    type->SetKeepAlive(0);
    SmartPtr<CTreasureDef> typeTreasure(new CTreasureDef());
    typeTreasure->SetKeepAlive(0);
    typeTreasure->SetTypeID(CTreasureDef::TYPE_ID);
    typeTreasure->SetField("Liklihood", "3");
    ASSERT_EQ(type->AddChild(typeTreasure.Get()), 1);
    // Declared outside the block below, so it outlives the unit that holds it.
    CTreasureDef own;
    own.SetField("Liklihood", "1");
    {
        UnitPtr<CUnit> typeOnly = MakeUnit(type.Get());
        // The seed does not matter here: with one treasure of weight 3, rolls 0 to 2 all fall on
        // it.
        platform::CrtSrand(3);
        SmartPtr<CDataDefObject> picked;
        picked.Attach(typeOnly->PickTreasure());
        EXPECT_EQ(picked.Get(), typeTreasure.Get()) << "the type's treasure alone";

        UnitPtr<CUnit> unit = MakeUnit(type.Get());
        unit->AddTreasure(&own);
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            platform::CrtSrand(seed);
            const int32_t roll = platform::CrtRand() % 4;
            platform::CrtSrand(seed);
            picked.Attach(unit->PickTreasure());
            EXPECT_EQ(picked.Get(), roll == 0 ? static_cast<CDataDefObject*>(&own) : typeTreasure.Get())
                << "roll " << roll;
        }
        picked.Reset();
        unit->Destroy(1, 0);
        typeOnly->Destroy(1, 0);
    }
    EXPECT_EQ(own.GetRefCount(), 0);
}

// Sets up each tie a unit has to the rest of the game, destroys it, and checks that the ties are
// cut. A second destroy must find nothing left to do, or the owner's counts would be lowered
// twice.
TEST_F(UnitTest, DestroyTakesTheUnitOutOfPlayOnce)
{
    // The centre and the listener maker must be in place before CreateListener, which needs both.
    // They are taken down at the end in the opposite order.
    CreateGameEventCenter();
    SetUnitListenerMaker(&MakeIgnoringListener);
    CCity* city = new CCity(3);
    // The test's own reference keeps the city alive after the unit has left it, so the count can
    // still be read: 1 means that the unit's hold is gone.
    city->AddRef();
    {
        UnitPtr<CUnit> leader = MakeUnit(m_Archer.Get());
        UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
        // The listener's id is worked out from the object id, so the id has to be set before the
        // listener is made.
        unit->SetObjectID(42);
        ASSERT_EQ(unit->CreateListener(), 1);
        const uint32_t listenerId = unit->GetListenerId();
        EXPECT_EQ(listenerId, MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_UNIT, 42}));
        EXPECT_NE(GetGameEventCenter()->FindListener(listenerId), nullptr);

        unit->SetCity(city);
        ASSERT_EQ(leader->AddToGroup(unit.get()), 1);
        unit->SetArmy(leader.get());
        unit->SetGuardedObjectId(9);
        unit->SetCountedInOwnerTally(1);
        unit->AddLearnedSpell(77);
        m_World->TurnNumber = 12;
        // Gives the owner one archer to lose. The count must go from 1 to 0 with the first destroy
        // and stay at 0 after the second, not fall to -1.
        m_Player->AdjustUnitTypeCount("Unit_Archer", 1);
        // Cleared so that the mark found after the destroy is known to come from it.
        m_Player->SetPowerRatingStale(0);

        CTestLog log;
        unit->Destroy(0, 0);
        EXPECT_FALSE(unit->IsDestroyed()) << "destroyed 0 does nothing";

        unit->Destroy(1, 0);
        EXPECT_TRUE(unit->IsDestroyed());
        EXPECT_EQ(unit->GetHitPoints(), 0);
        EXPECT_EQ(unit->GetCity(), nullptr);
        EXPECT_EQ(unit->GetArmy(), nullptr);
        EXPECT_EQ(unit->GetArmyId(), -1);
        EXPECT_EQ(leader->GetGroupedObjectCount(), 0u);
        EXPECT_FALSE(unit->HasLearnedSpell(77));
        EXPECT_EQ(unit->GetDestroyedTurn(), 12);
        EXPECT_EQ(unit->GetListenerId(), 0u);
        EXPECT_EQ(GetGameEventCenter()->FindListener(listenerId), nullptr);
        EXPECT_EQ(m_Player->GetLimitedUnitCount("Unit_Archer"), 0);
        EXPECT_NE(m_Player->IsPowerRatingStale(), 0) << "the owner rates its strength again";

        // A new turn and a cleared mark, so that a second pass through the destruction would show
        // as turn 13 or as a mark set again.
        m_World->TurnNumber = 13;
        m_Player->SetPowerRatingStale(0);
        unit->Destroy(1, 0);
        EXPECT_EQ(m_Player->IsPowerRatingStale(), 0) << "a second destroy changes nothing";
        EXPECT_EQ(unit->GetDestroyedTurn(), 12);
        EXPECT_EQ(m_Player->GetLimitedUnitCount("Unit_Archer"), 0);
    }
    // Checked after the block, when both units are gone and the reference left is the test's.
    EXPECT_EQ(city->GetRefCount(), 1);
    city->Release();
    SetUnitListenerMaker(nullptr);
    DestroyGameEventCenter();
    EXPECT_TRUE(AllReleased());
}

// Leader and member refer to each other, so the destruction of the leader has to undo both sides.
// The member itself is not destroyed by it.
TEST_F(UnitTest, DestroyingAnArmyLeaderFreesItsMembers)
{
    {
        UnitPtr<CUnit> leader = MakeUnit(m_Archer.Get());
        UnitPtr<CUnit> member = MakeUnit(m_Archer.Get());
        ASSERT_EQ(leader->AddToGroup(member.get()), 1);
        member->SetArmy(leader.get());
        EXPECT_TRUE(leader->IsArmy());
        leader->Destroy(1, 0);
        EXPECT_EQ(member->GetArmy(), nullptr);
        EXPECT_EQ(leader->GetGroupedObjectCount(), 0u);
        // Both counts are 0 while the test's pointers still have the units, so those pointers are
        // not counted, and a remaining 1 would be a tie between the two units.
        EXPECT_EQ(leader->GetRefCount(), 0);
        EXPECT_EQ(member->GetRefCount(), 0);
    }
    EXPECT_TRUE(AllReleased());
}

// The leader's answer depends on its members, and asking must leave their reference counts as they
// were.
TEST_F(UnitTest, AnArmyCastsWhileAMemberDoesAndHoldsNoExtraReference)
{
    {
        UnitPtr<CUnit> leader = MakeUnit(m_Archer.Get());
        UnitPtr<CUnit> member = MakeUnit(m_Archer.Get());
        ASSERT_EQ(leader->AddToGroup(member.get()), 1);
        member->SetArmy(leader.get());
        // Read after the member has joined, so that the army's own hold on it is part of the
        // figure compared below.
        const int32_t held = member->GetRefCount();
        EXPECT_EQ(leader->IsCasting(), 0);
        member->SetCasting(1);
        // The case where a member answers for the leader; the count is compared right after it, so
        // a reference taken during the question and not given back shows up.
        EXPECT_EQ(leader->IsCasting(), 1);
        EXPECT_EQ(member->GetRefCount(), held);
        member->SetCasting(0);
        leader->Destroy(1, 0);
    }
    EXPECT_TRUE(AllReleased());
}

// Each resource's figure is what the modifiers yield each turn minus the upkeep, and it may be
// negative.
TEST_F(UnitTest, ProductionIsTheModifiersYieldsLessTheUpkeep)
{
    auto makeModifier = [](const char* modType, const char* attribute, const char* strVal, const char* value,
                           const char* perTurn) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", modType);
        modifier->SetField("Attribute", attribute);
        modifier->SetField("StrVal", strVal);
        modifier->SetField("Value", value);
        modifier->SetField("PerTurn", perTurn);
        return modifier;
    };
    // The two kinds name their resource differently: a unit modifier in StrVal, with the attribute
    // saying that it produces, and a resource modifier in the attribute itself.
    SmartPtr<COrvaneGameModifier> mana = makeModifier("unit", "ProduceResource", "Mana", "3", "0");
    SmartPtr<COrvaneGameModifier> stone = makeModifier("Resource", "Stone", "", "1.5", "1");
    // A resource modifier that is not per turn. It must add nothing, or Stone would come to 8.5
    // and not 1.5.
    SmartPtr<COrvaneGameModifier> oneOff = makeModifier("Resource", "Stone", "", "7", "0");
    for (COrvaneGameModifier* modifier : {mana.Get(), stone.Get(), oneOff.Get()}) {
        ASSERT_EQ(m_Archer->AddChild(modifier), 1);
    }
    {
        // The upkeep fixed at training is charged whole, wages or not: the
        // wages come from the rules, apart from it.
        UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
        unit->SetResourceUpkeep(std::map<std::string, float>{{"Gold", 2.0f}, {"Mana", 1.0f}});
        unit->RecalculateResourceProduction();
        // Run twice on purpose: the figures are built anew each time. If they were added up, Stone
        // would read 3 after the second run.
        unit->RecalculateResourceProduction();
        // Mana is 3 - 1 = 2. Gold has upkeep and no yield, so it is 0 - 2 = -2. The lower-case
        // name finds nothing, since resource names here are matched with their case.
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("Mana"), 2.0f);
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("Stone"), 1.5f);
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("Gold"), -2.0f);
        EXPECT_FLOAT_EQ(unit->GetResourceProduction("mana"), 0.0f);
    }
    EXPECT_EQ(mana->GetRefCount(), 2) << "held by the test and the archer's type alone";
}

// Saves a unit that is under way and loads it into a new one of the same type, then does the same
// with the shorter state record. The values set are mostly unlike the starting ones, so a field
// left out of the record is noticed.
TEST_F(UnitTest, SaveAndLoadRoundTripMidPath)
{
    // Declared outside the block, so that it outlives the units that plan their paths on it.
    CSectorMapper mapper;
    ASSERT_EQ(mapper.Initialize(100, 100, 8, 8, 1, 1), S_OK);
    mapper.SetPathCostFactors(10, 10, 8, 8, 8);
    ASSERT_EQ(mapper.CreatePathFinders(2), S_OK);
    {
        UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
        unit->SetSectorMapper(&mapper);
        unit->SetTilePosition(0, 5, 0.0f, 0.0f, false);
        ASSERT_EQ(unit->SetDestinationTile(6, 5), 1);
        const size_t pathLength = unit->GetPath().size();
        // Without a path here, the comparison of path lengths after the load would prove nothing.
        ASSERT_GT(pathLength, 0u);

        unit->SetLevel(2, 0);
        unit->SetHitPoints(11);
        unit->SetCustomName("Grey Company");
        unit->SetStoredStat("UnitStat_Accuracy", 12.5f);
        unit->SetOrderFlag(16, 1);
        unit->SetResourceUpkeep("Gold", 2.5f);
        unit->SetSpellCooldown("Spell_Fireball", 3);
        // A negative cooldown is saved as well, to show that the sign comes through.
        unit->SetSpellCooldown("Spell_Heal", -1);
        unit->AddLearnedSpell(5);
        unit->AddMarkedSpell(8);
        unit->SetTacticalSlotEntry(2, 40, "Spell_Heal");
        unit->SetSummonSourceId(31);
        unit->SetGuardedObjectId(17);
        unit->SetHealLimit(4);
        unit->SetCityGuardian(1);
        // Set just before saving, since the load is expected to bring this one value back as 0.
        unit->SetAnimationStatus(CUnit::ANIMATION_DYING);

        const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
        UnitPtr<CUnit> loaded = MakeUnit(m_Archer.Get());
        // The loaded unit needs the mapper before the load, because its path is planned anew from
        // the destination.
        loaded->SetSectorMapper(&mapper);
        ASSERT_EQ(LoadFromBytes(*loaded, bytes), 1);

        EXPECT_EQ(loaded->GetDestination(), CGridPoint(6, 5));
        EXPECT_EQ(loaded->GetPath().size(), pathLength) << "the path is planned again";
        EXPECT_EQ(loaded->GetLevel(), 2);
        EXPECT_EQ(loaded->GetHitPoints(), 11);
        EXPECT_EQ(loaded->GetNextLevelExperience(), unit->GetNextLevelExperience());
        EXPECT_EQ(loaded->GetCustomName(), "Grey Company");
        EXPECT_EQ(loaded->GetStoredStats(), unit->GetStoredStats());
        EXPECT_EQ(loaded->GetOrderFlag(16), 1);
        EXPECT_EQ(loaded->GetResourceUpkeep(), unit->GetResourceUpkeep());
        EXPECT_EQ(loaded->GetSpellCooldowns(), unit->GetSpellCooldowns());
        EXPECT_EQ(loaded->GetLearnedSpells(), std::set<int32_t>{5});
        EXPECT_EQ(loaded->GetMarkedSpells(), std::set<int32_t>{8});
        EXPECT_EQ(loaded->GetTacticalSlotEntries(), unit->GetTacticalSlotEntries());
        EXPECT_EQ(loaded->GetSummonSourceId(), 31);
        EXPECT_EQ(loaded->GetGuardedObjectId(), 17);
        EXPECT_EQ(loaded->GetHealLimit(), 4);
        EXPECT_TRUE(loaded->IsCityGuardian());
        EXPECT_TRUE(loaded->HasWages());
        EXPECT_EQ(loaded->GetAnimationStatus(), 0) << "no death animation survives a load";

        // The campaign's state record carries the level-bound values alone.
        CSaveArchive state("state", TEST_ARCHIVE_VERSION, 1, 1);
        ASSERT_EQ(unit->WriteState(&state), 1);
        // The test frees no buffer; the archive it came from stays in scope for as long as the
        // reader is used.
        const uint8_t* stateBytes = nullptr;
        size_t stateLength = 0;
        ASSERT_EQ(state.GetBuffer(&stateBytes, &stateLength), 1);
        CSaveArchive reader("state", TEST_ARCHIVE_VERSION, 1, 0);
        ASSERT_EQ(reader.OpenFromMemory(stateBytes, stateLength, 0, 1), 1);
        // Gets no mapper, unlike the unit above: the state record is read without planning a path.
        UnitPtr<CUnit> carried = MakeUnit(m_Archer.Get());
        ASSERT_EQ(carried->ReadState(&reader), 1);
        EXPECT_EQ(carried->GetLevel(), 2);
        EXPECT_EQ(carried->GetHitPoints(), 11);
        EXPECT_EQ(carried->GetStoredStats(), unit->GetStoredStats());
        EXPECT_TRUE(carried->IsCityGuardian());
    }
    mapper.ClearAllObjects();
    EXPECT_TRUE(AllReleased());
}

// Names of item types and ability options that no longer exist are
// dropped; those found are held until the unit goes.
TEST_F(UnitTest, StateRecordResolvesDefinitionsByName)
{
    // Written by hand, so that it can contain names the definitions lack. The order and the widths
    // must follow what ReadState reads; a field added there has to be added here at the same
    // place.
    CSaveArchive state("state", TEST_ARCHIVE_VERSION, 1, 1);
    // The checks below pick out three of these: 4 is the level, 12 the experience and 25 the hit
    // points.
    for (int32_t value : {4, 0, 1, 12, 117, 0, 0, 25}) {   // level .. hit points
        state.WriteInt32(value);
    }
    state.WriteBool(true);   // wages
    state.WriteInt32(0);     // not a guardian
    state.WriteInt32(0);     // stored stats
    // Lists are written as a count followed by that many names. The count includes the name that
    // will not be found.
    state.WriteInt32(2);
    state.WriteCString("Item_Bow");
    state.WriteCString("Item_Gone");
    state.WriteInt32(0);     // personal items
    state.WriteInt32(0);     // upkeep
    state.WriteInt32(1);
    state.WriteCString("Perk_Tough");
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(state.GetBuffer(&bytes, &length), 1);
    {
        CSaveArchive reader("state", TEST_ARCHIVE_VERSION, 1, 0);
        ASSERT_EQ(reader.OpenFromMemory(bytes, length, 0, 1), 1);
        UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
        ASSERT_EQ(unit->ReadState(&reader), 1);
        EXPECT_EQ(unit->GetLevel(), 4);
        EXPECT_EQ(unit->GetExperience(), 12);
        EXPECT_EQ(unit->GetHitPoints(), 25);
        EXPECT_EQ(RefsOn("Item_Bow"), 1);
        // The perk stands behind the unknown item in the record, so finding it also shows that the
        // dropped name was read past and the rest kept its place.
        EXPECT_EQ(RefsOn("Perk_Tough"), 1);

        // Read again: the held ones are released before the new ones come.
        CSaveArchive again("state", TEST_ARCHIVE_VERSION, 1, 0);
        ASSERT_EQ(again.OpenFromMemory(bytes, length, 0, 1), 1);
        ASSERT_EQ(unit->ReadState(&again), 1);
        // Still 1: if the second read added to the first, the item would be held twice.
        EXPECT_EQ(RefsOn("Item_Bow"), 1);
    }
    EXPECT_TRUE(AllReleased());
}

// A record cut short or holding what this build cannot read fails with an
// "ERROR: " line and never crashes.
TEST_F(UnitTest, DamagedRecordFailsTheLoad)
{
    UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
    unit->SetStoredStat("UnitStat_Accuracy", 3.0f);
    unit->SetTacticalSlotEntry(1, 2, "x");
    const std::vector<uint8_t> bytes = SaveToBytes(*unit, TEST_ARCHIVE_VERSION);
    // Keeps the cuts below sensible: with more than 40 bytes, taking 20 off or halving still
    // leaves a real beginning of a record.
    ASSERT_GT(bytes.size(), 40u);

    // One byte short, 20 bytes short and half the record, so that the reading breaks off at
    // different depths.
    for (size_t cut : {bytes.size() - 1, bytes.size() - 20, bytes.size() / 2}) {
        SCOPED_TRACE(cut);
        // In place before the load, so that the line it logs is counted.
        CTestLog log;
        UnitPtr<CUnit> loaded = MakeUnit(m_Archer.Get());
        std::vector<uint8_t> shortBytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut));
        EXPECT_EQ(LoadFromBytes(*loaded, shortBytes), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
    }
}

// Goes the way the game does: the factory registered for units makes the object, the manager lists
// it, and the unit comes out with id, level and listener already set.
TEST_F(UnitTest, ManagerCreatesUnitsThroughTheFactory)
{
    // Starts from no factories, so that the unit is made by those registered in the next call.
    ResetGameObjectFactories();
    RegisterUnitFactories();
    CreateGameEventCenter();
    SetUnitListenerMaker(&MakeIgnoringListener);
    {
        CMobileGameObject* object = CreateUnitObject(7, "Archers", m_Archer.Get(), nullptr, nullptr, 3);
        ASSERT_NE(object, nullptr);
        CUnit* unit = dynamic_cast<CUnit*>(object);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetObjectID(), 7);
        EXPECT_EQ(unit->GetLevel(), 3);
        // The level passed in fills the hit points too: (30 + 2 x 3) x 4 = 144.
        EXPECT_EQ(unit->GetHitPoints(), 144);
        EXPECT_EQ(unit->GetListenerId(), MakeGameObjectListenerID(SGameObjectRef{EVENT_TARGET_UNIT, 7}));
        // Gives back the caller's reference before the manager destroys its objects.
        object->Release();
    }
    // The objects go first, while the event centre that their listeners were registered with still
    // exists.
    DestroyAllGameObjects();
    ResetGameObjectFactories();
    SetUnitListenerMaker(nullptr);
    DestroyGameEventCenter();
    EXPECT_TRUE(AllReleased());
}

// Follows timed modifiers through the rule for stacking, a save and load, the passing of a turn
// and removal by hand. Two with the same attribute and key compete by value: 5 replaces 3, and 2
// is then refused.
TEST_F(UnitTest, TimedModifiersStackTravelAndExpire)
{
    auto makeInstance = [](const char* attribute, const char* key, const char* value, const char* duration) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "unit");
        modifier->SetField("Attribute", attribute);
        // The key is what makes the three "Frost" modifiers rivals; the ward has another attribute
        // and stands beside them.
        modifier->SetField("AttackStat", key);
        modifier->SetField("Value", value);
        modifier->SetField("Duration", duration);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    };
    {
        UnitPtr<CUnit> unit = MakeUnit(m_Archer.Get());
        SmartPtr<COrvaneGameModifierInstance> ward = makeInstance("DeathWard", "", "1", "1");
        SmartPtr<COrvaneGameModifierInstance> weak = makeInstance("AdjustUnitStat", "Frost", "3", "4");
        SmartPtr<COrvaneGameModifierInstance> strong = makeInstance("AdjustUnitStat", "Frost", "5", "4");
        SmartPtr<COrvaneGameModifierInstance> weaker = makeInstance("AdjustUnitStat", "Frost", "2", "4");
        EXPECT_EQ(unit->AddTemporaryModifier(ward.Get()), 1);
        EXPECT_EQ(unit->HasDeathWard(), 1);
        EXPECT_EQ(unit->AddTemporaryModifier(weak.Get()), 1);
        EXPECT_EQ(unit->AddTemporaryModifier(strong.Get()), 1) << "a stronger one pushes the weaker out";
        EXPECT_EQ(unit->AddTemporaryModifier(weaker.Get()), 0) << "a weaker one is refused";
        // The one reference left is the test's, so the unit has let go of the modifier that was
        // pushed out.
        EXPECT_EQ(weak->GetRefCount(), 1);
        EXPECT_EQ(unit->AddTemporaryModifier(nullptr), 0);

        UnitPtr<CUnit> loaded = MakeUnit(m_Archer.Get());
        ASSERT_EQ(LoadFromBytes(*loaded, SaveToBytes(*unit, TEST_ARCHIVE_VERSION)), 1);
        std::vector<COrvaneGameModifierInstance*> instances = loaded->GetModifierInstances();
        // Two and not three: the ward, then the stronger of the rivals, in the order in which they
        // were added.
        ASSERT_EQ(instances.size(), 2u);
        EXPECT_EQ(instances[0]->GetName(), ward->GetName());
        EXPECT_EQ(instances[1]->GetName(), strong->GetName());
        EXPECT_FLOAT_EQ(instances[1]->GetRolledValue(), 5.0f);
        for (COrvaneGameModifierInstance* instance : instances) {
            // The list comes with a reference on each entry, which the caller has to give back.
            instance->Release();
        }
        SmartPtr<COrvaneGameModifierInstance> found;
        found.Attach(loaded->FindModifierInstance(strong->GetName().c_str()));
        EXPECT_NE(found.Get(), nullptr);

        // One turn passes: the ward had a duration of 1 and ends, while the other had 4 and stays.
        unit->UpdateTemporaryModifiers();
        EXPECT_EQ(unit->HasDeathWard(), 0) << "the ward's one turn is up";
        instances = unit->GetModifierInstances();
        ASSERT_EQ(instances.size(), 1u);
        EXPECT_EQ(instances[0], strong.Get());
        instances[0]->Release();
        unit->RemoveTemporaryModifier(strong.Get());
        // Back to the test's reference alone, which shows that both the unit and the list above
        // have given theirs back.
        EXPECT_EQ(strong->GetRefCount(), 1);
        unit->Destroy(1, 0);
        loaded->Destroy(1, 0);
    }
    EXPECT_TRUE(AllReleased());
}

// An army moves at its slowest member's pace unless its leader carries the
// "Organized" ability; then it keeps the leader's moves.
TEST_F(UnitTest, ArmyMovesAtTheSlowestPaceUnlessOrganized)
{
    struct SCase
    {
        const char* name;
        bool organized;
        int32_t moves;
    };
    // The leader at level 2 has 3 moves, 24 in eighths, and the member at level 1 has 2, which is
    // 16. The plain army takes the smaller, 16; the organized one keeps 24.
    const SCase cases[] = {
        {"plain army", false, 16},
        {"organized leader", true, 24},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        UnitPtr<CUnit> leader = MakeUnit(m_Archer.Get());
        UnitPtr<CUnit> member = MakeUnit(m_Archer.Get());
        leader->SetLevel(2, 1);
        EXPECT_EQ(leader->CalculateMaxMoves(), 24) << "3 moves in eighths";
        SmartPtr<COrvaneGameModifierInstance> instance;
        if (c.organized) {
            SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
            modifier->SetField("ModType", "unit");
            modifier->SetField("Attribute", "unlockunitability");
            // Written in capitals, and the attribute in small letters, to show that the ability is
            // found whatever the case.
            modifier->SetField("StrVal", "ORGANIZED");
            instance.Attach(CreateGameModifierInstance(modifier.Get()));
            ASSERT_EQ(leader->AddTemporaryModifier(instance.Get()), 1);
        }
        EXPECT_EQ(leader->HasOrganizedAbility(), c.organized);
        // Joined after the leader's own 24 have been checked, so the change seen below comes from
        // the member.
        ASSERT_EQ(leader->AddToGroup(member.get()), 1);
        member->SetArmy(leader.get());
        EXPECT_EQ(leader->CalculateMaxMoves(), c.moves);
        // The stored figure must agree with the one just calculated; the army's pace is not left
        // at the leader's old value.
        EXPECT_EQ(leader->GetMovesPerTurn(), c.moves);
        if (c.organized) {
            // Taken off while the instance's handle and the leader are both alive.
            leader->RemoveTemporaryModifier(instance.Get());
        }
        leader->Destroy(1, 0);
    }
    EXPECT_TRUE(AllReleased());
}

// After a battle the members left without hit points leave the army and
// die; the others stay.
TEST_F(UnitTest, DeadMembersLeaveTheArmyAndDie)
{
    {
        UnitPtr<CUnit> leader = MakeUnit(m_Archer.Get());
        UnitPtr<CUnit> fallen = MakeUnit(m_Archer.Get());
        UnitPtr<CUnit> standing = MakeUnit(m_Archer.Get());
        for (CUnit* member : {fallen.get(), standing.get()}) {
            ASSERT_EQ(leader->AddToGroup(member), 1);
            member->SetArmy(leader.get());
        }
        fallen->SetHitPoints(0);
        leader->RemoveDeadArmyMembers();
        EXPECT_EQ(fallen->GetArmy(), nullptr);
        EXPECT_TRUE(fallen->IsDestroyed());
        EXPECT_EQ(standing->GetArmy(), leader.get());
        EXPECT_FALSE(standing->IsDestroyed());
        // One member is left, so the leader itself is not in this count.
        EXPECT_EQ(leader->GetArmyMemberCount(), 1u);
        leader->Destroy(1, 0);
    }
    EXPECT_TRUE(AllReleased());
}

// The search for units of a type matches the type's name in any case and
// passes over the units it was told to leave out, and over typeless units
// and other objects; the animation texts come from the unit's type.
TEST_F(UnitTest, UnitsOfATypeAndTheTypesAnimationTexts)
{
    UnitPtr<CUnit> first = MakeUnit(m_Archer.Get());
    UnitPtr<CUnit> second = MakeUnit(m_Archer.Get());
    UnitPtr<CUnit> typeless = MakeUnit();
    // Given in small letters while the definition is called "Unit_Archer", so a match shows that
    // case is ignored.
    CUnitOfTypeFunctor ofType("unit_archer");
    EXPECT_TRUE(ofType.Test(first.get()));
    EXPECT_FALSE(ofType.Test(typeless.get()));
    EXPECT_FALSE(ofType.Test(nullptr));
    ofType.Exclude(first.get());
    EXPECT_FALSE(ofType.Test(first.get())) << "excluded";
    EXPECT_TRUE(ofType.Test(second.get()));
    // With no name to look for, the search matches no unit, not even one that has a type.
    CUnitOfTypeFunctor unnamed(nullptr);
    EXPECT_FALSE(unnamed.Test(second.get()));

    m_Archer->AddAnimationParticleEffect(5, "Sparks", 1.0f, "Swing", 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(first->GetTypeAnimationText1(5), "Sparks");
    EXPECT_EQ(first->GetTypeAnimationText2(5), "Swing");
    // Number 6 has no effect on this type, and the last unit has no type at all; both give an
    // empty text and not a failure.
    EXPECT_EQ(first->GetTypeAnimationText1(6), "");
    EXPECT_EQ(typeless->GetTypeAnimationText2(5), "");
    // These units live in the test's outer scope, so they are destroyed and reset by hand before
    // the references are counted.
    for (UnitPtr<CUnit>* unit : {&first, &second, &typeless}) {
        (*unit)->Destroy(1, 0);
        unit->reset();
    }
    EXPECT_TRUE(AllReleased());
}
