#pragma once

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CCustomListBox;
class CMainActionEntry;
class CMainActionShortEntryWnd;
class CTacticalWnd;

// Where an action popup opens and who answers its choices: the popup's
// top-left corner in screen pixels and the screen that owns it; showSlots
// shows each entry's slot-number button.
//
// Ownership: reference counted (CMessageData); the owner is held by a
// checked handle, so a popup outliving its screen answers nobody.
//
// Threads: main thread.
class CMainActionsPopupWndMessageData : public CMessageData
{
public:
    CMainActionsPopupWndMessageData(int32_t x, int32_t y, CTacticalWnd* owner, int32_t showSlots);

    int32_t GetX() const { return m_X; }
    int32_t GetY() const { return m_Y; }
    // Null once the owner is gone.
    CTacticalWnd* GetOwner() const;
    int32_t GetShowSlots() const { return m_ShowSlots; }

private:
    int32_t m_X;
    int32_t m_Y;
    CMWinHandle m_Owner;
    int32_t m_ShowSlots;
};

// A popup listing the actions of one kind a unit can take (its spells, its
// skills or its items), one entry per action with its quick-slot number.
// Choosing an entry runs it through the owner (CTacticalWnd::
// ExecuteActionEntry with order -1); its slot-number button starts placing
// the action into a quick slot (CTacticalWnd::BeginSlotChoice).
//
// Built by code: a vertical list that grows with its entries; the popup
// opens at its message data's position, its bottom edge there when the
// position lies in the lower half of the screen (the items popup opens
// upwards from the bar).
//
// Ownership: the list is a child; it owns its entries. The message data is
// held with a reference until the popup is hidden.
//
// Threads: main thread.
class CMainActionsPopupWnd : public classEditFieldWin
{
public:
    static constexpr const char* WINDOW_NAME = "MainActionsPopupWnd";
    static constexpr uint16_t LIST_ID = 1;

    // Hidden, a child of the parent, with its list.
    explicit CMainActionsPopupWnd(MWin* parent);
    ~CMainActionsPopupWnd() override;

    // Nothing to load: the popup is made by code. Ready at once.
    void LoadResources() override;
    int PollResources() override;
    int AreResourcesReady() override;
    void Initialize() override;
    void OnFirstShow() override;
    // Shown at the message data's position, in front.
    void Show() override;
    // The message data is released with the hide.
    void Hide(bool notifyParent = false) override;
    // Takes a CMainActionsPopupWndMessageData (a reference); any other
    // record is refused with a "WARNING: " line and the old one stays.
    void SetMessageData(CMessageData* data) override;

    void RemoveAllEntries();
    // An entry for the action showing quickSlot (-1 none); its size grows
    // the popup.
    void AddAction(const CMainActionEntry& action, int32_t quickSlot);
    bool HasEntries() const;
    uint32_t GetEntryCount() const;
    // Borrowed; null past the end.
    CMainActionShortEntryWnd* GetEntry(uint32_t index) const;
    // The first entry showing the quick slot, or the entry of the action;
    // borrowed, null when none.
    CMainActionShortEntryWnd* FindEntryWithSlot(int32_t quickSlot) const;
    CMainActionShortEntryWnd* FindEntryForAction(int32_t category, const std::string& name) const;
    CCustomListBox* GetList() const { return m_List; }
    // Borrowed; null without message data or once its owner is gone.
    CTacticalWnd* GetOwnerScreen() const;

    // The entry was chosen: the owner closes its popups and runs the action.
    void ChooseEntry(CMainActionShortEntryWnd* entry);
    // The entry's slot button: the owner starts placing its action.
    void BeginSlotChoice(CMainActionShortEntryWnd* entry);

    // 0x8405 from the list (an entry selected) chooses it; 1 when taken.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

private:
    void FitToEntries();
    void PlaceAtAnchor();

    CCustomListBox* m_List = nullptr;   // a child
};
