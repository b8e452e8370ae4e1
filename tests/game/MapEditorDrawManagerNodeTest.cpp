/*
 * Checks which scene items the map editor's draw node lists and in what order it draws them. Each
 * test puts named items with chosen interface ids into a scene and fills the node's lists from it.
 * One then compares the trace of a render, the other the lists themselves.
 */
#include "game/MapEditorDrawManagerNode.h"

#include "engine/Core/SmartPtr.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace drawnodetest;

TEST(MapEditorDrawManagerNode, DrawsItsSecondDrawsAndOutlinesWhateverTheOption)
{
    struct SCase
    {
        int32_t mode;
        // The trace is an ordered list, so the order of drawing is checked as well as the choice
        // of items.
        Trace drawn;
    };
    // In mode 0, T and E appear twice in a row, and D and M each have an entry ending in "o"
    // although outlines are switched off. Mode 2 leaves only T and E, and mode 4 drops T, W, X and
    // the effects.
    const SCase cases[] = {
        {0,
         {"T/9", "T/9", "E/9", "E/9", "D/0", "D/3o", "M/0", "M/3o", "O/9", "B/0", "mb L0 p0", "mb L1 p0", "mb L2 p0",
          "mb L2 p3", "W/9", "X/9", "fx"}},
        {2, {"T/9", "E/9"}},
        {4, {"E/9", "D/4", "M/4", "O/9", "B/4", "mb L0 p4", "mb L1 p4", "mb L2 p4"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        SDrawNodeScene s;
        // Outlines off: the editor does not ask.
        SetDrawNodeOptions(SDrawNodeOptions{1, 1});
        // Writes into the same trace as the items, so the place of "fx" after everything else is
        // checked too.
        CTracedEffectRenderer effects(&s.trace);
        // X is added first and also carries the terrain id, yet it must be drawn late and not
        // beside T. This shows that the editor id decides, and that drawing does not simply follow
        // the order of adding.
        s.Add("X", {IID_EDITOR_TILE_GRAPHIC, IID_TERRAIN_GRAPHIC});
        s.Add("T", {IID_TERRAIN_GRAPHIC});
        s.Add("E", {IID_CHASM_EDGE_GRAPHIC});
        s.Add("W", {IID_WATER_GRAPHIC});
        s.Add("M", {IID_UNIT_MARKER_GRAPHIC});
        s.Add("D", {IID_TILE_DESIGN_GRAPHIC_INSTANCE});
        s.Add("O", {});
        s.Add("B", {}, nullptr, true);
        s.AddBatch("mb", IID_ORVANE_MODEL_BATCH);
        SmartPtr<CMapEditorDrawManagerNode> node;
        node.Attach(CreateMapEditorDrawManagerNode(nullptr, nullptr, 0));
        node->SetScene(&s.scene);
        FillMapEditorDrawManagerNode(node.Get(), &s.scene, nullptr);
        node->SetRenderMode(c.mode);
        // Drops whatever was traced during setup, so that only the entries from Render are
        // compared.
        s.trace.clear();
        EXPECT_EQ(node->Render(nullptr), S_OK);
        EXPECT_EQ(s.Take(), c.drawn);
    }
}

// The world's objects are merged tile designs and figure stacks: drawn with
// their outlines beside the unit markers, and on the cloth map the designs
// fall through to the other items, as on the world map.
TEST(MapEditorDrawManagerNode, TheWorldsObjectsAreListedWithTheTileDesignsOffTheClothMap)
{
    for (const int32_t cloth : {0, 1}) {
        SCOPED_TRACE(cloth);
        SDrawNodeScene s;
        s.Add("G", {IID_MERGED_TILE_DESIGN_GRAPHIC});
        s.Add("D", {IID_TILE_DESIGN_GRAPHIC_INSTANCE});
        s.Add("S", {IID_MULTI_CHARACTER_GRAPHIC});
        SmartPtr<CMapEditorDrawManagerNode> node;
        node.Attach(CreateMapEditorDrawManagerNode(nullptr, nullptr, 0));
        node->SetScene(&s.scene);
        // Must be set before the fill, since that is when the items are sorted into their lists.
        node->SetClothMapShown(cloth);
        FillMapEditorDrawManagerNode(node.Get(), &s.scene, nullptr);
        std::vector<std::string> designs;
        for (CSceneNode* item : node->GetLists().tileDesigns) {
            designs.push_back(item->GetName());
        }
        std::vector<std::string> others;
        for (CSceneNode* item : node->GetLists().otherItems) {
            // An item here may have no name, and building a string from a null pointer is
            // undefined, so an empty name stands in.
            others.push_back(item->GetName() != nullptr ? item->GetName() : "");
        }
        if (cloth == 0) {
            EXPECT_EQ(designs, (std::vector<std::string>{"G", "D", "S"}));
            // The other items are only searched for the names of interest, so further nodes in
            // that list do not matter.
            EXPECT_EQ(std::count(others.begin(), others.end(), "G"), 0);
        } else {
            // The figure stack S stays with the tile designs on the cloth map, and only G and D
            // move over.
            EXPECT_EQ(designs, (std::vector<std::string>{"S"}));
            EXPECT_EQ(std::count(others.begin(), others.end(), "G"), 1);
            EXPECT_EQ(std::count(others.begin(), others.end(), "D"), 1);
        }
    }
}
