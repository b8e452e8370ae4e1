/*
 * Unlocks one technology for a configured player when the trigger fires, then writes a log entry.
 * The fields can be set in code through Init, from data through SetField, or from a saved game
 * through Load. Run finds the player afresh by index each time, so no player pointer is kept
 * between runs.
 */
#include "game/Triggers/TriggerResultUnlockTech.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_UnlockTech::CGameTriggerResult_UnlockTech()
{
    SetInternalName("UnlockTechResult", 1);
}

// Sets only the technology and the player; the log text and notifier tile keep their values. A
// null name is stored as empty, because a std::string cannot be assigned from null.
void CGameTriggerResult_UnlockTech::Init(const char* techName, int32_t playerID)
{
    m_TechName = techName != nullptr ? techName : "";
    m_PlayerID = playerID;
}

int CGameTriggerResult_UnlockTech::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Both strings come first, then the three numbers, exactly as Save writes them; this order
    // differs from the XML order.
    archive->ReadString(m_TechName);
    archive->ReadString(m_LogText);
    m_PlayerID = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_UnlockTech::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_TechName);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_PlayerID);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CGameTriggerResult_UnlockTech::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "TechName") == 0) {
        m_TechName = text;
    } else if (::strcasecmp(name, "PlayerID") == 0) {
        m_PlayerID = ParseDataInt32(text);
    } else if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else {
        // Unknown names go to the base class with the original value, which may still be null.
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_UnlockTech::Run(CPlayer* player, CUnit* unit)
{
    CWorld* world = GetWorld();
    // The player comes from PlayerID, not from the player who set off the trigger. A missing world
    // and a missing player both end in 0, with nothing unlocked or logged.
    CPlayer* owner = world != nullptr ? world->GetPlayer(m_PlayerID) : nullptr;
    if (owner == nullptr) {
        return 0;
    }
    // Forced into the tree, then learned with the unlocked event posted.
    owner->UnlockTechnology(m_TechName.c_str(), 1);
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_UnlockTech::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    // Writes the base class's part first, then each field under the name SetField accepts, so the
    // element can be read back.
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "TechName", m_TechName);
    writer.AddLongElement(element, "PlayerID", m_PlayerID);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
