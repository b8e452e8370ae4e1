/*
 * Keeps one city tile in step with what stands on it: four quarter slots, eight decal slots and
 * the influence laid on the territory grid. Placing the first improvement or removing the last one
 * runs UpdateFromCity, which copies the city's strength, range and environment while a built
 * improvement stands here and resets them otherwise. Influence already laid is withdrawn under the
 * old values before new ones are stored. Destruction runs through SetDestroyed into Detach, which
 * empties the slots and drops the borrowed city pointer, so it has to happen while the city still
 * exists.
 */
#include "game/City/CityTileObject.h"

#include "engine/Core/StringUtils.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// The reference count sits on the improvement's game object, so holding and releasing both go
// through GetGameObject(). Null is accepted, which lets callers pass the content of an empty
// quarter straight in.
void HoldImprovement(CImprovement* improvement)
{
    if (improvement != nullptr) {
        improvement->GetGameObject()->AddRef();
    }
}

// Empties the slot before calling Release, because Release may destroy the improvement and code
// running from there must not find a dangling pointer in the slot.
void ReleaseImprovement(CImprovement*& improvement)
{
    CImprovement* old = improvement;
    improvement = nullptr;
    if (old != nullptr) {
        old->GetGameObject()->Release();
    }
}

bool IsLive(CImprovement* improvement)
{
    return improvement != nullptr && !improvement->GetGameObject()->IsDestroyed();
}

// An empty plot keeps a city's place free; it is no building.
bool IsEmptyPlot(const CImprovement& improvement)
{
    const char* name = improvement.GetTypeInternalName();
    return name != nullptr && std::strstr(name, "EmptyLot") != nullptr;
}

CBasicGameObject* ConstructCityTile(CCity* city, int32_t tileX, int32_t tileY, int32_t isHubTile, int32_t buildable)
{
    return new CCityTileObject(city, tileX, tileY, isHubTile, buildable);
}
} // namespace

CCityTileObject::CCityTileObject(CCity* city, int32_t column, int32_t row, int32_t isHubTile, int32_t buildable)
    : m_City(city), m_TileColumn(column), m_TileRow(row), m_IsHubTile(isHubTile != 0 ? 1 : 0),
      m_Buildable(buildable != 0 ? 1 : 0)
{
    SetKind(GAME_OBJECT_KIND_CITY_TILE);
    // The city's sight is its hub's; the tile carries only influence.
    SetSightRadius(0);
    SetExertsInfluence(true);
    SetInfluenceStrength(0.0f);
    SetInfluenceRadius(0);
    // The same -1 that UpdateFromCity picks while nothing built stands here, so a bare tile sees
    // no change of environment.
    SetInfluenceSource(-1);
    SetSectorMapper(GetWorldSectorMapper());
    std::string name;
    if (m_City != nullptr) {
        // A city being founded has its name only after its hub: the hub
        // carries the same name.
        const char* cityName = m_City->GetCityName().empty() ? m_City->GetName() : m_City->GetCityName().c_str();
        FormatString(name, "%s-Tile%lu,%lu", cityName != nullptr ? cityName : "", static_cast<unsigned long>(column),
                     static_cast<unsigned long>(row));
        SetName(name);
        // Inside the constructor this runs the class's own SetOwner, which refreshes from the city
        // only if an owner other than -1 was already set.
        SetOwner(m_City->GetOwnerPlayerId());
    } else {
        FormatString(name, "UnknownCity-Tile%lu,%lu", static_cast<unsigned long>(column),
                     static_cast<unsigned long>(row));
        SetName(name);
    }
    SetTilePosition(column, row, 0.0f, 0.0f, false);
    SetRegistered(true);
}

// Drops references only. Withdrawing the influence and leaving the mapper are Detach's work, so
// SetDestroyed has to come before the last Release.
CCityTileObject::~CCityTileObject()
{
    for (CImprovement*& improvement : m_SubTileImprovements) {
        ReleaseImprovement(improvement);
    }
    ClearDecals();
}

void CCityTileObject::SetOwner(int32_t player)
{
    // Must be read before the base call replaces the owner. A first owner brings no refresh; a
    // change from player 2 to player 3, or back to -1, forces one.
    const bool hadOwner = GetOwner() != -1;
    // The base takes the influence back under the old owner and lays it
    // under the new one.
    CBasicGameObject::SetOwner(player);
    if (hadOwner) {
        UpdateFromCity(true);
    }
}

void CCityTileObject::SetDestroyed(bool destroyed, bool removeSight)
{
    if (destroyed) {
        // Has to precede the base call: Detach returns at once when IsDestroyed() already holds,
        // and the quarters and influence would then stay as they were.
        Detach();
    }
    CBasicGameObject::SetDestroyed(destroyed, removeSight);
}

