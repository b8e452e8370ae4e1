/*
 * Checks the settings that character drawing shares: a curve from distance to scale, animation
 * event kinds found by name, material values taken from the global definitions, the outline size
 * written into an effect, and a single batch for held items. The functions under test keep their
 * state outside any object that a test owns, so the fixtures reset or release it on the way in or
 * out. The outline calls depend on order, since one of them remembers the values that the next one
 * brings back.
 */
#include "game/SceneNodes/CharacterGraphicSettings.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "tests/TestPaths.h"
#include "tests/game/SceneNodes/SceneNodeGraphicsTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

namespace
{
// The settings are process-wide: each test starts from and leaves them at
// their start values.
class CharacterGraphicSettingsTest : public ::testing::Test
{
protected:
    CharacterGraphicSettingsTest() { ResetCharacterGraphicSettings(); }
    ~CharacterGraphicSettingsTest() override { ResetCharacterGraphicSettings(); }
};

// Between two points the scale is interpolated: 5 between (0, 1.0) and (10, 1.5) gives 1.25. Below
// the first point the first segment's line goes on, so -10 gives 0.5. The last segment's line also
// goes on, but the result never drops below the last scale: at 35 the rising line gives 2.75 and
// is lifted to 3.0, at 45 it gives 3.25, and the falling line at 60 would give -0.2 and is held at
// 0.2.
TEST_F(CharacterGraphicSettingsTest, ScaleFollowsTheCurveThroughItsFivePoints)
{
    struct SCase
    {
        const char* name;
        // Five pairs of distance and scale in one row, in the order that SetGFXScaleCurve takes
        // them.
        float points[10];
        float distance;
        float scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // Two points at the same distance form a step. At the step itself the later point counts, so
    // 10 gives 4.0 while 9 still gives 1.9; below a step at the start the earlier scale of 1.0
    // holds. A curve of zeros and a distance that is not finite both give 1, which leaves the size
    // unchanged.
    const SCase cases[] = {
        {"rising, first segment", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, 5.0f, 1.25f},
        {"rising, below the first point", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, -10.0f, 0.5f},
        {"rising, inner segment", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, 25.0f, 2.25f},
        {"rising, last segment", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, 35.0f, 3.0f},
        {"rising, past the last point", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, 45.0f, 3.25f},
        {"falling, last segment", {0, 1.0f, 10, 0.8f, 20, 0.6f, 30, 0.4f, 40, 0.2f}, 35.0f, 0.3f},
        {"falling, held at the last scale", {0, 1.0f, 10, 0.8f, 20, 0.6f, 30, 0.4f, 40, 0.2f}, 60.0f, 0.2f},
        {"no curve yet", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 25.0f, 1.0f},
        {"inner step, before it", {0, 1.0f, 10, 2.0f, 10, 4.0f, 20, 5.0f, 30, 6.0f}, 9.0f, 1.9f},
        {"inner step, at it", {0, 1.0f, 10, 2.0f, 10, 4.0f, 20, 5.0f, 30, 6.0f}, 10.0f, 4.0f},
        {"first step, below it", {10, 1.0f, 10, 2.0f, 20, 3.0f, 30, 4.0f, 40, 5.0f}, 5.0f, 1.0f},
        {"last step, at it", {0, 1.0f, 10, 2.0f, 20, 3.0f, 30, 4.0f, 30, 6.0f}, 30.0f, 6.0f},
        {"last step, past it", {0, 1.0f, 10, 2.0f, 20, 3.0f, 30, 4.0f, 30, 6.0f}, 500.0f, 6.0f},
        {"distance not a number", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, nan, 1.0f},
        {"infinite distance", {0, 1.0f, 10, 1.5f, 20, 2.0f, 30, 2.5f, 40, 3.0f}, infinity, 1.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float* p = c.points;
        SetGFXScaleCurve(p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8], p[9]);
        EXPECT_NEAR(ScaleByDistance(c.distance), c.scale, 1e-5f);
    }
}

// Case is ignored but the whole name has to match: "SwingLeft" and "Swin" guard against comparing
// just the beginning. An empty or null name is no error and gives the kind for none.
TEST(CharacterGraphicSettings, AnimationEventKindsByNameInAnyCase)
{
    struct SCase
    {
        const char* name;
        int32_t kind;
    };
    const SCase cases[] = {
        {"AttackHit", ANIMATION_EVENT_ATTACK_HIT},  {"effectattach", ANIMATION_EVENT_EFFECT_ATTACH},
        {"swing", ANIMATION_EVENT_SWING},           {"CAMERASHAKE", ANIMATION_EVENT_CAMERA_SHAKE},
        {"SwingLeft", ANIMATION_EVENT_NONE},        {"Swin", ANIMATION_EVENT_NONE},
        {"", ANIMATION_EVENT_NONE},                 {nullptr, ANIMATION_EVENT_NONE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
        EXPECT_EQ(GetAnimationEventKind(c.name), c.kind);
    }
}

TEST(CharacterGraphicSettings, MaterialValuesComeFromTheDefinitionsOrThePewterOnes)
{
    // Starts without definitions, whatever an earlier test left behind: the numbers are then 0 and
    // the name null.
    ReleaseGlobalDefs();
    EXPECT_EQ(GetMaterialSpecularIntensity(1, false), 0.0f);
    EXPECT_EQ(GetMaterialSpecularExponent(1, true), 0.0f);
    EXPECT_EQ(GetMaterialEnvironmentMapName(1, true), nullptr);

    SmartPtr<COrvaneDefs> defs;
    // The getters look the definitions up globally and aren't passed this object, yet the fields
    // set through it below are the ones they read.
    defs.Attach(CreateGlobalDefs());
    ASSERT_TRUE(defs);
    defs->SetField("MaterialSpecularIntensity_Skin", "0.7");
    defs->SetField("MaterialSpecularExponent_Skin", "12");
    defs->SetField("MaterialEnvironmentMap_Skin", "skin_env.dds");
    defs->SetField("MaterialSpecularIntensity_Pewter", "0.25");
    defs->SetField("MaterialSpecularExponent_Pewter", "30");
    defs->SetField("MaterialEnvironmentMap_Pewter", "pewter_env.dds");
    EXPECT_FLOAT_EQ(GetMaterialSpecularIntensity(1, false), 0.7f);
    EXPECT_FLOAT_EQ(GetMaterialSpecularExponent(1, false), 12.0f);
    EXPECT_STREQ(GetMaterialEnvironmentMapName(1, false), "skin_env.dds");
    EXPECT_FLOAT_EQ(GetMaterialSpecularIntensity(1, true), 0.25f);
    // With the flag set the material index doesn't matter: 18 yields nothing of its own below, but
    // here it gets the pewter exponent.
    EXPECT_FLOAT_EQ(GetMaterialSpecularExponent(18, true), 30.0f);
    EXPECT_STREQ(GetMaterialEnvironmentMapName(1, true), "pewter_env.dds");
    EXPECT_EQ(GetMaterialSpecularIntensity(18, false), 0.0f);
    EXPECT_EQ(GetMaterialEnvironmentMapName(18, false), nullptr);
    // The test's own reference goes first, so that the release after it leaves no definitions for
    // later tests.
    defs = SmartPtr<COrvaneDefs>();
    ReleaseGlobalDefs();
}

// The install's character effect on the null device.
class CharacterOutlineTest : public SceneNodeGraphicsTest
{
protected:
    CharacterOutlineTest() : previousFolder(std::filesystem::current_path())
    {
        ResetCharacterGraphicSettings();
        std::filesystem::current_path(GetTestDataDir());
        // The folder was changed just before, as the path added next is relative to it.
        SetResourceBaseDirectory(nullptr);
        AddResourceFilePath("Gfx", "*.fxo");
    }
    ~CharacterOutlineTest() override
    {
        ResetCharacterGraphicSettings();
        std::filesystem::current_path(previousFolder);
    }

    // The effect's size and distance modifier.
    std::pair<float, float> EffectOutline()
    {
        // The -1 stays in place for a value that couldn't be read, so a failed lookup can't pass
        // for a real outline.
        float values[2] = {-1.0f, -1.0f};
        CResourceManagerRef resources;
        SmartPtr<CEffectWrapper> effect;
        effect.Attach(resources.Get()->GetEffect(CHARACTER_OUTLINE_EFFECT_FILE, true, false));
        SmartPtr<IGFXEffect> object;
        if (effect) {
            object.Attach(effect->GetEffectObject());
        }
        EXPECT_TRUE(object);
        const char* names[2] = {"OutlineSize", "OutlineSizeDistanceModifier"};
        // The check above doesn't end the function, so the loop itself has to stop when there is
        // no effect.
        for (int32_t index = 0; object && index < 2; ++index) {
            SmartPtr<IGFXEffectParameter> parameter;
            parameter.Attach(object->GetParameterByName(names[index]));
            EXPECT_TRUE(parameter) << names[index];
            if (parameter) {
                parameter->GetFloat(&values[index]);
            }
        }
        return {values[0], values[1]};
    }

    std::filesystem::path previousFolder;
};

TEST_F(CharacterOutlineTest, ASpecialOutlineGivesWayToTheOneItReplaced)
{
    using Outline = std::pair<float, float>;
    // Nothing remembered yet: the start values.
    SetCharacterOutlineSizeValues(2.0f, 3.0f);
    // Writes the remembered pair, not the 2 and 3 set just before, so the effect gets the start
    // values 0.5 and 1.5.
    ApplyCharacterOutlineSize();
    EXPECT_EQ(EffectOutline(), Outline(0.5f, 1.5f));

    SetCharacterOutlineSizeValues(2.0f, 3.0f);
    // Remembers the current 2 and 3, then makes 4 and 5 current and writes them to the effect.
    SetCharacterOutlineSize(4.0f, 5.0f);
    EXPECT_EQ(EffectOutline(), Outline(4.0f, 5.0f));
    // Setting the values alone remembers nothing.
    SetCharacterOutlineSizeValues(6.0f, 7.0f);
    // Brings back the remembered 2 and 3; the 6 and 7 set in between never reach the effect.
    ApplyCharacterOutlineSize();
    EXPECT_EQ(EffectOutline(), Outline(2.0f, 3.0f));
}

class HeldItemBatchTest : public CharacterGraphicSettingsTest
{
protected:
    HeldItemBatchTest() : scene(CreateScene()) { InitializeSceneNodeRegistry(); }
    // The shared batch is not owned by the fixture, so it is released here, and the scene drops
    // its batches before the registry shuts down. The scene itself is destroyed after this body,
    // and the settings are reset last, by the base class.
    ~HeldItemBatchTest() override
    {
        ReleaseHeldItemBatch();
        scene->RemoveAllModelBatches();
        ShutdownSceneNodeRegistry();
        CSceneNodeBatch::ForgetSharedDeviceCaps();
    }

    // The getter hands out a reference, which Attach takes over. The result is empty when no batch
    // exists.
    SmartPtr<ISceneNodeBatch> HeldBatch()
    {
        SmartPtr<ISceneNodeBatch> batch;
        batch.Attach(GetHeldItemBatch());
        return batch;
    }

    std::unique_ptr<CScene> scene;
};

TEST_F(HeldItemBatchTest, OneSharedBatchInTheSceneUntilReleased)
{
    EXPECT_FALSE(HeldBatch());
    EXPECT_EQ(CreateHeldItemBatch(scene.get()), 0);
    // Held to the end of the test. The empty result after the release below therefore shows that
    // the shared pointer was cleared, not that the batch was destroyed.
    const SmartPtr<ISceneNodeBatch> made = HeldBatch();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetID(), 16);
    EXPECT_EQ(made->GetRenderPriority(), 4);
    EXPECT_EQ(scene->GetModelBatchCount(), 1);
    // Made again for the same scene: the same batch.
    EXPECT_EQ(CreateHeldItemBatch(scene.get()), 0);
    EXPECT_EQ(HeldBatch(), made);
    EXPECT_EQ(scene->GetModelBatchCount(), 1);

    EXPECT_EQ(ReleaseHeldItemBatch(), 0);
    EXPECT_FALSE(HeldBatch());
    // Made anew so that the next call has something to drop: passing a null scene returns 0 like a
    // success, but leaves no shared batch behind.
    EXPECT_EQ(CreateHeldItemBatch(scene.get()), 0);
    EXPECT_EQ(CreateHeldItemBatch(nullptr), 0);
    EXPECT_FALSE(HeldBatch());
}
} // namespace
