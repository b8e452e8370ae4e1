/*
 * Decides which object the player points at and which one is selected. Both picks collect the
 * objects under a position, filter them through IsObjectShownToLocalPlayer and release what they
 * collected, but they differ in ownership: UpdateMouseHit gives its caller a reference,
 * UpdateHoverPick a borrowed pointer. The hover pick also depends on m_LastHoverPosition, which it
 * carries from one call to the next. The selection getters check the kind of what the base
 * returns, and GetSelectedCity builds on the improvement getter.
 */
#include "game/Objects/OrvaneSectorMapper.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/GameObjectPlayerQueries.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/Improvement.h"
#include "game/PickPriority.h"
#include "game/World/World.h"

#include <algorithm>
#include <list>

namespace
{
// Fog levels of the visibility grid.
constexpr float FOG_UNEXPLORED = 0.9999f;
constexpr float FOG_VISIBLE = 0.0f;

// Kinds the player may point at on tiles explored but out of sight: what
// stays put once found (huts, quest locations, shards, hoards).
bool IsShownUnderExploredFog(int32_t kind)
{
    return kind == 9 || kind == 11 || kind == 12 || kind == 13;
}

// Kinds a hover pick may give.
bool IsHoverKind(int32_t kind)
{
    switch (kind) {
    case 2:
    case 3:
    case 9:
    case 11:
    case 12:
    case 13:
    case 17:
        return true;
    default:
        return false;
    }
}

int32_t PositionToTile(float coordinate, int32_t (CSectorMapper::*toTile)(int32_t) const, const CSectorMapper& mapper)
{
    // The cast drops the fraction before the lookup, so 12.9 is looked up as 12. The member
    // pointer lets one helper serve both axes.
    return (mapper.*toTile)(int32_t(coordinate));
}
}

bool COrvaneSectorMapper::IsObjectShownToLocalPlayer(CBasicGameObject* object)
{
    if (object == nullptr) {
        return false;
    }
    const int32_t local = GetGameObjectPlayerQueries().GetLocalPlayerIndex();
    const float fog = GetTileFogAlpha(object->GetTileX(), object->GetTileY(), local);
    if (fog >= FOG_UNEXPLORED) {
        return false;
    }
    if (fog > FOG_VISIBLE) {
        // Under partial fog the kind alone decides, and the ignore list and hidden flag are not
        // asked. At fog 0.5 an object of kind 9 is shown and one of kind 2 is not.
        return IsShownUnderExploredFog(object->GetKind());
    }
    return !IsKindIgnoredForMouse(object->GetKind()) && !object->IsHiddenFromLocalPlayer();
}

CBasicGameObject* COrvaneSectorMapper::UpdateMouseHit(const SMapPosition& position)
{
    std::vector<CBasicGameObject*> objects;
    CollectObjectsAtPosition(position, 0, objects, -1, true);
    if (objects.empty()) {
        return nullptr;
    }
    if (objects.size() == 1) {
        // A lone object skips sorting and measuring, and the reference it was collected with
        // passes straight to the caller, so no AddRef is needed.
        if (IsObjectShownToLocalPlayer(objects.front())) {
            return objects.front();
        }
        ReleaseAllAndClear(objects);
        return nullptr;
    }
    // Sorting works on a copy of the pointers; the references stay with the objects list, which is
    // released at the end.
    std::vector<CBasicGameObject*> ordered = objects;
    SortPickCandidates(ordered);
    const SVector3 point{position.x, position.y, position.z};
    double bestDistance = 4294967296.0;
    CBasicGameObject* pick = nullptr;
    for (CBasicGameObject* object : ordered) {
        if (!object->IsSelectable()) {
            continue;
        }
        const double distance = object->GetDistanceToPoint(point, CBasicGameObject::METRIC_CHEBYSHEV);
        // The comparison is strict, so of two visible objects at equal distance the one sorted
        // first stays the pick.
        if (distance < bestDistance) {
            // A nearer object the player may not see hides what lies behind it.
            if (IsObjectShownToLocalPlayer(object)) {
                pick = object;
                bestDistance = distance;
            } else {
                pick = nullptr;
            }
        }
    }
    if (pick == nullptr) {
        ClearMouseHover(SectorIndexOfPosition(position));
    } else {
        // Must come before the release below, which gives up the collected reference; this extra
        // one is the caller's.
        pick->AddRef();
    }
    ReleaseAllAndClear(objects);
    return pick;
}

