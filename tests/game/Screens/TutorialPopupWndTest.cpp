/*
 * Drives the tutorial popup from request to dismissal and checks what it shows, what waits behind
 * it, where it sits and how it hops. Requests go in through a small helper that queues a hint and
 * then shows the popup, or through the popup manager; buttons are pressed by handing the popup a
 * click message. The hop is stepped by direct calls with a chosen frame rate, so the counts don't
 * depend on real time. The test hints join a list of definitions shared by the whole suite, while
 * the popup itself is made anew for each test.
 */
#include "game/Screens/TutorialPopupWnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "engine/GUI/PopupQueue.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/LoreBookWndMessageData.h"
#include "game/Triggers/TutorialDef.h"
#include "game/Triggers/TutorialDefList.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/MainGameWndFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Well above the frame rate at which the popup stays still.
constexpr float SMOOTH_FPS = 60.0f;

// The main game screen's fixture with the tutorial popup made from the
// install's layout, and four hints of the test's own beside the install's:
// three that wait their turn and one of priority 1.
class TutorialPopupWndTest : public CMainGameWndTest
{
protected:
    static void SetUpTestSuite()
    {
        // The base suite is set up first, so the test's hints are added beside the definitions
        // already there. They stay for the whole suite: a test may request them by name but should
        // not change them.
        CMainGameWndTest::SetUpTestSuite();
        AddTutorial("Test_Hint_A", "TOP_LEFT", 10, 20, 5);
        AddTutorial("Test_Hint_B", "TOP_LEFT", 30, 40, 5);
        AddTutorial("Test_Hint_C", "TOP_LEFT", 50, 60, 5);
        AddTutorial("Test_Hint_Urgent", "TOP_LEFT", 70, 80, 1);
        // These two differ only in their y offset, so a test can show both at the lower right and
        // expect the same place.
        AddTutorial("Test_Hint_LowerRight_High", "LOWER_RIGHT", -252, -336, 5);
        AddTutorial("Test_Hint_LowerRight_Low", "LOWER_RIGHT", -252, -20, 5);
    }
    static void TearDownTestSuite()
    {
        CMainGameWndTest::TearDownTestSuite();
        // The definitions outlive single tests, so they are unloaded here, once the base suite is
        // done; otherwise a later suite in the same process could still find these hints.
        UnloadTutorialDefs();
    }

    void SetUp() override
    {
        CMainGameWndTest::SetUp();
        m_Popup = new CTutorialPopupWnd(&m_Root);
        m_Popup->LoadResources();
        // An assertion in here ends SetUp at once, and googletest then skips the test body, so no
        // test runs on a popup whose resources didn't load.
        ASSERT_NE(m_Popup->PollResources(), 0);
    }

    void TearDown() override
    {
        // The options table is global and may point to preferences local to a test, so it is
        // cleared here too, whatever way the test ended. The popup is merely forgotten, not
        // deleted, because it belongs to m_Root's tree.
        SetPrefsOptionTable(nullptr);
        m_Popup = nullptr;
        CMainGameWndTest::TearDown();
    }

    // Adds one definition with numbers written as text, since SetField takes strings. The name
    // also goes into the popup's text, so a hint can be told apart on screen.
    static void AddTutorial(const char* name, const char* origin, int32_t x, int32_t y, int32_t priority)
    {
        CTutorialDef* tutorial = NewTutorialDef(name);
        ASSERT_NE(tutorial, nullptr);
        tutorial->SetField("PopupText", (std::string("Hint ") + name).c_str());
        tutorial->SetField("PopupPositionOrigin", origin);
        tutorial->SetField("PopupXOffset", std::to_string(x).c_str());
        tutorial->SetField("PopupYOffset", std::to_string(y).c_str());
        tutorial->SetField("PopupPriority", std::to_string(priority).c_str());
        // Gives back the reference this function held; the definition stays in the list, where
        // later requests find it by name.
        tutorial->Release();
    }

