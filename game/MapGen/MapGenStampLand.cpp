// Land from map stamps: the quotas, the size passes and putting a placement
// on the map.

#include "game/MapGen/MapGenerator.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/IndexSequence.h"
#include "game/Map/MapStamp.h"
#include "game/Map/MapStampList.h"
#include "game/Map/MapStampPicks.h"
#include "game/Map/MapStampPlacement.h"
#include "game/Map/MapType.h"
#include "game/Map/MapTypeStyleData.h"
#include "game/MapGen/MapGenStampPlacer.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
using StampLandList = std::vector<SmartPtr<CMapStamp>>;

constexpr int32_t STAMP_LAND_UNIQUE_FREQUENCY = 5;
constexpr int32_t STAMP_LAND_ANY_FREQUENCY = 6;
// Pass numbers: Tiny 1 .. Large 4, run from Large down.
constexpr int32_t STAMP_LAND_PASS_TINY = 1;
constexpr int32_t STAMP_LAND_PASS_SMALL = 2;
constexpr int32_t STAMP_LAND_PASS_MEDIUM = 3;
constexpr int32_t STAMP_LAND_PASS_LARGE = 4;

// Depends on the usage constants for the four sizes following each other in pass order: pass 1
// gives the bit of USAGE_TINY, pass 4 the bit three places higher.
uint32_t StampLandUsageMask(int32_t pass)
{
    return 1u << uint32_t(CMapStamp::USAGE_TINY + pass - STAMP_LAND_PASS_TINY);
}

// The project's shuffle over the generation's draws.
void ShuffleStampLandList(StampLandList& stamps)
{
    // Shuffles indices and then copies the entries in that order, so the order rests on the index
    // sequence alone: 2, 0, 1 puts the third stamp first.
    std::vector<int32_t> order;
    FillShuffledIndexSequence(order, int32_t(stamps.size()));
    StampLandList shuffled;
    shuffled.reserve(stamps.size());
    for (int32_t index : order) {
        shuffled.push_back(stamps[size_t(index)]);
    }
    stamps.swap(shuffled);
}

// Matches by pointer and takes out one entry. A stamp that is not listed leaves the list as it
// was.
void RemoveStampLandEntry(StampLandList& stamps, const CMapStamp* stamp)
{
    const auto found =
        std::find_if(stamps.begin(), stamps.end(), [stamp](const SmartPtr<CMapStamp>& s) { return s.Get() == stamp; });
    if (found != stamps.end()) {
        stamps.erase(found);
    }
}
} // namespace

// Splits the sectors over the frequency classes: 1 to 4 ask for that many tenths, so 100 sectors
// give 10, 20, 30 and 40, and the unique class asks for all its stamps. A class without enough
// stamps hands shares of the shortfall to higher classes. The classes must run upwards, because a
// carried share has to arrive before its class is worked out.
void ComputeStampFrequencyQuotas(int32_t sectorCount, int32_t (&quotas)[CMapStamp::FREQUENCY_COUNT])
{
    std::fill(std::begin(quotas), std::end(quotas), 0);
    int32_t carried[CMapStamp::FREQUENCY_COUNT] = {};
    quotas[STAMP_LAND_UNIQUE_FREQUENCY] = GetStampCountByFrequency(STAMP_LAND_UNIQUE_FREQUENCY);
    int32_t total = quotas[STAMP_LAND_UNIQUE_FREQUENCY];
    for (int32_t f = 1; f < STAMP_LAND_UNIQUE_FREQUENCY; ++f) {
        const int32_t wanted = f * sectorCount / 10 + carried[f];
        const int32_t available = GetStampCountByFrequency(f);
        if (available >= wanted) {
            quotas[f] = wanted;
            total += wanted;
            continue;
        }
        quotas[f] = available;
        total += available;
        const int32_t shortfall = wanted - available;
        for (int32_t g = f + 1; g < CMapStamp::FREQUENCY_COUNT; ++g) {
            // If class 1 wants 10 and has 4 stamps, the shortfall of 6 gives 3 * 6 / 10 = 1 to
            // class 2, 2 to class 3, 3 to class 4 and 3 to the unique class.
            const int32_t share = (g + 1) * shortfall / 10;
            if (g == STAMP_LAND_UNIQUE_FREQUENCY) {
                quotas[g] += share;
            } else {
                carried[g] += share;
            }
        }
    }
    // Makes up for the rounding: 15 sectors give 1, 3, 4 and 6, so with enough stamps and no
    // unique ones the missing sector raises class 4 to 7.
    if (total < sectorCount) {
        quotas[4] += sectorCount - total;
    }
}

