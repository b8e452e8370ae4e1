#include "game/City/City.h"

#include "engine/Core/Hash.h"
#include "game/City/CityTileObject.h"
#include "game/Objects/GameObjectManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Spells/OrvaneGameModifierInstance.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityTestDoubles.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A city with an installed world and, when asked, a hub owned by player 1
// on tile (4, 6).
class CityTest : public ::testing::Test
{
protected:
    CityTest()
    {
        installed.world.players = {1, 2};
        hub->SetOwner(1);
        hub->SetObjectID(40);
        hub->SetName("Emberfall");
        hub->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        hub->markerRecord = true;
        RegisterCityTileObjectFactory();
    }
    // The tile objects the cities made are the object manager's to free.
    ~CityTest() override
    {
        DestroyAllGameObjects();
        ResetGameObjectFactories();
    }

    CTestCityWorld& World() { return installed.world; }

    CInstalledCityWorld installed;
    SmartPtr<CTestHub> hub{new CTestHub()};
};

// Writes a city record as the given format version lays it out, with the
// hub marker and empty lists after the fixed fields; mirrors the saved form
// field by field so that a reader that skips or adds a field is caught.
std::vector<uint8_t> MakeCityRecord(int32_t version)
{
    CSaveArchive archive("city record", version, 1983, 1);
    if (version >= 215 && version <= 218) {
        for (int i = 0; i < 3; ++i) {
            archive.WriteInt32(0);
        }
    }
    archive.WriteString("Old Emberfall");
    archive.WriteFloat(0.5f);    // cost multiplier, dropped on loading
    archive.WriteFloat(0.25f);   // prestige carry
    if (version >= 42) {
        archive.WriteFloat(0.75f);
    }
    if (version >= 226) {
        archive.WriteFloat(12.5f);
    }
    for (int32_t value : {9, 4, 6, 3, 3, 4, 6, 7, 1, 20, 2}) {
        archive.WriteInt32(value);   // id, hub tile, level, box, wall mode, troops, caravans
    }
    if (version >= 124) {
        archive.WriteInt32(15);   // turn founded
        archive.WriteInt32(2);    // founder
    }
    if (version >= 170) {
        archive.WriteInt32(2);   // founding owner
        archive.WriteInt32(5);   // turns occupied
    }
    if (version >= 199) {
        archive.WriteInt32(8);
    }
    for (int32_t value : {0, 1, 1, 0, 1}) {
        archive.WriteInt32(value);   // walls hidden, siege, capital, level-up, wall of fire
    }
    if (version >= 85) {
        archive.WriteInt32(1);   // rushed
    }
    if (version >= 216) {
        archive.WriteInt32(1);   // contiguous
    }
    archive.WriteInt32(CTestHub::RECORD_MARKER);
    archive.WriteInt32(0);   // improvements
    archive.WriteInt32(1);   // named values
    archive.WriteString("Counter");
    archive.WriteFloat(2.5f);
    archive.WriteInt32(0);   // resource records
    if (version >= 18) {
        archive.WriteInt32(1);
        archive.WriteInt32(7);
        archive.WriteInt32(9);
    }
    archive.WriteString("");   // wall set
    archive.WriteInt32(0);     // rally point
    archive.WriteInt32(0);     // modifiers
    archive.WriteInt32(0);     // trade routes
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

struct SLoadResult
{
    int loaded = 0;
    size_t remaining = 0;
};

SLoadResult LoadRecord(CCity& city, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("city record", TEST_ARCHIVE_VERSION, 1983, 0);
    SLoadResult result;
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return result;
    }
    result.loaded = city.Load(&archive);
    result.remaining = archive.GetRemaining();
    return result;
}
} // namespace

