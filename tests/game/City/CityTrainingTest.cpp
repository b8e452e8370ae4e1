/*
 * Drives unit training in a city from the price of an order to the finished unit, on a small world
 * with a host city, a client city and a few designs built in code. An order enters through
 * TrainUnit, which takes its costs from the purses and appends to the city's production queue.
 * ProcessTurn, a completing modifier or a rush then finishes the head, and RunHost must run before
 * the resulting unit can be checked. The tests follow the money, the troop reserve and the
 * limited-unit count through queueing, cancelling, saving and loading. The last ones send requests
 * from a client's event centre and check when a missing building bars training.
 */
#include "game/City/CityTrainingManager.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/City/UnitTrainingCosts.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/PrereqType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ProductionRequirementType.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/CityEventRecords.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityEventsTestWorld.h"
#include "tests/game/City/CityImprovementWorld.h"
#include "tests/game/Events/HostLoopbackTransport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
// The loopback transport speaks to the host under this id. It has to stand for the owner of the
// client city, since a rush sent through it there is expected to succeed.
constexpr int32_t TRAINING_LOOPBACK_CLIENT = 2;
// Shared by SaveQueue and LoadQueue, so a record is read back under the same version it was
// written with.
constexpr int32_t TRAINING_SAVE_VERSION = 231;

// The city event world with a design to train: "Spearman" costs 5 Gold
// (held by the owner) and 2 Iron (stored by the city) a troop and 4 turns of
// labour; "Company" groups 4 troops (2 base turns, wages 1.5 times),
// "Single" 1 troop (1 base turn). The host city makes 3 Production a turn
// and stores 20 Iron.
class CityTrainingTest : public CityEventsTest
{
protected:
    // The base set-up has to come first, as it provides the world, the cities and the Gold type
    // that the lines below change.
    void SetUp() override
    {
        CityEventsTest::SetUp();
        RegisterUnitFactories();
        InstallGameDefinitionSeams();
        // "Global" is what puts Gold in the player's purse. Iron gets no such field below and is
        // paid from the city's store.
        m_Gold->SetField("Global", "1");
        m_Gold->SetField("Type", "Gold");
        m_Iron = m_Definitions.AddResource("Iron", {});
        m_Iron->SetField("Type", "Iron");
        m_Definitions.AddResource("Production", {0, 0})->SetField("Type", "Production");
        m_Defs->MinTurnsToConstructOrTrain = 2;
        m_Single = MakeGrouping("Single", 1, 1, 1.0f);
        m_Company = MakeGrouping("Company", 4, 2, 1.5f);
        // Amounts are per troop, so a Company order takes 4 x 5 = 20 Gold and 4 x 2 = 8 Iron.
        AddUnitType("Spearman", 4.0f, {{"Gold", 5.0f}, {"Iron", 2.0f}});
        // Militia has no resource cost, which lets a test fill a queue without moving any purse.
        AddUnitType("Militia", 0.0f, {});
        m_Production = MakeInstance("Resource", "Production", 3.0f);
        m_HostCity->AddModifierInstance(m_Production.Get());
        m_HostCity->AdjustStoredResource("Iron", 20.0f);
    }

    // The fixture drops its own references first, then the base takes the world down. The unit
    // types are removed only after that, because units and queue entries refer to their type for
    // as long as they exist.
    void TearDown() override
    {
        m_Production = nullptr;
        m_Single = nullptr;
        m_Company = nullptr;
        CityEventsTest::TearDown();
        UninstallGameDefinitionSeams();
        for (CUnitType* type : m_UnitTypes) {
            RemoveUnitType(type);
        }
        ReleaseUnitGroupingTypes();
    }

    // Builds a grouping outside the XML definitions. In these tests Attach is used for pointers
    // handed out by a Create, Find or Get call, and the SmartPtr constructor for objects made with
    // new.
    static SmartPtr<CUnitGroupingType> MakeGrouping(const char* name, int32_t troops, int32_t baseTurns, float wages)
    {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(CreateUnitGroupingType(name));
        // SetField takes text, so the numbers go through std::to_string; a float gets six
        // decimals, 1.5 becoming "1.500000".
        grouping->SetField("TroopCount", std::to_string(troops).c_str());
        grouping->SetField("BaseTurnsToTrain", std::to_string(baseTurns).c_str());
        grouping->SetField("WageMultiplier", std::to_string(wages).c_str());
        return grouping;
    }

    // Registers a design and remembers it for TearDown. Each cost becomes a child requirement of
    // type "Resource" whose Attribute names the resource and whose Value is the amount for one
    // troop.
    void AddUnitType(const char* name, float labour, const std::vector<std::pair<const char*, float>>& costs)
    {
        auto* type = new CUnitType();
        type->SetInternalName(name, 1);
        type->SetField("DisplayName", name);
        type->SetField("AdditionalTrainingTurns", std::to_string(labour).c_str());
        for (const auto& [resource, amount] : costs) {
            SmartPtr<CProductionRequirementType> requirement(new CProductionRequirementType());
            requirement->SetKeepAlive(0);
            requirement->SetTypeID(CProductionRequirementType::TYPE_ID);
            requirement->SetField("Type", "Resource");
            requirement->SetField("Attribute", resource);
            requirement->SetField("Value", std::to_string(amount).c_str());
            type->AddChild(requirement.Get());
        }
        // ASSERT_EQ leaves only this helper, not the calling test, and works here because the
        // helper returns void. A type that failed to register is never pushed, so TearDown does
        // not try to remove it.
        ASSERT_EQ(RegisterUnitType(type), 1);
        m_UnitTypes.push_back(type);
    }

