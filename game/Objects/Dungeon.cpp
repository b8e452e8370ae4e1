/*
 * Builds a dungeon from its type, keeps the rooms in a table indexed by room ID, and answers for
 * level, cost, progress and the next room to explore. The constructor clears the state and then
 * fills the table, because level, rewards and encounters are worked out from the rooms. A unit
 * inside is held through m_Explorer from OnUnitEnter to OnUnitExit. BuildGraphic makes the scene
 * node that the look and position methods then adjust. Save and Load depend on one field order and
 * on the type having filled the same room slots.
 */
#include "game/Objects/Dungeon.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Directions.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "game/Defs/DungeonRoom.h"
#include "game/Defs/DungeonRoomDef.h"
#include "game/Defs/DungeonType.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/GoodieHut.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"

#include <cstdio>
#include <new>
#include <string>

namespace
{
// The environment codes a map object spreads: barren, dead, grassland.
constexpr int32_t ENVIRONMENT_CODE_COUNT = 3;
constexpr float DESIGN_SINK = 30.0f;   // world units below the object
// Load does not start on a room when fewer bytes than this remain in the archive.
constexpr size_t ROOM_RECORD_MIN_BYTES = 16;

CBasicGameObject* ConstructDungeonObject(CDungeonType* type)
{
    // Gives null instead of throwing when the object's memory cannot be had. No reference is added
    // here.
    return new (std::nothrow) CDungeon(type);
}
} // namespace

// A macro rather than a function, so that __LINE__ is the line of the method that makes the check.
#define DUNGEON_GAME_THREAD_ONLY() CheckGameThread("Objects/Dungeon", __LINE__)

// The room table gets its full size before the body runs, since Reset walks it and AddDungeonRoom
// indexes it without a size check. The type is stored only after Reset, which would otherwise
// release it and set it back to null.
CDungeon::CDungeon(CDungeonType* type) : m_Rooms(size_t(ROOM_SLOTS), nullptr)
{
    Reset();
    SetKind(GAME_OBJECT_KIND_DUNGEON);
    m_Type = type;
    if (m_Type != nullptr) {
        m_Type->AddRef();
    }
    InitFromType();
}

CDungeon::~CDungeon()
{
    // Not Reset: a dungeon going away must not draw from the game's generator.
    ReleaseRooms();
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
    // A unit still inside is let go without being put back onto the map; only OnUnitExit does
    // that.
    if (m_Explorer != nullptr) {
        m_Explorer->Release();
        m_Explorer = nullptr;
    }
}

void CDungeon::ReleaseRooms()
{
    for (CDungeonRoom*& room : m_Rooms) {
        if (room != nullptr) {
            room->Release();
            room = nullptr;
        }
    }
}

// Drops the type as well, so InitFromType has nothing to work from afterwards until a type is set.
// The explorer is left alone.
void CDungeon::Reset()
{
    m_DisplayName.clear();
    if (m_Type != nullptr) {
        m_Type->Release();
        m_Type = nullptr;
    }
    m_TypeName.clear();
    m_AnchorX = -1;
    m_AnchorY = -1;
    m_Level = -1;
    m_TotalExplorationCost = -1;
    m_RewardTotal = -1;
    m_RewardTotalCopy = -1;
    m_Reserved = -1;
    m_EncounterTotal = -1;
    ReleaseRooms();
    // The three draws come from the seeded generator in this order: intensity, radius,
    // environment. Swapping them, or adding one between, changes the result for the same seed. A
    // raw draw of 13 gives intensity 4, since 13 % 5 is 3.
    m_EnvironmentSpreadIntensity = 1.0f + float(platform::CrtRand() % 5);
    m_EnvironmentSpreadRadius = 1 + platform::CrtRand() % 5;
    // Only the three environment codes exist: a wider draw would spread an
    // environment no terrain knows.
    m_EnvironmentIndex = platform::CrtRand() % ENVIRONMENT_CODE_COUNT;
}

