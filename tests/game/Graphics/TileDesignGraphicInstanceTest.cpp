/*
 * Checks one placed copy of a tile design: its pedestrians, fading, spinning objects, decals,
 * scale and rebuilding when the shared design changes. Instances come either from the constructor
 * plus Initialize or from the factory, and only the factory's ones are expected to have a base
 * graphic. Most effects appear at the next Update, so cases set a value, call Update, often with
 * zero seconds, and then read the state. The options table, the pedestrian managers, the motion
 * paths and the random seed are global; all but the seed are cleared by the fixture's destructor.
 */
#include "game/Graphics/TileDesignGraphicInstance.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/hud/PedestrianManager.h"
#include "game/hud/PedestrianMotionPaths.h"
#include "tests/game/hud/PedestrianTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
constexpr int32_t SHADOWS_OPTION = 13;

void SetShadowsOption(int32_t on)
{
    // One entry more than the index, so that slot 13 exists. The new table replaces the whole
    // global one, and any other option registered there is gone with it.
    auto table = std::make_unique<CPrefsOptionTable>(SHADOWS_OPTION + 1);
    table->RegisterBoolOption("Display", "Shadows", SHADOWS_OPTION, on);
    SetPrefsOptionTable(std::move(table));
}

void AddSpinningObject(CTileDesign* design, const SVector3& position, const SVector3& speed)
{
    CTileDesignObject object;
    object.SetPosition(position);
    object.SetRotationSpeed(speed);
    // The design keeps a copy, so the object on the stack may end with this function.
    design->AddObjectCopy(&object);
}

// Needs a design with at least one object, since an empty one would ask for index -1. The pointer
// comes with a reference that the caller has to release or attach.
CTileDesignObject* LastObject(CTileDesign* design)
{
    return design->GetObject(design->GetObjectCount() - 1);
}
} // namespace

class TileDesignGraphicInstanceTest : public PedestrianTestFixture
{
protected:
    // Runs before the base fixture's destructor, so the inherited scene still exists while these
    // globals are cleared.
    ~TileDesignGraphicInstanceTest() override
    {
        SetPrefsOptionTable(nullptr);
        ReleasePedestrianManagers();
        ClearPedestrianMotionPaths();
    }

    // An instance of the design, not in the scene's tree, initialised in it.
    SmartPtr<CTileDesignGraphicInstance> MakeInstance(CTileDesign* design)
    {
        // The design is set before Initialize, so the instance already knows its objects when it
        // enters the scene. No base graphic is made on this path.
        SmartPtr<CTileDesignGraphicInstance> instance(new CTileDesignGraphicInstance());
        instance->SetTileDesign(design);
        instance->Initialize(scene.get());
        return instance;
    }

    SmartPtr<CTileDesignGraphicInstance> MakeFromFactory(CTileDesign* design, int32_t decals, float height)
    {
        const SDefColor white{1.0f, 1.0f, 1.0f, 1.0f};
        SmartPtr<CTileDesignGraphicInstance> instance;
        // Attach takes over the reference the factory returns; a second one would keep the
        // instance alive for good. The 3 is the height map kind that the decal test reads back.
        instance.Attach(CreateTileDesignGraphicInstance(scene.get(), design, nullptr, 0, nullptr, 3, white, white,
                                                        white, white, decals, 0, height));
        return instance;
    }
};

