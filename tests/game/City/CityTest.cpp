/*
 * Checks one city at a time: its starting values, its named values, its hub, its stationed units,
 * its saved record, its event listener and the modifiers placed on it. The fixture supplies a hub
 * that a test attaches with SetCityHub when it needs an owner, a tile or a hub to save. Records
 * are tested from two sides: a city is saved and loaded into a second one, or MakeCityRecord
 * writes the bytes by hand and LoadRecord reports whether they were accepted and how many were
 * left over. Reference counts are compared as exact numbers, so a pointer handed back with its own
 * reference is released or attached to a SmartPtr.
 */
#include "game/City/City.h"

#include "engine/Core/Hash.h"
#include "game/City/CityTileObject.h"
#include "game/Objects/GameObjectManager.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/City/CityWallSet.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Events/GameEventCenter.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityTestDoubles.h"
#include "tests/game/Player/ScopedAbilityTypes.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// A city of the program's world and, when asked, a hub owned by player 1
// on tile (4, 6).
class CityTest : public CityWorldTest
{
protected:
    CityTest()
    {
        hub->SetOwner(1);
        hub->SetObjectID(40);
        hub->SetName("Emberfall");
        hub->SetTilePosition(4, 6, 0.0f, 0.0f, false);
        // With this set, the hub's share of a city record is the single marker word that
        // MakeCityRecord writes. A hub that reads or writes more would put the reader out of step
        // with the hand-made records.
        hub->markerRecord = true;
    }

    // The fixture's own reference, and the 1 in the reference counts below. As a member it
    // outlives the cities, which are locals of the test bodies.
    SmartPtr<CTestHub> hub{new CTestHub()};
};

// Writes a city record as the given format version lays it out, with the
// hub marker and empty lists after the fixed fields; mirrors the saved form
// field by field so that a reader that skips or adds a field is caught.
std::vector<uint8_t> MakeCityRecord(int32_t version)
{
    // The header of the padded versions (215 to 218) is the archive's.
    CSaveArchive archive("city record", version, 1983, 1);
    // RefusesRecordsItCannotReadInStep looks for this name in a logged error, so the two strings
    // have to change together.
    archive.WriteString("Old Emberfall");
    // Differs from the multiplier of 1.0 that a loaded city must report, so a reader that keeps
    // the saved value is noticed.
    archive.WriteFloat(0.5f);    // cost multiplier, dropped on loading
    archive.WriteFloat(0.25f);   // prestige carry
    // A version below 42 has no such field, and the loaded city must then keep its constructed
    // enchantment multiplier of 1.0.
    if (version >= 42) {
        archive.WriteFloat(0.75f);
    }
    // The last gold harvest. A city read from an earlier version must report 0.
    if (version >= 226) {
        archive.WriteFloat(12.5f);
    }
    // In order: id 9, hub tile (4, 6), level 3, box 3 4 6 7, wall mode 1, troops 20, caravans 2.
    // The tests read the id and the troops back.
    for (int32_t value : {9, 4, 6, 3, 3, 4, 6, 7, 1, 20, 2}) {
        archive.WriteInt32(value);   // id, hub tile, level, box, wall mode, troops, caravans
    }
    // Without these two words the founding turn must stay at the constructed -1.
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
    // One record for Gold with 7.0 stored. The affecting names come last in the entry, so a reader
    // that expects them in version 25 would take the next words for names.
    archive.WriteInt32(1);   // resource records: stored gold, and from 26 its affecting names
    archive.WriteString("Gold");
    archive.WriteInt32(0);
    archive.WriteFloat(7.0f);
    archive.WriteInt32(0);
    if (version >= 26) {
        archive.WriteStringVector({"CityLevel"});
    }
    // Three words more from version 18 on; of the versions tried below, 17 is the one that lacks
    // them.
    if (version >= 18) {
        archive.WriteInt32(1);
        archive.WriteInt32(7);
        archive.WriteInt32(9);
    }
    archive.WriteString("");   // wall set
    archive.WriteInt32(0);     // production queue: no improvements
    archive.WriteInt32(0);     // and no order entries
    // The three words from here on are what RefusesRecordsItCannotReadInStep cuts away: dropping 4
    // bytes removes the trade route count, 8 the modifier count as well, and 12 the rally point
    // too. A field added behind them would shift those cuts.
    archive.WriteInt32(0);     // rally point
    archive.WriteInt32(0);     // modifiers
    archive.WriteInt32(0);     // trade routes
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    // Copied out, so that the result does not depend on the archive, which ends with this
    // function.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// What became of a load. Both members stay 0 when the archive cannot be opened, so it is loaded,
// not remaining, that tells such a record from one read to its end.
struct SLoadResult
{
    int loaded = 0;
    size_t remaining = 0;
};

// Loads the bytes into the given city, which needs its hub attached beforehand. The version passed
// to the archive is the same for old and new records; the layout of an older one can be known only
// from the bytes themselves.
SLoadResult LoadRecord(CCity& city, const std::vector<uint8_t>& bytes)
{
    CSaveArchive archive("city record", TEST_ARCHIVE_VERSION, 1983, 0);
    SLoadResult result;
    if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
        return result;
    }
    result.loaded = city.Load(&archive);
    // Asked after Load: 0 means that the reader stopped exactly at the end of the record.
    result.remaining = archive.GetRemaining();
    return result;
}
} // namespace

