/*
 * Drives a list box through its public calls and window messages, and checks the order of its
 * items, selection, scrolling, line heights and creation from layouts. Most tests use a fixture
 * with an owner window, a pool and a list of five lines; the owner's callback appends what it
 * hears to a file-wide vector, which each new fixture clears. Mouse and key helpers send packed
 * messages straight to the list, so no real input is needed. Tables of cases build a new fixture
 * per case, so no selection or message carries over.
 */
#include "engine/GUI/ListBox.h"

#include "engine/Core/MemManager.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/GuiKeyCodes.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ScrollBar.h"
#include "tests/engine/GUI/FakeFontObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SListBoxHeard
{
    uint32_t code;
    int32_t value;
};

// File-wide because the callback is a plain function with no fixture to write to.
std::vector<SListBoxHeard> s_ListBoxHeard;

intptr_t ListBoxOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t /*data*/)
{
    // The parameter goes through intptr_t before it is narrowed, so a negative value sent as
    // unsigned comes back with its sign.
    s_ListBoxHeard.push_back({GetMWinCode(message), int32_t(intptr_t(param))});
    return 1;
}

struct SListBoxFixture
{
    // The list takes the addresses of owner and pool, so both are declared before it: they are
    // constructed first and destroyed after it.
    SListBoxFixture() : pool("ListBoxTest"), list(&owner, &pool, NextControlId())
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&ListBoxOwnerCallback);
        list.SetPosition(10, 20);
        list.SetSize(100, 70);   // 5 lines of 14
        s_ListBoxHeard.clear();
    }
    ~SListBoxFixture() { ResetGuiState(); }

    void Add(std::initializer_list<const char*> texts)
    {
        // Values go on from the current count, so a second call doesn't repeat them: three items
        // and then four more get 0 to 2 and 3 to 6, each value equal to its index.
        int32_t value = int32_t(list.GetItemCount());
        for (const char* text : texts) {
            list.AddItem(text, value++, ListBox::PLACE_END, 0, 0);
        }
    }
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        // Walks the item chain itself rather than the shown lines, so the result doesn't depend on
        // the scroll position.
        for (const SListBoxItem* item = list.GetFirstItem(); item != nullptr; item = item->next) {
            texts.emplace_back(list.GetItemText(item, 0));
        }
        return texts;
    }
    // A mouse message at a point of the list (local pixels).
    intptr_t Mouse(uint32_t code, int32_t y, uint32_t modifiers = 0)
    {
        return list.CallMessageCallback(MakeMWinMessage(code, list.GetId()), modifiers, PackGuiPoint(5, y));
    }
    intptr_t Key(uint32_t key)
    {
        // The key travels in the parameter that carries the modifiers for a mouse message.
        return list.CallMessageCallback(MakeMWinMessage(MWIN_CHAR, list.GetId()), key, 0);
    }
    std::vector<uint32_t> HeardCodes() const
    {
        std::vector<uint32_t> codes;
        for (const SListBoxHeard& heard : s_ListBoxHeard) {
            codes.push_back(heard.code);
        }
        return codes;
    }

    MWin owner;
    MemManager pool;
    ListBox list;
};
} // namespace

TEST(ListBox, PlacementPutsItemsWhereAsked)
{
    // The field placed is the index AddItem must return at that moment; later insertions may still
    // move the item.
    struct SAdd { const char* text; uint32_t placement; int32_t position; int32_t placed; };
    struct SCase { const char* name; std::vector<SAdd> adds; std::vector<std::string> order; };
    const SCase cases[] = {
        {"end",
         {{"a", ListBox::PLACE_END, 0, 0}, {"b", ListBox::PLACE_END, 0, 1}, {"c", ListBox::PLACE_END, 0, 2}},
         {"a", "b", "c"}},
        {"front", {{"a", ListBox::PLACE_FRONT, 0, 0}, {"b", ListBox::PLACE_FRONT, 0, 0}}, {"b", "a"}},
        // Added in order, sorted items stay in order; the comparison ignores case.
        {"sorted",
         {{"banana", ListBox::PLACE_SORTED, 0, 0}, {"Apple", ListBox::PLACE_SORTED, 0, 0},
          {"cherry", ListBox::PLACE_SORTED, 0, 2}, {"apricot", ListBox::PLACE_SORTED, 0, 1}},
         {"Apple", "apricot", "banana", "cherry"}},
        {"after a position",
         {{"a", ListBox::PLACE_END, 0, 0}, {"c", ListBox::PLACE_END, 0, 1}, {"b", ListBox::PLACE_AFTER, 0, 1},
          {"z", ListBox::PLACE_AFTER, 99, 3}},
         {"a", "b", "c", "z"}},
    };
    for (const SCase& c : cases) {
        SListBoxFixture f;
        for (const SAdd& add : c.adds) {
            // In the sorted case banana goes to 0, Apple takes 0 and pushes it to 1, cherry goes
            // to 2, and apricot lands at 1 between Apple and banana. In the last case position 99
            // is past the end, so z is appended at 3.
            EXPECT_EQ(f.list.AddItem(add.text, 0, add.placement, 0, add.position), add.placed)
                << c.name << " " << add.text;
        }
        EXPECT_EQ(f.Texts(), c.order) << c.name;
        EXPECT_EQ(f.list.GetItemCount(), c.adds.size()) << c.name;
    }
}

