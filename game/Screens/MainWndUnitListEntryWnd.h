#pragma once

#include "engine/GUI/CustomListBoxEntry.h"

#include <cstdint>

class CCustomListBox;
class CMedallionBox;
class CUnit;

// The row of the unit-list popups (the caster selection and the army unit
// list): the unit's portrait with its tooltip, its troop count (summed over
// its army's members, shown also for 1) and a frame by rank. A click on the
// row's button selects the row in its list. The row's entry id is the
// unit's object id.
//
// Layout "screens/MainWndUnitListEntryWnd.zudedo"; the popups load it into
// the layout cache before they make rows. Without it the row is a portrait
// made by code, with one "WARNING: " line.
//
// Ownership: one reference to the unit; the controls are children.
//
// Threads: main thread.
class CMainWndUnitListEntryWnd : public CCustomListBoxEntry
{
public:
    static constexpr const char* LAYOUT_FILE = "screens/MainWndUnitListEntryWnd.zudedo";
    // Size of the row made by code, in pixels.
    static constexpr uint16_t FALLBACK_WIDTH = 220;
    static constexpr uint16_t FALLBACK_HEIGHT = 54;

    static constexpr uint32_t CONTROL_HIGHLIGHT = 0;   // takes the image state and the tint
    static constexpr uint32_t CONTROL_FRAME_WOOD = 1;
    static constexpr uint32_t CONTROL_FRAME_SILVER = 2;
    static constexpr uint32_t CONTROL_FRAME_MARBLE = 3;
    static constexpr uint32_t CONTROL_FRAME_GOLD = 4;
    static constexpr uint32_t CONTROL_PORTRAIT = 5;
    static constexpr uint32_t CONTROL_COUNT_TEXT = 6;
    static constexpr uint32_t CONTROL_TOTAL = 7;

    CMainWndUnitListEntryWnd(CCustomListBox* list, CUnit* unit);
    ~CMainWndUnitListEntryWnd() override;

    // Replaces the unit (null allowed) and shows it; the entry id follows.
    void SetUnit(CUnit* unit);
    // Borrowed: the row keeps it alive.
    CUnit* PeekUnit() const { return m_Unit; }
    CMedallionBox* GetPortrait() const { return m_Portrait; }

    // Both go to the highlight (control 0) as well.
    void SetImageState(int32_t state) override;
    void SetTintColorRGB(int32_t r, int32_t g, int32_t b) override;
    // 0x8020 selects the row in its list (with notification), or takes a
    // selected row's pick back in a list that toggles; consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void RefreshUnit();

    CUnit* m_Unit = nullptr;                // one reference
    CMedallionBox* m_Portrait = nullptr;    // a child
    bool m_FromLayout = false;
};
