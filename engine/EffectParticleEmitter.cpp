/*
 * Samples a blueprint's curves to build particle records and hands them to the effect renderer.
 * Init must succeed first: it sets the clocks, positions and technique name that the updates build
 * on. Update adds to the owed count in m_SpawnCount, SpawnParticles works it off, and only then
 * does Update move m_PreviousPosition, the start of the path along which the next batch is spread.
 * m_LastSpawnTime does the same for time, carrying the birth time of the last unit from one update
 * to the next.
 */
#include "engine/EffectParticleEmitter.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/DrawManager.h"
#include "engine/EffectParticleData.h"
#include "engine/EmitterBlueprint.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Squared distance the emitter must move before its path starts anew.
constexpr float MOVED_SQUARED = 0.001f;
// The most particles the renderer's pools hold at once: the bound of one
// update's spawning when there is no renderer to ask.
constexpr uint32_t POOL_PARTICLE_LIMIT = 50000;

float ReadSet(const CEmitterBlueprint& blueprint, EEmitterKeyframeSet set, float age)
{
    return blueprint.GetKeyframeSet(set).GetValue(age, true, false);
}

GFXVector3 ReadSets(const CEmitterBlueprint& blueprint, EEmitterKeyframeSet x, EEmitterKeyframeSet y,
                    EEmitterKeyframeSet z, float age, float scale)
{
    // Each axis draws its own random number, x first.
    GFXVector3 value;
    value.x = ReadSet(blueprint, x, age) * scale;
    value.y = ReadSet(blueprint, y, age) * scale;
    value.z = ReadSet(blueprint, z, age) * scale;
    return value;
}

// For directions and offsets, which a matrix may turn but not move; points go through
// TransformPoint.
GFXVector3 Rotate(const GFXMatrix& rotation, const GFXVector3& v)
{
    const SVector3 turned = TransformNormal(rotation.m, SVector3{v.x, v.y, v.z});
    return GFXVector3{turned.x, turned.y, turned.z};
}

GFXVector3 TransformPoint(const GFXMatrix& matrix, const GFXVector3& p)
{
    const SVector3 moved = TransformCoord(matrix.m, SVector3{p.x, p.y, p.z});
    return GFXVector3{moved.x, moved.y, moved.z};
}
} // namespace

CEffectParticleEmitter::CEffectParticleEmitter() = default;

CEffectParticleEmitter::~CEffectParticleEmitter()
{
    if (m_Blueprint != nullptr) {
        m_Blueprint->Release();
    }
}

void CEffectParticleEmitter::Update(float time, float elapsed)
{
    if (m_Alive == 0) {
        return;
    }
    m_CurrentTime = time;
    if (m_Paused != 0) {
        m_PausedTime += elapsed;
        return;
    }
    if (m_Blueprint == nullptr) {
        return;
    }
    UpdateFade(time);

    // Kept apart from m_Alive until the end, so the update that finishes the emitter, or the
    // single update of a burst, still spawns and adds its light.
    int32_t stillAlive = 1;
    const CEffectKeyframeSet& spawnRate = m_Blueprint->GetKeyframeSet(EMITTER_SET_SPAWN_RATE);
    if (m_Blueprint->GetEmitterLifetime() == 0.0f && m_Indefinite == 0) {
        // A burst: the whole count in this one update.
        m_SpawnCount = spawnRate.GetValue(0.0f, true, false);
        stillAlive = 0;
    } else {
        // The rate follows the clock, not the emitter's age.
        m_SpawnCount += spawnRate.GetValue(time, true, false) * elapsed;
        if (time - m_StartTime > m_Blueprint->GetEmitterLifetime() && m_Indefinite == 0) {
            stillAlive = 0;
        }
    }
    SpawnParticles(time);

    const float dx = m_Position.x - m_PreviousPosition.x;
    const float dy = m_Position.y - m_PreviousPosition.y;
    const float dz = m_Position.z - m_PreviousPosition.z;
    // Must follow SpawnParticles, which spreads its batch from m_PreviousPosition to m_Position.
    // Moves shorter than about 0.03 units leave the start of the path where it is, so slow
    // movement adds up until it passes the threshold.
    if (dx * dx + dy * dy + dz * dz > MOVED_SQUARED) {
        m_PreviousPosition = m_Position;
    }
    if (m_PointLightPresent != 0) {
        CDrawManager* drawManager = GetDrawManager();
        if (drawManager != nullptr) {
            const float lightPosition[3] = {m_LightPosition.x, m_LightPosition.y, m_LightPosition.z};
            drawManager->AddPointLight(lightPosition, m_PointLightColor, m_PointLightRange);
        }
    }
    m_Alive = stillAlive;
}

