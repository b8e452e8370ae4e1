#pragma once

#include "game/Objects/SelectableObject.h"

#include <cstdint>
#include <string>
#include <vector>

class CDungeonRoom;
class CDungeonRoomDef;
class CDungeonType;
class CSaveArchive;

// A site on the world map that a champion enters and explores room by room
// (kind 10). Its type (CDungeonType) lists the rooms; the dungeon makes one
// CDungeonRoom per room definition, filed under the room's ID (0-255), and
// answers the totals and the room walk the exploring unit asks for: a
// player has explored the dungeon when its progress over all rooms reaches
// the total exploration cost.
//
// Random draws (name, room levels, rewards, encounters, environment spread,
// a random facing) use the game's seeded generator (platform::CrtRand).
//
// Threads: the game thread, like every map object of the world; the graphic
// operations log the game-thread warning on another thread.
class CDungeon : public CSelectableObject
{
public:
    static constexpr int32_t ROOM_SLOTS = 256;
    // Facing codes of SetEntranceFacing that ask for a random direction:
    // 9 by convention, 8 when the placement had no direction (same tile).
    static constexpr int32_t FACING_SAME_TILE = 8;
    static constexpr int32_t FACING_RANDOM = 9;

    // Takes a reference on the type (null allowed), resets, then InitFromType.
    explicit CDungeon(CDungeonType* type);
    ~CDungeon() override;
    CDungeon(const CDungeon&) = delete;
    CDungeon& operator=(const CDungeon&) = delete;

    // The selectable object's record, then name, type name, anchor tile,
    // level, the four totals, the reserved value, the room-slot count (256)
    // and the record of every room present, in ID order. 1 when read whole;
    // 0 for a null archive, a slot count other than 256 or a damaged room
    // ("ERROR: " logged); the caller then drops the dungeon.
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    // With a graphic shown: only the flag and a fog-look update.
    void SetHidden(bool hidden) override;

    // ---- Graphics (game thread; through the scene sink) ----
    // The type's tile design as the node "DungeonNode<id>", 30 units sunk.
    void BuildGraphic(CDrawContext* drawContext) override;
    void UpdateGraphicLook() override;
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override;
    // The effect triggers of the type's tile design (borrowed from the
    // design registry); null without a type or a registered design.
    const std::vector<CEffectTriggerDef*>* GetAmbientEffects() const override;

    // Name, type, anchor, level and totals to -1, rooms released, and the
    // environment spread rolled again (intensity 1-5, radius 1-5, one of the
    // environment codes 0-2).
    void Reset();
    // Name (when empty), type name, the rooms, the level and the rolled
    // rewards and encounters.
    void InitFromType();
    // With a reference for the caller; null without a type.
    CDungeonType* GetDungeonType() const;
    // A null definition is skipped; an ID outside 0-255 is refused (logged).
    // A later definition of the same ID takes the entry.
    void AddDungeonRoom(CDungeonRoomDef* roomDef);
    // With a reference for the caller; null outside 0-255 and for an empty entry.
    CDungeonRoom* GetRoom(int32_t roomID) const;
    int32_t GetRoomCount() const;
    int32_t ComputeTotalExplorationCost();
    // -1 stands for the owner of the explorer (0 without one).
    int32_t GetExplorationProgress(int32_t player);
    // The room the player explores next: from the entrance, while the room
    // is explored the walk follows a random link. At most as many steps as
    // there are rooms, so a cycle of explored rooms ends it; -1 then, and
    // for an entrance or link naming no room, and without a type.
    int32_t GetCurrentRoom(int32_t player);
    bool IsCavern() const;
    bool IsTemple() const;
    // "NextToMountain" types face away from their anchor tile; other types
    // take the direction given, a random one for 8 (no direction), 9 or any
    // code outside 0-7.
    void SetEntranceFacing(int32_t direction);
    // The unit goes in (off the map); 0 without a unit, else the answer of
    // its unregistering. The enter sound plays with playSound.
    int OnUnitEnter(CBasicGameObject* unit, bool playSound);
    // The explorer comes back onto the map, facing out, and is let go.
    void OnUnitExit();

    // ---- Plain state ----
    // The name shown to the player; the object's own name is the world's
    // default name of the kind.
    const std::string& GetDisplayName() const { return m_DisplayName; }
    void SetDisplayName(const std::string& name) { m_DisplayName = name; }
    const std::string& GetTypeName() const { return m_TypeName; }
    void SetAnchorTile(int32_t x, int32_t y) { m_AnchorX = x; m_AnchorY = y; }
    int32_t GetAnchorX() const { return m_AnchorX; }
    int32_t GetAnchorY() const { return m_AnchorY; }
    int32_t GetLevel() const { return m_Level; }
    int32_t GetRewardTotal() const { return m_RewardTotal; }
    int32_t GetEncounterTotal() const { return m_EncounterTotal; }
    // Borrowed; null while no unit is inside.
    CBasicGameObject* PeekExplorer() const { return m_Explorer; }
    float GetEnvironmentSpreadIntensity() const { return m_EnvironmentSpreadIntensity; }
    int32_t GetEnvironmentSpreadRadius() const { return m_EnvironmentSpreadRadius; }
    int32_t GetEnvironmentIndex() const { return m_EnvironmentIndex; }

private:
    void ReleaseRooms();
    const char* GetSoundName(bool entering) const;

    std::string m_DisplayName;
    CDungeonType* m_Type = nullptr;   // one reference
    std::string m_TypeName;
    int32_t m_AnchorX = -1;
    int32_t m_AnchorY = -1;
    CBasicGameObject* m_Explorer = nullptr;   // one reference
    int32_t m_Level = -1;
    std::vector<CDungeonRoom*> m_Rooms;   // ROOM_SLOTS entries by room ID; one reference each, null when empty
    int32_t m_TotalExplorationCost = -1;
    int32_t m_RewardTotal = -1;
    int32_t m_RewardTotalCopy = -1;
    int32_t m_Reserved = -1;
    int32_t m_EncounterTotal = -1;
    float m_EnvironmentSpreadIntensity = 0.0f;
    int32_t m_EnvironmentSpreadRadius = 0;
    int32_t m_EnvironmentIndex = -1;
};

// Installs the dungeon constructor in the game object factories, so that
// CreateDungeonObject makes a CDungeon.
void RegisterDungeonFactory();
