/*
 * Tests the marker that stands a unit's figure on a piece. The fixture builds a figure with a
 * known place of its own and hangs a probe under it; MakeMarker wraps that figure in a marker, and
 * Draw takes the marker through one frame at a chosen level of detail. The frame is then read from
 * two sides: the instances left in the piece's batch, and the probe's draw count and world matrix.
 * The level of detail and the display options are state outside the marker, so a test sets them
 * before the frame that has to see them.
 */
#include "game/SceneNodes/UnitMarkerGraphic.h"

#include "engine/Animation/AnimationLocator.h"
#include "engine/Batching/IModelBatch.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/ISceneSink.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* MARKER_TEST_STAND = "Gfx/HKB/Stands/Stand_Circle_01.hkb";
constexpr const char* MARKER_TEST_EFFECT = "gfx/fx/fxo/OrvaneBatchLightingPewter.fxo";
constexpr int32_t MARKER_TEST_CLOTH_MAP_ONLY = 16;
constexpr int32_t MARKER_TEST_FAST_TRANSITION = 17;

// Hung under the figure: where it is drawn is where the figure is drawn.
class CMarkerTestProbe : public CSceneNode
{
public:
    HRESULT Render(IRenderContext* /*context*/) override
    {
        ++draws;
        drawnAt = *GetRenderStateManager()->GetWorld();
        return S_OK;
    }

    int32_t draws = 0;
    GFXMatrix drawnAt;
};

// The world matrix an instance record keeps: its first three columns.
GFXMatrix InstanceMatrix(const SOrvaneModelInstance& instance)
{
    // The loops leave the fourth column alone, so this relies on a default-made matrix being the
    // identity: entries 3, 7 and 11 stay 0 and entry 15 stays 1.
    GFXMatrix matrix;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row) {
            // The record is stored by columns, the matrix by rows. Column 0 fills entries 0, 4, 8
            // and 12, so the x translation is the last value of the first column.
            matrix.m[row * 4 + column] = instance.columns[column][row];
        }
    }
    return matrix;
}

void ExpectMarkerMatrix(const GFXMatrix& actual, const GFXMatrix& expected)
{
    for (int i = 0; i < 16; ++i) {
        // The tolerance is absolute and leaves room for the rounding of a few chained float
        // products.
        EXPECT_NEAR(actual.m[i], expected.m[i], 1e-3f) << "entry " << i;
    }
}
} // namespace

// A crate figure (its own place a translation, no scaling of its own) on
// the install's round stand through the pewter effect, over the null
// device; the scene's first level of detail drives the marker.
class UnitMarkerGraphicTest : public UnitCharacterTestFixture
{
protected:
    UnitMarkerGraphicTest()
    {
        GetPrefsOptionTable()->RegisterBoolOption("Display", "ClothMapOnly", MARKER_TEST_CLOTH_MAP_ONLY, 0);
        GetPrefsOptionTable()->RegisterBoolOption("Display", "FastMapTransition", MARKER_TEST_FAST_TRANSITION, 0);
        GetPrefsOptionTable()->SetIntOption(UNIT_SCALE_OPTION, 1, false);
        // The setter hands back the earlier value, which the destructor restores so that later
        // tests find it unchanged.
        previousScaleOnZoom = SetScaleOnZoom(false);
        // Slot 0 has to exist before Draw can set its value.
        scene->SetLODCalculatorCount(1);
        figure = Make();
        // Keeps the figure out of the unit scale, so the 2.5 expected at unit scale three is
        // applied once, by the marker.
        figure->SetIgnoreUnitScaleOption(1);
        GFXMatrix own;
        own.m[12] = 10.0f;
        own.m[14] = 20.0f;
        figure->SetLocalMatrix(&own);
        probe = SmartPtr<CMarkerTestProbe>(new CMarkerTestProbe());
        figure->AddChild(probe.Get());
    }

    ~UnitMarkerGraphicTest() override { SetScaleOnZoom(previousScaleOnZoom); }

