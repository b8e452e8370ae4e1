// The actions grid of the main game screen over a live headless game: the
// sort keys of the offered actions, the overflow into the actions popup,
// the city, resource-site and improvement offers, the pool reused from fill
// to fill, the More entry's click, bad action numbers, and a networked
// client's fortify travelling as a request.

#include "game/Screens/MainActionsContextWnd.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/City/City.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/IGameEventTransport.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/Screens/MainActionInfo.h"
#include "game/Screens/MainActionLongEntryWnd.h"
#include "game/Screens/MainActionsMoreEntryWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Shell/MainActionsPopupOpeners.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/World/TestTextTables.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
// Follows the actions grid from a selected unit, city or resource site to the offered actions, the
// rows shown and the action performed. A test places its object on an open tile, hands it to the
// grid and reads the offer as a map through Offer, or as rows through GridRows and PopupRows. The
// number of rows depends on the size of the grid, so the context is set again after FitGridTo. The
// grid and popup are shared through global getters and setters, which is why the popup is
// registered in SetUp and taken out again in TearDown.
class MainActionsContextWndTest : public CMainScreenPanelTest
{
protected:
    using SActionMap = CMainActionsContextWnd::SActionMap;

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the failure has to be
        // asked for here before its members are used.
        ASSERT_FALSE(HasFatalFailure());
        // The popup is made and registered before the grid is used, since the grid puts the
        // actions that do not fit into it.
        m_Popup = new CMainActionsPopupWnd(&m_Root);
        SetMainActionsPopup(m_Popup);
        m_Popup->LoadResources();
        m_Popup->Initialize();
        // Delivers what the set-up has queued before any test looks at the grid.
        DeliverQueuedEvents();
        m_Grid = GetMainActionsContextWnd();
        ASSERT_NE(m_Grid, nullptr);
        ASSERT_NE(m_Grid->GetGrid(), nullptr);
    }

    void TearDown() override
    {
        // Cleared before the base takes the windows down, so that the global pointer never refers
        // to a destroyed popup.
        SetMainActionsPopup(nullptr);
        CMainScreenPanelTest::TearDown();
    }

    // An open land tile, outside every territory, not handed out before.
    bool FindOpenTile(int32_t& x, int32_t& y)
    {
        // The loops run on the caller's x and y, which therefore hold the tile on success and mere
        // loop ends on failure. The margin of two keeps the block reserved below inside the map.
        for (y = 2; y < m_World->GetMapHeight() - 2; ++y) {
            for (x = 2; x < m_World->GetMapWidth() - 2; ++x) {
                if (IsOpenTile(x, y) && m_Taken.count({x, y}) == 0) {
                    // Reserves the 5 by 5 block around the tile: (10, 7) takes x 8 to 12 and y 5
                    // to 9. Two tiles handed out thus lie at least three apart along one axis,
                    // which keeps the objects of one test from being neighbours.
                    for (int32_t dx = -2; dx <= 2; ++dx) {
                        for (int32_t dy = -2; dy <= 2; ++dy) {
                            m_Taken.insert({x + dx, y + dy});
                        }
                    }
                    return true;
                }
            }
        }
        return false;
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; callers assert
    // the returned unit themselves.
    UnitRef MakeUnitOnOpenTile(const char* typeName)
    {
        int32_t x = 0;
        int32_t y = 0;
        EXPECT_TRUE(FindOpenTile(x, y));
        return MakeUnit(m_Local, x, y, typeName);
    }

    SmartPtr<CCity> MakeCity(int32_t owner, const char* name)
    {
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CCity> city;
        // Without a free tile the pointer stays null, and the check below reports the failure
        // under the city's name.
        if (FindOpenTile(x, y)) {
            city.Attach(m_World->CreateCity(owner, name, -1, x, y, nullptr, 0, 0, 0, -1, 0, 1));
        }
        EXPECT_TRUE(city) << name;
        // Events queued by the founding are delivered here, so the caller gets a city whose
        // creation has been fully processed.
        DeliverQueuedEvents();
        return city;
    }

    // Asks for the offer of the current context without going through the rows, so the size of the
    // grid plays no part. The map is ordered by sort key: walking it gives the order of display.
    SActionMap Offer()
    {
        SActionMap actions;
        m_Grid->BuildActionMap(actions);
        return actions;
    }

    // The action numbers of the grid's rows (-1 for the More entry).
    std::vector<int32_t> GridRows() const
    {
        std::vector<int32_t> rows;
        CCustomListBox* grid = m_Grid->GetGrid();
        for (uint32_t i = 0; i < grid->GetEntryCount(); ++i) {
            // The More entry is no CMainActionEntryWnd, so the cast fails and gives the -1.
            auto* entry = dynamic_cast<CMainActionEntryWnd*>(grid->GetEntry(i));
            rows.push_back(entry != nullptr ? entry->GetActionId() : -1);
        }
        return rows;
    }

    std::vector<int32_t> PopupRows() const
    {
        std::vector<int32_t> rows;
        for (int32_t i = 0; i < m_Popup->GetRowCount(); ++i) {
            CMainActionEntryWnd* row = m_Popup->GetRow(uint32_t(i));
            // A missing row gives -2, to keep it apart from -1, the number a row holds when it has
            // no action.
            rows.push_back(row != nullptr ? row->GetActionId() : -2);
        }
        return rows;
    }

    // Room for count long entries along the grid's direction (the layout
    // stacks them; a wide grid lays them side by side).
    void FitGridTo(int32_t count)
    {
        // Needs a pool entry to measure, so a context must have been set before. With entries 40
        // high, a count of 5 makes a stacked grid 200 high. The rows are not refilled here; the
        // caller sets the context again.
        ASSERT_FALSE(m_Grid->GetPoolEntries().empty());
        const CMainActionLongEntryWnd* entry = m_Grid->GetPoolEntries().front();
        CCustomListBox* grid = m_Grid->GetGrid();
        if (grid->IsHorizontal()) {
            ASSERT_GT(entry->GetWidth(), 0);
            grid->SetPositionAndSize(entry->GetWidth() * count, grid->GetHeight(), grid->GetX(), grid->GetY(), true);
        } else {
            ASSERT_GT(entry->GetHeight(), 0);
            grid->SetPositionAndSize(grid->GetWidth(), entry->GetHeight() * count, grid->GetX(), grid->GetY(), true);
        }
    }

    // The grid reports a click of the row as the list does.
    void ClickRow(CCustomListBoxEntry* row)
    {
        // The code sits in the upper 16 bits and the row's id in the lower: id 7 gives 0x84050007.
        // The entry id and the row itself travel as the two parameters.
        const uint32_t message = (uint32_t(0x8405) << 16) | row->GetId();
        m_Grid->HandleMessage(m_Grid->GetGrid(), message, uintptr_t(row->GetEntryId()), uintptr_t(row));
    }

    // Borrowed from the global getter in SetUp; the test never deletes it.
    CMainActionsContextWnd* m_Grid = nullptr;
    CMainActionsPopupWnd* m_Popup = nullptr;   // a child of m_Root
};

