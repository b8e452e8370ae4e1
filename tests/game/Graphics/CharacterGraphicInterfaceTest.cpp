/*
 * Drives a character through the setters game code uses and reads the outcome back from the
 * concrete class. The tests cover colours, settings handed on to attached figures, shadow
 * suppression, the scaled bounding box and picking rays. Apart from the colour and ray tables,
 * each test works on characters it makes once and changes step by step, so the order of its calls
 * matters. No test calls Update: what is set has to show at once.
 */
#include "game/Graphics/CharacterGraphic.h"

#include "game/SceneNodes/DecalGraphic.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <functional>

// What game code sets on a character through its interface, and what the
// character passes on to the figures hung on it.
class CharacterGraphicInterfaceTest : public UnitCharacterTestFixture
{
protected:
    // The test body's smart pointers are gone by the time this runs, and the base fixture is still
    // whole.
    ~CharacterGraphicInterfaceTest() override { ReleaseAllSceneNodes(); }
};

TEST_F(CharacterGraphicInterfaceTest, ColoursComeAsRecordsPackedValuesOrFourFloats)
{
    struct SCase
    {
        const char* name;
        // Taking the interface and not the class makes each case go through the overloads that
        // ICharacterGraphic declares.
        std::function<void(ICharacterGraphic&)> set;
        int32_t slot;
        GFXColorValue expected;
    };
    // Slots count from 0 while the setters count from 1, so SetColor2 lands in slot 1. In
    // 0x80FF0000 the top byte is alpha: 0x80 is 128, and 128 / 255 is about 0.502. The second case
    // has a different value in each channel, so swapped channels would show.
    const SCase cases[] = {
        {"packed red at half alpha", [](ICharacterGraphic& c) { c.SetColor2(0x80FF0000u); }, 1,
         {1.0f, 0.0f, 0.0f, 0.502f}},
        {"packed channels in ARGB order", [](ICharacterGraphic& c) { c.SetColor1(0xFF336699u); }, 0,
         {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1.0f}},
        {"record", [](ICharacterGraphic& c) { c.SetColor3(GFXColorValue{0.1f, 0.2f, 0.3f, 0.4f}); }, 2,
         {0.1f, 0.2f, 0.3f, 0.4f}},
        {"four floats", [](ICharacterGraphic& c) { c.SetColor4(0.5f, 0.6f, 0.7f, 0.8f); }, 3,
         {0.5f, 0.6f, 0.7f, 0.8f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new character for each case keeps colours set by an earlier case out of the
        // comparison.
        SmartPtr<CCharacterGraphic> node = Make();
        ASSERT_TRUE(node);
        c.set(*node);
        const GFXColorValue& got = node->GetColor1To4(c.slot);
        EXPECT_NEAR(got.r, c.expected.r, 1e-3f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-3f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-3f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-3f);
    }
}

TEST_F(CharacterGraphicInterfaceTest, SettingsReachTheFiguresHungOnIt)
{
    SmartPtr<CCharacterGraphic> rider = Make();
    SmartPtr<CCharacterGraphic> mount = Make();
    SmartPtr<CCharacterGraphic> child = Make();
    ASSERT_TRUE(rider && mount && child);
    // The two calls report success differently: AttachNodeWithKey answers 1, AddChild answers
    // S_OK, which is 0. The rider hangs by a key and the child is an ordinary scene child, and the
    // checks below depend on that difference.
    ASSERT_EQ(mount->AttachNodeWithKey(1, rider.Get(), 0), 1);
    ASSERT_EQ(mount->AddChild(child.Get()), S_OK);

    // Pewter reaches children too; the stack index and tile mask only what
    // hangs on the bones.
    mount->SetPewter(1);
    mount->SetStackIndex(3);
    mount->SetUseTileMask(1);
    EXPECT_EQ(rider->IsPewter(), 1);
    EXPECT_EQ(child->IsPewter(), 1);
    EXPECT_EQ(rider->GetStackIndex(), 3);
    EXPECT_EQ(child->GetStackIndex(), 0);
    EXPECT_EQ(rider->GetUseTileMask(), 1);
    EXPECT_EQ(child->GetUseTileMask(), 0);

    // A pulse added to the mount pulses on the rider as well; removing it
    // from the mount leaves the rider's copy, which the next removal finds.
    mount->AddColorPulse(5, 1.0f, 0.0f, 0.0f, 0.5f);
    ASSERT_EQ(rider->GetColorPulseCount(), 1u);
    EXPECT_EQ(child->GetColorPulseCount(), 0u);
    mount->RemoveColorPulse(5);
    EXPECT_EQ(mount->GetColorPulseCount(), 0u);
    EXPECT_EQ(rider->GetColorPulseCount(), 1u);
    // The mount no longer holds key 5, so this call goes on to the rider. Clearing a pulse from a
    // mount and its rider therefore takes two removals.
    mount->RemoveColorPulse(5);
    EXPECT_EQ(rider->GetColorPulseCount(), 0u);
    // The link is undone while both figures are still held by their smart pointers.
    mount->DetachAllNodes(0, 0);
}

TEST_F(CharacterGraphicInterfaceTest, SuppressedShadowsGoAndComeBack)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    ASSERT_NE(node->GetShadowDecal(), nullptr);
    node->SetShadowsSuppressed(1);
    // The getter is asked again after each switch, because a decal pointer fetched earlier says
    // nothing about the state after it.
    EXPECT_EQ(node->GetShadowDecal(), nullptr);
    EXPECT_EQ(node->GetClothShadowDecal(), nullptr);
    node->SetShadowsSuppressed(0);
    ASSERT_NE(node->GetShadowDecal(), nullptr);
    EXPECT_STREQ(node->GetShadowDecal()->GetName(), "CharacterGraphic_Shadow");
    EXPECT_NE(node->GetClothShadowDecal(), nullptr);
}

TEST_F(CharacterGraphicInterfaceTest, TheScaledBoxFollowsModelAndZoomScale)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    CBoundingBox plain;
    node->GetScaledBoundingBox(&plain);
    // With an empty box the comparisons below could hold without any scaling, as twice zero is
    // zero.
    ASSERT_FALSE(plain.IsEmpty());
    node->SetModelScale(2.0f);
    CBoundingBox doubled;
    node->GetScaledBoundingBox(&doubled);
    EXPECT_FLOAT_EQ(doubled.GetMax().x - doubled.GetMin().x, 2.0f * (plain.GetMax().x - plain.GetMin().x));
    // The lower edge doubles too, so the box grows from the model's origin and not from its own
    // centre. A box from 1 to 3 becomes 2 to 6, where scaling about the centre would give 0 to 4.
    EXPECT_FLOAT_EQ(doubled.GetMin().y, 2.0f * plain.GetMin().y);
    GFXMatrix scale;
    node->GetScaleMatrix(&scale);
    EXPECT_FLOAT_EQ(scale.m[0], 2.0f);
    EXPECT_FLOAT_EQ(scale.m[10], 2.0f);
    EXPECT_FLOAT_EQ(scale.m[12], 0.0f);
    // A null target has to be accepted; the check is that the call returns.
    node->GetScaleMatrix(nullptr);
}

