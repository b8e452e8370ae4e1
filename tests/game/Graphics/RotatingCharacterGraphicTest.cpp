#include "game/Graphics/RotatingCharacterGraphic.h"

#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/Defs/EffectAttachment.h"
#include "game/Graphics/CharacterGraphicFactory.h"
#include "game/Screens/MapViewOptions.h"
#include "game/SceneNodes/ParticleEffectNode.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr const char* BONE_EFFECT_SEQUENCE = "BoneEffectTestGlow";
} // namespace

class RotatingCharacterGraphicTest : public UnitCharacterTestFixture
{
protected:
    RotatingCharacterGraphicTest()
    {
        GetPrefsOptionTable()->RegisterBoolOption("Display", "ClothMapOnly", MAP_OPTION_CLOTH_MAP_ONLY, 0);
    }
    ~RotatingCharacterGraphicTest() override { ReleaseAllSceneNodes(); }

    // The crate spinning at (speedX, speedY, 0) radians a second from no
    // angle, drawn at scale.
    SmartPtr<CRotatingCharacterGraphic> MakeSpinning(float speedX, float speedY, float scale)
    {
        SmartPtr<CCharacterGraphic> node;
        node.Attach(CreateCharacterGraphic(scene.get(), CRATE, nullptr, nullptr, nullptr, nullptr, 1.0f, nullptr,
                                           EFFECT, 0, nullptr, 0, 0, 0.0f, 0, 1, 0, nullptr, 1, nullptr, -1, nullptr,
                                           speedX, speedY, 0.0f, 0.0f, 0.0f, 0.0f, scale, 0));
        return SmartPtr<CRotatingCharacterGraphic>(dynamic_cast<CRotatingCharacterGraphic*>(node.Get()));
    }
    static void SetClothMap(bool on) { SetMapOptionInMemory(MAP_OPTION_CLOTH_MAP_ONLY, on); }
};

TEST_F(RotatingCharacterGraphicTest, HalfARadianASecondTurnsOneRadianInTwoSeconds)
{
    SmartPtr<CRotatingCharacterGraphic> node = MakeSpinning(0.0f, 0.5f, 2.0f);
    ASSERT_TRUE(node);
    for (int step = 0; step < 20; ++step) {
        node->Update(0.1f);
    }
    EXPECT_NEAR(node->GetAngleY(), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(node->GetAngleX(), 0.0f);
    float expected[16];
    SetRotationYMatrix(expected, 1.0f);
    const GFXMatrix turned = node->GetRotationMatrix();
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(turned.m[i], expected[i], 1e-5f) << i;
    }
}

