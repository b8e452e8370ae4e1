/*
 * Fires beams and checks the segments they hand to the renderer. Each case builds a blueprint
 * whose settings are constant, starts a beam on it, runs one update of a second and reads the
 * recorded segments, grouped into bolts where needed. The recording renderer is never passed to
 * the beam, yet it receives the segments, so it must exist before the update. The cases cover
 * divisions and branches, sideways steps, widths, target points, bolts that must not be drawn, the
 * limit for one update and a missing blueprint.
 */
#include "engine/EffectParticleBeam.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXViewMath.h"
#include "platform/os/CrtRandom.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/engine/RecordingEffectRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace
{
// Clears the set before adding, so the one keyframe left holds at every time and no earlier
// keyframe bends the value.
void SetBeamConstant(CBeamBlueprint& blueprint, EBeamKeyframeSet set, float value)
{
    blueprint.GetKeyframeSet(set).ClearKeyframes();
    SEffectKeyframe keyframe;
    keyframe.value = value;
    blueprint.GetKeyframeSet(set).AddKeyframe(keyframe);
}

// A burst beam of `bolts` bolts from the effect position to `reach` away
// along the target offsets, segments living a second.
SmartPtr<CBeamBlueprint> MakeBeamBlueprint(int32_t bolts, GFXVector3 reach)
{
    SmartPtr<CBeamBlueprint> blueprint(new CBeamBlueprint());
    // The rate is one above the number of bolts wanted: for 30 bolts it is 31, and the tests then
    // count exactly 30 after one update.
    SetBeamConstant(*blueprint, BEAM_SET_SPAWN_RATE, float(bolts + 1));
    SetBeamConstant(*blueprint, BEAM_SET_PARTICLE_LIFETIME, 1.0f);
    SetBeamConstant(*blueprint, BEAM_SET_TARGET_OFFSET_X, reach.x);
    SetBeamConstant(*blueprint, BEAM_SET_TARGET_OFFSET_Y, reach.y);
    SetBeamConstant(*blueprint, BEAM_SET_TARGET_OFFSET_Z, reach.z);
    return blueprint;
}

// The position is passed both as origin and as target, so the bolt's direction comes only from the
// blueprint's target offsets: from (1, 0, 2) with a reach of 10 along x it ends at (11, 0, 2). The
// offsets grow with scale.
SmartPtr<CEffectParticleBeam> StartBeam(CBeamBlueprint* blueprint, GFXVector3 position = {}, float scale = 1.0f)
{
    SmartPtr<CEffectParticleBeam> beam(new CEffectParticleBeam());
    beam->Init(blueprint, nullptr, position, position, 3, 0.0f, scale, 0);
    beam->SetState(0, 1);
    return beam;
}

// The segments of each bolt: one bolt's records share their spawn time.
std::vector<std::vector<SEffectBeamSegmentData>> SplitBeamBolts(const CRecordingEffectRenderer& renderer)
{
    std::vector<std::vector<SEffectBeamSegmentData>> bolts;
    for (const CRecordingEffectRenderer::SSegment& segment : renderer.Segments()) {
        // Relies on the segments of a bolt being submitted together and on neighbouring bolts
        // having different spawn times; two bolts in a row with equal times would be merged. The
        // times can be compared exactly because segments of one bolt carry the same value.
        if (bolts.empty() || bolts.back().front().spawnTime != segment.data.spawnTime) {
            bolts.emplace_back();
        }
        bolts.back().push_back(segment.data);
    }
    return bolts;
}

void ExpectBeamPoint(const GFXVector3& actual, const GFXVector3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(EffectParticleBeam, BoltsHaveTheirDivisionsAndBranches)
{
    // The counts are the segments per bolt that must turn up among the 30 bolts, no more and no
    // fewer. Without branches n divisions cut a bolt into n + 1 segments, so 2 to 4 divisions give
    // 3, 4 and 5, also when the bounds are swapped.
    struct SCase { const char* name; int32_t minimum; int32_t maximum; float branch; std::set<size_t> counts; };
    const SCase cases[] = {
        {"straight", 0, 0, 0.0f, {1}},
        {"two to four divisions", 2, 4, 0.0f, {3, 4, 5}},
        {"bounds authored the wrong way round", 4, 2, 0.0f, {3, 4, 5}},
        {"never branches", 3, 3, 0.0f, {4}},
        // A branch at each of the three inner points: one more segment each.
        {"always branches", 3, 3, 1.0f, {7}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Seeded for each case, so the same division counts are drawn on every run and all the
        // expected ones appear.
        platform::CrtSrand(1);
        CRecordingEffectRenderer renderer;
        SmartPtr<CBeamBlueprint> blueprint = MakeBeamBlueprint(30, GFXVector3{10.0f, 0.0f, 0.0f});
        blueprint->SetMinDivisions(c.minimum);
        blueprint->SetMaxDivisions(c.maximum);
        blueprint->SetBranchProbability(c.branch);
        blueprint->SetDivisionDisplacement(0.1f);
        blueprint->SetBranchDisplacement(0.2f);
        SmartPtr<CEffectParticleBeam> beam = StartBeam(blueprint.Get(), GFXVector3{1.0f, 0.0f, 2.0f});
        beam->Update(1.0f, 1.0f);
        // A burst beam is over after the update that fires it.
        EXPECT_EQ(beam->IsAlive(), 0);

        const std::vector<std::vector<SEffectBeamSegmentData>> bolts = SplitBeamBolts(renderer);
        ASSERT_EQ(bolts.size(), 30u);
        std::set<size_t> counts;
        for (const std::vector<SEffectBeamSegmentData>& bolt : bolts) {
            counts.insert(bolt.size());
            // The chain runs from the origin to the target without gaps.
            const size_t chain = c.branch > 0.0f ? 4 : bolt.size();
            // The chain's records come first and the branches after them. With three divisions,
            // records 0 to 3 are the chain and 4 to 6 the branches.
            ExpectBeamPoint(bolt.front().startPoint, GFXVector3{1.0f, 0.0f, 2.0f});
            ExpectBeamPoint(bolt[chain - 1].endPoint, GFXVector3{11.0f, 0.0f, 2.0f});
            for (size_t i = 1; i < chain; ++i) {
                ExpectBeamPoint(bolt[i].startPoint, bolt[i - 1].endPoint);
            }
            // Each branch leaves the chain at an inner point.
            for (size_t i = chain; i < bolt.size(); ++i) {
                // With a chain of 4, branch 4 starts where segment 0 ends, 5 where 1 ends and 6
                // where 2 ends.
                ExpectBeamPoint(bolt[i].startPoint, bolt[i - chain].endPoint);
            }
            // The direction spans the whole bolt with its full length, not the single displaced
            // segment, and is not normalised.
            ExpectBeamPoint(bolt.front().boltDirection, GFXVector3{10.0f, 0.0f, 0.0f});
        }
        EXPECT_EQ(counts, c.counts);
    }
}

TEST(EffectParticleBeam, DivisionPointsStepSidewaysFromTheBolt)
{
    struct SCase { const char* name; GFXVector3 reach; };
    // All three reaches are 10 long, the slanted one as the root of 36 + 64, so one pair of limits
    // fits every case.
    const SCase cases[] = {
        // Straight up the plain side vector would vanish; the z axis gives one.
        {"vertical", GFXVector3{0.0f, 10.0f, 0.0f}},
        {"horizontal", GFXVector3{0.0f, 0.0f, 10.0f}},
        {"slanted", GFXVector3{6.0f, 8.0f, 0.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::CrtSrand(1);
        CRecordingEffectRenderer renderer;
        SmartPtr<CBeamBlueprint> blueprint = MakeBeamBlueprint(20, c.reach);
        // Exactly one division gives two segments, and the end of the first is the displaced point
        // itself.
        blueprint->SetMinDivisions(1);
        blueprint->SetMaxDivisions(1);
        blueprint->SetDivisionDisplacement(0.5f);
        SmartPtr<CEffectParticleBeam> beam = StartBeam(blueprint.Get());
        beam->Update(1.0f, 1.0f);

        const GFXVector3 axis = GFXVec3Normalize(c.reach);
        // The bolt starts at the origin, so half its reach is where the division point would lie
        // without displacement.
        const GFXVector3 middle = GFXVec3Scale(c.reach, 0.5f);
        float farthest = 0.0f;
        for (const std::vector<SEffectBeamSegmentData>& bolt : SplitBeamBolts(renderer)) {
            ASSERT_EQ(bolt.size(), 2u);
            const GFXVector3 step = GFXVec3Subtract(bolt[0].endPoint, middle);
            // A dot product of zero with the bolt's axis means the point moved only sideways, not
            // along the bolt.
            EXPECT_NEAR(GFXVec3Dot(step, axis), 0.0f, 1e-3f);
            farthest = std::max(farthest, GFXVec3Length(step));
        }
        // Up to half the bolt's length times the side vector's length.
        EXPECT_GT(farthest, 1.0f);
        // The limit is the displacement 0.5 times the length 10. The lower check makes sure that
        // points really move, as an unmoved point would pass the dot test too.
        EXPECT_LE(farthest, 5.0f + 1e-3f);
    }
}

TEST(EffectParticleBeam, WidthsFollowTheBoltLengthNotTheEffectScale)
{
    struct SCase { float scale; float reach; };
    // Scale 1 with reach 10 and scale 2 with reach 5 both make a bolt 10 long. Both must give
    // widths 0.2 * 10 = 2 and 0.05 * 10 = 0.5; applying the scale to the widths again would give 4
    // in the second case.
    const SCase cases[] = {{1.0f, 10.0f}, {2.0f, 5.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.scale);
        CRecordingEffectRenderer renderer;
        SmartPtr<CBeamBlueprint> blueprint = MakeBeamBlueprint(1, GFXVector3{c.reach, 0.0f, 0.0f});
        SetBeamConstant(*blueprint, BEAM_SET_START_SCALE, 0.2f);
        SetBeamConstant(*blueprint, BEAM_SET_END_SCALE, 0.05f);
        SetBeamConstant(*blueprint, BEAM_SET_PULSE_RATE, 1.0f);
        SmartPtr<CEffectParticleBeam> beam = StartBeam(blueprint.Get(), GFXVector3{}, c.scale);
        beam->Update(1.0f, 1.0f);
        ASSERT_EQ(renderer.Segments().size(), 1u);
        const SEffectBeamSegmentData& segment = renderer.Segments()[0].data;
        EXPECT_FLOAT_EQ(segment.startWidth, 2.0f);
        EXPECT_FLOAT_EQ(segment.endWidth, 0.5f);
        // One pulse per second is handed over as an angle, 2 pi radians.
        EXPECT_NEAR(segment.pulseRate, 6.2831855f, 1e-5f);
        EXPECT_EQ(renderer.Segments()[0].technique, "BeamDefault");
    }
}

TEST(EffectParticleBeam, ATargetPointIsTheEndOfEveryBolt)
{
    struct SCase { int32_t local; GFXVector3 start; GFXVector3 end; };
    const SCase cases[] = {
        {0, GFXVector3{5.0f, 0.0f, 0.0f}, GFXVector3{5.0f, 0.0f, 10.0f}},
        // Local beams stay relative to their owner.
        {1, GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{0.0f, 0.0f, 10.0f}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.local);
        CRecordingEffectRenderer renderer;
        // The offsets of 99 must have no effect once a target point is set; any trace of them
        // would move the bolt's end.
        SmartPtr<CBeamBlueprint> blueprint = MakeBeamBlueprint(1, GFXVector3{99.0f, 99.0f, 99.0f});
        blueprint->SetLocalParticles(c.local);
        SmartPtr<CEffectParticleBeam> beam = StartBeam(blueprint.Get(), GFXVector3{5.0f, 0.0f, 0.0f});
        // Set before the update, because the burst fires all its bolts there.
        beam->SetTargetPoint(GFXVector3{0.0f, 0.0f, 10.0f});
        beam->Update(1.0f, 1.0f);
        ASSERT_EQ(renderer.Segments().size(), 1u);
        const CRecordingEffectRenderer::SSegment& segment = renderer.Segments()[0];
        ExpectBeamPoint(segment.data.startPoint, c.start);
        // For a local beam the target point is used as given: the end is (0, 0, 10), not shifted
        // by the owner's position to (-5, 0, 10).
        ExpectBeamPoint(segment.data.endPoint, c.end);
        ExpectBeamPoint(segment.data.target, GFXVector3{0.0f, 0.0f, 10.0f});
        // Only a local beam names itself as owner; for the others it is null. The cast gives both
        // branches of the condition one pointer type.
        EXPECT_EQ(segment.data.owner, c.local != 0 ? static_cast<IEffect*>(beam.Get()) : nullptr);
        EXPECT_EQ(segment.technique, c.local != 0 ? "BeamDefault_Local" : "BeamDefault");
    }
}

TEST(EffectParticleBeam, BoltsAndSegmentsThatCannotBeDrawnAreNotSubmitted)
{
    struct SCase { const char* name; GFXVector3 reach; float lifetime; int32_t state; size_t segments; };
    const SCase cases[] = {
        {"drawable", GFXVector3{4.0f, 0.0f, 0.0f}, 0.5f, 0, 2},
        // Origin on the target: no direction, no NaN segments.
        {"zero length", GFXVector3{0.0f, 0.0f, 0.0f}, 0.5f, 0, 0},
        // The renderer divides by the lifetime.
        {"lifetime 0", GFXVector3{4.0f, 0.0f, 0.0f}, 0.0f, 0, 0},
        {"lifetime below 0", GFXVector3{4.0f, 0.0f, 0.0f}, -1.0f, 0, 0},
        // No fade for beams: hidden stops at once.
        {"hidden", GFXVector3{4.0f, 0.0f, 0.0f}, 0.5f, 1, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingEffectRenderer renderer;
        // Two undivided bolts make the two segments of the drawable case, the control for the
        // cases that expect none.
        SmartPtr<CBeamBlueprint> blueprint = MakeBeamBlueprint(2, c.reach);
        SetBeamConstant(*blueprint, BEAM_SET_PARTICLE_LIFETIME, c.lifetime);
        SmartPtr<CEffectParticleBeam> beam = StartBeam(blueprint.Get());
        beam->SetState(c.state, 1);
        beam->Update(1.0f, 1.0f);
        EXPECT_EQ(renderer.Segments().size(), c.segments);
        // The beam ends in every case, even when it had nothing to draw, so an undrawable beam
        // does not linger.
        EXPECT_EQ(beam->IsAlive(), 0);
    }
}

TEST(EffectParticleBeam, OneUpdateBuildsNoMoreBoltsThanThePoolCanDraw)
{
    CTestLog log;
    CRecordingEffectRenderer renderer;
    // With no divisions set each bolt is one segment, so the segment count below is also the
    // number of bolts built.
    SmartPtr<CBeamBlueprint> blueprint = MakeBeamBlueprint(1000000, GFXVector3{4.0f, 0.0f, 0.0f});
    SmartPtr<CEffectParticleBeam> beam = StartBeam(blueprint.Get());
    beam->Update(1.0f, 1.0f);
    EXPECT_EQ(renderer.Segments().size(), 1250u);
    // Counts warnings of any text, so the cut is reported once and not for each bolt left out.
    EXPECT_EQ(log.Count("WARNING: "), 1u);
}

TEST(EffectParticleBeam, WithoutABlueprintNothingStarts)
{
    SmartPtr<CEffectParticleBeam> beam(new CEffectParticleBeam());
    // After a refused Init the beam can still be asked: it is not alive and has no bounds.
    EXPECT_EQ(beam->Init(nullptr, nullptr, GFXVector3{}, GFXVector3{}, 1, 0.0f, 1.0f, 0), 0);
    EXPECT_EQ(beam->IsAlive(), 0);
    GFXVector3 minimum;
    GFXVector3 maximum;
    EXPECT_EQ(beam->GetBounds(&minimum, &maximum), 0);
}
} // namespace