TEST_F(CityTest, StartsWithItsConstructedValues)
{
    CCity city(9);
    // The readers return double so that integers, floats and flags share one table. The expected
    // values are small whole numbers, which a double holds exactly.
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
        {"idle with empty queue", [&] { return city.IsIdle(); },                         1},
        {"training multiplier",   [&] { return city.GetTrainingCostMultiplier(); },      1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(c.read(), c.expected);
    }
    // Pointers do not fit the table of doubles. With neither a name of its own nor a hub, the city
    // answers null.
    EXPECT_EQ(city.GetName(), nullptr);
    EXPECT_EQ(city.GetHubTypeInternalName(), nullptr);
    EXPECT_EQ(city.GetCityHub(), nullptr);
}

TEST_F(CityTest, MakesStartingRecordsOnlyForExistingResourceTypes)
{
    // The authored types have no "FarmerCap" nor "CraftsmanCap".
    CCity city(1);
    std::vector<std::string> names;
    for (int32_t i = 0; i < city.GetResourceDataCount(); ++i) {
        names.push_back(city.GetResourceDataAt(i)->GetName());
    }
    // Compared as a whole vector, so the order of the records counts as well as their names.
    EXPECT_EQ(names, (std::vector<std::string>{"Prestige", "Gold", "Unrest"}));

    CTestLog log;
    // The type name matches in any case: "gold" meets the existing Gold record, the attempt is
    // logged under the type's own spelling, and the old record comes back. The count therefore
    // stays at 3.
    EXPECT_EQ(city.NewCityResourceData("gold", 5.0f), city.FindResourceData("Gold"));
    EXPECT_EQ(log.Count("Trying to make a new CityResourceData entry for Gold."), 1u);
    EXPECT_EQ(city.GetResourceDataCount(), 3);
    // A name without a resource type yields null, so callers cannot use the result unchecked.
    EXPECT_EQ(city.NewCityResourceData("Harbour", 0.0f), nullptr);
}

TEST_F(CityTest, PopulationNeverReadsBelowZero)
{
    CCity city(3);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 0.0f);   // no record yet
    CityResourceData* population = city.NewCityResourceData("Population", 4.0f);
    ASSERT_NE(population, nullptr);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 4.0f);
    // 4.0 - 6.5 would be -2.5. The getter, the cached figure and the named value must each read 0
    // instead.
    population->AdjustStored(-6.5f);
    EXPECT_FLOAT_EQ(city.GetPopulation(), 0.0f);
    EXPECT_FLOAT_EQ(city.GetCachedPopulation(), 0.0f);
    // The default of -1 differs from the expected 0, which shows that the name was found and the
    // default not used.
    EXPECT_DOUBLE_EQ(city.GetFloatValue("CityPopulation", -1.0), 0.0);
}

