/*
 * Shows a popup built from a payload and carries out the choice made in it. SetMessageData takes
 * the payload and Fill turns it into texts, a held unit and one list row per perk. The list's
 * notices then arrive in HandleMessage, which previews a row through ShowChoiceDetails or, on the
 * button, runs ApplyChoice and hides. The unit and the rows live from a fill to the next
 * ClearChoices, so whatever needs them must run before Hide. Initialize has to come before Fill,
 * because it finds the list; both PollResources and SetMessageData see to that.
 */
#include "game/Screens/GenericMultiChoiceListWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Objects/Unit.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/LevelUpWndEntry_LargePerk.h"
#include "game/Screens/ScreenPictures.h"

#include <new>
#include <string>

namespace
{
CGenericMultiChoiceListWnd* g_MultiChoiceListWnd = nullptr;
} // namespace

// ---- Payloads ----

CMessageData_StealSpirit::CMessageData_StealSpirit(CUnit* unit, const std::vector<CAbilityBonusOption*>& perks)
    : m_Unit(unit)
{
    if (m_Unit != nullptr) {
        m_Unit->AddRef();
    }
    // Only perks that are not null are stored, so the destructor can release each without a check.
    // Three perks with one null among them leave two held, in their given order.
    m_Perks.reserve(perks.size());
    for (CAbilityBonusOption* perk : perks) {
        if (perk != nullptr) {
            perk->AddRef();
            m_Perks.push_back(perk);
        }
    }
}

CMessageData_StealSpirit::~CMessageData_StealSpirit()
{
    for (CAbilityBonusOption* perk : m_Perks) {
        perk->Release();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
}

// ---- The window ----

CGenericMultiChoiceListWnd* GetGenericMultiChoiceListWnd()
{
    return g_MultiChoiceListWnd;
}

CGenericMultiChoiceListWnd::CGenericMultiChoiceListWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("GenericMultiChoiceListWnd");
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    // The first window made keeps the global; a later one registers for the popup kind but does
    // not replace it. The destructor therefore compares before it clears.
    if (g_MultiChoiceListWnd == nullptr) {
        g_MultiChoiceListWnd = this;
    }
}

CGenericMultiChoiceListWnd::~CGenericMultiChoiceListWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
    if (g_MultiChoiceListWnd == this) {
        g_MultiChoiceListWnd = nullptr;
    }
    // Drops the unit still held when the window is deleted without having been hidden.
    SetUnit(nullptr);
}

void CGenericMultiChoiceListWnd::Initialize()
{
    // PollResources and SetMessageData can both lead here, so a second call must not build the
    // controls again.
    if (IsInitialized()) {
        return;
    }
    SetControlName("Steal_Spirit_Screen_Title", CONTROL_TITLE);
    SetControlName("Steal_Spirit_Spell_Image", CONTROL_IMAGE);
    SetControlName("Steal_Spirit_Perk_List_Title", CONTROL_LIST_TITLE);
    SetControlName("Steal_Spirit_Perk_List", CONTROL_LIST);
    SetControlName("Steal_Spirit_Perk_Context_Image", CONTROL_DETAIL_IMAGE);
    SetControlName("Steal_Spirit_Perk_Perk_Context_Title", CONTROL_DETAIL_TITLE);
    SetControlName("Steal_Spirit_Perk_Context_Text", CONTROL_DETAIL_TEXT);
    SetControlName("Steal_Spirit_Perk_Button", CONTROL_BUTTON);
    // A payload can arrive before the layout was loaded in the usual way. The controls are made
    // from it below, so it is fetched here if still absent.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    m_List = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
    if (m_List == nullptr) {
        EchoDebugMessage("WARNING: CGenericMultiChoiceListWnd: the layout has no list "
                         "\"Steal_Spirit_Perk_List\"; nothing can be chosen");
    } else {
        // The rows' notices go to the list's parent: every window between
        // the list and this one passes them on.
        for (MWin* up = m_List->GetParent(); up != nullptr && up != this; up = up->GetParent()) {
            up->SetMessageCallback(&NotifyParent);
        }
        m_List->SetHoverTracking(true);
        m_List->SetForwardMouseLeave(true);
    }
    classEditFieldWin::Initialize();
}

void CGenericMultiChoiceListWnd::Hide(bool notifyParent)
{
    // Fill runs only after Initialize, so before that there are no choices to drop.
    if (IsInitialized()) {
        ClearChoices();
    }
    classEditFieldWin::Hide(notifyParent);
}

