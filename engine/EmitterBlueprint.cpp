/*
 * Keeps one particle emitter's settings and keyframe sets, moves them between the binary stream,
 * XML fields and other emitters, and works out its bounds. The keyframe sets sit in one array,
 * m_Sets, indexed by EEmitterKeyframeSet, and the tables at the top give the element names and the
 * orders for streams and written files. Load and Save must agree field by field, with Load also
 * skipping fields that older streams lack. Clear and CopyFrom change what the bounding box is
 * computed from, so they invalidate it, and ComputeBoundingBox fills it again from samples. The
 * point light is optional: setting its colour or range marks it present, and only then does
 * WriteFileElements write it.
 */
#include "engine/EmitterBlueprint.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"
#include "engine/Data/XMLFileCreator.h"
#include "engine/EffectBlueprintFields.h"
#include "platform/os/AsciiText.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{
// Indexed by EEmitterKeyframeSet, so the names must stand in the order of the enumeration.
// SetField matches incoming names against this table and WriteElements writes from it; a misplaced
// name would send keyframes to the wrong set.
const char* const EMITTER_SET_ELEMENTS[EMITTER_SET_COUNT] = {
    "EmitterPosX",   "EmitterPosY",   "EmitterPosZ",   "OffsetX",          "OffsetY",
    "OffsetZ",       "DirectionX",    "DirectionY",    "DirectionZ",       "Speed",
    "AccelerationX", "AccelerationY", "AccelerationZ", "SpawnRate",        "ParticleLifetime",
    "StartScale",    "EndScale",      "InitRotation",  "RotationRate",
};

// The order of the keyframe elements in a written file.
const EEmitterKeyframeSet EMITTER_WRITE_ORDER[EMITTER_SET_COUNT] = {
    EMITTER_SET_POSITION_X,     EMITTER_SET_POSITION_Y,     EMITTER_SET_POSITION_Z,
    EMITTER_SET_ACCELERATION_X, EMITTER_SET_ACCELERATION_Y, EMITTER_SET_ACCELERATION_Z,
    EMITTER_SET_OFFSET_X,       EMITTER_SET_OFFSET_Y,       EMITTER_SET_OFFSET_Z,
    EMITTER_SET_DIRECTION_X,    EMITTER_SET_DIRECTION_Y,    EMITTER_SET_DIRECTION_Z,
    EMITTER_SET_SPEED,          EMITTER_SET_START_SCALE,    EMITTER_SET_END_SCALE,
    EMITTER_SET_INIT_ROTATION,  EMITTER_SET_ROTATION_RATE,  EMITTER_SET_PARTICLE_LIFETIME,
    EMITTER_SET_SPAWN_RATE,
};

// The stream's four groups of three (by their X set) and its single sets.
const EEmitterKeyframeSet EMITTER_STREAM_GROUPS[] = {
    EMITTER_SET_POSITION_X,
    EMITTER_SET_OFFSET_X,
    EMITTER_SET_DIRECTION_X,
    EMITTER_SET_ACCELERATION_X,
};
// Seven sets here and four groups of three above make up the 19 sets. Load and Save both walk
// these two tables, so reordering an entry changes the stream layout and existing streams would
// load into the wrong sets.
const EEmitterKeyframeSet EMITTER_STREAM_SINGLES[] = {
    EMITTER_SET_SPEED,       EMITTER_SET_SPAWN_RATE,    EMITTER_SET_PARTICLE_LIFETIME, EMITTER_SET_START_SCALE,
    EMITTER_SET_END_SCALE,   EMITTER_SET_INIT_ROTATION, EMITTER_SET_ROTATION_RATE,
};

// One channel of the written light colour: clamped to 0..1, rounded to 0..255.
uint32_t ToColorByte(float channel)
{
    // Clamping comes first because converting a negative or too large float to an unsigned integer
    // is undefined.
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    // Adding 0.5 turns the cut of the conversion into rounding: 0.5 gives 127.5 + 0.5 = 128, and
    // 1.0 gives 255.5, cut to 255.
    return uint32_t(clamped * 255.0f + 0.5f);
}