    // As the popup manager hands a kind 78 request over: queued, then shown
    // (which does nothing while the popup already shows).
    void Request(const char* name)
    {
        SmartPtr<CMessageData> payload(new CLoreBookWndMessageData_Tutorial(name));
        m_Popup->QueueTutorial(payload.Get());
        m_Popup->BringToFront(true);
        m_Popup->Show();
    }

    // Returns the popup's own answer to the click: the tests expect 1 from Done and Watch, and 0
    // from the checkbox.
    intptr_t Click(uint32_t control)
    {
        return m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_BUTTON_CLICKED, uint16_t(control)), 0, 0);
    }

    std::string Shown() const
    {
        // Both conditions count as hidden, and the second also keeps GetPageName from being asked
        // while there is no current hint.
        if (m_Popup->IsHidden(false) || m_Popup->GetCurrentTutorial() == nullptr) {
            return "hidden";
        }
        return m_Popup->GetPageName();
    }

    // Names in the order they will be shown, next one first. The hint on screen is not among them.
    std::vector<std::string> Waiting() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < m_Popup->GetQueuedCount(); ++i) {
            names.push_back(m_Popup->GetQueuedTutorial(i)->GetInternalName());
        }
        return names;
    }

    // Updates at the smooth rate while the popup falls from its hop; the
    // number it took to land.
    int32_t LandHop()
    {
        int32_t updates = 0;
        // Screen y grows downwards, so a y below the target means the popup is in the air. The
        // limit of 1000 ends the loop if it never lands; a popup already at rest gives 0.
        while (m_Popup->GetY() < m_Popup->GetTargetY() && updates < 1000) {
            m_Popup->AnimateHop(SMOOTH_FPS);
            ++updates;
        }
        return updates;
    }

    // Updates at rest until the next hop lifts the popup; the number taken.
    int32_t UpdatesUntilNextHop()
    {
        int32_t updates = 0;
        // The update that lifts the popup is counted as well, so a result of 151 means 150 updates
        // at rest and then the lift. Call it after LandHop: in mid-air it returns 0 at once.
        while (m_Popup->GetY() >= m_Popup->GetTargetY() && updates < 1000) {
            m_Popup->AnimateHop(SMOOTH_FPS);
            ++updates;
        }
        return updates;
    }

    CTutorialPopupWnd* m_Popup = nullptr;   // a child of m_Root
};

// B and C are requested while A shows, so their Show calls change nothing and they wait. Done then
// moves on by itself, without another Show, until the queue is empty and the popup hides with no
// current hint.
TEST_F(TutorialPopupWndTest, ThreeRequestsShowOneAtATimeInOrder)
{
    Request("Test_Hint_A");
    Request("Test_Hint_B");
    Request("Test_Hint_C");
    EXPECT_EQ(Shown(), "Test_Hint_A");
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Test_Hint_B", "Test_Hint_C"}));
    EXPECT_EQ(m_Popup->GetTargetX(), 10);
    EXPECT_EQ(m_Popup->GetTargetY(), 20);

    EXPECT_EQ(Click(CTutorialPopupWnd::CONTROL_DONE), 1);
    EXPECT_EQ(Shown(), "Test_Hint_B");
    EXPECT_EQ(m_Popup->GetTargetX(), 30);
    EXPECT_EQ(Click(CTutorialPopupWnd::CONTROL_DONE), 1);
    EXPECT_EQ(Shown(), "Test_Hint_C");
    EXPECT_EQ(Click(CTutorialPopupWnd::CONTROL_DONE), 1);
    EXPECT_EQ(Shown(), "hidden");
    EXPECT_TRUE(m_Popup->IsHidden(false));
    EXPECT_EQ(m_Popup->GetCurrentTutorial(), nullptr);

    // Hidden again, the next request shows at once.
    Request("Test_Hint_B");
    EXPECT_EQ(Shown(), "Test_Hint_B");
}

