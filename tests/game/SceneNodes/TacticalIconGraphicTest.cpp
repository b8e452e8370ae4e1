/*
 * Drives the tactical icon through its own calls and through the game's scene sink, and checks
 * what reaches the quad batches, a recording model and the reference counts. A draw puts a world
 * matrix on the stack and renders the icon, which adds quads to its batches and may pass the draw
 * on to the model hung on it. Most expected values sit in tables, one row for each situation, with
 * a trace naming the row. The fixtures share one scene and the scene-node registry, while the map
 * look and the preference table are process-wide and must be put back after use.
 */
#include "game/SceneNodes/TacticalIconGraphic.h"

#include "engine/Batching/QuadBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/SceneNodeUtil.h"
#include "platform/font/FontRegistry.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr const char* ICON_TEST_PICTURE = "gfx/TacticalIcons/Icon_Farm.png";
constexpr const char* ICON_TEST_EFFECT = "gfx/fx/fxo/tactical_icon_batch.fxo";
constexpr int32_t ICON_TEST_FAST_OPTION = 17;
// An id the model answers and the icon does not: the character face.
constexpr uint32_t ICON_TEST_MODEL_FACE = 15;
// The alpha is neither 0 nor 1, so an expected quad alpha shows whether the icon's own tint was
// multiplied in: 0.9 * 0.8 = 0.72 for an icon at full strength.
const float ICON_TEST_COLOUR[4] = {0.25f, 0.5f, 0.75f, 0.8f};

// A pickable model that counts its updates, keeps the pass and world matrix
// of each draw and the ray it was tested with, and answers one hit where the
// ray starts.
class CRecordingIconModel : public CSceneNode, public CSelectableObjectNode
{
public:
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        // A null out falls through to the base class. The cast to the exact base matters because
        // the result travels as a void pointer, and the two bases of this class lie at different
        // addresses.
        if (out != nullptr && interfaceId == IID_SELECTABLE_OBJECT_NODE) {
            AddRef();
            *out = static_cast<CSelectableObjectNode*>(this);
            return true;
        }
        // Gives the tests an id that can be answered by the model alone, so an icon answering it
        // must have asked its model.
        if (out != nullptr && interfaceId == ICON_TEST_MODEL_FACE) {
            AddRef();
            *out = static_cast<CSceneNode*>(this);
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    HRESULT Update(float /*seconds*/) override
    {
        ++updates;
        return S_OK;
    }
    HRESULT Render(IRenderContext* /*context*/) override
    {
        // The pass is read at the moment of the draw, so it shows what the icon set on the model
        // before rendering it.
        passes.push_back(GetRenderPass());
        // Copies the matrix rather than keeping the pointer, since the top of the stack changes
        // once the draw is over.
        drawnAt.push_back(*GetRenderStateManager()->GetWorld());
        return S_OK;
    }
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) override
    {
        testedFrom.push_back(origin);
        testedAlong.push_back(direction);
        // The hit lies at the ray's origin as this model received it, in the model's own space. A
        // caller that forgets to bring it back into its own space therefore shows a wrong point.
        hits.push_back(SRayHit{origin.x, origin.y, origin.z, 1.0f});
        return true;
    }

    int32_t updates = 0;
    // Grows in step with drawnAt, one entry for each Render, so the same index in both describes
    // the same draw. An empty list means the model was not drawn.
    std::vector<int32_t> passes;
    std::vector<GFXMatrix> drawnAt;
    // Grows in step with testedAlong, one entry for each IntersectRay. An empty list proves that
    // the icon turned the ray away without asking the model.
    std::vector<GFXVector3> testedFrom;
    std::vector<GFXVector3> testedAlong;
};

// The query below takes no arguments, so the flag it answers with has to live outside any test
// object. CScopedIconMapLook sets it and clears it again.
bool g_IconTestClothMapShown = false;

bool IsIconTestClothMapShown()
{
    return g_IconTestClothMapShown;
}

// The world map's cloth map shown or not, and the "FastMapTransition"
// option on, off or unregistered, for one test.
class CScopedIconMapLook
{
public:
    CScopedIconMapLook(bool clothMap, std::optional<bool> fastTransition)
    {
        g_IconTestClothMapShown = clothMap;
        SetClothMapShownQuery(IsIconTestClothMapShown);
        auto options = std::make_unique<CPrefsOptionTable>(20);
        // With nullopt the name stays unregistered, which is a different case from an option
        // registered as 0: the icon then has to cope with a lookup that finds nothing.
        if (fastTransition.has_value()) {
            options->RegisterBoolOption("Display", "FastMapTransition", ICON_TEST_FAST_OPTION,
                                        *fastTransition ? 1 : 0);
        }
        // Registration has to come first, because the move hands the table over and leaves the
        // local pointer null.
        SetPrefsOptionTable(std::move(options));
    }
    // Runs at the end of each table row, and also when a failed ASSERT leaves the test early, so
    // one row's map look cannot leak into the next row or test.
    ~CScopedIconMapLook()
    {
        SetPrefsOptionTable(nullptr);
        SetClothMapShownQuery(nullptr);
        g_IconTestClothMapShown = false;
    }
};

