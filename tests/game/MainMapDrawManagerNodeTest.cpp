/*
 * Fills a world-map draw node from a scene and checks which of its lists each item lands in, then
 * checks what every render mode draws and in what order. Scene items, model batches and the effect
 * renderer write short entries to one shared trace when drawn, and the tests compare that trace
 * with expected strings. The lists hold what the last fill found, so a fill has to come before any
 * check of the lists or any Render. The remaining tests cover culling, options, the spread of the
 * mode to children and the node pool.
 */
#include "game/MainMapDrawManagerNode.h"

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "game/DrawNodeRenderModes.h"
#include "game/GameInterfaceIds.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Graphics/TileDesignGraphicInstance.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/TacticalMapDrawManagerNode.h"
#include "tests/game/DrawNodeTestScene.h"

#include <gtest/gtest.h>

using namespace drawnodetest;

namespace
{
// One item of every kind the world map lists, a model batch, an effect
// renderer, and a node of the world map's class over them.
struct SMainMapFixture : SDrawNodeScene
{
    // The effect renderer can take the address of the trace here because the trace belongs to the
    // base class, which is fully constructed before this struct's own members.
    SMainMapFixture() : effects(&trace)
    {
        Add("T", {IID_TERRAIN_GRAPHIC});
        Add("C", {IID_CLIFF_GRAPHIC});
        Add("E", {IID_CHASM_EDGE_GRAPHIC});
        Add("W", {IID_WATER_GRAPHIC});
        Add("M", {IID_MULTI_CHARACTER_GRAPHIC});
        Add("D", {IID_TILE_DESIGN_GRAPHIC_INSTANCE});
        Add("G", {IID_MERGED_TILE_DESIGN_GRAPHIC});
        Add("K", {IID_CLOUD_GRAPHIC});
        Add("I", {IID_TACTICAL_ICON_GRAPHIC});
        Add("Z", {IID_ZOC_GRAPHIC});
        Add("L", {IID_TILE_HIGHLIGHT_GRAPHIC});
        Add("S", {IID_SELECTION_GRAPHIC});
        Add("O", {});
        // The final true marks B and R as deferred. They go to the base class's extra nodes
        // instead of the lists, which is why the fill test counts exactly two extras.
        Add("B", {}, nullptr, true);
        Add("R", {IID_BORDER_GRAPHIC}, nullptr, true);
        SmartPtr<CTracedHUDGraphic> hud(new CTracedHUDGraphic("H", 1, &trace));
        scene.AddNode(hud.Get());
        AddBatch("mb", IID_ORVANE_MODEL_BATCH);
        node.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 0));
        node->SetScene(&scene);
    }

    // Refills the lists on every call, so switches set on the node beforehand, such as the cloth
    // map, take effect. The trace is cleared after the fill and the mode change, so the result
    // holds nothing but what Render drew. The null frustum means nothing is culled.
    Trace DrawMode(int32_t mode)
    {
        FillMainMapDrawManagerNode(node.Get(), &scene, nullptr);
        node->SetRenderMode(mode);
        trace.clear();
        EXPECT_EQ(node->Render(nullptr), S_OK);
        return Take();
    }

    CTracedEffectRenderer effects;
    SmartPtr<CMainMapDrawManagerNode> node;
};
} // namespace