    // Wraps a modifier described by three text fields into an instance. The tests use it both for
    // standing yields, such as 3 Production a turn, and for one-off effects applied straight to
    // the world.
    static SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* modType, const char* attribute, float value)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", modType);
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", std::to_string(value).c_str());
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    }

    CCityTrainingManager& Training(CCity* city) { return *city->GetBuildingManager()->GetTrainingManager(); }
    // Reads the player's purse only. A city can hold Gold of its own as well, which the siege test
    // reads through GetStoredResourceOfType.
    float Gold(int32_t player) { return m_World->GetPlayer(player)->GetGold(); }
    float Iron(CCity* city) { return city->GetStoredResourceOfType("Iron"); }

    // The units of the world standing in the city.
    std::vector<CUnit*> UnitsIn(CCity* city)
    {
        std::vector<CUnit*> units;
        for (CWorldUnit* listed : m_World->Units) {
            // World units are listed by their base type, so entries that are not a CUnit come back
            // null from the cast and are skipped.
            auto* unit = dynamic_cast<CUnit*>(listed);
            if (unit != nullptr && unit->IsInThisCity(city)) {
                units.push_back(unit);
            }
        }
        return units;
    }

    CResourceType* m_Iron = nullptr;
    SmartPtr<CUnitGroupingType> m_Single;
    SmartPtr<CUnitGroupingType> m_Company;
    // Held by the fixture for the whole test because the host city's yield of 3 Production rests
    // on it.
    SmartPtr<COrvaneGameModifierInstance> m_Production;
    std::vector<CUnitType*> m_UnitTypes;   // registered; removed at the end
};

// Writes the queue into an archive in memory. The bytes are copied out before returning, since the
// pointer from GetBuffer belongs to the local archive.
std::vector<uint8_t> SaveQueue(const CCityBuildingManager& queue)
{
    CSaveArchive archive("training record", TRAINING_SAVE_VERSION, 1983, 1);
    queue.Save(&archive);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// Returns -1 when the archive itself cannot be opened and otherwise the result of Load. A test
// that expects 0 therefore proves that the queue refused the record, not that the bytes failed to
// open.
int LoadQueue(CCityBuildingManager& queue, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("training record", TRAINING_SAVE_VERSION, 1983, 0);
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return -1;
    }
    return queue.Load(&archive);
}
} // namespace

