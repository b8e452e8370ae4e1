#pragma once

#include "game/Triggers/GameTriggerResult.h"

#include <string>

// The two results that end a campaign scenario: kind 13 declares it won,
// kind 14 lost. Each carries the text the end-of-game screen shows (it
// replaces the campaign's "YouWinText" or "YouLoseText"), a log text and
// the notifier tile. Both need a world; outside a campaign game they only
// write their log entry.
//
// Threads: the game thread only.
class CCampaignEndTriggerResult : public CGameTriggerResult
{
public:
    // The text, LogText, NotifierTileX, NotifierTileY.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    int SetField(const char* name, const char* value) override;
    void WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const override;

    const std::string& GetEndText() const { return m_EndText; }

protected:
    // textTag: "VictoryText" or "LossText".
    explicit CCampaignEndTriggerResult(const char* textTag);

    const char* m_TextTag;
    std::string m_EndText;
    std::string m_LogText;
    int32_t m_NotifierTileX = -1;
    int32_t m_NotifierTileY = -1;
};

// Kind 13: logs, then asks the world to declare the campaign won (only in
// a campaign game whose outcome is open; a missing or dead local player
// makes it a loss). When won, the campaign's "YouWinText" becomes the
// victory text and the game ends for the local player (a next scenario
// follows). 0 without a world, else 1.
class CGameTriggerResult_CampaignVictory : public CCampaignEndTriggerResult
{
public:
    CGameTriggerResult_CampaignVictory();

    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 13; }
    const char* GetElementTag() const override { return "TriggerResultCampaignVictory"; }
};

// Kind 14: asks the world to declare the campaign lost (only in a campaign
// game whose outcome is still open: a decided game keeps its outcome); when
// lost, the campaign's "YouLoseText" becomes the loss text and the game
// ends for the local player. Logs in every case. 0 without a world, else 1.
class CGameTriggerResult_CampaignLoss : public CCampaignEndTriggerResult
{
public:
    CGameTriggerResult_CampaignLoss();

    int Run(CPlayer* player, CUnit* unit) override;
    int32_t GetResultType() const override { return 14; }
    const char* GetElementTag() const override { return "TriggerResultCampaignLoss"; }
};