TEST_F(CityTest, AnswersItsValuesByName)
{
    // GetTreasury answers with the gold of the hub's owner, while the name "gold" means the city's
    // own record. The table expects 340 for one and 0 for the other, so they cannot be mixed up.
    Player(1).AdjustResource("Gold", 340.0f, 0, 0.0f, 0);
    CCity city(3);
    city.SetCityHub(hub.Get());
    struct SCase { const char* name; bool capital; bool contiguous; int32_t type; double value; };
    // Type 0 marks a name the city does not list, and HasValue must agree. The two names beginning
    // with "Is" are listed in their exact spelling only, yet GetFloatValue answers them in any
    // case tried here: "isproductionqueueempty" has type 0 but value 1. "CityLevel" is listed in
    // lower case too. "Harbour" is unknown to both and gives back the default, -7.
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
        {"gold",                          false, false, 3, 0.0},
        {"Harbour",                       false, false, 0, -7.0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.capital ? " capital" : "") + (c.contiguous ? " contiguous" : ""));
        // Both flags are set in each round because the city is shared by all cases; otherwise a
        // capital from one case would carry over to the next. "IsNotContiguousWithCapitalZOC" is 1
        // only when neither flag is set: a capital counts as connected to itself.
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
    // The text of a whole number carries no decimals: 340.0 becomes "340".
    city.GetValueAsText("GetTreasury", text);
    EXPECT_EQ(text, "340");

    // Reset does not restore the constructed state: the level goes to -1, not back to 1. The name
    // is still answered, or the default of 0 would come back.
    city.Reset();
    EXPECT_DOUBLE_EQ(city.GetFloatValue("CityLevel", 0.0), -1.0);
}

TEST_F(CityTest, AttachingTheHubTakesItsTileOwnerAndTypeValues)
{
    // None of the three figures equals what a new city starts with (0, -1 and 1), so a match shows
    // that the hub's type was read.
    hub->SetTypeField("BuildableTiles", 12.0);
    hub->SetTypeField("CitywideDuplicateImpLimit", 2.0);
    hub->SetTypeField("ItemShopCostMultiplier", 0.8);
    // The city and the four quarters of its hub tile hold the hub.
    constexpr int32_t HELD_BY_CITY = 1 + CCityTileObject::SUB_TILE_COUNT;
    CCity city(3);
    city.SetCityHub(hub.Get());
    // With four quarters this is 6: the fixture's reference, the city's own, and one for each
    // quarter of the tile.
    EXPECT_EQ(hub->GetRefCount(), 1 + HELD_BY_CITY);
    EXPECT_EQ(city.GetTileObjectCount(), 1);
    EXPECT_TRUE(hub->IsMarkedAsCityHub());
    EXPECT_EQ(city.GetOwnerPlayerId(), 1);
    EXPECT_NE(city.GetOwnerPlayer(), nullptr);
    // SetCityName was not called, so this name comes from the hub.
    EXPECT_STREQ(city.GetName(), "Emberfall");
    EXPECT_EQ(city.GetHubObjectId(), 40);
    EXPECT_EQ(city.GetHubTileX(), 4);
    EXPECT_EQ(city.GetHubTileY(), 6);
    EXPECT_EQ(city.GetBuildableTiles(), 12);
    // The hub itself uses up none of the 12 buildable tiles.
    EXPECT_EQ(city.GetFreeBuildableTiles(), 12);
    EXPECT_EQ(city.GetCitywideDuplicateImpLimit(), 2);
    EXPECT_FLOAT_EQ(city.GetItemShopCostMultiplier(), 0.8f);

    // Stands on the same tile as the first hub but has another owner, so the owner read below
    // tells which of the two the city uses.
    SmartPtr<CTestHub> other(new CTestHub());
    other->SetOwner(2);
    other->SetTilePosition(4, 6, 0.0f, 0.0f, false);
    CTestLog log;
    city.SetCityHub(other.Get());
    EXPECT_EQ(log.Count("CCity::SetCityHub - Overwriting a Preexisting City Hub."), 1u);
    // The tile had its object already: the new hub is placed on none, and
    // the old one stays on the tile's quarters until the tile goes.
    EXPECT_EQ(hub->GetRefCount(), HELD_BY_CITY);
    // Held by its own SmartPtr and by the city, with no quarter behind it. The 5 references of the
    // old hub are the fixture's and the four quarters'; the one the city held is gone.
    EXPECT_EQ(other->GetRefCount(), 2);
    EXPECT_EQ(city.GetTileObjectCount(), 1);
    EXPECT_EQ(city.GetOwnerPlayerId(), 2);

    // The same hub again must survive its own replacement.
    city.SetCityHub(other.Get());
    EXPECT_EQ(other->GetRefCount(), 2);
    // Null does not detach the hub: the city keeps its reference, and the count stays at 2.
    city.SetCityHub(nullptr);
    EXPECT_EQ(other->GetRefCount(), 2);
}

