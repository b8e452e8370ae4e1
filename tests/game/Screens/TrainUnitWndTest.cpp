// The train unit window over a live headless game: the grouping buttons
// and their selection, what Train asks of the city (its design and troop
// count, nothing for a design the city cannot train), the city buttons,
// the costs shown, and the rows' preview units, which stay out of the world.
#include "game/Screens/TrainUnitWnd.h"

#include "game/City/CityBuildingManager.h"
#include "game/City/CityTrainingManager.h"
#include "game/City/UnitInTraining.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/InfoCards/InfoCardShortStatEntryWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/TrainUnitWndFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t MSG_ROW_DOUBLE_CLICKED = 0x8401;

class TrainUnitWndTest : public CTrainUnitWndTest
{
protected:
    // The troop counts of the city's training queue, front to back.
    static std::vector<int32_t> QueuedTroops(const CCity& city)
    {
        std::vector<int32_t> troops;
        const CCityTrainingManager* training = city.GetBuildingManager()->GetTrainingManager();
        for (int32_t i = 0; i < training->GetQueueLength(); ++i) {
            SmartPtr<CUnitInTraining> entry;
            entry.Attach(training->GetUnitInTraining(i));
            troops.push_back(entry->GetUnit()->GetTroopCount());
        }
        return troops;
    }

    static int32_t CountWorldObjects()
    {
        int32_t count = 0;
        for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
            count += GetManagedObjectCount(EManagedObjectList(list));
        }
        return count;
    }
};

// The buttons offer the listed groupings in definition order (four at
// most, the rest said once each), and the last one the city may train is
// selected. The squad needs a palisade, which a new city lacks.
TEST_F(TrainUnitWndTest, TheLastAvailableListedGroupingIsSelected)
{
    struct SCase
    {
        const char* name;
        std::set<std::string> listed;
        size_t offered;
        uint32_t selected;
        size_t warnings;
    };
    const SCase cases[] = {
        {"three, all but the squad available", {"Grouping_Single", "Grouping_Squad", "Grouping_Company"}, 3, 2, 0},
        {"the last one unavailable", {"Grouping_Single", "Grouping_Squad"}, 2, 0, 0},
        {"more than four", {}, 4, 3, 4},
    };
    SmartPtr<CCity> city = MakeCity(m_Local, "Sizehold");
    ASSERT_TRUE(city);
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        if (!test.listed.empty()) {
            ListOnlyGroupings(test.listed);
        } else {
            for (const auto& entry : m_ListedBefore) {
                SmartPtr<CUnitGroupingType> grouping;
                grouping.Attach(FindUnitGroupingType(entry.first.c_str()));
                grouping->SetField("IsAllowedForTraining", "1");
            }
        }
        CTestLog log;
        m_Train->BuildGroupingButtons();
        EXPECT_EQ(m_Train->GetOfferedGroupings().size(), test.offered);
        // Opening the city builds the buttons; the selection is the city's.
        m_Train->Hide();
        Open(city.Get());
        EXPECT_EQ(m_Train->GetSelectedGroupingButton(), test.selected);
        EXPECT_EQ(log.Count("more available grouping types than buttons"), 2 * test.warnings);
    }
}

// The player's grouping stays when the shown city is opened again while
// the window is up; another city starts from its own last available one.
TEST_F(TrainUnitWndTest, ReopeningTheShownCityKeepsTheGrouping)
{
    ListOnlyGroupings({"Grouping_Single", "Grouping_Squad", "Grouping_Company"});
    SmartPtr<CCity> city = MakeCity(m_Local, "Keephold");
    SmartPtr<CCity> other = MakeCity(m_Local, "Otherhold");
    ASSERT_TRUE(city && other);
    Open(city.Get());
    m_Train->classEditFieldWin::Show();
    ASSERT_FALSE(m_Train->IsHidden(false));
    ASSERT_EQ(m_Train->GetSelectedGroupingButton(), 2u);
    EXPECT_EQ(Press(CTrainUnitWnd::CONTROL_GROUPING_BUTTON_1), 1);
    ASSERT_EQ(m_Train->GetSelectedGroupingButton(), 0u);

    Open(city.Get());
    EXPECT_EQ(m_Train->GetSelectedGroupingButton(), 0u) << "the same city: the choice stays";
    EXPECT_NE(RowOf("Archer"), nullptr) << "the list is refilled";
    Open(other.Get());
    EXPECT_EQ(m_Train->GetSelectedGroupingButton(), 2u) << "another city: its last available grouping";
}

