/*
 * Packs the caller's choices into a request and queues the load dialog, answering 1 once queued
 * and 0 without a popup manager or memory.
 */
#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"

#include <new>

int OpenLoadWnd(classEditFieldWin* caller, int32_t kind, int32_t mode, int32_t roleOfButton3, int32_t roleOfButton2,
                int32_t roleOfButton1, int32_t defaultButton, const char* initialName)
{
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    // The constructor's order differs from this function's: mode comes before kind and the button
    // roles run 1, 2, 3. All are int32_t, so the compiler would not notice a swap.
    SmartPtr<CLoadWndMessage> request(new (std::nothrow) CLoadWndMessage(
        caller, defaultButton, mode, kind, roleOfButton1, roleOfButton2, roleOfButton3, initialName));
    if (!request) {
        return 0;
    }
    // The dialog opens over the screen that asked: the request keeps the
    // other windows shown.
    QueueGamePopup(POPUP_KIND_LOAD_WND, request.Get(), false);
    return 1;
}