TEST_F(MainActionsContextWndTest, ActionsThatDoNotFitGoToThePopupInKeyOrder)
{
    UnitRef pioneer = MakeUnitOnOpenTile("Pioneer");
    ASSERT_TRUE(pioneer);
    // Unlocks fortify for the local player, which adds to the offer that has to overflow.
    LocalPlayer()->UnlockUnitAction("Fortify");
    m_Grid->SetUnit(pioneer.Get());
    // Taken before the grid is resized, as the reference order for both row lists.
    const SActionMap actions = Offer();
    ASSERT_GE(actions.size(), 6u) << "enough actions to overflow five slots";

    FitGridTo(5);
    m_Grid->RefreshActions();
    // Sets the same unit again so that the rows are dealt out for five slots.
    m_Grid->SetUnit(pioneer.Get());
    std::vector<int32_t> inKeyOrder;
    for (const auto& [key, info] : actions) {
        inKeyOrder.push_back(info.actionId);
    }
    const std::vector<int32_t> grid = GridRows();
    ASSERT_EQ(grid.size(), 5u) << "four actions and the More entry";
    EXPECT_EQ(grid.back(), -1);
    EXPECT_EQ(m_Grid->GetGrid()->GetEntry(4), m_Grid->GetMoreEntry());
    // The More entry takes the last slot, so five slots hold four actions. An offer of six would
    // put the first four here and the last two into the popup, with none lost or shown twice.
    EXPECT_EQ(std::vector<int32_t>(grid.begin(), grid.begin() + 4),
              std::vector<int32_t>(inKeyOrder.begin(), inKeyOrder.begin() + 4));
    EXPECT_EQ(PopupRows(), std::vector<int32_t>(inKeyOrder.begin() + 4, inKeyOrder.end()));
    EXPECT_EQ(m_Grid->GetUsedEntryCount(), 4u);

    // Room for all: no More entry, the popup empty.
    FitGridTo(int32_t(actions.size()) + 1);
    m_Grid->SetUnit(pioneer.Get());
    EXPECT_EQ(GridRows(), inKeyOrder);
    EXPECT_EQ(m_Popup->GetRowCount(), 0);
}

