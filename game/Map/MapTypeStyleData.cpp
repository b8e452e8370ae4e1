#include "game/Map/MapTypeStyleData.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"

#include <strings.h>

#include <cstring>

namespace
{
const char* const STAMP_STYLE_NAMES[CMapTypeStyleData::STAMP_STYLE_COUNT] = {
    "Generic", "Mountains", "Arctic", "Desert", "Chasms", "Rugged", "Fertile", "Swamps", "Forests",
};

// Element names of the integer ranges, in ERange order.
const char* const RANGE_NAMES[CMapTypeStyleData::RANGE_COUNT] = {
    "IslandSpawnSizeMin",     "IslandSpawnSizeMax",     "IslandSpawnCount",
    "SmallSpawnSizeMin",      "SmallSpawnSizeMax",      "SmallSpawnCount",
    "MediumSpawnSizeMin",     "MediumSpawnSizeMax",     "MediumSpawnCount",
    "LargeSpawnSizeMin",      "LargeSpawnSizeMax",      "LargeSpawnCount",
    "HugeSpawnSizeMin",       "HugeSpawnSizeMax",       "HugeSpawnCount",
    "LinkedSeedPercentage",   "NumRiversMin",           "NumRiversMax",
    "NumLandDecalsMin",       "NumLandDecalsMax",       "DungeonBaseQuantityMin",
    "DungeonBaseQuantityMax", "ShardBaseQuantityMin",   "ShardBaseQuantityMax",
    "ResourceBaseQuantityMin", "ResourceBaseQuantityMax", "CloudCountMin",
    "CloudCountMax",          "NumMountainsMin",        "NumMountainsMax",
    "NumForestsMin",          "NumForestsMax",
};
} // namespace

const char* CMapTypeStyleData::GetStampStyleName(int32_t index)
{
    return index >= 0 && index < STAMP_STYLE_COUNT ? STAMP_STYLE_NAMES[index] : nullptr;
}

CMapTypeStyleData::CMapTypeStyleData()
{
    // Held by references (its map type, the map settings): freed by the last.
    SetKeepAlive(0);
}

CMapTypeStyleData::~CMapTypeStyleData() = default;

// After the base: the sixteen spawn values (int32), the sixteen other ranges
// (int32), water percentage min and max (float), the display name, the
// number of stamp style weights and each weight (float), the weight total.
int CMapTypeStyleData::Save(CSaveArchive* archive)
{
    if (archive == nullptr || !CDataDefObject::Save(archive)) {
        return 0;
    }
    for (int32_t i = 0; i < RANGE_COUNT; ++i) {
        archive->WriteInt32(m_Values.ranges[i]);
    }
    archive->WriteFloat(m_Values.waterPercentageMin);
    archive->WriteFloat(m_Values.waterPercentageMax);
    archive->WriteString(m_Values.displayName);
    archive->WriteInt32(int32_t(m_Values.stampStyleWeights.size()));
    for (float weight : m_Values.stampStyleWeights) {
        archive->WriteFloat(weight);
    }
    archive->WriteFloat(m_Values.weightTotal);
    return archive->HasError() ? 0 : 1;
}

int CMapTypeStyleData::Load(CSaveArchive* archive)
{
    if (archive == nullptr || !CDataDefObject::Load(archive)) {
        return 0;
    }
    SValues values;
    for (int32_t i = 0; i < RANGE_COUNT; ++i) {
        values.ranges[i] = archive->ReadInt32();
    }
    values.waterPercentageMin = archive->ReadFloat();
    values.waterPercentageMax = archive->ReadFloat();
    archive->ReadString(values.displayName);
    const uint32_t count = archive->ReadCount(sizeof(float));
    for (uint32_t i = 0; i < count; ++i) {
        const float weight = archive->ReadFloat();
        // The list never holds more than the nine styles.
        if (i < uint32_t(STAMP_STYLE_COUNT)) {
            values.stampStyleWeights.push_back(weight);
        }
    }
    values.weightTotal = archive->ReadFloat();
    if (archive->HasError()) {
        return 0;
    }
    m_Values = std::move(values);
    return 1;
}

