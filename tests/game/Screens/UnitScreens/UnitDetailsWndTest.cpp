// The unit details screen over a live headless game on City_Test: how the
// callers' payloads open it (tab and read-only), another player's unit,
// Back and Next over an army with wrapping, the trade button's rules, the
// covered main or battle window hidden and shown again with the full-screen
// count balanced, and a unit that goes while the screen shows.

#include "game/Screens/UnitScreens/UnitDetailsWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "game/City/City.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Champion.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Screens/FullscreenBackgroundWnd.h"
#include "game/Screens/InfoCards/InfoCardStatTitleEntryWnd.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/ShellPresentation.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainScreenPanelFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t UNIT_DETAILS_TEST_BUTTON = uint32_t(MWIN_BUTTON_CLICKED) << 16;

// The battle screen as a battle shows it, counting its full hides (which
// end the battle's display) and the shows asked of it.
class CCountingTacticalWnd : public CTacticalWnd
{
public:
    using CTacticalWnd::CTacticalWnd;
    void Hide(bool notifyParent = false) override
    {
        ++m_FullHides;
        CTacticalWnd::Hide(notifyParent);
    }
    void Show() override
    {
        ++m_Shows;
        classEditFieldWin::Show();
    }
    int m_FullHides = 0;
    int m_Shows = 0;
};

class UnitDetailsWndTest : public CMainScreenPanelTest
{
protected:
    UnitDetailsWndTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CMainScreenPanelTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        m_Root.SetSize(1024, 768);
        m_Details = new CUnitDetailsWnd(&m_Root);
        m_Details->LoadResources();
        ASSERT_NE(m_Details->PollResources(), 0) << "the install's layout";
        ASSERT_EQ(GetUnitDetailsWnd(), m_Details);
        m_Sovereign.Attach(LocalPlayer()->GetSovereign());
        ASSERT_TRUE(m_Sovereign);
        ASSERT_TRUE(m_Sovereign->IsChampion());
    }

    void TearDown() override
    {
        if (m_Details != nullptr) {
            m_Details->Hide();
        }
        m_Sovereign.Reset();
        SetOrvanePopupManager(nullptr);
        SetTacticalScreen(nullptr);
        CMainScreenPanelTest::TearDown();
    }

    // As the popup manager opens the screen: the payload, then Show.
    void Open(CUnit* unit, int32_t detailsMode, int32_t readOnly)
    {
        SmartPtr<CUnitDetailsWndMessageData> payload(new CUnitDetailsWndMessageData(unit, detailsMode, readOnly));
        m_Details->SetMessageData(payload.Get());
        m_Details->Show();
    }

    void Press(uint32_t control) { m_Details->HandleMessage(m_Details, UNIT_DETAILS_TEST_BUTTON | control, 0, 0); }

    bool IsShown(uint32_t control) const
    {
        const MWin* window = m_Details->GetDetailsControl(control);
        return window != nullptr && !window->IsHidden(false);
    }

    bool IsGreyed(uint32_t control) const { return m_Details->IsControlDisabled(control); }

    // A champion of the owner on open land.
    UnitRef MakeChampion(int32_t owner, int32_t x, int32_t y)
    {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByName("NPC_Hero_Maelis"));
        EXPECT_TRUE(type);
        SmartPtr<CMobileGameObject> made;
        made.Attach(m_World->CreateUnitByClass(CWorld::UNIT_CLASS_CODE_CHAMPION, owner, "Maelis", x, y, type.Get(), 1,
                                               1, -1, -1, -1));
        return UnitRef(dynamic_cast<CUnit*>(made.Get()));
    }

    int32_t OtherPlayer() const
    {
        for (int32_t index = 0; index < m_World->GetNumPlayers(); ++index) {
            if (index != m_Local && m_World->GetPlayer(index) != nullptr) {
                return index;
            }
        }
        return -1;
    }

    // Leader, a champion member, a plain member, all the local player's.
    std::vector<UnitRef> MakeMixedArmy()
    {
        int32_t x = 0;
        int32_t y = 0;
        std::vector<UnitRef> army;
        if (!FindOpenRow(x, y)) {
            ADD_FAILURE() << "no open land";
            return army;
        }
        army.push_back(MakeChampion(m_Local, x, y));
        army.push_back(MakeChampion(m_Local, x, y));
        army.push_back(MakeUnit(m_Local, x, y));
        for (size_t i = 1; i < army.size(); ++i) {
            EXPECT_EQ(army.front()->AddArmyMember(army[i].Get(), 1), 1);
        }
        return army;
    }

    COrvanePopupManager m_Manager;
    CUnitDetailsWnd* m_Details = nullptr;   // a child of m_Root
    UnitRef m_Sovereign;
};
} // namespace

