/*
 * Builds merged tile design graphics from small designs and checks their merging, colours, fades,
 * drawing, shared characters and mask cells. The fixture makes the props and designs, and
 * MakeGraphic turns a design into a graphic in the fixture's scene. Tests then drive it through
 * Update for fades and heights, or through PreRender, Render and PostRender for draws and effect
 * parameters; those that read draw counts or parameters first run the draw manager's tasks.
 * Pedestrian characters sit in a cache outside the graphics, and the game context, the pedestrian
 * switch and the spell pulse are global too, so they have to be put back after use.
 */
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/MeshMaterial.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/IFOWTransparencyFadeNode.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/SceneNodes/TileMaskExclusion.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/World/IGameContext.h"
#include "engine/Core/Hash.h"
#include "platform/anim/AnimScene.h"
#include "platform/gfx/NullGfxDevice.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"
#include "tests/game/SceneNodes/FOWMaskTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* MERGED_TEST_EFFECT = "gfx/fx/fxo/OrvaneMergedTileDesign.fxo";

class CMergedTestGameContext : public IGameContext
{
public:
    int32_t GetGameType() const override { return type; }
    // Read again on each GetGameType call, so a test can change the game type after the fixture
    // has installed the context.
    int32_t type = GAME_STANDARD;
};

// One object of a design: its model and how it stands.
struct SMergedTestObject
{
    CPropModelType* model;
    SVector3 rotation;
    // The tests use 1 for plain props, 3 for a pedestrian tied to a level and -1 for a pedestrian
    // that is made even while pedestrians are switched off.
    int32_t lod = 1;
};
} // namespace

// Designs of sample models made in the test, drawn by merged graphics in
// the character fixture's scene over the null device.
class MergedTileDesignGraphicTest : public UnitCharacterTestFixture
{
protected:
    MergedTileDesignGraphicTest()
    {
        crate = MakeProp("Test_Crate", "Gfx\\Models\\Camp_Crate.hkb", nullptr);
        walker = MakeProp("Test_Walker", "Gfx\\Models\\Walker.hkb", "Pedestrian");
        SetGameContext(&context);
        // Pedestrians are on only while the fixture lives; the destructor switches them off again.
        SetPedestriansDisabled(false);
    }
    ~MergedTileDesignGraphicTest() override
    {
        // Cached characters can outlive the graphics that asked for them, so they are released
        // before the context, the designs and the props go. The designs follow before the props,
        // because their objects were defined by those props.
        ReleaseTileDesignCharacters();
        SetPedestriansDisabled(true);
        SetGameContext(nullptr);
        for (CTileDesign* design : designs) {
            design->Clear();
            design->Release();
        }
        for (CPropModelType* prop : props) {
            prop->Release();
        }
    }

    // Takes one reference for the fixture, which props holds until the destructor releases it, so
    // callers must not release the result. A null tag leaves the prop untagged, which is how the
    // crate becomes plain geometry that can be merged; the walker's tag makes it a character
    // instead.
    CPropModelType* MakeProp(const char* name, const char* model, const char* tag)
    {
        auto* prop = new CPropModelType();
        prop->SetKeepAlive(0);
        prop->AddRef();
        prop->SetInternalName(name, 1);
        prop->SetField("Model", model);
        if (tag != nullptr) {
            prop->AddTag(tag);
        }
        props.push_back(prop);
        return prop;
    }

    // Copies the entries into the design in the order given. Tests rely on that order: child slot
    // 0 belongs to the first entry, slot 1 to the second. As with props, the fixture keeps the
    // reference.
    CTileDesign* MakeDesign(const char* name, const std::vector<SMergedTestObject>& objects)
    {
        auto* design = new CTileDesign();
        design->SetKeepAlive(0);
        design->AddRef();
        design->SetInternalName(name, 1);
        for (const SMergedTestObject& entry : objects) {
            CTileDesignObject object;
            object.SetObjectDef(entry.model, CPropModelType::TYPE_ID, 1);
            object.SetRotation(entry.rotation);
            object.SetLOD(entry.lod);
            design->AddObjectCopy(&object);
        }
        designs.push_back(design);
        return design;
    }

