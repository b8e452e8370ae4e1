// The city build list over the main game window's live headless game: the
// order of its rows, the tile-action rows' costs and states, the previous
// and next city buttons, the tutorial's one row, reselection after a
// refresh, the stat changes a row would bring, and the queue requests of
// Build and a double click, which only the local player's enabled rows
// make. Previews never change the city or the world.
#include "game/Screens/BuildListWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Screens/BuildListEntryWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/MainResourcesEntryWnd.h"
#include "game/Shell/GameContext.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Runs the main window's own build list panel against cities created on open land, and drives it
// through list selection, hand-made window messages and direct calls. ShowFor gives the panel its
// city and fills it; Rows, Shape and RowOfType then read what the list holds. Build requests
// travel as events, so tests deliver pending events before a request and again before looking at
// its effect. The costs, the tutorial flag and the event centre's mode are shared with other
// tests, and TearDown resets them.
class BuildListWndTest : public CMainScreenPanelTest
{
protected:
    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // The panel is fetched, not created, so TearDown clears it and does not delete it.
        m_Panel = GetBuildListWnd();
        ASSERT_NE(m_Panel, nullptr);
        ASSERT_NE(m_Panel->GetRowList(), nullptr);
        ASSERT_NE(m_Panel->GetResourceGrid(), nullptr);
        if (COrvaneDefs* defs = GetGlobalDefs()) {
            m_SavedDemolish = defs->CostToDemolish;
            m_SavedClear = defs->CostToClearForest;
        }
    }

    void TearDown() override
    {
        // Reset here and not in the tutorial test, because a failed ASSERT leaves the test body
        // early and would skip a reset placed at its end.
        GetShellGameContext().SetTutorialFlag(false);
        if (COrvaneDefs* defs = GetGlobalDefs()) {
            defs->CostToDemolish = m_SavedDemolish;
            defs->CostToClearForest = m_SavedClear;
        }
        if (CGameEventCenter* centre = GetGameEventCenter()) {
            // The client test's transport is a local of the test body and is gone by now, so the
            // centre must drop its pointer before anything more is sent.
            centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
        }
        if (m_Panel != nullptr) {
            // Done before the base TearDown, so the panel lets go of this test's city while the
            // game is still up.
            m_Panel->Clear();
        }
        CMainScreenPanelTest::TearDown();
    }

    // A city of the owner on open land, away from those made before.
    SmartPtr<CCity> MakeCity(int32_t owner, const char* name)
    {
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CCity> city;
        // Tries one open spot after another until a city is created or FindOpenRow finds no more.
        while (!city && FindOpenRow(x, y)) {
            // The 13 x 13 square around the spot is marked before the city is tried, so a refused
            // spot is not offered again either. A spot at (20, 10) marks x 14 to 26 and y 4 to 16.
            for (int32_t dy = -6; dy <= 6; ++dy) {
                for (int32_t dx = -6; dx <= 6; ++dx) {
                    m_Taken.insert({x + dx, y + dy});
                }
            }
            city.Attach(m_World->CreateCity(owner, name, -1, x + 1, y, "CityHub1", 0, 0, 0, -1, 0, 1));
        }
        // ASSERT needs a function returning void, so this only records the failure. The caller may
        // get null and must check before using the city.
        EXPECT_TRUE(city) << name;
        return city;
    }

    // The panel shown for the city (as build mode shows it).
    void ShowFor(CCity* city)
    {
        m_Panel->SetCity(city);
        m_Panel->Show();
    }

    std::vector<CBuildListEntryWnd*> Rows() const
    {
        std::vector<CBuildListEntryWnd*> rows;
        CCustomListBox* list = m_Panel->GetRowList();
        for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
            // An entry of another class is kept as null, so positions still match the list's.
            // Callers that walk the rows have to allow for it.
            rows.push_back(dynamic_cast<CBuildListEntryWnd*>(list->GetEntry(i)));
        }
        return rows;
    }

    // The rows as letters: 'B' buildable, 'D' demolish, 'F' clear forest,
    // 'X' blocked.
    std::string Shape() const
    {
        std::string shape;
        for (const CBuildListEntryWnd* row : Rows()) {
            // The order of the tests matters: a disabled clear-forest row must read 'F' and not
            // 'X', so the tile actions are asked for before the disabled state. A null row gives
            // '?', which fits none of the expected groups.
            shape += row == nullptr              ? '?'
                     : row->IsDemolish()         ? 'D'
                     : row->IsClearForest()      ? 'F'
                     : row->IsRowDisabled()      ? 'X'
                                                 : 'B';
        }
        return shape;
    }

    CBuildListEntryWnd* RowOfType(const char* name) const
    {
        for (CBuildListEntryWnd* row : Rows()) {
            // Tile-action rows have no improvement type and are passed over. The names are
            // compared as text, and the first match wins; without a match the result is null.
            if (row != nullptr && row->GetImprovementType() != nullptr &&
                std::string(row->GetImprovementType()->GetInternalName()) == name) {
                return row;
            }
        }
        return nullptr;
    }

    // The control's own flag (the fixture's main game window stays hidden).
    bool OwnHidden(uint32_t control) const
    {
        const MWin* window = m_Panel->GetControl(control);
        // A missing control counts as hidden, so the checks that expect a shown button fail on it
        // instead of reading through null.
        return window == nullptr || window->IsHidden(false);
    }

    // Goes through the list and not the panel, so GetSelectedRow tells whether the panel followed
    // the selection.
    void Select(CBuildListEntryWnd* row) { m_Panel->GetRowList()->SetSelectedEntry(row, true, false); }

    intptr_t DoubleClick(CBuildListEntryWnd* row)
    {
        // Hands the panel the list's own message: the row's id is packed with the message code,
        // and the row's address is the last argument.
        return m_Panel->HandleMessage(m_Panel, MakeMWinMessage(CCustomListBox::MSG_ROW_DOUBLE_CLICKED, row->GetId()),
                                      0, reinterpret_cast<uintptr_t>(row));
    }

    intptr_t PressButton(uint32_t control)
    {
        // Calls the panel's handler directly, so a disabled button does not stop the click. A
        // press of Build on a blocked row therefore tests the panel's own refusal.
        return m_Panel->HandleMessage(m_Panel, MakeMWinMessage(MWIN_BUTTON_CLICKED, control), 0, 0);
    }

    // What a preview could change: the city's figures and queue, the
    // world's object lists.
    struct SWorldState
    {
        std::vector<float> values;
        int32_t queued = 0;
        int32_t improvements = 0;
        std::vector<int32_t> objects;
        // Compares the floats exactly: a preview that adds a value and takes it away again with a
        // rounding error counts as a change.
        bool operator==(const SWorldState&) const = default;
    };
    SWorldState StateOf(const CCity& city) const
    {
        SWorldState state;
        for (const char* name : {"Gold", "Prestige", "Research", "Production", "Unrest", "Food", "Mana"}) {
            state.values.push_back(city.GetResourceValue(name, nullptr));
        }
        state.queued = city.GetBuildingManager()->GetQueueEntryCount();
        std::vector<CImprovement*> improvements;
        city.GetImprovements(improvements, 1);
        state.improvements = int32_t(improvements.size());
        for (CImprovement* improvement : improvements) {
            // GetImprovements hands out a reference with each pointer, so each is released once
            // the count is taken.
            improvement->Release();
        }
        // Counting every managed list also catches an object a preview leaves behind in the world
        // after the city itself has let it go.
        for (int32_t list = 0; list < MANAGED_LIST_COUNT; ++list) {
            state.objects.push_back(GetManagedObjectCount(EManagedObjectList(list)));
        }
        return state;
    }

    CBuildListWnd* m_Panel = nullptr;
    float m_SavedDemolish = 0.0f;
    float m_SavedClear = 0.0f;
};

