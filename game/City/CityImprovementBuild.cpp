// An improvement entering and leaving a city: the build request turned into
// an improvement (finished at once or queued), its joining the city's list
// and tiles, and the release of its tiles when it goes.
#include "game/City/City.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/SectorMapper.h"
#include "game/Objects/GameObjectManager.h"
#include "game/City/CityTileObject.h"
#include "game/City/CityBuildingManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainCategory.h"
#include "game/Game/ResourceHoard.h"
#include "game/Objects/Improvement.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// One bit for each quarter of a tile, indexed by sub-tile number; all four together make 15, the
// whole tile.
constexpr uint32_t BUILD_QUARTER_MASKS[4] = {1, 2, 4, 8};

bool BuildIsLocalOwner(const CWorld& world, int32_t owner)
{
    // The first test keeps an unowned city, with a negative owner, from matching a negative local
    // index.
    return owner >= 0 && world.LocalPlayerIndex == owner;
}

// The improvement standing on the request's first tile and quarters, with
// a reference; null for none.
CImprovement* BuildFindStanding(const CCity& city, const CImprovementBuildInfo& request)
{
    CCityTileObject* tile = city.FindTileObject(request.GetTileX(), request.GetTileY());
    if (tile == nullptr) {
        return nullptr;
    }
    // A mask of 0 stands for the whole tile. A mask of 6 would look at sub-tiles 1 and 2 and stop
    // at the first improvement found.
    const uint32_t mask = request.GetQuarterMask() != 0 ? request.GetQuarterMask() : 15u;
    CImprovement* found = nullptr;
    for (int32_t q = 0; q < CCityTileObject::SUB_TILE_COUNT && found == nullptr; ++q) {
        if ((mask & BUILD_QUARTER_MASKS[q]) != 0) {
            found = tile->GetSubTileImprovement(q);
        }
    }
    tile->Release();
    return found;
}

// The improvement is the city's hub, or finished or waiting in the city
// already: added again it would be counted twice and claim its tiles twice.
bool BuildIsHeldByCity(const CCity& city, const CImprovement& improvement)
{
    CImprovement* hub = city.GetCityHub();
    bool held = hub == &improvement;
    // The hub was handed out with a reference. It is given back only after the comparison, as are
    // the ones taken below.
    if (hub != nullptr) {
        hub->GetGameObject()->Release();
    }
    CImprovement* finished = city.FindImprovementById(improvement.GetObjectID());
    held = held || finished == &improvement;
    if (finished != nullptr) {
        finished->Release();
    }
    // A wild improvement the queue builds for its owner is not the city's
    // own: it may still join the city (taken out of the queue as it does).
    std::vector<CImprovement*> queued;
    city.GetQueuedImprovements(queued, 0);
    // The loop does not stop at a match, because every entry brings a reference that has to be
    // released.
    for (CImprovement* entry : queued) {
        held = held || (entry == &improvement && !entry->IsOutpost());
        entry->Release();
    }
    return held;
}
} // namespace

