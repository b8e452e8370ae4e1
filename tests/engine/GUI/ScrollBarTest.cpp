/*
 * Drives a scroll bar made of two arrow buttons and a slider, checking where it places them, how
 * input becomes value changes and how a layout record produces one. The fixture puts the bar under
 * an owner whose callback appends to a file-level list. A test sends a message straight to the
 * bar, then compares the bar's value with what the owner heard. The fixture starts the value at 5
 * in a range of 0 to 10, and its destructor resets the GUI state, so one test does not lean on
 * another.
 */
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/ScrollBar.h"
#include "engine/GUI/Slider.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct SBarReport
{
    uint32_t code;
    uint16_t id;
    uintptr_t param;
    uintptr_t data;
};

std::vector<SBarReport> s_BarReports;

intptr_t BarOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    // A message carries the sender's control id in its low 16 bits beside the code, so both are
    // unpacked here for separate checks.
    s_BarReports.push_back({GetMWinCode(message), uint16_t(message & 0xFFFFu), param, data});
    return 1;
}

struct SBarFixture
{
    SBarFixture(uint16_t width, uint16_t height, uint32_t flags) : bar(&owner, NextControlId())
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&BarOwnerCallback);
        bar.SetFlags(flags);
        bar.SetSize(width, height);
        bar.SetRange(10, 0);
        // The slider has to be self-applying for keys to move the value; otherwise it would only
        // report them.
        bar.GetSlider()->SetFlags(Slider::FLAG_SELF_APPLYING);
        bar.SetScrollBarValue(5);
        // This comes last so that anything reported during set-up is not counted by a test that
        // expects exactly one report.
        s_BarReports.clear();
    }
    ~SBarFixture() { ResetGuiState(); }

    intptr_t Send(uint32_t message, uintptr_t param = 0, uintptr_t data = 0)
    {
        return bar.CallMessageCallback(message, param, data);
    }

    // The bar is constructed with the owner's address, so the owner must be declared first; it is
    // then also destroyed last.
    MWin owner;
    ScrollBar bar;
};

struct SPlace
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

void ExpectPlace(const MWin* window, const SPlace& place)
{
    EXPECT_EQ(window->GetX(), place.x);
    EXPECT_EQ(window->GetY(), place.y);
    EXPECT_EQ(window->GetWidth(), place.width);
    EXPECT_EQ(window->GetHeight(), place.height);
}
} // namespace

TEST(ScrollBar, LaysOutAlongItsLongSide)
{
    struct SCase { const char* name; uint16_t width; uint16_t height; bool horizontal;
                   SPlace first; SPlace second; SPlace slider; };
    // Each arrow takes 10 pixels of the long side and the full short side, and the slider gets the
    // rest: 200 - 2 * 10 = 180, starting at 10. Equal sides count as vertical.
    const SCase cases[] = {
        {"16 x 200 vertical",   16, 200, false, {0, 0, 16, 10},  {0, 190, 16, 10},  {0, 10, 16, 180}},
        {"200 x 16 horizontal", 200, 16, true,  {0, 0, 10, 16},  {190, 0, 10, 16},  {10, 0, 180, 16}},
        {"square is vertical",  40, 40,  false, {0, 0, 40, 10},  {0, 30, 40, 10},   {0, 10, 40, 20}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SBarFixture f(c.width, c.height, 0);
        EXPECT_EQ(f.bar.IsHorizontal(), c.horizontal);
        EXPECT_NE(f.bar.GetFlags() & (c.horizontal ? ScrollBar::FLAG_HORIZONTAL : ScrollBar::FLAG_VERTICAL), 0u);
        ExpectPlace(f.bar.GetFirstArrow(), c.first);
        ExpectPlace(f.bar.GetSecondArrow(), c.second);
        ExpectPlace(f.bar.GetSlider(), c.slider);
        EXPECT_EQ(f.bar.GetSlider()->IsHorizontal(), c.horizontal);
    }
    // A new arrow size holds from the next layout on.
    SBarFixture f(16, 200, 0);
    f.bar.SetArrowSize(16);
    ExpectPlace(f.bar.GetSlider(), {0, 10, 16, 180});
    // Setting the size it already has still runs the layout, which now leaves 200 - 2 * 16 = 168
    // for the slider.
    f.bar.SetSize(16, 200);
    ExpectPlace(f.bar.GetSlider(), {0, 16, 16, 168});
    // Shorter than its arrows: the slider keeps a pixel.
    f.bar.SetSize(16, 20);
    // Two arrows of 16 in a length of 20 would leave -12, so the slider's length is held at 1.
    EXPECT_EQ(f.bar.GetSlider()->GetHeight(), 1);
}

TEST(ScrollBar, DeletingTheBarDeletesItsArrowsAndSlider)
{
    MWin owner;
    ScrollBar* bar = new ScrollBar(&owner, NextControlId());
    // The handles are taken while the parts exist; after the delete they must answer null instead
    // of a stale pointer.
    const CMWinHandle parts[] = {CMWinHandle(bar->GetFirstArrow()), CMWinHandle(bar->GetSecondArrow()),
                                 CMWinHandle(bar->GetSlider())};
    delete bar;
    for (const CMWinHandle& part : parts) {
        EXPECT_EQ(part.Get(), nullptr);
    }
    EXPECT_EQ(owner.GetChildCount(), 0u);
}

TEST(ScrollBar, ArrowClicksStepAndReportWithTheBarsId)
{
    struct SCase { const char* name; uint16_t width; uint16_t height; uint32_t flags; uint16_t arrow;
                   uint32_t subCode; int32_t value; bool reported; };
    // From 5, one step gives 6 or 4. Without FLAG_ARROWS_STEP the report still goes out but
    // carries the unchanged 5, leaving the change to the listener. FLAG_IGNORE_INPUT wins over the
    // step flag and silences the report as well.
    const SCase cases[] = {
        {"vertical second arrow steps",   16, 200, ScrollBar::FLAG_ARROWS_STEP, ScrollBar::SECOND_ARROW_ID,
         Slider::SUB_KEY_DOWN, 6, true},
        {"vertical first arrow steps",    16, 200, ScrollBar::FLAG_ARROWS_STEP, ScrollBar::FIRST_ARROW_ID,
         Slider::SUB_KEY_UP, 4, true},
        {"horizontal second arrow",       200, 16, ScrollBar::FLAG_ARROWS_STEP, ScrollBar::SECOND_ARROW_ID,
         Slider::SUB_KEY_RIGHT, 6, true},
        {"without the flag only reports", 16, 200, 0, ScrollBar::SECOND_ARROW_ID, Slider::SUB_KEY_DOWN, 5, true},
        {"input ignored",                 16, 200, ScrollBar::FLAG_IGNORE_INPUT | ScrollBar::FLAG_ARROWS_STEP,
         ScrollBar::SECOND_ARROW_ID, 0, 5, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SBarFixture f(c.width, c.height, c.flags);
        // The message names the arrow's id, while the report checked below must name the bar's.
        // The answer is 1 even when input is ignored.
        EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_BUTTON_CLICKED, c.arrow)), 1);
        EXPECT_EQ(f.bar.GetValue(), c.value);
        // An assert rather than an expect, because the checks below index the first report.
        ASSERT_EQ(s_BarReports.size(), c.reported ? 1u : 0u);
        if (c.reported) {
            EXPECT_EQ(s_BarReports[0].code, MWIN_VALUE_CHANGED);
            EXPECT_EQ(s_BarReports[0].id, f.bar.GetId());
            EXPECT_EQ(s_BarReports[0].param, c.subCode);
            EXPECT_EQ(s_BarReports[0].data, uintptr_t(c.value));
        }
    }
}