// With A shown and B waiting, the urgent hint takes the screen and A goes back to the front, ahead
// of B, so the order becomes Urgent, A, B.
TEST_F(TutorialPopupWndTest, PriorityOneInterruptsAndTheInterruptedComesNext)
{
    Request("Test_Hint_A");
    Request("Test_Hint_B");
    Request("Test_Hint_Urgent");
    EXPECT_EQ(Shown(), "Test_Hint_Urgent");
    EXPECT_EQ(m_Popup->GetTargetY(), 80);
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Test_Hint_A", "Test_Hint_B"}));
    Click(CTutorialPopupWnd::CONTROL_DONE);
    EXPECT_EQ(Shown(), "Test_Hint_A");
    Click(CTutorialPopupWnd::CONTROL_DONE);
    EXPECT_EQ(Shown(), "Test_Hint_B");
    Click(CTutorialPopupWnd::CONTROL_DONE);
    EXPECT_EQ(Shown(), "hidden");
}

// Differs from the interrupting case only in that no B waits: priority 1 alone doesn't push the
// shown hint aside when the queue is empty.
TEST_F(TutorialPopupWndTest, PriorityOneWithNothingWaitingFollowsTheOneShown)
{
    Request("Test_Hint_A");
    Request("Test_Hint_Urgent");
    EXPECT_EQ(Shown(), "Test_Hint_A");
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Test_Hint_Urgent"}));
}

TEST_F(TutorialPopupWndTest, HopsEvery151stUpdateAndAHoverPutsItOff300)
{
    Request("Test_Hint_A");
    // Shown, the popup starts a hop: lifted 3 pixels, rising.
    EXPECT_EQ(m_Popup->GetY(), m_Popup->GetTargetY() - 3);
    // Negative speed is upwards, as y grows downwards.
    EXPECT_LT(m_Popup->GetHopSpeed(), 0.0f);
    EXPECT_GT(LandHop(), 0);
    EXPECT_EQ(m_Popup->GetY(), m_Popup->GetTargetY());
    EXPECT_EQ(m_Popup->GetX(), m_Popup->GetTargetX());
    EXPECT_EQ(UpdatesUntilNextHop(), 151);

    LandHop();
    for (uint32_t code : {uint32_t(MWIN_MOUSE_MOVE), uint32_t(MWIN_HOVER)}) {
        SCOPED_TRACE(code);
        // One update at rest starts the wait, leaving 150 of the 151. The mouse message must then
        // replace that remainder with a longer wait: 300 updates at rest and the one that lifts,
        // 301 together. The LandHop at the end of the pass brings the popup back to rest for the
        // next message.
        m_Popup->AnimateHop(SMOOTH_FPS);
        EXPECT_EQ(m_Popup->HandleMessage(m_Popup, MakeMWinMessage(code, 0), 0, 0), 0) << "passed on";
        EXPECT_EQ(UpdatesUntilNextHop(), 301);
        LandHop();
    }
}

// The popup is caught in mid-hop, lifted by Show, and must hang there instead of dropping to its
// target. The limit itself counts as slow: 20.0 holds it still, 20.5 moves it and AnimateHop
// returns 1.
TEST_F(TutorialPopupWndTest, StaysStillAtTwentyFramesPerSecondOrLess)
{
    Request("Test_Hint_A");
    const int32_t lifted = m_Popup->GetY();
    for (float rate : {20.0f, 12.5f, 0.0f}) {
        // 200 calls are more than the 151 between two hops, so a timer that ran on at a low rate
        // would show up.
        for (int i = 0; i < 200; ++i) {
            EXPECT_EQ(m_Popup->AnimateHop(rate), 0);
        }
        EXPECT_EQ(m_Popup->GetY(), lifted) << rate;
        EXPECT_EQ(m_Popup->GetHopTimer(), CTutorialPopupWnd::HOP_REST_UPDATES) << rate;
    }
    // No shell measures a rate here: the timer message leaves it still too.
    EXPECT_EQ(m_Popup->HandleMessage(m_Popup, MakeMWinMessage(MWIN_TICK, 0), 20, 0), 0);
    EXPECT_EQ(m_Popup->GetY(), lifted);
    EXPECT_EQ(m_Popup->AnimateHop(20.5f), 1);
    EXPECT_NE(m_Popup->GetY(), lifted);
}

