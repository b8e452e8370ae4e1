/*
 * Stores one effect trigger in two forms, a binary stream and XML elements. Load and Save handle
 * the base record and the spawn flag, then hand the rest to SEffectTriggerData, whose Read and
 * Write must keep the same field order because nothing in the stream names a field. From XML,
 * values arrive one at a time as text through SetField, and WriteXMLElement puts out the same
 * names, so a field added to one side needs its match on the other.
 */
#include "engine/EffectTriggerDef.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "platform/os/AsciiText.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace
{
// Six decimals are kept for each axis: 1.5, 0, -2 becomes "1.500000,0.000000,-2.000000".
std::string FormatEffectTriggerVector(const float (&v)[3])
{
    char text[128];
    std::snprintf(text, sizeof(text), "%f,%f,%f", v[0], v[1], v[2]);
    return text;
}
} // namespace

void SEffectTriggerData::Write(CSaveArchive* archive) const
{
    archive->WriteString(name);
    archive->WriteString(effectName);
    archive->WriteFloat(scale);
    for (float value : localPosition) {
        archive->WriteFloat(value);
    }
    for (float value : localTarget) {
        archive->WriteFloat(value);
    }
    archive->WriteInt32(indefiniteRepeat);
}

void SEffectTriggerData::Read(CSaveArchive* archive)
{
    archive->ReadString(name);
    archive->ReadString(effectName);
    // Scale comes before the two vectors in the stream, although the struct declares it after
    // them.
    scale = archive->ReadFloat();
    for (float& value : localPosition) {
        value = archive->ReadFloat();
    }
    for (float& value : localTarget) {
        value = archive->ReadFloat();
    }
    indefiniteRepeat = archive->ReadInt32();
}

int CEffectTriggerDef::Load(CSaveArchive* archive)
{
    // The null test has to come first, since the base Load would otherwise be handed the null
    // archive.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_SpawnOnCreation = archive->ReadInt32();
    m_Data.Read(archive);
    // The error is looked at once, after all the reads, so on 0 the members may already hold
    // values from the broken record.
    return archive->HasError() ? 0 : 1;
}

int CEffectTriggerDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_SpawnOnCreation);
    m_Data.Write(archive);
    return 1;
}

int CEffectTriggerDef::SetField(const char* name, const char* value)
{
    if (name == nullptr || value == nullptr) {
        return 0;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "InternalName")) {
        // The text goes to the definition and to the data; WriteXMLElement later writes the data's
        // copy.
        SetInternalName(value, 0);
        m_Data.name = value;
    } else if (EqualsNoCase(name, "EffectName")) {
        m_Data.effectName = value;
    } else if (EqualsNoCase(name, "LocalPosition")) {
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_Data.localPosition[0], m_Data.localPosition[1],
                          m_Data.localPosition[2]);
    } else if (EqualsNoCase(name, "LocalTarget")) {
        ParseCommaVector3(value, MAX_VECTOR_TEXT, m_Data.localTarget[0], m_Data.localTarget[1],
                          m_Data.localTarget[2]);
    } else if (EqualsNoCase(name, "Scale")) {
        m_Data.scale = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "IndefiniteRepeat")) {
        m_Data.indefiniteRepeat = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "SpawnOnCreation")) {
        m_SpawnOnCreation = ParseDataInt32(value);
    } else {
        return 0;
    }
    return 1;
}

HRESULT CEffectTriggerDef::WriteXML(const char* path, int overwrite)
{
    if (path == nullptr || path[0] == '\0') {
        return E_FAIL;
    }
    std::error_code error;
    // With overwrite set the disk is not asked at all. The error_code form does not throw; if the
    // check itself fails it gives false and the write goes ahead.
    if (overwrite == 0 && std::filesystem::exists(std::filesystem::path(path), error)) {
        return E_FAIL;
    }
    CXMLFileCreator writer("EffectTriggers", "ISO-8859-1", nullptr, true);
    pugi::xml_node checksum = writer.AddElement(pugi::xml_node(), "DataChecksum");
    writer.AddLongAttribute(checksum, nullptr, "NoParse", 1);
    writer.AddTextElement(checksum, "Ignore", "DisplayName");
    writer.AddTextElement(checksum, "Translate", "DisplayName");
    WriteXMLElement(writer, writer.AddElement(pugi::xml_node(), TAG));
    return writer.Save(path, 1);
}

void CEffectTriggerDef::ClearData()
{
    // A fresh struct brings back the defaults, so scale returns to 1 and not to 0.
    m_Data = SEffectTriggerData();
    m_SpawnOnCreation = 0;
}

void CEffectTriggerDef::WriteXMLElement(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddAttribute(element, nullptr, "InternalName", m_Data.name);
    writer.AddTextElement(element, "EffectName", m_Data.effectName);
    writer.AddTextElement(element, "LocalPosition", FormatEffectTriggerVector(m_Data.localPosition));
    writer.AddTextElement(element, "LocalTarget", FormatEffectTriggerVector(m_Data.localTarget));
    writer.AddFloatElement(element, "Scale", m_Data.scale);
    writer.AddLongElement(element, "IndefiniteRepeat", m_Data.indefiniteRepeat);
    writer.AddLongElement(element, "SpawnOnCreation", m_SpawnOnCreation);
}
