#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"
#include "game/Screens/MainActionInfo.h"

#include <cstdint>
#include <map>
#include <vector>

class CBasicGameObject;
class CCity;
class CCustomListBox;
class CCustomListBoxEntry;
class CImprovement;
class CMainActionEntryWnd;
class CMainActionLongEntryWnd;
class CMainActionsMoreEntryWnd;
class CResourceHoard;
class CUnit;

// The strip of action buttons on the main game screen: what the player can
// order for the current selection (a unit or army, a city, the kingdom, a
// resource site, an outpost or another selectable object), one long action
// entry per action in a grid of one line (side by side when the layout's grid
// has room for two buttons across, else stacked). What does not fit goes into the actions
// popup behind a More entry; a clicked action is carried out by the model's
// own operation for it (PerformAction).
//
// Made hidden by the main game window (no parent) and attached to its
// actions host (control 33); the main game window tells it what is
// selected and shows it.
//
// Ownership: the grid (control 1) does not own its rows: the long entries
// live in the pool and the More entry here, both deleted with the window or
// its ReleaseResources. The one selection object holds a reference.
//
// Threads: main (game) thread only.
class CMainActionsContextWnd : public classEditFieldWin
{
public:
    enum EContextMode : int32_t
    {
        ContextMode_Army = 0,
        ContextMode_Unit = 1,
        ContextMode_City = 2,
        ContextMode_Kingdom = 3,
        ContextMode_Object = 4,
        ContextMode_ResourceHoard = 5,
        ContextMode_Improvement = 6,
        ContextMode_None = 7
    };

    static constexpr const char* WINDOW_NAME = "MainActionsContextWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\MainActionsContextWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_GRID = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;

    // Hidden; parent may be null (the main game window attaches it to its
    // host). The first one made becomes the global.
    explicit CMainActionsContextWnd(MWin* parent);
    ~CMainActionsContextWnd() override;
    CMainActionsContextWnd(const CMainActionsContextWnd&) = delete;
    CMainActionsContextWnd& operator=(const CMainActionsContextWnd&) = delete;

    // Once: the controls, and the actions popup initialised.
    void Initialize() override;
    // The actions popup closes first.
    void Hide(bool notifyParent = false) override;
    // Once: the two entry layouts' packs, then its own.
    void LoadResources() override;
    // 1 when both entry layouts and its own resources are loaded.
    int PollResources() override;
    // The actions popup's resources start loading once this window's are in;
    // 1 when they are too (or there is no popup window).
    int AreResourcesReady() override;
    // Nothing: the grid follows the selection calls and RefreshActions.
    void Refresh() override;
    void OnFirstShow() override;
    // The selection goes first.
    void ReleaseResources() override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Each closes the actions popup, releases the previous selection,
    // holds the new object (a reference) and fills the grid. Null objects
    // leave the grid empty.
    void SetArmy(CUnit* unit);
    void SetUnit(CUnit* unit);
    void SetCity(CCity* city);
    void SetKingdom();
    void SetObject(CBasicGameObject* object);
    void SetResourceHoard(CResourceHoard* hoard);
    void SetImprovement(CImprovement* improvement);

    // Fills again for the unit, city, kingdom and improvement modes; nothing
    // while the window or an ancestor is hidden. Always 1.
    int32_t RefreshActions();
    // The pool entries of the action number take (or leave) the pressed,
    // locked look: the build list highlights 1 while open, the train unit
    // window 2.
    void HighlightAction(int32_t actionId);
    void UnhighlightAction(int32_t actionId);
    // Carries out the entry's action on the selection by the entry's kind
    // (also the actions popup's choice). An entry without a known kind or
    // action number logs one "WARNING: " line and changes nothing; 1 when
    // the model's operation was called.
    int32_t PerformAction(CMainActionEntryWnd* entry);
    // Clears the grid, releases every selection reference; the pool stays.
    void ReleaseContext();

    EContextMode GetMode() const { return m_Mode; }
    // Borrowed; null before Initialize or without the layout's grid.
    CCustomListBox* GetGrid() const { return m_Grid; }
    // The pool entries in creation order (the first GetUsedEntryCount()
    // are the current fill's); borrowed.
    const std::vector<CMainActionLongEntryWnd*>& GetPoolEntries() const { return m_EntryPool; }
    uint32_t GetUsedEntryCount() const { return m_UsedEntries; }
    // Null before the first fill; borrowed.
    CMainActionsMoreEntryWnd* GetMoreEntry() const { return m_MoreEntry; }

    // The ordered offer of one fill, by sort key (what the grid and the popup
    // show, in that order); exposed for the tests and the bench.
    using SActionMap = std::map<int32_t, SMainActionInfo>;
    void BuildActionMap(SActionMap& out);

private:
    void SetupControls();
    void Select(EContextMode mode, CBasicGameObject* object);
    void Fill();
    // The offers of each mode; nothing without the mode's object.
    void BuildUnitActions(SActionMap& out);
    void BuildCityActions(SActionMap& out);
    void BuildKingdomActions(SActionMap& out);
    void BuildObjectActions(SActionMap& out);
    void BuildResourceHoardActions(SActionMap& out);
    void BuildImprovementActions(SActionMap& out);
    // Pool entry number m_UsedEntries, made on first need; null on failure.
    CMainActionLongEntryWnd* AcquireEntry();
    CMainActionsMoreEntryWnd* AcquireMoreEntry();
    void DeleteEntries();
    void SetEntriesHighlight(int32_t actionId, bool on);
    // A grid row (null: found by its window id) clicked: More opens the
    // popup unless it was open, an action entry is performed.
    void OnRowClicked(CCustomListBoxEntry* row, uint32_t rowId);

    EContextMode m_Mode = ContextMode_None;
    CUnit* m_Unit = nullptr;                       // one reference
    CCity* m_City = nullptr;                       // one reference
    CBasicGameObject* m_GeneralObject = nullptr;   // one reference
    CResourceHoard* m_ResourceHoard = nullptr;     // one reference
    CImprovement* m_Improvement = nullptr;         // one reference
    CCustomListBox* m_Grid = nullptr;              // control 1, a child
    CMWinHandle m_GridLife;   // null once the tree deleted the grid (it goes before this window)
    std::vector<CMainActionLongEntryWnd*> m_EntryPool;   // owned
    uint32_t m_UsedEntries = 0;
    CMainActionsMoreEntryWnd* m_MoreEntry = nullptr;      // owned
    bool m_EntryLayoutsQueued = false;
    bool m_PopupLoadStarted = false;
};

// The one grid; null before the main game window made it and once it is
// deleted.
CMainActionsContextWnd* GetMainActionsContextWnd();