    // Null colours stand for 18 whites; an array passed in must hold 18 entries too, since that
    // count is handed on either way. The white array ends with this call, so the graphic has to
    // keep the colours themselves and not a pointer to them.
    SmartPtr<CMergedTileDesignGraphic> MakeGraphic(CTileDesign* design, SDefColor* colours = nullptr)
    {
        SDefColor white[18];
        for (SDefColor& colour : white) {
            colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
        }
        const SDefColor light{0.5f, 0.5f, 0.5f, 1.0f};
        SmartPtr<CMergedTileDesignGraphic> graphic;
        graphic.Attach(CreateMergedTileDesignGraphic(scene.get(), MERGED_TEST_EFFECT, design,
                                                     colours != nullptr ? colours : white, 18, nullptr, 0, light,
                                                     light, light, light, 1, 0, 0.0f, 0));
        return graphic;
    }

    CMergedTestGameContext context;
    CPropModelType* crate = nullptr;
    CPropModelType* walker = nullptr;
    std::vector<CPropModelType*> props;
    std::vector<CTileDesign*> designs;
};

TEST_F(MergedTileDesignGraphicTest, MergesPropsTurnedUnderALimitAndMakesChildrenOfTheOthers)
{
    // The turns lie on both sides of the limit: 0.0005 on all three axes still merges, while 0.002
    // on a single axis makes a child, whether positive or negative. Slots are then kept for all
    // four objects, with null in those of the two merged ones.
    CTileDesign* design = MakeDesign("Turns", {{crate, {0.0f, 0.0f, 0.0f}},
                                               {crate, {0.0005f, 0.0005f, 0.0005f}},
                                               {crate, {0.0f, 0.002f, 0.0f}},
                                               {crate, {-0.002f, 0.0f, 0.0f}}});
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(design);
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->GetMergedObjectCount(), 2);
    ASSERT_EQ(graphic->GetChildSlotCount(), 4);
    EXPECT_EQ(graphic->GetChildSlot(0), nullptr);
    EXPECT_EQ(graphic->GetChildSlot(1), nullptr);
    EXPECT_NE(graphic->GetChildSlot(2), nullptr);
    EXPECT_NE(graphic->GetChildSlot(3), nullptr);
    EXPECT_GT(graphic->GetFileData()->GetMeshCount(), 0u);
}

TEST_F(MergedTileDesignGraphicTest, ShowsTheFirst200ObjectsOfALargerDesign)
{
    CTestLog log;
    // All 250 crates are unturned, so every one that is kept can merge: 200 are counted and the
    // last 50 are dropped.
    std::vector<SMergedTestObject> objects(250, SMergedTestObject{crate, {}});
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Crowded", objects));
    ASSERT_TRUE(graphic);
    EXPECT_NE(log.Read().find("WARNING: CMergedTileDesignGraphic detected more than 200 objects in tile design: "
                              "Crowded.  Only the first 200 will be displayed."),
              std::string::npos);
    EXPECT_EQ(graphic->GetMergedObjectCount(), 200);
    // Merged alone: no child, so no slots to compare when it goes.
    EXPECT_EQ(graphic->GetChildSlotCount(), 0);
    // The heights cover the objects shown, and the update that lifts them
    // reads no object past them.
    graphic->Update(0.0f);
    EXPECT_EQ(graphic->AreHeightsDirty(), 0);
}