// Train asks the city for the design in its fixed grouping, else in the
// selected button's, else as one: the queue gains a unit of that many
// troops once the event is applied.
TEST_F(TrainUnitWndTest, TrainAsksForTheGroupingsTroops)
{
    struct SCase
    {
        const char* name;
        const char* design;
        bool freed;   // the design's fixed grouping taken away (kept so for the later cases)
        std::set<std::string> listed;
        uint32_t button;
        int32_t troops;
    };
    const SCase cases[] = {
        {"a fixed squad, whatever is chosen", "Archer", false, {"Grouping_Single", "Grouping_Squad", "Grouping_Company"}, 0, 4},
        {"groupable, the company chosen", "Archer", true, {"Grouping_Single", "Grouping_Squad", "Grouping_Company"}, 2, 8},
        {"groupable, the single chosen", "Archer", true, {"Grouping_Single", "Grouping_Squad", "Grouping_Company"}, 0, 1},
        {"not groupable", "Trader", false, {"Grouping_Single", "Grouping_Squad", "Grouping_Company"}, 2, 1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        if (test.freed && m_FixedBefore.count(test.design) == 0) {
            FreeGrouping(test.design);
        }
        ListOnlyGroupings(test.listed);
        SmartPtr<CCity> city = MakeCity(m_Local, test.name);
        ASSERT_TRUE(city);
        m_Train->Hide();
        Open(city.Get());
        Press(CTrainUnitWnd::CONTROL_GROUPING_BUTTON_1 + test.button);
        CBuildListEntryWnd* row = RowOf(test.design);
        ASSERT_NE(row, nullptr);
        ASSERT_EQ(row->IsTrainable(), 1);
        Choose(row);
        const size_t sounds = m_Presentation.Count("PlaySound");
        EXPECT_EQ(Press(CTrainUnitWnd::CONTROL_TRAIN), 1);
        EXPECT_EQ(m_Presentation.Count("PlaySound"), sounds + 1);
        DeliverQueuedEvents();
        EXPECT_EQ(QueuedTroops(*city), std::vector<int32_t>{test.troops});
    }
}

// With no grouping offered at all a groupable design is asked for as it
// stands, without a grouping (the city then trains it as one).
TEST_F(TrainUnitWndTest, WithoutGroupingsADesignIsAskedForAlone)
{
    ListOnlyGroupings({});
    FreeGrouping("Archer");
    SmartPtr<CCity> city = MakeCity(m_Local, "Barehold");
    ASSERT_TRUE(city);
    Open(city.Get());
    EXPECT_TRUE(m_Train->GetOfferedGroupings().empty());
    CBuildListEntryWnd* row = RowOf("Archer");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->GetTrainingUnitType()->GetAllowGrouping(), 0);
    EXPECT_EQ(m_Train->GetTrainingGroupingFor(row->GetTrainingUnitType()), nullptr);
    for (uint32_t button = 0; button < CTrainUnitWnd::MAX_GROUPING_BUTTONS; ++button) {
        EXPECT_TRUE(m_Train->IsControlDisabled(CTrainUnitWnd::CONTROL_GROUPING_BUTTON_1 + button));
    }
}

// A design the city cannot train is trained neither by Train nor by a
// double click: no sound, no request, the queue as it was.
TEST_F(TrainUnitWndTest, AnUntrainableDesignIsNotTrained)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Poorhold");
    ASSERT_TRUE(city);
    Open(city.Get());
    CBuildListEntryWnd* row = RowOf("Militia");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->IsTrainable(), 0) << "the treasury lacks the metal";
    Choose(row);
    EXPECT_TRUE(m_Train->IsControlDisabled(CTrainUnitWnd::CONTROL_TRAIN));

    CClientRecordingTransport transport;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);
    const size_t calls = m_Presentation.m_Calls.size();
    EXPECT_EQ(Press(CTrainUnitWnd::CONTROL_TRAIN), 1);
    EXPECT_EQ(m_Train->HandleMessage(m_Train, MSG_ROW_DOUBLE_CLICKED << 16, 0, reinterpret_cast<uintptr_t>(row)), 1);
    EXPECT_EQ(m_Train->TrainUnit(row), 0);
    DeliverQueuedEvents();
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    EXPECT_TRUE(transport.m_Sent.empty());
    EXPECT_EQ(m_Presentation.m_Calls.size(), calls) << "no sound";
    EXPECT_TRUE(QueuedTroops(*city).empty());
}

