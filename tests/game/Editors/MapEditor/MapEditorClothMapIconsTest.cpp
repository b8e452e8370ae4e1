/*
 * Builds the cloth map's icons over small hand-filled maps and checks which icons appear, where,
 * how large and with what caption. A test fills tiles, calls Build, and then reads Icons, a
 * snapshot of values taken from the sector nodes, in which IconAt finds an icon by its centre. The
 * icons live in the world's scene tree and not in the fixture, so a test that builds more than
 * once calls RemoveIcons in between, and TearDown calls it at the end. World positions follow from
 * 100 units a tile.
 */
#include "game/Editors/MapEditor/MapEditorViewWindow.h"

#include "engine/Batching/InstancedBatch.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Core/SmartPtr.h"
#include "game/Map/MapTileInfo.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "platform/os/CrtRandom.h"
#include "tests/game/Editors/MapEditor/MapEditorMarkersFixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace
{
// An icon as the cloth map shows it.
struct SClothTestIcon
{
    std::string name;
    std::string texture;
    // Tells a loaded texture from a mere name: the name can be set while the picture is missing.
    // Both keep their defaults when the icon's batch is not an instanced one.
    bool pictureFound = false;
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The sector under whose node the icon was found, not one worked out from x and z; the two can
    // differ, as they do for the compass.
    int32_t sectorColumn = -1;
    int32_t sectorRow = -1;
    bool captioned = false;
};

// The icons over open ground and water, found where the view hangs them:
// under the sector nodes of the world's sector mapper.
class MapEditorClothMapIconsTest : public MapEditorMarkersWorld
{
protected:
    void TearDown() override
    {
        // The icons hang in the world's own sector nodes, so they go before the base class takes
        // its turn at the world.
        RemoveIcons();
        MapEditorMarkersWorld::TearDown();
    }

    // The map as it is now listed, as for a map just made or loaded.
    void Build()
    {
        // The count itself is dropped; the call is made so that the tiles filled since the last
        // build are listed before the icons are built from them.
        m_World->GetNumMountainTiles(1);
        EXPECT_EQ(m_View->BuildClothMapIcons(), 0);
    }

    std::vector<SClothTestIcon> Icons() const
    {
        std::vector<SClothTestIcon> icons;
        const CSectorMapper* mapper = GetWorldSectorMapper();
        for (int32_t column = 0; column < mapper->GetSectorsAcross(); ++column) {
            for (int32_t row = 0; row < mapper->GetSectorsDown(); ++row) {
                SmartPtr<CSceneNode> sector;
                // GetSectorNode hands out a reference, which Attach takes over and the smart
                // pointer gives back at the end of each round. The node may be null, hence the
                // test in the loop below.
                sector.Attach(mapper->GetSectorNode(column, row));
                for (int32_t index = 0; sector && index < sector->GetChildCount(); ++index) {
                    auto* icon = dynamic_cast<CTacticalIconGraphic*>(sector->GetChild(index));
                    if (icon == nullptr) {
                        continue;
                    }
                    SClothTestIcon seen;
                    seen.name = icon->GetName();
                    if (auto* batch = dynamic_cast<const CInstancedBatch*>(icon->GetIconBatch())) {
                        seen.texture = batch->GetTextureName();
                        seen.pictureFound = batch->GetTexture() != nullptr;
                    }
                    seen.width = icon->GetIconWidth();
                    seen.height = icon->GetIconHeight();
                    GFXMatrix world;
                    icon->GetWorldMatrix(&world);
                    // Elements 12 to 14 hold the translation of the world matrix, so this is the
                    // icon's place in the world and not its offset from the sector node.
                    seen.x = world.m[12];
                    seen.y = world.m[13];
                    seen.z = world.m[14];
                    seen.sectorColumn = column;
                    seen.sectorRow = row;
                    // A caption is recognised by its text size of 72 alone; the text is not looked
                    // at.
                    seen.captioned = icon->GetTextSize() == 72;
                    icons.push_back(seen);
                }
            }
        }
        return icons;
    }

    void RemoveIcons()
    {
        const CSectorMapper* mapper = GetWorldSectorMapper();
        // TearDown comes through here as well, and it also runs when the set-up failed before
        // there was a mapper.
        if (mapper == nullptr) {
            return;
        }
        for (int32_t column = 0; column < mapper->GetSectorsAcross(); ++column) {
            for (int32_t row = 0; row < mapper->GetSectorsDown(); ++row) {
                SmartPtr<CSceneNode> sector;
                sector.Attach(mapper->GetSectorNode(column, row));
                // Runs from the last child down, because removing a child shifts those after it
                // and a forward loop would skip one. A null sector starts at -1 and the loop does
                // not run.
                for (int32_t index = sector ? sector->GetChildCount() - 1 : -1; index >= 0; --index) {
                    CSceneNode* child = sector->GetChild(index);
                    if (dynamic_cast<CTacticalIconGraphic*>(child) != nullptr) {
                        sector->RemoveChild(child);
                    }
                }
            }
        }
    }

    // The icon centred at the world point, or null.
    static const SClothTestIcon* IconAt(const std::vector<SClothTestIcon>& icons, float x, float z)
    {
        for (const SClothTestIcon& icon : icons) {
            // Exact comparison works because the expected centres are whole multiples of 50, which
            // a float holds exactly. The returned pointer points into the caller's vector and
            // lasts only as long as it does.
            if (icon.x == x && icon.z == z) {
                return &icon;
            }
        }
        return nullptr;
    }

    void SetRegion(int32_t x, int32_t y, int32_t region, float spawnDistance)
    {
        // GetTile hands the tile out with a reference.
        SmartPtr<CMapTileInfo> tile;
        tile.Attach(m_World->MapData->GetTile(uint32_t(x), uint32_t(y)));
        // A failed assertion here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(tile);
        tile->SetGeographicalID(region);
        tile->SetDistanceFromSpawnPoint(spawnDistance);
    }
};
} // namespace

