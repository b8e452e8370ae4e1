/*
 * Checks what an improvement gives its owner and city: resource totals for each kind of modifier,
 * yields raised by a hoard, a city or an ability, a growing zone of control, limited units and
 * tile designs that follow the population. The fixture reads its own types from XML and builds a
 * world with one player, who owns what Make returns. Yields and spawning need a completed
 * improvement, so those tests call OnConstructionComplete first. Turns are then run through the
 * single step, through ProcessTurn or through the world's loop over its listed improvements.
 */
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/World/WorldTestSupport.h"
#include "tests/game/Objects/ImprovementTestWorld.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include "game/City/CityResourceData.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Game/ResourceHoard.h"
#include "game/Defs/UnitTypeRegistry.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Improvement types for the yields and the turn work: a granary with one
// modifier of each resource kind, a watch post whose zone grows from 1 to
// 3 every third turn, dens breeding a unit type (one that exists, one that
// does not), and a farm drawn with the sample farm art.
class ImprovementYieldsTest : public CDefinitionsTest
{
protected:
    void SetUp() override
    {
        CDefinitionsTest::SetUp();
        ReadXml(ReadDataFile("ResourceTypes.xml"), "ResourceTypes.xml");
        ReadXml(ReadDataFile("WorldArt.xml"), "WorldArt.xml");
        // These two are read in addition to the authored resource types and differ only in
        // "Production": 2 for one that multiplies, 0 for one that must change nothing.
        ReadXml("<ResourceTypes><ResourceType InternalName='RichOre'><Production>2</Production></ResourceType>"
                "<ResourceType InternalName='PoorOre'><Production>0</Production></ResourceType></ResourceTypes>");
        // Only "TestWolf" is defined. "NoSuchUnit", which the phantom den names below, is left
        // undefined on purpose.
        ReadXml("<UnitTypes><UnitType InternalName='TestWolf'><DisplayName>Wolf</DisplayName>"
                "<SpawnRating>2</SpawnRating></UnitType></UnitTypes>");
        // Modifier returns a std::string, which is what lets the literals around it be joined with
        // plus signs.
        ReadXml("<ImprovementTypes>"
                "<ImprovementType InternalName='Granary'><LaborToBuild>5</LaborToBuild>"
                + Modifier("Resource", "Food", "3", "<PerTurn>1</PerTurn>")
                + Modifier("Resource", "Gold", "-1", "<PerTurn>1</PerTurn>")
                + Modifier("Resource", "Metal", "0", "<PerTurn>1</PerTurn>")
                + Modifier("ResourceMultiplier", "Food", "1.5", "")
                + Modifier("UsageMultiplier", "Gold", "0.25", "")
                + Modifier("ResourceStorage", "Food", "20", "")
                + "</ImprovementType>"
                "<ImprovementType InternalName='WatchPost'><LaborToBuild>5</LaborToBuild>"
                "<ZOCMinRadius>1</ZOCMinRadius><ZOCMaxRadius>3</ZOCMaxRadius>"
                "<ZOCRadiusTurnsBeforeUpdate>2</ZOCRadiusTurnsBeforeUpdate></ImprovementType>"
                "<ImprovementType InternalName='Den'><LaborToBuild>5</LaborToBuild>"
                "<TurnsToProduceResourceOrLimitedUnit>2</TurnsToProduceResourceOrLimitedUnit>"
                + Modifier("Player", "LimitedUnitCap", "2", "<StrVal>TestWolf</StrVal>")
                + "</ImprovementType>"
                "<ImprovementType InternalName='PhantomDen'><LaborToBuild>5</LaborToBuild>"
                + Modifier("Player", "LimitedUnitCap", "2", "<StrVal>NoSuchUnit</StrVal>")
                + "</ImprovementType>"
                "<ImprovementType InternalName='Farmstead'><ArtDef>Art_Farm</ArtDef>"
                "<LaborToBuild>5</LaborToBuild></ImprovementType>"
                "</ImprovementTypes>");
        // The XML is all read before the definitions are finished; the global definitions and the
        // world are created after that.
        FinishLoadingAllDefinitions();
        m_Defs = CreateGlobalDefs();
        ASSERT_NE(m_Defs, nullptr);
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), 0);
    }

    void TearDown() override
    {
        // The world goes before the definitions it was created after.
        DestroyWorldObject();
        // GoogleTest runs TearDown even when an assertion in SetUp has failed, so this can still
        // be null.
        if (m_Defs != nullptr) {
            m_Defs->Release();
        }
        CDefinitionsTest::TearDown();
    }

    // Builds one modifier element. The arguments go in unescaped, and the last one is raw XML
    // placed inside the element, such as a StrVal tag, or empty for none.
    static std::string Modifier(const char* modType, const char* attribute, const char* value, const char* extra)
    {
        return std::string("<GameModifier><ModType>") + modType + "</ModType><Attribute>" + attribute +
               "</Attribute><Value>" + value + "</Value>" + extra + "</GameModifier>";
    }

    // The improvement is owned by player 0 but not listed in the world; a test that relies on the
    // world's own loop has to add it.
    static SmartPtr<CImprovement> Make(const char* typeName)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(typeName));
        CImprovement* improvement = new CImprovement(type.Get());
        improvement->SetKeepAlive(0);
        improvement->SetOwner(0);
        return SmartPtr<CImprovement>(improvement);
    }

    CPlayer& Owner() const { return *m_World->GetPlayer(0); }

    // Holds a reference that TearDown releases, whereas the world below is only borrowed from
    // GetWorld and destroyed through DestroyWorldObject.
    COrvaneDefs* m_Defs = nullptr;
    CWorld* m_World = nullptr;
};
} // namespace