// The rows' preview units are display only: filling, refilling and closing
// the window leaves the world's object lists and the city's troop reserve
// as they were.
TEST_F(TrainUnitWndTest, PreviewUnitsStayOutsideTheWorld)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Previewhold");
    ASSERT_TRUE(city);
    city->AddToTroopReserve(3);
    const int32_t objects = CountWorldObjects();
    Open(city.Get());
    ASSERT_GT(m_Train->GetList()->GetEntryCount(), 5u);
    EXPECT_EQ(CountWorldObjects(), objects);
    m_Train->RefreshList();
    EXPECT_EQ(CountWorldObjects(), objects);
    EXPECT_EQ(city->GetTroopReserve(), 3u);
    m_Train->Close();
    EXPECT_EQ(m_Train->GetList()->GetEntryCount(), 0u);
    EXPECT_EQ(CountWorldObjects(), objects);
    EXPECT_EQ(city->GetTroopReserve(), 3u);
}

// The city buttons show only for an owner of more than one city.
TEST_F(TrainUnitWndTest, CityButtonsShowWithSeveralCities)
{
    SmartPtr<CCity> first = MakeCity(m_Local, "Onlyhold");
    ASSERT_TRUE(first);
    Open(first.Get());
    for (uint32_t control = CTrainUnitWnd::CONTROL_NEXT_CITY; control < CTrainUnitWnd::CONTROL_COUNT; ++control) {
        EXPECT_TRUE(m_Train->GetControl(control)->IsHidden(false)) << control;
    }
    SmartPtr<CCity> second = MakeCity(m_Local, "Secondhold");
    ASSERT_TRUE(second);
    Open(second.Get());
    for (uint32_t control = CTrainUnitWnd::CONTROL_NEXT_CITY; control < CTrainUnitWnd::CONTROL_COUNT; ++control) {
        EXPECT_FALSE(m_Train->GetControl(control)->IsHidden(false)) << control;
    }
}

// Opened for the city selected on the map, the window leaves the selection
// on that city's hub and the context panel on a city page (under the
// sanitizer, the hub looked up on the way is let go again: nothing leaks).
TEST_F(TrainUnitWndTest, OpeningTheSelectedCityKeepsItSelected)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Pickhold");
    ASSERT_TRUE(city);
    m_Window->SelectCity(city.Get(), 0, 0);
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    ASSERT_TRUE(hub);
    Open(city.Get());
    SmartPtr<CBasicGameObject> selected;
    selected.Attach(m_Window->GetSelectedObject());
    EXPECT_EQ(selected.Get(), hub.Get());
    EXPECT_EQ(m_Window->GetCurrentContextKind(), CMainGameWnd::CONTEXT_CITY);
    selected.Reset();
    m_Window->ClearSelection();
}

// The costs of the chosen design: the hourglass line only for a design
// that needs production; the attack per troop as a dash for a unit
// without troops.
TEST_F(TrainUnitWndTest, TheDetailsShowWhatTheDesignCosts)
{
    struct SCase
    {
        const char* name;
        float discount;   // taken off the city's training cost multiplier
        bool hourglass;
    };
    const SCase cases[] = {
        {"production needed", 0.0f, true},
        {"no production", 1.0f, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SmartPtr<CCity> city = MakeCity(m_Local, test.name);
        ASSERT_TRUE(city);
        city->GetBuildingManager()->GetTrainingManager()->AddTrainingDiscount(test.discount);
        m_Train->Hide();
        Open(city.Get());
        CBuildListEntryWnd* row = RowOf("Archer");
        ASSERT_NE(row, nullptr);
        Choose(row);
        ASSERT_EQ(m_Train->GetShownRow(), row);
        bool found = false;
        CCustomListBox* grid = m_Train->GetCostGrid();
        ASSERT_NE(grid, nullptr);
        for (uint32_t i = 0; i < grid->GetEntryCount(); ++i) {
            const MWin* back = grid->GetEntry(i)->GetControl(CInfoCardShortStatEntryWnd::CONTROL_BACK);
            const char* tip = back != nullptr ? back->GetToolTipText() : nullptr;
            found = found || (tip != nullptr && std::string(tip).find("Production needed") != std::string::npos);
        }
        EXPECT_EQ(found, test.hourglass);
    }

    CBuildListEntryWnd* row = RowOf("Archer");
    ASSERT_NE(row, nullptr);
    row->GetTrainingUnit()->SetTroopCount(0);
    m_Train->ShowUnitDetails(nullptr);
    m_Train->ShowUnitDetails(row);
    EXPECT_STREQ(m_Train->GetStaticText(CTrainUnitWnd::CONTROL_STAT_LABEL_1 + 5), "\xE2\x80\x93");
}
} // namespace