// The lower and upper value of a property at a time: its plain value less
// and plus half its random range.
struct SSpan
{
    float lower;
    float upper;
};

SSpan SpanAt(const CEffectKeyframeSet& set, float t)
{
    // With value 10 and half range 2 the span is 8 to 12. With no random range both ends are
    // equal, which ComputeBoundingBox uses to skip candidates.
    const float value = set.GetValue(t, false, false);
    const float half = set.GetHalfRandomRange(t);
    return {value - half, value + half};
}
} // namespace

CEmitterBlueprint::CEmitterBlueprint() = default;

CEmitterBlueprint::~CEmitterBlueprint()
{
    Clear();
}

// Reads in the order Save writes. On 0 the emitter may be partly filled, since fields and earlier
// keyframe sets are stored as they are read.
int CEmitterBlueprint::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CEffectBlueprint::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // The comparisons are strict: a stream of exactly the named version does not have the field
    // yet. A member whose field is missing keeps the value it had before the call.
    const bool hasPointLight = version > EFFECT_STREAM_POINT_LIGHT_AFTER;
    const bool hasAnimatedStrip = version > EFFECT_STREAM_ANIMATED_STRIP_AFTER;
    m_Gravity = archive->ReadInt32();
    m_ApplyDrag = archive->ReadInt32();
    if (hasPointLight) {
        m_PointLightPresent = archive->ReadInt32();
    }
    if (hasAnimatedStrip) {
        m_AnimatedStrip = archive->ReadInt32();
        m_AnimatedStripStartRandom = archive->ReadInt32();
    }
    if (version > EFFECT_STREAM_EMITTER_LOCAL_AFTER) {
        m_LocalParticles = archive->ReadInt32();
    }
    m_EmitterLifetime = archive->ReadFloat();
    if (hasPointLight) {
        for (float& channel : m_PointLightColor) {
            channel = archive->ReadFloat();
        }
        m_PointLightRange = archive->ReadFloat();
    }
    archive->ReadString(m_TextureName);
    archive->ReadString(m_ColorInterpTextureName);
    archive->ReadString(m_RenderTechnique);
    // Held in a local until the error check below has passed, so CheckTexturesInStrip is not run
    // on the result of a failed read.
    const int32_t texturesInStrip = archive->ReadInt32();
    // This field sits apart from the other two animated strip fields, after the strip's texture
    // count. Moving it up to join them would shift everything read after it.
    if (hasAnimatedStrip) {
        m_AnimatedStripFPS = archive->ReadInt32();
    }
    m_Visibility = archive->ReadInt32();
    m_RenderOrder = archive->ReadInt32();
    // Stops here on a short stream, before any keyframe set is read from it.
    if (archive->HasError()) {
        return 0;
    }
    m_TexturesInStrip = CheckTexturesInStrip(texturesInStrip);
    for (EEmitterKeyframeSet first : EMITTER_STREAM_GROUPS) {
        // Only the X set is listed in the table; Y and Z are reached by adding 1 and 2, so the
        // three axes must stay next to each other in the enumeration.
        CEffectKeyframeSet* const group[3] = {&m_Sets[first], &m_Sets[first + 1], &m_Sets[first + 2]};
        if (LoadEffectKeyframeGroup(archive, group, GetInternalName()) == 0) {
            return 0;
        }
    }
    for (EEmitterKeyframeSet set : EMITTER_STREAM_SINGLES) {
        if (m_Sets[set].Load(archive) == 0) {
            return 0;
        }
    }
    return 1;
}