TEST_F(MergedTileDesignGraphicTest, TheCallersColoursAreCopiedAndTheDesignsOwnWin)
{
    CTileDesign* design = MakeDesign("Painted", {{crate, {}}});
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    // Only colour 6 is overridden by the design, so it must come out red, while its neighbour 5
    // keeps the caller's green of 0.5.
    design->SetOverrideColor(6, red);
    SDefColor colours[18];
    for (SDefColor& colour : colours) {
        colour = SDefColor{0.0f, 0.5f, 0.0f, 1.0f};
    }
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(design, colours);
    ASSERT_TRUE(graphic);
    EXPECT_FLOAT_EQ(graphic->GetMaterialColor(6)[0], 1.0f);
    EXPECT_FLOAT_EQ(graphic->GetMaterialColor(5)[1], 0.5f);
    // The array the callers share keeps its colour.
    EXPECT_FLOAT_EQ(colours[6].r, 0.0f);
    EXPECT_FLOAT_EQ(colours[6].g, 0.5f);
}

TEST_F(MergedTileDesignGraphicTest, AFallingLevelOfDetailStartsTheVanishFadeAndARisingOneTheAppearFade)
{
    struct SCase
    {
        const char* name;
        float first, second;
        float transparency;   // before the second value
        int32_t state;
    };
    // The fade follows the direction of the change between two updates: 1.0 to 0.9 falls and
    // starts vanishing, 0.5 to 0.9 rises and starts appearing, and 0.9 twice starts nothing. The
    // transparency set before the second update leaves each fade some way to go: 0 is fully
    // visible before a vanish, 0.5 is half faded before an appearance.
    const SCase cases[] = {
        {"falling", 1.0f, 0.9f, 0.0f, FOW_TRANSPARENCY_FADE_VANISHING},
        {"rising", 0.5f, 0.9f, 0.5f, FOW_TRANSPARENCY_FADE_APPEARING},
        {"constant", 0.9f, 0.9f, 0.0f, FOW_TRANSPARENCY_FADE_IDLE},
    };
    scene->SetLODCalculatorCount(1);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign(c.name, {{crate, {}}}));
        ASSERT_TRUE(graphic);
        scene->SetLODValue(0, c.first);
        graphic->Update(0.0f);
        // The first value seen is a change from 0: let that fade end.
        graphic->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_IDLE);
        graphic->SetFOWTransparency(c.transparency);
        scene->SetLODValue(0, c.second);
        graphic->Update(0.0f);
        EXPECT_EQ(graphic->GetFOWTransparencyFadeState(), c.state);
    }
}

TEST_F(MergedTileDesignGraphicTest, TheOutlinePassSkipsAFoggedDesignAndNoSectionOutsideTheMaterialsIsDrawn)
{
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Fogged", {{crate, {}}}));
    ASSERT_TRUE(graphic);
    // Lets the draw manager work through its queued tasks before anything is counted, so that the
    // draws below depend on the pass and the fog alone.
    for (int pass = 0; pass < 4; ++pass) {
        drawManager.RunTaskPass();
    }
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    struct SCase
    {
        const char* name;
        int32_t pass;
        float fog;
        bool drawn;
    };
    // Only the outline pass, number 3, gives way to fog: a value of 0.4 is enough to skip it,
    // while pass 0 still draws the same fogged design.
    const SCase cases[] = {
        {"outline, clear", 3, 0.0f, true},
        {"outline, fogged", 3, 0.4f, false},
        {"normal, fogged", 0, 0.4f, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        scene->SetRenderPass(c.pass);
        // The qualified name calls the version in CFOWColorFadeNode itself, even if a derived
        // class has its own. The fog value is set straight away, with no update needed to reach
        // it.
        graphic->CFOWColorFadeNode::SetFOWColorFadeValue(c.fog);
        // The device's count goes on growing from case to case, so each case compares with its own
        // starting value.
        const uint32_t before = device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count;
        device->BeginScene();
        graphic->PreRender(scene.get());
        graphic->Render(scene.get());
        graphic->PostRender(scene.get());
        device->EndScene();
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count > before, c.drawn);
    }
    // Back to the normal pass, so that the refusal below cannot come from the outline pass.
    scene->SetRenderPass(0);
    // A section whose material id lies past the 18 materials is not drawn.
    auto* record = new platform::anim::CAnimMaterial;
    record->name = "Beyond";
    platform::anim::SAnimAttribute id;
    id.name = "Tellmar3DMaterialID";
    // With 18 materials counted from 0, the last valid id is 17, which makes 18 the first one past
    // the end.
    id.values = {18};
    record->attributeGroups.push_back(platform::anim::SAnimAttributeGroup{"Material", {id}});
    CMeshMaterial beyond(*record);
    beyond.InitMaterialIDs(record);
    record->RemoveReference();
    // Makes sure the id was really read from the record; without this, the E_FAIL below could have
    // another cause.
    ASSERT_EQ(beyond.GetMaterialID(), 18);
    EXPECT_EQ(graphic->BeginSectionPass(0, &beyond), E_FAIL);
}

