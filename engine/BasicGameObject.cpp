/*
 * Keeps the state of one object on the map and passes its changes on to the systems that depend on
 * it. A position change is stored first, then the sector mapper files the object again, and a
 * request bit leaves the graphic's update to a later pass. Sight and territory influence are
 * registered with the mapper and its visibility grid under the current owner, tile and radius, so
 * they have to be withdrawn before one of these changes. Most world queries go through the
 * borrowed mapper pointer and have a fallback for when it is null. Load and Save share one fixed
 * field order.
 */
#include "engine/BasicGameObject.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Directions.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/TileGeometry.h"
#include "engine/GameObjectDeselect.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/SoundEmitter.h"
#include "engine/TileVisibilityGrid.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace
{
// The serial also names the object's sight source in the visibility grid, so two live objects must
// not share one.
std::atomic<uint32_t> g_GameObjectSerial{0};
} // namespace

// Interlocked, so objects may be made on any thread; the first gets 1.
uint32_t NextGameObjectSerial()
{
    return ++g_GameObjectSerial;
}

namespace
{

// Truncation toward zero that stays defined for any float: values beyond
// int32 saturate and NaN counts as negative (no tile).
int32_t TruncateToInt(float value)
{
    // NaN needs its own test because it compares false with both limits below and would reach the
    // cast, which is undefined for it. The minimum is negative, so PositionToTileX and
    // PositionToTileY turn it into tile -1.
    if (std::isnan(value)) {
        return std::numeric_limits<int32_t>::min();
    }
    // As a float this literal is 2147483648, one past the largest int32, hence >= and not >. The
    // next lower float, 2147483520, still converts exactly.
    if (value >= 2147483647.0f) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int32_t>::min();
    }
    return int32_t(value);
}

// Tile differences are summed in 64 bits and can exceed int32: two tiles at opposite ends of the
// int32 range are over eight thousand million steps apart by the Manhattan metric.
int32_t ClampToInt32(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// The sound system takes the height as its second axis, the map its third.
constexpr float SOUND_MAX_DISTANCE = 10000.0f;
constexpr float SOUND_MIN_DISTANCE = 300.0f;

// PickTileNear lists every tile of its square; callers ask for a few tiles
// around a unit, so a larger radius is a mistake we refuse to turn into a
// list of millions.
constexpr int32_t MAX_PICK_RADIUS = 256;
// Draws before the plain draw gives way to a pick from the candidate list.
constexpr int32_t MAX_PICK_DRAWS = 64;
} // namespace

CBasicGameObject::CBasicGameObject() : m_Serial(NextGameObjectSerial())
{
    // During construction a virtual call reaches this class's version, so a subclass override of
    // this request does not run here.
    RequestSelectionLookOff(true);
}

CBasicGameObject::~CBasicGameObject()
{
    DropGraphic();
    // References left attached would leak with the object; the game
    // releases them before, but a forgotten one must not outlive us.
    ReleaseAttachedObjects();
}

// Takes the object out of play in a fixed order: sight, influence and selection first, through
// SetDestroyed, then the mapper's filing, then attached objects, sound and graphic. SetDestroyed
// must come before the mapper pointer is cleared, because withdrawing sight and influence goes
// through that pointer.
void CBasicGameObject::RemoveFromWorld()
{
    if (!IsDestroyed()) {
        SetDestroyed(true, true);
    }
    // Without a mapper the call ends here, and attached objects keep their references until
    // ReleaseAttachedObjects or the destructor. A second call also ends here once the first has
    // cleared the pointer.
    if (m_SectorMapper == nullptr) {
        return;
    }
    // The mapper's filing may hold the last references: keep this object
    // alive until the end of the call.
    const bool holdSelf = GetRefCount() > 0;
    // An object whose count is 0 is not held by reference. Taking one and giving it back would
    // bring the count down to 0 again and could delete the object under its holder, so the pair is
    // skipped.
    if (holdSelf) {
        AddRef();
    }
    // An object that stays filed keeps its mapper pointer too, so later calls on it still reach
    // the map.
    if (m_LeavesMapperOnRemoval) {
        m_SectorMapper->RemoveObject(this);
        m_SectorMapper = nullptr;
    }
    ReleaseAttachedObjects();
    if (m_SoundEmitter != nullptr) {
        m_SoundEmitter->Stop();
    }
    RequestRemoveGraphic(true);
    if (holdSelf) {
        Release();   // may delete this: nothing may follow
    }
}

