// The city context panel and its rows over a live headless game: the
// resource rows' signs, percentages and comparison colours, the bars, the
// production queue's rows (pie, turns, remove button) and its reordering,
// which only asks the city's owner machine.
#include "game/Screens/MainResourcesSubWnd.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PieGraph.h"
#include "engine/GUI/Slider.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/City/CityTrainingManager.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Map/MapData.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Screens/MainConstructionEntryWnd.h"
#include "game/Screens/MainResourcesEntryWnd.h"
#include "game/Screens/MainTrainUnitEntryWnd.h"
#include "game/Screens/ScreenColours.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"
#include "tests/game/Screens/OpenLandCityTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
class MainResourcesSubWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Panel = GetMainResourcesSubWnd();
        ASSERT_NE(m_Panel, nullptr);
        m_Panel->LoadResources();
        m_Panel->Initialize();
        ASSERT_NE(m_Panel->GetQueueList(), nullptr);
        ASSERT_NE(m_Panel->GetResourceList(), nullptr);
    }

    // A city of the owner on open land, far from the ones made before.
    SmartPtr<CCity> MakeCity(int32_t owner, const char* name, const char* hubType = "CityHub1")
    {
        return MakeOpenLandCity(*m_World, m_Taken, owner, name, hubType);
    }

    // A queued improvement of the type for the city's owner, the queue's
    // reference taken.
    CImprovement* QueueImprovement(CCity& city, const char* typeName)
    {
        SmartPtr<CImprovementType> type;
        type.Attach(FindImprovementTypeByName(typeName));
        EXPECT_TRUE(type) << typeName;
        if (!type) {
            return nullptr;
        }
        auto* improvement = new CImprovement(type.Get());
        improvement->SetKeepAlive(0);
        improvement->SetOwner(city.GetOwnerPlayerId());
        improvement->SetOwnerCity(city.GetCityID());
        improvement->AddRef();
        city.GetBuildingManager()->AddQueuedImprovement(improvement, 0);
        return improvement;
    }

    // The city's queue: a unit in training ahead of two constructions.
    void FillQueue(CCity& city)
    {
        // Queued as a saved game brings it back: a human's training is
        // checked against what the city may train, which is not the point.
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("Militia"));
        ASSERT_TRUE(type);
        auto* training = new CUnitInTraining(type.Get(), &city, nullptr);
        training->AddRef();   // the queue's
        CCityBuildingManager& queue = *city.GetBuildingManager();
        queue.GetTrainingManager()->ReplaceTrainingQueue({training});
        queue.AppendUnitEntry(0);
        ASSERT_NE(QueueImprovement(city, "Granary"), nullptr);
        ASSERT_NE(QueueImprovement(city, "Farm"), nullptr);
        ASSERT_EQ(city.GetBuildingManager()->GetQueueEntryCount(), 3);
    }

    // The order's kinds, front to back: 'U' a unit, 'I' an improvement.
    static std::string OrderOf(const CCityBuildingManager& queue)
    {
        std::string order;
        for (int32_t i = 0; i < queue.GetQueueEntryCount(); ++i) {
            order += queue.GetQueueEntryKind(i) == 1 ? 'U' : 'I';
        }
        return order;
    }

    std::vector<CMainImageScrollProgressEntryWnd*> QueueRows() const
    {
        std::vector<CMainImageScrollProgressEntryWnd*> rows;
        CCustomListBox* list = m_Panel->GetQueueList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            rows.push_back(dynamic_cast<CMainImageScrollProgressEntryWnd*>(list->GetEntry(i)));
        }
        return rows;
    }

    // The row picked up and dropped at the list-local point, as the GUI's
    // router hands the drop to the panel through the queue list.
    intptr_t DragAndDrop(CMainImageScrollProgressEntryWnd* row, int32_t x, int32_t y)
    {
        row->SetDraggable(true);
        row->SetDragging(true, false);
        const intptr_t answer = m_Panel->HandleMessage(
            m_Panel, MakeMWinMessage(MWIN_DRAG_DROP, CMainResourcesSubWnd::CONTROL_QUEUE_LIST), 0,
            PackGuiPoint(x, y));
        // What the router does after the panel: a drag still on goes home.
        if (MWin::GetDraggedWindow() == row) {
            row->SetDragging(false, false);
        }
        return answer;
    }

    CMainResourcesSubWnd* m_Panel = nullptr;
};

