#pragma once

#include "engine/Animation/AnimationNode.h"
#include "engine/Animation/IMesh.h"
#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "game/SceneNodes/ParticleEffectNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CAnimationMotionData;
class CEffectAttachment;
class CTextureWrapper;
class IGFXEffectPass;
class IScene;

// The interface id of the game animation node's own face.
constexpr uint32_t IID_ORVANE_ANIMATION_NODE = 42;

// Material ids of mesh sections (registered under their upper-case names at
// start); an unregistered name gets MATERIAL_TRANS.
constexpr int32_t MATERIAL_FACTION = 0;
constexpr int32_t MATERIAL_SKIN = 1;
constexpr int32_t MATERIAL_TERRAINBLEND = 9;
constexpr int32_t MATERIAL_TERRAINONLY = 10;
constexpr int32_t MATERIAL_TRANS = 11;
constexpr int32_t MATERIAL_SCROLLTRANSMASK = 12;
constexpr int32_t MATERIAL_EYES = 13;
constexpr int32_t MATERIAL_CREST = 14;
constexpr int32_t MATERIAL_WATER = 15;
constexpr int32_t MATERIAL_ID_COUNT = 18;

// What the game asks of every animated model beyond the engine node: its
// terrain and crest textures, transparency and material colours, the
// animation files loaded in one go, animations turned on and off by type,
// distance fog and the particle effects on its bones.
class IOrvaneAnimationNode : public ICoreUnknown
{
public:
    // Held with a reference (the previous one released); null clears.
    virtual void SetTerrainTexture(CTextureWrapper* texture) = 0;
    virtual void SetCrestTexture(CTextureWrapper* texture) = 0;
    // 0 opaque .. 1 invisible.
    virtual void SetTransparency(float transparency) = 0;
    // Four floats; ids outside 0 .. 17 and a null colour change nothing.
    virtual void SetMaterialColor(int32_t materialId, const float* rgba) = 0;
    // Queued for LoadQueuedAnimationFiles; cropFrames, likelihood and the
    // motion data (held while queued, null allowed) go to the engine's load
    // unchanged. In basic mode only the idle, pose and equip types are
    // queued; any other is dropped without a word.
    virtual void QueueAnimationFile(int32_t type, int32_t typeIndex, const char* fileName, uint32_t cropFrames,
                                    uint32_t likelihood, CAnimationMotionData* motion) = 0;
    // Loads every queued file in order, empties the queue and gives each
    // attack animation (one with "hkAttackHitOff") its dodge window unless
    // it has one. Every skeleton is then paired with every animation
    // binding, so the loaded animations can play. S_OK: a file that fails to
    // load is logged by the engine.
    virtual HRESULT LoadQueuedAnimationFiles() = 0;
    // Eases the animation in (its master weight back to 1) or out on every
    // skeleton; one already easing that way is left alone. An unknown type
    // or index is logged.
    virtual void ActivateAnimation(int32_t type, int32_t typeIndex, float blendSeconds, bool on) = 0;
    // Eases out every controller made so far; the number of animations.
    virtual int32_t DeactivateAllAnimations(float blendSeconds) = 0;
    virtual void SetFogEnabled(bool enabled) = 0;
    // A particle effect on its bone for every entry with an effect name.
    virtual void AttachEffects(IScene* scene, const std::vector<CEffectAttachment*>& attachments) = 0;
};

// The game's animated-model scene node, the base of the character graphic
// and the merged tile designs: the engine node with distance fog and a
// transparency fed to its effect, a pass and colour, terrain, crest or
// time parameter chosen per mesh section by the section's material id,
// queued animation files with dodge windows added to attacks, animations
// switched by type, mirrored left-hand bones and particle effects that stop
// with the node. Its effect passes by material: 0 coloured, 1 transparent
// (and crest), 2 terrain blend, 3 terrain only, 6 scrolling; render pass 3
// draws with the outline technique the subclass chooses.
//
// Threads: as CAnimationNode. The setters run on the game thread and the
// values they change are read by Render on the graphics thread: both sides
// hold the engine node's lock (GetNodeLock). The queue belongs to the game
// thread.
class COrvaneAnimationNode : public CAnimationNode, public IOrvaneAnimationNode
{
public:
    // The process-wide "SKELETONS" switch: nodes made while it is set draw
    // their skeletons and bone axes. Returns the value stored.
    static int32_t SetShowSkeletons(int32_t show);
    static int32_t GetShowSkeletons();