// The record carries no field tags: values are recognised by their place alone. A field added,
// removed or moved here needs the same change in Save, or every later field is read from the wrong
// place.
int CBasicGameObject::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: CBasicGameObject::Load: no archive");
        return 0;
    }
    // Read whole into locals first: a truncated or hostile record leaves the
    // object as it was.
    archive->ReadInt32();   // tile x, derived from the position
    archive->ReadInt32();   // tile y
    const int32_t facing = archive->ReadInt32();
    const int32_t sightRadius = archive->ReadInt32();
    const int32_t influenceRadius = archive->ReadInt32();
    const int32_t influenceSource = archive->ReadInt32();
    const int32_t hitPoints = archive->ReadInt32();
    const int32_t maxHitPoints = archive->ReadInt32();
    const int32_t sightTileX = archive->ReadInt32();
    const int32_t sightTileY = archive->ReadInt32();
    const int32_t objectId = archive->ReadInt32();
    const int32_t owner = archive->ReadInt32();
    const int32_t kind = archive->ReadInt32();
    archive->ReadInt32();   // sector index: the loader files the object anew
    const int32_t previousSectorIndex = archive->ReadInt32();
    const int32_t counter = archive->ReadInt32();
    const int32_t knownByCount = archive->ReadInt32();
    // Checked before the count is used, since a count from a failed read means nothing.
    if (archive->HasError()) {
        return 0;
    }
    // The count is bounded twice, by the player limit and by the bytes left: 10 players need 40
    // more bytes. A negative count is taken as 0 here and makes the loop below read nothing.
    if (knownByCount > MAX_KNOWN_BY_PLAYERS ||
        size_t(std::max(knownByCount, 0)) * sizeof(int32_t) > archive->GetRemaining()) {
        char reason[96];
        snprintf(reason, sizeof(reason), "CBasicGameObject::Load: known-by count %d out of range",
                 int(knownByCount));
        archive->SetError(reason);
        return 0;
    }
    std::set<int32_t> knownBy;
    for (int32_t i = 0; i < knownByCount; ++i) {
        knownBy.insert(archive->ReadInt32());
    }
    SVector3 position;
    position.x = archive->ReadFloat();
    position.y = archive->ReadFloat();
    position.z = archive->ReadFloat();
    const float influenceStrength = archive->ReadFloat();
    std::string name;
    std::string secondText;
    std::string thirdText;
    archive->ReadString(name);
    archive->ReadString(secondText);
    archive->ReadString(thirdText);
    const bool registered = archive->ReadInt32() != 0;
    const bool hidden = archive->ReadInt32() != 0;
    if (archive->HasError()) {
        return 0;
    }

    // The rotation is not in the record; ApplyFacing derives it from the facing. A facing outside
    // the direction range leaves the rotation the object had before.
    m_Facing = facing;
    ApplyFacing();
    m_SightRadius = sightRadius;
    m_InfluenceRadius = influenceRadius;
    m_InfluenceSource = influenceSource;
    m_HitPoints = hitPoints;
    m_MaxHitPoints = maxHitPoints;
    m_SightTileX = sightTileX;
    m_SightTileY = sightTileY;
    m_ObjectID = objectId;
    m_Owner = owner;
    m_Kind = kind;
    m_SectorIndex = -1;
    m_PreviousSectorIndex = previousSectorIndex;
    m_Counter = counter;
    m_KnownBy.swap(knownBy);
    m_Position = position;
    m_InfluenceStrength = influenceStrength;
    m_Name.swap(name);
    m_SecondText.swap(secondText);
    m_ThirdText.swap(thirdText);
    // Comes after the position and owner are in place, because with a mapper set it tests the
    // position against the map and works out the hidden flag from the owner.
    SetRegistered(registered);
    // Follows SetRegistered, which may have recomputed the hidden flag from the grid; the saved
    // value is the one that stays.
    SetHidden(hidden);
    return 1;
}

// Writes the fields in the order in which Load reads them. The tile and the sector index are
// written although Load skips their values, so they still hold their places in the record.
int CBasicGameObject::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        EchoDebugMessage("ERROR: CBasicGameObject::Save: no archive");
        return 0;
    }
    archive->WriteInt32(GetTileX());
    archive->WriteInt32(GetTileY());
    archive->WriteInt32(m_Facing);
    archive->WriteInt32(m_SightRadius);
    archive->WriteInt32(m_InfluenceRadius);
    archive->WriteInt32(m_InfluenceSource);
    archive->WriteInt32(m_HitPoints);
    archive->WriteInt32(m_MaxHitPoints);
    archive->WriteInt32(m_SightTileX);
    archive->WriteInt32(m_SightTileY);
    archive->WriteInt32(m_ObjectID);
    archive->WriteInt32(m_Owner);
    archive->WriteInt32(m_Kind);
    archive->WriteInt32(m_SectorIndex);
    archive->WriteInt32(m_PreviousSectorIndex);
    archive->WriteInt32(m_Counter);
    archive->WriteInt32(int32_t(m_KnownBy.size()));
    for (int32_t player : m_KnownBy) {   // ascending: two machines write the same bytes
        archive->WriteInt32(player);
    }
    archive->WriteFloat(m_Position.x);
    archive->WriteFloat(m_Position.y);
    archive->WriteFloat(m_Position.z);
    archive->WriteFloat(m_InfluenceStrength);
    archive->WriteString(m_Name);
    archive->WriteString(m_SecondText);
    archive->WriteString(m_ThirdText);
    archive->WriteInt32(IsRegistered() ? 1 : 0);
    archive->WriteInt32(IsHidden() ? 1 : 0);
    // One check after the last write reports for the whole record, so a 0 means the archive's
    // content up to here cannot be used.
    return archive->HasError() ? 0 : 1;
}

int CBasicGameObject::PerformAction(int32_t)
{
    return 0;
}