TEST_F(BuildListWndTest, RowsStandBuildableThenDemolishThenClearForestThenBlocked)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Orderhold");
    ASSERT_TRUE(city);
    ShowFor(city.Get());
    const std::string shape = Shape();
    // Both groups must be present, or the order checks below would say nothing about them.
    ASSERT_NE(shape.find('B'), std::string::npos) << shape;
    ASSERT_NE(shape.find('X'), std::string::npos) << "a level-4 wonder is blocked in a new city: " << shape;
    const size_t demolish = shape.find('D');
    // With "BBBDFXX" the first letter that is not 'B' is at 3, the same place as 'D'; "DF" follows
    // there, and from 5 on there is nothing but 'X'.
    EXPECT_EQ(shape.find_first_not_of('B'), demolish) << shape;
    EXPECT_EQ(shape.substr(demolish, 2), "DF") << shape;
    EXPECT_EQ(shape.find_first_not_of('X', demolish + 2), std::string::npos) << shape;
    // A blocked row carries its reason and the greyed tint, and never starts
    // selected: the first row does.
    const CBuildListEntryWnd* blocked = Rows().back();
    EXPECT_FALSE(blocked->GetSubtext().empty());
    EXPECT_EQ(blocked->GetImageTint(), CBuildListWnd::GREYED_TINT);
    EXPECT_EQ(m_Panel->GetRowList()->GetSelectedEntry(), Rows().front());
}