void CDungeon::InitFromType()
{
    if (m_Type == nullptr) {
        return;
    }
    // A name already set is kept, and then no name is drawn.
    if (m_DisplayName.empty() && m_Type->GetNameCount() > 0) {
        m_DisplayName = ExpandRandomName(m_Type->GetName(-1));
    }
    m_TypeName = m_Type->GetInternalName();
    for (int32_t i = 0; i < m_Type->GetRoomCount(); ++i) {
        AddDungeonRoom(m_Type->GetRoom(i));
    }
    // The level is the highest among the rooms and at least 1: room levels 2, 4 and 3 give 4, and
    // a dungeon without rooms gets 1.
    m_Level = 1;
    for (const CDungeonRoom* room : m_Rooms) {
        if (room != nullptr && room->GetLevel() > m_Level) {
            m_Level = room->GetLevel();
        }
    }
    // Two separate passes: all rooms roll their treasure before any rolls its encounters. Both use
    // the game's generator, so merging the loops would change the order of draws and with it the
    // totals for a given seed.
    int32_t rewards = 0;
    int32_t encounters = 0;
    for (CDungeonRoom* room : m_Rooms) {
        if (room != nullptr) {
            rewards += room->RollTreasureCount();
        }
    }
    for (CDungeonRoom* room : m_Rooms) {
        if (room != nullptr) {
            encounters += room->RollEncounters();
        }
    }
    m_RewardTotal = rewards;
    m_RewardTotalCopy = rewards;
    m_EncounterTotal = encounters;
}

CDungeonType* CDungeon::GetDungeonType() const
{
    if (m_Type != nullptr) {
        m_Type->AddRef();
    }
    return m_Type;
}

void CDungeon::AddDungeonRoom(CDungeonRoomDef* roomDef)
{
    if (roomDef == nullptr) {
        return;
    }
    const int32_t id = roomDef->GetID();
    if (id < 0 || id >= ROOM_SLOTS) {
        EchoDebugMessage("WARNING: AddDungeonRoom: Dungeon Room ID is out of bounds. Not added to the Dungeon.");
        return;
    }
    CDungeonRoom* room = new (std::nothrow) CDungeonRoom(m_Type, roomDef);
    if (room == nullptr) {
        EchoDebugMessage("ERROR: AddDungeonRoom: out of memory for room %d", id);
        return;
    }
    // This is the table's own reference. It is given back by ReleaseRooms, or below when a later
    // definition takes the same slot.
    room->AddRef();
    if (m_Rooms[size_t(id)] != nullptr) {
        m_Rooms[size_t(id)]->Release();
    }
    m_Rooms[size_t(id)] = room;
}

CDungeonRoom* CDungeon::GetRoom(int32_t roomID) const
{
    if (roomID < 0 || roomID >= ROOM_SLOTS || m_Rooms[size_t(roomID)] == nullptr) {
        return nullptr;
    }
    m_Rooms[size_t(roomID)]->AddRef();
    return m_Rooms[size_t(roomID)];
}

int32_t CDungeon::GetRoomCount() const
{
    int32_t count = 0;
    for (const CDungeonRoom* room : m_Rooms) {
        count += room != nullptr ? 1 : 0;
    }
    return count;
}

// Adds up the cost over all rooms that have a definition and keeps the sum for saving. Until this
// has run or a save is loaded, m_TotalExplorationCost stays at -1.
int32_t CDungeon::ComputeTotalExplorationCost()
{
    int32_t total = 0;
    for (const CDungeonRoom* room : m_Rooms) {
        if (room != nullptr && room->GetRoomDef() != nullptr) {
            total += room->GetRoomDef()->GetExplorationCost();
        }
    }
    m_TotalExplorationCost = total;
    return total;
}

