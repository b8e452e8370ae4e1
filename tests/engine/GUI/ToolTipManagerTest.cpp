/*
 * Drives the global tooltip manager through a shell that owns a process manager, with recording
 * windows standing in for drawn ones. A call to ShowToolTip either reaches a window in the same
 * call or arms a delay process, which the tests advance by hand through the process manager's
 * Update, so no real time passes. The reference count of the tooltip shows who still holds it at
 * each step. The delay, the enabled flag, the shell and the manager are global state, so the
 * fixture sets them up before each of its tests and puts them back afterwards.
 */
#include "engine/GUI/ToolTipManager.h"

#include "engine/Core/ProcessManager.h"
#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipDelayProcess.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A tooltip window that records how it was driven.
class CRecordingTipWindow : public CCustomToolTipWin
{
public:
    explicit CRecordingTipWindow(int32_t kind, bool usesDelay = true) : CCustomToolTipWin(kind), m_UsesDelay(usesDelay)
    {
    }
    // Keeps the tooltip as a bare pointer and takes no reference, so recording does not disturb
    // the reference counts that the delay tests check.
    int SetToolTip(int32_t, int32_t, int32_t screenX, int32_t screenY, const platform::RECT*,
                   CToolTipData* tip) override
    {
        ++sets;
        x = screenX;
        y = screenY;
        last = tip;
        return 1;
    }
    void AvoidCursor(int32_t mouseX, int32_t mouseY) override
    {
        avoidedX = mouseX;
        avoidedY = mouseY;
    }
    int ShowToolTipWindow(bool show) override
    {
        shown = show;
        return show ? 1 : 0;
    }
    // With false the manager shows the window inside ShowToolTip and makes no delay process.
    bool UsesDelay() const override { return m_UsesDelay; }

    // The tests set this back to 0 between cases, so that one case's call is not counted in the
    // next. The points below start at -1, which no expected position uses.
    int sets = 0;
    int32_t x = -1;
    int32_t y = -1;
    int32_t avoidedX = -1;
    int32_t avoidedY = -1;
    CToolTipData* last = nullptr;
    bool shown = false;

private:
    bool m_UsesDelay;
};

// A 1024 x 768 shell with a process manager, as the game's first frame makes it.
class CProcessShell : public CEmptyGameShell
{
public:
    CProcessShell() { m_ProcessManager = new CProcessManager(); }
};

// The shell is declared first and so is destroyed last, after the tooltip has been released. Tests
// declare their recording windows as locals, so those are gone before the destructor below runs.
class ToolTipManagerTest : public ::testing::Test
{
protected:
    ToolTipManagerTest()
    {
        SetBasicGameShell(&shell);
        manager = CreateToolTipManager();
        SetToolTipsDelay(100);
        SetGuiToolTipsEnabled(true);
        tip->SetText("Hello");
    }
    // The processes go first, while the shell is still set and before the manager is released,
    // because an armed delay holds a tooltip. The delay of 100 and the enabled flag are then
    // restored, as tests change both.
    ~ToolTipManagerTest() override
    {
        shell.GetProcessManager()->RemoveAll(1);
        ReleaseToolTipManager();
        SetToolTipsDelay(100);
        SetGuiToolTipsEnabled(true);
        SetBasicGameShell(nullptr);
    }

    // Returns null when no delay process exists. The vector's references end with the call, so the
    // pointer is good only while the process manager keeps the process.
    CToolTipDelayProcess* DelayProcess()
    {
        std::vector<SmartPtr<CProcess>> found;
        shell.GetProcessManager()->FindProcessesOfType(CToolTipDelayProcess::PROCESS_TYPE, found, 0, 0);
        return found.empty() ? nullptr : dynamic_cast<CToolTipDelayProcess*>(found.back().Get());
    }

    CProcessShell shell;
    CToolTipManager* manager = nullptr;
    SmartPtr<CToolTipData> tip{new CToolTipData(0)};
};
} // namespace

TEST(ToolTipData, TextsCompareWithoutCaseAndClearToKindZero)
{
    SmartPtr<CToolTipData> tip(CToolTipData::CToolTipDataWithText("Gold Mine", 3));
    SmartPtr<CToolTipData> same(CToolTipData::CToolTipDataWithText("gold MINE", 1));
    SmartPtr<CToolTipData> other(CToolTipData::CToolTipDataWithText("Gold Mines", 3));
    SmartPtr<CToolTipData> empty(CToolTipData::CToolTipDataWithText(nullptr, 0));
    // Only the text decides: the kinds here are 3 and 1, and the letters differ in case, yet the
    // two count as the same.
    EXPECT_TRUE(tip->IsSameToolTip(same.Get()));
    EXPECT_FALSE(tip->IsSameToolTip(other.Get()));
    EXPECT_FALSE(tip->IsSameToolTip(nullptr));
    EXPECT_TRUE(empty->IsEmpty());

    tip->SetRefresh(1);
    tip->SetExactPlacement(true);
    SmartPtr<CToolTipData> copy(new CToolTipData(*tip));
    EXPECT_EQ(copy->GetText(), "Gold Mine");
    EXPECT_EQ(copy->GetWindowKind(), 3);
    EXPECT_EQ(copy->GetRefresh(), 1);
    EXPECT_TRUE(copy->HasExactPlacement());
    // The copy starts with a count of its own. The text, kind and flags are carried over, but the
    // references to the source are not.
    EXPECT_EQ(copy->GetRefCount(), 1);
    copy->Clear();
    EXPECT_TRUE(copy->IsEmpty());
    EXPECT_EQ(copy->GetWindowKind(), 0);
}