TEST_F(MergedTileDesignGraphicTest, TilesAskingForOneCharacterShareItsCachedNode)
{
    // Each graphic gets an instance node of its own, but both instances point at one cached
    // character, so the nodes differ while their targets are equal.
    CTileDesign* design = MakeDesign("Village", {{walker, {}, 3}});
    SmartPtr<CMergedTileDesignGraphic> first = MakeGraphic(design);
    SmartPtr<CMergedTileDesignGraphic> second = MakeGraphic(design);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetCharacterInstanceCount(), 1u);
    ASSERT_EQ(second->GetCharacterInstanceCount(), 1u);
    EXPECT_NE(first->GetCharacterInstance(0), second->GetCharacterInstance(0));
    // The flag picks which characters are counted: a walker with level 3 is found under true,
    // while the tests with level -1 look under false.
    EXPECT_EQ(GetTileDesignCharacterCount(true), 1u);
    auto* instance = dynamic_cast<CInstanceSceneNode*>(first->GetCharacterInstance(0));
    auto* other = dynamic_cast<CInstanceSceneNode*>(second->GetCharacterInstance(0));
    ASSERT_TRUE(instance && other);
    EXPECT_EQ(instance->GetInstance(), other->GetInstance());
}

TEST_F(MergedTileDesignGraphicTest, PedestriansOffMakeNoLevelledCharacterButStillHandOutCachedOnes)
{
    SetPedestriansDisabled(true);
    SmartPtr<CMergedTileDesignGraphic> levelled = MakeGraphic(MakeDesign("Quiet", {{walker, {}, 3}}));
    ASSERT_TRUE(levelled);
    EXPECT_EQ(levelled->GetCharacterInstanceCount(), 0u);
    EXPECT_EQ(GetTileDesignCharacterCount(true), 0u);
    // Level -1 is not held back by the switch, so this design gets its walker although pedestrians
    // are still off.
    SmartPtr<CMergedTileDesignGraphic> everywhere = MakeGraphic(MakeDesign("Farm", {{walker, {}, -1}}));
    EXPECT_EQ(everywhere->GetCharacterInstanceCount(), 1u);
    SetPedestriansDisabled(false);
    // Made while pedestrians are on, this graphic puts the levelled walker in the cache. The next
    // one is made with them off and still gets an instance, because the switch stops the making of
    // a character and not the sharing of one already there.
    SmartPtr<CMergedTileDesignGraphic> made = MakeGraphic(MakeDesign("Busy", {{walker, {}, 3}}));
    SetPedestriansDisabled(true);
    SmartPtr<CMergedTileDesignGraphic> cached = MakeGraphic(MakeDesign("Busy2", {{walker, {}, 3}}));
    EXPECT_EQ(cached->GetCharacterInstanceCount(), 1u);
}