TEST(MainMapDrawManagerNode, FillSortsTheSceneByTheFirstIdEachItemAnswers)
{
    SMainMapFixture f;
    // Answers terrain and water both: terrain is asked first.
    f.Add("TW", {IID_WATER_GRAPHIC, IID_TERRAIN_GRAPHIC});
    CSceneNode* hidden = f.Add("hidden", {IID_TERRAIN_GRAPHIC});
    f.Add("under hidden", {IID_TERRAIN_GRAPHIC}, hidden);
    hidden->SetHidden(true);
    // Ground cover is never listed; faded out, its subtree goes with it.
    f.scene.SetLODCalculatorCount(2);
    // The last argument of Add picks the level-of-detail value an item follows. Value 1 is set to
    // 0, so the item using it counts as faded out and its child is skipped, while the item on
    // value 0 still lets its child into the cliff list.
    f.scene.SetLODValue(1, 0.0f);
    CSceneNode* shown = f.Add("cover", {IID_GROUND_COVER_GRAPHIC}, nullptr, false, 0);
    f.Add("under cover", {IID_CLIFF_GRAPHIC}, shown);
    CSceneNode* faded = f.Add("faded", {IID_GROUND_COVER_GRAPHIC}, nullptr, false, 1);
    f.Add("under faded", {IID_CLIFF_GRAPHIC}, faded);

    FillMainMapDrawManagerNode(f.node.Get(), &f.scene, nullptr);
    const CMainMapDrawManagerNode::SLists& lists = f.node->GetLists();
    auto names = [](const DrawNodeItemList& list) {
        std::vector<std::string> out;
        for (CSceneNode* item : list) {
            out.push_back(item->GetName());
        }
        return out;
    };
    // Neither the hidden item nor its child appears, although both answer the terrain id: hiding a
    // node removes its whole subtree. Within a list the items keep the order in which they were
    // added to the scene.
    EXPECT_EQ(names(lists.terrain), (std::vector<std::string>{"T", "TW"}));
    EXPECT_EQ(names(lists.cliffs), (std::vector<std::string>{"C", "under cover"}));
    EXPECT_EQ(names(lists.water), (std::vector<std::string>{"W"}));
    EXPECT_EQ(names(lists.tileDesigns), (std::vector<std::string>{"D", "G"}));
    EXPECT_EQ(names(lists.hudGraphics), (std::vector<std::string>{"H"}));
    EXPECT_EQ(names(lists.selectionRings), (std::vector<std::string>{"S"}));
    // The root and the plain item; the deferred ones are the base list.
    EXPECT_EQ(names(lists.otherItems), (std::vector<std::string>{"Root", "O"}));
    ASSERT_EQ(f.node->GetExtraNodeCount(), 2u);

    // A second fill starts afresh.
    FillMainMapDrawManagerNode(f.node.Get(), &f.scene, nullptr);
    // The lists variable is a reference into the node, so it shows the second fill without being
    // fetched again. If the fill appended instead of replacing, terrain would hold 4 items here.
    EXPECT_EQ(lists.terrain.size(), 2u);
    EXPECT_EQ(f.node->GetExtraNodeCount(), 2u);
}

TEST(MainMapDrawManagerNode, FillLeavesOutWhatLiesOutsideTheFrustum)
{
    SDrawNodeScene s;
    CSceneNode* near = s.Add("near", {IID_TERRAIN_GRAPHIC});
    CSceneNode* far = s.Add("far", {IID_TERRAIN_GRAPHIC});
    s.Add("under far", {IID_TERRAIN_GRAPHIC}, far);
    CBoundingBox box;
    // The first box spans x 0 to 0.5 and lies inside clip space, which ends at x = 1; the second
    // spans x 50 to 51 and lies outside. The child of the far node has no box of its own set and
    // is dropped along with its parent.
    box.InitFromMinMax({0.0f, 0.0f, 0.1f}, {0.5f, 0.5f, 0.5f});
    near->SetLocalBoundingBox(&box);
    box.InitFromMinMax({50.0f, 0.0f, 0.1f}, {51.0f, 0.5f, 0.5f});
    far->SetLocalBoundingBox(&box);
    // The identity view and projection: the frustum is clip space itself.
    CFrustum frustum;
    frustum.Build(GFXMatrix(), GFXMatrix());
    SmartPtr<CMainMapDrawManagerNode> node;
    node.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 0));
    FillMainMapDrawManagerNode(node.Get(), &s.scene, &frustum);
    ASSERT_EQ(node->GetLists().terrain.size(), 1u);
    EXPECT_EQ(node->GetLists().terrain[0], near);
    // Without a frustum the same scene gives all three items: near, far and the child of far. This
    // shows that the earlier single result came from culling and not from how the scene was built.
    FillMainMapDrawManagerNode(node.Get(), &s.scene, nullptr);
    EXPECT_EQ(node->GetLists().terrain.size(), 3u);
}

