#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CUnit;

// One unit of a side list of the battle initiation window: the unit's
// portrait with the unit card as its tooltip. The row remembers the unit's
// position in its side list, so that selecting it shows that unit's own
// figures in the column.
//
// Layout "screens\InitiateBattleEntryWnd.zudedo", loaded ahead by the
// window; the row takes the size of its background.
//
// Threads: main thread.
class CBattleInitiationUnitEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens\\InitiateBattleEntryWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_IMAGE = 1;

    CBattleInitiationUnitEntryWnd(CCustomListBox* list, int32_t position);

    // The portrait and tooltip; nothing for null.
    void SetUnit(CUnit* unit);
    int32_t GetPosition() const { return m_Position; }

    // Enter and spinner changes (0x802C, 0x8050) are taken, so that they do
    // not reach the window behind; the rest goes on as for every row.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    int32_t m_Position;
};
