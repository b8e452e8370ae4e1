/*
 * Makes a drop-down box out of a list, a text and a button that exist as separate windows. The
 * parts are handed over by AdoptPart or looked up in Initialize, and each may be missing. Opening
 * and closing go through SetOpen, which keeps the list's visibility, the typed prefix, the
 * keyboard focus and the hit areas in step. While the list is open the ancestors' hit areas are
 * widened to reach it, and closing gives them back. A choice in the list is copied to the text,
 * closes the box and is then reported to the owner; the node class at the end separates the box's
 * drawing from what was queued before it.
 */
#include "engine/GUI/SimpleComboBox.h"

#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/ListBox.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/PushButton.h"
#include "engine/GUI/StaticText.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <strings.h>
#include <vector>

namespace
{
// These codes lie above the character range, which lets TypeAhead tell typed characters apart by
// key < 128.
constexpr uint32_t COMBO_KEY_ESCAPE = 256;
constexpr uint32_t COMBO_KEY_BACKSPACE = 257;
constexpr uint32_t COMBO_KEY_DELETE = 270;
constexpr uint32_t COMBO_KEY_ENTER = 271;
constexpr uint32_t COMBO_CONTROL_BIT = 0x4000;
constexpr uint32_t COMBO_FLAG_CONTENT_CHANGES = 0x80;
constexpr int32_t COMBO_WHEEL_NOTCH = 120;

MWin* FirstDescendantOfTypes(MWin* window, uint32_t first, uint32_t second)
{
    std::vector<MWin*> found;
    window->CollectDescendantsOfType(first, found);
    // Windows of the second type are collected after those of the first, so one of them is
    // returned only when the first type is absent. Equal types skip the second pass.
    if (second != first) {
        window->CollectDescendantsOfType(second, found);
    }
    return found.empty() ? nullptr : found.front();
}

// Case-insensitive over the prefix's length: below 0 when the prefix sorts
// before the text.
int ComparePrefix(const std::string& prefix, const char* text)
{
    // The prefix "be" gives 0 for "Berlin", a negative value for "Delta" and a positive one for
    // "Alpha". A null text counts as empty.
    return strncasecmp(prefix.c_str(), text != nullptr ? text : "", prefix.size());
}
} // namespace

CSimpleComboBox::CSimpleComboBox(MWin* parent, uint16_t controlId) : MWin(parent)
{
    ClearFlags(COMBO_FLAG_CONTENT_CHANGES);
    SetName("SimpleComboBox");
    SetId(controlId);
    SetUserValue(1);
    SetMessageCallback(&CSimpleComboBox::CSimpleComboBoxCallback);
}

CSimpleComboBox::~CSimpleComboBox()
{
    // Gone while open: the ancestors still alive take back their areas.
    for (const auto& [handle, area] : m_AncestorAreas) {
        // The handle reads null for an ancestor deleted in the meantime, so that one is skipped. A
        // box that is closed has no saved areas and touches nothing.
        if (MWin* ancestor = handle.Get()) {
            ancestor->SetHitRect(area);
        }
    }
}

void CSimpleComboBox::AdoptPart(MWin* owner, MWin* part)
{
    // An owner that is not a combo box is ignored, so the call may be made for other windows too.
    // A second part of the same kind replaces the first.
    CSimpleComboBox* combo = dynamic_cast<CSimpleComboBox*>(owner);
    if (combo == nullptr || part == nullptr) {
        return;
    }
    if (ListBox* list = dynamic_cast<ListBox*>(part)) {
        list->ClearFlags(ListBox::FLAG_MULTIPLE_SELECTION);
        list->Hide(false);
        combo->m_List = list;
    } else if (StaticText* text = dynamic_cast<StaticText*>(part)) {
        combo->m_Text = text;
    } else if (PushButton* button = dynamic_cast<PushButton*>(part)) {
        button->EnableHoverImage(false);
        // With the box as owner, the button's click arrives in HandleMessage, where it opens or
        // closes the list.
        button->SetOwner(combo);
        combo->m_Button = button;
    }
}