// Worked from the table: LOWER_RIGHT gives x = 1280 - 252 = 1028 and y = 800 - 150 - 90 + 5 = 565,
// overlapping the controls by 5 pixels. LOWER_LEFT takes its offset straight from the bottom, 800
// - 200 = 600, without the popup's height. SCREEN_CENTER starts at 640, 400, so -130, -70 gives
// 510, 330.
TEST(TutorialPopupPlacement, OriginsAndOffsets)
{
    struct SCase
    {
        const char* origin;
        int32_t xOffset, yOffset;
        int32_t x, y;
    };
    // A 1280 x 800 screen, a popup 150 high, 90 pixels of world controls.
    const SCase cases[] = {
        {"LOWER_RIGHT", -252, -336, 1028, 565},
        {"LOWER_RIGHT", -252, -20, 1028, 565},   // the y offset is not used
        {"LOWER_RIGHT", -100, 999, 1180, 565},
        {"LOWER_LEFT", 24, -200, 24, 600},
        {"TOP_RIGHT", -300, 40, 980, 40},
        {"TOP_LEFT", 24, 96, 24, 96},
        {"SCREEN_CENTER", -130, -70, 510, 330},
        {"UPPER_LEFT", 24, 96, 24, 96},          // not an origin: as given
        {"", -5, -6, -5, -6},
    };
    for (const SCase& test : cases) {
        int32_t x = 0;
        int32_t y = 0;
        PlaceTutorialPopup(test.origin, test.xOffset, test.yOffset, 1280, 800, 150, 90, x, y);
        EXPECT_EQ(x, test.x) << test.origin << " " << test.yOffset;
        EXPECT_EQ(y, test.y) << test.origin << " " << test.yOffset;
    }
    // Starting from 1 shows that both outputs are written even for a null origin, which is treated
    // like an unknown one.
    int32_t x = 1;
    int32_t y = 1;
    PlaceTutorialPopup(nullptr, 7, 8, 1280, 800, 150, 90, x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

TEST_F(TutorialPopupWndTest, LowerRightSitsOnTheWorldControlsWhateverItsYOffset)
{
    // The fixture's screen is 1024 x 768. The popup's height and the window's offset are read at
    // run time, so a changed layout moves the expected value along with the popup.
    const int32_t expected = 768 - m_Popup->GetHeight() - m_Window->GetBottomRightOffset() + 5;
    for (const char* name : {"Test_Hint_LowerRight_High", "Test_Hint_LowerRight_Low"}) {
        Request(name);
        EXPECT_EQ(m_Popup->GetTargetX(), 1024 - 252) << name;
        EXPECT_EQ(m_Popup->GetTargetY(), expected) << name;
        // Done empties the screen, so the second hint is shown and placed at once instead of
        // waiting.
        Click(CTutorialPopupWnd::CONTROL_DONE);
    }
    // With a height of 0 the sums above would still agree, so this makes sure the popup was really
    // sized.
    EXPECT_GT(m_Popup->GetHeight(), 0) << "sized as its back";
}

// With the terrain window shown, the bottom offset reaches up to its top,
// the gap above the world controls included, so that the popup at
// "LOWER_RIGHT", whose bottom edge lies 5 pixels into the offset, stays
// above the window's title.
TEST_F(TutorialPopupWndTest, LowerRightStopsAboveTheTerrainWindowsTitle)
{
    MWin* terrain = m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_WND);
    const MWin* title = m_Window->GetControl(CMainGameWnd::CONTROL_TERRAIN_TITLE);
    const MWin* controls = m_Window->GetControl(CMainGameWnd::CONTROL_WORLD_CONTROLS);
    ASSERT_TRUE(terrain != nullptr && title != nullptr && controls != nullptr);
    terrain->Show();
    // Each control's distance up from the main game window's bottom edge.
    const auto heightAboveBottom = [this](const MWin* control) {
        int32_t x = 0;
        int32_t top = 0;
        // LocalToScreen changes its arguments in place: the control's own corner 0, 0 goes in and
        // its screen position comes out. That is why x is set back to 0 before the window's turn.
        control->LocalToScreen(x, top);
        int32_t windowTop = 0;
        x = 0;
        m_Window->LocalToScreen(x, windowTop);
        return windowTop + int32_t(m_Window->GetHeight()) - top;
    };
    const int32_t offset = m_Window->GetBottomRightOffset();
    EXPECT_EQ(offset, heightAboveBottom(terrain));
    EXPECT_GT(offset, controls->GetHeight() + terrain->GetHeight()) << "the layout leaves a gap above the controls";
    EXPECT_LT(heightAboveBottom(title), offset - 5) << "the title lies below the popup's bottom edge";

    Request("Test_Hint_LowerRight_Low");
    EXPECT_EQ(m_Popup->GetTargetY() + m_Popup->GetHeight(), 768 - offset + 5);
}

TEST_F(TutorialPopupWndTest, TheCheckboxTogglesOption28InThePreferencesFile)
{
    Request("Test_Hint_A");
    // Without numbered options the checkbox does nothing.
    EXPECT_EQ(Click(CTutorialPopupWnd::CONTROL_HIDE_CHECKBOX), 0);
    EXPECT_EQ(Shown(), "Test_Hint_A");

    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "sundermoor_TutorialPopupWndTest_Prefs.ini";
    // A file left by an earlier run could hold another value, and the first click is expected to
    // start from the default of 1.
    std::filesystem::remove(path);
    CPrefs prefs(path.string(), 0);
    // Options are found by index, so the table needs one slot more than the highest number used.
    // It keeps a pointer to prefs, which must therefore outlive it.
    auto table = std::make_unique<CPrefsOptionTable>(CTutorialPopupWnd::TUTORIAL_OPTION + 1, &prefs);
    table->RegisterBoolOption("GameOptions", "TutorialPopups", CTutorialPopupWnd::TUTORIAL_OPTION, 1);
    // Taken before the move empties the unique_ptr; valid until the table is replaced.
    CPrefsOptionTable* options = table.get();
    SetPrefsOptionTable(std::move(table));

    // The option starts at 1, so the first click turns it off and ticks the box, and the second
    // does the reverse: the box means hide, the option means show.
    for (int32_t expected : {0, 1}) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(Click(CTutorialPopupWnd::CONTROL_HIDE_CHECKBOX), 0);
        EXPECT_EQ(options->GetBoolOption(CTutorialPopupWnd::TUTORIAL_OPTION), expected);
        EXPECT_EQ(m_Popup->IsControlChecked(CTutorialPopupWnd::CONTROL_HIDE_CHECKBOX), expected == 0);
        // A second reader opens the file, which proves the click was written out and not just kept
        // in memory; -1 would mean the key is absent.
        CPrefs file(path.string(), 1);
        EXPECT_EQ(file.GetInt("GameOptions", "TutorialPopups", -1), expected);
    }
    EXPECT_EQ(Shown(), "Test_Hint_A") << "the hint stays until Done";
    // Must come before prefs goes out of scope, as the table still points to it.
    SetPrefsOptionTable(nullptr);
    std::filesystem::remove(path);
}

