/*
 * Opens a real colour picker in a small window tree and checks what it shows, which colour it
 * mixes and what it hands back. The opener queues a request, the fixture updates its popup manager
 * twice, and the picker is then expected on screen with its starting colour. From there the tests
 * click and drag, read the outcome from the controls' tints and texts, and catch the delivered
 * colour in a recording target. The manager pointer and the layout caches are global, so teardown
 * clears them. A test's own layout folder is scanned ahead of the install's, which lets it leave
 * controls out.
 */
#include "game/Screens/FrontEnd/ColorPickerWnd.h"

#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/Slider.h"
#include "engine/GUI/StringTableManager.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/ColorPaletteWnd.h"
#include "game/Shell/FrontEndOpeners.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/GUI/LayoutTestFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// A screen that asked for a colour: keeps every colour it was handed, as
// bytes again.
class CRecordingColorTarget : public IColorPickTarget
{
public:
    void OnColorPicked(float red, float green, float blue, float alpha) override
    {
        // Rounding undoes a division by 255 that may land just under the whole number: 51 / 255 *
        // 255 gives 51 even if the float product is 50.99999, where a plain cast would cut it to
        // 50.
        auto byte = [](float unit) { return uint32_t(std::lround(unit * 255.0f)); };
        // Packed as alpha, red, green, blue from the top byte down, the same order as the literals
        // in the tests, so 0xFF336699 compares directly.
        m_Colors.push_back(byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue));
    }
    // Kept in order of arrival. Comparing with a list of one colour checks the value and also that
    // it was delivered exactly once.
    std::vector<uint32_t> m_Colors;
};

// One layout record; a child of parent when one is named.
std::string Record(const char* name, const char* parent, const char* tag, int x, int y, int width,
                   int height)
{
    std::string text = std::string("OBJECT\nOBJID ") + name + "\n";
    // An empty parent makes a top-level record, with neither the PARENTID nor the CHILD line.
    if (*parent != '\0') {
        text += std::string("PARENTID ") + parent + "\nCHILD\n";
    }
    text += std::string("TAG ") + tag + "\nX " + std::to_string(x) + "\nY " + std::to_string(y);
    text += "\nEXPANDEDW " + std::to_string(width) + "\nEXPANDEDH " + std::to_string(height) + "\n!OBJECT\n";
    return text;
}

// The picker made as the shell makes it, under a plain root beside another
// top-level screen, the game's popup manager, the install's layouts and
// texts unless a test's own folder comes first.
class ColorPickerWndTest : public ::testing::Test
{
protected:
    ColorPickerWndTest() : m_Manager(&m_Root)
    {
        // The centring checks work from this size, so a change here must be carried into their
        // 1024 and 768.
        m_Root.SetSize(1024, 768);
        // The layouts name the swatch grid by its own tag, so the type has to be known before Open
        // loads the picker.
        CColorPaletteWnd::RegisterUserType();
        const std::string data = GetTestDataDir();
        GetStringTableManager().LoadFile((data + "/Data/English/ColorPickerWnd.str").c_str());
        GetStringTableManager().LoadFile((data + "/Data/English/General.str").c_str());
        SetOrvanePopupManager(&m_Manager);
        m_Other = new MWin(&m_Root);
        m_Other->Show();
    }
    ~ColorPickerWndTest() override
    {
        // The global pointer is cleared first, because the manager it names is a member of this
        // fixture and goes away with it.
        SetOrvanePopupManager(nullptr);
        ClearPopupWindows();
        m_Root.DeleteAllChildren();
        // Comes after the tree is emptied, so that windows put on the deletion list by that step
        // are gone before the layout caches are cleared.
        RunDeferredDeletion(1);
        ClearLayoutCache();
        ClearLayoutFileIndex();
    }

