/*
 * Holds a quest report as plain indexes and text, and resolves them to live objects only when
 * asked, so each call may give a different answer.
 */
#include "game/Screens/Popups/QuestPopupMessageData.h"

#include "game/Player/Player.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestManager.h"
#include "game/World/World.h"

CQuestPopupMessageData::CQuestPopupMessageData(int32_t playerIndex, int32_t questId, int32_t showText,
                                               const char* text)
    : m_PlayerIndex(playerIndex), m_QuestId(questId), m_ShowText(showText)
{
    SetMessageText(text);
}

CQuestManager* CQuestPopupMessageData::FindQuestManager() const
{
    const CWorld* world = GetWorld();
    // A negative index is refused before it reaches GetPlayer.
    CPlayer* player = world != nullptr && m_PlayerIndex >= 0 ? world->GetPlayer(m_PlayerIndex) : nullptr;
    return player != nullptr ? player->GetQuestManager() : nullptr;
}

CQuestDef* CQuestPopupMessageData::FindQuestDef() const
{
    const CQuestManager* quests = FindQuestManager();
    // The caller must release the reference or hand it to a smart pointer.
    return quests != nullptr ? quests->FindQuestDefByInstance(m_QuestId) : nullptr;
}