float CEffectParticleEmitter::GetDuration() const
{
    return m_Blueprint != nullptr ? m_Blueprint->GetEmitterLifetime() : 0.0f;
}

int32_t CEffectParticleEmitter::GetBounds(GFXVector3* minimum, GFXVector3* maximum)
{
    // 0 means that no box was written.
    if (m_Blueprint == nullptr || minimum == nullptr || maximum == nullptr) {
        return 0;
    }
    float low[3];
    float high[3];
    m_Blueprint->GetBoundingBox(low, high);
    // Every corner goes through the matrix: a turn would otherwise leave the
    // two corners crossed on some axis, and a crossed box culls wrongly.
    GFXVector3 boxMin{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                      std::numeric_limits<float>::max()};
    // Starting with the limits reversed lets the first corner replace both of them.
    GFXVector3 boxMax{-boxMin.x, -boxMin.y, -boxMin.z};
    const GFXMatrix* matrix = GetMatrix();
    for (int corner = 0; corner < 8; ++corner) {
        // Each bit of the index picks low or high on one axis: corner 5 (binary 101) is high x,
        // low y, high z.
        GFXVector3 p{(corner & 1) != 0 ? high[0] : low[0], (corner & 2) != 0 ? high[1] : low[1],
                     (corner & 4) != 0 ? high[2] : low[2]};
        p = GFXVec3Scale(p, m_Scale);
        if (matrix != nullptr) {
            p = TransformPoint(*matrix, p);
        }
        // Taking the minimum and maximum over all corners also keeps the box ordered when the
        // scale is negative.
        boxMin = GFXVector3{std::min(boxMin.x, p.x), std::min(boxMin.y, p.y), std::min(boxMin.z, p.z)};
        boxMax = GFXVector3{std::max(boxMax.x, p.x), std::max(boxMax.y, p.y), std::max(boxMax.z, p.z)};
    }
    *minimum = GFXVec3Add(boxMin, m_Position);
    *maximum = GFXVec3Add(boxMax, m_Position);
    return 1;
}

int32_t CEffectParticleEmitter::Init(CEmitterBlueprint* blueprint, const GFXMatrix* matrix,
                                     const GFXVector3& position, const GFXVector3& rotation, int32_t handle,
                                     float startTime, float scale)
{
    // Leaves before any member is touched, so a failed call keeps whatever blueprint and state
    // were there.
    if (blueprint == nullptr) {
        return 0;
    }
    m_Alive = 1;
    // The new reference is taken before the old one is dropped: if both are the same blueprint and
    // this emitter holds its last reference, the other order would destroy it.
    blueprint->AddRef();
    if (m_Blueprint != nullptr) {
        m_Blueprint->Release();
    }
    m_Blueprint = blueprint;
    m_EmitterOffset = position;
    m_Position = position;
    // Equal to m_Position, so the first batch has no path to spread over unless the emitter moves
    // before its first update.
    m_PreviousPosition = position;
    m_Origin = position;
    m_LightPosition = position;
    m_Handle = handle;
    m_Rotation = rotation;
    m_Indefinite = blueprint->GetIndefinite();
    m_Technique = MakeTechniqueName(blueprint->GetRenderTechnique(), blueprint->GetDepthBias(),
                                    blueprint->GetLocalParticles());
    if (blueprint->HasPointLight()) {
        float colour[4];
        blueprint->GetPointLightColor(colour);
        SetPointLightColor(colour);
        SetPointLightRange(blueprint->GetPointLightRange());
    }
    m_LastSpawnTime = startTime;
    m_StartTime = startTime;
    // The manager's SetState right after Init starts the fade at the
    // current time: until the first update that is the start time.
    m_CurrentTime = startTime;
    m_Scale = scale;
    SetMatrix(matrix);
    return 1;
}