TEST_F(MergedTileDesignGraphicTest, OnlyCharactersDrawnThisFrameAreAnimated)
{
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Road", {{walker, {}, -1}}));
    ASSERT_TRUE(graphic);
    ASSERT_EQ(graphic->GetCharacterInstanceCount(), 1u);
    CLODContainer* container = FindTileDesignCharacter(HashName("Test_Walker"), false);
    ASSERT_NE(container, nullptr);
    ASSERT_GT(container->GetChildCount(), 0);
    void* out = nullptr;
    // QueryInterface returns a pointer with a reference already added, so it is attached below and
    // not assigned, which would add a second one.
    ASSERT_TRUE(container->GetChild(0)->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &out));
    SmartPtr<IFOWTransparencyFadeNode> fade;
    // Half faded is what a level value of 0.5 gives, so a transparency still at 0 means that the
    // update passed the character by.
    fade.Attach(static_cast<IFOWTransparencyFadeNode*>(out));
    // The container's update is what shows: half faded at level value 0.5.
    scene->SetLODCalculatorCount(8);
    scene->SetLODValue(7, 0.5f);
    // With the marks cleared, the first update must skip the character and leave its transparency
    // at 0. Rendering the instance then marks the character, and the same update call brings it to
    // 0.5. The order of clear, render and update is what the animation depends on.
    ClearTileDesignCharacterUsage();
    UpdateTileDesignCharacters(0.1f, scene.get());
    EXPECT_FLOAT_EQ(fade->GetFOWTransparency(), 0.0f);
    graphic->GetCharacterInstance(0)->Render(scene.get());
    EXPECT_TRUE(IsTileDesignCharacterMarked(HashName("Test_Walker")));
    UpdateTileDesignCharacters(0.1f, scene.get());
    EXPECT_FLOAT_EQ(fade->GetFOWTransparency(), 0.5f);
}

// The clear between games is asked on the game thread and performed where
// the frames are drawn, which with the graphics thread can come after the
// next map's designs made their characters: those stay cached (and so are
// animated), the last map's go.
TEST_F(MergedTileDesignGraphicTest, TheClearBetweenGamesSparesTheNextMapsCharacters)
{
    SmartPtr<CMergedTileDesignGraphic> last = MakeGraphic(MakeDesign("Old", {{walker, {}, -1}}));
    ASSERT_NE(FindTileDesignCharacter(HashName("Test_Walker"), false), nullptr);
    // Taken after the old character was made, so a release up to this mark covers it. The graphic
    // that used it is dropped before the release is performed.
    const uint64_t mark = BeginTileDesignCharactersRelease();
    last = SmartPtr<CMergedTileDesignGraphic>();
    // The first map's character is still cached: the next map shares it
    // until the clear is performed; a release up to the mark lets it go.
    ReleaseTileDesignCharactersBefore(mark);
    EXPECT_EQ(FindTileDesignCharacter(HashName("Test_Walker"), false), nullptr);
    // This mark is taken before the new character exists. The release comes after the character is
    // made, yet must spare it, since what counts is the moment of the mark and not that of the
    // release.
    const uint64_t nextMark = BeginTileDesignCharactersRelease();
    SmartPtr<CMergedTileDesignGraphic> next = MakeGraphic(MakeDesign("New", {{walker, {}, -1}}));
    ASSERT_NE(FindTileDesignCharacter(HashName("Test_Walker"), false), nullptr);
    ReleaseTileDesignCharactersBefore(nextMark);
    EXPECT_NE(FindTileDesignCharacter(HashName("Test_Walker"), false), nullptr);
    EXPECT_EQ(GetTileDesignCharacterCount(false), 1u);
}

