/*
 * Fills a river's tile list in two ways, then looks at the list and its XML form. Tiles appended
 * to a river that already has some end up ordered, while a river read from archive bytes keeps
 * them as they came. The record test builds its bytes once and loads them twice, whole and cut
 * short.
 */
#include "game/Map/MapRiverData.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Data/XMLFileCreator.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <string>
#include <utility>
#include <vector>

namespace
{
std::vector<std::pair<float, float>> MapRiverTestPoints(const CMapRiverData& river)
{
    std::vector<std::pair<float, float>> points;
    for (const SRiverTile& tile : river.GetTiles()) {
        points.emplace_back(tile.m_X, tile.m_Y);
    }
    return points;
}
} // namespace

TEST(MapRiverData, MergingIntoAnEmptyRiverKeepsTheOrder)
{
    const std::vector<SRiverTile> course = {{5, 1}, {2, 2}, {2, 1}};
    CMapRiverData empty;
    empty.AppendTiles(course);
    EXPECT_EQ(MapRiverTestPoints(empty), (std::vector<std::pair<float, float>>{{5, 1}, {2, 2}, {2, 1}}));

    CMapRiverData held;
    held.AddTile(4, 0);
    held.AppendTiles(course);
    // With a tile already held, the result is sorted by x, then by y: (2,1) comes before (2,2),
    // and the held (4,0) lands between them and (5,1).
    EXPECT_EQ(MapRiverTestPoints(held), (std::vector<std::pair<float, float>>{{2, 1}, {2, 2}, {4, 0}, {5, 1}}));
}

TEST(MapRiverData, RecordAppendsAsReadAndXmlTruncatesTiles)
{
    // A record of tiles off the grid and repeated, as a map file may hold.
    CSaveArchive writer("river", TEST_ARCHIVE_VERSION, TEST_ARCHIVE_BUILD, 1);
    writer.WriteInt32(7);
    writer.WriteInt32(2);
    // The tile count: four tiles, so eight floats follow as x, y pairs.
    writer.WriteInt32(4);
    for (float value : {10.7f, 3.2f, 10.7f, 3.2f, -1.5f, 0.0f, 1e30f, -1e30f}) {
        writer.WriteFloat(value);
    }
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    ASSERT_EQ(writer.GetBuffer(&bytes, &length), 1);

    CMapRiverData river;
    river.AddTile(0, 0);
    ASSERT_EQ(LoadFromBytes(river, std::vector<uint8_t>(bytes, bytes + length)), 1);
    EXPECT_EQ(river.GetRiverID(), 7);
    EXPECT_EQ(river.GetTiles().size(), 5u);

    CXMLFileCreator creator("MapRivers");
    pugi::xml_node element = creator.AddElement(pugi::xml_node(), "MapRiverData");
    EXPECT_EQ(river.WriteXMLElement(&creator, element), 0);
    std::vector<std::string> tiles;
    for (pugi::xml_node tile : element.children("Tile")) {
        tiles.push_back(tile.child_value());
    }
    // Fractions are cut toward zero, so 10.7 gives 10 and -1.5 gives -1, and 1e30 stops at the
    // limit of a 32-bit integer.
    EXPECT_EQ(tiles, (std::vector<std::string>{"0,0", "10,3", "10,3", "-1,0", "2147483647,-2147483648"}));
    EXPECT_STREQ(element.child_value("RiverID"), "7");

    // A record cut short leaves the river as it was.
    CMapRiverData cut;
    // Two bytes less leave the last float incomplete.
    EXPECT_EQ(LoadFromBytes(cut, std::vector<uint8_t>(bytes, bytes + length - 2)), 0);
    EXPECT_TRUE(cut.GetTiles().empty());
}