TEST_F(MapEditorClothMapIconsTest, EachMountainBlockGetsOneIconSizedByItsSide)
{
    Fill(2, 2, 2, 2, "MountainRange");
    Fill(10, 10, 11, 11, "MountainRange");
    Fill(20, 20, 22, 22, "MountainRange");
    struct SCase
    {
        const char* name;
        // Tile n spans n * 100 to (n + 1) * 100. Tile 2 is centred at 250, tiles 10 to 11 at (1000
        // + 1200) / 2 = 1100, and tiles 20 to 22 at (2000 + 2300) / 2 = 2150.
        float centre;   // x and z alike
        float footprint;
        const char* texture;
        // Bounds for the random extra size, both inclusive. The 2 x 2 block has a footprint of
        // 200, so each side of its icon must lie between 260 and 280.
        float least;    // added to the footprint
        float most;
        // Column and row alike. A sector is four tiles wide, so tile 2 falls in sector 0, tile 10
        // in 2 and tile 20 in 5.
        int32_t sector;
    };
    const SCase cases[] = {
        {"isolated tile", 250.0f, 100.0f, "gfx/TacticalIcons/WorldMap_Mountains_Small_[1-4]\\.png", 40.0f, 60.0f, 0},
        {"2 x 2 block", 1100.0f, 200.0f, "gfx/TacticalIcons/WorldMap_Mountains_Med_[1-4]\\.png", 60.0f, 80.0f, 2},
        {"3 x 3 block", 2150.0f, 300.0f, "gfx/TacticalIcons/WorldMap_Mountains_Large_[1-4]\\.png", 80.0f, 100.0f,
         5},
    };
    // Several runs, for the random variants and sizes.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        platform::CrtSrand(seed);
        // Without this the icons of the previous seed could be counted with the new ones.
        RemoveIcons();
        Build();
        const std::vector<SClothTestIcon> icons = Icons();
        ASSERT_EQ(icons.size(), std::size(cases)) << "one icon a block, no compass without water";
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            const SClothTestIcon* icon = IconAt(icons, c.centre, c.centre);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(icon->name, "MountainIcon");
            EXPECT_TRUE(std::regex_match(icon->texture, std::regex(c.texture))) << icon->texture;
            EXPECT_TRUE(icon->pictureFound) << "the install lacks " << icon->texture;
            EXPECT_FLOAT_EQ(icon->y, 30.0f);
            EXPECT_EQ(icon->sectorColumn, c.sector);
            EXPECT_EQ(icon->sectorRow, c.sector);
            // Width and height are held to the range separately; they need not be equal.
            for (float side : {icon->width, icon->height}) {
                EXPECT_GE(side, c.footprint + c.least);
                EXPECT_LE(side, c.footprint + c.most);
            }
        }
    }
    for (int32_t x : {2, 10, 11, 20, 22}) {
        EXPECT_FALSE(m_World->IsTileMarked(x, x)) << "the marks are left cleared";
    }
}

