#include "game/City/City.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/CityResourceData.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/World.h"

#include "tests/engine/Core/ArchiveBytes.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityImprovementWorld.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
class CitySaveTest : public CityImprovementWorld
{
protected:
    // The city as the saved game holds it: the owner's city record.
    std::vector<uint8_t> WriteOwnerRecord(CCity* city, int32_t version = TEST_ARCHIVE_VERSION) const
    {
        CSaveArchive archive("city", version, TEST_ARCHIVE_BUILD, 1);
        m_Owner->WriteCityRecord(&archive, city);
        const uint8_t* bytes = nullptr;
        size_t length = 0;
        EXPECT_EQ(archive.GetBuffer(&bytes, &length), 1);
        return std::vector<uint8_t>(bytes, bytes + length);
    }

    // Reads the owner's city record back: the city is made again on its
    // tile and reads its record. 1 when read whole.
    int32_t ReadOwnerRecord(const std::vector<uint8_t>& bytes, int32_t version = TEST_ARCHIVE_VERSION)
    {
        CSaveArchive archive("city", version, TEST_ARCHIVE_BUILD, 0);
        if (!archive.OpenFromMemory(bytes.data(), bytes.size(), 0, 1)) {
            return 0;
        }
        const int32_t read = m_Owner->ReadCityRecord(&archive);
        return read != 0 && !archive.HasError() && archive.GetRemaining() == 0 ? 1 : 0;
    }

    static SmartPtr<COrvaneGameModifierInstance> MakeInstance(const char* attribute, const char* value)
    {
        SmartPtr<COrvaneGameModifier> modifier(new COrvaneGameModifier());
        modifier->SetField("ModType", "City");
        modifier->SetField("Attribute", attribute);
        modifier->SetField("Value", value);
        modifier->SetField("Duration", "0");
        SmartPtr<COrvaneGameModifierInstance> instance;
        instance.Attach(CreateGameModifierInstance(modifier.Get()));
        return instance;
    }

    // Town with two built improvements, a named value, a resource record,
    // a modifier and a route to a second city.
    void FillTown()
    {
        ASSERT_GE(BuildFinished("Farm", HUB_X + 1, HUB_Y, 0x1), 0);
        ASSERT_GE(BuildFinished("Hall", HUB_X, HUB_Y + 1, 0xF), 0);
        m_City->SetNamedCounter("Festival", 3.5f);
        m_City->NewCityResourceData("Population", 6.0f);
        SmartPtr<COrvaneGameModifierInstance> discount = MakeInstance("BuildingDiscount", "0.25");
        m_City->AddModifierInstance(discount.Get());
        CCity* partner = Found(11, 11, "Hamlet");
        ASSERT_NE(partner, nullptr);
        ASSERT_EQ(m_City->CreateTradeRoute(partner, nullptr), 1);
    }
};
} // namespace

// Saved straight after building, before any turn: the record holds the
// sight radius the city's buildings carry, which the loaded city works out
// and hands them at once.
TEST_F(CitySaveTest, AFullCityRoundTripsByteForByteThroughItsOwnersRecord)
{
    FillTown();
    ASSERT_EQ(m_City->GetImprovementCount(), 2);
    const int32_t id = m_City->GetCityID();
    const std::vector<uint8_t> saved = WriteOwnerRecord(m_City);
    m_World->RemoveCity(m_City, -1);
    m_City = nullptr;
    ASSERT_EQ(m_World->GetCityByID(id), nullptr);

    ASSERT_EQ(ReadOwnerRecord(saved), 1);
    CCity* loaded = m_World->GetCityByID(id);
    ASSERT_NE(loaded, nullptr);
    loaded->Release();
    EXPECT_EQ(loaded->GetImprovementCount(), 2);
    EXPECT_EQ(loaded->GetNumModifierInstances(), 1);
    EXPECT_FLOAT_EQ(loaded->GetImprovementCostMultiplier(), 0.75f);
    EXPECT_EQ(loaded->GetTradeRouteCount(), 1);
    const std::vector<uint8_t> again = WriteOwnerRecord(loaded);
    ASSERT_EQ(again.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        ASSERT_EQ(again[i], saved[i]) << "first difference at byte " << i;
    }
}

