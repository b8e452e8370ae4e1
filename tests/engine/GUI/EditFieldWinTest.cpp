#include "engine/GUI/EditFieldKeyMaps.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/Core/ProcessManager.h"
#include "engine/KeyMapManager.h"

#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/LayoutTestFiles.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{
SLayoutRecord Record(int32_t type, const char* tag, const char* name, const char* parent, int32_t x, int32_t y,
                     int32_t width, int32_t height, uint32_t child = 1)
{
    SLayoutRecord record;
    record.child = child;
    record.SetType(type, tag);
    record.name = name;
    record.parentName = parent;
    record.left = x;
    record.top = y;
    record.width = width;
    record.height = height;
    return record;
}

// A screen of the game as the tests need one: its names, a layout of
// records given here, and every message and key command it hears.
class CTestScreen : public classEditFieldWin
{
public:
    enum { OK = 0, TITLE = 1, SLIDER = 2, MISSING = 3, PANEL_BUTTON = 4 };

    CTestScreen(MWin* parent, const std::vector<SLayoutRecord>& records) : classEditFieldWin(parent)
    {
        // Named like the layout's root record, as screens are.
        SetName("Root");
        SetControlName("Ok", OK);
        SetControlName("Title", TITLE);
        SetControlName("Slider", SLIDER);
        SetControlName("NotInLayout", MISSING);
        SetControlName("PanelButton", PANEL_BUTTON);
        SetLayout(&records);
        SetControlsReady(true);
        CreateControlsFromLayout();
    }
    ~CTestScreen() override { DeleteAllChildren(); }

    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override
    {
        messages.push_back(message);
        return classEditFieldWin::HandleMessage(window, message, param, data);
    }
    int OnCancel(MWin* sender, int32_t command, int32_t phase) override
    {
        commands.push_back("cancel");
        return classEditFieldWin::OnCancel(sender, command, phase);
    }
    int OnAccept(MWin* sender, int32_t command, int32_t phase) override
    {
        commands.push_back("accept");
        return classEditFieldWin::OnAccept(sender, command, phase);
    }
    int OnResult3(MWin*, int32_t, int32_t) override
    {
        commands.push_back("yes");
        return 1;
    }
    int OnResult4(MWin*, int32_t, int32_t) override
    {
        commands.push_back("no");
        return 1;
    }
    void OnFirstShow() override
    {
        ++firstShows;
        classEditFieldWin::OnFirstShow();
    }

    std::vector<uint32_t> messages;
    std::vector<std::string> commands;
    int firstShows = 0;
};

std::vector<SLayoutRecord> TestRecords()
{
    return {
        Record(LAYOUT_TYPE_FRAME, "Frame", "Root", "", 0, 0, 400, 300),
        Record(LAYOUT_TYPE_BUTTON, "Button", "Ok", "Root", 20, 20, 80, 30),
        Record(LAYOUT_TYPE_STATIC_TEXT, "StaticText", "Title", "Root", 20, 60, 200, 20),
        Record(LAYOUT_TYPE_SLIDER, "Slider", "Slider", "Root", 20, 100, 200, 10),
        Record(LAYOUT_TYPE_FRAME, "Frame", "Panel", "Root", 200, 150, 150, 100),
        // Given in the top window's coordinates (no "CHILD"), as the designer writes nested records.
        Record(LAYOUT_TYPE_BUTTON, "Button", "PanelButton", "Panel", 210, 160, 40, 20, 0),
        Record(LAYOUT_TYPE_STATIC_TEXT, "StaticText", "Title", "Root", 20, 80, 200, 20),
    };
}

// A top window the size of the screen, with the screen shown in it.
struct SScreenFixture
{
    explicit SScreenFixture(std::vector<SLayoutRecord> layout) : records(std::move(layout)), screen(&top, records)
    {
        top.SetSize(800, 600);
        top.RecalculateRects();
        screen.Show();
        screen.RecalculateRects();
    }

    std::vector<SLayoutRecord> records;
    MWin top;
    CTestScreen screen;
};

uintptr_t PointOf(MWin* window)
{
    const platform::RECT& rect = window->GetLayoutRect();
    return PackGuiPoint(rect.left + 2, rect.top + 2);
}
} // namespace

