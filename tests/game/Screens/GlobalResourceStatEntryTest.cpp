/*
 * Exercises a resource row on its own: its size, tooltips, value colour, click handling and
 * picture lookup. Each row is made by NewRow, filled through SetResource and then sent messages
 * directly, with the kingdom window requests read back from the base fixture. The fixture owns the
 * rows and the list only refers to them, which decides the order of clean-up. Several tests fill
 * the same row more than once, because a refill has to undo what the previous fill left behind.
 */
#include "game/Screens/GlobalResourceStatEntry.h"

#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/StaticText.h"
#include "engine/GUI/ToolTipData.h"
#include "engine/ResourceManager.h"
#include "game/Screens/ScreenPictures.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Screens/ResourceRowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Rows of the install's layout in a list of the root that does not own them.
class GlobalResourceStatEntryTest : public ResourceRowTest
{
protected:
    // The list must not own its entries, because m_Rows holds them in unique pointers and a second
    // owner would delete them twice.
    void SetUp() override
    {
        ResourceRowTest::SetUp();
        m_List = new CCustomListBox(&m_Root, 1);
        m_List->SetOwnsEntries(false);
        m_List->SetHorizontal(true);
    }

    void TearDown() override
    {
        // The rows go first, while the list that is their parent still exists. The list is then
        // deleted with the root's children, and the deferred deletions run before the base fixture
        // is taken down.
        m_Rows.clear();
        m_Root.DeleteAllChildren();
        RunDeferredDeletion(1);
        ResourceRowTest::TearDown();
    }

    // The row lives on the heap behind a unique pointer, so the returned reference stays valid
    // when m_Rows grows. One test relies on this by holding two rows at once.
    CGlobalResourceStatEntry& NewRow()
    {
        m_Rows.push_back(std::make_unique<CGlobalResourceStatEntry>(m_List));
        m_List->AddEntry(m_Rows.back().get(), 0, true);
        return *m_Rows.back();
    }

    // Calls the row's handler directly and returns its answer: 1 when the row took the message, 0
    // when it did not.
    static intptr_t Send(CGlobalResourceStatEntry& row, uint32_t code, uint16_t low)
    {
        return row.HandleMessage(&row, MakeMWinMessage(code, low), 0, 0);
    }

    // A missing control and a missing text both give "(none)", which keeps them apart from a
    // tooltip that is present but empty.
    static std::string ToolTipText(const CGlobalResourceStatEntry& row, uint32_t control)
    {
        const MWin* window = row.GetControl(control);
        const char* text = window != nullptr ? window->GetToolTipText() : nullptr;
        return text != nullptr ? text : "(none)";
    }

    // The local smart pointer lets go on return, so the result carries no reference of its own.
    // The tests only compare it with null or with the row's card. The control must exist, as it is
    // not checked here.
    static CToolTipData* ToolTipOf(const CGlobalResourceStatEntry& row, uint32_t control)
    {
        SmartPtr<CToolTipData> tip;
        tip.Attach(row.GetControl(control)->GetToolTipData());
        return tip.Get();
    }

    CCustomListBox* m_List = nullptr;   // a child of the root
    std::vector<std::unique_ptr<CGlobalResourceStatEntry>> m_Rows;
};
} // namespace

TEST_F(GlobalResourceStatEntryTest, TheLayoutGivesTheRowItsControlsAndSize)
{
    CTestLog log;
    CGlobalResourceStatEntry& row = NewRow();
    EXPECT_NE(dynamic_cast<classEFFrame*>(row.GetControl(CGlobalResourceStatEntry::CONTROL_ICON)), nullptr);
    EXPECT_NE(dynamic_cast<StaticText*>(row.GetControl(CGlobalResourceStatEntry::CONTROL_VALUE)), nullptr);
    ASSERT_NE(row.GetControl(CGlobalResourceStatEntry::CONTROL_BACK), nullptr);
    // These layout sizes, 70 by 24, are the base for the widths worked out in the test of the
    // value text.
    EXPECT_EQ(row.GetWidth(), 70);
    EXPECT_EQ(row.GetHeight(), 24);
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    EXPECT_EQ(log.Count("ERROR: "), 0u) << log.Read();
}