TEST_F(TileDesignGraphicInstanceTest, ItsPedestriansWalkWithTheSceneAndDrawWithTheInstance)
{
    StartScene();
    SPedestrianDesign design("TD_Wayside_Test", 2);
    // A raw pointer, because the scene's tree keeps the node; it may be used until scene.reset()
    // below. Built with its design, the instance already has its manager, though no figures before
    // Initialize.
    CTileDesignGraphicInstance* instance = new CTileDesignGraphicInstance(design.design);
    scene->AddNode(instance);
    CPedestrianManager* pedestrians = instance->GetPedestrianManager();
    ASSERT_NE(pedestrians, nullptr);
    EXPECT_FLOAT_EQ(pedestrians->GetScaleMatrix().m[0], 0.075f);
    EXPECT_EQ(pedestrians->GetLODIndex(), 7);
    EXPECT_EQ(pedestrians->GetPedestrianCount(), 0u);
    void* asked = nullptr;
    ASSERT_TRUE(instance->QueryInterface(IID_TILE_DESIGN_GRAPHIC_INSTANCE, &asked));
    // Gives back the reference that QueryInterface added. If it stayed, the instance would outlive
    // the scene and the design would still count it at the end.
    instance->Release();
    EXPECT_EQ(GetTileDesignGraphicInstanceCount(design.design), 1);

    // One figure a path once it is in the scene.
    ASSERT_EQ(instance->Initialize(scene.get()), S_OK);
    // An ASSERT, because figures 0 and 1 are reached by index from here on.
    ASSERT_EQ(pedestrians->GetPedestrianCount(), 2u);
    // The tile's box would put the instance outside the test camera's
    // view: without a box it is never culled.
    instance->SetLocalBoundingBox(nullptr);
    float matrix[16];
    SetTranslationMatrix(matrix, 500.0f, 20.0f, 300.0f);
    instance->SetWorldMatrix(matrix);
    scene->SetCullingDisabled(1);
    scene->Update(0.5f);
    EXPECT_FLOAT_EQ(pedestrians->GetPedestrianTime(0), 0.5f);
    EXPECT_FLOAT_EQ(pedestrians->GetPedestrianTime(1), 0.5f);

    device->BeginScene();
    // Clears the records, so the count covers this frame alone. Two indexed draws, one a figure,
    // also mean that the instance adds none of its own.
    device->ResetCallRecords();
    scene->Render();
    device->EndScene();
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 2u);
    // A view's draw node draws the listed instance alone, its children
    // listed apart: the pedestrians come with the instance's own drawing.
    device->BeginScene();
    device->ResetCallRecords();
    EXPECT_EQ(instance->Render(scene.get()), S_OK);
    device->EndScene();
    EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, 2u);

    // The flag is passed on to the figures. One is looked at after hiding and the other after
    // showing.
    instance->SetHidden(true);
    EXPECT_TRUE(pedestrians->GetPedestrianNode(0)->IsHidden());
    instance->SetHidden(false);
    EXPECT_FALSE(pedestrians->GetPedestrianNode(1)->IsHidden());

    // Gone with the scene: the manager keeps neither figures nor design,
    // and the design counts no instance.
    pedestrians->AddRef();
    scene.reset();
    EXPECT_EQ(pedestrians->GetPedestrianCount(), 0u);
    EXPECT_EQ(pedestrians->GetTileDesign(), nullptr);
    EXPECT_EQ(GetTileDesignGraphicInstanceCount(design.design), 0);
    pedestrians->Release();
}

TEST_F(TileDesignGraphicInstanceTest, PedestriansEnabledBeforeInitializeMakeNoManager)
{
    StartScene();
    SPedestrianDesign design("TD_Walks", 2);
    SmartPtr<CTileDesignGraphicInstance> instance(new CTileDesignGraphicInstance());
    instance->SetTileDesign(design.design);
    // Before Initialize this only stores the wish: the flag reads 1 afterwards, but neither this
    // call nor Initialize makes a manager.
    instance->EnablePedestrians(true);
    EXPECT_EQ(instance->GetPedestrianManager(), nullptr);
    instance->Initialize(scene.get());
    EXPECT_EQ(instance->GetPedestrianManager(), nullptr);
    EXPECT_EQ(instance->ArePedestriansEnabled(), 1);

    // Enabled once it stands in the scene: the manager comes with its
    // figures; switched off, they hide.
    instance->EnablePedestrians(true);
    // The flag was already on, so EnablePedestrians must not return early when the value is
    // unchanged; the second call is the one that makes the manager.
    CPedestrianManager* pedestrians = instance->GetPedestrianManager();
    ASSERT_NE(pedestrians, nullptr);
    ASSERT_EQ(pedestrians->GetPedestrianCount(), 2u);
    // Switching off keeps the manager and its figures and only hides them, so the pointer can
    // still be used.
    instance->EnablePedestrians(false);
    EXPECT_TRUE(pedestrians->GetPedestrianNode(0)->IsHidden());
}

