/*
 * Ranks sectors by how many rings of sectors separate them from a fixed one: the comparison asks
 * GetDistance for both, which answers from the cache or computes and stores.
 */
#include "engine/SectorDistanceOrder.h"

#include "engine/SectorMapper.h"

#include <algorithm>
#include <cstdlib>

CSectorDistanceOrder::CSectorDistanceOrder(int32_t sectorX, int32_t sectorY) : m_SectorX(sectorX), m_SectorY(sectorY)
{
}

bool CSectorDistanceOrder::operator()(int32_t a, int32_t b) const
{
    if (CSectorMapper::GetCurrentSectorMapper() == nullptr) {
        return false;
    }
    return GetDistance(a) < GetDistance(b);
}

int32_t CSectorDistanceOrder::GetDistance(int32_t sector) const
{
    const CSectorMapper* mapper = CSectorMapper::GetCurrentSectorMapper();
    if (mapper == nullptr) {
        return -1;
    }
    const auto cached = m_Cache.find(sector);
    if (cached != m_Cache.end()) {
        return cached->second;
    }
    const int32_t across = mapper->GetSectorsAcross();
    const int32_t x = sector % across;
    const int32_t y = sector / across;
    // With 4 sectors across and the origin at (0, 0), sector 6 is (2, 1): max(2, 1) gives 2.
    const int32_t distance = std::max(std::abs(x - m_SectorX), std::abs(y - m_SectorY));
    m_Cache.emplace(sector, distance);
    return distance;
}