TEST_F(MainActionsContextWndTest, AlwaysFirstActionsKeepTheirNumberAndDisabledOnesSortLast)
{
    UnitRef pioneer = MakeUnitOnOpenTile("Pioneer");
    ASSERT_TRUE(pioneer);
    LocalPlayer()->UnlockUnitAction("Fortify");
    m_Grid->SetUnit(pioneer.Get());
    SActionMap actions = Offer();
    for (const auto& [key, info] : actions) {
        const int32_t n = info.actionId;
        EXPECT_NE(n, CUnit::ACTION_INFO) << "Info is never in the grid";
        // These five keep their bare number as key whether enabled or not, which puts them ahead
        // of all others.
        if (n == 1 || n == 2 || n == 3 || n == 12 || n == 20) {
            EXPECT_EQ(key, n) << "always first: " << n;
        } else {
            // The other actions fall into two bands: enabled ones get n + 28, disabled ones n +
            // 56. Fortify, number 16, has key 44 when enabled and would have 72 when disabled.
            // Unit numbers end at 27, so the bands 28 to 55 and 56 to 83 never overlap.
            EXPECT_EQ(key, n + 28 + (info.enabled != 0 ? 0 : 28)) << "action " << n;
        }
        if (n == CUnit::ACTION_CANCEL_CHANNELING) {
            EXPECT_EQ(info.enabled, 1) << "cancel channelling only while it can be given";
        }
    }
    ASSERT_EQ(actions.count(1), 1u) << "a pioneer offers to build a town";
    EXPECT_EQ(actions.at(1).enabled, 1);

    // Next to the local player's own capital the town may not be founded:
    // build town, disabled, stays first.
    SmartPtr<CCity> capital = MakeCity(m_Local, "Townhold");
    ASSERT_TRUE(capital);
    // One tile from the capital's hub, too close for another town.
    UnitRef near = MakeUnit(m_Local, capital->GetHubTileX() + 1, capital->GetHubTileY(), "Pioneer");
    ASSERT_TRUE(near);
    m_Grid->SetUnit(near.Get());
    actions = Offer();
    ASSERT_EQ(actions.count(1), 1u);
    EXPECT_EQ(actions.at(1).enabled, 0);
    // The map is ordered, so its first key is the action shown first.
    EXPECT_EQ(actions.begin()->first, 1) << "the disabled build town still leads";

    // A fortify that cannot be given (in a city) sorts after every enabled
    // action that is not always first.
    SActionMap fortified;
    UnitRef militia = MakeUnitOnOpenTile("Militia");
    ASSERT_TRUE(militia);
    // Selected as an army: the whole-army flag keeps fortify in the offer.
    m_Window->SelectUnitAsArmy(militia.Get(), 0, 0);
    fortified = Offer();
    ASSERT_EQ(fortified.count(16 + 28), 1u) << "an enabled fortify sorts with the enabled";
    militia->ToggleFortify();
    // Selected again so that the offer is built for the unit in its new state. The key stays 44,
    // because a fortified unit still has the action enabled; only the overlay tells the states
    // apart.
    m_Window->SelectUnitAsArmy(militia.Get(), 0, 0);
    fortified = Offer();
    ASSERT_EQ(fortified.count(16 + 28), 1u);
    EXPECT_EQ(fortified.at(16 + 28).showAntiOverlay, 1) << "a fortified unit shows the state";
}

