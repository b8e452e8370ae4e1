/*
 * Drives the amount popup through its payload and checks both ends: what the spinner shows and
 * which changes the payload was told of. A recording payload stores each report, so the running
 * sum can be compared with the amount on show. The fixture builds one popup for each test, and
 * payloads are handed to it in turn, with OK, Cancel or another payload ending the one before.
 * Placement is tested apart from this, first as plain arithmetic on an anchor and a screen size,
 * then through a shown window.
 */
#include "game/Screens/BuyPopupWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Screens/BuyPopupWndMessageData.h"
#include "game/Screens/TrophyWndMessageData.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <utility>
#include <vector>

namespace
{
// A payload that writes down every change the popup reports.
class CRecordingBuyPayload : public CBuyPopupWndMessageData
{
public:
    // Reports stay in the order they came, so back() is the latest. The first number is a signed
    // difference, not the new amount; the second is 1 when the popup was cancelled.
    void OnValueChanged(int32_t change, int32_t cancelled) override { m_Reports.emplace_back(change, cancelled); }

    // Adds the differences and ignores the cancelled flag, so a cancel must bring its own negative
    // change: 10 + 50 - 60 gives 0.
    int32_t Sum() const
    {
        return std::accumulate(m_Reports.begin(), m_Reports.end(), 0,
                               [](int32_t sum, const std::pair<int32_t, int32_t>& report) { return sum + report.first; });
    }

    std::vector<std::pair<int32_t, int32_t>> m_Reports;
};

// The amount popup from the install's layout over the live game (its
// tables and the shell's screen size).
class BuyPopupWndTest : public CMainGameWndTest
{
protected:
    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so it has to be asked
        // for here before m_Root is used.
        ASSERT_FALSE(HasFatalFailure());
        m_Popup = new CBuyPopupWnd(&m_Root);
        m_Popup->LoadResources();
        ASSERT_NE(m_Popup->PollResources(), 0);
        m_Popup->Initialize();
        ASSERT_NE(m_Popup->GetSpinner(), nullptr);
    }

    // A payload of range 0..maximum starting at initial, opened and shown.
    SmartPtr<CRecordingBuyPayload> Open(int32_t initial, int32_t maximum)
    {
        // The caller's reference keeps the payload readable after the popup has dropped it, which
        // the checks following OK and Cancel depend on.
        SmartPtr<CRecordingBuyPayload> payload(new CRecordingBuyPayload());
        payload->SetInitialValue(initial);
        payload->SetRange(0, maximum);
        m_Popup->SetMessageData(payload.Get());
        m_Popup->Show();
        return payload;
    }

    // Hands the click straight to the popup's handler and returns its result; no mouse position or
    // visibility is involved, so even a hidden button can be clicked.
    intptr_t Button(uint32_t index)
    {
        return m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(index)), 0, 0);
    }

    CBuyPopupWnd* m_Popup = nullptr;   // a child of m_Root
};
} // namespace

TEST_F(BuyPopupWndTest, OpeningReportsTheInitialValueAsAChangeFromZero)
{
    struct SCase { const char* name; int32_t initial; int32_t maximum; int32_t reported; };
    const SCase cases[] = {
        {"at 0", 0, 100, 0},
        {"at 20", 20, 100, 20},
        {"above the maximum: clamped", 80, 30, 30},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordingBuyPayload> payload = Open(c.initial, c.maximum);
        // Opening at 0 still makes one report, a change of 0, whereas a step that moves nothing
        // makes none.
        ASSERT_EQ(payload->m_Reports.size(), 1u);
        EXPECT_EQ(payload->m_Reports[0], std::make_pair(c.reported, 0));
        EXPECT_EQ(m_Popup->GetSpinner()->GetValue(), c.reported);
        m_Popup->Confirm();
    }
}