void CEffectParticleEmitter::SetPointLightColor(const float colour[4])
{
    std::copy(colour, colour + 4, m_PointLightColor);
    m_PointLightPresent = 1;
}

void CEffectParticleEmitter::GetPointLightColor(float colour[4]) const
{
    std::copy(m_PointLightColor, m_PointLightColor + 4, colour);
}

void CEffectParticleEmitter::SetPointLightRange(float range)
{
    m_PointLightRange = range;
    m_PointLightPresent = 1;
}

// Needs a blueprint, which Update has checked. Works off the owed units one by one, giving each
// its own birth time, curve age and place on the path.
void CEffectParticleEmitter::SpawnParticles(float time)
{
    // A finished fade-out spawns nothing; a running one still does.
    if ((m_State != 0 && m_Fading == 0) || m_Culled != 0) {
        return;
    }
    // Cut before the floor, so that the spacing and the path step are worked out for the number of
    // units the loop will really take.
    m_SpawnCount = CapSpawnCount(m_SpawnCount);
    const float whole = std::floor(m_SpawnCount);
    // With 4.5 owed, the last spawn at 10.0 and the time 10.4, whole is 4 and spacing 0.1: births
    // fall at 10.1, 10.2, 10.3 and 10.4, and 0.5 stays owed. The test keeps a count below 1 from
    // dividing by zero.
    const float spacing = whole != 0.0f ? (time - m_LastSpawnTime) / whole : 0.0f;
    GFXVector3 pathStep = GFXVec3Subtract(m_Position, m_PreviousPosition);
    // Four particles have three gaps between them, so a third of the move puts the first at the
    // previous position and the last at the current one. A single particle sits at the previous
    // position, and the test avoids dividing by zero.
    if (whole > 1.0f) {
        pathStep = GFXVec3Scale(pathStep, 1.0f / (whole - 1.0f));
    }
    GFXMatrix rotation;
    GetRotationMatrix(&rotation);

    const CEmitterBlueprint& blueprint = *m_Blueprint;
    const uint32_t stripFrames = CountStripFrames(blueprint.GetTexturesInStrip());
    const bool local = blueprint.GetLocalParticles() != 0;
    const GFXMatrix* matrix = GetMatrix();
    IEffectRenderer* renderer = GetEffectRenderer();

    // One record serves the whole batch: what is the same for all is filled in here, the rest is
    // overwritten on each turn. That works because the renderer copies what it keeps during the
    // submit call.
    SEffectParticleData particle;
    particle.textureName = blueprint.GetTextureName().c_str();
    particle.colorInterpTextureName = blueprint.GetColorInterpTextureName().c_str();
    particle.technique = m_Technique.c_str();
    particle.origin = m_Origin;
    particle.texturesInStrip = stripFrames;
    particle.animatedStrip = blueprint.GetAnimatedStrip();
    particle.visibility = blueprint.GetVisibility();
    particle.renderOrder = blueprint.GetRenderOrder();
    particle.handle = m_Handle;
    particle.scene = m_Scene;
    // An owner marks local particles: the render set reads its placement when drawing, so they
    // follow the emitter after birth.
    particle.owner = local ? this : nullptr;

    uint32_t made = 0;
    // A count of exactly 1 is not enough: the last unit waits for the next
    // update, so 3.0 owed makes two and 3.5 makes three.
    while (m_SpawnCount > 1.0f) {
        m_LastSpawnTime += spacing;
        // The curves are read at the age of birth, not at the update's time, so particles of one
        // batch differ along a changing curve.
        const float age = m_LastSpawnTime - m_StartTime;
        const float lifetime = ReadSet(blueprint, EMITTER_SET_PARTICLE_LIFETIME, age);
        // One that would already be dead is skipped but still uses up its unit.
        if (lifetime > time - m_LastSpawnTime) {
            particle.spawnTime = m_LastSpawnTime;
            particle.lifetime = lifetime;

            GFXVector3 emitter = ReadSets(blueprint, EMITTER_SET_POSITION_X, EMITTER_SET_POSITION_Y,
                                          EMITTER_SET_POSITION_Z, age, m_Scale);
            GFXVector3 offset = ReadSets(blueprint, EMITTER_SET_OFFSET_X, EMITTER_SET_OFFSET_Y,
                                         EMITTER_SET_OFFSET_Z, age, m_Scale);
            m_EmitterOffset = emitter;
            // A local position stays relative to the emitter, so neither path nor rotation goes
            // into it. A world position is final at birth and needs both.
            if (local) {
                particle.position = offset;
            } else {
                emitter = Rotate(rotation, emitter);
                offset = Rotate(rotation, offset);
                const GFXVector3 onPath = GFXVec3Add(m_PreviousPosition, GFXVec3Scale(pathStep, float(made)));
                particle.position = GFXVec3Add(onPath, GFXVec3Add(emitter, offset));
            }
            // Read with a scale of 1 because the speed below already carries m_Scale; scaling both
            // would apply it twice.
            const GFXVector3 direction = ReadSets(blueprint, EMITTER_SET_DIRECTION_X, EMITTER_SET_DIRECTION_Y,
                                                  EMITTER_SET_DIRECTION_Z, age, 1.0f);
            const float speed = ReadSet(blueprint, EMITTER_SET_SPEED, age) * m_Scale;
            particle.velocity = GFXVec3Scale(Rotate(rotation, direction), speed);
            // Scaled but not turned by the rotation or the matrix, so for world particles a
            // downward pull stays downward however the emitter is turned.
            particle.acceleration = ReadSets(blueprint, EMITTER_SET_ACCELERATION_X, EMITTER_SET_ACCELERATION_Y,
                                             EMITTER_SET_ACCELERATION_Z, age, m_Scale);
            particle.startScale = ReadSet(blueprint, EMITTER_SET_START_SCALE, age) * m_Scale;
            particle.endScale = ReadSet(blueprint, EMITTER_SET_END_SCALE, age) * m_Scale;
            particle.initialRotation = ReadSet(blueprint, EMITTER_SET_INIT_ROTATION, age);
            particle.rotationRate = ReadSet(blueprint, EMITTER_SET_ROTATION_RATE, age);
            ChooseStripFrame(blueprint.GetAnimatedStrip(), blueprint.GetAnimatedStripStartRandom(),
                             blueprint.GetAnimatedStripFPS(), stripFrames, particle.stripFrame, particle.stripFps);
            // Comes after path and rotation are in the position. The velocity is only turned,
            // since a translation has no meaning for it. Local particles get the matrix at draw
            // time instead.
            if (matrix != nullptr && !local) {
                particle.position = TransformPoint(*matrix, particle.position);
                particle.velocity = Rotate(*matrix, particle.velocity);
            }
            // Without a renderer the loop still runs, so owed count, spawn time and light position
            // move on as usual.
            if (renderer != nullptr) {
                renderer->SubmitParticles(particle);
            }
            // The light sits at the first particle made in a batch; a batch that makes none leaves
            // it where it was.
            if (m_PointLightPresent != 0 && made == 0) {
                m_LightPosition = particle.position;
            }
            ++made;
        }
        m_SpawnCount -= 1.0f;
    }
}