TEST_F(CityTest, StartsWithItsConstructedValues)
{
    CCity city(9);
    struct SCase { const char* name; std::function<double()> read; double expected; };
    const SCase cases[] = {
        {"id",                    [&] { return city.GetCityID(); },                      9},
        {"level",                 [&] { return city.GetLevel(); },                       1},
        {"hub tile x",            [&] { return city.GetHubTileX(); },                   -1},
        {"founding owner",        [&] { return city.GetFoundingOwner(); },              -1},
        {"turns occupied",        [&] { return city.GetTurnsOccupied(); },              -1},
        {"previous owner",        [&] { return city.GetPreviousOwner(); },              -1},
        {"founder",               [&] { return city.GetFounderPlayer(); },              -1},
        {"turn founded",          [&] { return city.GetTurnFounded(); },                -1},
        {"wall display mode",     [&] { return city.GetWallDisplayMode(); },             3},
        {"production queue dirty",[&] { return city.IsProductionQueueDirty(); },         1},
        {"cost multiplier",       [&] { return city.GetImprovementCostMultiplier(); },   1},
        {"enchantment multiplier",[&] { return city.GetEnchantmentMaintenanceMultiplier(); }, 1},
        {"buildable tiles",       [&] { return city.GetBuildableTiles(); },              0},
        {"owner without hub",     [&] { return city.GetOwnerPlayerId(); },              -1},
        {"hub object id",         [&] { return city.GetHubObjectId(); },                -1},
        {"item shop multiplier",  [&] { return city.GetItemShopCostMultiplier(); },      1},
        {"duplicate limit",       [&] { return city.GetCitywideDuplicateImpLimit(); },  -1},
        {"stationed count",       [&] { return city.CountStationedObjects(CCity::ANY_OWNER, false); }, 0},
        {"listener id",           [&] { return city.GetListenerId(); },                  0},
        {"queue empty",           [&] { return city.IsProductionQueueEmpty(); },         1},
        {"idle without queue",    [&] { return city.IsIdle(); },                         0},
        {"training multiplier",   [&] { return city.GetTrainingCostMultiplier(); },      1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.read(), c.expected);
    }
    EXPECT_EQ(city.GetName(), nullptr);
    EXPECT_EQ(city.GetHubTypeInternalName(), nullptr);
    EXPECT_EQ(city.GetCityHub(), nullptr);
}

TEST_F(CityTest, MakesStartingRecordsOnlyForExistingResourceTypes)
{
    World().resourceTypes = {"CraftsmanCap", "Gold", "Food", "Unrest"};
    CCity city(1);
    std::vector<std::string> names;
    for (int32_t i = 0; i < city.GetResourceDataCount(); ++i) {
        names.push_back(city.GetResourceDataAt(i)->GetName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Gold", "Unrest", "CraftsmanCap"}));

    CTestLog log;
    EXPECT_EQ(city.NewCityResourceData("gold", 5.0f), city.FindResourceData("Gold"));
    EXPECT_EQ(log.Count("Trying to make a new CityResourceData entry for Gold."), 1u);
    EXPECT_EQ(city.GetResourceDataCount(), 3);
    EXPECT_EQ(city.NewCityResourceData("Mana", 0.0f), nullptr);
}

TEST_F(CityTest, PopulationNeverReadsBelowZero)
{
    World().resourceTypes = {"Population"};
    CCity city(3);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 0.0f);   // no record yet
    CityResourceData* population = city.NewCityResourceData("Population", 4.0f);
    ASSERT_NE(population, nullptr);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 4.0f);
    population->AdjustStored(-6.5f);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 0.0f);
    EXPECT_FLOAT_EQ(city.GetCachedPopulation(), 0.0f);
    EXPECT_DOUBLE_EQ(city.GetFloatValue("CityPopulation", -1.0), 0.0);
}