    SmartPtr<CUnitMarkerGraphic> MakeMarker(const char* stand = MARKER_TEST_STAND)
    {
        SmartPtr<CUnitMarkerGraphic> marker;
        // Attach takes over the reference the factory returns; a plain assignment would add one
        // and leak the marker. The 2.4 is the figure's scale on the piece and comes back on the
        // diagonal of the placement matrix.
        marker.Attach(CreateUnitMarkerGraphicForObject(scene.get(), stand, MARKER_TEST_EFFECT, 0, nullptr, 0,
                                                       figure.Get(), 2.4f, nullptr));
        // The stand and its effect are brought in by the draw manager's tasks, so the passes must
        // run before a test looks at the batch or the matrices.
        for (int pass = 0; pass < 4; ++pass) {
            drawManager.RunTaskPass();
        }
        return marker;
    }

    // One frame of the marker at the level-of-detail value, drawn at the
    // identity; the batch's instances of the frame stay to be read.
    void Draw(CUnitMarkerGraphic& marker, float lod)
    {
        scene->SetLODValue(0, lod);
        // Drops the instances of the previous frame; without it a second Draw would count both
        // frames.
        scene->ResetBatches();
        // Only the count is reset. After a frame that skips the figure, drawnAt still holds the
        // older matrix, so draws has to be checked before it.
        probe->draws = 0;
        marker.Update(0.0f);
        marker.PreRender(scene.get());
        marker.Render(scene.get());
        marker.PostRender(scene.get());
    }

    static COrvaneModelBatch* BatchOf(const CUnitMarkerGraphic& marker)
    {
        // The cast gives null for a missing batch as well as for one of another type, so a single
        // null check in the test covers both.
        return dynamic_cast<COrvaneModelBatch*>(marker.GetPieceBatch());
    }

    SmartPtr<CCharacterGraphic> figure;
    SmartPtr<CMarkerTestProbe> probe;
    bool previousScaleOnZoom = false;
};

TEST_F(UnitMarkerGraphicTest, TheFactoryRefusesMissingNamesAndTakesTheFigureIn)
{
    struct SCase { const char* name; bool scene; const char* model; const char* effect; };
    const SCase refused[] = {
        {"no scene", false, MARKER_TEST_STAND, MARKER_TEST_EFFECT},
        {"no model", true, nullptr, MARKER_TEST_EFFECT},
        {"empty effect", true, MARKER_TEST_STAND, ""},
    };
    for (const SCase& c : refused) {
        SCOPED_TRACE(c.name);
        // A new log for each case, so the count of one belongs to this refusal and not to an
        // earlier one.
        CTestLog log;
        EXPECT_EQ(CreateUnitMarkerGraphic(c.scene ? scene.get() : nullptr, c.model, c.effect, 0, nullptr, 0), nullptr);
        EXPECT_EQ(log.Count("WARNING: CreateUnitMarkerGraphic - invalid parameters"), 1u) << log.Read();
    }

    // The marker takes the figure's place under its parent and answers for
    // it: its own face, the pick and the colour fade, the rest the figure's.
    SmartPtr<CSceneNode> parent(new CSceneNode());
    parent->AddChild(figure.Get());
    SmartPtr<CUnitMarkerGraphic> marker = MakeMarker();
    ASSERT_TRUE(marker);
    ASSERT_NE(BatchOf(*marker), nullptr);
    EXPECT_EQ(BatchOf(*marker)->GetID(), 1);
    EXPECT_EQ(BatchOf(*marker)->GetRenderPriority(), 19);
    ASSERT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(parent->GetChild(0), marker.Get());
    EXPECT_EQ(figure->GetParent(), nullptr);
    EXPECT_EQ(figure->GetMarkerGraphic(), marker.Get());
    struct SFace { uint32_t id; bool own; };
    for (const SFace face : {SFace{IID_UNIT_MARKER_GRAPHIC, true}, SFace{IID_SELECTABLE_OBJECT_NODE, true},
                             SFace{IID_FOW_COLOR_FADE_NODE, true}, SFace{IID_CHARACTER_GRAPHIC, false},
                             SFace{IID_FOW_TRANSPARENCY_FADE_NODE, false}}) {
        SCOPED_TRACE(face.id);
        void* out = nullptr;
        // A granted interface adds a reference to whoever answers. If the marker answers itself
        // the figure's count stays put; if it passes the question on, the figure's count rises by
        // one.
        const int32_t before = figure->GetRefCount();
        ASSERT_TRUE(marker->QueryInterface(face.id, &out));
        EXPECT_EQ(figure->GetRefCount(), face.own ? before : before + 1);
        // The pickable face's reference is its graphic's.
        if (face.id == IID_SELECTABLE_OBJECT_NODE) {
            marker->Release();
        } else {
            static_cast<ICoreUnknown*>(out)->Release();
        }
    }
    // A fog fade started on the marker reaches the figure.
    marker->SetFOWColorFadeValue(0.4f);
    EXPECT_FLOAT_EQ(figure->GetFOWColorFadeValue(), 0.4f);

    // Let go of, the figure hangs under nobody and knows no marker.
    marker->SetUnitGraphic(nullptr);
    // The marker was the parent's one child, so a count of 0 shows that it has left too and has
    // not put the figure back in its place.
    EXPECT_EQ(parent->GetChildCount(), 0);
    EXPECT_EQ(figure->GetMarkerGraphic(), nullptr);
}