TEST(ListBox, ColumnsComeFromACountedList)
{
    SListBoxFixture f;
    // The columns are set up before the first item, because the count is fixed once the list holds
    // one.
    f.list.SetColumnCount(3);
    f.list.SetColumnKind(1, ListBox::COLUMN_DATA);
    const char data[6] = {1, 2, 3, 4, 5, 6};
    // Only two entries for three columns: the third is empty, never the
    // bytes that follow the second.
    const char* columns[2] = {"name", data};
    ASSERT_EQ(f.list.AddItemColumns(columns, 2, 7, ListBox::PLACE_END, 0, 0), 0);
    const SListBoxItem* item = f.list.GetFirstItem();
    EXPECT_STREQ(f.list.GetItemText(item, 0), "name");
    ASSERT_NE(f.list.GetItemData(item, 1), nullptr);
    // No sizes are passed here, so the data column takes six bytes from its entry; the array has
    // to be at least that long.
    EXPECT_EQ(f.list.GetItemData(item, 1)[5], 6);
    EXPECT_STREQ(f.list.GetItemText(item, 2), "");
    // Column 0 is a text column, so asking for its data gives null rather than the text bytes.
    EXPECT_EQ(f.list.GetItemData(item, 0), nullptr);

    // A short data entry with its length is never read past it.
    const char shortData[2] = {9, 8};
    const char* shortColumns[2] = {"short", shortData};
    // One size per entry: the text column has 0 and is still read as a string, while the data
    // column has its two bytes.
    const uint32_t sizes[2] = {0, 2};
    ASSERT_EQ(f.list.AddItemColumns(shortColumns, 2, 8, ListBox::PLACE_END, 0, 0, sizes), 1);
    const uint8_t* bytes = f.list.GetItemData(item->next, 1);
    ASSERT_NE(bytes, nullptr);
    // The two given bytes come first and the rest of the six are zero, so a reader of the full
    // width finds defined values.
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 6), (std::vector<uint8_t>{9, 8, 0, 0, 0, 0}));

    // With items in the list the count stays: they were laid out for three.
    struct SCase { bool withItems; uint32_t asked; uint32_t kept; };
    // On an empty list the count is held between 1 and 9: 12 becomes 9, 0 becomes 1 and 4 is taken
    // as it is. With an item present, the request for 5 leaves 3.
    for (const SCase c : {SCase{false, 12, 9}, SCase{false, 0, 1}, SCase{false, 4, 4}, SCase{true, 5, 3}}) {
        SListBoxFixture g;
        g.list.SetColumnCount(3);
        if (c.withItems) {
            g.Add({"a"});
        }
        g.list.SetColumnCount(c.asked);
        EXPECT_EQ(g.list.GetColumnCount(), c.kept) << c.asked;
        if (c.withItems) {
            // The item was added with one text, yet its third column can be read and is empty.
            EXPECT_STREQ(g.list.GetItemText(g.list.GetFirstItem(), 2), "");
        }
    }
}

TEST(ListBox, WithoutAPoolNothingIsAdded)
{
    MWin owner;
    ListBox list(&owner, nullptr, NextControlId());
    // The item's memory comes from the pool, so without one the add must fail and leave both
    // counts at zero.
    EXPECT_EQ(list.AddItem("a", 1, ListBox::PLACE_END, 0, 0), E_FAIL);
    EXPECT_EQ(list.GetItemCount(), 0u);
    EXPECT_EQ(list.GetLineCount(), 0u);
}

