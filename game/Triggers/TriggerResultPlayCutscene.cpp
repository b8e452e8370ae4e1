/*
 * Queues a cut-scene popup for the local player from the texts the base class holds, then writes
 * the log entry.
 */
#include "game/Triggers/TriggerResultPlayCutscene.h"

#include "game/Shell/IGamePresentation.h"

CGameTriggerResult_PlayCutscene::CGameTriggerResult_PlayCutscene()
{
    SetInternalName("PlayCutsceneResult", 1);
}

const char* CGameTriggerResult_PlayCutscene::GetTextName(int index) const
{
    // Run reads m_Texts by these positions, so the order here must match its indices; index must
    // be 0 to 2.
    static const char* const NAMES[3] = {"CutsceneName", "DisplayTitle", "DisplayText"};
    return NAMES[index];
}

int CGameTriggerResult_PlayCutscene::Run(CPlayer* player, CUnit* unit)
{
    if (!IsLocalPlayer(player)) {
        return 0;
    }
    if (!m_Requirement.IsMet()) {
        return 1;
    }
    GetGamePresentation().ShowCutSceneMessage(m_Texts[0].c_str(), m_Texts[1].c_str(), m_Texts[2].c_str(), nullptr);
    WriteLog();
    return 1;
}