// Moves sight and influence from the old owner to the new one. The withdrawal must come before
// m_Owner changes, because both helpers read it to know whose share to take back. A first owner,
// coming from -1, has nothing to withdraw and gets only the influence here; its sight source is
// placed by a later UpdateSightSource.
void CBasicGameObject::SetOwner(int32_t player)
{
    const int32_t previousOwner = m_Owner;
    if (previousOwner != -1) {
        if (GetSightRadius() > 0) {
            RemoveSightSource();
        }
        ApplyInfluence(true);
    }
    // GetSightRadius is virtual and may answer differently once the owner has changed, so the
    // value under the old owner is kept for the comparison below. The sight source is added again
    // here only when both values agree.
    const int32_t sightRadius = GetSightRadius();
    m_Owner = player;
    if (previousOwner != -1) {
        OnOwnerChanged();
        if (GetSightRadius() == sightRadius) {
            // From no sight tile, so the new owner's source is added afresh.
            const int32_t sightTileX = m_SightTileX;
            const int32_t sightTileY = m_SightTileY;
            SetSightTile(-1, -1);
            UpdateSightSource(false);
            SetSightTile(sightTileX, sightTileY);
        }
        RequestRebuild(true);
    }
    ApplyInfluence(false);
}

// PlaySound returns at once for an object that is not mobile, so a subclass that wants positioned
// sounds through it has to override this.
bool CBasicGameObject::IsMobile() const
{
    return false;
}

// With this answer and the one of CanCrossTile, PickTileNear finds no tile when asked to test,
// until a subclass overrides them.
bool CBasicGameObject::CanEnterTile(int32_t, int32_t, int32_t)
{
    return false;
}

bool CBasicGameObject::CanCrossTile(int32_t, int32_t)
{
    return false;
}

// The position is stored before the mapper is told, because the mapper files the object by it.
// Sight source, influence and sound source stay where they were: a caller that moves an object has
// to bring them along.
void CBasicGameObject::SetPosition(const SVector3& position)
{
    m_Position = position;
    NotifyMapperMoved();
    if (IsRegistered()) {
        RequestPositionUpdate(true);
    }
}

void CBasicGameObject::SetPosition(float x, float y, float z)
{
    SetPosition(SVector3{x, y, z});
    SetSoundPosition(x, y, z);
}

// Without a mapper the default tile size of 100 applies: tile 3 with an offset of 10 gives 300 +
// 50 + 10 = 360.
void CBasicGameObject::SetTilePosition(int32_t tileX, int32_t tileY, float offsetX, float offsetY, bool refreshSight)
{
    float x;
    float y;
    if (m_SectorMapper != nullptr) {
        x = float(m_SectorMapper->TileXToWorld(tileX, true)) + offsetX;
        y = float(m_SectorMapper->TileYToWorld(tileY, true)) + offsetY;
    } else {
        x = float(tileX) * DEFAULT_TILE_SIZE + DEFAULT_TILE_SIZE * 0.5f + offsetX;
        y = float(tileY) * DEFAULT_TILE_SIZE + DEFAULT_TILE_SIZE * 0.5f + offsetY;
    }
    SetPosition(x, y, 0.0f);
    // An object without an owner has no sight source to move.
    if (refreshSight && m_Owner != -1) {
        UpdateSightSource(false);
    }
    if (IsRegistered() && !IsHiddenFromLocalPlayer() && !IsDestroyed()) {
        RequestPositionUpdate(true);
    }
}

void CBasicGameObject::SetRotation(const SVector3& rotation)
{
    m_Rotation = rotation;
    OnRotationChanged();
}

void CBasicGameObject::OnRotationChanged()
{
}

void CBasicGameObject::ApplyFacing()
{
    // DIRECTION_NONE is the first value past the real directions, and only those have a rotation
    // to look up.
    if (m_Facing >= 0 && m_Facing < DIRECTION_NONE) {
        m_Rotation = GetDirectionRotation(m_Facing);
    }
    RequestPositionUpdate(true);
}

// Stores the value only: it neither caps at the maximum nor destroys the object at 0.
// ChangeHitPoints does both.
void CBasicGameObject::SetHitPoints(int32_t value)
{
    m_HitPoints = std::max(value, 0);
}

int32_t CBasicGameObject::GetMaxHitPoints() const
{
    return m_MaxHitPoints;
}

// The sum is made in 64 bits so that a large delta cannot overflow. With 30 points and a maximum
// of 100, a delta of 90 gives 120 and stores 100; a delta of -50 gives -20, stores 0 and destroys
// the object. Both SetHitPoints and GetMaxHitPoints are virtual, so overrides take part.
int32_t CBasicGameObject::ChangeHitPoints(int32_t delta)
{
    const int64_t value = int64_t(m_HitPoints) + delta;
    const int32_t maximum = GetMaxHitPoints();
    if (value > maximum) {
        // Capping comes first: a maximum of 0 or less never destroys.
        SetHitPoints(maximum);
        return maximum;
    }
    if (value <= 0) {
        SetHitPoints(0);
        SetDestroyed(true, true);
        return 0;
    }
    SetHitPoints(int32_t(value));
    return int32_t(value);
}

void CBasicGameObject::NotifyMapperMoved()
{
    if (m_SectorMapper != nullptr) {
        m_SectorMapper->AddObject(this);
    }
}

int32_t CBasicGameObject::GetSightRadius() const
{
    return m_SightRadius;
}

float CBasicGameObject::GetInfluenceStrength() const
{
    return m_InfluenceStrength;
}

