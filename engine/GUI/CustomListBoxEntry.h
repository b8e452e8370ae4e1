#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>

class CCustomListBox;

// One row of a CCustomListBox: a small edit-field window of its own,
// usually filled from a row layout (LoadRowLayout). A row is not a child in
// the window tree: its parent pointer is the list, but the list draws,
// routes and hit-tests its rows itself. Its first child window is its
// background, which shows the row's image states (1 normal, 2 selected,
// 3 hot).
//
// A row notifies through its list: 0x8405 when selected, 0x8406 when it
// became hot, both with its entry id as param and itself as data.
//
// Ownership: the owning list closes (or deletes) its rows unless told it
// does not own them; the row's child windows are its own.
//
// Threads: main thread.
class CCustomListBoxEntry : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TYPE = 16;
    static constexpr uint32_t MSG_SELECTED = 0x8405;
    static constexpr uint32_t MSG_HOT = 0x8406;

    // Made without a parent in the tree; its parent pointer is the list
    // (which may be null).
    explicit CCustomListBoxEntry(CCustomListBox* list);
    // The child windows are deleted here, before the edit-field part goes.
    ~CCustomListBoxEntry() override;

    // A row with a layout shows as an edit-field window does; a row without
    // one (made by code) shows as a plain window.
    void Show() override;
    // The row and every child.
    void SetDisabled(bool disabled, bool grey) override;
    // To the row and to its background (the first child).
    void SetImageState(int32_t state) override;
    // Only when the colour differs from the current tint.
    void SetTintColorRGB(int32_t r, int32_t g, int32_t b) override;
    // Out of the list under the root window, for dragging.
    void PopOutToRoot() override;
    // From the root window: with drop (keepPosition) the row is let go
    // (parent null), else it goes back into its list at its saved index.
    void ReturnToOwner(bool drop) override;
    // Drag start: a row with dragging on starts dragging itself and tells
    // its owner 0x8100. A click that a child of the row passed on (its back,
    // a frame, a title) is not taken here: the list's row handling gets it,
    // selects the row and tells the list's owner. The rest as every
    // edit-field window.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

protected:
    // A plain window node: a row draws inside its list's batch, where a
    // dialog's node would flush the strips once per row.
    CMWinNode* MakeNode() override;

public:

    // The row's layout (a screen file or pack name) loaded, its controls
    // made and its texture pack queued. S_OK, or E_FAIL when the name does
    // not resolve or the layout gives no record (logged).
    HRESULT LoadRowLayout(const char* layoutName);

    void SetTintColorIfChanged(uint32_t argb);
    // The list's click handling: message is the code with the row's id,
    // data the screen point. 1 when handled. Rows with buttons of their own
    // take some messages first.
    virtual intptr_t HandleListMessage(uint32_t message, uintptr_t param, uintptr_t data);
    // 0x8405 / 0x8406 through the list to its parent.
    void NotifySelected();
    void NotifyHot();
    // Asks the list to show the tooltip of a child of the row.
    int RequestToolTip(MWin* control, int32_t x, int32_t y);

    // Null once the list is deleted, even while the row is out on a drag.
    CCustomListBox* GetOwnerList() const;
    void SetOwnerList(CCustomListBox* list);
    int32_t GetEntryId() const { return m_EntryId; }
    void SetEntryId(int32_t id) { m_EntryId = id; }
    uint32_t GetFilterKey() const { return m_FilterKey; }
    void SetFilterKey(uint32_t key) { m_FilterKey = key; }
    // The list's filter query: the key the row was placed with, unless a
    // row decides from what it shows (the empire tree hides guarding units).
    virtual uint32_t GetFilterValue() const { return m_FilterKey; }
    bool IsSelected() const { return m_Selected; }
    void SetSelectedFlag(bool on) { m_Selected = on; }
    bool IsHot() const { return m_Hot; }
    void SetHotFlag(bool on) { m_Hot = on; }
    bool IsSelectable() const { return m_Selectable; }
    void SetSelectable(bool on) { m_Selectable = on; }
    int32_t GetSavedIndex() const { return m_SavedIndex; }
    // A row that may be dragged out of its list (0x8100 starts it).
    void SetDragEnabled(bool on) { m_DragEnabled = on; }
    bool IsDragEnabled() const { return m_DragEnabled; }
    // The grid's hit-area settings (pixels; 0 off).
    void SetBoundsShift(int32_t shift) { m_BoundsShift = shift; }
    int32_t GetBoundsShift() const { return m_BoundsShift; }
    void SetBoundsFlag(int32_t flag) { m_BoundsFlag = flag; }
    int32_t GetBoundsFlag() const { return m_BoundsFlag; }

private:
    // Image state 2 while selected, else 1.
    void ShowRestingState();

    // A checked handle: a row dragged out of its list outlives the list
    // when the screen closes mid-drag.
    CMWinHandle m_OwnerList;
    bool m_PoppedFromOwningList = false;   // the list out of which the row is dragged owned it
    int32_t m_EntryId = -1;
    uint32_t m_FilterKey = 0;
    bool m_Selected = false;
    bool m_Hot = false;
    bool m_Selectable = true;
    bool m_DragEnabled = false;
    int32_t m_SavedIndex = -1;
    int32_t m_BoundsShift = 0;
    int32_t m_BoundsFlag = 0;
};
