// The main game window's selection: the context kinds each selection
// offers, the unit list of an army, its clicks, the stack spinner, and the
// ejection of the list's selected units, over a live headless game.

#include "game/Screens/MainGameWnd.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StringTableManager.h"
#include "game/City/City.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Game/ResourceHoard.h"
#include "game/Map/MapData.h"
#include "game/Objects/GoodieHut.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainWndUnitEntry.h"
#include "game/Screens/MedallionBox.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
class MainGameWndSelectionTest : public CMainScreenPanelTest
{
protected:
    SmartPtr<CCity> MakeCity(int32_t owner, const char* name)
    {
        int32_t x = 0;
        int32_t y = 0;
        SmartPtr<CCity> city;
        if (FindOpenRow(x, y)) {
            city.Attach(m_World->CreateCity(owner, name, -1, x + 1, y, nullptr, 0, 0, 0, -1, 0, 1));
        }
        EXPECT_TRUE(city) << name;
        return city;
    }

    CCustomListBox* UnitList() const
    {
        return dynamic_cast<CCustomListBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_UNIT_LIST));
    }

    std::vector<CMainWndUnitEntry*> Rows() const
    {
        std::vector<CMainWndUnitEntry*> rows;
        CCustomListBox* list = UnitList();
        for (uint32_t i = 0; list != nullptr && i < list->GetEntryCount(); ++i) {
            rows.push_back(dynamic_cast<CMainWndUnitEntry*>(list->GetEntry(i)));
        }
        return rows;
    }

    CSpinner* StackSpinner() const
    {
        return dynamic_cast<CSpinner*>(m_Window->GetControl(CMainGameWnd::CONTROL_STACK_SPINNER));
    }

    // Every entry's text, the spinner left on the entry it had.
    static std::vector<std::string> SpinnerTexts(CSpinner& spinner)
    {
        const uint32_t kept = spinner.GetSelectedIndex();
        std::vector<std::string> texts;
        for (uint32_t i = 0; i < spinner.GetValueCount(); ++i) {
            spinner.SetSelectedIndex(i);
            texts.push_back(spinner.GetSelectedText() != nullptr ? spinner.GetSelectedText() : "");
        }
        spinner.SetSelectedIndex(kept);
        return texts;
    }

    // The control's own shown state: the window itself stays hidden.
    bool IsShown(uint32_t control) const
    {
        const MWin* window = m_Window->GetControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    bool IsSelected(const CBasicGameObject* object)
    {
        SmartPtr<CBasicGameObject> selected;
        selected.Attach(m_Window->GetSelectedObject());
        return selected.Get() == object;
    }
};
} // namespace

// Each selection offers its own context panel; none offers none, and the
// window's kind and held object follow the selection.
TEST_F(MainGameWndSelectionTest, EachSelectionOffersItsContextKinds)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef unit = MakeUnit(m_Local, x, y);
    SmartPtr<CCity> city = MakeCity(m_Local, "Selhold");
    ASSERT_TRUE(unit);
    ASSERT_TRUE(city);
    SmartPtr<CImprovement> improvement(new CImprovement(nullptr));
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    SmartPtr<CQuestLocation> location(new CQuestLocation(nullptr));
    SmartPtr<CResourceHoard> hoard(new CResourceHoard(nullptr, GAME_OBJECT_KIND_RESOURCE_HOARD));
    SmartPtr<CResourceHoard> shard(new CResourceHoard(nullptr, GAME_OBJECT_KIND_ORVANE_SHARD));
    // Map objects keep themselves alive for the world's lists; no list
    // holds these, so the holders here are the last to let go.
    improvement->SetKeepAlive(0);
    location->SetKeepAlive(0);
    hoard->SetKeepAlive(0);
    shard->SetKeepAlive(0);
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    ASSERT_TRUE(hub);

    struct SCase
    {
        const char* name;
        std::function<void()> select;
        int32_t kind;
        std::vector<int32_t> contexts;
        const CBasicGameObject* held;
    };
    const SCase cases[] = {
        {"unit", [&] { m_Window->ShowUnitPanel(unit.Get()); }, CMainGameWnd::SELECTION_UNIT, {4}, unit.Get()},
        {"city, held as its hub", [&] { m_Window->ShowCityPanel(city.Get()); }, CMainGameWnd::SELECTION_CITY, {7},
         hub.Get()},
        {"improvement", [&] { m_Window->SelectImprovement(improvement.Get()); },
         CMainGameWnd::SELECTION_IMPROVEMENT, {11}, improvement.Get()},
        {"goodie hut", [&] { m_Window->ShowObjectPanel(hut.Get()); }, CMainGameWnd::SELECTION_GOODIE_HUT, {12},
         hut.Get()},
        {"quest location", [&] { m_Window->ShowObjectPanel(location.Get()); },
         CMainGameWnd::SELECTION_QUEST_LOCATION, {13}, location.Get()},
        {"hoard", [&] { m_Window->ShowObjectPanel(hoard.Get()); }, CMainGameWnd::SELECTION_RESOURCE_HOARD, {14},
         hoard.Get()},
        {"shard, shown as a hoard", [&] { m_Window->ShowObjectPanel(shard.Get()); },
         CMainGameWnd::SELECTION_RESOURCE_HOARD, {14}, shard.Get()},
        {"none", [&] { m_Window->ClearSelection(); }, CMainGameWnd::SELECTION_NONE, {}, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.select();
        EXPECT_EQ(m_Window->GetSelectionKind(), c.kind);
        EXPECT_EQ(m_Window->GetContextKinds(), c.contexts);
        if (!c.contexts.empty()) {
            EXPECT_EQ(m_Window->GetCurrentContextKind(), c.contexts.front());
        }
        EXPECT_TRUE(IsSelected(c.held));
        EXPECT_EQ(IsShown(CMainGameWnd::CONTROL_CONTAINER_BACK), c.held != nullptr);
    }

    // Cleared, the medallion shows the local player's crest.
    SmartPtr<CLogoType> crest;
    crest.Attach(LocalPlayer()->GetLogoType());
    ASSERT_TRUE(crest);
    auto* medallion = dynamic_cast<CMedallionBox*>(m_Window->GetControl(CMainGameWnd::CONTROL_MEDALLION));
    ASSERT_NE(medallion, nullptr);
    EXPECT_EQ(medallion->GetImageName(), crest->GetMainLogo());
    // A unit without a type is no selection.
    UnitRef typeless(new CUnit(nullptr, nullptr, nullptr));
    typeless->SetKeepAlive(0);
    m_Window->SelectUnit(typeless.Get(), 0, 0, 0);
    EXPECT_EQ(m_Window->GetSelectionKind(), CMainGameWnd::SELECTION_NONE);
}

