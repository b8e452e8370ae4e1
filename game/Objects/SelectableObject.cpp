/*
 * Gives map objects that can be selected their group of carried objects, selection sounds and two
 * extra saved values. AddToGroup takes an object off the map and holds a counted reference to it;
 * UnloadGroup puts the members back on a tile and lets those references go. The queries about
 * entering a tile or finding a path ask the members, not the carrier. The group list is created by
 * the first AddToGroup call and then stays, even when emptied, until the destructor. Calls that
 * empty the group swap the list out first, so callbacks find it already empty.
 */
#include "game/Objects/SelectableObject.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/GameObjectDeselect.h"
#include "engine/SectorMapper.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Map/MapData.h"
#include "game/Shell/GameGlobals.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// Source names and lines of the game-thread warnings, as tools match them.
constexpr const char* THREAD_SOURCE = "SelectableObject";
constexpr long THREAD_LINE_DESTRUCTOR = 291;

constexpr float POSITION_TOLERANCE = 0.0001f;
}

CSelectableObject::CSelectableObject()
{
    // The attached effects keep a plain pointer to this object, which is why the destructor has to
    // clear the listener again.
    GetAttachedEffects().SetListener(this);
}

CSelectableObject::~CSelectableObject()
{
    CheckGameThread(THREAD_SOURCE, THREAD_LINE_DESTRUCTOR);
    // The base's destructor still empties the list: this part is gone by then.
    GetAttachedEffects().SetListener(nullptr);
    // The cursor is hidden before this object drops it, so it does not stay visible if something
    // else still holds it.
    if (m_SelectionCursor != nullptr) {
        m_SelectionCursor->SetHidden(true);
    }
    RemoveSelectionCursor();
    m_GroupDescription.clear();
    RemoveAllGroupedObjects();
    m_Group.reset();
    m_QueuedEffects.clear();
    m_SelectionSounds.clear();
}

// Both values are read before either is stored, so a short record leaves m_WaterObject and
// m_MapLayer as they were; the base's part may already have been loaded by then. The order has to
// match Save.
int CSelectableObject::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int baseLoaded = CBasicGameObject::Load(archive);
    const int32_t water = archive->ReadInt32();
    const int32_t layer = archive->ReadInt32();
    if (baseLoaded == 0 || archive->HasError()) {
        EchoDebugMessage("ERROR: CSelectableObject: record of '%s' cut short, load failed", GetName().c_str());
        return 0;
    }
    m_WaterObject = water;
    m_MapLayer = layer;
    return 1;
}

int CSelectableObject::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // The results are combined with a bitwise and: one failed write makes the answer 0, yet the
    // remaining writes are still attempted.
    int saved = CBasicGameObject::Save(archive);
    saved &= archive->WriteInt32(m_WaterObject) != 0 ? 1 : 0;
    saved &= archive->WriteInt32(m_MapLayer) != 0 ? 1 : 0;
    return saved;
}

void CSelectableObject::SetDestroyed(bool destroyed, bool removeSight)
{
    CBasicGameObject::SetDestroyed(destroyed, removeSight);
}

void CSelectableObject::SetRegistered(bool registered)
{
    // An object leaving (or re-entering) the map must not stay in the map
    // view's selection, where the player could still give it orders.
    CallDeselectGameObject(this, true);
    CBasicGameObject::SetRegistered(registered);
}

bool CSelectableObject::IsSelectable() const
{
    return true;
}

// Answers 1 only when the object was added. An unowned carrier (-1) takes the owner of its first
// member: after an object of player 3 joins, one of player 5 is refused unless m_MixedOwnerGroup
// is set. Duplicates and the carrier itself are refused too.
int CSelectableObject::AddToGroup(CBasicGameObject* object)
{
    if (!m_Group) {
        m_Group = std::make_unique<std::vector<CBasicGameObject*>>();
    }
    // The null test comes before the owner test, which reads the object.
    if (object == nullptr || object == this) {
        return 0;
    }
    if (m_MixedOwnerGroup == 0 && GetOwner() != -1 && GetOwner() != object->GetOwner()) {
        return 0;
    }
    if (IsInGroup(object) != 0) {
        return 0;
    }
    object->SetRegistered(false);
    object->AddRef();
    m_Group->push_back(object);
    if (GetOwner() == -1) {
        SetOwner(object->GetOwner());
    }
    return 1;
}

