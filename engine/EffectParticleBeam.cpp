/*
 * Turns a beam blueprint into jagged bolts between an origin and a target, handed to the effect
 * renderer as short segments. Init takes a reference on the blueprint and sets the clocks that
 * later calls measure from, so it has to come before Update can do anything. Update adds the spawn
 * rate to a running count of bolts owed, and SpawnBolts works that count down, building a
 * displaced chain of points plus optional side branches for a bolt. Shape, width and timing are
 * read from the blueprint's keyframe sets at the bolt's own age, not at the time of the update.
 */
#include "engine/EffectParticleBeam.h"

#include "engine/BeamBlueprint.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/EffectBeamSegmentData.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
constexpr float DEGREES_TO_RADIANS = 0.017453292f;
constexpr float TWO_PI = 2.0f * 3.1415927f;
// Bolts shorter than this have no direction to build segments along.
constexpr float MIN_BOLT_LENGTH = 1.0e-6f;
// The beam pool holds 50 buffers of 25 segments and a bolt has at least
// one: more bolts than that in one update can never be drawn.
constexpr float MAX_BOLTS_PER_UPDATE = 1250.0f;

float ReadSet(const CBeamBlueprint& blueprint, EBeamKeyframeSet set, float age)
{
    return blueprint.GetKeyframeSet(set).GetValue(age, true, false);
}

GFXVector3 ReadSets(const CBeamBlueprint& blueprint, EBeamKeyframeSet x, EBeamKeyframeSet y, EBeamKeyframeSet z,
                    float age, float scale)
{
    GFXVector3 value;
    value.x = ReadSet(blueprint, x, age) * scale;
    value.y = ReadSet(blueprint, y, age) * scale;
    value.z = ReadSet(blueprint, z, age) * scale;
    return value;
}

// Both ends are possible: a draw of 0 gives 0 and a draw of CRT_RAND_MAX gives exactly 1.
float RandomUnit()
{
    return float(platform::CrtRand()) / float(platform::CRT_RAND_MAX);
}

// The side vector turned about the bolt's axis by a random angle of 0 to
// 359 degrees.
GFXVector3 TurnAboutAxis(const GFXVector3& side, const GFXVector3& axis)
{
    const float angle = RandomUnit() * 359.0f * DEGREES_TO_RADIANS;
    float turn[16];
    SetRotationAxisMatrix(turn, SVector3{axis.x, axis.y, axis.z}, angle);
    const SVector3 turned = TransformNormal(turn, SVector3{side.x, side.y, side.z});
    return GFXVector3{turned.x, turned.y, turned.z};
}
} // namespace

CEffectParticleBeam::CEffectParticleBeam() = default;

// Gives back the reference taken in Init; a beam that was never initialised holds none.
CEffectParticleBeam::~CEffectParticleBeam()
{
    if (m_Blueprint != nullptr) {
        m_Blueprint->Release();
    }
}

void CEffectParticleBeam::Update(float time, float elapsed)
{
    if (m_Alive == 0) {
        return;
    }
    // A paused beam stays alive and earns no bolts; only its paused time grows.
    if (m_Paused != 0) {
        m_PausedTime += elapsed;
        return;
    }
    if (m_Blueprint == nullptr) {
        return;
    }
    // The result is kept in a local until the bolts are spawned, so the update that ends the beam
    // still fires what it owes.
    int32_t stillAlive = 1;
    const CEffectKeyframeSet& spawnRate = m_Blueprint->GetKeyframeSet(BEAM_SET_SPAWN_RATE);
    // A zero lifetime without the indefinite flag means a single burst: the count is set from the
    // rate's value at 0, not multiplied by elapsed time, and the beam ends with this update.
    if (m_Blueprint->GetEmitterLifetime() == 0.0f && m_Indefinite == 0) {
        m_SpawnCount = spawnRate.GetValue(0.0f, true, false);
        stillAlive = 0;
    } else {
        // Fractions carry over between updates. At a rate of 20 and 0.1 seconds elapsed, 2 is
        // added; a count of 0.5 left from before becomes 2.5, which fires two bolts and leaves 0.5
        // again.
        m_SpawnCount += spawnRate.GetValue(time, true, false) * elapsed;
        if (time - m_StartTime > m_Blueprint->GetEmitterLifetime() && m_Indefinite == 0) {
            stillAlive = 0;
        }
    }
    SpawnBolts(time);
    m_Alive = stillAlive;
}

float CEffectParticleBeam::GetDuration() const
{
    return m_Blueprint != nullptr ? m_Blueprint->GetEmitterLifetime() : 0.0f;
}

// Beams report no bounds: the result is 0 and neither output is written.
int32_t CEffectParticleBeam::GetBounds(GFXVector3*, GFXVector3*)
{
    return 0;
}

