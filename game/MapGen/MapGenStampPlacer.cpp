// The stamp settings of a generation and the sector-aligned stamp placer.

#include "game/MapGen/MapGenStampPlacer.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IndexSequence.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampPlacement.h"
#include "game/Map/MapType.h"
#include "game/MapGen/MapGenerator.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

namespace
{
constexpr const char* STAMP_PLACER_MASTER_QUEST_STAMP = "S_Master_Quest_Container_01";
// Stamps of these Frequencies go on the map at most once.
constexpr int32_t STAMP_PLACER_ONCE_FREQUENCY = 1;
constexpr int32_t STAMP_PLACER_UNIQUE_FREQUENCY = 5;
// A stamp of this Frequency may still come when every quota is spent.
constexpr int32_t STAMP_PLACER_FILLER_FREQUENCY = 4;
// Multiplied by 0 to 3 in GetStampRotations. ComputeStampFootprint transforms just two corners,
// which is enough only while rotations are multiples of this angle.
constexpr float STAMP_PLACER_QUARTER_TURN = 1.5707963705062866f;   // pi/2 as float32
} // namespace

// Without a frequency array the count becomes 0 whatever the caller passed, so the summing loop
// below never reads through the null pointer. The half offsets are integer halves: 32 tiles per
// sector give 16, 33 also give 16.
CStampPlacer::CStampPlacer(CMapGenerator& generator, const std::vector<CMapStampPlacement*>& placed,
                           const std::vector<float>& rotations, std::unique_ptr<CMapStampPlacement>* result,
                           int32_t sectorX, int32_t sectorY, int32_t* styleQuotas, int32_t* frequencyQuotas,
                           int32_t frequencyQuotaCount)
    : m_Generator(generator),
      m_Placed(placed),
      m_Result(result),
      m_SectorX(sectorX),
      m_SectorY(sectorY),
      m_TilesPerSectorX(generator.GetTilesPerSectorAcross()),
      m_TilesPerSectorY(generator.GetTilesPerSectorDown()),
      m_StyleQuotas(styleQuotas),
      m_FrequencyQuotas(frequencyQuotas),
      m_FrequencyQuotaCount(frequencyQuotas != nullptr ? std::max(frequencyQuotaCount, 0) : 0),
      m_HalfOffsetX(generator.GetTilesPerSectorAcross() / 2),
      m_HalfOffsetY(generator.GetTilesPerSectorDown() / 2)
{
    // An index order is shuffled instead of the list, because rotations is const and may be the
    // shared one from GetStampRotations. The shuffle uses up random draws even if no stamp is
    // tried afterwards.
    std::vector<int32_t> order;
    FillShuffledIndexSequence(order, int32_t(rotations.size()));
    m_Rotations.reserve(rotations.size());
    for (int32_t index : order) {
        m_Rotations.push_back(rotations[size_t(index)]);
    }
    // The total is taken once, here. Quotas of 0, 2, 3, 4, 1 and 1 give 11, and later changes to
    // the array reach the total only through SpendFrequencyTotal.
    for (int32_t i = 0; i < m_FrequencyQuotaCount; ++i) {
        m_FrequencyTotal += m_FrequencyQuotas[i];
    }
}

// PlaceStampInSector calls this once for each placement made under frequency quotas, so the total
// follows the array down. At 0 it opens the exception for filler stamps, so it has to stop there
// and not turn negative.
void CStampPlacer::SpendFrequencyTotal()
{
    if (m_FrequencyTotal != 0) {
        --m_FrequencyTotal;
    }
}

// The list is built on the first call and lives until the program ends, so a caller may keep the
// reference.
const std::vector<float>& GetStampRotations()
{
    static const std::vector<float> rotations = {0.0f, STAMP_PLACER_QUARTER_TURN, 2.0f * STAMP_PLACER_QUARTER_TURN,
                                                 3.0f * STAMP_PLACER_QUARTER_TURN};
    return rotations;
}

