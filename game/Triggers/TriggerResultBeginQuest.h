#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 2: offers a quest to the player at PlayerID through that player's
// quest manager.
//
// Threads: the game thread only.
class CGameTriggerResult_BeginQuest : public CGameTriggerResult
{
public:
    CGameTriggerResult_BeginQuest();

    // For the map editor: the quest's name and the owner's index.
    void Init(const char* questName, int32_t playerID);

    // QuestName, LogText, PlayerID, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 when the world has no player at PlayerID. Else the owner is offered
    // the quest (an unknown name, or an owner without a quest manager, offers
    // nothing) and the log entry is written. The quest belongs to the owner
    // whichever player fired the trigger: an offer filed in one player's
    // manager but shown to another would be answered by the wrong player.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 2; }
    const char* GetElementTag() const override { return "TriggerResultBeginQuest"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetQuestName() const { return m_QuestName; }
    int32_t GetPlayerID() const { return m_PlayerID; }

private:
    std::string m_QuestName;
    int32_t m_PlayerID = -1;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
