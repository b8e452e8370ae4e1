/*
 * Queues the sovereign creator screen with a record made from the faction name; when that record
 * cannot be allocated, nothing is queued.
 */
#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/CreateSovereignWndMessageData.h"

#include <new>

void OpenSovereignCreator(const char* factionName)
{
    SmartPtr<CCreateSovereignWndMessageData> data(new (std::nothrow) CCreateSovereignWndMessageData(factionName));
    if (!data) {
        return;
    }
    QueueGameScreen(POPUP_KIND_CREATE_SOVEREIGN, data.Get());
}
