#include "game/DrawNodePasses.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"
#include "game/CutSceneDrawManagerNode.h"
#include "game/GameInterfaceIds.h"
#include "game/MainMapDrawManagerNode.h"
#include "game/MapEditorDrawManagerNode.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/TacticalMapDrawManagerNode.h"
#include "game/TileEditorDrawManagerNode.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drawnodetest;

namespace
{
// One batch of every kind the passes tell apart: leaf (1), forest icons (2),
// quads of kind 0 and 5 (107), billboards of kinds 19, 20 and 21 (108), the
// game's model batch (3) and the engine's (99, no game kind).
void AddEveryBatch(SDrawNodeScene& s)
{
    s.AddBatch("leaf", IID_ANIMATED_LEAF_BATCH);
    s.AddBatch("forest", IID_FOREST_ICON_BATCH);
    s.AddBatch("quad0", IID_QUAD_BATCH, 0);
    s.AddBatch("quad5", IID_QUAD_BATCH, 5);
    s.AddBatch("bb19", IID_BILLBOARD_BATCH, 19);
    s.AddBatch("bb20", IID_BILLBOARD_BATCH, 20);
    s.AddBatch("bb21", IID_BILLBOARD_BATCH, 21);
    s.AddBatch("model", IID_ORVANE_MODEL_BATCH);
    s.AddBatch("engine", IID_MODEL_BATCH);
}

// The batches shown after one pass of a node of the kind.
std::vector<std::string> ShownBatches(EDrawNodeKind kind, int32_t mode)
{
    SDrawNodeScene s;
    AddEveryBatch(s);
    switch (kind) {
    case EDrawNodeKind::MAIN_MAP: {
        SmartPtr<CMainMapDrawManagerNode> node;
        node.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, mode));
        node->RenderPasses(&s.scene);
        break;
    }
    case EDrawNodeKind::TACTICAL: {
        SmartPtr<CTacticalMapDrawManagerNode> node;
        node.Attach(CreateTacticalMapDrawManagerNode(nullptr, nullptr, mode));
        node->RenderPasses(&s.scene);
        break;
    }
    case EDrawNodeKind::MAP_EDITOR: {
        SmartPtr<CMapEditorDrawManagerNode> node;
        node.Attach(CreateMapEditorDrawManagerNode(nullptr, nullptr, mode));
        node->RenderPasses(&s.scene);
        break;
    }
    case EDrawNodeKind::TILE_EDITOR: {
        SmartPtr<CTileEditorDrawManagerNode> node;
        node.Attach(CreateTileEditorDrawManagerNode(nullptr, nullptr, mode));
        node->RenderPasses(&s.scene);
        break;
    }
    case EDrawNodeKind::CUT_SCENE: {
        SmartPtr<CCutSceneDrawManagerNode> node;
        node.Attach(CreateCutSceneNode(nullptr, nullptr));
        node->SetRenderMode(mode);
        node->RenderPasses(&s.scene);
        break;
    }
    }
    return s.EnabledBatches();
}
} // namespace

TEST(DrawNodePasses, EachClassShowsTheBatchesItsModeDraws)
{
    using Names = std::vector<std::string>;
    struct SCase
    {
        const char* name;
        EDrawNodeKind kind;
        int32_t mode;
        Names shown;
    };
    const SCase cases[] = {
        {"main map, scene", EDrawNodeKind::MAIN_MAP, 0, {"bb19", "bb20", "leaf", "model"}},
        {"main map, map and icons", EDrawNodeKind::MAIN_MAP, 1, {"bb19", "bb20", "forest", "quad0"}},
        {"main map, edges", EDrawNodeKind::MAIN_MAP, 2, {}},
        {"main map, outline", EDrawNodeKind::MAIN_MAP, 3, {"model"}},
        {"main map, text and units", EDrawNodeKind::MAIN_MAP, 4, {"model"}},
        {"map editor: one billboard kind", EDrawNodeKind::MAP_EDITOR, 1, {"bb19", "forest", "quad0"}},
        // The other classes draw leaves in mode 1 too and no billboards.
        {"tactical, map and icons", EDrawNodeKind::TACTICAL, 1, {"forest", "leaf", "quad0"}},
        {"tactical, scene", EDrawNodeKind::TACTICAL, 0, {"leaf", "model"}},
        // No forest icons in the editor of one tile or a cut scene.
        {"tile editor, map and icons", EDrawNodeKind::TILE_EDITOR, 1, {"leaf", "quad0"}},
        {"cut scene, map and icons", EDrawNodeKind::CUT_SCENE, 1, {"leaf", "quad0"}},
        {"cut scene, outline", EDrawNodeKind::CUT_SCENE, 3, {"model"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownBatches(c.kind, c.mode), c.shown);
    }
}

TEST(DrawNodePasses, TheLastPassDoesNotClearWhatTheOthersDrew)
{
    SDrawNodeScene s;
    s.scene.SetFlags(IScene::FLAG_CLEAR | IScene::FLAG_NO_GRIDS);
    SmartPtr<CMainMapDrawManagerNode> node;
    node.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 4));
    node->RenderPasses(&s.scene);
    // Put back after the frame's start.
    EXPECT_EQ(s.scene.GetFlags(), IScene::FLAG_CLEAR | IScene::FLAG_NO_GRIDS);
}

namespace
{
// Notes the terrain's render pass selector at each of its draws.
class CTerrainPassProbe : public CSceneNode
{
public:
    HRESULT Render(IRenderContext* /*context*/) override
    {
        seen.push_back(GetTerrainRenderPass());
        return S_OK;
    }

    std::vector<int32_t> seen;
};
} // namespace

TEST(DrawNodePasses, TheTerrainListSelectsTheTerrainsPassForTheMode)
{
    struct SCase {
        const char* name;
        int32_t mode;
        bool twice;
        int32_t ownLayer;
        std::vector<int32_t> seen;
        int32_t after;
    };
    const SCase cases[] = {
        {"ground, then its outline draw", 0, true, TERRAIN_LAYER_NONE, {0, 6}, 0},
        {"ground without outlines", 0, false, TERRAIN_LAYER_NONE, {0}, 0},
        {"cloth map: its diffuse layer", 1, false, TERRAIN_LAYER_NONE, {2}, 2},
        {"edge detection: the land layer", 2, false, TERRAIN_LAYER_NONE, {1}, 1},
        {"text and units: the ground", 4, false, TERRAIN_LAYER_NONE, {0}, 0},
        // Asked for by the node, a normals or depth render replaces the
        // mode's pass and is not covered by an outline draw.
        {"normals asked for, outlines on", 0, true, TERRAIN_LAYER_NORMALS, {4}, 4},
        {"depth asked for in the cloth map", 1, false, TERRAIN_LAYER_DEPTH, {5}, 5},
        {"any other layer: the mode's pass", 0, true, 6, {0, 6}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A selector left over from elsewhere must not reach the draws.
        SelectTerrainRenderPass4(1);
        SDrawNodeScene s;
        SmartPtr<CTerrainPassProbe> probe(new CTerrainPassProbe());
        const DrawNodeItemList items = {probe.Get()};
        DrawNodePasses::DrawTerrainList(&s.scene, items, c.mode, c.twice, c.ownLayer);
        EXPECT_EQ(probe->seen, c.seen);
        EXPECT_EQ(GetTerrainRenderPass(), c.after);
    }
    SelectTerrainRenderPass1(0);
}
