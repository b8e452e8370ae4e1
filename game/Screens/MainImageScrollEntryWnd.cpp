/*
 * Builds a picture row for a custom list box from a layout with a back, a button, a layered
 * picture and a title, and turns pointer messages into actions on its list. The constructor sizes
 * the row and lets the pointer pass through to the back; HandleMessage then selects the row,
 * starts a drag or makes the row hot. The setters check for their control first, so a row whose
 * layout failed to load accepts the calls and shows nothing. The size flags also decide later
 * whether SetTitle reveals the title.
 */
#include "game/Screens/MainImageScrollEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* IMAGE_ENTRY_LAYOUT = "screens/MainImageScroolEntrywnd.zudedo";
// The order must match EControl, because the constructor uses each name's index as its control id:
// entry 2 is the picture, as CONTROL_IMAGE is 2.
constexpr const char* IMAGE_ENTRY_CONTROL_NAMES[CMainImageScrollEntryWnd::CONTROL_COUNT] = {
    "Main_Scrolllist_Entry_Back", "Main_Scrolllist_Entry_Button", "Main_Scrolllist_Entry_Image",
    "Main_Scrolllist_Entry_Title"};

// 0..1 to a byte: clamped, scaled and rounded.
uint32_t ImageEntryTintByte(float value)
{
    // The clamp comes before the cast because converting a negative float to an unsigned integer
    // is undefined. For 0.5 the result is 127.5 + 0.5 = 128; for 1.0 it is 255.5, cut to 255.
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    return uint32_t(clamped * 255.0f + 0.5f);
}
} // namespace

const char* CMainImageScrollEntryWnd::GetLayoutFileName()
{
    return IMAGE_ENTRY_LAYOUT;
}

CMainImageScrollEntryWnd::CMainImageScrollEntryWnd(CCustomListBox* list, bool small, bool tiny)
    : CCustomListBoxEntry(list), m_Small(small), m_Tiny(tiny)
{
    SetName("MainImageScrollEntryWnd");
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(IMAGE_ENTRY_CONTROL_NAMES[index], index);
    }
    // A row whose layout is missing stays empty: the row loader has said why.
    if (FAILED(LoadRowLayout(IMAGE_ENTRY_LAYOUT))) {
        return;
    }
    WarnMissingControls("CMainImageScrollEntryWnd", IMAGE_ENTRY_CONTROL_NAMES, CONTROL_COUNT);
    if (MWin* back = GetControl(CONTROL_BACK)) {
        int32_t width = int32_t(back->GetWidth());
        int32_t height = int32_t(back->GetHeight());
        // Tiny wins when both flags are set.
        if (tiny) {
            width = TINY_SIZE;
            height = TINY_SIZE;
        } else if (small) {
            // Integer division comes first: a back 128 wide gives 64 - 1 = 63, and one 75 wide
            // gives 37 - 1 = 36.
            width = width / 2 - 1;
            height = height / 2 - 1;
        }
        // A reduced row has to lay out its controls again for the new size, and the list then
        // recalculates its rects. A full row only takes over the size its back already has.
        if (tiny || small) {
            SetRectAndRelayout(width, height, GetX(), GetY());
            if (list != nullptr) {
                list->RecalculateRects();
            }
        } else {
            SetSize(uint16_t(width), uint16_t(height));
        }
    }
    SetControlMouseTransparent(CONTROL_IMAGE, true, false);
    // A pressed button holds the pointer's messages (its focus lock), so a
    // drag would never reach the row: the button only shows its states, and
    // the back under it takes the pointer for the row (clicks select the row
    // through the list, a move with the button held starts the drag).
    SetControlMouseTransparent(CONTROL_BUTTON, true, false);
    SetControlMouseTransparent(CONTROL_TITLE, true, false);
    if (auto* button = dynamic_cast<PushButton*>(GetControl(CONTROL_BUTTON))) {
        // The button's look is set through SetImageState instead.
        button->EnableHoverImage(false);
    }
    // The title is for the small sizes; a full row shows the picture alone.
    if (!small && !tiny) {
        HideControl(CONTROL_TITLE, true, false);
    }
}

CMainImageScrollEntryWnd::~CMainImageScrollEntryWnd() = default;

// The constructor has hidden the title of a full-size row, so it is shown again here. m_Small is
// left as it was.
void CMainImageScrollEntryWnd::MakeTiny()
{
    m_Tiny = true;
    SetRectAndRelayout(TINY_SIZE, TINY_SIZE, GetX(), GetY());
    if (CCustomListBox* list = GetOwnerList()) {
        list->RecalculateRects();
    }
    HideControl(CONTROL_TITLE, false, false);
}

