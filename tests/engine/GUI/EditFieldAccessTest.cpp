#include "engine/Core/MemManager.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/Spinner.h"
#include "engine/GUI/StaticText.h"

#include "tests/engine/Core/TestLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
enum : uint32_t
{
    INDEX_BUTTON,
    INDEX_TEXT,
    INDEX_FIELD,
    INDEX_FRAME,
    INDEX_SLIDER,
    INDEX_SPINNER,
    INDEX_EMPTY,   // named, but no control in the layout
    INDEX_COUNT
};

// A screen whose control table the test fills by hand.
class CAccessScreen : public classEditFieldWin
{
public:
    explicit CAccessScreen(MWin* parent) : classEditFieldWin(parent), pool("EditFieldAccessTest")
    {
        m_Controls.assign(INDEX_COUNT, nullptr);
        button = new PushButton(this, NextControlId());
        text = new StaticText(this, &pool, NextControlId(), 0);
        field = new EntryField(this, &pool, NextControlId());
        frame = new classEFFrame(this);
        m_Controls[INDEX_BUTTON] = button;
        m_Controls[INDEX_TEXT] = text;
        m_Controls[INDEX_FIELD] = field;
        m_Controls[INDEX_FRAME] = frame;
        slider = new Slider(this, NextControlId());
        slider->SetControlType(LAYOUT_TYPE_SLIDER);
        m_Controls[INDEX_SLIDER] = slider;
        spinner = new CSpinner(this);
        m_Controls[INDEX_SPINNER] = spinner;
    }
    ~CAccessScreen() override { DeleteAllChildren(); }

    MemManager pool;
    PushButton* button;
    StaticText* text;
    EntryField* field;
    classEFFrame* frame;
    Slider* slider;
    CSpinner* spinner;
};

std::string Warning(const char* operation)
{
    return std::string("WARNING: ") + operation +
           " FAILED because mwin with given ID not found - check the tag for this control in Panelwright";
}
} // namespace