void CSimpleComboBox::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // Parts already adopted are kept; only the gaps are filled from the descendants.
    if (m_List == nullptr) {
        m_List = dynamic_cast<ListBox*>(FirstDescendantOfTypes(this, LAYOUT_TYPE_LIST_BOX, LAYOUT_TYPE_LIST_BOX));
    }
    if (m_Text == nullptr) {
        m_Text = dynamic_cast<StaticText*>(
            FirstDescendantOfTypes(this, LAYOUT_TYPE_STATIC_TEXT, LAYOUT_TYPE_EMBOSSED_STATIC_TEXT));
    }
    if (m_Button == nullptr) {
        m_Button = dynamic_cast<PushButton*>(
            FirstDescendantOfTypes(this, LAYOUT_TYPE_BUTTON, LAYOUT_TYPE_EMBOSSED_BUTTON));
    }
    if (m_List != nullptr && !m_Open) {
        // A drop-down list picks one item and waits closed.
        m_List->ClearFlags(ListBox::FLAG_MULTIPLE_SELECTION);
        m_List->Hide(false);
    }
    MWin::Initialize();
    // Runs after the base and after the parts are known, so both rectangles are ready before the
    // first hit test.
    ExpandRectToChildren();
}

void CSimpleComboBox::SetDisabled(bool disabled, bool grey)
{
    MWin::SetDisabled(disabled, grey);
    if (m_List != nullptr) {
        m_List->SetDisabled(disabled, grey);
    }
    if (m_Text != nullptr) {
        m_Text->SetDisabled(disabled, grey);
    }
    if (m_Button != nullptr) {
        // The button is hidden while the box is disabled, not just greyed like the list and the
        // text.
        if (disabled) {
            m_Button->Hide(false);
        } else {
            m_Button->Show();
        }
    }
}

bool CSimpleComboBox::HitTest(int32_t x, int32_t y)
{
    if (IsClosing()) {
        return false;
    }
    if (m_Open) {
        // Left and top belong to the area, right and bottom do not: with left 10 and right 110, x
        // hits from 10 to 109. It is one rectangle around all parts, so a gap beside the list
        // counts as a hit too.
        return x >= m_OpenRect.left && x < m_OpenRect.right && y >= m_OpenRect.top && y < m_OpenRect.bottom;
    }
    return MWin::HitTest(x, y);
}

void CSimpleComboBox::ExpandRectToChildren()
{
    CalcScreenRect();
    m_ClosedRect = GetScreenRect();
    m_OpenRect = m_ClosedRect;
    const uint32_t count = GetChildCount();
    // No child is asked whether it is shown. A box from 0, 0 to 100, 20 with a list from 0, 20 to
    // 140, 120 gets the open rectangle 0, 0 to 140, 120, while the closed one stays the box's own.
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->ExpandRectToChildren();
            const platform::RECT& rect = child->GetHitRect();
            m_OpenRect.left = std::min(m_OpenRect.left, rect.left);
            m_OpenRect.top = std::min(m_OpenRect.top, rect.top);
            m_OpenRect.right = std::max(m_OpenRect.right, rect.right);
            m_OpenRect.bottom = std::max(m_OpenRect.bottom, rect.bottom);
        }
    }
    SetHitRect(m_Open ? m_OpenRect : m_ClosedRect);
}

void CSimpleComboBox::BringToFront(bool on)
{
    MWin::BringToFront(on);
    // The list is raised and lowered along with the box, so the two do not part in the drawing
    // order.
    if (m_List != nullptr) {
        m_List->BringToFront(on);
    }
}

void CSimpleComboBox::OnOpenChanged()
{
    OnVisibilityChanged(false);
}

