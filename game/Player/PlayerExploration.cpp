// What a player's explorers share: the sectors they are heading for and the
// map objects the player's units have come upon.
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"

#include <algorithm>

void CPlayer::ReserveExplorationSector(int32_t sector)
{
    if (sector >= 0) {
        m_ReservedExplorationSectors.push_back(sector);
    }
}

void CPlayer::ReleaseExplorationSector(int32_t sector)
{
    auto it = std::find(m_ReservedExplorationSectors.begin(), m_ReservedExplorationSectors.end(), sector);
    if (it != m_ReservedExplorationSectors.end()) {
        m_ReservedExplorationSectors.erase(it);
    }
}

bool CPlayer::IsExplorationSectorReserved(int32_t sector) const
{
    return std::find(m_ReservedExplorationSectors.begin(), m_ReservedExplorationSectors.end(), sector) !=
           m_ReservedExplorationSectors.end();
}

void CPlayer::AddDiscoveredObject(const CBasicGameObject* object)
{
    if (object == nullptr || object->GetObjectID() < 0) {
        return;
    }
    const int32_t id = object->GetObjectID();
    auto it = std::lower_bound(m_DiscoveredObjectIds.begin(), m_DiscoveredObjectIds.end(), id);
    if (it == m_DiscoveredObjectIds.end() || *it != id) {
        m_DiscoveredObjectIds.insert(it, id);
    }
}

void CPlayer::AddDiscoveredObjects(const std::vector<CBasicGameObject*>& objects)
{
    for (const CBasicGameObject* object : objects) {
        AddDiscoveredObject(object);
    }
}

bool CPlayer::HasDiscoveredObject(int32_t objectId) const
{
    return std::binary_search(m_DiscoveredObjectIds.begin(), m_DiscoveredObjectIds.end(), objectId);
}