int32_t CDungeon::GetExplorationProgress(int32_t player)
{
    if (player == -1) {
        if (m_Explorer == nullptr) {
            return 0;
        }
        // From here on the player is the explorer's owner, so the rooms are asked about a real
        // index wherever the unit has an owner.
        player = m_Explorer->GetOwner();
    }
    int32_t total = 0;
    for (CDungeonRoom* room : m_Rooms) {
        if (room != nullptr) {
            const int32_t progress = room->GetExplorationProgress(player);
            // Negative answers count as nothing, so they cannot eat into the progress of other
            // rooms: -1, 4 and 6 add up to 10.
            total += progress > 0 ? progress : 0;
        }
    }
    return total;
}

int32_t CDungeon::GetCurrentRoom(int32_t player)
{
    if (m_Type == nullptr) {
        return -1;
    }
    int32_t id = m_Type->GetEntranceID();
    // Each step enters one room; more steps than rooms means the walk only
    // circles explored rooms.
    const int32_t steps = GetRoomCount();
    // With three rooms the loop looks at up to four: the entrance and then three followed links.
    // Because links are picked at random, two calls in the same state can end in different rooms,
    // and -1 does not prove that everything is explored.
    for (int32_t step = 0; step <= steps; ++step) {
        if (id < 0 || id >= ROOM_SLOTS || m_Rooms[size_t(id)] == nullptr) {
            return -1;
        }
        CDungeonRoom* room = m_Rooms[size_t(id)];
        if (!room->IsExploredBy(player)) {
            return id;
        }
        // A -1 from a room that does have links is passed on as it is, and the range test at the
        // top of the next step then ends the walk.
        const int32_t next = room->GetLinkedRoomID(-1);
        // A room without links leads back to room 0.
        id = next == -1 && room->GetRoomDef() != nullptr && room->GetRoomDef()->GetLinkCount() == 0 ? 0 : next;
    }
    return -1;
}

bool CDungeon::IsCavern() const
{
    return m_Type != nullptr && m_Type->GetDungeonCategory() == "Cavern";
}

bool CDungeon::IsTemple() const
{
    return m_Type != nullptr && m_Type->GetDungeonCategory() == "Temple";
}

void CDungeon::SetEntranceFacing(int32_t direction)
{
    int32_t facing = direction;
    // Both anchor coordinates must be set; otherwise the direction given is used even for this
    // placement. With an anchor, the direction given is ignored, including a request for a random
    // one.
    if (m_Type != nullptr && m_Type->GetTerrainPlacement() == "NextToMountain" && m_AnchorX != -1 &&
        m_AnchorY != -1) {
        // Away from the mountain: the direction from its tile to ours.
        facing = ::GetDirectionToTile(m_AnchorX, m_AnchorY, GetTileX(), GetTileY());
    }
    // 8 is what a direction between one tile and itself gives: no direction,
    // so a random one, as 9 asks.
    if (facing < 0 || facing > 7) {
        // Reached for 8 and 9 as well as for negative codes, so SetFacing below gets a value from
        // 0 to 7.
        facing = platform::CrtRand() % 8;
    }
    SetFacing(facing);
}

const char* CDungeon::GetSoundName(bool entering) const
{
    // A dungeon without a type sounds like a cavern. Any category other than cavern or temple gets
    // the ruins sounds.
    if (m_Type == nullptr || IsCavern()) {
        return entering ? "Dungeon_Cavern_Enter1" : "Dungeon_Cavern_Exit1";
    }
    if (IsTemple()) {
        return entering ? "Dungeon_Temple_Enter1" : "Dungeon_Temple_Exit1";
    }
    return entering ? "Dungeon_Ruins_Enter1" : "Dungeon_Ruins_Exit1";
}

int CDungeon::OnUnitEnter(CBasicGameObject* unit, bool playSound)
{
    if (unit == nullptr) {
        return 0;
    }
    // The new reference is taken before the old one is given back, so a unit that is already the
    // explorer cannot be destroyed in between. It also comes before the unregistering, so the
    // dungeon holds the unit while it is off the map.
    unit->AddRef();
    if (m_Explorer != nullptr) {
        m_Explorer->Release();
    }
    m_Explorer = unit;
    unit->SetRegistered(false);
    if (playSound) {
        PlaySound(GetSoundName(true), 1);
    }
    // Asks the unit itself whether it left the map: 1 when it is no longer registered, 0 when it
    // still is.
    return unit->IsRegistered() ? 0 : 1;
}