// A unit alone outside a city has no unit list; an army lists its leader
// and members, the selected member's row marked; a city its units.
TEST_F(MainGameWndSelectionTest, TheUnitListShowsTheArmyOrTheCity)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef alone = MakeUnit(m_Local, x, y);
    m_Window->SelectUnit(alone.Get(), 0, 0, 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(IsShown(CMainGameWnd::CONTROL_UNITS_BACK));

    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    m_Window->SelectUnit(army[2].Get(), 0, 0, 0);
    std::vector<CMainWndUnitEntry*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr);
        EXPECT_EQ(rows[i]->PeekObject(), army[i].Get()) << "leader first, then the members in order";
        EXPECT_EQ(rows[i]->IsSelected(), i == 2);
    }
    EXPECT_TRUE(IsShown(CMainGameWnd::CONTROL_UNITS_BACK));
    SmartPtr<CBasicGameObject> marked;
    marked.Attach(m_Window->GetUnitListSelectedObject());
    EXPECT_EQ(marked.Get(), army[2].Get());
    EXPECT_FALSE(m_Window->IsArmyPanelShown());

    // The map's marking of another member moves the marked row.
    EXPECT_EQ(m_Window->SelectUnitListRow(army[1].Get()), 1);
    EXPECT_TRUE(rows[1]->IsSelected());
    EXPECT_EQ(m_Window->SelectUnitListRow(alone.Get()), 0);

    SmartPtr<CCity> city = MakeCity(m_Local, "Listhold");
    ASSERT_TRUE(city);
    UnitRef first = MakeUnit(m_Local, city->GetHubTileX(), city->GetHubTileY());
    UnitRef second = MakeUnit(m_Local, city->GetHubTileX(), city->GetHubTileY());
    ASSERT_EQ(city->StationUnit(first.Get()), 1);
    ASSERT_EQ(city->StationUnit(second.Get()), 1);
    m_Window->SelectCity(city.Get(), 0, 0);
    rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->PeekObject(), first.Get());
    EXPECT_EQ(rows[1]->PeekObject(), second.Get());
    EXPECT_TRUE(rows[0]->IsEjectable());
}

