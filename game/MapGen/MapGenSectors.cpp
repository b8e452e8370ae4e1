/*
 * Divides the map into sectors that may take land and sectors that may not, and sets how many are
 * to stay water. The quotas come first: they fix the water share, the inner sector count and the
 * two sector lists. A later rebuild can narrow the lists to a given set of sectors, and use counts
 * then gather on the inner entries as stamps are placed. Sector counts come from the sector mapper
 * when there is one, otherwise from the tile sizes.
 */
#include "game/MapGen/MapGenerator.h"

#include "engine/Core/FloatCompare.h"
#include "engine/SectorMapper.h"
#include "game/Map/MapTypeStyleData.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace
{
// Tiles of border to whole sectors, a partly covered sector counting whole.
int32_t MapGenBorderSectors(int32_t borderTiles, int32_t tilesPerSector)
{
    if (borderTiles <= 0 || tilesPerSector <= 0) {
        return 0;
    }
    // 10 tiles of border with 4 tiles to a sector give 2 whole sectors and a partly covered one,
    // so 3.
    return borderTiles / tilesPerSector + (borderTiles % tilesPerSector != 0 ? 1 : 0);
}
} // namespace

// Draws in thousandths and never returns the maximum itself: for 20 to 30 there are 10000 steps,
// the draw is 0 to 9999 and the result lies between 20.000 and 29.999. Bounds given in the wrong
// order are swapped. Equal bounds return without using up a random draw.
float CMapGenerator::DrawWaterPercentage(float min, float max)
{
    if (max < min) {
        std::swap(min, max);
    }
    if (FloatsNearlyEqual(min, max) != 0) {
        return min;
    }
    // Steps of 0.001: a range narrower than one step has only its minimum,
    // and a modulus of 0 must never be taken.
    const double steps = std::trunc((double(max) - double(min)) * 1000.0);
    if (steps < 1.0 || steps > double(INT32_MAX)) {
        return min;
    }
    const int32_t draw = platform::CrtRand() % int32_t(steps);
    return float((double(draw) + double(min) * 1000.0) / 1000.0);
}

void CMapGenerator::InitSectorQuotas(float percentage)
{
    // The special value asks for a draw from the style's range. Without a style it stays as it is
    // and becomes 0 below.
    if (percentage == DRAW_WATER_PERCENTAGE && m_MapStyle.Get() != nullptr) {
        percentage = DrawWaterPercentage(m_MapStyle->GetWaterPercentageMin(), m_MapStyle->GetWaterPercentageMax());
    }
    m_OuterSectors.clear();
    // Written as a negated comparison so that a NaN also ends up as 0.
    if (!(percentage > 0.0f) || percentage == DRAW_WATER_PERCENTAGE) {
        percentage = 0.0f;
    }
    m_WaterPercentage = percentage;

    const int32_t sectorsAcross = GetSectorsAcross();
    const int32_t sectorsDown = GetSectorsDown();
    const int32_t borderSectorsX = MapGenBorderSectors(m_BorderAcross, m_TilesPerSectorAcross);
    const int32_t borderSectorsY = MapGenBorderSectors(m_BorderDown, m_TilesPerSectorDown);
    // Without a border the count leaves out one row and one column although
    // the list below holds every sector; the stamp quotas are tuned to that.
    int64_t across = sectorsAcross - 1;
    int64_t down = sectorsDown - 1;
    // The border is taken off both sides: 20 sectors across with a border of one sector leave 18.
    if (m_BorderAcross != 0 || m_BorderDown != 0) {
        across = int64_t(sectorsAcross) - 2 * int64_t(borderSectorsX);
        down = int64_t(sectorsDown) - 2 * int64_t(borderSectorsY);
    }
    // A border of half the map or more leaves no inner sector, never a
    // negative count (two negative sides would even multiply to a positive one).
    across = std::max<int64_t>(across, 0);
    down = std::max<int64_t>(down, 0);
    m_InnerSectorCount = int32_t(std::min<int64_t>(across * down, INT32_MAX));
    // Rounded down: 324 inner sectors at 30 percent give 97.2, so 97 water sectors. The clamp
    // keeps a percentage above 100 from overflowing the integer.
    const double water = std::trunc(double(m_InnerSectorCount) * double(percentage) / 100.0);
    m_WaterSectorCount = int32_t(std::clamp(water, 0.0, double(INT32_MAX)));

    m_InnerSectors.clear();
    m_OuterSectors.clear();
    // Column by column. Stamp placement draws indices into the inner list, so another loop order
    // would give another map for the same draws.
    for (int32_t sectorX = 0; sectorX < sectorsAcross; ++sectorX) {
        for (int32_t sectorY = 0; sectorY < sectorsDown; ++sectorY) {
            const SMapGenSector sector{sectorX, sectorY, 0};
            (IsInnerSector(sectorX, sectorY) ? m_InnerSectors : m_OuterSectors).push_back(sector);
        }
    }
}