TEST_F(CityTest, AnswersItsValuesByName)
{
    World().resourceTypes = {"Gold"};
    World().gold = 340.0f;
    CCity city(3);
    city.SetCityHub(hub.Get());
    struct SCase { const char* name; bool capital; bool contiguous; int32_t type; double value; };
    const SCase cases[] = {
        {"CityLevel",                     false, false, 3, 1.0},
        {"citylevel",                     false, false, 3, 1.0},
        {"GetTreasury",                   false, false, 3, 340.0},
        {"IsProductionQueueEmpty",        false, false, 3, 1.0},
        {"isproductionqueueempty",        false, false, 0, 1.0},
        {"IsNotContiguousWithCapitalZOC", false, false, 3, 1.0},
        {"IsNotContiguousWithCapitalZOC", false, true,  3, 0.0},
        {"IsNotContiguousWithCapitalZOC", true,  false, 3, 0.0},
        {"ISNOTCONTIGUOUSWITHCAPITALZOC", false, false, 0, 1.0},
        {"CityPopulation",                false, false, 3, 0.0},
        {"gold",                          false, false, 3, -7.0},
        {"Harbour",                       false, false, 0, -7.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.capital ? " capital" : "") + (c.contiguous ? " contiguous" : ""));
        city.SetCapital(c.capital);
        city.SetContiguousWithCapitalZOC(c.contiguous);
        EXPECT_EQ(city.GetValueType(c.name), c.type);
        EXPECT_EQ(city.HasValue(c.name), c.type != 0);
        EXPECT_DOUBLE_EQ(city.GetFloatValue(c.name, -7.0), c.value);
    }
    EXPECT_DOUBLE_EQ(city.GetFloatValue(nullptr, -7.0), -7.0);
    EXPECT_EQ(city.GetIntValue("CityLevel", 0), 1);
    EXPECT_EQ(city.GetIntValue("Harbour", 5), 5);
    std::string text;
    city.GetValueAsText("GetTreasury", text);
    EXPECT_EQ(text, "340");

    city.Reset();
    EXPECT_DOUBLE_EQ(city.GetFloatValue("CityLevel", 0.0), -1.0);
}

TEST_F(CityTest, AttachingTheHubTakesItsTileOwnerAndTypeValues)
{
    World().terrainCategory = 0;
    hub->SetTypeField("BuildableTiles", 12.0);
    hub->SetTypeField("CitywideDuplicateImpLimit", 2.0);
    hub->SetTypeField("ItemShopCostMultiplier", 0.8);
    // The city and the four quarters of its hub tile hold the hub.
    constexpr int32_t HELD_BY_CITY = 1 + CCityTileObject::SUB_TILE_COUNT;
    CCity city(3);
    city.SetCityHub(hub.Get());
    EXPECT_EQ(hub->GetRefCount(), 1 + HELD_BY_CITY);
    EXPECT_EQ(city.GetTileObjectCount(), 1);
    EXPECT_TRUE(hub->IsMarkedAsCityHub());
    EXPECT_EQ(city.GetOwnerPlayerId(), 1);
    EXPECT_NE(city.GetOwnerPlayer(), nullptr);
    EXPECT_STREQ(city.GetName(), "Emberfall");
    EXPECT_EQ(city.GetHubObjectId(), 40);
    EXPECT_EQ(city.GetHubTileX(), 4);
    EXPECT_EQ(city.GetHubTileY(), 6);
    EXPECT_EQ(city.GetBuildableTiles(), 12);
    EXPECT_EQ(city.GetFreeBuildableTiles(), 12);
    EXPECT_EQ(city.GetCitywideDuplicateImpLimit(), 2);
    EXPECT_FLOAT_EQ(city.GetItemShopCostMultiplier(), 0.8f);
    EXPECT_EQ(World().painted, (std::vector<std::string>{"4,6:City"}));

    SmartPtr<CTestHub> other(new CTestHub());
    other->SetOwner(2);
    other->SetTilePosition(4, 6, 0.0f, 0.0f, false);
    World().terrainCategory = 3;
    CTestLog log;
    city.SetCityHub(other.Get());
    EXPECT_EQ(log.Count("CCity::SetCityHub - Overwriting a Preexisting City Hub."), 1u);
    // The new hub takes the old one's tile object: the old hub is let go.
    EXPECT_EQ(hub->GetRefCount(), 1);
    EXPECT_EQ(other->GetRefCount(), 1 + HELD_BY_CITY);
    EXPECT_EQ(city.GetTileObjectCount(), 1);
    EXPECT_EQ(city.GetOwnerPlayerId(), 2);
    EXPECT_EQ(World().painted.size(), 1u);

    // The same hub again must survive its own replacement.
    city.SetCityHub(other.Get());
    EXPECT_EQ(other->GetRefCount(), 1 + HELD_BY_CITY);
    city.SetCityHub(nullptr);
    EXPECT_EQ(other->GetRefCount(), 1 + HELD_BY_CITY);
}

