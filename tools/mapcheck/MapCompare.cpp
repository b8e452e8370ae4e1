/*
 * Compares two versions of one map and gathers each difference as a line of text, either from two
 * map images or from two built grids. Both entry points fill a local CDifferences and hand its
 * lines back at the end, so an empty result means that nothing compared was different. Single
 * values and lists go through its templates, while triggers, restrictions and tile groups get
 * their own loops and add lines directly. Lists are matched by position, so the same entries in
 * another order count as a difference, except for the tiles within a group, which are sorted
 * first.
 */
#include "MapCompare.h"

#include "game/Map/MapData.h"
#include "game/Map/MapSaver.h"
#include "game/Map/MapTileGroup.h"
#include "game/Map/MapTileInfo.h"
#include "game/Triggers/TriggerElementText.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <sstream>

namespace
{
// Collects the lines of one comparison. Value needs both operator== and operator<< of its type,
// List only operator==, which is why List names a position and never prints the entries
// themselves.
class CDifferences
{
public:
    template <class T>
    void Value(const char* name, const T& a, const T& b)
    {
        if (!(a == b)) {
            std::ostringstream line;
            line << name << ": " << a << " against " << b;
            m_Lines.push_back(line.str());
        }
    }

    // The first entry that differs; entry i of a row-order tile list is
    // named by its tile when width is given.
    template <class T>
    void List(const char* name, const std::vector<T>& a, const std::vector<T>& b, int32_t width = 0)
    {
        // Lists of unequal length get the two counts and nothing more, since after one inserted
        // entry every later pair would differ too.
        if (a.size() != b.size()) {
            std::ostringstream line;
            line << name << ": " << a.size() << " entries against " << b.size();
            m_Lines.push_back(line.str());
            return;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (!(a[i] == b[i])) {
                std::ostringstream line;
                line << name << ": entry " << i;
                if (width > 0) {
                    // The remainder gives the column and the quotient the row: with a width of 40,
                    // entry 85 is tile 5, 2. This holds only for a list with one entry per tile,
                    // stored row by row.
                    line << " (tile " << int64_t(i) % width << ", " << int64_t(i) / width << ")";
                }
                line << " differs";
                m_Lines.push_back(line.str());
                // Stops at the first mismatch, so a list adds one line at most, however many
                // entries differ.
                return;
            }
        }
    }

    void Add(const std::string& line) { m_Lines.push_back(line); }
    // Moves the lines out instead of copying them, so it belongs at the very end of a comparison.
    std::vector<std::string> Take() { return std::move(m_Lines); }

private:
    std::vector<std::string> m_Lines;
};


// Triggers and restrictions compare by their whole element text: kind, name,
// fields, toggles, results and tiles.
template <typename T, typename TFormat>
void CompareTriggerList(const char* name, const std::vector<SmartPtr<T>>& a, const std::vector<SmartPtr<T>>& b,
                        TFormat format, CDifferences& differences)
{
    // Elements are paired by position, so unequal counts end the comparison here: 12 against 13
    // gives one line and no names.
    if (a.size() != b.size()) {
        differences.Add(std::string(name) + ": " + std::to_string(a.size()) + " against " +
                        std::to_string(b.size()));
        return;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        // Unlike List, this loop goes on after a mismatch and names every pair that differs, by
        // the internal name of the element in a.
        if (format(*a[i]) != format(*b[i])) {
            differences.Add(std::string(name) + ": '" + a[i]->GetInternalName() + "' differs");
        }
    }
}

// A tile's values as one comparable record.
struct STileValues
{
    std::string terrain;
    std::string subTerrain;
    float height = 0.0f;
    std::vector<int32_t> values;

