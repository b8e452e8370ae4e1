// Taking an improvement out of a city while the rest stays joined to the
// hub: the connection test, the removal (or the empty plot left where a
// removal would cut the city apart) and the purge after a change of owner.
#include "game/City/City.h"

#include "game/City/CityBuildingManager.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeRegistry.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float REMOVAL_DISTANCE_EPSILON = 0.0001f;

// The larger of the two axis distances, with z ignored: from (0, 0) to (3, -5) it is 5.
float RemovalChebyshev(const SVector3& a, const SVector3& b)
{
    return std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y));
}
} // namespace

// Tells whether every entry can be reached from the first one. The list comes by value because it
// is sorted here, and its first entry on arrival is the centre distances are measured from, so
// callers put the hub in front. An empty list counts as connected.
bool CCity::AreImprovementsConnected(std::vector<CImprovement*> list) const
{
    if (list.empty()) {
        return true;
    }
    const SVector3 hubAt = list.front() != nullptr ? list.front()->GetPosition() : SVector3{};
    std::stable_sort(list.begin(), list.end(), [&hubAt](const CImprovement* a, const CImprovement* b) {
        // Null entries sort behind all others, and two nulls compare as equal.
        if (a == nullptr || b == nullptr) {
            return a != nullptr;
        }
        const float da = RemovalChebyshev(a->GetPosition(), hubAt);
        const float db = RemovalChebyshev(b->GetPosition(), hubAt);
        if (std::fabs(da - db) > REMOVAL_DISTANCE_EPSILON) {
            return da < db;
        }
        // Entries at practically the same distance are ordered by tile, so their order does not
        // hang on how the list was filled.
        if (a->GetTileX() != b->GetTileX()) {
            return a->GetTileX() < b->GetTileX();
        }
        return a->GetTileY() < b->GetTileY();
    });
    std::vector<const CImprovement*> connected = {list.front()};
    std::vector<const CImprovement*> rest(list.begin() + 1, list.end());
    // One pass in distance order can miss an improvement joined only
    // through one further out: walk again until a pass adds nothing.
    bool grew = true;
    // If A touches only B and B touches the hub, with A sorted first, the first pass skips A and
    // joins B, and the second joins A. Every further pass needs at least one join, so the loop
    // ends.
    while (grew && !rest.empty()) {
        grew = false;
        for (auto it = rest.begin(); it != rest.end();) {
            const CImprovement* entry = *it;
            // A null entry never joins, so it stays in `rest` and makes the result false.
            const bool joins = entry != nullptr && std::any_of(connected.begin(), connected.end(),
                                                                [entry](const CImprovement* member) {
                                                                    return member != nullptr &&
                                                                           entry->IsConnectedTo(*member);
                                                                });
            if (joins) {
                connected.push_back(entry);
                it = rest.erase(it);
                grew = true;
            } else {
                ++it;
            }
        }
    }
    return rest.empty();
}

// Tests the city as it would be without this improvement: hub, remaining list and queue must still
// hang together. An unbuilt improvement may go without the test, and a built one that is not in
// the city's list gives 0.
int32_t CCity::CanRemoveImprovement(const CImprovement* improvement) const
{
    if (improvement == nullptr) {
        return 0;
    }
    if (!improvement->IsBuilt()) {
        return 1;
    }
    std::vector<CImprovement*> list;
    if (m_Hub != nullptr) {
        list.push_back(m_Hub);
    }
    bool found = false;
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* entry : m_Improvements) {
            if (entry == improvement) {
                found = true;
            } else {
                list.push_back(entry);
            }
        }
    }
    if (!found) {
        return 0;
    }
    // Queued improvements count as links too. They come with references, unlike the entries copied
    // from m_Improvements, so only they are released after the test.
    std::vector<CImprovement*> queued;
    GetQueuedImprovements(queued, 0);
    list.insert(list.end(), queued.begin(), queued.end());
    const bool connected = AreImprovementsConnected(list);
    for (CImprovement* entry : queued) {
        entry->Release();
    }
    return connected ? 1 : 0;
}

