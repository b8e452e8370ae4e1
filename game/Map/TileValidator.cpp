/*
 * Answers each tile from the world's placement test alone, so a pass needs no preparation and the
 * path is left untouched.
 */
#include "game/Map/TileValidator.h"

#include "game/World/World.h"

CDefaultTileValidator::CDefaultTileValidator(CSectorMapper* mapper) : m_Mapper(mapper) {}

int32_t CDefaultTileValidator::IsTileValid(int32_t x, int32_t y, std::deque<CGridPoint>& /*path*/, int32_t acceptAny)
{
    return PassesPlacementTest(x, y, acceptAny) ? 1 : 0;
}

HRESULT CDefaultTileValidator::BeginValidation(int32_t /*minX*/, int32_t /*minY*/, int32_t /*maxX*/,
                                               int32_t /*maxY*/)
{
    return S_OK;
}

bool CDefaultTileValidator::PassesPlacementTest(int32_t x, int32_t y, int32_t acceptAny) const
{
    const CWorld* world = GetWorld();
    if (world == nullptr || m_Mapper == nullptr) {
        return false;
    }
    // The null checks come first, so acceptAny cannot make a tile valid without a world and a
    // mapper.
    return acceptAny != 0 || world->IsTacticalTileFreeForPlacement(x, y, m_Mapper, m_MovementClass);
}
