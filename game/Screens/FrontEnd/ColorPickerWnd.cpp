/*
 * Mixes a colour from three sliders or a palette pick and hands it to a single receiver when the
 * player applies or cancels. m_NewColor is the state in the middle: a slider move rebuilds it, a
 * swatch pick replaces it and moves the sliders to match, and Apply delivers it, while Cancel
 * delivers m_CurrentColor. The slider and palette pointers are null until Initialize, which
 * OnResourcesLoaded runs if it has not run yet. Delivery has to come before closing, since closing
 * forgets the target.
 */
#include "game/Screens/FrontEnd/ColorPickerWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Slider.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/ColorPaletteWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Shell/InterfaceSounds.h"

#include <string>

namespace
{
constexpr const char* COLOR_PICKER_CLASS_NAME = "CColorPickerWnd";
constexpr int32_t COLOR_PICKER_CHANNEL_MAX = 255;

CColorPickerWnd* g_ColorPicker = nullptr;

// The first slider at or below the window, depth first; null for none.
Slider* FindColorPickerSlider(MWin* window)
{
    // Callers pass the result of GetControl straight in, so a control that is not there simply
    // yields no slider.
    if (window == nullptr) {
        return nullptr;
    }
    // The window itself is tested before its children, so a back that is a slider in its own right
    // is found too.
    if (auto* slider = dynamic_cast<Slider*>(window)) {
        return slider;
    }
    for (uint32_t i = 0, count = window->GetChildCount(); i < count; ++i) {
        if (Slider* found = FindColorPickerSlider(window->GetChildAt(i))) {
            return found;
        }
    }
    return nullptr;
}

// Takes one byte out of an A8R8G8B8 colour: shift 16 is red, 8 green, 0 blue and 24 alpha. For
// 0xFF336699, shift 16 gives 0x33, which is 51.
uint32_t ColorPickerChannel(uint32_t colour, uint32_t shift)
{
    return (colour >> shift) & 0xFFu;
}

// Scales the byte to 0..1, so 51 becomes 0.2 and 255 exactly 1.
float ColorPickerUnit(uint32_t colour, uint32_t shift)
{
    return float(ColorPickerChannel(colour, shift)) / 255.0f;
}
} // namespace

CColorPickerWnd::CColorPickerWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ColorPickerWnd");
    SetLayoutFile("screens/ColorPickerWnd.zudedo");
    RegisterPopupWindow(COLOR_PICKER_CLASS_NAME, this);
    g_ColorPicker = this;
}

CColorPickerWnd::~CColorPickerWnd()
{
    UnregisterPopupWindow(COLOR_PICKER_CLASS_NAME, this);
    // A picker made later has taken the pointer over, so deleting an older one must not clear it.
    if (g_ColorPicker == this) {
        g_ColorPicker = nullptr;
    }
}

void CColorPickerWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Ties each layout name to the number by which the rest of the class addresses the control, in
    // GetControl, in the text and tint setters and in HandleMessage. This is done before
    // CreateControlsFromLayout, so the names are known when the controls are made.
    SetControlName("ColorPicker_Title", CONTROL_TITLE);
    SetControlName("ColorPicker_Mixer_Title", CONTROL_MIXER_TITLE);
    SetControlName("ColorPicker_Color_Current", CONTROL_CURRENT_COLOR);
    SetControlName("ColorPicker_Color_New", CONTROL_NEW_COLOR);
    SetControlName("ColorPicker_Red_Back", CONTROL_RED_BACK);
    SetControlName("ColorPicker_Red_Value", CONTROL_RED_VALUE);
    SetControlName("ColorPicker_Blue_Back", CONTROL_BLUE_BACK);
    SetControlName("ColorPicker_Blue_Value", CONTROL_BLUE_VALUE);
    SetControlName("ColorPicker_Green_Back", CONTROL_GREEN_BACK);
    SetControlName("ColorPicker_Green_Value", CONTROL_GREEN_VALUE);
    SetControlName("ColorPicker_Swatch_Back", CONTROL_PALETTE);
    SetControlName("ColorPicker_Cancel_Button", CONTROL_CANCEL);
    SetControlName("ColorPicker_Apply_Button", CONTROL_APPLY);
    SetControlName("ColorPicker_Back", CONTROL_BACKGROUND);
    SetControlName("ColorPicker_Red_Slider", CONTROL_RED_SLIDER);
    SetControlName("ColorPicker_Green_Slider", CONTROL_GREEN_SLIDER);
    SetControlName("ColorPicker_Blue_Slider", CONTROL_BLUE_SLIDER);
    SetControlName("ColorPicker_Red_Label", CONTROL_RED_LABEL);
    SetControlName("ColorPicker_Green_Label", CONTROL_GREEN_LABEL);
    SetControlName("ColorPicker_Blue_Label", CONTROL_BLUE_LABEL);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The window is as large as its background, which sits at its origin:
    // openers place the window, not the background inside it.
    if (MWin* back = GetControl(CONTROL_BACKGROUND)) {
        // A background without a real size leaves the window's own size alone instead of
        // collapsing it to nothing.
        if (back->GetWidth() > 0 && back->GetHeight() > 0) {
            SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
        }
        back->SetPosition(0, 0);
        RecalculateRects();
    }
    // Each slider is searched for inside its channel's back, so it is found whatever its own name
    // is. A back without one leaves the pointer null, and HasAllSliders then turns off the slider
    // work for all three channels.
    m_RedSlider = FindColorPickerSlider(GetControl(CONTROL_RED_BACK));
    m_GreenSlider = FindColorPickerSlider(GetControl(CONTROL_GREEN_BACK));
    m_BlueSlider = FindColorPickerSlider(GetControl(CONTROL_BLUE_BACK));
    // A control of another type under this name gives null and is treated as a missing palette.
    m_Palette = dynamic_cast<CColorPaletteWnd*>(GetControl(CONTROL_PALETTE));
    SetButtonText(CONTROL_APPLY, GetTableString("General", "Apply", 0, 0));
    SetButtonText(CONTROL_CANCEL, GetTableString("General", "Cancel", 0, 0));
    // The range is that of one colour byte, so slider values and channels convert without scaling.
    for (Slider* slider : {m_RedSlider, m_GreenSlider, m_BlueSlider}) {
        if (slider != nullptr) {
            slider->SetRange(COLOR_PICKER_CHANNEL_MAX, 0);
        }
    }
    // The numbers are buttons held in: they read as sunken fields, and a
    // click on one changes nothing.
    for (uint32_t value : {CONTROL_RED_VALUE, CONTROL_GREEN_VALUE, CONTROL_BLUE_VALUE}) {
        SetControlSelected(value, true);
    }
    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    SetStaticText(CONTROL_MIXER_TITLE, GetString("SelectColor", 0, 0));
    SetStaticText(CONTROL_RED_LABEL, GetString("Red", 0, 0));
    SetStaticText(CONTROL_GREEN_LABEL, GetString("Green", 0, 0));
    SetStaticText(CONTROL_BLUE_LABEL, GetString("Blue", 0, 0));
    classEditFieldWin::Initialize();
}

void CColorPickerWnd::Show()
{
    classEditFieldWin::Show();
    // If the window is still hidden after the base's Show, the palette, tints and sliders are left
    // for a later Show.
    if (IsHidden(false)) {
        return;
    }
    if (m_Palette != nullptr) {
        m_Palette->Show();
    }
    SetControlTintColor(CONTROL_CURRENT_COLOR, m_CurrentColor, false);
    SetControlTintColor(CONTROL_NEW_COLOR, m_NewColor, false);
    SetSlidersFromColor();
}

int CColorPickerWnd::AreResourcesReady()
{
    // The null test comes first, so a missing palette reads as not ready. Any non-zero poll result
    // is reduced to 1.
    return m_Palette != nullptr && m_Palette->PollResources() != 0 ? 1 : 0;
}

