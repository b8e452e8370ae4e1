/*
 * Builds tile designs in memory, turns them into graphics in a scene over the null device, and
 * checks what those draw, queue, colour and register. A design and its colours are set before
 * Initialize makes the pieces; after that the tests drive the graphic through Update, Render or
 * BindInstance and read back counts, indices and world matrices. A piece is tied to its object by
 * design index, which differs from the piece's own position once an object has been skipped, so
 * both are checked. The fixture holds the designs and props until its destructor, after the
 * graphics local to a test have gone.
 */
#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/DrawManagerNode.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/LODObjectGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr const char* TREE = "Gfx/Models/Tree.hkb";
constexpr const char* LIT_BATCH = "gfx/fx/fxo/OrvaneBatchLighting.fxo";
const float WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// Reads the world matrix the drawing stands at when it is drawn.
class CWorldRecorder : public CSceneNode
{
public:
    // Added as a child of an object's graphic, this node is rendered while the parent's transform
    // is in force, so the matrix it reads includes the height and spin bound for that object.
    HRESULT Render(IRenderContext* context) override
    {
        if (const GFXMatrix* world = GetRenderStateManager()->GetWorld()) {
            seen = *world;
            // Set only together with the matrix, so a test that asserts drawn first does not
            // compare a matrix that was not recorded.
            drawn = true;
        }
        return CSceneNode::Render(context);
    }
    GFXMatrix seen;
    bool drawn = false;
};

// One entry of a design's object list. Rotations are in radians, and a fourth value of 1 in the
// braces sets ignoreTerrain.
struct STestObject
{
    const char* defName;   // a prop model's name, or one no prop model has
    SVector3 position;
    SVector3 rotation;
    // At 0 the height bound for the object's design index is added to its y; at 1 the object stays
    // at its own height.
    int32_t ignoreTerrain = 0;
};
} // namespace

// Base graphics of designs made in the test, in the character fixture's
// scene over the null device, with the install's tree as the props' model.
class TileDesignGraphicTest : public UnitCharacterTestFixture
{
protected:
    TileDesignGraphicTest() { tree = MakeProp("Test_Tree", TREE); }
    ~TileDesignGraphicTest() override
    {
        // Designs go before props, because their objects were set up from those prop models. Clear
        // empties a design before the fixture gives up its reference.
        for (CTileDesign* design : designs) {
            design->Clear();
            design->Release();
        }
        for (CPropModelType* prop : props) {
            prop->Release();
        }
    }

    CPropModelType* MakeProp(const char* name, const char* model)
    {
        auto* prop = new CPropModelType();
        prop->SetKeepAlive(0);
        // The fixture's own reference, given back in the destructor; callers of MakeProp borrow
        // the pointer.
        prop->AddRef();
        prop->SetInternalName(name, 1);
        prop->SetField("Model", model);
        props.push_back(prop);
        return prop;
    }

    void AddObject(CTileDesign* design, const STestObject& entry)
    {
        CTileDesignObject object;
        // The tree is passed as a definition already in hand. Any other name is stored as type and
        // name alone, which leaves the graphic to look the model up and lets a test name one that
        // does not exist.
        if (std::string(entry.defName) == tree->GetInternalName()) {
            object.SetObjectDef(tree, CPropModelType::TYPE_ID, 1);
        } else {
            object.SetObjectType(CPropModelType::TYPE_ID);
            object.SetObjectDefName(entry.defName);
            object.SetInternalName(entry.defName, 1);
        }
        object.SetPosition(entry.position);
        object.SetRotation(entry.rotation);
        object.SetIgnoreTerrain(entry.ignoreTerrain);
        // The design has to keep a copy, since this object ends with the function. Tests that need
        // the stored one fetch it with GetObject.
        design->AddObjectCopy(&object);
    }