// Answers 0 and keeps the group as it is without a valid tile pair, members or a world. A facing
// of -1 leaves each member's own facing, and a destination is given only when both of its
// coordinates differ from -1.
int CSelectableObject::UnloadGroup(int32_t tileX, int32_t tileY, int32_t facing, int32_t destX, int32_t destY)
{
    if (!m_Group) {
        return 0;
    }
    if (tileX == -1 || tileY == -1 || m_Group->empty() || GetWorld() == nullptr) {
        return 0;
    }
    COrvaneSectorMapper* worldMapper = GetWorldSectorMapper();
    const int32_t sector = worldMapper != nullptr ? worldMapper->GetSectorIndex(tileX, tileY) : -1;

    // Members placed below may call back into this object (a deselect, an
    // owner's awaiting-orders list): work on a list the group no longer holds.
    std::vector<CBasicGameObject*> members;
    members.swap(*m_Group);
    for (CBasicGameObject* member : members) {
        // Destroyed members are not put back on the map, but the loop at the end still releases
        // the group's reference to them.
        if (member->IsDestroyed()) {
            continue;
        }
        member->SetTilePosition(tileX, tileY, 0.0f, 0.0f, true);
        member->SetSectorIndex(sector);
        if (facing != -1) {
            member->SetFacing(facing);
        }
        member->RequestPositionUpdate(true);
        // Registration comes after tile, sector and facing, so whatever reacts to it already finds
        // the member in its new place.
        member->SetRegistered(true);
        CMobileGameObject* mobile = dynamic_cast<CMobileGameObject*>(member);
        if (mobile != nullptr && destX != -1 && destY != -1) {
            mobile->SetDestinationTile(destX, destY);
        }
        if (mobile != nullptr && member->GetKind() == GAME_OBJECT_KIND_UNIT && mobile->GetMovesLeft() > 0) {
            CPlayer* owner = PeekWorldPlayer(member->GetOwner());
            if (owner != nullptr) {
                owner->UpdateUnitAwaitingOrders(dynamic_cast<CUnit*>(member));
            }
        }
    }
    // References are dropped only after every member has been placed, so a callback during
    // placement cannot meet a member this list has already let go.
    for (CBasicGameObject* member : members) {
        member->Release();
    }
    return 1;
}

int CSelectableObject::IsGroupEmpty() const
{
    return !m_Group || m_Group->empty() ? 1 : 0;
}

uint32_t CSelectableObject::GetGroupedObjectCount() const
{
    return m_Group ? uint32_t(m_Group->size()) : 0;
}

// The returned text is a member that the next call overwrites. The longest result, with 4294967295
// objects, is 30 characters and fits the buffer.
const std::string& CSelectableObject::GetGroupDescription()
{
    const uint32_t count = GetGroupedObjectCount();
    char text[64];
    std::snprintf(text, sizeof(text), count == 1 ? " (contains %u object)" : " (contains %u objects)",
                  unsigned(count));
    m_GroupDescription = text;
    return m_GroupDescription;
}

// Tells whether the list exists, not whether it has members: it still answers 1 after UnloadGroup
// has emptied the group. Use IsGroupEmpty to ask for members.
int CSelectableObject::HasGroup() const
{
    return m_Group ? 1 : 0;
}