TEST_F(UnitMarkerGraphicTest, ThePlacementComesFromTheStandsLocator)
{
    SmartPtr<CUnitMarkerGraphic> marker = MakeMarker();
    ASSERT_TRUE(marker);
    void* out = nullptr;
    ASSERT_TRUE(marker->GetPieceBatch()->QueryInterface(IID_MODEL_BATCH, &out));
    auto* model = static_cast<IModelBatch*>(out);
    CAnimationLocator* locator = model->FindLocatorByName("UnitPlacement");
    // The query added a reference that must be given back; the locator has its own and stays
    // usable until its matrix has been read.
    model->Release();
    ASSERT_NE(locator, nullptr);
    GFXMatrix expected;
    locator->GetMatrix(expected.m);
    locator->Release();
    // The stand's top lies above its foot: the locator gives it downward.
    EXPECT_LT(expected.m[13], 0.0f);
    // The expected placement is the locator's matrix with its diagonal replaced by the factory's
    // scale. Its translation grows with the piece's 1.3 and its height changes sign: a locator
    // height of -10 would put the figure at +13.
    expected.m[0] = expected.m[5] = expected.m[10] = 2.4f;
    expected.m[12] *= 1.3f;
    expected.m[13] *= -1.3f;
    expected.m[14] *= 1.3f;
    ExpectMarkerMatrix(marker->GetPlacementMatrix(), expected);
    GFXMatrix piece;
    SetScalingMatrix(piece.m, 1.3f, 1.3f, 1.3f);
    ExpectMarkerMatrix(marker->GetPieceMatrix(), piece);
}

TEST_F(UnitMarkerGraphicTest, AStandWithoutTheLocatorKeepsTheFirstMatricesAndStillDraws)
{
    // Opened before the marker is made, because both warnings are written while it is being set
    // up.
    CTestLog log;
    SmartPtr<CUnitMarkerGraphic> marker = MakeMarker("Gfx/Models/Tree.hkb");
    ASSERT_TRUE(marker);
    EXPECT_EQ(log.Count("WARNING: CUnitMarkerGraphic could not find locator with name: UnitPlacement"), 1u)
        << log.Read();
    EXPECT_EQ(log.Count("WARNING: CUnitMarkerGraphic::InitMatrices FAILED"), 1u);
    GFXMatrix placement;
    SetScalingMatrix(placement.m, 2.4f, 2.4f, 2.4f);   // the factory's scale on the first 1.3
    GFXMatrix piece;
    SetScalingMatrix(piece.m, 2.4f, 2.4f, 2.4f);
    ExpectMarkerMatrix(marker->GetPlacementMatrix(), placement);
    ExpectMarkerMatrix(marker->GetPieceMatrix(), piece);
    Draw(*marker, 0.0f);
    EXPECT_EQ(BatchOf(*marker)->GetInstanceCount(), 1u);
    EXPECT_EQ(probe->draws, 1);
}