TEST(ToolTipData, WindowsKeepOneTooltipThatAnEmptyTextEmpties)
{
    MWin window;
    EXPECT_FALSE(window.HasToolTip());
    EXPECT_EQ(window.GetToolTipText(), nullptr);
    window.SetToolTipText("Build here", 3);
    SmartPtr<CToolTipData> held;
    // Attach takes over the reference that GetToolTipData has already added. The count of 1
    // further down, once the window has let go, depends on that.
    held.Attach(window.GetToolTipData());
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetWindowKind(), 3);
    EXPECT_TRUE(window.HasToolTip());
    // The same object is emptied, not replaced.
    for (const char* text : {static_cast<const char*>(nullptr), ""}) {
        // Filled again in each round, so that both the null and the empty text have something to
        // empty.
        window.SetToolTipText("again", 4);
        window.SetToolTipText(text, 4);
        EXPECT_FALSE(window.HasToolTip());
        // An emptied tooltip gives "", while a window that never had one gives null, as checked at
        // the start.
        EXPECT_STREQ(window.GetToolTipText(), "");
        EXPECT_EQ(held->GetWindowKind(), 0);
    }
    SmartPtr<CToolTipData> card(new CToolTipData(1));
    window.SetToolTipData(card.Get());
    // One reference is the test's and one the window's. Taking the card also made the window drop
    // its old tooltip, which leaves only the test's reference on that one.
    EXPECT_EQ(card->GetRefCount(), 2);
    EXPECT_EQ(held->GetRefCount(), 1);
    window.SetToolTipData(nullptr);
    EXPECT_EQ(card->GetRefCount(), 1);
}

TEST_F(ToolTipManagerTest, TheTooltipsKindChoosesTheWindowElseTheFirst)
{
    // Without a delay, the return value of ShowToolTip tells at once whether a window took the
    // tooltip.
    SetToolTipsDelay(0);
    CRecordingTipWindow kind1(1);
    CRecordingTipWindow kind3(3);
    CRecordingTipWindow kind4(4);
    EXPECT_EQ(manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get()), 0);   // nothing registered
    // A negative kind and a null window are both refused, and the list stays empty.
    manager->RegisterToolTipWindow(-1, &kind3);
    manager->RegisterToolTipWindow(1, nullptr);
    EXPECT_TRUE(manager->GetWindows().empty());
    manager->RegisterToolTipWindow(1, &kind1);
    manager->RegisterToolTipWindow(3, &kind3);
    manager->RegisterToolTipWindow(4, &kind4);
    struct SCase
    {
        int32_t kind;
        CRecordingTipWindow* shows;
    };
    // Kinds 0 and 7 have no window of their own and fall back to kind1, the first registered. Kind
    // -1 shows nothing at all rather than falling back.
    const SCase cases[] = {{0, &kind1}, {3, &kind3}, {4, &kind4}, {7, &kind1}, {-1, nullptr}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.kind);
        kind1.sets = kind3.sets = kind4.sets = 0;
        tip->SetWindowKind(c.kind);
        EXPECT_EQ(manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get()), c.shows != nullptr ? 1 : 0);
        for (CRecordingTipWindow* window : {&kind1, &kind3, &kind4}) {
            EXPECT_EQ(window->sets, window == c.shows ? 1 : 0);
        }
        if (c.shows != nullptr) {
            EXPECT_EQ(manager->GetShownWindow(), c.shows);
        }
    }
    EXPECT_EQ(manager->ShowToolTip(0, 0, 100, 100, nullptr, nullptr), 0);
    // A window shown is hidden when another shows.
    tip->SetWindowKind(3);
    manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get());
    tip->SetWindowKind(4);
    manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get());
    EXPECT_FALSE(kind3.shown);
    EXPECT_TRUE(kind4.shown);
    manager->HideToolTip();
    EXPECT_FALSE(kind4.shown);
    EXPECT_EQ(manager->GetShownWindow(), nullptr);
}