    CTileDesign* MakeDesign(const char* name, const std::vector<STestObject>& objects)
    {
        auto* design = new CTileDesign();
        design->SetKeepAlive(0);
        design->AddRef();
        design->SetInternalName(name, 1);
        // The order of the list becomes the design index, so the first entry is object 0.
        for (const STestObject& entry : objects) {
            AddObject(design, entry);
        }
        designs.push_back(design);
        return design;
    }

    // Set up as the factory does, without the registries.
    SmartPtr<CTileDesignGraphic> MakeGraphic(CTileDesign* design, HRESULT* initialized = nullptr)
    {
        SmartPtr<CTileDesignGraphic> graphic(new CTileDesignGraphic());
        // Must precede Initialize, which fails with E_FAIL when no design is set.
        graphic->SetTileDesign(design);
        graphic->SetColors(nullptr, 18);
        const HRESULT hr = graphic->Initialize(scene.get());
        if (initialized != nullptr) {
            *initialized = hr;
        }
        return graphic;
    }

    // Borrowed: the reference is the one kept in props.
    CPropModelType* tree = nullptr;
    std::vector<CPropModelType*> props;
    std::vector<CTileDesign*> designs;
};

TEST_F(TileDesignGraphicTest, AnEmptyDesignGivesTheTileBoxAndNoPieces)
{
    // Starts as a failure, so the S_OK below can only have come from Initialize.
    HRESULT hr = E_FAIL;
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Empty", {}), &hr);
    EXPECT_EQ(hr, S_OK);
    CBoundingBox box;
    ASSERT_NE(graphic->GetLocalBoundingBox(&box), nullptr);
    ASSERT_FALSE(box.IsEmpty());
    // With no objects to measure, the box is that of a bare tile: 100 by 100 about the origin and
    // 10 high, standing on y = 0.
    EXPECT_FLOAT_EQ(box.GetMin().x, -50.0f);
    EXPECT_FLOAT_EQ(box.GetMin().y, 0.0f);
    EXPECT_FLOAT_EQ(box.GetMin().z, -50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().x, 50.0f);
    EXPECT_FLOAT_EQ(box.GetMax().y, 10.0f);
    EXPECT_FLOAT_EQ(box.GetMax().z, 50.0f);
    EXPECT_EQ(graphic->GetChildCount(), 0);
    EXPECT_EQ(graphic->GetObjectGraphicCount(), 0u);
    EXPECT_EQ(graphic->GetPathGraphicCount(), 0u);
    EXPECT_EQ(graphic->GetObjectsChanged(), 1);

    // Without a design, both Initialize and Render must report failure instead of reaching through
    // a null pointer.
    SmartPtr<CTileDesignGraphic> without(new CTileDesignGraphic());
    EXPECT_EQ(without->Initialize(scene.get()), E_FAIL);
    EXPECT_EQ(without->Render(scene.get()), E_FAIL);
}

