/*
 * Drives a custom list box through direct calls and routed mouse messages, then checks row
 * placement, visibility, scrolling, filtering, selection and lifetime. Most tests build a fixture
 * whose window tree is anchor, then screen, then list, and fill it with rows that the list holds
 * outside that tree. Whatever the list reports to its screen lands in one file-wide vector, so a
 * test clears that vector when it wants to see only the notices of its next step. Removed rows are
 * queued rather than freed at once, which is why teardown ends by running the deferred deletion.
 */
#include "engine/GUI/CustomListBox.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/CustomListGrid.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"

#include "tests/engine/GUI/LayoutTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
struct SCustomListHeard
{
    uint32_t code;
    uint16_t low;
    uintptr_t param;
};

std::vector<SCustomListHeard> s_CustomListHeard;

// Splits each message the way MakeMWinMessage joins it: a code, plus a low 16-bit word that the
// tests compare with the ID of the row or list concerned.
intptr_t CustomListScreenCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t /*data*/)
{
    s_CustomListHeard.push_back({GetMWinCode(message), uint16_t(message & 0xFFFF), param});
    return 1;
}

constexpr uint32_t CUSTOM_LIST_IMAGE_STATES =
    MWin::HAS_IMAGE_NORMAL | MWin::HAS_IMAGE_PRESSED | MWin::HAS_IMAGE_MOUSE_OVER | MWin::HAS_IMAGE_DISABLED;

// The anchor comes first: rows are made without a tree parent, and the
// first such window would otherwise become the anchor.
struct SCustomListFixture
{
    // The default 100 by 100 list shows five rows of 20 pixels, a page size many expected values
    // rest on.
    explicit SCustomListFixture(uint16_t width = 100, uint16_t height = 100)
    {
        anchor.SetSize(800, 600);
        screen = new MWin(&anchor);
        screen->SetSize(800, 600);
        screen->SetMessageCallback(&CustomListScreenCallback);
        list = new CCustomListBox(screen, NextControlId());
        list->SetPosition(50, 40);
        list->SetSize(width, height);
        // Cleared last, because the vector outlives each fixture and may still hold what an
        // earlier test, or an earlier pass of a loop, recorded.
        s_CustomListHeard.clear();
    }
    ~SCustomListFixture()
    {
        ResetGuiState();
        // The anchor is a member, so it is still alive here and can delete the screen and list
        // made with new. Deferred deletion runs afterwards to free rows that were only queued.
        anchor.DeleteAllChildren();
        RunDeferredDeletion(1);
    }

    // The ID is taken from the row count before adding, so the first row gets 100 and the second
    // 101. After a removal the next ID can repeat one in use. Key 0 leaves the row unkeyed for
    // filtering.
    CCustomListBoxEntry* AddRow(int32_t height, int32_t width = 80, uint32_t key = 0)
    {
        // Passing the list to the constructor does not put the row in it; only AddEntry does.
        auto* row = new CCustomListBoxEntry(list);
        row->SetSize(uint16_t(width), uint16_t(height));
        row->SetImageStates(CUSTOM_LIST_IMAGE_STATES);
        row->SetEntryId(int32_t(list->GetEntryCount()) + 100);
        list->AddEntry(row, key, true);
        return row;
    }
    // A mouse message at a point inside the row (list-local, as routed).
    void ClickRow(CCustomListBoxEntry* row, uint32_t code, uint32_t modifiers = 0)
    {
        const int32_t x = row->GetX() + 2;
        const int32_t y = row->GetY() + 2;
        list->CallMessageCallback(MakeMWinMessage(code, list->GetId()), modifiers, PackGuiPoint(x, y));
    }
    std::vector<uint32_t> HeardCodes() const
    {
        std::vector<uint32_t> codes;
        for (const SCustomListHeard& heard : s_CustomListHeard) {
            codes.push_back(heard.code);
        }
        return codes;
    }

    MWin anchor;
    MWin* screen = nullptr;
    CCustomListBox* list = nullptr;
};
} // namespace

