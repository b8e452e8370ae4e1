#include "game/Screens/MainActionShortEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"
#include "engine/ResourceManager.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MedallionBox.h"

#include <new>
#include <set>
#include <string>

namespace
{
// The GUI's default font, for the texts of a row made without a layout; ""
// (the text is kept but not drawn) without a font manager.
std::string ActionRowFontKey()
{
    const CDrawManager* drawManager = GetDrawManager();
    const CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    return fonts != nullptr ? fonts->GetDefaultFontKey() : std::string();
}

// The icon when the data's picture exists; a missing one is reported once
// for the run, as the bars are rebuilt every turn.
bool HasActionIcon(const std::string& icon)
{
    if (icon.empty()) {
        return false;
    }
    if (FindResourceFilePath(icon.c_str()) != nullptr) {
        return true;
    }
    static std::set<std::string> s_Reported;   // main thread only
    if (s_Reported.insert(icon).second) {
        EchoDebugMessage("WARNING: CMainActionShortEntryWnd: icon '%s' not found, the action shows none",
                         icon.c_str());
    }
    return false;
}

constexpr uint32_t ACTION_SLOT_TEXT_COLOUR = 0xFFF0F0F0u;
constexpr uint32_t ACTION_NAME_TEXT_COLOUR = 0xFFF0F0F0u;
constexpr uint16_t ACTION_NAME_ID = 5;
} // namespace

CMainActionShortEntryWnd::CMainActionShortEntryWnd(CCustomListBox* list, const CMainActionEntry& action,
                                                   int32_t form)
    : CCustomListBoxEntry(list)
    , m_Action(action)
    , m_Form(form == FORM_POPUP_ENTRY ? FORM_POPUP_ENTRY : FORM_BAR_ROW)
{
    BuildChildren();
    SetActionEnabled(m_Action.enabled);
}

CMainActionShortEntryWnd::CMainActionShortEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    m_HotSuppressed = true;
    BuildChildren();
}

CMainActionShortEntryWnd::~CMainActionShortEntryWnd() = default;

void CMainActionShortEntryWnd::BuildChildren()
{
    SetName("MainActionShortEntryWnd");
    const bool popup = m_Form == FORM_POPUP_ENTRY;
    const uint16_t width = popup ? POPUP_ROW_WIDTH : ROW_SIZE;
    const uint16_t height = popup ? POPUP_ROW_HEIGHT : ROW_SIZE;
    SetSize(width, height);
    // The icon first: the list's image states go to a row's first child.
    m_Icon = new (std::nothrow) CMedallionBox(this);
    if (m_Icon != nullptr) {
        m_Icon->SetPositionAndSize(height, height, 0, 0, true);
        if (HasActionIcon(m_Action.icon)) {
            m_Icon->SetImageAndFrame(m_Action.icon.c_str(), nullptr);
        }
    }
    const std::string font = ActionRowFontKey();
    if (popup) {
        m_Name = new (std::nothrow) StaticText(this, &classEditFieldWin::GetEditFieldsPool(), ACTION_NAME_ID, 0);
        if (m_Name != nullptr) {
            m_Name->SetPositionAndSize(width - height - SLOT_BUTTON_SIZE - 8, height, height + 4, 0, true);
            m_Name->SetFontName(font.c_str());
            m_Name->SetTextColor(ACTION_NAME_TEXT_COLOUR);
            std::string text = m_Action.displayName.empty() ? m_Action.name : m_Action.displayName;
            if (m_Action.count > 1) {
                text += " x" + std::to_string(m_Action.count);
            }
            m_Name->SetText(text.c_str());
            m_Name->SetMouseTransparent(true);
        }
    }
    m_SlotButton = new (std::nothrow) PushButton(this, CONTROL_SLOT_BUTTON);
    if (m_SlotButton != nullptr) {
        // The bar shows the number in the icon's corner; the popup entry at
        // its right end, where it is clicked to place the action.
        const int32_t x = popup ? width - SLOT_BUTTON_SIZE - 2 : 0;
        const int32_t y = popup ? (height - SLOT_BUTTON_SIZE) / 2 : 0;
        m_SlotButton->SetPositionAndSize(SLOT_BUTTON_SIZE, SLOT_BUTTON_SIZE, x, y, true);
        m_SlotButton->SetFontName(font.c_str());
        m_SlotButton->SetTextColor(ACTION_SLOT_TEXT_COLOUR);
        m_SlotButton->SetTextFormatFlags(int32_t(PushButton::FORMAT_CENTRE | PushButton::FORMAT_VCENTRE));
        // On the bar the number is only a label: clicks go to the row.
        m_SlotButton->SetMouseTransparent(!popup);
    }
    RefreshSlotText();
    RefreshToolTip();
}

void CMainActionShortEntryWnd::SetQuickSlot(int32_t slot)
{
    m_Action.quickSlot = slot >= 1 ? slot : CMainActionEntry::NO_QUICK_SLOT;
    RefreshSlotText();
}

void CMainActionShortEntryWnd::SetActionEnabled(bool enabled)
{
    m_Action.enabled = enabled;
    SetDisabled(!enabled && !IsEmptySlot(), true);
    RefreshToolTip();
}

void CMainActionShortEntryWnd::SetImageState(int32_t state)
{
    CCustomListBoxEntry::SetImageState(m_HotSuppressed && state == 3 ? 1 : state);
}

intptr_t CMainActionShortEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == PushButton::MSG_CLICKED && (message & 0xFFFFu) == CONTROL_SLOT_BUTTON &&
        m_Form == FORM_POPUP_ENTRY) {
        CCustomListBox* list = GetOwnerList();
        auto* popup = list != nullptr ? dynamic_cast<CMainActionsPopupWnd*>(list->GetParent()) : nullptr;
        if (popup != nullptr) {
            popup->BeginSlotChoice(this);
        }
        return 1;
    }
    return CCustomListBoxEntry::HandleMessage(window, message, param, data);
}

void CMainActionShortEntryWnd::RefreshSlotText()
{
    if (m_SlotButton == nullptr) {
        return;
    }
    const std::string text = m_Action.quickSlot >= 1 ? std::to_string(m_Action.quickSlot) : std::string();
    m_SlotButton->SetText(text.c_str());
}

void CMainActionShortEntryWnd::RefreshToolTip()
{
    if (m_Icon == nullptr) {
        return;
    }
    // A disabled action says why; an enabled one what it is.
    const std::string& name = m_Action.displayName.empty() ? m_Action.name : m_Action.displayName;
    const std::string& text = !m_Action.enabled && !m_Action.reason.empty() ? m_Action.reason : name;
    m_Icon->SetToolTipText(text.empty() ? nullptr : text.c_str(), 0);
}