// Five payloads that lead to no hint: null, the plain base type, an empty name, a null name and an
// unknown one. None may enter the queue, so the Show that follows has nothing to bring up.
TEST_F(TutorialPopupWndTest, OtherPayloadsEmptyAndUnknownNamesAreIgnored)
{
    CTestLog log;
    SmartPtr<CMessageData> plain(new CMessageData());
    SmartPtr<CMessageData> empty(new CLoreBookWndMessageData_Tutorial(""));
    SmartPtr<CMessageData> unnamed(new CLoreBookWndMessageData_Tutorial(nullptr));
    SmartPtr<CMessageData> unknown(new CLoreBookWndMessageData_Tutorial("No_Such_Tutorial"));
    for (CMessageData* payload : {static_cast<CMessageData*>(nullptr), plain.Get(), empty.Get(), unnamed.Get(),
                                  unknown.Get()}) {
        m_Popup->QueueTutorial(payload);
    }
    EXPECT_EQ(m_Popup->GetQueuedCount(), 0u);
    m_Popup->Show();
    EXPECT_EQ(Shown(), "hidden");
    EXPECT_EQ(log.Count("WARNING: CTutorialPopupWnd: no tutorial named 'No_Such_Tutorial'"), 1u);
    // The name matches in any letter case.
    Request("test_hint_a");
    EXPECT_EQ(Shown(), "Test_Hint_A");
}