void CBasicGameObject::SetDestroyed(bool destroyed, bool removeSight)
{
    // Leaving on an unchanged flag matters for the influence: a second pass through the code below
    // would subtract it twice.
    if (IsDestroyed() == destroyed) {
        return;
    }
    // Written before the rest because ApplyInfluence, at the end, reads this flag to turn the
    // strength negative.
    WriteFlag(FLAG_DESTROYED, destroyed);
    // Clearing the flag is all that happens on the way back: graphic, sight and influence are not
    // restored here.
    if (!destroyed) {
        return;
    }
    if (IsSelected()) {
        CallDeselectGameObject(this, true);
        SetSelectedLook(false);
    }
    RequestRemoveGraphic(true);
    m_AttachedEffects.SetAllEffectsState(1);
    m_AttachedEffects.Clear();
    // With removeSight false the source stays in the grid, and the caller has to remove it.
    if (removeSight) {
        RemoveSightSource();
    }
    ApplyInfluence(false);   // withdraws, the object being destroyed
}

void CBasicGameObject::IncrementCounter()
{
    ++m_Counter;
}

int32_t CBasicGameObject::GetCounter() const
{
    return m_Counter;
}

// A registered object is shown only when it lies inside the map and is not hidden. Without a
// mapper neither can be told, so only the flag changes and no graphic request is made.
void CBasicGameObject::SetRegistered(bool registered)
{
    WriteFlag(FLAG_REGISTERED, registered);
    if (m_SectorMapper == nullptr) {
        return;
    }
    if (registered) {
        // UpdateHidden rewrites the hidden flag as it answers. Outside the map it is not reached
        // and the flag keeps its earlier value.
        if (m_SectorMapper->IsPositionInMap(m_Position) && !UpdateHidden()) {
            RequestShow(true);
        } else {
            RequestHide(true);
        }
        return;
    }
    SetSelectedLook(false);
    RequestHide(true);
}

bool CBasicGameObject::IsSelectable() const
{
    return false;
}

void CBasicGameObject::SetSelectedLook(bool selected)
{
    WriteFlag(FLAG_SELECTED, selected);
    if (selected) {
        RequestSelectionLook(true);
    } else {
        RequestSelectionLookOff(true);
    }
}

void CBasicGameObject::SetObjectID(int32_t id)
{
    m_ObjectID = id;
}

void CBasicGameObject::SetSectorMapper(CSectorMapper* mapper)
{
    m_SectorMapper = mapper;
}

void CBasicGameObject::SetHidden(bool hidden)
{
    WriteFlag(FLAG_HIDDEN, hidden);
    if (hidden) {
        RequestHide(true);
    } else {
        RequestShow(true);
    }
}

// Writes the flag without requesting a hide or show, unlike SetHidden. The local player's own
// objects are never hidden. For others the grid decides by the object's tile, a mapper without a
// grid means not hidden, and without a mapper the flag stays as it was.
bool CBasicGameObject::UpdateHidden()
{
    const IGameObjectPlayerQueries& players = GetGameObjectPlayerQueries();
    if (players.IsLocalPlayer(m_Owner)) {
        WriteFlag(FLAG_HIDDEN, false);
    } else if (m_SectorMapper != nullptr) {
        const CTileVisibilityGrid* grid = m_SectorMapper->GetVisibilityGrid();
        WriteFlag(FLAG_HIDDEN,
                  grid != nullptr && !grid->IsTileVisible(GetTileX(), GetTileY(), players.GetLocalPlayerIndex()));
    }
    return IsHidden();
}

void CBasicGameObject::UpdateSightSource(bool remove)
{
    if (remove) {
        // A sight tile of -1 says that no source has been placed, so there is nothing to take out.
        if (m_SightTileX >= 0 && m_SightTileY >= 0) {
            RemoveSightSource();
            SetSightTile(-1, -1);
        }
    } else {
        const int32_t tileX = GetTileX();
        const int32_t tileY = GetTileY();
        // Must run before the new sight tile is recorded: MoveSightSource takes the recorded tile
        // as the place the source leaves. In the other order it would move from the new tile to
        // itself.
        UpdateSight();
        SetSightTile(tileX, tileY);
    }
    // Comes after the sight change, which may have altered what the local player sees on this
    // tile. The selection test below then works on a fresh hidden flag.
    UpdateOnScreenFlag();
    if ((IsHiddenFromLocalPlayer() || !IsRegistered()) && IsSelected()) {
        SetSelectedLook(false);
    }
}

// Influence is additive: withdrawing adds the negated strength, so 2.5 put down is taken back by
// -2.5. The two cancel only while tile, owner, source, strength and radius are the same in both
// calls. Withdraw before changing one of them.
void CBasicGameObject::ApplyInfluence(bool withdraw)
{
    if (m_SectorMapper == nullptr || !m_ExertsInfluence) {
        return;
    }
    float strength = GetInfluenceStrength();
    if (IsDestroyed() || withdraw) {
        strength = -strength;
    }
    m_SectorMapper->AddTerritoryInfluence(GetTileX(), GetTileY(), m_Owner, m_InfluenceSource, strength,
                                          float(m_InfluenceRadius));
}

void CBasicGameObject::RefreshLookIfShown()
{
    if (!IsHiddenFromLocalPlayer() && !IsDestroyed() && IsRegistered()) {
        RequestLookUpdate(true);
    }
}

void CBasicGameObject::OnOwnerChanged()
{
}