TEST(ListBox, ZeroLineHeightIsRefusedAndTheMouseIsSafe)
{
    SListBoxFixture f;
    f.Add({"a", "b", "c"});
    f.list.SetLineHeight(0);
    // The old height of 14 stays, since a line is found by dividing by this value.
    EXPECT_EQ(f.list.GetLineHeight(), 14);
    f.list.SetFlags(ListBox::FLAG_HOVER_SETS_CURRENT);
    // Every use of the line height: hover, click, double and right click.
    for (uint32_t code : {MWIN_MOUSE_MOVE, MWIN_LEFT_CLICK, MWIN_LEFT_DOUBLE_CLICK, MWIN_RIGHT_CLICK}) {
        EXPECT_EQ(f.Mouse(code, 15), 1);
    }
    EXPECT_STREQ(f.list.GetItemText(f.list.GetCurrentItem(), 0), "b");
    EXPECT_EQ(f.list.GetSelectedValue(), 1);
    // Above the first line and far below the last: nothing is hit.
    s_ListBoxHeard.clear();
    f.Mouse(MWIN_RIGHT_CLICK, -30);
    f.Mouse(MWIN_RIGHT_CLICK, 30000);
    EXPECT_TRUE(s_ListBoxHeard.empty());
}

TEST(ListBox, ClicksHoverAndKeysReportToTheOwner)
{
    // The second field is a y position for mouse codes and a key code for MWIN_CHAR; the loop
    // below picks the helper accordingly.
    struct SStep { uint32_t code; int32_t yOrKey; };
    struct SCase
    {
        const char* name;
        uint32_t flags;
        std::vector<SStep> steps;
        std::vector<uint32_t> heard;
        // An expected index of -1 means that nothing is selected.
        int32_t selected;
    };
    const SCase cases[] = {
        {"plain click makes current", 0, {{MWIN_LEFT_CLICK, 16}}, {0x802E}, -1},
        {"click selects", ListBox::FLAG_CLICK_SELECTS, {{MWIN_LEFT_CLICK, 16}}, {0x802F}, 1},
        {"hover tells each change once", ListBox::FLAG_HOVER_SETS_CURRENT,
         {{MWIN_MOUSE_MOVE, 2}, {MWIN_MOUSE_MOVE, 5}, {MWIN_MOUSE_MOVE, 30}}, {0x802E, 0x802E}, -1},
        {"right click", 0, {{MWIN_RIGHT_CLICK, 30}}, {0x8041}, 2},
        {"keys step and Enter selects", 0,
         {{MWIN_CHAR, int32_t(GUI_KEY_DOWN)}, {MWIN_CHAR, int32_t(GUI_KEY_DOWN)}, {MWIN_CHAR, int32_t(GUI_KEY_UP)},
          {MWIN_CHAR, int32_t(GUI_KEY_ENTER)}},
         {0x802E, 0x802E, 0x802E, 0x802F}, 0},
        // A click below the items keeps the selection with the keep flag.
        {"keep selection", ListBox::FLAG_CLICK_SELECTS | ListBox::FLAG_KEEP_SELECTION,
         {{MWIN_LEFT_CLICK, 2}, {MWIN_LEFT_CLICK, 60}, {MWIN_MOUSE_LEAVE, 0}}, {0x802F}, 0},
        {"empty click clears", ListBox::FLAG_CLICK_SELECTS,
         {{MWIN_LEFT_CLICK, 2}, {MWIN_LEFT_CLICK, 60}}, {0x802F}, -1},
        {"toggle in multiple selection", ListBox::FLAG_CLICK_SELECTS | ListBox::FLAG_MULTIPLE_SELECTION |
                                              ListBox::FLAG_TOGGLE,
         {{MWIN_LEFT_CLICK, 2}, {MWIN_LEFT_CLICK, 16}, {MWIN_LEFT_CLICK, 2}}, {0x802F, 0x802F, 0x802F}, 1},
    };
    for (const SCase& c : cases) {
        SListBoxFixture f;
        f.Add({"a", "b", "c"});
        f.list.SetFlags(c.flags);
        for (const SStep& step : c.steps) {
            if (step.code == MWIN_CHAR) {
                f.Key(uint32_t(step.yOrKey));
            } else {
                f.Mouse(step.code, step.yOrKey);
            }
        }
        EXPECT_EQ(f.HeardCodes(), c.heard) << c.name;
        EXPECT_EQ(f.list.GetSelectedIndex(), c.selected) << c.name;
    }
}

