/*
 * Writes a log entry and, when a save name is set and a world exists, marks the chapter as ended
 * and saves the campaign game. The fields come from XML through SetField or from an archive
 * through Load. The order inside Run matters: the log entry comes first, then the world's flag,
 * then the save.
 */
#include "game/Triggers/TriggerResultEndCampaignChapter.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Shell/CampaignSaveGame.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_EndCampaignChapter::CGameTriggerResult_EndCampaignChapter()
{
    SetInternalName("EndCampaignChapterResult", 1);
}

int CGameTriggerResult_EndCampaignChapter::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The three texts come in the order next chapter, log text, save name, which differs from the
    // order SetField tests them in; Save is the one to keep in step.
    archive->ReadString(m_NextChapter);
    archive->ReadString(m_LogText);
    archive->ReadString(m_GameSaveName);
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_EndCampaignChapter::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_NextChapter);
    archive->WriteString(m_LogText);
    archive->WriteString(m_GameSaveName);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CGameTriggerResult_EndCampaignChapter::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "NextChapter") == 0) {
        m_NextChapter = text;
    } else if (::strcasecmp(name, "GameSaveName") == 0) {
        m_GameSaveName = text;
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

int CGameTriggerResult_EndCampaignChapter::Run(CPlayer* /*player*/, CUnit* /*unit*/)
{
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    CWorld* world = GetWorld();
    // An empty save name turns off both the flag and the save, so such a result does no more than
    // log. The answer is 1 either way.
    if (!m_GameSaveName.empty() && world != nullptr) {
        // The flag is set before the save call, so it already reads 1 while the campaign game is
        // being saved.
        world->CampaignChapterEnded = 1;
        SaveCampaignGame(m_GameSaveName.c_str());
    }
    return 1;
}

void CGameTriggerResult_EndCampaignChapter::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // The base writes its part first, then these fields follow under the names SetField reads.
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "NextChapter", m_NextChapter);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddTextElement(element, "GameSaveName", m_GameSaveName);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