TEST_F(CityTest, CountsStationedUnitsByOwnerAndGuardianship)
{
    UnitPtr<CUnit> own = MakeUnit(1, 101);
    UnitPtr<CUnit> guardian = MakeUnit(1, 102);
    UnitPtr<CUnit> visitor = MakeUnit(2, 103);
    hub->SetGrouped({own.get(), guardian.get(), visitor.get()});
    guardian->SetCityGuardian(1);
    // The first and the last unit get different figures, to tell which of them
    // GetStationedUnitStat reads.
    own->SetStoredStat("UnitStat_HitPoints", 5.0f);
    visitor->SetStoredStat("UnitStat_HitPoints", 9.0f);
    CCity city(3);
    city.SetCityHub(hub.Get());

    struct SCase { int32_t owner; bool nonGuardians; int32_t count; };
    // Three units, two of them player 1's, and one of those a guardian. Over all owners, leaving
    // guardians out gives 3 - 1 = 2; for player 1 it gives 2 - 1 = 1. Player 3 has none.
    const SCase cases[] = {{CCity::ANY_OWNER, false, 3}, {CCity::ANY_OWNER, true, 2}, {1, false, 2},
                           {1, true, 1}, {2, false, 1}, {3, false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + (c.nonGuardians ? " non-guardians" : ""));
        EXPECT_EQ(city.CountStationedObjects(c.owner, c.nonGuardians), c.count);
    }
    EXPECT_TRUE(city.HasOwnStationedUnits());
    EXPECT_TRUE(city.IsObjectStationed(103));
    // 40 is the hub's own id: the hub is not stationed in itself.
    EXPECT_FALSE(city.IsObjectStationed(40));
    // The stat is the last stationed unit's, as that unit computes it.
    EXPECT_FLOAT_EQ(city.GetStationedUnitStat("UnitStat_HitPoints"), visitor->GetUnitStat("UnitStat_HitPoints"));

    // Units of no type rate 0: the sum of their ratings is 0.
    EXPECT_EQ(city.UpdateDefenseStrength(), 0);

    // GetStationedObject adds a reference for the caller, who has to release it. An index outside
    // 0 to 2 gives null, and there is then nothing to release.
    const int32_t held = own->GetRefCount();
    CBasicGameObject* first = city.GetStationedObject(0);
    EXPECT_EQ(first, own.get());
    EXPECT_EQ(own->GetRefCount(), held + 1);
    first->Release();
    EXPECT_EQ(city.GetStationedObject(3), nullptr);
    EXPECT_EQ(city.GetStationedObject(-1), nullptr);
}

TEST_F(CityTest, BuiltImprovementCountsNeverFallBelowZero)
{
    CCity city(3);
    struct SCase { int32_t delta; int32_t count; };
    // The third step would reach 2 - 3 = -1 and stops at 0. The last one shows that the shortfall
    // is not remembered: after two steps that were cut off, adding 1 gives 1 again.
    const SCase steps[] = {{1, 1}, {1, 2}, {-3, 0}, {-1, 0}, {1, 1}};
    for (const SCase& step : steps) {
        city.AdjustBuiltImprovementCount("Granary", step.delta);
        EXPECT_EQ(city.GetBuiltImprovementCount("Granary"), step.count);
    }
    // A null name must be passed over without harm, and a name never counted reads 0.
    city.AdjustBuiltImprovementCount(nullptr, 1);
    EXPECT_EQ(city.GetBuiltImprovementCount("Forge"), 0);
}

