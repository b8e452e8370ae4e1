/*
 * Checks how a pass name becomes a render mode number, and how the script command puts that mode
 * on a draw node. The first test runs a table of names through both name sets and then goes back
 * from number to name. The second calls the command on a map node and a cut-scene node and reads
 * the mode after each call, so its steps build on one another.
 */
#include "game/DrawNodeRenderModes.h"

#include "engine/Core/Hash.h"
#include "engine/Core/SmartPtr.h"
#include "game/CutSceneDrawManagerNode.h"
#include "game/MainMapDrawManagerNode.h"

#include <gtest/gtest.h>

TEST(DrawNodeRenderModes, PassNamesSelectModesForTheViewsThatMapThem)
{
    struct SCase
    {
        const char* pass;
        // In both columns -1 means that the set does not map the name. A shared name keeps its
        // number: render_outline is 3 in the smaller set too, whose modes are 0, 2 and 3 with a
        // gap at 1.
        int32_t allFive;
        int32_t threeOnly;
    };
    const SCase cases[] = {
        {"scene", 0, 0},
        {"map_and_icons", 1, -1},
        {"Terrain_EdgeDetect", 2, 2},
        {"render_outline", 3, 3},
        {"render_text_and_units", 4, -1},
        {"unit_markers", -1, -1},
        {"", -1, -1},
        {nullptr, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.pass != nullptr ? c.pass : "(null)");
        EXPECT_EQ(GetRenderModeForPass(c.pass, ERenderModeNames::ALL_FIVE), c.allFive);
        EXPECT_EQ(GetRenderModeForPass(c.pass, ERenderModeNames::SCENE_EDGES_OUTLINE), c.threeOnly);
    }
    EXPECT_STREQ(GetRenderModePassName(4), "render_text_and_units");
    EXPECT_EQ(GetRenderModePassName(5), nullptr);
}

TEST(DrawNodeRenderModes, TheScriptCommandSetsTheModeOfTheNodeBeingDrawn)
{
    SmartPtr<CMainMapDrawManagerNode> map;
    map.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 0));
    SmartPtr<CCutSceneDrawManagerNode> cutScene;
    cutScene.Attach(CreateCutSceneNode(nullptr, nullptr));

    EXPECT_EQ(SetRenderModeCommand("map_and_icons", HashName("map_and_icons"), nullptr, map.Get()), 1);
    EXPECT_EQ(map->GetRenderMode(), 1);
    // A name of no pass leaves the mode; so does a name the view does not map.
    EXPECT_EQ(SetRenderModeCommand("bloom", HashName("bloom"), nullptr, map.Get()), 1);
    EXPECT_EQ(map->GetRenderMode(), 1);
    EXPECT_EQ(SetRenderModeCommand("map_and_icons", HashName("map_and_icons"), nullptr, cutScene.Get()), 1);
    // Still the mode the node started with; the command returned 1 even though it changed nothing.
    EXPECT_EQ(cutScene->GetRenderMode(), 0);
    EXPECT_EQ(SetRenderModeCommand("render_outline", HashName("render_outline"), nullptr, cutScene.Get()), 1);
    EXPECT_EQ(cutScene->GetRenderMode(), 3);
    EXPECT_EQ(SetRenderModeCommand("scene", HashName("scene"), nullptr, nullptr), 1);
}
