/*
 * Moves one waypoint between memory and its two stored forms: a binary record read and written by
 * position, and named XML fields whose order SetField does not depend on. The reserved words
 * travel in the binary record but not in the XML, so a trip through XML loses them.
 */
#include "game/TileDesigns/TileDesignPathWaypoint.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "platform/os/AsciiText.h"

#include <cstdio>
#include <string>

int CTileDesignPathWaypoint::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string name;
    archive->ReadString(name);
    SetDesignElementName(name);
    m_TimeToWaypoint = archive->ReadFloat();
    // The fourth reserved word sits between the time and the position, the other three at the end.
    // Save writes the same order, and the two must change together.
    m_Reserved[3] = archive->ReadInt32();
    // The list holds pointers so that the loop fills the members themselves; Save needs just the
    // values.
    for (float* value : {&m_Position.x, &m_Position.y, &m_Position.z, &m_Direction.x, &m_Direction.y,
                         &m_Direction.z}) {
        *value = archive->ReadFloat();
    }
    m_AnimationID = archive->ReadInt32();
    for (int i = 0; i < 3; ++i) {
        m_Reserved[i] = archive->ReadInt32();
    }
    // One test covers all reads above, so after a 0 the fields may already have been overwritten.
    return archive->HasError() ? 0 : 1;
}

int CTileDesignPathWaypoint::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(GetDesignElementName());
    archive->WriteFloat(m_TimeToWaypoint);
    archive->WriteInt32(m_Reserved[3]);
    for (float value : {m_Position.x, m_Position.y, m_Position.z, m_Direction.x, m_Direction.y, m_Direction.z}) {
        archive->WriteFloat(value);
    }
    archive->WriteInt32(m_AnimationID);
    for (int i = 0; i < 3; ++i) {
        archive->WriteInt32(m_Reserved[i]);
    }
    return 1;
}

int CTileDesignPathWaypoint::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "InternalName")) {
        SetDesignElementName(value);
    } else if (EqualsNoCase(name, "Position")) {
        // The result of the parse is not looked at: 1 means that the field name was known, not
        // that its text was well formed.
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_Position.x, m_Position.y, m_Position.z);
    } else if (EqualsNoCase(name, "Direction")) {
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_Direction.x, m_Direction.y, m_Direction.z);
    } else if (EqualsNoCase(name, "TimeToWaypoint")) {
        m_TimeToWaypoint = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "AnimationID")) {
        // A decimal number truncated toward zero, as "2.7" gives 2.
        m_AnimationID = ParseDataInt32(value);
    } else {
        return 0;
    }
    return 1;
}

void CTileDesignPathWaypoint::ClearData()
{
    ClearDesignParent();
    SetDesignElementName(std::string());
    m_Position = SVector3();
    m_Direction = SVector3();
    m_TimeToWaypoint = 0.0f;
    // No animation is -1, as in a new waypoint; 0 would count as an id.
    m_AnimationID = -1;
    for (int32_t& reserved : m_Reserved) {
        reserved = 0;
    }
}

void CTileDesignPathWaypoint::WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddAttribute(element, nullptr, "InternalName", GetDesignElementName());
    writer.AddTextElement(element, "Position", FormatTileDesignVector(m_Position));
    writer.AddTextElement(element, "Direction", FormatTileDesignVector(m_Direction));
    writer.AddFloatElement(element, "TimeToWaypoint", m_TimeToWaypoint);
    writer.AddLongElement(element, "AnimationID", m_AnimationID);
}

std::string FormatTileDesignVector(const SVector3& v)
{
    // The longest float prints as 47 characters: a sign, 39 digits, the point and 6 decimals.
    // Three of them, two commas and the end mark take 144, which fits. The vector (1, -2.5, 0)
    // gives "1.000000,-2.500000,0.000000".
    char text[160];
    std::snprintf(text, sizeof(text), "%f,%f,%f", double(v.x), double(v.y), double(v.z));
    return text;
}