// Returns 1 once the improvement is in the city's list or its queue, and 0 otherwise. Founding
// skips the placement tests and the cost, CostsPaid skips only the cost, and Built finishes the
// improvement at once where it would otherwise be queued.
int32_t CCity::BuildImprovement(CImprovementBuildInfo* request, int32_t playSound, int32_t loading)
{
    CWorld* world = GetWorld();
    if (request == nullptr || world == nullptr) {
        return 0;
    }
    CImprovementType* type = request->GetType();
    const bool skipChecks = request->Founding != 0;
    const bool skipCost = request->CostsPaid != 0;
    const bool finishAtOnce = request->Built != 0;
    const int32_t ownerIndex = GetOwnerPlayerId();
    CPlayer* owner = world->GetPlayer(ownerIndex);
    // Type and owner are tested for null only inside this branch. A founding or replacing request
    // can get past it without them, which is why both are tested again further down.
    if (!skipChecks && request->Replace == 0) {
        if (type == nullptr || owner == nullptr) {
            return 0;
        }
        // The request names the placement's first tile; a large place
        // straddling two rows lists its lower row first, so its anchor is
        // the row above (the world lays the improvement out the same way).
        const bool large = type->GetSubTileCount() == 4;
        // A large placement listed at row 12 that straddles two rows is anchored at row 11; any
        // other keeps its own row.
        const int32_t anchorY = large && request->GetQuarterMask() == LOT_STRADDLE_ROWS ? request->GetTileY() - 1
                                                                                         : request->GetTileY();
        CTileFootprint footprint;
        FillLotFootprint(footprint, request->GetTileX(), anchorY, request->GetQuarterMask(), large);
        // The owner's build test also asks that it can pay here, also for a
        // request that skips the cost: the player's test has no such switch.
        if (CanPlaceImprovement(type, footprint) == 0 || CanAddImprovementOfType(type) == 0 ||
            owner->CanBuildImprovementInCity(type, this, nullptr, nullptr) == 0) {
            return 0;
        }
    }
    // A queued improvement needs the production queue to wait in.
    if (!finishAtOnce && m_BuildingManager == nullptr) {
        EchoDebugMessage("WARNING: City %s has no production queue for improvement %s", m_Name.c_str(),
                         request->GetTypeName() != nullptr ? request->GetTypeName() : "");
        return 0;
    }

    CImprovement* replaced = nullptr;
    if (request->Replace != 0) {
        replaced = BuildFindStanding(*this, *request);
        if (replaced != nullptr) {
            // The old improvement is marked before the new one is created, and both marks are
            // taken back if creation fails.
            replaced->SetRegistered(false);
            replaced->SetBeingReplaced(1);
        }
    }

    CImprovement* improvement = world->CreateImprovement(request);
    if (improvement == nullptr) {
        if (replaced != nullptr) {
            replaced->SetBeingReplaced(0);
            replaced->SetRegistered(true);
            replaced->Release();
        }
        return 0;
    }
    if (replaced != nullptr) {
        // This id is the link between the two: ClaimImprovementTiles uses it to put the old
        // improvement back when its replacement goes.
        improvement->SetUpgradeFromID(replaced->GetObjectID());
        replaced->Release();
    }
    // Starts out true while loading, so the graphics are flagged at the end although no terrain is
    // painted then. Otherwise only tiles that are not city terrain yet are painted.
    bool repainted = loading != 0;
    if (loading == 0) {
        for (int32_t i = 0; i < improvement->GetPlacementCount(); ++i) {
            int32_t x = 0;
            int32_t y = 0;
            uint32_t mask = 0;
            if (improvement->GetPlacement(i, x, y, mask) && world->GetTerrainCategory(x, y) != TERRAIN_CATEGORY_CITY &&
                world->PaintCityTerrain(x, y) != 0) {
                repainted = true;
            }
        }
    }
    if (type != nullptr && type->RequiresResource() != 0) {
        CResourceHoard* hoard = world->FindResourceHoardAtTile(request->GetTileX(), request->GetTileY(), true);
        if (hoard != nullptr) {
            improvement->SetResourceHoard(hoard);
            hoard->Release();
        }
    }

    // Walls are left out of this call, because a build outside loading updates them once below.
    // AddImprovement takes its own reference, so the one from CreateImprovement is still released
    // at the end.
    if (AddImprovement(improvement, finishAtOnce ? 0 : 1, 0, 0, loading) == 0) {
        // The queue refused it: it never became part of the city.
        improvement->SetDestroyed(true, true);
        improvement->Release();
        return 0;
    }
    // The cost is taken only after the improvement was accepted, so a refusal by the queue costs
    // the owner nothing.
    if (owner != nullptr && !skipCost && !skipChecks) {
        improvement->BeginConstruction();
        improvement->DeductConstructionCosts();
    }
    m_TerritoryDirty = 1;
    // A loaded city works its walls out once every improvement is back.
    if (loading == 0) {
        UpdateCityWalls();
    }
    if (playSound != 0 && BuildIsLocalOwner(*world, ownerIndex)) {
        // Presentation only: the variant comes from the object id, so no
        // game generator is drawn on one machine alone.
        std::string sound;
        // The remainder plus one gives a variant from 1 to 3: id 7 plays PlaceBuilding_2. The
        // absolute value keeps a negative id in the same range.
        FormatString(sound, "PlaceBuilding_%lu", static_cast<unsigned long>(std::abs(improvement->GetObjectID()) % 3 + 1));
        GetGamePresentation().PlaySound(sound.c_str(), 0, 0);
    }
    if (finishAtOnce) {
        // A loaded improvement's own record follows: the owner's modifiers
        // it brings were saved with the owner.
        improvement->OnConstructionComplete(1, loading);
    } else if (request->LabourDone != 0) {
        // Labour already done on a queued improvement is carried over as its progress.
        improvement->SetConstructionProgress(float(request->LabourDone));
    }
    if (repainted) {
        SetImprovementsGraphicStateFlagA();
    }
    if (!skipChecks && BuildIsLocalOwner(*world, ownerIndex)) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    improvement->Release();
    return 1;
}

