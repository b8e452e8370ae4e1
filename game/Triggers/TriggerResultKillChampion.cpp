/*
 * Destroys one living unit of a named type and logs it. SetField fills the type, log text and
 * notifier tile from trigger data, Load and Save carry the same four values through an archive,
 * and WriteElementXML puts them back out as elements. Run uses them: it needs a world, looks the
 * unit up by type, destroys it and then logs.
 */
#include "game/Triggers/TriggerResultKillChampion.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Objects/Unit.h"
#include "game/Triggers/TriggerUnitLookup.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_KillChampion::CGameTriggerResult_KillChampion()
{
    SetInternalName("KillChampionResult", 1);
}

// Reads by position, so the order must match Save exactly. The error state is checked once after
// the last read; when that gives 0, the members have already been overwritten and should not be
// relied on.
int CGameTriggerResult_KillChampion::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_UnitType);
    archive->ReadString(m_LogText);
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_KillChampion::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_UnitType);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CGameTriggerResult_KillChampion::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value counts as empty text, since neither std::string assignment nor the parser
    // should be handed a null pointer.
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "UnitType") == 0) {
        m_UnitType = text;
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

int CGameTriggerResult_KillChampion::Run(CPlayer* player, CUnit* unit)
{
    if (GetWorld() == nullptr) {
        return 0;
    }
    SmartPtr<CUnit> victim;
    // The owner argument -1 accepts a unit of any player. Attach takes over the reference the
    // lookup returns, which keeps the unit valid through Destroy and is dropped on leaving the
    // function.
    victim.Attach(FindTriggerUnitOfType(m_UnitType.c_str(), -1, 1));
    if (!victim) {
        return 0;
    }
    victim->Destroy(1, 1);
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_KillChampion::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "UnitType", m_UnitType);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
