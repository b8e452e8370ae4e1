/*
 * Moves one cloud type between its forms: XML text comes in through SetField, and the binary
 * archive is read and written by Load and Save. Load and Save have to agree on the field order,
 * which differs from the order of the members in the class.
 */
#include "game/Defs/Terrain/EnvironmentCloudType.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

CEnvironmentCloudType::CEnvironmentCloudType()
{
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
}

CEnvironmentCloudType::~CEnvironmentCloudType() = default;

int CEnvironmentCloudType::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Read into locals first, so an archive that breaks off leaves this class's own members
    // untouched. CDataDefObject::Load has already run by then.
    std::string texture;
    archive->ReadString(texture);
    const int32_t minimumCount = archive->ReadInt32();
    const int32_t maximumCount = archive->ReadInt32();
    // Cloud sizes (2 + 2), then the reserved vector and the group sizes (3 + 3 + 3).
    float numbers[13];
    for (float& number : numbers) {
        number = archive->ReadFloat();
    }
    if (archive->HasError()) {
        return 0;
    }
    m_Texture.swap(texture);
    m_MinimumCloudCount = minimumCount;
    m_MaximumCloudCount = maximumCount;
    // Slices of the thirteen floats: 0-1 and 2-3 are the cloud sizes, 4-6 the reserved vector, 7-9
    // and 10-12 the group sizes. Another vector would need a larger array, a slice here and an
    // entry in Save.
    std::copy(numbers, numbers + 2, m_MinimumCloudSize);
    std::copy(numbers + 2, numbers + 4, m_MaximumCloudSize);
    std::copy(numbers + 4, numbers + 7, m_ReservedVector);
    std::copy(numbers + 7, numbers + 10, m_MinimumGroupSize);
    std::copy(numbers + 10, numbers + 13, m_MaximumGroupSize);
    return 1;
}

int CEnvironmentCloudType::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_Texture);
    archive->WriteInt32(m_MinimumCloudCount);
    archive->WriteInt32(m_MaximumCloudCount);
    const float* vectors[] = {m_MinimumCloudSize, m_MaximumCloudSize, m_ReservedVector, m_MinimumGroupSize,
                              m_MaximumGroupSize};
    // Component counts that match `vectors` entry by entry; they add up to the 13 floats Load
    // reads (2 + 2 + 3 + 3 + 3).
    const int sizes[] = {2, 2, 3, 3, 3};
    for (int v = 0; v < 5; ++v) {
        for (int i = 0; i < sizes[v]; ++i) {
            archive->WriteFloat(vectors[v][i]);
        }
    }
    return 1;
}

// The result tells whether the tag is known, not whether the value parsed well. "MinimumCloudSize"
// with "4, 2" stores 4 and 2 and returns 1.
int CEnvironmentCloudType::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    if (platform::EqualsNoCase(name, "InternalName")) {
        SetInternalName(value, 0);
    } else if (platform::EqualsNoCase(name, "Texture")) {
        m_Texture = DefText(value);
    } else if (platform::EqualsNoCase(name, "MinimumGroupSize")) {
        ParseVector3(value, m_MinimumGroupSize[0], m_MinimumGroupSize[1], m_MinimumGroupSize[2]);
    } else if (platform::EqualsNoCase(name, "MaximumGroupSize")) {
        ParseVector3(value, m_MaximumGroupSize[0], m_MaximumGroupSize[1], m_MaximumGroupSize[2]);
    } else if (platform::EqualsNoCase(name, "MinimumCloudSize")) {
        ParseVector2(value, m_MinimumCloudSize[0], m_MinimumCloudSize[1]);
    } else if (platform::EqualsNoCase(name, "MaximumCloudSize")) {
        ParseVector2(value, m_MaximumCloudSize[0], m_MaximumCloudSize[1]);
    } else if (platform::EqualsNoCase(name, "MinimumCloudCount")) {
        m_MinimumCloudCount = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "MaximumCloudCount")) {
        m_MaximumCloudCount = ParseDefInt(value);
    } else {
        return 0;
    }
    return 1;
}