    // The install's layouts after any of the test's own, then the picker
    // loading at start-up and opened on the colour.
    void Open(uint32_t colour, const std::string& ownLayouts = "")
    {
        // Scanning order decides which layout wins: the folder indexed first is the one the picker
        // loads from, so the test's own must come before the install's.
        if (!ownLayouts.empty()) {
            ScanLayoutFolder(ownLayouts.c_str(), 0);
        }
        ScanLayoutFolder((std::string(GetTestDataDir()) + "/Screens").c_str(), 0);
        m_Picker = new CColorPickerWnd(&m_Root);
        m_Picker->LoadResources();
        // A failed assertion here leaves Open but not the test that called it, which is why most
        // callers check for themselves that the picker is visible before going on.
        ASSERT_EQ(OpenColorPicker(colour, colour, "Primary"), 1);
        // The opener leaves a request with the manager, and it is the manager's updates that bring
        // the window up. Without them the picker would still be hidden when the test looks.
        m_Manager.Update();
        m_Manager.Update();
    }

    // Through the window tree, as a click on it arrives.
    static void Click(MWin* control)
    {
        auto* button = dynamic_cast<PushButton*>(control);
        // Catches a missing control and a control of another class alike, since the cast yields
        // null for both.
        ASSERT_NE(button, nullptr);
        button->NotifyClick();
    }

    // As a drag of the thumb reports it.
    static void Drag(Slider* slider, int32_t value)
    {
        ASSERT_NE(slider, nullptr);
        // Sends an absolute value, not a step: Drag(slider, 200) leaves the slider on 200 wherever
        // it stood before.
        slider->NotifyValueChange(slider->GetId(), Slider::SUB_DRAGGED, Slider::STEP_SET, value);
    }

    void ClickSwatch(uint32_t swatch)
    {
        ASSERT_NE(m_Picker->GetPalette(), nullptr);
        Click(m_Picker->GetPalette()->GetSwatch(swatch));
    }

    std::string ButtonText(uint32_t control) const
    {
        // A control that is missing, is no button or has no text gives "(none)", so the comparison
        // fails with a readable value instead of building a string from a null pointer.
        auto* button = dynamic_cast<PushButton*>(m_Picker->GetControl(control));
        return button != nullptr && button->GetText() != nullptr ? button->GetText() : "(none)";
    }

    // Declared before the manager because members are built in this order and the manager is given
    // the root's address. They are destroyed in reverse, so the root outlives the manager.
    MWin m_Root;
    COrvanePopupManager m_Manager;
    MWin* m_Other = nullptr;                 // the root's tree deletes it
    CColorPickerWnd* m_Picker = nullptr;     // the same
};
} // namespace

TEST_F(ColorPickerWndTest, OpensCentredOverTheScreenWithTheColourOnSlidersNumbersAndSwatches)
{
    Open(0xFF336699u);
    ASSERT_FALSE(m_Picker->IsHidden(false)) << "the layouts are the install's";
    EXPECT_EQ(m_Manager.GetCurrentWindow(), m_Picker);
    EXPECT_FALSE(m_Other->IsHidden(false)) << "the picker floats over the screen that asked";
    EXPECT_FALSE(m_Picker->GetPalette()->IsHidden(false));

    EXPECT_EQ(m_Picker->GetWidth(), m_Picker->GetControl(CColorPickerWnd::CONTROL_BACKGROUND)->GetWidth());
    EXPECT_EQ(m_Picker->GetControl(CColorPickerWnd::CONTROL_BACKGROUND)->GetX(), 0);
    // Centred from the picker's own width, which it takes from its background: a width of 300
    // would put it at (1024 - 300) / 2 = 362.
    EXPECT_EQ(m_Picker->GetX(), (1024 - m_Picker->GetWidth()) / 2);
    EXPECT_EQ(m_Picker->GetY(), (768 - m_Picker->GetHeight()) / 2);

    // The bytes of 0xFF336699 in decimal: 0x33 is 51, 0x66 is 102 and 0x99 is 153.
    EXPECT_EQ(m_Picker->GetRedSlider()->GetValue(), 51);
    EXPECT_EQ(m_Picker->GetGreenSlider()->GetValue(), 102);
    EXPECT_EQ(m_Picker->GetBlueSlider()->GetValue(), 153);
    EXPECT_EQ(m_Picker->GetRedSlider()->GetMaximum(), 255);
    EXPECT_EQ(ButtonText(CColorPickerWnd::CONTROL_RED_VALUE), "51");
    EXPECT_EQ(ButtonText(CColorPickerWnd::CONTROL_GREEN_VALUE), "102");
    EXPECT_EQ(ButtonText(CColorPickerWnd::CONTROL_BLUE_VALUE), "153");
    EXPECT_TRUE(m_Picker->IsControlPressed(CColorPickerWnd::CONTROL_RED_VALUE)) << "held in";
    EXPECT_EQ(m_Picker->GetControl(CColorPickerWnd::CONTROL_CURRENT_COLOR)->GetTintColor(), 0xFF336699u);
    EXPECT_EQ(m_Picker->GetControl(CColorPickerWnd::CONTROL_NEW_COLOR)->GetTintColor(), 0xFF336699u);
    EXPECT_EQ(ButtonText(CColorPickerWnd::CONTROL_APPLY), "Apply");
    EXPECT_EQ(m_Picker->GetChannelName(), "Primary");
}

