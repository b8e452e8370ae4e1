#pragma once

#include <cstdint>
#include <string>

class CEventData;
class CMapTriggerRecord;

// What a map's set-up asks of the trigger manager: the reset for a new map,
// the map size, the spawns and goodie huts a map wants placed later, and the
// hand-over of the map's triggers and restrictions. The trigger subsystem
// installs its manager; without one every call does nothing (a map's
// triggers then stay unheard and its delayed spawns are dropped).
//
// Threads: the game thread.
class IMapTriggerManager
{
public:
    virtual ~IMapTriggerManager() = default;

    // The world begins a new map.
    virtual void ResetForNewMap() {}
    virtual void SetMapSize(int32_t tileWidth, int32_t tileHeight) {}

    // Placements held back until a trigger fires.
    virtual void QueueGoodieHut(const std::string& typeName, int32_t x, int32_t y, int32_t level) {}
    virtual void QueueNPCSpawn(const std::string& name, int32_t x, int32_t y, int32_t spawnRating, int32_t value7,
                               int32_t value8, int32_t value9) {}
    virtual void QueueQuest(const std::string& questName, int32_t x, int32_t y, int32_t level) {}
    virtual void QueueCreatureSpawn(const std::string& name, int32_t x, int32_t y, int32_t spawnRating,
                                    int32_t value7, int32_t value8, int32_t value9, int32_t value10,
                                    const std::string& secondName) {}

    // The map editor empties these before it applies a map.
    virtual void ClearEditorTriggerTables() {}
    virtual void ClearRestrictions() {}
    // The manager takes its own reference.
    virtual void AddTrigger(CMapTriggerRecord* trigger) {}
    virtual void AddRestriction(CMapTriggerRecord* restriction) {}
    // The end-of-load pass over every trigger.
    virtual void FinishLoading() {}

    // The world's spawn rating of a list rose to value: the entries bound
    // to it may fire.
    static constexpr int32_t RATING_NPC = 0;
    static constexpr int32_t RATING_CREATURE = 1;
    static constexpr int32_t RATING_QUEST = 2;
    virtual void OnSpawnRatingChanged(int32_t list, float value) {}

    // A game event of a trigger kind (8: a player was killed) with its
    // record, borrowed for the call.
    virtual void OnGameEvent(int32_t kind, const CEventData* record) {}
};

// Borrowed: the installer keeps it alive until it installs null, which puts
// the silent default back.
void SetMapTriggerManager(IMapTriggerManager* manager);
// Never null.
IMapTriggerManager& GetMapTriggerManager();