CQuadBatch* AsIconQuads(ISceneNodeBatch* batch)
{
    // Gives null for a null batch as well as for a batch of another kind, so callers can pass on
    // what the icon returned without a check.
    return dynamic_cast<CQuadBatch*>(batch);
}

uint32_t IconQuadCount(ISceneNodeBatch* batch)
{
    const CQuadBatch* quads = AsIconQuads(batch);
    // A batch that is absent and a batch that is empty both count 0. Tests that care about the
    // difference check the batch pointer itself.
    return quads != nullptr ? quads->GetInstanceCount() : 0u;
}

float IconRowLength(const float* m, int row)
{
    // The length of a matrix row is the scale along that axis, whatever the rotation: a row (100,
    // 0, 0) and the same row turned to (0, 0, 100) both give 100. The fourth element of the row is
    // left out.
    return std::sqrt(m[4 * row] * m[4 * row] + m[4 * row + 1] * m[4 * row + 1] + m[4 * row + 2] * m[4 * row + 2]);
}

// Icons in a scene over the null draw manager, with the scene-node registry
// running; the scene has one level of detail, read at 1 until a test sets it.
class TacticalIconTest : public SceneNodeGraphicsTest
{
protected:
    TacticalIconTest() : scene(CreateScene())
    {
        InitializeSceneNodeRegistry();
        // Gives index 0 a slot, which the tests then set with SetLODValue(0, ...). Icons made with
        // index -1 do not depend on it.
        scene->SetLODCalculatorCount(1);
    }
    ~TacticalIconTest() override
    {
        // The order matters: the scene's batches go while the registry still runs, then the
        // registry shuts down, and the scene itself goes last. Device capabilities shared between
        // batches are forgotten so that the next test does not inherit them.
        scene->RemoveAllModelBatches();
        ShutdownSceneNodeRegistry();
        scene.reset();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
    }

    SmartPtr<CTacticalIconGraphic> MakeIcon(int32_t lodIndex, const char* picture = ICON_TEST_PICTURE)
    {
        SmartPtr<CTacticalIconGraphic> icon;
        // Attach takes over the reference the factory returns without adding one; assigning it in
        // a way that adds a reference would keep the icon alive after the test. The icon is made
        // 100 x 100, without a label, and a refused creation shows up as an empty pointer.
        icon.Attach(CreateTacticalIconGraphic(scene.get(), picture, ICON_TEST_EFFECT, 100.0f, 100.0f, lodIndex,
                                              nullptr, 0, 0, 0, ICON_TEST_COLOUR, 1.0f));
        return icon;
    }

    // One draw of the icon in pass as a draw node draws an item: its world
    // matrix on the stack, then Render; the quad batches emptied first.
    void Draw(CTacticalIconGraphic& icon, int32_t pass, const GFXMatrix& world = GFXMatrix())
    {
        // Instances pile up in a batch from draw to draw, so emptying first makes the counts read
        // afterwards belong to this draw alone. Layers 0 and 8 are the two the tests fill; a batch
        // that does not exist is skipped.
        for (ISceneNodeBatch* batch : {icon.GetIconBatch(), icon.GetLayerBatch(0), icon.GetLayerBatch(8)}) {
            if (batch != nullptr) {
                batch->ClearInstances();
            }
        }
        CRenderStateManager* states = GetRenderStateManager();
        states->PushWorldMatrix(&world, false);
        icon.SetRenderPass(pass);
        // EXPECT and not ASSERT: a failed render must still reach the pop below, or the pushed
        // matrix would stay on the stack for later draws.
        EXPECT_EQ(icon.Render(scene.get()), S_OK);
        states->PopWorldMatrix(false);
    }

    std::unique_ptr<CScene> scene;
};
} // namespace