TEST(ListBox, ScrollRangeFollowsTheLines)
{
    SListBoxFixture f;
    for (int index = 0; index < 1000; ++index) {
        f.list.AddItem(std::to_string(index).c_str(), index, ListBox::PLACE_END, 0, 0);
    }
    EXPECT_EQ(f.list.GetLinesPerPage(), 5);
    EXPECT_EQ(f.list.GetLineCount(), 1000u);
    // The last full page starts at 1000 - 5 = 995.
    EXPECT_EQ(f.list.GetMaxFirstLine(), 995);
    f.list.SetFirstShown(5000);
    // SetFirstShown limits its argument to the last item, 999, and not to the last full page at
    // 995.
    EXPECT_EQ(f.list.GetFirstShown(), 999);
    f.list.SetFirstShown(10);
    EXPECT_STREQ(f.list.GetItemText(f.list.ItemAtLine(2), 0), "12");
    f.list.RemoveAllItems();
    // Emptying the list also resets the scroll position, which would otherwise point past the end.
    EXPECT_EQ(f.list.GetFirstShown(), 0);
    EXPECT_EQ(f.list.GetMaxFirstLine(), 0);
    EXPECT_EQ(f.list.ItemAtLine(0), nullptr);
}

TEST(ListBox, VariableLinesCoverTheLinesTheirTextNeeds)
{
    CFakeFontDrawManager drawManager;
    // The global pointer refers to an object on this stack frame, so it is cleared at the end of
    // the test before that object goes.
    SetDrawManager(&drawManager);
    // Made at once, and queued as on the graphics thread: then the items
    // are measured again once the font is made.
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "font made later" : "font made at once");
        std::string key;
        // Queueing is on just while the font is added; it is switched off again before the list is
        // built.
        drawManager.SetGraphicsThreadEnabled(queued);
        // Both passes share one draw manager, so each names a different face and the queued pass
        // doesn't ask for the font already made.
        ASSERT_EQ(drawManager.GetFontManager()->AddFont(key, queued ? "Serif" : "Sans", -13, false, false, true,
                                                        true, false),
                  S_OK);
        drawManager.SetGraphicsThreadEnabled(false);
        SListBoxFixture f;
        f.list.SetFontName(key.c_str());
        f.list.SetUniformLines(false);
        f.list.SetLineHeight(16);
        // A word takes 40 of the 50 pixels, and two words with their space would take 90, so each
        // word gets a line of its own.
        f.list.SetSize(50, 160);
        // Ten pixels a character: three words of four wrap into three lines.
        f.list.AddItem("aaaa bbbb cccc", 0, ListBox::PLACE_END, 0, 0);
        f.list.AddItem("next", 1, ListBox::PLACE_END, 0, 0);
        if (queued) {
            // Until the font is made nothing can be measured, and each item counts as one line.
            EXPECT_EQ(f.list.GetLineCount(), 2u);
            drawManager.RunTaskPass();
            // The task pass makes the font; this update is where the list notices it and measures
            // its items again. It needs no parent node for that.
            f.list.UpdateNodeTree(nullptr, true);
        }
        EXPECT_EQ(f.list.GetFirstItem()->heightLines, 3);
        EXPECT_EQ(f.list.GetLineCount(), 4u);
        EXPECT_EQ(f.list.ItemAtLine(2)->value, 0);
        EXPECT_EQ(f.list.ItemAtLine(3)->value, 1);
        EXPECT_EQ(f.list.ItemAtLine(4), nullptr);
    }
    drawManager.Uninitialize();
    SetDrawManager(nullptr);
}

namespace
{
// The tag serves as the record's name too.
SLayoutRecord MakeListBoxRecord(int32_t type, const char* tag, int32_t width, int32_t height)
{
    SLayoutRecord record;
    record.SetType(type, tag);
    record.name = tag;
    record.width = width;
    record.height = height;
    return record;
}
} // namespace