TEST_F(CityTest, CountsStationedUnitsByOwnerAndGuardianship)
{
    SmartPtr<CCityTestUnit> own(new CCityTestUnit(1, 101));
    SmartPtr<CCityTestUnit> guardian(new CCityTestUnit(1, 102));
    SmartPtr<CCityTestUnit> visitor(new CCityTestUnit(2, 103));
    hub->SetGrouped({own.Get(), guardian.Get(), visitor.Get()});
    World().guardians = {guardian.Get()};
    World().stats = {{own.Get(), 5.0f}, {visitor.Get(), 9.0f}};
    World().powerRatings = {{own.Get(), 10}, {guardian.Get(), 20}, {visitor.Get(), 40}};
    CCity city(3);
    city.SetCityHub(hub.Get());

    struct SCase { int32_t owner; bool nonGuardians; int32_t count; };
    const SCase cases[] = {{CCity::ANY_OWNER, false, 3}, {CCity::ANY_OWNER, true, 2}, {1, false, 2},
                           {1, true, 1}, {2, false, 1}, {3, false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + (c.nonGuardians ? " non-guardians" : ""));
        EXPECT_EQ(city.CountStationedObjects(c.owner, c.nonGuardians), c.count);
    }
    EXPECT_TRUE(city.HasOwnStationedUnits());
    EXPECT_TRUE(city.IsObjectStationed(103));
    EXPECT_FALSE(city.IsObjectStationed(40));
    EXPECT_FLOAT_EQ(city.GetStationedUnitStat("UnitStat_HitPoints"), 9.0f);

    guardian->SetDestroyed(true, false);
    EXPECT_EQ(city.UpdateDefenseStrength(), 50);

    CBasicGameObject* first = city.GetStationedObject(0);
    EXPECT_EQ(first, own.Get());
    EXPECT_EQ(own->GetRefCount(), 3);   // the test's, the group's and the caller's
    first->Release();
    EXPECT_EQ(city.GetStationedObject(3), nullptr);
    EXPECT_EQ(city.GetStationedObject(-1), nullptr);
}

TEST_F(CityTest, BuiltImprovementCountsNeverFallBelowZero)
{
    CCity city(3);
    struct SCase { int32_t delta; int32_t count; };
    const SCase steps[] = {{1, 1}, {1, 2}, {-3, 0}, {-1, 0}, {1, 1}};
    for (const SCase& step : steps) {
        city.AdjustBuiltImprovementCount("Granary", step.delta);
        EXPECT_EQ(city.GetBuiltImprovementCount("Granary"), step.count);
    }
    city.AdjustBuiltImprovementCount(nullptr, 1);
    EXPECT_EQ(city.GetBuiltImprovementCount("Forge"), 0);
}

TEST_F(CityTest, CaravansNeedTheOwnersTradingAbility)
{
    World().trading = 3.0f;
    CCity city(3);
    EXPECT_FALSE(city.CanSupportCaravans(1));   // no owner yet
    city.SetCityHub(hub.Get());
    city.AddCaravan(2);
    EXPECT_TRUE(city.CanSupportCaravans(1));
    EXPECT_FALSE(city.CanSupportCaravans(2));
}