// The callers' payloads: the tab and read-only flags as given for the local
// player's champion, the tab and trade buttons hidden when read-only; the
// stat rows made once per opening for the attribute and combat stats.
TEST_F(UnitDetailsWndTest, OpensOnTheTabAndReadOnlyFlagsOfThePayload)
{
    struct SCase
    {
        const char* caller;
        int32_t detailsMode;
        int32_t readOnly;
    };
    const SCase cases[] = {
        {"the world map, the main screen, the unit itself", 1, 0},
        {"unit action 13, the tactical unit", 1, 1},
        {"unit action 20", 0, 0},
    };
    ASSERT_FALSE(m_Details->GetStatNames().empty());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.caller);
        Open(m_Sovereign.Get(), c.detailsMode, c.readOnly);
        EXPECT_EQ(m_Details->GetUnit(), m_Sovereign.Get());
        EXPECT_EQ(m_Details->GetDetailsMode(), c.detailsMode);
        EXPECT_EQ(m_Details->GetReadOnly(), c.readOnly);
        EXPECT_EQ(IsShown(CUnitDetailsWnd::CONTROL_EQUIPMENT_PANEL), c.detailsMode == 0);
        for (uint32_t control : {uint32_t(CUnitDetailsWnd::CONTROL_DETAILS_TAB),
                                 uint32_t(CUnitDetailsWnd::CONTROL_EQUIPMENT_TAB),
                                 uint32_t(CUnitDetailsWnd::CONTROL_TRADE_BUTTON)}) {
            EXPECT_EQ(IsShown(control), c.readOnly == 0) << control;
        }
        EXPECT_EQ(m_Details->GetStatRows().size(), m_Details->GetStatNames().size());
        EXPECT_EQ(std::string(m_Details->GetStaticText(CUnitDetailsWnd::CONTROL_NAME)), m_Sovereign->GetName());
        m_Details->Hide();
        EXPECT_EQ(m_Details->GetUnit(), nullptr) << "the unit let go at Hide";
        EXPECT_TRUE(m_Details->GetStatRows().empty());
    }
}

// The openers and seams queue kind 77 with the callers' flags; the action
// 13's, the tactical unit's and the battle screen's right after the popup
// showing.
TEST_F(UnitDetailsWndTest, TheOpenersQueueTheCallersFlags)
{
    SetOrvanePopupManager(&m_Manager);
    CShellPresentation presentation;
    struct SCase
    {
        const char* what;
        int action;   // -1: the tactical unit's seam, -2: the battle screen
        int32_t detailsMode;
        int32_t readOnly;
        int32_t next;
    };
    const SCase cases[] = {
        {"details action", CUnit::ACTION_INFO, 1, 1, 1},
        {"equipment action", CUnit::ACTION_EQUIPMENT_WINDOW, 0, 0, 0},
        {"tactical unit", -1, 1, 1, 1},
        {"battle screen", -2, 1, 1, 1},
    };
    auto* battle = new CTacticalWnd(&m_Root);   // a child of m_Root
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.action == -2) {
            battle->OpenTacticalUnitDetails(m_Sovereign.Get());
        } else if (c.action < 0) {
            presentation.OpenUnitDetailsImmediate(m_Sovereign.Get());
        } else {
            presentation.OpenUnitActionScreen(m_Sovereign.Get(), c.action, m_Local);
        }
        ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
        const CPopupRequest& request = m_Manager.GetRequestAt(0);
        EXPECT_EQ(request.m_PopupId, 77);
        EXPECT_EQ(request.m_MayOpenOver, c.next);
        const auto* payload = dynamic_cast<const CUnitDetailsWndMessageData*>(request.GetMessageData());
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->GetUnit(), m_Sovereign.Get());
        EXPECT_EQ(payload->GetDetailsMode(), c.detailsMode);
        EXPECT_EQ(payload->GetReadOnly(), c.readOnly);
        m_Manager.RemoveRequestAt(0);
    }
    OpenUnitDetailsImmediate(nullptr, 1, 1);
    SetOrvanePopupManager(nullptr);
    OpenUnitDetails(m_Sovereign.Get(), 1, 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u) << "nothing without a unit or a manager";
}

