#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/UnitScreens/TradeEquipmentWnd.h"
#include "game/Screens/UnitScreens/UnitDetailsWnd.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Shell/ShellTestGame.h"

#include <gtest/gtest.h>

namespace
{
// A running headless game and the game's popup manager over a plain root,
// whose queue shows what the presentation opened.
class ShellPresentationActionsTest : public CShellTestGame
{
protected:
    ShellPresentationActionsTest() : m_Manager(&m_Root) {}

    void SetUp() override
    {
        CShellTestGame::SetUp();
        SetOrvanePopupManager(&m_Manager);
        // The unit details screen's queued opener asks for the screen.
        new CUnitDetailsWnd(&m_Root);
        // So do the shop and trade openers, for the trade window.
        new CTradeEquipmentWnd(&m_Root);
        m_Unit = FirstUnitOf(m_World->LocalPlayerIndex);
        ASSERT_TRUE(m_Unit);
    }

    void TearDown() override
    {
        m_Unit = nullptr;
        m_Root.DeleteAllChildren();
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        CShellTestGame::TearDown();
    }

    MWin m_Root;
    COrvanePopupManager m_Manager;
    SmartPtr<CUnit> m_Unit;
};
} // namespace

// The action screens reach the popup manager under their kinds; the boxes
// that would show stale texts, and a recruit of a unit that is no
// wanderer, open nothing.
TEST_F(ShellPresentationActionsTest, TheActionScreensRouteToTheirPopupKinds)
{
    CShellPresentation presentation;
    struct SCase
    {
        const char* what;
        int32_t action;
        int32_t kind;   // -1: nothing queued
    };
    const SCase unitCases[] = {
        {"visit shop", CUnit::ACTION_VISIT_SHOP, 72},   {"trade items", CUnit::ACTION_TRADE_ITEMS, 72},
        {"recruit a unit no wanderer", CUnit::ACTION_RECRUIT_CHAMPION, -1}, {"negotiate", CUnit::ACTION_NEGOTIATE, 47},
        {"info", CUnit::ACTION_INFO, 77},               {"equipment", CUnit::ACTION_EQUIPMENT_WINDOW, 77},
        {"propose", CUnit::ACTION_PROPOSE, -1},         {"rename", CUnit::ACTION_RENAME, -1},
        {"disband", CUnit::ACTION_DISBAND, -1},         {"fortify", 16, -1},
    };
    // Negotiating talks to the unit's owner: a computer player's unit.
    SmartPtr<CUnit> foreign;
    for (int32_t index = 0; index < m_World->GetNumPlayers() && !foreign; ++index) {
        const CPlayer* player = m_World->GetPlayer(index);
        if (index != m_World->LocalPlayerIndex && player != nullptr && player->IsAI() && player->IsMajorFaction()) {
            foreign = FirstUnitOf(index);
        }
    }
    ASSERT_TRUE(foreign);
    for (const SCase& c : unitCases) {
        SCOPED_TRACE(c.what);
        CUnit* unit = c.action == CUnit::ACTION_NEGOTIATE ? foreign.Get() : m_Unit.Get();
        presentation.OpenUnitActionScreen(unit, c.action, m_World->LocalPlayerIndex);
        ASSERT_EQ(m_Manager.GetQueueLength(), c.kind == -1 ? 0u : 1u);
        if (c.kind != -1) {
            EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, c.kind);
            m_Manager.RemoveRequestAt(0);
        }
    }
    SmartPtr<CCity> city(new CCity(1));
    const SCase cityCases[] = {
        {"train", CCity::CITY_ACTION_TRAIN, 74},      {"details", CCity::CITY_ACTION_DETAILS, 41},
        {"talk to nobody's city", CCity::CITY_ACTION_TALK, -1}, {"rename", CCity::CITY_ACTION_RENAME, -1},
        {"raze", CCity::CITY_ACTION_RAZE, -1},        {"rush", CCity::CITY_ACTION_RUSH, -1},
    };
    for (const SCase& c : cityCases) {
        SCOPED_TRACE(c.what);
        presentation.OpenCityActionScreen(city.Get(), c.action);
        ASSERT_EQ(m_Manager.GetQueueLength(), c.kind == -1 ? 0u : 1u);
        if (c.kind != -1) {
            EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, c.kind);
            m_Manager.RemoveRequestAt(0);
        }
    }
    SmartPtr<CImprovement> outpost(new CImprovement(nullptr));
    outpost->SetKeepAlive(0);   // no world list holds it
    presentation.OpenImprovementActionScreen(outpost.Get(), int32_t(CImprovement::ACTION_UPGRADE_OUTPOST));
    ASSERT_EQ(m_Manager.GetQueueLength(), 1u);
    EXPECT_EQ(m_Manager.GetRequestAt(0).m_PopupId, 67);
    m_Manager.RemoveRequestAt(0);
    presentation.OpenImprovementActionScreen(outpost.Get(), int32_t(CImprovement::ACTION_RENAME));
    presentation.OpenUnitActionScreen(nullptr, CUnit::ACTION_INFO, 0);
    EXPECT_EQ(m_Manager.GetQueueLength(), 0u);
}