TEST_F(MainActionsContextWndTest, AForeignCityOffersNoProductionOrRaze)
{
    int32_t other = -1;
    // Takes the first computer player other than the local one; with none, other stays -1 and the
    // test stops at the next check.
    for (int32_t i = 0; i < m_World->GetNumPlayers() && other < 0; ++i) {
        if (i != m_Local && m_World->GetPlayer(i) != nullptr && m_World->GetPlayer(i)->IsAI()) {
            other = i;
        }
    }
    ASSERT_GE(other, 0);
    SmartPtr<CCity> foreign = MakeCity(other, "Farhold");
    SmartPtr<CCity> own = MakeCity(m_Local, "Nearhold");
    ASSERT_TRUE(foreign && own);

    // The own city comes first as the control: it shows that 1 and 2 are normally offered, so
    // their absence below is due to the foreign owner.
    m_Grid->SetCity(own.Get());
    SActionMap actions = Offer();
    EXPECT_EQ(actions.count(1), 1u) << "the own city builds";
    EXPECT_EQ(actions.count(2), 1u) << "and trains";
    for (const auto& [key, info] : actions) {
        // City actions use their plain number as key, without the bands that unit actions have.
        EXPECT_EQ(key, info.actionId);
        EXPECT_EQ(info.kind, MAIN_ACTION_CITY);
    }

    m_Grid->SetCity(foreign.Get());
    actions = Offer();
    // Build, train, rush production and raze: what only the owner may order.
    for (int32_t dropped : {1, 2, 3, 9}) {
        EXPECT_EQ(actions.count(dropped), 0u) << "action " << dropped;
    }
    EXPECT_EQ(actions.count(4), 1u) << "the details stay";
}

TEST_F(MainActionsContextWndTest, RefillingACityReusesThePoolEntries)
{
    SmartPtr<CCity> own = MakeCity(m_Local, "Poolhold");
    ASSERT_TRUE(own);
    m_Grid->Show();
    m_Grid->SetCity(own.Get());
    // A copy of the pointers, so the later comparison shows that the very same entries are in use
    // and not merely as many.
    const std::vector<CMainActionLongEntryWnd*> first = m_Grid->GetPoolEntries();
    const uint32_t used = m_Grid->GetUsedEntryCount();
    ASSERT_GT(used, 0u);
    m_Grid->RefreshActions();
    m_Grid->SetCity(own.Get());
    EXPECT_EQ(m_Grid->GetPoolEntries(), first) << "no entry made anew";
    EXPECT_EQ(m_Grid->GetUsedEntryCount(), used);
    // The grid shows the pool's entries from the front and in pool order.
    for (uint32_t i = 0; i < used; ++i) {
        EXPECT_EQ(m_Grid->GetGrid()->GetEntry(i), first[i]);
    }
}

TEST_F(MainActionsContextWndTest, HighlightedActionsStayPressedUntilUnhighlighted)
{
    SmartPtr<CCity> own = MakeCity(m_Local, "Poolhold");
    ASSERT_TRUE(own);
    m_Grid->SetCity(own.Get());
    m_Grid->HighlightAction(1);
    CMainActionLongEntryWnd* build = nullptr;
    // Walks the whole pool, to show that the lock falls on the entry with action 1 and on no
    // other.
    for (CMainActionLongEntryWnd* entry : m_Grid->GetPoolEntries()) {
        if (entry->GetActionId() == 1) {
            build = entry;
        } else {
            EXPECT_FALSE(entry->IsPressLocked());
        }
    }
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->IsPressLocked());
    // State 1 would end an ordinary press, so this tells a lock from a press.
    build->SetImageState(1);
    EXPECT_TRUE(build->IsPressed()) << "the lock survives state 1";
    // Must release the press together with the lock, without waiting for the next rest state.
    m_Grid->UnhighlightAction(1);
    EXPECT_FALSE(build->IsPressLocked());
    EXPECT_FALSE(build->IsPressed());
}

