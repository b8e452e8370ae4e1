/*
 * Checks where a HUD quad lands on screen, when it is left out and what it hands to the strip
 * engine, on a null device. A test places a node by writing its world matrix, then calls
 * ComputeQuad with the fixture's scene, which supplies the camera and the level-of-detail table;
 * the result is compared in pixels, so neither a frame nor a real picture is needed. One test runs
 * the whole path instead: factory, scene node, Update, Render, and the vertices left in the strip
 * engine. Reference counts are checked along the way, since quads share ownership of their texture
 * and attached node.
 */
#include "game/hud/HUDGraphic.h"

#include "engine/Camera.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Scene.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/FixedTestCamera.h"
#include "tests/engine/NullDrawManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// A group of figures standing where the test says; none with an empty
// list.
SmartPtr<CSceneNode> MakeFigureGroup(const std::vector<GFXVector3>& figures)
{
    // Each smart pointer counts its own reference. The returned one therefore keeps the group
    // alive when this local one goes, and leaves a count of exactly 1, which the attachment test
    // relies on when it expects 2 after attaching.
    SmartPtr<CMultiCharacterGraphic> group(new CMultiCharacterGraphic());
    for (const GFXVector3& at : figures) {
        SmartPtr<CSceneNode> figure(new CSceneNode());
        const float offset[3] = {at.x, at.y, at.z};
        group->AddMember(figure.Get(), offset, 0.0f, -1);
    }
    return SmartPtr<CSceneNode>(group.Get());
}

SmartPtr<CTextureWrapper> MakeTexture(uint32_t width, uint32_t height)
{
    // Only the description is filled in. The quad takes its size from there, so no pixels have to
    // exist.
    SmartPtr<CTextureWrapper> texture(new CTextureWrapper());
    STextureDescription description;
    description.width = width;
    description.height = height;
    texture->SetDescription(description);
    return texture;
}

// In front of the test camera's eye (which looks down +z from the origin),
// where a quad projects at all; the camera's projection ignores the depth.
constexpr float IN_VIEW = 5.0f;

// Replaces the whole world matrix, so a second call moves the node to the new place and does not
// add to the first. ComputeQuad can follow at once, with no scene update between.
void Place(CSceneNode& node, float x, float y, float z)
{
    float matrix[16];
    SetTranslationMatrix(matrix, x, y, z);
    node.SetWorldMatrix(matrix);
}

// In view, over the origin.
SmartPtr<CHUDGraphic> MakeQuad(CTextureWrapper* texture, int32_t lodIndex = -1)
{
    // The texture may be null, which gives a quad that has nothing to draw.
    SmartPtr<CHUDGraphic> quad(new CHUDGraphic(texture, lodIndex, 0));
    Place(*quad, 0.0f, 0.0f, IN_VIEW);
    return quad;
}
} // namespace

// A scene on the null device whose camera puts a world point at ten times
// its x and y in pixels.
class HUDGraphicTest : public NullDrawManagerTest
{
protected:
    void SetUp() override
    {
        // The null device has to run before the scene is created. The scene only points at the
        // camera, which stays a member of the fixture.
        ASSERT_EQ(Start(), S_OK);
        scene.reset(CreateScene());
        scene->SetCamera(&camera);
    }
    void TearDown() override { scene.reset(); }

    // Declared first: the scene goes before the cameras it may look through.
    CFixedTestCamera camera;
    // Used in place of the fixed camera by the test that needs real depth, a viewport and points
    // behind the eye.
    CCamera perspective;
    std::unique_ptr<CScene> scene;
};