    // The defaulted comparison covers every member, so a field added to the record is compared
    // without further work. Heights must match exactly, with no tolerance.
    bool operator==(const STileValues& other) const = default;
};

// Flattens one tile into a record that List can compare, so that a grid is checked like any other
// row-order list.
STileValues ReadTile(const CMapData& map, uint32_t x, uint32_t y)
{
    STileValues tile;
    const CMapTileInfo* info = map.PeekTile(x, y);
    if (info == nullptr) {
        // A tile that can't be read gives the default record. Its values list is empty where a
        // tile that was read has fifteen entries, so missing against present differs and missing
        // against missing is equal.
        return tile;
    }
    tile.terrain = info->GetTerrainTypeName();
    tile.subTerrain = info->GetSubTerrainName();
    tile.height = info->GetHeight();
    // The order matters only in that both sides are filled by this same code. A new tile property
    // is compared once it is added here.
    tile.values = {info->GetTerrainCategory(),
                   info->GetEnvironment(),
                   info->HasRoad(),
                   info->GetRoadType(),
                   info->HasRiver(),
                   info->GetRiverID(),
                   info->GetRiverSide(0),
                   info->GetRiverSide(1),
                   info->GetRiverSide(2),
                   info->GetRiverSide(3),
                   info->IsBlocked(),
                   info->GetContinentID(),
                   info->GetWaterBodyID(),
                   info->GetGroupFlag(),
                   info->GetPossibleChokePointStatus()};
    return tile;
}

// Pairs bring the == that List needs and the < that std::sort needs, ordering by x and then by y.
std::vector<std::pair<int32_t, int32_t>> PointPairs(const std::vector<CGridPoint>& points)
{
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const CGridPoint& point : points) {
        pairs.emplace_back(point.m_X, point.m_Y);
    }
    return pairs;
}
} // namespace

std::vector<std::string> CompareMapImages(const CMapSaver& a, const CMapSaver& b)
{
    CDifferences differences;
    differences.Value("display name", a.GetDisplayName(), b.GetDisplayName());
    differences.Value("tile width", a.GetTileWidth(), b.GetTileWidth());
    differences.Value("tile height", a.GetTileHeight(), b.GetTileHeight());
    differences.Value("sectors across", a.GetSectorWidth(), b.GetSectorWidth());
    differences.Value("sectors down", a.GetSectorHeight(), b.GetSectorHeight());
    differences.Value("sector tile width", a.GetSectorTileWidth(), b.GetSectorTileWidth());
    differences.Value("sector tile height", a.GetSectorTileHeight(), b.GetSectorTileHeight());
    differences.Value("tactical", a.IsTactical(), b.IsTactical());
    differences.Value("special map", a.GetSpecialMap(), b.GetSpecialMap());
    differences.Value("randomize start locations", a.GetRandomizeStartLocations(), b.GetRandomizeStartLocations());
    // The only list given a width, since the others don't hold one entry per tile. The coordinates
    // follow a's width; if the widths differ, the line above has already said so.
    differences.List("tiles", a.GetTiles(), b.GetTiles(), a.GetTileWidth());
    if (a.GetTerrainNames() != b.GetTerrainNames()) {
        // One line for the whole table, without naming the entry that differs.
        differences.Add("terrain name table differs");
    }
    differences.List("start locations", a.GetStartLocations(), b.GetStartLocations());
    differences.List("random start locations", a.GetRandomStartPoints(), b.GetRandomStartPoints());
    differences.List("attacker starts", a.GetAttackerStarts(), b.GetAttackerStarts());
    differences.List("defender starts", a.GetDefenderStarts(), b.GetDefenderStarts());
    differences.List("random resources", a.GetRandomResources(), b.GetRandomResources());
    differences.List("escape tiles", a.GetEscapePoints(), b.GetEscapePoints());
    differences.List("random goodie huts", a.GetRandomGoodieHuts(), b.GetRandomGoodieHuts());
    differences.List("blocked tiles", a.GetBlockedTiles(), b.GetBlockedTiles());
    differences.List("tile modifiers", a.GetTileMods(), b.GetTileMods());
    differences.List("forests", a.GetForests(), b.GetForests());
    differences.List("swamp forests", a.GetSwampForests(), b.GetSwampForests());
    differences.List("river tiles", a.GetRiverTiles(), b.GetRiverTiles());
    differences.List("map objects", a.GetMapObjects(), b.GetMapObjects());
    differences.List("improvements", a.GetImprovements(), b.GetImprovements());
    differences.List("cities", a.GetCities(), b.GetCities());
    differences.List("wildlands placements", a.GetWildlandsPlacements(), b.GetWildlandsPlacements());
    differences.List("NPC spawns", a.GetNPCSpawns(), b.GetNPCSpawns());
    differences.List("quest spawns", a.GetQuestSpawns(), b.GetQuestSpawns());
    differences.List("creature spawns", a.GetCreatureSpawns(), b.GetCreatureSpawns());
    differences.List("minor factions", a.GetMinorFactions(), b.GetMinorFactions());
    differences.List("trigger tiles", a.GetTriggerTiles(), b.GetTriggerTiles());
    // The formatter is passed in, so one template serves both element types, each with its own
    // text function.
    CompareTriggerList("triggers", a.GetTriggers(), b.GetTriggers(),
                       [](const CGameTrigger& trigger) { return FormatTriggerElement(trigger); }, differences);
    CompareTriggerList(
        "restrictions", a.GetRestrictions(), b.GetRestrictions(),
        [](const CGameRestriction& restriction) { return FormatRestrictionElement(restriction); }, differences);
    return differences.Take();
}