TEST_F(TutorialPopupWndTest, ThePopupManagerHandsRequestsOverWithoutWaitingOnThem)
{
    COrvanePopupManager manager(&m_Root);
    // The global now points to a local object, so it has to be cleared before the test returns;
    // the checks in between are EXPECTs, which don't leave early.
    SetOrvanePopupManager(&manager);
    for (const char* name : {"Test_Hint_A", "Test_Hint_B"}) {
        SmartPtr<CMessageData> payload(new CLoreBookWndMessageData_Tutorial(name));
        QueueGamePopup(78, payload.Get(), false);
    }
    // Four updates are enough to pass on both requests while A is still on screen, so the manager
    // isn't held up by an open popup.
    for (int frame = 0; frame < 4; ++frame) {
        manager.Update();
    }
    EXPECT_EQ(Shown(), "Test_Hint_A");
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Test_Hint_B"}));
    EXPECT_EQ(manager.GetQueueLength(), 0u) << "no request held";
    // Watch asks for the lore book's page (dropped while no lore book
    // exists) and moves on.
    EXPECT_EQ(Click(CTutorialPopupWnd::CONTROL_WATCH), 1);
    EXPECT_EQ(Shown(), "Test_Hint_B");
    SetOrvanePopupManager(nullptr);
}

TEST_F(TutorialPopupWndTest, DroppedWithin20PixelsOfTheRightEdgeItDocks)
{
    Request("Test_Hint_A");
    // The x at which the popup's right side touches the window's right side. Docking reaches 20
    // pixels to either side of it, both ends included: 20 docks, 21 doesn't. The cases alternate
    // so that a docked state left over from the last drop would be noticed.
    const int32_t edge = m_Window->GetWidth() - m_Popup->GetWidth();
    struct SCase
    {
        int32_t x;
        int32_t docked;
    };
    const SCase cases[] = {{edge - 100, 0}, {edge - 20, 1}, {edge - 21, 0}, {edge + 20, 1}, {edge + 21, 0}};
    for (const SCase& test : cases) {
        m_Popup->SetPosition(test.x, 50);
        // Stands for the end of a drag: the popup reads the position it was given just before and
        // takes it as its new resting place.
        m_Popup->ReturnToOwner(false);
        EXPECT_EQ(m_Popup->IsDocked(), test.docked) << test.x - edge;
        // Left where it was dropped, it hops from there.
        EXPECT_EQ(m_Popup->GetX(), test.x);
        EXPECT_EQ(m_Popup->GetTargetX(), test.x);
        EXPECT_EQ(m_Popup->GetTargetY(), 50);
    }
}

TEST_F(TutorialPopupWndTest, ACaptureHidesThePopupAndBringsTheSameHintBack)
{
    Request("Test_Hint_A");
    Request("Test_Hint_B");
    // Hides the window but keeps A as the current hint and leaves the queue alone, unlike Done,
    // which would go on to B.
    m_Popup->SetCaptureHidden(1);
    EXPECT_TRUE(m_Popup->IsHidden(false));
    // A request handed over meanwhile waits: showing now would move on.
    Request("Test_Hint_C");
    EXPECT_TRUE(m_Popup->IsHidden(false));
    m_Popup->SetCaptureHidden(0);
    EXPECT_EQ(Shown(), "Test_Hint_A");
    EXPECT_EQ(Waiting(), (std::vector<std::string>{"Test_Hint_B", "Test_Hint_C"}));
}
} // namespace
