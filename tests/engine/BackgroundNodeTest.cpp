/*
 * Checks the plain and the tiled background node from their vertices down to the draw calls they
 * cause. A test starts the draw manager, gives a node a rectangle and a picture through Set, and
 * then reads back its vertices, buffers or viewport. Rendering goes through RenderOnce, which
 * leaves the device's call records holding what that one node drew. The last test defers loads and
 * uploads and steps through the task passes by hand, where the order of passes, Update and Render
 * matters.
 */
#include "engine/BackgroundNode.h"

#include "platform/gfx/GfxTypes.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/TiledBackgroundNode.h"
#include "tests/TestPaths.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

namespace
{
const char* const BACKGROUND = "Gfx\\Scene\\Background.png";   // 256 x 128
const char* const ICON = "Gfx\\Scene\\BillboardIcon.png";       // 64 x 64
const char* const TILE = "Gfx\\Scene\\Tile128.png";             // 128 x 128
} // namespace

// Backgrounds over the recording device, with the install's effects and
// pictures indexed as the game indexes them. Without the graphics thread
// every deferred load and upload runs at once.
class BackgroundNodeTest : public NullDrawManagerTest
{
protected:
    // The old folder is stored before the body changes it, and the destructor goes back to it.
    // Picture names such as BACKGROUND are relative to the data folder.
    BackgroundNodeTest() : previousFolder(std::filesystem::current_path())
    {
        std::filesystem::current_path(GetTestDataDir());
        CResourceManager::CreateGlobal();
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
        AddResourceFilePath("Gfx", "*.png");
    }

    ~BackgroundNodeTest() override
    {
        // The tile layout is shared between nodes and not owned by one of them, so it is released
        // here, before the draw manager shuts down.
        ReleaseTextureTileInputLayout();
        drawManager.Uninitialize();
        std::filesystem::current_path(previousFolder);
    }

    // The draw calls of one Render, inside a scene as a frame makes them.
    HRESULT RenderOnce(CSceneNode& node)
    {
        device->BeginScene();
        // Reset after BeginScene, so the counts belong to this Render and not to an earlier one.
        device->ResetCallRecords();
        const HRESULT hr = node.Render(nullptr);
        device->EndScene();
        return hr;
    }

    std::filesystem::path previousFolder;
};

TEST_F(BackgroundNodeTest, PlainRectangleSitsOnPixelCentresAndFlipsInPlace)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CBackgroundNode> node(new CBackgroundNode());
    const GFXRect screen{0, 0, 800, 600};
    ASSERT_EQ(node->Set(&screen, BACKGROUND, 1), S_OK);

    // The plain node stores the last column and row it covers, 799 and 599, not the edges it was
    // given. The viewport's width is therefore 799 - 0 + 1 = 800.
    GFXRect stored;
    ASSERT_EQ(node->GetRect(&stored), S_OK);
    EXPECT_EQ(stored.left, 0);
    EXPECT_EQ(stored.top, 0);
    EXPECT_EQ(stored.right, 799);
    EXPECT_EQ(stored.bottom, 599);
    // The viewport covers the last column and row: the quad fills it exactly.
    EXPECT_EQ(node->GetViewport().width, 800u);
    EXPECT_EQ(node->GetViewport().height, 600u);

    // Upright 0 mirrors: the vertex with u = 0 stands on the right edge.
    struct SCorner { float x, y, u, v; };
    // In Direct3D 9 pixel centres lie on whole coordinates, so a quad that covers columns 0 to 799
    // exactly runs from -0.5 to 799.5. Between the two tables x changes and u and v stay with
    // their vertex: the flip moves corners, not texture coordinates.
    const SCorner mirrored[4] = {{799.5f, -0.5f, 0, 0}, {799.5f, 599.5f, 0, 1}, {-0.5f, -0.5f, 1, 0},
                                 {-0.5f, 599.5f, 1, 1}};
    const SCorner upright[4] = {{-0.5f, -0.5f, 0, 0}, {-0.5f, 599.5f, 0, 1}, {799.5f, -0.5f, 1, 0},
                                {799.5f, 599.5f, 1, 1}};
    auto expectCorners = [&node](const SCorner (&corners)[4]) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            const TextureTileVertex& vertex = node->GetVertices()[i];
            EXPECT_FLOAT_EQ(vertex.x, corners[i].x);
            EXPECT_FLOAT_EQ(vertex.y, corners[i].y);
            EXPECT_FLOAT_EQ(vertex.u, corners[i].u);
            EXPECT_FLOAT_EQ(vertex.v, corners[i].v);
        }
    };
    // No SetUpright call has been made yet: mirrored is how a node starts out.
    expectCorners(mirrored);
    node->SetUpright(1);
    expectCorners(upright);
    // Back again, the quad is where it was: the flip keeps the edges.
    node->SetUpright(0);
    expectCorners(mirrored);

    // The same value still sends the quad to its buffer.
    const uint32_t added = drawManager.GetTasksAdded();
    node->SetUpright(0);
    EXPECT_EQ(drawManager.GetTasksAdded(), added + 1);
}