std::vector<std::string> CompareMapGrids(const CMapData& a, const CMapData& b)
{
    CDifferences differences;
    differences.Value("grid width", a.GetWidth(), b.GetWidth());
    differences.Value("grid height", a.GetHeight(), b.GetHeight());
    // Grids of different sizes stop here: the loops below use a's size for both, and equal indexes
    // would no longer mean equal tiles.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight()) {
        return differences.Take();
    }
    std::vector<STileValues> tilesA;
    std::vector<STileValues> tilesB;
    // Rows on the outside and columns within give the row order that List needs to turn an entry
    // back into x and y.
    for (uint32_t y = 0; y < a.GetHeight(); ++y) {
        for (uint32_t x = 0; x < a.GetWidth(); ++x) {
            tilesA.push_back(ReadTile(a, x, y));
            tilesB.push_back(ReadTile(b, x, y));
        }
    }
    differences.List("grid tiles", tilesA, tilesB, int32_t(a.GetWidth()));
    differences.Value("tile groups", a.GetNumTileGroups(), b.GetNumTileGroups());
    // A loaded group lists its tiles in scan order, a calculated one in the
    // order they joined: the same group either way.
    auto sortedTiles = [](const CMapTileGroup& group) {
        std::vector<std::pair<int32_t, int32_t>> tiles = PointPairs(group.GetTiles());
        std::sort(tiles.begin(), tiles.end());
        return tiles;
    };
    // Runs to the smaller of the two counts, so both indexes stay valid. A difference in the
    // counts has been reported above.
    for (int32_t i = 0; i < a.GetNumTileGroups() && i < b.GetNumTileGroups(); ++i) {
        const CMapTileGroup* groupA = a.GetTileGroup(i);
        const CMapTileGroup* groupB = b.GetTileGroup(i);
        if (groupA->GetIndex() != groupB->GetIndex() || sortedTiles(*groupA) != sortedTiles(*groupB)) {
            differences.Add("tile group " + std::to_string(groupA->GetIndex()) + " differs");
            // One line is enough, since a group missing early on would shift all the later ones.
            break;
        }
    }
    // These lists are not sorted, so the order of the points counts here.
    differences.List("attacker start points", PointPairs(a.GetAttackerStartPoints()),
                     PointPairs(b.GetAttackerStartPoints()));
    differences.List("defender start points", PointPairs(a.GetDefenderStartPoints()),
                     PointPairs(b.GetDefenderStartPoints()));
    differences.List("escape tiles", PointPairs(a.GetEscapeTiles()), PointPairs(b.GetEscapeTiles()));
    return differences.Take();
}
