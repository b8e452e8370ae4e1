/*
 * Offers a named quest to one player when run, and moves the result's five fields between the
 * object, a save archive and XML. Init, SetField or Load fills the fields. Run then looks up both
 * the player and the quest definition anew each time, so just a name and an index are kept between
 * runs. Load and Save have to use the same field order, because the archive calls pass no field
 * names.
 */
#include "game/Triggers/TriggerResultBeginQuest.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Quests/QuestManager.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_BeginQuest::CGameTriggerResult_BeginQuest()
{
    SetInternalName("BeginQuestResult", 1);
}

void CGameTriggerResult_BeginQuest::Init(const char* questName, int32_t playerID)
{
    // A std::string must not be assigned from a null pointer, so null becomes an empty name.
    m_QuestName = questName != nullptr ? questName : "";
    m_PlayerID = playerID;
}

int CGameTriggerResult_BeginQuest::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_QuestName);
    archive->ReadString(m_LogText);
    m_PlayerID = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    // Errors are checked once after all the reads, so an answer of 0 can leave fields already
    // overwritten.
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_BeginQuest::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_QuestName);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CGameTriggerResult_BeginQuest::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    // Names match without regard to case: "questname" and "QuestName" both land here.
    if (::strcasecmp(name, "QuestName") == 0) {
        m_QuestName = text;
    } else if (::strcasecmp(name, "PlayerID") == 0) {
        m_PlayerID = ParseDataInt32(text);
    } else if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else {
        // The base receives the caller's value unchanged, null included, rather than the
        // substituted text.
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_BeginQuest::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(m_PlayerID) : nullptr;
    // This comes before the offer and the log entry, so an answer of 0 means neither took place.
    if (owner == nullptr) {
        return 0;
    }
    SmartPtr<CQuestDef> def;
    def.Attach(FindQuestDef(m_QuestName.c_str()));
    CQuestManager* quests = owner->GetQuestManager();
    if (def && quests != nullptr) {
        quests->OfferQuest(def.Get(), owner, -1, -1, CQuestDef::TRIGGER_OTHER, -1, -1);
    }
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_BeginQuest::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    // These element names are the ones SetField accepts, so each field can be read back from the
    // written XML.
    writer.AddTextElement(element, "QuestName", m_QuestName);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
