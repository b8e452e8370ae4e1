/*
 * Creates the scene, then three batches, then the items that fill them, in that order because each
 * step needs the one before: a batch is initialised with the scene, and an item is made with a
 * pointer to its batch. The caller's SSceneCheckScene holds the results and the counts, and goes
 * back to the release function at the end. Places, sizes and colours all come from one generator,
 * so the order of the calls to it decides how the scene looks.
 */
#include "tools/scenecheck/SceneCheckScene.h"

#include "engine/Batching/BillboardBatch.h"
#include "engine/Batching/QuadBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Grid.h"
#include "engine/QuadTreeNode.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Scene.h"
#include "engine/TiledBackgroundNode.h"
#include "platform/os/CrtRandom.h"
#include "tools/scenecheck/SceneCheckNodes.h"

#include <cmath>

namespace
{
const char* const BILLBOARD_EFFECT = "Gfx\\fx\\fxo\\BillboardBatch.fxo";
const char* const QUAD_EFFECT = "Gfx\\fx\\fxo\\QuadBatch.fxo";
const char* const BILLBOARD_ICON = "Gfx\\Scene\\BillboardIcon.png";
const char* const QUAD_PICTURE = "Gfx\\Scene\\QuadTexture.png";
const char* const BACKGROUND_TILE = "Gfx\\Scene\\Tile128.png";
constexpr float CLEAR[3] = {0.05f, 0.06f, 0.1f};
constexpr uint32_t DEFERRED_EVERY = 16;
constexpr uint32_t BOX_EVERY = 500;

// 0 .. 1 from the generator.
float Unit(platform::CCrtRandomStream& random)
{
    // Both ends can be reached: a draw of 0 gives 0 and a draw of 32767 gives exactly 1.
    return float(random.Next()) / 32767.0f;
}

bool MakeBatches(CScene* scene, SSceneCheckScene& built)
{
    built.billboards.Attach(CreateBillboardBatch(BILLBOARD_EFFECT));
    built.glass.Attach(CreateBillboardBatch(BILLBOARD_EFFECT));
    built.quads.Attach(CreateQuadBatch(QUAD_EFFECT, QUAD_PICTURE, 0));
    // Checked before any batch is set up, so a failure leaves none of them initialised. Those that
    // were made stay in built.
    if (!built.billboards || !built.glass || !built.quads) {
        EchoDebugMessage("ERROR: scenecheck: a batch could not be made");
        return false;
    }
    built.billboards->SetTextureName(BILLBOARD_ICON);
    built.glass->SetTextureName(BILLBOARD_ICON);
    built.billboards->Initialize(scene);
    built.glass->Initialize(scene);
    built.quads->Initialize(scene);
    return true;
}

void AddItems(uint32_t items, CQuadTreeNode& tree, SSceneCheckScene& built)
{
    platform::CCrtRandomStream random(1);
    // 63 cells of 4 units, so 252 and not 256. Unit can return exactly 1, and 252 / 4 is tile 63,
    // the last one the tree covers.
    const float extent = float(SCENE_CHECK_CELLS - 1) * SCENE_CHECK_CELL_SIZE;
    for (uint32_t index = 0; index < items; ++index) {
        const float x = Unit(random) * extent;
        const float z = Unit(random) * extent;
        const float size = 1.5f + 2.0f * Unit(random);
        // Drawn for a deferred item too, though only the others use it. A deferred item takes 4
        // draws, a billboard 5 and a quad 9, so one draw added or moved changes every item after
        // it.
        const float pick = Unit(random);
        SmartPtr<CSceneCheckItem> item;
        GFXMatrix local;
        // Goes by index, not by chance, so the count is exact: 10000 items give 625 deferred ones.
        // The 0.55 below splits only the rest, and only roughly.
        if (index % DEFERRED_EVERY == 0) {
            item = new CSceneCheckItem(built.glass.Get(), size, size, 0.9f);
            item->SetDeferredRender(true);
            local.m[12] = x;
            local.m[13] = 3.0f + size;
            local.m[14] = z;
            ++built.deferredCount;
        } else if (pick < 0.55f) {
            item = new CSceneCheckItem(built.billboards.Get(), size, size, 0.6f + 0.4f * Unit(random));
            local.m[12] = x;
            local.m[13] = 0.5f * size;
            local.m[14] = z;
        } else {
            // A braced list is evaluated left to right, so red, green and blue take their draws in
            // a fixed order.
            const float colour[4] = {0.6f + 0.4f * Unit(random), 0.6f + 0.4f * Unit(random),
                                     0.6f + 0.4f * Unit(random), 1.0f};
            item = new CSceneCheckItem(built.quads.Get(), colour, 0.5f * Unit(random));
            local = MakeStandingQuad(size, 6.2831853f * Unit(random), x, 0.5f * size, z);
        }
        item->SetLocalMatrix(&local);
        // Independent of the item's kind: items 0 and 2000 are both deferred and boxed. 10000
        // items give 20 boxes.
        if (index % BOX_EVERY == 0) {
            item->SetShowBoundingBox(true);
            item->SetBoundingBoxColor(1.0f, 0.9f, 0.2f, 1.0f);
            ++built.boxCount;
        }
        // The cast drops the fraction, which rounds down as x and z are never negative: x = 10
        // gives 2.5, so tile 2.
        const int32_t tileX = int32_t(x / SCENE_CHECK_CELL_SIZE);
        const int32_t tileY = int32_t(z / SCENE_CHECK_CELL_SIZE);
        // Without a leaf for the tile the item hangs directly under the tree, so no item is
        // dropped.
        CSceneNode* leaf = tree.FindLeaf(tileX, tileY);
        (leaf != nullptr ? leaf : static_cast<CSceneNode*>(&tree))->AddChild(item.Get());
        ++built.itemCount;
    }
}
} // namespace

