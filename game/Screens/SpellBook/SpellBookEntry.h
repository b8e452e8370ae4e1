#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CSpellBookWnd;
class CSpellDef;

// The base of the spell book's spell rows: the spell, the row's button
// (highlighted while the row is selected) and the book the row reports to.
// A press of a control of the row shows the spell's details in the book
// (with the "TEMP_BTN_SMALL1" click), a double click on its button casts
// from the row, and a tooltip request shows the row's card at the point.
// Without a book presses and double clicks are still taken, to no effect.
//
// Ownership: the list owns the row; the row holds one reference to the
// spell; the book is borrowed (it outlives its rows). Threads: main thread.
class CSpellBookEntry : public CCustomListBoxEntry
{
public:
    static constexpr uint32_t MSG_CONTROL_PRESSED = 0x8020;
    static constexpr uint32_t MSG_BUTTON_DOUBLE_CLICKED = 0x8054;
    static constexpr uint32_t MSG_TOOLTIP_REQUEST = 0x8500;
    static constexpr const char* PRESS_SOUND = "TEMP_BTN_SMALL1";

    // spell and book may be null.
    CSpellBookEntry(CCustomListBox* list, CSpellDef* spell, CSpellBookWnd* book);
    ~CSpellBookEntry() override;

    // The button highlighted exactly in state 2 (selected), then the base.
    void SetImageState(int32_t state) override;
    // A hover over any part of a row with a card shows the card.
    intptr_t HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data) override;
    // 0x8020 shows the details, 0x8054 casts (both taken, with or without a
    // book), 0x8500 shows the card at the local point packed in data (taken
    // only when shown); anything else goes to the base row.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // 1 when the spell can make a row: not null and with a picture to show
    // (its IconFG or its Image). Else 0 with one "WARNING: " line naming the
    // spell; the book skips it.
    static int CanShowSpell(const CSpellDef* spell);
    // The icon a row shows: the IconFG, or the spell's Image for a spell
    // drawn without an icon of its own.
    static const std::string& GetRowIcon(const CSpellDef& spell);
    // The mana cost as a whole number: truncated, clamped to 0..INT32_MAX
    // (a cost read as the largest float stays printable).
    static int64_t GetWholeManaCost(const CSpellDef& spell);

    // Borrowed; may be null.
    CSpellDef* GetSpell() const { return m_Spell.Get(); }
    CSpellBookWnd* GetBook() const { return m_Book; }
    void SetBook(CSpellBookWnd* book) { m_Book = book; }
    // Null until the subclass sets it.
    MWin* GetButton() const { return m_Button; }

protected:
    void SetButton(MWin* button) { m_Button = button; }
    // The spell's card (keyed by its internal name, no note, no unit) as the
    // row's tooltip; nothing without a spell.
    void AttachSpellCard();
    // The "Mana" resource's icon and the spell's whole mana cost.
    void ShowManaCost(uint32_t iconControl, uint32_t valueControl);

private:
    SmartPtr<CSpellDef> m_Spell;
    MWin* m_Button = nullptr;        // a control of the row
    CSpellBookWnd* m_Book = nullptr; // not counted
};
