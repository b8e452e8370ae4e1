/*
 * Carries the settings that emitter and beam blueprints share between binary streams, definition
 * files and live objects. Load and Save handle the binary form and must agree on the order of the
 * fields. Text comes in through SetBaseField and ParseKeyframe and goes out through WriteXML,
 * which leaves the element's contents to the derived class. The bounding box is a cache that
 * GetBoundingBox fills on demand, and its valid flag travels in the stream together with the six
 * floats.
 */
#include "engine/EffectBlueprint.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/EffectKeyframeSet.h"
#include "platform/os/AsciiText.h"

#include <filesystem>
#include <string_view>
#include <system_error>

void AddEffectFileChecksum(CXMLFileCreator& writer)
{
    pugi::xml_node checksum = writer.AddElement(pugi::xml_node(), "DataChecksum");
    writer.AddLongAttribute(checksum, nullptr, "NoParse", 1);
    writer.AddTextElement(checksum, "Ignore", "DisplayName");
    writer.AddTextElement(checksum, "Translate", "DisplayName");
}

bool CanWriteEffectFile(const char* path, int overwrite)
{
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    // The error_code form of exists does not throw. When the lookup itself fails it answers false,
    // so the path counts as free and the caller learns of trouble from the write.
    std::error_code error;
    return overwrite != 0 || !std::filesystem::exists(std::filesystem::path(path), error);
}

CEffectBlueprint::CEffectBlueprint()
{
    // Shared by reference with the live effects made from it: the last of
    // them, or the sequencer, frees it.
    SetKeepAlive(0);
}

CEffectBlueprint::~CEffectBlueprint() = default;

int CEffectBlueprint::Load(CSaveArchive* archive)
{
    // The base fields come first in the stream. The reads after them are not checked one by one:
    // HasError at the end decides the result, so a failed load may already have replaced some
    // members.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    m_Indefinite = archive->ReadInt32();
    m_BoxValid = archive->ReadInt32();
    for (float& value : m_BoxMin) {
        value = archive->ReadFloat();
    }
    for (float& value : m_BoxMax) {
        value = archive->ReadFloat();
    }
    // A version 162 stream holds neither field and both members keep their values; 163 is the
    // first version read here. Reading them from an older stream would swallow data that belongs
    // to whatever follows.
    if (archive->GetVersion() > EFFECT_STREAM_DISPLAY_FIELDS_AFTER) {
        archive->ReadString(m_DisplayName);
        m_DepthBias = archive->ReadInt32();
    }
    return archive->HasError() ? 0 : 1;
}

int CEffectBlueprint::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Indefinite);
    archive->WriteInt32(m_BoxValid);
    for (float value : m_BoxMin) {
        archive->WriteFloat(value);
    }
    for (float value : m_BoxMax) {
        archive->WriteFloat(value);
    }
    // Written without a version test, so the archive must carry a version above 162 or Load will
    // not look for these two fields.
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(m_DepthBias);
    return 1;
}

HRESULT CEffectBlueprint::WriteXML(const char* path, int overwrite)
{
    if (!CanWriteEffectFile(path, overwrite)) {
        return E_FAIL;
    }
    CXMLFileCreator writer("EffectBlueprints", "ISO-8859-1", nullptr, true);
    AddEffectFileChecksum(writer);
    // The virtual WriteFileElements is called rather than WriteElements, so that a class can put
    // more into its own file than into an element of a sequencer's file.
    WriteFileElements(writer, writer.AddElement(pugi::xml_node(), GetEffectType() == EFFECT_TYPE_EMITTER
                                                                      ? "EmitterBlueprint"
                                                                      : "BeamBlueprint"));
    return writer.Save(path, 1);
}

void CEffectBlueprint::GetBoundingBox(float minimum[3], float maximum[3])
{
    // SetBoundingBox raises the flag and InvalidateBoundingBox drops it, so the box is computed
    // once until something invalidates it. This call writes members without a lock and must not
    // run beside another reader.
    if (m_BoxValid == 0) {
        ComputeBoundingBox();
    }
    for (int axis = 0; axis < 3; ++axis) {
        minimum[axis] = m_BoxMin[axis];
        maximum[axis] = m_BoxMax[axis];
    }
}

// Cuts the text at its commas, three times. "0.5, 2,0.25" gives time 0.5, value 2 and range 0.25,
// and anything after a third comma is ignored. With "1,2" the rest is empty at the third round, so
// the result is 0.
int CEffectBlueprint::ParseKeyframe(const char* text, SEffectKeyframe& keyframe)
{
    if (text == nullptr) {
        return 0;
    }
    std::string_view rest(text);
    rest = rest.substr(0, CEffectKeyframeSet::MAX_KEYFRAME_TEXT);
    float numbers[3];
    for (float& number : numbers) {
        const size_t comma = rest.find(',');
        // The copy gives the piece its own terminating null, which a view into the longer text
        // lacks.
        const std::string piece(platform::TrimAsciiSpace(rest.substr(0, comma)));
        // Time, value and range are all needed: a short text is no keyframe.
        if (piece.empty()) {
            return 0;
        }
        number = float(ParseDataDouble(piece.c_str()));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    keyframe.time = numbers[0];
    keyframe.value = numbers[1];
    keyframe.randomRange = numbers[2];
    return 1;
}

void CEffectBlueprint::WriteFileElements(CXMLFileCreator& writer, pugi::xml_node element) const
{
    WriteElements(writer, element);
}

bool CEffectBlueprint::SetBaseField(const char* name, const char* value)
{
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (EqualsNoCase(name, "DisplayName")) {
        // The value goes straight into a std::string, so it must not be null.
        m_DisplayName = value;
    } else if (EqualsNoCase(name, "IsIndefinite")) {
        m_Indefinite = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "EnableDepthBias")) {
        m_DepthBias = ParseDataInt32(value);
    } else {
        return false;
    }
    return true;
}

int32_t CEffectBlueprint::CheckTexturesInStrip(int32_t value) const
{
    if (value > 0) {
        return value;
    }
    EchoDebugMessage("WARNING: %s '%s' in '%s': TexturesInStrip %ld is no frame count; 1 is used",
                     GetEffectType() == EFFECT_TYPE_EMITTER ? "EmitterBlueprint" : "BeamBlueprint",
                     GetInternalName(), DescribeSource(), long(value));
    return 1;
}

const char* CEffectBlueprint::DescribeSource() const
{
    const char* source = GetSourceFile();
    return source[0] != '\0' ? source : "the definition stream";
}

void CEffectBlueprint::SetBoundingBox(const float minimum[3], const float maximum[3])
{
    for (int axis = 0; axis < 3; ++axis) {
        m_BoxMin[axis] = minimum[axis];
        m_BoxMax[axis] = maximum[axis];
    }
    m_BoxValid = 1;
}