TEST_F(ColorPickerWndTest, ASliderMoveMixesAnOpaqueColourAndASwatchIsTakenUnchanged)
{
    Open(0xFF336699u);
    ASSERT_FALSE(m_Picker->IsHidden(false));
    // A see-through starting colour: the slider's mix is opaque all the same.
    m_Picker->SetNewColor(0x40336699u);
    // 200 is 0xC8, and green and blue still stand at 0x66 and 0x99, so the mix is C86699 under a
    // full alpha of FF in place of the 40 set above.
    Drag(m_Picker->GetRedSlider(), 200);
    EXPECT_EQ(m_Picker->GetNewColor(), 0xFFC86699u);
    EXPECT_EQ(m_Picker->GetControl(CColorPickerWnd::CONTROL_NEW_COLOR)->GetTintColor(), 0xFFC86699u);
    EXPECT_EQ(ButtonText(CColorPickerWnd::CONTROL_RED_VALUE), "200");
    EXPECT_EQ(m_Picker->GetControl(CColorPickerWnd::CONTROL_CURRENT_COLOR)->GetTintColor(), 0xFF336699u)
        << "the starting colour stays in sight";

    struct SCase { uint32_t swatch; uint32_t colour; };
    const SCase cases[] = {{30, 0xFFEB6E1Cu}, {31, 0xFFEB6E1Cu}, {1, 0xFFFFE0C4u}, {42, 0xFF000000u},
                           {48, 0xFF9900CCu}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.swatch);
        ClickSwatch(c.swatch);
        EXPECT_EQ(m_Picker->GetNewColor(), c.colour);
        // The shift binds tighter than the mask, so this takes one byte: 0xFF9900CC gives 0x99, or
        // 153, for red.
        EXPECT_EQ(m_Picker->GetRedSlider()->GetValue(), int32_t(c.colour >> 16 & 0xFF));
        EXPECT_EQ(m_Picker->GetBlueSlider()->GetValue(), int32_t(c.colour & 0xFF));
        EXPECT_EQ(ButtonText(CColorPickerWnd::CONTROL_GREEN_VALUE), std::to_string(c.colour >> 8 & 0xFF));
    }
    // The swatch's tint goes on as it is, alpha and all.
    m_Picker->GetPalette()->GetSwatch(7)->SetTintColor(0x80123456u, false);
    ClickSwatch(7);
    // A slider mix would have forced the alpha to FF. The 80 that survives shows that a swatch
    // colour bypasses the mixing.
    EXPECT_EQ(m_Picker->GetNewColor(), 0x80123456u);
}

TEST_F(ColorPickerWndTest, APaletteClickOnNoSwatchHandsOnAllBits)
{
    Open(0xFF336699u);
    CColorPaletteWnd* palette = m_Picker->GetPalette();
    ASSERT_NE(palette, nullptr);
    // Goes straight to the palette's message handler, as no real control could send this id. The
    // failed lookup comes through as a colour with every bit set, not as an ignored click.
    palette->CallMessageCallback(MakeMWinMessage(MWIN_BUTTON_CLICKED, 0xFFF0), 0, 0);
    EXPECT_EQ(m_Picker->GetNewColor(), 0xFFFFFFFFu) << "no child has that id";
}