    // 42 gives IOrvaneAnimationNode, 125 IAnimationNode; the rest as the
    // engine node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CAnimationNode::AddRef(); }
    int32_t Release() override { return CAnimationNode::Release(); }
    int32_t GetRefCount() const override { return CAnimationNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CAnimationNode::SetKeepAlive(keepAlive); }

    // IOrvaneAnimationNode.
    void SetTerrainTexture(CTextureWrapper* texture) override;
    void SetCrestTexture(CTextureWrapper* texture) override;
    void SetTransparency(float transparency) override;
    void SetMaterialColor(int32_t materialId, const float* rgba) override;
    void QueueAnimationFile(int32_t type, int32_t typeIndex, const char* fileName, uint32_t cropFrames,
                            uint32_t likelihood, CAnimationMotionData* motion) override;
    HRESULT LoadQueuedAnimationFiles() override;
    void ActivateAnimation(int32_t type, int32_t typeIndex, float blendSeconds, bool on) override;
    int32_t DeactivateAllAnimations(float blendSeconds) override;
    void SetFogEnabled(bool enabled) override;
    void AttachEffects(IScene* scene, const std::vector<CEffectAttachment*>& attachments) override;

    // Scene-node and engine steps.
    // Graphics thread: fog and transparency parameters, then the engine's
    // drawing.
    HRESULT Render(IRenderContext* context) override;
    // The engine's load of the model, then the checks of what the file
    // holds (logged, never failing) and the separate skeleton file.
    HRESULT Initialize(IRenderContext* context) override;
    // The material's textures, then the pass its id chooses (pass 0 of the
    // outline technique in render pass 3). E_INVALIDARG without a
    // material, E_FAIL when the technique or pass is missing.
    HRESULT BeginSectionPass(uint32_t mesh, const CMeshMaterial* material) override;
    HRESULT EndSectionPass(uint32_t mesh, const CMeshMaterial* material) override;
    // Graphics thread: the engine's parameters and techniques, then this
    // node's nine parameters.
    HRESULT InitializeEffectParameters() override;
    // A bone whose name holds "left" in any letter case is mirrored in x.
    void GetBoneMatrix(GFXMatrix* out, int32_t skeleton, int32_t bone) override;
    int32_t DetachNode(CSceneNode* node, int32_t recalculateBounds) override;
    // The per-second rates and the factor of the animation's motion data;
    // all zero without one; out untouched for an unknown animation.
    void CalcAnimationMotionData(int32_t type, int32_t typeIndex, CAnimationMotionData* out) override;

    // Hides or shows the node, stopping or starting its particle effects.
    virtual void SetHiddenWithEffects(bool hidden);

    // The node itself when it is a particle effect, then the nodes attached
    // to it, down every attached animation node: each particle effect whose
    // stop-with-owner flag (its effect tag) is set is stopped.
    static void StopFlaggedParticleEffects(CSceneNode* node);
    // call(IParticleEffectNode&) for every particle effect attached to this
    // node (not below it), under the node lock.
    template <class TCall>
    void ForEachAttachedParticleEffect(TCall call);

    // The pass BeginSectionPass begins for a material id outside render
    // pass 3.
    static uint32_t GetMaterialPass(int32_t materialId);