TEST_F(TileDesignGraphicTest, EachGraphicKeepsItsDesignIndexPastSkippedObjects)
{
    CTestLog log;
    CTileDesign* design = MakeDesign("Gaps", {{"No_Such_Prop", {0.0f, 0.0f, 0.0f}, {}},
                                              {"Test_Tree", {5.0f, 1.0f, 0.0f}, {0.0f, 0.3f, 0.0f}},
                                              {"Test_Tree", {-5.0f, 2.0f, 0.0f}, {}, 1}});
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(design);
    // The missing model is said and the rest is drawn.
    EXPECT_NE(log.Read().find("WARNING: (CTileDesignGraphic - Gaps) object No_Such_Prop names no prop model"),
              std::string::npos);
    // Object 0 has no model, so pieces 0 and 1 belong to design objects 1 and 2. An index past the
    // last piece gives -1.
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 2u);
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(0), 1);
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(1), 2);
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(2), -1);

    // Heights and spins are the instance's by design index.
    SmartPtr<CWorldRecorder> turned(new CWorldRecorder());
    SmartPtr<CWorldRecorder> flat(new CWorldRecorder());
    SmartPtr<CSceneNode> first;
    first.Attach(graphic->GetObjectGraphic(0));
    first->AddChild(turned.Get());
    SmartPtr<CSceneNode> second;
    second.Attach(graphic->GetObjectGraphic(1));
    second->AddChild(flat.Get());
    // Kept to show further down that drawing with a spin leaves the piece's own matrix as it was.
    GFXMatrix localBefore;
    first->GetLocalMatrix(&localBefore);
    const float heights[3] = {10.0f, 20.0f, 30.0f};
    const SVector3 spins[3] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    // Both arrays are read by design index. Piece 0 is object 1, so it takes the height 20 and the
    // spin 0.5; reading by piece position would give it 10 and no spin.
    graphic->BindInstance(graphic.Get(), heights, 3, spins, 3);
    EXPECT_EQ(graphic->Render(scene.get()), S_OK);
    graphic->BindInstance(nullptr);

    ASSERT_TRUE(turned->drawn);
    // The object's own angle and the spin add up: 0.3 + 0.5 = 0.8. Elements 12 and 13 hold the x
    // and y of the translation, so y is 1 + 20 = 21.
    EXPECT_NEAR(turned->seen.m[0], std::cos(0.8f), 1e-4f);
    EXPECT_NEAR(turned->seen.m[12], 5.0f, 1e-4f);
    EXPECT_NEAR(turned->seen.m[13], 1.0f + 20.0f, 1e-4f);
    // Object 2 has a bound height of 30, so a y of 32 here would mean that its flag was ignored.
    ASSERT_TRUE(flat->drawn);
    // "IgnoreTerrain": no lift; no spin: its own angles.
    EXPECT_NEAR(flat->seen.m[13], 2.0f, 1e-4f);
    EXPECT_NEAR(flat->seen.m[0], 1.0f, 1e-4f);
    // The spin is drawn, never written into the design.
    SmartPtr<CTileDesignObject> object;
    object.Attach(design->GetObject(1));
    EXPECT_FLOAT_EQ(object->GetRotation().y, 0.3f);
    GFXMatrix localAfter;
    first->GetLocalMatrix(&localAfter);
    EXPECT_TRUE(localAfter == localBefore);

    // Counts shorter than the design bound every index.
    turned->drawn = false;
    // One height and one spin cover object 0 alone. Object 1 is out of range and falls back to its
    // own values, y = 1 and angle 0.3, although the arrays hold more behind the given counts.
    graphic->BindInstance(graphic.Get(), heights, 1, spins, 1);
    EXPECT_EQ(graphic->Render(scene.get()), S_OK);
    graphic->BindInstance(nullptr);
    ASSERT_TRUE(turned->drawn);
    EXPECT_NEAR(turned->seen.m[13], 1.0f, 1e-4f);
    EXPECT_NEAR(turned->seen.m[0], std::cos(0.3f), 1e-4f);
}

TEST_F(TileDesignGraphicTest, AnObjectAlreadyRegisteredUnderTheKeyIsLeftOut)
{
    CTileDesign* design = MakeDesign("Shared", {{"Test_Tree", {}, {}}, {"Test_Tree", {}, {}}});
    SmartPtr<CTileDesignGraphic> graphic(new CTileDesignGraphic());
    graphic->SetTileDesign(design);
    graphic->SetColors(nullptr, 18);
    SDefColor white[18];
    for (SDefColor& colour : white) {
        // Matches what SetColors(nullptr, 18) put into the graphic. The colours are part of the
        // key, so a different shade would not collide.
        colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
    SmartPtr<CTileDesignObject> first;
    first.Attach(design->GetObject(0));
    SmartPtr<CSceneNode> elsewhere(new CSceneNode());
    first->RegisterGraphic(elsewhere.Get(), GetTileDesignGraphicKeyScene(scene.get()), white, 18, nullptr,
                           graphic->GetKeyLighting());
    // The taken object is passed over without failing the whole graphic, so the second one is
    // still built and keeps design index 1.
    EXPECT_EQ(graphic->Initialize(scene.get()), S_OK);
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 1u);
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(0), 1);
}