TEST_F(CityTrainingTest, CostsFollowTheGroupingTheCityDiscountsAndTheMinimumLabour)
{
    SmartPtr<CUnitType> spearman;
    spearman.Attach(FindUnitTypeByName("Spearman"));
    SmartPtr<CUnitType> militia;
    militia.Attach(FindUnitTypeByName("Militia"));
    ASSERT_NE(spearman.Get(), nullptr);

    // Labour 4 at 1.5 wages plus 2 base turns; every resource times 4 troops.
    EXPECT_FLOAT_EQ(GetUnitTypeTrainingCost(spearman.Get(), HOST_PLAYER, m_HostCity, m_Company.Get()), 8.0f);
    TTrainingCosts costs;
    // The result is keyed by resource type and holds totals for the whole grouping.
    // ReleaseTrainingCosts has to be called on it once the amounts have been read.
    ComputeUnitResourceCosts(costs, spearman.Get(), {}, m_HostCity, m_Company.Get());
    ASSERT_EQ(costs.size(), 2u);
    EXPECT_FLOAT_EQ(costs.at(m_Gold), 20.0f);
    EXPECT_FLOAT_EQ(costs.at(m_Iron), 8.0f);
    ReleaseTrainingCosts(costs);
    // No labour at all still costs 1, plus the single troop's base turn.
    EXPECT_FLOAT_EQ(GetUnitTypeTrainingCost(militia.Get(), HOST_PLAYER, m_HostCity, nullptr), 2.0f);

    CCityTrainingManager& training = Training(m_HostCity);
    // The discount applies to the whole labour, base turns included: 8 x 0.75 = 6. Taken off the
    // wage part alone it would give 6 x 0.75 + 2 = 6.5.
    training.AddTrainingDiscount(0.25f);
    EXPECT_FLOAT_EQ(GetUnitTypeTrainingCost(spearman.Get(), HOST_PLAYER, m_HostCity, m_Company.Get()), 6.0f);
    // Discounts add up, so the negative amount takes the first one back and the cases below start
    // from a factor of 1.
    training.AddTrainingDiscount(-0.25f);

    // "factor" is the multiplier expected while the discount stands: 1 minus the discount, or 1
    // where the kind is not accepted.
    struct SCase { const char* name; int32_t kind; const char* resource; float discount; float factor; };
    const SCase cases[] = {
        {"weapon labour", 1, "Labor", 0.25f, 0.75f},
        {"every resource", 4, "AllResources", 0.5f, 0.5f},
        {"kind out of range", 5, "Labor", 0.5f, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        training.AddTrainingCostDiscount(c.discount, c.kind, c.resource);
        // Kind 4 is given with "AllResources" but looked up as kind 2 with "Labor", which shows
        // that it reaches a kind and a resource it did not name.
        EXPECT_FLOAT_EQ(m_HostCity->GetTrainingCostMultiplierFor(c.kind == 4 ? 2 : c.kind, "Labor"), c.factor);
        training.AddTrainingCostDiscount(-c.discount, c.kind, c.resource);
        // Each case has to return to 1, or its discount would leak into the next one.
        EXPECT_FLOAT_EQ(m_HostCity->GetTrainingCostMultiplierFor(c.kind, "Labor"), 1.0f);
    }

    training.AddTrainingLevelBonus(2);
    // The plain sum would be 2 - 5 = -3, but the city reports 0.
    training.AddTrainingLevelBonus(-5);
    EXPECT_EQ(m_HostCity->GetTrainingLevelBonus(), 0) << "a level bonus never goes below 0";
}

// The training mark picks the groupings a player may choose for a design
// that leaves its grouping open; a design that names its own grouping
// trains in that one, marked or not, and in no other.
TEST_F(CityTrainingTest, ADesignsOwnGroupingIsTrainableWithoutTheTrainingMark)
{
    // Six troops, a count no other grouping here has, so the order by troop count further down can
    // only mean this one.
    SmartPtr<CUnitGroupingType> platoon = MakeGrouping("Platoon", 6, 4, 5.5f);
    platoon->SetField("IsAllowedForTraining", "0");
    SmartPtr<CUnitType> spearman;
    spearman.Attach(FindUnitTypeByName("Spearman"));
    ASSERT_NE(spearman.Get(), nullptr);
    // "fixed" is the grouping the design names itself, "groups" its AllowGrouping field, and
    // "grouping" the one asked for in the check.
    struct SCase { const char* name; const char* fixed; const char* groups; CUnitGroupingType* grouping; int32_t allowed; };
    const SCase cases[] = {
        {"open design, marked company", "", "1", m_Company.Get(), 1},
        {"open design, unmarked platoon", "", "1", platoon.Get(), 0},
        {"ungroupable design, marked company", "", "0", m_Company.Get(), 0},
        {"ungroupable design, single", "", "0", m_Single.Get(), 1},
        {"own unmarked platoon", "Platoon", "1", platoon.Get(), 1},
        {"own platoon, the company asked", "Platoon", "1", m_Company.Get(), 0},
        {"own platoon, ungroupable", "Platoon", "0", platoon.Get(), 1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are written on every pass because all cases share one design; otherwise a
        // case would inherit the settings of the one before.
        spearman->SetField("GroupingType", c.fixed);
        spearman->SetField("AllowGrouping", c.groups);
        EXPECT_EQ(CanTrainUnitType(spearman.Get(), m_HostCity, c.grouping, nullptr), c.allowed);
    }

    // The city's own request (the grouping named by its troop count) queues it.
    spearman->SetField("GroupingType", "Platoon");
    spearman->SetField("AllowGrouping", "1");
    // Six troops cost 6 x 5 = 30 Gold and 6 x 2 = 12 Iron, within the 50 and 20 at hand, so a
    // refusal could only come from the grouping.
    ASSERT_EQ(m_HostCity->TrainUnit("Spearman", 6), 1);
    SmartPtr<CUnitInTraining> entry;
    entry.Attach(m_HostCity->GetBuildingManager()->GetUnitInTraining(0));
    ASSERT_NE(entry.Get(), nullptr);
    EXPECT_EQ(entry->GetUnit()->GetTroopCount(), 6);
    spearman->SetField("GroupingType", "");
}

TEST_F(CityTrainingTest, AQueuedUnitIsPaidTrainedOverTurnsAndEntersTheCity)
{
    // Added before the order is placed; the unit that comes out is expected at level 3, the two
    // bonus levels on top of level 1.
    m_HostCity->GetBuildingManager()->AddTrainingLevelBonus(2);
    // Four troops select the Company. The price is taken at once: Gold goes from 50 to 30 and Iron
    // from 20 to 12.
    ASSERT_EQ(m_HostCity->TrainUnit("Spearman", 4), 1);
    EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), 30.0f);
    EXPECT_FLOAT_EQ(Iron(m_HostCity), 12.0f);
    CCityBuildingManager& queue = *m_HostCity->GetBuildingManager();
    ASSERT_EQ(queue.GetQueueEntryCount(), 1);
    EXPECT_EQ(queue.GetQueueEntryKind(0), 1);
    SmartPtr<CUnitInTraining> entry;
    entry.Attach(queue.GetUnitInTraining(0));
    ASSERT_NE(entry.Get(), nullptr);
    EXPECT_EQ(entry->GetUnit()->GetTroopCount(), 4);
    // 8 / 3 is rounded up to 3 turns, which is above the minimum of 2 set for the fixture.
    EXPECT_EQ(queue.GetTurnsToTrain(entry.Get(), 1), 3) << "8 production at 3 a turn";
    EXPECT_EQ(queue.GetCurrentRemainingCost(), 8);

    // 3 + 3 production leaves 2 to go; the third turn finishes it.
    for (int32_t turn = 1; turn <= 2; ++turn) {
        queue.ProcessTurn();
        // ProcessTurn alone is not enough to see the outcome; RunHost handles the events that were
        // posted before anything is checked.
        RunHost();
        EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 1) << "turn " << turn;
    }
    EXPECT_EQ(queue.GetCurrentRemainingCost(), 2);
    // Taken while the unit is still in training, so the later count of one more measures what
    // completion adds to the world.
    const int32_t unitsBefore = m_World->GetNumUnits();
    // Recording starts only now, so the single report item counted below belongs to the finishing
    // turn and not to the two before it.
    CScopedRecordingPresentation presentation;
    // Progress would reach 6 + 3 = 9, which covers the labour of 8.
    queue.ProcessTurn();
    RunHost();
    // The city is the local player's: its turn report tells of the unit.
    EXPECT_EQ(presentation.m_Presentation.Count("ShowReportItem"), 1u);
    EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 0);
    EXPECT_EQ(queue.GetQueueEntryCount(), 0);
    EXPECT_EQ(m_World->GetNumUnits(), unitsBefore + 1);
    const std::vector<CUnit*> trained = UnitsIn(m_HostCity);
    // An ASSERT rather than an EXPECT, because the lines below index the first element.
    ASSERT_EQ(trained.size(), 1u);
    EXPECT_STREQ(trained[0]->GetUnitType()->GetInternalName(), "Spearman");
    EXPECT_EQ(trained[0]->GetOwner(), HOST_PLAYER);
    EXPECT_EQ(trained[0]->GetTroopCount(), 4);
    EXPECT_EQ(trained[0]->GetLevel(), 3) << "the city's two bonus levels";
    EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), 30.0f) << "nothing paid twice";
}

