/*
 * Saves the running game under a configured name when the trigger fires. The name and notifier
 * tile are filled from data by SetField or from a saved game by Load, and Run hands only the name
 * to SaveCampaignGame. Nothing here writes a log entry, so the notifier tile is merely carried
 * along.
 */
#include "game/Triggers/TriggerResultSaveGame.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Shell/CampaignSaveGame.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_SaveGame::CGameTriggerResult_SaveGame()
{
    SetInternalName("SaveGameResult", 1);
}

int CGameTriggerResult_SaveGame::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The second text must be read even though Run has no use for it: skipping it would shift the
    // tile numbers that follow.
    archive->ReadString(m_SaveName);
    archive->ReadString(m_SecondText);
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_SaveGame::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_SaveName);
    archive->WriteString(m_SecondText);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

// Names match without regard to case. The second text has no name here, so only Load can fill it;
// an unknown name goes on to the base class.
int CGameTriggerResult_SaveGame::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "SaveName") == 0) {
        m_SaveName = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_SaveGame::Run(CPlayer* /*player*/, CUnit* /*unit*/)
{
    if (GetWorld() == nullptr) {
        return 0;
    }
    // A named save result that saved nothing would only look like one: it
    // saves as the end of a campaign chapter does.
    return SaveCampaignGame(m_SaveName.c_str());
}

// Leaves the second text out, so it does not survive a trip through XML.
void CGameTriggerResult_SaveGame::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "SaveName", m_SaveName);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
