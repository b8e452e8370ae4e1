#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// Kind 17: saves the game under a name into the campaign save folder, as
// the end of a campaign chapter does.
//
// Threads: the game thread only.
class CGameTriggerResult_SaveGame : public CGameTriggerResult
{
public:
    CGameTriggerResult_SaveGame();

    // SaveName, a second text (always empty), NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    // 0 without a world; otherwise saves the game under SaveName into the
    // campaign save folder (SaveCampaignGame) and answers whether it saved.
    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return KIND_SAVE_GAME; }
    const char* GetElementTag() const override { return "TriggerResultSaveGame"; }
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetSaveName() const { return m_SaveName; }

private:
    std::string m_SaveName = "Default";
    std::string m_SecondText;   // carried in saved games only
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};