// While a unit trains, its cost of a resource the owner does not store
// stays taken from the owner's per-turn figure (a stored cost was paid once
// at queueing), even from a city under siege, whose own yield no longer
// counts; and what the placeholder unit will produce of mana counts in the
// owner's unit mana already.
TEST_F(CityTrainingTest, AUnitInTrainingUsesItsPerTurnResourcesAndCountsItsMana)
{
    // Global like Gold, but given no stock. What the owner can spend is the yield per turn, which
    // is why a training unit keeps drawing on it.
    CResourceType* horses = m_Definitions.AddResource("Horses", {0, 0});
    horses->SetField("Global", "1");
    horses->SetField("Type", "Horses");
    AddUnitType("Rider", 1.0f, {{"Gold", 5.0f}, {"Horses", 2.0f}});
    SmartPtr<CUnitType> rider;
    rider.Attach(FindUnitTypeByName("Rider"));
    ASSERT_NE(rider.Get(), nullptr);
    // The modifier is put on the design before the order is placed, so the unit held by the queue
    // entry carries it from the start.
    SmartPtr<COrvaneGameModifier> mana(new COrvaneGameModifier());
    mana->SetField("ModType", "Unit");
    mana->SetField("Attribute", "ProduceResource");
    mana->SetField("StrVal", "Mana");
    mana->SetField("Value", "3");
    ASSERT_EQ(rider->AddChild(mana.Get()), 1);

    // The city breeds 3 horses a turn, which the owner may spend.
    SmartPtr<COrvaneGameModifierInstance> breeding = MakeInstance("Resource", "Horses", 3.0f);
    m_HostCity->AddModifierInstance(breeding.Get());
    CPlayer* owner = m_World->GetPlayer(HOST_PLAYER);
    // The owner tracks horses: its per-turn figure is what it may spend.
    owner->AdjustResourceOfType(horses, 0.0f, 0, 0.0f, 0);
    owner->MarkResourcesDirty(0);
    // Both baselines are read before queueing, so the differences below come from the unit in
    // training alone.
    const float goldBefore = owner->CalculateResourcePerTurn("Gold", nullptr);
    const float manaBefore = owner->GetUnitManaProduction();
    ASSERT_FLOAT_EQ(owner->CalculateResourcePerTurn("Horses", nullptr), 3.0f);

    ASSERT_EQ(m_HostCity->TrainUnit("Rider", 1), 1);
    struct SCase { const char* name; int32_t siege; float horses; };
    // In the open city 3 bred - 2 used leaves 1. Under siege the 3 are lost while the 2 are still
    // used, which gives -2.
    const SCase cases[] = {{"open city", 0, 1.0f}, {"city under siege", 1, -2.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_HostCity->SetUnderSiege(c.siege);
        EXPECT_FLOAT_EQ(owner->CalculateResourcePerTurn("Horses", nullptr), c.horses);
        // The mana figure is the same in both cases: the siege does not take away what the unit
        // will produce.
        EXPECT_FLOAT_EQ(owner->GetUnitManaProduction(), manaBefore + 3.0f);
    }
    // The siege is lifted before Gold is compared, since the baseline was measured in peace.
    m_HostCity->SetUnderSiege(0);
    EXPECT_FLOAT_EQ(owner->CalculateResourcePerTurn("Gold", nullptr), goldBefore) << "gold was paid at queueing";

    // Cancelled, nothing is used any more.
    ASSERT_EQ(m_HostCity->CancelUnitTraining(0), 1);
    EXPECT_FLOAT_EQ(owner->CalculateResourcePerTurn("Horses", nullptr), 3.0f);
    EXPECT_FLOAT_EQ(owner->GetUnitManaProduction(), manaBefore);
}

// A unit in training holds a place of its owner's allowance of a limited
// type from queueing on; the trained unit keeps it, a cancel gives it back.
TEST_F(CityTrainingTest, ALimitedUnitInTrainingCountsAgainstTheAllowance)
{
    AddUnitType("Champion", 0.0f, {});
    // The design just added is the last in the list. It is marked as limited before any unit of it
    // is queued, so the first order already counts.
    m_UnitTypes.back()->SetField("IsLimitedUnitType", "1");
    CPlayer& owner = *m_World->GetPlayer(HOST_PLAYER);
    owner.AddLimitedUnitCap("Champion", 1);
    ASSERT_EQ(m_HostCity->TrainUnit("Champion", 1), 1);
    EXPECT_EQ(owner.GetLimitedUnitCount("Champion"), 1);
    // No Champion stands in the world yet; the entry still in the queue is what uses up the
    // allowance of 1.
    EXPECT_EQ(m_HostCity->TrainUnit("Champion", 1), 0) << "the allowance is taken";
    EXPECT_EQ(m_HostCity->CancelUnitTraining(0), 1);
    EXPECT_EQ(owner.GetLimitedUnitCount("Champion"), 0);

    // Queueing again shows that the cancelled place can really be used, not just that the count
    // dropped.
    ASSERT_EQ(m_HostCity->TrainUnit("Champion", 1), 1);
    // Finishes the head without passing turns; RunHost then brings the unit into the city.
    m_HostCity->CompleteFirstTraining();
    RunHost();
    EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 0);
    ASSERT_EQ(UnitsIn(m_HostCity).size(), 1u);
    // The count stays at 1 through the change from queue entry to real unit. It would read 2 if
    // both were counted and 0 if the place were dropped on the way.
    EXPECT_EQ(owner.GetLimitedUnitCount("Champion"), 1) << "the trained unit holds the place";
    EXPECT_TRUE(UnitsIn(m_HostCity)[0]->IsCountedInOwnerTally());
}

