/*
 * Ends a campaign scenario as won or lost and puts the result's own text on the campaign before
 * the end screen is requested. A shared base handles the saved and XML forms, and the two
 * subclasses differ in their text's element name and in Run. Each Run first asks the world to
 * decide the outcome, and goes on to the text and ShowGameOver only when the world answers
 * non-zero.
 */
#include "game/Triggers/TriggerResultCampaignEnd.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Triggers/CampaignDef.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <strings.h>

// Just the pointer is kept, so the tag must outlive the object; both subclasses pass string
// literals, which last for the whole program.
CCampaignEndTriggerResult::CCampaignEndTriggerResult(const char* textTag) : m_TextTag(textTag) {}

int CCampaignEndTriggerResult::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_EndText);
    archive->ReadString(m_LogText);
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CCampaignEndTriggerResult::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_EndText);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CCampaignEndTriggerResult::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    // The accepted name depends on the subclass: a victory result takes "VictoryText" here, while
    // "LossText" falls through to the base.
    if (::strcasecmp(name, m_TextTag) == 0) {
        m_EndText = text;
    } else if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

void CCampaignEndTriggerResult::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, m_TextTag, m_EndText);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}

CGameTriggerResult_CampaignVictory::CGameTriggerResult_CampaignVictory() : CCampaignEndTriggerResult("VictoryText")
{
    SetInternalName("CampaignVictoryResult", 1);
}

int CGameTriggerResult_CampaignVictory::Run(CPlayer* /*player*/, CUnit* /*unit*/)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // The entry is written before the outcome is requested, so it appears even when WinCampaign
    // answers 0.
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    if (world->WinCampaign() == 0) {
        return 1;
    }
    // A dead local player turned the victory into a loss: the victory text
    // is not that screen's.
    CCampaignDef* campaign = GetGameContext().GetCampaign();
    if (campaign != nullptr && world->GameEndState.load() == CWorld::OUTCOME_CAMPAIGN) {
        campaign->SetYouWinText(m_EndText);
    }
    // Reached for a victory and for one that became a loss; just the text above depends on which
    // it was.
    world->ShowGameOver();
    return 1;
}

CGameTriggerResult_CampaignLoss::CGameTriggerResult_CampaignLoss() : CCampaignEndTriggerResult("LossText")
{
    SetInternalName("CampaignLossResult", 1);
}

int CGameTriggerResult_CampaignLoss::Run(CPlayer* /*player*/, CUnit* /*unit*/)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    // The outcome is tested first, and the short circuit keeps LoseCampaign from being called on a
    // game already decided.
    if (world->GameEndState.load() == CWorld::OUTCOME_RUNNING && world->LoseCampaign() != 0) {
        if (CCampaignDef* campaign = GetGameContext().GetCampaign()) {
            // The text must be in place before ShowGameOver is called below.
            campaign->SetYouLoseText(m_EndText);
        }
        world->ShowGameOver();
    }
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}
