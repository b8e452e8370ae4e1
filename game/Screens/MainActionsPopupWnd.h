#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>

class CCustomListBox;
class CMainActionEntryWnd;
class CMainActionHotkeyEntryWnd;
class CMainActionsContextWnd;
class CTacticalWnd;
struct SMainActionInfo;

// The actions popup's payload (popup kind 58): where the popup opens, which
// rows it shows and who carries out the chosen action. x, y: the screen
// point of the popup's bottom edge and, with anchorLeft, its left edge
// (else its right edge).
//
// Ownership: reference counted (CMessageData). The opener is not held: the
// actions grid and the battle screen live for the whole game; the battle
// screen is reached through a checked handle.
//
// Threads: main thread.
class CMainActionsPopupWndMessageData : public CMessageData
{
public:
    // Opened by the actions grid: popup rows, no battle screen.
    CMainActionsPopupWndMessageData(int32_t x, int32_t y, int32_t anchorLeft, CMainActionsContextWnd* contextWnd);
    // Opened by the battle screen: hotkey rows, no grid.
    CMainActionsPopupWndMessageData(int32_t x, int32_t y, CTacticalWnd* tacticalWnd, int32_t anchorLeft);

    // The chosen row goes to the grid (PerformAction) or to the battle
    // screen (OnActionChosen with order -1).
    virtual void OnActionChosen(CMainActionEntryWnd* entry);

    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    int32_t GetAnchorLeft() const { return m_AnchorLeft; }
    int32_t GetHotkeyMode() const { return m_HotkeyMode; }
    CMainActionsContextWnd* GetContextWnd() const { return m_ContextWnd; }
    // Null once the battle screen is gone.
    CTacticalWnd* GetTacticalWnd() const;

private:
    int16_t m_X;
    int16_t m_Y;
    int32_t m_AnchorLeft;
    int32_t m_HotkeyMode;
    CMainActionsContextWnd* m_ContextWnd;   // borrowed, may be null
    CMWinHandle m_TacticalWnd;
};

// A small list of actions that pops up over the button that opened it: the
// actions that did not fit in the actions grid (popup rows), or the battle
// screen's spells, skills or items (hotkey rows with their quick slots).
// Choosing a row hides the popup and hands the row to the payload's opener.
//
// Layout "screens/MainActionsPopupWnd.zudedo": 0 the background (its size is
// the window's), 1 the list. The popup sits with its bottom edge at the
// payload's point; a list too tall for the room above is shortened (it
// scrolls) so the popup never leaves the top of the screen.
//
// The shell makes one for the main game screen (popup kind 58,
// GetMainActionsPopup); the battle screen makes its own three as children.
//
// Ownership: the list is a control; it owns its rows (clearing closes
// them). The payload is held with a reference until the popup closes.
//
// Threads: main thread.
class CMainActionsPopupWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionsPopupWnd";
    static constexpr const char* CLASS_NAME = "CMainActionsPopupWnd";
    static constexpr const char* LAYOUT = "screens/MainActionsPopupWnd.zudedo";
    static constexpr uint32_t CONTROL_BACK = 0;
    static constexpr uint32_t CONTROL_LIST = 1;
    static constexpr uint32_t CONTROL_COUNT = 2;

    // Hidden, a child of the parent.
    explicit CMainActionsPopupWnd(MWin* parent);
    ~CMainActionsPopupWnd() override;

    // The controls, once.
    void Initialize() override;
    // Queues the popup row layout once, then the window's own.
    void LoadResources() override;
    // 0 until the row layouts and the window's layout are loaded; 1 at once
    // when the layout does not resolve (the popup then shows nothing).
    int PollResources() override;
    int AreResourcesReady() override;
    // Takes a CMainActionsPopupWndMessageData (a reference; the previous
    // one let go); any other record is ignored.
    void SetMessageData(CMessageData* data) override;
    // Placement at the payload's point (see the class comment).
    void Refresh() override;
    void OnFirstShow() override;
    // The list cleared and the payload let go.
    void ReleaseResources() override;
    // 0x8405 (a row chosen) hides the popup and hands the row to the
    // payload; a click outside a row hides it; mouse moves and right clicks
    // are consumed.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;
    // Shown placed and in front.
    void Show() override;

    // A hotkey row in hotkey mode, else a popup row, from the record.
    void AddPopupAction(const SMainActionInfo& info);
    // A hotkey row showing the quick slot (NO_HOTKEY none).
    void AddHotkeyAction(const SMainActionInfo& info, int32_t slot);
    void ClearList();
    int32_t GetRowCount() const;
    // Hidden, the payload let go.
    void Close();
    bool IsShown() const;

    // Borrowed; null past the end (or for a row of another class).
    CMainActionEntryWnd* GetRow(uint32_t index) const;
    CCustomListBox* GetList() const { return m_List; }
    // The current payload (borrowed), or null.
    CMainActionsPopupWndMessageData* GetPayload() const;
    // The battle screen of the payload, or null.
    CTacticalWnd* GetTacticalWnd() const;
    // The window's height less the list's, from the layout.
    int32_t GetChromeHeight() const { return m_ChromeHeight; }

private:
    void SetUpControls();

    CCustomListBox* m_List = nullptr;   // a control of the layout
    int32_t m_ChromeHeight = 0;
    int32_t m_X = 100;
    int32_t m_Y = 100;
    int32_t m_AnchorLeft = 0;
    bool m_RowLayoutQueued = false;
    bool m_LayoutMissing = false;   // the layout does not resolve: never ready to load
};

// The shell's popup (kind 58) for the main game screen, or null.
CMainActionsPopupWnd* GetMainActionsPopup();
// Registered for the popup manager under its class name; null forgets it.
void SetMainActionsPopup(CMainActionsPopupWnd* popup);