// A "CompleteUnitInTraining" city modifier finishes the head of the
// training queue at once, whatever its progress.
TEST_F(CityTrainingTest, ACompleteUnitInTrainingModifierFinishesTheHead)
{
    ASSERT_EQ(m_HostCity->TrainUnit("Spearman", 4), 1);
    // A second entry is needed to show that the modifier finishes the head only and leaves the
    // rest of the queue standing.
    ASSERT_EQ(m_HostCity->TrainUnit("Militia", 1), 1);
    SmartPtr<COrvaneGameModifierInstance> finish = MakeInstance("City", "CompleteUnitInTraining", 0.0f);
    CTestLog log;
    m_World->ApplyGameModifier_City(finish.Get(), m_HostCity);
    RunHost();
    // A quiet log shows that the modifier was recognised as well as having its effect.
    EXPECT_EQ(log.Count("WARNING: "), 0u);
    EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 1);
    ASSERT_EQ(UnitsIn(m_HostCity).size(), 1u);
    EXPECT_STREQ(UnitsIn(m_HostCity)[0]->GetUnitType()->GetInternalName(), "Spearman");
}

// The training modifiers of players and of the map finish the head of the
// queue of every city of the world, or of the player's cities alone.
TEST_F(CityTrainingTest, TrainingModifiersFinishTheHeadsOfTheirCities)
{
    // The last two fields are the queue lengths expected afterwards, from two entries in the host
    // city and one in the client city.
    struct SCase
    {
        const char* modType;
        const char* attribute;
        int32_t hostLeft;
        int32_t clientLeft;
    };
    // The client city tells the reach apart. As a Player modifier, "CompleteUnitTraining" empties
    // its queue too, while "AllCitiesUnitTrainingComplete" stays with the host player's cities and
    // leaves it at 1. As a Map modifier, the latter reaches both cities.
    const SCase cases[] = {
        {"Player", "CompleteUnitTraining", 1, 0},
        {"Player", "AllCitiesUnitTrainingComplete", 1, 1},
        {"Map", "AllCitiesUnitTrainingComplete", 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.modType) + " " + c.attribute);
        // Two entries in the host city, so that one left over proves only the head was finished.
        ASSERT_EQ(m_HostCity->TrainUnit("Militia", 1), 1);
        ASSERT_EQ(m_HostCity->TrainUnit("Militia", 1), 1);
        ASSERT_EQ(m_ClientCity->TrainUnit("Militia", 1), 1);
        SmartPtr<COrvaneGameModifierInstance> finish = MakeInstance(c.modType, c.attribute, 0.0f);
        if (std::string(c.modType) == "Map") {
            m_World->ApplyGameModifier_Map(finish.Get(), 0, 0, 0);
        } else {
            // Player modifiers are applied to the host player, so any change in the client city
            // goes beyond the target's own cities.
            m_World->ApplyGameModifier_Player(finish.Get(), m_World->GetPlayer(HOST_PLAYER));
        }
        RunHost();
        EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), c.hostLeft);
        EXPECT_EQ(m_ClientCity->GetTrainingQueueLength(), c.clientLeft);
        // Both queues are emptied because the next case counts from two and one again.
        m_HostCity->GetBuildingManager()->GetTrainingManager()->CompleteAllTraining();
        m_ClientCity->GetBuildingManager()->GetTrainingManager()->CompleteAllTraining();
    }
}

