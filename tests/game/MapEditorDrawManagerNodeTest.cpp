#include "game/MapEditorDrawManagerNode.h"

#include "engine/Core/SmartPtr.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

using namespace drawnodetest;

TEST(MapEditorDrawManagerNode, DrawsItsSecondDrawsAndOutlinesWhateverTheOption)
{
    struct SCase
    {
        int32_t mode;
        Trace drawn;
    };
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
        CTracedEffectRenderer effects(&s.trace);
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
        s.trace.clear();
        EXPECT_EQ(node->Render(nullptr), S_OK);
        EXPECT_EQ(s.Take(), c.drawn);
    }
}
