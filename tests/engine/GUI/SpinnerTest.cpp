/*
 * Checks how a spinner steps through a list of texts or a range of numbers, and what its owner is
 * told about it. The stepping tests build a fixture that wires two buttons and a display to a
 * spinner under an owner window. The owner's callback appends change messages to one shared
 * vector, which the tests compare with the steps they made. Clicks and wheel turns are simulated
 * by handing messages straight to the spinner's callback. The fixture empties the vector when
 * built and resets the GUI state when destroyed.
 */
#include "engine/GUI/Spinner.h"

#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
struct SSpinnerChange
{
    uintptr_t index;
    uintptr_t data;
};

// Shared because the callback is a plain function with no access to the fixture. It outlives each
// test, so a fixture has to clear it before changes are counted.
std::vector<SSpinnerChange> s_SpinnerChanges;

intptr_t SpinnerOwnerCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    // The message also carries a control id, so the code is extracted before comparing. Other
    // messages to the owner are answered with 1 as well but leave no record.
    if (GetMWinCode(message) == CSpinner::MSG_CHANGED) {
        s_SpinnerChanges.push_back({param, data});
    }
    return 1;
}

// Member order matters: the buttons, display and entry take the spinner as parent and the spinner
// takes the owner, so parents are constructed first and destroyed last.
struct SSpinnerFixture
{
    SSpinnerFixture()
        : spinner(&owner), up(&spinner, NextControlId()), down(&spinner, NextControlId()),
          display(&spinner, nullptr, NextControlId(), 0), entry(&spinner)
    {
        owner.SetSize(400, 300);
        owner.SetMessageCallback(&SpinnerOwnerCallback);
        spinner.SetSize(120, 20);
        // The x passed here picks the role: 100 lies beyond the middle (60) of the 120 wide
        // spinner, 0 before it.
        spinner.AttachButton(&up, 100, 0);   // right half: increments
        spinner.AttachButton(&down, 0, 0);
        spinner.SetDisplay(&display);
        s_SpinnerChanges.clear();
    }
    // The body runs before the members are destroyed, so the GUI state is reset while the windows
    // still exist.
    ~SSpinnerFixture() { ResetGuiState(); }

    std::string Shown() const { return display.GetFullText(); }
    void Click(MWin& button)
    {
        // The button's id inside the message is how the spinner tells up from down; the button
        // itself is not involved in the call.
        spinner.CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, button.GetId()), 0, 0);
    }

    MWin owner;
    CSpinner spinner;
    PushButton up;
    PushButton down;
    StaticText display;
    MWin entry;
};
} // namespace

TEST(Spinner, ListModeWrapsBothWays)
{
    SSpinnerFixture f;
    for (const char* text : {"low", "mid", "high"}) {
        EXPECT_EQ(f.spinner.AddValue(text, true, text), 1);
    }
    // A second "mid" and a null text are both refused with 0, so the list stays at three values,
    // on which the wrapping below depends.
    EXPECT_EQ(f.spinner.AddValue("mid", true, ""), 0);
    EXPECT_EQ(f.spinner.AddValue(nullptr, false, ""), 0);
    EXPECT_EQ(f.Shown(), "low");
    std::vector<uint32_t> forward;
    for (int step = 0; step < 3; ++step) {
        f.Click(f.up);
        forward.push_back(f.spinner.GetSelectedIndex());
    }
    // Starting at 0, three increments give 1, 2 and then 0 again, because the list wraps at its
    // end.
    EXPECT_EQ(forward, (std::vector<uint32_t>{1, 2, 0}));
    f.Click(f.down);
    EXPECT_EQ(f.spinner.GetSelectedIndex(), 2u);
    EXPECT_EQ(f.Shown(), "high");
    // Three clicks up and one down make four messages. Adding the values sent none, although the
    // first one became the selection.
    ASSERT_EQ(s_SpinnerChanges.size(), 4u);
    EXPECT_EQ(s_SpinnerChanges.back().index, 2u);
    EXPECT_EQ(s_SpinnerChanges.back().data, 0u);

    // The wheel steps too; a selection by name tells data 1.
    f.spinner.CallMessageCallback(MakeMWinMessage(MWIN_WHEEL, f.spinner.GetId()), uintptr_t(120) << 16, 0);
    // The high word of the parameter holds the wheel delta. A positive 120 steps forward, here
    // from 2 round to 0.
    EXPECT_EQ(f.spinner.GetSelectedIndex(), 0u);
    EXPECT_EQ(f.spinner.SelectByName("mid"), 1);
    EXPECT_EQ(s_SpinnerChanges.back().data, 1u);
    // Index 3 is one past the last value, so it is refused and "mid" stays selected for the
    // removal that follows.
    EXPECT_EQ(f.spinner.SetSelectedIndex(3), 0);
    // Removing the selected value moves the selection to a remaining one, here "low".
    EXPECT_EQ(f.spinner.RemoveValueAt(1), 1);
    EXPECT_STREQ(f.spinner.GetSelectedText(), "low");
}

