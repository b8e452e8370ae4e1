/*
 * Ties one particle effect in the effect manager to a scene node, so that the effect starts, moves
 * and ends with the node. The handle is the shared state: Start fills it, Stop clears it, and the
 * setters and ApplyPlacement test it before they talk to the manager. Render works out the world
 * matrix and level-of-detail value, then applies them at once on the effect thread or leaves them
 * under the lock for the next Update. ApplyPlacement also starts and stops the effect as the level
 * of detail crosses its threshold.
 */
#include "game/SceneNodes/ParticleEffectNode.h"

#include "engine/Core/SceneMatrix.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/Scene.h"

#include <cmath>

namespace
{
// Scale changes this small are noise from the callers' sums.
constexpr float PARTICLE_NODE_SCALE_EPSILON = 0.001f;
// Below this level-of-detail value the effect is not worth running.
constexpr float PARTICLE_NODE_LOD_OFF = 0.0001f;

// The effect manager belongs to the game thread; tools and tests that record
// none run everything on one thread.
bool ParticleNodeOnEffectThread()
{
    return !HasGameThread() || IsGameThread();
}
} // namespace

CParticleEffectNode::CParticleEffectNode() = default;

// The manager holds the effect by handle, so without this Stop it would outlive its node.
CParticleEffectNode::~CParticleEffectNode()
{
    Stop();
}

bool CParticleEffectNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out != nullptr && interfaceId == IID_PARTICLE_EFFECT_NODE) {
        // The reference taken here belongs to the caller, who must release it.
        AddRef();
        *out = static_cast<IParticleEffectNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

void CParticleEffectNode::SetBlueprintName(const char* name)
{
    // Null becomes the empty name, which Start refuses. A running effect keeps its old blueprint
    // until the next Start.
    m_BlueprintName = name != nullptr ? name : "";
}

void CParticleEffectNode::SetEffectScale(float scale)
{
    // The difference is measured from the last accepted scale, so small steps add up: from 1.0,
    // 1.0005 is dropped, but a following 1.002 is taken.
    if (std::fabs(scale - m_Scale) <= PARTICLE_NODE_SCALE_EPSILON) {
        return;
    }
    m_Scale = scale;
    IEffectManager* effects = GetEffectManager();
    // Without the local transform a running effect keeps its scale, and the new one is used by the
    // next Start.
    if (m_UseLocalTransform != 0 && m_Handle != EFFECT_HANDLE_NONE && effects != nullptr) {
        effects->SetEffectScale(m_Handle, m_Scale * m_ScaleFactor);
    }
}

void CParticleEffectNode::SetEffectScaleFactor(float factor)
{
    if (std::fabs(factor - m_ScaleFactor) <= PARTICLE_NODE_SCALE_EPSILON) {
        return;
    }
    m_ScaleFactor = factor;
    IEffectManager* effects = GetEffectManager();
    if (m_UseLocalTransform != 0 && m_Handle != EFFECT_HANDLE_NONE && effects != nullptr) {
        effects->SetEffectScale(m_Handle, m_Scale * m_ScaleFactor);
    }
}

void CParticleEffectNode::SetRotation(float x, float y, float z)
{
    m_Rotation = GFXVector3{x, y, z};
    if (m_UseLocalTransform != 0) {
        RebuildEffectMatrix();
    }
}

void CParticleEffectNode::Start()
{
    // Ends the running effect first; overwriting its handle would leave it in the manager with
    // nothing to remove it by.
    Stop();
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr || m_BlueprintName.empty()) {
        return;
    }
    float position[3] = {0.0f, 0.0f, 0.0f};
    float rotation[3] = {0.0f, 0.0f, 0.0f};
    // In local-transform mode the effect starts at the origin without rotation, because
    // ApplyPlacement later sends both in one matrix.
    if (m_UseLocalTransform == 0) {
        GFXMatrix world;
        GetWorldMatrix(&world);
        position[0] = world.m[12];
        position[1] = world.m[13];
        position[2] = world.m[14];
        rotation[0] = m_Rotation.x;
        rotation[1] = m_Rotation.y;
        rotation[2] = m_Rotation.z;
    }
    // Without a target of its own the effect aims where it starts.
    const float target[3] = {m_Target.x, m_Target.y, m_Target.z};
    // The two scales multiply: a scale of 2 with a factor of 0.5 starts the effect at 1.
    m_Handle = effects->StartEffect(position, m_HasTarget != 0 ? target : position, rotation,
                                    m_BlueprintName.c_str(), dynamic_cast<CScene*>(m_Scene),
                                    m_Scale * m_ScaleFactor, 0.0f, 0, 0, EFFECT_HANDLE_NONE, m_HasTarget);
}

void CParticleEffectNode::Stop()
{
    if (m_Handle == EFFECT_HANDLE_NONE) {
        return;
    }
    if (IEffectManager* effects = GetEffectManager()) {
        effects->RemoveEffect(m_Handle);
    }
    // Cleared even when there is no manager, so a repeated Stop does nothing and a later Start
    // begins clean.
    m_Handle = EFFECT_HANDLE_NONE;
}

void CParticleEffectNode::GetRotation(float* x, float* y, float* z) const
{
    if (x != nullptr) {
        *x = m_Rotation.x;
    }
    if (y != nullptr) {
        *y = m_Rotation.y;
    }
    if (z != nullptr) {
        *z = m_Rotation.z;
    }
}