TEST_F(ToolTipManagerTest, TheShownPointMovesOffTheCursorUnlessExact)
{
    CRecordingTipWindow window(0);
    shell.SetMousePosition(300, 200);
    struct SCase
    {
        int32_t x;
        int32_t y;
        bool exact;
        int32_t shownX;
        int32_t shownY;
    };
    // The point moves 32 to the left, and 32 down or up depending on the half of the 768 high
    // screen: 100 gives 68 and 132, while 384 is already the lower half and gives 352. An x of 10
    // would become -22 and is held at 0. Exact placement skips all of this.
    const SCase cases[] = {
        {100, 100, false, 68, 132},   // upper half: below the point
        {100, 700, false, 68, 668},   // lower half: above it
        {100, 384, false, 68, 352},   // the middle counts as the lower half
        {10, 100, false, 0, 132},     // never left of the screen
        {10, 100, true, 10, 100},
    };
    for (const SCase& c : cases) {
        tip->SetExactPlacement(c.exact);
        EXPECT_EQ(manager->ShowToolTipNow(0, 0, c.x, c.y, 300, 200, nullptr, tip.Get(), &window), 1);
        EXPECT_EQ(window.x, c.shownX);
        EXPECT_EQ(window.y, c.shownY);
        // The window is told of the cursor in every case, with exact placement too.
        EXPECT_EQ(window.avoidedY, 200);
    }
    EXPECT_EQ(manager->ShowToolTipNow(0, 0, 1, 1, 0, 0, nullptr, tip.Get(), nullptr), 0);
    EXPECT_EQ(manager->ShowToolTipNow(0, 0, 1, 1, 0, 0, nullptr, nullptr, &window), 0);
}

TEST_F(ToolTipManagerTest, TheDelayCountsOnWhileTheSameControlIsHovered)
{
    CRecordingTipWindow window(0);
    manager->RegisterToolTipWindow(0, &window);
    CProcessManager& processes = *shell.GetProcessManager();

    // 0 here means that nothing is shown yet; the delay has only been armed.
    EXPECT_EQ(manager->ShowToolTip(5, 5, 100, 100, nullptr, tip.Get()), 0);
    CToolTipDelayProcess* delay = DelayProcess();
    ASSERT_NE(delay, nullptr);
    EXPECT_TRUE(delay->IsArmed());
    EXPECT_EQ(tip->GetRefCount(), 2);   // the delay holds it
    processes.Update(60);
    EXPECT_EQ(window.sets, 0);
    // The same point, tooltip and window again: the count goes on.
    manager->ShowToolTip(5, 5, 100, 100, nullptr, tip.Get());
    // 60 + 40 reaches the delay of 100. Had the repeated call started the count again, only 40
    // would have passed and nothing would show.
    processes.Update(40);
    EXPECT_EQ(window.sets, 1);
    EXPECT_TRUE(window.shown);
    EXPECT_FALSE(delay->IsArmed());
    EXPECT_EQ(tip->GetRefCount(), 1);
    EXPECT_EQ(processes.GetProcessCount(), 1u);   // kept for the next hover

    // Another point starts the count again; the process is the same one.
    manager->ShowToolTip(5, 5, 100, 100, nullptr, tip.Get());
    processes.Update(60);
    // Only x differs, 30 instead of 5, and that is enough to start again from 0. The next 60
    // therefore stay below 100, although 120 have passed since the first hover.
    manager->ShowToolTip(30, 5, 100, 100, nullptr, tip.Get());
    EXPECT_EQ(DelayProcess(), delay);
    EXPECT_EQ(delay->GetElapsedMs(), 0u);
    processes.Update(60);
    EXPECT_EQ(window.sets, 1);

    // No delay: shown in the same call, and the armed one is cancelled.
    SetToolTipsDelay(0);
    EXPECT_EQ(manager->ShowToolTip(30, 5, 100, 100, nullptr, tip.Get()), 1);
    EXPECT_EQ(window.sets, 2);
    EXPECT_FALSE(delay->IsArmed());
}

TEST_F(ToolTipManagerTest, WindowsWithoutDelayShowAtOnceAndTooltipsOffKillTheDelay)
{
    CRecordingTipWindow card(0, false);
    manager->RegisterToolTipWindow(0, &card);
    EXPECT_EQ(manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get()), 1);
    EXPECT_EQ(DelayProcess(), nullptr);

    CRecordingTipWindow plain(2);
    // Unregistering the window that is being shown also clears it as the shown window, so the
    // manager keeps no pointer to it.
    manager->UnregisterToolTipWindow(&card);
    EXPECT_EQ(manager->GetShownWindow(), nullptr);
    manager->RegisterToolTipWindow(2, &plain);
    // The tooltip is still of kind 0, so it reaches the window of kind 2 as the first registered.
    manager->ShowToolTip(0, 0, 100, 100, nullptr, tip.Get());
    CToolTipDelayProcess* delay = DelayProcess();
    ASSERT_NE(delay, nullptr);
    SetGuiToolTipsEnabled(false);
    // 500 is well past the delay, but with tooltips off the process shows nothing and lets go of
    // the tooltip. The next Update is the one after which the process must be gone.
    shell.GetProcessManager()->Update(500);
    EXPECT_EQ(plain.sets, 0);
    EXPECT_EQ(tip->GetRefCount(), 1);
    shell.GetProcessManager()->Update(1);
    EXPECT_EQ(shell.GetProcessManager()->GetProcessCount(), 0u);
}
