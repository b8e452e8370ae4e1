#pragma once

#include "engine/GUI/CustomListBoxEntry.h"
#include "game/Screens/MainActionEntry.h"

#include <cstdint>

class CMedallionBox;
class PushButton;
class StaticText;

// One action in an action list: a quick slot of an action bar (the action's
// icon with its slot number), or an entry of an action popup (icon, name and
// the slot-number button, control 4, that starts placing the action into a
// quick slot). The empty form stands for a quick slot that holds nothing.
//
// The row is built by code (its layout belongs to the main screen's action
// classes); the icon is its first child, so the list's image states reach it.
//
// A row whose hot highlight is suppressed never shows the hot image state:
// the bar lights its slots only while an action is being placed.
//
// Ownership: the icon, the slot button and the name are children (deleted
// with the row); the list owns the row.
//
// Threads: main thread.
class CMainActionShortEntryWnd : public CCustomListBoxEntry
{
public:
    // The slot-number button's control id.
    static constexpr uint16_t CONTROL_SLOT_BUTTON = 4;
    // The bar row is square; the popup entry a line with room for the name.
    static constexpr uint16_t ROW_SIZE = 52;
    static constexpr uint16_t POPUP_ROW_WIDTH = 240;
    static constexpr uint16_t POPUP_ROW_HEIGHT = 40;
    static constexpr uint16_t SLOT_BUTTON_SIZE = 16;

    enum EForm : int32_t
    {
        FORM_BAR_ROW = 0,
        FORM_POPUP_ENTRY = 1,
    };

    // A row for the action, showing the action's quick slot; the row is
    // disabled (greyed) when the action is, its tooltip then the reason.
    CMainActionShortEntryWnd(CCustomListBox* list, const CMainActionEntry& action, int32_t form = FORM_BAR_ROW);
    // The empty form: no action, hot highlight suppressed.
    explicit CMainActionShortEntryWnd(CCustomListBox* list);
    ~CMainActionShortEntryWnd() override;

    const CMainActionEntry& GetAction() const { return m_Action; }
    bool IsEmptySlot() const { return m_Action.IsEmpty(); }
    int32_t GetForm() const { return m_Form; }
    // The action's order; an empty row gives CMainActionEntry::NO_ORDER.
    int32_t GetOrder() const { return m_Action.order; }

    // 1..7, or -1 for none (the button then shows nothing).
    void SetQuickSlot(int32_t slot);
    int32_t GetQuickSlot() const { return m_Action.quickSlot; }
    void SetHotSuppressed(bool suppressed) { m_HotSuppressed = suppressed; }
    bool IsHotSuppressed() const { return m_HotSuppressed; }
    // The record's flag and the row's greying follow.
    void SetActionEnabled(bool enabled);
    bool IsActionEnabled() const { return m_Action.enabled; }

    // The hot state (3) shows as normal (1) while suppressed.
    void SetImageState(int32_t state) override;
    // A click of the slot button (0x8020 from control 4) in the popup form
    // starts the slot choice through the popup; 1 when taken.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void BuildChildren();
    void RefreshSlotText();
    void RefreshToolTip();

    CMainActionEntry m_Action;
    int32_t m_Form = FORM_BAR_ROW;
    bool m_HotSuppressed = false;
    CMedallionBox* m_Icon = nullptr;          // a child
    PushButton* m_SlotButton = nullptr;       // a child
    StaticText* m_Name = nullptr;             // a child, popup form only
};
