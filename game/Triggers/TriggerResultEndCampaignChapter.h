#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 7: ends a chapter of a campaign: writes its log entry and, with a
// save name, marks the world's chapter as ended and saves the game under
// that name into the campaign save folder.
//
// Threads: the game thread only.
class CGameTriggerResult_EndCampaignChapter : public CGameTriggerResult
{
public:
    CGameTriggerResult_EndCampaignChapter();

    // NextChapter, LogText, GameSaveName, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 1, also when the save fails (its "ERROR: " line says so). NextChapter
    // plays no part.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 7; }
    const char* GetElementTag() const override { return "TriggerResultEndCampaignChapter"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetGameSaveName() const { return m_GameSaveName; }

private:
    std::string m_NextChapter;
    std::string m_GameSaveName;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