TEST_F(CityTest, CaravansNeedTheOwnersTradingAbility)
{
    CScopedAbilityTypes abilities{"A_Trading"};
    Player(1).AdjustAbility("A_Trading", 3.0f);
    CCity city(3);
    EXPECT_FALSE(city.CanSupportCaravans(1));   // no owner yet
    city.SetCityHub(hub.Get());
    // The question is whether that many more fit beside those already there: with an ability of 3
    // and 2 caravans, 2 + 1 = 3 is accepted and 2 + 2 = 4 is not.
    city.AddCaravan(2);
    EXPECT_TRUE(city.CanSupportCaravans(1));
    EXPECT_FALSE(city.CanSupportCaravans(2));
}

TEST_F(CityTest, RoundTripsItsRecord)
{
    // The walls belong to the player. Nothing below sets a wall set on the city, which takes it
    // from its owner.
    Player(1).UpgradeCityWalls("CityWalls_Fence");
    SmartPtr<CCityWallSet> wallSet;
    wallSet.Attach(FindCityWallSet("CityWalls_Fence"));
    ASSERT_NE(wallSet.Get(), nullptr);
    SmartPtr<CRallyPoint> rally;
    rally.Attach(Player(1).GetOrCreateRallyPoint(4, 7, 1, 2));
    ASSERT_NE(rally.Get(), nullptr);
    // Other holders already have references to both objects, so the counts are noted here and only
    // the difference is checked at the end.
    const int32_t wallSetRefs = wallSet->GetRefCount();
    const int32_t rallyRefs = rally->GetRefCount();

    CCity city(9);
    city.SetCityHub(hub.Get());
    city.SetCityName("Emberfall");
    city.SetFoundingInfo(1, 12);
    city.SetFoundingOwner(1);
    city.SetCapital(1);
    city.SetNamedCounter("Festival", 3.5f);
    city.FindResourceData("Gold")->AdjustStored(50.0f);
    // Population is not among the records a new city starts with, so loading has to create it in
    // the second city.
    city.NewCityResourceData("Population", 6.0f)->AddAffectingName("CityLevel");
    city.SetRallyPoint(rally.Get());
    EXPECT_EQ(city.GetWallSet(), wallSet.Get());
    const std::vector<uint8_t> saved = SaveToBytes(city, TEST_ARCHIVE_VERSION);

    // Load reads the hub's part into a hub that is already attached, so the receiving city needs
    // one of its own, set to the same marker form as the saved one.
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
    // Saving the loaded city must give the same bytes, which also covers the saved fields that no
    // line above compares.
    EXPECT_EQ(SaveToBytes(loaded, TEST_ARCHIVE_VERSION), saved);
    // One reference each for the saved and the loaded city. Both are still alive here.
    EXPECT_EQ(wallSet->GetRefCount(), wallSetRefs + 2);
    EXPECT_EQ(rally->GetRefCount(), rallyRefs + 2);
}

