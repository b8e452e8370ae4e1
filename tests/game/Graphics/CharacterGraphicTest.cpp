/*
 * Tests the character graphic itself in two settings: pedestrians made with the short form of
 * CreateCharacterGraphic, and unit characters made by the unit fixture. Most tests make a
 * character, set something, step it with Update and read timers, scales, decals or events back, so
 * the size and number of the steps are part of what is expected. Animation time is limited to 0.09
 * s per update, which many of the numbers below are built on. Display options are set in a shared
 * table before the character that should obey them is made.
 */
#include "game/Graphics/CharacterGraphic.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IAnimationController.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "engine/Core/SmartPtr.h"
#include "game/hud/PedestrianManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"
#include "tests/game/hud/PedestrianTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

// Each test calls StartScene before Make, since Make hands the fixture's scene to the factory.
class CharacterGraphicTest : public PedestrianTestFixture
{
protected:
    // Returns an empty pointer when the factory refuses and asserts nothing itself, so tests of
    // failing models can use it too. The count says how many rows of four floats may be read from
    // colours.
    SmartPtr<CCharacterGraphic> Make(const char* model, const char* pack, const float (*colours)[4] = nullptr,
                                     int32_t count = 0)
    {
        SmartPtr<CCharacterGraphic> node;
        node.Attach(CreateCharacterGraphic(scene.get(), model, pack, CPedestrianManager::EFFECT, colours, count,
                                           CPedestrianManager::SHADOW_DECAL));
        return node;
    }

    // Fetches the controller anew on each call and lets its reference go on return. A missing
    // controller gives -1, which no expected time in these tests matches.
    static float ControllerTime(CCharacterGraphic& node, int32_t animation)
    {
        SmartPtr<IAnimationController> controller;
        controller.Attach(node.GetAnimationController(0, animation));
        return controller ? controller->GetLocalTime() : -1.0f;
    }
};

TEST_F(CharacterGraphicTest, ThePacksFirstAnimationLoopsFromTheStart)
{
    StartScene();
    SmartPtr<CCharacterGraphic> node = Make(CPedestrianManager::FEMALE_MODEL, CPedestrianManager::ANIMATION_PACK);
    ASSERT_TRUE(node);
    ASSERT_EQ(node->GetDefaultAnimation(), 4);
    ICharacterGraphic* asked = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_CHARACTER_GRAPHIC, reinterpret_cast<void**>(&asked)));
    EXPECT_EQ(asked, static_cast<ICharacterGraphic*>(node.Get()));
    // QueryInterface added a reference, and it has to be given back by hand because asked is a
    // plain pointer.
    asked->Release();

    SmartPtr<IAnimationController> controller;
    controller.Attach(node->GetAnimationController(0, 4));
    ASSERT_TRUE(controller);
    const float duration = controller->GetDuration();
    ASSERT_GT(duration, 0.0f);
    // Updates animate 0.09 s at most: five of 0.05 s make 0.25 s.
    for (int i = 0; i < 5; ++i) {
        // Steps of 0.05 s stay under the limit, so no time is lost and the sum can be predicted.
        node->Update(0.05f);
    }
    EXPECT_NEAR(ControllerTime(*node, 4), 0.25f, 1e-4f);
    // Past its end it starts again rather than stop.
    const int steps = int(std::lround(duration / 0.05f));
    for (int i = 0; i < steps; ++i) {
        node->Update(0.05f);
    }
    EXPECT_NEAR(ControllerTime(*node, 4), 0.25f + steps * 0.05f - duration, 1e-3f);
    EXPECT_GT(controller->GetPlaybackSpeed(), 0.0f);
}