// The rectangle only says where hidden flags are refreshed; the source itself goes to the object's
// own tile. The caller records the new sight tile afterwards, as UpdateSightSource does.
void CBasicGameObject::MoveSightSource(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const int32_t tileX = GetTileX();
    const int32_t tileY = GetTileY();
    // A tile of -1 comes from a negative coordinate, where no source can stand.
    if (tileX < 0 || tileY < 0 || m_SectorMapper == nullptr || !IsOwnerHuman()) {
        return;
    }
    CTileVisibilityGrid* grid = m_SectorMapper->GetVisibilityGrid();
    if (grid != nullptr) {
        // The serial identifies this object's source among the others of the same owner.
        grid->MoveSightSource(m_SightTileX, m_SightTileY, tileX, tileY, float(GetSightRadius()), m_Owner,
                              int32_t(m_Serial));
    }
    // The recorded sight tile is still the old one at this point, so sectors around it are
    // refreshed as well. Without them, objects in the area just left would keep their old
    // visibility.
    RefreshHiddenAround(x0, y0, x1, y1, true);
}

// Tile (10, 4) with radius 3 gives the rectangle (7, 1) to (13, 7). Near the map's edge the
// corners may be negative; they are passed on unclipped.
void CBasicGameObject::UpdateSight()
{
    const int32_t radius = GetSightRadius();
    const int32_t tileX = GetTileX();
    const int32_t tileY = GetTileY();
    MoveSightSource(tileX - radius, tileY - radius, tileX + radius, tileY + radius);
}

// The source keeps its tile and only its radius changes, so the area around the sight tile is not
// added to the refresh.
void CBasicGameObject::ResizeSightSource(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (m_SectorMapper == nullptr || !IsOwnerHuman()) {
        return;
    }
    CTileVisibilityGrid* grid = m_SectorMapper->GetVisibilityGrid();
    if (grid != nullptr) {
        grid->ResizeSightSource(float(GetSightRadius()), m_Owner, int32_t(m_Serial));
    }
    RefreshHiddenAround(x0, y0, x1, y1, false);
}

// SetSightRadius stores the number alone; this call carries it to the grid.
void CBasicGameObject::RefreshSightRadius()
{
    const int32_t radius = GetSightRadius();
    const int32_t tileX = GetTileX();
    const int32_t tileY = GetTileY();
    ResizeSightSource(tileX - radius, tileY - radius, tileX + radius, tileY + radius);
}

// False means that there was no mapper or no human owner, or that the grid said so; a missing grid
// counts as success. The recorded sight tile is left as it is, and UpdateSightSource(true) is the
// call that also resets it.
bool CBasicGameObject::RemoveSightSource()
{
    if (m_SectorMapper == nullptr || !IsOwnerHuman()) {
        return false;
    }
    CTileVisibilityGrid* grid = m_SectorMapper->GetVisibilityGrid();
    if (grid == nullptr) {
        return true;
    }
    // The source stands where it was last placed; the object may have moved
    // since without its sight following yet.
    if (m_SightTileX >= 0 && m_SightTileY >= 0) {
        return grid->RemoveSightSource(m_SightTileX, m_SightTileY, m_Owner, int32_t(m_Serial));
    }
    // No tile was recorded, so the object's present one is the best guess.
    return grid->RemoveSightSource(GetTileX(), GetTileY(), m_Owner, int32_t(m_Serial));
}

// For callers that cannot rely on the sight tile: the grid looks the source up by owner and serial
// alone.
bool CBasicGameObject::RemoveSightSourceById()
{
    if (m_SectorMapper == nullptr || !IsOwnerHuman()) {
        return false;
    }
    CTileVisibilityGrid* grid = m_SectorMapper->GetVisibilityGrid();
    if (grid == nullptr) {
        return true;
    }
    return grid->RemoveSightSourceById(m_Owner, int32_t(m_Serial));
}

void CBasicGameObject::CreateSoundEmitter()
{
    // When no source could be made the pointer stays null and the next call tries again, so each
    // user tests the pointer after calling this.
    if (m_SoundEmitter == nullptr) {
        m_SoundEmitter.reset(NewSoundEmitter());
    }
}

void CBasicGameObject::PlaySound(const char* name, uint32_t flags)
{
    if (!IsMobile() || IsDestroyed() || name == nullptr || name[0] == '\0') {
        return;
    }
    // Noted before the source is made, so the name is recorded even when no sound system can play
    // it.
    NoteSoundAsked(name);
    CreateSoundEmitter();
    if (m_SoundEmitter == nullptr) {
        return;
    }
    m_SoundEmitter->Play(name, int32_t(flags));
    // The source may lag behind the object, since SetPosition with a vector does not move it; each
    // sound therefore starts with a fresh position.
    SetSoundPosition(m_Position.x, m_Position.y, m_Position.z);
    // Replaces distances a caller has set earlier through SetSoundDistances.
    SetSoundDistances(SOUND_MAX_DISTANCE, SOUND_MIN_DISTANCE);
}

void* CBasicGameObject::GetSoundHandle() const
{
    return m_SoundEmitter != nullptr ? m_SoundEmitter->GetHandle() : nullptr;
}

void CBasicGameObject::StopSound()
{
    if (m_SoundEmitter != nullptr) {
        m_SoundEmitter->Stop();
    }
}

void CBasicGameObject::SetSoundPosition(float x, float y, float z)
{
    CreateSoundEmitter();
    if (m_SoundEmitter != nullptr) {
        // One axis order for every caller: the sound system's second axis is
        // the height.
        const SVector3 soundPosition = SwapYZ(SVector3{x, y, z});
        m_SoundEmitter->SetPosition(soundPosition.x, soundPosition.y, soundPosition.z);
    }
}

void CBasicGameObject::SetSoundDistances(float maximum, float minimum)
{
    CreateSoundEmitter();
    if (m_SoundEmitter != nullptr) {
        m_SoundEmitter->SetDistances(maximum, minimum);
    }
}