TEST_F(CityTest, ReadsOlderRecordsInStep)
{
    // Every version must end exactly at the record's end: a field read that
    // the version lacks, or skipped, leaves bytes over or runs short.
    struct SCase { int32_t version; float enchantment; float lastGold; int32_t turnFounded; bool contiguous; };
    // Apart from 230, each version is the last one before a field that MakeCityRecord writes
    // conditionally: 225 has no gold harvest (from 226), 215 no contiguous flag (from 216), 41 no
    // enchantment multiplier (from 42), and so on down to 17. A new condition there needs its own
    // case here.
    const SCase cases[] = {
        {230, 0.75f, 12.5f, 15, true},
        {225, 0.75f, 0.0f,  15, true},
        {215, 0.75f, 0.0f,  15, false},
        {198, 0.75f, 0.0f,  15, false},
        {169, 0.75f, 0.0f,  15, false},
        {123, 0.75f, 0.0f,  -1, false},
        {84,  0.75f, 0.0f,  -1, false},
        {41,  1.0f,  0.0f,  -1, false},
        {25,  1.0f,  0.0f,  -1, false},
        {17,  1.0f,  0.0f,  -1, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CCity city(0);
        // One hub serves all rounds in turn: the city of the round before has been destroyed by
        // now and has let go of it.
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
        CityResourceData* gold = city.FindResourceData("Gold");
        ASSERT_NE(gold, nullptr);
        EXPECT_FLOAT_EQ(gold->GetStored(), 7.0f);
        // Affecting names are in the record from 26 on, so this answer changes between the cases
        // 41 and 25.
        EXPECT_EQ(gold->IsAffectedBy("CityLevel"), c.version >= 26 ? 1 : 0);
        // Saving writes the current layout whatever was read.
        EXPECT_EQ(LoadRecord(city, SaveToBytes(city, TEST_ARCHIVE_VERSION)).remaining, 0u);
    }
}

TEST_F(CityTest, RefusesRecordsItCannotReadInStep)
{
    // Each case patches the valid record's tail: a broken modifier entry, a
    // route entry that ends early, a hostile count, or an end.
    std::vector<uint8_t> base = MakeCityRecord(TEST_ARCHIVE_VERSION);
    const size_t tail = base.size();
    struct SCase { const char* name; std::function<std::vector<uint8_t>()> make; const char* warning; };
    // Builds a damaged record: cuts the given number of bytes off the valid one and appends the
    // words, lowest byte first. The word 99 becomes the bytes 63 00 00 00 in hexadecimal.
    auto withTail = [&](size_t dropped, std::vector<int32_t> words) {
        std::vector<uint8_t> bytes(base.begin(), base.begin() + long(tail - dropped));
        for (int32_t word : words) {
            for (int shift = 0; shift < 32; shift += 8) {
                // Shifted as an unsigned value, and narrowed to its lowest 8 bits.
                bytes.push_back(uint8_t(uint32_t(word) >> shift));
            }
        }
        return bytes;
    };
    // The first case replaces both the modifier and the route count, and announces one modifier
    // whose entry cannot be read. The second keeps the modifiers and announces one route, but the
    // bytes end within it. The third announces 2147483647 routes with nothing behind the count.
    // The last ends where the rally point should stand.
    const SCase cases[] = {
        {"modifier entry", [&] { return withTail(8, {1, 1, 99, 0}); },
         "ERROR: game modifier instances of city Old Emberfall unreadable"},
        {"route entry cut short", [&] { return withTail(4, {1, 1, 12, 99}); }, "ERROR: CSaveArchive"},
        {"hostile count", [&] { return withTail(4, {0x7FFFFFFF}); }, nullptr},
        {"cut short", [&] { return withTail(12, {}); }, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so a count of 1 cannot come from an earlier round.
        CTestLog log;
        CCity city(0);
        city.SetCityHub(hub.Get());
        EXPECT_EQ(LoadRecord(city, c.make()).loaded, 0);
        // A case without a warning leaves the log unchecked; it does not claim that nothing was
        // logged.
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1u);
        }
    }

    // Even the undamaged record is refused when the city has no hub to read the hub's part into.
    CCity hubless(0);
    EXPECT_EQ(LoadRecord(hubless, base).loaded, 0);
}

TEST_F(CityTest, SavingNeedsAHubAndAnArchive)
{
    CCity hubless(2);
    CSaveArchive archive("city", TEST_ARCHIVE_VERSION, 1983, 1);
    // Refusal shows in the return value of 0. A null archive has to be turned away in the same
    // manner.
    EXPECT_EQ(hubless.Save(&archive), 0);
    EXPECT_EQ(hubless.Save(nullptr), 0);
    EXPECT_EQ(hubless.Load(nullptr), 0);
}