// Returns 0 before anything has changed: for null, for an improvement the city already holds, and
// for a queued one when there is no queue. The caller keeps its own reference in every case.
int32_t CCity::AddImprovement(CImprovement* improvement, int32_t queued, int32_t updateWalls, int32_t applyModifiers,
                              int32_t loading)
{
    if (improvement == nullptr || BuildIsHeldByCity(*this, *improvement)) {
        return 0;
    }
    CWorld* world = GetWorld();
    if (queued != 0) {
        if (m_BuildingManager == nullptr) {
            return 0;
        }
        // The queue keeps its own reference. While it reads a saved game
        // its order list follows.
        improvement->AddRef();
        m_BuildingManager->AddQueuedImprovement(improvement, m_BuildingManager->IsLoadingQueue() ? 1 : 0);
    }
    improvement->SetOwnerCity(m_CityID);
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    if (owner != nullptr && improvement->IsOutpost()) {
        // A wild improvement joining the city stops being wild.
        owner->RemoveWildImprovement(improvement, 0);
        improvement->SetIsOutpost(0);
        if (BuildIsLocalOwner(*world, GetOwnerPlayerId())) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    // The city counts queued and built improvements apart, and ClaimImprovementTiles lowers one of
    // the two counts again. A change to the counting here needs its match there.
    if (queued != 0) {
        AdjustQueuedImprovementCount(improvement->GetImprovementType(false), 1);
    } else {
        MarkInfluenceChangedBy(improvement);
        {
            CRecursiveLockGuard hold(m_ImprovementLock);
            // This reference belongs to the list; DestroyImprovements releases it when it erases
            // the entry.
            improvement->AddRef();
            m_Improvements.push_back(improvement);
        }
        AdjustBuiltImprovementCount(improvement->GetTypeInternalName(), 1);
    }
    improvement->SetInCityLayout(1);
    // A queued replacement does not claim its tiles yet, because the improvement it upgrades still
    // stands on them. An upgrade id of -1 means that it replaces nothing.
    if (queued == 0 || improvement->GetUpgradeFromID() == -1) {
        ClaimTileObjects(improvement);
    }
    if (improvement->GetPlacementCount() > 0) {
        int32_t distance = 0;
        for (int32_t i = 0; i < improvement->GetPlacementCount(); ++i) {
            int32_t x = 0;
            int32_t y = 0;
            uint32_t mask = 0;
            if (improvement->GetPlacement(i, x, y, mask)) {
                // The distance is the larger of the column and row offsets, taken over all
                // placements. With the hub at 10,10, tiles 12,11 and 11,13 give 2 and 3, so 3 is
                // stored.
                distance = std::max({distance, std::abs(x - m_HubTileX), std::abs(y - m_HubTileY)});
            }
        }
        improvement->SetDistanceToHub(distance);
        MarkLotCachesStale();
        // The build tiles are not rebuilt for each improvement while a saved game is loading.
        if (loading == 0) {
            RebuildBuildTiles(0);
        }
    }
    if (m_Hub != nullptr) {
        m_Hub->RequestLookUpdate(true);
    }
    if (updateWalls != 0) {
        m_TerritoryDirty = 1;
        RequestUpdateCityWalls();
    }
    if (applyModifiers != 0) {
        // A loaded improvement's summons and training bonuses were made
        // before the save.
        ApplyImprovementModifiers(improvement, 0, loading);
    }
    return 1;
}

// A nonzero `claim` sets the improvement on the city's build tiles. With 0 it is taken off them
// and marked destroyed, but it stays in the city's list and queue until the caller removes it
// there.
void CCity::ClaimImprovementTiles(CImprovement* improvement, int32_t chargeFee, int32_t claim)
{
    if (improvement == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    std::vector<CBasicGameObject*> standing;
    for (int32_t i = 0; i < improvement->GetPlacementCount(); ++i) {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t mask = 0;
        if (!improvement->GetPlacement(i, x, y, mask)) {
            continue;
        }
        mask &= 0xFu;
        if (claim != 0) {
            // FindBuildTile and CreateCityTileObject both hand over a reference, and the Release
            // after the tile is used covers either case. A created object that is not a city tile
            // is destroyed again.
            CCityTileObject* buildTile = FindBuildTile(x, y, 0);
            if (buildTile == nullptr) {
                CBasicGameObject* object = CreateCityTileObject(this, x, y, 0, 1);
                buildTile = dynamic_cast<CCityTileObject*>(object);
                if (buildTile == nullptr && object != nullptr) {
                    object->SetDestroyed(true, true);
                    object->Release();
                }
                if (buildTile != nullptr) {
                    CRecursiveLockGuard hold(m_BuildTileLock);
                    // The list needs a reference of its own, since the local one is released
                    // below.
                    buildTile->AddRef();
                    m_BuildTiles.push_back(buildTile);
                }
            }
            if (buildTile != nullptr) {
                // Read before SetBuildable, so that a tile which was buildable already is not
                // counted a second time.
                const bool wasBuildable = buildTile->IsBuildable();
                for (int32_t q = 0; q < CCityTileObject::SUB_TILE_COUNT; ++q) {
                    if ((mask & BUILD_QUARTER_MASKS[q]) != 0) {
                        buildTile->PlaceImprovement(improvement, q);
                    }
                }
                buildTile->SetBuildable(1);
                if (!wasBuildable) {
                    ++m_BuildTileCount;
                }
                buildTile->Release();
            }
        } else {
            if (CSectorMapper* mapper = improvement->GetSectorMapper()) {
                // Whatever stands on the tile is gathered while the improvement is still in place.
                // These neighbours are asked to update their look once it is gone.
                mapper->CollectObjectsAtTile(x, y, -1, standing);
            }
            CCityTileObject* tile = FindTileObject(x, y);
            if (tile != nullptr) {
                if (mask != 15u) {
                    for (int32_t q = 0; q < CCityTileObject::SUB_TILE_COUNT; ++q) {
                        if ((mask & BUILD_QUARTER_MASKS[q]) != 0) {
                            tile->RemoveImprovement(improvement);
                        }
                    }
                }
                // A full mask always takes the tile object away. After a partial one it stays as
                // long as another improvement occupies one of its quarters. The answer is kept in
                // a local, because the tile is released before it is removed.
                const bool empty = mask == 15u || tile->GetOccupiedCount() == 0;
                tile->Release();
                if (empty) {
                    RemoveTileObject(x, y);
                }
            }
        }
        for (uint32_t quarter : BUILD_QUARTER_MASKS) {
            // Counted in quarters, not tiles: a mask of 5 adds 2 and a full tile adds 4.
            m_FreeBuildableTiles += (mask & quarter) != 0 ? 1 : 0;
        }
    }
    if (improvement->IsBuilt()) {
        AdjustBuiltImprovementCount(improvement->GetTypeInternalName(), -1);
    } else {
        AdjustQueuedImprovementCount(improvement->GetImprovementType(false), -1);
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    if (chargeFee != 0 && defs != nullptr && owner != nullptr && defs->CostToDemolish != 0.0f) {
        owner->AddGold(-defs->CostToDemolish);
    }
    // A replacement that goes gives its predecessor back its registration and clears the replaced
    // mark, undoing what BuildImprovement set.
    if (improvement->GetUpgradeFromID() != -1 && world != nullptr) {
        CImprovement* previous = world->GetImprovementByID(improvement->GetUpgradeFromID());
        if (previous != nullptr) {
            previous->SetRegistered(true);
            previous->SetBeingReplaced(0);
            previous->Release();
        }
    }
    if (improvement->IsBuilt()) {
        // Only a built improvement has its modifiers dealt with here, and only when it is being
        // removed; a queued one skips both steps.
        if (claim == 0) {
            ApplyImprovementModifiers(improvement, 1, 0);
        }
        MarkInfluenceChangedBy(improvement);
    }
    if (claim == 0) {
        // Marked as destroyed before the neighbours are asked to update, so they do so without it.
        // The improvement itself and other destroyed objects are passed over, but every gathered
        // reference is released.
        improvement->SetRegistered(false);
        improvement->SetDestroyed(true, true);
        for (CBasicGameObject* object : standing) {
            if (object != improvement && !object->IsDestroyed()) {
                object->RequestLookUpdate(true);
            }
            object->Release();
        }
    }
}

// Works in a fixed order: collect with references, free the tiles, drop the entries from queue and
// list, then release the references. The `doomed` references keep each improvement valid until
// that last step. Ids that match nothing are ignored.
int32_t CCity::DestroyImprovements(const std::vector<int32_t>& ids, const std::vector<int32_t>& queuedIds,
                                   int32_t refreshOwner, int32_t chargeFee)
{
    if (!queuedIds.empty() && m_BuildingManager == nullptr) {
        return 0;
    }
    std::vector<CImprovement*> doomed;
    if (!queuedIds.empty()) {
        std::vector<CImprovement*> queued;
        GetQueuedImprovements(queued, 0);
        // Each queued improvement comes with a reference, which passes to `doomed` on a match and
        // is released otherwise.
        for (CImprovement* improvement : queued) {
            if (std::find(queuedIds.begin(), queuedIds.end(), improvement->GetObjectID()) != queuedIds.end()) {
                doomed.push_back(improvement);
            } else {
                improvement->Release();
            }
        }
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        for (CImprovement* improvement : m_Improvements) {
            if (std::find(ids.begin(), ids.end(), improvement->GetObjectID()) != ids.end()) {
                improvement->AddRef();
                doomed.push_back(improvement);
            }
        }
    }
    for (CImprovement* improvement : doomed) {
        // An improvement destroyed already is not processed again, so its tiles are not freed
        // twice and the fee is not charged twice.
        if (!improvement->IsDestroyed()) {
            ClaimImprovementTiles(improvement, chargeFee, 0);
        }
    }
    if (!queuedIds.empty()) {
        // The queue drops them with their order entries and renumbers the
        // order that stays.
        for (CImprovement* improvement : doomed) {
            if (improvement->IsDestroyed()) {
                m_BuildingManager->RemoveQueuedImprovement(improvement);
            }
        }
        m_BuildingManager->RemoveDestroyedImprovements();
    }
    if (!ids.empty()) {
        CRecursiveLockGuard hold(m_ImprovementLock);
        // Every destroyed entry is swept out, not only the ids asked for. The predicate gives up
        // the list's reference as it picks the entry, which is sound because remove_if calls it
        // exactly once per element.
        auto gone = std::remove_if(m_Improvements.begin(), m_Improvements.end(), [](CImprovement* improvement) {
            if (!improvement->IsDestroyed()) {
                return false;
            }
            improvement->Release();
            return true;
        });
        m_Improvements.erase(gone, m_Improvements.end());
    }
    for (CImprovement* improvement : doomed) {
        improvement->Release();
    }
    // From here the derived state is worked out from the shortened lists, so these steps have to
    // follow the removal: lot caches, hub look, build tiles and walls.
    MarkLotCachesStale();
    m_VisibilityDirty = 1;
    if (m_Hub != nullptr) {
        m_Hub->RequestLookUpdate(true);
    }
    RebuildBuildTiles(0);
    m_TerritoryDirty = 1;
    UpdateCityWalls();
    CWorld* world = GetWorld();
    CPlayer* owner = world != nullptr ? world->GetPlayer(GetOwnerPlayerId()) : nullptr;
    // Callers removing several groups can pass 0 here and leave the owner's build list and the
    // screen alone.
    if (refreshOwner != 0 && owner != nullptr) {
        owner->MarkCityBuildListStale();
        if (BuildIsLocalOwner(*world, GetOwnerPlayerId())) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    }
    return 1;
}