    // For tests and tools.
    const float* GetMaterialColor(int32_t materialId) const;
    float GetTransparency() const { return m_Transparency; }
    // Borrowed; null when none is set.
    CTextureWrapper* GetTerrainTexture() const { return m_TerrainTexture.Get(); }
    CTextureWrapper* GetCrestTexture() const { return m_CrestTexture.Get(); }
    bool IsFogEnabled() const { return m_FogEnabled; }
    size_t GetQueuedAnimationFileCount() const { return m_QueuedFiles.size(); }
    const std::string& GetSkeletonFileName() const { return m_SkeletonFileName; }

protected:
    // The picking ray test of a graphic that shows this node's model: the
    // ray (in the space the node's local placement applies in) against
    // every mesh of the model, the hits added to results in the model's own
    // space; true when results is not empty afterwards.
    bool HitTestModel(const GFXVector3& origin, const GFXVector3& direction, std::vector<SMeshRayHit>& results);

    // modelFile, effectFile and noAnimation go to the engine node;
    // skeletonFile (null or empty: none) is loaded by Initialize.
    COrvaneAnimationNode(const char* modelFile, const char* skeletonFile, const char* effectFile,
                         int32_t noAnimation);
    ~COrvaneAnimationNode() override;
    // The named parameters of the node's loaded effect into out, under the
    // node's lock; false (out untouched) while the effect is not loaded.
    bool LookUpEffectParameters(const char* const* names, int count, SmartPtr<IGFXEffectParameter>* out);

    // The technique render pass 3 draws with; held with a reference, null
    // clears. Graphics thread.
    void SetOutlineTechnique(IGFXEffectTechnique* technique);
    IGFXEffectTechnique* GetOutlineTechnique() const { return m_OutlineTechnique.Get(); }

private:
    enum EOrvaneParameter
    {
        ORVANE_PARAM_FOG_NEAR_PLANE,
        ORVANE_PARAM_FOG_FAR_PLANE,
        ORVANE_PARAM_FOG_COLOR,
        ORVANE_PARAM_FOG_MAX_INTERPOLATION,
        ORVANE_PARAM_MATERIAL_COLOR,
        ORVANE_PARAM_TEX_TERRAIN,
        ORVANE_PARAM_TEX_CREST,
        ORVANE_PARAM_TRANSPARENCY,
        ORVANE_PARAM_ELAPSED_SECONDS,
        ORVANE_PARAM_COUNT
    };

    struct SQueuedAnimationFile
    {
        std::string fileName;
        int32_t type = 0;
        int32_t typeIndex = 0;
        uint32_t cropFrames = 0;
        uint32_t likelihood = 0;
        SmartPtr<CAnimationMotionData> motion;
    };

    void AddDodgeEvents();
    // The pass of the section's technique BeginSectionPass began (or would
    // begin) for the material; null when missing.
    IGFXEffectPass* FindSectionPass(uint32_t mesh, const CMeshMaterial* material) const;

    SmartPtr<IGFXEffectParameter> m_OrvaneParameters[ORVANE_PARAM_COUNT];
    SmartPtr<CTextureWrapper> m_TerrainTexture;
    SmartPtr<CTextureWrapper> m_CrestTexture;
    float m_MaterialColors[MATERIAL_ID_COUNT][4] = {};
    float m_Transparency = 0.0f;
    bool m_FogEnabled = true;
    std::string m_SkeletonFileName;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    SmartPtr<IGFXEffectTechnique> m_OutlineTechnique;
    std::vector<SQueuedAnimationFile> m_QueuedFiles;
};

template <class TCall>
void COrvaneAnimationNode::ForEachAttachedParticleEffect(TCall call)
{
    CRecursiveLockGuard hold(GetNodeLock());
    const int32_t count = GetAttachedNodeCount();
    for (int32_t i = 0; i < count; ++i) {
        // The node comes with a reference of its own.
        SmartPtr<CSceneNode> node;
        node.Attach(GetAttachedNodeAt(i));
        void* face = nullptr;
        if (node && node->QueryInterface(IID_PARTICLE_EFFECT_NODE, &face) && face != nullptr) {
            SmartPtr<IParticleEffectNode> effect;
            effect.Attach(static_cast<IParticleEffectNode*>(face));
            call(*effect);
        }
    }
}