TEST_F(CityTest, RoundTripsItsRecord)
{
    World().resourceTypes = {"Gold", "Population"};
    SmartPtr<CTestDefinition> wallSet(new CTestDefinition("StoneWalls"));
    SmartPtr<CRallyPoint> rally(new CRallyPoint(4, 7, 1, 2));
    World().playerWallSet = wallSet.Get();
    World().rallyObject = rally.Get();

    CCity city(9);
    city.SetCityHub(hub.Get());
    city.SetCityName("Emberfall");
    city.SetFoundingInfo(1, 12);
    city.SetFoundingOwner(1);
    city.SetCapital(1);
    city.SetNamedCounter("Festival", 3.5f);
    city.FindResourceData("Gold")->AdjustStored(50.0f);
    city.NewCityResourceData("Population", 6.0f)->AddAffectingName("CityLevel");
    city.SetRallyPoint(rally.Get());
    EXPECT_EQ(city.GetWallSet(), wallSet.Get());
    const std::vector<uint8_t> saved = SaveToBytes(city, TEST_ARCHIVE_VERSION);

    SmartPtr<CTestHub> loadedHub(new CTestHub());
    loadedHub->markerRecord = true;
    loadedHub->SetOwner(1);
    CCity loaded(0);
    loaded.SetCityHub(loadedHub.Get());
    ASSERT_EQ(LoadFromBytes(loaded, saved), 1);
    EXPECT_EQ(loaded.GetCityID(), 9);
    EXPECT_EQ(loaded.GetCityName(), "Emberfall");
    EXPECT_EQ(loaded.GetTurnFounded(), 12);
    EXPECT_TRUE(loaded.IsCapital());
    EXPECT_EQ(loaded.GetWallSet(), wallSet.Get());
    EXPECT_EQ(loaded.GetRallyPoint(), rally.Get());
    EXPECT_FLOAT_EQ(loaded.GetPopulation(), 6.0f);
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), saved);
    EXPECT_EQ(wallSet->GetRefCount(), 3);
    EXPECT_EQ(rally->GetRefCount(), 3);
}

TEST_F(CityTest, ReadsOlderRecordsInStep)
{
    // Every version must end exactly at the record's end: a field read that
    // the version lacks, or skipped, leaves bytes over or runs short.
    struct SCase { int32_t version; float enchantment; float lastGold; int32_t turnFounded; bool contiguous; };
    const SCase cases[] = {
        {230, 0.75f, 12.5f, 15, true},
        {225, 0.75f, 0.0f,  15, true},
        {215, 0.75f, 0.0f,  15, false},
        {84,  0.75f, 0.0f,  -1, false},
        {41,  1.0f,  0.0f,  -1, false},
        {17,  1.0f,  0.0f,  -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CCity city(0);
        city.SetCityHub(hub.Get());
        const SLoadResult result = LoadRecord(city, MakeCityRecord(c.version));
        EXPECT_EQ(result.loaded, 1);
        EXPECT_EQ(result.remaining, 0u);
        EXPECT_EQ(city.GetCityID(), 9);
        EXPECT_FLOAT_EQ(city.GetEnchantmentMaintenanceMultiplier(), c.enchantment);
        EXPECT_FLOAT_EQ(city.GetLastGoldHarvest(), c.lastGold);
        EXPECT_FLOAT_EQ(city.GetImprovementCostMultiplier(), 1.0f);
        EXPECT_EQ(city.GetTurnFounded(), c.turnFounded);
        EXPECT_EQ(city.IsContiguousWithCapitalZOC(), c.contiguous);
        EXPECT_EQ(city.GetTroopReserve(), 20u);
        EXPECT_FLOAT_EQ(city.GetNamedCounters().at("Counter"), 2.5f);
        EXPECT_EQ(city.GetWallSet(), nullptr);
        // Saving writes the current layout whatever was read.
        EXPECT_EQ(LoadRecord(city, SaveToBytes(city, TEST_ARCHIVE_VERSION)).remaining, 0u);
    }
}

TEST_F(CityTest, RefusesRecordsItCannotReadInStep)
{
    // Each case patches the valid record's tail: a broken modifier entry, a
    // route entry that the city cannot make, a hostile count, or an end.
    std::vector<uint8_t> base = MakeCityRecord(TEST_ARCHIVE_VERSION);
    const size_t tail = base.size();
    struct SCase { const char* name; std::function<std::vector<uint8_t>()> make; const char* warning; };
    auto withTail = [&](size_t dropped, std::vector<int32_t> words) {
        std::vector<uint8_t> bytes(base.begin(), base.begin() + long(tail - dropped));
        for (int32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(uint8_t(uint32_t(word) >> shift));
            }
        }
        return bytes;
    };
    const SCase cases[] = {
        {"modifier entry", [&] { return withTail(8, {1, 1, 99, 0}); },
         "ERROR: game modifier instances of city Old Emberfall unreadable"},
        {"route entry", [&] { return withTail(4, {1, 1, 12, 99}); },
         "WARNING: Couldn't create CCityTradeInfo for city 9 with trade city 12"},
        {"hostile count", [&] { return withTail(4, {0x7FFFFFFF}); }, nullptr},
        {"cut short", [&] { return withTail(12, {}); }, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        CCity city(0);
        city.SetCityHub(hub.Get());
        EXPECT_EQ(LoadRecord(city, c.make()).loaded, 0);
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1u);
        }
    }

    CCity hubless(0);
    EXPECT_EQ(LoadRecord(hubless, base).loaded, 0);
}

