#pragma once

#include "engine/GUI/MWinHandle.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class CMessageData;
class MWin;

// One queued popup: its kind (popup id) and the record it shall show. A
// plain value copied into the queue; every copy holds its own reference to
// the message data.
class CPopupRequest
{
public:
    // No data, the given id, the defaults.
    explicit CPopupRequest(int32_t popupId = -1);
    CPopupRequest(const CPopupRequest& other);
    CPopupRequest& operator=(const CPopupRequest& other);
    ~CPopupRequest();

    // The defaults without touching the data.
    void Init();
    // Releases the data, then the defaults with id -1.
    void Reset();
    // The new data gains its reference before the old loses its own.
    void SetMessageData(CMessageData* data);
    // The release's result, or 0 without data; the pointer is cleared.
    int32_t ReleaseMessageData();
    // With a reference for the caller, or null.
    CMessageData* GetMessageDataAddRef() const;
    // Borrowed.
    CMessageData* GetMessageData() const { return m_Data; }

    int32_t m_PopupId = -1;
    int32_t m_SubclassWords[2] = {0, 0};
    // When cleared, opening the popup first hides the other top-level windows.
    int32_t m_KeepWindows = 1;
    // When set, the request may open while another popup still shows.
    int32_t m_MayOpenOver = 0;
    int32_t m_SecondSubclassWord = 1;

private:
    CMessageData* m_Data = nullptr;   // one reference
};

// The one queue of the game's popups: code that wants a popup queues a
// request; once a frame Update opens the front request when no popup shows,
// and takes it off the queue once its window is hidden. Which window opens
// for which popup id is the subclass's ShowPopup; a second request may
// open over the showing one when it says so or its id is in the over list.
//
// The windows recorded are held by handles: Update forgets a window in the
// first frame it sees it hidden, or deleted (which closes its popup too).
//
// Threads: main thread; no lock.
class CPopupManager
{
public:
    CPopupManager() = default;
    virtual ~CPopupManager() = default;
    CPopupManager(const CPopupManager&) = delete;
    CPopupManager& operator=(const CPopupManager&) = delete;

    // Once a frame, after the GUI timers.
    virtual void Update();
    // Opens the window of the request at position 0 or 1 and records it
    // (SetCurrentPopup); records nothing when nothing opened. It may remove
    // the request itself.
    virtual void ShowPopup(size_t position) = 0;
    virtual int32_t OnPopupEvent(int32_t popupId);

    // The queue keeps a copy. Grouped: right after the last request of the
    // same id, else at the end.
    void QueuePopup(const CPopupRequest& request, bool grouped);
    // Second (right after the showing one) when two or more are queued, else
    // at the end.
    void QueuePopupNext(const CPopupRequest& request);
    void QueuePopupById(int32_t popupId, bool grouped);
    void QueuePopupNextById(int32_t popupId);

    // The showing request counts.
    bool IsPopupQueued(int32_t popupId) const;
    bool IsPopupShowing() const;
    bool IsOverPopup(int32_t popupId) const;
    // The default request (no data, id -1) past the end.
    const CPopupRequest& GetRequestAt(size_t position) const;
    size_t GetQueueLength() const { return m_Queue.size(); }
    // Removes the request at the position; false past the end.
    bool RemoveRequestAt(size_t position);
    // The request at the position lets go of its message data and stays
    // queued (the showing one closes as usual); false past the end.
    bool ReleaseRequestDataAt(size_t position);

    // For ShowPopup: the window opened and its id (null and -1: none).
    void SetCurrentPopup(MWin* window, int32_t popupId);
    // Null once the window has been deleted.
    MWin* GetCurrentWindow() const { return m_CurrentWindow.Get(); }
    int32_t GetCurrentPopupId() const { return m_CurrentId; }
    MWin* GetOverWindow() const { return m_OverWindow.Get(); }
    int32_t GetOverPopupId() const { return m_OverId; }

    // While set no popup opens; a showing one still closes.
    int32_t m_Suspended = 0;

protected:
    bool CanShowOverCurrent() const;
    void ShowOverCurrent();
    // Forgets the popup shown over the current one (its window stays as it is).
    void ClearOverPopup();

    // Filled by the subclass's constructor.
    std::vector<int32_t> m_OverIds;

private:
    CPopupRequest m_DefaultRequest;
    std::list<CPopupRequest> m_Queue;   // the front is the one showing
    CMWinHandle m_CurrentWindow;        // see the class comment
    int32_t m_CurrentId = -1;
    CMWinHandle m_OverWindow;
    int32_t m_OverId = -1;
};
