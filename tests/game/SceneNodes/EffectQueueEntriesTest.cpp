/*
 * Checks two queue entries that act once and take no time of their own: one starts a particle
 * effect on a unit, the other a transparency fade on a scene node. Update drives both, and they
 * finish even where there was nothing to start; the effect entry first waits out its delay. The
 * effect tests need a registered sequence and a running effect manager, which their fixture sets
 * up and takes down in reverse order, while the fade test needs neither.
 */
#include "game/SceneNodes/ParticleEffectQueueEntry.h"
#include "game/SceneNodes/UnitTransparencyFadeQueueEntry.h"

#include "engine/Core/SmartPtr.h"
#include "engine/EffectManager.h"
#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/SceneNode.h"
#include "game/Battle/TacticalUnit.h"
#include "game/SceneNodes/TacticalIconGraphic.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr const char* ENTRY_TEST_SEQUENCE = "QueueEntryTestSparks";
} // namespace

// The game's effect manager over a sequence of the test's.
class ParticleEffectQueueEntryTest : public ::testing::Test
{
protected:
    ParticleEffectQueueEntryTest()
    {
        CEffectSequencerBlueprint* sequencer = GetOrCreateEffectSequencer(ENTRY_TEST_SEQUENCE);
        // The test needs no reference of its own: the sequence stays registered until the
        // destructor removes it by name.
        sequencer->Release();
        EXPECT_EQ(CreateEffectManager(), 1);
    }
    ~ParticleEffectQueueEntryTest() override
    {
        DestroyEffectManager();
        UnregisterEffectSequencer(ENTRY_TEST_SEQUENCE);
    }
};

TEST_F(ParticleEffectQueueEntryTest, AUnitReleasedMeanwhileStillShowsTheEffectAtItsTurn)
{
    SmartPtr<CSceneNode> target(new CSceneNode());
    // This stays a raw pointer because a smart pointer would add a reference and break the count
    // of 1 checked below.
    auto* unit = new CTacticalUnit();
    SmartPtr<CParticleEffectQueueEntry> entry(
        new CParticleEffectQueueEntry(target.Get(), 0.5f, unit, ENTRY_TEST_SEQUENCE, 1.5f, 0.0f, 2.0f, 0.0f));
    // The unit dies and the battle lets go of it: only the entry holds it.
    unit->SetDestroyed(true, false);
    unit->SetKeepAlive(0);
    EXPECT_EQ(unit->GetRefCount(), 1);

    // Two steps of 0.25 reach the delay of 0.5 exactly, since these values have no rounding in
    // binary.
    entry->Update(0.25f);
    EXPECT_TRUE(unit->GetAttachedEffects().IsEmpty()) << "not its turn yet";
    entry->Update(0.25f);
    EXPECT_TRUE(entry->IsFinished()) << "it takes no time";
    EXPECT_FLOAT_EQ(entry->GetDuration(), 0.0f);
    // The entry is finished but still in scope and holds the unit, so the unit can still be read
    // here.
    const std::vector<EffectHandle> started = unit->GetAttachedEffects().GetEffects();
    ASSERT_EQ(started.size(), 1u);
    // A tactical unit's effect is not scaled by a character's size.
    EXPECT_FLOAT_EQ(GetEffectManager()->GetEffectScale(started[0]), 1.5f);
    GFXVector3 position;
    ASSERT_EQ(GetEffectManager()->GetEffectPosition(started[0], &position), 1);
    // No map under the unit: its ground is at 0, the offset's height on it.
    EXPECT_FLOAT_EQ(position.y, 2.0f);
}

TEST_F(ParticleEffectQueueEntryTest, WithoutAUnitOrANameItOnlyCompletes)
{
    SmartPtr<CSceneNode> target(new CSceneNode());
    SmartPtr<CTacticalUnit> unit(new CTacticalUnit());
    const CParticleEffectQueueEntry* entries[] = {
        new CParticleEffectQueueEntry(target.Get(), 0.0f, nullptr, ENTRY_TEST_SEQUENCE, 1.0f, 0.0f, 0.0f, 0.0f),
        new CParticleEffectQueueEntry(target.Get(), 0.0f, unit.Get(), "", 1.0f, 0.0f, 0.0f, 0.0f),
        new CParticleEffectQueueEntry(target.Get(), 0.0f, unit.Get(), nullptr, 1.0f, 0.0f, 0.0f, 0.0f),
    };
    for (const CParticleEffectQueueEntry* entry : entries) {
        // The smart pointer takes the entry over, so it is let go at the end of its pass.
        SmartPtr<CParticleEffectQueueEntry> held(const_cast<CParticleEffectQueueEntry*>(entry));
        // The delay is 0, so one Update of no time brings the entry to its turn.
        held->Update(0.0f);
        EXPECT_TRUE(held->IsFinished());
    }
    EXPECT_TRUE(unit->GetAttachedEffects().IsEmpty());
    unit->SetDestroyed(true, false);
    unit->SetKeepAlive(0);
}

TEST(UnitTransparencyFadeQueueEntry, StartsTheFadeTheTargetCanTakeAndAlwaysSetsItsTime)
{
    struct SCase
    {
        const char* name;
        float transparency;
        int32_t direction;
        int32_t state;
    };
    // Transparency runs from 0, opaque, to 1, gone. A fade starts only if it has somewhere to go,
    // so fading out from 1 leaves the state idle.
    const SCase cases[] = {
        {"opaque fades out", 0.0f, CUnitTransparencyFadeQueueEntry::FADE_OUT, FOW_TRANSPARENCY_FADE_VANISHING},
        {"gone fades in", 1.0f, CUnitTransparencyFadeQueueEntry::FADE_IN, FOW_TRANSPARENCY_FADE_APPEARING},
        {"already gone stays", 1.0f, CUnitTransparencyFadeQueueEntry::FADE_OUT, FOW_TRANSPARENCY_FADE_IDLE},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<CTacticalIconGraphic> icon(new CTacticalIconGraphic());
        icon->SetFOWTransparency(c.transparency);
        SmartPtr<CUnitTransparencyFadeQueueEntry> entry(
            new CUnitTransparencyFadeQueueEntry(icon.Get(), 0.0f, c.direction, 0.75f));
        // The 0.75 belongs to the icon's fade, and the entry does not wait for it.
        EXPECT_FLOAT_EQ(entry->GetDuration(), 0.0f);
        entry->Update(0.0f);
        EXPECT_TRUE(entry->IsFinished());
        EXPECT_EQ(icon->GetFOWTransparencyFadeState(), c.state);
        EXPECT_FLOAT_EQ(icon->GetFOWTransparencyFadeTime(), 0.75f);
    }
    // A target without the fade, and none at all: the entry just completes.
    SmartPtr<CSceneNode> plain(new CSceneNode());
    // The cast gives both elements of the list one type, which the loop needs to deduce it.
    for (CSceneNode* target : {plain.Get(), static_cast<CSceneNode*>(nullptr)}) {
        SmartPtr<CUnitTransparencyFadeQueueEntry> entry(
            new CUnitTransparencyFadeQueueEntry(target, 0.0f, CUnitTransparencyFadeQueueEntry::FADE_OUT, 0.75f));
        entry->Update(0.0f);
        EXPECT_TRUE(entry->IsFinished());
    }
}