TEST_F(BuildListWndTest, TheCityButtonsShowOnlyWithASecondCity)
{
    SmartPtr<CCity> first = MakeCity(m_Local, "Onlyhold");
    ASSERT_TRUE(first);
    CPlayer* local = LocalPlayer();
    // The local player may hold cities from the start of the game, so the expected state is worked
    // out from the count instead of taking this city to be the first.
    const bool alone = local->GetNumCities() == 1;
    ShowFor(first.Get());
    // Walks the control ids as numbers, so every id from the first to the last named one must
    // belong to the city buttons.
    for (uint32_t control = CBuildListWnd::CONTROL_PREVIOUS_CITY; control <= CBuildListWnd::CONTROL_CITY_BUTTON_MASK;
         ++control) {
        EXPECT_EQ(OwnHidden(control), alone) << control;
    }
    SmartPtr<CCity> second = MakeCity(m_Local, "Otherhold");
    ASSERT_TRUE(second);
    // A city made while the panel shows may hide it (the selection moves):
    // shown again for the first city.
    ShowFor(first.Get());
    for (uint32_t control = CBuildListWnd::CONTROL_PREVIOUS_CITY; control <= CBuildListWnd::CONTROL_CITY_BUTTON_MASK;
         ++control) {
        EXPECT_FALSE(OwnHidden(control)) << control;
    }
}

TEST_F(BuildListWndTest, TheTileActionRowsFollowTheirCostsAndTheForest)
{
    COrvaneDefs* defs = GetGlobalDefs();
    ASSERT_NE(defs, nullptr);
    SmartPtr<CCity> city = MakeCity(m_Local, "Costhold");
    ASSERT_TRUE(city);
    SmartPtr<CResourceType> gold;
    gold.Attach(FindResourceType("Gold"));
    ASSERT_TRUE(gold);
    // Gold is held by the player when the resource is global and by the city otherwise; the costs
    // below are set around the amount that applies.
    const float held = gold->IsGlobal() != 0 ? LocalPlayer()->GetResourceAmountOfType(gold.Get())
                                             : city->GetResourceValueOfType("Gold");
    struct SCase
    {
        const char* name;
        float cost;
        bool disabled;
    };
    const SCase cases[] = {
        {"free: enabled, no subtext", 0.0f, false},
        {"within the gold", held > 1.0f ? held - 1.0f : 0.0f, false},
        {"above the gold", held + 10.0f, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        defs->CostToDemolish = c.cost;
        defs->CostToClearForest = c.cost;
        // Shown again for each case so that the rows take up the new costs; the two row pointers
        // are fetched anew afterwards for the same reason.
        ShowFor(city.Get());
        CBuildListEntryWnd* demolish = m_Panel->GetDemolishRow();
        CBuildListEntryWnd* clear = m_Panel->GetClearForestRow();
        ASSERT_NE(demolish, nullptr);
        ASSERT_NE(clear, nullptr);
        EXPECT_EQ(demolish->IsRowDisabled(), c.disabled);
        EXPECT_EQ(demolish->GetSubtext().empty(), c.cost == 0.0f);
        // A new city on open land has no forest: clearing is off whatever
        // the gold, with its own subtext.
        EXPECT_TRUE(clear->IsRowDisabled());
        EXPECT_EQ(clear->GetSubtext(), classEditFieldWin::GetTableString("BuildListWnd", "ClearForestSubtextNoForest", 0, 0));
        EXPECT_EQ(clear->GetImageTint(), CBuildListWnd::GREYED_TINT);
        // Showing the panel must not land the selection on a row that cannot be used.
        EXPECT_NE(m_Panel->GetSelectedRow(), clear);
    }
}

TEST_F(BuildListWndTest, TheTutorialListsOnlyStudyAmongTheBuildableOnes)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Tutorhold");
    ASSERT_TRUE(city);
    // Set before the panel is shown, since the rows are listed at that point.
    GetShellGameContext().SetTutorialFlag(true);
    ShowFor(city.Get());
    for (const CBuildListEntryWnd* row : Rows()) {
        // Only enabled improvement rows are held to the one type. Tile actions have no type and
        // blocked rows are disabled, so neither is tested here.
        if (row != nullptr && row->GetImprovementType() != nullptr && !row->IsRowDisabled()) {
            EXPECT_STREQ(row->GetImprovementType()->GetInternalName(), "Study");
        }
    }
    const std::string shape = Shape();
    EXPECT_NE(shape.find("DF"), std::string::npos) << "the tile actions stay: " << shape;
    EXPECT_NE(shape.find('X'), std::string::npos) << "the blocked rows stay: " << shape;
}

