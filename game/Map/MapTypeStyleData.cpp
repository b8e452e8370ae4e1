#include "game/Map/MapTypeStyleData.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataNumberText.h"

#include <strings.h>

#include <cstring>
#include <string_view>
#include <vector>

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

enum EStyleTag
{
    STYLE_TAG_STAMP_STYLE_WEIGHT,
    STYLE_TAG_INTERNAL_NAME,
    STYLE_TAG_DISPLAY_NAME,
    STYLE_TAG_WATER_PERCENTAGE_MIN,
    STYLE_TAG_WATER_PERCENTAGE_MAX,
    STYLE_TAG_RANGE,
};

struct SStyleTag
{
    std::string_view tag;
    EStyleTag kind;
    int32_t index;   // the stamp style or the range; 0 for the other kinds
};

// Indexed by tag length.
using StyleTagsByLength = std::vector<std::vector<SStyleTag>>;

// Every tag of the style, grouped by length, each group in order of
// precedence: the stamp styles, the names, the water range, the integer
// ranges. strcmp and strcasecmp only find texts of equal length equal, so a
// name is tried against one group alone.
const StyleTagsByLength& GetStyleTagsByLength()
{
    static const StyleTagsByLength byLength = [] {
        StyleTagsByLength groups;
        const auto add = [&groups](std::string_view tag, EStyleTag kind, int32_t index) {
            if (groups.size() <= tag.size()) {
                groups.resize(tag.size() + 1);
            }
            groups[tag.size()].push_back(SStyleTag{tag, kind, index});
        };
        for (int32_t i = 0; i < CMapTypeStyleData::STAMP_STYLE_COUNT; ++i) {
            add(STAMP_STYLE_NAMES[i], STYLE_TAG_STAMP_STYLE_WEIGHT, i);
        }
        add("InternalName", STYLE_TAG_INTERNAL_NAME, 0);
        add("DisplayName", STYLE_TAG_DISPLAY_NAME, 0);
        add("WaterPercentageMin", STYLE_TAG_WATER_PERCENTAGE_MIN, 0);
        add("WaterPercentageMax", STYLE_TAG_WATER_PERCENTAGE_MAX, 0);
        for (int32_t i = 0; i < CMapTypeStyleData::RANGE_COUNT; ++i) {
            add(RANGE_NAMES[i], STYLE_TAG_RANGE, i);
        }
        return groups;
    }();
    return byLength;
}

// The row the name selects, or null. Stamp style names are exact; the others
// compare by strcasecmp, with the letter pairs of the program's locale.
const SStyleTag* FindStyleTag(const char* name)
{
    const size_t length = std::strlen(name);
    const StyleTagsByLength& byLength = GetStyleTagsByLength();
    if (length >= byLength.size()) {
        return nullptr;
    }
    for (const SStyleTag& row : byLength[length]) {
        // The rows' views are of whole literals, so data() ends in '\0'.
        const bool exact = row.kind == STYLE_TAG_STAMP_STYLE_WEIGHT;
        if (exact ? std::memcmp(name, row.tag.data(), length) == 0
                  : ::strcasecmp(name, row.tag.data()) == 0) {
            return &row;
        }
    }
    return nullptr;
}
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
    const SStyleTag* row = FindStyleTag(name);
    if (row == nullptr) {
        return 0;
    }
    switch (row->kind) {
    case STYLE_TAG_STAMP_STYLE_WEIGHT:
        SetStampStyleWeight(row->index, float(ParseDataDouble(value)));
        break;
    case STYLE_TAG_INTERNAL_NAME:
        SetInternalName(value, 1);
        break;
    case STYLE_TAG_DISPLAY_NAME:
        m_Values.displayName = value;
        break;
    case STYLE_TAG_WATER_PERCENTAGE_MIN:
        m_Values.waterPercentageMin = float(ParseDataDouble(value));
        break;
    case STYLE_TAG_WATER_PERCENTAGE_MAX:
        m_Values.waterPercentageMax = float(ParseDataDouble(value));
        break;
    case STYLE_TAG_RANGE:
        m_Values.ranges[row->index] = ParseDataInt32(value);
        break;
    }
    return 1;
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