TEST_F(ImprovementYieldsTest, ResourceTotalsCountEachKindByItsRuleAndOnlyCostsWhileUnfinished)
{
    SmartPtr<CImprovement> granary = Make("Granary");
    // Unfinished: none of these is a construction cost.
    EXPECT_FLOAT_EQ(granary->GetHarvestModifierTotal("Food"), 0.0f);
    EXPECT_FLOAT_EQ(granary->GetResourceMultiplierTotal("Food"), 0.0f);
    ASSERT_EQ(granary->OnConstructionComplete(1, 0), 1);

    struct SCase
    {
        const char* resource;
        float harvest;
        float usage;
        float multiplier;
        float usageMultiplier;
        float storage;
    };
    const SCase cases[] = {
        {"Food", 3.0f, 0.0f, 0.5f, 0.0f, 20.0f},   // a multiplier of 1.5 adds 0.5
        {"Gold", 0.0f, -1.0f, 0.0f, 0.25f, 0.0f},  // a negative Resource is a usage
        {"Metal", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},   // a 0 Resource counts as a harvest of 0
        {"Mana", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},    // named by no modifier
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.resource);
        EXPECT_FLOAT_EQ(granary->GetHarvestModifierTotal(c.resource), c.harvest);
        EXPECT_FLOAT_EQ(granary->GetUsageModifierTotal(c.resource), c.usage);
        EXPECT_FLOAT_EQ(granary->GetResourceMultiplierTotal(c.resource), c.multiplier);
        EXPECT_FLOAT_EQ(granary->GetUsageMultiplierTotal(c.resource), c.usageMultiplier);
        EXPECT_FLOAT_EQ(granary->GetResourceStorageBonus(c.resource), c.storage);
    }
    // The yield is the plain harvest of 3. The granary's own Food multiplier is reported in its
    // total but not applied here, or this would be 3 * 1.5 = 4.5. In the same way, the usage
    // multiplier leaves Gold at -1.
    EXPECT_FLOAT_EQ(granary->GetResourceYield("Food", 0), 3.0f);
    EXPECT_FLOAT_EQ(granary->GetResourceYield("Gold", 0), -1.0f);
    granary->SetDestroyed(true, false);
    EXPECT_FLOAT_EQ(granary->GetResourceYield("Food", 0), 0.0f);
}

// The covered hoard's resource multiplies the harvest by its "Production";
// 0 leaves it as it is, and the usage is never multiplied.
TEST_F(ImprovementYieldsTest, ACoveredHoardsProductionMultipliesTheHarvest)
{
    SmartPtr<CImprovement> granary = Make("Granary");
    ASSERT_EQ(granary->OnConstructionComplete(1, 0), 1);
    const struct
    {
        // With a "Production" of 2 the harvest becomes 3 * 2 = 6. With 0 it stays 3, since
        // multiplying by 0 would wipe out the harvest.
        const char* resource;
        float food;
    } cases[] = {{"RichOre", 6.0f}, {"PoorOre", 3.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceTypeTimed(c.resource));
        ASSERT_TRUE(type);
        CResourceHoard* hoard = new CResourceHoard(type.Get(), GAME_OBJECT_KIND_RESOURCE_HOARD);
        hoard->SetKeepAlive(0);
        // The test's own reference keeps the hoard alive until the Release at the end of the
        // round, whatever the granary does with its own.
        hoard->AddRef();
        granary->SetResourceHoard(hoard);
        EXPECT_FLOAT_EQ(granary->GetResourceYield("Food", 0), c.food);
        EXPECT_FLOAT_EQ(granary->GetResourceYield("Gold", 0), -1.0f);
        // Taken off the granary before the last reference goes, so that the granary is not left
        // with a freed hoard.
        granary->SetResourceHoard(nullptr);
        hoard->Release();
    }
    EXPECT_FLOAT_EQ(granary->GetResourceYield("Food", 0), 3.0f);
}