TEST(EditFieldWin, ControlsTakeTheIndexOfTheirName)
{
    SScreenFixture fixture(TestRecords());
    CTestScreen& screen = fixture.screen;
    EXPECT_EQ(screen.GetControlType(), classEditFieldWin::CONTROL_TYPE);
    screen.UpdateNodeTree(nullptr, true);
    CMWinNode* node = screen.GetNode();
    EXPECT_NE(dynamic_cast<CEditFieldWinNode*>(node), nullptr);
    if (node != nullptr) {
        node->Release();
    }
    EXPECT_FALSE(screen.IsHidden(false));
    ASSERT_EQ(screen.GetControlCount(), 5u);
    EXPECT_NE(dynamic_cast<PushButton*>(screen.GetControl(CTestScreen::OK)), nullptr);
    EXPECT_EQ(screen.GetControl(CTestScreen::MISSING), nullptr);
    EXPECT_EQ(screen.GetControl(99), nullptr);

    // The later of two records of one name holds the index.
    MWin* title = screen.GetControl(CTestScreen::TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetY(), 80);

    // The nested button sits under its panel, in the panel's coordinates.
    EXPECT_EQ(title->GetParent()->GetName(), "Root");
    EXPECT_NE(title->GetParent(), &screen);   // under the root frame, not the screen of that name
    MWin* panelButton = screen.GetControl(CTestScreen::PANEL_BUTTON);
    ASSERT_NE(panelButton, nullptr);
    EXPECT_EQ(panelButton->GetParent()->GetName(), "Panel");
    EXPECT_EQ(panelButton->GetX(), 10);
    EXPECT_EQ(panelButton->GetY(), 10);

    int32_t index = 7;
    EXPECT_EQ(screen.FindControlById(title->GetId(), index), title);
    EXPECT_EQ(index, CTestScreen::TITLE);
    EXPECT_EQ(screen.FindControlById(0xFFFF, index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(EditFieldWin, ControlMessagesReachTheScreenByIndex)
{
    SScreenFixture fixture(TestRecords());
    CTestScreen& screen = fixture.screen;
    MWin* ok = screen.GetControl(CTestScreen::OK);
    MWin* slider = screen.GetControl(CTestScreen::SLIDER);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(slider, nullptr);

    struct SCase
    {
        const char* name;
        MWin* from;
        uint32_t code;
        intptr_t answer;
        std::vector<uint32_t> heard;
    };
    const uint32_t okIndex = CTestScreen::OK;
    const uint32_t sliderIndex = CTestScreen::SLIDER;
    const SCase cases[] = {
        {"click notice",            ok,      0x8020, 1, {MakeMWinMessage(0x8020, okIndex)}},
        {"slider value",            slider,  0x8023, 0, {MakeMWinMessage(0x8301, sliderIndex)}},
        {"button value stays",      ok,      0x8023, 0, {MakeMWinMessage(0x8023, okIndex)}},
        {"list notice from button", ok,      0x802E, 1, {}},
        {"other code",              ok,      0x8036, 0, {MakeMWinMessage(0x8036, okIndex)}},
        {"no such control",         nullptr, 0x8020, 1, {MakeMWinMessage(0x8020, 0x7777)}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.messages.clear();
        const uint16_t id = c.from != nullptr ? c.from->GetId() : 0x7777;
        EXPECT_EQ(screen.CallMessageCallback(MakeMWinMessage(c.code, id), 0, 0), c.answer);
        EXPECT_EQ(screen.messages, c.heard);
    }

    // A real click: routed from the top to the button, which tells its owner.
    screen.messages.clear();
    const uintptr_t point = PointOf(ok);
    RouteMessage(&fixture.top, MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 0, point);
    RouteMessage(&fixture.top, MakeMWinMessage(MWIN_LEFT_DOWN, 0), 1, point);
    RouteMessage(&fixture.top, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, point);
    RouteMessage(&fixture.top, MakeMWinMessage(MWIN_LEFT_UP, 0), 0, point);
    // The press took the keyboard focus, which the button reports too.
    ASSERT_EQ(screen.messages, (std::vector<uint32_t>{MakeMWinMessage(PushButton::MSG_FOCUS_NOTICE_GAINED, okIndex),
                                                      MakeMWinMessage(0x8020, okIndex)}));

    // A click on the dialog that no control takes stops at the dialog.
    EXPECT_EQ(RouteMessage(&fixture.top, MakeMWinMessage(MWIN_LEFT_CLICK, 0), 0, PackGuiPoint(390, 290)), 1);
    ResetGuiState();
}

// A control deleted on its own while its screen lives (closed and taken
// by the deletion pass) leaves the table: by index it reads null, and a
// message with its old id finds no control.
TEST(EditFieldWin, AControlDeletedAloneLeavesTheTable)
{
    SScreenFixture fixture(TestRecords());
    MWin* ok = fixture.screen.GetControl(CTestScreen::OK);
    ASSERT_NE(ok, nullptr);
    const uint16_t id = ok->GetId();
    ok->Close();
    RunDeferredDeletion(1);
    EXPECT_EQ(fixture.screen.GetControl(CTestScreen::OK), nullptr);
    EXPECT_NE(fixture.screen.GetControl(CTestScreen::TITLE), nullptr);
    int32_t index = 0;
    EXPECT_EQ(fixture.screen.FindControlById(id, index), nullptr);
    EXPECT_EQ(index, -1);
    fixture.screen.RouteButtonMessagesToSelf();
    fixture.screen.messages.clear();
    EXPECT_EQ(fixture.screen.CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, id), 0, 0), 1);
    EXPECT_EQ(fixture.screen.messages, (std::vector<uint32_t>{MakeMWinMessage(MWIN_BUTTON_CLICKED, id)}))
        << "passed on unchanged, as from no control";
}

TEST(EditFieldWin, KeyMapsCallTheWindowWhileShown)
{
    CKeyMapManager keys;
    SetKeyMapManager(&keys);
    {
        SScreenFixture popup(TestRecords());
        popup.screen.Hide();
        popup.screen.BringToFront(true);
        popup.screen.UseDefaultKeyMap(1);
        popup.screen.Show();
        EXPECT_EQ(popup.screen.GetKeyMapName(), "PopupKeyMap");
        EXPECT_EQ(popup.screen.firstShows, 1);

        keys.DispatchKey('Y', 0, 1, 1);
        keys.DispatchKey('N', 0, 1, 1);
        keys.DispatchKey('Y', 0, 1, 0);   // a release acts on nothing
        EXPECT_EQ(popup.screen.commands, (std::vector<std::string>{"yes", "no"}));
        keys.DispatchKey(256, 0, 1, 1);   // Escape cancels and hides the popup
        EXPECT_TRUE(popup.screen.IsHidden(false));
        keys.DispatchKey(271, 0, 1, 1);   // hidden: its map is off
        EXPECT_EQ(popup.screen.commands.back(), "cancel");

        // Shown again: the first show does not come back.
        popup.screen.Show();
        EXPECT_EQ(popup.screen.firstShows, 1);
        keys.DispatchKey(271, 0, 1, 1);
        EXPECT_EQ(popup.screen.commands.back(), "accept");
    }
    {
        SScreenFixture dialog(TestRecords());
        dialog.screen.Hide();
        dialog.screen.UseDefaultKeyMap(1);
        dialog.screen.Show();
        EXPECT_EQ(dialog.screen.GetKeyMapName(), "DefaultEditFieldKeyMap");
        keys.DispatchKey('Y', 0, 1, 1);
        EXPECT_TRUE(dialog.screen.commands.empty());
        keys.DispatchKey(271, 0, 1, 1);
        EXPECT_EQ(dialog.screen.commands, (std::vector<std::string>{"accept"}));
        // Made a popup while shown: Y answers at once.
        dialog.screen.Show();
        dialog.screen.BringToFront(true);
        EXPECT_EQ(dialog.screen.GetKeyMapName(), "PopupKeyMap");
        keys.DispatchKey('Y', 0, 1, 1);
        EXPECT_EQ(dialog.screen.commands.back(), "yes");
        dialog.screen.BringToFront(false);
        // Deleted while shown (below): the map must forget it.
    }
    EXPECT_EQ(keys.DispatchKey(271, 0, 1, 1), E_FAIL);
    for (const char* name : {"DefaultEditFieldKeyMap", "PopupKeyMap"}) {
        SKeyMap* map = keys.FindKeyMap(name);
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(map->IsActive()) << name;
    }
    SetKeyMapManager(nullptr);
}

// Every dialog registers on the one map of its kind: the dialog on top
// hears the keys, and one that goes (hidden, deleted) hands them back to
// the one under it instead of switching the map off.
TEST(EditFieldWin, DialogsOnOneKeyMapEachKeepTheirKeys)
{
    CKeyMapManager keys;
    SetKeyMapManager(&keys);
    auto open = [](SScreenFixture& fixture, bool popup) {
        fixture.screen.Hide();
        fixture.screen.BringToFront(popup);
        fixture.screen.UseDefaultKeyMap(1);
        fixture.screen.Show();
    };
    SScreenFixture under(TestRecords());
    SScreenFixture over(TestRecords());
    open(under, false);
    open(over, false);
    keys.DispatchKey(256, 0, 1, 1);   // Escape: the dialog on top cancels and hides
    EXPECT_EQ(over.screen.commands, (std::vector<std::string>{"cancel"}));
    EXPECT_TRUE(under.screen.commands.empty());
    keys.DispatchKey(271, 0, 1, 1);   // the one under it still has its keys
    EXPECT_EQ(under.screen.commands, (std::vector<std::string>{"accept"}));
    EXPECT_EQ(keys.DispatchKey(271, 0, 1, 1), E_FAIL) << "both hidden: the map is off";

    // A popup over a dialog, and a dialog opened over the popup: the last
    // opened answers, whichever map is its.
    open(under, false);
    {
        SScreenFixture popup(TestRecords());
        open(popup, true);
        keys.DispatchKey('Y', 0, 1, 1);
        EXPECT_EQ(popup.screen.commands, (std::vector<std::string>{"yes"}));
        open(over, false);
        keys.DispatchKey(256, 0, 1, 1);
        EXPECT_EQ(over.screen.commands.back(), "cancel");
        EXPECT_EQ(popup.screen.commands.size(), 1u);
        // The popup is deleted while shown: its map goes off, the dialog under it answers.
    }
    EXPECT_EQ(keys.DispatchKey('Y', 0, 1, 1), E_FAIL);
    under.screen.commands.clear();
    keys.DispatchKey(256, 0, 1, 1);
    EXPECT_EQ(under.screen.commands, (std::vector<std::string>{"cancel"}));

    // Switching the map off while shown takes the window off it.
    open(under, false);
    under.screen.UseDefaultKeyMap(0);
    EXPECT_EQ(keys.DispatchKey(256, 0, 1, 1), E_FAIL);
    EXPECT_EQ(keys.GetKeyMapCount(), 2u) << "one map a name";
    SetKeyMapManager(nullptr);
}

// A dialog that takes the keys takes the keyboard focus from a control of
// a window under it (Enter would click that control first); a control of
// its own keeps it.
TEST(EditFieldWin, ADialogWithKeysTakesTheFocusFromTheWindowUnderIt)
{
    CKeyMapManager keys;
    SetKeyMapManager(&keys);
    SScreenFixture under(TestRecords());
    MWin::SetKeyboardFocus(under.screen.GetControl(CTestScreen::OK));
    ASSERT_NE(MWin::GetKeyboardFocus(), nullptr);
    SScreenFixture popup(TestRecords());
    popup.screen.Hide();
    popup.screen.BringToFront(true);
    popup.screen.UseDefaultKeyMap(1);
    popup.screen.Show();
    EXPECT_EQ(MWin::GetKeyboardFocus(), nullptr);
    MWin* own = popup.screen.GetControl(CTestScreen::OK);
    MWin::SetKeyboardFocus(own);
    popup.screen.BringToFront(true);   // registers again
    EXPECT_EQ(MWin::GetKeyboardFocus(), own);
    MWin::ClearKeyboardFocus();
    SetKeyMapManager(nullptr);
}

TEST(EditFieldWin, KeyMapCallbacksActOnPressesOfTheirCommands)
{
    std::vector<SLayoutRecord> records = TestRecords();
    MWin top;
    CTestScreen screen(&top, records);
    struct SCase { const char* name; bool popup; int32_t command; intptr_t phase; const char* heard; };
    const SCase cases[] = {
        {"popup cancel",      true,  1, 1, "cancel"},
        {"popup accept",      true,  2, 1, "accept"},
        {"popup yes",         true,  3, 1, "yes"},
        {"popup no",          true,  4, 1, "no"},
        {"popup 5",           true,  5, 1, nullptr},
        {"popup released",    true,  3, 0, nullptr},
        {"install call",      true,  -1, 2, nullptr},
        {"dialog cancel",     false, 1, 1, "cancel"},
        {"dialog yes",        false, 3, 1, nullptr},
        {"dialog released",   false, 2, 0, nullptr},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        screen.commands.clear();
        if (c.popup) {
            PopupKeyMapCallback(&screen, c.command, c.phase);
        } else {
            DefaultEditFieldKeyMapCallback(&screen, c.command, c.phase);
        }
        EXPECT_EQ(screen.commands.size(), c.heard != nullptr ? 1u : 0u);
        if (c.heard != nullptr && !screen.commands.empty()) {
            EXPECT_EQ(screen.commands[0], c.heard);
        }
    }
    EXPECT_EQ(DefaultEditFieldKeyMapCallback(&screen, 7, 1), 5);
    EXPECT_EQ(PopupKeyMapCallback(nullptr, 1, 1), 0);
}

TEST(EditFieldWin, ShowsOnlyWithLayoutAndControls)
{
    MWin top;
    const std::vector<SLayoutRecord> empty;
    CTestScreen screen(&top, empty);
    EXPECT_FALSE(screen.HasLayout());
    screen.Show();
    EXPECT_TRUE(screen.IsHidden(false));
    EXPECT_EQ(screen.firstShows, 0);
    EXPECT_EQ(screen.CreateControlsFromLayout(), 0u);

    CTestLog log;
    EXPECT_EQ(screen.SetLayoutFile("NoSuchWnd"), E_FAIL);
    EXPECT_EQ(screen.GetLayoutPath(), "NoSuchWnd");
    // String keys come from our own formats only.
    EXPECT_EQ(screen.GetStringFormatted("Rank%s", 3, 1, 0), nullptr);
    EXPECT_EQ(log.Count("ERROR: Root: string key format 'Rank%s' does not take one number"), 1u);
    EXPECT_EQ(screen.GetStringFormatted("Rank%d", 3, 1, 0), nullptr);
    EXPECT_STREQ(screen.GetString("Anything", 0, 0), "");
}

TEST(EditFieldWin, HoverAsksForTooltipsOnlyWhileEnabled)
{
    SScreenFixture fixture(TestRecords());
    CTestScreen& screen = fixture.screen;
    MWin* ok = screen.GetControl(CTestScreen::OK);
    ASSERT_NE(ok, nullptr);
    screen.messages.clear();
    SetGuiToolTipsEnabled(true);
    // A control without tooltip: OnToolTipRequest (index -1) answers 0.
    EXPECT_EQ(screen.CallMessageCallback(MakeMWinMessage(MWIN_HOVER, ok->GetId()), 0, 0), 0);
    EXPECT_TRUE(screen.messages.empty());
    SetGuiToolTipsEnabled(false);
    EXPECT_EQ(screen.CallMessageCallback(MakeMWinMessage(MWIN_HOVER, ok->GetId()), 0, 0), 0);
    EXPECT_EQ(screen.messages, (std::vector<uint32_t>{MakeMWinMessage(MWIN_HOVER, CTestScreen::OK)}));
    SetGuiToolTipsEnabled(true);
}

TEST(EditFieldWin, HoverOverAControlWithATooltipShowsItThroughTheManager)
{
    // A tooltip window that remembers the point it was given.
    class CPointWindow : public CCustomToolTipWin
    {
    public:
        CPointWindow() : CCustomToolTipWin(0) {}
        int SetToolTip(int32_t, int32_t, int32_t x, int32_t y, const platform::RECT* owner, CToolTipData* tip) override
        {
            shownX = x;
            shownY = y;
            ownerLeft = owner != nullptr ? owner->left : -1;
            text = tip != nullptr ? tip->GetText() : "";
            return 1;
        }
        void AvoidCursor(int32_t, int32_t) override {}
        int ShowToolTipWindow(bool show) override { return show ? 1 : 0; }
        int32_t shownX = -1;
        int32_t shownY = -1;
        int32_t ownerLeft = -1;
        std::string text;
    };
    SScreenFixture fixture(TestRecords());
    CTestScreen& screen = fixture.screen;
    MWin* ok = screen.GetControl(CTestScreen::OK);
    ASSERT_NE(ok, nullptr);
    screen.SetControlToolTipText(CTestScreen::OK, "Accept", 0);
    EXPECT_TRUE(ok->HasToolTip());
    SetGuiToolTipsEnabled(true);
    const uint32_t hover = MakeMWinMessage(MWIN_HOVER, ok->GetId());
    // Neither a manager nor the generic window: nothing shows it.
    EXPECT_EQ(screen.CallMessageCallback(hover, 0, PackGuiPoint(3, 4)), 0);

    CPointWindow window;
    CToolTipManager* manager = CreateToolTipManager();
    manager->RegisterToolTipWindow(0, &window);
    SetToolTipsDelay(0);
    EXPECT_EQ(screen.CallMessageCallback(hover, 0, PackGuiPoint(3, 4)), 1);
    EXPECT_EQ(window.text, "Accept");
    const platform::RECT& rect = ok->GetLayoutRect();
    EXPECT_EQ(window.ownerLeft, rect.left);
    // The control's point on the screen, 32 below it (upper half) and 32 left.
    EXPECT_EQ(window.shownX, std::max(0, rect.left + 3 - 32));
    EXPECT_EQ(window.shownY, rect.top + 4 + 32);

    // With the delay: resting on the button arms it; moving on to a control
    // without a tooltip disarms it, so the button's never comes up there.
    class CProcessShell : public CEmptyGameShell
    {
    public:
        CProcessShell() { m_ProcessManager = new CProcessManager(); }
    } shell;
    SetBasicGameShell(&shell);
    SetToolTipsDelay(100);
    window.text.clear();
    EXPECT_EQ(screen.CallMessageCallback(hover, 0, PackGuiPoint(3, 4)), 1);
    MWin* title = screen.GetControl(CTestScreen::TITLE);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(screen.CallMessageCallback(MakeMWinMessage(MWIN_HOVER, title->GetId()), 0, PackGuiPoint(1, 1)), 0);
    shell.GetProcessManager()->Update(200);
    EXPECT_TRUE(window.text.empty());
    // Resting on it long enough shows it.
    screen.CallMessageCallback(hover, 0, PackGuiPoint(3, 4));
    shell.GetProcessManager()->Update(200);
    EXPECT_EQ(window.text, "Accept");
    shell.GetProcessManager()->RemoveAll(1);
    SetBasicGameShell(nullptr);
    ReleaseToolTipManager();
}

TEST(EditFieldWin, ScreenFromALayoutPack)
{
    CLayoutTestFolder folder;
    const std::string object = "OBJECT\nOBJID ";
    const std::string layout = object + "Root\nTAG Frame\nEXPANDEDW 400\nEXPANDEDH 300\n!OBJECT\n" + object +
                               "Ok\nPARENTID Root\nTAG Button\nX 20\nY 20\nEXPANDEDW 80\nEXPANDEDH 30\n"
                               "EVENT Default\nIMAGEFILE img.png\n!EVENT\n!OBJECT\n" +
                               object + "Title\nPARENTID Root\nTAG StaticText\nX 20\nY 60\nEXPANDEDW 200\nEXPANDEDH 20\n!OBJECT\n";
    folder.WritePack("PackWnd.zudedo", layout, {{"img.png", {8, 8}}});
    ScanLayoutFolder(folder.Path().c_str(), 0);
    // A tips table named after the layout gives tooltips; the window's own
    // string table gives texts.
    CStringTableManager& tables = GetStringTableManager();
    tables.Clear();
    ASSERT_EQ(tables.ReadText("[TABLEALIAS PackWnd]\n[Ok] Not a tooltip\n[TABLEALIAS ScoreWnd]\n[Hello] Grüße\n",
                              "test"),
              S_OK);

    MWin top;
    std::unique_ptr<classToolTipWin> tipWindow(CreateGenericToolTipWindow(nullptr, ""));
    ASSERT_NE(tipWindow, nullptr);
    ASSERT_EQ(GetToolTipTextStore()->ReadText("[TABLEALIAS PackWnd]\n[Title] The score\n", "tips"), S_OK);
    class CPackScreen : public classEditFieldWin
    {
    public:
        explicit CPackScreen(MWin* parent) : classEditFieldWin(parent)
        {
            SetControlName("Ok", 0);
            SetControlName("Title", 1);
            EXPECT_EQ(SetLayoutFile("PackWnd"), S_OK);
            LoadCachedLayout(GetLayoutPath().c_str(), this);
            SetControlsReady(true);
            processed = CreateControlsFromLayout();
        }
        ~CPackScreen() override { DeleteAllChildren(); }
        uint32_t processed = 0;
    } screen(&top);
    EXPECT_EQ(screen.processed, 3u);
    MWin* ok = screen.GetControl(0);
    ASSERT_NE(ok, nullptr);
    EXPECT_NE(ok->GetPainter(), nullptr);   // the record has images
    EXPECT_EQ(ok->GetParent()->GetName(), "Root");
    MWin* title = screen.GetControl(1);
    EXPECT_NE(dynamic_cast<StaticText*>(title), nullptr);
    EXPECT_FALSE(title->IsMouseTransparent());   // it has a tooltip
    EXPECT_STREQ(title->GetToolTipText(), "The score");
    EXPECT_EQ(ok->GetToolTipText(), nullptr);
    screen.Show();
    EXPECT_FALSE(screen.IsHidden(false));

    screen.SetName("ScoreWnd");
    EXPECT_STREQ(screen.GetString("Hello", 1, 0), "Grüße");
    EXPECT_EQ(screen.GetString("Missing", 1, 0), nullptr);
    tables.Clear();
    ClearLayoutCache();
    ClearLayoutFileIndex();
}

TEST(EditFieldWin, ResizingReappliesTheLayoutRules)
{
    std::vector<SLayoutRecord> records = TestRecords();
    records[1].scripts["Object.Right"] = "Object.Parent.Object.Width-10";   // "Ok" keeps to the right edge
    SScreenFixture fixture(std::move(records));
    CTestScreen& screen = fixture.screen;
    MWin* root = screen.GetChildAt(0);
    ASSERT_NE(root, nullptr);
    screen.SetRectAndRelayout(600, 400, 0, 0);
    EXPECT_EQ(screen.GetWidth(), 600);
    EXPECT_EQ(root->GetWidth(), 600);   // the first child at 0, 0 takes the size
    MWin* ok = screen.GetControl(CTestScreen::OK);
    EXPECT_EQ(ok->GetX(), 600 - 10 - 80);
    EXPECT_EQ(ok->GetLayoutRect().left, 510);
    // The cached records are shared: re-layout leaves them as they were.
    EXPECT_EQ(fixture.records[1].left, 20);
}

TEST(EditFieldWin, FirstShowComesBackForNestedScreens)
{
    const std::vector<SLayoutRecord> records = TestRecords();
    MWin top;
    CTestScreen outer(&top, records);
    MWin panel(&outer);
    CTestScreen* inner = new CTestScreen(&panel, records);   // deleted with the panel's children
    outer.Show();
    inner->Show();
    EXPECT_FALSE(outer.IsFirstShowPending());
    EXPECT_FALSE(inner->IsFirstShowPending());
    classEditFieldWin::SetFirstShowPendingForTree(&top);
    EXPECT_TRUE(outer.IsFirstShowPending());
    EXPECT_TRUE(inner->IsFirstShowPending());
    inner->OnFirstShow();
    outer.SetFirstShowPending(0);
    EXPECT_FALSE(outer.IsFirstShowPending());
    EXPECT_FALSE(inner->IsFirstShowPending());   // only a set flag goes down
    panel.DeleteAllChildren();
}

TEST(EditFieldWin, SampleScreenChecksItsCheckBox)
{
    const std::string screens = std::string(GetTestDataDir()) + "/Screens";
    ASSERT_GT(ScanLayoutFolder(screens.c_str(), 0), 0u);
    MWin top;
    class CSampleScreen : public classEditFieldWin
    {
    public:
        explicit CSampleScreen(MWin* parent) : classEditFieldWin(parent)
        {
            SetName("GuiTestWnd");
            SetControlName("ShowGrid", 0);
            SetControlName("OkButton", 1);
            SetLayoutFile("GuiTestWnd");
            LoadCachedLayout(GetLayoutPath().c_str(), this);
            SetControlsReady(true);
            CreateControlsFromLayout();
        }
        ~CSampleScreen() override { DeleteAllChildren(); }
    } screen(&top);
    PushButton* check = dynamic_cast<PushButton*>(screen.GetControl(0));
    ASSERT_NE(check, nullptr);
    EXPECT_FALSE(check->HasHoverImage());
    EXPECT_NE(check->GetImageStates() & MWin::HAS_IMAGE_PRESSED, 0u);
    check->SetChecked(true);
    EXPECT_EQ(check->GetImageState(), MWin::IMAGE_PRESSED);
    EXPECT_TRUE(check->IsCheckedOrHighlighted());
    ClearLayoutCache();
    ClearLayoutFileIndex();
}