// Unlike PlaySound this has no test for mobile or destroyed objects, and the sound is played
// without a position, once the object's own position is known to be in view.
void CBasicGameObject::PlaySoundIfInView(const char* name, uint32_t flags)
{
    if (name != nullptr && name[0] != '\0') {
        NoteSoundAsked(name);
    }
    CreateSoundEmitter();
    if (m_SoundEmitter == nullptr || m_SectorMapper == nullptr) {
        return;
    }
    const bool inView = m_SectorMapper->IsPositionInView(m_Position);
    // The flag is refreshed before the name is tested, so a call with an empty name still updates
    // it.
    WriteFlag(FLAG_IN_VIEW, inView);
    if (inView && name != nullptr && name[0] != '\0') {
        m_SoundEmitter->PlayUnpositioned(name, int32_t(flags));
    }
}

int32_t CBasicGameObject::GetTileX() const
{
    return PositionToTileX(m_Position.x);
}

int32_t CBasicGameObject::GetTileY() const
{
    return PositionToTileY(m_Position.y);
}

// Call it once per change: going from 4 to 7 leaves 4 as the previous index, but setting 7 a
// second time makes both 7 and the 4 is lost.
void CBasicGameObject::SetSectorIndex(int32_t index)
{
    m_PreviousSectorIndex = m_SectorIndex;
    m_SectorIndex = index;
}

// A negative coordinate goes to the mapper as it is, while GetTileX turns it into -1 first. The
// other three sector queries do the same.
int32_t CBasicGameObject::GetSectorX() const
{
    return m_SectorMapper != nullptr ? m_SectorMapper->WorldToSectorX(TruncateToInt(m_Position.x)) : -1;
}

int32_t CBasicGameObject::GetSectorY() const
{
    return m_SectorMapper != nullptr ? m_SectorMapper->WorldToSectorY(TruncateToInt(m_Position.y)) : -1;
}

int32_t CBasicGameObject::GetSectorBlockX() const
{
    return m_SectorMapper != nullptr ? m_SectorMapper->GetSectorBlockX(TruncateToInt(m_Position.x)) : -1;
}

int32_t CBasicGameObject::GetSectorBlockY() const
{
    return m_SectorMapper != nullptr ? m_SectorMapper->GetSectorBlockY(TruncateToInt(m_Position.y)) : -1;
}

bool CBasicGameObject::InBounds() const
{
    if (m_SectorMapper == nullptr) {
        DebugMessage("Warning: No sector mapper in CBasicGameObject::InBounds");
        return false;
    }
    return m_SectorMapper->IsPositionInMap(m_Position);
}

void CBasicGameObject::SetFacing(int32_t code)
{
    m_Facing = code;
    ApplyFacing();
}

void CBasicGameObject::GetFacingTile(int32_t& x, int32_t& y) const
{
    // Nothing is clipped to the map: from tile (5, 5) a step of (1, -1) gives (6, 4), and at the
    // edge the result may lie outside.
    const SVector3 step = GetDirectionVector(m_Facing);
    x = GetTileX() + int32_t(step.x);
    y = GetTileY() + int32_t(step.y);
}

// From (0, 0) to (3, 4) the Manhattan metric gives 3 + 4 = 7 and the default one the larger part,
// 4. The differences are widened to 64 bits because subtracting two distant int32 values could
// overflow.
int32_t CBasicGameObject::ComputeTileDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t metric)
{
    if (metric == METRIC_MANHATTAN) {
        return ClampToInt32(std::llabs(int64_t(x2) - x1) + std::llabs(int64_t(y2) - y1));
    }
    if (metric == METRIC_EUCLIDEAN) {
        return TileDistance(x1, y1, x2, y2);
    }
    return TileDistanceChebyshev(x1, y1, x2, y2);
}

int32_t CBasicGameObject::GetDistanceToTile(int32_t x, int32_t y, int32_t metric) const
{
    return ComputeTileDistance(GetTileX(), GetTileY(), x, y, metric);
}

int32_t CBasicGameObject::GetDistanceTo(const CBasicGameObject* other, int32_t metric) const
{
    if (other == nullptr) {
        return -1;
    }
    if (other == this) {
        return 0;
    }
    return ComputeTileDistance(GetTileX(), GetTileY(), other->GetTileX(), other->GetTileY(), metric);
}

// The position is reduced to its tile first, so two places within one tile are 0 apart.
// GetDistanceToPoint tells them apart.
int32_t CBasicGameObject::GetDistanceToPosition(const SVector3& position, int32_t metric) const
{
    return ComputeTileDistance(GetTileX(), GetTileY(), PositionToTileX(position.x), PositionToTileY(position.y),
                               metric);
}

// The height takes no part in any of the metrics. Two points 30 units apart along x in one tile
// are 30 apart here.
float CBasicGameObject::GetDistanceToPoint(const SVector3& position, int32_t metric) const
{
    const float dx = std::fabs(position.x - m_Position.x);
    const float dy = std::fabs(position.y - m_Position.y);
    if (metric == METRIC_MANHATTAN) {
        return dx + dy;
    }
    if (metric == METRIC_EUCLIDEAN) {
        return std::sqrt(dx * dx + dy * dy);
    }
    return std::max(dx, dy);
}