TEST_F(TacticalIconTest, TheLevelOfDetailFadesFromTheModelToTheIcon)
{
    struct SCase
    {
        const char* name;
        int32_t lodIndex;
        float lodValue;
        float transparency;
        bool clothMap;
        std::optional<bool> fastTransition;
        int32_t pass;
        float quadAlpha;   // below 0: no quad
        bool modelDrawn;
        bool pickable;
    };
    const float a = ICON_TEST_COLOUR[3];
    // The alphas follow 0.9 * a * (1 - LOD) * (1 - transparency): at LOD 0.5 that is 0.45 * 0.8 =
    // 0.36, and the same for LOD 0 with a fade of 0.5. In the two fast-switch rows the cloth map
    // decides what is drawn in place of the LOD, yet picking still follows the LOD value: at 1 the
    // hidden model can be picked, at 0 the visible one cannot.
    const SCase cases[] = {
        {"LOD -1 reads 1: the model alone", -1, 0.0f, 0.0f, false, false, 0, -1.0f, true, true},
        {"close: the model alone", 0, 1.0f, 0.0f, false, std::nullopt, 0, -1.0f, true, true},
        {"half way: both, not pickable", 0, 0.5f, 0.0f, false, false, 0, 0.45f * a, true, false},
        {"far: the icon covers the model", 0, 0.0f, 0.0f, false, false, 1, 0.9f * a, false, false},
        {"far, half faded away", 0, 0.0f, 0.5f, false, false, 3, 0.45f * a, true, false},
        {"fast switch on the cloth map", 0, 1.0f, 0.0f, true, true, 0, 0.9f * a, false, true},
        {"fast switch off the cloth map", 0, 0.0f, 0.0f, false, true, 0, -1.0f, true, false},
        {"another pass draws nothing", 0, 0.5f, 0.0f, false, false, 2, -1.0f, false, false},
        {"the label's pass, no label", 0, 0.5f, 0.0f, false, false, 4, -1.0f, false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedIconMapLook look(c.clothMap, c.fastTransition);
        // Set to 0 even for the row with index -1, which proves that such an icon reads 1 without
        // looking at the scene's value.
        scene->SetLODValue(0, c.lodValue);
        SmartPtr<CTacticalIconGraphic> icon = MakeIcon(c.lodIndex);
        ASSERT_TRUE(icon);
        SmartPtr<CRecordingIconModel> model(new CRecordingIconModel());
        icon->SetModelNode(model.Get());
        if (c.transparency > 0.0f) {
            // The icon reads the fade as its update last saw it.
            icon->SetFOWTransparency(c.transparency);
            icon->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
            icon->Update(0.0f);
        }
        GFXMatrix world;
        SetTranslationMatrix(world.m, 300.0f, 20.0f, 400.0f);
        Draw(*icon, c.pass, world);

        CQuadBatch* quads = AsIconQuads(icon->GetIconBatch());
        // The batch exists even in rows that expect no quad; what changes is whether an instance
        // is added to it.
        ASSERT_NE(quads, nullptr);
        if (c.quadAlpha < 0.0f) {
            EXPECT_EQ(quads->GetInstanceCount(), 0u);
        } else {
            ASSERT_EQ(quads->GetInstanceCount(), 1u);
            const SQuadInstance& quad = *quads->GetInstance(0);
            EXPECT_FLOAT_EQ(quad.colour[0], ICON_TEST_COLOUR[0]);
            EXPECT_FLOAT_EQ(quad.colour[3], c.quadAlpha);
            // A 100 x 100 quad lying flat where the icon stands.
            EXPECT_FLOAT_EQ(quad.matrix[12], 300.0f);
            EXPECT_FLOAT_EQ(quad.matrix[14], 400.0f);
            EXPECT_FLOAT_EQ(IconRowLength(quad.matrix, 0), 100.0f);
            // Element 6 is the z part of the quad's second axis. A value of 100 there means the
            // quad's height runs along the ground rather than upwards; the tolerance allows for
            // rounding in the rotation.
            EXPECT_NEAR(quad.matrix[6], 100.0f, 1e-3f);
        }
        // The fully opaque far icon spares the model's draw, but once the icon itself is half
        // faded the model has to be drawn again beneath it.
        EXPECT_EQ(model->passes.size(), c.modelDrawn ? 1u : 0u);
        if (c.modelDrawn && !model->passes.empty()) {
            EXPECT_EQ(model->passes[0], c.pass);
            EXPECT_FLOAT_EQ(model->drawnAt[0].m[12], 300.0f);
        }
        std::vector<SRayHit> hits;
        EXPECT_EQ(icon->IntersectRay({0.0f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hits), c.pickable);
        // An icon that cannot be picked must not merely report false: the model must not have been
        // asked at all.
        EXPECT_EQ(model->testedFrom.size(), c.pickable ? 1u : 0u);
    }
}

TEST_F(TacticalIconTest, TheSizeAnimatesOverAFixedTimeFromWhereItStands)
{
    struct SStep
    {
        float seconds;
        float width;
        float height;
    };
    struct SCase
    {
        const char* name;
        float width;   // the size before the animation starts
        float startWidth, startHeight, endWidth, endHeight;
        int32_t grow;
        std::vector<SStep> steps;
    };
    // A full span takes 0.8 seconds, and progress is read from the width. At width 150 between 100
    // and 200 the animation is half done, so going back needs 0.4 seconds: after 0.2 the size is
    // 125 x 75, after another 0.2 it is 100 x 50. With equal start and end widths there is no span
    // to divide by, and the target size must be there at the first update, even one of 0 seconds.
    const SCase cases[] = {
        {"grows", 100.0f, 100.0f, 50.0f, 200.0f, 150.0f, 1,
         {{0.4f, 150.0f, 100.0f}, {0.4f, 200.0f, 150.0f}, {0.5f, 200.0f, 150.0f}}},
        {"shrinks back", 200.0f, 100.0f, 50.0f, 200.0f, 150.0f, 0, {{0.8f, 100.0f, 50.0f}}},
        {"reversed half way: resumes there", 150.0f, 100.0f, 50.0f, 200.0f, 150.0f, 0,
         {{0.2f, 125.0f, 75.0f}, {0.2f, 100.0f, 50.0f}}},
        {"no span: the end size at once", 100.0f, 100.0f, 50.0f, 100.0f, 300.0f, 1,
         {{0.0f, 100.0f, 300.0f}, {0.4f, 100.0f, 300.0f}}},
        {"no span backwards: the start size", 100.0f, 100.0f, 50.0f, 100.0f, 300.0f, 0, {{0.0f, 100.0f, 50.0f}}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTacticalIconGraphic> icon = MakeIcon(-1);
        ASSERT_TRUE(icon);
        // The height is set to the width too, which is not the start height of the animation.
        // Growing from 100 x 100 still has to give height 50 + 0.5 * 100 = 100 after 0.4 seconds,
        // so the height comes from the progress and not from the height before.
        icon->SetIconSize(c.width, c.width);
        icon->AnimateIconSize(c.startWidth, c.startHeight, c.endWidth, c.endHeight, c.grow);
        for (const SStep& step : c.steps) {
            SCOPED_TRACE(step.seconds);
            icon->Update(step.seconds);
            EXPECT_FLOAT_EQ(icon->GetIconWidth(), step.width);
            EXPECT_FLOAT_EQ(icon->GetIconHeight(), step.height);
            // A division by a zero span would show here as a matrix that is not a number, so this
            // guards the rows with equal widths.
            EXPECT_FALSE(std::isnan(icon->GetIconMatrix().m[0]));
            EXPECT_FLOAT_EQ(IconRowLength(icon->GetIconMatrix().m, 0), step.width);
        }
    }
    // The end is the end size exactly, not a sum of steps near it.
    SmartPtr<CTacticalIconGraphic> icon = MakeIcon(-1);
    icon->AnimateIconSize(100.0f, 100.0f, 200.0f, 200.0f, 1);
    // Seven steps of 0.13 make 0.91 seconds. The sixth ends at 0.78, short of 0.8, and the seventh
    // overshoots, so the exact comparison below proves that the size is clamped to the end value.
    for (int step = 0; step < 7; ++step) {
        icon->Update(0.13f);
    }
    EXPECT_EQ(icon->GetIconWidth(), 200.0f);
    // A size set stops the animation.
    icon->AnimateIconSize(100.0f, 100.0f, 200.0f, 200.0f, 0);
    icon->SetIconSize(60.0f, 70.0f);
    icon->Update(0.4f);
    EXPECT_FLOAT_EQ(icon->GetIconWidth(), 60.0f);
}

TEST_F(TacticalIconTest, LayersStandAroundTheIconAndGoOneByOne)
{
    // At 0 the icon is at full strength, so its layers are drawn as well.
    scene->SetLODValue(0, 0.0f);
    SmartPtr<CTacticalIconGraphic> icon = MakeIcon(0);
    ASSERT_TRUE(icon);
    icon->SetLayerImage(0, "gfx/TacticalIcons/Layer_A.png", 20.0f, 20.0f);
    icon->SetLayerImage(8, "gfx/TacticalIcons/Layer_B.png", 30.0f, 10.0f);
    ASSERT_NE(icon->GetLayerBatch(0), nullptr);
    ASSERT_NE(icon->GetLayerBatch(8), nullptr);
    // Outside the nine: nothing, whatever the picture.
    icon->SetLayerImage(9, "gfx/TacticalIcons/Layer_C.png", 20.0f, 20.0f);
    icon->SetLayerImage(-1, "gfx/TacticalIcons/Layer_C.png", 20.0f, 20.0f);
    for (int32_t layer = 1; layer < 8; ++layer) {
        EXPECT_EQ(icon->GetLayerBatch(layer), nullptr) << layer;
    }
    EXPECT_EQ(icon->GetLayerBatch(9), nullptr);

    GFXMatrix world;
    SetTranslationMatrix(world.m, 1000.0f, 0.0f, 2000.0f);
    Draw(*icon, 0, world);
    ASSERT_EQ(IconQuadCount(icon->GetLayerBatch(8)), 1u);
    const SQuadInstance& last = *AsIconQuads(icon->GetLayerBatch(8))->GetInstance(0);
    // Layer 8 stands half the icon's 100 to the side of its centre on both axes: 1000 + 50 and
    // 2000 - 50. Layer 0 is the opposite corner, 1000 - 50 and 2000 + 50. The offsets come from
    // the icon's size, while the quad's own width is the 30 given for the layer.
    EXPECT_FLOAT_EQ(last.matrix[12], 1050.0f);
    EXPECT_FLOAT_EQ(last.matrix[14], 1950.0f);
    EXPECT_FLOAT_EQ(IconRowLength(last.matrix, 0), 30.0f);
    const SQuadInstance& first = *AsIconQuads(icon->GetLayerBatch(0))->GetInstance(0);
    EXPECT_FLOAT_EQ(first.matrix[12], 950.0f);
    EXPECT_FLOAT_EQ(first.matrix[14], 2050.0f);

    // A null picture takes that layer away and leaves the other.
    icon->SetLayerImage(8, nullptr, 30.0f, 10.0f);
    EXPECT_EQ(icon->GetLayerBatch(8), nullptr);
    EXPECT_NE(icon->GetLayerBatch(0), nullptr);
    Draw(*icon, 0, world);
    EXPECT_EQ(IconQuadCount(icon->GetLayerBatch(0)), 1u);
}

TEST_F(TacticalIconTest, AnEmptyLabelTakesTheLabelAway)
{
    const std::string font = platform::FindFontFileByName("DejaVuSans.ttf", platform::GetSystemFontFolders());
    // A machine without this font fails the test rather than skipping it, since no label could be
    // built to take away.
    ASSERT_FALSE(font.empty()) << "the labels' stand-in face is needed";
    SmartPtr<CTacticalIconGraphic> icon;
    icon.Attach(CreateTacticalIconGraphic(scene.get(), ICON_TEST_PICTURE, ICON_TEST_EFFECT, 100.0f, 100.0f, 0,
                                          "Stonegate", 72, 1, 0, nullptr, 0.91f));
    ASSERT_TRUE(icon);
    CSceneNode* label = icon->GetTextGraphic();
    ASSERT_NE(label, nullptr);
    // GetTextGraphic returns a counted reference, so it is given back at once. Otherwise the label
    // would outlive its removal below.
    label->Release();
    EXPECT_EQ(icon->GetTextSize(), 72);
    icon->SetTextColor(0.2f, 0.4f, 0.6f, 1.0f);
    EXPECT_FLOAT_EQ(icon->GetTextColor().g, 0.4f);

    // The empty string removes the label; the null that follows finds it already gone and must
    // succeed just the same. Without a label the size reads 0, and a colour set on the icon is not
    // kept: it reads back as all zeros.
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(empty != nullptr ? "empty" : "null");
        EXPECT_EQ(icon->SetLabelText(scene.get(), 72, empty, 1, 0), S_OK);
        EXPECT_EQ(icon->GetTextGraphic(), nullptr);
        EXPECT_EQ(icon->GetTextSize(), 0);
        icon->SetTextColor(0.2f, 0.4f, 0.6f, 1.0f);
        const GFXColorValue colour = icon->GetTextColor();
        EXPECT_EQ(colour.r, 0.0f);
        EXPECT_EQ(colour.g, 0.0f);
        EXPECT_EQ(colour.b, 0.0f);
        EXPECT_EQ(colour.a, 0.0f);
    }
}

TEST_F(TacticalIconTest, InterfacesOfItsOwnAndOfTheModel)
{
    SmartPtr<CTacticalIconGraphic> icon = MakeIcon(-1);
    ASSERT_TRUE(icon);
    SmartPtr<CRecordingIconModel> model(new CRecordingIconModel());
    struct SCase
    {
        uint32_t id;
        bool withModel;
        void* expected;
    };
    void* const iconNode = static_cast<CSceneNode*>(icon.Get());
    void* const modelNode = static_cast<CSceneNode*>(model.Get());
    // Both nodes can answer IID_SELECTABLE_OBJECT_NODE, and the icon's own answer has to win even
    // with a model hung on it. An id unknown to the icon goes on to the model, and fails when
    // there is none. Each expected pointer is cast to its exact base, as the comparison is between
    // raw addresses.
    const SCase cases[] = {
        {IID_SELECTABLE_OBJECT_NODE, true, static_cast<CSelectableObjectNode*>(icon.Get())},
        {IID_TACTICAL_ICON_GRAPHIC, true, static_cast<ITacticalIconGraphic*>(icon.Get())},
        {IID_FOW_TRANSPARENCY_FADE_NODE, true, static_cast<IFOWTransparencyFadeNode*>(icon.Get())},
        {IID_SCENE_NODE, true, iconNode},
        {ICON_TEST_MODEL_FACE, true, modelNode},
        {ICON_TEST_MODEL_FACE, false, nullptr},
        {IID_SELECTABLE_OBJECT_NODE, false, static_cast<CSelectableObjectNode*>(icon.Get())},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << (c.withModel ? " with a model" : " alone"));
        if (c.withModel) {
            icon->SetModelNode(model.Get());
        } else {
            // The last row removes a model that the row before has already taken off, so this also
            // covers removing a node that is not there.
            icon->RemoveChild(model.Get());
        }
        // The counts are read after the model is hung or removed, so the difference checked below
        // is due to the query alone.
        const int32_t iconCount = icon->GetRefCount();
        const int32_t modelCount = model->GetRefCount();
        void* out = nullptr;
        EXPECT_EQ(icon->QueryInterface(c.id, &out), c.expected != nullptr);
        EXPECT_EQ(out, c.expected);
        // The reference added is the answering node's.
        if (out != nullptr && out == modelNode) {
            EXPECT_EQ(model->GetRefCount(), modelCount + 1);
            model->Release();
        } else if (out != nullptr) {
            EXPECT_EQ(icon->GetRefCount(), iconCount + 1);
            icon->Release();
        }
    }
}

TEST_F(TacticalIconTest, TheFactoryRefusesWhatItCannotMake)
{
    CTestLog log;
    struct SCase
    {
        const char* name;
        bool scene;
        const char* picture;
        const char* effect;
    };
    const SCase cases[] = {
        {"no scene", false, ICON_TEST_PICTURE, ICON_TEST_EFFECT},
        {"no picture", true, nullptr, ICON_TEST_EFFECT},
        {"empty picture", true, "", ICON_TEST_EFFECT},
        {"no effect", true, ICON_TEST_PICTURE, nullptr},
    };
    // Compared after the loop to show that refused creations leave no half-made node behind in the
    // registry.
    const size_t registered = GetRegisteredSceneNodeCount();
    SmartPtr<CRecordingIconModel> model(new CRecordingIconModel());
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = log.Count("WARNING: CreateTacticalIconGraphic - invalid parameters");
        EXPECT_EQ(CreateTacticalIconGraphic(c.scene ? scene.get() : nullptr, c.picture, c.effect, 100.0f, 100.0f,
                                            0, nullptr, 0, 0, 0, nullptr, 1.0f),
                  nullptr);
        EXPECT_EQ(CreateTacticalIconGraphicForObject(c.scene ? scene.get() : nullptr, c.picture, c.effect, 100.0f,
                                                     100.0f, 0, nullptr, 0, 0, 0, nullptr, 1.0f, model.Get()),
                  nullptr);
        // Two calls, two warnings: the variant that takes an object has to report bad parameters
        // once, not once for itself and once more for a creation inside it.
        EXPECT_EQ(log.Count("WARNING: CreateTacticalIconGraphic - invalid parameters"), before + 2);
    }
    EXPECT_EQ(GetRegisteredSceneNodeCount(), registered);
    // The model refused with its icon is left as it was.
    EXPECT_EQ(model->GetRefCount(), 1);
    EXPECT_EQ(model->GetParent(), nullptr);

    // An icon that cannot find its batch fails to initialise.
    SmartPtr<CTacticalIconGraphic> bare(new CTacticalIconGraphic());
    // Without a picture there is no batch to find. Once the picture is set the batch exists, so
    // the second failure is down to the null scene.
    EXPECT_EQ(bare->Initialize(scene.get()), E_FAIL);
    bare->SetImageFile(ICON_TEST_PICTURE);
    EXPECT_NE(bare->GetIconBatch(), nullptr);
    EXPECT_EQ(bare->Initialize(nullptr), E_FAIL);
}

