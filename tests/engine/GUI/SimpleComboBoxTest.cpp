/*
 * Checks a combo box assembled from a text, a button and a list: opening and closing, choosing,
 * type-ahead, the wheel, and the hit areas of the windows above it. The fixture creates the parts
 * as children of the box, hands each to the box with AdoptPart, and calls Initialize only once the
 * parts and the hit rectangles are in place. Tests send messages to the box under the id of the
 * part they pretend to be, then read the list's selection and what the screen's callback recorded.
 */
#include "engine/GUI/SimpleComboBox.h"

#include "engine/Core/MemManager.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct SComboHeard { uint32_t code; uintptr_t param; };
std::vector<SComboHeard> s_ComboScreenHeard;

intptr_t ComboScreenCallback(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t /*data*/)
{
    s_ComboScreenHeard.push_back({GetMWinCode(message), param});
    return 1;
}

constexpr uint32_t COMBO_TEST_BACKSPACE = 257;
constexpr uint32_t COMBO_TEST_ESCAPE = 256;

// A combo box of the three fruit, sorted, made as the factory makes one.
struct SComboBoxFixture
{
    // The box lies at (100, 100), 120 x 20, with its list directly below, so the open list spans y
    // 120 to 260 on the screen.
    SComboBoxFixture() : pool("SimpleComboBoxTest")
    {
        screen.SetSize(800, 600);
        screen.SetMessageCallback(&ComboScreenCallback);
        combo = new CSimpleComboBox(&screen, NextControlId());
        combo->SetControlType(LAYOUT_TYPE_COMBO_BOX);
        combo->SetPosition(100, 100);
        combo->SetSize(120, 20);
        text = new StaticText(combo, &pool, NextControlId(), 0);
        text->SetControlType(LAYOUT_TYPE_STATIC_TEXT);
        text->SetSize(100, 20);
        CSimpleComboBox::AdoptPart(combo, text);
        button = new PushButton(combo, NextControlId());
        button->SetControlType(LAYOUT_TYPE_BUTTON);
        button->SetPosition(100, 0);
        button->SetSize(20, 20);
        CSimpleComboBox::AdoptPart(combo, button);
        list = new ListBox(combo, &pool, NextControlId());
        list->SetControlType(LAYOUT_TYPE_LIST_BOX);
        list->SetPosition(0, 20);
        list->SetSize(120, 140);
        CSimpleComboBox::AdoptPart(combo, list);
        const char* fruit[] = {"cherry", "apple", "banana"};
        for (int32_t i = 0; i < 3; ++i) {
            // Values follow the array while places follow the alphabet: cherry has value 1 but
            // comes last. A check can thus tell a value from an index.
            list->AddItem(fruit[i], i + 1, ListBox::PLACE_SORTED, 0, 0);
        }
        screen.RecalculateRects();
        combo->Initialize();
        s_ComboScreenHeard.clear();
    }
    // The children go first, while the pool that the text and list were given still exists;
    // members are destroyed only after this body.
    ~SComboBoxFixture()
    {
        screen.DeleteAllChildren();
        ResetGuiState();
    }

    // The message goes to the box whoever it is from; that window only lends its id, by which the
    // box tells its parts apart.
    intptr_t Send(MWin* from, uint32_t code, uintptr_t param = 0, uintptr_t data = 0)
    {
        return combo->CallMessageCallback(MakeMWinMessage(code, from->GetId()), param, data);
    }
    // In a key string '<' stands for Backspace; other characters are sent as their own codes.
    void Keys(const std::string& keys)
    {
        for (char key : keys) {
            Send(combo, MWIN_KEY_DOWN, uint32_t(key == '<' ? COMBO_TEST_BACKSPACE : uint32_t(key)));
        }
    }
    std::string Current() const
    {
        const SListBoxItem* item = list->GetCurrentItem();
        return item != nullptr ? list->GetItemText(item, 0) : "";
    }

    MemManager pool;
    MWin screen;
    CSimpleComboBox* combo = nullptr;   // the tree owns these
    StaticText* text = nullptr;
    PushButton* button = nullptr;
    ListBox* list = nullptr;
};
} // namespace

TEST(SimpleComboBox, ButtonTogglesTheListAndAChoiceClosesIt)
{
    SComboBoxFixture fixture;
    EXPECT_TRUE(fixture.list->IsHidden(false));
    EXPECT_EQ(fixture.button->GetOwner(), fixture.combo);
    fixture.Send(fixture.button, PushButton::MSG_CLICKED);
    EXPECT_TRUE(fixture.combo->IsOpen());
    EXPECT_FALSE(fixture.list->IsHidden(false));
    // Open, the box's hit area covers the list below it.
    EXPECT_TRUE(fixture.combo->HitTest(110, 150));
    fixture.Send(fixture.button, PushButton::MSG_CLICKED);
    EXPECT_FALSE(fixture.combo->IsOpen());
    EXPECT_TRUE(fixture.list->IsHidden(false));
    EXPECT_FALSE(fixture.combo->HitTest(110, 150));

    fixture.Send(fixture.text, StaticText::MSG_CLICKED);
    ASSERT_TRUE(fixture.combo->IsOpen());
    // The list tells its owner, the box, of the choice.
    fixture.list->SelectItemByValue(1, true);
    EXPECT_FALSE(fixture.combo->IsOpen());
    EXPECT_TRUE(fixture.list->IsHidden(false));
    EXPECT_STREQ(fixture.text->GetText(), "cherry");
    ASSERT_FALSE(s_ComboScreenHeard.empty());
    EXPECT_EQ(s_ComboScreenHeard.back().code, CSimpleComboBox::MSG_ITEM_CHOSEN);
    // The parameter is cherry's value, 1, and not its place in the sorted list, which is 2 counted
    // from zero.
    EXPECT_EQ(s_ComboScreenHeard.back().param, 1u);

    fixture.Send(fixture.button, PushButton::MSG_CLICKED);
    fixture.Send(fixture.combo, MWIN_KEY_DOWN, COMBO_TEST_ESCAPE);
    EXPECT_FALSE(fixture.combo->IsOpen());
}

