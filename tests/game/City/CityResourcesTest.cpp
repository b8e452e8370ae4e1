/*
 * Attaches game modifiers to a live city and checks the resource figures that come out of them. A
 * value read or a call to CalculateResourcesPerTurn gathers the modifiers into one record per
 * resource, and the value is then worked out from that record together with tax, occupation, food
 * needs, resource effects and limits. The fixture supplies player 1, the rule constants in m_Defs
 * and a fresh city, and the tests change these to set up a case. Later tests hold the itemised
 * breakdown against the same value reads, so a rule changed in one place has to be changed in the
 * other.
 */
#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityResourceBreakdown.h"
#include "game/City/CityResourceData.h"
#include "game/City/CityWorldAccess.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Objects/Improvement.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Defs/ScopedResourceTypes.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// The text fields of one modifier definition. An entry that leaves strVal out gets no StrVal field
// at all.
struct SCityResourceModifier
{
    const char* modType;
    const char* attribute;
    float value;
    const char* strVal = "";
};

// Builds a definition field by field and turns it into an instance that is not yet attached to a
// city. A caller can therefore still set its source before the city sees it, as the trophy test
// does.
SmartPtr<COrvaneGameModifierInstance> MakeCityResourceInstance(const SCityResourceModifier& fields)
{
    SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
    modifier->SetField("ModType", fields.modType);
    modifier->SetField("Attribute", fields.attribute);
    // The number travels as text with six decimals, which is enough for the tests' values to come
    // back unchanged.
    modifier->SetField("Value", std::to_string(fields.value).c_str());
    if (fields.strVal[0] != '\0') {
        modifier->SetField("StrVal", fields.strVal);
    }
    SmartPtr<COrvaneGameModifierInstance> instance;
    // Attach takes over the reference the factory hands out, so the instance goes when its last
    // SmartPtr does.
    instance.Attach(CreateGameModifierInstance(modifier.Get()));
    return instance;
}

// A city of player 1 in the program's world, with the rule constants.
class CityResourcesTest : public CityWorldTest
{
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the player used below belongs to its world.
        CityWorldTest::SetUp();
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        // No tax unrest unless a test sets a rate.
        Player(1).SetTaxRate(nullptr);
        NewCity();
    }
    void TearDown() override
    {
        // Teardown runs against the order of setup: instances, then the city they were applied to,
        // then the hubs, then the constants, and the world last.
        m_Instances.clear();
        city = SmartPtr<CCity>();
        m_Hubs.clear();
        // Googletest runs TearDown even after a fatal failure in SetUp, so the constants may be
        // null here.
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        CityWorldTest::TearDown();
    }

    // A fresh city of player 1 on its own hub becomes the city under test.
    void NewCity()
    {
        // Tests with a table call this once per row. Dropping the instances and replacing the city
        // keeps one row's modifiers out of the next.
        m_Instances.clear();
        SmartPtr<CTestHub> hub(new CTestHub());
        hub->SetOwner(1);
        hub->SetName("Emberfall");
        hub->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        city = SmartPtr<CCity>(new CCity(5));
        city->SetCityHub(hub.Get());
        city->SetCityName("Emberfall");
        // Hubs pile up here until TearDown, so the hub of a replaced city is still alive while
        // that city is released.
        m_Hubs.push_back(hub);
    }

    // Each instance is applied to the city and kept by the test.
    void Add(std::initializer_list<SCityResourceModifier> list)
    {
        for (const SCityResourceModifier& fields : list) {
            // The list owns the instance before the city gets the bare pointer. When the vector
            // grows it moves only the SmartPtrs, so the pointer given to the city stays valid.
            m_Instances.push_back(MakeCityResourceInstance(fields));
            city->AddModifierInstance(m_Instances.back().Get());
        }
    }

    // Finds a record the test relies on. A missing one fails the test, and the shared empty record
    // is returned so that the caller's next access does not go through null. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    CityResourceData& Record(const char* name)
    {
        CityResourceData* record = city->FindResourceData(name);
        EXPECT_NE(record, nullptr) << name;
        static CityResourceData none;
        return record != nullptr ? *record : none;
    }

    // Holds the reference that CreateGlobalDefs returned; TearDown releases it by hand.
    COrvaneDefs* m_Defs = nullptr;
    std::vector<SmartPtr<CTestHub>> m_Hubs;
    SmartPtr<CCity> city;
    std::vector<SmartPtr<COrvaneGameModifierInstance>> m_Instances;
};
} // namespace