void ComputeStampFootprint(CMapStamp& stamp, float rotation, int32_t x, int32_t y, int32_t& minX, int32_t& minY,
                           int32_t& maxX, int32_t& maxY)
{
    // Two opposite corners span the whole rectangle under quarter turns, but a turn can swap which
    // one is lower, hence the min and max. Corners that come back as (3, -2) and (-3, 2) give
    // -3..3 by -2..2. Both ends are inclusive, so a width is maxX - minX + 1.
    const CGridPoint first = stamp.TransformPosition(0, 0, 1, rotation, 0, 0);
    const CGridPoint last =
        stamp.TransformPosition(0, 0, 1, rotation, stamp.GetTileWidth() - 1, stamp.GetTileHeight() - 1);
    minX = std::min(first.m_X, last.m_X) + x;
    maxX = std::max(first.m_X, last.m_X) + x;
    minY = std::min(first.m_Y, last.m_Y) + y;
    maxY = std::max(first.m_Y, last.m_Y) + y;
}

// Bounds are inclusive: P ending at tile 9 touches C starting at 9, but not C starting at 10. The
// order of the rectangles matters, as P's edges are tested against C's ranges; the callers here
// pass the existing placement as P and the candidate as C.
bool DoesStampRectTouch(int32_t pMinX, int32_t pMinY, int32_t pMaxX, int32_t pMaxY, int32_t cMinX, int32_t cMinY,
                        int32_t cMaxX, int32_t cMaxY)
{
    const auto within = [](int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; };
    const bool xTouches = within(pMinX, cMinX, cMaxX) || within(pMaxX, cMinX, cMaxX);
    const bool yTouches = within(pMinY, cMinY, cMaxY) || within(pMaxY, cMinY, cMaxY);
    return xTouches && yTouches;
}

void CMapGenerator::ApplyStampSettings(const CMapSettings* settings)
{
    // Each division rounds down by itself and only the width counts: 128 tiles give 4 + 8 = 12, 40
    // tiles give 1 + 2 = 3.
    m_StampQuantity = m_TilesAcross / 32 + m_TilesAcross / 16;
    // The generator's own map type wins; the one in the settings is only a fallback. If either the
    // settings or a map type is lacking, m_WildlandsCount keeps its earlier value.
    CMapType* mapType = m_MapType.Get();
    if (mapType == nullptr && settings != nullptr) {
        mapType = settings->GetMapType();
    }
    if (settings != nullptr && mapType != nullptr) {
        m_WildlandsCount = settings->AdjustWildlandsCount(mapType->GetNumWildlands());
    }
    SmartPtr<CMapStamp> container;
    container.Attach(FindMapStampByName(STAMP_PLACER_MASTER_QUEST_STAMP));
    if (container) {
        // Without settings the option counts as on, as a missing key does.
        const int32_t masterQuest =
            settings != nullptr ? settings->GetVictoryOption(CMapSettings::VICTORY_MASTER_QUEST) : 1;
        // The Frequency is written for both on and off, so a value left by an earlier generation
        // does not linger. With 0, PlaceStampInSector refuses the stamp whenever frequency quotas
        // are in use. The recount must follow, because the frequency quotas are worked out from
        // those tallies.
        container->SetFrequency(masterQuest != 0 ? STAMP_PLACER_UNIQUE_FREQUENCY : 0);
        CountMapStamps();
    } else {
        DebugMessage("WARNING: Couldn't find S_Master_Quest_Container_01 stamp to enable/disable for the master "
                     "quest victory");
    }
    DebugMessage("Stamp Quantity: %d", m_StampQuantity);
}

// Returns -1 for a null stamp or when no style qualifies, which PlaceStampInSector takes as a
// refusal. It only reads the quotas; the caller lowers the chosen one after the stamp is accepted.
int32_t CMapGenerator::ChooseStampStyle(const CStampPlacer& placer, const CMapStamp* stamp) const
{
    if (stamp == nullptr) {
        return -1;
    }
    const int32_t* quotas = placer.GetStyleQuotas();
    int32_t best = 0;
    int32_t chosen = -1;
    for (int32_t style = 0; style < CMapStamp::STYLE_COUNT; ++style) {
        if (!stamp->HasStyle(style)) {
            continue;
        }
        if (quotas != nullptr) {
            const int32_t quota = quotas[style];
            if (quota == 0) {
                continue;
            }
            // The style with the most quota left wins, which evens out spending. For quotas 3, 5
            // and 5 the first 5 replaces the 3, then a coin flip decides between the two 5s. The
            // random generator is drawn on only for a tie, so changing this order changes every
            // later draw.
            if (quota > best) {
                best = quota;
                chosen = style;
            } else if (quota == best && platform::CrtRand() % 2 == 0) {
                chosen = style;
            }
        } else {
            // Without quotas each style the stamp has draws 0 to 99 and the highest draw wins; on
            // equal draws the earlier style stays.
            const int32_t draw = platform::CrtRand() % 100;
            if (draw > best) {
                best = draw;
                chosen = style;
            }
        }
    }
    return chosen;
}