// One mobile member that can pass the tile is enough, even if the others cannot. Members that are
// not mobile are skipped, so a group made only of those answers 0.
int CSelectableObject::CanGroupEnterTile(int32_t tileX, int32_t tileY)
{
    if (IsGroupEmpty() != 0) {
        return 0;
    }
    const CWorld* world = GetWorld();
    if (world == nullptr || world->MapData == nullptr || tileX < 0 || tileY < 0 ||
        world->MapData->IsValidTile(uint32_t(tileX), uint32_t(tileY)) == 0) {
        return 0;
    }
    for (CBasicGameObject* member : *m_Group) {
        const CMobileGameObject* mobile = dynamic_cast<const CMobileGameObject*>(member);
        if (mobile != nullptr &&
            world->MapData->IsTilePassable(uint32_t(tileX), uint32_t(tileY), mobile->GetMovementType()) != 0) {
            return 1;
        }
    }
    return 0;
}

int CSelectableObject::CanGroupLeaderPath(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
{
    if (IsGroupEmpty() != 0) {
        return 0;
    }
    // The leader is the front of the list, the member added earliest among those still there. If
    // it is not mobile the answer is 0, without trying the next member.
    CMobileGameObject* leader = dynamic_cast<CMobileGameObject*>(m_Group->front());
    if (leader == nullptr) {
        return 0;
    }
    return leader->CountPathTiles(fromX, fromY, toX, toY);
}

// The caller gets its own reference and must release it; an index past the end gives null.
CBasicGameObject* CSelectableObject::GetGroupedObject(uint32_t index) const
{
    if (!m_Group || index >= m_Group->size()) {
        return nullptr;
    }
    CBasicGameObject* member = (*m_Group)[index];
    member->AddRef();
    return member;
}

void CSelectableObject::RemoveGroupedObject(uint32_t index)
{
    if (!m_Group || index >= m_Group->size()) {
        return;
    }
    CBasicGameObject* member = (*m_Group)[index];
    // The entry goes before the release, which may destroy the member. Later members move down
    // one: removing index 1 of three turns index 2 into 1, so a loop that removes several should
    // run from the end.
    m_Group->erase(m_Group->begin() + index);
    member->Release();
}

void CSelectableObject::RemoveAllGroupedObjects()
{
    if (!m_Group) {
        return;
    }
    std::vector<CBasicGameObject*> members;
    members.swap(*m_Group);
    for (CBasicGameObject* member : members) {
        member->Release();
    }
}

void CSelectableObject::DropObjectLinks()
{
    RemoveAllGroupedObjects();
}

// Compares addresses only, so the object itself is never read.
int CSelectableObject::IsInGroup(const CBasicGameObject* object) const
{
    if (object == nullptr || !m_Group) {
        return 0;
    }
    return std::find(m_Group->begin(), m_Group->end(), object) != m_Group->end() ? 1 : 0;
}

int CSelectableObject::PlaySelectionSound()
{
    if (m_SelectionSounds.empty()) {
        return 0;
    }
    // The empty test above also keeps this from dividing by zero. With 3 sounds, a random value of
    // 7 picks index 1.
    const size_t pick = size_t(platform::CrtRand()) % m_SelectionSounds.size();
    PlaySoundIfInView(m_SelectionSounds[pick].c_str(), 1);
    return 1;
}

// Null stands for no ambient effects here, so callers must test the pointer before walking the
// list.
const std::vector<CEffectTriggerDef*>* CSelectableObject::GetAmbientEffects() const
{
    return nullptr;
}

void CSelectableObject::CreateSelectionParticle()
{
}

void CSelectableObject::PlaceSelectionParticle()
{
}

float CSelectableObject::GetTerrainHeight(float x, float y) const
{
    return GetMapHeightAtPosition(x, y, m_MapLayer);
}

// Each axis is compared on its own, not the distance: 0.00005 off on all three still counts as
// equal, 0.0002 off on one does not. A NaN coordinate fails the comparison and gives 0.
int ArePositionsNearlyEqual(const SVector3& position, const SVector3& other)
{
    return std::fabs(position.x - other.x) <= POSITION_TOLERANCE && std::fabs(position.y - other.y) <= POSITION_TOLERANCE
                   && std::fabs(position.z - other.z) <= POSITION_TOLERANCE
               ? 1
               : 0;
}