bool CCityTileObject::UpdateHidden()
{
    for (CImprovement* improvement : m_SubTileImprovements) {
        if (improvement != nullptr) {
            improvement->GetGameObject()->UpdateHidden();
        }
    }
    return CBasicGameObject::UpdateHidden();
}

void CCityTileObject::PlaceImprovement(CImprovement* improvement, int32_t subTile)
{
    if (improvement == nullptr) {
        return;
    }
    if (subTile == WHOLE_TILE) {
        for (CImprovement*& place : m_SubTileImprovements) {
            // Held before the old entry is released: if the same improvement already stands here,
            // this slot's reference could be its last. A whole-tile improvement ends up with four
            // references, one per quarter.
            HoldImprovement(improvement);
            ReleaseImprovement(place);
            place = improvement;
        }
        m_OccupiedCount = SUB_TILE_COUNT;
    } else if (subTile >= 0 && subTile < SUB_TILE_COUNT) {
        CImprovement*& place = m_SubTileImprovements[subTile];
        // Only filling an empty quarter raises the count; replacing an occupant leaves it
        // unchanged.
        if (place == nullptr) {
            ++m_OccupiedCount;
        }
        DropDecal(m_Decals[subTile]);
        // Each quarter has two decals, four slots apart: taking quarter 2 drops decals 2 and 6.
        DropDecal(m_Decals[subTile + SUB_TILE_COUNT]);
        HoldImprovement(improvement);
        ReleaseImprovement(place);
        place = improvement;
    } else {
        return;
    }
    // Influence belongs to the tile, not to each quarter, so filling a second, third or fourth
    // quarter lays nothing more. Replacing the sole occupant also leaves the count at 1 and
    // refreshes again.
    if (m_OccupiedCount == 1 || subTile == WHOLE_TILE) {
        UpdateFromCity(true);
    }
}

void CCityTileObject::RemoveImprovement(CImprovement* improvement)
{
    if (m_OccupiedCount == 0 || improvement == nullptr) {
        return;
    }
    for (CImprovement*& place : m_SubTileImprovements) {
        if (place == improvement) {
            // The improvement may be gone after this, so the pointer is not used again. One call
            // frees one quarter; an improvement covering the whole tile needs four calls, and the
            // influence goes with the fourth.
            ReleaseImprovement(place);
            --m_OccupiedCount;
            if (m_OccupiedCount == 0) {
                UpdateFromCity(true);
            }
            return;
        }
    }
}

void CCityTileObject::ClearSubTileImprovements()
{
    for (CImprovement*& place : m_SubTileImprovements) {
        ReleaseImprovement(place);
    }
    // Withdrawn while strength and radius still hold the values it was laid with; zeroing them
    // first would leave nothing to take back.
    ApplyInfluence(true);
    m_OccupiedCount = 0;
    SetInfluenceStrength(0.0f);
    SetInfluenceRadius(0);
}

CImprovement* CCityTileObject::GetSubTileImprovement(int32_t index) const
{
    if (index < 0 || index >= SUB_TILE_COUNT) {
        return nullptr;
    }
    CImprovement* improvement = m_SubTileImprovements[index];
    HoldImprovement(improvement);
    return improvement;
}

bool CCityTileObject::IsSubTileOccupied(int32_t index, bool finishedOnly, const CImprovement* except,
                                        bool skipExcepted) const
{
    if (index < 0 || index >= SUB_TILE_COUNT) {
        return false;
    }
    CImprovement* improvement = m_SubTileImprovements[index];
    // A null except excludes nothing, since IsLive has already turned empty quarters away.
    if (!IsLive(improvement) || improvement == except) {
        return false;
    }
    if (finishedOnly && !improvement->IsBuilt()) {
        return false;
    }
    return !(skipExcepted && IsEmptyPlot(*improvement));
}

bool CCityTileObject::IsAnySubTileOccupied(const CImprovement* except, bool finishedOnly, bool skipExcepted) const
{
    for (int32_t i = 0; i < SUB_TILE_COUNT; ++i) {
        if (IsSubTileOccupied(i, finishedOnly, except, skipExcepted)) {
            return true;
        }
    }
    return false;
}

// Asks the mapper's marks, not this tile's own slots, so the result need not equal 4 minus
// m_OccupiedCount. With masks 1 and 4 marked, the answer is 2.
int32_t CCityTileObject::CountFreeSubTiles() const
{
    const COrvaneSectorMapper* mapper = GetWorldSectorMapper();
    if (mapper == nullptr) {
        return 0;
    }
    int32_t free = 0;
    for (int32_t mask : {1, 2, 4, 8}) {
        free += mapper->IsQuadrantMarked(m_TileColumn, m_TileRow, 0, mask) ? 0 : 1;
    }
    return free;
}

int32_t CCityTileObject::GetCityId() const
{
    return m_City != nullptr ? m_City->GetCityID() : -1;
}

CCity* CCityTileObject::GetCity() const
{
    if (m_City != nullptr) {
        m_City->AddRef();
    }
    return m_City;
}