TEST_F(CityResourcesTest, GathersEachModifierKindIntoItsRecord)
{
    struct SCase
    {
        const char* name;
        std::vector<SCityResourceModifier> modifiers;
        // The multiplier and the usage are kept as distances from 1, so a modifier of 1.5 is
        // recorded as 0.5 and one of 0.5 as -0.5. Two multipliers of 1.5 and 1.2 therefore give
        // 0.5 + 0.2 = 0.7, not their product.
        float base, upkeep, multiplier, usage, cap;
    };
    const std::vector<SCase> cases = {
        {"resource", {{"Resource", "Materials", 3.0f}}, 3.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {"negative resource is upkeep", {{"Resource", "Materials", -2.0f}}, 0.0f, -2.0f, 0.0f, 0.0f, 0.0f},
        {"multipliers add their parts",
         {{"ResourceMultiplier", "Materials", 1.5f}, {"ResourceMultiplier", "Materials", 1.2f}},
         0.0f, 0.0f, 0.7f, 0.0f, 0.0f},
        {"usage multiplier", {{"UsageMultiplier", "Materials", 0.5f}}, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f},
        {"storage", {{"ResourceStorage", "Materials", 100.0f}}, 0.0f, 0.0f, 0.0f, 0.0f, 100.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewCity();
        for (const SCityResourceModifier& fields : c.modifiers) {
            Add({fields});
        }
        // The result is not needed; the read makes the city gather its modifiers. Without it the
        // record below would be looked at before its figures are up to date.
        city->GetResourceValue("Materials", nullptr);
        const CityResourceData& record = Record("Materials");
        EXPECT_FLOAT_EQ(record.GetBase(), c.base);
        EXPECT_FLOAT_EQ(record.GetUpkeep(), c.upkeep);
        EXPECT_NEAR(record.GetMultiplier(), c.multiplier, 1e-6);
        EXPECT_FLOAT_EQ(record.GetUsageMultiplier(), c.usage);
        EXPECT_FLOAT_EQ(record.GetCap(), c.cap);
    }
}

// An ability of 50 raises the trophy's yield by half: 4 x 1.5 = 6.
TEST_F(CityResourcesTest, TrophyCountsByTheOwnersTrophyAbility)
{
    CScopedAbilityTypes abilities{"A_Trophy_Materials"};
    Player(1).AdjustAbility("A_Trophy_Materials", 50.0f);
    SmartPtr<COrvaneGameModifierInstance> trophy = MakeCityResourceInstance({"Resource", "Materials", 4.0f});
    // The source type and name mark the instance as a trophy and must be set before the city gets
    // it, which is why it is not made through Add.
    trophy->SetSourceType(17);
    trophy->SetSourceName("Trophy");
    city->AddModifierInstance(trophy.Get());
    city->GetResourceValue("Materials", nullptr);
    EXPECT_FLOAT_EQ(Record("Materials").GetBase(), 6.0f);
    // The fixture's list does not hold this instance, so the test takes it off the city itself
    // before the local pointer goes.
    city->RemoveModifierInstance(trophy.Get());
}

TEST_F(CityResourcesTest, OnlyRecordsMarkedPendingAreGatheredAgain)
{
    Add({{"Resource", "Materials", 3.0f}, {"Resource", "Research", 2.0f}});
    // Ties Materials, and not Research, to the city's level; the notification below relies on that
    // difference.
    city->AddPropertiesAffectingResource("Materials", {"CityLevel"}, 0);
    EXPECT_FLOAT_EQ(city->GetResourceValue("Materials", nullptr), 3.0f);

    // Nothing changed: a read does not gather again, so a figure set by hand
    // stays until its record is marked.
    Record("Materials").AddToBase(100.0f);
    Record("Research").AddToBase(100.0f);
    // 3 gathered before plus the 100 set by hand.
    EXPECT_FLOAT_EQ(city->GetResourceValue("Materials", nullptr), 103.0f);

    // Marks only the records that list this name. Materials is gathered afresh and loses the added
    // 100, while Research keeps it and stays at 102.
    city->NotifyValueChanged("CityLevel");
    EXPECT_FLOAT_EQ(city->GetResourceValue("Materials", nullptr), 3.0f);
    EXPECT_FLOAT_EQ(Record("Research").GetBase(), 102.0f) << "not affected by the city's level";
    city->NotifyValueChanged("NoSuchValue");
    // The recount with 1 takes in Research too, although nothing it depends on has changed, and so
    // brings it back to its modifier's 2.
    city->CalculateResourcesPerTurn(1);
    EXPECT_FLOAT_EQ(Record("Research").GetBase(), 2.0f);
}

TEST_F(CityResourcesTest, StoresAreTakenNoFurtherThanTheyReach)
{
    city->AdjustStoredResource("Materials", 4.0f);
    // The return value is what was really taken: 4 of the 10 asked for. A negative request takes
    // nothing and does not add to the store.
    EXPECT_FLOAT_EQ(city->TakeStoredResource("Materials", 10.0f), 4.0f);
    EXPECT_FLOAT_EQ(city->GetStoredResourceOfType("Materials"), 0.0f);
    EXPECT_FLOAT_EQ(city->TakeStoredResource("Materials", -3.0f), 0.0f);

    city->SetResourceValue("Materials", 120.0f);   // adds
    // Raising the cap from nothing to 100 trims the 120 already in store at once, without waiting
    // for the next adjustment.
    city->AdjustResourceCap("Materials", 100.0f);
    EXPECT_FLOAT_EQ(city->GetStoredResourceOfType("Materials"), 100.0f);
    city->SetResourceCapsDisabled(1);
    // With the caps disabled the same store climbs past its cap: 100 + 50 = 150.
    city->AdjustStoredResource("Materials", 50.0f);
    EXPECT_FLOAT_EQ(city->GetStoredResourceOfType("Materials"), 150.0f);
    city->SetResourceValue("Harbour", 5.0f);
    // Setting a value for a name that is no resource type must not leave a record behind.
    EXPECT_EQ(city->FindResourceData("Harbour"), nullptr);

    city->AddToTroopReserve(6);
    city->TakeFromTroopReserve(4);
    EXPECT_EQ(city->GetTroopReserve(), 2u);
    // Taking 9 from the remaining 2 stops at 0 and must not wrap the unsigned count round.
    city->TakeFromTroopReserve(9);
    EXPECT_EQ(city->GetTroopReserve(), 0u);
}

TEST_F(CityResourcesTest, TurnResourcesGoToTheTreasuryOrTheCitysStores)
{
    // The siege moves only the gold. Materials end up in the city's own store in both rows.
    struct SCase { const char* name; bool siege; float ownerGold; float cityGold; float cityMaterials; };
    const SCase cases[] = {
        {"at peace", false, 5.0f, 0.0f, 3.0f},
        {"besieged keeps its gold", true, 0.0f, 5.0f, 3.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewCity();
        Add({{"Resource", "Gold", 5.0f}, {"Resource", "Materials", 3.0f}, {"Resource", "Unrest", 2.0f}});
        city->SetUnderSiege(c.siege ? 1 : 0);
        // The player outlives the rows and keeps the gold of the first, so only the difference
        // tells what this city paid in.
        const float goldBefore = Player(1).GetGold();
        city->ApplyTurnResources();
        EXPECT_FLOAT_EQ(Player(1).GetGold() - goldBefore, c.ownerGold);
        EXPECT_FLOAT_EQ(city->GetStoredResourceOfType("Gold"), c.cityGold);
        EXPECT_FLOAT_EQ(city->GetStoredResourceOfType("Materials"), c.cityMaterials);
        EXPECT_FLOAT_EQ(city->GetStoredResourceOfType("Unrest"), 0.0f) << "a rate, not a stock";
    }
}

TEST_F(CityResourcesTest, OccupationAddsUnrestThatFadesToItsFloor)
{
    m_Defs->OccupationInitialUnrest = 50.0f;
    m_Defs->OccupationTurnsBeforeReduction = 5;
    m_Defs->OccupationMinimumUnrest = 10.0f;
    city->SetCapital(1);   // no penalty for a zone of control apart
    // With the delay at 5, nothing fades up to 4 turns; after 9 turns 5 points are off, 50 - 5 =
    // 45. After 100 turns the floor of 10 holds. A delay of -1 fades from the start, 50 - 3 = 47,
    // and a turn count of -1 gives no unrest at all.
    struct SCase { int32_t turnsOccupied; int32_t turnsBeforeReduction; float unrest; };
    const SCase cases[] = {
        {-1, 5, 0.0f}, {0, 5, 50.0f}, {4, 5, 50.0f}, {9, 5, 45.0f}, {100, 5, 10.0f}, {3, -1, 47.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.turnsOccupied) + " turns, reduction after " +
                     std::to_string(c.turnsBeforeReduction));
        m_Defs->OccupationTurnsBeforeReduction = c.turnsBeforeReduction;
        city->SetTurnsOccupied(c.turnsOccupied);
        EXPECT_FLOAT_EQ(city->GetOccupationUnrest(), c.unrest);
        // With no tax rate and no penalty for distance, the city's whole unrest is the
        // occupation's share, so both reads must agree.
        EXPECT_FLOAT_EQ(city->GetResourceValue("Unrest", nullptr), c.unrest);
    }
}

TEST_F(CityResourcesTest, UnrestStaysWithinNoneAndAHundred)
{
    struct SCase { float contribution; bool capital; float unrest; };
    m_Defs->NonZOCContiguousCityUnrestPenalty = 5;
    // The sum is held between 0 and 100. The last two rows differ only in the capital flag: the
    // same 20 becomes 25 once the penalty of 5 applies.
    const SCase cases[] = {{200.0f, true, 100.0f}, {-50.0f, true, 0.0f}, {20.0f, true, 20.0f}, {20.0f, false, 25.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.contribution) + (c.capital ? " capital" : ""));
        NewCity();
        city->SetCapital(c.capital ? 1 : 0);
        Add({{"Resource", "Unrest", c.contribution}});
        EXPECT_FLOAT_EQ(city->GetResourceValue("Unrest", nullptr), c.unrest);
        // The lookup by name, here in lower case, must give the same limited figure. The -1.0
        // passed in lies outside the range, so it could not be mistaken for a real unrest.
        EXPECT_DOUBLE_EQ(city->GetFloatValue("unrest", -1.0), c.unrest);
    }

    // A rate of the caller's, or else the owner's, adds its unrest.
    SmartPtr<CTaxRateDef> high;
    high.Attach(FindTaxRateDefByName("TaxRate_High"));
    ASSERT_NE(high.Get(), nullptr);
    // The city is still that of the last row, 20 + 5 without a capital. The rate passed in adds 15
    // for this read only, and the next read is back at 25.
    EXPECT_FLOAT_EQ(city->GetResourceValue("Unrest", high.Get()), 25.0f + 15.0f);
    EXPECT_FLOAT_EQ(city->GetResourceValue("Unrest", nullptr), 25.0f);
    // Once the owner has the rate, a null argument falls back on it. SetUp clears the owner's rate
    // so that other tests are free of this share.
    Player(1).SetTaxRate(high.Get());
    EXPECT_FLOAT_EQ(city->GetResourceValue("Unrest", nullptr), 25.0f + 15.0f);
}

TEST_F(CityResourcesTest, HarvestMultipliersAndEffectsScaleTheHarvest)
{
    // The effects below take input times scale as a percentage. With 50 and 1 that is 50 percent,
    // so both the harvest taken away and the penalty turn 10 into 5.
    ReadXml(MakeResourceTypesXml({"TestInput", "TestScale"}, "<Stored>false</Stored>"));
    ReadXml("<CityDefs>"
            "<CityResourceEffectDef InternalName=\"Effect_TakeAway\"><InputResource>TestInput</InputResource>"
            "<OutputResource>Materials</OutputResource><ResourceForMultiplierOnInput>TestScale"
            "</ResourceForMultiplierOnInput><EffectType>TotalTakeAwayHarvestAsPercentage</EffectType>"
            "</CityResourceEffectDef>"
            "<CityResourceEffectDef InternalName=\"Effect_Penalty\"><InputResource>TestInput</InputResource>"
            "<OutputResource>Research</OutputResource><ResourceForMultiplierOnInput>TestScale"
            "</ResourceForMultiplierOnInput><EffectType>TotalPenaltyAsPercentage</EffectType>"
            "</CityResourceEffectDef></CityDefs>");
    Add({{"Resource", "Materials", 10.0f}, {"Resource", "Research", 10.0f}, {"Resource", "Mana", 10.0f},
         {"Resource", "TestInput", 50.0f}, {"Resource", "TestScale", 1.0f}});
    EXPECT_FLOAT_EQ(city->GetResourceValue("Materials", nullptr), 5.0f) << "half taken away";
    EXPECT_FLOAT_EQ(city->GetResourceValue("Research", nullptr), 5.0f) << "a penalty of half";

    Add({{"City", "TotalHarvestMultiplier", 1.25f, "Mana"}});
    EXPECT_FLOAT_EQ(city->GetResourceValue("Mana", nullptr), 12.5f);
    // The resource name is matched without regard to case, so both modifiers act on Mana. They
    // give 10 x (1.25 + 1.25) = 25; multiplied together they would give only 15.625.
    Add({{"City", "TotalHarvestMultiplier", 1.25f, "mana"}});
    EXPECT_FLOAT_EQ(city->GetResourceValue("Mana", nullptr), 25.0f) << "the factors add: 2.5";
    EXPECT_FLOAT_EQ(city->GetResourceValue("Materials", nullptr), 5.0f) << "another resource's factor";
}

// A shared resource travels along the trade routes: gathering one again
// drops the routes whose partner lost its hub; other resources leave them.
TEST_F(CityResourcesTest, GatheringASharedResourceDropsRoutesToCitiesWithoutAHub)
{
    ReadXml(MakeResourceTypesXml({"TestShared"}, "<Shared>true</Shared>"));
    ReadXml(MakeResourceTypesXml({"TestLocal"}, "<Shared>false</Shared>"));
    SmartPtr<CTestHub> partnerHub(new CTestHub());
    partnerHub->SetOwner(2);
    partnerHub->SetTilePosition(9, 9, 0.0f, 0.0f, false);
    SmartPtr<CCity> partner(new CCity(6));
    partner->SetCityHub(partnerHub.Get());
    partner->SetCityName("Ashford");
    city->CreateTradeRoute(partner.Get(), nullptr);
    ASSERT_EQ(city->GetTradeRouteCount(), 1);

    Add({{"Resource", "TestShared", 1.0f}});
    // With 0 only records waiting for a recount are gathered. TestShared has just had a modifier
    // added, so the routes are looked at here and the living partner's route is kept.
    city->CalculateResourcesPerTurn(0);
    EXPECT_EQ(city->GetTradeRouteCount(), 1) << "the partner still stands";
    // The loss of the hub alone does not end the route. It stays until a shared resource is next
    // gathered.
    partnerHub->SetDestroyed(true, false);
    Add({{"Resource", "TestLocal", 1.0f}});
    // TestShared already has a record but is not due again. A full recount with 1 would gather it
    // as well and spoil the check that a local resource leaves the routes alone.
    city->CalculateResourcesPerTurn(0);
    EXPECT_EQ(city->GetTradeRouteCount(), 1) << "nothing shared was gathered";
    Add({{"Resource", "TestShared", 2.0f}});
    city->CalculateResourcesPerTurn(0);
    EXPECT_EQ(city->GetTradeRouteCount(), 0);
}

// Two effects form a loop, each using the other's output as its input. The value being worked out
// counts as 0 when the loop comes back to it, which ends the recursion.
TEST_F(CityResourcesTest, ResourceEffectsFeedingEachOtherCountZeroInsideTheCircle)
{
    ReadXml(MakeResourceTypesXml({"TestA", "TestB", "TestScale"}, "<Stored>false</Stored>"));
    ReadXml("<CityDefs>"
            "<CityResourceEffectDef InternalName=\"Effect_AB\"><InputResource>TestA</InputResource>"
            "<OutputResource>TestB</OutputResource><ResourceForMultiplierOnInput>TestScale"
            "</ResourceForMultiplierOnInput><EffectType>Harvest</EffectType></CityResourceEffectDef>"
            "<CityResourceEffectDef InternalName=\"Effect_BA\"><InputResource>TestB</InputResource>"
            "<OutputResource>TestA</OutputResource><ResourceForMultiplierOnInput>TestScale"
            "</ResourceForMultiplierOnInput><EffectType>Harvest</EffectType></CityResourceEffectDef></CityDefs>");
    Add({{"Resource", "TestA", 3.0f}, {"Resource", "TestB", 4.0f}, {"Resource", "TestScale", 2.0f}});
    // The log is opened before the first read, since that is the one that reports the loop.
    CTestLog log;
    // A = 3 + 2 x B, where B = 4 + 2 x (A inside its own value: 0).
    EXPECT_FLOAT_EQ(city->GetResourceValue("TestA", nullptr), 3.0f + 2.0f * 4.0f);
    // Starting from the other end cuts the loop at TestB instead, so the result is 4 + 2 x 3 = 10.
    EXPECT_FLOAT_EQ(city->GetResourceValue("TestB", nullptr), 4.0f + 2.0f * 3.0f);
    // A repeated read meets the same loop but must not report it again, or the log would fill up
    // with each read.
    city->GetResourceValue("TestA", nullptr);
    EXPECT_EQ(log.Count("ERROR: city resource effects feed TestA back into itself"), 1u);
}

TEST_F(CityResourcesTest, FoodSupportsThePopulationItsHarvestAndOtherUpkeepLeave)
{
    m_Defs->FoodReqPerCityPopulation = 2.0f;
    // Three people at 2 food each need 6, which is the figure the checks below build on.
    city->NewCityResourceData("Population", 3.0f);
    Add({{"Resource", "Food", 16.0f}, {"Resource", "Food", -4.0f}, {"Resource", "Gold", -3.0f}});
    EXPECT_FLOAT_EQ(city->GetFoodRequired(), 6.0f);
    // The population's 6 joins the modifier's -4 as upkeep, and the 16 harvested less these 10
    // leave a value of 6.
    EXPECT_FLOAT_EQ(city->GetResourceUpkeep("Food", 0), -10.0f);
    EXPECT_FLOAT_EQ(city->GetResourceValue("Food", nullptr), 6.0f);
    // (16 - 4) / 2; the other upkeep is a cost, not more food.
    EXPECT_EQ(city->GetFoodSupportedPopulation(), 6);
    EXPECT_FLOAT_EQ(city->GetGoldUpkeep(), -3.0f);
    EXPECT_FALSE(city->IsStarving());

    // Starving: the prestige reads 0 and the population gains none from it.
    Add({{"Resource", "Food", -20.0f}, {"Resource", "Prestige", 4.0f}});
    // The extra -20 takes food to 16 - 4 - 20 - 6 = -14.
    EXPECT_TRUE(city->IsStarving());
    EXPECT_FLOAT_EQ(city->GetPrestige(), 0.0f);
    m_Defs->FoodReqPerCityPopulation = 0.0f;
    // With no food needed per head there is nothing to divide by, and -1 is returned in place of a
    // count.
    EXPECT_EQ(city->GetFoodSupportedPopulation(), -1);
}

TEST_F(CityResourcesTest, TheHubsYieldsReachItsRecords)
{
    // Writes one per-turn modifier of an improvement type as XML.
    auto modifier = [](const char* modType, const char* attribute, const char* value) {
        return std::string("<GameModifier><ModType>") + modType + "</ModType><Attribute>" + attribute +
               "</Attribute><Value>" + value + "</Value><PerTurn>1</PerTurn></GameModifier>";
    };
    ReadXml("<ImprovementTypes><ImprovementType InternalName=\"TestHall\"><LaborToBuild>5</LaborToBuild>" +
            modifier("Resource", "Food", "3") + modifier("Resource", "Gold", "-1") +
            modifier("ResourceMultiplier", "Food", "1.5") + modifier("UsageMultiplier", "Gold", "0.25") +
            modifier("ResourceStorage", "Food", "20") + "</ImprovementType></ImprovementTypes>");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("TestHall"));
    ASSERT_NE(type.Get(), nullptr);
    SmartPtr<CImprovement> hall(new CImprovement(type.Get()));
    hall->SetKeepAlive(0);
    hall->SetOwner(1);
    hall->SetTilePosition(9, 9, 0.0f, 0.0f, false);
    // The hall has to be finished before it serves as the hub, because an improvement that is
    // still waiting to be built yields nothing.
    ASSERT_EQ(hall->OnConstructionComplete(1, 0), 1);
    // The fixture's city stands on a plain test hub. This test needs a real improvement as the
    // hub, so it makes its own city.
    SmartPtr<CCity> hallCity(new CCity(8));
    hallCity->SetCityHub(hall.Get());
    // Improvements add to the records there are; "Gold" is one from the start.
    hallCity->MarkResourceDirty("Food");
    hallCity->CalculateResourcesPerTurn(1);

    const CityResourceData* food = hallCity->FindResourceData("Food");
    const CityResourceData* gold = hallCity->FindResourceData("Gold");
    ASSERT_NE(food, nullptr);
    ASSERT_NE(gold, nullptr);
    EXPECT_FLOAT_EQ(food->GetBase(), 3.0f);
    EXPECT_FLOAT_EQ(food->GetMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(food->GetCap(), 20.0f);
    EXPECT_FLOAT_EQ(gold->GetUpkeep(), -1.0f);
    // An improvement's usage figure is recorded as it stands, whereas a modifier attached to the
    // city is recorded as its distance from 1. The gold upkeep is therefore -1 x (1 + 0.25) =
    // -1.25.
    EXPECT_FLOAT_EQ(gold->GetUsageMultiplier(), 0.25f);
    EXPECT_FLOAT_EQ(hallCity->GetGoldUpkeep(), -1.25f);
    SmartPtr<CImprovementType> hubType;
    hubType.Attach(hallCity->GetHubImprovementType());
    EXPECT_EQ(hubType.Get(), type.Get());
    // TearDown knows nothing of this second city, so the test removes it itself.
    hallCity->RemoveFromGame();
}

// An improvement waiting in the production queue costs the city its
// per-turn construction costs; what it yields once built does not count yet.
TEST_F(CityResourcesTest, AQueuedImprovementCostsItsPerTurnConstruction)
{
    ReadXml("<ImprovementTypes><ImprovementType InternalName=\"TestWorks\"><LaborToBuild>5</LaborToBuild>"
            "<GameModifier><ModType>ConstructionResourceCost</ModType><Attribute>Gold</Attribute>"
            "<Value>-2</Value><PerTurn>1</PerTurn></GameModifier>"
            "<GameModifier><ModType>Resource</ModType><Attribute>Food</Attribute><Value>3</Value>"
            "<PerTurn>1</PerTurn></GameModifier></ImprovementType></ImprovementTypes>");
    ASSERT_NE(FinishLoadingAllDefinitions(), 0);
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("TestWorks"));
    ASSERT_NE(type.Get(), nullptr);
    // Gives Food a record, so that the last check can find one and show that it stayed at 0.
    city->MarkResourceDirty("Food");
    city->CalculateResourcesPerTurn(1);
    // The starting point: without it, the -2 found later could not be put down to the queue.
    EXPECT_FLOAT_EQ(Record("Gold").GetUpkeep(), 0.0f);

    CImprovement* works = new CImprovement(type.Get());
    works->SetKeepAlive(0);
    works->SetOwner(1);
    works->AddRef();   // the queue's
    city->GetBuildingManager()->AddQueuedImprovement(works, 0);
    city->CalculateResourcesPerTurn(1);
    // The construction cost arrives as upkeep of the city, while the same type's 3 food per turn
    // is left out.
    EXPECT_FLOAT_EQ(Record("Gold").GetUpkeep(), -2.0f);
    EXPECT_FLOAT_EQ(Record("Food").GetBase(), 0.0f) << "not built yet";
    city->GetBuildingManager()->RemoveQueuedImprovement(works);
}