void CDungeon::OnUnitExit()
{
    if (m_Explorer == nullptr) {
        return;
    }
    CBasicGameObject* explorer = m_Explorer;
    // Cleared before the unit is registered again, so anything asking for the explorer during that
    // call finds the dungeon empty. The local pointer carries the reference until the final
    // Release.
    m_Explorer = nullptr;
    explorer->SetRegistered(true);
    explorer->SetFacing(GetFacing());
    explorer->Release();
    PlaySound(GetSoundName(false), 1);
}

void CDungeon::SetHidden(bool hidden)
{
    CSceneNode* graphic = PeekGraphic();
    // The base class handles the case of no visible node. With a visible one, the node stays in
    // the scene and UpdateGraphicLook shows the hidden state as fog.
    if (graphic == nullptr || graphic->IsHidden()) {
        CSelectableObject::SetHidden(hidden);
        return;
    }
    WriteFlag(FLAG_HIDDEN, hidden);
    RequestLookUpdate(true);
}

void CDungeon::BuildGraphic(CDrawContext* drawContext)
{
    DUNGEON_GAME_THREAD_ONLY();
    if (m_Type != nullptr && !m_Type->GetTileDesign().empty()) {
        char name[48];
        // The cast to 32 bits limits the number to ten digits, so the name takes at most 22
        // characters with its end mark. The request keeps only a pointer to it, so the buffer has
        // to outlive CreateNode.
        std::snprintf(name, sizeof(name), "DungeonNode%lu", static_cast<unsigned long>(uint32_t(GetObjectID())));
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_TILE_DESIGN;
        request.name = name;
        request.resource = m_Type->GetTileDesign().c_str();
        request.objectKind = GetKind();
        request.objectId = GetObjectID();
        CSceneNode* node = GetSceneSink().CreateNode(request);
        if (node != nullptr) {
            SetGraphic(node);
            // SetGraphic took its own reference; this gives back the one from CreateNode.
            node->Release();
        }
        // The design's effects start again with the new graphic: those of
        // the one before end here, so one set runs.
        GetAttachedEffects().Clear();
        SetAmbientEffectsActive(!IsHidden(), 1.0f);
    }
    CSelectableObject::BuildGraphic(drawContext);
    // Comes last because it sets fog and effects on the node that PeekGraphic returns, which
    // SetGraphic has only just put there.
    UpdateGraphicLook();
}

void CDungeon::UpdateGraphicLook()
{
    DUNGEON_GAME_THREAD_ONLY();
    ISceneSink& sink = GetSceneSink();
    CSceneNode* node = PeekGraphic();
    sink.SetNodeFog(node, IsHidden() ? SCENE_FOG_FOGGED : SCENE_FOG_CLEAR);
    sink.SetNodeEffectsShown(node, !IsHidden());
    SetAmbientEffectsActive(!IsHidden(), 1.0f);
}

const std::vector<CEffectTriggerDef*>* CDungeon::GetAmbientEffects() const
{
    if (m_Type == nullptr) {
        return nullptr;
    }
    SmartPtr<CTileDesign> design;
    // The local pointer gives its reference back on return. A design with an empty trigger list
    // gives null too, so callers need no separate test for empty.
    design.Attach(FindTileDesign(m_Type->GetTileDesign().c_str()));
    // Borrowed from the design, which the registry keeps.
    return design.Get() != nullptr && !design->GetEffectTriggers().empty() ? &design->GetEffectTriggers() : nullptr;
}