TEST_F(MergedTileDesignGraphicTest, ALevelledCharacterStandsInLevelSevenInAGameAndKeepsItsLevelInTheEditor)
{
    struct SCase
    {
        int32_t gameType, lod, level;
    };
    // Game type 1 moves a character of level 3 to level 7. Type 4 leaves level 3 as it is, and
    // there -1 becomes level 0.
    const SCase cases[] = {{1, 3, 7}, {4, 3, 3}, {4, -1, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.gameType);
        context.type = c.gameType;
        // The design is empty, so the only character in play is the one asked for directly below.
        // The context's type has to be set before that call, as it decides the level.
        SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Levels", {}));
        ASSERT_TRUE(graphic);
        SmartPtr<CLODContainer> container;
        container.Attach(graphic->CreateTileDesignCharacter(c.lod, nullptr, walker, scene.get()));
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetLODLevel(), c.level);
    }
}

TEST_F(MergedTileDesignGraphicTest, APlantSwaysAsALeafThatFollowsTheGraphicsScale)
{
    // The tag turns the prop into a leaf node whose texture is the model path itself, here an
    // image and not a mesh file. Although the fern is unturned, it is not merged and takes child
    // slot 0.
    CPropModelType* fern = MakeProp("Test_Fern", "Gfx/Models/Tree_Leaves.png", "AnimatedLeaf");
    fern->SetField("Scale", "2.0");
    CTileDesign* design = MakeDesign("Garden", {{fern, {}}});
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(design);
    ASSERT_TRUE(graphic);
    auto* leaf = dynamic_cast<CAnimatedLeafNode*>(graphic->GetChildSlot(0));
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->GetLeafTextureName(), "Gfx/Models/Tree_Leaves.png");
    // The model's size times the object's scale, then the graphic's scale.
    EXPECT_FLOAT_EQ(leaf->GetLeafSize(), 2.0f);
    // The leaf's size goes from 2.0 to 2.0 * 1.5 = 3.0 on this call, with no update in between.
    graphic->SetMergedScale(1.5f);
    EXPECT_FLOAT_EQ(leaf->GetLeafSize(), 3.0f);
}

TEST_F(MergedTileDesignGraphicTest, ASpellPulseMovesTheLightsWhoseSwitchIsOnAndLeavesTheStoredOnes)
{
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Lit", {{crate, {}}}));
    ASSERT_TRUE(graphic);
    for (int pass = 0; pass < 4; ++pass) {
        drawManager.RunTaskPass();
    }
    // Reads a light back from the effect after a draw. If the parameter is not found, the vector
    // stays at -1 throughout, a value that none of the checks below accepts.
    const auto lightOf = [&graphic](const char* name) {
        SmartPtr<IGFXEffect> effect;
        effect.Attach(graphic->GetEffectWrapper()->GetEffectObject());
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameterByName(name));
        GFXVector4 value{-1.0f, -1.0f, -1.0f, -1.0f};
        if (parameter) {
            parameter->GetVector(&value);
        }
        return value;
    };
    // At the height of its pulse (half its duration): only the diffuse
    // light's switch (a source) is on.
    int source = 0;
    // The arguments hold four pairs of a switch and a colour, and only the second pair has a
    // switch. Its colour {0, 0.25, 1} is what the diffuse light must show at the peak, which an
    // update of 1.0 reaches because the duration is 2.0.
    StartSpellWorldEffect(0, SDefColor{1, 0, 0, 1}, &source, SDefColor{0.0f, 0.25f, 1.0f, 1.0f}, 0,
                          SDefColor{1, 0, 0, 1}, 0, SDefColor{1, 0, 0, 1}, 2.0f);
    UpdateSpellWorldEffect(1.0f);
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    device->BeginScene();
    graphic->PreRender(scene.get());
    graphic->Render(scene.get());
    graphic->PostRender(scene.get());
    device->EndScene();
    // Run past its end: the pulse drops to 0 for the tests after this one.
    UpdateSpellWorldEffect(10.0f);
    ASSERT_FLOAT_EQ(GetSpellWorldEffectIntensity(), 0.0f);
    EXPECT_NEAR(lightOf("LightDiffuse").y, 0.25f, 1e-4f);
    EXPECT_NEAR(lightOf("LightDiffuse").z, 1.0f, 1e-4f);
    // The ambient light, switched off, keeps its colour (0.5 and the tint).
    EXPECT_GE(lightOf("LightAmbient").x, 0.5f);
    // The pulse's blue of 1.0 went to the effect alone: the graphic still stores the 0.5 it was
    // made with, so the light can return to it once the pulse ends.
    float stored[4];
    graphic->GetLightDiffuse(stored);
    EXPECT_FLOAT_EQ(stored[2], 0.5f);
}