TEST_F(ImprovementYieldsTest, OutpostYieldTakesTheServedCitysBonusElseTheOwnersAbility)
{
    CScopedAbilityTypes abilityTypes{"A_Food"};
    SmartPtr<CImprovement> outpost = Make("Granary");
    outpost->SetIsOutpost(1);
    ASSERT_EQ(outpost->OnConstructionComplete(1, 0), 1);
    CCity* city = new CCity(4);
    m_World->AddCity(city);
    // The city adds half to Food, so the outpost's 3 becomes 3 * 1.5 = 4.5. With 1 as the second
    // argument the yield is asked without that bonus and stays 3.
    city->NewCityResourceData("Food", 0.0f)->AddToMultiplier(0.5f);
    outpost->SetServedCityID(4);
    EXPECT_FLOAT_EQ(outpost->GetResourceYield("Food", 0), 4.5f);
    EXPECT_FLOAT_EQ(outpost->GetResourceYield("Food", 1), 3.0f);

    // Under siege the owner's "A_Food" counts instead; 0 leaves it as is.
    city->SetUnderSiege(1);
    EXPECT_FLOAT_EQ(outpost->GetResourceYield("Food", 0), 3.0f);
    // The ability counts in percent: 50 gives 3 * 1.5 = 4.5 again. The 3 read just before shows
    // that this is no longer the city's bonus.
    Owner().AdjustAbility("A_Food", 50.0f);
    EXPECT_FLOAT_EQ(outpost->GetResourceYield("Food", 0), 4.5f);
}

TEST_F(ImprovementYieldsTest, ZoneOfControlGrowsEveryThirdTurnUpToItsMaximum)
{
    SmartPtr<CImprovement> post = Make("WatchPost");
    ASSERT_EQ(post->OnConstructionComplete(1, 0), 1);
    EXPECT_EQ(post->GetZOCRadius(), 1);
    // The type waits two turns and grows on the third, so the radius becomes 2 after turn 3 and 3
    // after turn 6. Turn 9 would be the next step, but the maximum of 3 holds it. Entry 0 is the
    // radius after turn 1.
    const int32_t expected[] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3};
    for (int32_t turn = 0; turn < int32_t(std::size(expected)); ++turn) {
        post->GrowZoneOfControl();
        EXPECT_EQ(post->GetZOCRadius(), expected[turn]) << "after turn " << turn + 1;
    }
}

TEST_F(ImprovementYieldsTest, ZoneOfControlWaitsForCompletion)
{
    SmartPtr<CImprovement> post = Make("WatchPost");
    // Six turns are enough for two steps of a finished post. The counter staying at 0 shows that
    // the waiting time is not saved up for after completion either.
    for (int32_t turn = 0; turn < 6; ++turn) {
        post->GrowZoneOfControl();
    }
    EXPECT_EQ(post->GetZOCRadius(), 1);
    EXPECT_EQ(post->GetZOCTurnCounter(), 0);
}

TEST_F(ImprovementYieldsTest, LimitedUnitsSpawnAtCompletionThenEveryIntervalUntilTheCap)
{
    SmartPtr<CImprovement> den = Make("Den");
    // Completion does three things that the lines below rely on: it takes the unit type and
    // interval from the type, raises the owner's cap to 2 and fills the first place.
    ASSERT_EQ(den->OnConstructionComplete(1, 0), 1);
    EXPECT_EQ(den->GetLimitedUnitType(), "TestWolf");
    EXPECT_EQ(den->GetLimitedUnitTurnInterval(), 2);
    EXPECT_EQ(Owner().GetLimitedUnitCap("TestWolf"), 2);
    // The first comes at once.
    EXPECT_EQ(Owner().GetLimitedUnitCount("TestWolf"), 1);
    // With an interval of 2 the first call only counts and the second one spawns, which brings the
    // owner to the cap.
    EXPECT_FALSE(den->UpdateLimitedUnitSpawn());
    EXPECT_TRUE(den->UpdateLimitedUnitSpawn());
    EXPECT_EQ(Owner().GetLimitedUnitCount("TestWolf"), 2);
    // At the cap nothing more, and the counter waits.
    for (int32_t turn = 0; turn < 4; ++turn) {
        EXPECT_FALSE(den->UpdateLimitedUnitSpawn());
    }
    EXPECT_EQ(den->GetLimitedUnitTurnCounter(), 0);
    // A unit lost frees a place again.
    Owner().AdjustUnitTypeCount("TestWolf", -1);
    // The counter stood at 0 while the cap was reached, so the lost unit is replaced after a full
    // interval of two calls and not at once.
    EXPECT_FALSE(den->UpdateLimitedUnitSpawn());
    EXPECT_TRUE(den->UpdateLimitedUnitSpawn());
}