TEST(ListBox, LayoutsMakeListsAndEntryRecordsSetTheirLines)
{
    MWin screen;
    screen.SetSize(800, 600);
    MemManager pool("ListBoxFactory");
    struct SCase { int32_t type; const char* tag; bool uniform; int16_t offsetX; };
    for (const SCase c : {SCase{LAYOUT_TYPE_LIST_BOX, "ListBox", true, 4}, SCase{LAYOUT_TYPE_FORMATTED_LIST_BOX,
                                                                              "FormattedListBox", false, 0}}) {
        SCOPED_TRACE(c.tag);
        MWin* made = CreateControlFromLayout(&screen, &pool, MakeListBoxRecord(c.type, c.tag, 120, 70), 0);
        ListBox* list = dynamic_cast<ListBox*>(made);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetControlType(), uint32_t(c.type));
        EXPECT_EQ(list->HasUniformLines(), c.uniform);
        EXPECT_EQ(list->GetLineHeight(), 14);
        EXPECT_EQ(list->GetLinesPerPage(), 5);
        const uint32_t flags = ListBox::FLAG_CLICK_SELECTS | ListBox::FLAG_KEEP_SELECTION |
                               ListBox::FLAG_HOVER_SETS_CURRENT;
        // The mask checks that these three flags are set and leaves the others open.
        EXPECT_EQ(list->GetFlags() & flags, flags);
        if (!c.uniform) {
            EXPECT_EQ(list->GetTextOffsetX(), 0);
        }
        // The entry record makes no window: it gives the line height and the
        // highlight painter.
        EXPECT_EQ(CreateControlFromLayout(list, &pool, MakeListBoxRecord(LAYOUT_TYPE_LIST_BOX_ENTRY, "ListBoxEntry",
                                                                         120, 10),
                                          1),
                  nullptr);
        EXPECT_EQ(list->GetLineHeight(), 10);
        // The height of 70 now holds 70 / 10 = 7 lines in place of 70 / 14 = 5.
        EXPECT_EQ(list->GetLinesPerPage(), 7);
        EXPECT_NE(list->GetEntryPainter(), nullptr);
        // A successful add also shows that the factory passed the pool on, since a list without
        // one returns E_FAIL.
        EXPECT_EQ(list->AddItem("item", 3, ListBox::PLACE_END, 0, 0), 0);
    }
    // The pool is declared after the screen and so destroyed before it; the lists with items from
    // that pool have to go while it still exists.
    screen.DeleteAllChildren();
}

TEST(ListBox, TheScrollBarShowsOnlyWhenLinesOverflow)
{
    SListBoxFixture f;
    // The bar is made as a child of the list, and DeleteAllChildren at the end of the test deletes
    // it.
    auto* bar = new ScrollBar(&f.list, NextControlId());
    bar->SetFlags(ScrollBar::FLAG_ARROWS_STEP);
    // 84 + 16 is the list's width of 100, so the bar lies along its right edge.
    bar->SetPosition(84, 0);
    bar->SetSize(16, 70);
    f.list.SetScrollBar(bar);
    f.list.SetAutoHideArrows(true);
    f.Add({"a", "b", "c"});
    // Three lines fit into the five of a page, so there is nothing to scroll.
    EXPECT_TRUE(bar->IsHidden(false));
    f.Add({"d", "e", "f", "g"});
    EXPECT_FALSE(bar->IsHidden(false));
    // Seven lines less the five of a page leave 2 as the furthest position.
    EXPECT_EQ(bar->GetMaximum(), 2);
    // At position 0 there is nothing above, so auto-hide removes the first arrow; it returns after
    // the first step down.
    EXPECT_TRUE(bar->GetFirstArrow()->IsHidden(false));
    // Sends the bar the message of a click on its second arrow, and the list must follow by one
    // line.
    bar->CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, ScrollBar::SECOND_ARROW_ID), 0, 0);
    EXPECT_EQ(f.list.GetFirstShown(), 1);
    EXPECT_FALSE(bar->GetFirstArrow()->IsHidden(false));
    bar->CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, ScrollBar::SECOND_ARROW_ID), 0, 0);
    EXPECT_EQ(f.list.GetFirstShown(), 2);
    // Position 2 is the maximum, so the second arrow hides in turn.
    EXPECT_TRUE(bar->GetSecondArrow()->IsHidden(false));
    // A click lands on the item of the line under it, scrolled.
    f.list.SetFlags(ListBox::FLAG_CLICK_SELECTS);
    f.Mouse(MWIN_LEFT_CLICK, 2);
    EXPECT_EQ(f.list.GetSelectedValue(), 2);
    f.list.DeleteAllChildren();
}