TEST(CustomListBox, OnlyWholeRowsAreShown)
{
    // Rows a and b use 60 of the 100 pixels. Row d would fit in the remaining 40, but it stays
    // hidden because nothing is shown past the first row that does not fit. From row b on, 30 + 41
    // + 10 = 81 fits, so the last scroll index is 1.
    SCustomListFixture f(100, 100);
    CCustomListBoxEntry* a = f.AddRow(30);
    CCustomListBoxEntry* b = f.AddRow(30);
    CCustomListBoxEntry* c = f.AddRow(41);   // one pixel more than the 40 left
    CCustomListBoxEntry* d = f.AddRow(10);
    EXPECT_FALSE(a->IsHidden(false));
    EXPECT_EQ(b->GetY(), 30);
    EXPECT_TRUE(c->IsHidden(false));
    EXPECT_TRUE(d->IsHidden(false));
    EXPECT_EQ(f.list->GetVisibleCount(), 2u);
    // Scrolled past one row, the other three fit.
    EXPECT_EQ(f.list->GetMaxScrollIndex(), 1u);
}

TEST(CustomListBox, AlignToEndMovesAShortListDown)
{
    SCustomListFixture f(100, 100);
    f.list->SetAlignToEnd(true);
    f.list->SetStartOffset(0, 3);
    std::vector<CCustomListBoxEntry*> rows;
    for (int index = 0; index < 3; ++index) {
        rows.push_back(f.AddRow(20));
    }
    f.list->RefreshLayout(true);
    // A page is 100 / 20 = 5 rows; the offset of 3 is not taken off, as 97 / 20 would give 4.
    // Three rows leave two empty places, 40 pixels, so the first row starts at 3 + 40.
    EXPECT_EQ(f.list->GetRowsPerPage(), 5);
    EXPECT_EQ(rows[0]->GetY(), 3 + 40);
    EXPECT_EQ(rows[2]->GetY(), 3 + 80);
}

TEST(CustomListBox, ScrollingStaysInRangeAndButtonsFollow)
{
    SCustomListFixture f(100, 100);
    // Both buttons live on the stack and are declared after the fixture, so they are destroyed
    // before the screen they are children of.
    MWin up(f.screen);
    MWin down(f.screen);
    // The second argument is the scroll step of a click, and its sign also decides at which end of
    // the range the button hides.
    f.list->AddLinkedControl(&up, -1);
    f.list->AddLinkedControl(&down, 1);
    for (int index = 0; index < 3; ++index) {
        f.AddRow(20);
    }
    // Everything fits: nothing to scroll, the buttons go.
    EXPECT_EQ(f.list->GetMaxScrollIndex(), 0u);
    EXPECT_TRUE(up.IsHidden(false));
    EXPECT_TRUE(down.IsHidden(false));
    for (int index = 0; index < 1000 - 3; ++index) {
        f.AddRow(20);
    }
    // 1000 rows less the five on the last page.
    EXPECT_EQ(f.list->GetMaxScrollIndex(), 995u);
    EXPECT_TRUE(up.IsHidden(false));
    EXPECT_FALSE(down.IsHidden(false));

    // The wheel distance travels in the upper 16 bits of the parameter. Narrowing to 16 bits
    // unsigned before the shift keeps a negative distance from spreading its sign into higher
    // bits. The point (-10, -10) lies over no row, so the list handles the message itself.
    const auto wheel = [&](int32_t delta) {
        f.list->CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, f.list->GetId()),
                                    uintptr_t(uint16_t(int16_t(delta))) << 16, PackGuiPoint(-10, -10));
        return f.list->GetScrollIndex();
    };
    // Each 120 of wheel distance moves one row, so 240 takes the index from 5 to 3 to 1, and then
    // to 0 instead of -1.
    f.list->ScrollBy(5);
    EXPECT_EQ(wheel(240), 3u);   // away from the user: toward the first row
    EXPECT_EQ(wheel(240), 1u);
    EXPECT_EQ(wheel(240), 0u);
    EXPECT_EQ(wheel(-240), 2u);
    // Over a row the wheel scrolls too: the row leaves it to the list.
    f.list->CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, f.list->GetId()),
                                uintptr_t(uint16_t(int16_t(-120))) << 16, PackGuiPoint(5, 5));
    EXPECT_EQ(f.list->GetScrollIndex(), 3u);
    EXPECT_EQ(f.list->ScrollBy(5000), 995u);
    EXPECT_TRUE(down.IsHidden(false));
    EXPECT_FALSE(up.IsHidden(false));
    // The list recognises the button by the ID in the message and applies its step of -1, going
    // from 995 to 994.
    f.list->CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, up.GetId()), 0, 0);
    EXPECT_EQ(f.list->GetScrollIndex(), 994u);
}