TEST_F(ImprovementYieldsTest, TheWorldsEndOfTurnStepRunsEveryLivingImprovement)
{
    SmartPtr<CImprovement> den = Make("Den");
    SmartPtr<CImprovement> razed = Make("Den");
    ASSERT_EQ(den->OnConstructionComplete(1, 0), 1);
    // Destroyed but still listed in the world, so it is the world's step that has to pass it over.
    razed->SetDestroyed(true, false);
    m_World->AddImprovement(den.Get());
    m_World->AddImprovement(razed.Get());
    EXPECT_EQ(den->GetLimitedUnitTurnCounter(), 0);
    m_World->ProcessImprovementTurns();
    EXPECT_EQ(den->GetLimitedUnitTurnCounter(), 1);
    EXPECT_EQ(razed->GetLimitedUnitTurnCounter(), 0);
}

TEST_F(ImprovementYieldsTest, OnlyTheMachineThatDecidesTheGameSpawnsLimitedUnits)
{
    SmartPtr<CImprovement> den = Make("Den");
    ASSERT_EQ(den->OnConstructionComplete(1, 0), 1);
    struct SCase
    {
        // The client comes first because both rounds use the same den: its counter must still be 0
        // before the host's turn moves it to 1.
        bool host;
        int32_t counterAfter;
    } const cases[] = {{false, 0}, {true, 1}};
    CTestGameContext context;
    context.m_GameType = IGameContext::GAME_NETWORKED;
    SetGameContext(&context);
    for (const SCase& c : cases) {
        context.m_Host = c.host;
        den->ProcessTurn();
        EXPECT_EQ(den->GetLimitedUnitTurnCounter(), c.counterAfter) << (c.host ? "host" : "client");
    }
    // The context is a local variable, so it must be withdrawn before the test returns. The loop
    // uses EXPECT_EQ, which does not end the test, so a failed case still gets here.
    SetGameContext(nullptr);
}

TEST_F(ImprovementYieldsTest, ALimitedUnitTypeThatDoesNotExistFillsNoPlaces)
{
    CTestLog log;
    SmartPtr<CImprovement> den = Make("PhantomDen");
    ASSERT_EQ(den->OnConstructionComplete(1, 0), 1);
    // "PhantomDen" sets no interval of its own, so the test does not count on a certain turn: it
    // runs 30 and asks for at least one warning. If failed spawns were counted, they would use up
    // the cap of 2.
    for (int32_t turn = 0; turn < 30; ++turn) {
        den->ProcessTurn();
    }
    EXPECT_EQ(Owner().GetLimitedUnitCount("NoSuchUnit"), 0);
    EXPECT_GE(log.Count("WARNING: CImprovement::UpdateLimitedUnitSpawn: improvement"), 1u);
}

TEST_F(ImprovementYieldsTest, TileStagesFollowTheCitysPopulation)
{
    SmartPtr<CImprovement> farm = Make("Farmstead");
    farm->SetArtStyle("Timber");
    // Without a city the design has no stage suffix, only the art style.
    EXPECT_EQ(farm->GetTileDesign(), "TD_Farm_Timber");
    EXPECT_EQ(farm->GetConstructionTileDesign(), "TD_Farm_Construction");
    CCity* city = new CCity(3);
    m_World->AddCity(city);
    // The city is already in the world under id 3 when the farm is given to it.
    farm->SetOwnerCity(3);
    CityResourceData* population = city->NewCityResourceData("Population", 2.0f);
    ASSERT_NE(population, nullptr);

    // The stage is brought up to date by the turn, so each change of population is followed by a
    // ProcessTurn before the design is read. The farm is never completed here; the stage does not
    // wait for that.
    farm->ProcessTurn();
    EXPECT_EQ(farm->GetTileDesign(), "TD_Farm_Timber_Small");
    // Raises the population from 2 to 5, which is enough to go from the small stage to the large
    // one.
    population->AdjustStored(3.0f);
    farm->ProcessTurn();
    EXPECT_EQ(farm->GetTileDesign(), "TD_Farm_Timber_Large");
    // A new stage also leaves a request to rebuild the tiles.
    EXPECT_TRUE(farm->IsRebuildRequested());
}