TEST_F(CharacterGraphicTest, AMissingPackLeavesTheModelsOwnWalkAndAMissingModelNoFigure)
{
    StartScene();
    {
        CTestLog log;
        SmartPtr<CCharacterGraphic> node = Make(CPedestrianManager::MALE_MODEL, "gfx/pedestrians/NoSuchPack.x");
        ASSERT_TRUE(node);
        EXPECT_EQ(log.Count("WARNING: CCharacterGraphic::Initialize could not merge animation pack "
                            "gfx/pedestrians/NoSuchPack.x"),
                  1u);
        // Without a merged pack the default is index 0, where the test above got 4 with one.
        EXPECT_EQ(node->GetDefaultAnimation(), 0);
    }
    {
        CTestLog log;
        // A missing model is an error and yields no figure, whereas the missing pack above cost a
        // warning and the figure was still made.
        EXPECT_FALSE(Make("gfx/pedestrians/NoSuchModel.x", CPedestrianManager::ANIMATION_PACK));
        EXPECT_EQ(log.Count("ERROR: CCharacterGraphic::Initialize FAILED to load model: gfx/pedestrians/NoSuchModel.x"),
                  1u);
    }
    {
        CTestLog log;
        SmartPtr<CCharacterGraphic> none;
        none.Attach(CreateCharacterGraphic(nullptr, CPedestrianManager::MALE_MODEL, nullptr, nullptr, nullptr, 0,
                                           nullptr));
        EXPECT_FALSE(none);
        EXPECT_EQ(log.Count("CreateCharacterGraphic - scene ptr is NULL"), 1u);
    }
}

TEST_F(CharacterGraphicTest, KeepsAtMostEighteenColours)
{
    StartScene();
    float colours[20][4] = {};
    for (int i = 0; i < 20; ++i) {
        // Each row's red is its index plus one, so a value names its row and cannot be mistaken
        // for an unset 0.
        colours[i][0] = float(i + 1);
    }
    SmartPtr<CCharacterGraphic> all = Make(CPedestrianManager::MALE_MODEL, nullptr, colours, 20);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->GetColor(17)[0], 18.0f);
    // The answer past the last slot is null and not a zero colour, so a caller must check the
    // index or the pointer before reading.
    EXPECT_EQ(all->GetColor(18), nullptr);
    SmartPtr<CCharacterGraphic> few = Make(CPedestrianManager::MALE_MODEL, nullptr, colours, 2);
    ASSERT_TRUE(few);
    EXPECT_EQ(few->GetColor(1)[0], 2.0f);
    // The array holds 3 in this row, but a count of 2 was passed, so the row is not read and the
    // slot stays zero.
    EXPECT_EQ(few->GetColor(2)[0], 0.0f);
}

// The unit characters the factory makes over the game animation node.
class UnitCharacterGraphicTest : public UnitCharacterTestFixture
{
protected:
    ~UnitCharacterGraphicTest() override { ReleaseAllSceneNodes(); }
};

TEST_F(UnitCharacterGraphicTest, AnswersEachFaceItCarries)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    CCharacterGraphic* raw = node.Get();
    // The bases lie at different addresses within the object. Each static_cast gives the address
    // of one of them, and QueryInterface has to answer with exactly that address for its id.
    const struct
    {
        uint32_t id;
        void* expected;
    } faces[] = {
        {IID_CHARACTER_GRAPHIC, static_cast<ICharacterGraphic*>(raw)},
        {IID_ORVANE_ANIMATION_NODE, static_cast<IOrvaneAnimationNode*>(raw)},
        {IID_FOW_COLOR_FADE_NODE, static_cast<IFOWColorFadeNode*>(raw)},
        {IID_FOW_TRANSPARENCY_FADE_NODE, static_cast<IFOWTransparencyFadeNode*>(raw)},
        {IID_ANIMATION_NODE, static_cast<IAnimationNode*>(raw)},
    };
    for (const auto& face : faces) {
        SCOPED_TRACE(face.id);
        void* out = nullptr;
        ASSERT_TRUE(raw->QueryInterface(face.id, &out));
        EXPECT_EQ(out, face.expected);
        // Gives back the reference of the successful query, so the loop leaves the count as it
        // found it.
        raw->Release();
    }
    const GFXColorValue fog = raw->GetFOWColor();
    EXPECT_FLOAT_EQ(fog.r, 0.2f);
    EXPECT_FLOAT_EQ(fog.a, 1.0f);
}