// Every case makes two clicks on three fresh rows, then compares the final selection and the full
// sequence of notices. Each click sends 0x8400, preceded by 0x8405 when it newly selects a row, or
// by 0x8403 when Shift selects a range. A click that only deselects, or hits a row already
// selected without SELECT_RESELECT, sends 0x8400 alone.
TEST(CustomListBox, SelectionModes)
{
    // The modifiers are passed on as the message parameter; in the table 0x4000 stands for Ctrl
    // and 0x8000 for Shift.
    struct SClick { int row; uint32_t modifiers; };
    struct SCase
    {
        const char* name;
        uint32_t flags;
        std::vector<SClick> clicks;
        // One flag per row, as it stands after the last click.
        std::vector<bool> selected;
        std::vector<uint32_t> heard;
    };
    // With all three flags a plain click still replaces the selection; the click must carry Ctrl
    // to add a row.
    const uint32_t multiOnModifier =
        CCustomListBox::SELECT_MULTIPLE | CCustomListBox::SELECT_TOGGLE | CCustomListBox::SELECT_MULTIPLE_ADDITIVE;
    const SCase cases[] = {
        {"single: the second replaces the first", 0, {{0, 0}, {1, 0}}, {false, true, false},
         {0x8405, 0x8400, 0x8405, 0x8400}},
        {"again: no second selection notice", 0, {{0, 0}, {0, 0}}, {true, false, false}, {0x8405, 0x8400, 0x8400}},
        {"reselect notifies again", CCustomListBox::SELECT_RESELECT, {{0, 0}, {0, 0}}, {true, false, false},
         {0x8405, 0x8400, 0x8405, 0x8400}},
        {"toggle deselects", CCustomListBox::SELECT_TOGGLE, {{0, 0}, {0, 0}}, {false, false, false},
         {0x8405, 0x8400, 0x8400}},
        {"multiple on modifier, plain click replaces", multiOnModifier, {{0, 0}, {1, 0}}, {false, true, false},
         {0x8405, 0x8400, 0x8405, 0x8400}},
        {"multiple on modifier, Ctrl adds", multiOnModifier, {{0, 0}, {2, 0x4000}}, {true, false, true},
         {0x8405, 0x8400, 0x8405, 0x8400}},
        {"Shift selects the range", CCustomListBox::SELECT_MULTIPLE, {{0, 0}, {2, 0x8000}}, {true, true, true},
         {0x8405, 0x8400, 0x8403, 0x8400}},
    };
    for (const SCase& c : cases) {
        SCustomListFixture f;
        std::vector<CCustomListBoxEntry*> rows;
        for (int index = 0; index < 3; ++index) {
            rows.push_back(f.AddRow(20));
        }
        f.list->SetSelectionFlags(c.flags);
        for (const SClick& click : c.clicks) {
            f.ClickRow(rows[size_t(click.row)], MWIN_LEFT_CLICK, click.modifiers);
        }
        for (size_t index = 0; index < rows.size(); ++index) {
            EXPECT_EQ(rows[index]->IsSelected(), c.selected[index]) << c.name << " row " << index;
            // No mouse move is sent, so no row is hot and the image state depends on the selection
            // alone: 2 when selected, 1 otherwise.
            EXPECT_EQ(rows[index]->GetImageState(), c.selected[index] ? 2 : 1) << c.name << " row " << index;
        }
        EXPECT_EQ(f.HeardCodes(), c.heard) << c.name;
    }
}

