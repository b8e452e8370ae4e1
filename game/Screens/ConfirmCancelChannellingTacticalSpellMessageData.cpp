#include "game/Screens/ConfirmCancelChannellingTacticalSpellMessageData.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"

#include <string>

namespace
{
constexpr const char* TEXT_TABLE = "Warnings";
constexpr const char* TITLE_KEY = "CancelChannelingTitle";
constexpr const char* MESSAGE_KEY = "CancelChannelingMsg";
constexpr const char* TITLE_FALLBACK = "Stop Channeling";
constexpr const char* MESSAGE_FALLBACK = "%s is channeling %s. Stop channeling the spell?";
} // namespace

CConfirmCancelChannellingTacticalSpellMessageData::CConfirmCancelChannellingTacticalSpellMessageData(
    const char* unitName, const char* spellText)
{
    const char* title = FindGameText(TEXT_TABLE, TITLE_KEY);
    SetTitle(title != nullptr ? title : TITLE_FALLBACK);
    const char* format = FindGameText(TEXT_TABLE, MESSAGE_KEY);
    const std::string message = FormatCheckedText(
        "channelling question", format != nullptr ? format : MESSAGE_FALLBACK, MESSAGE_FALLBACK,
        {SFormatArg::Text(unitName != nullptr ? unitName : ""), SFormatArg::Text(spellText != nullptr ? spellText : "")});
    SetMessageText(message.c_str());
    SetWaitForResult(1);
}

void CConfirmCancelChannellingTacticalSpellMessageData::OnMessageBoxResult(const char* /*text*/,
                                                                            int32_t /*checkboxState*/, int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES) {
        return;
    }
    // The view is looked up now: the battle may have ended while the box
    // was open.
    if (CTacticalMapViewWindow* view = CurrentTacticalMapView) {
        view->ConfirmCancelChanneling();
    }
}

void AskCancelTacticalChannelling(const char* unitName, const char* spellText)
{
    SmartPtr<CConfirmCancelChannellingTacticalSpellMessageData> message(
        new CConfirmCancelChannellingTacticalSpellMessageData(unitName, spellText));
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), false);
}
