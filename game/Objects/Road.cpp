/*
 * Holds one road's tile path, its city links and its build state, and turns them into a saved
 * record and back. The three connect calls first empty the road through Disconnect, then keep the
 * cities they are given and let FindRoadPath fill the path. SetRoadLevel walks that stored path,
 * so a level set while the path is empty changes no map tile. City pointers are counted references
 * held beside plain ids: the ids go into the save, and Load looks the pointers up from them again.
 */
#include "game/Objects/Road.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/City/City.h"
#include "game/Defs/RoadLevelDef.h"
#include "game/Objects/RoadPlanning.h"
#include "game/World/World.h"

std::atomic<int32_t> CRoad::s_NextRoadID{0};

namespace
{
// Two int32 a path tile.
constexpr size_t ROAD_PATH_TILE_BYTES = 8;

// Takes the pointer by reference and nulls it, so a second Disconnect, such as the destructor's,
// cannot release the same city twice.
void ReleaseRoadCity(CCity*& city)
{
    if (city != nullptr) {
        city->Release();
        city = nullptr;
    }
}

CCity* KeepRoadCity(CCity* city)
{
    if (city != nullptr) {
        city->AddRef();
    }
    return city;
}
} // namespace

// fetch_add returns the value before the increment: with the counter at 0 the first road takes 0
// and the next takes 1. Destroying a road gives no id back.
CRoad::CRoad() : m_RoadID(s_NextRoadID.fetch_add(1)) {}

CRoad::~CRoad()
{
    Disconnect();
}

void CRoad::Disconnect()
{
    m_Path.clear();
    ReleaseRoadCity(m_FromCity);
    ReleaseRoadCity(m_ToCity);
    m_FromCityId = -1;
    m_ToCityId = -1;
    m_RoadLevel = 0;
    m_BuildProgress = 0.0f;
}

// The cities stay kept and their ids stay set even when the search answers 0, so a road can have
// both cities and an empty path.
int32_t CRoad::ConnectCities(CCity* from, CCity* to, CMobileGameObject* mover)
{
    Disconnect();
    if (from == nullptr || to == nullptr) {
        return 0;
    }
    m_FromCity = KeepRoadCity(from);
    m_FromCityId = from->GetCityID();
    m_ToCity = KeepRoadCity(to);
    m_ToCityId = to->GetCityID();
    return FindRoadPath(from->GetHubTileX(), from->GetHubTileY(), to->GetHubTileX(), to->GetHubTileY(), mover,
                        m_Path);
}

int32_t CRoad::ConnectCityToObject(CCity* city, CBasicGameObject* object, CMobileGameObject* mover)
{
    Disconnect();
    if (city == nullptr || object == nullptr) {
        return 0;
    }
    m_FromCity = KeepRoadCity(city);
    m_FromCityId = city->GetCityID();
    return FindRoadPath(city->GetHubTileX(), city->GetHubTileY(), object->GetTileX(), object->GetTileY(), mover,
                        m_Path);
}

// Both city ids stay -1 here. When FindRoadPath returns before searching, the search record keeps
// its defaults and both out values read 0.
int32_t CRoad::ConnectTiles(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t* cost, uint32_t* expansions)
{
    Disconnect();
    SRoadSearch search;
    const int32_t found = FindRoadPath(x0, y0, x1, y1, nullptr, m_Path, &search);
    if (cost != nullptr) {
        *cost = search.cost;
    }
    if (expansions != nullptr) {
        *expansions = search.expansions;
    }
    return found;
}

void CRoad::RequestGeometryUpdate(int32_t)
{
    m_GeometryDirty = 1;
    if (CWorld* world = GetWorld()) {
        world->AddRoadOnce(this);
    }
}

