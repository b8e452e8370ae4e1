/*
 * Builds the Yes/No question about deleting a unit type, queues it as a popup and acts on the
 * answer. AskDeleteUnitType makes the record, whose constructor fills in the texts and the
 * picture. The answer comes back through OnMessageBoxResult, which hands the type to the choose
 * sovereign screen.
 */
#include "game/Screens/FrontEnd/DeleteUnitTypeMessageData.h"

#include "engine/Core/CheckedFormat.h"
#include "game/Defs/UnitType.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"
#include "game/Shell/GameStart.h"
#include "game/World/GameText.h"

#include <string>

CDeleteUnitTypeMessageData::CDeleteUnitTypeMessageData(CUnitType* type) : m_UnitType(type)
{
    SetWaitForResult(1);
    SetStyle(MESSAGE_BOX_STYLE_YES_NO);
    SetTitle(GetGameText(TEXT_TABLE, "Title"));
    const char* name = type != nullptr ? type->GetDisplayName().c_str() : "";
    const std::string message = FormatCheckedText("DeleteUnitTypeMessageBox: Message",
                                                  GetGameText(TEXT_TABLE, "Message"), "Delete %s?",
                                                  {SFormatArg::Text(name)});
    SetMessageText(message.c_str());
    SetPicture(PICTURE);
}

void CDeleteUnitTypeMessageData::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t result)
{
    if (result != MESSAGE_BOX_RESULT_YES || !m_UnitType) {
        return;
    }
    // The screen is looked up when the answer comes, not kept from the time of the question; with
    // no screen, a Yes deletes nothing.
    if (CChooseSovereignWnd* screen = GetChooseSovereignWnd()) {
        screen->DeleteUnitType(m_UnitType.Get());
    }
}

void AskDeleteUnitType(CUnitType* type)
{
    if (type == nullptr) {
        return;
    }
    SmartPtr<CDeleteUnitTypeMessageData> message(new CDeleteUnitTypeMessageData(type));
    QueueGamePopup(POPUP_MESSAGE_BOX, message.Get(), true);
}