TEST_F(CityTest, ListenerIsRegisteredOnceAndLeavesWithTheCity)
{
    // The centre has to exist before a city can register its listener with it.
    CreateGameEventCenter();
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    {
        CCity city(7);
        // The name comes before CreateListener because the listener id is the hash of name and
        // city id: "Emberfall" and 7 give "Emberfall_7_".
        city.SetCityName("Emberfall");
        ASSERT_EQ(city.CreateListener(), 1);
        const uint32_t id = city.GetListenerId();
        EXPECT_EQ(id, HashFNV1("Emberfall_7_"));
        EXPECT_NE(centre->FindListener(id), nullptr);

        city.SetCityHub(hub.Get());
        city.RemoveFromGame();
        // The second call finds the listener and the hub already dealt with and must change
        // nothing. A listener id of 0 means that none is registered.
        city.RemoveFromGame();
        EXPECT_TRUE(city.IsBeingRemoved());
        EXPECT_EQ(city.GetListenerId(), 0u);
        EXPECT_EQ(centre->FindListener(id), nullptr);
        EXPECT_TRUE(hub->IsDestroyed());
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
        // Reset gives up the listener too, while the city object itself lives on.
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
        // A new centre is in place when the city is destroyed at the closing brace. Asking whether
        // a centre exists is therefore not enough: the city has to know that its own listener went
        // with the old one.
        CreateGameEventCenter();
    }
    DestroyGameEventCenter();
}

TEST_F(CityTest, ReleasesEveryReferenceItHolds)
{
    Player(1).UpgradeCityWalls("CityWalls_Fence");
    SmartPtr<CCityWallSet> wallSet;
    wallSet.Attach(FindCityWallSet("CityWalls_Fence"));
    ASSERT_NE(wallSet.Get(), nullptr);
    const int32_t wallSetRefs = wallSet->GetRefCount();
    SmartPtr<CRallyPoint> rally(new CRallyPoint(4, 7, 1, 2));
    {
        CCity city(3);
        city.SetCityHub(hub.Get());
        city.SetRallyPoint(rally.Get());
        // Setting the same rally point again must neither add a reference nor drop the one held:
        // the count stays at 2, one for the SmartPtr and one for the city.
        city.SetRallyPoint(rally.Get());
        EXPECT_EQ(rally->GetRefCount(), 2);
        EXPECT_EQ(wallSet->GetRefCount(), wallSetRefs + 1);
        EXPECT_EQ(hub->GetRefCount(), 2 + CCityTileObject::SUB_TILE_COUNT);
        // A siege is visible on the map, so setting it must ask for one refresh of the main screen
        // and a new look for the hub.
        city.SetUnderSiege(1);
        EXPECT_TRUE(city.IsUnderSiege());
        EXPECT_EQ(m_Presentation.m_Presentation.Count("RequestMainScreenRefresh"), 1u);
        EXPECT_TRUE(hub->IsLookUpdateRequested());
    }
    // The city and its tile object are gone, and with them the city's reference and those of the
    // four quarters.
    EXPECT_EQ(hub->GetRefCount(), 1);
    EXPECT_EQ(rally->GetRefCount(), 1);
    EXPECT_EQ(wallSet->GetRefCount(), wallSetRefs);
    EXPECT_EQ(hub->GetOverReleaseCount(), 0);
}