// Another player's unit opens read-only in the Details tab whatever the
// payload asked, without Back and Next.
TEST_F(UnitDetailsWndTest, AnotherPlayersUnitIsReadOnly)
{
    const int32_t other = OtherPlayer();
    ASSERT_GE(other, 0);
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef foreign = MakeChampion(other, x, y);
    ASSERT_TRUE(foreign);
    Open(foreign.Get(), 0, 0);
    EXPECT_EQ(m_Details->GetDetailsMode(), 1);
    EXPECT_EQ(m_Details->GetReadOnly(), 1);
    EXPECT_TRUE(m_Details->GetBrowsableUnits().empty());
    for (uint32_t control :
         {uint32_t(CUnitDetailsWnd::CONTROL_BACK), uint32_t(CUnitDetailsWnd::CONTROL_NEXT),
          uint32_t(CUnitDetailsWnd::CONTROL_DETAILS_TAB), uint32_t(CUnitDetailsWnd::CONTROL_EQUIPMENT_TAB),
          uint32_t(CUnitDetailsWnd::CONTROL_TRADE_BUTTON), uint32_t(CUnitDetailsWnd::CONTROL_EQUIPMENT_PANEL)}) {
        EXPECT_FALSE(IsShown(control)) << control;
    }
}

// Back and Next walk the army leader first, wrapping at both ends; the plain
// member shows in the Details tab, read-only; a champion after it may be
// equipped again.
TEST_F(UnitDetailsWndTest, BackAndNextWrapOverTheArmy)
{
    std::vector<UnitRef> army = MakeMixedArmy();
    ASSERT_EQ(army.size(), 3u);
    Open(army[1].Get(), 0, 0);
    ASSERT_EQ(m_Details->GetBrowsableUnits().size(), 3u);
    EXPECT_EQ(m_Details->GetBrowsableUnits().front().Get(), army.front().Get()) << "the leader first";
    EXPECT_TRUE(IsShown(CUnitDetailsWnd::CONTROL_BACK));
    EXPECT_TRUE(IsShown(CUnitDetailsWnd::CONTROL_NEXT));
    struct SStep
    {
        uint32_t button;
        size_t shown;
        int32_t detailsMode;
        int32_t readOnly;
    };
    const SStep steps[] = {
        {CUnitDetailsWnd::CONTROL_NEXT, 2, 1, 1},   // the plain member: Details, read-only
        {CUnitDetailsWnd::CONTROL_NEXT, 0, 1, 0},   // past the last: the leader
        {CUnitDetailsWnd::CONTROL_BACK, 2, 1, 1},   // before the first: the last
        {CUnitDetailsWnd::CONTROL_BACK, 1, 1, 0},
    };
    for (const SStep& step : steps) {
        Press(step.button);
        SCOPED_TRACE(step.shown);
        EXPECT_EQ(m_Details->GetUnit(), army[step.shown].Get());
        EXPECT_EQ(m_Details->GetDetailsMode(), step.detailsMode);
        EXPECT_EQ(m_Details->GetReadOnly(), step.readOnly);
        EXPECT_EQ(IsShown(CUnitDetailsWnd::CONTROL_DETAILS_TAB), step.readOnly == 0);
        EXPECT_EQ(std::string(m_Details->GetStaticText(CUnitDetailsWnd::CONTROL_NAME)), army[step.shown]->GetName());
    }
}