TEST_F(CharacterGraphicInterfaceTest, PickingRaysHitTheModelWherePlaced)
{
    SmartPtr<CCharacterGraphic> node = Make();
    ASSERT_TRUE(node);
    void* face = nullptr;
    ASSERT_TRUE(node->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &face));
    // The pointer came back as void*, so it may be cast only to the type its interface id stands
    // for. A cast to another base could point to the wrong part of the object.
    auto* selectable = static_cast<CSelectableObjectNode*>(face);
    CBoundingBox box;
    node->GetScaledBoundingBox(&box);
    ASSERT_FALSE(box.IsEmpty());
    const float middleX = 0.5f * (box.GetMin().x + box.GetMax().x);
    const float middleZ = 0.5f * (box.GetMin().z + box.GetMax().z);
    struct SCase
    {
        const char* name;
        float placeX;
        float rayX;
        bool hits;
    };
    // The last two cases send the same ray. It misses while the crate stands at 0 and hits once
    // the crate is moved by 1000, so the node's placement has to enter the test.
    const SCase cases[] = {
        {"straight down through the crate", 0.0f, middleX, true},
        {"beside it", 0.0f, middleX + 1000.0f, false},
        {"the crate moved under the ray", 1000.0f, middleX + 1000.0f, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the x translation is filled in below, which relies on a new GFXMatrix being the
        // identity.
        GFXMatrix place;
        place.m[12] = c.placeX;
        node->SetLocalMatrix(&place);
        std::vector<SMeshRayHit> hits;
        // The ray starts 100 above the top of the box and points straight down, so it meets the
        // model from outside.
        EXPECT_EQ(selectable->IntersectRay({c.rayX, box.GetMax().y + 100.0f, middleZ}, {0.0f, -1.0f, 0.0f}, hits), c.hits);
        EXPECT_EQ(!hits.empty(), c.hits);
    }
    // Gives back the reference that QueryInterface added.
    node->Release();
}
