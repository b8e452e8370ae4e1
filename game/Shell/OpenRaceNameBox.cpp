/*
 * Packs the caller's three values into a message record and queues the name box popup with it;
 * without a popup manager or memory for the record, nothing is queued.
 */
#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/NameRaceMessageData.h"

#include <new>

void OpenRaceNameBox(int32_t writeRaceFile, int32_t finish, const char* defaultText)
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    SmartPtr<CNameRaceMessageData> record(new (std::nothrow) CNameRaceMessageData(writeRaceFile, finish, defaultText));
    if (record) {
        // Over the editor, which stays in sight behind the box.
        QueueGamePopup(POPUP_KIND_NAME_BOX, record.Get(), true);
    }
}