// What the save settles the turn settles too: a building that joins the
// city, finished at once or out of the production queue, sees as far as the
// city once the turn's influence step has run, as it does in a loaded game.
TEST_F(CitySaveTest, BuildingsTakeTheCitysSightAtTheTurnsInfluenceStep)
{
    m_City->UpdateInfluence();
    ASSERT_GE(BuildFinished("Farm", HUB_X + 1, HUB_Y, 0x1), 0);
    CImprovementBuildInfo queued(0, "Hall");
    queued.SetTile(HUB_X, HUB_Y + 1, SubTileData(0xF), 0);
    queued.Founding = 1;
    queued.CostsPaid = 1;
    ASSERT_EQ(m_City->BuildImprovement(&queued, 0, 0), 1);
    m_City->UpdateInfluence();
    ASSERT_EQ(m_City->GetBuildingManager()->RushCurrent(), 1);
    ASSERT_EQ(m_City->GetImprovementCount(), 2);
    m_City->UpdateInfluence();

    const int32_t radius = m_City->GetSightRadius();
    EXPECT_EQ(radius, m_City->RecalculateInfluence()) << "the sums follow the new buildings";
    for (int32_t i = 0; i < m_City->GetImprovementCount(); ++i) {
        CImprovement* improvement = m_City->GetImprovementAt(i);
        ASSERT_NE(improvement, nullptr);
        EXPECT_EQ(improvement->GetSightRadius(), radius) << improvement->GetTypeInternalName();
        improvement->Release();
    }
}

TEST_F(CitySaveTest, CutOrDamagedRecordsAreRefusedWithAMessageNeverACrash)
{
    FillTown();
    // Each damaged record is read into a city made again on a free tile, as
    // a saved game makes it, and that city then leaves the world.
    auto readInto = [this](const std::vector<uint8_t>& bytes) {
        CCity* fresh = Found(11, 4, "Fresh");
        if (fresh == nullptr) {
            ADD_FAILURE() << "no city to read into";
            return -1;
        }
        const int read = LoadFromBytes(*fresh, bytes);
        m_World->RemoveCity(fresh, -1);
        return read;
    };
    // The tile lists' order closes the newer record.
    for (int32_t version : {TEST_ARCHIVE_VERSION, CCity::VERSION_TILE_ORDER}) {
        SCOPED_TRACE("version " + std::to_string(version));
        const std::vector<uint8_t> saved = SaveToBytes(*m_City, version);
        ASSERT_GT(saved.size(), 64u);
        const size_t step = saved.size() / 40 + 1;
        // The stream's own header (its first words) is the archive's to check.
        for (size_t cut = 32; cut < saved.size(); cut += step) {
            SCOPED_TRACE("cut at " + std::to_string(cut));
            CTestLog log;
            EXPECT_EQ(readInto(std::vector<uint8_t>(saved.begin(), saved.begin() + std::ptrdiff_t(cut))), 0);
            EXPECT_GE(log.Count("ERROR: "), 1u);
        }
        for (size_t at = 32; at < saved.size(); at += step) {
            SCOPED_TRACE("flipped at " + std::to_string(at));
            std::vector<uint8_t> flipped = saved;
            flipped[at] ^= 0xA5;
            CTestLog log;
            if (readInto(flipped) == 0) {
                EXPECT_GE(log.Count("ERROR: "), 1u);
            }
        }
    }
}

TEST_F(CitySaveTest, ALoadedCityTakesTheModifiersOfItsImprovementsOnceMore)
{
    SmartPtr<COrvaneGameModifier> discount(new COrvaneGameModifier());
    discount->SetField("ModType", "City");
    discount->SetField("Attribute", "BuildingDiscount");
    discount->SetField("Value", "0.25");
    ASSERT_EQ(Type("Hall")->AddChild(discount.Get()), 1);
    ASSERT_GE(BuildFinished("Hall", HUB_X, HUB_Y + 1, 0xF), 0);
    ASSERT_FLOAT_EQ(m_City->GetImprovementCostMultiplier(), 0.75f);
    const int32_t id = m_City->GetCityID();
    const std::vector<uint8_t> saved = WriteOwnerRecord(m_City);
    m_World->RemoveCity(m_City, -1);
    m_City = nullptr;
    // The hub's type has gained a discount since: the hub made again lends it.
    SmartPtr<COrvaneGameModifier> hubDiscount(new COrvaneGameModifier());
    hubDiscount->SetField("ModType", "City");
    hubDiscount->SetField("Attribute", "BuildingDiscount");
    hubDiscount->SetField("Value", "0.1");
    ASSERT_EQ(Type("Hub")->AddChild(hubDiscount.Get()), 1);

    ASSERT_EQ(ReadOwnerRecord(saved), 1);
    CCity* loaded = m_World->GetCityByID(id);
    ASSERT_NE(loaded, nullptr);
    loaded->Release();
    ASSERT_EQ(loaded->GetImprovementCount(), 1);
    // The saved figure is dropped; the hall's and the hub's discounts count
    // once each.
    EXPECT_FLOAT_EQ(loaded->GetImprovementCostMultiplier(), 0.65f);
}

