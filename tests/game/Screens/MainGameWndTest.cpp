// The main game window: its controls from the install's layout, the turn
// button, the turn timer, the turn-limit notice, the tax spinner's request,
// the turn glow's tick and the cheat commands' guard.

#include "game/Screens/MainGameWnd.h"

#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/TaxRateDef.h"
#include "engine/GUI/StringTableManager.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Player/Player.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using MainGameWndTest = CMainGameWndTest;

TEST_F(MainGameWndTest, TheLayoutGivesEveryControl)
{
    // The control numbers run without gaps from 0 to CONTROL_COUNT - 1, so a control added to the
    // enumeration is checked here at once and fails until the layout has it.
    for (uint32_t control = 0; control < CMainGameWnd::CONTROL_COUNT; ++control) {
        EXPECT_NE(m_Window->GetControl(control), nullptr) << "control " << control;
    }
    EXPECT_NE(m_Window->GetMapView(), nullptr);
    EXPECT_FALSE(IsShown(CMainGameWnd::CONTROL_TURN_TIMER));
    EXPECT_FALSE(IsShown(CMainGameWnd::CONTROL_TUTORIAL_NOTICE));
}

TEST_F(MainGameWndTest, EndTurnAsksOnceAndClicksOnce)
{
    CPlayer* local = LocalPlayer();
    ASSERT_NE(local, nullptr);
    // The flag has to be 0 beforehand, or the 1 found at the end would not show that ending the
    // turn had set it.
    ASSERT_EQ(local->AreUnitsAutoMoved(), 0);
    EXPECT_EQ(m_Window->EndTurn(), 1);
    EXPECT_EQ(m_Window->EndTurn(), 0);
    EXPECT_EQ(m_Presentation.Count("PlaySound"), 1u);
    // Calling back() on an empty vector is undefined, so the test stops here if no call was
    // recorded.
    ASSERT_FALSE(m_Presentation.m_Calls.empty());
    EXPECT_EQ(m_Presentation.m_Calls.back(), "PlaySound click_equip|1|1");
    EXPECT_EQ(local->AreUnitsAutoMoved(), 1);
    EXPECT_FALSE(IsShown(CMainGameWnd::CONTROL_TURN_GLOW));
}

TEST_F(MainGameWndTest, TheTurnTimerShowsWholeSecondsAtTheNextTick)
{
    // The milliseconds are divided by 1000 and cut off, with 1 as the lowest number shown: 2500
    // gives 2, while 500 and 999 would give 0 and show "1".
    const struct
    {
        uint32_t ms;
        const char* shown;
    } cases[] = {{2500, "2"}, {500, "1"}, {999, "1"}, {1500, "1"}, {61000, "61"}};
    for (const auto& test : cases) {
        // Setting the timer only stores the time; the label changes with the tick that follows.
        m_Window->SetTurnTimer(test.ms);
        Tick();
        EXPECT_TRUE(IsShown(CMainGameWnd::CONTROL_TURN_TIMER)) << test.ms;
        const char* text = m_Window->GetStaticText(CMainGameWnd::CONTROL_TURN_TIMER);
        EXPECT_STREQ(text != nullptr ? text : "(none)", test.shown) << test.ms;
    }
}

TEST_F(MainGameWndTest, TheTurnLimitNoticeCountsDownTheLastTenthOfTheGame)
{
    m_World->TurnLimitOverride = 100;
    const std::string last = m_Window->GetString("TurnsRemainingLast", 0, 0);
    // The turn being played counts as remaining: 100 - 91 + 1 = 10, a tenth of 100, so turn 91 is
    // the first with a notice. Turn 90 has 11 left and shows none, turn 100 has 1 and uses its own
    // text, and turn 101 is past the limit.
    const struct
    {
        int32_t turn;
        bool shown;
        std::string text;
    } cases[] = {{90, false, ""}, {91, true, "10"}, {100, true, last}, {101, false, ""}};
    for (const auto& test : cases) {
        // Hidden before each case, so that a visible notice comes from this Refresh and not from
        // the case before.
        m_Window->HideTutorialNotice();
        m_World->TurnNumber = test.turn;
        m_Window->Refresh();
        EXPECT_EQ(IsShown(CMainGameWnd::CONTROL_TUTORIAL_NOTICE), test.shown) << test.turn;
        if (test.shown) {
            const std::string text = m_Window->GetStaticText(CMainGameWnd::CONTROL_TUTORIAL_NOTICE_TITLE);
            EXPECT_NE(text.find(test.text), std::string::npos) << test.turn << ": " << text;
        }
    }
}

