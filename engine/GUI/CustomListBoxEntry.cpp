#include "engine/GUI/CustomListBoxEntry.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinNode.h"

#include <new>

namespace
{
constexpr uint32_t ROW_MODIFIER_BITS = 0xC000;

bool IsRowMouseMessage(uint32_t code)
{
    return IsMouseCode(code) || code == MWIN_HOVER;
}

// A child that takes the wheel: one marked for it (user value set), and
// for a list only while it has rows out of view.
bool ScrollsByWheel(const MWin& child)
{
    if (child.GetUserValue() == 0) {
        return false;
    }
    const auto* list = dynamic_cast<const CCustomListBox*>(&child);
    return list == nullptr || list->GetMaxScrollIndex() > 0;
}
} // namespace

CCustomListBoxEntry::CCustomListBoxEntry(CCustomListBox* list) : classEditFieldWin(nullptr), m_OwnerList(list)
{
    SetParent(list);
    SetOwner(list);
    SetName("Custom ListBox Entry");
    SetControlType(CONTROL_TYPE);
    ClearFlags(FLAG_SELF_CHANGING);
    // Rows are shown and hidden by every layout of their list: a fresh
    // mouse move on each would re-enter the list's own handling.
    SetRefreshHoverOnHide(false);
}

CCustomListBoxEntry::~CCustomListBoxEntry()
{
    if (CCustomListBox* list = GetOwnerList()) {
        list->ForgetEntry(this);
    }
    // The row's parent is not a tree parent: the base must not look for
    // this row among the list's children.
    SetParent(nullptr);
    DeleteAllChildren();
}

void CCustomListBoxEntry::Show()
{
    if (HasLayout()) {
        classEditFieldWin::Show();
        return;
    }
    MWin::Show();
}

void CCustomListBoxEntry::SetDisabled(bool disabled, bool grey)
{
    MWin::SetDisabled(disabled, grey);
    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->SetDisabled(disabled, grey);
        }
    }
}

void CCustomListBoxEntry::SetImageState(int32_t state)
{
    MWin::SetImageState(state);
    if (MWin* background = GetChildAt(0)) {
        background->SetImageState(state);
    }
}

void CCustomListBoxEntry::SetTintColorRGB(int32_t r, int32_t g, int32_t b)
{
    const uint32_t argb =
        0xFF000000u | (uint32_t(r & 0xFF) << 16) | (uint32_t(g & 0xFF) << 8) | uint32_t(b & 0xFF);
    if (argb != GetTintColor()) {
        MWin::SetTintColorRGB(r, g, b);
    }
}

void CCustomListBoxEntry::SetTintColorIfChanged(uint32_t argb)
{
    if (argb != GetTintColor()) {
        SetTintColor(argb, false);
    }
}

CCustomListBox* CCustomListBoxEntry::GetOwnerList() const
{
    return static_cast<CCustomListBox*>(m_OwnerList.Get());
}

void CCustomListBoxEntry::SetOwnerList(CCustomListBox* list)
{
    m_OwnerList.Reset(list);
}

void CCustomListBoxEntry::PopOutToRoot()
{
    CCustomListBox* list = GetOwnerList();
    MWin* root = MWin::GetAnchorWindow();
    if (list == nullptr || root == nullptr) {
        return;
    }
    m_SavedIndex = list->IndexOfEntry(this);
    m_PoppedFromOwningList = list->OwnsEntries();
    // Taken out without closing, whoever owns the rows: the row is only
    // being dragged.
    list->DetachEntry(this);
    SetOwnerList(list);
    SetParent(root);
    root->AddChild(this);
}

void CCustomListBoxEntry::ReturnToOwner(bool drop)
{
    MWin* root = MWin::GetAnchorWindow();
    if (root == nullptr || GetParent() != root) {
        return;
    }
    root->RemoveChild(this);
    CCustomListBox* list = GetOwnerList();
    if (drop || list == nullptr) {
        SetParent(nullptr);
        // Its list was deleted during the drag: a row the list owned has no
        // one left to delete it but itself.
        if (!drop && m_PoppedFromOwningList && !m_OwnerList.IsEmpty()) {
            m_OwnerList.Reset();
            Close();
        }
        return;
    }
    SetParent(list);
    const uint32_t index = m_SavedIndex < 0 ? 0u : uint32_t(m_SavedIndex);
    list->InsertEntry(this, index, m_FilterKey, true);
}