TEST_F(TacticalIconTest, TheIconTakesTheModelsPlaceAndLetsAReplacedModelGo)
{
    SmartPtr<CSceneNode> sector(new CSceneNode());
    SmartPtr<CRecordingIconModel> first(new CRecordingIconModel());
    SmartPtr<CRecordingIconModel> second(new CRecordingIconModel());
    sector->AddChild(first.Get());
    SmartPtr<CTacticalIconGraphic> icon;
    icon.Attach(CreateTacticalIconGraphicForObject(scene.get(), ICON_TEST_PICTURE, ICON_TEST_EFFECT, 100.0f,
                                                   100.0f, -1, nullptr, 0, 0, 0, nullptr, 1.0f, first.Get()));
    ASSERT_TRUE(icon);
    // The icon stands where the model stood; the model hangs on the icon by
    // its link alone, drawn and updated only through it.
    ASSERT_EQ(sector->GetChildCount(), 1);
    EXPECT_EQ(sector->GetChild(0), icon.Get());
    EXPECT_EQ(first->GetParent(), icon.Get());
    EXPECT_EQ(icon->GetChildCount(), 0);
    // One reference is the test's and one the icon's. The sector's has gone, since the icon took
    // the model's place among its children.
    EXPECT_EQ(first->GetRefCount(), 2);
    EXPECT_EQ(icon->Update(0.1f), S_OK);
    EXPECT_EQ(first->updates, 1);

    icon->SetModelNode(second.Get());
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(first->GetParent(), nullptr);
    EXPECT_EQ(second->GetParent(), icon.Get());
    Draw(*icon, 0);
    EXPECT_TRUE(first->passes.empty());
    EXPECT_EQ(second->passes.size(), 1u);
    CSceneNode* held = icon->GetModelNode();
    EXPECT_EQ(held, second.Get());
    // GetModelNode adds a reference, which must be returned before the counts below are compared
    // with 1.
    held->Release();

    // Taking the model off the icon, or the icon's letting go of its
    // resources, lets it go too.
    icon->RemoveChild(second.Get());
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(second->GetParent(), nullptr);
    icon->SetModelNode(second.Get());
    icon->ReleaseResources();
    EXPECT_EQ(second->GetRefCount(), 1);
    EXPECT_EQ(second->GetParent(), nullptr);
    // And so do a new initialisation and the icon's end.
    icon->SetModelNode(first.Get());
    EXPECT_EQ(icon->Initialize(scene.get()), S_OK);
    EXPECT_EQ(first->GetRefCount(), 1);
    icon->SetModelNode(first.Get());
    // The sector holds a reference to the icon too. Without this removal, clearing the test's
    // pointer would not end the icon, and the model would stay held.
    sector->RemoveChild(icon.Get());
    icon = SmartPtr<CTacticalIconGraphic>();
    EXPECT_EQ(first->GetRefCount(), 1);
    EXPECT_EQ(first->GetParent(), nullptr);
}

