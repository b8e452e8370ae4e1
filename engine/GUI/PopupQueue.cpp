/*
 * Holds popup requests in a list and opens them one after another as the windows before them
 * close. Update drives it: a call forgets closed windows, then takes at most one further step,
 * which is dropping the finished request, opening the front one or opening the second over the
 * first. The subclass's ShowPopup reports the window it opened through SetCurrentPopup, and Update
 * and ShowOverCurrent read that record to learn whether anything opened. The front request stays
 * queued while its window shows, so position 1 is the next in line.
 */
#include "engine/GUI/PopupQueue.h"

#include "engine/GUI/MessageData.h"
#include "engine/GUI/MWin.h"

#include <algorithm>
#include <iterator>

CPopupRequest::CPopupRequest(int32_t popupId) : m_PopupId(popupId)
{
}

CPopupRequest::CPopupRequest(const CPopupRequest& other)
    : m_PopupId(other.m_PopupId),
      m_KeepWindows(other.m_KeepWindows),
      m_MayOpenOver(other.m_MayOpenOver),
      m_SecondSubclassWord(other.m_SecondSubclassWord)
{
    m_SubclassWords[0] = other.m_SubclassWords[0];
    m_SubclassWords[1] = other.m_SubclassWords[1];
    // The data pointer starts null here, so this only adds the copy's own reference and releases
    // nothing.
    SetMessageData(other.m_Data);
}

CPopupRequest& CPopupRequest::operator=(const CPopupRequest& other)
{
    if (this != &other) {
        SetMessageData(other.m_Data);
        m_PopupId = other.m_PopupId;
        m_SubclassWords[0] = other.m_SubclassWords[0];
        m_SubclassWords[1] = other.m_SubclassWords[1];
        m_KeepWindows = other.m_KeepWindows;
        m_MayOpenOver = other.m_MayOpenOver;
        m_SecondSubclassWord = other.m_SecondSubclassWord;
    }
    return *this;
}

CPopupRequest::~CPopupRequest()
{
    ReleaseMessageData();
}

// Leaves the popup id alone as well as the data; Reset deals with both.
void CPopupRequest::Init()
{
    m_SubclassWords[0] = 0;
    m_SubclassWords[1] = 0;
    m_KeepWindows = 1;
    m_MayOpenOver = 0;
    m_SecondSubclassWord = 1;
}

void CPopupRequest::Reset()
{
    ReleaseMessageData();
    Init();
    m_PopupId = -1;
}

// Passing the data already held is harmless: its count goes up before it comes down, so it cannot
// reach zero in between. The new pointer is stored before the old data is released.
void CPopupRequest::SetMessageData(CMessageData* data)
{
    if (data != nullptr) {
        data->AddRef();
    }
    CMessageData* old = m_Data;
    m_Data = data;
    if (old != nullptr) {
        old->Release();
    }
}

int32_t CPopupRequest::ReleaseMessageData()
{
    // The pointer is cleared before the release, so a second call finds null and returns 0.
    CMessageData* data = m_Data;
    m_Data = nullptr;
    return data != nullptr ? data->Release() : 0;
}

CMessageData* CPopupRequest::GetMessageDataAddRef() const
{
    if (m_Data != nullptr) {
        m_Data->AddRef();
    }
    return m_Data;
}

namespace
{
// A popup's window closes by hiding; one deleted before it was seen hidden
// has closed too.
bool IsClosed(const CMWinHandle& handle)
{
    // A handle that holds no window counts as closed too, which is why Update checks IsEmpty first
    // to tell a finished popup from none at all.
    MWin* window = handle.Get();
    return window == nullptr || MWin::IsHidden(window, true);
}
} // namespace

// With ids 5 and 7 queued, one call opens 5; the call that finds its window hidden drops 5 and
// returns; the call after that opens 7. The over popup is checked first and without returning, so
// both windows can be forgotten in one call.
void CPopupManager::Update()
{
    if (!m_OverWindow.IsEmpty() && IsClosed(m_OverWindow)) {
        m_OverWindow.Reset();
        m_OverId = -1;
    }
    if (!m_CurrentWindow.IsEmpty() && IsClosed(m_CurrentWindow)) {
        m_CurrentWindow.Reset();
        m_CurrentId = -1;
        if (!m_Queue.empty()) {
            m_Queue.pop_front();
        }
        // The next popup waits for the next frame: the closing one's window
        // gets a frame to leave the screen first.
        return;
    }
    if (m_CurrentWindow.IsEmpty()) {
        if (m_Queue.empty() || m_Suspended != 0) {
            return;
        }
        ShowPopup(0);
        // When nothing opened, a request ShowPopup left in place is still at the front and is
        // tried again on the next call.
        if (m_CurrentWindow.IsEmpty()) {
            m_CurrentId = -1;
        }
        return;
    }
    if (m_OverWindow.IsEmpty() && CanShowOverCurrent()) {
        ShowOverCurrent();
    }
}

