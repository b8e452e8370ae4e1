/*
 * Moves a beam effect's settings between three forms: a binary archive, named text fields and XML
 * elements. The base class goes first in Load, Save and SetField, and this code adds the beam's
 * scalars, texts and fifteen keyframe sets. The sets live in one array indexed by
 * EBeamKeyframeSet, and the tables below give their element names, XML order and archive grouping
 * from that same index. Load and Save must stay mirror images, since the archive is read by
 * position, whereas SetField matches by name and takes fields in whatever order they come.
 */
#include "engine/BeamBlueprint.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/EffectBlueprintFields.h"
#include "platform/os/AsciiText.h"

namespace
{
// Indexed by EBeamKeyframeSet, so entry n must name set n. SetField and WriteElements share this
// table, which keeps the names read and written alike; reordering the enum without it would send
// keyframes to the wrong set.
const char* const BEAM_SET_ELEMENTS[BEAM_SET_COUNT] = {
    "OriginOffsetX", "OriginOffsetY", "OriginOffsetZ", "TargetOffsetX", "TargetOffsetY",
    "TargetOffsetZ", "StartScale",    "EndScale",      "TextureScale",  "PulseRate",
    "MinPulseScale", "MaxPulseScale", "ScrollRate",    "SpawnRate",     "ParticleLifetime",
};

// XML order only. It departs from the enum in two places: the texture scale follows the three
// pulse sets, and the particle lifetime comes before the spawn rate. A set left out here would not
// be written.
const EBeamKeyframeSet BEAM_WRITE_ORDER[BEAM_SET_COUNT] = {
    BEAM_SET_ORIGIN_OFFSET_X, BEAM_SET_ORIGIN_OFFSET_Y, BEAM_SET_ORIGIN_OFFSET_Z,   BEAM_SET_TARGET_OFFSET_X,
    BEAM_SET_TARGET_OFFSET_Y, BEAM_SET_TARGET_OFFSET_Z, BEAM_SET_START_SCALE,       BEAM_SET_END_SCALE,
    BEAM_SET_PULSE_RATE,      BEAM_SET_MIN_PULSE_SCALE, BEAM_SET_MAX_PULSE_SCALE,   BEAM_SET_TEXTURE_SCALE,
    BEAM_SET_SCROLL_RATE,     BEAM_SET_PARTICLE_LIFETIME, BEAM_SET_SPAWN_RATE,
};

// The stream's two groups of three, then the other sets in the blueprint's order.
const EBeamKeyframeSet BEAM_STREAM_GROUPS[] = {BEAM_SET_ORIGIN_OFFSET_X, BEAM_SET_TARGET_OFFSET_X};
// Sets 0 to 5 travel in the two groups above, so the loops over single sets start at 6 and cover
// the remaining nine.
constexpr int32_t BEAM_FIRST_SINGLE_SET = BEAM_SET_START_SCALE;
} // namespace

CBeamBlueprint::CBeamBlueprint() = default;

CBeamBlueprint::~CBeamBlueprint()
{
    Clear();
}