TEST_F(MainActionsContextWndTest, MoreWhileThePopupIsOpenOnlyClosesIt)
{
    UnitRef pioneer = MakeUnitOnOpenTile("Pioneer");
    ASSERT_TRUE(pioneer);
    m_Grid->SetUnit(pioneer.Get());
    // The first SetUnit gave the pool an entry to measure. With two slots the second one leaves a
    // single action beside the More entry, and the rest go to the popup.
    FitGridTo(2);
    m_Grid->SetUnit(pioneer.Get());
    CMainActionsMoreEntryWnd* more = m_Grid->GetMoreEntry();
    ASSERT_NE(more, nullptr);
    const int32_t rows = m_Popup->GetRowCount();
    ASSERT_GT(rows, 0);

    m_Popup->Show();
    ASSERT_TRUE(m_Popup->IsShown());
    // The click goes through the grid's message handler, as one from the list would, so the
    // handler has to tell the More entry from an action row.
    ClickRow(more);
    EXPECT_FALSE(m_Popup->IsShown()) << "the open popup closes";
    EXPECT_EQ(m_Popup->GetRowCount(), rows) << "its rows stay until the next fill";
    EXPECT_EQ(m_Presentation.Count("OpenUnitActionScreen"), 0u) << "nothing performed";
}

TEST_F(MainActionsContextWndTest, ResourceSiteTooltipsSayWhyTheBuildIsGreyed)
{
    // Hoards on an open tile: outside the local player's territory.
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenTile(x, y));
    CTestTextTables tables;
    // Short made-up texts replace the real ones, so that the expected tooltips can be written out:
    // the general refusal, a space, then the reason.
    tables.Set("MainGameWnd", "ResourceHoardCannotBuild", "Cannot build.");
    tables.Set("MainGameWnd", "ResourceHoardOutOfTerritory", "Outside.");
    tables.Set("MainGameWnd", "RazeResource_OutOfTerritory", "Not yours.");
    tables.Set("LoreBookWnd", "CannotBuildRes", "No use.");

    struct SCase
    {
        const char* resource;   // by its "Type"
        const char* tooltip;    // of the build action
        bool razable;
    };
    // Both sites lie outside the territory, but Horses reports that nothing can be built on it, so
    // that reason comes before the territory. Only Horses offers the raze, and that is greyed with
    // a reason of its own.
    const SCase cases[] = {
        {"Metal", "Cannot build. Outside.", false},   // a mine would do, but not here
        {"Horses", "Cannot build. No use.", true},    // nothing and no technology builds on it
    };
    for (const SCase& c : cases) {
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(c.resource));
        ASSERT_TRUE(type) << c.resource;
        SmartPtr<CResourceHoard> hoard(new CResourceHoard(type.Get(), 13));
        hoard->SetKeepAlive(0);   // no world list holds it
        hoard->SetTilePosition(x, y, 0.0f, 0.0f, false);
        m_Grid->SetResourceHoard(hoard.Get());
        const SActionMap actions = Offer();
        EXPECT_EQ(actions.count(1), 0u) << c.resource << ": no details action";
        ASSERT_EQ(actions.count(2), 1u) << c.resource;
        EXPECT_EQ(actions.at(2).enabled, 0) << c.resource;
        EXPECT_EQ(actions.at(2).kind, MAIN_ACTION_RESOURCE_SITE);
        EXPECT_EQ(actions.at(2).toolTipText, c.tooltip) << c.resource;
        ASSERT_EQ(actions.count(3), c.razable ? 1u : 0u) << c.resource;
        if (c.razable) {
            EXPECT_EQ(actions.at(3).enabled, 0);
            EXPECT_EQ(actions.at(3).toolTipText, "Not yours.");
        }
        // The hoard is released at the end of each pass, so the grid has to let go of it first.
        m_Grid->ReleaseContext();
    }
}