void CParticleEffectNode::GetPosition(float* x, float* y, float* z) const
{
    if (x != nullptr) {
        *x = m_Position.x;
    }
    if (y != nullptr) {
        *y = m_Position.y;
    }
    if (z != nullptr) {
        *z = m_Position.z;
    }
}

void CParticleEffectNode::SetPosition(float x, float y, float z)
{
    m_Position = GFXVector3{x, y, z};
    // ApplyPlacement overwrites the position but not this copy, so their difference tells how far
    // the node has moved since this call.
    m_ReferencePosition = m_Position;
}

void CParticleEffectNode::SetOffset(float x, float y, float z)
{
    m_Offset = GFXVector3{x, y, z};
    RebuildEffectMatrix();
}

void CParticleEffectNode::SetTarget(const GFXVector3& target)
{
    // Only stored here; a running effect receives it with the next applied placement.
    m_Target = target;
    m_HasTarget = 1;
}

HRESULT CParticleEffectNode::Initialize(IRenderContext* scene)
{
    // Set before Start, which passes the scene to the manager. A context that is no IScene leaves
    // it null, and Render then takes a level-of-detail value of 1.
    m_Scene = dynamic_cast<IScene*>(scene);
    CSceneNode::Initialize(scene);
    if (GetEffectManager() == nullptr) {
        return E_FAIL;
    }
    Start();
    return S_OK;
}

HRESULT CParticleEffectNode::Update(float seconds)
{
    SDrawnPlacement drawn;
    {
        // The lock covers just the copy and the flag, so Render is not held up while the manager
        // is called.
        std::lock_guard<std::mutex> hold(m_RenderLock);
        drawn = m_Drawn;
        m_Drawn.pending = false;
    }
    if (drawn.pending) {
        ApplyPlacement(drawn.world, drawn.lodValue);
    }
    return CSceneNode::Update(seconds);
}

HRESULT CParticleEffectNode::Render(IRenderContext* context)
{
    if (context == nullptr || GetEffectManager() == nullptr) {
        return E_FAIL;
    }
    const float lodValue = m_Scene != nullptr ? m_Scene->GetLODValue(m_LODIndex) : 1.0f;
    GFXMatrix world;
    if (CRenderStateManager* states = GetRenderStateManager()) {
        // The effect matrix is pushed only long enough to read the resulting world matrix; the pop
        // must match it or later draws would inherit it.
        if (m_UseLocalTransform != 0) {
            states->PushWorldMatrix(&m_EffectMatrix, false);
        }
        world = *states->GetWorld();
        if (m_UseLocalTransform != 0) {
            states->PopWorldMatrix(false);
        }
    } else {
        GetWorldMatrix(&world);
    }
    if (ParticleNodeOnEffectThread()) {
        ApplyPlacement(world, lodValue);
        return S_OK;
    }
    // A newer placement replaces one not yet taken, so Update applies only the latest.
    std::lock_guard<std::mutex> hold(m_RenderLock);
    m_Drawn.world = world;
    m_Drawn.lodValue = lodValue;
    m_Drawn.pending = true;
    return S_OK;
}

void CParticleEffectNode::SetParent(CSceneNode* parent)
{
    CSceneNode::SetParent(parent);
    // A detached node has its effect removed at once.
    if (parent == nullptr) {
        Stop();
    }
}

void CParticleEffectNode::SetHidden(bool hidden)
{
    if (hidden) {
        Stop();
    } else if (IsHidden() || m_Handle == EFFECT_HANDLE_NONE) {
        // A node shown again starts afresh; one shown while its effect runs
        // keeps it, so repeated show calls do not restart it every time.
        CSceneNode::SetHidden(false);
        Start();
        return;
    }
    CSceneNode::SetHidden(hidden);
}

void CParticleEffectNode::RebuildEffectMatrix()
{
    SetRotationYawPitchRollMatrix(m_EffectMatrix.m, m_Rotation.y, m_Rotation.x, m_Rotation.z);
    // Written after the rotation, so the offset moves the effect without being turned by it.
    m_EffectMatrix.m[12] = m_Offset.x;
    m_EffectMatrix.m[13] = m_Offset.y;
    m_EffectMatrix.m[14] = m_Offset.z;
}

void CParticleEffectNode::ApplyPlacement(const GFXMatrix& world, float lodValue)
{
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr) {
        return;
    }
    if (m_Handle == EFFECT_HANDLE_NONE) {
        // Starting needs a value above the threshold and stopping one below it, so exactly 0.0001
        // changes nothing. The placement that starts an effect is not sent on to it; the next one
        // is.
        if (lodValue > PARTICLE_NODE_LOD_OFF) {
            Start();
        }
        return;
    }
    if (lodValue < PARTICLE_NODE_LOD_OFF) {
        Stop();
        return;
    }
    m_Position = GFXVector3{world.m[12], world.m[13], world.m[14]};
    if (m_UseLocalTransform != 0) {
        effects->SetEffectMatrix(m_Handle, &world);
        if (m_HasTarget != 0) {
            effects->SetEffectTarget(m_Handle, &m_Target);
        }
        return;
    }
    effects->SetEffectPosition(m_Handle, &m_Position);
    if (m_HasTarget != 0) {
        // The target stays where it was in the world when the node moves.
        const GFXVector3 target{m_Target.x + m_ReferencePosition.x - m_Position.x, m_Target.y,
                                m_Target.z + m_ReferencePosition.z - m_Position.z};
        effects->SetEffectTarget(m_Handle, &target);
    }
}