TEST_F(BackgroundNodeTest, FittingKeepsTheImageProportionsAndShiftsAgainEachCall)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    struct SCase
    {
        const char* name;
        const char* texture;
        GFXRect rect;
        float u;
        float v;
    };
    // For the square image in 200 x 100, a v offset of 0.25 cuts a quarter off the top and off the
    // bottom, leaving half the image's height for a rectangle half as high as it is wide. The tall
    // rectangle does the same with u. A square rectangle cuts nothing.
    const SCase cases[] = {
        {"square image, wide rectangle", ICON, {0, 0, 200, 100}, 0.0f, 0.25f},
        {"square image, tall rectangle", ICON, {0, 0, 100, 200}, 0.25f, 0.0f},
        {"square image, square rectangle", ICON, {10, 10, 60, 60}, 0.0f, 0.0f},
        {"image twice as wide, wide rectangle", BACKGROUND, {0, 0, 200, 100}, 0.0f, 0.375f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CBackgroundNode> node(new CBackgroundNode());
        ASSERT_EQ(node->Set(&c.rect, c.texture, 1), S_OK);
        node->SetUpright(1);
        ASSERT_EQ(node->FitTextureToRect(&c.rect), S_OK);
        EXPECT_FLOAT_EQ(node->GetUOffset(), c.u);
        EXPECT_FLOAT_EQ(node->GetVOffset(), c.v);
        // Each corner moves toward the middle: a centred crop.
        EXPECT_FLOAT_EQ(node->GetVertices()[0].u, c.u);
        EXPECT_FLOAT_EQ(node->GetVertices()[0].v, c.v);
        EXPECT_FLOAT_EQ(node->GetVertices()[3].u, 1.0f - c.u);
        EXPECT_FLOAT_EQ(node->GetVertices()[3].v, 1.0f - c.v);
        // The shift is added to the vertices as they stand, not worked out afresh: with an offset
        // of 0.25 the first corner moves from 0.25 to 0.5. Code that wants the crop once must call
        // this once for each Set.
        ASSERT_EQ(node->FitTextureToRect(&c.rect), S_OK);
        EXPECT_FLOAT_EQ(node->GetVertices()[0].v, 2.0f * c.v);
        EXPECT_FLOAT_EQ(node->GetVertices()[3].u, 1.0f - 2.0f * c.u);
    }

    // A texture the manager does not know: warned of, and nothing to fit.
    const GFXRect wide{0, 0, 200, 100};
    SmartPtr<CBackgroundNode> missing(new CBackgroundNode());
    {
        CTestLog log;
        // Set succeeds although the texture is unknown, so the failure comes out later, from
        // FitTextureToRect.
        ASSERT_EQ(missing->Set(&wide, "Gfx\\Scene\\NoSuchPicture.png", 1), S_OK);
        EXPECT_EQ(log.Count("WARNING: CBackgroundNode::Set did not find texture: Gfx\\Scene\\NoSuchPicture.png"),
                  1u);
    }
    EXPECT_EQ(missing->FitTextureToRect(&wide), E_FAIL);
}