TEST(EditFieldAccess, WrongClassWarnsAndChangesNothing)
{
    struct SCase { const char* operation; uint32_t index; std::function<void(CAccessScreen&)> call; };
    const SCase cases[] = {
        {"SetStaticText", INDEX_BUTTON, [](CAccessScreen& s) { s.SetStaticText(INDEX_BUTTON, "x"); }},
        {"SetStaticTextNumber", INDEX_FIELD, [](CAccessScreen& s) { s.SetStaticTextNumber(INDEX_FIELD, 5, true, nullptr); }},
        {"SetButtonText", INDEX_TEXT, [](CAccessScreen& s) { s.SetButtonText(INDEX_TEXT, "x"); }},
        {"SetEntryField", INDEX_TEXT, [](CAccessScreen& s) { s.SetEntryField(INDEX_TEXT, "x", 4); }},
        {"SetEntryFieldPrivate", INDEX_BUTTON, [](CAccessScreen& s) { s.SetEntryFieldPrivate(INDEX_BUTTON, true); }},
        {"SetEntryFieldReadOnly", INDEX_EMPTY, [](CAccessScreen& s) { s.SetEntryFieldReadOnly(INDEX_EMPTY, true); }},
        {"GetEntryFieldText", 99, [](CAccessScreen& s) { EXPECT_EQ(s.GetEntryFieldText(99), nullptr); }},
        {"SetSpinnerValue", INDEX_SLIDER, [](CAccessScreen& s) { s.SetSpinnerValue(INDEX_SLIDER, 3); }},
        {"GetSpinnerValue", INDEX_TEXT, [](CAccessScreen& s) { EXPECT_EQ(s.GetSpinnerValue(INDEX_TEXT), 0); }},
        {"SetPictureFrame", INDEX_FIELD, [](CAccessScreen& s) { s.SetPictureFrame(INDEX_FIELD, "a.png", false); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.operation);
        CTestLog log;
        MWin root;
        CAccessScreen screen(&root);
        const std::string buttonText = screen.button->GetText();
        c.call(screen);
        EXPECT_EQ(log.Count(Warning(c.operation).c_str()), 1u);
        EXPECT_EQ(screen.button->GetText(), buttonText);
        EXPECT_STREQ(screen.text->GetText(), "");
        EXPECT_EQ(screen.button->GetFlags() & EntryField::FLAG_PRIVATE, 0u);
        EXPECT_TRUE(screen.frame->GetPictureFile().empty());
    }
    // The getter of static texts answers null without a word.
    CTestLog log;
    MWin root;
    CAccessScreen screen(&root);
    EXPECT_EQ(screen.GetStaticText(INDEX_BUTTON), nullptr);
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST(EditFieldAccess, StaticTextNumbersAreWidenedAndSuffixesAreText)
{
    struct SCase { int64_t value; bool isSigned; const char* suffix; const char* shown; };
    const SCase cases[] = {
        {7, false, "gold", "7 gold"},
        {-3, true, nullptr, "-3"},
        {4000000000LL, false, nullptr, "4000000000"},
        {-1, false, nullptr, "4294967295"},
        {-2147483648LL, true, "%s%n", "-2147483648 %s%n"},
    };
    MWin root;
    CAccessScreen screen(&root);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(screen.SetStaticTextNumber(INDEX_TEXT, c.value, c.isSigned, c.suffix), 1);
        EXPECT_STREQ(screen.GetStaticText(INDEX_TEXT), c.shown);
    }
}

TEST(EditFieldAccess, EntryFieldsAreSetAndReadByIndex)
{
    MWin root;
    CAccessScreen screen(&root);
    screen.field->SetFixedLength(true);
    screen.SetEntryField(INDEX_FIELD, "longer than four", 4);
    EXPECT_STREQ(screen.GetEntryFieldText(INDEX_FIELD), "long");
    EXPECT_EQ(screen.GetEntryFieldText(INDEX_FIELD), screen.field->GetBuffer());
    screen.SetEntryField(INDEX_FIELD, std::string("ab"), 0);
    EXPECT_EQ(screen.field->GetMaxLength(), 4);
    EXPECT_STREQ(screen.GetEntryFieldText(INDEX_FIELD), "ab");

    screen.SetEntryFieldPrivate(INDEX_FIELD, true);
    screen.SetEntryFieldReadOnly(INDEX_FIELD, true);
    EXPECT_TRUE(screen.field->IsPrivate());
    EXPECT_TRUE(screen.field->IsReadOnly());
    screen.SetEntryFieldReadOnly(INDEX_FIELD, false);
    EXPECT_FALSE(screen.field->IsReadOnly());
}

TEST(EditFieldAccess, UntypedMembersWorkOnAnyControlAndIgnoreMissingOnes)
{
    CTestLog log;
    MWin root;
    CAccessScreen screen(&root);
    EXPECT_TRUE(screen.IsControlHidden(INDEX_COUNT + 5));
    EXPECT_TRUE(screen.IsControlHidden(INDEX_EMPTY));
    EXPECT_FALSE(screen.IsControlDisabled(INDEX_COUNT + 5));
    screen.HideControl(INDEX_EMPTY, true, false);
    screen.SetControlDisabled(INDEX_COUNT + 5, true, true);

    screen.SetControlSelected(INDEX_BUTTON, true);
    EXPECT_TRUE(screen.IsControlChecked(INDEX_BUTTON));
    EXPECT_TRUE(screen.IsControlPressed(INDEX_BUTTON));
    EXPECT_FALSE(screen.button->HasHoverImage());
    screen.SetControlSelected(INDEX_BUTTON, false);
    EXPECT_FALSE(screen.IsControlChecked(INDEX_BUTTON));
    EXPECT_TRUE(screen.button->HasHoverImage());
    EXPECT_FALSE(screen.IsControlChecked(INDEX_TEXT));

    screen.SetControlTextColorRGB(INDEX_TEXT, 0x112, 0x34, 0x56, 0x78);
    EXPECT_EQ(screen.text->GetTextColor(), 0x78123456u);
    screen.SetControlDisabled(INDEX_TEXT, true, false);
    EXPECT_TRUE(screen.IsControlDisabled(INDEX_TEXT));

    // The screen itself is hidden: every control reads hidden with it.
    EXPECT_TRUE(screen.IsControlHidden(INDEX_BUTTON));
    screen.MWin::Show();
    EXPECT_FALSE(screen.IsControlHidden(INDEX_BUTTON));
    screen.HideControl(INDEX_BUTTON, true, false);
    EXPECT_TRUE(screen.IsControlHidden(INDEX_BUTTON));
    EXPECT_FALSE(screen.IsControlHidden(INDEX_TEXT));
    screen.HideControl(INDEX_BUTTON, false, false);
    EXPECT_FALSE(screen.IsControlHidden(INDEX_BUTTON));
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST(EditFieldAccess, PictureFramesTakeFilesByName)
{
    MWin root;
    CAccessScreen screen(&root);
    screen.SetPictureFrame(INDEX_FRAME, "Portraits/Hero.png", false);
    EXPECT_EQ(screen.frame->GetPictureFile(), "Portraits/Hero.png");
    // Without an extension the name is a texture; with no cache there is
    // none, and the picture is cleared.
    screen.SetPictureFrame(INDEX_FRAME, "HeroTexture", true);
    EXPECT_TRUE(screen.frame->GetPictureFile().empty());
}

TEST(EditFieldAccess, SlidersAndSpinnersTakeValuesAndRanges)
{
    MWin root;
    CAccessScreen screen(&root);
    // The maximum is raised to the value first.
    screen.SetControlValueAndRange(INDEX_SLIDER, 50, 10, 1);
    EXPECT_EQ(screen.slider->GetMaximum(), 50);
    EXPECT_EQ(screen.slider->GetValue(), 50);
    screen.SetControlValue(INDEX_SLIDER, 80);
    EXPECT_EQ(screen.slider->GetValue(), 50);
    // A control of another kind takes no value.
    screen.SetControlValue(INDEX_TEXT, 5);
    screen.SetControlRange(INDEX_COUNT + 1, 5, 1);

    screen.SetSpinnerRange(INDEX_SPINNER, -5, 5, 2, true);
    screen.SetSpinnerValue(INDEX_SPINNER, 9);
    EXPECT_TRUE(screen.spinner->IsNumeric());
    EXPECT_EQ(screen.GetSpinnerValue(INDEX_SPINNER), 5);
}