TEST_F(TileDesignGraphicInstanceTest, OnlyALevelOfDetailMoveAboveAMillionthStartsAFade)
{
    StartScene();
    // Makes the slot the instance reads its level of detail from.
    scene->SetLODCalculatorCount(1);
    SPedestrianDesign design("TD_Fading");
    SmartPtr<CTileDesignGraphicInstance> instance = MakeInstance(design.design);
    instance->Update(0.0f);   // remembers the value 1
    ASSERT_EQ(instance->GetFOWTransparencyFadeState(), FOW_TRANSPARENCY_FADE_IDLE);

    struct SCase
    {
        const char* name;
        float value;
        int32_t state;
    };
    // The order matters, as each row is compared with the value remembered from the one before:
    // the rise of a tenth starts from the 0.9 of the fall.
    const SCase cases[] = {
        {"a fall of half a millionth", 1.0f - 5e-7f, FOW_TRANSPARENCY_FADE_IDLE},
        {"a fall of a tenth", 0.9f, FOW_TRANSPARENCY_FADE_VANISHING},
        {"a rise of a tenth", 1.0f, FOW_TRANSPARENCY_FADE_APPEARING},
    };
    for (const SCase& c : cases) {
        // Each case from an opaque, idle instance.
        instance->SetFOWTransparency(0.5f);
        // Ends the fade the case before has started, so the state read below comes from this
        // case's own Update.
        instance->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_IDLE);
        scene->SetLODValue(0, c.value);
        // Zero seconds are enough to notice the new value, and they leave a fade that has just
        // begun no time to run on.
        instance->Update(0.0f);
        EXPECT_EQ(instance->GetFOWTransparencyFadeState(), c.state) << c.name;
    }
}

TEST_F(TileDesignGraphicInstanceTest, AFadedOutInstanceComesBackOnlyWhenShownWhenFaded)
{
    StartScene();
    scene->SetLODCalculatorCount(1);
    SPedestrianDesign design("TD_Fading");
    // A new instance for each setting, with the scene's value put back to 1 first, so that both
    // remember the same start.
    for (const int32_t show : {0, 1}) {
        SmartPtr<CTileDesignGraphicInstance> instance = MakeInstance(design.design);
        instance->SetShowWhenFaded(show);
        instance->SetFOWTransparencyFadeTime(1.0f);
        scene->SetLODValue(0, 1.0f);
        instance->Update(0.0f);
        scene->SetLODValue(0, 0.0f);
        // Two seconds against a fade time of one, so the fade runs to its end and hides the
        // instance.
        instance->Update(2.0f);
        ASSERT_TRUE(instance->IsHidden()) << "show " << show;
        // Half way back in: the fade runs at transparency 0.5.
        scene->SetLODValue(0, 1.0f);
        instance->Update(0.5f);
        EXPECT_NEAR(instance->GetFOWTransparency(), 0.5f, 1e-5f);
        // The transparency moves to 0.5 for both settings, but an instance not shown when faded
        // stays hidden all the same.
        EXPECT_EQ(instance->IsHidden(), show == 0) << "show " << show;
    }
}