TEST_F(GlobalResourceStatEntryTest, APlainTooltipMakesNoCard)
{
    CGlobalResourceStatEntry& row = NewRow();
    // The final 0 asks for the plain tooltip, which goes on the icon and the value but not on the
    // back. The 7 is the number kept beside the shown text "12".
    row.SetResource("Icon_Gold.png", "12", "Twelve gold", "Gold", 7, 0);
    EXPECT_EQ(row.GetInfoCard(), nullptr);
    EXPECT_EQ(ToolTipText(row, CGlobalResourceStatEntry::CONTROL_ICON), "Twelve gold");
    EXPECT_EQ(ToolTipText(row, CGlobalResourceStatEntry::CONTROL_VALUE), "Twelve gold");
    EXPECT_EQ(ToolTipOf(row, CGlobalResourceStatEntry::CONTROL_BACK), nullptr);
    EXPECT_EQ(row.GetIntValue(), 7);
    EXPECT_EQ(row.GetResourceName(), "Gold");
    EXPECT_STREQ(row.GetStaticText(CGlobalResourceStatEntry::CONTROL_VALUE), "12");

    // Refilled with the card, the plain tooltips go; and back again.
    row.SetResource("Icon_Gold.png", "12", "Twelve gold", "Gold", 1, 1);
    // With the card, the tooltip moves to the back and the value, both sharing one object. The
    // icon loses its own and lets the mouse through.
    CGenericInfoCard* card = row.GetInfoCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(ToolTipOf(row, CGlobalResourceStatEntry::CONTROL_BACK), card);
    EXPECT_EQ(ToolTipOf(row, CGlobalResourceStatEntry::CONTROL_VALUE), card);
    EXPECT_EQ(ToolTipOf(row, CGlobalResourceStatEntry::CONTROL_ICON), nullptr);
    EXPECT_TRUE(row.GetControl(CGlobalResourceStatEntry::CONTROL_ICON)->IsMouseTransparent());
    EXPECT_EQ(card->GetPlacement(), 1);
    EXPECT_EQ(card->GetMinWidth(), 250);
    EXPECT_TRUE(card->FitWidthToRows());
    EXPECT_EQ(card->GetSubject(), &row);

    // The card is let go by this refill, so the pointer taken above is not used after this line.
    row.SetResource("Icon_Gold.png", "12", "Plain again", "Gold", 1, 0);
    EXPECT_EQ(row.GetInfoCard(), nullptr);
    EXPECT_EQ(ToolTipOf(row, CGlobalResourceStatEntry::CONTROL_BACK), nullptr);
    EXPECT_EQ(ToolTipText(row, CGlobalResourceStatEntry::CONTROL_VALUE), "Plain again");
}

TEST_F(GlobalResourceStatEntryTest, TheRowFitsItsValueText)
{
    CGlobalResourceStatEntry& row = NewRow();
    // The back's 70 less the value's 40, the text at 10 pixels a
    // character (and the pixel a measure adds), and 10 more.
    struct SCase
    {
        const char* value;
        int32_t width;
    };
    // For "123" the sum is 70 - 40 + 31 + 10 = 71, for "12345" it is 70 - 40 + 51 + 10 = 91, and
    // for "7" it is 51. The empty text keeps the width of the fill before it, so its 91 depends on
    // standing right after "12345".
    const SCase cases[] = {{"123", 71}, {"12345", 91}, {"", 91}, {"7", 51}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.value);
        row.SetResource("", c.value, "", "Gold", 1, 1);
        EXPECT_EQ(row.GetWidth(), c.width);
        EXPECT_EQ(row.GetControl(CGlobalResourceStatEntry::CONTROL_BACK)->GetWidth(), c.width);
        EXPECT_EQ(row.GetHeight(), 24);
    }
    // The sign counts as a character: "-42" has three, hence 71 again.
    row.SetIntResource("", -42, "", "Gold", 1, 1);
    EXPECT_STREQ(row.GetStaticText(CGlobalResourceStatEntry::CONTROL_VALUE), "-42");
    EXPECT_EQ(row.GetWidth(), 71);
}