TEST_F(MainGameWndTest, ATurnLimitTextWithAnExtraFormatIsWarnedOnceAndTheBuiltInOneShown)
{
    m_World->TurnLimitOverride = 100;
    m_World->TurnNumber = 95;
    // The string tables outlive the test, so the text is kept here and put back afterwards.
    const std::string original = m_Window->GetString("TurnsRemaining", 0, 0);
    // A translator's text that asks for a second argument the window never passes.
    GetStringTableManager().ReadText("[TABLEALIAS MainGameWnd]\n[TurnsRemaining] %d turns and %s remain\n", "test");
    {
        CTestLog log;
        m_Window->Refresh();
        // Handing this text to a printf-style call with one number would read an argument that is
        // not there. The text is refused with a single warning instead.
        EXPECT_EQ(log.Count("WARNING: the turns remaining notice"), 1u) << log.Read();
        EXPECT_EQ(log.Count("ERROR: "), 0u);
    }
    GetStringTableManager().ReadText("[TABLEALIAS MainGameWnd]\n[TurnsRemaining] " + original + "\n", "test");
    // Turn 95 of 100 leaves 100 - 95 + 1 = 6. No Refresh has run since the table was restored, so
    // this is still the text chosen while the bad one was in place.
    EXPECT_EQ(std::string(m_Window->GetStaticText(CMainGameWnd::CONTROL_TUTORIAL_NOTICE_TITLE)), "6 turns remain");
}

TEST_F(MainGameWndTest, TheTaxSpinnerRequestsOnlyTheUsersChoice)
{
    CPlayer* local = LocalPlayer();
    CSpinner* spinner = dynamic_cast<CSpinner*>(m_Window->GetControl(CMainGameWnd::CONTROL_TAX_SPINNER));
    ASSERT_NE(spinner, nullptr);
    m_Window->Refresh();
    ASSERT_GE(spinner->GetValueCount(), 2u);
    const std::string before = local->GetTaxRateName();
    // Any entry other than the selected one will do; the name check below makes sure that it is a
    // real change.
    const uint32_t other = spinner->GetSelectedIndex() == 0 ? 1 : 0;
    const std::string chosen = spinner->GetValueName(other);
    ASSERT_NE(chosen, before);

    // The program's own selection (data 1) changes nothing in the model.
    spinner->SetSelectedIndex(other);
    m_Window->OnTaxSpinnerChanged(1);
    // The frames give a wrongly sent request time to take effect, so an unchanged rate means that
    // none was sent.
    RunHeadlessFrames(5);
    EXPECT_EQ(std::string(local->GetTaxRateName()), before);

    // The user's choice is a request the player's listener applies.
    m_Window->OnTaxSpinnerChanged(0);
    // Right after the call the rate is still the old one: the window does not write to the player
    // itself, and the change arrives with the frames that follow.
    EXPECT_EQ(std::string(local->GetTaxRateName()), before);
    RunHeadlessFrames(5);
    EXPECT_EQ(std::string(local->GetTaxRateName()), chosen);
}

TEST_F(MainGameWndTest, TheTimerTickIsTakenOnEveryTenthTick)
{
    int taken = 0;
    // Any 30 ticks in a row hold exactly three tenth ones, so the result does not depend on where
    // the window's count stood at the start.
    for (int tick = 0; tick < 30; ++tick) {
        taken += Tick() != 0 ? 1 : 0;
    }
    EXPECT_EQ(taken, 3);
}

TEST_F(MainGameWndTest, TheGlowStaysHiddenWhileUnitsAwaitOrders)
{
    CPlayer* local = LocalPlayer();
    // Ten ticks are enough for one to be taken, and the glow is brought up to date by then.
    for (int tick = 0; tick < 10; ++tick) {
        Tick();
    }
    const bool waiting = local->GetNumUnitsAwaitingOrders(false) != 0 || local->HasIdleCity();
    // The rule is checked both ways: the glow shows exactly when no unit awaits orders and no city
    // is idle, whichever state the started game is in.
    EXPECT_EQ(!IsShown(CMainGameWnd::CONTROL_TURN_GLOW), waiting);
}

TEST_F(MainGameWndTest, CheatCommandsAreRefusedWithoutTheSwitch)
{
    // The test only means something with the switch off; no shell at all counts as off too.
    ASSERT_TRUE(GetBasicGameShell() == nullptr || !GetBasicGameShell()->IsCheatSwitchOn());
    CTestLog log;
    m_Window->DestroySelection();
    m_Window->CheatCityMessage();
    // One warning for each of the two commands, so neither is dropped silently.
    EXPECT_EQ(log.Count("WARNING: "), 2u);
}
} // namespace
