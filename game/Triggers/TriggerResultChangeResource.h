#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 4: adds to (or, with a negative change, takes from) a player's stock
// of one resource.
//
// Threads: the game thread only.
class CGameTriggerResult_ChangeResourceAmount : public CGameTriggerResult
{
public:
    CGameTriggerResult_ChangeResourceAmount();

    // ResourceName, LogText, PlayerID, Change, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 when the world has no player at PlayerID. Else the stock changes
    // (a name of no resource type changes nothing) and the log entry is
    // written.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 4; }
    const char* GetElementTag() const override { return "TriggerResultChangeResourceAmount"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetResourceName() const { return m_ResourceName; }
    int32_t GetChange() const { return m_Change; }
    int32_t GetPlayerID() const { return m_PlayerID; }

private:
    std::string m_ResourceName;
    int32_t m_Change = -1;
    int32_t m_PlayerID = -1;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
