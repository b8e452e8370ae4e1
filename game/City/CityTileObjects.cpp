// The city's influence and sight, and the tile objects through which it
// claims the land its hub and improvements stand on.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityWorldAccess.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/GameObjectManager.h"

#include <algorithm>
#include <cstring>

namespace
{
// The quarter masks of a placement in the order the quarters are taken.
constexpr uint32_t CLAIM_ORDER[CCityTileObject::SUB_TILE_COUNT] = {2, 1, 4, 8};

// Quarter index of a single-quarter mask.
int32_t SubTileIndex(uint32_t mask)
{
    // Expects exactly one bit, as CLAIM_ORDER supplies. Mask 8 takes the default branch, and so
    // would a combined mask such as 3.
    switch (mask) {
    case 1:
        return 0;
    case 2:
        return 1;
    case 4:
        return 2;
    default:
        return 3;
    }
}

// The improvement's sight follows the city's: set when asked or changed,
// with its sight source moved to the new radius.
void ApplySightTo(CImprovement* improvement, int32_t radius, int32_t force)
{
    CBasicGameObject* object = improvement->GetGameObject();
    if (force == 0 && object->GetSightRadius() == radius) {
        return;
    }
    object->SetSightRadius(radius);
    object->UpdateSightSource(false);
}
} // namespace

// Rebuilds the totals from zero, so repeated calls do not accumulate. m_InfluenceRadius sums
// strengths, while m_InfluenceRadius2 sums reaches. Example: the owner gives 2 to both, the hub
// has strength 3 and range 1, and two built improvements have strengths 1 and 2 and ranges 2 and
// 4. Strength becomes 2+3+1+2 = 8 and reach 2+1+4 = 7.
int32_t CCity::RecalculateInfluence()
{
    const int32_t oldSight = m_SightRadius;
    m_InfluenceRadius = 0.0f;
    m_InfluenceRadius2 = 0.0f;
    m_SightRadius = 0;
    m_EnvironmentTerrainType = -1;
    const CPlayer* owner = PeekWorldPlayer(GetOwnerPlayerId());
    // Without a player behind the owner id the ability bonuses are left out, but the hub and
    // improvements below still count.
    if (m_OwnerPlayer != nullptr && owner != nullptr) {
        const float influence = owner->GetAbilityValue("A_Influence");
        m_InfluenceRadius += influence;
        m_InfluenceRadius2 += influence;
        m_SightRadius = int32_t(owner->GetAbilityValue("A_Sight"));
    }
    if (m_Hub != nullptr) {
        m_InfluenceRadius += m_Hub->GetInfluence();
        m_InfluenceRadius2 += float(m_Hub->GetInfluenceRange());
        // The hub imposes its owner's environment on the land it claims.
        m_EnvironmentTerrainType = m_Hub->GetInfluenceEnvironment();
        m_SightRadius += m_Hub->GetTypeSight();
    }
    {
        // Every working improvement adds its strength, but only the widest
        // reach counts: each of the city's tiles spreads the city's values,
        // so summed reaches would let a grown city cover the whole map.
        int32_t widestReach = 0;
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* improvement : m_Improvements) {
            if (improvement->GetGameObject()->IsDestroyed()) {
                continue;
            }
            // An unfinished improvement adds no strength or reach, yet its own sight below counts
            // from the start.
            if (improvement->IsBuilt()) {
                m_InfluenceRadius += improvement->GetInfluence();
                widestReach = std::max(widestReach, improvement->GetInfluenceRange());
            }
            m_SightRadius += improvement->GetTypeSight();
        }
        m_InfluenceRadius2 += float(widestReach);
    }
    // Added last because it needs the finished reach. The fraction is cut off: a reach of 6.8 adds
    // 6 to the sight.
    m_SightRadius += int32_t(m_InfluenceRadius2);
    m_InfluenceDirty = 0;
    m_InfluenceDirty2 = 0;
    // Only ever raises the flag. A request already set by MarkInfluenceChangedBy survives an
    // unchanged radius, and ApplySightRadius clears it.
    if (m_SightRadius != oldSight) {
        m_RadiusChanged = 1;
    }
    return m_SightRadius;
}