TEST_F(GlobalResourceStatEntryTest, TheValueColourIsPackedAndRestoredByTheNextFill)
{
    CGlobalResourceStatEntry& row = NewRow();
    MWin* value = row.GetControl(CGlobalResourceStatEntry::CONTROL_VALUE);
    // Read before any colour is set, so it is the layout's own colour, the one a later fill must
    // bring back.
    const uint32_t layoutColour = value->GetTextColor();
    EXPECT_EQ(CGlobalResourceStatEntry::GetRememberedValueColour(), layoutColour);
    struct SCase
    {
        float r, g, b, a;
        uint32_t argb;
    };
    // Each part is clamped to 0..1, scaled by 255 and rounded: 0.8039 gives 205, or CD, and 0.5
    // gives 127.5, which becomes 128, or 80. In the last case 2.0 becomes FF, -1.0 becomes 00, and
    // an alpha of 0 is kept.
    const SCase cases[] = {
        {0.8039f, 0.0f, 0.0f, 1.0f, 0xFFCD0000u},
        {0.6078f, 0.0f, 0.0f, 1.0f, 0xFF9B0000u},
        {2.0f, -1.0f, 0.5f, 0.0f, 0x00FF0080u},
    };
    for (const SCase& c : cases) {
        row.SetValueColor(c.r, c.g, c.b, c.a);
        EXPECT_EQ(value->GetTextColor(), c.argb);
    }
    row.SetResource("", "5", "", "Gold", 1, 1);
    EXPECT_EQ(value->GetTextColor(), layoutColour);
}

TEST_F(GlobalResourceStatEntryTest, AClickOpensTheKingdomWindowOnTheResourcesPage)
{
    // (context, sub-page) of a click on the row and of one on its value.
    struct SCase
    {
        const char* resource;
        std::pair<int32_t, int32_t> click;
        std::pair<int32_t, int32_t> valueClick;
    };
    // Research is the one resource whose two clicks differ: the row opens context 1, while its
    // value opens context 6 like the others. Gold, Mana and Metal differ only in the sub-page.
    const SCase cases[] = {
        {"Research", {1, 0}, {6, 0}},
        {"Gold", {6, 2}, {6, 2}},
        {"Mana", {6, 1}, {6, 1}},
        {"Metal", {6, 0}, {6, 0}},
    };
    CGlobalResourceStatEntry& row = NewRow();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.resource);
        ClearRequests();
        row.SetResource("", "1", "", c.resource, 1, 1);
        EXPECT_EQ(Send(row, MWIN_LEFT_CLICK, 0), 1);
        EXPECT_EQ(Send(row, StaticText::MSG_CLICKED, CGlobalResourceStatEntry::CONTROL_VALUE), 1);
        // A click on the icon is not taken and must add no request, so exactly two are expected,
        // in the order they were sent.
        EXPECT_EQ(Send(row, StaticText::MSG_CLICKED, CGlobalResourceStatEntry::CONTROL_ICON), 0);
        const std::vector<std::pair<int32_t, int32_t>> expected = {c.click, c.valueClick};
        EXPECT_EQ(KingdomRequests(), expected);
    }
}

TEST_F(GlobalResourceStatEntryTest, ARowWithoutNameOrClickTakesTheClickAndOpensNothing)
{
    CGlobalResourceStatEntry& unnamed = NewRow();
    // Two reasons for opening nothing are set up side by side: this row has no resource name,
    // while the next one has a name but is not clickable.
    unnamed.SetResource("", "3", "Prestige", "", 0, 0);
    CGlobalResourceStatEntry& fixed = NewRow();
    fixed.SetResource("", "3", "", "Gold", 1, 1);
    fixed.SetClickable(false);
    ClearRequests();
    EXPECT_EQ(Send(unnamed, MWIN_LEFT_CLICK, 0), 1);
    EXPECT_EQ(Send(unnamed, StaticText::MSG_CLICKED, CGlobalResourceStatEntry::CONTROL_VALUE), 1);
    EXPECT_EQ(Send(fixed, MWIN_LEFT_CLICK, 0), 1);
    EXPECT_TRUE(KingdomRequests().empty());
    // The value's own click does not ask whether the row is clickable.
    EXPECT_EQ(Send(fixed, StaticText::MSG_CLICKED, CGlobalResourceStatEntry::CONTROL_VALUE), 1);
    EXPECT_EQ(KingdomRequests(), (std::vector<std::pair<int32_t, int32_t>>{{6, 2}}));

    // A tooltip request makes a clickable row the list's hot row, once.
    EXPECT_EQ(Send(fixed, MWIN_HOVER, 0), 0);
    // The row that is not clickable leaves the message alone, so the list has no hot row yet when
    // the other row is tried.
    EXPECT_EQ(m_List->GetHotEntry(), nullptr);
    EXPECT_EQ(Send(unnamed, MWIN_HOVER, 0), 1);
    EXPECT_EQ(m_List->GetHotEntry(), &unnamed);
    // The row is already the hot one, so the repeated request changes nothing and is passed on.
    EXPECT_EQ(Send(unnamed, MWIN_HOVER, 0), 0);
    EXPECT_EQ(Send(unnamed, MWIN_MOUSE_MOVE, 0), 0);
}