TEST(MainMapDrawManagerNode, EachModeDrawsItsListsInThePassOrder)
{
    struct SCase
    {
        int32_t mode;
        Trace drawn;
    };
    // With outlines on, mode 0 records T, C and E twice in a row, and follows M, G and D with an
    // extra entry ending in 3o. The batch is drawn layer by layer between the lists, so its place
    // in the trace matters as much as the items' own order.
    const SCase cases[] = {
        {0,
         {"T/9", "T/9", "C/9", "C/9", "E/9", "E/9", "S/0", "M/0", "M/3o", "G/0", "G/3o", "D/0", "D/3o", "O/0", "L/0", "W/9",
          "R/0", "B/0", "I/0", "mb L0 p0", "K/9", "mb L1 p0", "mb L2 p0", "mb L2 p3", "fx", "Z/0", "H/9"}},
        // The cloth map: the rings and the highlight over the sheet, under
        // the icons.
        {1, {"T/9", "C/9", "S/1", "M/1", "G/1", "D/1", "L/1", "I/1"}},
        // Edge detection: the terrain family alone, no batch.
        {2, {"T/9", "C/9"}},
        {3, {"mb L0 p3", "mb L1 p3", "mb L2 p3"}},
        // Over the finished picture: no terrain, water, clouds, borders or effects.
        {4, {"B/4", "I/4", "mb L0 p4", "M/4", "mb L1 p4", "mb L2 p4", "Z/4", "H/9"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.mode);
        // A new fixture for each case keeps the mode, lists and trace of one case from leaking
        // into the next.
        SMainMapFixture f;
        EXPECT_EQ(f.DrawMode(c.mode), c.drawn);
    }
}

TEST(MainMapDrawManagerNode, WithOutlinesOffNothingIsDrawnTwiceAndNoOutlineLayer)
{
    SMainMapFixture f;
    // The first option switches particle effects and the second outlines. With {1, 0} the repeated
    // entries, the 3o entries and the batch's "mb L2 p3" disappear, while "fx" stays.
    SetDrawNodeOptions(SDrawNodeOptions{1, 0});
    EXPECT_EQ(f.DrawMode(0), (Trace{"T/9", "C/9", "E/9", "S/0", "M/0", "G/0", "D/0", "O/0", "L/0", "W/9", "R/0",
                                    "B/0", "I/0", "mb L0 p0", "K/9", "mb L1 p0", "mb L2 p0", "fx", "Z/0", "H/9"}));
    // Particle effects off: the effect renderer is not asked.
    SetDrawNodeOptions(SDrawNodeOptions{0, 1});
    const Trace drawn = f.DrawMode(0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "fx"), 0);
}

TEST(MainMapDrawManagerNode, WhileTheClothMapIsShownTileDesignsFallThroughAndChasmEdgesAreNotDrawn)
{
    SMainMapFixture f;
    // Has to be set before the fill inside DrawMode, because the flag changes which list the tile
    // designs are sorted into.
    f.node->SetClothMapShown(1);
    const Trace drawn = f.DrawMode(0);
    EXPECT_TRUE(f.node->GetLists().tileDesigns.empty());
    // Listed among the other items (after the root), drawn with them.
    const DrawNodeItemList& other = f.node->GetLists().otherItems;
    // The four are Root, D, G and O, in scene order. Being ordinary items now, the tile designs
    // are drawn once and lose their outline entry, as the counts for G below confirm.
    ASSERT_EQ(other.size(), 4u);
    EXPECT_STREQ(other[1]->GetName(), "D");
    EXPECT_STREQ(other[2]->GetName(), "G");
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "E/9"), 0);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "G/0"), 1);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "G/3o"), 0);
}