TEST(CustomListBox, ClicksCarryTheRowAndItsModifiers)
{
    SCustomListFixture f;
    CCustomListBoxEntry* row = f.AddRow(20);
    CCustomListBoxEntry* locked = f.AddRow(20);
    locked->SetSelectable(false);
    f.list->SetHoverTracking(true);
    f.ClickRow(row, MWIN_LEFT_DOUBLE_CLICK, 0x8000);
    f.ClickRow(row, MWIN_RIGHT_CLICK);
    // This has to be an assertion that stops the test, since the next lines index the first record
    // and would read past an empty vector.
    ASSERT_EQ(f.HeardCodes(), (std::vector<uint32_t>{0x8401, 0x8402}));
    // The low word names the clicked row, not the list, so the screen can tell rows apart without
    // asking the list.
    EXPECT_EQ(s_CustomListHeard[0].low, row->GetId());
    EXPECT_EQ(s_CustomListHeard[0].param, 0x8000u);

    // A row that cannot be selected is neither hot nor selected, but its
    // clicks still reach the screen.
    s_CustomListHeard.clear();
    f.ClickRow(locked, MWIN_MOUSE_MOVE);
    f.ClickRow(locked, MWIN_LEFT_CLICK);
    EXPECT_FALSE(locked->IsHot());
    EXPECT_FALSE(locked->IsSelected());
    // The move over the locked row sends no hover notice, and the click sends 0x8400 without the
    // selection notice before it.
    EXPECT_EQ(f.HeardCodes(), std::vector<uint32_t>{0x8400});

    s_CustomListHeard.clear();
    f.ClickRow(row, MWIN_MOUSE_MOVE);
    EXPECT_TRUE(row->IsHot());
    EXPECT_EQ(row->GetImageState(), 3);
    ASSERT_EQ(f.HeardCodes(), std::vector<uint32_t>{0x8406});
    // A hover notice carries the row's entry ID, where a click notice carries the modifiers.
    EXPECT_EQ(s_CustomListHeard[0].param, uintptr_t(row->GetEntryId()));

    // Hovering takes the focus; a selected row keeps its look when the
    // pointer and the focus move on to another row.
    CCustomListBoxEntry* other = f.AddRow(20);
    f.ClickRow(row, MWIN_LEFT_CLICK);
    // The selected row falls back from hot, state 3, to selected, state 2, and not to normal.
    f.ClickRow(other, MWIN_MOUSE_MOVE);
    EXPECT_EQ(MWin::GetKeyboardFocus(), other);
    EXPECT_TRUE(row->IsSelected());
    EXPECT_EQ(row->GetImageState(), 2);
    EXPECT_EQ(other->GetImageState(), 3);
}

// Rows are no tree children, yet a search by name from the top of the tree
// (as a script or a tool finds a control to click) reaches their windows:
// a shown one before a hidden control of an earlier row or a window of a
// row scrolled out of view, which are taken only when nothing shown has it.
TEST(CustomListBox, ANameSearchFromAboveFindsTheRowsWindowsShownFirst)
{
    // Only two rows of 20 pixels fit in 40, so rows 0 and 1 are shown while rows 2 and 3 start out
    // of view.
    SCustomListFixture f(100, 40);
    std::vector<MWin*> buttons;
    for (int index = 0; index < 4; ++index) {
        CCustomListBoxEntry* row = f.AddRow(20);
        auto* button = new MWin(row);
        button->SetName("Row_Button");
        button->SetSize(10, 10);
        buttons.push_back(button);
    }
    auto* only = new MWin(f.list->GetEntry(3));
    only->SetName("Last_Only");
    f.list->RefreshLayout(true);
    ASSERT_EQ(f.list->GetVisibleCount(), 2u);

    EXPECT_EQ(f.anchor.FindDescendantByName("Row_Button"), buttons[0]);
    buttons[0]->Hide();
    EXPECT_EQ(f.anchor.FindDescendantByName("Row_Button"), buttons[1]);
    // Out of view only: still found.
    EXPECT_EQ(f.anchor.FindDescendantByName("Last_Only"), only);
    // Now no shown window has the name, so the search falls back to the first match in row order:
    // the hidden button of row 0, not the one in row 2, which is merely out of view.
    buttons[1]->Hide();
    EXPECT_EQ(f.anchor.FindDescendantByName("Row_Button"), buttons[0]);
    // Rows 2 and 3 come into view, so the button of row 2 counts as shown and wins over the hidden
    // ones.
    f.list->ScrollBy(2);
    EXPECT_EQ(f.anchor.FindDescendantByName("Row_Button"), buttons[2]);
    EXPECT_EQ(f.anchor.FindDescendantByName("Nothing"), nullptr);
}