// Needs the quotas to be set already: it reads the inner sector count and adds to the water count
// rather than setting it, so each further call with a short list adds again.
void CMapGenerator::RebuildSectorLists(const std::vector<SMapGenSector>& sectors)
{
    m_InnerSectors.clear();
    m_OuterSectors.clear();
    // Inner sectors the list does not name take no land, so they count as
    // water on top of the quota.
    if (int64_t(m_InnerSectorCount) > int64_t(sectors.size())) {
        // With 100 inner sectors and 70 named, 30 more count as water.
        m_WaterSectorCount += m_InnerSectorCount - int32_t(sectors.size());
    }
    const int32_t sectorsAcross = GetSectorsAcross();
    const int32_t sectorsDown = GetSectorsDown();
    for (int32_t sectorX = 0; sectorX < sectorsAcross; ++sectorX) {
        for (int32_t sectorY = 0; sectorY < sectorsDown; ++sectorY) {
            if (!IsInnerSector(sectorX, sectorY)) {
                m_OuterSectors.push_back(SMapGenSector{sectorX, sectorY, 0});
                continue;
            }
            const auto named = std::find_if(sectors.begin(), sectors.end(), [&](const SMapGenSector& sector) {
                return sector.m_SectorX == sectorX && sector.m_SectorY == sectorY;
            });
            SMapGenSector inner{sectorX, sectorY, 0};
            if (named != sectors.end()) {
                inner.m_Count = named->m_Count;
            } else {
                // A sector inside the border that is not named goes on both lists: on the outer
                // one to keep land away, and on the inner one with count 0.
                m_OuterSectors.push_back(SMapGenSector{sectorX, sectorY, 0});
            }
            m_InnerSectors.push_back(inner);
        }
    }
}

void CMapGenerator::CountSectorUseBySector(int32_t sectorX, int32_t sectorY)
{
    // A stamp may reach over sectors that are not on the inner list; those are passed over here.
    if (SMapGenSector* sector = FindInnerSector(sectorX, sectorY)) {
        ++sector->m_Count;
    }
}

// 0 means either an unused inner sector or one that is not on the inner list; the result does not
// tell them apart.
int32_t CMapGenerator::GetSectorUse(int32_t sectorX, int32_t sectorY) const
{
    const SMapGenSector* sector = FindInnerSector(sectorX, sectorY);
    return sector != nullptr ? sector->m_Count : 0;
}

bool CMapGenerator::IsInnerSector(int32_t sectorX, int32_t sectorY) const
{
    // The products are taken in 64 bits, so large sector indices cannot overflow before they are
    // compared with the border.
    const int64_t left = int64_t(sectorX) * m_TilesPerSectorAcross;
    const int64_t right = left + m_TilesPerSectorAcross - 1;
    const int64_t top = int64_t(sectorY) * m_TilesPerSectorDown;
    const int64_t bottom = top + m_TilesPerSectorDown - 1;
    const int64_t limitRight = int64_t(m_TilesAcross) - m_BorderAcross;
    const int64_t limitBottom = int64_t(m_TilesDown) - m_BorderDown;
    return left >= m_BorderAcross && right <= limitRight && top >= m_BorderDown && bottom <= limitBottom;
}

int32_t CMapGenerator::GetSectorsAcross() const
{
    if (m_SectorMapper != nullptr) {
        return m_SectorMapper->GetSectorsAcross();
    }
    // A partial sector at the far side is dropped: 50 tiles at 8 to a sector make 6 sectors. A
    // size of 0 gives none instead of dividing by it.
    return m_TilesPerSectorAcross > 0 ? m_TilesAcross / m_TilesPerSectorAcross : 0;
}

int32_t CMapGenerator::GetSectorsDown() const
{
    if (m_SectorMapper != nullptr) {
        return m_SectorMapper->GetSectorsDown();
    }
    return m_TilesPerSectorDown > 0 ? m_TilesDown / m_TilesPerSectorDown : 0;
}

SMapGenSector* CMapGenerator::FindInnerSector(int32_t sectorX, int32_t sectorY)
{
    const CMapGenerator* self = this;
    // Casting const away is allowed because this overload runs on a non-const generator, whose
    // list entries are not const either.
    return const_cast<SMapGenSector*>(self->FindInnerSector(sectorX, sectorY));
}

// A linear search. The pointer goes into the list's own storage, so it must not be kept across a
// rebuild or an added sector.
const SMapGenSector* CMapGenerator::FindInnerSector(int32_t sectorX, int32_t sectorY) const
{
    for (const SMapGenSector& sector : m_InnerSectors) {
        if (sector.m_SectorX == sectorX && sector.m_SectorY == sectorY) {
            return &sector;
        }
    }
    return nullptr;
}