int CMapTypeStyleData::SetField(const char* name, const char* value)
{
    if (name == nullptr || *name == '\0') {
        return 0;
    }
    if (value == nullptr) {
        value = "";
    }
    for (int32_t i = 0; i < STAMP_STYLE_COUNT; ++i) {
        if (std::strcmp(name, STAMP_STYLE_NAMES[i]) == 0) {
            SetStampStyleWeight(i, float(ParseDataDouble(value)));
            return 1;
        }
    }
    if (::strcasecmp(name, "InternalName") == 0) {
        SetInternalName(value, 1);
        return 1;
    }
    if (::strcasecmp(name, "DisplayName") == 0) {
        m_Values.displayName = value;
        return 1;
    }
    if (::strcasecmp(name, "WaterPercentageMin") == 0) {
        m_Values.waterPercentageMin = float(ParseDataDouble(value));
        return 1;
    }
    if (::strcasecmp(name, "WaterPercentageMax") == 0) {
        m_Values.waterPercentageMax = float(ParseDataDouble(value));
        return 1;
    }
    for (int32_t i = 0; i < RANGE_COUNT; ++i) {
        if (::strcasecmp(name, RANGE_NAMES[i]) == 0) {
            m_Values.ranges[i] = ParseDataInt32(value);
            return 1;
        }
    }
    return 0;
}

int32_t CMapTypeStyleData::RollRange(int32_t min, int32_t max)
{
    if (max == min) {
        return min;
    }
    const int64_t span = int64_t(max) - int64_t(min);
    if (span > 0) {
        return int32_t(int64_t(min) + int64_t(platform::CrtRand()) % span);
    }
    return 0;
}

int32_t CMapTypeStyleData::RollIslandSpawnSize() const
{
    return RollRange(m_Values.ranges[ISLAND_SPAWN_SIZE_MIN], m_Values.ranges[ISLAND_SPAWN_SIZE_MAX]);
}

int32_t CMapTypeStyleData::RollSmallSpawnSize() const
{
    return RollRange(m_Values.ranges[SMALL_SPAWN_SIZE_MIN], m_Values.ranges[SMALL_SPAWN_SIZE_MAX]);
}

int32_t CMapTypeStyleData::RollMediumSpawnSize() const
{
    return RollRange(m_Values.ranges[MEDIUM_SPAWN_SIZE_MIN], m_Values.ranges[MEDIUM_SPAWN_SIZE_MAX]);
}

int32_t CMapTypeStyleData::RollLargeSpawnSize() const
{
    return RollRange(m_Values.ranges[LARGE_SPAWN_SIZE_MIN], m_Values.ranges[LARGE_SPAWN_SIZE_MAX]);
}

int32_t CMapTypeStyleData::RollHugeSpawnSize() const
{
    return RollRange(m_Values.ranges[HUGE_SPAWN_SIZE_MIN], m_Values.ranges[HUGE_SPAWN_SIZE_MAX]);
}

int32_t CMapTypeStyleData::RollShardBaseQuantity() const
{
    return RollRange(m_Values.ranges[SHARD_BASE_QUANTITY_MIN], m_Values.ranges[SHARD_BASE_QUANTITY_MAX]);
}

float CMapTypeStyleData::GetStampStyleWeight(int32_t index) const
{
    if (index < 0 || size_t(index) >= m_Values.stampStyleWeights.size()) {
        return 0.0f;
    }
    return m_Values.stampStyleWeights[size_t(index)];
}

void CMapTypeStyleData::SetStampStyleWeight(int32_t index, float weight)
{
    if (m_Values.stampStyleWeights.empty()) {
        m_Values.stampStyleWeights.assign(STAMP_STYLE_COUNT, 0.0f);
    }
    if (index < 0 || size_t(index) >= m_Values.stampStyleWeights.size()) {
        return;
    }
    m_Values.stampStyleWeights[size_t(index)] = weight;
    m_Values.weightTotal += weight;
}

void CMapTypeStyleData::SetWaterPercentageRange(float min, float max)
{
    m_Values.waterPercentageMin = min;
    m_Values.waterPercentageMax = max;
}