// Clicking a member's row selects that member; clicking it again, with no
// row left selected, selects the whole army.
TEST_F(MainGameWndSelectionTest, ARowClickedOffAgainSelectsTheWholeArmy)
{
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    m_Window->SelectUnitAsArmy(army[0].Get(), 0, 0);
    EXPECT_TRUE(m_Window->IsArmyPanelShown());
    CCustomListBox* list = UnitList();
    ASSERT_NE(list, nullptr);
    std::vector<CMainWndUnitEntry*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);

    // A click of the row as the list takes it (toggling it, at a point off
    // the row's portrait), then the window's answer to the list's report.
    const auto click = [this](CMainWndUnitEntry* row) {
        row->HandleListMessage(MakeMWinMessage(MWIN_LEFT_CLICK, row->GetId()), 0, PackGuiPoint(-1000, -1000));
        m_Window->OnUnitListClick(reinterpret_cast<uintptr_t>(row));
    };
    click(rows[1]);
    EXPECT_TRUE(rows[1]->IsSelected());
    EXPECT_TRUE(IsSelected(army[1].Get()));
    EXPECT_FALSE(m_Window->IsArmyPanelShown());
    ASSERT_EQ(Rows().size(), 3u) << "the list is kept";

    click(rows[1]);
    EXPECT_EQ(list->GetFirstSelectedEntry(), nullptr);
    EXPECT_TRUE(IsSelected(army[0].Get()));
    EXPECT_TRUE(m_Window->IsArmyPanelShown());
}

TEST_F(MainGameWndSelectionTest, AClickOnARowsPortraitReachesTheWindow)
{
    // A click lands on the row's frames and portrait, children of the row:
    // the row must hand it to its list, which selects the row and reports
    // it, or no row of the unit list could ever be picked.
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(2, x, y);
    ASSERT_EQ(army.size(), 2u);
    m_Window->SelectUnitAsArmy(army[0].Get(), 0, 0);
    UnitList()->LayoutRows();
    std::vector<CMainWndUnitEntry*> rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    const platform::RECT& rect = rows[1]->GetScreenRect();
    const int32_t px = (rect.left + rect.right) / 2;
    const int32_t py = (rect.top + rect.bottom) / 2;
    const MWin* child = rows[1]->FindWindowAtPoint(px, py);
    ASSERT_NE(child, nullptr);
    ASSERT_NE(child, rows[1]) << "the point must fall on a child of the row";

    EXPECT_EQ(rows[1]->HandleListMessage(MakeMWinMessage(MWIN_LEFT_CLICK, rows[1]->GetId()), 0,
                                         PackGuiPoint(px, py)),
              1);
    EXPECT_TRUE(rows[1]->IsSelected());
    EXPECT_TRUE(IsSelected(army[1].Get()));
    EXPECT_FALSE(m_Window->IsArmyPanelShown());
}

// With an army of at most 4, six selected units that may all move out of
// their army make one order: the leader takes three companions, in row
// order, and the last two stay behind.
TEST_F(MainGameWndSelectionTest, EjectionTakesTheArmySizesCompanions)
{
    CPlayer* local = LocalPlayer();
    local->AdjustAbility("A_MaxArmySize", float(4 - m_World->GetPlayerMaxArmySize(m_Local)));
    ASSERT_EQ(m_World->GetPlayerMaxArmySize(m_Local), 4);
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(6, x, y);
    ASSERT_EQ(army.size(), 6u);
    m_Window->SelectUnitAsArmy(army[0].Get(), 0, 0);
    CCustomListBox* list = UnitList();
    ASSERT_NE(list, nullptr);
    for (CMainWndUnitEntry* row : Rows()) {
        list->SetSelectedEntry(row, false, true);
    }
    CTestLog log;
    EXPECT_EQ(m_Window->EjectSelectedUnits(x + 2, y, nullptr), 1);
    DeliverQueuedEvents();
    EXPECT_EQ(army[0]->GetArmyMemberCount(), 3u);
    for (size_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(army[i]->GetArmy(), army[0].Get()) << "companion " << i;
    }
    for (size_t i = 4; i < 6; ++i) {
        EXPECT_NE(army[i]->GetArmy(), army[0].Get()) << "left behind " << i;
    }
    EXPECT_EQ(log.Count("WARNING: "), 0u);

    // Nothing selected in the list, or a tile none may reach: no order.
    list->ClearSelection();
    EXPECT_EQ(m_Window->EjectSelectedUnits(x + 2, y, nullptr), 0);
    EXPECT_FALSE(m_Window->OrderSelectedUnitsAt(10, 10, nullptr));
}