// The rush action is offered at the production queue's price once the
// owner has it unlocked and something is in production.
TEST_F(CityTrainingTest, TheRushActionIsOfferedAtTheQueuesPrice)
{
    // Unlocked before the first check, so the refusal that follows can only come from the empty
    // queue.
    m_World->GetPlayer(HOST_PLAYER)->UnlockCityAction("RushProduction");
    EXPECT_EQ(m_HostCity->CanPerformAction(CCity::CITY_ACTION_RUSH, nullptr), 0) << "nothing in production";
    ASSERT_EQ(m_HostCity->TrainUnit("Militia", 1), 1);
    EXPECT_EQ(m_HostCity->CanPerformAction(CCity::CITY_ACTION_RUSH, nullptr), 1);
}

TEST_F(CityTrainingTest, AHumanOwnerCannotQueueWhatItCannotPayForAComputerPlayerCan)
{
    // Leaves 50 - 45 = 5 Gold against a price of 20. Iron would suffice, yet it must stay at 20: a
    // refused order takes nothing from either purse.
    m_World->GetPlayer(HOST_PLAYER)->AdjustResourceOfType(m_Gold, -45.0f, 0, 0.0f, 0);
    EXPECT_EQ(m_HostCity->TrainUnit("Spearman", 4), 0);
    EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 0);
    EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), 5.0f);
    EXPECT_FLOAT_EQ(Iron(m_HostCity), 20.0f);
    // A name that matches no design is refused with the same 0.
    EXPECT_EQ(m_HostCity->TrainUnit("Nobody", 1), 0);

    CCity* computerCity = Found(AI_PLAYER, "Botburg", 3, 10);
    ASSERT_NE(computerCity, nullptr);
    // The computer player also has only 5 Gold, but its order is accepted and the purse goes to 5
    // - 20 = -15. This test stores no Iron in its city either.
    m_World->GetPlayer(AI_PLAYER)->AdjustResourceOfType(m_Gold, -45.0f, 0, 0.0f, 0);
    EXPECT_EQ(computerCity->TrainUnit("Spearman", 4), 1);
    EXPECT_FLOAT_EQ(Gold(AI_PLAYER), -15.0f);
}

// Costs go back to whoever paid them: a siege that began or ended after
// the unit was queued moves nothing from one purse to the other.
TEST_F(CityTrainingTest, CancellingRefundsThePayerWhateverTheSiegeStateIsNow)
{
    // A city under siege pays Gold from its own store, so it needs a stock that covers the 20 of a
    // Company.
    m_HostCity->AdjustStoredResource("Gold", 40.0f);
    // Fewer than the four troops of the order, so the reserve is drained to 0 and the refund has
    // to give back exactly 3, not 4.
    m_HostCity->AddToTroopReserve(3);
    struct SCase { const char* name; int32_t siegeWhenQueued; };
    const SCase cases[] = {{"queued in peace, cancelled under siege", 0}, {"queued under siege, cancelled in peace", 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All four stocks are read anew in each case, and each case must end where it began, so
        // the second does not depend on the first.
        const float playerGold = Gold(HOST_PLAYER);
        const float cityGold = m_HostCity->GetStoredResourceOfType("Gold");
        const float cityIron = Iron(m_HostCity);
        const uint32_t reserve = m_HostCity->GetTroopReserve();
        m_HostCity->SetUnderSiege(c.siegeWhenQueued);
        ASSERT_EQ(m_HostCity->TrainUnit("Spearman", 4), 1);
        if (c.siegeWhenQueued != 0) {
            EXPECT_FLOAT_EQ(m_HostCity->GetStoredResourceOfType("Gold"), cityGold - 20.0f);
            EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), playerGold);
        } else {
            EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), playerGold - 20.0f);
        }
        // The reserve is unsigned, so the comparison avoids wrapping below zero; with 3 in reserve
        // the expected rest is 0.
        EXPECT_EQ(m_HostCity->GetTroopReserve(), reserve > 4 ? reserve - 4 : 0u);
        // Flips the siege between order and cancel. A refund that went by the present state would
        // pay the 20 Gold into the wrong purse, and the two Gold checks below would both fail.
        m_HostCity->SetUnderSiege(c.siegeWhenQueued != 0 ? 0 : 1);
        EXPECT_EQ(m_HostCity->CancelUnitTraining(0), 1);
        EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), playerGold);
        EXPECT_FLOAT_EQ(m_HostCity->GetStoredResourceOfType("Gold"), cityGold);
        EXPECT_FLOAT_EQ(Iron(m_HostCity), cityIron);
        EXPECT_EQ(m_HostCity->GetTroopReserve(), reserve);
        EXPECT_EQ(m_HostCity->GetBuildingManager()->GetQueueEntryCount(), 0);
    }
    m_HostCity->SetUnderSiege(0);
    EXPECT_EQ(m_HostCity->CancelUnitTraining(0), 0) << "nothing left to cancel";
}

