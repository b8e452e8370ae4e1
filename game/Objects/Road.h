#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/GridPoint.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>

class CBasicGameObject;
class CCity;
class CMobileGameObject;
class CSaveArchive;

// A road's saved record as read, before any road takes it.
struct SRoadRecord
{
    int32_t roadId = -1;
    int32_t fromCityId = -1;
    int32_t toCityId = -1;
    int32_t roadLevel = 0;
    float buildProgress = 0.0f;
    std::deque<CGridPoint> path;
};

// A road between a city and another city or an outpost, along a path of
// tiles. Trade builds it up; each road level it reaches marks its tiles on
// the world map. The world keeps every road in its list and saves it; a
// road has no graphic or position of its own.
//
// Threads: the game thread. The id counter is atomic.
class CRoad : public CCoreRefCount
{
public:
    // Saved paths longer than this are refused as damaged.
    static constexpr uint32_t MAX_SAVED_PATH_TILES = 4096;

    // An empty road with the next id of the class-wide counter.
    CRoad();
    ~CRoad() override;
    CRoad(const CRoad&) = delete;
    CRoad& operator=(const CRoad&) = delete;

    // Plans the road between the cities' tiles (see FindRoadPath); 1 when a
    // path was found. The road is emptied first; 0 without either city.
    int32_t ConnectCities(CCity* from, CCity* to, CMobileGameObject* mover);
    // The same from a city's tile to a map object's (an outpost).
    int32_t ConnectCityToObject(CCity* city, CBasicGameObject* object, CMobileGameObject* mover);
    // Plans the road between two tiles without cities; 1 when found. The
    // search's cost and expansions go to the out values when given.
    int32_t ConnectTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t* cost, uint32_t* expansions);

    // Marks the geometry dirty and has the world list the road (once).
    void RequestGeometryUpdate(int32_t flag);
    void AddBuildProgress(float amount) { m_BuildProgress += amount; }
    void SetBuildProgress(float value) { m_BuildProgress = value; }
    // Raises every path tile to the level (a tile without road gets one;
    // tiles are never lowered). 0 when no road level def has the level.
    int32_t SetRoadLevel(int32_t level);

    // The record of the saved game. Load answers 0, with an "ERROR: " line
    // and the archive's error set, for a damaged record (a path count past
    // the bytes left or above MAX_SAVED_PATH_TILES), keeping the road as it
    // was; with a world it lists the road. The id counter is raised above
    // the loaded id so that later roads never repeat it.
    int Load(CSaveArchive* archive);
    int Save(CSaveArchive* archive) const;
    // Reads one record whole without touching any road or the world; fails
    // as Load does.
    static int ReadRecord(CSaveArchive* archive, SRoadRecord& record);
    // The smallest record: seven int32 values.
    static constexpr size_t MIN_RECORD_BYTES = 28;

    int32_t GetRoadID() const { return m_RoadID; }
    int32_t GetFromCityId() const { return m_FromCityId; }
    int32_t GetToCityId() const { return m_ToCityId; }
    int32_t GetRoadLevel() const { return m_RoadLevel; }
    float GetBuildProgress() const { return m_BuildProgress; }
    bool IsGeometryDirty() const { return m_GeometryDirty != 0; }
    void ClearGeometryDirty() { m_GeometryDirty = 0; }
    const std::deque<CGridPoint>& GetPath() const { return m_Path; }

    // The class-wide counter: the id the next road takes.
    static int32_t GetNextRoadID() { return s_NextRoadID.load(); }
    static void SetNextRoadID(int32_t id) { s_NextRoadID = id; }

private:
    // Empties the path, lets both cities go and puts the values back.
    void Disconnect();

    static std::atomic<int32_t> s_NextRoadID;

    int32_t m_RoadID;
    CCity* m_FromCity = nullptr;
    int32_t m_FromCityId = -1;
    CCity* m_ToCity = nullptr;
    int32_t m_ToCityId = -1;
    int32_t m_GeometryDirty = 0;
    std::deque<CGridPoint> m_Path;
    int32_t m_RoadLevel = 0;
    float m_BuildProgress = 0.0f;
};
