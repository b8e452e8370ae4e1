#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Plain records kept by the map grid (CMapData) beside its tiles.

// One vertex of the terrain's vertex grid, which is finer than the tile grid:
// (VX - 1) * width + 1 by (VY - 1) * height + 1 vertices, neighbouring tiles
// sharing their edge vertices. Heights are in map units.
struct SMapVertex
{
    float m_BaseHeight = 0.0f;      // from the vertex-height calculation
    float m_FinalHeight = 0.0f;     // the smoothed height that is drawn
    float m_Normal[3] = {0.0f, 0.0f, 0.0f};
    std::vector<uint8_t> m_Blend;   // (layer index, weight) byte pairs
    uint8_t m_BlendCount = 0;       // pairs in m_Blend, at most 30
    uint8_t m_Changed = 0;          // final height rewritten, not yet taken by the normal and the graphics
    uint8_t m_Shade = 0;
    int32_t m_Locked = 0;           // base height pinned by the vertex-height calculation
};

// The fade timer of one terrain section; times in seconds.
struct SSectionTimer
{
    float m_Time = 0.0f;
    float m_Delay = 0.0f;
    float m_Duration = 0.0f;
    float m_Elapsed = 0.0f;
    int32_t m_Running = 0;
    int32_t m_Active = 0;
};

// A start location of a player, or a free one (player -1).
struct SStartLocation
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Player = -1;
    uint8_t m_Taken = 0;
    uint8_t m_Generated = 0;   // picked by the random map generator itself
};

// Which texture layer each terrain type shows; layer 255 is none.
struct STerrainLayerRecord
{
    std::vector<uint8_t> m_LayerByTerrain;   // by terrain type index
    std::vector<float> m_WeightByTerrain;    // by terrain type index
    uint8_t m_HighLayer = 0;                 // the layer above the environment's height threshold
};

// A ground decal placed by the map generator.
struct SMapDecal
{
    std::string m_FirstName;
    std::string m_SecondName;
    int32_t m_Values[3] = {0, 0, 0};
    float m_Floats[2] = {0.0f, 0.0f};
};

// An effect on a mountain peak placed by the map generator.
struct SMapPeakEffect
{
    std::string m_Name;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};   // x, height, z in world units
    int32_t m_Values[4] = {0, 0, 0, 0};
    float m_Colour[3] = {0.0f, 0.0f, 0.0f};
    int32_t m_LastValue = 0;
};