// A gain shows with its plus, a loss with its minus, nothing with neither;
// a percentage resource with its percent sign; comparing, a value above the
// compared one is red (green for a percentage resource) and the layout's
// colour comes back outside comparison mode.
TEST_F(MainResourcesSubWndTest, ResourceRowsShowSignsPercentagesAndComparisonColours)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Rowhold", "CityHub1");
    ASSERT_TRUE(city);
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    SmartPtr<CResourceType> unrest;
    unrest.Attach(FindResourceType("Unrest"));
    ASSERT_TRUE(gold);
    ASSERT_TRUE(unrest);
    CMainResourcesEntryWnd row(m_Panel->GetResourceList(), -1);
    const uint32_t layout = row.GetLayoutValueColour();
    struct SCase
    {
        const char* name;
        CResourceType* type;
        float value;
        bool noSign;
        bool compare;
        float compareValue;
        const char* text;
        uint32_t colour;
    };
    const SCase cases[] = {
        {"a gain", gold.Get(), 12.0f, false, false, 0.0f, "+12", layout},
        {"a loss", gold.Get(), -3.0f, false, false, 0.0f, "-3", layout},
        {"nothing", gold.Get(), 0.0f, false, false, 0.0f, "0", layout},
        {"a percentage", unrest.Get(), 25.0f, false, false, 0.0f, "25%", layout},
        {"a count without sign", gold.Get(), 7.0f, true, false, 0.0f, "7", layout},
        {"gold above the compared", gold.Get(), 5.0f, false, true, 3.0f, "+3", SCREEN_COLOUR_LOSS},
        {"gold below the compared", gold.Get(), 2.0f, false, true, 3.0f, "+3", SCREEN_COLOUR_GAIN},
        {"unrest above the compared", unrest.Get(), 5.0f, false, true, 3.0f, "3%", SCREEN_COLOUR_GAIN},
        {"unrest below the compared", unrest.Get(), 2.0f, false, true, 3.0f, "3%", SCREEN_COLOUR_LOSS},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        row.SetResource(c.type, c.value, city.Get(), 0.0f, c.noSign);
        row.SetCompareValue(c.compareValue);
        row.SetCompareMode(c.compare);
        EXPECT_STREQ(row.GetStaticText(CMainResourcesEntryWnd::CONTROL_VALUE), c.text);
        EXPECT_EQ(row.GetControl(CMainResourcesEntryWnd::CONTROL_VALUE)->GetTextColor(), c.colour);
        row.SetCompareMode(false);
        EXPECT_EQ(row.GetControl(CMainResourcesEntryWnd::CONTROL_VALUE)->GetTextColor(), layout);
    }
}