// The spinner of a stack names each unit's place; the selected unit's is
// chosen. A table text that does not take two numbers is said once and the
// built-in text is used.
TEST_F(MainGameWndSelectionTest, TheStackSpinnerNamesThePlaces)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef first = MakeUnit(m_Local, x, y);
    UnitRef second = MakeUnit(m_Local, x, y);
    UnitRef third = MakeUnit(1 - m_Local, x, y);
    CSpinner* spinner = StackSpinner();
    ASSERT_NE(spinner, nullptr);
    m_Window->SelectUnit(second.Get(), 0, 0, 0);
    EXPECT_TRUE(IsShown(CMainGameWnd::CONTROL_STACK_SPINNER));
    EXPECT_EQ(SpinnerTexts(*spinner), (std::vector<std::string>{"1 of 3", "2 of 3", "3 of 3"}));
    std::vector<CBasicGameObject*> onTile;
    GetWorldSectorMapper()->CollectObjectsAtTile(x, y, GAME_OBJECT_KIND_UNIT, onTile);
    ASSERT_EQ(onTile.size(), 3u);
    EXPECT_EQ(onTile[spinner->GetSelectedIndex()], second.Get());

    // The user's choice selects that unit on the map.
    const uint32_t other = onTile[0] == second.Get() ? 1u : 0u;
    spinner->SetSelectedIndex(other);
    m_Window->OnStackSpinnerChanged();
    EXPECT_TRUE(onTile[other]->IsSelected());
    ReleaseAllAndClear(onTile);

    const char* original = m_Window->GetString("UnitStatSpinnerValue", 0, 0);
    const std::string kept = original != nullptr ? original : "";
    GetStringTableManager().ReadText("[TABLEALIAS MainGameWnd]\n[UnitStatSpinnerValue] %d of %d %s\n", "test");
    CTestLog log;
    m_Window->SelectUnit(first.Get(), 0, 0, 0);
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_EQ(log.Count("UnitStatSpinnerValue"), 1u);
    EXPECT_EQ(SpinnerTexts(*spinner), (std::vector<std::string>{"1 of 3", "2 of 3", "3 of 3"}));
    GetStringTableManager().ReadText("[TABLEALIAS MainGameWnd]\n[UnitStatSpinnerValue] " + kept + "\n", "test");

    // Alone on its tile a unit has no spinner.
    third->SetTilePosition(x + 2, y, 0.0f, 0.0f, true);
    second->SetTilePosition(x + 1, y, 0.0f, 0.0f, true);
    m_Window->SelectUnit(first.Get(), 0, 0, 0);
    EXPECT_FALSE(IsShown(CMainGameWnd::CONTROL_STACK_SPINNER));
}

// A unit that shares a tile but is none of the tile's units, nor in an army
// of one, is not on the stack: said once, and the spinner is hidden.
TEST_F(MainGameWndSelectionTest, AUnitOffItsStackIsWarnedOf)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef first = MakeUnit(m_Local, x, y);
    UnitRef second = MakeUnit(m_Local, x, y);
    UnitRef off = MakeUnit(m_Local, x, y);
    off->SetRegistered(false);
    CTestLog log;
    m_Window->SelectUnit(off.Get(), 0, 0, 0);
    EXPECT_EQ(log.Count("WARNING: stacked spinner set up for a unit that is not on a stack"), 1u);
    EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
    EXPECT_FALSE(IsShown(CMainGameWnd::CONTROL_STACK_SPINNER));
    off->SetRegistered(true);
}

// A city under siege turns the resource bar to the city; the next
// selection of anything else turns it back.
TEST_F(MainGameWndSelectionTest, ASiegedCityTakesTheResourceBarUntilTheNextSelection)
{
    SmartPtr<CCity> city = MakeCity(m_Local, "Siegehold");
    ASSERT_TRUE(city);
    city->SetUnderSiege(1);
    m_Window->SelectCity(city.Get(), 0, 0);
    EXPECT_TRUE(m_Window->IsSiegeViewShown());
    SmartPtr<CGoodieHut> hut(new CGoodieHut(nullptr));
    m_Window->SelectGoodieHut(hut.Get());
    EXPECT_FALSE(m_Window->IsSiegeViewShown());
    city->SetUnderSiege(0);
}

// The game's own presentation carries the map's selection to the window:
// a member chosen on the map selects its army with the member's row
// marked; a member going drops its row; clearing the map's selection
// clears the window's.
TEST_F(MainGameWndSelectionTest, TheMapsSelectionReachesTheWindowThroughTheShell)
{
    InstallShellPresentation();
    int32_t x = 0;
    int32_t y = 0;
    std::vector<UnitRef> army = MakeArmy(3, x, y);
    ASSERT_EQ(army.size(), 3u);
    EXPECT_EQ(SelectUnit(army[2].Get(), 0), 1);
    EXPECT_TRUE(IsSelected(army[0].Get()));
    EXPECT_TRUE(m_Window->IsArmyPanelShown());
    SmartPtr<CBasicGameObject> marked;
    marked.Attach(m_Window->GetUnitListSelectedObject());
    EXPECT_EQ(marked.Get(), army[2].Get());

    GetGamePresentation().OnLocalUnitGoing(army[2].Get(), 0);
    ASSERT_EQ(Rows().size(), 2u);
    EXPECT_EQ(Rows()[1]->PeekObject(), army[1].Get());

    SetSelectedObject(nullptr);
    EXPECT_EQ(m_Window->GetSelectionKind(), CMainGameWnd::SELECTION_NONE);
    EXPECT_TRUE(Rows().empty());
    RemoveShellPresentation();
    SetGamePresentation(&m_Presentation);
}
