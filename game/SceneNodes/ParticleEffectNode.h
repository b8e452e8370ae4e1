#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/IEffectManager.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"

#include <cstdint>
#include <mutex>
#include <string>

class IScene;

// The interface id of a particle-effect node's own face.
constexpr uint32_t IID_PARTICLE_EFFECT_NODE = 53;

// One running particle effect placed in the scene graph: the effect follows
// the node, starts and stops with the node's visibility and with the
// scene's level-of-detail value, and goes with the node.
class IParticleEffectNode : public ICoreUnknown
{
public:
    // The effect blueprint (sequence) to run; null is taken as empty.
    virtual void SetBlueprintName(const char* name) = 0;
    // A change of 0.001 or less is ignored. The effect runs at scale x
    // scale factor; a running effect takes the new product in
    // local-transform mode.
    virtual void SetEffectScale(float scale) = 0;
    virtual void SetEffectScaleFactor(float factor) = 0;
    // Radians about x, y and z (pitch, yaw, roll).
    virtual void SetRotation(float x, float y, float z) = 0;
    // Stops any running effect, then starts a new one (a new handle).
    virtual void Start() = 0;
    virtual void Stop() = 0;
    // The stop-with-owner flag (1 at first): an owner that hides or lets go
    // of the node stops it only while it is set.
    virtual void SetEffectTag(int32_t tag) = 0;
    virtual int32_t GetEffectTag() const = 0;
    virtual void GetRotation(float* x, float* y, float* z) const = 0;
    // The position as set, or as the last draw found it in the world.
    virtual void GetPosition(float* x, float* y, float* z) const = 0;
    // Also the reference the target is kept against (see SetTarget).
    virtual void SetPosition(float x, float y, float z) = 0;
    // 1 (the default): the effect takes the node's whole world matrix,
    // turned and offset by the node's own rotation and offset; 0: only the
    // node's world position, the effect turned by the rotation at its start.
    virtual void SetUseLocalTransform(int32_t use) = 0;
    virtual void SetOffset(float x, float y, float z) = 0;
    // The scene's level-of-detail value the effect runs on (-1: always).
    virtual void SetLODIndex(int32_t index) = 0;
    virtual int32_t GetLODIndex() const = 0;
    // Relative to the node. Without local transform, a node that moves keeps
    // its target where it was in the world (x and z).
    virtual void SetTarget(const GFXVector3& target) = 0;
};

// The scene node of one particle effect over the effect manager
// (engine/IEffectManager.h). Made by CreateParticleEffectNode
// (SceneGraphicFactory.h).
//
// Threads: set up, shown, hidden and updated on the game thread, like the
// effect manager it drives. Render reads where the node is drawn; on the
// game thread (and where no game thread is recorded) it hands that to the
// effect at once, on the graphics thread it leaves it under m_RenderLock for
// the next Update, which hands it on.
class CParticleEffectNode : public CSceneNode, public IParticleEffectNode
{
public:
    CParticleEffectNode();

    // 53 gives IParticleEffectNode; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // IParticleEffectNode.
    void SetBlueprintName(const char* name) override;
    void SetEffectScale(float scale) override;
    void SetEffectScaleFactor(float factor) override;
    void SetRotation(float x, float y, float z) override;
    void Start() override;
    void Stop() override;
    void SetEffectTag(int32_t tag) override { m_EffectTag = tag; }
    int32_t GetEffectTag() const override { return m_EffectTag; }
    void GetRotation(float* x, float* y, float* z) const override;
    void GetPosition(float* x, float* y, float* z) const override;
    void SetPosition(float x, float y, float z) override;
    void SetUseLocalTransform(int32_t use) override { m_UseLocalTransform = use; }
    void SetOffset(float x, float y, float z) override;
    void SetLODIndex(int32_t index) override { m_LODIndex = index; }
    int32_t GetLODIndex() const override { return m_LODIndex; }
    void SetTarget(const GFXVector3& target) override;

    // Scene-node steps.
    // Keeps the scene and starts the effect; E_FAIL without an effect
    // manager (nothing runs then).
    HRESULT Initialize(IRenderContext* scene) override;
    // Hands a placement drawn on the graphics thread to the effect.
    HRESULT Update(float seconds) override;
    // Places the effect where the node is drawn, stopping it while the
    // level-of-detail value is below 0.0001 and starting it again above.
    // E_FAIL without a context or an effect manager.
    HRESULT Render(IRenderContext* context) override;
    // A null parent stops the effect.
    void SetParent(CSceneNode* parent) override;
    // Hiding stops the effect; showing a hidden node (or one without an
    // effect) starts it.
    void SetHidden(bool hidden) override;

    // The running effect's handle; EFFECT_HANDLE_NONE when none runs.
    EffectHandle GetEffectHandle() const { return m_Handle; }
    const std::string& GetBlueprintName() const { return m_BlueprintName; }
    float GetEffectScale() const { return m_Scale; }
    float GetEffectScaleFactor() const { return m_ScaleFactor; }
    int32_t GetUseLocalTransform() const { return m_UseLocalTransform; }
    // The rotation with the offset as its translation.
    const GFXMatrix& GetEffectMatrix() const { return m_EffectMatrix; }

protected:
    // Removes a running effect.
    ~CParticleEffectNode() override;

private:
    // What one draw found: the world matrix the effect is placed by.
    struct SDrawnPlacement
    {
        GFXMatrix world;
        float lodValue = 1.0f;
        bool pending = false;
    };

    void RebuildEffectMatrix();
    // The effect manager's side of a draw (game thread).
    void ApplyPlacement(const GFXMatrix& world, float lodValue);

    std::string m_BlueprintName;
    float m_Scale = 1.0f;
    float m_ScaleFactor = 1.0f;
    EffectHandle m_Handle = EFFECT_HANDLE_NONE;
    GFXVector3 m_Position{0.0f, 0.0f, 0.0f};
    GFXVector3 m_Offset{0.0f, 0.0f, 0.0f};
    GFXVector3 m_Rotation{0.0f, 0.0f, 0.0f};
    GFXMatrix m_EffectMatrix;
    int32_t m_UseLocalTransform = 1;
    int32_t m_EffectTag = 1;
    int32_t m_LODIndex = -1;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    GFXVector3 m_Target{0.0f, 0.0f, 0.0f};
    int32_t m_HasTarget = 0;
    GFXVector3 m_ReferencePosition{0.0f, 0.0f, 0.0f};

    std::mutex m_RenderLock;
    SDrawnPlacement m_Drawn;   // guarded by m_RenderLock
};