TEST_F(TileDesignGraphicTest, QueuedObjectsAreBuiltOncePerFrameByTheirDesignIndex)
{
    CTestLog log;
    CTileDesign* design = MakeDesign("Growing", {{"Test_Tree", {}, {}}});
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(design);
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 1u);
    const uint32_t generation = graphic->GetChangeGeneration();
    // Cleared by hand, so that the 1 read after Update must come from the newly built object and
    // not from Initialize.
    graphic->SetObjectsChanged(0);

    AddObject(design, {"Test_Tree", {1.0f, 0.0f, 0.0f}, {}});
    SmartPtr<CTileDesignObject> added;
    added.Attach(design->GetObject(1));
    graphic->QueueObject(added.Get());
    // A null object is ignored and does not count towards the queue.
    graphic->QueueObject(nullptr);
    EXPECT_EQ(graphic->GetQueuedObjectCount(), 1u);
    EXPECT_EQ(graphic->Update(0.1f), S_OK);
    EXPECT_EQ(graphic->GetQueuedObjectCount(), 0u);
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 2u);
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(1), 1);
    EXPECT_EQ(graphic->GetObjectsChanged(), 1);
    // The generation has to grow when pieces are added, so that a holder of the old number can
    // tell its view is out of date.
    EXPECT_GT(graphic->GetChangeGeneration(), generation);

    // A second instance reaching the graphic in the same frame builds nothing.
    AddObject(design, {"Test_Tree", {2.0f, 0.0f, 0.0f}, {}});
    SmartPtr<CTileDesignObject> later;
    later.Attach(design->GetObject(2));
    graphic->QueueObject(later.Get());
    graphic->Update(0.1f);
    // No frame has been rendered since the last Update, so the object waits in the queue, and the
    // time passed to Update makes no difference.
    EXPECT_EQ(graphic->GetQueuedObjectCount(), 1u);
    EXPECT_EQ(graphic->GetObjectGraphicCount(), 2u);

    // The next frame builds it; an object no longer in the design is
    // dropped with a line and leaves the queue with the rest.
    CTileDesignObject stray;
    stray.SetInternalName("Stray", 1);
    graphic->QueueObject(&stray);
    drawManager.SetNextRootNode(TakeNode());
    // Rendering a frame is what lets the next Update build again. Without it the queue would hold
    // two objects and stay that way.
    ASSERT_EQ(drawManager.RenderFrame(), S_OK);
    graphic->Update(0.1f);
    EXPECT_EQ(graphic->GetQueuedObjectCount(), 0u);
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 3u);
    // Built from the queue as the third piece, and it still gets the index of its object in the
    // design.
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(2), 2);
    EXPECT_NE(log.Read().find("WARNING: (CTileDesignGraphic - Growing) queued object Stray is not in the design"),
              std::string::npos);
}

TEST_F(TileDesignGraphicTest, RemovingAnObjectMovesTheLaterIndicesDown)
{
    CTileDesign* design = MakeDesign("Shrinking", {{"Test_Tree", {}, {}}, {"Test_Tree", {}, {}},
                                                   {"Test_Tree", {}, {}}});
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(design);
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 3u);
    const uint32_t generation = graphic->GetChangeGeneration();
    SmartPtr<CTileDesignObject> middle;
    // This reference keeps the object alive after the design has dropped it, as the graphic still
    // needs it to find the matching piece.
    middle.Attach(design->GetObject(1));
    // A stranger changes nothing.
    CTileDesignObject stranger;
    graphic->RemoveObject(&stranger);
    graphic->RemoveObject(nullptr);
    EXPECT_EQ(graphic->GetObjectGraphicCount(), 3u);
    // Neither a foreign object nor null may raise the generation, or holders would refresh for
    // nothing.
    EXPECT_EQ(graphic->GetChangeGeneration(), generation);

    // The design unlists the object first, then tells its graphics.
    design->RemoveObject(1);
    graphic->RemoveObject(middle.Get());
    ASSERT_EQ(graphic->GetObjectGraphicCount(), 2u);
    // The pieces had the indices 0, 1 and 2. With object 1 gone, the last piece moves from 2 to 1,
    // so bound heights and spins still reach the right object.
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(0), 0);
    EXPECT_EQ(graphic->GetObjectGraphicDesignIndex(1), 1);
    EXPECT_GT(graphic->GetChangeGeneration(), generation);
}