// The pointer leaving the grid takes away the city sites a founding row's
// hover showed, and only those: the player's tile-yield option stays.
TEST_F(MainActionsContextWndTest, LeavingTheGridEndsTheHoveredCitySitesOnly)
{
    // Switched off first, so that the value read next is the player's option alone.
    SetForceTileYieldIcons(0);
    const int32_t option = AreTileYieldIconsShown();
    // Each pass forces the icons on and then sends the leave message. With the option off the
    // result must fall back to 0, which shows that the forcing ended; with it on it must stay 1,
    // which shows that the option was not touched.
    for (const int32_t shown : {1, 0}) {
        SCOPED_TRACE(shown != 0 ? "the option on" : "the option off");
        SetShowTileYieldIcons(shown);
        SetForceTileYieldIcons(1);
        m_Grid->HandleMessage(m_Grid, uint32_t(0x8002) << 16, 0, 0);
        EXPECT_EQ(AreTileYieldIconsShown(), shown);
    }
    // The option is global state, so the value found at the start is put back for later tests.
    SetShowTileYieldIcons(option);
}

TEST_F(MainActionsContextWndTest, AnActionOutsideTheTablesWarnsOnceAndChangesNothing)
{
    UnitRef militia = MakeUnitOnOpenTile("Militia");
    ASSERT_TRUE(militia);
    m_Grid->SetUnit(militia.Get());
    // Made on the stack and never added to the grid: PerformAction takes the action from the entry
    // it is given.
    CMainActionLongEntryWnd entry(m_Grid->GetGrid());
    SMainActionInfo info;
    info.actionId = 40;
    info.kind = MAIN_ACTION_UNIT;
    info.enabled = 1;
    {
        // Filling the entry with number 40 warns as well. This log lives only for that call, so
        // the one opened below sees just the warning from PerformAction.
        CTestLog quiet;
        entry.SetActionInfo(info);
    }
    const int32_t moves = militia->GetMovesLeft();
    const size_t calls = m_Presentation.m_Calls.size();
    CTestLog log;
    EXPECT_EQ(m_Grid->PerformAction(&entry), 0);
    const std::string text = log.Read();
    // First and last find agree when there is at most one warning; the next check rules out none,
    // so together they demand exactly one.
    EXPECT_EQ(text.find("WARNING: "), text.rfind("WARNING: ")) << text;
    EXPECT_NE(text.find("WARNING: "), std::string::npos) << text;
    EXPECT_EQ(militia->GetMovesLeft(), moves);
    // Moves, orders and recorded presentation calls are each compared, so that an effect on the
    // unit or on the screen would show.
    EXPECT_FALSE(militia->IsInOrderState3Chain());
    EXPECT_EQ(m_Presentation.m_Calls.size(), calls);
}

TEST_F(MainActionsContextWndTest, ANetworkedClientsFortifyReachesTheHostAsARequest)
{
    UnitRef militia = MakeUnitOnOpenTile("Militia");
    ASSERT_TRUE(militia);
    LocalPlayer()->UnlockUnitAction("Fortify");
    m_Grid->SetUnit(militia.Get());
    CMainActionLongEntryWnd entry(m_Grid->GetGrid());
    SMainActionInfo info;
    info.actionId = CUnit::ACTION_FORTIFY;
    info.kind = MAIN_ACTION_UNIT;
    info.enabled = 1;
    entry.SetActionInfo(info);

    CClientRecordingTransport transport;
    CGameEventCenter* centre = GetGameEventCenter();
    ASSERT_NE(centre, nullptr);
    // From here the centre holds a pointer to the local transport, so local mode has to be
    // restored before the test ends.
    centre->SetMode(GAME_EVENTS_CLIENT, &transport);
    // Returns 1 although the unit has not changed: on a client, sending the request already counts
    // as performed.
    EXPECT_EQ(m_Grid->PerformAction(&entry), 1);
    // Delivers whatever is queued while still in client mode, so that a fortify wrongly carried
    // out locally would be seen by the checks below.
    DeliverQueuedEvents();
    centre->SetMode(GAME_EVENTS_LOCAL, nullptr);
    EXPECT_EQ(transport.m_Sent.size(), 1u) << "one request to the host";
    EXPECT_FALSE(militia->IsInOrderState3Chain()) << "nothing changes before the host's event";
    EXPECT_EQ(militia->GetOrderFlag(CUnit::ACTION_FORTIFY), 0);

    // The same on a single machine fortifies at once.
    EXPECT_EQ(m_Grid->PerformAction(&entry), 1);
    EXPECT_TRUE(militia->IsInOrderState3Chain());
}
} // namespace