TEST_F(BackgroundNodeTest, BothFormsAnswerTheirInterfacesAndOneColour)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CBackgroundNode> plain(new CBackgroundNode());
    SmartPtr<CTiledBackgroundNode> tiled(new CTiledBackgroundNode());
    const GFXRect rect{0, 0, 300, 100};
    ASSERT_EQ(plain->Set(&rect, ICON, 1), S_OK);
    ASSERT_EQ(tiled->Set(&rect, TILE), S_OK);

    // Both nodes are run through their common base, which is why each pointer is cast: the list
    // needs one element type.
    for (CBackgroundNodeBase* node : {static_cast<CBackgroundNodeBase*>(plain.Get()),
                                      static_cast<CBackgroundNodeBase*>(tiled.Get())}) {
        const int32_t count = node->GetRefCount();
        void* out = nullptr;
        ASSERT_TRUE(node->QueryInterface(IID_BACKGROUND, &out));
        // The answer must be the address of that very base. With several bases an object's
        // interfaces can lie at different addresses, and a void pointer is not adjusted for the
        // caller.
        EXPECT_EQ(out, static_cast<IBackground*>(node));
        ASSERT_TRUE(node->QueryInterface(IID_COLORED_NODE, &out));
        EXPECT_EQ(out, static_cast<IColoredNode*>(node));
        ASSERT_TRUE(node->QueryInterface(IID_SCENE_NODE, &out));
        EXPECT_EQ(out, static_cast<CSceneNode*>(node));
        EXPECT_EQ(node->GetRefCount(), count + 3);
        // Each successful query added a reference; these three give them back, so the smart
        // pointers still end the nodes correctly.
        for (int i = 0; i < 3; ++i) {
            node->Release();
        }

        // A bad index or colour changes nothing; GetColor(1) hands back the
        // node's own colour without writing the output.
        const GFXColorValue red{1.0f, 0.0f, 0.0f, 1.0f};
        EXPECT_EQ(node->SetColor(1, &red), E_INVALIDARG);
        EXPECT_EQ(node->SetColor(0, nullptr), E_INVALIDARG);
        // A null output is allowed and gives the node's own colour. Its green starts at 1 and red
        // has green 0, so green alone tells whether a later SetColor took hold.
        EXPECT_EQ(node->GetColor(0, nullptr)->g, 1.0f);
        ASSERT_EQ(node->SetColor(0, &red), S_OK);
        GFXColorValue untouched{0.5f, 0.5f, 0.5f, 0.5f};
        const GFXColorValue* answered = node->GetColor(1, &untouched);
        EXPECT_NE(answered, &untouched);
        EXPECT_EQ(answered->g, 0.0f);
        EXPECT_EQ(untouched.g, 0.5f);
        EXPECT_EQ(node->GetColor(0, &untouched), &untouched);
        EXPECT_EQ(untouched.g, 0.0f);
    }
    // The colour is also written into the vertices already built, in the tiled strip into each of
    // them.
    EXPECT_EQ(plain->GetVertices()[2].g, 0.0f);
    for (const TextureTileVertex& vertex : tiled->GetStrip().vertices) {
        EXPECT_EQ(vertex.g, 0.0f);
    }
    // The tiled form takes the value without keeping it, and does not offer fitting.
    tiled->SetBackgroundValue(5);
    EXPECT_EQ(tiled->GetBackgroundValue(), 0);
    EXPECT_EQ(tiled->FitTextureToRect(&rect), E_NOTIMPL);
}

TEST_F(BackgroundNodeTest, TiledColumnsRepeatTheImageAndTheLastIsCut)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CTiledBackgroundNode> node(new CTiledBackgroundNode());
    const GFXRect rect{0, 0, 300, 100};
    ASSERT_EQ(node->Set(&rect, TILE), S_OK);

    // 128 + 128 + 44 across, one row of 100 (the image is taller).
    std::set<float> xs;
    float lastU = 0.0f;
    for (const TextureTileVertex& vertex : node->GetStrip().vertices) {
        xs.insert(vertex.x);
        // An exact comparison works here, because halves like 299.5 have an exact float value.
        if (vertex.x == 299.5f) {
            lastU = vertex.u;
        }
    }
    EXPECT_EQ(xs, (std::set<float>{-0.5f, 127.5f, 255.5f, 299.5f}));
    // The last column is 44 pixels wide and shows 44 of the image's 128 columns, so u ends at
    // 0.34375 and the picture is cut, not squeezed.
    EXPECT_FLOAT_EQ(lastU, 44.0f / 128.0f);
    EXPECT_EQ(node->GetStrip().vertexCount, 17u);   // 6 x 3 - 1
    EXPECT_EQ(node->GetPrimitiveCount(), 14u);      // 6 x 3 - 4
    GFXRect stored;
    node->GetRect(&stored);
    // Unlike the plain node, the tiled one gives back the edge as it was set, 300 and not 299.
    EXPECT_EQ(stored.right, 300);
}

