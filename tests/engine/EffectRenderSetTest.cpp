/*
 * Feeds particle and beam records to render sets and checks which buffers they take from the
 * renderer's pools and what they draw on the recording device. A set is initialised from one
 * sample record and collects further records as pending; Update moves those into buffers, Render
 * draws the buffers, and ClearBuffers gives them back. The pools belong to the one renderer that
 * all sets of a test share, so buffers kept by one set are missing for the next.
 */
#include "engine/EffectRenderSet.h"

#include "engine/RecordingEffectManager.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/EffectRendererFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A manager whose effects 7 and 8 are faded to 0 and halfway; it knows no
// other handle, so those answer 1.
class CRenderSetTestManager : public CRecordingEffectManager
{
public:
    float GetEffectAlpha(EffectHandle handle) const override
    {
        return handle == 7 ? 0.0f : handle == 8 ? 0.5f : 1.0f;
    }
};
} // namespace

class EffectRenderSetTest : public EffectRendererTest
{
protected:
    // A failed ASSERT inside StartRenderer returns from that function alone, but googletest then
    // skips the test body, so the tests can use the renderer without checking it.
    void SetUp() override { StartRenderer(); }

    SmartPtr<CEffectRenderSet> MakeSet(const SEffectParticleData& particle, size_t records)
    {
        SmartPtr<CEffectRenderSet> set(new CEffectRenderSet(renderer.Get()));
        // The sample gives the set what all its records share, such as textures, technique,
        // visibility and strip length. With 0 records the set is configured but has nothing to
        // draw.
        set->InitFromParticles(particle);
        for (size_t index = 0; index < records; ++index) {
            set->AddParticleRecord(particle);
        }
        return set;
    }

    // The installed shader object, with a reference.
    SmartPtr<IGFXEffect> Shader()
    {
        CResourceManagerRef resources;
        SmartPtr<CEffectWrapper> wrapper;
        // GetEffect hands over a reference, and Attach takes it without adding another; an
        // ordinary assignment would leave one too many. The same holds for GetEffectObject below.
        // If the shader is not found the result stays null.
        wrapper.Attach(resources.Get()->GetEffect(EFFECT_TEST_SHADER, false, false));
        SmartPtr<IGFXEffect> effect;
        if (wrapper) {
            effect.Attach(wrapper->GetEffectObject());
        }
        return effect;
    }

    // The capacities come in the order in which the set took its buffers, so a comparison checks
    // the order as well as the sizes.
    static std::vector<uint32_t> Capacities(const CEffectRenderSet& set)
    {
        std::vector<uint32_t> capacities;
        for (const CEffectBuffer* buffer : set.GetBuffers()) {
            capacities.push_back(buffer->GetCapacity());
        }
        return capacities;
    }
};

TEST_F(EffectRenderSetTest, BuffersAreSizedByTheRecordsWaiting)
{
    struct SCase { const char* name; size_t records; std::vector<uint32_t> capacities; };
    // The buffers hold 50, 100 or 500 records, and the smallest that fits the waiting records is
    // taken. 600 is more than any holds: 500 go into a large one and the remaining 100 exactly
    // fill a small one.
    const SCase cases[] = {
        {"50 fit a tiny buffer", 50, {50}},
        {"60 take a small one", 60, {100}},
        {"120 take a large one", 120, {500}},
        {"600: a large one and a small one for the rest", 600, {500, 100}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CEffectRenderSet> set = MakeSet(MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f), c.records);
        set->Update(0.0f);
        EXPECT_EQ(Capacities(*set), c.capacities);
        EXPECT_EQ(set->GetPendingParticleCount(), 0u);
        set->ClearBuffers();
        EXPECT_FALSE(set->HasContent());
    }
    // Checked after all cases, so a buffer of any size that one of them failed to return shows up
    // here.
    EXPECT_EQ(renderer->GetLargeBuffersInUse() + renderer->GetSmallBuffersInUse() +
                  renderer->GetTinyBuffersInUse(),
              0u);
}