intptr_t CCustomListBoxEntry::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code == MWIN_DRAG_START && m_DragEnabled && MWin::GetDraggedWindow() == nullptr) {
        SetDraggable(true);
        SetDragging(true, false);
        NotifyOwner(this, MakeMWinMessage(MWIN_DRAG_START, GetId()), param, data);
        return 1;
    }
    if (code == MWIN_LEFT_CLICK || code == MWIN_LEFT_DOUBLE_CLICK || code == MWIN_RIGHT_CLICK) {
        return 0;
    }
    CCustomListBox* list = GetOwnerList();
    if (list != nullptr && list->HasHoverTracking()) {
        if (code == MWIN_FOCUS_GAINED) {
            list->SetHotEntry(this, true);
            return 1;
        }
        if (code == MWIN_FOCUS_LOST) {
            ShowRestingState();
            return 1;
        }
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

CMWinNode* CCustomListBoxEntry::MakeNode()
{
    return new (std::nothrow) CMWinNode();
}

HRESULT CCustomListBoxEntry::LoadRowLayout(const char* layoutName)
{
    if (FAILED(SetLayoutFile(layoutName))) {
        DebugMessage("ERROR: CustomListBoxEntry: row layout '%s' not found",
                     layoutName != nullptr ? layoutName : "");
        return E_FAIL;
    }
    LoadCachedLayout(GetLayoutPath().c_str(), this);
    SetControlsReady(true);
    if (CreateControlsFromLayout() == 0) {
        DebugMessage("ERROR: CustomListBoxEntry: row layout '%s' gave no control", layoutName);
        return E_FAIL;
    }
    LoadResources();
    return S_OK;
}

intptr_t CCustomListBoxEntry::HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    CCustomListBox* list = GetOwnerList();
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    if (IsRowMouseMessage(code)) {
        MWin* child = FindWindowAtPoint(x, y);
        // The wheel goes only to a child that scrolls by it (a list, a
        // slider: user value set); over a picture or a button it scrolls
        // the list, as everywhere else in the window tree. A row's own
        // small grid that holds all its entries has nothing to scroll: the
        // list of rows scrolls over it as well.
        if (code == MWIN_WHEEL && child != nullptr && !ScrollsByWheel(*child)) {
            child = nullptr;
        }
        if (child != nullptr && child != this && !child->IsMouseTransparent()) {
            int32_t localX = x;
            int32_t localY = y;
            child->ScreenToLocal(localX, localY);
            const intptr_t answer = child->CallMessageCallback(MakeMWinMessage(code, child->GetId()), param,
                                                               PackGuiPoint(localX, localY));
            if (code == MWIN_HOVER) {
                return answer != 0 ? answer : RequestToolTip(child, x, y);
            }
            if (answer != 0) {
                return 1;
            }
        } else if (code == MWIN_HOVER) {
            return 0;
        }
    }
    if (list == nullptr) {
        return 0;
    }
    switch (code) {
    case MWIN_MOUSE_MOVE:
        if (list->HasHoverTracking()) {
            MWin::SetKeyboardFocus(this);
            list->SetHotEntry(this, true);
        }
        return 1;
    case MWIN_LEFT_CLICK:
    case MWIN_LEFT_DOUBLE_CLICK:
    case MWIN_RIGHT_CLICK: {
        if (code == MWIN_LEFT_CLICK) {
            const uint32_t flags = list->GetSelectionFlags();
            if ((flags & CCustomListBox::SELECT_TOGGLE) != 0) {
                if (m_Selected) {
                    list->DeselectEntry(this);
                } else {
                    list->SetSelectedEntry(this, true, (param & ROW_MODIFIER_BITS) != 0);
                }
            } else if (!m_Selected || (flags & CCustomListBox::SELECT_RESELECT) != 0) {
                list->SetSelectedEntry(this, true, true);
            }
        }
        const uint32_t sent = code == MWIN_LEFT_CLICK          ? CCustomListBox::MSG_ROW_CLICKED
                              : code == MWIN_LEFT_DOUBLE_CLICK ? CCustomListBox::MSG_ROW_DOUBLE_CLICKED
                                                               : CCustomListBox::MSG_ROW_RIGHT_CLICKED;
        list->OnMessage(MakeMWinMessage(sent, GetId()), param & ROW_MODIFIER_BITS,
                        reinterpret_cast<uintptr_t>(this));
        return 1;
    }
    case MWIN_LEFT_UP:
    case MWIN_LEFT_DOWN:
        return 1;
    case MWIN_FOCUS_GAINED:
        if (list->HasHoverTracking()) {
            list->SetHotEntry(this, true);
        }
        return 1;
    case MWIN_FOCUS_LOST:
        if (list->HasHoverTracking()) {
            ShowRestingState();
        }
        return 1;
    case MWIN_WHEEL:
        // No child took it: the list scrolls.
        return 0;
    default:
        return HandleMessage(this, message, param, data);
    }
}

void CCustomListBoxEntry::ShowRestingState()
{
    // A selected row keeps its selected look when the focus moves on.
    SetImageState(m_Selected ? IMAGE_PRESSED : IMAGE_NORMAL);
}

void CCustomListBoxEntry::NotifySelected()
{
    if (CCustomListBox* list = GetOwnerList()) {
        list->OnMessage(MakeMWinMessage(MSG_SELECTED, GetId()), uintptr_t(intptr_t(m_EntryId)),
                        reinterpret_cast<uintptr_t>(this));
    }
}

void CCustomListBoxEntry::NotifyHot()
{
    if (CCustomListBox* list = GetOwnerList()) {
        NotifyParent(list, MakeMWinMessage(MSG_HOT, GetId()), uintptr_t(intptr_t(m_EntryId)),
                     reinterpret_cast<uintptr_t>(this));
    }
}

int CCustomListBoxEntry::RequestToolTip(MWin* control, int32_t x, int32_t y)
{
    CCustomListBox* list = GetOwnerList();
    return list != nullptr ? list->ShowEntryToolTip(control, x, y) : 0;
}