TEST(CustomListBox, FilterShowsKeyedRows)
{
    SCustomListFixture f(100, 100);
    std::vector<CCustomListBoxEntry*> rows;
    for (uint32_t key : {1u, 2u, 1u, 0u}) {
        rows.push_back(f.AddRow(20, 80, key));
    }
    const uint32_t before = f.list->GetMaxScrollIndex();
    EXPECT_EQ(f.list->SetFilter(0, false), before);   // no filter, key 0: nothing
    EXPECT_FALSE(f.list->IsFiltered());
    // False leaves unkeyed rows out, so only rows 0 and 2 remain, and row 2 closes up to 20
    // pixels, directly below row 0.
    f.list->SetFilter(1, false);
    EXPECT_EQ(f.list->GetShownEntryCount(), 2u);
    EXPECT_TRUE(rows[1]->IsHidden(false));
    EXPECT_EQ(rows[2]->GetY(), 20);
    f.list->ScrollBy(0);
    // The key is unchanged, so the call returns early even though the second argument differs; had
    // it been applied, the unkeyed row would make the count 3.
    f.list->SetFilter(1, true);   // the same single key again: nothing
    EXPECT_EQ(f.list->GetShownEntryCount(), 2u);
    f.list->AddFilterValue(2, true);
    EXPECT_EQ(f.list->GetShownEntryCount(), 4u);   // unkeyed rows come along
    // Key 0 counts every row, whatever its key. For another key the unkeyed row is not counted, so
    // key 3 gives 0.
    EXPECT_EQ(f.list->CountEntriesWithFilterKey(0), 4u);
    EXPECT_EQ(f.list->CountEntriesWithFilterKey(3), 0u);

    // A row inserted in the middle while filtered joins the shown rows last.
    auto* inserted = new CCustomListBoxEntry(f.list);
    inserted->SetSize(80, 20);
    f.list->InsertEntry(inserted, 1, 2, true);
    EXPECT_EQ(f.list->GetEntry(1), inserted);
    EXPECT_EQ(f.list->GetShownEntry(f.list->GetShownEntryCount() - 1), inserted);
    f.list->ClearFilter();
    EXPECT_EQ(f.list->GetShownEntryCount(), 5u);
}

TEST(CustomListBox, SortOrdersTheRows)
{
    SCustomListFixture f(100, 100);
    for (int index = 0; index < 1000; ++index) {
        // 7919 shares no factor with 1000, so the IDs are 0 to 999 in scrambled order, each used
        // once: row 1 gets 919 and row 2 gets 838.
        f.AddRow(20)->SetEntryId((index * 7919) % 1000);
    }
    const auto byId = [](CCustomListBoxEntry* a, CCustomListBoxEntry* b) {
        return a->GetEntryId() - b->GetEntryId();
    };
    // Direction 1 sorts ascending and 0 descending. The visibility checks below show that sorting
    // also lays the rows out again, with the five lowest IDs in view.
    EXPECT_EQ(f.list->SortEntries(byId, 1), 0);
    for (uint32_t index = 0; index < 1000; ++index) {
        ASSERT_EQ(f.list->GetEntry(index)->GetEntryId(), int32_t(index));
    }
    EXPECT_FALSE(f.list->GetEntry(0)->IsHidden(false));
    EXPECT_TRUE(f.list->GetEntry(5)->IsHidden(false));
    f.list->SortEntries(byId, 0);
    EXPECT_EQ(f.list->GetEntry(0)->GetEntryId(), 999);
    // A null comparison function is accepted and gives the same result as a successful sort.
    EXPECT_EQ(f.list->SortEntries(nullptr, 1), 0);
}

TEST(CustomListBox, RemovingRowsLetsThemGo)
{
    SCustomListFixture f;
    CCustomListBoxEntry* a = f.AddRow(20);
    CCustomListBoxEntry* b = f.AddRow(20);
    f.AddRow(20);
    MWin::SetKeyboardFocus(b);
    ASSERT_EQ(MWin::GetKeyboardFocus(), b);
    f.list->SetSelectedEntry(b, false, true);
    // Removal must drop the focus and the selection at once, or both would point to a window about
    // to be freed. The row itself is only queued, so b may still be used in the checks below.
    f.list->RemoveEntry(b);
    EXPECT_EQ(MWin::GetKeyboardFocus(), nullptr);
    EXPECT_EQ(f.list->GetSelectedEntry(), nullptr);
    EXPECT_EQ(f.list->GetEntryCount(), 2u);
    EXPECT_TRUE(CMWinDeletionList::Get().IsPending(b));
    // Two rows are left, so index 2 is one past the end. Adding null changes nothing and returns
    // the current count.
    EXPECT_EQ(f.list->RemoveEntryAt(2), E_FAIL);
    EXPECT_EQ(f.list->IndexOfEntry(nullptr), -1);
    EXPECT_EQ(f.list->AddEntry(nullptr, 0, true), 2u);
    f.list->RemoveAllEntries();
    EXPECT_EQ(f.list->GetEntryCount(), 0u);
    EXPECT_TRUE(CMWinDeletionList::Get().IsPending(a));
    // This frees the queued rows; a and b must not be used after it.
    RunDeferredDeletion(1);
    EXPECT_EQ(CMWinDeletionList::Get().GetPendingCount(), 0u);
}

