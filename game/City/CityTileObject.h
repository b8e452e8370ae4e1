#pragma once

#include "engine/BasicGameObject.h"

#include <cstdint>
#include <string>

class CCity;
class CSceneNode;
class CImprovement;

// One map tile a city claims (kind 14 "CityTile"): which improvements stand
// on its four quarters (sub-tiles), whether improvements may be placed on
// it, the plot values the city's placement test counts, the mark of a
// placement refused because another city lies too close, and the decal
// nodes of its construction grid. While a finished improvement stands on
// it, it carries the city's influence into the territory grid: strength,
// reach and environment come from the city (UpdateFromCity).
//
// Quarter masks: 1, 2, 4 and 8 select quarter 0, 1, 2 and 3; 15 the whole
// tile. PlaceImprovement's subTile is a quarter index 0-3, or WHOLE_TILE.
//
// Ownership: the city holds it in its tile lists (a reference) and makes it
// through the object manager, whose list holds another; the world sector
// mapper files it. Each quarter holds a reference on its improvement's game
// object (one per quarter), each decal slot one on its node. The city is
// borrowed: the city detaches every tile object (SetDestroyed) before it
// goes, which drops the pointer, so a tile object never keeps its city
// alive and the two never hold each other.
//
// Threads: the game thread; the city's tile locks guard the lists, not
// the object.
class CCityTileObject : public CBasicGameObject
{
public:
    static constexpr int32_t SUB_TILE_COUNT = 4;
    static constexpr int32_t WHOLE_TILE = 4;
    static constexpr int32_t DECAL_COUNT = 8;
    static constexpr int32_t INITIAL_BLOCKING_DISTANCE = 5;

    // Named "<city>-Tile<column>,<row>" ("UnknownCity-..." without a city),
    // owned by the city's owner, filed with the world sector mapper on its
    // tile and registered. isHubTile marks the hub's own tile.
    CCityTileObject(CCity* city, int32_t column, int32_t row, int32_t isHubTile, int32_t buildable);
    ~CCityTileObject() override;

    // The influence moves to the new owner; then the city's values are
    // taken again.
    void SetOwner(int32_t player) override;
    // Destroying detaches first: quarters emptied, influence withdrawn,
    // out of the mapper, decals gone, the city let go.
    void SetDestroyed(bool destroyed, bool removeSight) override;
    // Each quarter's improvement refreshes its fog state first.
    bool UpdateHidden() override;

    // The improvement on one quarter (0-3) or, with WHOLE_TILE, on all four
    // (the count becomes 4). What stood there is released. Taking the first
    // quarter takes the city's influence. Nothing for null or another index.
    void PlaceImprovement(CImprovement* improvement, int32_t subTile);
    // Takes one quarter entry of the improvement off (the first quarter
    // holding it); the last one off withdraws the influence.
    void RemoveImprovement(CImprovement* improvement);
    // Every quarter emptied, the influence withdrawn and zeroed.
    void ClearSubTileImprovements();
    // With a reference on its game object; null for an empty quarter or an
    // index outside 0-3.
    CImprovement* GetSubTileImprovement(int32_t index) const;
    // A live improvement other than except stands on quarter i, built when
    // finishedOnly, and not an empty plot when skipExcepted.
    bool IsSubTileOccupied(int32_t index, bool finishedOnly, const CImprovement* except,
                           bool skipExcepted) const;
    bool IsAnySubTileOccupied(const CImprovement* except, bool finishedOnly, bool skipExcepted) const;
    // Quarters the world sector mapper does not mark as taken; 0 without
    // the mapper.
    int32_t CountFreeSubTiles() const;

    int32_t GetOccupiedCount() const { return m_OccupiedCount; }
    bool IsBuildable() const { return m_Buildable != 0; }
    bool IsHubTile() const { return m_IsHubTile != 0; }
    int32_t GetTileColumn() const { return m_TileColumn; }
    int32_t GetTileRow() const { return m_TileRow; }
    // -1 without a city.
    int32_t GetCityId() const;
    // With a reference, or null.
    CCity* GetCity() const;
    // 0 also clears the four plot values.
    void SetBuildable(int32_t buildable);
    // For quarters 0-3; the getter answers 0 beyond.
    void SetSubTileLotValue(int32_t index, int32_t value);
    int32_t GetSubTileLotValue(int32_t index) const;
    // 0 for its own tile, else the larger of the column and row distances.
    int32_t GetTileDistance(int32_t column, int32_t row) const;

    // The mark of a placement refused for another city too close.
    void SetBlockingCityName(const char* name) { m_BlockingCityName = name != nullptr ? name : ""; }
    const std::string& GetBlockingCityName() const { return m_BlockingCityName; }
    void SetBlockedByOtherCity(int32_t blocked, int32_t distance);
    // Clears the mark only: name and distance stay.
    void ClearBlockedMark() { m_BlockedByOtherCity = 0; }
    bool IsBlockedByOtherCity() const { return m_BlockedByOtherCity != 0; }
    int32_t GetBlockingCityDistance() const { return m_BlockingCityDistance; }

    // Decal slots: 0-3 mark single quarters, 4-7 the whole tile. The new
    // node gets a reference; the old one is detached and released.
    void SetDecal(int32_t index, CSceneNode* node);
    // Borrowed, or null.
    CSceneNode* GetDecal(int32_t index) const;
    void ClearDecals();
    void SetDecalsVisible(bool visible);

    // Leaves the game: nothing when already destroyed.
    void Detach();
    // Takes the city's influence while a built, live improvement stands on
    // a quarter, else none; when the values changed (or with force) the
    // influence is laid again on the territory grid.
    void UpdateFromCity(bool force);

private:
    // Drops the node from its parent and releases it.
    static void DropDecal(CSceneNode*& node);

    CCity* m_City = nullptr;   // borrowed, see the class comment
    int32_t m_TileColumn;
    int32_t m_TileRow;
    int32_t m_IsHubTile;
    int32_t m_Buildable;
    int32_t m_OccupiedCount = 0;
    int32_t m_BlockedByOtherCity = 0;
    std::string m_BlockingCityName;
    int32_t m_BlockingCityDistance = INITIAL_BLOCKING_DISTANCE;
    int32_t m_SubTileLotValues[SUB_TILE_COUNT] = {};
    CImprovement* m_SubTileImprovements[SUB_TILE_COUNT] = {};   // a reference each
    CSceneNode* m_Decals[DECAL_COUNT] = {};                           // a reference each
};

// Fills the object manager's city-tile slot with this class (start-up).
void RegisterCityTileObjectFactory();
