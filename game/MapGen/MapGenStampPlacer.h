#pragma once

#include "game/Map/MapStamp.h"

#include <cstdint>
#include <memory>
#include <vector>

class CMapGenerator;
class CMapStampPlacement;
class CMapTypeStyleData;

// One placing try of the stamp land generation: the sector a stamp's
// footprint starts at, the placements made so far (a new stamp must touch
// one of them), the quotas the try spends, and the rotations in the order
// this try tests them (shuffled when the placer is made: one shuffle of the
// generation's draws).
//
// The quota arrays and the placed list are borrowed from the caller and
// outlive the placer; the quotas are lowered as stamps are placed.
//
// Threads: the game thread only.
class CStampPlacer
{
public:
    // styleQuotas: null or CMapStamp::STYLE_COUNT entries; frequencyQuotas:
    // null or frequencyQuotaCount entries. result may be null: the placer
    // then only tests (and logs) a stamp.
    CStampPlacer(CMapGenerator& generator, const std::vector<CMapStampPlacement*>& placed,
                 const std::vector<float>& rotations, std::unique_ptr<CMapStampPlacement>* result, int32_t sectorX,
                 int32_t sectorY, int32_t* styleQuotas, int32_t* frequencyQuotas, int32_t frequencyQuotaCount);
    CStampPlacer(const CStampPlacer&) = delete;
    CStampPlacer& operator=(const CStampPlacer&) = delete;

    CMapGenerator& GetGenerator() const { return m_Generator; }
    const std::vector<CMapStampPlacement*>& GetPlaced() const { return m_Placed; }
    const std::vector<float>& GetRotations() const { return m_Rotations; }
    std::unique_ptr<CMapStampPlacement>* GetResult() const { return m_Result; }
    int32_t GetSectorX() const { return m_SectorX; }
    int32_t GetSectorY() const { return m_SectorY; }
    int32_t GetTilesPerSectorX() const { return m_TilesPerSectorX; }
    int32_t GetTilesPerSectorY() const { return m_TilesPerSectorY; }
    int32_t GetHalfOffsetX() const { return m_HalfOffsetX; }
    int32_t GetHalfOffsetY() const { return m_HalfOffsetY; }

    int32_t* GetStyleQuotas() const { return m_StyleQuotas; }
    int32_t* GetFrequencyQuotas() const { return m_FrequencyQuotas; }
    int32_t GetFrequencyQuotaCount() const { return m_FrequencyQuotaCount; }
    int32_t GetFrequencyTotal() const { return m_FrequencyTotal; }
    // Lowers the total by one when it is not 0.
    void SpendFrequencyTotal();

private:
    CMapGenerator& m_Generator;
    const std::vector<CMapStampPlacement*>& m_Placed;
    std::vector<float> m_Rotations;
    std::unique_ptr<CMapStampPlacement>* m_Result;
    int32_t m_SectorX;
    int32_t m_SectorY;
    int32_t m_TilesPerSectorX;
    int32_t m_TilesPerSectorY;
    int32_t* m_StyleQuotas;
    int32_t* m_FrequencyQuotas;
    int32_t m_FrequencyQuotaCount;
    int32_t m_FrequencyTotal = 0;
    int32_t m_HalfOffsetX;
    int32_t m_HalfOffsetY;
};

// The four quarter turns a stamp may be placed at, in radians (k * pi/2 as
// float32, k = 0 .. 3).
const std::vector<float>& GetStampRotations();

// The footprint of a stamp placed centred on (x, y) at the rotation: the
// rotated corners ordered into first and last tile on each axis.
void ComputeStampFootprint(CMapStamp& stamp, float rotation, int32_t x, int32_t y, int32_t& minX, int32_t& minY,
                           int32_t& maxX, int32_t& maxY);

// Whether placement rectangle P touches candidate rectangle C: one of P's x
// edges lies within C's x range and one of P's y edges within its y range.
bool DoesStampRectTouch(int32_t pMinX, int32_t pMinY, int32_t pMaxX, int32_t pMaxY, int32_t cMinX, int32_t cMinY,
                        int32_t cMaxX, int32_t cMaxY);

// The Frequency quotas of a stamp fill of sectorCount sectors from the
// stamp tallies (CountMapStamps): quota 5 every Frequency-5 stamp; quota f
// (1 .. 4) f tenths of the sectors plus what lower classes carried up,
// capped by the stamps of that Frequency, a shortfall s carrying
// (g + 1) * s / 10 into each higher class g; quota 4 makes up the rest.
void ComputeStampFrequencyQuotas(int32_t sectorCount, int32_t (&quotas)[CMapStamp::FREQUENCY_COUNT]);
// The style quotas: each style's share of the sectors by the style's
// weights (none without a style); the shortfall of stamps of a style and
// the remainder of the sectors go to "Generic".
void ComputeStampStyleQuotas(int32_t sectorCount, const CMapTypeStyleData* style,
                             int32_t (&quotas)[CMapStamp::STYLE_COUNT]);
