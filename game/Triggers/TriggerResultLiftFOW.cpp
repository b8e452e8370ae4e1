/*
 * Reveals a circle of the map to the player a trigger runs for, after writing a log entry. The
 * centre tile and radius come from Init, from SetField or from an archive through Load, and Run
 * passes them on to the player as stored. Unlike results that look things up in the world, this
 * one needs just the player it is given.
 */
#include "game/Triggers/TriggerResultLiftFOW.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Player/Player.h"

#include <strings.h>

CGameTriggerResult_LiftFOW::CGameTriggerResult_LiftFOW()
{
    SetInternalName("LiftFOWResult", 1);
}

// Sets the circle alone; log text and notifier tile keep their values. Init(10, 12, 3), for
// example, makes Run reveal radius 3 around tile 10, 12.
void CGameTriggerResult_LiftFOW::Init(int32_t tileX, int32_t tileY, int32_t radius)
{
    m_TileX = tileX;
    m_TileY = tileY;
    m_Radius = radius;
}

// The string comes first, then five integers in Save's order. Nothing in the record names a value,
// so swapping two reads would silently exchange, say, the radius and a tile coordinate.
int CGameTriggerResult_LiftFOW::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->ReadString(m_LogText);
    m_TileX = archive->ReadInt32();
    m_TileY = archive->ReadInt32();
    m_Radius = archive->ReadInt32();
    m_NotifierTileX = archive->ReadInt32();
    m_NotifierTileY = archive->ReadInt32();
    return archive->HasError() ? 0 : 1;
}

int CGameTriggerResult_LiftFOW::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_LogText);
    archive->WriteInt32(m_TileX);
    archive->WriteInt32(m_TileY);
    archive->WriteInt32(m_Radius);
    archive->WriteInt32(m_NotifierTileX);
    archive->WriteInt32(m_NotifierTileY);
    return 1;
}

int CGameTriggerResult_LiftFOW::SetField(const char* name, const char* value)
{
    // Checked before the comparisons because strcasecmp must not be given a null pointer.
    if (name == nullptr) {
        return 0;
    }
    const char* text = value != nullptr ? value : "";
    if (::strcasecmp(name, "TileX") == 0) {
        m_TileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "TileY") == 0) {
        m_TileY = ParseDataInt32(text);
    } else if (::strcasecmp(name, "Radius") == 0) {
        m_Radius = ParseDataInt32(text);
    } else if (::strcasecmp(name, "LogText") == 0) {
        m_LogText = text;
    } else if (::strcasecmp(name, "NotifierTileX") == 0) {
        m_NotifierTileX = ParseDataInt32(text);
    } else if (::strcasecmp(name, "NotifierTileY") == 0) {
        m_NotifierTileY = ParseDataInt32(text);
    } else {
        // Passes on the original value, not the substituted text, so the base class can still tell
        // null from empty.
        return CGameTriggerResult::SetField(name, value);
    }
    return 1;
}

int CGameTriggerResult_LiftFOW::Run(CPlayer* player, CUnit* unit)
{
    if (player == nullptr) {
        return 0;
    }
    // The log entry points at the notifier tile, which is stored apart from the circle's centre
    // and may lie elsewhere.
    WriteLogEntry(m_LogText, m_NotifierTileX, m_NotifierTileY);
    player->RevealArea(m_TileX, m_TileY, m_Radius);
    return 1;
}

void CGameTriggerResult_LiftFOW::WriteElementXML(CXMLFileCreator& writer, pugi::xml_node element) const
{
    CGameTriggerResult::WriteElementXML(writer, element);
    writer.AddLongElement(element, "TileX", m_TileX);
    writer.AddLongElement(element, "TileY", m_TileY);
    writer.AddLongElement(element, "Radius", m_Radius);
    writer.AddTextElement(element, "LogText", m_LogText);
    writer.AddLongElement(element, "NotifierTileX", m_NotifierTileX);
    writer.AddLongElement(element, "NotifierTileY", m_NotifierTileY);
}