// The four resource rows; the population bar full at 1 of 1 and the last
// level's text for a city at its last level; the food bar never past what
// the next level needs.
TEST_F(MainResourcesSubWndTest, BarsFollowThePopulationAndStayBounded)
{
    const char* maxLevel = classEditFieldWin::GetTableString("MainCityDetailsSubwnd", "Tooltip_Pop_Max_Level", 0, 0);
    ASSERT_NE(maxLevel, nullptr);
    struct SCase { const char* name; const char* hub; bool lastLevel; };
    const SCase cases[] = {
        {"a first-level city", "CityHub1", false},
        {"a city at its last level", "CityHub3", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CCity> city = MakeCity(m_Local, c.name, c.hub);
        ASSERT_TRUE(city);
        ASSERT_EQ(city->GetNextLevelPopulation() == 0.0f, c.lastLevel);
        m_Panel->ShowCity(city.Get());
        EXPECT_EQ(m_Panel->GetResourceList()->GetEntryCount(), 4u);
        EXPECT_STREQ(m_Panel->GetStaticText(CMainResourcesSubWnd::CONTROL_NAME), c.name);
        const auto* population =
            dynamic_cast<const Slider*>(m_Panel->GetControl(CMainResourcesSubWnd::CONTROL_POPULATION_BAR));
        const auto* food = dynamic_cast<const Slider*>(m_Panel->GetControl(CMainResourcesSubWnd::CONTROL_FOOD_BAR));
        ASSERT_NE(population, nullptr);
        ASSERT_NE(food, nullptr);
        const int32_t next = int32_t(city->GetNextLevelPopulation());
        if (c.lastLevel) {
            EXPECT_EQ(population->GetValue(), 1);
            EXPECT_EQ(population->GetMaximum(), 1);
            EXPECT_STREQ(m_Panel->GetText(), maxLevel);
        } else {
            EXPECT_EQ(population->GetMaximum(), next);
            EXPECT_STRNE(m_Panel->GetText(), maxLevel);
        }
        EXPECT_EQ(food->GetMaximum(), std::max(next, 1));
        EXPECT_LE(food->GetValue(), std::max(next, 0));
    }
}

// A unit in training ahead of two constructions: a row each in queue
// order, and each construction's turns count the entries ahead of it.
TEST_F(MainResourcesSubWndTest, QueueRowsCountTheTurnsOfTheEntriesAhead)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Queuehold");
    ASSERT_TRUE(city);
    FillQueue(*city);
    m_Panel->ShowCity(city.Get());
    const std::vector<CMainImageScrollProgressEntryWnd*> rows = QueueRows();
    ASSERT_EQ(rows.size(), 3u);
    auto* training = dynamic_cast<CMainTrainUnitEntryWnd*>(rows[0]);
    auto* first = dynamic_cast<CMainConstructionEntryWnd*>(rows[1]);
    auto* second = dynamic_cast<CMainConstructionEntryWnd*>(rows[2]);
    ASSERT_NE(training, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const int32_t unitTurns = training->GetTraining()->GetOwnTurnsToTrain(city.Get());
    const int32_t firstTurns = first->GetImprovement()->GetTurnsToComplete();
    const int32_t secondTurns = second->GetImprovement()->GetTurnsToComplete();
    ASSERT_GT(unitTurns, 0);
    ASSERT_GT(firstTurns, 0);
    EXPECT_EQ(std::string(first->GetTurnsText()), std::to_string(unitTurns + firstTurns));
    EXPECT_EQ(std::string(second->GetTurnsText()), std::to_string(unitTurns + firstTurns + secondTurns));
    for (CMainImageScrollProgressEntryWnd* row : rows) {
        EXPECT_TRUE(row->IsDragEnabled());
        EXPECT_TRUE(row->IsRemoveButtonShown());
    }
}

// The pie: 30 of 120 is a slice of 25 and one of 75 from a quarter turn; a
// progress above its total leaves the pie as it was; a total of 0 counts
// as 1.
TEST_F(MainResourcesSubWndTest, PieShowsTheShareDone)
{
    CMainImageScrollProgressEntryWnd row(m_Panel->GetQueueList());
    CPieGraph* pie = row.GetPie();
    ASSERT_NE(pie, nullptr);
    struct SCase { const char* name; float done; float total; std::vector<int32_t> slices; };
    const SCase cases[] = {
        {"a quarter done", 30.0f, 120.0f, {25, 75}},
        {"above the total", 130.0f, 120.0f, {25, 75}},
        {"a total of 0", 0.0f, 0.0f, {100}},
        {"a total of 0 as 1", 1.0f, 1.0f, {100}},
        {"a sliver rounds up", 1.0f, 300.0f, {1, 99}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        row.SetProgress(c.done, c.total);
        std::vector<int32_t> slices;
        for (uint32_t i = 0; i < pie->GetSliceCount(); ++i) {
            slices.push_back(pie->GetSlice(i).value);
        }
        EXPECT_EQ(slices, c.slices);
        EXPECT_FLOAT_EQ(pie->GetStartAngle(), CMainImageScrollProgressEntryWnd::PIE_START_ANGLE);
    }
}

// A training whose city produces nothing shows the build list's "no
// production" text; the remove button shows only on the local player's
// entries.
TEST_F(MainResourcesSubWndTest, TurnsAndRemoveButtonFollowTheEntry)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Turnhold");
    ASSERT_TRUE(city);
    const char* none = classEditFieldWin::GetTableString("BuildListWnd", "NoProductionTurnsSmall", 0, 0);
    ASSERT_NE(none, nullptr);
    SmartPtr<CUnitInTraining> idle(new CUnitInTraining(nullptr));
    CMainTrainUnitEntryWnd training(m_Panel->GetQueueList(), idle.Get(), city.Get());
    EXPECT_STREQ(training.GetTurnsText(), none);

    const int32_t other = m_Local == 0 ? 1 : 0;
    struct SCase { const char* name; int32_t owner; bool shown; };
    const SCase cases[] = {
        {"the local player's", m_Local, true},
        {"another player's", other, false},
    };
    SmartPtr<CImprovementType> type;
    type.Attach(FindImprovementTypeByName("Granary"));
    ASSERT_TRUE(type);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CImprovement> improvement(new CImprovement(type.Get()));
        improvement->SetKeepAlive(0);
        improvement->SetOwner(c.owner);
        CMainConstructionEntryWnd row(m_Panel->GetQueueList(), improvement.Get(), 0);
        EXPECT_EQ(row.IsRemoveButtonShown(), c.shown);
    }
}