int32_t CPopupManager::OnPopupEvent(int32_t /*popupId*/)
{
    return 0;
}

// With ids 3, 5, 3, 7 queued, a grouped 3 lands after the second 3, giving 3, 5, 3, 3, 7.
void CPopupManager::QueuePopup(const CPopupRequest& request, bool grouped)
{
    if (!grouped || m_Queue.empty()) {
        m_Queue.push_back(request);
        return;
    }
    auto last = std::find_if(m_Queue.rbegin(), m_Queue.rend(), [&](const CPopupRequest& queued) {
        return queued.m_PopupId == request.m_PopupId;
    });
    // A reverse iterator's base is the place right after the element found.
    m_Queue.insert(last == m_Queue.rend() ? m_Queue.end() : last.base(), request);
}

void CPopupManager::QueuePopupNext(const CPopupRequest& request)
{
    // With one request queued, the end already is the second place; with none, there is no element
    // to step past.
    if (m_Queue.size() >= 2) {
        m_Queue.insert(std::next(m_Queue.begin()), request);
    } else {
        m_Queue.push_back(request);
    }
}

void CPopupManager::QueuePopupById(int32_t popupId, bool grouped)
{
    QueuePopup(CPopupRequest(popupId), grouped);
}

void CPopupManager::QueuePopupNextById(int32_t popupId)
{
    QueuePopupNext(CPopupRequest(popupId));
}

bool CPopupManager::IsPopupQueued(int32_t popupId) const
{
    return std::any_of(m_Queue.begin(), m_Queue.end(),
                       [&](const CPopupRequest& queued) { return queued.m_PopupId == popupId; });
}

bool CPopupManager::IsPopupShowing() const
{
    return !IsClosed(m_CurrentWindow);
}

// Asks only whether the window still exists, so an over popup hidden since the last Update still
// counts.
bool CPopupManager::IsOverPopup(int32_t popupId) const
{
    return m_OverWindow.Get() != nullptr && m_OverId == popupId;
}

// The reference points into the list: it survives insertions but not the removal of that request.
const CPopupRequest& CPopupManager::GetRequestAt(size_t position) const
{
    if (position >= m_Queue.size()) {
        return m_DefaultRequest;
    }
    return *std::next(m_Queue.begin(), std::ptrdiff_t(position));
}

// Update drops whatever is at the front when the current window closes, so removing position 0
// while its popup shows makes the following request the one dropped.
bool CPopupManager::RemoveRequestAt(size_t position)
{
    if (position >= m_Queue.size()) {
        return false;
    }
    m_Queue.erase(std::next(m_Queue.begin(), std::ptrdiff_t(position)));
    return true;
}

bool CPopupManager::ReleaseRequestDataAt(size_t position)
{
    if (position >= m_Queue.size()) {
        return false;
    }
    // Only the queue's own reference goes; other copies of the request keep theirs.
    std::next(m_Queue.begin(), std::ptrdiff_t(position))->ReleaseMessageData();
    return true;
}

void CPopupManager::SetCurrentPopup(MWin* window, int32_t popupId)
{
    m_CurrentWindow.Reset(window);
    m_CurrentId = popupId;
}

void CPopupManager::ClearOverPopup()
{
    m_OverWindow.Reset();
    m_OverId = -1;
}

// Only the second request is considered; a later one that may open over has to wait until it moves
// up.
bool CPopupManager::CanShowOverCurrent() const
{
    if (m_Queue.size() < 2) {
        return false;
    }
    const CPopupRequest& second = *std::next(m_Queue.begin());
    return second.m_MayOpenOver != 0 ||
           std::find(m_OverIds.begin(), m_OverIds.end(), second.m_PopupId) != m_OverIds.end();
}

void CPopupManager::ShowOverCurrent()
{
    // The id, the current window and the length are saved first, because ShowPopup overwrites the
    // window record and may remove the request.
    const int32_t overId = std::next(m_Queue.begin())->m_PopupId;
    const CMWinHandle current = m_CurrentWindow;
    const size_t length = m_Queue.size();
    ShowPopup(1);
    if (m_CurrentWindow.IsEmpty() || m_CurrentWindow == current) {
        // Nothing new opened: the request stays and is tried next frame.
        m_CurrentWindow = current;
        return;
    }
    m_OverWindow = m_CurrentWindow;
    m_CurrentWindow = current;
    m_OverId = overId;
    // An unchanged length means ShowPopup left the request queued, so it is removed here. With 5
    // and 7 queued and 7 now open, only 5 remains, to be dropped when its own window closes.
    if (m_Queue.size() == length) {
        m_Queue.erase(std::next(m_Queue.begin()));
    }
}