void CColorPickerWnd::LoadResources()
{
    classEditFieldWin::LoadResources();
    // The flag goes up before the call, so OnResourcesLoaded runs a single time even if loading is
    // asked for again meanwhile.
    if (!m_ResourcesLoaded && HasLayout()) {
        m_ResourcesLoaded = true;
        OnResourcesLoaded();
    }
    if (m_ResourcesLoaded && (m_Palette == nullptr || !m_Palette->HasLayout())) {
        // Without a palette the picker never becomes ready: waiting would
        // hold every later popup behind it.
        if (!m_PaletteMissingLogged) {
            m_PaletteMissingLogged = true;
            DebugMessage("ERROR: CColorPickerWnd: layout '%s' has no usable swatch grid "
                         "(ColorPicker_Swatch_Back of type ColorPalette, with its layout); the picker "
                         "cannot open",
                         GetLayoutPath().c_str());
        }
        // Repeated on each call while the palette is unusable, although the message is logged
        // once. m_ResourcesLoaded stays true, so OnResourcesLoaded is not run again.
        SetHasLayout(false);
    }
}

void CColorPickerWnd::OnResourcesLoaded()
{
    if (!IsInitialized()) {
        Initialize();
    }
    // Looked up again here because Initialize is skipped when it has already run. The load request
    // follows at once, so LoadResources can test the palette's layout right after this returns.
    m_Palette = dynamic_cast<CColorPaletteWnd*>(GetControl(CONTROL_PALETTE));
    if (m_Palette != nullptr) {
        m_Palette->LoadResources();
    }
}

intptr_t CColorPickerWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param,
                                       uintptr_t /*data*/)
{
    const uint32_t code = GetMWinCode(message);
    // The low 16 bits hold the control's number in the window's table, which is compared with the
    // CONTROL_ constants.
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        // The sound plays for whichever button reports here, including ones that are neither
        // Cancel nor Apply and have no further effect.
        PlayButtonClickSound();
        if (control == CONTROL_CANCEL) {
            Cancel();
        } else if (control == CONTROL_APPLY) {
            Apply();
        }
        return 1;
    case CColorPaletteWnd::MSG_SWATCH_PICKED:
        // The swatch's colour as it is, alpha included.
        m_NewColor = uint32_t(param);
        SetControlTintColor(CONTROL_NEW_COLOR, m_NewColor, false);
        SetSlidersFromColor();
        return 1;
    case MSG_SLIDER_MOVED:
        // The colour and the numbers are both taken from the sliders, so after a move the tint and
        // the texts show the same values.
        ReadSliders();
        UpdateValueTexts();
        return 1;
    default:
        return 0;
    }
}

int CColorPickerWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Cancel();
    return 1;
}

int CColorPickerWnd::OnAccept(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    Apply();
    return 1;
}

int CColorPickerWnd::OnResult3(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 0;
}

int CColorPickerWnd::OnResult4(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    return 0;
}

void CColorPickerWnd::ClosePicker()
{
    // The target belongs to one opening. Were it kept, the next opener that sets none would have
    // its colour delivered to the previous screen.
    m_Target = nullptr;
    Hide(true);
}

void CColorPickerWnd::SetCurrentColor(uint32_t colour)
{
    m_CurrentColor = colour;
    SetControlTintColor(CONTROL_CURRENT_COLOR, colour, false);
}

// The sliders and numbers do not move here; Show and a swatch pick do that through
// SetSlidersFromColor. An opener therefore sets the colour before Show, or the sliders keep their
// old positions and the next move mixes from those.
void CColorPickerWnd::SetNewColor(uint32_t colour)
{
    m_NewColor = colour;
    SetControlTintColor(CONTROL_NEW_COLOR, colour, false);
}

void CColorPickerWnd::SetChannelName(const char* channel)
{
    // A std::string must not be assigned a null pointer, so null is replaced first.
    m_ChannelName = channel != nullptr ? channel : "";
}

void CColorPickerWnd::SetColorTarget(IColorPickTarget* target)
{
    m_Target = target;
}

void CColorPickerWnd::Cancel()
{
    // The starting colour: a target that followed the mix gets it back.
    DeliverColor(false);
    ClosePicker();
}

void CColorPickerWnd::Apply()
{
    // Delivered first, because ClosePicker clears m_Target and the colour would then go to the
    // tile editor or the appearance page instead.
    DeliverColor(true);
    ClosePicker();
}