TEST_F(EffectRenderSetTest, AFullBufferGetsASecondOneAndEmptyPoolsDropTheRest)
{
    const SEffectParticleData particle = MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f);
    SmartPtr<CEffectRenderSet> set = MakeSet(particle, 40);
    set->Update(0.0f);
    // The first buffer holds 40 of 50. Ten of these 20 records fill it up and the other ten go
    // into a second tiny buffer.
    for (int index = 0; index < 20; ++index) {
        set->AddParticleRecord(particle);
    }
    set->Update(0.1f);
    // The parentheses keep the preprocessor from reading the comma inside the braces as one
    // between macro arguments.
    ASSERT_EQ(Capacities(*set), (std::vector<uint32_t>{50, 50}));
    EXPECT_EQ(set->GetBuffers().front()->GetParticleCount(), 50u);
    EXPECT_EQ(set->GetBuffers().back()->GetParticleCount(), 10u);

    // A beam set takes beam buffers until they run out; what finds none
    // that frame is dropped.
    SmartPtr<CEffectRenderSet> beams(new CEffectRenderSet(renderer.Get()));
    const SEffectBeamSegmentData segment = MakeSegment(1, 1.0f, 1.0f, 0.0f, 5.0f);
    beams->InitFromBeams(segment);
    // 51 * 25 = 1275 segments, one load of 25 more than the 50 beam buffers take.
    for (int index = 0; index < 51 * 25; ++index) {
        beams->AddSegmentRecord(segment);
    }
    beams->Update(0.0f);
    EXPECT_EQ(beams->GetBuffers().size(), 50u);
    // Nothing stays pending, although the last segments found no buffer: they are not kept for a
    // later frame.
    EXPECT_EQ(beams->GetPendingSegmentCount(), 0u);
    EXPECT_EQ(renderer->GetFreeBeamBufferCount(), 0u);
    beams->ClearBuffers();
    EXPECT_EQ(renderer->GetFreeBeamBufferCount(), 50u);
    set->ClearBuffers();
}

TEST_F(EffectRenderSetTest, TheStripFactorIsOneOverTheFrames)
{
    struct SCase { uint32_t frames; float factor; };
    // A strip of 0 frames counts as one, which avoids a division by 0; 4 frames give 1 / 4 = 0.25.
    for (const SCase& c : {SCase{0, 1.0f}, SCase{1, 1.0f}, SCase{4, 0.25f}}) {
        SCOPED_TRACE(c.frames);
        SEffectParticleData particle = MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f);
        particle.texturesInStrip = c.frames;
        EXPECT_FLOAT_EQ(MakeSet(particle, 0)->GetStripFactor(), c.factor);
    }
}

TEST_F(EffectRenderSetTest, DrawsUnlessHiddenByTheOverlayFlagOrMissingItsTexture)
{
    SmartPtr<IGFXEffect> shader = Shader();
    ASSERT_TRUE(shader);
    struct SCase { const char* name; int32_t visibility; int32_t skipOverlays; const char* ramp; bool drawn; };
    // Of the visibilities 0, 1 and 2, only 2 reacts to the flag, and only while the flag is set.
    const SCase cases[] = {
        {"always, flag set", 0, 1, EFFECT_TEST_TEXTURE, true},
        {"map overlay, flag set", 1, 1, EFFECT_TEST_TEXTURE, true},
        {"except map overlay, flag set", 2, 1, EFFECT_TEST_TEXTURE, false},
        {"except map overlay, no flag", 2, 0, EFFECT_TEST_TEXTURE, true},
        // Without a colour ramp the set draws with the built-in white one.
        {"no ramp named", 0, 0, "", true},
        {"a ramp the install lacks", 0, 0, "Gfx\\Scene\\NoSuchRamp.png", false},
    };
    device->BeginScene();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SEffectParticleData particle = MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f);
        particle.visibility = c.visibility;
        // The diffuse texture stays the one from MakeParticle, so the ramp alone decides whether a
        // texture is missing.
        particle.colorInterpTextureName = c.ramp;
        SmartPtr<CEffectRenderSet> set = MakeSet(particle, 3);
        // Render draws buffers, not pending records, so the update has to come first.
        set->Update(0.0f);
        // Resetting here leaves only the device calls of this case's Render in the count below.
        device->ResetCallRecords();
        // Render returns 0 whether or not it draws, so the draw counts are what tells the cases
        // apart.
        EXPECT_EQ(set->Render(shader.Get(), c.skipOverlays), 0);
        EXPECT_EQ(set->GetDrawCount(), c.drawn ? 1u : 0u);
        EXPECT_EQ(device->GetCall(platform::NULL_CALL_DRAW_INDEXED_PRIMITIVE).count, c.drawn ? 1u : 0u);
        set->ClearBuffers();
    }
    device->EndScene();
    ASSERT_NE(renderer->GetWhiteTexture(), nullptr);
    EXPECT_TRUE(renderer->GetWhiteTexture()->IsLoaded());
}

