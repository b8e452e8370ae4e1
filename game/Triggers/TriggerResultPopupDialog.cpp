/*
 * Queues a message popup for the local player and logs it, provided the unit requirement holds.
 */
#include "game/Triggers/TriggerResultPopupDialog.h"

#include "game/Shell/IGamePresentation.h"

CGameTriggerResult_PopupDialog::CGameTriggerResult_PopupDialog()
{
    SetInternalName("PopupDialogResult", 1);
}

const char* CGameTriggerResult_PopupDialog::GetTextName(int index) const
{
    static const char* const NAMES[3] = {"Text", "Title", "Image"};
    return NAMES[index];
}

int CGameTriggerResult_PopupDialog::Run(CPlayer* player, CUnit* unit)
{
    if (!IsLocalPlayer(player) || !m_Requirement.IsMet()) {
        return 0;
    }
    // The title is in slot 1 and the text in slot 0, so the indices run 1, 0, 2.
    GetGamePresentation().ShowAIMessage(m_Texts[1].c_str(), m_Texts[0].c_str(), m_Texts[2].c_str());
    WriteLog();
    return 1;
}
