/*
 * Keeps one claimant per tile in a map keyed by (x, y), with m_ClaimLock held for the length of
 * each call.
 */
#include "game/Objects/OrvaneSectorMapper.h"

void COrvaneSectorMapper::ClaimTile(int32_t x, int32_t y, int32_t claimant)
{
    std::lock_guard<std::mutex> hold(m_ClaimLock);
    // A later claim on the same tile replaces the earlier one.
    m_TileClaims[{x, y}] = claimant;
}

void COrvaneSectorMapper::ClearTileClaim(int32_t x, int32_t y)
{
    std::lock_guard<std::mutex> hold(m_ClaimLock);
    // Clearing an unclaimed tile does nothing.
    m_TileClaims.erase({x, y});
}

int32_t COrvaneSectorMapper::GetTileClaimant(int32_t x, int32_t y) const
{
    std::lock_guard<std::mutex> hold(m_ClaimLock);
    const auto claim = m_TileClaims.find({x, y});
    return claim != m_TileClaims.end() ? claim->second : -1;
}