bool CBasicGameObject::IsWithinSquareRadius(int32_t radius, int32_t x, int32_t y) const
{
    // The bounds are inclusive and a negative radius matches nothing, not even the object's own
    // tile.
    return std::llabs(int64_t(GetTileX()) - x) <= radius && std::llabs(int64_t(GetTileY()) - y) <= radius;
}

int32_t CBasicGameObject::GetDirectionToTile(int32_t x, int32_t y) const
{
    // The leading :: is needed: inside the class the plain name finds this method and not the free
    // function.
    return ::GetDirectionToTile(GetTileX(), GetTileY(), x, y);
}

int32_t CBasicGameObject::GetDirectionTo(const SVector3& position) const
{
    int32_t tileX;
    int32_t tileY;
    if (m_SectorMapper != nullptr) {
        tileX = PositionToTileX(position.x);
        tileY = PositionToTileY(position.y);
    } else {
        DebugMessage("WARNING: CBasicGameObject:GetDirectionTo - Sector Mapper is NULL");
        tileX = TruncateToInt(float(double(position.x) / 100.0));
        tileY = TruncateToInt(float(double(position.y) / 100.0));
    }
    return ::GetDirectionToTile(GetTileX(), GetTileY(), tileX, tileY);
}

bool CBasicGameObject::IsHiddenFromLocalPlayer() const
{
    // The owner is asked first because the stored flag may be out of date, for example after the
    // object has passed to the local player.
    if (GetGameObjectPlayerQueries().IsLocalPlayer(m_Owner)) {
        return false;
    }
    return IsHidden();
}

// On screen means inside the map, not hidden, registered and in view, all at once. The in-view
// flag is rewritten only when the first three hold; otherwise it keeps its last value.
bool CBasicGameObject::UpdateOnScreenFlag()
{
    if (m_SectorMapper == nullptr) {
        return false;
    }
    if (m_SectorMapper->IsPositionInMap(m_Position) && !UpdateHidden() && IsRegistered()) {
        const bool inView = m_SectorMapper->IsPositionInView(m_Position);
        WriteFlag(FLAG_IN_VIEW, inView);
        if (inView) {
            WriteFlag(FLAG_ON_SCREEN, true);
            return true;
        }
    }
    WriteFlag(FLAG_ON_SCREEN, false);
    return false;
}

bool CBasicGameObject::UpdateInViewFlag(bool onlyIfRegistered)
{
    // Returning false here leaves the stored flag untouched, so the result and IsInView may
    // differ.
    if ((onlyIfRegistered && !IsRegistered()) || m_SectorMapper == nullptr) {
        return false;
    }
    const bool inView = m_SectorMapper->IsPositionInView(m_Position);
    WriteFlag(FLAG_IN_VIEW, inView);
    return inView;
}

bool CBasicGameObject::IsKnownByPlayer(int32_t player) const
{
    if (player == -1) {
        return false;
    }
    return player == m_Owner || m_KnownBy.count(player) != 0;
}

void CBasicGameObject::AddKnownByPlayer(int32_t player)
{
    if (player != -1) {
        m_KnownBy.insert(player);
    }
}

bool CBasicGameObject::SnapToTileCentre()
{
    if (m_SectorMapper == nullptr || IsDestroyed()) {
        return false;
    }
    const int32_t centreX = m_SectorMapper->TileXToWorld(GetTileX(), true);
    const int32_t centreY = m_SectorMapper->TileYToWorld(GetTileY(), true);
    // Compared in whole units: with a centre of 250, a position of 250.7 counts as centred and
    // keeps its fraction.
    if (centreX == TruncateToInt(m_Position.x) && centreY == TruncateToInt(m_Position.y)) {
        return false;
    }
    SetPosition(SVector3{float(centreX), float(centreY), m_Position.z});
    // SetPosition makes this request only for a registered object; here it is made in either case.
    RequestPositionUpdate(true);
    return true;
}

