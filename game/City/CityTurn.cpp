// The city's own turn: the order in which its per-turn work runs.
#include "game/City/City.h"

#include "game/City/CityBuildingManager.h"
#include "game/City/CityTileObject.h"
#include "game/Objects/Improvement.h"

#include <algorithm>
#include <list>
#include <vector>

void CCity::UpdateTurn()
{
    if (m_Hub == nullptr) {
        return;
    }
    std::vector<CImprovement*> destroyed;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        auto gone = std::stable_partition(m_Improvements.begin(), m_Improvements.end(), [](const CImprovement* entry) {
            return entry != nullptr && !entry->IsDestroyed();
        });
        destroyed.assign(gone, m_Improvements.end());
        m_Improvements.erase(gone, m_Improvements.end());
    }
    for (CImprovement* improvement : destroyed) {
        if (improvement != nullptr) {
            improvement->Release();
        }
    }

    RecalculateModifierValues();
    UpdateStarving();
    m_RushedThisTurn = 0;
    // Not under the state lock: the hub's step looks its city up in the
    // world, whose city lock comes before any city's own.
    m_Hub->ProcessTurn();
    if (m_BuildingManager != nullptr) {
        m_BuildingManager->ProcessTurn();
    }
    ApplyTurnResources();
    TickCaravanRespawns();
    // A held copy of the list: an improvement's step reads the city's state,
    // whose lock comes before the improvement lock.
    RefreshImprovements();
    std::list<CCityTileObject*> pruned;
    {
        CRecursiveLockGuard hold(m_BuildTileLock);
        if (int32_t(m_BuildTiles.size()) != m_BuildTileCount) {
            for (auto it = m_BuildTiles.begin(); it != m_BuildTiles.end();) {
                if ((*it)->IsBuildable() == 0) {
                    pruned.push_back(*it);
                    it = m_BuildTiles.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
    for (CCityTileObject* tile : pruned) {
        tile->SetDestroyed(true, true);
        tile->Release();
    }
    UpdatePrestigeGrowth();
    ExpireModifiers();
    if (GetOwnerPlayerId() != m_FoundingOwner) {
        ++m_TurnsOccupied;
    }
    ++m_TurnsSinceOwnerChange;
    UpdateInfluence();
    UpdateDefenseStrength();
}