TEST_F(BuildListWndTest, ARefreshSelectsTheSameTypeAgainAndTheFirstRowOnceItIsGone)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Reselecthold");
    ASSERT_TRUE(city);
    ShowFor(city.Get());
    // The lumber mill: one a city.
    CBuildListEntryWnd* mill = RowOfType("LumberMill");
    ASSERT_NE(mill, nullptr) << Shape();
    ASSERT_FALSE(mill->IsRowDisabled()) << mill->GetSubtext();
    // If the mill were the first row, selecting it again could not be told from falling back to
    // the first row.
    ASSERT_NE(mill, Rows().front());
    Select(mill);
    ASSERT_EQ(m_Panel->GetSelectedRow(), mill);

    m_Panel->Refresh();
    ASSERT_NE(m_Panel->GetSelectedRow(), nullptr);
    ASSERT_NE(m_Panel->GetSelectedRow()->GetImprovementType(), nullptr);
    EXPECT_STREQ(m_Panel->GetSelectedRow()->GetImprovementType()->GetInternalName(), "LumberMill");

    // Queued, the city may build no other: after the refresh of the next
    // turn's list the first row is selected.
    DeliverQueuedEvents();
    ASSERT_EQ(m_Panel->QueueImprovement(mill->GetImprovementType()), 1);
    // QueueImprovement only posts the request; the mill enters the city's queue when the event is
    // delivered.
    DeliverQueuedEvents();
    // Only the number moves, and only for this refresh. No turn is played, so the mill is still
    // waiting in the queue and not yet built.
    ++m_World->TurnNumber;
    m_Panel->Refresh();
    --m_World->TurnNumber;
    CBuildListEntryWnd* again = RowOfType("LumberMill");
    // Dropped from the list or kept as blocked are both accepted, since neither leaves a row that
    // could be selected again.
    EXPECT_TRUE(again == nullptr || again->IsRowDisabled());
    EXPECT_EQ(m_Panel->GetRowList()->GetSelectedEntry(), Rows().front());
    // The list's selection and the panel's own idea of the selected row are read separately and
    // must agree.
    EXPECT_EQ(m_Panel->GetSelectedRow(), Rows().front());
}

TEST_F(BuildListWndTest, PreviewsShowTheChangesAndChangeNothing)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Previewhold");
    ASSERT_TRUE(city);
    ShowFor(city.Get());
    // Taken after the panel is shown, so the comparison covers the selections alone and not the
    // showing.
    const SWorldState before = StateOf(*city);
    // The granary (shown greyed or not: its stat changes show either way)
    // brings food and costs gold.
    CBuildListEntryWnd* granary = RowOfType("Granary");
    ASSERT_NE(granary, nullptr) << Shape();
    // Enabled by hand so that the Build button's state below does not depend on whether this city
    // may build a granary.
    granary->SetRowDisabled(false);
    Select(granary);
    std::string changes;
    for (const CMainResourcesEntryWnd* row : m_Panel->GetResourceRows()) {
        if (row->IsCompareMode() && row->GetResourceType() != nullptr) {
            // Food going from 3 to 5 adds "Food+ ", gold going from 10 to 8 adds "Gold- ". An
            // unchanged value would also read as "-".
            changes += row->GetResourceType()->GetType() + (row->GetCompareValue() > row->GetValue() ? "+ " : "- ");
        }
    }
    EXPECT_NE(changes.find("Food+"), std::string::npos) << changes;
    EXPECT_NE(changes.find("Gold-"), std::string::npos) << changes;
    EXPECT_FALSE(m_Panel->IsControlDisabled(CBuildListWnd::CONTROL_BUILD));
    // Goes through tile actions and blocked rows as well, since selecting any of them must leave
    // the game untouched.
    for (CBuildListEntryWnd* row : Rows()) {
        Select(row);
    }
    EXPECT_TRUE(StateOf(*city) == before) << "previews leave the city and the world's lists as they were";

    // A disabled row shows its changes too, but cannot be built.
    granary->SetRowDisabled(true);
    // The loop may have ended on the granary; clearing first makes the next selection a change in
    // either case.
    m_Panel->GetRowList()->ClearSelection();
    Select(granary);
    bool compared = false;
    for (const CMainResourcesEntryWnd* row : m_Panel->GetResourceRows()) {
        compared = compared || row->IsCompareMode();
    }
    EXPECT_TRUE(compared);
    EXPECT_TRUE(m_Panel->IsControlDisabled(CBuildListWnd::CONTROL_BUILD));
    EXPECT_TRUE(StateOf(*city) == before);
}