void CColorPickerWnd::DeliverColor(bool useNew)
{
    const uint32_t colour = useNew ? m_NewColor : m_CurrentColor;
    if (m_Target != nullptr) {
        // The target gets fractions in the order red, green, blue, alpha: 0xFF336699 arrives as
        // 0.2, 0.4, 0.6 and 1.
        m_Target->OnColorPicked(ColorPickerUnit(colour, 16), ColorPickerUnit(colour, 8),
                                ColorPickerUnit(colour, 0), ColorPickerUnit(colour, 24));
        return;
    }
    // The tile editor, while it shows, takes the colour as one of its
    // building colours by the channel name, for Apply and Cancel alike (a
    // cancel hands back the starting colour); then nothing else hears it.
    CTileEditorWnd* editor = g_pTileEditorWnd;
    if (editor != nullptr && !editor->IsHidden(true)) {
        // Unlike the target, the editor gets whole channel values: 0xFF336699 arrives as 51, 102,
        // 153 and 255.
        editor->SetBuildingColor(m_ChannelName.c_str(), ColorPickerChannel(colour, 16), ColorPickerChannel(colour, 8),
                                 ColorPickerChannel(colour, 0), ColorPickerChannel(colour, 24));
        return;
    }
    // The creator's appearance page hears only what is applied: it stores
    // the colour, so a cancelled pick must leave it untouched.
    CCreateSovereignAppearanceSubWnd* page = g_pCreateSovereignAppearanceSubWnd;
    if (useNew && page != nullptr && !page->IsHidden(true)) {
        page->OnColorPicked(m_ChannelName.c_str(), ColorPickerChannel(colour, 16), ColorPickerChannel(colour, 8),
                            ColorPickerChannel(colour, 0), ColorPickerChannel(colour, 24));
    }
}

void CColorPickerWnd::SetSlidersFromColor()
{
    // One missing slider stops the work for all three, so the mixer never shows just part of a
    // colour.
    if (!HasAllSliders()) {
        return;
    }
    m_RedSlider->SetValue(int32_t(ColorPickerChannel(m_NewColor, 16)));
    m_GreenSlider->SetValue(int32_t(ColorPickerChannel(m_NewColor, 8)));
    m_BlueSlider->SetValue(int32_t(ColorPickerChannel(m_NewColor, 0)));
    UpdateValueTexts();
}

void CColorPickerWnd::UpdateValueTexts()
{
    if (!HasAllSliders()) {
        return;
    }
    // The texts come from the sliders, not from m_NewColor, so they show what each slider really
    // holds after SetValue.
    SetButtonText(CONTROL_RED_VALUE, std::to_string(m_RedSlider->GetValue()).c_str());
    SetButtonText(CONTROL_GREEN_VALUE, std::to_string(m_GreenSlider->GetValue()).c_str());
    SetButtonText(CONTROL_BLUE_VALUE, std::to_string(m_BlueSlider->GetValue()).c_str());
}

void CColorPickerWnd::ReadSliders()
{
    if (!HasAllSliders()) {
        return;
    }
    // The mask keeps a value outside 0..255 from spilling into the neighbouring channel: 256 would
    // set the lowest bit of the next byte up, and becomes 0 instead.
    const uint32_t red = uint32_t(m_RedSlider->GetValue()) & 0xFFu;
    const uint32_t green = uint32_t(m_GreenSlider->GetValue()) & 0xFFu;
    const uint32_t blue = uint32_t(m_BlueSlider->GetValue()) & 0xFFu;
    // Red 51, green 102 and blue 153 give 0xFF336699. The top byte is fixed, so a starting colour
    // with alpha 0x80 turns opaque at the first slider move, while one applied without a move
    // keeps its alpha.
    m_NewColor = 0xFF000000u | (red << 16) | (green << 8) | blue;
    SetControlTintColor(CONTROL_NEW_COLOR, m_NewColor, false);
}

bool CColorPickerWnd::HasAllSliders() const
{
    // False until Initialize has found the sliders, which lets the colour setters and Show run
    // earlier without touching a null pointer.
    return m_RedSlider != nullptr && m_GreenSlider != nullptr && m_BlueSlider != nullptr;
}

CColorPickerWnd* GetColorPickerWnd()
{
    return g_ColorPicker;
}