TEST_F(MergedTileDesignGraphicTest, ADesignIsCutByTheMaskCellOfItsTileAndItsFilter)
{
    CFOWMaskTestWorld world;
    CTileMaskExclusion exclusion;
    exclusion.ClaimTile(8, 10);
    struct SCase
    {
        const char* name;
        int32_t x, y;
        bool filtered;
        float cell;
        bool maskActive;   // the shadow decal then stays away
    };
    // Two tiles are tried both with and without the filter. Tile (8, 10), which the exclusion
    // claims, gives cell 0 either way; tile (8, 8) has no cell without the filter and is excluded
    // with it. The mask counts as active whenever a filter is set, whatever the cell.
    const SCase cases[] = {
        {"on the explored land's north edge", 8, 10, false, 0.0f, false},
        {"on unexplored land", 2, 2, false, FOW_MASK_CELL_UNEXPLORED, false},
        {"amid explored land", 8, 8, false, FOW_MASK_CELL_NONE, false},
        {"its filter's own tile on the edge", 8, 10, true, 0.0f, true},
        {"a tile its filter does not claim", 8, 8, true, FOW_MASK_CELL_EXCLUDED, true},
    };
    platform::CNullGfxDevice* device = drawManager.m_Made->NullDevice();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign(c.name, {{crate, {}}}));
        ASSERT_TRUE(graphic);
        for (int pass = 0; pass < 4; ++pass) {
            drawManager.RunTaskPass();
        }
        // A filter of 0 means none. It is set on the finished graphic and has to be in place
        // before PreRender and Render, whose results are read below.
        graphic->SetMaskFilter(c.filtered ? exclusion.GetMaskFilter() : 0);
        float at[3];
        CFOWMaskTestWorld::TileCentre(c.x, c.y, at);
        // Off the tile's centre: the cell is the tile's, not the point's.
        float placed[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, at[0] + 20.0f, 0, at[2] - 30.0f, 1};
        // Puts the graphic 20 along x and -30 along z from the centre of its tile; the effect must
        // still receive at[0] and at[2], the centre itself.
        graphic->SetWorldMatrix(placed);
        device->BeginScene();
        graphic->PreRender(scene.get());
        graphic->Render(scene.get());
        graphic->PostRender(scene.get());
        device->EndScene();
        SmartPtr<IGFXEffect> effect;
        effect.Attach(graphic->GetEffectWrapper()->GetEffectObject());
        ASSERT_TRUE(effect);
        SmartPtr<IGFXEffectParameter> cell;
        cell.Attach(effect->GetParameterByName("fMaskIndex"));
        SmartPtr<IGFXEffectParameter> centre;
        centre.Attach(effect->GetParameterByName("vTileCenterPosition"));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(centre);
        float drawn = -1.0f;
        cell->GetFloat(&drawn);
        EXPECT_FLOAT_EQ(drawn, c.cell);
        GFXVector4 tile{};
        centre->GetVector(&tile);
        EXPECT_FLOAT_EQ(tile.x, at[0]);
        EXPECT_FLOAT_EQ(tile.z, at[2]);
        EXPECT_EQ(graphic->IsMaskActive(), c.maskActive);
    }
}

