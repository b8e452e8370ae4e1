/*
 * Fills the tactical draw node from a scene of traced graphics, renders it in one mode and
 * compares the recorded draw calls with the expected pass order. Scene, batch and effect renderer
 * write into one trace, so the order between them is checked too. Each case builds a fresh fixture
 * and starts with an empty trace.
 */
#include "game/TacticalMapDrawManagerNode.h"

#include "engine/Core/SmartPtr.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

#include <memory>

using namespace drawnodetest;

namespace
{
struct STacticalFixture : SDrawNodeScene
{
    STacticalFixture()
    {
        Add("T", {IID_TERRAIN_GRAPHIC});
        Add("C", {IID_CLIFF_GRAPHIC});
        Add("E", {IID_CHASM_EDGE_GRAPHIC});
        Add("W", {IID_WATER_GRAPHIC});
        Add("U", {IID_TACTICAL_UNDERLAY_GRAPHIC});
        Add("O", {});
        Add("B", {}, nullptr, true);
        // Not a tactical kind: among the other items.
        Add("K", {IID_CLOUD_GRAPHIC});
        SmartPtr<CTracedHUDGraphic> hud(new CTracedHUDGraphic("H", 1, &trace));
        scene.AddNode(hud.Get());
        AddBatch("mb", IID_ORVANE_MODEL_BATCH);
        node.Attach(CreateTacticalMapDrawManagerNode(nullptr, nullptr, 0));
        node->SetScene(&scene);
    }
    Trace DrawMode(int32_t mode)
    {
        FillTacticalMapDrawManagerNode(node.Get(), &scene);
        node->SetRenderMode(mode);
        // Cleared after the lists are filled and the mode is set, so that only calls made by
        // Render are compared.
        trace.clear();
        EXPECT_EQ(node->Render(nullptr), S_OK);
        return Take();
    }
    SmartPtr<CTacticalMapDrawManagerNode> node;
};
} // namespace

TEST(TacticalMapDrawManagerNode, EachModeDrawsItsListsInThePassOrder)
{
    struct SCase
    {
        const char* name;
        int32_t mode;
        bool effects;
        Trace drawn;
    };
    const SCase cases[] = {
        {"scene", 0, true,
         {"U/9", "T/9", "T/9", "C/9", "C/9", "E/9", "E/9", "K/0", "K/3o", "O/0", "O/3o", "B/0", "mb L0 p0",
          "mb L1 p0", "mb L2 p0", "mb L2 p3", "W/9", "fx", "H/9"}},
        // With an effect renderer every later pass ends after the layers.
        {"outline", 3, true, {"K/3o", "O/3o", "B/3o", "mb L0 p3", "mb L1 p3", "mb L2 p3"}},
        {"text and units without effects", 4, false, {"B/4", "mb L0 p4", "mb L1 p4", "mb L2 p4"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        STacticalFixture f;
        // Declared after the fixture and so destroyed before it, since the renderer holds a
        // pointer to the fixture's trace.
        std::unique_ptr<CTracedEffectRenderer> effects;
        if (c.effects) {
            effects = std::make_unique<CTracedEffectRenderer>(&f.trace);
        }
        EXPECT_EQ(f.DrawMode(c.mode), c.drawn);
    }
}

TEST(TacticalMapDrawManagerNode, WithOutlinesOffTheSceneIsDrawnOnce)
{
    STacticalFixture f;
    // Compared with the "scene" row above, the second T, C and E entries, the K/3o and O/3o
    // entries and "mb L2 p3" drop out. "fx" is missing because no effect renderer is made here.
    SetDrawNodeOptions(SDrawNodeOptions{1, 1});
    EXPECT_EQ(f.DrawMode(0), (Trace{"U/9", "T/9", "C/9", "E/9", "K/0", "O/0", "B/0", "mb L0 p0", "mb L1 p0",
                                    "mb L2 p0", "W/9", "H/9"}));
}
