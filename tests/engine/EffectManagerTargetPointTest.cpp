// A target point given to a running sequence reaches the beams it fires
// later, not only those it has fired already.

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/EffectBase.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"

#include <gtest/gtest.h>

namespace
{
const float TARGET_POINT_ORIGIN[3] = {0.0f, 0.0f, 0.0f};

// "TpArc": a beam at 0 s and the same beam again at 0.5 s.
class EffectManagerTargetPointTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CEffectSequencerBlueprint* sequencer = GetOrCreateEffectSequencer("TpArc");
        ASSERT_NE(sequencer, nullptr);
        CDataDefObject* child = sequencer->CreateChild(CBeamBlueprint::TAG, "TpBolt");
        ASSERT_NE(dynamic_cast<CBeamBlueprint*>(child), nullptr);
        dynamic_cast<CBeamBlueprint*>(child)->SetEmitterLifetime(1.0f);
        sequencer->AddChild(child);
        child->Release();
        sequencer->AddFrame("TpBolt", 0.0f);
        sequencer->AddFrame("TpBolt", 0.5f);
        sequencer->Release();
    }

    void TearDown() override { UnregisterEffectSequencer("TpArc"); }

    // The beam under handle, or null.
    static CEffectBase* Beam(CEffectManager& manager, EffectHandle handle)
    {
        return dynamic_cast<CEffectBase*>(manager.FindInstance(handle));
    }

    SmartPtr<CEffectManager> manager{new CEffectManager()};
};
} // namespace

TEST_F(EffectManagerTargetPointTest, BeamsFiredAfterTheTargetPointTakeIt)
{
    const EffectHandle sequence = manager->StartEffect(TARGET_POINT_ORIGIN, TARGET_POINT_ORIGIN, TARGET_POINT_ORIGIN,
                                                       "TpArc", nullptr, 1.0f, 0.0f, 0, 0, EFFECT_HANDLE_NONE, 0);
    ASSERT_NE(sequence, EFFECT_HANDLE_NONE);
    // Before any beam exists.
    const GFXVector3 point = {70.0f, 15.0f, 40.0f};
    ASSERT_EQ(manager->SetEffectTargetPoint(sequence, &point), 1);
    manager->Update(0.1f);
    // And for the beam fired at 0.5 s, long after.
    for (int step = 0; step < 5; ++step) {
        manager->Update(0.1f);
    }
    for (EffectHandle beam : {sequence + 1, sequence + 2}) {
        CEffectBase* fired = Beam(*manager, beam);
        ASSERT_NE(fired, nullptr) << beam;
        EXPECT_EQ(fired->HasTargetPoint(), 1) << beam;
        EXPECT_FLOAT_EQ(fired->GetTargetPoint().x, 70.0f) << beam;
        EXPECT_FLOAT_EQ(fired->GetTargetPoint().z, 40.0f) << beam;
    }
}
