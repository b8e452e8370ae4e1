#include "WorldTestSupport.h"

#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/City/CityTestDoubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t LOCAL = 0;
constexpr int32_t RIVAL = 1;

class WorldSelectionCycleTest : public WorldTest
{
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), LOCAL);
        ASSERT_EQ(m_World->AddPlayer(new CPlayer()), RIVAL);
        m_World->LocalPlayerIndex = LOCAL;
        ASSERT_NE(CreateWorldSectorMapper(100, 8, 2, 2), nullptr);
    }

    // Units in creation order; the world holds the only reference.
    CCountedUnit* AddUnit(int32_t id, int32_t owner)
    {
        CCountedUnit* unit = MakeUnit(id);
        unit->SetOwner(owner);
        m_World->AddUnit(unit);
        return unit;
    }

    void AddCity(int32_t cityId, int32_t hubId, int32_t owner)
    {
        CCity* city = new CCity(cityId);
        CTestHub* hub = new CTestHub();
        hub->SetObjectID(hubId);
        hub->SetOwner(owner);
        city->SetCityHub(hub);
        city->SetFoundingInfo(owner, 1);
        m_World->AddCity(city);
    }

    void TearDown() override
    {
        // The selection's references go before the world's objects.
        DestroyWorldSectorMapper();
        WorldTest::TearDown();
    }

    // The selection lives on the world map's mapper.
    static int32_t Selected() { return GetSelectedObjectID(); }
    // Only the object of that id (a unit or a city's hub) selected; -1
    // empties the selection.
    void Select(int32_t id)
    {
        CBasicGameObject* found = nullptr;
        for (CWorldUnit* unit : m_World->Units) {
            if (unit != nullptr && unit->GetObjectID() == id) {
                found = unit;
            }
        }
        for (CCity* city : m_World->Cities) {
            SmartPtr<CImprovement> hub;
            hub.Attach(city != nullptr ? city->GetCityHub() : nullptr);
            if (hub && hub->GetObjectID() == id) {
                found = hub.Get();
            }
        }
        ASSERT_TRUE(id == -1 || found != nullptr) << id;
        SetSelectedObject(found);
    }

    CScopedRecordingPresentation m_Presentation;
};
} // namespace

TEST_F(WorldSelectionCycleTest, UnitsCycleInListOrderAndWrap)
{
    // Creation order 5, 0, 9, 3; the rival's 7, the unregistered 4 and the
    // unit inside a city are never candidates.
    AddUnit(5, LOCAL);
    AddUnit(7, RIVAL);
    AddUnit(0, LOCAL);
    AddUnit(4, LOCAL)->SetRegistered(false);
    AddUnit(9, LOCAL);
    AddUnit(3, LOCAL);
    // The world's list holds the unit, the unit its city: both go with the world.
    auto* stationed = new CUnit(nullptr, nullptr, nullptr);
    stationed->SetKeepAlive(0);
    stationed->SetObjectID(11);
    stationed->SetOwner(LOCAL);
    stationed->SetCity(new CCity(1));
    m_World->AddUnit(stationed);

    const struct
    {
        int32_t selected;
        int32_t direction;
        int32_t wrap;
        bool found;
        int32_t expected;
    } cases[] = {
        {-1, 1, 1, true, 5},   // nothing selected: the first candidate
        {-1, 0, 1, true, 3},   // and backward the last
        {5, 1, 1, true, 9},    // the first in list order above 5
        {0, 1, 1, true, 5},    // id 0 is a selection like any other
        {0, 0, 1, true, 3},    // nothing below 0: wraps to the last above it in list order
        {9, 1, 1, true, 5},    // nothing above 9: wraps to the first below it
        {9, 1, 0, false, -1},  // without wrap nothing is found and the selection goes
        {3, 0, 1, true, 0},    // backward: the last in list order below 3
        {5, 2, 1, false, 5},   // another direction does nothing
    };
    for (const auto& c : cases) {
        Select(c.selected);
        EXPECT_EQ(m_World->SelectNextUnit(c.direction, c.wrap), c.found)
            << c.selected << " dir " << c.direction << " wrap " << c.wrap;
        EXPECT_EQ(Selected(), c.expected) << c.selected << " dir " << c.direction << " wrap " << c.wrap;
    }
}

TEST_F(WorldSelectionCycleTest, WithoutCandidatesTheUnitSelectionIsHandedNone)
{
    EXPECT_FALSE(m_World->SelectNextUnit(1, 1)) << "an empty list";
    EXPECT_EQ(m_Presentation.m_Presentation.Count("SelectObjectOnMap"), 0u);
    AddUnit(7, RIVAL);
    Select(7);
    EXPECT_FALSE(m_World->SelectNextUnit(1, 1));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(m_Presentation.m_Presentation.m_Calls.back(), "ClearSelection");
}

TEST_F(WorldSelectionCycleTest, CitiesCycleByTheirHubsObjectIds)
{
    AddCity(1, 40, LOCAL);
    AddCity(2, 12, RIVAL);
    AddCity(3, 0, LOCAL);
    AddCity(4, 25, LOCAL);

    Select(-1);
    EXPECT_TRUE(m_World->SelectNextCity(1, 1));
    EXPECT_EQ(Selected(), 40);
    EXPECT_EQ(m_Presentation.m_Presentation.m_Calls.back(), "SelectObjectOnMap 40|1|0|0");
    EXPECT_TRUE(m_World->SelectNextCity(1, 1)) << "wraps to the first hub below 40";
    EXPECT_EQ(Selected(), 0);
    EXPECT_TRUE(m_World->SelectNextCity(1, 1));
    EXPECT_EQ(Selected(), 40) << "the first hub above 0 in index order";
    Select(0);
    EXPECT_TRUE(m_World->SelectNextCity(0, 1)) << "backward from hub 0 wraps to the last above it";
    EXPECT_EQ(Selected(), 25);
    Select(40);
    EXPECT_FALSE(m_World->SelectNextCity(1, 0));
    EXPECT_EQ(Selected(), 40) << "a city search that finds nothing leaves the selection";
    Select(12);
    EXPECT_TRUE(m_World->SelectNextCity(0, 0)) << "the rival's selected hub still orders the search";
    EXPECT_EQ(Selected(), 0);
}
