#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CSaveArchive;

// One style of a map type ("MapStyle" inside "MapType"): the ranges from
// which the map generator rolls island sizes and counts, rivers, land
// decals, dungeons, shards, resources, clouds, mountains and forests, and
// the weights of the nine map stamp styles.
//
// Owned by its map type through a reference; reference counted without
// keep-alive, so a style the map settings still hold outlives its type.
//
// Threads: filled by one loading thread, read-only afterwards.
class CMapTypeStyleData : public CDataDefObject
{
public:
    // The map stamp styles whose names are weight elements, in index order.
    static constexpr int32_t STAMP_STYLE_COUNT = 9;
    // Null for an index outside 0..8.
    static const char* GetStampStyleName(int32_t index);

    CMapTypeStyleData();
    ~CMapTypeStyleData() override;

    // The definition base's fields, then the style's own (see the .cpp).
    // 1 when the whole form was read; on 0 the style is unchanged.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;

    CDataDefObject* FindChild(const char* tag, const char* name) override { return nullptr; }
    int AddChild(CDataDefObject* child) override { return 0; }
    // A name that is exactly a stamp style name sets that weight; the other
    // names are compared without regard to case. 0 for a name not taken.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override { return 1; }
    HRESULT WriteXML(const char* path, int flag) override { return E_FAIL; }

    // The range rolls: min when max equals min, min + CrtRand() % (max - min)
    // when max is above (max itself never comes), 0 when max is below.
    static int32_t RollRange(int32_t min, int32_t max);
    int32_t RollIslandSpawnSize() const;
    int32_t RollSmallSpawnSize() const;
    int32_t RollMediumSpawnSize() const;
    int32_t RollLargeSpawnSize() const;
    int32_t RollHugeSpawnSize() const;
    int32_t RollShardBaseQuantity() const;

    // 0.0 outside the list.
    float GetStampStyleWeight(int32_t index) const;
    // Sizes the list to the nine styles first when it is empty; an index
    // outside it is ignored. The total grows by the weight (setting one index
    // twice adds twice).
    void SetStampStyleWeight(int32_t index, float weight);
    float GetStampStyleWeightTotal() const { return m_Values.weightTotal; }

    void SetWaterPercentageRange(float min, float max);
    float GetWaterPercentageMin() const { return m_Values.waterPercentageMin; }
    float GetWaterPercentageMax() const { return m_Values.waterPercentageMax; }
    const std::string& GetDisplayName() const { return m_Values.displayName; }

    // The integer ranges, in the order of the stored form.
    enum ERange : int32_t
    {
        ISLAND_SPAWN_SIZE_MIN,
        ISLAND_SPAWN_SIZE_MAX,
        ISLAND_SPAWN_COUNT,
        SMALL_SPAWN_SIZE_MIN,
        SMALL_SPAWN_SIZE_MAX,
        SMALL_SPAWN_COUNT,
        MEDIUM_SPAWN_SIZE_MIN,
        MEDIUM_SPAWN_SIZE_MAX,
        MEDIUM_SPAWN_COUNT,
        LARGE_SPAWN_SIZE_MIN,
        LARGE_SPAWN_SIZE_MAX,
        LARGE_SPAWN_COUNT,
        HUGE_SPAWN_SIZE_MIN,
        HUGE_SPAWN_SIZE_MAX,
        HUGE_SPAWN_COUNT,
        LINKED_SEED_PERCENTAGE,
        NUM_RIVERS_MIN,
        NUM_RIVERS_MAX,
        NUM_LAND_DECALS_MIN,
        NUM_LAND_DECALS_MAX,
        DUNGEON_BASE_QUANTITY_MIN,
        DUNGEON_BASE_QUANTITY_MAX,
        SHARD_BASE_QUANTITY_MIN,
        SHARD_BASE_QUANTITY_MAX,
        RESOURCE_BASE_QUANTITY_MIN,
        RESOURCE_BASE_QUANTITY_MAX,
        CLOUD_COUNT_MIN,
        CLOUD_COUNT_MAX,
        NUM_MOUNTAINS_MIN,
        NUM_MOUNTAINS_MAX,
        NUM_FORESTS_MIN,
        NUM_FORESTS_MAX,
        RANGE_COUNT
    };
    int32_t GetRangeValue(ERange which) const { return m_Values.ranges[which]; }
    void SetRangeValue(ERange which, int32_t value) { m_Values.ranges[which] = value; }

private:
    struct SValues
    {
        int32_t ranges[RANGE_COUNT] = {};
        float waterPercentageMin = 0.0f;
        float waterPercentageMax = 0.0f;
        std::string displayName;
        std::vector<float> stampStyleWeights;   // empty, or one per stamp style
        float weightTotal = 0.0f;
    };

    SValues m_Values;
};
