/*
 * Gives dialog-like results one common way to load, save, parse and write three texts, a unit
 * requirement and the log fields. The texts are told apart by position: a subclass supplies a name
 * for each index through GetTextName, and SetField and WriteElementXML both use it. Run is left to
 * the subclasses, which can call IsLocalPlayer and WriteLog.
 */
#include "game/Triggers/TriggerResultDialogBase.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <strings.h>

int CTriggerResultDialogBase::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The texts are saved by index without their names, so renaming one in a subclass leaves the
    // archive layout alone, but reordering them does not.
    for (std::string& text : m_Texts) {
        archive->ReadString(text);
    }
    archive->ReadString(m_Requirement.typeName);
    archive->ReadString(m_LogText);
    m_Requirement.alive = archive->ReadInt32();
    m_Requirement.owner = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CTriggerResultDialogBase::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    for (const std::string& text : m_Texts) {
        archive->WriteString(text);
    }
    archive->WriteString(m_Requirement.typeName);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_Requirement.alive);
    archive->WriteInt32(m_Requirement.owner);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CTriggerResultDialogBase::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    for (int i = 0; i < 3; ++i) {
        // The subclass's names are tried first and return at once, so a text name equal to a later
        // field name would hide that field.
        if (::strcasecmp(name, GetTextName(i)) == 0) {
            m_Texts[i] = text;
            return 1;
        }
    }
    if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else if (m_Requirement.SetField(name, text) == 0) {
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

void CTriggerResultDialogBase::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    for (int i = 0; i < 3; ++i) {
        writer.AddTextElement(element, GetTextName(i), m_Texts[i]);
    }
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
    m_Requirement.WriteXML(writer, element);
}

bool CTriggerResultDialogBase::IsLocalPlayer(const CPlayer* player)
{
    const CWorld* world = GetWorld();
    // A missing world or player counts as not local. With LocalPlayerIndex 2, a player of index 2
    // gives true and one of index 1 gives false.
    return world != nullptr && player != nullptr && player->GetPlayerIndex() == world->LocalPlayerIndex;
}