TEST_F(TileDesignGraphicInstanceTest, ATurningObjectGainsItsSpeedASecondFromARandomStart)
{
    StartScene();
    SPedestrianDesign design("TD_Spinning");
    AddSpinningObject(design.design, SVector3{0, 0, 0}, SVector3{0, 0.5f, 0});
    AddSpinningObject(design.design, SVector3{10, 0, 0}, SVector3{0, 0, 0});
    // Seeded before the instance is made, because the start angles are drawn while it is set up.
    SeedTileDesignSpinStarts(7);
    SmartPtr<CTileDesignGraphicInstance> instance = MakeInstance(design.design);
    // A reference into the instance, read again after the updates. It stays good only because a
    // rebuild refills this vector instead of putting another in its place.
    const std::vector<SVector3>& offsets = *instance->GetObjectRotationOffsets();
    ASSERT_EQ(offsets.size(), 2u);
    const float start = offsets[0].y;
    EXPECT_GE(start, 0.0f);
    // The start is at most one full turn's worth of the speed: 0.5 * 6.2831855, about 3.14.
    EXPECT_LE(start, 0.5f * 6.2831855f);
    // Another seed, another start: the start is the random draw's.
    SeedTileDesignSpinStarts(8);
    EXPECT_NE(MakeInstance(design.design)->GetObjectRotationOffsets()->at(0).y, start);

    // The first update's rebuild keeps the start.
    for (int step = 0; step < 4; ++step) {
        // Four steps of a quarter second add 0.5 * 1 = 0.5 to the start.
        instance->Update(0.25f);
    }
    EXPECT_NEAR(offsets[0].y, start + 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(offsets[0].x, 0.0f);
    EXPECT_FLOAT_EQ(offsets[0].z, 0.0f);
    // An object without speed gets no random start either and stays at 0.
    EXPECT_FLOAT_EQ(offsets[1].y, 0.0f);
}

TEST_F(TileDesignGraphicInstanceTest, TheFactorysDecalsStandAtTheirHeightsAndTheShadowNeedsTheOption)
{
    StartScene();
    SPedestrianDesign design("TD_Decals");
    design->SetDecalName("Game/Gfx/Decals/UnitShadow.png");
    design->SetLowResShadow("Game/Gfx/Decals/UnitShadow.png");
    struct SCase
    {
        const char* name;
        int32_t shadows;
        int32_t decals;
        int32_t designWanted;
        int32_t shadowWanted;
    };
    const SCase cases[] = {
        {"decals with shadows", 1, 1, 1, 1},
        {"decals, shadows off", 0, 1, 1, 0},
        {"no decals", 1, 0, 0, 0},
    };
    for (const SCase& c : cases) {
        // Put in place before the factory runs, since the shadow switch is read straight after
        // creation.
        SetShadowsOption(c.shadows);
        SmartPtr<CTileDesignGraphicInstance> instance = MakeFromFactory(design.design, c.decals, 0.2f);
        ASSERT_TRUE(instance) << c.name;
        EXPECT_EQ(instance->IsDesignDecalEnabled(), c.designWanted) << c.name;
        EXPECT_EQ(instance->IsShadowDecalEnabled(), c.shadowWanted) << c.name;
        EXPECT_FLOAT_EQ(instance->GetDesignDecalHeight(), 0.2f) << c.name;
        // The shadow lies 0.25 above the design decal. Both heights are kept even in the case
        // without decals.
        EXPECT_FLOAT_EQ(instance->GetShadowDecalHeight(), 0.45f) << c.name;
        EXPECT_EQ(instance->GetHeightMapKind(), 3) << c.name;
        SmartPtr<CSceneNode> base;
        // GetBaseGraphic adds a reference for the caller, so it is attached and not copied.
        base.Attach(instance->GetBaseGraphic());
        EXPECT_TRUE(base) << c.name;

        float matrix[16];
        SetTranslationMatrix(matrix, 300.0f, 12.0f, 200.0f);
        instance->SetWorldMatrix(matrix);
        // The decals are looked for after an Update that follows the placement, so they already
        // stand where the instance does.
        instance->Update(0.0f);
        EXPECT_EQ(instance->PeekDesignDecal() != nullptr, c.designWanted != 0) << c.name;
        EXPECT_EQ(instance->GetShadowDecal() != nullptr, c.shadowWanted != 0) << c.name;
        const struct
        {
            CDecalGraphic* decal;
            float raise;
        } decals[] = {{instance->PeekDesignDecal(), 0.2f}, {instance->GetShadowDecal(), 0.45f}};
        for (const auto& entry : decals) {
            if (entry.decal == nullptr) {
                // A decal this case does not want is null and has no place to compare.
                continue;
            }
            GFXMatrix world;
            entry.decal->GetWorldMatrix(&world);
            // The instance stands at 12, so the decals lie at 12.2 and 12.45.
            EXPECT_FLOAT_EQ(world.m[13], 12.0f + entry.raise) << c.name;
            EXPECT_FLOAT_EQ(world.m[12], 300.0f) << c.name;
        }
    }
}

TEST_F(TileDesignGraphicInstanceTest, AnObjectAddedToASharedDesignRebuildsEveryInstance)
{
    StartScene();
    SPedestrianDesign design("TD_Shared");
    AddSpinningObject(design.design, SVector3{10, 0, 0}, SVector3{});
    SmartPtr<CTileDesignGraphicInstance> first = MakeFromFactory(design.design, 0, 0.0f);
    SmartPtr<CTileDesignGraphicInstance> second = MakeFromFactory(design.design, 0, 0.0f);
    ASSERT_TRUE(first && second);
    SmartPtr<CSceneNode> base;
    base.Attach(first->GetBaseGraphic());
    SmartPtr<CSceneNode> secondBase;
    secondBase.Attach(second->GetBaseGraphic());
    ASSERT_TRUE(base);
    // Two instances of one design share a single base graphic, so an object queued on it concerns
    // both.
    EXPECT_EQ(base.Get(), secondBase.Get());
    EXPECT_EQ(GetTileDesignGraphicInstanceCount(design.design), 2);

    // Placed 20 up at twice the size: the flat ground at 0 lies 10 design
    // units below each object.
    float matrix[16];
    SetTranslationMatrix(matrix, 0.0f, 20.0f, 0.0f);
    for (CTileDesignGraphicInstance* instance : {first.Get(), second.Get()}) {
        instance->SetWorldMatrix(matrix);
        instance->SetScale(2.0f);
        instance->Update(0.0f);
        ASSERT_NE(instance->GetObjectHeights(), nullptr);
        ASSERT_EQ(instance->GetObjectHeights()->size(), 1u);
        // The distance to the ground is taken in the design's own size: (0 - 20) / 2 = -10.
        EXPECT_FLOAT_EQ(instance->GetObjectHeights()->at(0), -10.0f);
    }
    // Read after the first Update, so the builds that belong to setting up are left out of the
    // comparison.
    const uint32_t firstBuilds = first->GetRebuildCount();
    const uint32_t secondBuilds = second->GetRebuildCount();

    // Adding to the design alone is not the whole step: the object is also queued on the shared
    // graphic, and a frame is rendered before the instances are updated.
    AddSpinningObject(design.design, SVector3{-10, 0, 0}, SVector3{0, 1.0f, 0});
    ITileDesignGraphic* face = nullptr;
    ASSERT_TRUE(base->QueryInterface(IID_TILE_DESIGN_GRAPHIC, reinterpret_cast<void**>(&face)));
    SmartPtr<CTileDesignObject> added;
    // Takes over the reference LastObject returns, and with it the object just added.
    added.Attach(LastObject(design.design));
    face->QueueObject(added.Get());
    face->Release();
    drawManager.RenderFrame();
    first->Update(0.0f);
    second->Update(0.0f);
    for (CTileDesignGraphicInstance* instance : {first.Get(), second.Get()}) {
        ASSERT_NE(instance->GetObjectHeights(), nullptr);
        EXPECT_EQ(instance->GetObjectHeights()->size(), 2u);
        EXPECT_EQ(instance->GetObjectRotationOffsets()->size(), 2u);
    }
    // Exactly one more build each: a single added object must not rebuild an instance twice, nor
    // leave one of them out.
    EXPECT_EQ(first->GetRebuildCount(), firstBuilds + 1);
    EXPECT_EQ(second->GetRebuildCount(), secondBuilds + 1);
}

TEST_F(TileDesignGraphicInstanceTest, AScaleOfZeroOrLessIsRefused)
{
    StartScene();
    SPedestrianDesign design("TD_Scaled");
    SmartPtr<CTileDesignGraphicInstance> instance = MakeInstance(design.design);
    instance->SetScale(1.5f);
    // A refused value leaves the last good one in place. Ground distances are divided by the
    // scale, so 0 would give them no usable value.
    for (const float refused : {0.0f, -2.0f}) {
        instance->SetScale(refused);
        EXPECT_FLOAT_EQ(instance->GetScale(), 1.5f) << refused;
    }
    // Without a base graphic nothing can be hit.
    std::vector<SRayHit> hits;
    // The ray points straight down at the instance from 100 above and would meet a figure standing
    // there.
    EXPECT_FALSE(instance->IntersectRay(GFXVector3{0, 100, 0}, GFXVector3{0, -1, 0}, hits));
}