void ComputeStampStyleQuotas(int32_t sectorCount, const CMapTypeStyleData* style,
                             int32_t (&quotas)[CMapStamp::STYLE_COUNT])
{
    std::fill(std::begin(quotas), std::end(quotas), 0);
    const float weightTotal = style != nullptr ? style->GetStampStyleWeightTotal() : 0.0f;
    // A style without weights spreads nothing: every sector goes to
    // "Generic" below (a total of 0 must never divide).
    if (weightTotal > 0.0f) {
        for (int32_t k = 0; k < CMapStamp::STYLE_COUNT; ++k) {
            // Rounded down for each style: weights 1 and 3 over 10 sectors give 2 and 7, and the
            // sector left over goes to style 0 at the end.
            quotas[k] = int32_t(style->GetStampStyleWeight(k) * float(sectorCount) / weightTotal);
        }
    }
    int32_t sum = 0;
    for (int32_t k = 0; k < CMapStamp::STYLE_COUNT; ++k) {
        // "Generic" (0) takes the shortfalls; its own does not count.
        const int32_t available = GetStampCountByStyle(k);
        if (k != 0 && available < quotas[k]) {
            quotas[0] += quotas[k] - available;
        }
    }
    for (int32_t k = 0; k < CMapStamp::STYLE_COUNT; ++k) {
        sum += quotas[k];
    }
    if (sum < sectorCount) {
        quotas[0] += sectorCount - sum;
    }
}

// Puts one stamp on the map and counts the sectors it covers, both in the caller's list and on the
// generator's inner sectors. Returns 0 with nothing counted when the stamp could not be placed.
// The placement needs its rectangle before the call; its list of covered sectors is filled here.
int32_t CMapGenerator::ApplyStampPlacement(CMapStampPlacement* placement, std::vector<SMapGenSector>& coveredSectors)
{
    if (placement == nullptr || placement->GetStamp() == nullptr || m_Map.Get() == nullptr) {
        return 0;
    }
    // The stamp goes on the world's grid that this generation fills: a
    // placement on any other grid would leave this map without the land its
    // sectors are counted for.
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    int32_t tactical = 0;
    // The map is told apart by pointer: it must be the very object the world holds as its main or
    // its tactical map.
    if (world->MapData == m_Map.Get()) {
        tactical = 0;
    } else if (world->TacticalMapData == m_Map.Get()) {
        tactical = 1;
    } else {
        DebugMessage("WARNING: CMapGenerator::ApplyStampPlacement: the world does not hold the map being "
                     "generated; stamp %s not placed",
                     placement->GetStamp()->GetInternalName());
        return 0;
    }
    if (placement->GetStamp()->Place(world, m_SectorMapper, *placement, nullptr, tactical) == 0) {
        return 0;
    }
    // The stamp is already on the map at this point, so the result is 1 although no sector can be
    // worked out.
    if (m_TilesPerSectorAcross <= 0 || m_TilesPerSectorDown <= 0) {
        return 1;
    }
    // With 8 tiles to a sector, a stamp starting at tile 34 begins in sector 4, and at three
    // sectors wide it covers 4, 5 and 6.
    const int32_t firstX = placement->GetMinX() / m_TilesPerSectorAcross;
    const int32_t firstY = placement->GetMinY() / m_TilesPerSectorDown;
    for (int32_t i = 0; i < placement->GetSectorsWide(); ++i) {
        for (int32_t j = 0; j < placement->GetSectorsHigh(); ++j) {
            const int32_t sectorX = firstX + i;
            const int32_t sectorY = firstY + j;
            placement->AddCoveredSector(sectorX, sectorY);
            const auto found = std::find_if(coveredSectors.begin(), coveredSectors.end(),
                                            [sectorX, sectorY](const SMapGenSector& s) {
                                                return s.m_SectorX == sectorX && s.m_SectorY == sectorY;
                                            });
            // A sector covered again raises its count and adds no entry, so the size of the list
            // is the number of different sectors with land. The passes compare that size with
            // their land goal.
            if (found != coveredSectors.end()) {
                ++found->m_Count;
            } else {
                coveredSectors.push_back(SMapGenSector{sectorX, sectorY, 1});
            }
            CountSectorUseBySector(sectorX, sectorY);
        }
    }
    return 1;
}