// Returns 1 once the improvement is gone or has become an empty plot, and 0 when nothing was
// changed. The hub is refused outright. From the lookup on, the function holds one reference of
// its own, which every later way out has to release.
int32_t CCity::RemoveImprovement(int32_t objectId, int32_t queued, int32_t notify, int32_t keepConnected, int32_t fee)
{
    if (objectId == GetHubObjectId()) {
        return 0;
    }
    // A city without a production queue has no queued improvements: the
    // finished ones still go.
    if (queued != 0 && m_BuildingManager == nullptr) {
        return 0;
    }
    // Held from the lookup to the end, so finding, testing and removing happen as one step under
    // the state lock. m_ImprovementLock is taken inside it, and that order has to stay the same
    // elsewhere.
    CRecursiveLockGuard state(m_StateLock);
    CImprovement* improvement = nullptr;
    if (queued != 0) {
        std::vector<CImprovement*> waiting;
        GetQueuedImprovements(waiting, 0);
        for (CImprovement* entry : waiting) {
            if (improvement == nullptr && entry->GetObjectID() == objectId) {
                improvement = entry;
            } else {
                entry->Release();
            }
        }
    } else {
        improvement = FindImprovementById(objectId);
    }
    if (improvement == nullptr) {
        return 0;
    }
    if (improvement->IsDestroyed()) {
        improvement->Release();
        return 0;
    }

    bool turnedIntoPlot = false;
    // Only a finished improvement can turn into a plot. With `keepConnected` at 0 the connection
    // test is skipped and the improvement goes even if the city is split.
    if (queued == 0 && keepConnected != 0 && CanRemoveImprovement(improvement) == 0) {
        const CImprovementType* oldType = improvement->GetImprovementType(false);
        // An empty plot and a hub never become empty plots.
        if (oldType == nullptr || oldType->IsEmptyLot() != 0 || oldType->IsCityHub() != 0) {
            improvement->Release();
            return 0;
        }
        CImprovementType* plot =
            FindImprovementTypeByName(oldType->GetSubTileCount() == 1 ? "SmallEmptyLot" : "LargeEmptyLot");
        if (plot == nullptr) {
            improvement->Release();
            return 0;
        }
        // The tiles are claimed while the improvement still has its old type. The object itself
        // stays in the list with a new type, so it goes on linking its neighbours to the hub.
        ClaimImprovementTiles(improvement, fee, 1);
        improvement->SetImprovementType(plot);
        plot->Release();
        turnedIntoPlot = true;
    }
    // Both outcomes change what the lots hold, so this stands before the branch, while walls,
    // territory and build tiles are renewed only when the improvement really leaves.
    MarkLotCachesStale();
    if (!turnedIntoPlot) {
        if (queued != 0) {
            m_BuildingManager->RemoveQueuedImprovement(improvement);
        } else {
            CRecursiveLockGuard hold(m_ImprovementLock);
            auto it = std::find(m_Improvements.begin(), m_Improvements.end(), improvement);
            if (it != m_Improvements.end()) {
                m_Improvements.erase(it);
                // The list's reference; the local one stays until the end.
                improvement->Release();
            }
        }
        // The improvement is already off its list or queue but still alive through the local
        // reference, which is why that one is released only after this block.
        ClaimImprovementTiles(improvement, fee, 0);
        m_VisibilityDirty = 1;
        if (m_Hub != nullptr) {
            m_Hub->RequestLookUpdate(true);
        }
        RebuildBuildTiles(0);
        m_TerritoryDirty = 1;
        UpdateCityWalls();
    }
    improvement->Release();

    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    // Without a world or an owner the removal still stands and returns 1; only the notices are
    // left out. The screens are refreshed just for the local player's own city.
    if (notify != 0 && owner != nullptr) {
        owner->MarkResourcesDirty(0);
        owner->MarkCityBuildListStale();
        if (world->LocalPlayerIndex == GetOwnerPlayerId()) {
            GetGamePresentation().RequestMainScreenRefresh();
            GetGamePresentation().RequestCityViewRefresh();
        }
    }
    return 1;
}

void CCity::DestroyUnavailableImprovements()
{
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    if (owner == nullptr) {
        return;
    }
    // The referenced copy keeps each improvement alive through the loop, whatever a request does
    // to the city's list.
    std::vector<CImprovement*> improvements;
    GetImprovements(improvements, 0);
    for (CImprovement* improvement : improvements) {
        const CImprovementType* type = improvement->GetImprovementType(false);
        // Two things make a type unavailable: the owner lacks its technology, or it needs a forced
        // unlock that neither the owner nor a modifier of the city provides. An improvement
        // without a type is left alone.
        const bool unavailable =
            type != nullptr &&
            (!type->AreTechRequirementsMet(owner) ||
             (type->GetRequiresForceUnlock() != 0 && owner->IsImprovementUnlocked(type) == 0 &&
              !IsImprovementUnlockedByModifier(type)));
        if (unavailable && !improvement->IsDestroyed()) {
            // Every machine removes it when the request comes back, an
            // empty plot taking its place where the city would fall apart.
            RequestDestroyImprovement(improvement->GetObjectID(), improvement->IsBuilt() ? 0 : 1, 1, 1, 0);
        }
        improvement->Release();
    }
}