void CGenericMultiChoiceListWnd::LoadResources()
{
    // Set before queueing, so repeated calls queue the row layout once.
    if (!m_RowPackQueued) {
        m_RowPackQueued = true;
        QueueExtraLayout(CLevelUpWndEntry_LargePerk::LAYOUT_FILE);
    }
    // The poll is more than a question: with the layout present it may run Initialize. Without a
    // layout it is not asked at all and the base loads directly.
    if (!HasLayout() || PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

int CGenericMultiChoiceListWnd::PollResources()
{
    // The rows made in Fill use this second layout, so the popup does not report ready on its own
    // layout alone.
    if (!IsExtraLayoutReady(CLevelUpWndEntry_LargePerk::LAYOUT_FILE)) {
        return 0;
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CGenericMultiChoiceListWnd::SetMessageData(CMessageData* data)
{
    const auto* payload = dynamic_cast<const CGenericMultiChoiceListWnd_MessageData*>(data);
    if (payload == nullptr) {
        return;
    }
    if (!IsInitialized()) {
        Initialize();
    }
    if (payload->m_SkipFill == 0) {
        Fill(*payload);
    }
}

void CGenericMultiChoiceListWnd::OnFirstShow()
{
    SetFirstShowPending(0);
}

void CGenericMultiChoiceListWnd::ReleaseResources()
{
    ClearChoices();
    classEditFieldWin::ReleaseResources();
}

intptr_t CGenericMultiChoiceListWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                   uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_LEAVE:
        // With no row under the mouse the pane falls back to the selected row, the one the button
        // would apply.
        ShowChoiceDetails(m_List != nullptr ? m_List->GetSelectedEntry() : nullptr);
        return 0;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_BUTTON_CLICKED:
        if (control == CONTROL_BUTTON) {
            // The choice must be applied before Hide, which releases the unit and empties the list
            // that ApplyChoice reads.
            if (m_NoChoice == 0) {
                ApplyChoice();
            }
            Hide(true);
        }
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        ShowChoiceDetails(m_List != nullptr ? m_List->GetSelectedEntry() : nullptr);
        return 1;
    case CCustomListBox::MSG_ROW_HOT:
        // The notice carries the row itself in data; a null row empties the pane.
        ShowChoiceDetails(reinterpret_cast<CCustomListBoxEntry*>(data));
        return 1;
    default:
        return 0;
    }
}

void CGenericMultiChoiceListWnd::ShowChoiceDetails(CCustomListBoxEntry* row)
{
    // Emptied first, so the early return below leaves a blank pane instead of the previous row's
    // details.
    SetStaticText(CONTROL_DETAIL_TITLE, "");
    SetFormattedText(CONTROL_DETAIL_TEXT, "");
    SetPictureFrame(CONTROL_DETAIL_IMAGE, "", true);
    const auto* perkRow = dynamic_cast<const CLevelUpWndEntry_LargePerk*>(row);
    if (m_NoChoice != 0 || perkRow == nullptr || perkRow->GetPerk() == nullptr) {
        return;
    }
    SetStaticText(CONTROL_DETAIL_TITLE, perkRow->GetDisplayName());
    SetFormattedText(CONTROL_DETAIL_TEXT, perkRow->GetDescription());
    const std::string icon = ResolveScreenPicture("GenericMultiChoiceListWnd", perkRow->GetIcon());
    SetPictureFrame(CONTROL_DETAIL_IMAGE, icon.c_str(), true);
}

void CGenericMultiChoiceListWnd::ApplyChoice()
{
    if (m_Unit == nullptr) {
        return;
    }
    // The selected row counts, not the hovered one: a preview of another perk does not change what
    // is applied.
    const auto* row = dynamic_cast<const CLevelUpWndEntry_LargePerk*>(
        m_List != nullptr ? m_List->GetSelectedEntry() : nullptr);
    if (row != nullptr && row->GetPerk() != nullptr) {
        m_Unit->RequestApplyUnitPerk(row->GetPerk()->GetInternalName());
    }
    m_Unit->PlayEffectOnUnit(LEVEL_UP_EFFECT, 1.0f, 0.0f, 0.0f);
}

void CGenericMultiChoiceListWnd::Fill(const CGenericMultiChoiceListWnd_MessageData& data)
{
    // Starts as 1, so until the first fill the button only closes the popup and the pane stays
    // empty.
    m_NoChoice = 0;
    SetStaticText(CONTROL_TITLE, data.GetTitle().c_str());
    const std::string picture = ResolveScreenPicture("GenericMultiChoiceListWnd", data.GetPicture());
    SetPictureFrame(CONTROL_IMAGE, picture.c_str(), true);
    SetStaticText(CONTROL_LIST_TITLE, data.m_ListTitle.c_str());
    SetButtonText(CONTROL_BUTTON, data.m_ButtonText.c_str());
    const auto* steal = dynamic_cast<const CMessageData_StealSpirit*>(&data);
    // Set before the rows are made, since each is given m_Unit. A payload of another class sets no
    // unit and adds no rows, which makes ApplyChoice do nothing.
    SetUnit(steal != nullptr ? steal->GetUnit() : nullptr);
    if (m_List == nullptr) {
        return;
    }
    // A second payload may come without a Hide between; its rows replace the old ones.
    m_List->RemoveAllEntries();
    if (steal != nullptr) {
        for (CAbilityBonusOption* perk : steal->GetPerks()) {
            auto* row = new (std::nothrow) CLevelUpWndEntry_LargePerk(m_List, perk, m_Unit);
            // Out of memory ends the list early but keeps the rows already added: failing on the
            // second of three perks shows one.
            if (row == nullptr) {
                break;
            }
            // The row's own button belongs to the level-up window: here the
            // one button of the popup takes the choice.
            if (MWin* button = row->GetControl(CLevelUpWndEntry_LargePerk::CONTROL_BUTTON)) {
                button->Hide();
            }
            m_List->AddEntry(row, 0, false);
        }
    }
    m_List->LayoutRows();
    // Selecting a row at once gives the button something to apply even when the player clicks
    // nothing in the list.
    m_List->SelectFirstEntry();
    ShowChoiceDetails(m_List->GetSelectedEntry());
}

void CGenericMultiChoiceListWnd::ClearChoices()
{
    SetUnit(nullptr);
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
}

void CGenericMultiChoiceListWnd::SetUnit(CUnit* unit)
{
    // The new reference is taken before the old one is released. With the same unit passed again
    // and the window holding its last reference, the count goes 1, 2, 1; the other order would
    // reach 0 and lose the unit.
    if (unit != nullptr) {
        unit->AddRef();
    }
    if (m_Unit != nullptr) {
        m_Unit->Release();
    }
    m_Unit = unit;
}
