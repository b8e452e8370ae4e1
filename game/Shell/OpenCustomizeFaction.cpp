/*
 * Queues the faction customisation screen with value carried in the message's m_Word; if the
 * message cannot be allocated, nothing opens.
 */
#include "game/Shell/FrontEndOpeners.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MessageBoxData.h"

#include <new>

void OpenCustomizeFaction(int32_t value)
{
    SmartPtr<CMessageBoxData> data(new (std::nothrow) CMessageBoxData());
    if (!data) {
        return;
    }
    data->m_Word = value;
    QueueGameScreen(POPUP_KIND_CUSTOMIZE_FACTION, data.Get());
}
