/*
 * Fills, stores and reloads the fields of one kind of ground decal. Text definitions arrive tag by
 * tag through SetField, while binary images go through Save and Load, which share one fixed field
 * order after the base class's part. Load gathers its values in locals first, so an image that
 * ends early cannot leave this class's fields half changed.
 */
#include "game/Defs/Terrain/EnvironmentDecalType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

CEnvironmentDecalType::CEnvironmentDecalType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CEnvironmentDecalType::~CEnvironmentDecalType() = default;

int CEnvironmentDecalType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::string texture;
    std::string particleEffect;
    archive->ReadString(texture);
    archive->ReadString(particleEffect);
    float numbers[5];
    for (float& number : numbers) {
        number = archive->ReadFloat();
    }
    // One check covers all seven reads above. Up to here only locals were written, so returning
    // now keeps the old members.
    if (archive->HasError()) {
        return 0;
    }
    m_Texture.swap(texture);
    m_ParticleEffect.swap(particleEffect);
    m_Rarity = numbers[0];
    m_MinimumWidth = numbers[1];
    m_MaximumWidth = numbers[2];
    m_MinimumDepth = numbers[3];
    m_MaximumDepth = numbers[4];
    return 1;
}

int CEnvironmentDecalType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Texture);
    archive->WriteString(m_ParticleEffect);
    // This order has to match numbers[0] to numbers[4] in Load; a swap on one side alone would
    // exchange the limits of a reloaded decal.
    for (float number : {m_Rarity, m_MinimumWidth, m_MaximumWidth, m_MinimumDepth, m_MaximumDepth}) {
        archive->WriteFloat(number);
    }
    return 1;
}

int CEnvironmentDecalType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
        return 1;
    }
    if (platform::EqualsNoCase(name, "Texture")) {
        m_Texture = DefText(value);
        return 1;
    }
    if (platform::EqualsNoCase(name, "ParticleEffect")) {
        m_ParticleEffect = DefText(value);
        return 1;
    }
    struct SDecalNumberField
    {
        const char* tag;
        float* field;
    };
    // The table holds addresses inside this object, so it is built on each call; a static one
    // would keep writing to the first decal.
    const SDecalNumberField numberFields[] = {
        {"Rarity", &m_Rarity},
        {"MinimumWidth", &m_MinimumWidth},
        {"MaximumWidth", &m_MaximumWidth},
        {"MinimumDepth", &m_MinimumDepth},
        {"MaximumDepth", &m_MaximumDepth},
    };
    for (const SDecalNumberField& field : numberFields) {
        if (platform::EqualsNoCase(name, field.tag)) {
            *field.field = ParseDefFloat(value);
            return 1;
        }
    }
    return 0;
}