int CEmitterBlueprint::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CEffectBlueprint::Save(archive) == 0) {
        return 0;
    }
    // No version is tested here: the layout is the one Load expects when all its version tests
    // hold. A new field needs its own version test in Load, at the same place in the order.
    archive->WriteInt32(m_Gravity);
    archive->WriteInt32(m_ApplyDrag);
    archive->WriteInt32(m_PointLightPresent);
    archive->WriteInt32(m_AnimatedStrip);
    archive->WriteInt32(m_AnimatedStripStartRandom);
    archive->WriteInt32(m_LocalParticles);
    archive->WriteFloat(m_EmitterLifetime);
    for (float channel : m_PointLightColor) {
        archive->WriteFloat(channel);
    }
    archive->WriteFloat(m_PointLightRange);
    archive->WriteString(m_TextureName);
    archive->WriteString(m_ColorInterpTextureName);
    archive->WriteString(m_RenderTechnique);
    archive->WriteInt32(m_TexturesInStrip);
    archive->WriteInt32(m_AnimatedStripFPS);
    archive->WriteInt32(m_Visibility);
    archive->WriteInt32(m_RenderOrder);
    for (EEmitterKeyframeSet first : EMITTER_STREAM_GROUPS) {
        const CEffectKeyframeSet* const group[3] = {&m_Sets[first], &m_Sets[first + 1], &m_Sets[first + 2]};
        SaveEffectKeyframeGroup(archive, group);
    }
    for (EEmitterKeyframeSet set : EMITTER_STREAM_SINGLES) {
        m_Sets[set].Save(archive);
    }
    // Errors from all the writes above, keyframes included, are gathered in this one check.
    return archive->HasError() ? 0 : 1;
}

// Gives 1 on every path, also for null arguments and for names it does not know, so the result
// does not tell a caller whether the field was used.
int CEmitterBlueprint::SetField(const char* name, const char* value)
{
    // The base is asked first; a name it accepts never reaches the comparisons below.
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
        // Goes through the same check as the count read by Load, so both sources obey one rule.
        m_TexturesInStrip = CheckTexturesInStrip(ParseDataInt32(value));
    } else if (EqualsNoCase(name, "AnimatedStripFPS")) {
        m_AnimatedStripFPS = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "Gravity")) {
        m_Gravity = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "ApplyDrag")) {
        m_ApplyDrag = ParseDataInt32(value);
    } else if (EqualsNoCase(name, "EmitterLifetime")) {
        m_EmitterLifetime = float(ParseDataDouble(value));
    } else if (EqualsNoCase(name, "PointLightRange")) {
        // Uses the setter and not the member because the setter also marks the light present; a
        // range alone is enough to give the emitter a light.
        SetPointLightRange(float(ParseDataDouble(value)));
    } else if (EqualsNoCase(name, "AnimatedStrip")) {
        // Flags of this kind are reduced to 0 or 1, while Gravity and ApplyDrag above keep
        // whatever integer was parsed.
        m_AnimatedStrip = ParseEffectFlag(value) ? 1 : 0;
    } else if (EqualsNoCase(name, "AnimatedStripStartRandom")) {
        m_AnimatedStripStartRandom = ParseEffectFlag(value) ? 1 : 0;
    } else if (EqualsNoCase(name, "LocalParticles")) {
        m_LocalParticles = ParseEffectFlag(value) ? 1 : 0;
    } else if (EqualsNoCase(name, "RenderOrder")) {
        m_RenderOrder = ParseEffectRenderOrder(value);
    } else if (EqualsNoCase(name, "Visibility")) {
        m_Visibility = ParseEffectVisibility(value);
    } else if (EqualsNoCase(name, "PointLightDiffuse")) {
        int32_t red = 0;
        int32_t green = 0;
        int32_t blue = 0;
        ParseIntTriple(value, red, green, blue);
        // Channels go from 0..255 to 0..1, so 128 becomes about 0.502. The text carries no alpha,
        // so it is set to fully opaque.
        const float color[4] = {float(red) / 255.0f, float(green) / 255.0f, float(blue) / 255.0f, 1.0f};
        SetPointLightColor(color);
    } else {
        // Names left over are tried as keyframe elements. The index found in the name table is
        // also the index of the set that receives the text.
        for (int32_t set = 0; set < EMITTER_SET_COUNT; ++set) {
            if (EqualsNoCase(name, EMITTER_SET_ELEMENTS[set])) {
                AddEffectKeyframeField(m_Sets[set], value, GetInternalName(), DescribeSource(),
                                       EMITTER_SET_ELEMENTS[set]);
                break;
            }
        }
    }
    return 1;
}