TEST_F(UnitCharacterGraphicTest, UpdatesAnimateAtMostATenthOfASecondAndNotOnceFadedOut)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    node->Update(0.5f);
    EXPECT_FLOAT_EQ(node->GetPhaseTime(), 0.09f);
    node->SetAnimationSpeed(2.0f);
    node->Update(0.5f);
    // The speed is applied after the limit: 0.5 s is cut to 0.09 s, doubled to 0.18 s and added to
    // the 0.09 s already there.
    EXPECT_FLOAT_EQ(node->GetPhaseTime(), 0.27f);

    // The update in which the fade ends hides the node and animates nothing.
    node->SetHideWhenFadedOut(1);
    node->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
    // The fade is not held to the 0.09 s limit, so this one long update carries it to its end.
    node->Update(5.0f);
    EXPECT_TRUE(node->IsHidden());
    EXPECT_FLOAT_EQ(node->GetTransparency(), 1.0f);
    EXPECT_FLOAT_EQ(node->GetPhaseTime(), 0.27f);
    // Coming back with show-when-fading shows it again.
    node->SetShowWhenFading(1);
    node->StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_APPEARING);
    node->Update(0.75f);
    EXPECT_FALSE(node->IsHidden());
    // Half the transparency is gone after 0.75 s, so here too the fade has used the whole elapsed
    // time.
    EXPECT_NEAR(node->GetTransparency(), 0.5f, 1e-5f);
}

TEST_F(UnitCharacterGraphicTest, BlinksInThreeSixtiethsAndWaitsThreeToSixSeconds)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    // The wait differs from one blink to the next, so the range is checked over twenty of them.
    for (int blink = 0; blink < 20; ++blink) {
        const float wait = node->GetBlinkTimer();
        EXPECT_GE(wait, 3.0f);
        EXPECT_LE(wait, 6.0f);
        // Run the wait out, then every step of the blink takes 1/60 s.
        node->Update(0.0f);
        // The last step is cut to what is left, so the wait ends without running into the blink. A
        // wait of 3.0 s takes 33 steps of 0.09 s and one of 0.03 s. Ending below 1e-5 keeps a
        // rounding remainder from adding another update.
        for (float left = wait; left >= 1e-5f; left -= 0.09f) {
            node->Update(std::min(left, 0.09f));
        }
        for (int state = 1; state <= 3; ++state) {
            ASSERT_EQ(node->GetBlinkState(), state);
            EXPECT_NEAR(node->GetBlinkTimer(), 1.0f / 60.0f, 1e-6f);
            node->Update(1.0f / 60.0f);
        }
        // After the third state the blink is over and the timer holds a new wait, which the next
        // round reads first.
        ASSERT_EQ(node->GetBlinkState(), 0);
    }
}