TEST_F(MergedTileDesignGraphicTest, AHideFromOutsideOutlastsTheLevelOfDetailFade)
{
    scene->SetLODCalculatorCount(1);
    scene->SetLODValue(0, 1.0f);
    SmartPtr<CMergedTileDesignGraphic> graphic = MakeGraphic(MakeDesign("Hut", {{crate, {}}}));
    ASSERT_TRUE(graphic);
    graphic->Update(0.0f);
    // The first update sees the level value rise from 0 to 1, which starts a fade. Stopping it and
    // setting the transparency to 0 leaves the graphic fully visible, so that any hiding below
    // comes from the calls made there.
    graphic->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_IDLE);
    graphic->SetFOWTransparency(0.0f);

    // A map object hides its design from the local player: the update's
    // fade, clear as it is, leaves it hidden until the object shows it.
    graphic->SetHidden(true);
    graphic->Update(0.0f);
    EXPECT_TRUE(graphic->IsHidden());
    graphic->SetHidden(false);
    graphic->Update(0.0f);
    EXPECT_FALSE(graphic->IsHidden());

    // What the fade hides it shows again itself.
    graphic->SetFOWTransparency(1.0f);
    graphic->Update(0.0f);
    EXPECT_TRUE(graphic->IsHidden());
    graphic->SetFOWTransparency(0.0f);
    graphic->Update(0.0f);
    EXPECT_FALSE(graphic->IsHidden());
}

TEST_F(MergedTileDesignGraphicTest, TurnedPropsAndPedestriansTakeTheGraphicsMaskFilter)
{
    CTileMaskExclusion exclusion;
    // Neither object is merged: the crate's turn of 0.5 is far over the merging limit and puts it
    // in child slot 0, and the walker becomes a character instance. Both are drawn by nodes of
    // their own, so the filter has to be handed on to them.
    CTileDesign* design = MakeDesign("Filtered", {{crate, {0.0f, 0.5f, 0.0f}}, {walker, {}, 3}});
    SDefColor white[18];
    for (SDefColor& colour : white) {
        colour = SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    }
    const SDefColor light{0.5f, 0.5f, 0.5f, 1.0f};
    SmartPtr<CMergedTileDesignGraphic> graphic;
    // Made here directly because MakeGraphic passes 0 as the last argument, which is the mask
    // filter.
    graphic.Attach(CreateMergedTileDesignGraphic(scene.get(), MERGED_TEST_EFFECT, design, white, 18, nullptr, 0,
                                                 light, light, light, light, 1, 0, 0.0f,
                                                 exclusion.GetMaskFilter()));
    ASSERT_TRUE(graphic);
    std::vector<CCharacterGraphic*> characters;
    const auto collect = [&characters](ICoreUnknown* face) {
        // The pointer goes through ICharacterGraphic first, the interface that was asked for, and
        // only then down to the class. Neither cast is checked at run time, so this relies on
        // every visited node with that interface being a CCharacterGraphic.
        characters.push_back(static_cast<CCharacterGraphic*>(static_cast<ICharacterGraphic*>(face)));
    };
    CGameSceneSink::VisitNodesWithFace(graphic->GetChildSlot(0), IID_CHARACTER_GRAPHIC, collect);
    ASSERT_EQ(graphic->GetCharacterInstanceCount(), 1u);
    auto* instance = dynamic_cast<CInstanceSceneNode*>(graphic->GetCharacterInstance(0));
    ASSERT_NE(instance, nullptr);
    // The walker's graphic hangs under the node that the instance points at, so the search starts
    // there and not at the instance.
    CGameSceneSink::VisitNodesWithFace(instance->GetInstance(), IID_CHARACTER_GRAPHIC, collect);
    // One character from the crate and one from the walker; without this check the loop below
    // would pass on an empty list.
    ASSERT_EQ(characters.size(), 2u);
    for (const CCharacterGraphic* character : characters) {
        EXPECT_EQ(character->GetUseTileMask(), 1);
        EXPECT_EQ(character->GetTileMaskFilter(), exclusion.GetMaskFilter());
    }
}