TEST_F(BuyPopupWndTest, StepsMoveWithinTheRangeAndReportDifferences)
{
    // Default steps: -50, -10, 10, 50 on buttons 4 .. 7.
    struct SCase { const char* name; int32_t initial; std::vector<uint32_t> buttons; int32_t value; std::vector<int32_t> changes; };
    const SCase cases[] = {
        {"-50 at 20 stops at 0", 20, {4}, 0, {-20}},
        {"+10 then +50", 0, {6, 7}, 60, {10, 50}},
        {"+50 twice stops at 80", 0, {7, 7}, 80, {50, 30}},
        {"-10 at 0 reports nothing", 0, {5}, 0, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CRecordingBuyPayload> payload = Open(c.initial, 80);
        // Drops the opening report so only the steps are compared; the sum below therefore needs
        // the initial value added back, as in -20 + 20 = 0.
        payload->m_Reports.clear();
        for (uint32_t button : c.buttons) {
            EXPECT_EQ(Button(button), 1);
        }
        EXPECT_EQ(m_Popup->GetSpinner()->GetValue(), c.value);
        std::vector<int32_t> changes;
        for (const auto& report : payload->m_Reports) {
            EXPECT_EQ(report.second, 0);
            changes.push_back(report.first);
        }
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(payload->Sum() + c.initial, c.value);
        m_Popup->Confirm();
    }
}

TEST_F(BuyPopupWndTest, OkKeepsTheNumberAndCancelTakesAllBack)
{
    SmartPtr<CRecordingBuyPayload> kept = Open(0, 100);
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 2);
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 3);
    // Taken before OK, since the steps have already reported the whole 60 and OK must add nothing.
    const size_t reports = kept->m_Reports.size();
    Button(CBuyPopupWnd::CONTROL_OK);
    EXPECT_EQ(kept->m_Reports.size(), reports) << "OK after the steps reports nothing more";
    EXPECT_EQ(kept->Sum(), 60);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    EXPECT_EQ(m_Popup->GetPayload(), nullptr);

    SmartPtr<CRecordingBuyPayload> cancelled = Open(0, 100);
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 2);
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 3);
    Button(CBuyPopupWnd::CONTROL_CANCEL);
    ASSERT_FALSE(cancelled->m_Reports.empty());
    // Cancel takes back the total in a single report, -60 for the steps of 10 and 50, instead of
    // undoing them one by one.
    EXPECT_EQ(cancelled->m_Reports.back(), std::make_pair(-60, 1));
    EXPECT_EQ(cancelled->Sum(), 0);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    EXPECT_EQ(m_Popup->GetPayload(), nullptr);
}

// A number typed or stepped on the spinner reaches the payload with the
// spinner's message, and OK reports what it has not reported.
TEST_F(BuyPopupWndTest, SpinnerChangesReachThePayload)
{
    SmartPtr<CRecordingBuyPayload> payload = Open(5, 100);
    m_Popup->GetSpinner()->Increment();   // its message goes to its parent
    // The message carries the new value, 6. With 5 reported on opening, the payload's sum must
    // rise by 1.
    m_Popup->HandleMessage(m_Popup, MakeMWinMessage(CSpinner::MSG_CHANGED, CBuyPopupWnd::CONTROL_SPINNER), 6, 0);
    EXPECT_EQ(payload->Sum(), 6);
    m_Popup->GetSpinner()->SetValue(42);   // as a typed number, no message
    // The last reported value is 6, so confirming 42 reports the missing 36.
    m_Popup->Confirm();
    EXPECT_EQ(payload->Sum(), 42);
    EXPECT_EQ(payload->m_Reports.back(), std::make_pair(36, 0));
}

TEST_F(BuyPopupWndTest, OnlyTheStepsThePayloadHasShowAButton)
{
    SmartPtr<CRecordingBuyPayload> payload(new CRecordingBuyPayload());
    payload->SetRange(0, 100);
    // The steps are set before the popup gets the payload, because that call decides which buttons
    // show. Two steps leave the buttons from index 2 on hidden.
    payload->SetSteps({-5, 5});
    m_Popup->SetMessageData(payload.Get());
    for (uint32_t step = 0; step < CBuyPopupWnd::STEP_BUTTON_COUNT; ++step) {
        SCOPED_TRACE(step);
        const uint32_t control = CBuyPopupWnd::CONTROL_STEP_FIRST + step;
        ASSERT_NE(m_Popup->GetControl(control), nullptr);
        EXPECT_EQ(m_Popup->GetControl(control)->IsHidden(false), step >= 2);
    }
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 1);
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 3);   // hidden and without a step
    EXPECT_EQ(m_Popup->GetSpinner()->GetValue(), 5);
}