TEST_F(BackgroundNodeTest, ALargerTiledRectangleGetsLargerBuffers)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    SmartPtr<CTiledBackgroundNode> node(new CTiledBackgroundNode());
    const GFXRect small{0, 0, 300, 100};
    ASSERT_EQ(node->Set(&small, TILE), S_OK);
    // Holding references keeps the first buffers alive. Otherwise a new buffer could be placed at
    // the freed address and the comparisons below would take it for the old one.
    SmartPtr<CVertexBufferWrapper> firstVertices(node->GetVertexBuffer());
    SmartPtr<CIndexBufferWrapper> firstIndices(node->GetIndexBuffer());
    ASSERT_TRUE(firstVertices && firstIndices);

    // 1000 / 128 and 700 / 128 round up to 8 and 6, so 48 tiles and 6 x 48 - 1 = 287 vertices.
    const GFXRect large{0, 0, 1000, 700};   // 8 x 6 tiles
    ASSERT_EQ(node->SetRect(&large), S_OK);
    const uint32_t vertexCount = node->GetStrip().vertexCount;
    ASSERT_EQ(vertexCount, 6u * 48u - 1u);
    EXPECT_NE(node->GetVertexBuffer(), firstVertices.Get());
    EXPECT_NE(node->GetIndexBuffer(), firstIndices.Get());
    EXPECT_GE(node->GetVertexBuffer()->GetSize(), vertexCount * TEXTURE_TILE_VERTEX_BYTES);
    // Two bytes an index: 287 vertices are still within 16 bits.
    EXPECT_GE(node->GetIndexBuffer()->GetSize(), vertexCount * 2u);
    EXPECT_EQ(node->GetVertexBuffer()->GetUsedCount(), vertexCount);
    EXPECT_EQ(node->GetIndexBuffer()->GetUsedCount(), vertexCount);

    // A smaller one fits in what there is.
    CVertexBufferWrapper* kept = node->GetVertexBuffer();
    ASSERT_EQ(node->SetRect(&small), S_OK);
    EXPECT_EQ(node->GetVertexBuffer(), kept);
    // The buffer is the same but its used count drops to 17, so what is drawn follows the count
    // and not the buffer's size.
    EXPECT_EQ(kept->GetUsedCount(), 17u);

    // Past 65,535 vertices the indices take 32 bits: 105 x 105 tiles.
    const GFXRect huge{0, 0, 105 * 128, 105 * 128};
    ASSERT_EQ(node->SetRect(&huge), S_OK);
    ASSERT_TRUE(node->GetStrip().Uses32BitIndices());
    EXPECT_TRUE(node->GetIndexBuffer()->Is32Bit());
    EXPECT_EQ(node->GetIndexBuffer()->GetUsedCount(), 6u * 105u * 105u - 1u);
}