// Resets the keyframes, lifetime, strip settings, local particles, gravity and drag. Texture
// names, render technique, visibility, render order and the point light keep their values.
void CEmitterBlueprint::Clear()
{
    for (CEffectKeyframeSet& set : m_Sets) {
        set.ClearKeyframes();
    }
    m_EmitterLifetime = 0.0f;
    // One texture is the plain case, so the count goes back to 1 while the flags go to 0.
    m_TexturesInStrip = 1;
    m_AnimatedStrip = 0;
    m_AnimatedStripFPS = 1;
    m_AnimatedStripStartRandom = 0;
    m_LocalParticles = 0;
    m_Gravity = 0;
    m_ApplyDrag = 0;
    InvalidateBoundingBox();
}

float CEmitterBlueprint::GetTotalDuration() const
{
    const std::vector<SEffectKeyframe>& lifetimes = m_Sets[EMITTER_SET_PARTICLE_LIFETIME].GetKeyframes();
    // Calling back() on an empty vector is undefined, so an emitter without lifetime keyframes
    // answers with its own lifetime alone.
    if (lifetimes.empty()) {
        return m_EmitterLifetime;
    }
    // Uses the last lifetime keyframe, not the longest. An emitter lifetime of 2 with a last
    // keyframe of value 3 and random range 1 gives 2 + 3 + 1 = 6.
    return m_EmitterLifetime + lifetimes.back().value + lifetimes.back().randomRange;
}