bool BuildSceneCheckScene(uint32_t items, int32_t width, int32_t height, SSceneCheckScene& built)
{
    built.scene.reset(CreateScene());
    if (!built.scene) {
        EchoDebugMessage("ERROR: scenecheck: the scene could not be made");
        return false;
    }
    CScene* scene = built.scene.get();
    scene->SetClearColor(CLEAR[0], CLEAR[1], CLEAR[2], 1.0f);
    // On failure the scene stays in built, where ReleaseSceneCheckScene can let go of it.
    if (!MakeBatches(scene, built)) {
        return false;
    }
    // Behind everything: depth writes off, drawn first.
    SmartPtr<CTiledBackgroundNode> background(new CTiledBackgroundNode());
    background->SetName("Background");
    const GFXRect screen{0, 0, width, height};
    background->Set(&screen, BACKGROUND_TILE);
    scene->AddNode(background.Get());

    SmartPtr<CGrid> grid(new CGrid());
    grid->SetGrid(SCENE_CHECK_CELLS - 1, SCENE_CHECK_CELLS - 1, SCENE_CHECK_CELL_SIZE, SCENE_CHECK_CELL_SIZE, 1.0f,
                  0.95f, 0.45f, 1.0f);
    scene->AddNode(grid.Get());

    SmartPtr<CQuadTreeNode> tree(
        new CQuadTreeNode(0, 0, SCENE_CHECK_CELLS - 1, SCENE_CHECK_CELLS - 1, SCENE_CHECK_CELL_SIZE));
    tree->SetName("QuadTree");
    AddItems(items, *tree, built);
    scene->AddNode(tree.Get());

    // Added after the tree, whose items put their billboards and quads into the batches as they
    // are drawn.
    SmartPtr<CSceneCheckBatchPassNode> pass(new CSceneCheckBatchPassNode(scene));
    scene->AddNode(pass.Get());
    return true;
}

void ReleaseSceneCheckScene(SSceneCheckScene& built)
{
    // The scene goes before the batches because its items were made with pointers to them.
    built.scene.reset();
    built.billboards.Reset();
    built.glass.Reset();
    built.quads.Reset();
}