// The trade button: greyed for a champion alone away from a shop, enabled
// for two champions in one army though no shop is near.
TEST_F(UnitDetailsWndTest, TheTradeButtonNeedsTwoChampionsOrAShop)
{
    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(FindOpenRow(x, y));
    UnitRef alone = MakeChampion(m_Local, x, y);
    Open(alone.Get(), 1, 0);
    EXPECT_TRUE(IsGreyed(CUnitDetailsWnd::CONTROL_TRADE_BUTTON));
    EXPECT_FALSE(IsShown(CUnitDetailsWnd::CONTROL_BACK)) << "a single unit";
    EXPECT_EQ(m_Details->GetShopCity(), nullptr);
    m_Details->Hide();

    std::vector<UnitRef> army = MakeMixedArmy();
    Open(army[0].Get(), 1, 0);
    EXPECT_FALSE(IsGreyed(CUnitDetailsWnd::CONTROL_TRADE_BUTTON));
    EXPECT_EQ(m_Details->GetShopCity(), nullptr);
    // Pressed: the trade window for both champions, no city, no shop; the
    // page hides.
    SetOrvanePopupManager(&m_Manager);
    new CTradeEquipmentWnd(&m_Root);
    Press(CUnitDetailsWnd::CONTROL_TRADE_BUTTON);
    EXPECT_TRUE(m_Details->IsHidden(false));
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 72);
    const auto* trade = dynamic_cast<const CTradeEquipmentWndMessageData*>(m_Manager.GetRequestAt(0).GetMessageData());
    ASSERT_NE(trade, nullptr);
    EXPECT_EQ(trade->GetUnit(), army[0].Get());
    EXPECT_EQ(trade->GetUnits().size(), 2u);
    EXPECT_EQ(trade->GetCity(), nullptr);
    EXPECT_EQ(trade->GetShopMode(), 0);
    EXPECT_EQ(trade->GetEquipOnlyMode(), 0);
}

// The screen hides the window it covers and shows it again at Hide: the
// main game window, else the battle window (whose units then step
// read-only); the full-screen count is back where it was after each hide.
TEST_F(UnitDetailsWndTest, TheCoveredWindowComesBackAndTheCountBalances)
{
    auto* tactical = new CCountingTacticalWnd(&m_Root);
    SetTacticalScreen(tactical);
    tactical->LoadResources();
    tactical->Initialize();
    std::vector<UnitRef> army = MakeMixedArmy();
    struct SCase
    {
        const char* covered;
        bool mainShown;
        int32_t flag;
    };
    const SCase cases[] = {{"the main game window", true, 1}, {"the battle window", false, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.covered);
        if (c.mainShown) {
            m_Window->Show();
            tactical->classEditFieldWin::Hide(false);
        } else {
            m_Window->Hide();
            tactical->Show();
        }
        const int fullHides = tactical->m_FullHides;
        MWin* covered = c.mainShown ? static_cast<MWin*>(m_Window) : static_cast<MWin*>(tactical);
        ASSERT_FALSE(covered->IsHidden(false));
        const uint32_t before = GetOpenFullscreenPopupCount();
        Open(army[0].Get(), 1, 0);
        EXPECT_EQ(GetOpenFullscreenPopupCount(), before + 1);
        EXPECT_EQ(m_Details->GetCoveredWindow(), c.flag);
        EXPECT_TRUE(covered->IsHidden(false));
        m_Details->Show();   // shown already: not counted twice
        EXPECT_EQ(GetOpenFullscreenPopupCount(), before + 1);
        Press(CUnitDetailsWnd::CONTROL_NEXT);
        EXPECT_EQ(m_Details->GetReadOnly(), c.flag == 0 ? 1 : 0) << "a champion steps read-only over a battle";
        Press(CUnitDetailsWnd::CONTROL_DONE);
        EXPECT_TRUE(m_Details->IsHidden(false));
        EXPECT_FALSE(covered->IsHidden(false));
        EXPECT_EQ(GetOpenFullscreenPopupCount(), before);
        EXPECT_EQ(tactical->m_FullHides, fullHides) << "the battle goes on behind the page";
    }
}

// A unit destroyed while its screen shows: a warning, and the screen closes
// at its next tick (or at the model's next item notice) without touching
// the unit's rows again.
TEST_F(UnitDetailsWndTest, AUnitGoneClosesTheScreen)
{
    for (const bool byTick : {true, false}) {
        SCOPED_TRACE(byTick ? "tick" : "item notice");
        int32_t x = 0;
        int32_t y = 0;
        ASSERT_TRUE(FindOpenRow(x, y));
        UnitRef unit = MakeChampion(m_Local, x, y);
        Open(unit.Get(), 0, 0);
        ASSERT_FALSE(m_Details->IsHidden(false));
        CTestLog log;
        unit->SetDestroyed(true, false);
        if (byTick) {
            m_Details->HandleMessage(m_Details, uint32_t(MWIN_TICK) << 16, 20, 0);
        } else {
            RefreshUnitDetailsIfShown(1);
        }
        EXPECT_TRUE(m_Details->IsHidden(false));
        EXPECT_EQ(m_Details->GetUnit(), nullptr);
        EXPECT_NE(log.Read().find("WARNING: CUnitDetailsWnd: unit"), std::string::npos);
    }
}
