/*
 * Asks the player whether a battle unit should stop channelling its spell.
 * AskCancelTacticalChannelling builds the record and queues it, and a Yes arriving in
 * OnMessageBoxResult is passed on to the tactical map view. The record keeps no unit or spell,
 * only texts, so the view itself decides what the cancel applies to.
 */
#include "game/Screens/ConfirmCancelChannellingTacticalSpellMessageData.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"

#include <new>
#include <string>

namespace
{
constexpr const char* CANCEL_CHANNELLING_TEXTS = "CancelChannellingMessageBox";
} // namespace

CConfirmCancelChannellingTacticalSpellMessageData::CConfirmCancelChannellingTacticalSpellMessageData(
    const char* unitName, const char* spellText, const char* picture)
{
    SetTitle(GetGameText(CANCEL_CHANNELLING_TEXTS, "Title"));
    // The order of the values matters: the unit's name comes first, the spell's second. Nulls
    // become empty strings before they reach SFormatArg::Text.
    const std::string message = FormatScreenTextOrBare(
        "CConfirmCancelChannellingTacticalSpellMessageData: Message", GetGameText(CANCEL_CHANNELLING_TEXTS, "Message"),
        {SFormatArg::Text(unitName != nullptr ? unitName : ""), SFormatArg::Text(spellText != nullptr ? spellText : "")});
    SetMessageText(message.c_str());
    if (picture != nullptr && picture[0] != '\0') {
        SetPicture(picture);
    }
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

void AskCancelTacticalChannelling(const char* unitName, const char* spellText, const char* picture)
{
    SmartPtr<CConfirmCancelChannellingTacticalSpellMessageData> message(
        new (std::nothrow) CConfirmCancelChannellingTacticalSpellMessageData(unitName, spellText, picture));
    if (message) {
        // True makes the popup urgent, unlike the city boxes, which pass false and wait their
        // turn.
        QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), true);
    }
}