namespace
{
// The resource type of that name, borrowed from the loaded definitions.
const CResourceType* BreakdownType(const char* name)
{
    const CResourceType* type = PeekCityResourceType(name);
    EXPECT_NE(type, nullptr) << name;
    return type;
}

// Returns the first line with this key, or null. The pointer leads into the caller's vector and is
// good only until that vector is cleared or grows.
const SCityResourceLine* FindBreakdownLine(const std::vector<SCityResourceLine>& lines, const char* key)
{
    for (const SCityResourceLine& line : lines) {
        if (line.key == key) {
            return &line;
        }
    }
    return nullptr;
}
} // namespace

TEST_F(CityResourcesTest, BreakdownsTotalWhatTheCitysValuesSay)
{
    m_Defs->FoodReqPerCityPopulation = 2.0f;
    m_Defs->NonZOCContiguousCityUnrestPenalty = 5;
    ReadXml(MakeResourceTypesXml({"TestInput", "TestScale"}, "<Stored>false</Stored>"));
    ReadXml("<CityDefs><CityResourceEffectDef InternalName=\"Effect_Penalty\"><InputResource>TestInput"
            "</InputResource><OutputResource>Research</OutputResource><ResourceForMultiplierOnInput>TestScale"
            "</ResourceForMultiplierOnInput><EffectType>TotalPenaltyAsPercentage</EffectType>"
            "</CityResourceEffectDef></CityDefs>");
    struct SCase
    {
        // Worked totals: 25 x 1 percent off 8 leaves 6; 20 unrest plus 5 for the distance is 25;
        // 125 plus 5 is 130 and is cut to 100.
        const char* name;
        std::vector<SCityResourceModifier> modifiers;
        const char* resource;
        float total;
    };
    const std::vector<SCase> cases = {
        {"harvest, upkeep and both multipliers",
         {{"Resource", "Materials", 6.0f}, {"Resource", "Materials", -2.0f},
          {"ResourceMultiplier", "Materials", 1.5f}, {"UsageMultiplier", "Materials", 1.5f}},
         "Materials", 6.0f * 1.5f - 2.0f * 1.5f},
        {"food less the population's needs", {{"Resource", "Food", 16.0f}}, "Food", 16.0f - 6.0f},
        {"a penalty of a quarter",
         {{"Resource", "Research", 8.0f}, {"Resource", "TestInput", 25.0f}, {"Resource", "TestScale", 1.0f}},
         "Research", 6.0f},
        {"unrest of the city's distance", {{"Resource", "Unrest", 20.0f}}, "Unrest", 25.0f},
        {"unrest capped at a hundred", {{"Resource", "Unrest", 125.0f}}, "Unrest", 100.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        NewCity();
        // Each row has a new city, so the population that eats 3 x 2 = 6 food must be put in
        // again.
        city->NewCityResourceData("Population", 3.0f);
        for (const SCityResourceModifier& fields : c.modifiers) {
            Add({fields});
        }
        const CResourceType* type = BreakdownType(c.resource);
        std::vector<SCityResourceLine> lines;
        const float total = CalcCityResourceBreakdown(city.Get(), type, &lines, nullptr);
        EXPECT_NEAR(total, c.total, 1e-4);
        // The breakdown adds up its own lines, so this comparison is what notices when it drifts
        // away from the city's own calculation.
        EXPECT_NEAR(total, city->GetResourceValue(c.resource, nullptr), 1e-4);
        // The list is optional, and leaving it out must not change the sum.
        EXPECT_FLOAT_EQ(CalcCityResourceBreakdown(city.Get(), type, nullptr, nullptr), total) << "without a list";
        EXPECT_FALSE(lines.empty());
    }
    // A missing city or resource type gives 0.
    EXPECT_EQ(CalcCityResourceBreakdown(nullptr, BreakdownType("Gold"), nullptr, nullptr), 0.0f);
    EXPECT_EQ(CalcCityResourceBreakdown(city.Get(), nullptr, nullptr, nullptr), 0.0f);
}

TEST_F(CityResourcesTest, BreakdownLinesShowEachContribution)
{
    m_Defs->FoodReqPerCityPopulation = 2.0f;
    ReadXml(MakeResourceTypesXml({"TestInput", "TestScale"}, "<Stored>false</Stored>"));
    ReadXml("<CityDefs><CityResourceEffectDef InternalName=\"Effect_Penalty\"><InputResource>TestInput"
            "</InputResource><OutputResource>Research</OutputResource><ResourceForMultiplierOnInput>TestScale"
            "</ResourceForMultiplierOnInput><EffectType>TotalPenaltyAsPercentage</EffectType>"
            "</CityResourceEffectDef></CityDefs>");
    city->SetCapital(1);
    city->NewCityResourceData("Population", 3.0f);
    Add({{"Resource", "Research", 8.0f}, {"ResourceMultiplier", "Research", 1.5f},
         {"Resource", "TestInput", 25.0f}, {"Resource", "TestScale", 1.0f}});
    std::vector<SCityResourceLine> lines;
    // (8 x 1.5) x 0.75.
    EXPECT_FLOAT_EQ(CalcCityResourceBreakdown(city.Get(), BreakdownType("Research"), &lines, nullptr), 9.0f);
    // The two lines are found by what they carry, not by position: a factor other than 1 marks the
    // penalty, a positive share other than 0 the multiplier.
    const SCityResourceLine* penalty = nullptr;
    const SCityResourceLine* boost = nullptr;
    for (const SCityResourceLine& line : lines) {
        penalty = line.factor != 1.0f ? &line : penalty;
        boost = line.positiveShare != 0.0f ? &line : boost;
    }
    ASSERT_NE(penalty, nullptr);
    EXPECT_NE(penalty->label.find("(-25%)"), std::string::npos) << penalty->label;
    // The penalty works on 8 x 1.5 = 12 and so shows -3. With the base of 8 and the multiplier's
    // 4, the lines add up to 8 + 4 - 3 = 9.
    EXPECT_FLOAT_EQ(penalty->value, -0.25f * 12.0f) << "a quarter of the boosted side";
    ASSERT_NE(boost, nullptr);
    EXPECT_FLOAT_EQ(boost->value, 0.5f * 8.0f) << "its share of the positive base";

    // Starving: the growth lines still show, the total is 0 and the first
    // line says why.
    Add({{"Resource", "Food", -20.0f}, {"Resource", "Prestige", 4.0f}});
    // The 20 upkeep and the population's 6 meet no harvest. The checks below mean nothing unless
    // this holds, so the test stops here if it does not.
    ASSERT_TRUE(city->IsStarving());
    // The vector is reused, and clearing it keeps the Research lines out of the checks on order
    // and count.
    lines.clear();
    EXPECT_FLOAT_EQ(CalcCityResourceBreakdown(city.Get(), BreakdownType("Prestige"), &lines, nullptr), 0.0f);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front().key, "GrowthFoodCap");

    lines.clear();
    CalcCityResourceBreakdown(city.Get(), BreakdownType("Food"), &lines, nullptr);
    const SCityResourceLine* usage = FindBreakdownLine(lines, "PopulationUsage");
    ASSERT_NE(usage, nullptr);
    // The needs of the population, 3 x 2, are listed as a negative amount.
    EXPECT_FLOAT_EQ(usage->negativeValue, -6.0f);

    // A new city leaves the capital flag, the population and the starvation behind.
    NewCity();
    Add({{"Resource", "Unrest", 130.0f}});
    lines.clear();
    EXPECT_FLOAT_EQ(CalcCityResourceBreakdown(city.Get(), BreakdownType("Unrest"), &lines, nullptr), 100.0f);
    ASSERT_FALSE(lines.empty());
    // The line for the limit closes the list, after the contributions it cuts down to 100.
    EXPECT_EQ(lines.back().key, "UnrestCap");
}

TEST_F(CityResourcesTest, ResourceNamesAreTheRecordsAndTheEffectOutputs)
{
    ReadXml(MakeResourceTypesXml({"TestInput", "TestScale"}, "<Stored>false</Stored>"));
    ReadXml("<CityDefs><CityResourceEffectDef InternalName=\"Effect_Out\"><InputResource>TestInput"
            "</InputResource><OutputResource>TestScale</OutputResource><ResourceForMultiplierOnInput>TestInput"
            "</ResourceForMultiplierOnInput><EffectType>Harvest</EffectType></CityResourceEffectDef></CityDefs>");
    city->NewCityResourceData("Population", 3.0f);
    std::set<std::string> names;
    city->CollectResourceNames(names);
    EXPECT_EQ(names.count("Population"), 1u);
    EXPECT_EQ(names.count("TestScale"), 1u);
    // Population is listed for its record and TestScale as an effect's output without one.
    // TestInput only feeds the effect, which is not enough to be listed.
    EXPECT_EQ(names.count("TestInput"), 0u);
}