TEST_F(GlobalResourceStatEntryTest, APictureOutsideTheDataOrMissingIsLeftOutWithOneWarning)
{
    // The install's pictures indexed, as the shell does.
    struct SIndex
    {
        // Tying the resource manager to a local object releases it even when a failed ASSERT
        // leaves the test early.
        SIndex()
        {
            CResourceManager::CreateGlobal();
            SetResourceBaseDirectory(nullptr);
            AddGraphicsResourceFolder((std::string(GetTestDataDir()) + "/Gfx").c_str());
        }
        ~SIndex() { CResourceManager::ReleaseGlobal(); }
    } index;
    // A picture that exists comes back under its own name, which shows that the folder is indexed
    // and that the "not found" cases below are genuine.
    EXPECT_EQ(ResolveScreenPicture("test", "Map_Parchment_Tile.png"), "Map_Parchment_Tile.png");
    CGlobalResourceStatEntry& row = NewRow();
    const auto* icon = dynamic_cast<const classEFFrame*>(row.GetControl(CGlobalResourceStatEntry::CONTROL_ICON));
    ASSERT_NE(icon, nullptr);
    struct SCase
    {
        const char* name;
        const char* warning;
    };
    // Two outcomes are told apart. A plain name that is absent is "not found", while a name that
    // climbs out with "..", starts at the root or names a drive is "refused". Both leave the icon
    // without a picture.
    const SCase cases[] = {
        {"NoSuchIcon.png", "WARNING: CGlobalResourceStatEntry: picture 'NoSuchIcon.png' not found, left out"},
        {"../Icon_Gold.png", "WARNING: CGlobalResourceStatEntry: picture '../Icon_Gold.png' refused"},
        {"/etc/Icon_Gold.png", "WARNING: CGlobalResourceStatEntry: picture '/etc/Icon_Gold.png' refused"},
        {"C:\\Icon_Gold.png", "WARNING: CGlobalResourceStatEntry: picture 'C:\\Icon_Gold.png' refused"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new log for each name keeps the counts apart, so 1 means one warning for this name
        // across both fills.
        CTestLog log;
        // Every refresh fills the pooled row again: one line for the name.
        row.SetResource(c.name, "1", "", "Gold", 1, 1);
        row.Clear();
        row.SetResource(c.name, "1", "", "Gold", 1, 1);
        EXPECT_EQ(log.Count("WARNING: "), 1u) << log.Read();
        EXPECT_EQ(log.Count(c.warning), 1u) << log.Read();
        EXPECT_TRUE(icon->GetPictureFile().empty()) << icon->GetPictureFile();
    }
    // An empty name means no picture is wanted: the result is empty and nothing is logged.
    CTestLog log;
    EXPECT_EQ(ResolveScreenPicture("test", ""), "");
    EXPECT_EQ(log.Count("WARNING: "), 0u) << log.Read();
    // Dots inside a name are no climb: only looked up.
    EXPECT_EQ(ResolveScreenPicture("test", "a..b/Icon.png"), "");
    // The warning starts with the first argument of the call, here "test"; for a row it is the
    // class name.
    EXPECT_EQ(log.Count("WARNING: test: picture 'a..b/Icon.png' not found, left out"), 1u) << log.Read();
}