TEST_F(CityTest, SavingNeedsAHubAndAnArchive)
{
    CCity hubless(2);
    CSaveArchive archive("city", TEST_ARCHIVE_VERSION, 1983, 1);
    EXPECT_EQ(hubless.Save(&archive), 0);
    EXPECT_EQ(hubless.Save(nullptr), 0);
    EXPECT_EQ(hubless.Load(nullptr), 0);
}

TEST_F(CityTest, ListenerIsRegisteredOnceAndLeavesWithTheCity)
{
    CreateGameEventCenter();
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    {
        CCity city(7);
        city.SetCityName("Emberfall");
        ASSERT_EQ(city.CreateListener(), 1);
        const uint32_t id = city.GetListenerId();
        EXPECT_EQ(id, HashFNV1("Emberfall_7_"));
        EXPECT_NE(centre->FindListener(id), nullptr);

        city.SetCityHub(hub.Get());
        city.RemoveFromGame();
        city.RemoveFromGame();
        EXPECT_TRUE(city.IsBeingRemoved());
        EXPECT_EQ(city.GetListenerId(), 0u);
        EXPECT_EQ(centre->FindListener(id), nullptr);
        EXPECT_TRUE(hub->IsDestroyed());
        EXPECT_EQ(World().removedCities, (std::vector<int32_t>{7}));
    }
    {
        CCity city(8);
        city.SetCityName("Ashford");
        city.CreateListener();
        const uint32_t id = city.GetListenerId();
        ASSERT_NE(centre->FindListener(id), nullptr);
        // Destruction unregisters a listener the city still holds.
    }
    EXPECT_EQ(centre->FindListener(HashFNV1("Ashford_8_")), nullptr);
    {
        CCity city(4);
        city.SetCityName("Brightwater");
        city.CreateListener();
        city.Reset();
        EXPECT_EQ(city.GetListenerId(), 0u);
        EXPECT_EQ(centre->FindListener(HashFNV1("Brightwater_4_")), nullptr);
    }

    // A centre that goes first takes the listener with it; the city must not
    // touch it afterwards (the sanitizer build sees a stale read).
    {
        CCity survivor(9);
        survivor.SetCityName("Stonemere");
        survivor.CreateListener();
        survivor.CreateListener();
        DestroyGameEventCenter();
        CreateGameEventCenter();
    }
    DestroyGameEventCenter();
}

TEST_F(CityTest, ReleasesEveryReferenceItHolds)
{
    SmartPtr<CTestDefinition> wallSet(new CTestDefinition("StoneWalls"));
    SmartPtr<CRallyPoint> rally(new CRallyPoint(4, 7, 1, 2));
    World().playerWallSet = wallSet.Get();
    {
        CCity city(3);
        city.SetCityHub(hub.Get());
        city.SetRallyPoint(rally.Get());
        city.SetRallyPoint(rally.Get());
        EXPECT_EQ(rally->GetRefCount(), 2);
        EXPECT_EQ(wallSet->GetRefCount(), 2);
        EXPECT_EQ(hub->GetRefCount(), 2 + CCityTileObject::SUB_TILE_COUNT);
        city.SetUnderSiege(1);
        EXPECT_TRUE(city.IsUnderSiege());
        EXPECT_EQ(installed.presentation.m_Presentation.Count("RequestMainScreenRefresh"), 1u);
        EXPECT_TRUE(hub->IsLookUpdateRequested());
    }
    EXPECT_EQ(hub->GetRefCount(), 1);
    EXPECT_EQ(rally->GetRefCount(), 1);
    EXPECT_EQ(wallSet->GetRefCount(), 1);
    EXPECT_EQ(hub->GetOverReleaseCount(), 0);
}

