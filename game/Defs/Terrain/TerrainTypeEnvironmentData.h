#pragma once

#include "game/Defs/Terrain/TerrainSubTypeData.h"

#include <cstdint>

// A terrain type's look and offer in one environment (XML element
// "TerrainTypeEnvData", a child of "TerrainType"): the sub-type data plus the
// environment code (0 barren, 1 dead, 2 grassland) and whether its tiles
// grant resource yields. Owned by its terrain type (one reference).
//
// Threads: filled by one loading thread, then read only.
class CTerrainTypeEnvironmentData : public CTerrainSubTypeData
{
public:
    static constexpr const char* TAG = "TerrainTypeEnvData";
    static constexpr int32_t TYPE_ID = 19;

    CTerrainTypeEnvironmentData() = default;
    ~CTerrainTypeEnvironmentData() override = default;

    // The sub-type's form, then environment and grants-tile-yields (int32).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // The sub-type's tags first, then "Environment" and "GrantsTileYields".
    int SetField(const char* name, const char* value) override;

    int32_t GetEnvironment() const { return m_Environment; }
    int32_t GrantsTileYields() const { return m_GrantsTileYields; }

private:
    int32_t m_Environment = -1;
    int32_t m_GrantsTileYields = 0;
};