int CBeamBlueprint::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CEffectBlueprint::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    archive->ReadString(m_TextureName);
    archive->ReadString(m_ColorInterpTextureName);
    archive->ReadString(m_RenderTechnique);
    m_EmitterLifetime = archive->ReadFloat();
    m_BranchProbability = archive->ReadFloat();
    m_DivisionDisplacement = archive->ReadFloat();
    m_BranchDisplacement = archive->ReadFloat();
    // Held in a local until the error check below, so a broken stream cannot put an unchecked
    // count in the member. The fields read straight into members may already have changed when
    // Load returns 0.
    const int32_t texturesInStrip = archive->ReadInt32();
    m_MaxDivisions = archive->ReadInt32();
    m_MinDivisions = archive->ReadInt32();
    m_MaxBranchSegments = archive->ReadInt32();
    // In an older stream these values are simply absent. Reading them anyway would shift
    // everything after them, so they are skipped and the members keep what they held before the
    // call.
    if (version > EFFECT_STREAM_ANIMATED_STRIP_AFTER) {
        m_AnimatedStripFPS = archive->ReadInt32();
        m_AnimatedStrip = archive->ReadInt32();
        m_AnimatedStripStartRandom = archive->ReadInt32();
    }
    if (version > EFFECT_STREAM_BEAM_LOCAL_AFTER) {
        m_LocalParticles = archive->ReadInt32();
    }
    m_Visibility = archive->ReadInt32();
    m_RenderOrder = archive->ReadInt32();
    if (archive->HasError()) {
        return 0;
    }
    m_TexturesInStrip = CheckTexturesInStrip(texturesInStrip);
    for (EBeamKeyframeSet first : BEAM_STREAM_GROUPS) {
        // Relies on X, Y and Z being neighbours in the enum: starting from
        // BEAM_SET_TARGET_OFFSET_X, which is 3, the group is sets 3, 4 and 5.
        CEffectKeyframeSet* const group[3] = {&m_Sets[first], &m_Sets[first + 1], &m_Sets[first + 2]};
        if (LoadEffectKeyframeGroup(archive, group, GetInternalName()) == 0) {
            return 0;
        }
    }
    for (int32_t set = BEAM_FIRST_SINGLE_SET; set < BEAM_SET_COUNT; ++set) {
        if (m_Sets[set].Load(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

int CBeamBlueprint::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CEffectBlueprint::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_TextureName);
    archive->WriteString(m_ColorInterpTextureName);
    archive->WriteString(m_RenderTechnique);
    archive->WriteFloat(m_EmitterLifetime);
    archive->WriteFloat(m_BranchProbability);
    archive->WriteFloat(m_DivisionDisplacement);
    archive->WriteFloat(m_BranchDisplacement);
    archive->WriteInt32(m_TexturesInStrip);
    archive->WriteInt32(m_MaxDivisions);
    archive->WriteInt32(m_MinDivisions);
    archive->WriteInt32(m_MaxBranchSegments);
    // Written with no version test, so the output matches the layout Load expects for versions
    // past both of its thresholds.
    archive->WriteInt32(m_AnimatedStripFPS);
    archive->WriteInt32(m_AnimatedStrip);
    archive->WriteInt32(m_AnimatedStripStartRandom);
    archive->WriteInt32(m_LocalParticles);
    archive->WriteInt32(m_Visibility);
    archive->WriteInt32(m_RenderOrder);
    for (EBeamKeyframeSet first : BEAM_STREAM_GROUPS) {
        const CEffectKeyframeSet* const group[3] = {&m_Sets[first], &m_Sets[first + 1], &m_Sets[first + 2]};
        SaveEffectKeyframeGroup(archive, group);
    }
    for (int32_t set = BEAM_FIRST_SINGLE_SET; set < BEAM_SET_COUNT; ++set) {
        m_Sets[set].Save(archive);
    }
    return archive->HasError() ? 0 : 1;
}

int CBeamBlueprint::SetField(const char* name, const char* value)
{
    // The base gets the first look, so a name it accepts never reaches the comparisons below. Null
    // arguments also end here, with the same result of 1.
    if (name == nullptr || value == nullptr || SetBaseField(name, value)) {
        return 1;
    }
    using platform::EqualsNoCase;
    if (EqualsNoCase(name, "TextureName")) {
        m_TextureName = value;
    } else if (EqualsNoCase(name, "ColorInterpTextureName")) {
        m_ColorInterpTextureName = value;
    } else if (EqualsNoCase(name, "RenderTechnique")) {
        m_RenderTechnique = value;
    } else if (EqualsNoCase(name, "TexturesInStrip")) {
        // Goes through the same check as in Load, so text and binary input obey one rule.
        m_TexturesInStrip = CheckTexturesInStrip(ParseDataInt32(value));
    } else if (EqualsNoCase(name, "AnimatedStripFPS")) {
        m_AnimatedStripFPS = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "MaxDivisions")) {
        m_MaxDivisions = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "MinDivisions")) {
        m_MinDivisions = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "MaxBranchSegments")) {
        m_MaxBranchSegments = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "EmitterLifetime")) {
        m_EmitterLifetime = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "BranchProbability")) {
        m_BranchProbability = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "DivisionDisplacement")) {
        m_DivisionDisplacement = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "BranchDisplacement")) {
        m_BranchDisplacement = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "AnimatedStrip")) {
        // Text flags are stored as exactly 0 or 1, whereas Load keeps whatever integer the stream
        // holds.
        m_AnimatedStrip = ParseEffectFlag(value) ? 1 : 0;
    } else if (EqualsNoCase(name, "AnimatedStripStartRandom")) {
        m_AnimatedStripStartRandom = ParseEffectFlag(value) ? 1 : 0;
    } else if (EqualsNoCase(name, "LocalParticles")) {
        m_LocalParticles = ParseEffectFlag(value) ? 1 : 0;
    } else if (EqualsNoCase(name, "RenderOrder")) {
        m_RenderOrder = ParseEffectRenderOrder(value);
    } else if (EqualsNoCase(name, "Visibility")) {
        m_Visibility = ParseEffectVisibility(value);
    } else {
        // Names not matched so far are tried against the keyframe sets. A match hands the text to
        // that one set; with no match nothing changes and the result is still 1.
        for (int32_t set = 0; set < BEAM_SET_COUNT; ++set) {
            if (EqualsNoCase(name, BEAM_SET_ELEMENTS[set])) {
                AddEffectKeyframeField(m_Sets[set], value, GetInternalName(), DescribeSource(),
                                       BEAM_SET_ELEMENTS[set]);
                break;
            }
        }
    }
    return 1;
}