TEST_F(CityTest, ModifierInstancesTravelAndAreAppliedOnce)
{
    World().resourceTypes = {"Gold"};
    auto makeInstance = [](const char* attribute, const char* value, const char* duration) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", value);
        modifier->SetField("Duration", duration);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    };
    SmartPtr<COrvaneGameModifierInstance> discount = makeInstance("BuildingDiscount", "0.25", "0");
    SmartPtr<COrvaneGameModifierInstance> fire = makeInstance("WallOfFire", "1", "1");

    CCity city(9);
    city.SetCityHub(hub.Get());
    city.SetCityName("Emberfall");
    city.AddModifierInstance(discount.Get());
    city.AddModifierInstance(fire.Get());
    EXPECT_FLOAT_EQ(city.GetImprovementCostMultiplier(), 0.75f);
    EXPECT_EQ(city.IsWallOfFireActive(), 1);

    SmartPtr<CTestHub> loadedHub(new CTestHub());
    loadedHub->markerRecord = true;
    CCity loaded(0);
    loaded.SetCityHub(loadedHub.Get());
    ASSERT_EQ(LoadFromBytes(loaded, SaveToBytes(city, TEST_ARCHIVE_VERSION)), 1);
    EXPECT_EQ(loaded.GetNumModifierInstances(), 2);
    EXPECT_FLOAT_EQ(loaded.GetImprovementCostMultiplier(), 0.75f) << "rebuilt once, not read back and applied";
    EXPECT_EQ(loaded.IsWallOfFireActive(), 1);

    loaded.ExpireModifiers();
    EXPECT_EQ(loaded.GetNumModifierInstances(), 1);
    EXPECT_EQ(loaded.IsWallOfFireActive(), 0);
    SmartPtr<COrvaneGameModifierInstance> kept;
    kept.Attach(loaded.FindModifierInstance(discount->GetName().c_str()));
    ASSERT_NE(kept.Get(), nullptr);
    loaded.RemoveModifierInstance(kept.Get());
    EXPECT_FLOAT_EQ(loaded.GetImprovementCostMultiplier(), 1.0f);
    EXPECT_EQ(loaded.GetNumModifierInstances(), 0);
}

// Upkeep multipliers of the city's modifiers multiply, and the protection
// from spells lasts while one such modifier is on the city.
TEST_F(CityTest, MaintenanceMultiplierAndSpellProtectionFollowTheModifiers)
{
    auto makeInstance = [](const char* attribute, const char* value) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", value);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    };
    SmartPtr<COrvaneGameModifierInstance> half = makeInstance("EnchantmentMaintenanceMultiplier", "0.5");
    SmartPtr<COrvaneGameModifierInstance> most = makeInstance("EnchantmentMaintenanceMultiplier", "0.8");
    SmartPtr<COrvaneGameModifierInstance> ward = makeInstance("ProtectFromSpells", "1");
    SmartPtr<COrvaneGameModifierInstance> ward2 = makeInstance("protectfromspells", "1");

    CCity city(9);
    city.SetCityHub(hub.Get());
    EXPECT_FLOAT_EQ(city.GetEnchantmentMaintenanceMultiplier(), 1.0f);
    city.AddModifierInstance(half.Get());
    city.AddModifierInstance(most.Get());
    EXPECT_FLOAT_EQ(city.GetEnchantmentMaintenanceMultiplier(), 0.4f);
    city.RemoveModifierInstance(half.Get());
    EXPECT_FLOAT_EQ(city.GetEnchantmentMaintenanceMultiplier(), 0.8f);

    city.AddModifierInstance(ward.Get());
    city.AddModifierInstance(ward2.Get());
    EXPECT_EQ(city.IsProtectedFromSpells(), 1);
    city.RemoveModifierInstance(ward.Get());
    EXPECT_EQ(city.IsProtectedFromSpells(), 1) << "the second one still protects";
    city.RemoveModifierInstance(ward2.Get());
    EXPECT_EQ(city.IsProtectedFromSpells(), 0);
    city.RemoveModifierInstance(most.Get());
}