TEST_F(BackgroundNodeTest, RenderDrawsOnceLoadedAndPutsTheViewBack)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    // Taken before the first node draws, to compare with the view after both have drawn.
    GFXViewport before;
    ASSERT_TRUE(SUCCEEDED(drawManager.GetViewport(&before)));
    const GFXRect screen{0, 0, 800, 600};

    SmartPtr<CBackgroundNode> plain(new CBackgroundNode());
    ASSERT_EQ(plain->Set(&screen, BACKGROUND, 1), S_OK);
    EXPECT_EQ(RenderOnce(*plain), S_OK);
    // Checked before the next RenderOnce, which resets the records.
    const platform::SNullGfxCallRecord& draw = device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE);
    EXPECT_EQ(draw.count, 1u);
    EXPECT_EQ(draw.args[0], uint32_t(platform::D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(draw.args[2], 2u);   // four vertices: two triangles, nothing read past them

    SmartPtr<CTiledBackgroundNode> tiled(new CTiledBackgroundNode());
    const GFXRect strip{0, 0, 300, 100};
    ASSERT_EQ(tiled->Set(&strip, TILE), S_OK);
    EXPECT_EQ(RenderOnce(*tiled), S_OK);
    const platform::SNullGfxCallRecord& indexed = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE);
    EXPECT_EQ(indexed.count, 1u);
    // Arguments 3 and 5 of an indexed draw are the number of vertices and the number of triangles,
    // the same 17 and 14 as the strip reports for this rectangle.
    EXPECT_EQ(indexed.args[3], 17u);
    EXPECT_EQ(indexed.args[5], 14u);

    // Each set its own viewport and put the one before back.
    GFXViewport after;
    ASSERT_TRUE(SUCCEEDED(drawManager.GetViewport(&after)));
    EXPECT_EQ(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    int32_t width = 0;
    int32_t height = 0;
    drawManager.GetScreenSize(width, height);
    // The nodes drew into 800 x 600 and 300 x 100, so either size left behind would show here.
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);

    // A picture that never comes draws nothing, and succeeds, so the nodes
    // after it still draw.
    SmartPtr<CBackgroundNode> missing(new CBackgroundNode());
    SmartPtr<CTiledBackgroundNode> missingTiles(new CTiledBackgroundNode());
    {
        CTestLog log;
        ASSERT_EQ(missing->Set(&screen, "Gfx\\Scene\\NoSuchPicture.png", 1), S_OK);
        ASSERT_EQ(missingTiles->Set(&screen, "Gfx\\Scene\\NoSuchPicture.png"), S_OK);
    }
    for (CSceneNode* node : {static_cast<CSceneNode*>(missing.Get()), static_cast<CSceneNode*>(missingTiles.Get())}) {
        EXPECT_EQ(RenderOnce(*node), S_OK);
        // Both kinds of draw are checked for both nodes, since the plain one draws without indices
        // and the tiled one with them.
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_PRIMITIVE).count, 0u);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 0u);
    }
}

TEST_F(BackgroundNodeTest, TiledLayoutWaitsForATextureStillLoading)
{
    ASSERT_TRUE(SUCCEEDED(Start()));
    // With the graphics thread the loads and uploads wait for its task pass.
    drawManager.SetGraphicsThreadEnabled(true);
    SmartPtr<CTiledBackgroundNode> node(new CTiledBackgroundNode());
    const GFXRect rect{0, 0, 300, 100};
    // Set succeeds while the picture is still on its way. The tiles depend on the image's size, so
    // the layout waits and the strip stays empty.
    ASSERT_EQ(node->Set(&rect, TILE), S_OK);
    ASSERT_TRUE(node->GetTexture() != nullptr);
    EXPECT_FALSE(node->GetTexture()->IsLoaded());
    EXPECT_TRUE(node->IsLayoutWaiting());
    EXPECT_EQ(node->GetStrip().vertexCount, 0u);   // not one stretched tile
    // Rendering a node that is still waiting succeeds and draws nothing.
    EXPECT_EQ(RenderOnce(*node), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 0u);

    // The first pass loads the texture. Update then finds it loaded and lays out the tiles, 17
    // vertices as in the case without waiting.
    drawManager.RunTaskPass();
    ASSERT_TRUE(node->GetTexture()->IsLoaded());
    ASSERT_EQ(node->Update(0.1f), S_OK);
    EXPECT_FALSE(node->IsLayoutWaiting());
    EXPECT_EQ(node->GetStrip().vertexCount, 17u);
    // The uploads, then the shared layout the first draw asks for.
    drawManager.RunTaskPass();
    // This render asks for the input layout, which the pass after it creates; the draw is checked
    // after the second render.
    EXPECT_EQ(RenderOnce(*node), S_OK);
    drawManager.RunTaskPass();
    EXPECT_EQ(RenderOnce(*node), S_OK);
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).args[5], 14u);
    // Switched off again, so the fixture is taken down in the same mode as in the other tests.
    drawManager.SetGraphicsThreadEnabled(false);
}