// Clips the square to the map, lists the allowed tiles and then picks in one of two ways. With
// tests asked, the list is shuffled and the first passing tile wins; without tests, tiles are
// drawn straight from the square.
CGridPoint CBasicGameObject::PickTileNear(int32_t x, int32_t y, int32_t radius, bool testEnter, bool testCross)
{
    radius = std::clamp(radius, 0, MAX_PICK_RADIUS);
    // The sums are made in 64 bits so that a centre near the int32 limits cannot overflow. Around
    // x = 1 with radius 3 the columns run from 0 to 4.
    const int64_t firstX = std::max<int64_t>(int64_t(x) - radius, 0);
    const int64_t firstY = std::max<int64_t>(int64_t(y) - radius, 0);
    int64_t lastX = int64_t(x) + radius;
    int64_t lastY = int64_t(y) + radius;
    // Without a mapper the map's size is unknown, and only the lower edge at 0 is kept.
    if (m_SectorMapper != nullptr) {
        lastX = std::min<int64_t>(lastX, m_SectorMapper->GetMapWidth() - 1);
        lastY = std::min<int64_t>(lastY, m_SectorMapper->GetMapHeight() - 1);
    }
    // Happens when the centre lies so far outside the map that the clipped square is empty. It
    // must be caught before the size below is computed.
    if (firstX > lastX || firstY > lastY) {
        return CGridPoint();
    }
    const int32_t ownX = GetTileX();
    const int32_t ownY = GetTileY();
    const auto isExcluded = [&](int32_t tileX, int32_t tileY) {
        return (tileX == x && tileY == y) || (tileX == ownX && tileY == ownY);
    };
    // Every candidate, column by column: an empty list means no answer, so
    // no draw below can spin on a square of excluded tiles.
    std::vector<CGridPoint> candidates;
    // With the radius capped at 256 this is at most 513 * 513 = 263169 entries.
    candidates.reserve(size_t((lastX - firstX + 1) * (lastY - firstY + 1)));
    for (int64_t tileX = firstX; tileX <= lastX; ++tileX) {
        for (int64_t tileY = firstY; tileY <= lastY; ++tileY) {
            if (!isExcluded(int32_t(tileX), int32_t(tileY))) {
                candidates.emplace_back(int32_t(tileX), int32_t(tileY));
            }
        }
    }
    if (candidates.empty()) {
        return CGridPoint();
    }

    if (testEnter || testCross) {
        // A Fisher-Yates shuffle: element i changes places with one from 0 to i. The tests then
        // see each tile at most once in random order, and the search ends even when no tile
        // passes.
        for (size_t i = 1; i < candidates.size(); ++i) {
            std::swap(candidates[i], candidates[size_t(platform::CrtRand()) % (i + 1)]);
        }
        for (const CGridPoint& tile : candidates) {
            if ((!testEnter || CanEnterTile(tile.m_X, tile.m_Y, 0)) &&
                (!testCross || CanCrossTile(tile.m_X, tile.m_Y))) {
                return tile;
            }
        }
        return CGridPoint();
    }

    const int32_t columns = int32_t(lastX - firstX + 1);
    const int32_t rows = int32_t(lastY - firstY + 1);
    if (columns == 1 && rows == 1) {
        return CGridPoint();
    }
    // A draw fails only on an excluded tile, at most two of the square: in a 3 by 3 square 7 of 9
    // tiles are good. The limit keeps the loop finite, and the list takes over after it.
    for (int32_t draw = 0; draw < MAX_PICK_DRAWS; ++draw) {
        // An axis with a single column or row uses up no random number.
        const int32_t tileX = int32_t(firstX) + (columns > 1 ? platform::CrtRand() % columns : 0);
        const int32_t tileY = int32_t(firstY) + (rows > 1 ? platform::CrtRand() % rows : 0);
        if (!isExcluded(tileX, tileY)) {
            return CGridPoint(tileX, tileY);
        }
    }
    // The list is known not to be empty here, so the remainder has a valid divisor.
    return candidates[size_t(platform::CrtRand()) % candidates.size()];
}

void CBasicGameObject::ReleaseAttachedObjects()
{
    // Swap out first: a release may delete an object that reaches back here.
    std::vector<CCoreRefCount*> attached;
    // The member is empty from here on, so a nested or later call, such as the destructor's, does
    // not release the same references again.
    attached.swap(m_AttachedObjects);
    for (CCoreRefCount* object : attached) {
        if (object != nullptr) {
            object->Release();
        }
    }
}

// One atomic operation per change, so writers of different bits do not undo each other. Relaxed
// order covers the flag word alone: a reader on another thread must not infer from a flag that
// other fields are already written.
void CBasicGameObject::WriteFlag(uint32_t flag, bool value)
{
    if (value) {
        m_Flags.fetch_or(flag, std::memory_order_relaxed);
    } else {
        m_Flags.fetch_and(~flag, std::memory_order_relaxed);
    }
}

void CBasicGameObject::SetSightTile(int32_t x, int32_t y)
{
    m_SightTileX = x;
    m_SightTileY = y;
}

void CBasicGameObject::AttachObject(CCoreRefCount* object)
{
    // An object attached twice is listed twice, with two references, and is released twice.
    if (object != nullptr) {
        object->AddRef();
        m_AttachedObjects.push_back(object);
    }
}

int32_t CBasicGameObject::PositionToTileX(float x) const
{
    const int32_t worldX = TruncateToInt(x);
    // Tested after truncation: -1.5 becomes -1 and gives tile -1. Without a mapper 250.9 becomes
    // 250 and lands on tile 2.
    if (worldX < 0) {
        return -1;
    }
    return m_SectorMapper != nullptr ? m_SectorMapper->WorldToTileX(worldX) : worldX / int32_t(DEFAULT_TILE_SIZE);
}

int32_t CBasicGameObject::PositionToTileY(float y) const
{
    const int32_t worldY = TruncateToInt(y);
    if (worldY < 0) {
        return -1;
    }
    return m_SectorMapper != nullptr ? m_SectorMapper->WorldToTileY(worldY) : worldY / int32_t(DEFAULT_TILE_SIZE);
}

// The mapper is used without a test, so callers must have checked it, as MoveSightSource and
// ResizeSightSource do.
void CBasicGameObject::RefreshHiddenAround(int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool aroundSightTile)
{
    SectorIndexSet sectors;
    m_SectorMapper->CollectSectorsInRect(sectors, x0, y0, x1, y1);
    if (aroundSightTile && m_SightTileX >= 0 && m_SightTileY >= 0) {
        m_SectorMapper->CollectSectorsAroundTile(sectors, m_SightTileX, m_SightTileY, GetSightRadius());
    }
    m_SectorMapper->RefreshHiddenFlags(sectors, GetGameObjectPlayerQueries().GetLocalPlayerIndex());
}

bool CBasicGameObject::IsOwnerHuman() const
{
    // The test for -1 comes first, so the player queries are not asked about an object nobody
    // owns.
    return m_Owner != -1 && GetGameObjectPlayerQueries().IsHumanPlayer(m_Owner);
}