TEST_F(TileDesignGraphicTest, SetColorsWhitensOrCopiesUpToEighteenThenTheDesignWins)
{
    CTileDesign* design = MakeDesign("Painted", {});
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // The design's own colour for slot 3, which must survive both calls of SetColors below.
    design->SetOverrideColor(3, red);
    SmartPtr<CTileDesignGraphic> graphic(new CTileDesignGraphic());
    graphic->SetTileDesign(design);
    float grey[30][4];
    for (int i = 0; i < 30; ++i) {
        // A different shade for each slot, so a colour copied to the wrong place shows: slot 3
        // gets 0.28 and slot 17 gets 0.42.
        grey[i][0] = grey[i][1] = grey[i][2] = 0.25f + 0.01f * float(i);
        grey[i][3] = 1.0f;
    }
    // Thirty colours: eighteen copied, the rest never reached.
    graphic->SetColors(&grey[0][0], 30);
    EXPECT_FLOAT_EQ(graphic->GetColor(17)[1], grey[17][1]);
    // Green is 0 from the red override, not the 0.28 that was passed in for this slot.
    EXPECT_FLOAT_EQ(graphic->GetColor(3)[1], 0.0f);
    EXPECT_EQ(graphic->GetColor(18), nullptr);

    // Null and five: slots 0..4 white, 5..17 kept, the override again.
    graphic->SetColors(nullptr, 5);
    EXPECT_FLOAT_EQ(graphic->GetColor(0)[0], 1.0f);
    EXPECT_FLOAT_EQ(graphic->GetColor(4)[2], 1.0f);
    EXPECT_FLOAT_EQ(graphic->GetColor(5)[0], grey[5][0]);
    // Slot 3 lies among the five that were whitened, so red with no green shows that the override
    // was applied after the whitening.
    EXPECT_FLOAT_EQ(graphic->GetColor(3)[0], 1.0f);
    EXPECT_FLOAT_EQ(graphic->GetColor(3)[1], 0.0f);
}

TEST_F(TileDesignGraphicTest, FiguresFadeByTheLargerValueAndModelsByTheTransparency)
{
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Fading", {}));
    // The qualified name calls this base's setter directly. The two values differ, so the checks
    // below can tell which one a piece received.
    graphic->CFOWColorFadeNode::SetFOWColorFadeValue(0.7f);
    graphic->SetFOWTransparency(0.2f);
    SmartPtr<CCharacterGraphic> figure = Make();
    ASSERT_TRUE(figure);
    SmartPtr<CLODObjectGraphic> model;
    model.Attach(CreateLODObjectGraphic(scene.get(), TREE, LIT_BATCH, nullptr, 0, nullptr, -1, WHITE, WHITE, WHITE,
                                        WHITE, 0));
    ASSERT_TRUE(model);
    const GFXVector3 at{50.0f, 0.0f, 150.0f};
    EXPECT_EQ(graphic->RenderObjectGraphic(figure.Get(), scene.get(), at), S_OK);
    EXPECT_EQ(graphic->RenderObjectGraphic(model.Get(), scene.get(), at), S_OK);
    // The figure has one value to fade by and gets the larger of 0.7 and 0.2. The model gets both
    // separately: 0.2 as transparency and 0.7 as colour fade.
    EXPECT_FLOAT_EQ(figure->GetFOWTransparency(), 0.7f);
    EXPECT_FLOAT_EQ(model->GetFOWTransparency(), 0.2f);
    EXPECT_FLOAT_EQ(model->GetFOWColorFadeValue(), 0.7f);
    EXPECT_FLOAT_EQ(model->GetFOWMaskPosition().z, 150.0f);
    // A missing piece is nothing to draw and counts as success, while a missing context is a
    // caller's error.
    EXPECT_EQ(graphic->RenderObjectGraphic(nullptr, scene.get(), at), S_OK);
    EXPECT_EQ(graphic->RenderObjectGraphic(model.Get(), nullptr, at), E_INVALIDARG);
}