void CEmitterBlueprint::ComputeBoundingBox()
{
    // An indefinite emitter is sampled at its start only; a finite one at
    // five points over its lifetime.
    const int sampleCount = m_Indefinite != 0 ? 1 : 5;
    // Five samples have four gaps between them, hence a quarter: a lifetime of 8 is sampled at 0,
    // 2, 4, 6 and 8.
    const float step = m_EmitterLifetime * 0.25f;
    float boxMin[3] = {0.0f, 0.0f, 0.0f};
    float boxMax[3] = {0.0f, 0.0f, 0.0f};
    // The first candidate replaces the box instead of widening it. Starting from the zeros above
    // would pull the origin into the box of an emitter placed far away from it.
    bool first = true;
    for (int sample = 0; sample < sampleCount; ++sample) {
        const float t = step * float(sample);
        SSpan position[3];
        SSpan offset[3];
        SSpan direction[3];
        bool directionRanged = false;
        for (int axis = 0; axis < 3; ++axis) {
            position[axis] = SpanAt(m_Sets[EMITTER_SET_POSITION_X + axis], t);
            offset[axis] = SpanAt(m_Sets[EMITTER_SET_OFFSET_X + axis], t);
            direction[axis] = SpanAt(m_Sets[EMITTER_SET_DIRECTION_X + axis], t);
            // One ranged axis is enough to make the second direction corner necessary; axes
            // without a range then simply have the same value in both corners.
            directionRanged = directionRanged || direction[axis].lower != direction[axis].upper;
        }
        const CEffectKeyframeSet& speedSet = m_Sets[EMITTER_SET_SPEED];
        const float speedHalf = speedSet.GetHalfRandomRange(t);
        const float speedValue = speedSet.GetValue(t, false, false);
        const SSpan speed = speedHalf == 0.0f ? SSpan{speedValue, speedValue}
                                              : SSpan{speedValue - speedHalf, speedValue + speedHalf};
        const bool speedRanged = speed.lower != speed.upper;
        // The larger of the two scales pads the box on both sides, so it covers the particle's
        // extent and not just its centre.
        const float size = std::max(m_Sets[EMITTER_SET_START_SCALE].GetValue(t, true, true),
                                    m_Sets[EMITTER_SET_END_SCALE].GetValue(t, true, true));
        const float life = m_Sets[EMITTER_SET_PARTICLE_LIFETIME].GetValue(t, true, true);

        // The candidate velocities: each direction corner times each speed.
        // Acceleration is left out: it would double the candidates with the
        // same velocities, since it never enters the box itself.
        float velocities[4][3];
        // Two directions times two speeds fill at most the four slots. The all-lower and all-upper
        // directions are enough because each axis is bounded on its own: its extreme of direction
        // times speed lies at one of these four products, also when signs differ.
        int velocityCount = 0;
        for (int upperDirection = 0; upperDirection < (directionRanged ? 2 : 1); ++upperDirection) {
            for (int upperSpeed = 0; upperSpeed < (speedRanged ? 2 : 1); ++upperSpeed) {
                const float s = upperSpeed != 0 ? speed.upper : speed.lower;
                for (int axis = 0; axis < 3; ++axis) {
                    const float d = upperDirection != 0 ? direction[axis].upper : direction[axis].lower;
                    velocities[velocityCount][axis] = d * s;
                }
                ++velocityCount;
            }
        }
        for (int v = 0; v < velocityCount; ++v) {
            // Without acceleration the travel is linear in time, so its extremes are at birth and
            // at the end of the particle's life; moments between need no test.
            for (const float elapsed : {0.0f, life}) {
                for (int axis = 0; axis < 3; ++axis) {
                    const float travel = velocities[v][axis] * elapsed;
                    // Example for one axis: position and offset 0, direction 1, speed 2 to 4, life
                    // 3, size 0.5. At birth the particle spans -0.5 to 0.5; at the end the faster
                    // one has travelled 12 and reaches 12.5, so the box becomes -0.5 to 12.5.
                    const float lower = position[axis].lower + offset[axis].lower + travel - size;
                    const float upper = position[axis].upper + offset[axis].upper + travel + size;
                    boxMin[axis] = first ? lower : std::min(boxMin[axis], lower);
                    boxMax[axis] = first ? upper : std::max(boxMax[axis], upper);
                }
                // Cleared only after all three axes are done, since each of them has to be seeded
                // by the first candidate.
                first = false;
            }
        }
    }
    SetBoundingBox(boxMin, boxMax);
}

// The point light is left out here; WriteFileElements calls this and then adds it.
void CEmitterBlueprint::WriteElements(CXMLFileCreator& writer, pugi::xml_node element) const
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
    // Written as text through the formatter, as Visibility is below; SetField turns both back into
    // numbers with the matching parsers.
    writer.AddTextElement(element, "RenderOrder", FormatEffectRenderOrder(m_RenderOrder));
    writer.AddFloatElement(element, "EmitterLifetime", m_EmitterLifetime);
    writer.AddLongElement(element, "Gravity", m_Gravity);
    writer.AddLongElement(element, "ApplyDrag", m_ApplyDrag);
    writer.AddTextElement(element, "Visibility", FormatEffectVisibility(m_Visibility));
    writer.AddLongElement(element, "IsIndefinite", m_Indefinite);
    writer.AddLongElement(element, "EnableDepthBias", m_DepthBias);
    // Files have their own set order, separate from the stream tables. SetField finds sets by
    // name, so this order does not matter when reading.
    for (EEmitterKeyframeSet set : EMITTER_WRITE_ORDER) {
        m_Sets[set].WriteXML(&writer, element, EMITTER_SET_ELEMENTS[set]);
    }
}

