#pragma once

#include "engine/GUI/PopupQueue.h"

#include <cstddef>
#include <cstdint>
#include <set>

class CMessageData;
class MWin;

// The game's popup dispatch over the engine's popup queue: for each popup
// kind (0 to 83) which window opens, what it hides first, what it is handed
// and whether it stays the current popup (a "popup", off the queue once
// hidden) or leaves the queue at once (a "screen"). The windows are found
// in the popup windows' registry (PopupWindows.h) by class name.
//
// A request whose kind has no registered window, or is out of range, is
// dropped with a warning rather than left at the head for ever; one whose
// record is obsolete is dropped unshown. Requests wait at the head while the
// loading window shows, while their window loads, while auto-turn holds a
// conversation, a trade proposal, a three-button box or a message box with
// no safe answer, and while the game is not ready (the main game window).
// While auto-turn runs every other popup is hidden as soon as it shows: a
// message box has answered itself by then (its safe answer), a name box
// goes unanswered.
//
// Threads: the game thread; other threads queue through QueueGamePopup.
class COrvanePopupManager : public CPopupManager
{
public:
    static constexpr int32_t KIND_COUNT = 84;

    // The top-level windows are the root's children; the root's size is
    // the screen's.
    explicit COrvanePopupManager(MWin* root);
    ~COrvanePopupManager() override;

    // The loading window's block and the chat dialog's rule, then the
    // engine queue's update.
    void Update() override;
    // Opens the window of the request at the index (0 the head, 1 the one
    // waiting behind the current popup).
    void ShowPopup(size_t index) override;
    // Opens the next request of the kind in the window already showing it.
    // 1 when it advanced; 0 when no such request stands next or it did not
    // open (the caller then hides its window).
    virtual int32_t AdvanceSameKind(int32_t kind);

    // A stackable request goes right after the current one, any other to
    // the end. The queue keeps a copy. A kind out of range is dropped at
    // once with a warning: nothing could ever open for it.
    void QueueRequest(const CPopupRequest& request);

    // The class name of the kind's window; "" for a kind without one.
    static const char* GetKindWindowName(int32_t kind);

    // The battle hold (a battle decided without asking shows on the map
    // first): while on, no popup opens (m_Suspended). A hold kept longer
    // than BATTLE_HOLD_TIMEOUT_MS, as for a peer that never agrees to its
    // battle, is let go with a warning by the update that finds it so old,
    // rather than hold every popup for good. nowMs: the millisecond tick
    // count (platform::GetTickCount).
    static constexpr uint32_t BATTLE_HOLD_TIMEOUT_MS = 60000;
    void SetBattleHold(int32_t on, uint32_t nowMs);
    // 1 when the hold was let go now.
    int32_t ReleaseStaleBattleHold(uint32_t nowMs);
    int32_t IsBattleHeld() const { return m_BattleHold; }

private:
    // Removes the request at the index; a dropped one is reported.
    void RemoveRequest(size_t index, bool dropped, int32_t kind);
    // Removes the request at the index when its record is obsolete, with
    // the "dropped obsolete" event; false when it stays (or none is there).
    bool DropObsoleteRequest(size_t index);
    // Once per kind: the warning for a kind without a window.
    void DropMissingWindow(size_t index, int32_t kind, const char* what);
    // Kinds with steps of their own; the return says whether the kind was
    // handled here.
    bool RunOwnSteps(size_t index, const CPopupRequest& request, MWin*& opened);
    // The table's common action; the window opened as current popup, if any.
    MWin* RunCommonAction(size_t index, const CPopupRequest& request);
    void ShowKingdomWindow(size_t index, const CPopupRequest& request, MWin*& opened);
    void PlayMovie(size_t index, const CPopupRequest& request, MWin*& opened);

    void HideAllTopLevelWindows();
    void HideTopLevelWindowsExcept(const MWin* keep);
    // Shows the background-movie window when it exists and is hidden;
    // toFront also brings it to the front first.
    void ShowBackground(bool toFront);

    MWin* m_Root = nullptr;          // borrowed: the shell's root outlives the manager
    std::set<int32_t> m_WarnedKinds; // kinds already reported without a window
    int32_t m_BattleHold = 0;
    uint32_t m_BattleHoldSinceMs = 0;  // tick count at which the hold began
};

// The shell's one manager; null before its initialisation made it and after
// its uninitialisation.
COrvanePopupManager* GetOrvanePopupManager();
void SetOrvanePopupManager(COrvanePopupManager* manager);

// From any thread: queues a request of the kind with the data (a reference
// is taken at once); stack lets it open over the current popup. On another
// thread the request joins the game thread's queue and is queued there.
// Without a manager the request is dropped with a warning.
void QueueGamePopup(int32_t kind, CMessageData* data, bool stack);
// The same for a screen that covers the display: as it shows, every other
// top-level window hides but the title movie behind the front end.
void QueueGameScreen(int32_t kind, CMessageData* data);