void CDungeon::SetGraphicPosition(const SVector3& position, const SVector3& rotation)
{
    DUNGEON_GAME_THREAD_ONLY();
    CSelectableObject::SetGraphicPosition(position, rotation);
    CSceneNode* node = PeekGraphic();
    if (node == nullptr) {
        return;
    }
    // Half a tile is taken off each ground axis unless the placement is absolute. With tiles 100
    // units wide, x 250 becomes 200.
    float x = position.x;
    float y = position.y;
    const CSectorMapper* mapper = GetSectorMapper();
    if (!GetAbsoluteGraphicPlacement() && mapper != nullptr) {
        x -= float(mapper->GetTileWidth()) * 0.5f;
        y -= float(mapper->GetTileHeight()) * 0.5f;
    }
    // The design sits sunk into the ground so that its entrance meets the terrain.
    float matrix[16];
    // The scene's second axis is height, so the map's z goes in the middle and y goes last; the
    // rotation is reordered too. A z of 50 ends up at 20.
    BuildMapObjectMatrix(matrix, rotation.z, rotation.x, rotation.y, x, position.z - DESIGN_SINK, y);
    GetSceneSink().PlaceNode(node, matrix);
}

int CDungeon::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CSelectableObject::Load(archive) == 0) {
        return 0;
    }
    std::string name;
    std::string typeName;
    archive->ReadString(name);
    archive->ReadString(typeName);
    int32_t values[8];
    // Same order as the array in Save. The values wait in locals, so a record that fails below
    // leaves the dungeon's own fields as they were.
    for (int32_t& value : values) {
        value = archive->ReadInt32();
    }
    const int32_t slotCount = archive->ReadInt32();
    // One test covers all the reads above; none of their values is used before it.
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CDungeon::Load: the record of dungeon '%s' is cut short", name.c_str());
        return 0;
    }
    // The rooms are filed by ID in 256 slots; any other count is a record
    // this build cannot have written.
    if (slotCount != ROOM_SLOTS) {
        EchoDebugMessage("ERROR: CDungeon::Load: dungeon '%s' has %d room slots, not %d", name.c_str(), slotCount,
                         ROOM_SLOTS);
        archive->SetError("dungeon room slot count");
        return 0;
    }
    for (CDungeonRoom* room : m_Rooms) {
        // Save writes nothing for an empty slot, so this loop has to skip the same ones. The rooms
        // must therefore already exist, made from the same type as when saving; one room more or
        // less would shift every later record.
        if (room == nullptr) {
            continue;
        }
        if (archive->GetRemaining() < ROOM_RECORD_MIN_BYTES || room->Load(archive) == 0 || archive->HasError()) {
            EchoDebugMessage("ERROR: CDungeon::Load: a room record of dungeon '%s' is damaged", name.c_str());
            archive->SetError("dungeon room record");
            return 0;
        }
    }
    // Replaces what InitFromType rolled, so a loaded dungeon keeps its saved rewards and
    // encounters.
    m_DisplayName = name;
    m_TypeName = typeName;
    m_AnchorX = values[0];
    m_AnchorY = values[1];
    m_Level = values[2];
    m_TotalExplorationCost = values[3];
    m_RewardTotal = values[4];
    m_RewardTotalCopy = values[5];
    m_Reserved = values[6];
    m_EncounterTotal = values[7];
    return 1;
}

int CDungeon::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    // Each result is and-ed in, so one failed write makes the answer 0, though the remaining
    // writes are still attempted.
    int saved = CSelectableObject::Save(archive);
    saved &= archive->WriteString(m_DisplayName) != 0 ? 1 : 0;
    saved &= archive->WriteString(m_TypeName) != 0 ? 1 : 0;
    const int32_t values[] = {m_AnchorX,      m_AnchorY,         m_Level,    m_TotalExplorationCost,
                              m_RewardTotal, m_RewardTotalCopy, m_Reserved, m_EncounterTotal};
    for (int32_t value : values) {
        saved &= archive->WriteInt32(value) != 0 ? 1 : 0;
    }
    saved &= archive->WriteInt32(ROOM_SLOTS) != 0 ? 1 : 0;
    for (CDungeonRoom* room : m_Rooms) {
        if (room != nullptr) {
            saved &= room->Save(archive);
        }
    }
    return saved;
}

void RegisterDungeonFactory()
{
    GetGameObjectFactories().constructDungeon = &ConstructDungeonObject;
}
