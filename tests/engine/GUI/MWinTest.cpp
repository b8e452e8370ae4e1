#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinMessages.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
struct SCall
{
    MWin* window = nullptr;
    uint32_t message = 0;
    uintptr_t param = 0;
    uintptr_t data = 0;
};

SCall s_LastCall;

intptr_t RecordingCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    s_LastCall = {window, message, param, data};
    return 5;
}
} // namespace

TEST(MWin, HiddenCountsAncestorsOnlyWhenAsked)
{
    struct SCase { const char* name; bool rootHidden; bool childHidden; bool checkParents; bool hidden; };
    const SCase cases[] = {
        {"all shown",                  false, false, true,  false},
        {"itself hidden",              false, true,  false, true},
        {"ancestor hidden, asked",     true,  false, true,  true},
        {"ancestor hidden, not asked", true,  false, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MWin root;
        MWin middle(&root);
        MWin child(&middle);
        if (c.rootHidden) {
            root.Hide();
        }
        if (c.childHidden) {
            child.Hide();
        }
        EXPECT_EQ(child.IsHidden(c.checkParents), c.hidden);
        EXPECT_EQ(MWin::IsHidden(&child, c.checkParents), c.hidden);
    }
    EXPECT_TRUE(MWin::IsHidden(nullptr, false));

    MWin window;
    window.Hide(true);
    window.Show();
    EXPECT_FALSE(window.IsHidden(true));
}

TEST(MWin, ChildrenKeepOrderAndRefuseWhatIsNotTheirs)
{
    MWin root;
    MWin first(&root);
    MWin second(&root);
    MWin third(&root);
    MWin stranger;
    ASSERT_EQ(root.GetChildCount(), 3u);
    EXPECT_EQ(first.GetParent(), &root);

    EXPECT_EQ(root.RemoveChild(&stranger), E_FAIL);
    EXPECT_EQ(root.GetChildCount(), 3u);
    EXPECT_EQ(root.RemoveChild(&second), S_OK);
    EXPECT_EQ(second.GetParent(), nullptr);
    EXPECT_EQ(root.GetChildAt(0), &first);
    EXPECT_EQ(root.GetChildAt(1), &third);
    EXPECT_EQ(root.GetChildAt(2), nullptr);
    EXPECT_EQ(root.IndexOfChild(&third), 1);
    EXPECT_EQ(root.IndexOfChild(&second), -1);

    CTestLog log;
    EXPECT_EQ(root.AddChild(nullptr), E_INVALIDARG);
    EXPECT_EQ(root.AddChild(&root), E_INVALIDARG);
    EXPECT_EQ(first.AddChild(&root), E_INVALIDARG);     // would make a loop
    EXPECT_EQ(stranger.AddChild(&first), E_INVALIDARG);  // first belongs to root
    EXPECT_EQ(root.AddChild(&first), S_OK);              // already there: once only
    EXPECT_EQ(root.GetChildCount(), 2u);
    EXPECT_EQ(root.GetParent(), nullptr);
    EXPECT_NE(log.Read().find("ERROR: "), std::string::npos);
}

TEST(MWin, DeletedWindowsLeaveTheTreeWhole)
{
    MWin root;
    MWin* child = new MWin(&root);
    delete child;
    EXPECT_EQ(root.GetChildCount(), 0u);

    CTestLog log;
    MWin* parent = new MWin(&root);
    parent->SetName("panel");
    MWin orphan(parent);
    orphan.SetName("button");
    delete parent;
    // The child is reported and cut loose rather than left pointing at freed memory.
    EXPECT_EQ(orphan.GetParent(), nullptr);
    EXPECT_FALSE(orphan.IsHidden(true));
    EXPECT_EQ(root.GetChildCount(), 0u);
    const std::string text = log.Read();
    EXPECT_NE(text.find("Not all child windows deleted for window panel with ID: 0, pos 0, 0, size 2, 2."),
              std::string::npos);
    EXPECT_NE(text.find("Child button with ID: 0, pos 0, 0, size 2, 2."), std::string::npos);

    // Whole subtrees go, and a focus lock inside one goes with it.
    auto* dialog = new MWin(&root);
    auto* button = new MWin(dialog);
    new MWin(button);
    MWin::LockFocus(button);
    root.DeleteAllChildren();
    EXPECT_EQ(root.GetChildCount(), 0u);
    EXPECT_EQ(MWin::GetFocusLockWindow(), nullptr);
    EXPECT_EQ(root.GetStateFlags() & MWin::STATE_FOCUS_LOCK_CHAIN, 0u);
}

TEST(MWin, ZeroSideTakesTheOtherSide)
{
    struct SCase { const char* name; uint16_t width; uint16_t height; int16_t outWidth; int16_t outHeight; bool logged; };
    const SCase cases[] = {
        {"plain",          1024, 768,   1024,  768,   false},
        {"zero width",     0,    40,    40,    40,    true},
        {"zero height",    30,   0,     30,    30,    true},
        {"beyond 16 bits", 40000, 10,   32767, 10,    false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestLog log;
        MWin window;
        window.SetName("sized");
        window.SetSize(c.width, c.height);
        EXPECT_EQ(window.GetWidth(), c.outWidth);
        EXPECT_EQ(window.GetHeight(), c.outHeight);
        EXPECT_EQ(log.Read().find("sized setting size") != std::string::npos, c.logged);
    }
    MWin window;
    window.SetPosition(-20, 70000);
    EXPECT_EQ(window.GetX(), -20);
    EXPECT_EQ(window.GetY(), 32767);
}

TEST(MWin, GuiMessagesReachTheRootCallback)
{
    MWin root;
    EXPECT_FALSE(root.HasMessageCallback());
    EXPECT_EQ(RouteMessage(&root, 0x80220000u, 'a', 0), 0);
    EXPECT_EQ(RouteMessage(nullptr, 0x80220000u, 'a', 0), 0);

    root.SetMessageCallback(RecordingCallback);
    ASSERT_TRUE(root.HasMessageCallback());
    const uintptr_t address = reinterpret_cast<uintptr_t>(&root);
    EXPECT_EQ(RouteMessage(&root, 0x04010000u, address, 0x00140010u), 5);
    EXPECT_EQ(s_LastCall.window, &root);
    EXPECT_EQ(s_LastCall.message, 0x04010000u);
    EXPECT_EQ(s_LastCall.param, address);   // addresses pass whole
    EXPECT_EQ(s_LastCall.data, 0x00140010u);
    EXPECT_EQ(root.CallMessageCallback(0x80330000u, 1, 2), 5);
    EXPECT_EQ(MWin::GetDraggedWindow(), nullptr);
}

// A dragged window rises under the anchor window and goes home when the drag
// ends, at its old place unless told to keep the new one; only a draggable
// window is dragged, and deleting the dragged window ends the drag.
TEST(MWin, ADraggedWindowRisesToTheAnchorAndGoesHome)
{
    MWin root;
    auto* panel = new MWin(&root);
    auto* map = new MWin(panel);
    auto* other = new MWin(&root);
    map->SetPosition(5, 6);

    EXPECT_EQ(map->SetDragging(true, false), 0) << "not draggable";
    EXPECT_EQ(MWin::GetDraggedWindow(), nullptr);

    map->SetDraggable(true);
    ASSERT_EQ(map->SetDragging(true, false), 1);
    EXPECT_NE(MWin::GetDraggedWindow(), nullptr);
    EXPECT_EQ(MWin::GetDraggedWindow(), map);
    EXPECT_EQ(map->GetParent(), &root);
    EXPECT_EQ(root.IndexOfChild(map), 2) << "drawn above everything";
    EXPECT_EQ(panel->GetChildCount(), 0u);

    map->SetPosition(40, 50);
    EXPECT_EQ(map->SetDragging(false, false), 1);
    EXPECT_EQ(MWin::GetDraggedWindow(), nullptr);
    EXPECT_EQ(map->GetParent(), panel);
    EXPECT_EQ(root.IndexOfChild(map), -1);
    EXPECT_EQ(map->GetX(), 5);
    EXPECT_EQ(map->GetY(), 6);

    ASSERT_EQ(map->SetDragging(true, false), 1);
    map->SetPosition(40, 50);
    map->SetDragging(false, true);
    EXPECT_EQ(map->GetParent(), panel);
    EXPECT_EQ(map->GetX(), 40) << "the new place kept";

    // A drag whose home goes first ends under the anchor; a deleted dragged
    // window leaves no drag behind.
    ASSERT_EQ(map->SetDragging(true, false), 1);
    root.RemoveChild(panel);
    delete panel;
    map->SetDragging(false, false);
    EXPECT_EQ(map->GetParent(), &root);
    ASSERT_EQ(map->SetDragging(true, false), 1);
    delete map;
    EXPECT_EQ(MWin::GetDraggedWindow(), nullptr);
    delete other;
}

// One window holds the keyboard focus: the one losing it is told before the
// one gaining it (each with its id), clearing tells the holder, a hidden or
// unfocusable window is refused, and a deleted holder gives it up.
TEST(MWin, KeyboardFocusMovesBetweenWindowsAndLeavesWithTheHolder)
{
    static std::vector<std::pair<MWin*, uint32_t>> s_Calls;
    s_Calls.clear();
    const MWinCallback record = [](MWin* window, uint32_t message, uintptr_t, uintptr_t) -> intptr_t {
        s_Calls.emplace_back(window, message);
        return 1;
    };
    MWin root;
    MWin first(&root);
    first.SetId(3);
    auto* second = new MWin(&root);
    second->SetId(4);
    MWin hidden(&root);
    hidden.Hide();
    MWin refusing(&root);
    refusing.SetFlags(MWin::FLAG_NO_FOCUS);
    first.SetMessageCallback(record);
    second->SetMessageCallback(record);

    MWin::ClearKeyboardFocus();   // none holds it: nobody is told
    EXPECT_TRUE(s_Calls.empty());
    EXPECT_EQ(MWin::SetKeyboardFocus(&first), nullptr);
    EXPECT_EQ(MWin::SetKeyboardFocus(&first), &first);   // already held: no second message
    EXPECT_EQ(MWin::SetKeyboardFocus(second), &first);
    EXPECT_EQ(MWin::SetKeyboardFocus(&hidden), second);
    EXPECT_EQ(MWin::SetKeyboardFocus(&refusing), second);
    EXPECT_EQ(MWin::SetKeyboardFocus(nullptr), nullptr);   // changes nothing
    const std::vector<std::pair<MWin*, uint32_t>> moved = {{&first, 0x80300003u},
                                                           {&first, 0x80310003u},
                                                           {second, 0x80300004u}};
    EXPECT_EQ(s_Calls, moved);
    EXPECT_EQ(MWin::GetKeyboardFocus(), second);
    EXPECT_NE(second->GetFlags() & MWin::FLAG_FOCUSED, 0u);
    EXPECT_EQ(first.GetFlags() & MWin::FLAG_FOCUSED, 0u);

    delete second;
    EXPECT_EQ(MWin::GetKeyboardFocus(), nullptr);
    MWin::SetKeyboardFocus(&first);
    s_Calls.clear();
    MWin::ClearKeyboardFocus();
    EXPECT_EQ(s_Calls, (std::vector<std::pair<MWin*, uint32_t>>{{&first, 0x80310003u}}));
    EXPECT_EQ(MWin::GetKeyboardFocus(), nullptr);
}

// Screen rectangles add the ancestors' positions; a child outside its parent
// is found only once the parent's hit rectangle covers it; a
// subtree-transparent parent answers for its children (or nobody when it is
// mouse-transparent too); hidden and closing windows are never found.
TEST(MWin, TheWindowUnderAPointFollowsHitRectanglesAndTransparency)
{
    MWin root;
    root.SetSize(400, 300);
    MWin panel(&root);
    panel.SetPosition(100, 50);
    panel.SetSize(100, 100);
    MWin child(&panel);
    child.SetPosition(80, 10);
    child.SetSize(50, 20);   // sticks out to the right of the panel
    EXPECT_EQ(child.GetLayoutRect().left, 180);
    EXPECT_EQ(child.GetLayoutRect().right, 230);
    EXPECT_EQ(child.GetLocalRect().right, 129);

    EXPECT_EQ(root.FindWindowAtPoint(190, 65), &child);
    EXPECT_EQ(root.FindWindowAtPoint(220, 65), &root) << "outside the panel's hit rectangle";
    panel.ExpandRectToChildren();
    EXPECT_EQ(panel.GetHitRect().right, 230);
    EXPECT_EQ(root.FindWindowAtPoint(220, 65), &child);

    panel.SetFlags(MWin::FLAG_SUBTREE_TRANSPARENT);
    EXPECT_EQ(panel.FindWindowAtPoint(190, 65), &panel);
    panel.SetMouseTransparent(true);
    EXPECT_EQ(panel.FindWindowAtPoint(190, 65), nullptr);
    EXPECT_EQ(root.FindWindowAtPoint(190, 65), &root) << "a subtree-transparent child is skipped";
    panel.ClearFlags(MWin::FLAG_SUBTREE_TRANSPARENT | MWin::FLAG_MOUSE_TRANSPARENT);

    child.Hide();
    EXPECT_EQ(root.FindWindowAtPoint(190, 65), &panel);
    child.Show();
    panel.SetMouseTransparent(true);
    child.SetMouseTransparent(true);
    root.UpdateSubtreeMouseTransparency();
    EXPECT_NE(panel.GetFlags() & MWin::FLAG_SUBTREE_TRANSPARENT, 0u);
    EXPECT_EQ(root.GetFlags() & MWin::FLAG_SUBTREE_TRANSPARENT, 0u) << "the root is not transparent itself";
}

// Disabling greys only when asked, and enabling ungreys only what the
// disable greyed; the pressed, mouse-over and disabled looks need their
// images, the normal look and state 0 always go through.
TEST(MWin, DisableGreysOnlyWhenAskedAndImageStatesNeedTheirImages)
{
    MWin window;
    window.SetDisabled(true, true);
    EXPECT_TRUE(window.IsGreyed());
    window.SetDisabled(false, false);
    EXPECT_FALSE(window.IsGreyed());
    window.SetGreyed(true);
    window.SetDisabled(true, false);
    window.SetDisabled(false, false);
    EXPECT_TRUE(window.IsGreyed()) << "greyed by hand, not by the disable";

    struct SCase { uint32_t images; int32_t state; int32_t shown; };
    const SCase cases[] = {
        {0, MWin::IMAGE_PRESSED, MWin::IMAGE_NORMAL},
        {MWin::HAS_IMAGE_PRESSED, MWin::IMAGE_PRESSED, MWin::IMAGE_PRESSED},
        {MWin::HAS_IMAGE_PRESSED, MWin::IMAGE_MOUSE_OVER, MWin::IMAGE_NORMAL},
        {MWin::HAS_IMAGE_MOUSE_OVER, MWin::IMAGE_MOUSE_OVER, MWin::IMAGE_MOUSE_OVER},
        {0, MWin::IMAGE_DISABLED, MWin::IMAGE_NORMAL},
        {0, 0, 0},
        {0, 7, 7},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.state);
        MWin button;
        button.SetImageStates(c.images);
        button.SetImageState(c.state);
        EXPECT_EQ(button.GetImageState(), c.shown);
    }
    MWin greyed;
    greyed.SetImageStates(MWin::HAS_IMAGE_NORMAL | MWin::HAS_IMAGE_DISABLED);
    greyed.SetGreyed(true);
    EXPECT_EQ(greyed.GetImageState(), MWin::IMAGE_DISABLED);
    greyed.SetGreyed(false);
    EXPECT_EQ(greyed.GetImageState(), MWin::IMAGE_NORMAL);
}

// Showing gives the focus to the windows that ask for it on show (the last
// in depth-first order keeps it); hiding a subtree takes the focus out of
// it; focus navigation moves by id to a navigable, shown window.
TEST(MWin, ShowingFocusesAndNavigationMovesTheFocusById)
{
    MWin root;
    MWin dialog(&root);
    dialog.Hide();
    MWin first(&dialog);
    first.SetId(1);
    first.SetFocusFlags(MWin::FOCUS_ON_SHOW | MWin::FOCUS_NAVIGABLE);
    MWin second(&dialog);
    second.SetId(2);
    second.SetFocusFlags(MWin::FOCUS_ON_SHOW);
    MWin third(&dialog);
    third.SetId(3);

    dialog.Show();
    EXPECT_EQ(MWin::GetKeyboardFocus(), &second);
    const uint16_t ids[5] = {1, 3, 0, 0, 0};
    second.SetNavigation(0, ids);
    EXPECT_EQ(MWin::FocusNavigate(&second, 0), &first);
    EXPECT_EQ(MWin::GetKeyboardFocus(), &first);
    EXPECT_EQ(MWin::FocusNavigate(&second, 1), &third);
    EXPECT_EQ(MWin::GetKeyboardFocus(), &first) << "not navigable";

    dialog.Hide();
    EXPECT_EQ(MWin::GetKeyboardFocus(), nullptr);
    EXPECT_NE(dialog.GetStateFlags() & MWin::STATE_HIDDEN_SINCE_SHOWN, 0u);
}