TEST_F(ColorPickerWndTest, EachWayOutClosesAndHandsTheTargetItsColour)
{
    enum EWay { CANCEL_BUTTON, APPLY_BUTTON, ESCAPE, ENTER, CLOSE_IF_SHOWN };
    struct SCase { const char* name; EWay way; uint32_t delivered; };
    // Started on 336699, then the slider moved red to 255 and swatch 30 was
    // taken: Cancel gives the start back, Apply the orange.
    const SCase cases[] = {
        {"Cancel button", CANCEL_BUTTON, 0xFF336699u},
        {"Apply button", APPLY_BUTTON, 0xFFEB6E1Cu},
        {"Escape", ESCAPE, 0xFF336699u},
        {"Enter", ENTER, 0xFFEB6E1Cu},
        {"closed by another screen", CLOSE_IF_SHOWN, 0xFF336699u},
    };
    Open(0xFF336699u);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening again puts the starting colour back on both sides, so one round's orange cannot
        // leak into the next. In the first round the picker is already open, and the opener must
        // still answer 1.
        ASSERT_EQ(OpenColorPicker(0xFF336699u, 0xFF336699u, "Secondary"), 1);
        m_Manager.Update();
        m_Manager.Update();
        ASSERT_FALSE(m_Picker->IsHidden(false));
        // Lives for one round of the loop, so the picker has to drop its pointer on closing. The
        // null check further down guards that.
        CRecordingColorTarget target;
        m_Picker->SetColorTarget(&target);
        // The drag alone would give FF6699. The swatch taken after it replaces the whole colour,
        // so Apply is expected to deliver EB6E1C and no trace of the drag.
        Drag(m_Picker->GetRedSlider(), 255);
        ClickSwatch(30);
        switch (c.way) {
        case CANCEL_BUTTON:
            Click(m_Picker->GetControl(CColorPickerWnd::CONTROL_CANCEL));
            break;
        case APPLY_BUTTON:
            Click(m_Picker->GetControl(CColorPickerWnd::CONTROL_APPLY));
            break;
        case ESCAPE:
            m_Picker->OnCancel(m_Picker, 0, 0);
            break;
        case ENTER:
            m_Picker->OnAccept(m_Picker, 0, 0);
            break;
        case CLOSE_IF_SHOWN:
            CloseColorPickerIfShown();
            break;
        }
        EXPECT_EQ(target.m_Colors, std::vector<uint32_t>{c.delivered});
        EXPECT_TRUE(m_Picker->IsHidden(false));
        EXPECT_EQ(m_Picker->GetColorTarget(), nullptr) << "a closed picker forgets its target";
        m_Manager.Update();
        EXPECT_EQ(m_Manager.GetCurrentWindow(), nullptr);
    }
    // Hidden, a second close hands nothing on.
    CloseColorPickerIfShown();
    EXPECT_TRUE(m_Picker->IsHidden(false));
}

TEST_F(ColorPickerWndTest, WithoutATargetApplyOnlyCloses)
{
    Open(0xFF336699u);
    ClickSwatch(19);
    Click(m_Picker->GetControl(CColorPickerWnd::CONTROL_APPLY));
    EXPECT_TRUE(m_Picker->IsHidden(false));
    // The colours stay for the next opener to replace.
    EXPECT_EQ(m_Picker->GetNewColor(), CColorPaletteWnd::GetSwatchColor(19));
    // Closing through Apply does not move the new colour over to the current one.
    EXPECT_EQ(m_Picker->GetCurrentColor(), 0xFF336699u);
}

