#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 3: gives a player a technology outright, whatever its appearance
// chance in the player's tree.
//
// Threads: the game thread only.
class CGameTriggerResult_UnlockTech : public CGameTriggerResult
{
public:
    CGameTriggerResult_UnlockTech();

    // For the map editor: the technology's name and the owner's index.
    void Init(const char* techName, int32_t playerID);

    // TechName, LogText, PlayerID, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 when the world has no player at PlayerID. Else the owner learns the
    // technology (an unknown name teaches nothing) and the log entry is
    // written.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 3; }
    const char* GetElementTag() const override { return "TriggerResultUnlockTech"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetTechName() const { return m_TechName; }
    int32_t GetPlayerID() const { return m_PlayerID; }

private:
    std::string m_TechName;
    int32_t m_PlayerID = -1;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