// Dropping the last row onto the first moves it to the front, dropping it
// on empty space moves it to the end, each once the city's event is
// applied; a row of another player's city cannot be dragged.
TEST_F(MainResourcesSubWndTest, DroppedRowsReorderTheQueueThroughTheCity)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Orderhold");
    ASSERT_TRUE(city);
    FillQueue(*city);
    CCityBuildingManager& queue = *city->GetBuildingManager();
    SmartPtr<CImprovement> farm;
    farm.Attach(queue.GetQueuedImprovement(1, 1));
    m_Panel->ShowCity(city.Get());
    ASSERT_EQ(OrderOf(queue), "UII");

    // The last row onto the first row's place.
    std::vector<CMainImageScrollProgressEntryWnd*> rows = QueueRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(DragAndDrop(rows[2], rows[0]->GetX() + 4, rows[0]->GetY() + 4), 1);
    EXPECT_EQ(OrderOf(queue), "UII") << "nothing changes before the city's event";
    EXPECT_EQ(QueueRows().size(), 3u) << "the row went home";
    DeliverQueuedEvents();
    EXPECT_EQ(OrderOf(queue), "IUI");
    SmartPtr<CImprovement> front;
    front.Attach(queue.GetQueuedImprovement(queue.GetQueueEntryIndex(0), 1));
    EXPECT_EQ(front.Get(), farm.Get());
    m_Panel->ShowCity(city.Get());
    rows = QueueRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(dynamic_cast<CMainConstructionEntryWnd*>(rows[0])->GetImprovement(), farm.Get());

    // The first row (now the farm) onto empty space: the end.
    CCustomListBox* list = m_Panel->GetQueueList();
    EXPECT_EQ(DragAndDrop(rows[0], int32_t(list->GetWidth()) - 2, 4), 1);
    DeliverQueuedEvents();
    EXPECT_EQ(OrderOf(queue), "UII");
    SmartPtr<CImprovement> last;
    last.Attach(queue.GetQueuedImprovement(queue.GetQueueEntryIndex(2), 1));
    EXPECT_EQ(last.Get(), farm.Get());

    // Another player's queue shows, but does not move.
    const int32_t other = m_Local == 0 ? 1 : 0;
    SmartPtr<CCity> foreign = MakeCity(other, "Farhold");
    ASSERT_TRUE(foreign);
    ASSERT_NE(QueueImprovement(*foreign, "Granary"), nullptr);
    ASSERT_NE(QueueImprovement(*foreign, "Farm"), nullptr);
    m_Panel->ShowCity(foreign.Get());
    rows = QueueRows();
    ASSERT_EQ(rows.size(), 2u);
    for (CMainImageScrollProgressEntryWnd* row : rows) {
        EXPECT_FALSE(row->IsDragEnabled());
        EXPECT_FALSE(row->IsRemoveButtonShown());
    }
    EXPECT_EQ(m_Panel->RequestQueueMove(rows[1], 0), 0);
    DeliverQueuedEvents();
    EXPECT_EQ(OrderOf(*foreign->GetBuildingManager()), "II");
}

// A networked client's drop goes to the host as one request and changes
// nothing here before the host's event comes back.
TEST_F(MainResourcesSubWndTest, AClientsReorderIsARequestToTheHost)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Clienthold");
    ASSERT_TRUE(city);
    FillQueue(*city);
    m_Panel->ShowCity(city.Get());
    std::vector<CMainImageScrollProgressEntryWnd*> rows = QueueRows();
    ASSERT_EQ(rows.size(), 3u);

    CClientRecordingTransport transport;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);
    EXPECT_EQ(DragAndDrop(rows[2], rows[0]->GetX() + 4, rows[0]->GetY() + 4), 1);
    DeliverQueuedEvents();
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    EXPECT_EQ(transport.m_Sent.size(), 1u) << "one request to the host";
    EXPECT_EQ(OrderOf(*city->GetBuildingManager()), "UII") << "nothing changes before the host's event";
}

// A move past the end of the queue asks nothing, with one warning.
TEST_F(MainResourcesSubWndTest, AMovePastTheEndAsksNothing)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Endhold");
    ASSERT_TRUE(city);
    FillQueue(*city);
    m_Panel->ShowCity(city.Get());
    std::vector<CMainImageScrollProgressEntryWnd*> rows = QueueRows();
    ASSERT_EQ(rows.size(), 3u);
    DeliverQueuedEvents();
    const size_t before = GetGameEventCenter()->GetQueuedCount();
    CTestLog log;
    EXPECT_EQ(m_Panel->RequestQueueMove(rows[0], 4), 0);
    EXPECT_EQ(log.Count("WARNING: "), 1u);
    EXPECT_EQ(GetGameEventCenter()->GetQueuedCount(), before);
    DeliverQueuedEvents();
    EXPECT_EQ(OrderOf(*city->GetBuildingManager()), "UII");
}
} // namespace