TEST_F(TacticalIconTest, TheRayReachesTheModelInItsOwnPlace)
{
    SmartPtr<CTacticalIconGraphic> icon = MakeIcon(-1);
    ASSERT_TRUE(icon);
    SmartPtr<CRecordingIconModel> model(new CRecordingIconModel());
    icon->SetModelNode(model.Get());
    // The model stands 30 below the icon it hangs on.
    GFXMatrix below;
    SetTranslationMatrix(below.m, 0.0f, -30.0f, 0.0f);
    model->SetLocalMatrix(&below);
    std::vector<SRayHit> hits;
    ASSERT_TRUE(icon->IntersectRay({5.0f, 50.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hits));
    ASSERT_EQ(model->testedFrom.size(), 1u);
    // The model's origin lies at -30 in the icon's space, so a ray from 50 starts 50 + 30 = 80
    // above it. The direction is untouched by a pure translation. On the way back the 30 comes off
    // again, giving 50, which is the ray's start and hence a distance of 0.
    EXPECT_FLOAT_EQ(model->testedFrom[0].y, 80.0f);
    EXPECT_FLOAT_EQ(model->testedAlong[0].y, -1.0f);
    // The hit comes back in the icon's space, measured from the ray's start.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].x, 5.0f);
    EXPECT_FLOAT_EQ(hits[0].y, 50.0f);
    EXPECT_FLOAT_EQ(hits[0].distance, 0.0f);

    // Apart, the icon keeps the place and the model the turn.
    icon->SetSeparateModelTransform(1);
    float placed[16];
    // A quarter turn placed at (100, 30, 200). With separate transforms the icon takes the
    // position and stays unturned, with 1 in its first element, while the model takes the turn,
    // cos 90 = 0, and no offset of its own. Its world position still shows the 200, which reaches
    // it through the icon.
    BuildMapObjectMatrix(placed, 0.0f, 0.0f, 1.5707964f, 100.0f, 30.0f, 200.0f);
    icon->SetWorldMatrix(placed);
    GFXMatrix local;
    icon->GetLocalMatrix(&local);
    EXPECT_FLOAT_EQ(local.m[0], 1.0f);
    EXPECT_FLOAT_EQ(local.m[12], 100.0f);
    model->GetLocalMatrix(&local);
    EXPECT_NEAR(local.m[0], 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(local.m[12], 0.0f);
    GFXMatrix world;
    model->GetWorldMatrix(&world);
    EXPECT_FLOAT_EQ(world.m[14], 200.0f);
}

// ---- The game's scene sink makes the icons the game model asks for. ----

class TacticalIconSinkTest : public TacticalIconTest
{
protected:
    // The sink is a member of the derived fixture, so it is built after the scene and destroyed
    // before the base destructor lets the scene go.
    TacticalIconSinkTest() : sink(scene.get()) {}

    CSceneNode* MakeSinkIcon(const char* name, const char* picture, float scale)
    {
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_TACTICAL_ICON;
        request.name = name;
        request.resource = picture;
        request.effect = ICON_TEST_EFFECT;
        request.scale = scale;
        // The node comes back as a raw pointer, null when the request makes none. The tests return
        // a node they got here through the sink's ReleaseNode.
        return sink.CreateNode(request);
    }

    CGameSceneSink sink;
};

TEST_F(TacticalIconSinkTest, TheSinkMakesIconsOfTheRequestsSize)
{
    CTestLog log;
    struct SCase
    {
        const char* name;
        const char* picture;
        float scale;
        float size;   // 0: no node
    };
    // In these rows the scale is the icon's size in world units, 120 giving 120 x 120, except that
    // a scale of 1 stands for the usual 100. An empty or null picture gives no node.
    const SCase cases[] = {
        {"QuestLocationIconNode12", ICON_TEST_PICTURE, 120.0f, 120.0f},
        {"WallIconNode_Stonegate_0", ICON_TEST_PICTURE, 50.0f, 50.0f},
        {"UnitIconNode_Scout_4", ICON_TEST_PICTURE, 1.0f, 100.0f},
        {"ImprovementIconNode7_cityhub", "", 100.0f, 0.0f},
        {"ImprovementIconNode8", nullptr, 100.0f, 0.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CSceneNode* node = MakeSinkIcon(c.name, c.picture, c.scale);
        auto* icon = dynamic_cast<CTacticalIconGraphic*>(node);
        EXPECT_EQ(icon != nullptr, c.size > 0.0f);
        // The rows without a picture end here, after the check that null was expected; there is no
        // node to measure or release.
        if (icon == nullptr) {
            continue;
        }
        EXPECT_STREQ(icon->GetName(), c.name);
        EXPECT_FLOAT_EQ(icon->GetIconWidth(), c.size);
        EXPECT_FLOAT_EQ(icon->GetIconHeight(), c.size);
        EXPECT_EQ(icon->GetLODIndex(), 0);
        EXPECT_EQ(icon->GetTextGraphic(), nullptr);
        // A size asked later (an improvement's design depth) replaces it.
        sink.SetNodeSize(node, 80.0f, 60.0f);
        EXPECT_FLOAT_EQ(icon->GetIconWidth(), 80.0f);
        EXPECT_FLOAT_EQ(icon->GetIconHeight(), 60.0f);
        sink.ReleaseNode(node);
    }
    // An object without a picture simply has no icon.
    EXPECT_EQ(log.Count("WARNING: CreateTacticalIconGraphic"), 0u);
    EXPECT_EQ(log.Count("WARNING: CGameSceneSink"), 0u);
}

TEST_F(TacticalIconSinkTest, AModelHungOnAnIconBecomesTheModelItStandsInFor)
{
    scene->SetLODValue(0, 0.0f);
    CSceneNode* node = MakeSinkIcon("ImprovementIconNode7", ICON_TEST_PICTURE, 100.0f);
    auto* icon = dynamic_cast<CTacticalIconGraphic*>(node);
    ASSERT_NE(icon, nullptr);
    SmartPtr<CRecordingIconModel> design(new CRecordingIconModel());
    // The id and kind are set before the design is attached, so the icon can take them over when
    // it receives its model.
    design->SetObjectID(7);
    design->SetObjectKind(3);
    SmartPtr<CSceneNode> banner(new CSceneNode());
    sink.AttachNode(nullptr, node);
    sink.AttachNode(node, design.Get());
    // The design answers as a selectable object and goes into the icon's model slot; the banner is
    // a bare scene node and joins the children. That is why the child count below is 1 after two
    // attachments.
    sink.AttachNode(node, banner.Get());
    CSceneNode* held = icon->GetModelNode();
    EXPECT_EQ(held, design.Get());
    if (held != nullptr) {
        held->Release();
    }
    // The banner is a plain child; the icon picks for the design's object.
    ASSERT_EQ(node->GetChildCount(), 1);
    EXPECT_EQ(node->GetChild(0), banner.Get());
    EXPECT_EQ(icon->GetObjectID(), 7);
    EXPECT_EQ(icon->GetObjectKind(), 3);

    // The tint is the icon's; a new picture moves it to that picture's batch.
    const float red[4] = {1.0f, 0.0f, 0.0f, 0.5f};
    sink.SetNodeColours(node, red, 1);
    sink.SetNodeTexture(node, "gfx/TacticalIcons/Icon_Mine.png");
    ISceneNodeBatch* batch = icon->GetIconBatch();
    ASSERT_NE(batch, nullptr);
    SmartPtr<ISceneNodeBatch> mine;
    // The lookup returns a counted reference, which Attach takes over. Finding the batch by key
    // proves that the icon joined the shared batch of the new picture instead of renaming its old
    // one.
    mine.Attach(FindSceneNodeBatch(FormatQuadBatchKey(scene.get(), 0, 17, "gfx/TacticalIcons/Icon_Mine.png",
                                                      ICON_TEST_EFFECT)
                                       .c_str()));
    EXPECT_EQ(batch, mine.Get());
    Draw(*icon, 0);
    ASSERT_EQ(IconQuadCount(batch), 1u);
    EXPECT_FLOAT_EQ(AsIconQuads(batch)->GetInstance(0)->colour[0], 1.0f);
    // The tint set before the picture changed has to survive the move: alpha 0.5 * 0.9 = 0.45 at
    // LOD 0.
    EXPECT_FLOAT_EQ(AsIconQuads(batch)->GetInstance(0)->colour[3], 0.45f);
    // Without a picture the icon draws nothing of its own.
    sink.SetNodeTexture(node, nullptr);
    EXPECT_EQ(icon->GetIconBatch(), nullptr);

    // Given back through the sink, the design leaves the icon.
    design->AddRef();
    sink.ReleaseNode(design.Get());
    EXPECT_EQ(design->GetParent(), nullptr);
    EXPECT_EQ(design->GetRefCount(), 1);
    sink.ReleaseNode(node);
}