TEST_F(UnitCharacterGraphicTest, TheUnitSizeOptionScalesUpToTheMaximum)
{
    // Option 3 asks for 1.25 and gets it under a maximum of 10, but is held to 1.1 when that is
    // the maximum. Option 5 has no scale of its own and gives 1. The last case repeats option 0
    // with the ignore flag set, which gives 1 and not 0.5.
    const struct
    {
        int32_t option;
        float maximum;
        int32_t ignore;
        float expected;
    } cases[] = {
        {3, 10.0f, 0, 1.25f}, {3, 1.1f, 0, 1.1f}, {0, 10.0f, 0, 0.5f}, {4, 10.0f, 0, 1.5f},
        {5, 10.0f, 0, 1.0f},  {0, 10.0f, 1, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        GetPrefsOptionTable()->SetIntOption(UNIT_SCALE_OPTION, c.option, false);
        SmartPtr<CCharacterGraphic> node = Make();
        ASSERT_TRUE(node);
        node->SetMaximumScale(c.maximum);
        node->SetIgnoreUnitScaleOption(c.ignore);
        // The scale is read after an update, however short, so that the option has been applied.
        node->Update(0.01f);
        EXPECT_FLOAT_EQ(node->GetZoomScale(), c.expected);
    }
}

// A figure the world map drew at half size and a window then takes off the
// map's scaling (as a unit scene view does, which never updates it again):
// its size is its own at once, so the view's camera and culling see the
// figure it draws, not half of it.
TEST_F(UnitCharacterGraphicTest, ScalingTakenOffTakesTheMapsSizeOffWithoutAnUpdate)
{
    GetPrefsOptionTable()->SetIntOption(UNIT_SCALE_OPTION, 0, false);
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    node->Update(0.01f);
    ASSERT_FLOAT_EQ(node->GetZoomScale(), 0.5f);
    CBoundingBox half;
    node->GetScaledBoundingBox(&half);
    // The edge has to lie above zero, or the doubling checked further down would hold for any
    // scale.
    ASSERT_GT(half.GetMax().y, 0.0f);

    node->SetScaleFlags(0, 0);
    node->SetIgnoreUnitScaleOption(1);
    // No Update comes between the setters and this check, so the setters themselves have to bring
    // the zoom up to date.
    EXPECT_FLOAT_EQ(node->GetZoomScale(), 1.0f);
    CBoundingBox whole;
    node->GetScaledBoundingBox(&whole);
    // The zoom went from 0.5 to 1, so the box has to grow by the same factor of 2.
    EXPECT_FLOAT_EQ(whole.GetMax().y, 2.0f * half.GetMax().y);

    // Given back, the option applies again as soon.
    node->SetIgnoreUnitScaleOption(0);
    EXPECT_FLOAT_EQ(node->GetZoomScale(), 0.5f);
}

TEST_F(UnitCharacterGraphicTest, EventsAreRecordedAndHandedToTheCallback)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    // The callback captures nothing, so what it fills must be static. The list then survives the
    // test and is cleared in case the test runs again in the same process.
    static std::vector<std::string> heard;
    heard.clear();
    node->SetAnimationEventCallback([](int32_t kind, CSceneNode*, const char* argument) {
        // A null argument is written as "-" so that it differs from an empty one: an attack gives
        // "0:-", while a sound tag with no name after it gives "5:".
        heard.push_back(std::to_string(kind) + ":" + (argument != nullptr ? argument : "-"));
    });
    // The odd spellings show that tags are matched without regard to case. On and off share a kind
    // and differ in the flag. Kinds 0 and 1 keep the value that came with them, while kinds 2 to 4
    // store -1 although 5 was sent.
    const struct
    {
        const char* text;
        int16_t value;
        int32_t kind;
        int32_t flag;
        int32_t storedValue;
    } events[] = {
        {"hkAttackHitOn", 3, 0, 1, 3},  {"hkAttackHitOff", 7, 0, 0, 7}, {"HKEFFECTATTACH", 2, 1, 1, 2},
        {"hkSwingOn", 5, 2, 1, -1},     {"hkCamShakeOn", 5, 3, 1, -1},  {"hkdodgeon", 5, 4, 1, -1},
        {"hkDodgeOff", 5, 4, 0, -1},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.text);
        SAnimationAnnotation annotation;
        annotation.text = e.text;
        annotation.boneIndex = e.value;
        // The annotation is handed over directly, so no animation has to play for the event to
        // arrive.
        node->OnAnnotation(annotation);
        EXPECT_EQ(node->GetAnimationEventFlag(e.kind), e.flag);
        EXPECT_EQ(node->GetAnimationEventValue(e.kind), e.storedValue);
    }
    // The attack's values leave the effect's alone.
    EXPECT_EQ(node->GetAnimationEventValue(1), 2);
    // Kind 6 is sent by none of the events here and reads like a cleared one: flag 0 and value -1.
    EXPECT_EQ(node->GetAnimationEventFlag(6), 0);
    EXPECT_EQ(node->GetAnimationEventValue(6), -1);
    // The sound's name is what follows its tag, wherever the tag stands.
    for (const char* text : {"hkPlaySFXSword_Swing", "Foot_hkPlaySFXStep", "hkplaysfx"}) {
        SAnimationAnnotation annotation;
        annotation.text = text;
        node->OnAnnotation(annotation);
    }
    const std::vector<std::string> expected = {"0:-", "0:-", "1:-", "2:-", "3:-", "4:-",
                                               "4:-", "5:Sword_Swing", "5:Step", "5:"};
    EXPECT_EQ(heard, expected);
    // Clearing returns flags to 0 and values to -1; the last value sent for kind 0 was 7.
    EXPECT_EQ(node->ClearAnimationEvents(), -1);
    EXPECT_EQ(node->GetAnimationEventFlag(0), 0);
    EXPECT_EQ(node->GetAnimationEventValue(0), -1);
}

TEST_F(UnitCharacterGraphicTest, AMeshWithoutSkeletonStandsOnBothDecals)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    ASSERT_NE(node->GetShadowDecal(), nullptr);
    ASSERT_NE(node->GetClothShadowDecal(), nullptr);
    EXPECT_STREQ(node->GetShadowDecal()->GetName(), "CharacterGraphic_Shadow");
    EXPECT_STREQ(node->GetClothShadowDecal()->GetName(), "CharacterGraphic_ClothShadow");
    EXPECT_TRUE(node->GetClothShadowDecal()->IsClothMapDecal());
    // File names are compared without regard to case.
    EXPECT_STRCASEEQ(node->GetClothShadowDecal()->GetTextureName(), CHARACTER_CLOTH_SHADOW_TEXTURE);

    // With the display option off there are none.
    GetPrefsOptionTable()->ToggleBoolOption(SHADOWS_OPTION, false);
    SmartPtr<CCharacterGraphic> plain = Make();
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetShadowDecal(), nullptr);
    EXPECT_EQ(plain->GetClothShadowDecal(), nullptr);
}