intptr_t CSimpleComboBox::HandleMessage(uint32_t message, uintptr_t param, uintptr_t data)
{
    if (IsDisabled()) {
        return 1;
    }
    const uint32_t code = GetMWinCode(message);
    // The switch sees only codes in this range; a case for a code above StaticText::MSG_CLICKED
    // needs the limit moved as well.
    if (code < MWIN_WHEEL || code > StaticText::MSG_CLICKED) {
        return 0;
    }
    switch (code) {
    case MWIN_WHEEL: {
        // An open box leaves the wheel to the list, which gets the message unchanged; a closed one
        // steps through the selection itself.
        if (m_Open) {
            return m_List != nullptr ? m_List->CallMessageCallback(message, param, data) : 1;
        }
        if (m_List == nullptr || m_List->GetItemCount() == 0) {
            return 1;
        }
        // With the text at y 4 and 20 high, a point at 24 or below it on screen is not taken.
        if (m_Text != nullptr && GetGuiPointY(data) >= m_Text->GetY() + m_Text->GetHeight()) {
            return 0;
        }
        const int32_t selected = m_List->GetSelectedIndex();
        if (selected < 0) {
            return 1;
        }
        // The wheel's signed distance is in the upper half of param: 0xFF88 there reads as -120
        // and gives -1. A positive count moves the selection on by a single item, however many
        // notches it holds, and stops at the last one.
        const int32_t notches = int32_t(int16_t(uint16_t(param >> 16))) / COMBO_WHEEL_NOTCH;
        if (notches > 0) {
            if (selected < int32_t(m_List->GetItemCount()) - 1) {
                m_List->SelectItemAt(selected + 1, true);
            }
        } else if (selected > 0) {
            m_List->SelectItemAt(selected - 1, true);
        }
        return 1;
    }
    case PushButton::MSG_CLICKED:
    case StaticText::MSG_CLICKED:
        SetOpen(!m_Open);
        return 1;
    case ListBox::MSG_SELECTED: {
        if (m_List == nullptr) {
            return 1;
        }
        const SListBoxItem* item = m_List->GetFirstSelectedItem();
        // Without a selected item the stored value and the text stay as they were, but the box
        // still closes and the owner is still told.
        if (item != nullptr) {
            m_SelectedValue = item->value;
            if (m_Text != nullptr) {
                m_Text->SetText(m_List->GetItemText(item, 0));
            }
        }
        SetOpen(false);
        // The report goes out last, so the owner finds the box closed and the new text in place.
        // The cast through intptr_t keeps the sign of a negative value.
        NotifyOwner(this, MakeMWinMessage(MSG_ITEM_CHOSEN, GetId()), uintptr_t(intptr_t(m_List->GetSelectedValue())),
                    0);
        return 1;
    }
    case MWIN_CHAR: {
        const uint32_t key = uint32_t(param & 0xFFFFu) & ~COMBO_CONTROL_BIT;
        if (key == COMBO_KEY_ESCAPE || key == COMBO_KEY_ENTER) {
            return 0;
        }
        if (GetKeyTarget() != nullptr) {
            TypeAhead(key);
        }
        return 0;
    }
    case MWIN_KEY_DOWN: {
        const uint32_t key = uint32_t(param & 0xFFFFu) & ~COMBO_CONTROL_BIT;
        if (key == COMBO_KEY_ESCAPE) {
            // Escape closes the box without a report to the owner, and the selection stays where
            // typing may have moved it.
            SetOpen(false);
        } else if (key != COMBO_KEY_ENTER) {
            TypeAhead(key);
        }
        return 0;
    }
    default:
        return 0;
    }
}

void CSimpleComboBox::SetOpen(bool open)
{
    // Has to happen before m_Open changes: Initialize prepares and hides the list only while the
    // box counts as closed.
    if (!IsInitialized()) {
        Initialize();
    }
    m_Open = open;
    if (m_List != nullptr) {
        if (open) {
            m_List->BringToFront(true);
            m_List->Show();
        } else {
            m_List->Hide(true);
        }
    }
    // Each opening and each closing starts the typed search afresh.
    m_TypedPrefix.clear();
    // The keys reach the box while it is open: the shell hands them to the
    // window with the keyboard focus, which the button took on its press.
    if (open) {
        MWin::SetKeyboardFocus(this);
    } else if (MWin::GetKeyboardFocus() == this) {
        // Cleared only while the box still has the focus, so a window that took it in the meantime
        // keeps it.
        MWin::ClearKeyboardFocus();
    }
    // Follows the change of m_Open, which decides which of the two rectangles is applied.
    ApplyHitArea();
    SetNodeDirty();
    OnOpenChanged();
}

void CSimpleComboBox::TypeAhead(uint32_t key)
{
    // Both keys take away the last typed character. After "be", Backspace leaves "b" and the list
    // is searched again; once the prefix is empty, the selection stays where it is.
    if (key == COMBO_KEY_DELETE || key == COMBO_KEY_BACKSPACE) {
        if (!m_TypedPrefix.empty()) {
            m_TypedPrefix.pop_back();
        }
    } else if (key < 128 && (std::isalnum(int(key)) != 0 || key == '-')) {
        // The test for 128 comes first because isalnum is only defined for values that fit an
        // unsigned char.
        m_TypedPrefix.push_back(char(key));
    }
    if (!m_TypedPrefix.empty()) {
        SearchList();
    }
}