TEST_F(CityTrainingTest, ARushFinishesTheHeadOnceATurnAtTheQueuesPrice)
{
    ASSERT_EQ(m_HostCity->TrainUnit("Spearman", 4), 1);
    int32_t valid = 1;
    // The price comes from the city itself and is checked to be above 0 and within the owner's
    // purse, so the rush cannot fail for lack of money.
    const float price = m_HostCity->GetRushCost(&valid);
    ASSERT_EQ(valid, 1);
    ASSERT_GT(price, 0.0f);
    ASSERT_LE(price, Gold(HOST_PLAYER));
    const float gold = Gold(HOST_PLAYER);
    // The same record is delivered twice in this test, so the second attempt differs only in the
    // state of the city.
    CEventData_RushProduction rush(price);
    EXPECT_FALSE(Deliver(m_HostCity, CEventData_RushProduction::EVENT_NAME, &rush).HasFailed());
    RunHost();
    EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 0);
    EXPECT_EQ(UnitsIn(m_HostCity).size(), 1u);
    EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), gold - price);
    EXPECT_EQ(m_HostCity->WasRushedThisTurn(), 1);

    // Something must be in production again; otherwise the second rush could be refused for an
    // empty queue instead of the rush already made this turn.
    ASSERT_EQ(m_HostCity->TrainUnit("Militia", 1), 1);
    CTestLog log;
    EXPECT_TRUE(Deliver(m_HostCity, CEventData_RushProduction::EVENT_NAME, &rush).HasFailed());
    EXPECT_EQ(log.Count("changed nothing"), 1u);
    EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 1);
    EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), gold - price);
}

TEST_F(CityTrainingTest, TheTrainingRecordRoundTripsAndACutRecordIsRefused)
{
    // One troop in reserve for an order of four, so the entry has a count of its own to save that
    // differs from the troop count.
    m_HostCity->AddToTroopReserve(1);
    ASSERT_EQ(m_HostCity->TrainUnit("Spearman", 4), 1);
    ASSERT_EQ(m_HostCity->TrainUnit("Militia", 1), 1);
    CCityBuildingManager& queue = *m_HostCity->GetBuildingManager();
    // Gives the head 3 progress and one turn spent, so the loaded values can be told from those of
    // a fresh entry.
    queue.ProcessTurn();
    queue.AddTrainingLevelBonus(2);
    queue.AddTrainingAbilityBonus("A_Tough", 1);
    const std::vector<uint8_t> bytes = SaveQueue(queue);

    // A second manager on the same city, kept apart from the city's own, so the values read back
    // can only come from the record.
    SmartPtr<CCityBuildingManager> loaded(new CCityBuildingManager(m_HostCity));
    ASSERT_EQ(LoadQueue(*loaded, bytes), 1);
    EXPECT_EQ(loaded->GetTrainingQueueLength(), 2);
    EXPECT_EQ(loaded->GetQueueEntryCount(), 2);
    EXPECT_EQ(loaded->GetTrainingLevelBonusSum(), 2);
    EXPECT_TRUE(loaded->HasTrainingAbilityBonus("A_Tough"));
    SmartPtr<CUnitInTraining> first;
    first.Attach(loaded->GetUnitInTraining(0));
    ASSERT_NE(first.Get(), nullptr);
    EXPECT_EQ(first->GetUnitTypeInternalName(), "Spearman");
    EXPECT_EQ(first->GetUnit()->GetTroopCount(), 4);
    EXPECT_FLOAT_EQ(first->GetProgress(), 3.0f);
    EXPECT_EQ(first->GetTurnsSpent(), 1);
    EXPECT_EQ(first->GetTroopsFromReserve(), 1);
    // The paid amount travels with the entry: 4 x 5 = 20. Cancelling after a load still needs to
    // know what was paid.
    EXPECT_FLOAT_EQ(first->GetCostOf(m_Gold), 20.0f);
    EXPECT_EQ(SaveQueue(*loaded), bytes) << "a loaded queue writes the same record";
    // Each manager made by hand in this test is emptied with ReleaseAll before its pointer goes
    // out of scope.
    loaded->ReleaseAll();

    // An order entry naming a unit the training queue does not hold.
    {
        SmartPtr<CCityBuildingManager> forged(new CCityBuildingManager(m_HostCity));
        // Adds a unit to the production order while the training queue stays empty, so entry 0
        // points at nothing. The record is well formed, and only the cross-check on loading can
        // reject it.
        forged->AppendUnitEntry(0);
        const std::vector<uint8_t> forgedBytes = SaveQueue(*forged);
        forged->ReleaseAll();
        CTestLog log;
        SmartPtr<CCityBuildingManager> target(new CCityBuildingManager(m_HostCity));
        EXPECT_EQ(LoadQueue(*target, forgedBytes), 0);
        EXPECT_EQ(log.Count("production order holds a broken entry"), 1u);
        target->ReleaseAll();
    }

    // Cuts at a quarter, at half and three bytes before the end. The last shows that even a nearly
    // whole record is refused.
    for (size_t cut : {bytes.size() / 4, bytes.size() / 2, bytes.size() - 3}) {
        SCOPED_TRACE(cut);
        CTestLog log;
        SmartPtr<CCityBuildingManager> target(new CCityBuildingManager(m_HostCity));
        EXPECT_EQ(LoadQueue(*target, std::vector<uint8_t>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut))), 0);
        EXPECT_GE(log.Count("ERROR: "), 1u);
        target->ReleaseAll();
    }
}