// The improvement a computer owner queued last is kept with the city from
// the first archive version that has its place; an older stream has none
// and the loaded city starts without a name.
// Whether the city starves is no part of the record: the loaded city works
// it out from its food again, and a starving town still starves (its
// prestige, and the gold that goes with it, stay at nothing).
TEST_F(CitySaveTest, ALoadedCityStarvesAsTheSavedOneDid)
{
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    const float required = defs->FoodReqPerCityPopulation;
    defs->FoodReqPerCityPopulation = 2.0f;
    const int32_t id = m_City->GetCityID();
    m_City->NewCityResourceData("Population", 6.0f);
    m_City->UpdateStarving();
    ASSERT_TRUE(m_City->IsStarving());
    const std::vector<uint8_t> saved = WriteOwnerRecord(m_City);
    m_World->RemoveCity(m_City, -1);
    m_City = nullptr;
    ASSERT_EQ(ReadOwnerRecord(saved), 1);
    CCity* loaded = m_World->GetCityByID(id);
    ASSERT_NE(loaded, nullptr);
    loaded->Release();
    EXPECT_TRUE(loaded->IsStarving());
    defs->FoodReqPerCityPopulation = required;
}

TEST_F(CitySaveTest, TheComputerOwnersLastImprovementTravelsFromItsVersionOn)
{
    m_City->SetAILastImprovement("Granary");
    const int32_t id = m_City->GetCityID();
    struct SCase { int32_t version; const char* kept; };
    const SCase cases[] = {{CCity::VERSION_AI_LAST_IMPROVEMENT, "Granary"},
                           {CCity::VERSION_AI_LAST_IMPROVEMENT - 1, ""}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CCity* city = m_World->GetCityByID(id);
        ASSERT_NE(city, nullptr);
        city->Release();
        city->SetAILastImprovement("Granary");
        const std::vector<uint8_t> saved = WriteOwnerRecord(city, c.version);
        m_World->RemoveCity(city, -1);
        ASSERT_EQ(ReadOwnerRecord(saved, c.version), 1);
        CCity* loaded = m_World->GetCityByID(id);
        ASSERT_NE(loaded, nullptr);
        loaded->Release();
        EXPECT_EQ(loaded->GetAILastImprovement(), c.kept);
    }
    m_City = nullptr;
}

// A build tile the turn let go of and the city took again is filed last,
// and of equally near plots the first filed is chosen: the saved game keeps
// the order, so the loaded city puts its next hall where the played one
// does. An older stream files the build tiles afresh around the hub.
TEST_F(CitySaveTest, TheBuildTilesKeepTheirOrderFromTheirVersionOn)
{
    // A hall south of the hub, the first of the four tiles beside it: its
    // tile is no longer buildable, and the turn drops it from the list.
    const int32_t hall = BuildFinished("Hall", HUB_X, HUB_Y + 1, 0xF);
    ASSERT_GE(hall, 0);
    m_City->UpdateTurn();
    ASSERT_EQ(m_City->RemoveImprovement(hall, 0, 1, 1, 0), 1);
    std::vector<std::pair<int32_t, int32_t>> played;
    m_City->GetBuildTilePositions(played);
    ASSERT_FALSE(played.empty());
    ASSERT_EQ(played.back(), std::make_pair(HUB_X, HUB_Y + 1)) << "taken again, filed last";

    // From the hub's centre the four whole tiles beside it tie.
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    ASSERT_NE(mapper, nullptr);
    const float hubX = float(mapper->TileXToWorld(HUB_X, true));
    const float hubY = float(mapper->TileYToWorld(HUB_Y, true));
    auto nextHall = [hubX, hubY](CCity& city) -> std::pair<int32_t, int32_t> {
        CTileFootprint footprint;
        if (city.FindLotNearPoint(hubX, hubY, Type("Hall"), &footprint, 1) != 1) {
            return {-1, -1};
        }
        return {footprint.GetTileX(0), footprint.GetTileY(0)};
    };
    const std::pair<int32_t, int32_t> playedHall = nextHall(*m_City);
    ASSERT_EQ(playedHall, std::make_pair(HUB_X + 1, HUB_Y));

    const int32_t id = m_City->GetCityID();
    struct SCase { int32_t version; std::pair<int32_t, int32_t> hall; bool sameOrder; };
    const SCase cases[] = {{CCity::VERSION_TILE_ORDER, playedHall, true},
                           {CCity::VERSION_TILE_ORDER - 1, {HUB_X, HUB_Y + 1}, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.version);
        CCity* city = m_World->GetCityByID(id);
        ASSERT_NE(city, nullptr);
        city->Release();
        const std::vector<uint8_t> saved = WriteOwnerRecord(city, c.version);
        const int32_t count = city->GetBuildTileCount();
        m_World->RemoveCity(city, -1);
        ASSERT_EQ(ReadOwnerRecord(saved, c.version), 1);
        CCity* loaded = m_World->GetCityByID(id);
        ASSERT_NE(loaded, nullptr);
        loaded->Release();
        std::vector<std::pair<int32_t, int32_t>> order;
        loaded->GetBuildTilePositions(order);
        EXPECT_EQ(order == played, c.sameOrder);
        if (c.sameOrder) {
            EXPECT_EQ(loaded->GetBuildTileCount(), count);
        }
        EXPECT_EQ(nextHall(*loaded), c.hall);
    }
    m_City = nullptr;
}
