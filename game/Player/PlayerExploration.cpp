// What a player's explorers share: the sectors they are heading for and the
// map objects the player's units have come upon (its known objects).
#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"

#include <algorithm>

void CPlayer::ReserveExplorationSector(int32_t sector)
{
    if (sector >= 0) {
        ClaimExplorationTarget(sector);
    }
}

void CPlayer::PurgeKnownObjects()
{
    CRecursiveLockGuard hold(m_KnownObjectsLock);
    auto kept = m_KnownObjects.begin();
    for (CBasicGameObject* object : m_KnownObjects) {
        if (object == nullptr) {
            continue;
        }
        if (object->IsDestroyed() || object->GetOwner() == m_PlayerIndex) {
            object->Release();
            continue;
        }
        *kept++ = object;
    }
    m_KnownObjects.erase(kept, m_KnownObjects.end());
}

void CPlayer::MergeDiscoveredObjects(const std::vector<CBasicGameObject*>& found)
{
    if (found.empty()) {
        return;
    }
    CRecursiveLockGuard hold(m_KnownObjectsLock);
    if (m_KnownObjects.empty()) {
        // The first discoveries are taken as they come (a null entry is
        // never listed: nothing would use it).
        for (CBasicGameObject* object : found) {
            if (object != nullptr) {
                object->AddRef();
                m_KnownObjects.push_back(object);
            }
        }
        return;
    }
    const size_t knownBefore = m_KnownObjects.size();
    for (CBasicGameObject* object : found) {
        if (object == nullptr || object->IsDestroyed()) {
            continue;
        }
        const auto knownEnd = m_KnownObjects.begin() + std::ptrdiff_t(knownBefore);
        if (std::find(m_KnownObjects.begin(), knownEnd, object) != knownEnd) {
            continue;
        }
        object->AddRef();
        m_KnownObjects.push_back(object);
    }
}

bool CPlayer::IsObjectKnown(const CBasicGameObject* object) const
{
    if (object == nullptr) {
        return false;
    }
    CRecursiveLockGuard hold(m_KnownObjectsLock);
    return std::find(m_KnownObjects.begin(), m_KnownObjects.end(), object) != m_KnownObjects.end();
}