TEST(CustomListBox, LayoutsMakeListsAndEntryRecordsSizeTheirRows)
{
    MWin screen;
    screen.SetSize(800, 600);
    struct SCase { int32_t type; const char* tag; bool grid; };
    for (const SCase c : {SCase{LAYOUT_TYPE_CUSTOM_LIST_BOX, "CustomListBox", false},
                          SCase{LAYOUT_TYPE_LIST_GRID, "ListGrid", true}}) {
        SCOPED_TRACE(c.tag);
        SLayoutRecord record;
        record.SetType(c.type, c.tag);
        record.name = c.tag;
        record.width = 200;
        record.height = 100;
        CCustomListBox* list = dynamic_cast<CCustomListBox*>(CreateControlFromLayout(&screen, nullptr, record, 0));
        ASSERT_NE(list, nullptr);
        // The grid derives from the list box, so the first cast succeeds for both types and only
        // this one tells them apart.
        EXPECT_EQ(dynamic_cast<CCustomListGrid*>(list) != nullptr, c.grid);
        EXPECT_EQ(list->GetControlType(), uint32_t(c.type));
        SLayoutRecord entry;
        entry.SetType(LAYOUT_TYPE_LIST_BOX_ENTRY, "CustomListBoxEntry");
        entry.left = 3;
        entry.top = 4;
        entry.width = 180;
        entry.height = 24;
        entry.child = 1;
        // An entry record makes no control. It returns null and instead hands its size and
        // position to the list as row size and start offset. With rows of 24 pixels, four fit in
        // 100.
        EXPECT_EQ(CreateControlFromLayout(list, nullptr, entry, 1), nullptr);
        EXPECT_EQ(list->GetChildCount(), 0u);
        EXPECT_EQ(list->GetRowWidth(), 180);
        EXPECT_EQ(list->GetRowHeight(), 24);
        EXPECT_EQ(list->GetStartOffsetX(), 3);
        EXPECT_EQ(list->GetStartOffsetY(), 4);
        EXPECT_EQ(list->GetRowsPerPage(), 4);
    }
    screen.DeleteAllChildren();
}

TEST(CustomListBox, TheScrollBarFollowsAndLeads)
{
    SCustomListFixture f(100, 100);
    auto* bar = new ScrollBar(f.screen, NextControlId());
    bar->SetFlags(ScrollBar::FLAG_ARROWS_STEP);
    bar->SetPosition(150, 40);
    bar->SetSize(16, 100);
    f.list->SetScrollBar(bar);
    // Attaching the bar replaces the ID it was made with, so the list can recognise messages from
    // it.
    EXPECT_EQ(bar->GetId(), CCustomListBox::SCROLL_BAR_ID);
    f.AddRow(20);
    EXPECT_TRUE(bar->IsHidden(false));   // one row: nothing to scroll
    for (int index = 1; index < 10; ++index) {
        f.AddRow(20);
    }
    EXPECT_FALSE(bar->IsHidden(false));
    // Ten rows with five to a page leave scroll indexes 0 to 5, and the slider pages by the five
    // visible rows.
    EXPECT_EQ(bar->GetMaximum(), 5);
    EXPECT_EQ(bar->GetSlider()->GetPageAmount(), 5);

    // The second arrow steps the bar; the list follows and tells the screen.
    s_CustomListHeard.clear();
    bar->CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, ScrollBar::SECOND_ARROW_ID), 0, 0);
    EXPECT_EQ(f.list->GetScrollIndex(), 1u);
    EXPECT_EQ(f.list->GetEntry(0)->IsHidden(false), true);
    ASSERT_FALSE(s_CustomListHeard.empty());
    // Only the last notice is checked, so others may come before it.
    EXPECT_EQ(s_CustomListHeard.back().code, CCustomListBox::MSG_SCROLLED);
    EXPECT_EQ(s_CustomListHeard.back().low, f.list->GetId());

    // Scrolling by code moves the bar along.
    f.list->ScrollBy(3);
    EXPECT_EQ(bar->GetValue(), 4);
}