// Works in three stages: refuse by stamp and quota, look for a rotation that fits, then create the
// placement and spend quotas. Nothing is spent on a refusal. The new placement goes only to the
// result pointer, so the caller has to add it to the placed list before the next try can see it.
bool CMapGenerator::PlaceStampInSector(CStampPlacer& placer, CMapStamp* stamp)
{
    if (stamp == nullptr) {
        return false;
    }
    const int32_t frequency = stamp->GetFrequency();
    if ((frequency == STAMP_PLACER_ONCE_FREQUENCY || frequency == STAMP_PLACER_UNIQUE_FREQUENCY) &&
        stamp->GetPlacedCount() != 0) {
        return false;
    }
    const int32_t style = ChooseStampStyle(placer, stamp);
    if (style < 0) {
        return false;
    }
    int32_t* frequencyQuotas = placer.GetFrequencyQuotas();
    // Guards the array index below. With quotas in use, a Frequency outside the table is refused;
    // without them this limit does not apply.
    const bool frequencyInTable = frequency >= 0 && frequency < placer.GetFrequencyQuotaCount();
    if (frequencyQuotas != nullptr) {
        if (frequency == 0 || !frequencyInTable) {
            return false;
        }
        // A spent quota refuses the stamp, except that Frequency 4 gets through once the total is
        // 0 too. With quota 4 at 0 and a total of 3 it is still refused.
        if (frequencyQuotas[frequency] == 0 &&
            !(frequency == STAMP_PLACER_FILLER_FREQUENCY && placer.GetFrequencyTotal() == 0)) {
            return false;
        }
    }
    const int32_t perSectorX = placer.GetTilesPerSectorX();
    const int32_t perSectorY = placer.GetTilesPerSectorY();
    if (perSectorX <= 0 || perSectorY <= 0) {
        return false;
    }

    // Declared outside the loop because the log line and the placement use the values of the
    // rotation that was accepted. The first fit ends the search, so the shuffled order decides
    // among several fits.
    bool accepted = false;
    float rotation = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
    int32_t sectorsX = 0;
    int32_t sectorsY = 0;
    int32_t minX = 0;
    int32_t minY = 0;
    int32_t maxX = 0;
    int32_t maxY = 0;
    for (float candidate : placer.GetRotations()) {
        ComputeStampFootprint(*stamp, candidate, 0, 0, minX, minY, maxX, maxY);
        // Whole sectors, rounded down but at least one: with 32 tiles per sector, 70 tiles count
        // as 2 and 20 tiles as 1.
        sectorsX = std::max((maxX - minX + 1) / perSectorX, 1);
        sectorsY = std::max((maxY - minY + 1) / perSectorY, 1);
        // The centre lies half the sector span plus half a sector past the sector's first tile.
        // Sector 3 with 32 tiles and a span of 2 gives 96 + 32 + 16 = 144. The footprint was
        // computed around 0, so it is then shifted by this centre.
        x = perSectorX * placer.GetSectorX() + perSectorX * sectorsX / 2 + placer.GetHalfOffsetX();
        y = perSectorY * placer.GetSectorY() + perSectorY * sectorsY / 2 + placer.GetHalfOffsetY();
        minX += x;
        maxX += x;
        minY += y;
        maxY += y;
        const bool inside = minX >= m_BorderAcross && maxX <= m_TilesAcross - m_BorderAcross &&
                            minY >= m_BorderDown && maxY <= m_TilesDown - m_BorderDown;
        if (inside && !AreSectorsUsed(placer, minX, minY, sectorsX, sectorsY) &&
            !HasCopyNearby(placer, stamp, minX, minY, maxX, maxY) &&
            StampOverlapsPlaced(placer, minX, minY, maxX, maxY)) {
            accepted = true;
            rotation = candidate;
            break;
        }
    }
    if (!accepted) {
        return false;
    }
    EchoDebugMessage("Picked stamp %s at tile %ld,%ld, with rotation %f, with %lu x %lu sectors, frequency is %lu",
                     stamp->GetInternalName(), long(x), long(y), double(rotation), (unsigned long)(sectorsX),
                     (unsigned long)(sectorsY), (unsigned long)(uint32_t(frequency)));
    // Without a result pointer this is only a test, so it returns before any quota is touched.
    std::unique_ptr<CMapStampPlacement>* result = placer.GetResult();
    if (result == nullptr) {
        return true;
    }
    auto placement = std::make_unique<CMapStampPlacement>(stamp, x, y, 1, rotation, sectorsX, sectorsY);
    placement->SetRect(minX, minY, maxX, maxY);
    int32_t* styleQuotas = placer.GetStyleQuotas();
    if (styleQuotas != nullptr && styleQuotas[style] != 0) {
        --styleQuotas[style];
    }
    if (frequencyQuotas != nullptr && frequencyInTable) {
        // A filler stamp can arrive here with its quota at 0. Lowering it to -1 would make the ==
        // 0 check above treat it as quota left.
        if (frequencyQuotas[frequency] != 0) {
            --frequencyQuotas[frequency];
        }
        placer.SpendFrequencyTotal();
    }
    *result = std::move(placement);
    return true;
}