TEST_F(TileDesignGraphicTest, PathsGetLeadKeysAndShowOnlyWithinRange)
{
    CTestLog log;
    CTileDesign* design = MakeDesign("Walks", {});
    design->AddPath("Lane");
    design->AddPath("Stub");
    const SVector3 east{1.0f, 0.0f, 0.0f};
    design->AddWaypointToPath(0, SVector3{0.0f, 0.0f, 0.0f}, east, 1.0f, -1);
    design->AddWaypointToPath(0, SVector3{10.0f, 0.0f, 0.0f}, east, 2.0f, -1);
    design->AddWaypointToPath(1, SVector3{3.0f, 0.0f, 3.0f}, east, 1.0f, -1);
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(design);
    // Both paths get a graphic, even the one with too few waypoints, so path indices stay the same
    // in the design and in the graphic.
    ASSERT_EQ(graphic->GetPathGraphicCount(), 2u);

    SmartPtr<CSceneNode> lane;
    lane.Attach(graphic->GetPathGraphic(0));
    // Borrowed: lane holds the reference, so this pointer stays good for the rest of the test.
    auto* laneGraphic = dynamic_cast<CTileDesignPathGraphic*>(lane.Get());
    ASSERT_NE(laneGraphic, nullptr);
    // Two waypoints: a lead-in, both, a lead-out.
    ASSERT_EQ(laneGraphic->GetMarkerCount(), 4u);
    // The lead-in lies 0.0001 before the first waypoint, against its direction (1, 0, 0), and the
    // lead-out the same distance past the last one, at x = 10.0001.
    EXPECT_NEAR(laneGraphic->GetMarkerPosition(0).x, -0.0001f, 1e-7f);
    EXPECT_NEAR(laneGraphic->GetMarkerPosition(3).x, 10.0001f, 1e-4f);
    EXPECT_TRUE(lane->IsHidden());
    // One waypoint: said, no keys, the graphic still there.
    SmartPtr<CSceneNode> stub;
    stub.Attach(graphic->GetPathGraphic(1));
    ASSERT_NE(dynamic_cast<CTileDesignPathGraphic*>(stub.Get()), nullptr);
    EXPECT_EQ(dynamic_cast<CTileDesignPathGraphic*>(stub.Get())->GetMarkerCount(), 0u);
    EXPECT_NE(log.Read().find("WARNING: (CTileDesignGraphic - Walks) path 1 has one waypoint"), std::string::npos);

    graphic->ShowPath(2, true);
    // There are two paths, so index 2 is out of range and must leave both hidden.
    EXPECT_FALSE(graphic->IsPathShown(0));
    EXPECT_FALSE(graphic->IsPathShown(1));
    graphic->ShowPath(1, true);
    EXPECT_TRUE(graphic->IsPathShown(1));
    const float more[3] = {20.0f, 0.0f, 0.0f};
    graphic->AddPathWaypoint(0, more, 1.0f);
    graphic->AddPathWaypoint(7, more, 1.0f);
    // Four markers and the one added to path 0. The call for path 7 is out of range and adds
    // nothing.
    EXPECT_EQ(laneGraphic->GetMarkerCount(), 5u);
}