TEST(Spinner, NumericModeStepsAndClamps)
{
    struct SCase
    {
        const char* name;
        int32_t minimum, maximum, step;
        bool signedDisplay;
        const char* typed;
        std::vector<std::string> shown;   // after SetValue(0), then each increment
    };
    // Numbers stop at the bounds instead of wrapping: from 0 in steps of 3 up to 5, the third
    // increment stays at +5. Typed text is clamped first and stepped afterwards, so -99 becomes -3
    // and the first increment shows -2.
    const SCase cases[] = {
        {"signed, last step clamped", -5, 5, 3, true, nullptr, {"+0", "+3", "+5", "+5"}},
        {"plain", 0, 10, 4, false, nullptr, {"0", "4", "8", "10"}},
        {"typed beyond the maximum", 0, 10, 1, false, "12", {"0", "10", "10", "10"}},
        {"typed below the minimum", -3, 3, 1, false, "-99", {"0", "-2", "-1", "0"}},
        {"a negative step counts by its size", 0, 10, -4, false, nullptr, {"0", "4", "8", "10"}},
        // -INT32_MIN is no 32-bit number: the step is the largest there is.
        {"the most negative step", INT32_MIN, INT32_MAX, INT32_MIN, true, nullptr,
         {"+0", "+2147483647", "+2147483647", "+2147483647"}},
    };
    for (const SCase& c : cases) {
        SSpinnerFixture f;
        f.spinner.SetEntryWindow(&f.entry);
        f.spinner.SetNumericRange(c.minimum, c.maximum, c.step, c.signedDisplay);
        f.spinner.SetValue(0);
        std::vector<std::string> shown{f.Shown()};
        if (c.typed != nullptr) {
            // Only the entry's text changes here. The spinner picks it up at the next increment,
            // which also writes the new value back; otherwise "-99" would be read again on each
            // step and -2 would repeat.
            f.entry.SetText(c.typed);
        }
        for (int step = 0; step < 3; ++step) {
            f.spinner.Increment();
            shown.push_back(f.Shown());
        }
        EXPECT_EQ(shown, c.shown) << c.name;
        EXPECT_EQ(std::string(f.entry.GetText()), c.shown.back()) << c.name;
        // An increment that is held at the maximum still sends its message, so the count is three
        // even where the value did not move.
        EXPECT_EQ(s_SpinnerChanges.size(), 3u) << c.name;   // SetValue tells nothing
        // Emptied, the spinner is back in list mode with nothing shown.
        f.spinner.RemoveAllValues();
        EXPECT_FALSE(f.spinner.IsNumeric()) << c.name;
        EXPECT_EQ(f.Shown(), "") << c.name;
        EXPECT_STREQ(f.entry.GetText(), "") << c.name;
    }
}

TEST(Spinner, DisabledSwallowsEverything)
{
    SSpinnerFixture f;
    f.spinner.AddValue("a", false, "");
    // A second value is needed: with only one, a step would wrap back to index 0 and look the same
    // as no step.
    f.spinner.AddValue("b", false, "");
    f.spinner.SetDisabled(true, false);
    EXPECT_TRUE(f.up.IsDisabled());
    // The result 1 marks the click as handled, yet neither the selection nor the owner's record
    // changes.
    EXPECT_EQ(f.spinner.CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, f.up.GetId()), 0, 0), 1);
    EXPECT_EQ(f.spinner.GetSelectedIndex(), 0u);
    EXPECT_TRUE(s_SpinnerChanges.empty());
}

