#include "game/Screens/MainActionsPopupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Screens/MainActionEntry.h"
#include "game/Screens/MainActionShortEntryWnd.h"
#include "game/Screens/TacticalWnd.h"

#include <algorithm>
#include <new>

CMainActionsPopupWndMessageData::CMainActionsPopupWndMessageData(int32_t x, int32_t y, CTacticalWnd* owner,
                                                                 int32_t showSlots)
    : m_X(x), m_Y(y), m_Owner(owner), m_ShowSlots(showSlots)
{
}

CTacticalWnd* CMainActionsPopupWndMessageData::GetOwner() const
{
    return dynamic_cast<CTacticalWnd*>(m_Owner.Get());
}

CMainActionsPopupWnd::CMainActionsPopupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    // Its list is its own child: it needs no layout to show.
    SetHasLayout(true);
    SetControlsReady(true);
    m_List = new (std::nothrow) CCustomListBox(this, LIST_ID);
    if (m_List != nullptr) {
        m_List->SetOwnsEntries(true);
        m_List->SetHoverTracking(true);
        // The same entry may be chosen again after the popup reopens.
        m_List->SetSelectionFlags(CCustomListBox::SELECT_RESELECT);
        m_List->SetPositionAndSize(0, 0, 0, 0, true);
    }
    SetPositionAndSize(0, 0, 0, 0, true);
}

CMainActionsPopupWnd::~CMainActionsPopupWnd() = default;

void CMainActionsPopupWnd::LoadResources()
{
    // Made by code: nothing waits.
}

int CMainActionsPopupWnd::PollResources()
{
    return 1;
}

int CMainActionsPopupWnd::AreResourcesReady()
{
    return 1;
}

void CMainActionsPopupWnd::Initialize()
{
    classEditFieldWin::Initialize();
}

void CMainActionsPopupWnd::OnFirstShow()
{
    classEditFieldWin::OnFirstShow();
    FitToEntries();
}

void CMainActionsPopupWnd::Show()
{
    FitToEntries();
    PlaceAtAnchor();
    classEditFieldWin::Show();
    MWin::BringToFront(true);
}

void CMainActionsPopupWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    StoreMessageData(nullptr);
}

void CMainActionsPopupWnd::SetMessageData(CMessageData* data)
{
    if (data != nullptr && dynamic_cast<CMainActionsPopupWndMessageData*>(data) == nullptr) {
        EchoDebugMessage("WARNING: CMainActionsPopupWnd: message data of another kind refused");
        return;
    }
    StoreMessageData(data);
    if (!IsHidden(false)) {
        PlaceAtAnchor();
    }
}

void CMainActionsPopupWnd::RemoveAllEntries()
{
    if (m_List != nullptr) {
        m_List->RemoveAllEntries();
    }
    FitToEntries();
}

void CMainActionsPopupWnd::AddAction(const CMainActionEntry& action, int32_t quickSlot)
{
    if (m_List == nullptr) {
        return;
    }
    CMainActionEntry shown = action;
    shown.quickSlot = quickSlot >= 1 ? quickSlot : CMainActionEntry::NO_QUICK_SLOT;
    auto* entry = new (std::nothrow)
        CMainActionShortEntryWnd(m_List, shown, CMainActionShortEntryWnd::FORM_POPUP_ENTRY);
    if (entry == nullptr) {
        return;
    }
    m_List->AddEntry(entry, 0, false);
    FitToEntries();
}

bool CMainActionsPopupWnd::HasEntries() const
{
    return GetEntryCount() != 0;
}

uint32_t CMainActionsPopupWnd::GetEntryCount() const
{
    return m_List != nullptr ? m_List->GetEntryCount() : 0;
}

CMainActionShortEntryWnd* CMainActionsPopupWnd::GetEntry(uint32_t index) const
{
    return m_List != nullptr ? dynamic_cast<CMainActionShortEntryWnd*>(m_List->GetEntry(index)) : nullptr;
}

CMainActionShortEntryWnd* CMainActionsPopupWnd::FindEntryWithSlot(int32_t quickSlot) const
{
    for (uint32_t i = 0; i < GetEntryCount(); ++i) {
        CMainActionShortEntryWnd* entry = GetEntry(i);
        if (entry != nullptr && entry->GetQuickSlot() == quickSlot) {
            return entry;
        }
    }
    return nullptr;
}

CMainActionShortEntryWnd* CMainActionsPopupWnd::FindEntryForAction(int32_t category, const std::string& name) const
{
    for (uint32_t i = 0; i < GetEntryCount(); ++i) {
        CMainActionShortEntryWnd* entry = GetEntry(i);
        if (entry != nullptr && entry->GetAction().IsSameAction(category, name)) {
            return entry;
        }
    }
    return nullptr;
}

CTacticalWnd* CMainActionsPopupWnd::GetOwnerScreen() const
{
    const auto* data = dynamic_cast<const CMainActionsPopupWndMessageData*>(GetMessageData());
    return data != nullptr ? data->GetOwner() : nullptr;
}

void CMainActionsPopupWnd::ChooseEntry(CMainActionShortEntryWnd* entry)
{
    CTacticalWnd* owner = GetOwnerScreen();
    if (entry == nullptr || owner == nullptr) {
        return;
    }
    if (m_List != nullptr) {
        m_List->ClearSelection();
    }
    // A copy: running the action may refill this popup, deleting the entry.
    const CMainActionEntry action = entry->GetAction();
    // The choice is made: the popups close before the action runs (a spell
    // then waits for its target on the map).
    owner->ResetActionSelection();
    owner->ExecuteActionEntry(action, CMainActionEntry::NO_ORDER);
}

void CMainActionsPopupWnd::BeginSlotChoice(CMainActionShortEntryWnd* entry)
{
    CTacticalWnd* owner = GetOwnerScreen();
    if (entry == nullptr || owner == nullptr) {
        return;
    }
    const CMainActionEntry action = entry->GetAction();
    owner->BeginSlotChoice(action);
}

intptr_t CMainActionsPopupWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    if (GetMWinCode(message) == CCustomListBox::MSG_ROW_SELECTED && m_List != nullptr) {
        auto* entry = dynamic_cast<CMainActionShortEntryWnd*>(reinterpret_cast<CCustomListBoxEntry*>(data));
        if (entry != nullptr && entry->GetOwnerList() == m_List) {
            ChooseEntry(entry);
            return 1;
        }
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CMainActionsPopupWnd::FitToEntries()
{
    if (m_List == nullptr) {
        return;
    }
    m_List->LayoutRows();
    const int32_t width = std::max<int32_t>(m_List->GetRowsWidth(), CMainActionShortEntryWnd::POPUP_ROW_WIDTH);
    const int32_t height = m_List->GetRowsHeight();
    m_List->SetPositionAndSize(width, height, 0, 0, true);
    SetSize(uint16_t(width), uint16_t(height));
}

void CMainActionsPopupWnd::PlaceAtAnchor()
{
    const auto* data = dynamic_cast<const CMainActionsPopupWndMessageData*>(GetMessageData());
    if (data == nullptr) {
        return;
    }
    // The anchor is in the parent's pixels (the battle screen covers the display).
    const MWin* parent = GetParent();
    const int32_t screenHeight = parent != nullptr ? parent->GetHeight() : 0;
    // Below the middle of the screen the popup rises from its anchor, so the
    // bar it opens from stays in sight.
    int32_t y = data->GetY();
    if (y > screenHeight / 2) {
        y -= GetHeight();
    }
    SetPosition(data->GetX(), std::max<int32_t>(y, 0));
}