float CEffectParticleEmitter::CapSpawnCount(float owed)
{
    // Written as a negation so that a NaN is returned here too; the spawn loop's own comparison
    // then fails and makes nothing.
    if (!(owed > 1.0f)) {
        return owed;
    }
    // The loop makes one particle per unit above 1 (ceil(owed) - 1), with
    // no bound of its own: a huge rate would flood the pools and the frame.
    IEffectRenderer* renderer = GetEffectRenderer();
    const float room = float(renderer != nullptr ? renderer->GetParticleRoom() : POOL_PARTICLE_LIMIT);
    // With room for 100, an owed 100.5 makes 100 particles and passes, while 101.5 would make 101
    // and is cut.
    if (std::ceil(owed) - 1.0f <= room) {
        return owed;
    }
    if (m_CapLogged == 0) {
        m_CapLogged = 1;
        EchoDebugMessage("WARNING: CEffectParticleEmitter: effect %d owes %.0f particles, the renderer has room "
                         "for %.0f; the rest are dropped",
                         int(m_Handle), double(std::ceil(owed) - 1.0f), double(room));
    }
    // The loop leaves the last unit unspent, so the extra 1 makes it fill the room exactly: 101
    // owed makes 100. With no room it returns 1, which makes none.
    return room + 1.0f;
}
