/*
 * Tests how a forest tile chooses its look. The first test runs a table of tile classes through
 * SetTileClass and compares the facing and the icon frame that result. The second reads a small
 * forest type from XML, builds the graphic against a recording scene sink and checks the chosen
 * tree, the scene node and the cloth icon. Forests are counted by hand: MakeForest takes the
 * reference and each test must release it.
 */
#include "game/Objects/Forest.h"

#include "game/Defs/Terrain/ForestType.h"
#include "game/Defs/Terrain/TreeType.h"
#include "tests/engine/RecordingSceneSink.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/game/TileDesigns/ScopedTileDesigns.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{
// A forest of one full-tile and one corner tree, both always picked.
const char* const GROVE_XML =
    "<?xml version='1.0' encoding='ISO-8859-1'?>"
    "<Defs>"
    "<TreeType InternalName='Oak'><Type>FullTile</Type><Likelihood>100</Likelihood>"
    "  <TileDesign>TD_Oak</TileDesign></TreeType>"
    "<TreeType InternalName='Hazel'><Type>Corner</Type><Likelihood>100</Likelihood>"
    "  <TileDesign>TD_Hazel</TileDesign></TreeType>"
    "<ForestType InternalName='Grove'><Tree>Oak</Tree><Tree>Hazel</Tree>"
    "  <MinTreesPerTile>4</MinTreesPerTile><MaxTreesPerTile>4</MaxTreesPerTile></ForestType>"
    "</Defs>";

class Forest : public CDefinitionsTest
{
protected:
    // A forest at the tile with the id; the test holds the one reference.
    static CForest* MakeForest(int32_t id, int32_t x, int32_t y)
    {
        auto* forest = new CForest();
        forest->SetKeepAlive(0);
        forest->AddRef();
        forest->SetObjectID(id);
        forest->SetTilePosition(x, y, 0.0f, 0.0f, false);
        return forest;
    }
};
} // namespace

TEST_F(Forest, TileClassTurnsTheForestAndPicksTheIconFrame)
{
    // Frames alternate with the parity of the object id plus the tile
    // column (row) where the tile continues the terrain along one side.
    struct SCase { int32_t tileClass; int32_t id; int32_t x; int32_t y; int32_t column; int32_t row; int32_t facing; };
    // For class 2 with id 0, tile row 3 gives an odd sum and frame column 2, while tile row 4
    // gives an even sum and column 1. In class 8 both numbers vary: id 0 at (2, 3) has the even
    // sum 2 for column 1 and the odd sum 3 for row 2. A facing of -1 in the table means that any
    // quarter turn will do.
    const SCase cases[] = {
        {0, 0, 2, 5, 0, 1, -1},      {0, 1, 2, 5, 0, 2, -1},   {1, 0, 0, 0, 0, 3, 2},
        {2, 0, 4, 3, 2, 3, -1},      {2, 0, 4, 4, 1, 3, -1},   {3, 0, 0, 0, 3, 3, 4},
        {4, 1, 1, 0, 3, 1, -1},      {5, 0, 0, 0, 3, 0, 6},    {6, 1, 0, 2, 2, 0, -1},
        {7, 0, 0, 0, 0, 0, 0},       {0x8000, 0, 0, 0, 2, 2, -1}, {0x8001, 0, 0, 0, 2, 1, -1},
        {0x8002, 0, 0, 0, 1, 2, -1}, {0x8003, 0, 0, 0, 1, 1, -1},
        {8, 0, 2, 3, 1, 2, -1},      {8, 1, 2, 3, 2, 1, -1},
    };
    // Facings count in eighths of a turn, so the even ones are the quarter turns.
    const std::set<int32_t> quarterTurns = {0, 2, 4, 6};
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.tileClass) + " id " + std::to_string(c.id));
        CForest* forest = MakeForest(c.id, c.x, c.y);
        forest->SetTileClass(c.tileClass);
        // No case expects -1 as a frame, so an output that was not written fails the comparison.
        int32_t column = -1;
        int32_t row = -1;
        forest->GetIconFrames(column, row);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(row, c.row);
        if (c.facing >= 0) {
            EXPECT_EQ(forest->GetFacing(), c.facing);
        } else {
            EXPECT_EQ(quarterTurns.count(forest->GetFacing()), 1u) << forest->GetFacing();
        }
        // The checks above are not fatal, so the forest is released even when a case fails.
        forest->Release();
    }
}

TEST_F(Forest, BuildDrawsTheTreeOfItsTileAndTheClothIcon)
{
    ReadXml(GROVE_XML);
    ASSERT_EQ(FinishLoadingAllDefinitions(), 1);
    // Both designs named by the tree types are registered before a graphic is built from them.
    CScopedTileDesigns designs;
    designs.Add("TD_Hazel");
    designs.Add("TD_Oak");
    CForestType* grove = FindForestType("Grove");
    ASSERT_NE(grove, nullptr);

    CScopedRecordingSceneSink scoped;
    CRecordingSceneSink& sink = scoped.m_Sink;
    CForest* forest = MakeForest(7, 3, 2);
    forest->SetForestType(grove);
    EXPECT_EQ(forest->GetTreeCount(), 4) << "equal minimum and maximum give that count";
    EXPECT_EQ(forest->GetKind(), 5);
    EXPECT_EQ(forest->GetTerrainTypeId(), CForest::FOREST_TERRAIN_ID);

    // A corner tile takes the corner tree.
    forest->SetTileClass(3);
    forest->ApplyGraphicState(nullptr);
    ASSERT_NE(forest->PeekTreeType(), nullptr);
    EXPECT_EQ(forest->PeekTreeType()->GetName(), "Hazel");
    EXPECT_EQ(sink.CallsStartingWith("Create TILE_DESIGN"),
              std::vector<std::string>{"Create TILE_DESIGN ForestNode7|TD_Hazel||1"});
    EXPECT_EQ(sink.CallsStartingWith("Fog ForestNode7"), std::vector<std::string>{"Fog ForestNode7|1"});
    const std::vector<std::string> icons = sink.CallsStartingWith("ClothIcon ");
    ASSERT_FALSE(icons.empty());
    // The entry holds the tile (3, 2) and ends in frame 3,3, the frame that the table above gives
    // for class 3. Only this part is compared, so the text around it may differ.
    EXPECT_NE(icons.back().find("|3,2|145,145|FFFFFFFF|3,3"), std::string::npos) << icons.back();

    // Any other tile takes the full-tile tree; hiding takes the icon away.
    forest->SetTileClass(0);
    // Both trees have likelihood 100, so the change from Hazel to Oak comes from the tile class
    // and not from chance.
    forest->ApplyGraphicState(nullptr);
    EXPECT_EQ(forest->PeekTreeType()->GetName(), "Oak");
    forest->HideGraphic();
    EXPECT_FALSE(sink.CallsStartingWith("RemoveClothIcon ").empty());

    // A swamp keeps its look whatever the tile's environment says.
    forest->SetKind(7);
    forest->OnTileEnvironmentChanged();
    EXPECT_EQ(forest->PeekForestType(), grove);
    forest->Release();
    // FindForestType handed out a reference, unlike the Peek calls; it is given back once the
    // forest that used the type has let go.
    grove->Release();
}