TEST(CustomListBox, RowsComeFromARowLayout)
{
    CLayoutTestFolder folder;
    const std::string object = "OBJECT\nOBJID ";
    // The label names Back as its parent, so the row ends up with one direct child, not two.
    const std::string layout = object + "Back\nTAG Frame\nEXPANDEDW 90\nEXPANDEDH 24\n!OBJECT\n" + object +
                               "Label\nPARENTID Back\nTAG StaticText\nX 4\nY 2\nEXPANDEDW 80\nEXPANDEDH 20\n!OBJECT\n";
    folder.WritePack("ListRowWnd.zudedo", layout);
    ScanLayoutFolder(folder.Path().c_str(), 0);
    {
        SCustomListFixture f(100, 100);
        auto* row = new CCustomListBoxEntry(f.list);
        EXPECT_EQ(row->LoadRowLayout("ListRowWnd"), S_OK);
        ASSERT_EQ(row->GetChildCount(), 1u);
        EXPECT_EQ(row->GetChildAt(0)->GetName(), "Back");
        row->SetSize(90, 24);
        f.list->AddEntry(row, 0, true);
        // A row with a layout shows as a screen does once its controls are made.
        EXPECT_FALSE(row->IsHidden(false));
        EXPECT_EQ(f.list->GetRowHeight(), 24);

        auto* missing = new CCustomListBoxEntry(f.list);
        EXPECT_EQ(missing->LoadRowLayout("NoSuchRowWnd"), E_FAIL);
        // A failed load leaves the row with its creator, and since it was never added the list
        // does not count it.
        delete missing;
        EXPECT_EQ(f.list->GetEntryCount(), 1u);
    }
    ClearLayoutCache();
    ClearLayoutFileIndex();
}

TEST(CustomListBox, ADraggedRowLeavesAndComesBackWhole)
{
    SCustomListFixture f;
    f.AddRow(20);
    CCustomListBoxEntry* dragged = f.AddRow(20);
    f.AddRow(20);
    // The list owns its rows, yet a row popped out for a drag is not closed.
    dragged->PopOutToRoot();
    EXPECT_EQ(f.list->GetEntryCount(), 2u);
    EXPECT_EQ(dragged->GetParent(), &f.anchor);
    EXPECT_FALSE(CMWinDeletionList::Get().IsPending(dragged));
    dragged->ReturnToOwner(false);
    EXPECT_EQ(f.list->IndexOfEntry(dragged), 1);
    EXPECT_EQ(dragged->GetParent(), f.list);
    EXPECT_EQ(f.anchor.IndexOfChild(dragged), -1);

    // A row deleted by hand leaves its list first.
    delete dragged;
    EXPECT_EQ(f.list->GetEntryCount(), 2u);
    // The dragged row was the second one added, so its ID was 101.
    EXPECT_EQ(f.list->FindEntryById(101), nullptr);
}

TEST(CustomListBox, ARowDraggedOutSurvivesItsListsDeletion)
{
    // The screen closes mid-drag: the row must not go home to a freed list.
    for (const bool owned : {true, false}) {
        SCOPED_TRACE(owned ? "owned rows" : "rows owned elsewhere");
        SCustomListFixture f;
        f.list->SetOwnsEntries(owned);
        CCustomListBoxEntry* kept = f.AddRow(20);
        CCustomListBoxEntry* dragged = f.AddRow(20);
        dragged->PopOutToRoot();
        // Deleting the list must clear the owner pointer of the row that is out on the drag, so
        // that the later return finds no list and just detaches the row from the root.
        delete f.list;
        f.list = nullptr;
        EXPECT_EQ(dragged->GetOwnerList(), nullptr);
        dragged->ReturnToOwner(false);
        EXPECT_EQ(dragged->GetParent(), nullptr);
        EXPECT_EQ(f.anchor.IndexOfChild(dragged), -1);
        // An owned row has no one left to delete it but itself.
        EXPECT_EQ(CMWinDeletionList::Get().IsPending(dragged), owned);
        // Unowned rows outlive the list, so both are deleted here. When the list owns its rows,
        // kept went with it and must not be touched.
        if (!owned) {
            EXPECT_EQ(kept->GetOwnerList(), nullptr);
            delete kept;
            delete dragged;
        }
    }
}