int32_t CRoad::SetRoadLevel(int32_t level)
{
    if (level < 0 || HasRoadLevel(uint32_t(level)) == 0) {
        return 0;
    }
    m_RoadLevel = level;
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 1;
    }
    for (const CGridPoint& tile : m_Path) {
        if (world->GetTileRoadLevel(tile.m_X, tile.m_Y) < 0) {
            world->SetTileRoad(tile.m_X, tile.m_Y, 1);
        }
        // The level is read again because SetTileRoad may have just changed it. For level 2, a new
        // road tile is raised only if it is still below 2, and a tile already at 3 is left alone.
        if (world->GetTileRoadLevel(tile.m_X, tile.m_Y) < level) {
            world->SetTileRoadLevel(tile.m_X, tile.m_Y, level);
        }
    }
    return 1;
}

// The reads must follow the order of the writes in Save, since the record carries no field names;
// the unused owner value is read only to step over it.
int CRoad::ReadRecord(CSaveArchive* archive, SRoadRecord& record)
{
    if (archive == nullptr) {
        return 0;
    }
    record.roadId = archive->ReadInt32();
    archive->ReadInt32();   // the from-city's owner, which the city itself knows
    record.fromCityId = archive->ReadInt32();
    record.toCityId = archive->ReadInt32();
    record.roadLevel = archive->ReadInt32();
    record.buildProgress = archive->ReadFloat();
    const uint32_t count = archive->ReadCount(ROAD_PATH_TILE_BYTES);
    if (archive->HasError() || count > MAX_SAVED_PATH_TILES) {
        EchoDebugMessage("ERROR: CRoad::Load: road record damaged (path of %u tiles)", count);
        archive->SetError("road record damaged");
        return 0;
    }
    record.path.clear();
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t x = archive->ReadInt32();
        const int32_t y = archive->ReadInt32();
        record.path.emplace_back(x, y);
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CRoad::Load: road record cut short");
        return 0;
    }
    return 1;
}

int CRoad::Load(CSaveArchive* archive)
{
    // Reading into a local record lets a damaged one return before Disconnect has touched this
    // road.
    SRoadRecord record;
    if (ReadRecord(archive, record) == 0) {
        return 0;
    }
    Disconnect();
    m_RoadID = record.roadId;
    m_FromCityId = record.fromCityId;
    m_ToCityId = record.toCityId;
    m_RoadLevel = record.roadLevel;
    m_BuildProgress = record.buildProgress;
    m_Path.swap(record.path);
    // Roads made after loading must not take a loaded road's id.
    int32_t next = s_NextRoadID.load();
    // A failed exchange, even a spurious one, reloads next, so the test runs again on the current
    // counter. Loaded id 7 moves a counter of 5 to 8; a counter already at 8 ends the loop at
    // once.
    while (m_RoadID >= next && !s_NextRoadID.compare_exchange_weak(next, m_RoadID + 1)) {
    }
    CWorld* world = GetWorld();
    if (world != nullptr) {
        // Disconnect later releases these pointers, so this relies on GetCityByID handing over a
        // reference. The ids stay even when no city is found, and a later save writes them again.
        m_FromCity = m_FromCityId != -1 ? world->GetCityByID(m_FromCityId) : nullptr;
        m_ToCity = m_ToCityId != -1 ? world->GetCityByID(m_ToCityId) : nullptr;
    }
    m_GeometryDirty = 1;
    if (world != nullptr) {
        world->AddRoadOnce(this);
    }
    return 1;
}

// A path of 3 tiles gives 28 bytes of fixed values and 3 * 8 bytes of tiles, 52 in all.
int CRoad::Save(CSaveArchive* archive) const
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteInt32(m_RoadID);
    archive->WriteInt32(m_FromCity != nullptr ? m_FromCity->GetOwnerPlayerId() : -1);
    archive->WriteInt32(m_FromCityId);
    archive->WriteInt32(m_ToCityId);
    archive->WriteInt32(m_RoadLevel);
    archive->WriteFloat(m_BuildProgress);
    archive->WriteInt32(int32_t(m_Path.size()));
    for (const CGridPoint& tile : m_Path) {
        archive->WriteInt32(tile.m_X);
        archive->WriteInt32(tile.m_Y);
    }
    return archive->HasError() ? 0 : 1;
}