TEST_F(MapEditorClothMapIconsTest, ARegionIsCaptionedOnlyWhenItsSpawnTileIsMetFirst)
{
    Fill(10, 10, 11, 11, "MountainRange");
    Fill(2, 2, 2, 2, "MountainRange");
    Fill(2, 6, 2, 6, "MountainRange");
    Fill(20, 3, 20, 3, "MountainRange");
    for (int32_t x = 10; x <= 11; ++x) {
        for (int32_t y = 10; y <= 11; ++y) {
            SetRegion(x, y, 5, 1.0f);
        }
    }
    // Tile (10, 10) comes first in its block whether the map is walked by rows or by columns, so
    // the region's spawn tile, at distance 0, is the first one met.
    SetRegion(10, 10, 5, 0.0f);
    // The region's spawn tile comes after another of its tiles.
    SetRegion(2, 2, 7, 1.0f);
    // Tile (2, 2) is met before (2, 6) in either walking order and has distance 1, so region 7
    // gets no caption on either icon, not even on the spawn tile's own.
    SetRegion(2, 6, 7, 0.0f);
    SetRegion(20, 3, 9, 0.0f);
    Build();
    const std::vector<SClothTestIcon> icons = Icons();
    // One icon for the 2 x 2 block and one for each of the three single tiles.
    ASSERT_EQ(icons.size(), 4u);
    struct SCase
    {
        float x;
        float z;
        bool captioned;
    };
    const SCase cases[] = {{1100.0f, 1100.0f, true}, {250.0f, 250.0f, false}, {250.0f, 650.0f, false},
                           {2050.0f, 350.0f, true}};
    for (const SCase& c : cases) {
        const SClothTestIcon* icon = IconAt(icons, c.x, c.z);
        ASSERT_NE(icon, nullptr) << c.x << "," << c.z;
        EXPECT_EQ(icon->captioned, c.captioned) << c.x << "," << c.z;
    }
}

TEST_F(MapEditorClothMapIconsTest, TheCompassLiesOverTheFirstSquareOfOpenWaterElseTheCorner)
{
    struct SCase
    {
        const char* name;
        // Both corners are inclusive: 10 to 25 is 16 tiles.
        int32_t x0, y0, x1, y1;   // the open water, -1 for none
        bool compass;
        float x;
        float z;
        // The sector of the square's first tile, not of the compass's centre. The square from (10,
        // 12) is centred at (10 + 8) * 100 = 1800 and (12 + 8) * 100 = 2000, but its first tile
        // lies in sector 10 / 4 = 2, 12 / 4 = 3. Water too small for a square gives 800, 800, the
        // centre of the 16 x 16 tiles at the map's corner.
        int32_t sectorColumn;
        int32_t sectorRow;
    };
    const SCase cases[] = {
        {"a 16 x 16 square", 10, 12, 25, 27, true, 1800.0f, 2000.0f, 2, 3},
        {"15 x 15 of water at most", 3, 3, 17, 17, true, 800.0f, 800.0f, 0, 0},
        {"no water", -1, -1, -1, -1, false, 0.0f, 0.0f, 0, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveIcons();
        // Wipes the water of the previous case, which would otherwise still offer its 16 x 16
        // square.
        Fill(0, 0, MAP_TILES - 1, MAP_TILES - 1, "Land");
        if (c.x0 >= 0) {
            // A lone water tile listed before the square.
            Fill(1, 1, 1, 1, "Submerged");
            Fill(c.x0, c.y0, c.x1, c.y1, "Submerged");
        }
        Build();
        const std::vector<SClothTestIcon> icons = Icons();
        if (!c.compass) {
            EXPECT_TRUE(icons.empty());
            continue;
        }
        ASSERT_EQ(icons.size(), 1u);
        const SClothTestIcon& compass = icons[0];
        EXPECT_EQ(compass.texture, "gfx/tacticalicons/compass01.png");
        EXPECT_TRUE(compass.pictureFound);
        EXPECT_EQ(compass.name, "") << "the compass has no name";
        EXPECT_FALSE(compass.captioned);
        // 16 tiles of 100 units, the side of the square it covers.
        EXPECT_FLOAT_EQ(compass.width, 1600.0f);
        EXPECT_FLOAT_EQ(compass.height, 1600.0f);
        EXPECT_FLOAT_EQ(compass.x, c.x);
        EXPECT_FLOAT_EQ(compass.y, 30.0f);
        EXPECT_FLOAT_EQ(compass.z, c.z);
        EXPECT_EQ(compass.sectorColumn, c.sectorColumn);
        EXPECT_EQ(compass.sectorRow, c.sectorRow);
    }
}