int32_t CEffectParticleBeam::Init(CBeamBlueprint* blueprint, const GFXMatrix* matrix,
                                  const GFXVector3& position, const GFXVector3& target, int32_t handle, float startTime, float scale,
                                  int32_t /*targetPointFlag*/)
{
    // Refused before any member changes, so a failed call leaves the earlier state as it was.
    if (blueprint == nullptr) {
        return 0;
    }
    m_Alive = 1;
    // The new reference is taken before the old one is released. With the same blueprint passed
    // again, the reverse order could destroy it in between.
    blueprint->AddRef();
    if (m_Blueprint != nullptr) {
        m_Blueprint->Release();
    }
    m_Blueprint = blueprint;
    m_OriginOffset = position;
    m_Position = position;
    m_Origin = position;
    m_Target = target;
    m_Handle = handle;
    m_Indefinite = blueprint->GetIndefinite();
    m_Technique = MakeTechniqueName(blueprint->GetRenderTechnique(), blueprint->GetDepthBias(),
                                    blueprint->GetLocalParticles());
    m_LastSpawnTime = startTime;
    m_StartTime = startTime;
    m_CurrentTime = startTime;
    m_Scale = scale;
    SetMatrix(matrix);
    return 1;
}

void CEffectParticleBeam::SpawnBolts(float time)
{
    // No fade for beams: a hidden one stops at once.
    if (m_State != 0 || m_Culled != 0) {
        return;
    }
    // The loop has no bound of its own (one bolt per unit above 1): what
    // could never be drawn is dropped, not owed.
    if (std::ceil(m_SpawnCount) - 1.0f > MAX_BOLTS_PER_UPDATE) {
        if (m_CapLogged == 0) {
            m_CapLogged = 1;
            EchoDebugMessage("WARNING: CEffectParticleBeam: effect %d owes %.0f bolts, at most %.0f are built "
                             "in one update; the rest are dropped",
                             int(m_Handle), double(std::ceil(m_SpawnCount) - 1.0f),
                             double(MAX_BOLTS_PER_UPDATE));
        }
        m_SpawnCount = MAX_BOLTS_PER_UPDATE + 1.0f;
    }
    // Spreads the bolts over the time since the last one. With a count of 3.5, a last spawn at 1.0
    // and a time of 1.3, the spacing is 0.1 and the bolts are dated 1.1, 1.2 and 1.3. A count
    // below 1 gives zero whole bolts, hence the guard on the division; the loop then does not run.
    const float whole = std::floor(m_SpawnCount);
    const float spacing = whole != 0.0f ? (time - m_LastSpawnTime) / whole : 0.0f;

    const CBeamBlueprint& blueprint = *m_Blueprint;
    const bool local = blueprint.GetLocalParticles() != 0;
    const uint32_t stripFrames = CountStripFrames(blueprint.GetTexturesInStrip());
    // Authored the wrong way round the two bounds would make the modulo's
    // divisor zero or negative: take them in order, never below 0.
    const int32_t fewest = std::max(0, std::min(blueprint.GetMinDivisions(), blueprint.GetMaxDivisions()));
    const int32_t most = std::max(fewest, std::max(blueprint.GetMinDivisions(), blueprint.GetMaxDivisions()));
    IEffectRenderer* renderer = GetEffectRenderer();

    std::vector<GFXVector3> points;
    std::vector<GFXVector3> branches;   // pairs: start, end
    while (m_SpawnCount > 1.0f) {
        m_LastSpawnTime += spacing;
        const float age = m_LastSpawnTime - m_StartTime;
        // Bounds of 2 and 4 give 3 to 5 divisions. The added 1 keeps at least one segment even
        // when both bounds are 0.
        const int32_t divisions = fewest + 1 + platform::CrtRand() % (most - fewest + 1);

        GFXVector3 origin = ReadSets(blueprint, BEAM_SET_ORIGIN_OFFSET_X, BEAM_SET_ORIGIN_OFFSET_Y,
                                     BEAM_SET_ORIGIN_OFFSET_Z, age, m_Scale);
        m_OriginOffset = origin;
        GFXVector3 target = m_TargetPointSet != 0 ? m_Target
                                                  : ReadSets(blueprint, BEAM_SET_TARGET_OFFSET_X,
                                                             BEAM_SET_TARGET_OFFSET_Y, BEAM_SET_TARGET_OFFSET_Z,
                                                             age, m_Scale);
        // Local bolts stay relative to the emitter and name it as the segment's owner further
        // down; other bolts get the position added here and carry no owner.
        if (!local) {
            origin = GFXVec3Add(origin, m_Position);
            target = GFXVec3Add(target, m_Position);
        }
        const GFXVector3 direction = GFXVec3Subtract(target, origin);
        const float length = GFXVec3Length(direction);
        // Paid for before the length check, because the skip below would otherwise leave the count
        // unchanged and the loop might never end.
        m_SpawnCount -= 1.0f;
        // Origin on the target: no axis to build along, and normalising it
        // would fill every segment with NaN.
        if (!(length > MIN_BOLT_LENGTH) || !std::isfinite(length)) {
            continue;
        }
        const GFXVector3 axis = GFXVec3Scale(direction, 1.0f / length);
        // Nearly vertical: the vertical would give no side, take z instead.
        const bool vertical =
            axis.x > -0.1f && axis.x < 0.1f && axis.y > 0.9f && axis.z > -0.1f && axis.z < 0.1f;
        // Either choice is perpendicular to the axis, as the products cancel: an axis of (1, 0, 0)
        // gives the side (0, 0, 1).
        const GFXVector3 side =
            vertical ? GFXVector3{axis.y, -axis.x, 0.0f} : GFXVector3{-axis.z, 0.0f, axis.x};

        points.assign(size_t(divisions) + 1, GFXVector3{});
        branches.clear();
        // The two end points are never displaced, so the bolt meets its origin and target exactly.
        points[0] = origin;
        points[size_t(divisions)] = target;
        const float probability = blueprint.GetBranchProbability();
        for (int32_t i = 1; i < divisions; ++i) {
            const GFXVector3 jitter = TurnAboutAxis(side, axis);
            // Measured from the straight line, not from the previous point, so displacements do
            // not add up along the bolt. With 4 divisions, point 1 starts a quarter of the way
            // along.
            const GFXVector3 along = GFXVec3Add(origin, GFXVec3Scale(direction, float(i) / float(divisions)));
            points[size_t(i)] = GFXVec3Add(
                along, GFXVec3Scale(jitter, RandomUnit() * blueprint.GetDivisionDisplacement() * length));
            // The test against zero matters because RandomUnit can return 0, which would let a
            // probability of 0 branch. It also spares the random draw.
            if (probability > 0.0f && probability >= RandomUnit()) {
                const GFXVector3 reach = TurnAboutAxis(side, axis);
                // A branch leaves the displaced point and ends beside the undisplaced place of the
                // next one. From the last inner point, that place is the target itself.
                const GFXVector3 next =
                    GFXVec3Add(origin, GFXVec3Scale(direction, float(i + 1) / float(divisions)));
                branches.push_back(points[size_t(i)]);
                branches.push_back(
                    GFXVec3Add(next, GFXVec3Scale(reach, blueprint.GetBranchDisplacement() * length)));
            }
        }

        // One record serves the whole bolt: the fields set here are shared, and submit overwrites
        // the rest for each segment.
        SEffectBeamSegmentData segment;
        segment.textureName = blueprint.GetTextureName().c_str();
        segment.colorInterpTextureName = blueprint.GetColorInterpTextureName().c_str();
        segment.visibility = blueprint.GetVisibility();
        segment.renderOrder = blueprint.GetRenderOrder();
        segment.texturesInStrip = stripFrames;
        segment.animatedStrip = blueprint.GetAnimatedStrip();
        segment.technique = m_Technique.c_str();
        segment.target = m_Target;
        segment.spawnTime = m_LastSpawnTime;
        segment.boltDirection = direction;
        segment.handle = m_Handle;
        segment.owner = local ? this : nullptr;
        segment.scene = m_Scene;
        auto submit = [&](const GFXVector3& start, const GFXVector3& end) {
            segment.lifetime = ReadSet(blueprint, BEAM_SET_PARTICLE_LIFETIME, age);
            // The renderer divides by the lifetime: a segment that never
            // lives is not drawn at all.
            if (!(segment.lifetime > 0.0f)) {
                return;
            }
            segment.startPoint = start;
            segment.endPoint = end;
            // The width follows the bolt's length, not the effect's scale.
            segment.startWidth = ReadSet(blueprint, BEAM_SET_START_SCALE, age) * length;
            segment.endWidth = ReadSet(blueprint, BEAM_SET_END_SCALE, age) * length;
            // Converts turns to radians: a keyframe value of 2 becomes about 12.57.
            segment.pulseRate = ReadSet(blueprint, BEAM_SET_PULSE_RATE, age) * TWO_PI;
            segment.minPulseScale = ReadSet(blueprint, BEAM_SET_MIN_PULSE_SCALE, age);
            segment.maxPulseScale = ReadSet(blueprint, BEAM_SET_MAX_PULSE_SCALE, age);
            segment.textureScale = ReadSet(blueprint, BEAM_SET_TEXTURE_SCALE, age);
            segment.scrollRate = ReadSet(blueprint, BEAM_SET_SCROLL_RATE, age);
            ChooseStripFrame(blueprint.GetAnimatedStrip(), blueprint.GetAnimatedStripStartRandom(),
                             blueprint.GetAnimatedStripFPS(), stripFrames, segment.stripFrame, segment.stripFps);
            // Without a renderer the bolts are still counted off, just not drawn.
            if (renderer != nullptr) {
                renderer->SubmitBeams(segment);
            }
        };
        for (int32_t i = 0; i < divisions; ++i) {
            submit(points[size_t(i)], points[size_t(i) + 1]);
        }
        // Branches are stored as start and end pairs, so the index moves by two.
        for (size_t b = 0; b + 1 < branches.size(); b += 2) {
            submit(branches[b], branches[b + 1]);
        }
    }
}