TEST_F(UnitCharacterGraphicTest, ColourPulsesRiseToTheirAlphaAndMoveOn)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    // The first alpha is low on purpose: the second step of 0.09 would reach 0.18 and so has to
    // stop at 0.15.
    node->AddColorPulse(1, 1.0f, 0.0f, 0.0f, 0.15f);
    node->AddColorPulse(2, 0.0f, 1.0f, 0.0f, 0.5f);
    node->Update(0.09f);
    EXPECT_FLOAT_EQ(node->GetPulseAmount(), 0.09f);
    node->Update(0.09f);
    // Capped at the entry's alpha, turning down.
    EXPECT_FLOAT_EQ(node->GetPulseAmount(), 0.15f);
    EXPECT_LT(node->GetPulseRate(), 0.0f);
    node->Update(0.09f);
    node->Update(0.09f);
    // Down to nothing: the next entry, rising again.
    EXPECT_EQ(node->GetPulseIndex(), 1u);
    EXPECT_FLOAT_EQ(node->GetPulseAmount(), 0.0f);
    EXPECT_GT(node->GetPulseRate(), 0.0f);
    // The rate keeps its sign.
    node->SetColorPulseRate(-2.0f);
    // The argument's sign is dropped and its size taken, so a pulse that is rising goes on rising.
    EXPECT_FLOAT_EQ(node->GetPulseRate(), 2.0f);
    // Removing the pulsing last entry brings the index back in range.
    node->RemoveColorPulse(2);
    // With one entry left, index 1 would point past the end of the list, so it goes back to 0.
    EXPECT_EQ(node->GetPulseIndex(), 0u);
    // Removing a key that is not in the list changes nothing.
    node->RemoveColorPulse(7);
    EXPECT_EQ(node->GetColorPulseCount(), 1u);
}

TEST_F(UnitCharacterGraphicTest, TheDecalsFollowTheAnchorWithTheirOffsets)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    SmartPtr<CSceneNode> anchor(new CSceneNode());
    GFXMatrix place;
    place.m[12] = 10.0f;
    place.m[13] = 20.0f;
    place.m[14] = 30.0f;
    anchor->SetLocalMatrix(&place);
    node->SetAnchorNode(anchor.Get());
    node->SetShadowOffset(1.0f, 2.0f, 3.0f);
    node->Update(0.01f);
    GFXMatrix shadow;
    node->GetShadowDecal()->GetWorldMatrix(&shadow);
    // Elements 12 to 14 hold the translation, and each one is the anchor's plus the shadow's
    // offset: 10 + 1, 20 + 2 and 30 + 3.
    EXPECT_FLOAT_EQ(shadow.m[12], 11.0f);
    EXPECT_FLOAT_EQ(shadow.m[13], 22.0f);
    EXPECT_FLOAT_EQ(shadow.m[14], 33.0f);
    // The cloth-map decal's height is its own offset's, not the anchor's.
    GFXMatrix cloth;
    node->GetClothShadowDecal()->GetWorldMatrix(&cloth);
    // The cloth-map decal takes x and z from the anchor without the shadow's offset, so x is 10
    // and not 11.
    EXPECT_FLOAT_EQ(cloth.m[12], 10.0f);
    EXPECT_FLOAT_EQ(cloth.m[13], 0.0f);
    EXPECT_FLOAT_EQ(cloth.m[14], 30.0f);
    // Placed once: moving the anchor alone moves nothing until the
    // character is marked again.
    place.m[12] = 50.0f;
    anchor->SetLocalMatrix(&place);
    node->Update(0.01f);
    node->GetShadowDecal()->GetWorldMatrix(&shadow);
    EXPECT_FLOAT_EQ(shadow.m[12], 11.0f);
    // Setting the rotation marks the character, so the next update places the decals again and
    // picks up the moved anchor: 50 + 1 = 51. The turn itself does not change the position.
    node->SetShadowRotation(0.5f);
    node->Update(0.01f);
    node->GetShadowDecal()->GetWorldMatrix(&shadow);
    EXPECT_FLOAT_EQ(shadow.m[12], 51.0f);
}