TEST_F(UnitMarkerGraphicTest, TheLevelOfDetailFadesThePieceInAndMovesTheFigureOntoIt)
{
    SmartPtr<CUnitMarkerGraphic> marker = MakeMarker();
    ASSERT_TRUE(marker);
    COrvaneModelBatch* batch = BatchOf(*marker);
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->IsEffectInitialized(), 1);
    // Copied before the first frame, so the expected matrices cannot follow changes that drawing
    // makes to the figure.
    const GFXMatrix own = *figure->GetLocalMatrix(nullptr);
    const GFXMatrix placement = marker->GetPlacementMatrix();
    GFXMatrix halfway;
    for (int i = 0; i < 16; ++i) {
        // The blend is taken entry by entry: the scale goes halfway from 1 to 2.4, which is 1.7,
        // and the x translation halfway from 10 to the placement's.
        halfway.m[i] = 0.5f * (own.m[i] + placement.m[i]);
    }
    struct SCase
    {
        const char* name;
        float lod;
        uint32_t pieces;
        float alpha;
        GFXMatrix figureAt;
    };
    const SCase cases[] = {
        {"close: the figure alone, in its own place", 1.0f, 0, 0.0f, own},
        {"far: the piece whole, the figure on it", 0.0f, 1, 1.0f, placement},
        {"half way: both half way", 0.5f, 1, 0.5f, halfway},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(*marker, c.lod);
        // Stops the test on a wrong count, since the next lines read instance 0 and there is none
        // in the close case.
        ASSERT_EQ(batch->GetInstanceCount(), c.pieces);
        if (c.pieces != 0) {
            EXPECT_FLOAT_EQ(batch->GetInstance(0)->alpha, c.alpha);
            ExpectMarkerMatrix(InstanceMatrix(*batch->GetInstance(0)), marker->GetPieceMatrix());
        }
        EXPECT_EQ(probe->draws, 1);
        ExpectMarkerMatrix(probe->drawnAt, c.figureAt);
    }
    // With "FastMapTransition" on the figure is on its piece at once.
    GetPrefsOptionTable()->ToggleBoolOption(MARKER_TEST_FAST_TRANSITION, false);
    Draw(*marker, 0.5f);
    ExpectMarkerMatrix(probe->drawnAt, placement);
}

TEST_F(UnitMarkerGraphicTest, UnitScaleThreeDrawsPieceAndFigureTwoAndAHalfTimesLarger)
{
    SmartPtr<CUnitMarkerGraphic> marker = MakeMarker();
    ASSERT_TRUE(marker);
    // Changed after the marker was made, so the size has to follow the option later and cannot be
    // fixed at creation.
    GetPrefsOptionTable()->SetIntOption(UNIT_SCALE_OPTION, 3, false);
    Draw(*marker, 0.0f);
    EXPECT_FLOAT_EQ(marker->GetSize(), 2.5f);
    const GFXMatrix larger = [] {
        GFXMatrix scaling;
        SetScalingMatrix(scaling.m, 2.5f, 2.5f, 2.5f);
        return scaling;
    }();
    ASSERT_EQ(BatchOf(*marker)->GetInstanceCount(), 1u);
    ExpectMarkerMatrix(InstanceMatrix(*BatchOf(*marker)->GetInstance(0)),
                       GFXMatrixMultiply(marker->GetPieceMatrix(), larger));
    // The scaling is multiplied on the right and so enlarges the translation too, which keeps the
    // figure on the larger piece. The diagonals become 1.3 x 2.5 = 3.25 for the piece and 2.4 x
    // 2.5 = 6 for the figure.
    ExpectMarkerMatrix(probe->drawnAt, GFXMatrixMultiply(marker->GetPlacementMatrix(), larger));
}