// A spinner without a display window (a layout that gives it a font but no
// text control) writes the value as its own text, until a display comes.
TEST(Spinner, WithoutADisplayTheSpinnerShowsTheValueItself)
{
    MWin owner;
    CSpinner spinner(&owner);
    spinner.AddValue("Low taxes", false, "TaxRate_Low");
    spinner.AddValue("High taxes", false, "TaxRate_High");
    EXPECT_STREQ(spinner.GetText(), "Low taxes");
    // The lookup uses the third argument of AddValue, not the visible text.
    spinner.SelectByName("TaxRate_High");
    EXPECT_STREQ(spinner.GetText(), "High taxes");
    spinner.SetNumericRange(1, 9, 2, true);
    spinner.SetValue(3);
    EXPECT_STREQ(spinner.GetText(), "+3");
    spinner.RemoveAllValues();
    EXPECT_STREQ(spinner.GetText(), "");
    spinner.AddValue("Shown below", false, "");
    StaticText display(&spinner, nullptr, NextControlId(), 0);
    // Attaching a display moves the current value into it and empties the spinner's own text, so
    // the value is not shown twice.
    spinner.SetDisplay(&display);
    EXPECT_EQ(display.GetFullText(), "Shown below");
    EXPECT_STREQ(spinner.GetText(), "");
    ResetGuiState();
}

TEST(Spinner, LayoutPartsTakeTheirPlaces)
{
    MWin screen;
    screen.SetSize(800, 600);
    // Builds a record whose child flag of 1 marks its position as relative to the parent. The last
    // loop overrides that flag.
    const auto record = [](int32_t type, const char* tag, int32_t x, int32_t y, int32_t width, int32_t height) {
        SLayoutRecord made;
        made.SetType(type, tag);
        made.name = tag;
        made.left = x;
        made.top = y;
        made.width = width;
        made.height = height;
        made.child = 1;
        return made;
    };
    CSpinner* spinner = dynamic_cast<CSpinner*>(
        CreateControlFromLayout(&screen, nullptr, record(LAYOUT_TYPE_SPINNER, "Spinner", 10, 10, 120, 20), 0));
    ASSERT_NE(spinner, nullptr);
    MWin* left = CreateControlFromLayout(spinner, nullptr, record(LAYOUT_TYPE_BUTTON, "Button", 0, 0, 20, 20), 1);
    MWin* right = CreateControlFromLayout(spinner, nullptr, record(LAYOUT_TYPE_BUTTON, "Button", 100, 0, 20, 20), 1);
    MWin* text =
        CreateControlFromLayout(spinner, nullptr, record(LAYOUT_TYPE_STATIC_TEXT, "StaticText", 20, 0, 80, 20), 1);
    EXPECT_EQ(spinner->GetIncrementButton(), right);
    EXPECT_EQ(spinner->GetDecrementButton(), left);
    EXPECT_EQ(spinner->GetDisplay(), text);
    EXPECT_FALSE(spinner->IsMouseTransparent());
    spinner->AddValue("one", false, "");
    EXPECT_EQ(static_cast<StaticText*>(text)->GetFullText(), "one");
    // Destroys the spinner with its parts, so the pointers above must not be used from here on.
    screen.DeleteAllChildren();

    // A record in screen coordinates is converted only when nested; the
    // half is judged in the spinner (60 of its 120 splits them).
    struct SCase { const char* name; int32_t child; int nested; int32_t x; bool increments; };
    const SCase cases[] = {
        {"nested, screen coordinates", 0, 1, 75, true},
        {"nested, screen coordinates, left", 0, 1, 65, false},
        {"not nested: taken as they are", 0, 0, 65, true},
        {"relative coordinates", 1, 1, 65, true},
    };
    // With the spinner at x 10, a nested screen position of 75 becomes 65 and increments, while 65
    // becomes 55 and decrements. The left edge decides, since the centre of that second button
    // would be at 65. Unconverted, 65 stays in the right half.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSpinner* placed = dynamic_cast<CSpinner*>(
            CreateControlFromLayout(&screen, nullptr, record(LAYOUT_TYPE_SPINNER, "Spinner", 10, 10, 120, 20), 0));
        ASSERT_NE(placed, nullptr);
        SLayoutRecord buttonRecord = record(LAYOUT_TYPE_BUTTON, "Button", c.x, 10, 20, 20);
        buttonRecord.child = c.child;
        MWin* button = CreateControlFromLayout(placed, nullptr, buttonRecord, c.nested);
        EXPECT_EQ(c.increments ? placed->GetIncrementButton() : placed->GetDecrementButton(), button);
        screen.DeleteAllChildren();
    }
}