TEST(MainMapDrawManagerNode, TheHudListIsSortedByTheQuadsSortValues)
{
    SDrawNodeScene s;
    for (const auto& [name, sortValue] : {std::pair<const char*, uint32_t>{"late", 9}, {"early", 2}, {"mid", 5}}) {
        SmartPtr<CTracedHUDGraphic> hud(new CTracedHUDGraphic(name, sortValue, &s.trace));
        s.scene.AddNode(hud.Get());
    }
    SmartPtr<CMainMapDrawManagerNode> node;
    // This node is never given a scene through SetScene, so the scene is passed to Render instead.
    // Mode 4 draws the HUD list too, and with no other traced items in the scene the trace holds
    // just the three quads.
    node.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 4));
    FillMainMapDrawManagerNode(node.Get(), &s.scene, nullptr);
    const DrawNodeItemList& hud = node->GetLists().hudGraphics;
    ASSERT_EQ(hud.size(), 3u);
    EXPECT_STREQ(hud[0]->GetName(), "early");
    EXPECT_STREQ(hud[2]->GetName(), "late");
    // Drawn from the last: the lowest sort value ends on top.
    node->Render(&s.scene);
    EXPECT_EQ(s.Take(), (Trace{"late/9", "mid/9", "early/9"}));
}

TEST(MainMapDrawManagerNode, SetRenderModeReachesChildrenOfItsClassAndItsOwnScene)
{
    SDrawNodeScene s;
    SmartPtr<CMainMapDrawManagerNode> parent;
    parent.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 0));
    SmartPtr<CMainMapDrawManagerNode> child;
    child.Attach(CreateMainMapDrawManagerNode(nullptr, nullptr, 0));
    SmartPtr<CTacticalMapDrawManagerNode> other;
    other.Attach(CreateTacticalMapDrawManagerNode(nullptr, nullptr, 0));
    parent->AddChild(child.Get());
    parent->AddChild(other.Get());
    parent->SetScene(&s.scene);

    // The mode passes down to the child of the same class but not to the tactical map node, which
    // stays at 0. It is also set as the render pass of the scene, so batches drawn directly
    // through the scene follow it.
    parent->SetRenderMode(RENDER_MODE_TERRAIN_EDGEDETECT);
    EXPECT_EQ(child->GetRenderMode(), 2);
    EXPECT_EQ(other->GetRenderMode(), 0);
    EXPECT_EQ(s.scene.GetRenderPass(), 2);
    // Edge detection draws no batch at all.
    s.AddBatch("mb", IID_ORVANE_MODEL_BATCH);
    s.scene.RenderModelBatches();
    EXPECT_TRUE(s.Take().empty());

    // This value is a request to keep the current mode, so the node stays at 2 and does not store
    // the value itself.
    parent->SetRenderMode(RENDER_MODE_UNCHANGED);
    EXPECT_EQ(parent->GetRenderMode(), 2);
    parent->SetRenderMode(RENDER_MODE_SCENE);
    s.scene.RenderModelBatches();
    EXPECT_EQ(s.Take().size(), 1u);
    parent->RemoveChild(child.Get());
    parent->RemoveChild(other.Get());
}

TEST(MainMapDrawManagerNode, TheFactoryGivesAPooledNodeThatGoesBackWhenLetGo)
{
    CObjectPool<CMainMapDrawManagerNode>& pool = GetMainMapDrawManagerNodePool();
    // The pool is shared by the whole process, so the test compares against the count at its start
    // and does not assume zero.
    const uint32_t inUse = pool.GetObjectsInUse();
    SmartPtr<CSceneNode> attached(new CSceneNode());
    CMainMapDrawManagerNode* node = CreateMainMapDrawManagerNode(attached.Get(), nullptr, 3);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetRenderMode(), 3);
    EXPECT_EQ(node->GetAttachedObject(), attached.Get());
    EXPECT_EQ(pool.GetObjectsInUse(), inUse + 1);
    CMainMapDrawManagerNode* keeps = CreateMainMapSceneViewDrawManagerNode(nullptr, nullptr);
    EXPECT_EQ(keeps->GetRenderMode(), 0);
    node->Release();
    keeps->Release();
    EXPECT_EQ(pool.GetObjectsInUse(), inUse);
    // Just the local handle's reference is left, so a node going back to the pool does not keep
    // its attached object alive.
    EXPECT_EQ(attached->GetRefCount(), 1);
}