void CCityTileObject::SetBuildable(int32_t buildable)
{
    m_Buildable = buildable != 0 ? 1 : 0;
    if (m_Buildable == 0) {
        std::fill(std::begin(m_SubTileLotValues), std::end(m_SubTileLotValues), 0);
    }
}

void CCityTileObject::SetSubTileLotValue(int32_t index, int32_t value)
{
    if (index >= 0 && index < SUB_TILE_COUNT) {
        m_SubTileLotValues[index] = value;
    }
}

int32_t CCityTileObject::GetSubTileLotValue(int32_t index) const
{
    return index >= 0 && index < SUB_TILE_COUNT ? m_SubTileLotValues[index] : 0;
}

// Diagonal steps count as one: from tile 10,10 to 13,8 the offsets are 3 and 2, so the distance is
// 3.
int32_t CCityTileObject::GetTileDistance(int32_t column, int32_t row) const
{
    return std::max(std::abs(column - m_TileColumn), std::abs(row - m_TileRow));
}

void CCityTileObject::SetBlockedByOtherCity(int32_t blocked, int32_t distance)
{
    m_BlockedByOtherCity = blocked != 0 ? 1 : 0;
    m_BlockingCityDistance = distance;
}

void CCityTileObject::SetDecal(int32_t index, CSceneNode* node)
{
    if (index < 0 || index >= DECAL_COUNT) {
        return;
    }
    // Referenced before the old node is dropped, so setting the node already in the slot does not
    // release its last reference.
    if (node != nullptr) {
        node->AddRef();
    }
    DropDecal(m_Decals[index]);
    m_Decals[index] = node;
}

CSceneNode* CCityTileObject::GetDecal(int32_t index) const
{
    return index >= 0 && index < DECAL_COUNT ? m_Decals[index] : nullptr;
}

void CCityTileObject::ClearDecals()
{
    for (CSceneNode*& node : m_Decals) {
        DropDecal(node);
    }
}

void CCityTileObject::SetDecalsVisible(bool visible)
{
    for (CSceneNode* node : m_Decals) {
        GetSceneSink().ShowNode(node, visible);
    }
}

void CCityTileObject::Detach()
{
    if (IsDestroyed()) {
        return;
    }
    // Comes first, while the object still has its position and mapper, so the influence is taken
    // back from where it was laid.
    ClearSubTileImprovements();
    if (CSectorMapper* mapper = GetSectorMapper()) {
        // The holders (the city, the object manager's list) keep this
        // object alive across the mapper's releases.
        mapper->RemoveObject(this);
        SetSectorMapper(nullptr);
    }
    SetPosition(0.0f, 0.0f, 0.0f);
    // A detached tile reports 0,0, so a search by coordinates must also check IsDestroyed() or it
    // could mistake this object for the real tile 0,0.
    m_TileColumn = 0;
    m_TileRow = 0;
    ClearDecals();
    m_City = nullptr;
}

void CCityTileObject::UpdateFromCity(bool force)
{
    bool built = false;
    for (CImprovement* improvement : m_SubTileImprovements) {
        // One live, finished improvement is enough; four of them give the same influence as one.
        if (IsLive(improvement) && improvement->IsBuilt()) {
            built = true;
            break;
        }
    }
    float influence = 0.0f;
    int32_t range = 0;
    int32_t environment = -1;
    if (built && m_City != nullptr) {
        influence = m_City->GetInfluenceStrength();
        // The fraction is cut off: a city range of 3.7 reaches 3 tiles.
        range = int32_t(m_City->GetInfluenceRange());
        environment = m_City->GetEnvironmentTerrainType();
    }
    const bool environmentChanged = environment != GetInfluenceSource();
    // Exact float comparison works here because the stored strength is a plain copy of the city's
    // value. Force skips this exit for callers whose owner or occupants changed while the numbers
    // may not have.
    if (!force && !environmentChanged && influence == GetInfluenceStrength() && range == GetInfluenceRadius()) {
        return;
    }
    // What was laid with the old values is taken back before the new ones.
    ApplyInfluence(true);
    SetInfluenceStrength(influence);
    SetInfluenceRadius(range);
    SetInfluenceSource(environment);
    ApplyInfluence(false);
    // Depends on the environment alone; a forced refresh with the same environment leaves the
    // improvements untouched.
    if (environmentChanged) {
        for (CImprovement* improvement : m_SubTileImprovements) {
            if (IsLive(improvement)) {
                improvement->GetGameObject()->UpdateHidden();
            }
        }
    }
}

void CCityTileObject::DropDecal(CSceneNode*& node)
{
    CSceneNode* old = node;
    node = nullptr;
    // Out of its parent, this slot's reference dropped.
    GetSceneSink().ReleaseNode(old);
}

void RegisterCityTileObjectFactory()
{
    GetGameObjectFactories().constructCityTile = &ConstructCityTile;
}