TEST_F(CityTest, ModifierInstancesTravelAndAreAppliedOnce)
{
    // Makes an instance from a definition that goes out of scope here, so the instance must keep
    // what it needs from it. Attach takes over the reference that the factory returns without
    // adding another.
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
    // Duration "0" has no end and stays until it is removed; "1" is gone after the first
    // ExpireModifiers.
    SmartPtr<COrvaneGameModifierInstance> discount = makeInstance("BuildingDiscount", "0.25", "0");
    SmartPtr<COrvaneGameModifierInstance> fire = makeInstance("WallOfFire", "1", "1");

    CCity city(9);
    city.SetCityHub(hub.Get());
    city.SetCityName("Emberfall");
    city.AddModifierInstance(discount.Get());
    city.AddModifierInstance(fire.Get());
    // A discount of 0.25 leaves a cost factor of 1 - 0.25 = 0.75. Applied twice it would show as
    // 0.5 or 0.5625, which is what the check after loading would catch.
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
    // The loaded city has instances of its own, so the one to remove is looked up by name; the
    // pointer in discount belongs to the first city.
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
    // The attribute in lower case must count like the other spelling.
    SmartPtr<COrvaneGameModifierInstance> ward2 = makeInstance("protectfromspells", "1");

    CCity city(9);
    city.SetCityHub(hub.Get());
    EXPECT_FLOAT_EQ(city.GetEnchantmentMaintenanceMultiplier(), 1.0f);
    city.AddModifierInstance(half.Get());
    city.AddModifierInstance(most.Get());
    // 0.5 * 0.8 = 0.4. Once the first is removed the factor must be 0.8 again, with no trace of
    // the 0.5.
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

TEST_F(CityTest, AnswersWhatItsModifierInstancesGrant)
{
    // The type decides where a modifier acts: "City" instances go on the city below, the "Player"
    // one on its owner. The source type and name record what granted it.
    auto makeInstance = [](const char* modType, const char* attribute, const char* strVal, int32_t sourceType,
                           const char* source) {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", modType);
        modifier->SetField("Attribute", attribute);
        modifier->SetField("StrVal", strVal);
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        instance->SetSourceType(sourceType);
        instance->SetSourceName(source);
        return instance;
    };
    // One instance comes from a spell and one from an option, while the two bans carry 0. The
    // queries below must sort them by that number and not by attribute.
    constexpr int32_t SPELL_SOURCE = 55;
    constexpr int32_t OPTION_SOURCE = 17;
    SmartPtr<COrvaneGameModifierInstance> blessing = makeInstance("City", "Blessed", "", SPELL_SOURCE, "Spell_Bless");
    SmartPtr<COrvaneGameModifierInstance> conclave =
        makeInstance("City", "Conclave", "", OPTION_SOURCE, "UnlockConclave");
    SmartPtr<COrvaneGameModifierInstance> ban = makeInstance("City", "DisableBuilding", "Granary", 0, "Curse");
    SmartPtr<COrvaneGameModifierInstance> realmBan =
        makeInstance("Player", "DisableBuilding", "Forge", 0, "Edict");

    CCity city(3);
    city.SetCityHub(hub.Get());
    for (COrvaneGameModifierInstance* instance : {blessing.Get(), conclave.Get(), ban.Get()}) {
        city.AddModifierInstance(instance);
    }
    // This ban is placed on the owner, not on the city. IsBuildingAllowed has to look at both.
    Player(1).AddTemporaryModifier(realmBan.Get());

    EXPECT_EQ(city.CountEnchantments(), 1);
    std::vector<COrvaneGameModifierInstance*> spells;
    city.GetSpellModifierInstances(spells);
    ASSERT_EQ(spells.size(), 1u);
    EXPECT_EQ(spells[0], blessing.Get());
    // The list hands out a reference with each instance, which the caller has to give back.
    spells[0]->Release();
    SmartPtr<CSpellDef> spell(new CSpellDef());
    spell->SetKeepAlive(0);
    // HasSpellModifier compares the spell's internal name with the source name of the instances,
    // so this must match the name given to blessing.
    spell->SetInternalName("Spell_Bless", 1);
    EXPECT_TRUE(city.HasSpellModifier(spell.Get()));
    EXPECT_FALSE(city.HasSpellModifier(nullptr));

    EXPECT_TRUE(city.HasConclave());
    EXPECT_FALSE(city.HasFortress());
    EXPECT_TRUE(city.HasAbilityBonusOptionNamed("UnlockConclave"));
    EXPECT_FALSE(city.HasAbilityBonusOptionNamed("Curse")) << "granted, but not by an option";

    struct SCase { const char* value; bool allowed; };
    // Granary is banned on the city, in any spelling; Forge through the owner; Mill by nobody.
    const SCase cases[] = {{"Granary", false}, {"granary", false}, {"Forge", false}, {"Mill", true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(city.IsBuildingAllowed(c.value), c.allowed);
    }
    // The owner's ban ends at once when its modifier is removed, with no update of the city in
    // between.
    Player(1).RemoveTemporaryModifier(realmBan.Get());
    EXPECT_TRUE(city.IsBuildingAllowed("Forge"));

    std::vector<COrvaneGameModifierInstance*> all;
    city.GetAllModifierInstances(all, 1);
    EXPECT_EQ(all.size(), 3u);
    for (COrvaneGameModifierInstance* instance : all) {
        instance->Release();
    }
    for (COrvaneGameModifierInstance* instance : {blessing.Get(), conclave.Get(), ban.Get()}) {
        city.RemoveModifierInstance(instance);
    }
}
