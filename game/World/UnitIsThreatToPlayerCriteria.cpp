#include "game/World/UnitIsThreatToPlayerCriteria.h"

#include "engine/GameObjectPlayerQueries.h"
#include "engine/SectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

CUnitIsThreatToPlayer::CUnitIsThreatToPlayer(int32_t playerIndex, int32_t onlyVisible, int32_t skipDestroyed)
    : CWorldUnitMeetsCriteria(onlyVisible, skipDestroyed), m_PlayerIndex(playerIndex)
{
    const CWorld* world = GetWorld();
    m_HasPlayer = world != nullptr && world->GetPlayer(playerIndex) != nullptr;
}

int32_t CUnitIsThreatToPlayer::Test(const CUnit* unit) const
{
    const CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr || !m_HasPlayer) {
        return 0;
    }
    const CSectorMapper* mapper = GetWorldSectorMapper();
    const int32_t x = unit->GetTileX();
    const int32_t y = unit->GetTileY();
    if (mapper == nullptr || world->GetTileOwner(x, y) != m_PlayerIndex) {
        return 0;
    }
    // The player must see the tile now: a threat in the fog is not known.
    // Only human players keep a fog of war (their objects' sight is kept,
    // IsOwnerHuman); a computer player's map has none, so nothing on it is
    // hidden from that player.
    if (GetGameObjectPlayerQueries().IsHumanPlayer(m_PlayerIndex) &&
        mapper->IsTileHiddenFromPlayer(x, y, m_PlayerIndex)) {
        return 0;
    }
    const int32_t owner = unit->GetOwner();
    if (owner == m_PlayerIndex || world->IsChampNPCPlayer(owner) != 0) {
        return 0;
    }
    // War is answered where the rest of the game asks it, so the threat
    // list follows the relations as they stand.
    const CPlayer* player = world->GetPlayer(m_PlayerIndex);
    return player != nullptr && player->IsAtWarWith(owner) ? 1 : 0;
}
