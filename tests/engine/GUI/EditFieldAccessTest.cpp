/*
 * Checks the members of a screen class that reach its controls by index instead of by pointer. The
 * helper screen builds one control of each needed kind from layout records, and its names tie the
 * indices to those controls. Calls go through the screen, and the results are read from the
 * controls directly. Members made for one class of control warn and do nothing when the index
 * leads to another class or to none, except the getter of static texts, which stays silent. The
 * untyped members ignore a missing control without a warning.
 */
#include "engine/Core/MemManager.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/EntryField.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/FormattedTextWin.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MultiLayerPictureFrame.h"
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
// The values are positions in the screen's table of names, so their order must match the list of
// names in the constructor. INDEX_COUNT and above were never given a name.
enum : uint32_t
{
    INDEX_BUTTON,
    INDEX_TEXT,
    INDEX_FIELD,
    INDEX_FRAME,
    INDEX_SLIDER,
    INDEX_SPINNER,
    INDEX_LAYERS,
    INDEX_STORY,
    INDEX_EMPTY,   // named, but no control in the layout
    INDEX_COUNT
};

// Makes a record of 80 x 20; the callers pass y in steps of 20, so the controls lie below one
// another without overlapping.
SLayoutRecord AccessRecord(int32_t type, const char* tag, const char* name, int32_t y)
{
    SLayoutRecord record;
    record.SetType(type, tag);
    record.name = name;
    record.top = y;
    record.width = 80;
    record.height = 20;
    return record;
}

// A screen made from a layout of one control of each kind the members need.
class CAccessScreen : public classEditFieldWin
{
public:
    explicit CAccessScreen(MWin* parent) : classEditFieldWin(parent)
    {
        // The layout is handed over as a pointer, so the records are a member and not a local of
        // the constructor.
        m_Records = {AccessRecord(LAYOUT_TYPE_BUTTON, "Button", "Ok", 0),
                     AccessRecord(LAYOUT_TYPE_STATIC_TEXT, "StaticText", "Label", 20),
                     AccessRecord(LAYOUT_TYPE_STRING, "String", "Name", 40),
                     AccessRecord(LAYOUT_TYPE_PICTURE_FRAME, "PictureFrame", "Picture", 60),
                     AccessRecord(LAYOUT_TYPE_SLIDER, "Slider", "Volume", 80),
                     AccessRecord(LAYOUT_TYPE_SPINNER, "Spinner", "Days", 100),
                     AccessRecord(LAYOUT_TYPE_MULTI_LAYER_PICTURE_FRAME, "MultiLayerPictureFrame", "Banner", 120),
                     AccessRecord(LAYOUT_TYPE_FORMATTED_TEXT, "FormattedText", "Story", 140)};
        const char* names[INDEX_COUNT] = {"Ok",   "Label",  "Name",  "Picture", "Volume",
                                          "Days", "Banner", "Story", "Missing"};
        for (uint32_t index = 0; index < INDEX_COUNT; ++index) {
            // Ties a name to its index before the controls are made, so that a control made from
            // the record of that name can be found by index.
            SetControlName(names[index], index);
        }
        SetLayout(&m_Records);
        SetControlsReady(true);
        CreateControlsFromLayout();
        // The casts give null both for a control that was not made and for one of another class,
        // and the check below covers both.
        button = dynamic_cast<PushButton*>(GetControl(INDEX_BUTTON));
        text = dynamic_cast<StaticText*>(GetControl(INDEX_TEXT));
        field = dynamic_cast<EntryField*>(GetControl(INDEX_FIELD));
        frame = dynamic_cast<classEFFrame*>(GetControl(INDEX_FRAME));
        slider = dynamic_cast<Slider*>(GetControl(INDEX_SLIDER));
        spinner = dynamic_cast<CSpinner*>(GetControl(INDEX_SPINNER));
        layers = dynamic_cast<CMultiLayerPictureFrame*>(GetControl(INDEX_LAYERS));
        story = dynamic_cast<FormattedTextWin*>(GetControl(INDEX_STORY));
        // EXPECT is used because ASSERT returns from the function, which gtest does not allow in a
        // constructor.
        EXPECT_TRUE(button && text && field && frame && slider && spinner && layers && story);
    }
    // The controls are deleted here, while the records still exist; the base destructor runs only
    // after m_Records is gone.
    ~CAccessScreen() override { DeleteAllChildren(); }

    PushButton* button;   // the tree owns the controls
    StaticText* text;
    EntryField* field;
    classEFFrame* frame;
    Slider* slider;
    CSpinner* spinner;
    CMultiLayerPictureFrame* layers;
    FormattedTextWin* story;

private:
    std::vector<SLayoutRecord> m_Records;
};

std::string AccessWarning(const char* operation)
{
    // The operation's name at the front is what tells one member's warning from another's, so each
    // case below looks for its own.
    return std::string("WARNING: ") + operation +
           " FAILED because mwin with given ID not found - check the tag for this control in Panelwright";
}
} // namespace

