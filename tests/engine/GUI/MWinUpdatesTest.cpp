#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinTimerList.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
std::map<const MWin*, std::vector<uintptr_t>> g_Ticks;
MWin* g_LeavesInItsTick = nullptr;

intptr_t CountTicks(MWin* window, uint32_t message, uintptr_t param, uintptr_t)
{
    if (GetMWinCode(message) == MWIN_TICK) {
        g_Ticks[window].push_back(param);
        if (window == g_LeavesInItsTick) {
            window->UnregisterFromUpdates();
        }
    }
    return 1;
}

// Records its deletion and whether its parent still listed it then.
class CWatchedWin : public MWin
{
public:
    CWatchedWin(MWin* parent, std::vector<std::string>& deleted, const char* name)
        : MWin(parent), m_Deleted(deleted)
    {
        SetName(name);
    }
    ~CWatchedWin() override
    {
        m_Deleted.push_back(GetName() + (GetParent() == nullptr ? " detached" : " attached"));
    }

private:
    std::vector<std::string>& m_Deleted;
};
} // namespace

// Shown registered windows tick with the elapsed milliseconds; hidden ones
// stay registered without ticks; a window that leaves inside its own tick
// is skipped from the next pass and its entry erased; a closed window no
// longer ticks.
TEST(MWinUpdates, ShownRegisteredWindowsTickOncePerPass)
{
    g_Ticks.clear();
    RunGuiTimers(0.001f);   // entries other tests left empty go first
    const size_t entriesBefore = CMWinTimerList::Get().GetEntryCount();
    MWin root;
    MWin shown(&root);
    MWin hidden(&root);
    MWin underHidden(&hidden);
    MWin leaving(&root);
    auto* closing = new MWin(&root);
    for (MWin* window : {&shown, &hidden, &underHidden, &leaving, closing}) {
        window->SetMessageCallback(&CountTicks);
        window->RegisterForUpdates();
    }
    shown.RegisterForUpdates();   // twice: still one entry
    hidden.Hide();
    g_LeavesInItsTick = &leaving;

    RunGuiTimers(0.0167f);
    EXPECT_EQ(g_Ticks[&shown], (std::vector<uintptr_t>{16}));
    EXPECT_TRUE(g_Ticks[&hidden].empty());
    EXPECT_TRUE(g_Ticks[&underHidden].empty());
    EXPECT_EQ(g_Ticks[&leaving].size(), 1u);
    EXPECT_FALSE(leaving.IsRegisteredForUpdates());
    EXPECT_TRUE(hidden.IsRegisteredForUpdates());

    closing->Close();
    hidden.Show();
    RunGuiTimers(0.5f);
    EXPECT_EQ(g_Ticks[&shown], (std::vector<uintptr_t>{16, 500}));
    EXPECT_EQ(g_Ticks[&hidden], (std::vector<uintptr_t>{500}));
    EXPECT_EQ(g_Ticks[&underHidden], (std::vector<uintptr_t>{500}));
    EXPECT_EQ(g_Ticks[&leaving].size(), 1u);
    EXPECT_EQ(g_Ticks[closing].size(), 1u) << "only the tick before it closed";
    EXPECT_EQ(CMWinTimerList::Get().GetEntryCount(), entriesBefore + 3);
    g_LeavesInItsTick = nullptr;

    RunDeferredDeletion(1);
    // Deleted windows leave no entry for the next pass to tick.
    for (MWin* window : {&shown, &hidden, &underHidden}) {
        window->UnregisterFromUpdates();
    }
    RunGuiTimers(0.1f);
    EXPECT_EQ(CMWinTimerList::Get().GetEntryCount(), entriesBefore);
}

// A closed window is hidden at once and deleted by the first pass: out of
// its parent's list before it is freed, its children with it. A window
// closed inside a closed one, or deleted by hand while pending, is deleted
// exactly once (the sanitizer run checks the double delete).
TEST(MWinUpdates, ClosedWindowsAreDetachedAndDeletedByTheNextPass)
{
    std::vector<std::string> deleted;
    MWin root;
    auto* dialog = new CWatchedWin(&root, deleted, "dialog");
    auto* button = new CWatchedWin(dialog, deleted, "button");
    auto* label = new CWatchedWin(dialog, deleted, "label");
    auto* byHand = new CWatchedWin(&root, deleted, "byHand");

    button->Close();
    dialog->Close();
    dialog->Close();   // once only
    byHand->Close();
    EXPECT_TRUE(dialog->IsHidden(false));
    EXPECT_EQ(root.IndexOfChild(dialog), 0) << "stays in the tree until the pass";
    EXPECT_EQ(CMWinDeletionList::Get().GetPendingCount(), 3u);
    root.RemoveChild(byHand);
    delete byHand;
    EXPECT_EQ(CMWinDeletionList::Get().GetPendingCount(), 2u);

    RunDeferredDeletion(1);
    EXPECT_EQ(deleted, (std::vector<std::string>{"byHand detached", "button detached", "label detached",
                                                 "dialog detached"}));
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(CMWinDeletionList::Get().GetPendingCount(), 0u);
    (void)label;
}

// Delay 0 keeps closed windows (the shut-down then empties the list without
// deleting); a delay other than 0 or 5 would keep them for ever, so it is
// refused with a warning.
TEST(MWinUpdates, OnlyTheDelaysZeroAndFiveAreTaken)
{
    std::vector<std::string> deleted;
    MWin root;
    auto* kept = new CWatchedWin(&root, deleted, "kept");
    kept->Close();
    SetDeferredDeleteDelay(0);
    RunDeferredDeletion(1);
    RunDeferredDeletion(1);
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(CMWinDeletionList::Get().IsPending(kept));
    RunDeferredDeletion(0);
    EXPECT_FALSE(CMWinDeletionList::Get().IsPending(kept));
    EXPECT_TRUE(deleted.empty());
    delete kept;

    struct SCase { uint32_t delay; uint32_t taken; bool warned; };
    const SCase cases[] = {{0, 0, false}, {5, 5, false}, {1, 5, true}, {3, 5, true}, {4000000000u, 5, true}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.delay);
        CTestLog log;
        SetDeferredDeleteDelay(c.delay);
        EXPECT_EQ(CMWinDeletionList::Get().GetDelay(), c.taken);
        EXPECT_EQ(log.Read().find("WARNING: ") != std::string::npos, c.warned);
    }
    auto* gone = new CWatchedWin(&root, deleted, "gone");
    gone->Close();
    RunDeferredDeletion(1);
    EXPECT_EQ(deleted, (std::vector<std::string>{"kept attached", "gone detached"}));
}