// Walks from the selected item towards the prefix, which works only in a list sorted upwards
// without regard to case. With Alpha, Berlin, Bern and Delta, "be" stops at Bern when coming from
// Delta and at Berlin when coming from Alpha. Without a match the walk ends where the order turns
// or the list ends, and that item is selected: "c" gives Bern from Delta, but Delta from Alpha.
void CSimpleComboBox::SearchList()
{
    if (m_List == nullptr || m_List->GetItemCount() == 0) {
        return;
    }
    SListBoxItem* item = m_List->GetFirstSelectedItem();
    // The walk needs a starting point, so a list without a selection starts at its first item.
    if (item == nullptr) {
        m_List->SelectFirstItem();
        item = m_List->GetFirstSelectedItem();
    }
    if (item == nullptr) {
        return;
    }
    int32_t count = 0;
    int32_t firstShown = m_List->GetFirstShown();
    if (ComparePrefix(m_TypedPrefix, m_List->GetItemText(item, 0)) < 0) {
        while (item->previous != nullptr && ComparePrefix(m_TypedPrefix, m_List->GetItemText(item, 0)) < 0) {
            item = item->previous;
            ++count;
        }
        firstShown = std::max(firstShown - count, 0);
    } else {
        while (item->next != nullptr && ComparePrefix(m_TypedPrefix, m_List->GetItemText(item, 0)) > 0) {
            item = item->next;
            ++count;
        }
        firstShown += count;
        const int32_t items = int32_t(m_List->GetItemCount());
        if (firstShown > items) {
            // A list shorter than its page would give a negative first line.
            firstShown = std::max(items - m_List->GetLinesPerPage(), 0);
        }
    }
    m_List->SetFirstShown(firstShown);
    m_List->SetCurrentItemByValue(item->value, true);
}

intptr_t CSimpleComboBox::CSimpleComboBoxCallback(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    CSimpleComboBox* combo = static_cast<CSimpleComboBox*>(window);
    return combo != nullptr ? combo->HandleMessage(message, param, data) : 0;
}

CMWinNode* CSimpleComboBox::MakeNode()
{
    // Null when memory runs out.
    return new (std::nothrow) CSimpleComboBoxNode();
}

void CSimpleComboBox::ApplyHitArea()
{
    ExpandRectToChildren();
    // Saved once per opening. If SetOpen(true) is called on an open box, the ancestors are already
    // widened, and saving again would lose their real areas.
    if (m_Open && m_AncestorAreas.empty()) {
        for (MWin* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
            m_AncestorAreas.emplace_back(CMWinHandle(ancestor), ancestor->GetHitRect());
        }
    } else if (!m_Open) {
        // Widened for the open list, an ancestor would keep taking the
        // clicks meant for what lies under where the list was.
        for (const auto& [handle, area] : m_AncestorAreas) {
            if (MWin* ancestor = handle.Get()) {
                ancestor->SetHitRect(area);
            }
        }
        m_AncestorAreas.clear();
    }
    // The ancestors must at least cover the area in use. One that ends at 100 grows to 180 for a
    // list reaching that far; on closing it is first set back to 100 and then united with the
    // closed box, which changes nothing if the box lies inside.
    const platform::RECT& area = m_Open ? m_OpenRect : m_ClosedRect;
    for (MWin* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        ancestor->UniteHitRect(area);
    }
}

HRESULT CSimpleComboBoxNode::PreRender(IRenderContext* /*context*/)
{
    CMWinStripEngine* strips = GetMWinStripEngine();
    if (strips != nullptr) {
        // Strips queued so far are put out first, at the depth they were meant for; only then is
        // the depth changed for the box. PostRender sets the saved depth back for what is drawn
        // afterwards.
        strips->Flush(true);
        m_SavedDepth = strips->GetDepth();
        strips->SetDepth(0);
    }
    if (CDeferredTextRenderer* text = GetDeferredTextRenderer()) {
        // Texts collected so far are drawn now, ahead of the box. Left waiting, they would come
        // out later and show on top of the open list.
        text->RenderText();
        text->BeginFrame();
    }
    return S_OK;
}

HRESULT CSimpleComboBoxNode::PostRender(IRenderContext* /*context*/)
{
    if (CMWinStripEngine* strips = GetMWinStripEngine()) {
        strips->SetDepth(m_SavedDepth);
    }
    return S_OK;
}