TEST_F(EffectRenderSetTest, ATechniqueTheShaderLacksIsReportedOnceAndNeverDrawn)
{
    SmartPtr<IGFXEffect> shader = Shader();
    CTestLog log;
    SEffectParticleData particle = MakeParticle(0, 1.0f, 1.0f, 0.0f, 5.0f);
    particle.technique = "NoSuchTechnique";
    SmartPtr<CEffectRenderSet> first = MakeSet(particle, 1);
    SmartPtr<CEffectRenderSet> second = MakeSet(particle, 1);
    first->Update(0.0f);
    second->Update(0.0f);
    // Two sets rendered three times each make six attempts with the unknown technique. One warning
    // in total means that the report is remembered across sets, not for each set or frame.
    for (int frame = 0; frame < 3; ++frame) {
        first->Render(shader.Get(), 0);
        second->Render(shader.Get(), 0);
    }
    EXPECT_EQ(first->GetDrawCount() + second->GetDrawCount(), 0u);
    EXPECT_EQ(log.Count("WARNING: CEffectRenderSet: the effect shader has no technique \"NoSuchTechnique\""), 1u);
    first->ClearBuffers();
    second->ClearBuffers();
}

TEST_F(EffectRenderSetTest, EveryTechniqueAnEffectCanNameIsInTheShader)
{
    // Two kinds with four suffixes give eight names, spelled as the emitter test expects them for
    // particles. Techniques are looked up by text, so a name that differs in the shader shows only
    // at run time.
    for (const char* kind : {"ParticleDefault", "BeamDefault"}) {
        for (const char* suffix : {"", "_DepthBias", "_Local", "_DepthBias_Local"}) {
            const std::string name = std::string(kind) + suffix;
            SCOPED_TRACE(name);
            EXPECT_TRUE(FindTechnique(name.c_str()));
        }
    }
    SmartPtr<IGFXEffect> shader = Shader();
    for (const char* parameter : {"matViewProjection", "matViewInverse", "fCurrentTime", "vecView",
                                  "ParticleDiffuseTexture", "ParticleColorInterpTexture", "fStripTextureWidth",
                                  "fEffectAlpha", "matParentEmitter"}) {
        SCOPED_TRACE(parameter);
        SmartPtr<IGFXEffectParameter> found;
        found.Attach(shader->GetParameterByName(parameter));
        EXPECT_TRUE(found);
    }
}

TEST_F(EffectRenderSetTest, TheManagersAlphaFadesTheSetAndZeroHidesIt)
{
    SmartPtr<IGFXEffect> shader = Shader();
    CRenderSetTestManager manager;
    // The manager is installed globally and not handed to the sets; a set finds its alpha through
    // the handle of the particle it was initialised from.
    SetEffectManager(&manager);
    struct SCase { const char* name; int32_t handle; bool drawn; float alpha; };
    const SCase cases[] = {
        {"faded out", 7, false, 0.0f},
        {"halfway", 8, true, 0.5f},
        {"a handle the manager no longer knows", 40, true, 1.0f},
    };
    device->BeginScene();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CEffectRenderSet> set = MakeSet(MakeParticle(c.handle, 1.0f, 1.0f, 0.0f, 5.0f), 1);
        set->Update(0.0f);
        set->Render(shader.Get(), 0);
        EXPECT_EQ(set->GetDrawCount(), c.drawn ? 1u : 0u);
        // The alpha is read only after a draw, since a hidden set need not have written it to the
        // shader object that the cases share.
        if (c.drawn) {
            SmartPtr<IGFXEffectParameter> alpha;
            alpha.Attach(shader->GetParameterByName("fEffectAlpha"));
            // -1 is no alpha that the cases expect, so a read that leaves the value untouched
            // fails the comparison.
            float value = -1.0f;
            alpha->GetFloat(&value);
            EXPECT_FLOAT_EQ(value, c.alpha);
        }
        set->ClearBuffers();
    }
    device->EndScene();
    // The manager is a local variable; left installed, the global pointer would outlive it and
    // reach into later tests.
    SetEffectManager(nullptr);
}