TEST_F(UnitMarkerGraphicTest, AFigureHiddenByItsOwnerHidesTheWholeMarker)
{
    SmartPtr<CUnitMarkerGraphic> marker = MakeMarker();
    ASSERT_TRUE(marker);
    // At 1.0 the piece is absent even when the figure is visible, so there the probe's count
    // carries the test; at the other two values the piece has to vanish as well.
    for (const float lod : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(lod);
        figure->SetHidden(true);
        Draw(*marker, lod);
        EXPECT_EQ(BatchOf(*marker)->GetInstanceCount(), 0u);
        EXPECT_EQ(probe->draws, 0);
        // Shown again within the same round, which proves that hiding leaves nothing behind in the
        // marker.
        figure->SetHidden(false);
        Draw(*marker, lod);
        EXPECT_EQ(probe->draws, 1);
    }
}

TEST_F(UnitMarkerGraphicTest, TheSinksPieceTakesTheFiguresPlaceInItsStack)
{
    CGameSceneSink sink(scene.get());
    SSceneNodeRequest group;
    group.kind = SCENE_NODE_GROUP;
    group.name = "MultiCharNode_Scout";
    CSceneNode* stack = sink.CreateNode(group);
    auto* members = dynamic_cast<CMultiCharacterGraphic*>(stack);
    ASSERT_NE(members, nullptr);
    sink.AttachNode(stack, figure.Get());
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_UNIT_MARKER;
    request.name = "UnitIconNode_Scout_4";
    request.resource = MARKER_TEST_STAND;
    request.effect = MARKER_TEST_EFFECT;
    request.scale = 1.5f;
    CSceneNode* node = sink.CreateNode(request);
    auto* marker = dynamic_cast<CUnitMarkerGraphic*>(node);
    ASSERT_NE(marker, nullptr);
    EXPECT_STREQ(marker->GetName(), "UnitIconNode_Scout_4");
    // The diagonal carries the requested scale whether or not the stand's locator was found, so
    // this holds without running any task pass.
    EXPECT_FLOAT_EQ(marker->GetPlacementMatrix().m[5], 1.5f);
    const float red[2][4] = {{1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}};
    // The colours go in as one flat run of floats, four to a colour, with the number of colours as
    // the count. Colour 1 therefore starts at the fifth float.
    sink.SetNodeColours(node, &red[0][0], 2);
    EXPECT_FLOAT_EQ(marker->GetColor(1)[1], 1.0f);

    // Hung on the piece, the figure stands on it and the piece in its
    // place; the figure placed later moves the piece in the stack.
    sink.AttachNode(node, figure.Get());
    ASSERT_EQ(members->GetMemberCount(), 1u);
    SmartPtr<CSceneNode> first;
    // The member comes with a reference, which Attach adopts and the Reset further down gives back
    // before the nodes are released.
    first.Attach(members->GetMember(0));
    EXPECT_EQ(first.Get(), node);
    EXPECT_EQ(figure->GetMarkerGraphic(), node);
    GFXMatrix place;
    place.m[12] = 30.0f;
    // The call names the figure, yet the offset of the marker's slot moves. It becomes 30, not 40,
    // so the new place replaces the 10 the fixture gave the figure.
    sink.PlaceNode(figure.Get(), place.m);
    float offset[3] = {};
    ASSERT_TRUE(members->GetMemberOffset(0, offset));
    EXPECT_FLOAT_EQ(offset[0], 30.0f);

    // The stack's members let go of, the piece lets go of its figure.
    members->ReleaseResources();
    EXPECT_EQ(marker->GetUnitGraphic(), nullptr);
    EXPECT_EQ(figure->GetMarkerGraphic(), nullptr);
    first.Reset();
    sink.ReleaseNode(node);
    sink.ReleaseNode(stack);
}
