/*
 * Builds the notice that the spell screen is unavailable and queues it as a popup, provided a
 * popup manager exists.
 */
#include "game/Screens/CannotAccessSpellScreenMsg.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/World/GameText.h"

#include <new>

namespace
{
constexpr int32_t CANNOT_ACCESS_SPELLS_POPUP_KIND = 61;
} // namespace

CCannotAccessSpellScreenMsg::CCannotAccessSpellScreenMsg()
{
    SetTitle(GetGameText(TEXT_TABLE, "Title"));
    SetMessageText(GetGameText(TEXT_TABLE, "Message"));
    SetPicture("CivWnd_StudySpells.png");
}

void ShowCannotAccessSpellScreenMessage()
{
    if (GetOrvanePopupManager() == nullptr) {
        return;
    }
    // The nothrow form yields null when memory runs out, in which case no notice is queued.
    SmartPtr<CMessageBoxData> message(new (std::nothrow) CCannotAccessSpellScreenMsg());
    if (message) {
        QueueGamePopup(CANNOT_ACCESS_SPELLS_POPUP_KIND, message.Get(), false);
    }
}