CBasicGameObject* COrvaneSectorMapper::UpdateHoverPick(const SMapPosition& position, int32_t kind, bool skip)
{
    const int32_t tileX = PositionToTile(position.x, &CSectorMapper::WorldToTileX, *this);
    const int32_t tileY = PositionToTile(position.y, &CSectorMapper::WorldToTileY, *this);
    const int32_t lastX = PositionToTile(m_LastHoverPosition.x, &CSectorMapper::WorldToTileX, *this);
    const int32_t lastY = PositionToTile(m_LastHoverPosition.y, &CSectorMapper::WorldToTileY, *this);
    const int32_t sector = GetSectorIndex(tileX, tileY);
    if (tileX != lastX || tileY != lastY) {
        ClearMouseHover(sector);
    }
    // Stored before the early return, so a skipped call still counts as the last position when the
    // next call looks for a tile change.
    m_LastHoverPosition = position;
    if (skip || sector == -1) {
        return nullptr;
    }
    std::vector<CBasicGameObject*> objects;
    CollectObjectsAtTile(tileX, tileY, kind, objects, -1, true);
    // Objects after a selected one come first, then the rest from the start:
    // hovering again moves on through a stack.
    std::list<CBasicGameObject*> order;
    // A list, because its iterators stay valid while elements are inserted. With A, B, C, D on the
    // tile and B selected, A and B are appended, then C and D go in front of A: the order is C, D,
    // A, B, and the selected object is tried last.
    auto insertAt = order.end();
    for (CBasicGameObject* object : objects) {
        order.insert(insertAt, object);
        if (object->IsSelected()) {
            insertAt = order.begin();
        }
    }
    CBasicGameObject* result = nullptr;
    for (CBasicGameObject* object : order) {
        if (object->IsSelectable() && IsHoverKind(object->GetKind()) && IsObjectShownToLocalPlayer(object)) {
            result = object;
            break;
        }
    }
    // After this the result is held by no reference of this method, so a caller that wants to keep
    // it must take its own.
    ReleaseAllAndClear(objects);
    return result;
}

bool COrvaneSectorMapper::IsSelectedKindObject(CBasicGameObject* object, bool wantUnit) const
{
    return object != nullptr && object->GetKind() == (wantUnit ? GAME_OBJECT_KIND_UNIT : GAME_OBJECT_KIND_IMPROVEMENT);
}

CBasicGameObject* COrvaneSectorMapper::GetSelectedUnit()
{
    CBasicGameObject* object =
        GetSelectedObjectOfKind(GetGameObjectPlayerQueries().GetLocalPlayerIndex(), GAME_OBJECT_KIND_UNIT);
    // An object of another kind is released here, since the caller gets null and could not release
    // it.
    if (object != nullptr && !IsSelectedKindObject(object, true)) {
        object->Release();
        return nullptr;
    }
    return object;
}

CBasicGameObject* COrvaneSectorMapper::GetSelectedImprovement()
{
    CBasicGameObject* object =
        GetSelectedObjectOfKind(GetGameObjectPlayerQueries().GetLocalPlayerIndex(), GAME_OBJECT_KIND_IMPROVEMENT);
    if (object != nullptr && !IsSelectedKindObject(object, false)) {
        object->Release();
        return nullptr;
    }
    return object;
}

CBasicGameObject* COrvaneSectorMapper::GetSelectedUnitOfAnyPlayer()
{
    // -1 stands in place of the local player's index, which lifts the limit to one player.
    CBasicGameObject* object = GetSelectedObjectOfKind(-1, GAME_OBJECT_KIND_UNIT);
    if (object != nullptr && !IsSelectedKindObject(object, true)) {
        object->Release();
        return nullptr;
    }
    return object;
}

CCity* COrvaneSectorMapper::GetSelectedCity()
{
    CBasicGameObject* improvement = GetSelectedImprovement();
    if (improvement == nullptr) {
        return nullptr;
    }
    const auto* asImprovement = dynamic_cast<const CImprovement*>(improvement);
    const int32_t cityId = asImprovement != nullptr ? asImprovement->GetOwnerCityID() : -1;
    // Released only after the city id has been read, because asImprovement points at this same
    // object.
    improvement->Release();
    const CWorld* world = GetWorld();
    return world != nullptr ? world->GetCityByID(cityId) : nullptr;
}
