/*
 * Adds a stored amount to a named counter when the trigger fires, and then writes a log entry. The
 * count itself lives in the trigger manager; this object holds just the counter's name and the
 * amount, so running it changes none of its own fields. SetField and WriteElementXML share one set
 * of element names, while Load and Save share a fixed order without names.
 */
#include "game/Triggers/TriggerResultCounter.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"

#include <strings.h>

CGameTriggerResult_IncrementTriggerCounter::CGameTriggerResult_IncrementTriggerCounter()
{
    SetInternalName("IncrementTriggerCounterResult", 1);
}

int CGameTriggerResult_IncrementTriggerCounter::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Both texts come before the numbers, unlike in the XML, where IncrementValue stands between
    // them. Changing this order means changing Save as well, or the fields would be read from the
    // wrong places.
    archive->ReadString(m_CounterName);
    archive->ReadString(m_LogText);
    m_IncrementValue = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_IncrementTriggerCounter::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_CounterName);
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_IncrementValue);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CGameTriggerResult_IncrementTriggerCounter::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "CounterName") == 0) {
        m_CounterName = text;
    } else if (::strcasecmp(name, "IncrementValue") == 0) {
        // When the XML leaves this field out, the default of 1 stays and each run adds one; a
        // value of 5 makes each run add five.
        m_IncrementValue = ParseDataInt32(text);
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

int CGameTriggerResult_IncrementTriggerCounter::Run(CPlayer* player, CUnit* unit)
{
    CTriggerManager* manager = GetTriggerManager();
    // Both are checked before anything changes, so an answer of 0 means the counter was not
    // touched and nothing was logged.
    if (GetWorld() == nullptr || manager == nullptr) {
        return 0;
    }
    manager->AddToTriggerCounter(m_CounterName, m_IncrementValue);
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    return 1;
}

void CGameTriggerResult_IncrementTriggerCounter::WriteElementXML(CXMLFileCreator& writer,
                                                                  pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddTextElement(element, "CounterName", m_CounterName);
    writer.AddLongElement(element, "IncrementValue", m_IncrementValue);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
