#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>

class CCustomListBox;
class CCustomListBoxEntry;
class CMainImageScrollItemEntry;
class CUnit;

// The stack strip of the main game screen's right context container: one
// CMainStackedEntryWnd per unit standing on the selected unit's tile; a
// click on a row selects that unit on the map without rebuilding the strip.
// It also preloads the row archives of the image rows, the train unit rows
// and the stack rows.
//
// Ownership: list A owns its stack rows; list B is configured only. One
// reference to the unit whose tile is shown.
//
// Threads: main thread.
class CMainImageScrollSubWnd : public classEditFieldWin
{
public:
    enum EControl : uint32_t
    {
        CONTROL_LIST_A = 0,        // the stack list
        CONTROL_LIST_B = 1,
        CONTROL_NEXT_BUTTON = 2,
        CONTROL_BACK_BUTTON = 3,
        CONTROL_TITLE = 4,
        CONTROL_COUNT = 5
    };

    static constexpr int32_t MODE_INVENTORY = 0;
    static constexpr int32_t MODE_STACK = 4;
    static constexpr int32_t MODE_CONSTRUCTION = 7;

    // Hidden, attached to parent (the main game window's right container).
    explicit CMainImageScrollSubWnd(MWin* parent);
    ~CMainImageScrollSubWnd() override;

    void Initialize() override;
    void LoadResources() override;
    int PollResources() override;
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The unit whose tile the strip shows (one reference kept); stack mode.
    // rebuild: the rows made anew for the tile.
    void SetStackUnit(CUnit* unit, bool rebuild);
    // They act only in the inventory or construction mode with a unit,
    // which the strip never reaches; the item trade is the vitals panel's.
    void RefreshInventory();
    void RefreshConstruction();
    void TradeDraggedItem(CMainImageScrollItemEntry* row, CUnit* target);
    // The rows emptied and the unit let go: the game ends or starts afresh.
    void Clear();

    int32_t GetMode() const { return m_Mode; }
    CUnit* PeekStackUnit() const { return m_Unit; }
    CCustomListBox* GetStackList() const { return m_ListA; }
    // How many times the rows were built (a reselection from the strip
    // must not rebuild it).
    uint32_t GetRebuildCount() const { return m_RebuildCount; }

private:
    void SetupControls();
    void Reset();
    void RebuildStack();
    void OnStackRowSelected(CCustomListBoxEntry* row);

    int32_t m_Mode = 0;
    CUnit* m_Unit = nullptr;                // one reference
    CCustomListBox* m_ListA = nullptr;      // control 0
    CCustomListBox* m_ListB = nullptr;      // control 1
    MWin* m_BackButton = nullptr;           // control 3
    MWin* m_NextButton = nullptr;           // control 2
    bool m_ControlsMade = false;
    bool m_ResourcesLoaded = false;
    uint32_t m_RebuildCount = 0;
};

// The strip the main game window made; null before it and once deleted.
CMainImageScrollSubWnd* GetMainImageScrollSubWnd();
