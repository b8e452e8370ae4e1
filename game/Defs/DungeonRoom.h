#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <map>
#include <vector>

class CDataLinker;
class CDungeonRoomDef;
class CDungeonType;
class CEncounterDef;
class CSaveArchive;

// One room of one dungeon on the map: the live copy of a room definition.
// It draws its level when made, its number of treasures and its encounters
// when the dungeon asks, records how far each player has explored it, and
// is written into saved games inside the dungeon's record.
//
// Threads: the game thread only.
class CDungeonRoom : public CCoreRefCount
{
public:
    // The most points a player's progress holds; more saturates here.
    static constexpr int32_t MAX_EXPLORATION_PROGRESS = 32767;

    // Takes a reference to both (either may be null), copies the
    // definition's links and rolls the level.
    CDungeonRoom(CDungeonType* dungeonType, CDungeonRoomDef* roomDef);
    ~CDungeonRoom() override;
    CDungeonRoom(const CDungeonRoom&) = delete;
    CDungeonRoom& operator=(const CDungeonRoom&) = delete;

    // Level, TreasureCount, EncounterCount (int32), then the exploration
    // progress: an int32 count and, by ascending player, int32 player and
    // int16 points. The encounter list is not part of the record, so a read
    // EncounterCount above the list drawn when the room was made is cut to
    // it. 1 when read whole; 0 for a null archive or a short or hostile
    // record ("ERROR: " logged), the room then unchanged.
    virtual int Load(CSaveArchive* archive);
    // 1 when written; 0 for a null archive.
    virtual int Save(CSaveArchive* archive);

    // Links, encounters and the definition released, counts 0, progress
    // emptied; Level and the dungeon type stay.
    void Reset();

    // TreasureCount = CrtRand() mod (ExplorationCost / 5 + 1), with a second
    // draw giving 1 one time in three when that is 0. 0 without a
    // definition and for a negative ExplorationCost (nothing to find).
    int32_t RollTreasureCount();
    // EncounterCount likewise with ExplorationCost / 15 + 1, each encounter
    // drawn from the definition's encounters, else the dungeon type's, else
    // left empty (an empty one still stops exploring). 0 without a
    // definition or type and for a negative ExplorationCost.
    int32_t RollEncounters();

    // Spends up to points of the player's exploration, one point at a time:
    // the first remaining encounter met ends it (handed to encounterOut
    // with a reference when given) and answers 0; otherwise each point may
    // find a treasure (one time in three), counted into treasureCounter.
    // Answers the points left (all of them when the room is already
    // explored); 0 without a definition or for an invalid player.
    int32_t Explore(int32_t player, int32_t points, int32_t& treasureCounter, CEncounterDef** encounterOut);

    // The definition's ID; -1 without one.
    int32_t GetRoomID() const;
    // The ID the link leads to; -1 picks a link with CrtRand(). -1 without
    // a definition or links, for an index outside the links, and for an
    // empty link.
    int32_t GetLinkedRoomID(int32_t index) const;
    // The player's points; -1 for an invalid player index. A player without
    // an entry gets one of 0.
    int32_t GetExplorationProgress(int32_t player);
    // Points at least ExplorationCost, compared unsigned (a cost of -1 is
    // never reached); false without a definition or for an invalid player.
    bool IsExploredBy(int32_t player);

    int32_t GetLevel() const { return m_Level; }
    int32_t GetTreasureCount() const { return m_TreasureCount; }
    int32_t GetEncounterCount() const { return m_EncounterCount; }
    CDungeonRoomDef* GetRoomDef() const { return m_RoomDef; }
    const std::map<int32_t, int16_t>& GetExplorationProgressMap() const { return m_ExplorationProgress; }

private:
    void CopyLinks();
    void ReleaseEncounters();

    int32_t m_Level = 0;
    CDungeonType* m_DungeonType = nullptr;   // one reference
    CDungeonRoomDef* m_RoomDef = nullptr;    // one reference
    std::vector<CDataLinker*> m_Links;       // copies, one reference each
    int32_t m_TreasureCount = 0;
    int32_t m_EncounterCount = 0;            // at most m_Encounters.size()
    std::map<int32_t, int16_t> m_ExplorationProgress;   // player index to points
    std::vector<CEncounterDef*> m_Encounters;           // handed out from the end; null when empty
};

// The room where the player explores next: starting at the entrance room,
// while the room is explored by the player the walk follows a random link.
// The walk takes at most as many steps as there are rooms, so a cycle of
// explored rooms ends it. The index in rooms of the room reached; -1 when
// the entrance or a linked ID names no room.
int32_t FindCurrentDungeonRoomIndex(const std::vector<CDungeonRoom*>& rooms, int32_t entranceID, int32_t player);
