/*
 * Stores the texts and numbers of an attached model and moves them between XML fields, the archive
 * and memory. Load and Save agree only by position: five texts, then five floats, with no names in
 * the stream, so a change to the order in one has to be made in the other. SetField works by name
 * instead and fills one member per call.
 */
#include "game/Defs/GfxAttachment.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <array>

CGfxAttachment::~CGfxAttachment() = default;

int CGfxAttachment::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Everything is read into locals first, so a record cut short leaves this class's fields as
    // they were.
    std::array<std::string, 5> texts;
    for (std::string& text : texts) {
        archive->ReadString(text);
    }
    std::array<float, 5> numbers{};
    for (float& number : numbers) {
        number = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }
    // The indices follow the order in Save: texts[2] is the eye texture and numbers[0] the scale.
    m_ModelPath = texts[0];
    m_SkeletonPath = texts[1];
    m_EyeTexture = texts[2];
    m_AnimationPack = texts[3];
    m_LightMap = texts[4];
    m_Scale = numbers[0];
    m_OffsetX = numbers[1];
    m_OffsetY = numbers[2];
    m_OffsetZ = numbers[3];
    m_AnimationSpeedModifier = numbers[4];
    return 1;
}

int CGfxAttachment::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The list holds pointers so that the strings are not copied just to be written.
    for (const std::string* text : {&m_ModelPath, &m_SkeletonPath, &m_EyeTexture, &m_AnimationPack, &m_LightMap}) {
        archive->WriteString(*text);
    }
    for (float number : {m_Scale, m_OffsetX, m_OffsetY, m_OffsetZ, m_AnimationSpeedModifier}) {
        archive->WriteFloat(number);
    }
    return archive->HasError() ? 0 : 1;
}

int CGfxAttachment::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    // A null value is treated as empty text, which clears a text field.
    const char* text = value != nullptr ? value : "";
    const struct
    {
        const char* key;
        std::string* field;
    } textFields[] = {
        {"ModelPath", &m_ModelPath},       {"SkeletonPath", &m_SkeletonPath}, {"EyeTexture", &m_EyeTexture},
        {"AnimationPack", &m_AnimationPack}, {"LightMap", &m_LightMap},
    };
    // Each table pairs a key with the member it fills, so a new field needs one row here besides
    // its place in Load and Save. Texts are stored as given, while the second table's values are
    // parsed as floats.
    for (const auto& entry : textFields) {
        if (platform::EqualsNoCase(name, entry.key)) {
            *entry.field = text;
            return 1;
        }
    }
    const struct
    {
        const char* key;
        float* field;
    } numberFields[] = {
        {"Scale", &m_Scale},     {"OffsetX", &m_OffsetX}, {"OffsetY", &m_OffsetY},
        {"OffsetZ", &m_OffsetZ}, {"AnimationSpeedModifier", &m_AnimationSpeedModifier},
    };
    for (const auto& entry : numberFields) {
        if (platform::EqualsNoCase(name, entry.key)) {
            *entry.field = ParseDefFloat(text);
            return 1;
        }
    }
    return 0;
}