// A client may rush only its own city, only at the host's price and never
// for nothing; it may train only where it owns the city.
TEST_F(CityTrainingTest, TheHostRefusesForgedTrainingAndRushRequests)
{
    CHostLoopbackTransport loopback{TRAINING_LOOPBACK_CLIENT};
    CGameEventCenter client;
    // A second event centre in client mode plays the remote peer; what it posts reaches the host
    // through the loopback.
    client.SetMode(GAME_EVENTS_CLIENT, &loopback);
    m_ClientCity->AdjustStoredResource("Iron", 20.0f);
    ASSERT_EQ(m_ClientCity->TrainUnit("Spearman", 1), 1);
    // Read after the client's own order was paid, so the refused requests are measured against the
    // purse as it then stands.
    const float clientGold = Gold(CLIENT_PLAYER);
    // "error" is a part of the log line expected for that refusal, which ties each case to its own
    // reason rather than to failure in general.
    struct SCase { const char* name; CCity* city; const char* eventName; CEventData* record; const char* error; };
    const SCase cases[] = {
        {"a rush for nothing", m_ClientCity, CEventData_RushProduction::EVENT_NAME, new CEventData_RushProduction(0.0f),
         "which is no price"},
        {"a rush under the price", m_ClientCity, CEventData_RushProduction::EVENT_NAME,
         new CEventData_RushProduction(0.5f), "where it costs"},
        {"training in another's city", m_HostCity, CEventData_TrainUnitMsg::EVENT_NAME,
         new CEventData_TrainUnitMsg("Spearman", 1), "not the city's owner"},
        {"rushing another's city", m_HostCity, CEventData_RushProduction::EVENT_NAME,
         new CEventData_RushProduction(10.0f), "not the city's owner"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        client.PostTo(c.city->GetListenerId(), CEvent(c.eventName, c.record));
        RunHost();
        EXPECT_EQ(log.Count(c.error), 1u);
        // After each refusal both queues and both purses must be untouched: the client's single
        // unit still waits and the host still has its 50 Gold.
        EXPECT_EQ(m_ClientCity->GetTrainingQueueLength(), 1);
        EXPECT_EQ(m_HostCity->GetTrainingQueueLength(), 0);
        EXPECT_FLOAT_EQ(Gold(CLIENT_PLAYER), clientGold);
        EXPECT_FLOAT_EQ(Gold(HOST_PLAYER), 50.0f);
    }

    // The owner's own rush at the host's price goes through.
    int32_t valid = 1;
    const float price = m_ClientCity->GetRushCost(&valid);
    // A fresh log, so the count of 0 errors covers this accepted request alone.
    CTestLog log;
    client.PostTo(m_ClientCity->GetListenerId(),
                  CEvent(CEventData_RushProduction::EVENT_NAME, new CEventData_RushProduction(price)));
    RunHost();
    EXPECT_EQ(log.Count("ERROR: "), 0u);
    EXPECT_EQ(m_ClientCity->GetTrainingQueueLength(), 0);
    EXPECT_FLOAT_EQ(Gold(CLIENT_PLAYER), clientGold - price);
}

// A unit whose design needs a building may be trained where the owner
// could build (or queue, once the city grows) an improvement of that special
// kind, and not where no improvement is of the kind.
using CityTrainingBuildingTest = CityImprovementWorld;

TEST_F(CityTrainingBuildingTest, AMissingBuildingTheCityCouldQueueDoesNotRefuseTraining)
{
    // Three situations are set up: the Farm is a Forge the city can build now, the Hall is a
    // Smithy that waits for city level 5, and no improvement is a Mill.
    Type("Farm")->SetField("SpecialBuildingType", "Forge");
    Type("Hall")->SetField("SpecialBuildingType", "Smithy");
    Type("Hall")->SetField("ReqCityLevel", "5");
    // "provided" is what CanProvideBuilding returns; "allowed" is whether training is accepted
    // when a building that could be queued counts too. The Smithy is where they differ.
    struct SCase { const char* building; bool provided; bool allowed; };
    const SCase cases[] = {{"Forge", true, true}, {"Smithy", false, true}, {"Mill", false, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.building);
        int32_t couldBeQueued = 0;
        EXPECT_EQ(m_City->CanProvideBuilding(c.building, couldBeQueued), c.provided);
        // A design made for this case alone and never registered; its one prerequisite names the
        // building, so nothing else can decide the answer.
        SmartPtr<CUnitType> type(new CUnitType());
        type->SetKeepAlive(0);
        SmartPtr<CPrereqType> prereq(new CPrereqType());
        prereq->SetKeepAlive(0);
        prereq->SetTypeID(CPrereqType::TYPE_ID);
        prereq->SetField("Type", "BuildingRequirement");
        prereq->SetField("Target", "City");
        prereq->SetField("Attribute", c.building);
        type->AddChild(prereq.Get());
        std::string reason;
        // The last argument decides whether a building that could be queued is good enough. With 0
        // it has to stand already, so even the Forge is refused further down.
        EXPECT_EQ(type->CanTrainInCity(m_City, &reason, 1), c.allowed);
        // The reason stays empty when training is allowed and otherwise names the missing
        // building.
        EXPECT_EQ(reason, c.allowed ? "" : c.building);
        EXPECT_FALSE(type->CanTrainInCity(m_City, &reason, 0)) << "without queueing the building is missing";
    }
    int32_t couldBeQueued = 0;
    // A null building name is answered with false.
    EXPECT_FALSE(m_City->CanProvideBuilding(nullptr, couldBeQueued));
}