void CEmitterBlueprint::AddDefaultKeyframes()
{
    // Adds to each set without emptying it first, so on an emitter that already has keyframes the
    // default one joins them.
    for (CEffectKeyframeSet& set : m_Sets) {
        set.AddKeyframe(SEffectKeyframe());
    }
}

void CEmitterBlueprint::CopyFrom(const CEmitterBlueprint* other)
{
    if (other == nullptr) {
        return;
    }
    // An emitter that already has an internal name keeps it; only an unnamed one takes the name of
    // its source.
    if (!HasInternalName()) {
        SetInternalName(other->GetInternalName(), 0);
    }
    for (int32_t set = 0; set < EMITTER_SET_COUNT; ++set) {
        m_Sets[set].Copy(other->m_Sets[set]);
    }
    m_Gravity = other->m_Gravity;
    m_ApplyDrag = other->m_ApplyDrag;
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
    m_Indefinite = other->m_Indefinite;
    m_RenderTechnique = other->m_RenderTechnique;
    // The old box was computed from the keyframes and lifetime just replaced.
    InvalidateBoundingBox();
}

// Adds what CopyFrom leaves out: the depth bias and the point light. The internal name still
// follows CopyFrom's rule.
void CEmitterBlueprint::CopyAllFrom(const CEmitterBlueprint* other)
{
    // CopyFrom tests for null itself, but it would return here and the lines below would still
    // read from the source.
    if (other == nullptr || other == this) {
        return;
    }
    CopyFrom(other);
    m_DepthBias = other->m_DepthBias;
    // The light's members are copied directly because its setters would mark it present, giving a
    // light to a copy whose source has none.
    m_PointLightPresent = other->m_PointLightPresent;
    std::copy(std::begin(other->m_PointLightColor), std::end(other->m_PointLightColor), m_PointLightColor);
    m_PointLightRange = other->m_PointLightRange;
}

const char* CEmitterBlueprint::GetKeyframeSetElement(EEmitterKeyframeSet set)
{
    // An index outside the table gives an empty string, never null, so the result can be used as
    // text without a test.
    return set >= 0 && set < EMITTER_SET_COUNT ? EMITTER_SET_ELEMENTS[set] : "";
}

void CEmitterBlueprint::GetPointLightColor(float color[4]) const
{
    for (int i = 0; i < 4; ++i) {
        color[i] = m_PointLightColor[i];
    }
}

void CEmitterBlueprint::SetPointLightColor(const float color[4])
{
    for (int i = 0; i < 4; ++i) {
        m_PointLightColor[i] = color[i];
    }
    // Set even when the colour is black. The range is not touched and keeps its earlier value.
    m_PointLightPresent = 1;
}

// Marks the light present for any range, zero included.
void CEmitterBlueprint::SetPointLightRange(float range)
{
    m_PointLightRange = range;
    m_PointLightPresent = 1;
}

void CEmitterBlueprint::WriteFileElements(CXMLFileCreator& writer, pugi::xml_node element) const
{
    WriteElements(writer, element);
    // An absent light writes neither element, so reading the file back calls neither setter and
    // the light stays absent.
    if (m_PointLightPresent == 0) {
        return;
    }
    // Alpha goes in the top byte, then red, green and blue, although the array holds alpha last.
    // Colour 1, 0.5, 0 with alpha 1 packs to 0xFFFF8000. The bytes are unsigned 32-bit values, so
    // shifting an alpha of 255 by 24 cannot overflow a signed integer.
    const uint32_t packed = ToColorByte(m_PointLightColor[3]) << 24 | ToColorByte(m_PointLightColor[0]) << 16 |
                            ToColorByte(m_PointLightColor[1]) << 8 | ToColorByte(m_PointLightColor[2]);
    writer.AddColorElement(element, "PointLightDiffuse", packed);
    writer.AddFloatElement(element, "PointLightRange", m_PointLightRange);
}