TEST_F(TileDesignGraphicTest, TheFactoryRegistersOnceAndRefusesASecondGraphicForTheKey)
{
    CTestLog log;
    CTileDesign* design = MakeDesign("Registered", {{"Test_Tree", {}, {}}});
    const SDefColor light{0.5f, 0.5f, 0.5f, 1.0f};
    // The scene is missing, so nothing is registered and the next call still finds the key free.
    EXPECT_EQ(CreateTileDesignGraphic(nullptr, design, nullptr, 0, nullptr, light, light, light, light), E_FAIL);
    EXPECT_EQ(CreateTileDesignGraphic(scene.get(), design, nullptr, 0, nullptr, light, light, light, light), S_OK);
    // Scene, design, colours and lights are all the same as in the call before, so the key is
    // already taken.
    EXPECT_EQ(CreateTileDesignGraphic(scene.get(), design, nullptr, 0, nullptr, light, light, light, light), E_FAIL);
    const std::string text = log.Read();
    EXPECT_NE(text.find("WARNING: CreateTileDesignGraphic - invalid parameters"), std::string::npos);
    EXPECT_NE(text.find("WARNING: CreateTileDesignGraphic - design already has a graphic"), std::string::npos);
    // The four lights must equal those given to the factory, since the search goes by the same
    // key.
    const STileDesignLighting lighting{light, light, light, light};
    SmartPtr<CSceneNode> found;
    found.Attach(FindTileDesignGraphic(scene.get(), design, nullptr, 0, nullptr, lighting));
    ASSERT_TRUE(found);
    EXPECT_STREQ(found->GetName(), "TileDesignGraphic_Registered");
    void* face = nullptr;
    // A successful query hands out a reference of its own, which the Release below gives back.
    ASSERT_TRUE(found->QueryInterface(IID_TILE_DESIGN_GRAPHIC, &face));
    auto* base = static_cast<ITileDesignGraphic*>(face);
    EXPECT_EQ(base->GetObjectGraphicCount(), 1u);
    float ambient[4] = {};
    float diffuse[4] = {};
    base->GetLightColors(ambient, diffuse);
    EXPECT_FLOAT_EQ(ambient[0], 0.5f);
    base->Release();
    // The design's clear lets the pieces go before the graphic.
    design->ClearAllGraphics();
    EXPECT_EQ(design->GetGraphicCount(), 0u);
}

// A pedestrian prop naming a unit type is drawn from a unit of that type in
// no list of the game's: it holds the type while the graphic stands and is
// freed with it, the type's references back to what they were.
TEST_F(TileDesignGraphicTest, APedestrianUnitIsFreedWithItsGraphic)
{
    auto* walker = new CUnitType();
    walker->SetInternalName("Test_Walker", 1);
    ASSERT_EQ(RegisterUnitType(walker), 1);
    // The factories are global, so they are emptied first and the unit ones registered on a known
    // state.
    ResetGameObjectFactories();
    RegisterUnitFactories();
    // Has to be switched on before the graphic is made, because the unit is created while the
    // graphic is being initialized.
    SetPedestriansDisabled(false);
    CPropModelType* bearer = MakeProp("Test_Bearer", TREE);
    // These two fields are what make the prop a pedestrian: the tag marks it, and the unit type is
    // named as it was registered above.
    bearer->SetField("Tag", "Pedestrian");
    bearer->SetField("UnitType", "Test_Walker");
    CTileDesign* design = MakeDesign("Bearers", {});
    CTileDesignObject object;
    object.SetObjectDef(bearer, CPropModelType::TYPE_ID, 1);
    object.SetInternalName("Test_Bearer", 1);
    design->AddObjectCopy(&object);

    // Counted after the design is complete, so that the rise and fall below come from the graphic
    // alone.
    const int32_t before = walker->GetRefCount();
    SmartPtr<CTileDesignGraphic> graphic = MakeGraphic(design);
    EXPECT_GT(walker->GetRefCount(), before);
    // Drops the last reference to the graphic; the unit must go with it and let go of its type, or
    // the count would stay above the earlier one.
    graphic.Reset();
    EXPECT_EQ(walker->GetRefCount(), before);

    // Type registry, pedestrian switch and factories outlive the test, so they are set back here
    // for the tests that follow.
    RemoveUnitType(walker);
    SetPedestriansDisabled(true);
    ResetGameObjectFactories();
}