TEST(ScrollBar, WheelKeysAndRealArrowClicksReachTheSlider)
{
    SBarFixture f(16, 200, ScrollBar::FLAG_ARROWS_STEP);
    // Vertical: a positive delta scrolls towards the start.
    EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_WHEEL, f.bar.GetId()), uintptr_t(240) << 16), 1);
    EXPECT_EQ(f.bar.GetValue(), 3);
    ASSERT_EQ(s_BarReports.size(), 1u);
    EXPECT_EQ(s_BarReports[0].id, f.bar.GetId());
    EXPECT_EQ(s_BarReports[0].param, Slider::SUB_DRAGGED);

    EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_CHAR, f.bar.GetId()), 268), 1);   // Down
    EXPECT_EQ(f.bar.GetValue(), 4);
    // A key the slider has no use for is answered with 0, so it stays free for someone else.
    EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_CHAR, f.bar.GetId()), 'x'), 0);

    // The arrow button's own click goes to the bar, its owner.
    PushButton* arrow = f.bar.GetSecondArrow();
    EXPECT_EQ(arrow->CallMessageCallback(MakeMWinMessage(MWIN_LEFT_CLICK, arrow->GetId()), 0, 0), 1);
    EXPECT_EQ(f.bar.GetValue(), 5);

    f.bar.SetFlags(ScrollBar::FLAG_IGNORE_INPUT);
    // Ignored input still counts as handled: the answer is 1 although the value stays at 5.
    EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_WHEEL, f.bar.GetId()), uintptr_t(120) << 16), 1);
    EXPECT_EQ(f.bar.GetValue(), 5);
    // Codes outside the bar's range are not its own.
    EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_MOUSE_MOVE, f.bar.GetId())), 0);

    f.bar.SetDisabled(true, false);
    EXPECT_TRUE(f.bar.GetSlider()->IsDisabled());
    EXPECT_TRUE(f.bar.GetFirstArrow()->IsDisabled());
    // A press on the disabled bar is swallowed, not passed through.
    EXPECT_EQ(f.Send(MakeMWinMessage(MWIN_LEFT_DOWN, f.bar.GetId())), 1);
}

TEST(ScrollBar, LayoutBarsUnderListsAndTextsAreLinkedToThem)
{
    struct SCase { const char* name; int32_t ownerType; bool linked; };
    const SCase cases[] = {
        {"list box",        LAYOUT_TYPE_LIST_BOX,        true},
        {"formatted text",  LAYOUT_TYPE_FORMATTED_TEXT,  true},
        {"custom list",     LAYOUT_TYPE_CUSTOM_LIST_BOX, true},
        {"list grid",       LAYOUT_TYPE_LIST_GRID,       true},
        // On a screen its reports are slider changes for the screen.
        {"plain frame",     LAYOUT_TYPE_FRAME,           false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        MWin owner;
        owner.SetSize(400, 300);
        // The type must be set before the bar is created, since the creation decides by it whether
        // to link the bar to its owner.
        owner.SetControlType(uint32_t(c.ownerType));
        SLayoutRecord record;
        record.SetType(LAYOUT_TYPE_SCROLL_BAR, "Scrollbar");
        record.name = "Bar";
        record.width = 16;
        record.height = 200;
        record.maximum = 30;
        MWin* made = CreateControlFromLayout(&owner, nullptr, record, 0);
        ScrollBar* bar = dynamic_cast<ScrollBar*>(made);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetLinkedWindow(), c.linked ? &owner : nullptr);
        EXPECT_EQ(bar->GetMaximum(), 30);
        // The bar was created on the heap as a child of the owner, so this deletes it and the
        // pointer is dead from here on.
        owner.DeleteAllChildren();
    }
}