// The tint must point to four floats and may not be null, unlike the three file names. A tint of
// 0.5 reaches the picture as 128 / 255, about 0.502.
void CMainImageScrollEntryWnd::SetImages(const char* icon, const char* background, const float tint[4],
                                         const char* overlay)
{
    if (GetControl(CONTROL_IMAGE) == nullptr) {
        return;
    }
    const bool withOverlay = overlay != nullptr && overlay[0] != '\0';
    // The layer count is set on each call, so a row that is given new pictures without an overlay
    // goes back to two layers.
    SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, withOverlay ? 3 : 2);
    // The tint goes through bytes as every colour of the screens does.
    const float r = float(ImageEntryTintByte(tint[0])) / 255.0f;
    const float g = float(ImageEntryTintByte(tint[1])) / 255.0f;
    const float b = float(ImageEntryTintByte(tint[2])) / 255.0f;
    const float a = float(ImageEntryTintByte(tint[3])) / 255.0f;
    SetMultilayerPictureFrame(CONTROL_IMAGE, 0, background != nullptr ? background : "", r, g, b, a, nullptr);
    // The icon and the overlay are drawn in plain white at full alpha; the tint applies to the
    // background alone.
    SetMultilayerPictureFrame(CONTROL_IMAGE, 1, icon != nullptr ? icon : "", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    if (withOverlay) {
        SetMultilayerPictureFrame(CONTROL_IMAGE, 2, overlay, 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
}

void CMainImageScrollEntryWnd::SetTitle(const char* text)
{
    if (text == nullptr || GetControl(CONTROL_TITLE) == nullptr) {
        return;
    }
    // On a full-size row the text is still stored but stays hidden: GetTitleText returns it, and
    // MakeTiny would reveal it. An empty text clears the title.
    if (m_Small || m_Tiny) {
        HideControl(CONTROL_TITLE, false, false);
    }
    SetStaticText(CONTROL_TITLE, text);
}

// Affects the button control alone. It does not set m_Locked, and HandleMessage selects the row on
// a click without looking at either.
void CMainImageScrollEntryWnd::SetButtonDisabled(bool disabled)
{
    if (MWin* button = GetControl(CONTROL_BUTTON)) {
        button->SetDisabled(disabled, false);
    }
}

void CMainImageScrollEntryWnd::SetRowToolTip(const char* text)
{
    // Not on the button: a control with a tooltip takes the pointer again.
    if (GetControl(CONTROL_BACK) != nullptr) {
        SetControlToolTipText(CONTROL_BACK, text != nullptr ? text : "", TOOLTIP_WINDOW_BASIC);
    }
}

const char* CMainImageScrollEntryWnd::GetTitleText() const
{
    if (GetControl(CONTROL_TITLE) == nullptr) {
        return "";
    }
    const char* text = GetStaticText(CONTROL_TITLE);
    return text != nullptr ? text : "";
}

void CMainImageScrollEntryWnd::SetImageState(int32_t state)
{
    if (state == IMAGE_NORMAL || state == IMAGE_MOUSE_OVER || state == IMAGE_DISABLED) {
        if (MWin* button = GetControl(CONTROL_BUTTON)) {
            auto* push = dynamic_cast<PushButton*>(button);
            const bool held = push != nullptr && push->IsPressedOrChecked() && !m_Locked;
            // Keeps a checked button looking pressed when the pointer enters or leaves:
            // IMAGE_NORMAL becomes IMAGE_PRESSED for the button, while the base class below still
            // gets IMAGE_NORMAL. Disabled overrides pressed, and a control that is not a
            // PushButton takes the state unchanged.
            button->SetImageState(held && state != IMAGE_DISABLED ? IMAGE_PRESSED : state);
        }
    }
    CCustomListBoxEntry::SetImageState(state);
}

int CMainImageScrollEntryWnd::OnMouseHover()
{
    CCustomListBox* list = GetOwnerList();
    if (list == nullptr || IsHot() || m_Locked) {
        return 0;
    }
    list->SetHotEntry(this, true);
    return 1;
}

intptr_t CMainImageScrollEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    // The click is consumed even when the row has no owner list.
    if (code == MWIN_BUTTON_CLICKED) {
        if (CCustomListBox* list = GetOwnerList()) {
            list->SetSelectedEntry(this, true, false);
        }
        return 1;
    }
    // When dragging is not enabled or another window is already being dragged, the message goes on
    // to the base class.
    if (code == MWIN_DRAG_START && IsDragEnabled() && MWin::GetDraggedWindow() == nullptr) {
        SetDraggable(true);
        SetDragging(true, false);
        // The message is rebuilt with the row's own id, so the owner sees the row as the source of
        // the drag and not the control that was pressed.
        NotifyOwner(this, MakeMWinMessage(MWIN_DRAG_START, GetId()), param, data);
        return 1;
    }
    if (code == MWIN_FOCUS_GAINED) {
        CCustomListBox* list = GetOwnerList();
        // With hover tracking the focus gain is consumed even if OnMouseHover did nothing because
        // the row is hot or locked. Without tracking the base class handles it.
        if (list != nullptr && list->HasHoverTracking()) {
            OnMouseHover();
            return 1;
        }
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}
