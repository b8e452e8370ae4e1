/*
 * Queues the actions popup with its placement and closes it again; both functions ask the popup
 * window itself whether it is shown, so no state is kept here.
 */
#include "game/Shell/MainActionsPopupOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MainActionsPopupWnd.h"

#include <new>

int32_t OpenMainActionsPopup(int32_t x, int32_t y, int32_t anchorLeft, CMainActionsContextWnd* contextWnd,
                             int32_t queueNext)
{
    CMainActionsPopupWnd* popup = GetMainActionsPopup();
    // Shown already: a second request would reopen it over itself.
    if (GetOrvanePopupManager() == nullptr || popup == nullptr || popup->IsShown()) {
        return 0;
    }
    // The holder keeps the payload alive while it is queued and drops its reference on return; a
    // failed allocation gives null and queues nothing.
    SmartPtr<CMessageData> payload(new (std::nothrow) CMainActionsPopupWndMessageData(x, y, anchorLeft, contextWnd));
    if (!payload) {
        return 0;
    }
    QueueGamePopup(POPUP_KIND_MAIN_ACTIONS, payload.Get(), queueNext != 0);
    return 1;
}

void CloseMainActionsPopup()
{
    CMainActionsPopupWnd* popup = GetMainActionsPopup();
    if (popup != nullptr && popup->IsShown()) {
        popup->Close();
    }
}