TEST_F(RotatingCharacterGraphicTest, TheSpinAndTheScaleSitOnTopOfTheCharactersOwnDrawingAndComeOffAgain)
{
    // A point one unit along x, turned a quarter about y and drawn twice as
    // large, lies two units along -z (row vectors: p R S).
    SmartPtr<CRotatingCharacterGraphic> node = MakeSpinning(0.0f, 1.5707964f, 2.0f);
    ASSERT_TRUE(node);
    node->Update(1.0f);
    CRenderStateManager* states = GetRenderStateManager();
    ASSERT_NE(states, nullptr);
    const size_t depth = states->GetWorldStackDepth();
    node->PreRender(scene.get());
    const GFXMatrix world = *states->GetWorld();
    node->PostRender(scene.get());
    EXPECT_EQ(states->GetWorldStackDepth(), depth);
    // The character's own steps (its local matrix, placement) are identities
    // here: what is on the stack is the spin and the scale.
    const SVector3 point = TransformCoord(world.m, SVector3{1.0f, 0.0f, 0.0f});
    EXPECT_NEAR(point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(point.z, -2.0f, 1e-4f);
}

TEST_F(RotatingCharacterGraphicTest, WhileTheClothMapShowsNeitherTheSpinNorTheAnimationMoves)
{
    SmartPtr<CRotatingCharacterGraphic> node = MakeSpinning(0.5f, 0.5f, 1.0f);
    ASSERT_TRUE(node);
    node->Update(0.05f);
    const float phase = node->GetPhaseTime();
    SetClothMap(true);
    node->Update(1.0f);
    EXPECT_FLOAT_EQ(node->GetSpinSeconds(), 0.05f);
    EXPECT_FLOAT_EQ(node->GetAngleY(), 0.025f);
    EXPECT_FLOAT_EQ(node->GetPhaseTime(), phase);
    SetClothMap(false);
    node->Update(0.05f);
    EXPECT_FLOAT_EQ(node->GetSpinSeconds(), 0.1f);
    EXPECT_FLOAT_EQ(node->GetAngleX(), 0.05f);
}

// The particle effects on a character's bones, over the game's effect
// manager.
class CharacterBoneEffectsTest : public UnitCharacterTestFixture
{
protected:
    CharacterBoneEffectsTest()
    {
        CEffectSequencerBlueprint* sequencer = GetOrCreateEffectSequencer(BONE_EFFECT_SEQUENCE);
        sequencer->Release();
        EXPECT_EQ(CreateEffectManager(), 1);
    }
    ~CharacterBoneEffectsTest() override
    {
        ReleaseAllSceneNodes();
        DestroyEffectManager();
        UnregisterEffectSequencer(BONE_EFFECT_SEQUENCE);
    }

    // The character's attached particle effects, in attachment order.
    static std::vector<SmartPtr<CParticleEffectNode>> Effects(CCharacterGraphic& character)
    {
        std::vector<SmartPtr<CParticleEffectNode>> effects;
        for (int32_t i = 0; i < character.GetAttachedNodeCount(); ++i) {
            SmartPtr<CSceneNode> node;
            node.Attach(character.GetAttachedNodeAt(i));
            if (auto* effect = dynamic_cast<CParticleEffectNode*>(node.Get())) {
                effects.emplace_back(effect);
            }
        }
        return effects;
    }
    static bool Runs(const CParticleEffectNode& effect)
    {
        return effect.GetEffectHandle() != EFFECT_HANDLE_NONE &&
               GetEffectManager()->EffectExists(effect.GetEffectHandle()) != 0;
    }
};

TEST_F(CharacterBoneEffectsTest, AttachmentsBecomeRunningEffectsThatStopWithTheirOwnerWhenFlagged)
{
    SmartPtr<CCharacterGraphic> character = Make();
    ASSERT_TRUE(character);
    // Two effects on a point the crate does not have (hung on the model
    // itself) and an entry without an effect.
    SmartPtr<CEffectAttachment> glow(new CEffectAttachment());
    glow->SetField("Attachment", "NoSuchBone");
    glow->SetField("EffectName", BONE_EFFECT_SEQUENCE);
    glow->SetField("EffectScale", "1.5");
    glow->SetField("EffectPosition", "1,2,3");
    SmartPtr<CEffectAttachment> kept(new CEffectAttachment());
    kept->SetField("EffectName", BONE_EFFECT_SEQUENCE);
    SmartPtr<CEffectAttachment> empty(new CEffectAttachment());
    // Definitions are kept alive for their type lists; these have none.
    for (CEffectAttachment* attachment : {glow.Get(), kept.Get(), empty.Get()}) {
        attachment->SetKeepAlive(0);
    }
    const std::vector<CEffectAttachment*> attachments = {glow.Get(), kept.Get(), empty.Get()};
    character->AttachEffects(scene.get(), attachments);

    std::vector<SmartPtr<CParticleEffectNode>> effects = Effects(*character);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_TRUE(Runs(*effects[0]));
    EXPECT_FLOAT_EQ(effects[0]->GetEffectScale(), 1.5f);
    EXPECT_FLOAT_EQ(effects[0]->GetEffectMatrix().m[13], 2.0f) << "the entry's position is the offset";
    effects[1]->SetEffectTag(0);

    character->SetHiddenWithEffects(true);
    EXPECT_TRUE(character->IsHidden());
    EXPECT_FALSE(Runs(*effects[0]));
    EXPECT_TRUE(Runs(*effects[1])) << "not flagged to stop with its owner";
    character->SetHiddenWithEffects(false);
    EXPECT_TRUE(Runs(*effects[0]));

    // The character's own hiding passes through its attachment switch.
    character->SetHidden(true);
    EXPECT_FALSE(Runs(*effects[0]));
    EXPECT_TRUE(Runs(*effects[1]));
    character->SetHidden(false);
    EXPECT_TRUE(Runs(*effects[0]));

    // Detached, a flagged effect stops; the other plays on where it is.
    EXPECT_EQ(character->DetachNode(effects[0].Get(), 0), 1);
    EXPECT_FALSE(Runs(*effects[0]));
    EXPECT_EQ(character->DetachNode(effects[1].Get(), 0), 1);
    EXPECT_TRUE(Runs(*effects[1]));
}
