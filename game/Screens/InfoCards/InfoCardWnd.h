#pragma once

#include "engine/GUI/CustomToolTipWin.h"
#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <vector>

class CCustomListBox;
class CCustomListGrid;
class CInfoCardEntryWnd;
class CInfoCardToolTipBase;
class CToolTipData;

// The one window that shows every info card (tooltip window kind 3): built
// from "screens/InfoCardWnd.zudedo", a background (control 0) and a list
// grid (control 1) that holds the card's rows. Asked to show a card it
// frees its cached rows, lets the card write rows into the grid
// (SetupInfoCard), fits itself to them and places itself beside the
// hovered control, beside a map tile or at the mouse. Rows are made by the
// line factory and kept for reuse, one cache for every line type; the grid
// does not own them.
//
// The shell makes one instance (GetInfoCardToolTipWnd) and registers it
// with the tooltip manager; the help window makes a private one.
// Mouse-transparent: the mouse passes through to what lies below.
//
// Threads: main thread.
class CInfoCardWnd : public classEditFieldWin, public CCustomToolTipWin
{
public:
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_LIST = 1;

    explicit CInfoCardWnd(MWin* parent);
    ~CInfoCardWnd() override;

    // Once: the controls, the window at the background's rectangle, the
    // margins around the grid.
    void Initialize() override;
    // The 19 row layouts preloaded are in.
    int AreResourcesReady() override;
    // The held card goes; the rows stay cached.
    void ReleaseResources() override;
    // Mouse moves, clicks and button presses are taken; nothing else.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    void SetMessageData(CMessageData* data) override;
    void Refresh() override;
    void OnHide() override;

    // The tooltip manager's entry points. screenX, screenY: the point the
    // card is placed from; ownerRect: the hovered control's screen
    // rectangle, may be null.
    int SetToolTip(int32_t localX, int32_t localY, int32_t screenX, int32_t screenY,
                   const platform::RECT* ownerRect, CToolTipData* tip) override;
    void AvoidCursor(int32_t mouseX, int32_t mouseY) override;
    int ShowToolTipWindow(bool show) override;
    bool UsesDelay() const override;

    // May be null (a layout without the grid).
    CCustomListGrid* GetListGrid() const { return m_ListGrid; }
    // A free row of the line type, reset, in use and at its default size;
    // null for a number outside the table. Outside the grid: the card
    // appends it.
    CInfoCardEntryWnd* AcquireEntryWnd(int32_t lineType);
    // The background in image state 3, whatever the flag.
    void SelectAlternateBackground(bool flag);

    // A game that goes: the window hides, the held card goes (it holds what
    // it describes) and every cached row is emptied and freed; the rows
    // stay for the next game.
    void ReleaseCard();
    // Borrowed; null when none is held.
    CInfoCardToolTipBase* GetHeldCard() const { return m_HeldCard; }
    const std::vector<CInfoCardEntryWnd*>& GetRowCache() const { return m_RowCache; }
    // Counts of the last build, for tools and tests: rows made anew and
    // rows taken from the cache.
    uint32_t GetRowsMadeLastBuild() const { return m_RowsMade; }
    uint32_t GetRowsReusedLastBuild() const { return m_RowsReused; }
    void SetAutoSize(bool on) { m_AutoSize = on ? 1 : 0; }

protected:
    // Preloads the row layouts with the window's own (once).
    void OnResourcesLoaded();
    // Not a dialog's strip batch: a tooltip node, drawn over the windows
    // batched before it.
    CMWinNode* MakeNode() override;

private:
    void Build(CToolTipData* tip);
    void FitToRows(bool fitWidth);
    void AddTitleTint();
    // Moves x, y by the card's placement (screen pixels).
    void PlaceBesideTile(int32_t& x, int32_t& y) const;
    void PlaceBesideControl(int32_t& x, int32_t& y, const platform::RECT* ownerRect) const;
    void ReleaseHeldCard();
    // W and H of the placement: the window's size with a background, else
    // its base size.
    void GetPlacementSize(int32_t& width, int32_t& height) const;

    CCustomListGrid* m_ListGrid = nullptr;       // control 1, a child
    int16_t m_GridBaseWidth = 0;                 // the grid's layout width
    bool m_RowLayoutsQueued = false;
    CInfoCardToolTipBase* m_HeldCard = nullptr;  // one reference
    int32_t m_AutoSize = 1;
    int32_t m_VerticalMargin = 0;
    int32_t m_HorizontalMargin = 0;
    int32_t m_DeferredHide = 0;
    uint32_t m_RowsMade = 0;
    uint32_t m_RowsReused = 0;
    std::vector<CInfoCardEntryWnd*> m_RowCache;  // owned, in the order made
};

// A row of the line type in list (the line factory); null outside 0..29.
CInfoCardEntryWnd* MakeInfoCardEntryWnd(int32_t lineType, CCustomListBox* list);

// The point beside a map tile a card anchored to it starts from: corners
// are the tile's four corners projected to the screen (x, y each, in the
// order (0, 0), (0, 1), (1, 0), (1, 1) of the tile's two axes); width and
// height the card's, screenWidth and screenHeight the screen's. The card
// goes right of the tile's right-bottom edge, flipped left or up where it
// would leave the screen; no clamping. Projected values beyond 16 bits are
// clamped first (a corner far off the screen must not wrap round).
void PlaceInfoCardBesideTile(const float corners[4][2], int32_t width, int32_t height, int32_t screenWidth,
                             int32_t screenHeight, int32_t& x, int32_t& y);

// The game's card window as its tooltip-window part, made under parent on
// the first call (null when it cannot be made).
CCustomToolTipWin* GetInfoCardToolTipWnd(MWin* parent);
// The same instance as the window; null before the first call.
CInfoCardWnd* GetInfoCardWnd();
// Deletes the instance (shell shutdown, tests).
void ReleaseInfoCardWnd();
