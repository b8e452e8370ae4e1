#include "engine/BeamBlueprint.h"
#include "engine/EffectParticleBeam.h"
#include "engine/EffectParticleEmitter.h"
#include "engine/EffectRenderSet.h"
#include "engine/EmitterBlueprint.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/EffectRendererFixture.h"

#include <gtest/gtest.h>

namespace
{
SEffectKeyframe InstanceRenderingKeyframe(float value)
{
    SEffectKeyframe keyframe;
    keyframe.value = value;
    return keyframe;
}
} // namespace

// The live effects as the game runs them: their records reach the real
// renderer's render sets and buffers on the recording device.
TEST_F(EffectRendererTest, EmitterAndBeamRecordsReachRenderSetsAndTheDevice)
{
    StartRenderer();
    renderer->SetBounds(0.0f, 0.0f, 64.0f, 64.0f);
    SetEffectRenderer(renderer.Get());
    platform::CrtSrand(1);

    SmartPtr<CEmitterBlueprint> sparks(new CEmitterBlueprint());
    sparks->SetTextureName(EFFECT_TEST_TEXTURE);
    sparks->SetColorInterpTextureName(EFFECT_TEST_TEXTURE);
    sparks->SetLocalParticles(1);
    sparks->GetKeyframeSet(EMITTER_SET_SPAWN_RATE).AddKeyframe(InstanceRenderingKeyframe(10.0f));
    sparks->GetKeyframeSet(EMITTER_SET_PARTICLE_LIFETIME).AddKeyframe(InstanceRenderingKeyframe(2.0f));
    sparks->GetKeyframeSet(EMITTER_SET_OFFSET_Y).AddKeyframe(InstanceRenderingKeyframe(1.5f));
    const float orange[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    sparks->SetPointLightColor(orange);
    sparks->SetPointLightRange(6.0f);
    SmartPtr<CEffectParticleEmitter> emitter(new CEffectParticleEmitter());
    const GFXVector3 sparksAt{10.0f, 0.0f, 10.0f};
    ASSERT_EQ(emitter->Init(sparks.Get(), nullptr, sparksAt, GFXVector3{}, 4, 0.0f, 1.0f), 1);
    emitter->SetState(0, 1);

    SmartPtr<CBeamBlueprint> bolt(new CBeamBlueprint());
    bolt->SetTextureName(EFFECT_TEST_TEXTURE);
    bolt->SetColorInterpTextureName(EFFECT_TEST_TEXTURE);
    bolt->SetMinDivisions(1);
    bolt->SetMaxDivisions(1);
    bolt->GetKeyframeSet(BEAM_SET_SPAWN_RATE).AddKeyframe(InstanceRenderingKeyframe(2.0f));
    bolt->GetKeyframeSet(BEAM_SET_PARTICLE_LIFETIME).AddKeyframe(InstanceRenderingKeyframe(2.0f));
    bolt->GetKeyframeSet(BEAM_SET_TARGET_OFFSET_X).AddKeyframe(InstanceRenderingKeyframe(8.0f));
    SmartPtr<CEffectParticleBeam> beam(new CEffectParticleBeam());
    const GFXVector3 beamAt{40.0f, 0.0f, 40.0f};
    ASSERT_EQ(beam->Init(bolt.Get(), nullptr, beamAt, beamAt, 5, 0.0f, 1.0f, 0), 1);
    beam->SetState(0, 1);

    emitter->Update(0.1f, 0.1f);
    beam->Update(0.1f, 0.1f);
    EXPECT_EQ(renderer->Update(0.1f), 2u);

    // The particles' set sits where the emitter started, draws its local
    // technique and keeps the emitter as its parent.
    SEffectQuadNode* sparksLeaf = renderer->FindLeaf(10.0f, 10.0f);
    ASSERT_EQ(sparksLeaf->renderSets.size(), 1u);
    const CEffectRenderSet* particles = sparksLeaf->renderSets.front();
    EXPECT_EQ(particles->GetKind(), 0);
    EXPECT_EQ(particles->GetHandle(), 4);
    EXPECT_EQ(particles->GetTechniqueName(), "ParticleDefault_Local");
    ASSERT_EQ(particles->GetBuffers().size(), 1u);
    const CEffectBuffer& particleBuffer = *particles->GetBuffers().front();
    EXPECT_EQ(particleBuffer.GetUploadedCount(), 9u);
    float first[18] = {};
    ASSERT_TRUE(particleBuffer.GetDeviceParticle(0, first));
    EXPECT_FLOAT_EQ(first[1], 1.5f);             // the local offset, as the emitter computed it
    EXPECT_NEAR(first[9], 0.01f, 1e-6f);         // spawn time: a tenth of the step
    EXPECT_FLOAT_EQ(first[10], 2.0f);            // lifetime
    EXPECT_GT(emitter->GetRefCount(), 1);        // the set holds its parent emitter

    // The segments are placed by the beam's target: one bolt of two segments.
    SEffectQuadNode* beamLeaf = renderer->FindLeaf(40.0f, 40.0f);
    ASSERT_EQ(beamLeaf->renderSets.size(), 1u);
    const CEffectRenderSet* segments = beamLeaf->renderSets.front();
    EXPECT_EQ(segments->GetKind(), 1);
    EXPECT_EQ(segments->GetTechniqueName(), "BeamDefault");
    ASSERT_EQ(segments->GetBuffers().size(), 1u);
    EXPECT_EQ(segments->GetBuffers().front()->GetUploadedCount(), 2u);

    // The emitter's light stands at its first particle.
    CDrawManager::SPointLight light;
    ASSERT_EQ(drawManager.GetPointLightCount(), 1u);
    ASSERT_TRUE(drawManager.GetPointLight(0, light));
    EXPECT_FLOAT_EQ(light.position[1], 1.5f);
    EXPECT_FLOAT_EQ(light.range, 6.0f);

    SetEffectRenderer(nullptr);
}