// Fills the map with stamps in four passes, from large to tiny. Each pass walks the unused inner
// sectors in random order and tries to place one stamp at each, until it meets its target or
// enough sectors have land. The sector lists and quotas must be set up beforehand. The order of
// shuffles and draws decides the result, so an added or moved draw changes the map for a given
// seed.
void CMapGenerator::GenerateStampLand(const std::vector<CTerrainType*>& landTypes)
{
    (void)landTypes;
    ResetMapStampPlacementCounts();
    CMapType* mapType = m_MapType.Get();
    StampLandList wildlands;
    // Without a map type there are no wildlands and the size targets start at 0.
    if (mapType != nullptr) {
        CollectMapStampsByKind(wildlands, CMapStamp::KIND_WILDLANDS);
        ShuffleStampLandList(wildlands);
    }

    // The length of the list, which can differ from m_InnerSectorCount; the quotas use this one,
    // the land goal the other.
    const int32_t sectorCount = int32_t(m_InnerSectors.size());
    int32_t frequencyQuotas[CMapStamp::FREQUENCY_COUNT];
    ComputeStampFrequencyQuotas(sectorCount, frequencyQuotas);
    StampLandList unique;
    CollectMapStamps(unique, 0, STAMP_LAND_UNIQUE_FREQUENCY, false, false);
    int32_t styleQuotas[CMapStamp::STYLE_COUNT];
    ComputeStampStyleQuotas(sectorCount, m_MapStyle.Get(), styleQuotas);

    // Pass targets by pass number (Tiny 1 .. Large 4).
    int32_t targets[STAMP_LAND_PASS_LARGE + 1] = {};
    int32_t wildlandsTarget = 0;
    if (mapType != nullptr) {
        targets[STAMP_LAND_PASS_TINY] = mapType->GetTinySeedSpawns();
        targets[STAMP_LAND_PASS_SMALL] = mapType->GetSmallSeedSpawns();
        targets[STAMP_LAND_PASS_MEDIUM] = mapType->GetMediumSeedSpawns();
        targets[STAMP_LAND_PASS_LARGE] = mapType->GetLargeSeedSpawns();
        // -1 stands for no override; any other value, 0 included, replaces the map type's number.
        wildlandsTarget = m_WildlandsCount != -1 ? m_WildlandsCount : mapType->GetNumWildlands();
    }
    // The average distance between wildlands, counted in covered sectors: 120 inner sectors and 4
    // wildlands give 30. A target of 0 must not divide.
    int32_t wildlandsSpacing = wildlandsTarget > 0 ? m_InnerSectorCount / wildlandsTarget : 0;
    int32_t wildlandsPlaced = 0;
    int32_t wildlandsThreshold = 0;
    // Land stops here, which leaves the water quota uncovered: 324 inner sectors less 97 of water
    // make a goal of 227.
    const int32_t landSectorGoal = m_InnerSectorCount - m_WaterSectorCount;

    std::vector<SMapGenSector> covered;
    // Keeps the placements alive until the land is linked; the list below and the stamp placer
    // work with plain pointers to them.
    std::vector<std::unique_ptr<CMapStampPlacement>> owned;
    std::vector<CMapStampPlacement*> placements;
    // Declared outside the pass loop, so stamps used in a larger pass can be used again in a
    // smaller one.
    StampLandList reuse;
    const std::vector<float>& rotations = GetStampRotations();
    int32_t previousPlaced = 0;

    for (int32_t pass = STAMP_LAND_PASS_LARGE; pass >= STAMP_LAND_PASS_TINY; --pass) {
        if (int32_t(covered.size()) >= landSectorGoal) {
            break;
        }
        if (pass == STAMP_LAND_PASS_MEDIUM || pass == STAMP_LAND_PASS_SMALL) {
            const int32_t previous = pass + 1;
            if (previousPlaced < targets[previous]) {
                targets[pass - 1] += targets[previous] - previousPlaced;
                targets[pass] = previousPlaced;
            }
        }
        // The last pass may try to fill what is still open: with 100 sectors and 80 covered its
        // target is at least 20. The land goal can still end it sooner.
        if (pass == STAMP_LAND_PASS_TINY && int32_t(covered.size()) < sectorCount) {
            targets[pass] = std::max(targets[pass], sectorCount - int32_t(covered.size()));
        }
        // Reset before the early exits below, so a pass that is skipped counts as having placed
        // nothing.
        previousPlaced = 0;
        if (targets[pass] == 0) {
            continue;
        }
        StampLandList candidates;
        if (CollectMapStamps(candidates, StampLandUsageMask(pass), STAMP_LAND_ANY_FREQUENCY, false, false) == 0) {
            DebugMessage("Need more stamps of size %lu", (unsigned long)(pass));
            continue;
        }
        ShuffleStampLandList(candidates);

        std::vector<int32_t> freeSectors;
        // The smaller of the two counts keeps the index inside the list when the quota count is
        // the larger one.
        const int32_t listed = std::min(m_InnerSectorCount, sectorCount);
        for (int32_t i = 0; i < listed; ++i) {
            if (m_InnerSectors[size_t(i)].m_Count == 0) {
                freeSectors.push_back(i);
            }
        }
        std::vector<int32_t> order;
        // Shuffles positions in freeSectors, not sector indices, so a sector is found through two
        // lookups.
        FillShuffledIndexSequence(order, int32_t(freeSectors.size()));

        int32_t passPlaced = 0;
        for (size_t n = 0; n < order.size(); ++n) {
            if (passPlaced >= targets[pass] || int32_t(covered.size()) >= landSectorGoal) {
                break;
            }
            const SMapGenSector sector = m_InnerSectors[size_t(freeSectors[size_t(order[n])])];
            // Checked again, since a stamp placed earlier in this pass may have reached over this
            // sector after the free list was made.
            if (sector.m_Count != 0) {
                continue;
            }
            std::unique_ptr<CMapStampPlacement> placement;
            // Tries the list in order, taking the first stamp placed.
            const auto tryList = [&](StampLandList& list, bool withQuotas) -> bool {
                // A new placer for each list tried. Unique stamps and wildlands are tried without
                // quotas; candidates and reused stamps are held to both the style and the
                // frequency quotas.
                CStampPlacer placer(*this, placements, rotations, &placement, sector.m_SectorX, sector.m_SectorY,
                                    withQuotas ? styleQuotas : nullptr, withQuotas ? frequencyQuotas : nullptr,
                                    withQuotas ? CMapStamp::FREQUENCY_COUNT : 0);
                for (const SmartPtr<CMapStamp>& stamp : list) {
                    if (PlaceStampInSector(placer, stamp.Get())) {
                        return true;
                    }
                }
                return false;
            };
            enum class ESource { NONE, UNIQUE, WILDLANDS, CANDIDATES, REUSE };
            ESource source = ESource::NONE;
            // The order is the priority: unique stamps get the first try at each sector, then
            // wildlands when one is due, then fresh stamps of this size, and used ones last. The
            // first wildlands stamp may come at once, while later ones wait until the covered
            // count reaches the threshold.
            if (tryList(unique, false)) {
                source = ESource::UNIQUE;
            } else if (wildlandsPlaced < wildlandsTarget &&
                       (wildlandsPlaced == 0 || int32_t(covered.size()) >= wildlandsThreshold) &&
                       tryList(wildlands, false)) {
                source = ESource::WILDLANDS;
            } else if (tryList(candidates, true)) {
                source = ESource::CANDIDATES;
            } else if (!reuse.empty() && tryList(reuse, true)) {
                source = ESource::REUSE;
            }
            if (source == ESource::NONE || !placement) {
                continue;
            }
            // When the map refuses the stamp, it stays on its list and may be tried again at a
            // later sector; this sector is given up for the pass.
            if (ApplyStampPlacement(placement.get(), covered) == 0) {
                continue;
            }
            CMapStamp* stamp = placement->GetStamp();
            // Read after the placement was applied, which is what fills its list of covered
            // sectors. The stamp pointer is also fetched before the move below empties the local
            // owner.
            const int32_t stampSectors = int32_t(placement->GetCoveredSectors().size());
            placements.push_back(placement.get());
            owned.push_back(std::move(placement));
            // Goes by the stamp's own frequency and kind, not by the list it came from. Unique and
            // wildlands stamps leave their list and do not count towards the pass target.
            if (stamp->GetFrequency() == STAMP_LAND_UNIQUE_FREQUENCY) {
                RemoveStampLandEntry(unique, stamp);
            } else if (stamp->GetKind() == CMapStamp::KIND_WILDLANDS) {
                RemoveStampLandEntry(wildlands, stamp);
                ++wildlandsPlaced;
                if (wildlandsPlaced < wildlandsTarget) {
                    // The sectors just covered come off the spacing: 30 less a stamp of 6 leaves
                    // 24. The reduced value stays for the following wildlands.
                    if (stampSectors < wildlandsSpacing) {
                        wildlandsSpacing -= stampSectors;
                    }
                    // The spacing is 0 when there are more wildlands than inner sectors, and a
                    // modulus of 0 must not be taken.
                    if (wildlandsSpacing == 0) {
                        wildlandsSpacing = 1;
                    }
                    // A spacing of 24 draws 0 to 23, and 0 is turned into 24, so the next
                    // wildlands stamp waits for 1 to 24 more covered sectors.
                    int32_t step = platform::CrtRand() % wildlandsSpacing;
                    if (step == 0) {
                        step = wildlandsSpacing;
                    }
                    wildlandsThreshold = int32_t(covered.size()) + step;
                    // A threshold at or past the land goal would not be reached before the passes
                    // stop, so it is pulled back to two sectors short of it.
                    if (wildlandsThreshold >= landSectorGoal) {
                        wildlandsThreshold = landSectorGoal - 2;
                    }
                }
            } else {
                ++passPlaced;
                if (source == ESource::CANDIDATES) {
                    // Holds the stamp while its list entry is erased, until the reuse list has its
                    // own entry.
                    SmartPtr<CMapStamp> held(stamp);
                    RemoveStampLandEntry(candidates, stamp);
                    reuse.push_back(held);
                    // The used stamps are mixed when the fresh ones run out, so that they do not
                    // come back in the order they were first placed.
                    if (candidates.empty()) {
                        ShuffleStampLandList(reuse);
                    }
                }
            }
        }
        // Handed to the next pass, which compares it with this pass's target.
        previousPlaced = passPlaced;
    }

    // Linking comes after all passes, while the owning list above still keeps the placements
    // alive.
    if (!placements.empty()) {
        LinkStampLand(covered, placements);
    }
}