TEST(SimpleComboBox, TypingJumpsToTheFirstMatchingItem)
{
    struct SCase { const char* name; int32_t selectedValue; std::string keys; const char* current; const char* prefix; };
    // Sorted: apple 2, banana 3, cherry 1.
    const SCase cases[] = {
        {"back from cherry to b", 1, "B", "banana", "B"},
        {"forward from apple to b", 2, "B", "banana", "B"},
        {"br: the first not before it", 2, "BR", "cherry", "BR"},
        {"backspace takes a letter back", 2, "BR<", "banana", "B"},
        {"past the end stays on the last", 2, "Z", "cherry", "Z"},
        {"others are not typed", 2, "+", "apple", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SComboBoxFixture fixture;
        // The starting choice matters because the typed letter may lie before or after it, and
        // both directions must find the same item.
        fixture.list->SelectItemByValue(c.selectedValue, false);
        // Scrolled to the last item: a forward search past the end must
        // not scroll above the first.
        fixture.list->SetFirstShown(2);
        fixture.Send(fixture.button, PushButton::MSG_CLICKED);
        fixture.Keys(c.keys);
        EXPECT_EQ(fixture.Current(), c.current);
        EXPECT_EQ(fixture.combo->GetTypedPrefix(), c.prefix);
        EXPECT_GE(fixture.list->GetFirstShown(), 0);
    }
}

TEST(SimpleComboBox, WheelStepsTheChoiceAndDisablingHidesTheButton)
{
    SComboBoxFixture fixture;
    fixture.list->SelectItemByValue(2, false);   // apple, the first
    // One notch up moves one item onward, from apple (2) to banana (3). The point is relative to
    // the box, so (5, 5) is over its text.
    fixture.Send(fixture.combo, MWIN_WHEEL, uintptr_t(120) << 16, PackGuiPoint(5, 5));
    EXPECT_EQ(fixture.list->GetSelectedValue(), 3);
    // The cast to 16 bits keeps the delta as 0xFF88; widening -120 directly would set the bits
    // above the high word too. The second notch down finds apple already first and must not wrap
    // round to cherry.
    fixture.Send(fixture.combo, MWIN_WHEEL, uintptr_t(uint16_t(-120)) << 16, PackGuiPoint(5, 5));
    fixture.Send(fixture.combo, MWIN_WHEEL, uintptr_t(uint16_t(-120)) << 16, PackGuiPoint(5, 5));
    EXPECT_EQ(fixture.list->GetSelectedValue(), 2);
    // Below the text the wheel is not the box's.
    EXPECT_EQ(fixture.Send(fixture.combo, MWIN_WHEEL, uintptr_t(120) << 16, PackGuiPoint(5, 40)), 0);

    fixture.combo->SetDisabled(true, false);
    EXPECT_TRUE(fixture.button->IsHidden(false));
    // The click is still consumed with 1, but a disabled box does not open.
    EXPECT_EQ(fixture.Send(fixture.button, PushButton::MSG_CLICKED), 1);
    EXPECT_FALSE(fixture.combo->IsOpen());
    fixture.combo->SetDisabled(false, false);
    EXPECT_FALSE(fixture.button->IsHidden(false));
}

TEST(SimpleComboBox, ClosingGivesTheAncestorsBackTheirHitAreas)
{
    MemManager pool("SimpleComboBoxTest");
    MWin screen;
    screen.SetSize(800, 600);
    // A panel smaller than the open list: (80, 80) to (280, 140).
    MWin* panel = new MWin(&screen);
    panel->SetPosition(80, 80);
    panel->SetSize(200, 60);
    // Placed at (20, 20) in the panel, the box starts at (100, 100) on the screen. It gets no text
    // or button here: the test opens it with SetOpen, so the list is the only part it needs.
    CSimpleComboBox* combo = new CSimpleComboBox(panel, NextControlId());
    combo->SetPosition(20, 20);
    combo->SetSize(120, 20);
    ListBox* list = new ListBox(combo, &pool, NextControlId());
    list->SetControlType(LAYOUT_TYPE_LIST_BOX);
    list->SetPosition(0, 20);
    list->SetSize(120, 140);
    CSimpleComboBox::AdoptPart(combo, list);
    screen.RecalculateRects();
    combo->Initialize();
    // A copy, not a reference, because opening the box changes this very rectangle and the
    // original must survive for comparison.
    const platform::RECT before = panel->GetHitRect();
    // The point is below the panel's bottom edge at 140 but within the future list, so it tells a
    // grown hit area from the original one.
    ASSERT_FALSE(panel->HitTest(110, 200));

    // The second round would expose growth left over from the first, or a saved area that could be
    // restored just once.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        combo->SetOpen(true);
        // The list hangs below the panel: (100, 120) to (220, 260).
        EXPECT_TRUE(panel->HitTest(110, 200));
        combo->SetOpen(false);
        EXPECT_FALSE(panel->HitTest(110, 200)) << "the click under the closed list is not the panel's";
        const platform::RECT& after = panel->GetHitRect();
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.right, before.right);
        EXPECT_EQ(after.bottom, before.bottom);
    }
    screen.DeleteAllChildren();
    ResetGuiState();
}
