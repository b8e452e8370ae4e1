/*
 * Renders the tile editor's draw node over a recording scene and compares the drawn trace with an
 * expected list, once with outlines on and once with them off. Each case builds its own scene,
 * sets the draw options, fills the node from the scene and then renders it.
 */
#include "game/TileEditorDrawManagerNode.h"

#include "engine/Core/SmartPtr.h"
#include "engine/ResourceManager.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

using namespace drawnodetest;

TEST(TileEditorDrawManagerNode, DrawsTheDesignTwiceOverItsLayersWithOutlinesOnly)
{
    // The node's drawing makes the global resource cache when there is none:
    // it goes again with the test, and the tests after it run without one.
    struct SCacheScope
    {
        bool made = CResourceManager::GetGlobal() == nullptr;
        ~SCacheScope()
        {
            if (made) {
                CResourceManager::ReleaseGlobal();
            }
        }
    } cache;
    struct SCase
    {
        const char* name;
        int outlinesOff;
        Trace drawn;
    };
    // Turning outlines off drops just the entries ending in 3o or p3, two of each, so 13 entries
    // become 9.
    const SCase cases[] = {
        {"outlines on",
         0,
         {"D/0", "D/3o", "P/0", "P/3o", "O/0", "B/0", "mb L0 p0", "mb L1 p0", "mb L2 p0", "mb L2 p3", "mb L1 p0",
          "mb L2 p0", "mb L2 p3"}},
        {"outlines off", 1, {"D/0", "P/0", "O/0", "B/0", "mb L0 p0", "mb L1 p0", "mb L2 p0", "mb L1 p0", "mb L2 p0"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SDrawNodeScene s;
        SetDrawNodeOptions(SDrawNodeOptions{c.outlinesOff, 1});
        // P goes in before D, yet both lists expect D first: the drawing order does not follow the
        // order of adding.
        s.Add("P", {IID_CHARACTER_GRAPHIC});
        s.Add("D", {IID_TILE_DESIGN_GRAPHIC_INSTANCE});
        // Terrain is no kind of the tile editor's.
        s.Add("O", {IID_TERRAIN_GRAPHIC});
        s.Add("B", {}, nullptr, true);
        s.AddBatch("mb", IID_ORVANE_MODEL_BATCH);
        SmartPtr<CTileEditorDrawManagerNode> node;
        node.Attach(CreateTileEditorDrawManagerNode(nullptr, nullptr, 0));
        FillTileEditorDrawManagerNode(node.Get(), &s.scene, nullptr);
        // Drops anything recorded during setup, so the comparison sees Render's calls alone.
        s.trace.clear();
        EXPECT_EQ(node->Render(&s.scene), S_OK);
        EXPECT_EQ(s.Take(), c.drawn);
    }
}