// Empties the sets and puts the numbers below back to their member initialisers. The three texts,
// the visibility, the render order and the base's fields keep their values.
void CBeamBlueprint::Clear()
{
    for (CEffectKeyframeSet& set : m_Sets) {
        set.ClearKeyframes();
    }
    m_EmitterLifetime = 0.0f;
    m_TexturesInStrip = 1;
    m_AnimatedStrip = 0;
    m_AnimatedStripFPS = 1;
    m_AnimatedStripStartRandom = 0;
    m_LocalParticles = 0;
    m_MaxDivisions = 0;
    m_MinDivisions = 0;
    m_MaxBranchSegments = 0;
    m_BranchProbability = 0.0f;
    m_DivisionDisplacement = 0.0f;
    m_BranchDisplacement = 0.0f;
}

float CBeamBlueprint::GetTotalDuration() const
{
    // Adds the life of particles born at the very end of emission. The last keyframe is used, not
    // the largest one: with an emitter lifetime of 2, a last value of 1.5 and a random range of
    // 0.5 the result is 4 seconds. Without lifetime keyframes the emitter lifetime stands alone.
    const std::vector<SEffectKeyframe>& lifetimes = m_Sets[BEAM_SET_PARTICLE_LIFETIME].GetKeyframes();
    if (lifetimes.empty()) {
        return m_EmitterLifetime;
    }
    return m_EmitterLifetime + lifetimes.back().value + lifetimes.back().randomRange;
}