TEST(EditFieldAccess, WrongClassWarnsAndChangesNothing)
{
    struct SCase { const char* operation; uint32_t index; std::function<void(CAccessScreen&)> call; };
    // Three ways to miss are covered: a control of another class, a name without a control
    // (INDEX_EMPTY), and an index that was never named (99). The getters must answer null or 0 in
    // that case.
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
        {"SetFormattedText", INDEX_TEXT, [](CAccessScreen& s) { s.SetFormattedText(INDEX_TEXT, "x"); }},
        {"SetMultilayerPictureFrame", INDEX_FRAME,
         [](CAccessScreen& s) { s.SetMultilayerPictureFrame(INDEX_FRAME, 0, "a.png", 1, 1, 1, 1, nullptr); }},
        {"SetPictureFrame", INDEX_FIELD, [](CAccessScreen& s) { s.SetPictureFrame(INDEX_FIELD, "a.png", false); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.operation);
        // Each case has its own log and screen, so the single warning belongs to this call and no
        // change carries over to the next case.
        CTestLog log;
        MWin root;
        CAccessScreen screen(&root);
        // A copy is taken before the call, as the text the button was made with is not known here.
        const std::string buttonText = screen.button->GetText();
        c.call(screen);
        EXPECT_EQ(log.Count(AccessWarning(c.operation).c_str()), 1u);
        EXPECT_EQ(screen.button->GetText(), buttonText);
        EXPECT_STREQ(screen.text->GetText(), "");
        // The flag belongs to entry fields, and setting it blindly would change a bit with some
        // other meaning in the button's flags.
        EXPECT_EQ(screen.button->GetFlags() & EntryField::FLAG_PRIVATE, 0u);
        EXPECT_TRUE(screen.frame->GetPictureFile().empty());
    }
    // The getter of static texts answers null without a word.
    CTestLog log;
    MWin root;
    CAccessScreen screen(&root);
    EXPECT_EQ(screen.GetStaticText(INDEX_BUTTON), nullptr);
    // Not a single warning is allowed, so making the screen has to be silent as well, even with
    // the name that has no control.
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST(EditFieldAccess, StaticTextNumbersAreWidenedAndSuffixesAreText)
{
    struct SCase { int64_t value; bool isSigned; const char* suffix; const char* shown; };
    // Unsigned numbers are shown by their lower 32 bits: -1 becomes 4294967295, and 4000000000
    // stays whole although it exceeds a signed 32-bit value. A suffix is added after one space,
    // and "%s%n" has to appear as it stands, because used as a format it would read and write
    // through arguments that do not exist.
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
    // With a fixed length the field keeps to the limit of 4 passed below, so "longer than four" is
    // cut to "long".
    screen.field->SetFixedLength(true);
    screen.SetEntryField(INDEX_FIELD, "longer than four", 4);
    EXPECT_STREQ(screen.GetEntryFieldText(INDEX_FIELD), "long");
    // The addresses are compared, not the texts: the result is the field's own buffer, so a caller
    // who needs the text after the next change must copy it.
    EXPECT_EQ(screen.GetEntryFieldText(INDEX_FIELD), screen.field->GetBuffer());
    // A length of 0 means that the limit is left alone, so it remains 4.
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
    // A missing control reads as hidden but not as disabled, and changing one has no effect.
    // Callers need not check the index first, but cannot tell a missing control from a hidden one.
    EXPECT_TRUE(screen.IsControlHidden(INDEX_COUNT + 5));
    EXPECT_TRUE(screen.IsControlHidden(INDEX_EMPTY));
    EXPECT_FALSE(screen.IsControlDisabled(INDEX_COUNT + 5));
    screen.HideControl(INDEX_EMPTY, true, false);
    screen.SetControlDisabled(INDEX_COUNT + 5, true, true);

    // Selecting a button makes it checked and pressed and takes its hover image away; deselecting
    // brings the hover image back.
    screen.SetControlSelected(INDEX_BUTTON, true);
    EXPECT_TRUE(screen.IsControlChecked(INDEX_BUTTON));
    EXPECT_TRUE(screen.IsControlPressed(INDEX_BUTTON));
    EXPECT_FALSE(screen.button->HasHoverImage());
    screen.SetControlSelected(INDEX_BUTTON, false);
    EXPECT_FALSE(screen.IsControlChecked(INDEX_BUTTON));
    EXPECT_TRUE(screen.button->HasHoverImage());
    // A static text has no checked state, so the answer is false and no warning is logged.
    EXPECT_FALSE(screen.IsControlChecked(INDEX_TEXT));

    // Each part is cut to its low byte, so 0x112 counts as 0x12. Alpha is passed last but ends up
    // in the highest byte: 0x78, 0x12, 0x34, 0x56.
    screen.SetControlTextColorRGB(INDEX_TEXT, 0x112, 0x34, 0x56, 0x78);
    EXPECT_EQ(screen.text->GetTextColor(), 0x78123456u);
    screen.SetControlDisabled(INDEX_TEXT, true, false);
    EXPECT_TRUE(screen.IsControlDisabled(INDEX_TEXT));

    // The screen itself is hidden: every control reads hidden with it.
    EXPECT_TRUE(screen.IsControlHidden(INDEX_BUTTON));
    // The qualified name calls the base class's Show directly, whatever a derived class might do
    // in its own.
    screen.MWin::Show();
    EXPECT_FALSE(screen.IsControlHidden(INDEX_BUTTON));
    screen.HideControl(INDEX_BUTTON, true, false);
    EXPECT_TRUE(screen.IsControlHidden(INDEX_BUTTON));
    // Hiding one control leaves its neighbour visible, so the state is the control's own and not
    // the screen's.
    EXPECT_FALSE(screen.IsControlHidden(INDEX_TEXT));
    screen.HideControl(INDEX_BUTTON, false, false);
    EXPECT_FALSE(screen.IsControlHidden(INDEX_BUTTON));
    EXPECT_EQ(log.Count("WARNING: "), 0u);
}

TEST(EditFieldAccess, PictureFramesTakeFilesByName)
{
    MWin root;
    CAccessScreen screen(&root);
    // The extension marks this as a file, and its name is kept with the folder part. It also gives
    // the frame a picture, without which the empty name further down would prove nothing.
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
    // The value 50 lies above the requested maximum of 10. The value wins: the maximum becomes 50
    // instead of the value being cut to 10.
    EXPECT_EQ(screen.slider->GetMaximum(), 50);
    EXPECT_EQ(screen.slider->GetValue(), 50);
    // Setting the value alone does not raise the maximum, so 80 is cut to 50.
    screen.SetControlValue(INDEX_SLIDER, 80);
    EXPECT_EQ(screen.slider->GetValue(), 50);
    // A control of another kind takes no value.
    screen.SetControlValue(INDEX_TEXT, 5);
    // An index without a control is ignored here too, so the call must simply return.
    screen.SetControlRange(INDEX_COUNT + 1, 5, 1);

    screen.SetSpinnerRange(INDEX_SPINNER, -5, 5, 2, true);
    // 9 lies outside the range of -5 to 5 set just before and is cut to 5. The range has to come
    // first for that.
    screen.SetSpinnerValue(INDEX_SPINNER, 9);
    EXPECT_TRUE(screen.spinner->IsNumeric());
    EXPECT_EQ(screen.GetSpinnerValue(INDEX_SPINNER), 5);
}

TEST(EditFieldAccess, LayeredFramesAndFormattedTextsByIndex)
{
    MWin root;
    CAccessScreen screen(&root);
    // The layers have to exist before one is filled; with 2 of them the valid indices are 0 and 1.
    screen.SetMultilayerPictureFrameNumLayers(INDEX_LAYERS, 2);
    const platform::RECT crop{0, 0, 32, 16};
    screen.SetMultilayerPictureFrame(INDEX_LAYERS, 1, "Badge.png", 1.5f, 0.5f, -1.0f, 1.0f, &crop);
    ASSERT_EQ(screen.layers->GetNumLayers(), 2u);
    const SLayerTint tint = screen.layers->GetLayerTint(1);
    // Colour parts are cut to 0..1 and kept as bytes: 1.5 becomes 1, -1 becomes 0, and 0.5 * 255 =
    // 127.5 is rounded to 128, which reads back as 128 / 255.
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(tint.b, 0.0f);
    EXPECT_TRUE(screen.layers->IsCropEnabled(1));
    EXPECT_EQ(screen.layers->GetCropRect(1).right, 32);
    // The crop was given for layer 1 and must not spread to the other layer.
    EXPECT_FALSE(screen.layers->IsCropEnabled(0));
    // A layer beyond the count takes nothing.
    screen.SetMultilayerPictureFrame(INDEX_LAYERS, 5, "Badge.png", 1, 1, 1, 1, &crop);
    // Setting a layer outside the count does not add layers, so the number has to be raised
    // explicitly first.
    EXPECT_EQ(screen.layers->GetNumLayers(), 2u);

    screen.SetFormattedText(INDEX_STORY, "Once upon a time");
    EXPECT_STREQ(screen.story->GetText(), "Once upon a time");
    // A maximum of 0 stands for the height of the screen, which becomes the limit for the growing
    // text.
    screen.SetFormattedTextSizetoFit(INDEX_STORY, true, 0);
    EXPECT_TRUE(screen.story->IsAutoSize());
    EXPECT_EQ(screen.story->GetMaximumHeight(), screen.GetHeight());
    // With the sizing turned off the 300 is not used, and the limit becomes the height the control
    // has.
    screen.SetFormattedTextSizetoFit(INDEX_STORY, false, 300);
    EXPECT_EQ(screen.story->GetMaximumHeight(), screen.story->GetHeight());
}