// The texture size is halved in whole pixels first, then scaled, then laid to both sides of the
// projected point plus the offset. Width 41 gives a half of 20, so x runs from 10 - 20 = -10 to 10
// + 20 = 30. At scale 2 the half is 40: -30 to 50. With offset 5 and width 40 at scale 2 it is 10
// + 5 - 40 = -25 to 55. A single pixel halves to 0, so the corners coincide, yet ComputeQuad still
// succeeds.
TEST_F(HUDGraphicTest, TheQuadIsTheTextureSizeTimesTheScaleAroundTheProjectedPoint)
{
    struct SCase
    {
        const char* name;
        uint32_t width;
        uint32_t height;
        float scaleX;
        float scaleY;
        float offsetX;
        float offsetY;
        SHUDQuad quad;
    };
    // Placed over (1, 2): projected to (10, 20).
    const SCase cases[] = {
        {"odd width loses a pixel", 41, 20, 1.0f, 1.0f, 0.0f, 0.0f, {-10.0f, 10.0f, 30.0f, 30.0f}},
        {"scale 2 doubles it about the centre", 41, 20, 2.0f, 2.0f, 0.0f, 0.0f, {-30.0f, 0.0f, 50.0f, 40.0f}},
        {"the offset moves it unscaled", 40, 20, 2.0f, 1.0f, 5.0f, -3.0f, {-25.0f, 7.0f, 55.0f, 27.0f}},
        {"one pixel is no quad", 1, 1, 1.0f, 1.0f, 0.0f, 0.0f, {10.0f, 20.0f, 10.0f, 20.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTextureWrapper> texture = MakeTexture(c.width, c.height);
        SmartPtr<CHUDGraphic> quad = MakeQuad(texture.Get());
        Place(*quad, 1.0f, 2.0f, IN_VIEW);
        quad->SetScale(c.scaleX, c.scaleY);
        quad->SetScreenOffset(c.offsetX, c.offsetY);
        SHUDQuad drawn;
        ASSERT_TRUE(quad->ComputeQuad(scene.get(), &drawn));
        EXPECT_FLOAT_EQ(drawn.x0, c.quad.x0);
        EXPECT_FLOAT_EQ(drawn.y0, c.quad.y0);
        EXPECT_FLOAT_EQ(drawn.x1, c.quad.x1);
        EXPECT_FLOAT_EQ(drawn.y1, c.quad.y1);
    }
}

// The level-of-detail factor alone decides whether the quad is cut; alpha and colour alpha only
// multiply into the result. That is why a product of 0 from either alpha still draws, while a
// factor of 0.00009 does not. The limit itself, 0.0001, still counts as visible.
TEST_F(HUDGraphicTest, TheLevelOfDetailFadesAndCutsTheQuad)
{
    SmartPtr<CTextureWrapper> texture = MakeTexture(32, 32);
    // Two entries make 1 the last valid index, so index 5 lies outside the table and counts as
    // factor 1.
    scene->SetLODCalculatorCount(2);
    struct SCase { const char* name; int32_t index; float factor; float alpha; float colourAlpha; bool drawn; float a; };
    const SCase cases[] = {
        {"-1 is always 1", -1, 0.0f, 1.0f, 1.0f, true, 1.0f},
        {"outside the table is 1", 5, 0.0f, 0.5f, 1.0f, true, 0.5f},
        {"factor, alpha and colour alpha multiply", 1, 0.5f, 0.5f, 0.5f, true, 0.125f},
        {"alpha 0 still draws", 1, 1.0f, 0.0f, 1.0f, true, 0.0f},
        {"colour alpha 0 still draws", 1, 1.0f, 1.0f, 0.0f, true, 0.0f},
        {"at the threshold", 1, 0.0001f, 1.0f, 1.0f, true, 0.0001f},
        {"below it: cut", 1, 0.00009f, 1.0f, 1.0f, false, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for every case, also those that use index -1 or 5: their factor of 0 here would
        // cut the quad if entry 1 were read by mistake.
        scene->SetLODValue(1, c.factor);
        SmartPtr<CHUDGraphic> quad = MakeQuad(texture.Get(), c.index);
        quad->SetAlpha(c.alpha);
        const float colour[4] = {0.25f, 0.5f, 0.75f, c.colourAlpha};
        quad->SetColor(colour);
        SHUDQuad drawn;
        ASSERT_EQ(quad->ComputeQuad(scene.get(), &drawn), c.drawn);
        // After a cut the quad's contents are not looked at; they mean something only when
        // ComputeQuad returned true.
        if (c.drawn) {
            EXPECT_FLOAT_EQ(drawn.color[0], 0.25f);
            EXPECT_FLOAT_EQ(drawn.color[2], 0.75f);
            EXPECT_FLOAT_EQ(drawn.color[3], c.a);
        }
    }
}

// The positions add up before projection: the quad's (0, 1) plus the node's (3, 0) is (3, 1), so
// pixel (30, 10). With a group, the first figure's (1, 2) comes on top: (4, 3), so (40, 30). The
// second figure at (9, 9) must have no effect.
TEST_F(HUDGraphicTest, AnAttachedGroupCarriesTheQuadToItsFirstFigure)
{
    SmartPtr<CTextureWrapper> texture = MakeTexture(20, 20);
    struct SCase { const char* name; bool group; std::vector<GFXVector3> figures; float x; float y; };
    // The quad over (0, 1), the followed node at (3, 0, 0).
    const SCase cases[] = {
        {"a plain node adds only its place", false, {}, 30.0f, 10.0f},
        {"a group without figures adds nothing more", true, {}, 30.0f, 10.0f},
        {"a group adds its first figure", true, {{1.0f, 2.0f, 0.0f}, {9.0f, 9.0f, 0.0f}}, 40.0f, 30.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CSceneNode> followed = c.group ? MakeFigureGroup(c.figures) : SmartPtr<CSceneNode>(new CSceneNode());
        Place(*followed, 3.0f, 0.0f, 0.0f);
        SmartPtr<CHUDGraphic> quad = MakeQuad(texture.Get());
        Place(*quad, 0.0f, 1.0f, IN_VIEW);
        quad->SetAttachedNode(followed.Get());
        // One reference is the local pointer's, the other the quad's. Detaching below must give
        // the quad's back at once, not when the quad dies.
        EXPECT_EQ(followed->GetRefCount(), 2);
        SHUDQuad drawn;
        ASSERT_TRUE(quad->ComputeQuad(scene.get(), &drawn));
        EXPECT_FLOAT_EQ((drawn.x0 + drawn.x1) / 2.0f, c.x);
        EXPECT_FLOAT_EQ((drawn.y0 + drawn.y1) / 2.0f, c.y);
        quad->SetAttachedNode(nullptr);
        EXPECT_EQ(followed->GetRefCount(), 1);
    }
}

// Through a perspective camera with a viewport, as the map views project:
// what lies behind the eye is not mirrored into the view, and a quad wholly
// off the view is left out while one that reaches into it is drawn.
TEST_F(HUDGraphicTest, OnlyAQuadInFrontOfTheEyeAndReachingIntoTheViewIsDrawn)
{
    // The eye at the origin looking down +z, 90 degrees wide and high, over
    // a view of 200 x 200 pixels: a point (x, y, z) in front lands at
    // (100 + 100 x / z, 100 - 100 y / z).
    perspective.SetView({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    // The expected pixels follow from this size. (5, 5, 10) lands at (150, 50), while (5, 5, -10)
    // put through the same formula would give (50, 150), well inside the view, so only a test of
    // the depth's sign can reject it. At x = 10.5 the centre is 205, off the view, but the quad
    // starts at 195 and is drawn.
    perspective.SetViewport(0, 0, 200, 200, 1.0f, 1000.0f);
    perspective.SetPerspective(1.5707964f, 1.0f, 1.0f, 1000.0f);
    scene->SetCamera(&perspective);
    SmartPtr<CTextureWrapper> texture = MakeTexture(20, 20);
    struct SCase { const char* name; GFXVector3 at; bool drawn; float x; float y; };
    const SCase cases[] = {
        {"straight ahead", {0.0f, 0.0f, 10.0f}, true, 100.0f, 100.0f},
        {"ahead, up and right", {5.0f, 5.0f, 10.0f}, true, 150.0f, 50.0f},
        {"behind the eye, where a mirror image would show", {5.0f, 5.0f, -10.0f}, false, 0.0f, 0.0f},
        {"on the eye's plane", {5.0f, 0.0f, 0.0f}, false, 0.0f, 0.0f},
        {"reaching in over the right edge", {10.5f, 0.0f, 10.0f}, true, 205.0f, 100.0f},
        {"wholly right of the view", {30.0f, 0.0f, 10.0f}, false, 0.0f, 0.0f},
        {"wholly above the view", {0.0f, 25.0f, 10.0f}, false, 0.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CHUDGraphic> quad = MakeQuad(texture.Get());
        Place(*quad, c.at.x, c.at.y, c.at.z);
        SHUDQuad drawn;
        ASSERT_EQ(quad->ComputeQuad(scene.get(), &drawn), c.drawn);
        if (c.drawn) {
            EXPECT_NEAR((drawn.x0 + drawn.x1) / 2.0f, c.x, 1e-3f);
            EXPECT_NEAR((drawn.y0 + drawn.y1) / 2.0f, c.y, 1e-3f);
            // The quad keeps the texture's pixel size whatever the depth, and is not clipped: the
            // one over the right edge still spans 195 to 215.
            EXPECT_FLOAT_EQ(drawn.x1 - drawn.x0, 20.0f);
        }
    }
}

TEST_F(HUDGraphicTest, ANullTextureIsIgnoredAndANewOneBringsItsSize)
{
    SmartPtr<CTextureWrapper> first = MakeTexture(64, 32);
    SmartPtr<CTextureWrapper> second = MakeTexture(16, 8);
    SmartPtr<CHUDGraphic> quad = MakeQuad(first.Get());
    EXPECT_EQ(first->GetRefCount(), 2);
    // Null is no way to clear the texture: the quad keeps the old one with its size and reference.
    quad->SetTexture(nullptr);
    EXPECT_EQ(quad->GetTexture(), first.Get());
    EXPECT_EQ(quad->GetTextureWidth(), 64u);
    quad->SetTexture(second.Get());
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(second->GetRefCount(), 2);
    EXPECT_EQ(quad->GetTextureWidth(), 16u);
    EXPECT_EQ(quad->GetTextureHeight(), 8u);

    // Without any texture there is nothing to draw.
    SmartPtr<CHUDGraphic> bare = MakeQuad(nullptr);
    SHUDQuad drawn;
    EXPECT_FALSE(bare->ComputeQuad(scene.get(), &drawn));
    // Having no texture is an ordinary state, so Draw reports success; a null scene, by contrast,
    // is a failure.
    EXPECT_EQ(bare->Draw(scene.get()), S_OK);
}

TEST_F(HUDGraphicTest, TheSceneCollectsTheQuadAndItDrawsOneStrip)
{
    SmartPtr<CTextureWrapper> texture = MakeTexture(20, 20);
    ASSERT_EQ(CreateStripEngine(64), 1);
    CMWinStripEngine* strips = GetMWinStripEngine();
    // The factory's reference belongs to the caller and is released at the end of the test. The
    // quad enters the scene only through AddNode.
    CHUDGraphic* quad = CreateHUDGraphic(scene.get(), texture.Get(), -1, 3, nullptr);
    ASSERT_NE(quad, nullptr);
    Place(*quad, 0.0f, 0.0f, IN_VIEW);
    EXPECT_TRUE(quad->IsDeferredRender());
    IHUDGraphic* hud = nullptr;
    ASSERT_TRUE(quad->QueryInterface(IID_HUD_GRAPHIC, reinterpret_cast<void**>(&hud)));
    EXPECT_EQ(hud->GetSortValue(), 3u);
    // QueryInterface handed out a reference of its own, which has to be given back.
    hud->Release();
    scene->AddNode(quad);

    // Taken as a base, so the checks count only the flushes of the frames rendered here.
    const uint32_t flushes = strips->GetFlushCount();
    scene->Update(0.1f);
    EXPECT_EQ(scene->Render(), S_OK);
    EXPECT_EQ(scene->GetFrameCounts().deferred, 1u);
    EXPECT_EQ(strips->GetFlushCount(), flushes + 1);
    // One strip of four corners: left top, left bottom, right top, right
    // bottom, in white. Over the origin, projected to (0, 0).
    ASSERT_EQ(strips->GetCount(), 4u);
    struct SCorner { float x; float y; float u; float v; };
    // This order makes a triangle strip: the first three corners form one triangle, the last three
    // the other. Half of 20 pixels gives the 10 on each side.
    const SCorner corners[] = {{-10, -10, 0, 0}, {-10, 10, 0, 1}, {10, -10, 1, 0}, {10, 10, 1, 1}};
    for (uint32_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const SMWinStripVertex vertex = strips->GetVertex(i);
        EXPECT_FLOAT_EQ(vertex.x, corners[i].x);
        EXPECT_FLOAT_EQ(vertex.y, corners[i].y);
        EXPECT_FLOAT_EQ(vertex.z, 0.0f);
        EXPECT_FLOAT_EQ(vertex.u, corners[i].u);
        EXPECT_FLOAT_EQ(vertex.v, corners[i].v);
        EXPECT_EQ(vertex.color, 0xFFFFFFFFu);
    }

    // Faded out: collected all the same, but nothing drawn.
    scene->SetLODCalculatorCount(1);
    scene->SetLODValue(0, 0.0f);
    quad->SetLODIndex(0);
    EXPECT_EQ(scene->Render(), S_OK);
    // The count is per frame: it is 1 again, not 2. The unchanged flush count below shows that the
    // cut happens in drawing, not in collecting.
    EXPECT_EQ(scene->GetFrameCounts().deferred, 1u);
    EXPECT_EQ(strips->GetFlushCount(), flushes + 1);
    EXPECT_EQ(quad->Draw(nullptr), E_FAIL);
    quad->Release();
    // The engine is reached through a global getter, so it is released here and not left for the
    // next test.
    ReleaseMWinStripEngine();
}

// Needs no fixture: the missing scene is refused and logged before any device is used.
TEST(HUDGraphicFactory, NoSceneNoQuad)
{
    CTestLog log;
    EXPECT_EQ(CreateHUDGraphic(nullptr, nullptr, -1, 1, nullptr), nullptr);
    EXPECT_EQ(log.Count("CreateHUDGraphic - scene ptr is NULL"), 1u);
}