// Another class of payload is no amount: nothing is reported and the popup
// holds none.
TEST_F(BuyPopupWndTest, AnotherPayloadClassIsIgnored)
{
    SmartPtr<CRecordingBuyPayload> first = Open(3, 10);
    SmartPtr<CTrophyWndMessageData> other(new CTrophyWndMessageData(nullptr, "x", 0));
    m_Popup->SetMessageData(other.Get());
    EXPECT_EQ(m_Popup->GetPayload(), nullptr);
    // With no payload held, neither a step nor Cancel may reach the replaced one, which keeps just
    // its opening report.
    Button(CBuyPopupWnd::CONTROL_STEP_FIRST + 2);
    m_Popup->Cancel();
    EXPECT_EQ(first->m_Reports.size(), 1u);
}

// The popup stands beside its anchor, centred on the anchor's height, and
// always whole on the screen.
TEST_F(BuyPopupWndTest, PlacementKeepsTheWholeWindowOnTheScreen)
{
    constexpr int32_t W = 200;
    constexpr int32_t H = 100;
    constexpr int32_t SW = 800;
    constexpr int32_t SH = 600;
    struct SCase { const char* name; platform::RECT anchor; int32_t right; int32_t x; int32_t y; bool moved; };
    // A nonzero right puts x at the anchor's right edge, zero at its left edge less the width: 300
    // - 200 = 100. For y, the anchor's middle 220 less half the height gives 170. Results off the
    // screen are pulled back: 580 - 50 = 530 becomes 500, and 50 - 200 = -150 becomes 0.
    const SCase cases[] = {
        {"to the right", {100, 200, 300, 240}, 1, 300, 170, false},
        {"to the left", {300, 200, 500, 240}, 0, 100, 170, false},
        {"right edge past the screen", {700, 200, 820, 240}, 1, SW - W, 170, true},
        {"only the window's width past the screen", {650, 200, 700, 240}, 1, SW - W, 170, true},
        {"left of the screen", {50, 200, 150, 240}, 0, 0, 170, true},
        {"above the screen", {100, 0, 300, 20}, 1, 300, 0, true},
        {"below the screen", {100, 560, 300, 600}, 1, 300, SH - H, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t x = -1;
        int32_t y = -1;
        // Starts as the opposite of the expected answer, so the case fails if Place leaves it
        // unwritten.
        bool moved = !c.moved;
        CBuyPopupWnd::Place(&c.anchor, c.right, W, H, SW, SH, x, y, moved);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(moved, c.moved);
        EXPECT_GE(x, 0);
        EXPECT_LE(x + W, SW);
        EXPECT_GE(y, 0);
        EXPECT_LE(y + H, SH);
    }
    int32_t x = -1;
    int32_t y = -1;
    bool moved = true;
    // Without an anchor the window goes to the corner, and that does not count as a move.
    CBuyPopupWnd::Place(nullptr, 1, W, H, SW, SH, x, y, moved);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_FALSE(moved);
}

TEST_F(BuyPopupWndTest, ShowingOffTheScreenLogsAndMovesOnIt)
{
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        screenWidth = shell->GetDisplayWidth();
        screenHeight = shell->GetDisplayHeight();
    }
    CTestLog log;
    SmartPtr<CRecordingBuyPayload> payload(new CRecordingBuyPayload());
    payload->SetRange(0, 10);
    // The anchor straddles the right edge, so a window beside it would start 40 past the screen.
    // Its middle is at 20, so a popup taller than 40 would also start above the top; one warning
    // is still expected.
    const platform::RECT anchor{screenWidth - 20, 10, screenWidth + 40, 30};
    payload->SetAnchor(&anchor);
    m_Popup->SetMessageData(payload.Get());
    m_Popup->Show();
    EXPECT_EQ(log.Count(CBuyPopupWnd::OFF_SCREEN_WARNING), 1u);
    EXPECT_EQ(m_Popup->GetX(), screenWidth - m_Popup->GetWidth());
    EXPECT_GE(m_Popup->GetY(), 0);
    EXPECT_LE(m_Popup->GetY() + m_Popup->GetHeight(), screenHeight);
}