TEST_F(ColorPickerWndTest, MissingSlidersAndSwatchesSkipTheirSteps)
{
    // One slider of three and a grid without swatch 5.
    CLayoutTestFolder folder;
    // Holds a red slider but no green or blue one, and no number fields, so every step that needs
    // the full set has to cope with a null control.
    const std::string pickerLayout =
        Record("ColorPicker_Back", "", "Frame", 0, 0, 300, 200) +
        Record("ColorPicker_Red_Back", "ColorPicker_Back", "Frame", 10, 10, 200, 20) +
        Record("ColorPicker_Red_Slider", "ColorPicker_Red_Back", "Slider", 0, 0, 200, 20) +
        Record("ColorPicker_Swatch_Back", "ColorPicker_Back", "ColorPalette", 10, 40, 200, 100) +
        Record("ColorPicker_Apply_Button", "ColorPicker_Back", "Button", 10, 150, 80, 24);
    const std::string paletteLayout =
        Record("ColorPalette_Back", "", "Frame", 0, 0, 200, 100) +
        Record("ColorPicker_Swatch_Color_4", "ColorPalette_Back", "Button", 0, 0, 20, 20) +
        Record("ColorPicker_Swatch_Color_6", "ColorPalette_Back", "Button", 40, 0, 20, 20);
    // The packs share the names of the picker's and palette's layouts, and their folder is scanned
    // first, so they stand in for the install's.
    folder.WritePack("ColorPickerWnd.zudedo", pickerLayout);
    folder.WritePack("ColorPaletteWnd.zudedo", paletteLayout);
    Open(0xFF336699u, folder.Path());
    ASSERT_FALSE(m_Picker->IsHidden(false)) << "a picker short of controls still opens";
    // 300 is the width of the background record above, which also proves that the test's layout
    // was the one loaded.
    EXPECT_EQ(m_Picker->GetWidth(), 300);
    ASSERT_NE(m_Picker->GetRedSlider(), nullptr);
    EXPECT_EQ(m_Picker->GetGreenSlider(), nullptr);
    EXPECT_EQ(m_Picker->GetRedSlider()->GetValue(), 0) << "set only with all three sliders";

    // The slider itself moves to 200 and stays there, while the colour does not change, because a
    // mix needs all three values.
    Drag(m_Picker->GetRedSlider(), 200);
    EXPECT_EQ(m_Picker->GetNewColor(), 0xFF336699u) << "no mix from one slider";

    CColorPaletteWnd* palette = m_Picker->GetPalette();
    EXPECT_EQ(palette->GetSwatch(5), nullptr);
    EXPECT_EQ(palette->GetSwatch(4)->GetTintColor(), CColorPaletteWnd::GetSwatchColor(4));
    ClickSwatch(6);
    EXPECT_EQ(m_Picker->GetNewColor(), CColorPaletteWnd::GetSwatchColor(6));
    EXPECT_EQ(m_Picker->GetRedSlider()->GetValue(), 200) << "the one slider is left alone";

    CRecordingColorTarget target;
    m_Picker->SetColorTarget(&target);
    m_Picker->Cancel();
    EXPECT_EQ(target.m_Colors, std::vector<uint32_t>{0xFF336699u});
}

TEST_F(ColorPickerWndTest, APickerWithoutItsGridIsDroppedNotWaitedFor)
{
    // Has to exist before Open, since the error it counts is written while the picker is loading
    // or opening.
    CTestLog log;
    CLayoutTestFolder folder;
    // A background and nothing else: without a swatch grid the picker counts as unusable, unlike
    // the one above that merely lacked some sliders and swatches.
    folder.WritePack("ColorPickerWnd.zudedo", Record("ColorPicker_Back", "", "Frame", 0, 0, 300, 200));
    Open(0xFF336699u, folder.Path());
    // Open still passes its own check, as the opener accepts the request. The refusal shows later,
    // in the manager's updates.
    EXPECT_TRUE(m_Picker->IsHidden(false));
    EXPECT_EQ(log.Count("ERROR: CColorPickerWnd: layout"), 1u);
    // The queue moves on to what follows.
    EXPECT_FALSE(m_Manager.IsPopupQueued(POPUP_KIND_COLOR_PICKER));
}