// Gives the hub and every live improvement the same radius, the city's total, not their own type's
// sight. With force 0, objects that already have that radius keep their sight source as it is.
void CCity::ApplySightRadius(int32_t force)
{
    if (m_Hub != nullptr) {
        ApplySightTo(m_Hub, m_SightRadius, force);
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* improvement : m_Improvements) {
            if (!improvement->GetGameObject()->IsDestroyed()) {
                ApplySightTo(improvement, m_SightRadius, force);
            }
        }
    }
    m_RadiusChanged = 0;
}

void CCity::RefreshTileObjects()
{
    {
        CRecursiveLockGuard hold(m_TileObjectLock);
        for (CCityTileObject* tile : m_TileObjects) {
            if (!tile->IsDestroyed()) {
                // Not forced, so tiles whose strength, range and environment still match the
                // city's return early and the territory grid is left alone there.
                tile->UpdateFromCity(false);
            }
        }
    }
    m_NeedsTerritoryUpdate = 0;
}

// The order matters: recalculating can raise m_RadiusChanged, which the next step uses up, and the
// tiles then copy the fresh totals. When the city has no hub or is being removed, the flags stay
// set.
void CCity::UpdateInfluence()
{
    if (m_Hub == nullptr || m_IsBeingRemoved != 0) {
        return;
    }
    if (m_InfluenceDirty != 0 || m_InfluenceDirty2 != 0) {
        RecalculateInfluence();
    }
    if (m_RadiusChanged != 0) {
        ApplySightRadius(0);
    }
    if (m_NeedsTerritoryUpdate != 0) {
        RefreshTileObjects();
    }
}

// Only sets flags; the work waits for UpdateInfluence, so several changes in between cost one
// recalculation. Either dirty flag triggers the same full recalculation.
void CCity::MarkInfluenceChangedBy(const CImprovement* improvement)
{
    if (improvement == nullptr) {
        return;
    }
    if (improvement->GetInfluence() > 0.0f) {
        m_NeedsTerritoryUpdate = 1;
        m_InfluenceDirty = 1;
    }
    if (improvement->GetInfluenceRange() > 0) {
        m_InfluenceDirty2 = 1;
    }
    // The sight radius counts every improvement's own sight too, and a
    // newcomer takes the city's radius even when the radius stays.
    if (improvement->GetTypeSight() != 0) {
        m_InfluenceDirty = 1;
    }
    m_RadiusChanged = 1;
}

CCityTileObject* CCity::FindTileObject(int32_t x, int32_t y) const
{
    CRecursiveLockGuard hold(m_TileObjectLock);
    for (CCityTileObject* tile : m_TileObjects) {
        if (tile->GetTileColumn() == x && tile->GetTileRow() == y && !tile->IsDestroyed()) {
            // Referenced while the lock is still held, so RemoveTileObject on another path cannot
            // release the tile before the caller has it. The caller must Release it.
            tile->AddRef();
            return tile;
        }
    }
    return nullptr;
}

bool CCity::HasTileObjectAt(int32_t x, int32_t y) const
{
    CCityTileObject* tile = FindTileObject(x, y);
    if (tile == nullptr) {
        return false;
    }
    tile->Release();
    return true;
}

CCityTileObject* CCity::CreateTileObject(int32_t x, int32_t y, int32_t isHubTile)
{
    // Held from the check to the insertion, so two calls cannot both add a tile for the same
    // place. HasTileObjectAt takes the same lock again, which works only because it is recursive.
    CRecursiveLockGuard hold(m_TileObjectLock);
    if (HasTileObjectAt(x, y)) {
        // An existing tile also gives null, so null alone does not mean that creation failed.
        // ClaimTileObjects therefore tries FindTileObject first.
        return nullptr;
    }
    CBasicGameObject* object = CreateCityTileObject(this, x, y, isHubTile, 0);
    CCityTileObject* tile = dynamic_cast<CCityTileObject*>(object);
    if (tile == nullptr) {
        if (object != nullptr) {
            EchoDebugMessage("ERROR: CCity::CreateTileObject: city %s got an object of another class for tile %d,%d",
                             m_Name.c_str(), x, y);
            object->SetDestroyed(true, true);
            object->Release();
        }
        return nullptr;
    }
    // The manager's caller reference is the list's.
    m_TileObjects.push_back(tile);
    WidenTileBounds(x, y);
    // A second reference, for the caller, who must Release it; the list keeps its own.
    tile->AddRef();
    return tile;
}