// x and y are tiles, while sectorsX and sectorsY count sectors: tile 112 with 32 per sector and a
// span of 2 checks sectors 3 and 4.
bool CMapGenerator::AreSectorsUsed(const CStampPlacer& placer, int32_t x, int32_t y, int32_t sectorsX,
                                   int32_t sectorsY) const
{
    if (placer.GetTilesPerSectorX() <= 0 || placer.GetTilesPerSectorY() <= 0) {
        return false;
    }
    const int32_t firstX = x / placer.GetTilesPerSectorX();
    const int32_t firstY = y / placer.GetTilesPerSectorY();
    for (int32_t i = 0; i < sectorsX; ++i) {
        for (int32_t j = 0; j < sectorsY; ++j) {
            if (GetSectorUse(firstX + i, firstY + j) != 0) {
                return true;
            }
        }
    }
    return false;
}

bool CMapGenerator::HasCopyNearby(const CStampPlacer& placer, const CMapStamp* stamp, int32_t x0, int32_t y0,
                                  int32_t x1, int32_t y1) const
{
    // A stamp with a placed count of 0 can have no copy, so the scan is skipped.
    if (stamp == nullptr || placer.GetPlaced().empty() || stamp->GetPlacedCount() == 0) {
        return false;
    }
    // Widens the candidate by half a sector on each side. With 32 tiles per sector, 112..143
    // becomes 96..159, so on that axis a copy ending at tile 96 is near and one ending at 95 is
    // not. Copies are matched by name hash, not by pointer.
    x0 -= placer.GetTilesPerSectorX() / 2;
    y0 -= placer.GetTilesPerSectorY() / 2;
    x1 += placer.GetTilesPerSectorX() / 2;
    y1 += placer.GetTilesPerSectorY() / 2;
    for (const CMapStampPlacement* placed : placer.GetPlaced()) {
        const CMapStamp* other = placed != nullptr ? placed->GetStamp() : nullptr;
        if (other == nullptr || other->GetNameHash() != stamp->GetNameHash()) {
            continue;
        }
        if (DoesStampRectTouch(placed->GetMinX(), placed->GetMinY(), placed->GetMaxX(), placed->GetMaxY(), x0, y0,
                               x1, y1)) {
            return true;
        }
    }
    return false;
}

bool CMapGenerator::StampOverlapsPlaced(const CStampPlacer& placer, int32_t x0, int32_t y0, int32_t x1,
                                        int32_t y1) const
{
    // The first stamp has nothing to touch, so an empty list passes. After that, true is what the
    // caller needs to accept a position, not a reason to refuse it.
    if (placer.GetPlaced().empty()) {
        return true;
    }
    for (const CMapStampPlacement* placed : placer.GetPlaced()) {
        if (placed != nullptr && DoesStampRectTouch(placed->GetMinX(), placed->GetMinY(), placed->GetMaxX(),
                                                    placed->GetMaxY(), x0, y0, x1, y1)) {
            return true;
        }
    }
    return false;
}
