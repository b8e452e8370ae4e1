#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CCustomListBoxEntry;

// The ledger's second page: the local player's active enchantments (spell,
// target, mana upkeep) with a dispel button on each row, sortable by
// column, and the mana spent on enchantments against the mana available.
//
// Layout "screens/LedgerWnd.zudedo", window name and string table
// "EnchantmentListWnd"; the row layout is loaded with it. Made by the
// ledger (CKingdomLedgerSubWnd) without parent and attached to its book
// container at (0, 0).
//
// Ownership: the list (a control) owns its rows.
// Threads: main (game) thread.
class CEnchantmentListWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "EnchantmentListWnd";
    static constexpr const char* LAYOUT_FILE = "screens/LedgerWnd.zudedo";
    static constexpr uint32_t COLUMN_COUNT = 4;

    enum EControl : uint32_t
    {
        CONTROL_SPELL_COLUMN = 0,
        CONTROL_TARGET_COLUMN = 1,
        CONTROL_DISPEL_COLUMN = 2,
        CONTROL_MANA_COLUMN = 3,
        CONTROL_LIST = 4,
        CONTROL_TOTALS_TITLE = 5,
        CONTROL_TOTALS_VALUE = 6,
        CONTROL_COUNT = 7
    };

    explicit CEnchantmentListWnd(MWin* parent);
    ~CEnchantmentListWnd() override;

    void Initialize() override;
    // Empties the list, then the base.
    void Hide(bool notifyParent = false) override;
    // The list rebuilt from the local player, the totals, then the base.
    void Show() override;
    // Once: the row layout queued; then the base.
    void LoadResources() override;
    // 0 until the row layout is loaded, then the base's answer.
    int PollResources() override;
    void SetMessageData(CMessageData* data) override;
    // The totals line only; the rows stay.
    void Refresh() override;
    void OnFirstShow() override;
    void ReleaseResources() override;
    // Mouse moves and clicks consumed; a column button (0x8020 from 0..3)
    // sorts; a row selected (0x8400) is deselected at once.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // "%s / %s": the upkeep of the rows against the mana available with it
    // (red when the stored mana is below zero). The ledger calls it when one
    // of the player's enchantments ends; the rows stay as they are.
    void UpdateTotals();
    // The rows sorted by column 0..3 (the dispel column only flips its
    // direction flag); the flag flips first, ascending when it is then 1.
    void SortByColumn(uint32_t column);

    // Borrowed; null before Initialize or without the layout's control.
    CCustomListBox* GetListBox() const;
    int32_t GetColumnDirection(uint32_t column) const;

private:
    void RebuildRows();

    CCustomListBox* m_List = nullptr;   // control 4, owned by the page's tree
    int32_t m_Directions[COLUMN_COUNT] = {0, 0, 0, 0};
    bool m_RowLayoutQueued = false;
};