namespace
{
// The list holds the designs a city trains, never the bare bodies the
// design screen builds on (a race's generic types), the rulers, champions
// and characters that come to a player otherwise, or the wild creatures.
TEST_F(TrainUnitWndTest, TheListHoldsDesignsOnly)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Designhold");
    ASSERT_TRUE(city);
    Open(city.Get());
    std::string titles;
    for (uint32_t i = 0; i < m_Train->GetList()->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CBuildListEntryWnd*>(m_Train->GetList()->GetEntry(i));
        titles += (row != nullptr ? row->GetTitle() : std::string("?")) + "; ";
    }
    SCOPED_TRACE(titles);
    struct SCase
    {
        const char* title;
        bool listed;
    };
    const SCase cases[] = {
        {"Archer", true},        {"Pioneer", true},       {"Militia", true},      {"Shieldbearers", true},
        {"Pike Company", true},  {"Trader", true},        {"Human Man", false},   {"Fenling Woman", false},
        {"Stonekin Man", false}, {"Ashborn Woman", false}, {"Human Lord", false}, {"Ysolde Stormcaller", false},
        {"Grey Wolf", false},    {"Consort", false},
    };
    for (const SCase& test : cases) {
        EXPECT_EQ(RowOf(test.title) != nullptr, test.listed) << test.title;
    }
}

// The data marks as many groupings as there are buttons, so opening says
// nothing; the Shieldbearers' own platoon, offered by no button, is still
// what their row asks for.
TEST_F(TrainUnitWndTest, TheDataFillsTheButtonsWithoutAWarning)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Markhold");
    ASSERT_TRUE(city);
    CTestLog log;
    Open(city.Get());
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    std::string offered;
    for (int32_t index : m_Train->GetOfferedGroupings()) {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(GetUnitGroupingTypeByIndex(index));
        offered += std::string(grouping->GetInternalName()) + " ";
    }
    EXPECT_EQ(offered, "Grouping_Single Grouping_Squad Grouping_Company Grouping_Pair ");
    CBuildListEntryWnd* row = RowOf("Shieldbearers");
    ASSERT_NE(row, nullptr);
    SmartPtr<CUnitGroupingType> asked;
    asked.Attach(m_Train->GetTrainingGroupingFor(row->GetTrainingUnitType()));
    ASSERT_TRUE(asked);
    EXPECT_STREQ(asked->GetInternalName(), "Grouping_Platoon");
}
} // namespace

namespace
{
// A list longer than its room scrolls by the wheel, over a row as well as
// beside the rows.
TEST_F(TrainUnitWndTest, TheListScrollsByTheWheel)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Scrollhold");
    ASSERT_TRUE(city);
    Open(city.Get());
    CCustomListBox* list = m_Train->GetList();
    ASSERT_GT(list->GetMaxScrollIndex(), 2u) << "more designs than the list shows";
    const auto wheel = [&](int32_t delta, int32_t x, int32_t y) {
        list->CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, list->GetId()), uintptr_t(uint16_t(int16_t(delta))) << 16,
                                  PackGuiPoint(x, y));
        return list->GetScrollIndex();
    };
    EXPECT_EQ(wheel(-240, 30, 30), 2u) << "over a row's picture";
    EXPECT_EQ(wheel(120, 120, 10), 1u) << "over a row's title";

    // Over the small grid of a row's equipment, which holds all its icons:
    // the list of rows scrolls.
    MWin* grid = nullptr;
    for (uint32_t i = list->GetScrollIndex(); i < list->GetEntryCount() && grid == nullptr; ++i) {
        auto* row = dynamic_cast<CBuildListEntryWnd*>(list->GetEntry(i));
        MWin* shown = row != nullptr ? row->GetControl(CBuildListEntryWnd::CONTROL_UPGRADE_LIST) : nullptr;
        if (shown != nullptr && !row->IsHidden(false) && !shown->IsHidden(false)) {
            grid = shown;
        }
    }
    ASSERT_NE(grid, nullptr) << "a shown row with equipment";
    int32_t x = int32_t(grid->GetWidth()) / 2;
    int32_t y = int32_t(grid->GetHeight()) / 2;
    grid->LocalToScreen(x, y);
    list->ScreenToLocal(x, y);
    EXPECT_EQ(wheel(-120, x, y), 2u) << "over a row's equipment grid";
}
} // namespace