TEST_F(BuildListWndTest, OnlyEnabledRowsOfTheLocalCityAskToBuild)
{
    SmartPtr<CCity> own = MakeCity(m_Local, "Queuehold");
    ASSERT_TRUE(own);
    int32_t other = -1;
    // Stops at the first player other than the local one who has a faction. With the local player
    // at 0 and no faction at 1, player 2 is taken.
    for (int32_t i = 0; i < m_World->GetNumPlayers() && other < 0; ++i) {
        const CPlayer* player = m_World->GetPlayer(i);
        // The faction comes with a reference of its own.
        SmartPtr<CFactionConfig> faction;
        if (player != nullptr) {
            faction.Attach(player->GetFaction());
        }
        other = i != m_Local && faction ? i : -1;
    }
    ASSERT_GE(other, 0);
    SmartPtr<CCity> foreign = MakeCity(other, "Foreignhold");
    ASSERT_TRUE(foreign);
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    // Both cities are made and their events delivered while the centre is still in its earlier
    // mode, so none of that is counted as a build request.
    DeliverQueuedEvents();
    CClientRecordingTransport transport;
    // From here on requests go to the transport, and the size of m_Sent tells how many the panel
    // made.
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);

    ShowFor(own.Get());
    CBuildListEntryWnd* farm = RowOfType("Farm");
    ASSERT_NE(farm, nullptr);
    CBuildListEntryWnd* blocked = Rows().back();
    ASSERT_TRUE(blocked->IsRowDisabled());
    struct SCase
    {
        const char* name;
        CBuildListEntryWnd* row;
        bool viaBuild;
        size_t sent;
    };
    // The message is handled in all four cases, so the return value is 1 each time; only the
    // number of requests tells an enabled row from a blocked one.
    const SCase cases[] = {
        {"a double click on an enabled row", farm, false, 1},
        {"Build on the selected enabled row", farm, true, 1},
        {"a double click on a blocked row", blocked, false, 0},
        {"Build on a blocked row", blocked, true, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that its count does not include the requests of the one before.
        transport.m_Sent.clear();
        if (c.viaBuild) {
            Select(c.row);
            EXPECT_EQ(PressButton(CBuildListWnd::CONTROL_BUILD), 1);
        } else {
            EXPECT_EQ(DoubleClick(c.row), 1);
        }
        // Requests wait in the event queue, so they are counted only after delivery.
        DeliverQueuedEvents();
        EXPECT_EQ(transport.m_Sent.size(), c.sent);
    }

    // Another player's city: nothing.
    transport.m_Sent.clear();
    ShowFor(foreign.Get());
    for (CBuildListEntryWnd* row : Rows()) {
        // Picks rows that would send a request in the player's own city, so that what holds them
        // back here is the city's owner and not the row's state.
        if (row != nullptr && row->GetImprovementType() != nullptr && !row->IsRowDisabled()) {
            DoubleClick(row);
        }
    }
    DeliverQueuedEvents();
    EXPECT_TRUE(transport.m_Sent.empty());
}

TEST_F(BuildListWndTest, AQueuedImprovementIsTheCitysEvent)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Eventhold");
    ASSERT_TRUE(city);
    ShowFor(city.Get());
    CBuildListEntryWnd* farm = RowOfType("Farm");
    ASSERT_NE(farm, nullptr);
    // Delivered before the count is taken, so an event still pending from the city's creation
    // cannot add to the difference.
    DeliverQueuedEvents();
    const int32_t before = city->GetBuildingManager()->GetQueueEntryCount();
    // The centre is not switched to client mode here, so delivering the event changes the city
    // itself, and the queue must grow by exactly one.
    EXPECT_EQ(m_Panel->QueueImprovement(farm->GetImprovementType()), 1);
    DeliverQueuedEvents();
    EXPECT_EQ(city->GetBuildingManager()->GetQueueEntryCount(), before + 1) << "Event_QueueImprovement applied";
}
} // namespace