void CCity::RemoveTileObject(int32_t x, int32_t y)
{
    CCityTileObject* removed = nullptr;
    {
        CRecursiveLockGuard hold(m_TileObjectLock);
        for (auto it = m_TileObjects.begin(); it != m_TileObjects.end(); ++it) {
            if ((*it)->GetTileColumn() == x && (*it)->GetTileRow() == y && !(*it)->IsDestroyed()) {
                removed = *it;
                m_TileObjects.erase(it);
                break;
            }
        }
    }
    if (removed != nullptr) {
        // Runs after the lock is let go and the tile has left the list, so no search can find it
        // while it detaches. The Release that follows gives up the list's reference.
        removed->SetDestroyed(true, true);
        removed->Release();
    }
}

void CCity::ClaimTileObjects(CImprovement* improvement)
{
    if (improvement == nullptr) {
        return;
    }
    const char* typeName = improvement->GetTypeInternalName();
    // Decides whether the placement uses up free building room: types that require a resource and
    // empty plots do not. They still occupy their quarters below.
    const bool takesBuildableTile = improvement->GetTypeValue("RequiresResource", 0.0) == 0.0 &&
                                    !(typeName != nullptr && std::strstr(typeName, "EmptyLot") != nullptr);
    const int32_t count = improvement->GetPlacementCount();
    for (int32_t i = 0; i < count; ++i) {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t mask = 0;
        if (!improvement->GetPlacement(i, x, y, mask)) {
            continue;
        }
        CCityTileObject* tile = FindTileObject(x, y);
        if (tile == nullptr) {
            tile = CreateTileObject(x, y, 0);
        }
        if (tile == nullptr) {
            continue;
        }
        // Takes each set bit in turn. Mask 6 fills quarter 1 and then quarter 2; mask 15 fills 1,
        // 0, 2 and 3.
        for (uint32_t quarter : CLAIM_ORDER) {
            if ((mask & quarter) == 0) {
                continue;
            }
            tile->PlaceImprovement(improvement, SubTileIndex(quarter));
            if (takesBuildableTile) {
                // Counted per quarter, not per tile: mask 6 lowers it by 2 and a full tile by 4.
                --m_FreeBuildableTiles;
            }
        }
        // Gives back the reference that FindTileObject or CreateTileObject handed over; the tile
        // stays alive through the list.
        tile->Release();
        // A building does not stand in a forest: the forest on the tile goes.
        if (GetCityTileTerrainCategory(x, y) == 3) {
            GetWorld()->DestroyForestAtTile(x, y, -1, 0);
        }
    }
}

int32_t CCity::GetTileObjectCount() const
{
    CRecursiveLockGuard hold(m_TileObjectLock);
    int32_t count = 0;
    for (const CCityTileObject* tile : m_TileObjects) {
        count += tile->IsDestroyed() ? 0 : 1;
    }
    return count;
}

// Both lists are swapped out under their locks, the tile lock before the build lock, and emptied
// afterwards with neither held. From the swap on, FindTileObject no longer sees these tiles.
void CCity::DestroyTileObjects()
{
    std::list<CCityTileObject*> tiles;
    std::list<CCityTileObject*> buildTiles;
    {
        CRecursiveLockGuard hold(m_TileObjectLock);
        tiles.swap(m_TileObjects);
        CRecursiveLockGuard buildHold(m_BuildTileLock);
        buildTiles.swap(m_BuildTiles);
    }
    // Destroying detaches: the land goes back, the city is let go.
    for (CCityTileObject* tile : tiles) {
        tile->SetDestroyed(true, true);
        tile->Release();
    }
    // Each list owns its own reference, so a tile found in both is released twice. Its second
    // SetDestroyed finds it already destroyed, and Detach does nothing.
    for (CCityTileObject* tile : buildTiles) {
        tile->SetDestroyed(true, true);
        tile->Release();
    }
}