void CBeamBlueprint::WriteElements(CXMLFileCreator& writer, pugi::xml_node element) const
{
    writer.AddAttribute(element, nullptr, "InternalName", GetInternalName());
    writer.AddTextElement(element, "DisplayName", m_DisplayName);
    writer.AddTextElement(element, "TextureName", m_TextureName);
    writer.AddTextElement(element, "ColorInterpTextureName", m_ColorInterpTextureName);
    writer.AddLongElement(element, "TexturesInStrip", m_TexturesInStrip);
    writer.AddBoolElement(element, "AnimatedStrip", m_AnimatedStrip);
    writer.AddLongElement(element, "AnimatedStripFPS", m_AnimatedStripFPS);
    writer.AddBoolElement(element, "AnimatedStripStartRandom", m_AnimatedStripStartRandom);
    writer.AddBoolElement(element, "LocalParticles", m_LocalParticles);
    writer.AddTextElement(element, "RenderTechnique", m_RenderTechnique);
    writer.AddTextElement(element, "RenderOrder", FormatEffectRenderOrder(m_RenderOrder));
    writer.AddFloatElement(element, "EmitterLifetime", m_EmitterLifetime);
    writer.AddTextElement(element, "Visibility", FormatEffectVisibility(m_Visibility));
    writer.AddLongElement(element, "IsIndefinite", m_Indefinite);
    writer.AddLongElement(element, "EnableDepthBias", m_DepthBias);
    writer.AddLongElement(element, "MaxDivisions", m_MaxDivisions);
    writer.AddLongElement(element, "MinDivisions", m_MinDivisions);
    writer.AddFloatElement(element, "BranchProbability", m_BranchProbability);
    writer.AddLongElement(element, "MaxBranchSegments", m_MaxBranchSegments);
    writer.AddFloatElement(element, "DivisionDisplacement", m_DivisionDisplacement);
    writer.AddFloatElement(element, "BranchDisplacement", m_BranchDisplacement);
    for (EBeamKeyframeSet set : BEAM_WRITE_ORDER) {
        m_Sets[set].WriteXML(&writer, element, BEAM_SET_ELEMENTS[set]);
    }
}

void CBeamBlueprint::AddDefaultKeyframes()
{
    // Gives each set one default-constructed keyframe. Nothing is cleared first, so call Clear
    // beforehand if the sets should hold nothing else.
    for (CEffectKeyframeSet& set : m_Sets) {
        set.AddKeyframe(SEffectKeyframe());
    }
}

void CBeamBlueprint::CopyFrom(const CBeamBlueprint* other)
{
    if (other == nullptr) {
        return;
    }
    // A name this blueprint already has is kept, so copying settings does not rename it.
    if (!HasInternalName()) {
        SetInternalName(other->GetInternalName(), 0);
    }
    for (int32_t set = 0; set < BEAM_SET_COUNT; ++set) {
        m_Sets[set].Copy(other->m_Sets[set]);
    }
    m_EmitterLifetime = other->m_EmitterLifetime;
    m_TextureName = other->m_TextureName;
    m_ColorInterpTextureName = other->m_ColorInterpTextureName;
    m_Visibility = other->m_Visibility;
    m_RenderOrder = other->m_RenderOrder;
    m_TexturesInStrip = other->m_TexturesInStrip;
    m_AnimatedStrip = other->m_AnimatedStrip;
    m_AnimatedStripFPS = other->m_AnimatedStripFPS;
    m_AnimatedStripStartRandom = other->m_AnimatedStripStartRandom;
    m_LocalParticles = other->m_LocalParticles;
    m_DisplayName = other->m_DisplayName;
    m_RenderTechnique = other->m_RenderTechnique;
    m_Indefinite = other->m_Indefinite;
    m_MaxDivisions = other->m_MaxDivisions;
    m_MinDivisions = other->m_MinDivisions;
    m_BranchProbability = other->m_BranchProbability;
    m_MaxBranchSegments = other->m_MaxBranchSegments;
    m_DivisionDisplacement = other->m_DivisionDisplacement;
    m_BranchDisplacement = other->m_BranchDisplacement;
}

void CBeamBlueprint::CopyAllFrom(const CBeamBlueprint* other)
{
    if (other == nullptr || other == this) {
        return;
    }
    CopyFrom(other);
    m_DepthBias = other->m_DepthBias;
}

const char* CBeamBlueprint::GetKeyframeSetElement(EBeamKeyframeSet set)
{
    // The range test also turns away BEAM_SET_COUNT, which would index one past the table. Callers
    // get an empty string, not null.
    return set >= 0 && set < BEAM_SET_COUNT ? BEAM_SET_ELEMENTS[set] : "";
}
