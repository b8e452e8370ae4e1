#pragma once

#include "engine/Animation/IAnimationNode.h"
#include "engine/Core/RecursiveLock.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CAnimationHKBFileData;
class CAnimationQueue;
class CEffectWrapper;
class CMeshMaterial;
class CRenderStateManager;
class IAnimatedSkeleton;
class IAnimationCore;
class IAnimationPose;
class IGFXEffectParameter;
class IGFXEffectTechnique;

namespace PM
{
class CLineEngine;
}

// The scene node of an animated (or rigid) model loaded from one or more
// .hkb files: it keeps the merged file data of those files, per skeleton an
// animated skeleton, a pose and the controllers the queue drives, two
// buffers of bone transforms and skinning palettes, an effect with one
// technique per mesh, the nodes it carries on bones, frames, locators or
// keys, and an animation queue. The game derives its own model nodes from
// it, so every step is virtual.
//
// Each frame the game thread calls Update (queue advanced, controllers
// sampled, annotations raised, transforms and palettes rebuilt into the
// write buffer) and the drawing calls Render on the graphics thread, which
// reads only the read buffer.
//
// Threads and locks: Update, loading, attaching, detaching and the light
// setters run on the game thread; Render and what it calls on the graphics
// thread; InitializeEffectParameters from a draw task. m_NodeLock (re-entrant)
// is held for the whole of Render, while skeleton state is released and for
// every read or change of the attachment list; Update swaps the two buffer
// indices under it, so a render never reads a buffer being written.
// m_AttachmentRenderLock is held while attached nodes are updated, drawn or
// measured. Order: m_NodeLock before m_AttachmentRenderLock, and a node's
// m_NodeLock before those of the nodes attached to it (a detach holds the
// carrier's lock while the detached node drops its pose source). So a node
// drawing with another node's pose never waits for that node's lock while
// it holds its own: Render first copies the source's pose under the
// source's lock alone.
class CAnimationNode : public CSceneNode, public IAnimationNode
{
public:
    // The effect parameters, in the order they are looked up.
    enum EEffectParameter
    {
        PARAM_WORLD_VIEW_PROJ,
        PARAM_WORLD,
        PARAM_WORLD_INVERSE,
        PARAM_VIEW_INVERSE,
        PARAM_VIEW_PROJ,
        PARAM_TEX_DIFFUSE,
        PARAM_TEX_SPECULAR,
        PARAM_TEX_NORMAL,
        PARAM_LIGHT_AMBIENT,
        PARAM_LIGHT_DIFFUSE,
        PARAM_LIGHT_DIR,
        PARAM_EYE_POS,
        PARAM_BONES_PER_VERTEX,
        PARAM_MAT_PALETTE,
        PARAM_RIM_LIGHT_DIR0,
        PARAM_RIM_LIGHT_DIR1,
        PARAM_RIM_LIGHT_DIFFUSE0,
        PARAM_RIM_LIGHT_DIFFUSE1,
        PARAM_COUNT
    };
    static const char* const s_ParameterNames[PARAM_COUNT];

    // Nothing is loaded until Initialize. useLineEngine: Initialize makes
    // the line engine the skeleton and normal views draw with. noAnimation:
    // the node never builds skeleton state, never animates, answers bone
    // queries with the identity and ignores queued entries.
    CAnimationNode(const char* modelFileName, const char* effectFileName, int32_t useLineEngine,
                   int32_t noAnimation);

    // Id 125 gives the IAnimationNode part; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Scene-node hooks.
    // Game thread; S_OK.
    HRESULT Update(float seconds) override;
    // Graphics thread; E_FAIL for a null context.
    HRESULT Render(IRenderContext* context) override;
    // A model moves on the game thread while the graphics thread draws it:
    // its matrix is changed, and read for the drawing, under the node lock.
    void SetLocalMatrix(const GFXMatrix* matrix) override;
    HRESULT PreRender(IRenderContext* context) override;
    void ReleaseResources() override;
    HRESULT RecalculateBoundingBox() override;
    // Loads the model file, asks for the effect, makes the line engine.
    HRESULT Initialize(IRenderContext* context) override;

    // IAnimationNode.
    void SetDrawGeometry(int32_t draw) override { m_DrawGeometry = draw; }
    int32_t GetDrawGeometry() const override { return m_DrawGeometry; }
    void SetDrawSkeleton(int32_t draw) override { m_DrawSkeleton = draw; }
    int32_t GetDrawSkeleton() const override { return m_DrawSkeleton; }
    void SetDrawNormals(int32_t draw) override { m_DrawNormals = draw; }
    int32_t GetDrawNormals() const override { return m_DrawNormals; }
    void SetDrawBoneAxes(int32_t draw) override { m_DrawBoneAxes = draw; }
    int32_t GetDrawBoneAxes() const override { return m_DrawBoneAxes; }
    void SetSkeletonColor(const float* rgba) override;
    void GetSkeletonColor(float* rgba) const override;
    uint32_t GetSkeletonCount() const override;
    uint32_t GetAnimationCount() const override;
    const char* GetSkeletonName(int32_t skeleton) const override;
    ISkeleton* GetSkeleton(int32_t skeleton) override;
    HRESULT AddSkeletonAnimationBinding(int32_t skeleton, int32_t binding) override;
    HRESULT RemoveSkeletonAnimationBinding(int32_t skeleton, int32_t binding) override;
    HRESULT UpdateSkeletonAnimationBindings() override;
    void SetPoseSourceNode(IAnimationNode* source) override;
    IAnimationNode* GetPoseSourceNode() override;
    int32_t FindAnimationIndexByAnimationTypeAndTypeIndex(int32_t type, int32_t typeIndex) override;
    int32_t GetAnimationCountOfType(int32_t type) override;
    uint32_t GetAnimationLikelihood(int32_t type, int32_t typeIndex) override;
    IAnimationController* GetAnimationController(int32_t skeleton, int32_t animation) override;
    IAnimationBinding* GetAnimationBinding(int32_t skeleton, int32_t animation) override;
    int32_t HasAnimationController(int32_t skeleton, int32_t animation) override;
    int32_t GetActiveControllerCount(int32_t skeleton) override;
    void GetBoneTransformMatrix(int32_t skeleton, int32_t bone, GFXMatrix* out) override;
    void CalcAnimationMotionData(int32_t type, int32_t typeIndex, CAnimationMotionData* out) override;
    int32_t GetActiveAnimations(std::vector<ISkeletalAnimation*>& out) override;
    HRESULT LoadHKBFile(const char* fileName, int32_t type, int32_t typeIndex, uint32_t cropFrames,
                        uint32_t likelihood, CAnimationMotionData* motion, int32_t keepKitData) override;
    void Uninitialize() override;
    void OnAnnotation(const SAnimationAnnotation& annotation) override;
    void SetLightAmbient(const float* rgba) override;
    void SetLightAmbient(uint32_t argb) override;
    void SetLightAmbient(float r, float g, float b, float a) override;
    void SetLightDiffuse(const float* rgba) override;
    void SetLightDiffuse(uint32_t argb) override;
    void SetLightDiffuse(float r, float g, float b, float a) override;
    void SetLightDirection(float x, float y, float z, float w) override;
    void SetRimLightDirection0(const float* xyz) override;
    void SetRimLightDirection1(const float* xyz) override;
    void SetRimLightDiffuse0(const float* rgba) override;
    void SetRimLightDiffuse0(uint32_t argb) override;
    void SetRimLightDiffuse0(float r, float g, float b, float a) override;
    void SetRimLightDiffuse1(const float* rgba) override;
    void SetRimLightDiffuse1(uint32_t argb) override;
    void SetRimLightDiffuse1(float r, float g, float b, float a) override;
    void GetLightAmbient(float* rgba) const override;
    void GetLightDiffuse(float* rgba) const override;
    void GetRimLightDiffuse0(float* rgba) const override;
    void GetRimLightDiffuse1(float* rgba) const override;
    uint32_t GetLocalFrameCount(int32_t skeleton) override;
    ISkeletonLocalFrameOnBone* GetLocalFrame(int32_t skeleton, int32_t index) override;
    ISkeletonLocalFrameOnBone* GetLocalFrameOnBone(int32_t skeleton, int32_t bone) override;
    uint32_t GetFrameCount(int32_t skeleton) override;
    ISkeletonLocalFrame* GetFrame(int32_t skeleton, int32_t frame) override;
    void GetBoneMatrix(GFXMatrix* out, int32_t skeleton, int32_t bone) override;
    void GetFrameModelPosition(int32_t skeleton, const char* frameName, float* out3) override;
    uint32_t GetLocatorCount() const override;
    int32_t AttachNodeToFrameByName(int32_t skeleton, const char* frameName, CSceneNode* node, int32_t replace,
                                    int32_t recalculateBounds, int32_t childSkeleton, const char* childFrameName,
                                    int32_t reportMissing) override;
    int32_t AttachNodeToFrame(int32_t skeleton, int32_t frame, CSceneNode* node, int32_t replace,
                              int32_t recalculateBounds, int32_t childSkeleton, int32_t childFrame) override;
    int32_t AttachNodeToFrameByBoneIndex(int32_t skeleton, int32_t bone, CSceneNode* node, int32_t replace,
                                         int32_t recalculateBounds, int32_t childSkeleton,
                                         int32_t childBone) override;
    int32_t AttachNodeToLocatorByName(int32_t key, const char* locatorName, CSceneNode* node,
                                      int32_t recalculateBounds) override;
    int32_t AttachNodeWithKey(int32_t key, CSceneNode* node, int32_t recalculateBounds) override;
    void GetFrameAtBonePosition(float* out3, int32_t skeleton, int32_t bone) override;
    void GetFramePosition(float* out3, int32_t skeleton, const char* frameName) override;
    void GetAttachmentOffset(float* out3, int32_t skeleton, int32_t frame) override;
    CSceneNode* GetAttachedNode(int32_t skeleton, int32_t frame) override;
    CSceneNode* GetAttachedNodeByFrameName(int32_t skeleton, const char* frameName) override;
    CSceneNode* GetAttachedNodeByBoneIndex(int32_t skeleton, int32_t bone) override;
    CAnimationLocator* GetLocator(int32_t index) override;
    int32_t DetachNode(CSceneNode* node, int32_t recalculateBounds) override;
    int32_t DetachNodeFromFrameByName(int32_t skeleton, const char* frameName, int32_t recalculateBounds) override;
    int32_t DetachNodeFromFrame(int32_t skeleton, int32_t frame, int32_t recalculateBounds) override;
    int32_t DetachNodeFromFrameByBoneIndex(int32_t skeleton, int32_t bone, int32_t recalculateBounds) override;
    int32_t DetachNodeAt(int32_t index, int32_t recalculateBounds) override;
    int32_t DetachNodeByKey(int32_t key, int32_t recalculateBounds) override;
    void DetachAllNodes(int32_t recalculateBounds, int32_t recursive) override;
    int32_t FindFrameIndexByName(int32_t skeleton, const char* frameName) override;
    int32_t FindFrameIndexByBoneIndex(int32_t skeleton, int32_t bone) override;
    int32_t FindLocatorIndexByName(const char* locatorName) override;
    int32_t GetBoneIndexOfFrame(int32_t skeleton, const char* frameName) override;
    int32_t GetAttachedNodeCount() override;
    CSceneNode* GetAttachedNodeAt(int32_t index) override;
    void TransferAttachedNodes(IAnimationNode* other) override;
    const std::vector<std::vector<GFXMatrix>>* GetMatrixPalettes() override;
    const std::vector<std::vector<SBoneTransform>>* GetModelTransforms() override;
    void ClearAnimationQueue() override;
    void QueueAnimation(CAnimationQueueEntry* entry) override;
    int32_t IsAnimationQueueIdle() override;
    void SetAnimationUserFlag(int32_t flag) override { m_AnimationUserFlag = flag; }
    int32_t GetAnimationUserFlag() const override { return m_AnimationUserFlag; }
    void ReportAnnotations() override;

    // The node's own steps, virtual for the game's nodes.
    // E_FAIL for a null technique.
    virtual HRESULT BeginTechnique(IGFXEffectTechnique* technique);
    virtual HRESULT EndTechnique(IGFXEffectTechnique* technique);
    // The material's stage-0 textures, then pass 0 of the mesh's technique;
    // E_FAIL without one.
    virtual HRESULT BeginSectionPass(uint32_t mesh, const CMeshMaterial* material);
    virtual HRESULT EndSectionPass(uint32_t mesh, const CMeshMaterial* material);
    // Graphics thread: the 18 parameters, then the techniques. E_FAIL while
    // the effect has not loaded (the task retries).
    virtual HRESULT InitializeEffectParameters();
    // A subclass's texture part of the technique name; E_FAIL in the base.
    virtual HRESULT GetTechniqueSuffix(uint32_t mesh, std::string& suffix);
    virtual HRESULT UpdateAttachedNodes(float seconds);
    virtual HRESULT RenderAttachedNodes(IRenderContext* context);
    virtual HRESULT RenderAttachedNode(IRenderContext* context, CSceneNode* node, int32_t skeleton, int32_t bone,
                                       int32_t locator, const GFXMatrix& localMatrix, CRenderStateManager* states);
    // A hidden node is skipped; matrix null pushes nothing.
    virtual HRESULT RenderNodeWithMatrix(IRenderContext* context, CSceneNode* node, CRenderStateManager* states,
                                         const GFXMatrix* matrix);
    virtual HRESULT RenderSkeleton(int32_t skeleton);
    // Rotation of the frame's quaternion with its translation; identity for null.
    virtual void GetFrameMatrix(ISkeletonLocalFrame* frame, GFXMatrix* out);
    virtual void SetLightingParameters(IRenderContext* context);
    // A detached animation node that took its pose from this one loses it.
    virtual void OnNodeDetached(CSceneNode* node);

    // Loading and drawing steps.
    // Asks the resource manager for the effect and queues the parameter task.
    virtual HRESULT InitializeEffect(const char* effectFileName);
    virtual HRESULT InitializeTechniques();
    virtual HRESULT InitializeLineEngine();
    virtual HRESULT RenderMesh(uint32_t mesh);
    virtual HRESULT RenderNormals(uint32_t mesh);

    // The base OnAnnotation hands each annotation to this observer (tools
    // print them without a class of their own): on the updating thread, in
    // order. Game thread; a null observer clears.
    using TAnnotationObserver = void (*)(void* context, CAnimationNode& node, const SAnimationAnnotation& annotation);
    void SetAnnotationObserver(TAnnotationObserver observer, void* context);

    // Adds file data loaded elsewhere (a merged model of the animation
    // core) to the node's own, checked and bound as LoadHKBFile does with a
    // file it loads. E_INVALIDARG for null, E_FAIL (logged) when refused.
    HRESULT LoadFileData(CAnimationHKBFileData* data);

    // Pairs every skeleton with every animation binding and rebuilds the
    // skeleton state: what a model that plays all its animations on its
    // skeletons needs after loading.
    HRESULT BindAllAnimations();

    // For tests and tools.
    const std::string& GetModelFileName() const { return m_ModelFileName; }
    const std::string& GetEffectFileName() const { return m_EffectFileName; }
    // Borrowed; the node's merged file data (never null).
    CAnimationHKBFileData* GetFileData() const { return m_FileData.Get(); }
    // Borrowed technique of a mesh; null when missing or out of range.
    IGFXEffectTechnique* GetGeometryTechnique(uint32_t mesh) const;
    uint32_t GetTechniqueCount() const { return uint32_t(m_GeometryTechniques.size()); }
    IGFXEffectTechnique* GetSkeletonTechnique() const { return m_SkeletonTechnique.Get(); }
    // Borrowed; null until the effect's parameters were looked up.
    IGFXEffectParameter* GetEffectParameter(EEffectParameter parameter) const;
    // Borrowed; null before Initialize asked the resource manager for it. A
    // game node looks its own parameters up in it.
    CEffectWrapper* GetEffectWrapper() const { return m_Effect.Get(); }
    // Borrowed; null unless made.
    PM::CLineEngine* GetLineEngine() const { return m_LineEngine.get(); }
    void GetLightDirection(float* xyzw) const;
    float GetNormalLength() const { return m_NormalLength; }
    void SetNormalLength(float length) { m_NormalLength = length; }
    int32_t IsNoAnimation() const { return m_NoAnimation; }
    // The lock Render holds; a node drawing with this node's pose takes it
    // around reading the buffers.
    CRecursiveLock& GetNodeLock() const { return m_NodeLock; }

    // What the update's phases cost, added up in performance-counter ticks
    // (platform/os/Clock.h), for the benches.
    struct SUpdatePhaseTicks
    {
        int64_t queue = 0;      // the queue's update
        int64_t sampling = 0;   // annotations, stepping and sampling the skeletons, model transforms
        int64_t palettes = 0;   // the skinning palettes
    };
    // Borrowed; the caller keeps it while the node updates. Null (the
    // default) times nothing.
    void SetUpdatePhaseTicks(SUpdatePhaseTicks* ticks) { m_PhaseTicks = ticks; }

protected:
    ~CAnimationNode() override;

    // The steps of building skeleton state (each 0 at once with the
    // no-animation flag).
    virtual HRESULT InitializeSkeletons(IAnimationCore* core);
    virtual HRESULT InitializeSkeletonToBindingMap();
    virtual HRESULT SetAnimatedSkeleton(IAnimationCore* core);
    virtual HRESULT CreateAnimatedSkeleton(uint32_t skeleton, IAnimationCore* core);
    virtual HRESULT InitializeModelTransforms(uint32_t skeleton);
    virtual HRESULT InitializePose(IAnimationCore* core);
    virtual HRESULT InitializeLocalFrameToBoneIndexMap();
    virtual HRESULT ComputeLocalBoundingBox();
    virtual void ReleaseSkeletonArrays();

private:
    struct SSkeletonBindingEntry;
    struct SNodeAttachment;

    // The checks a file must pass before it is merged: skeletons, bones and
    // parents, and every binding and attachment against the skeletons the
    // node already holds. Logs the first fault.
    bool ValidateFileData(CAnimationHKBFileData* file) const;
    // The palette of skeleton from its model transforms in buffer, through
    // every skin bound to it.
    void UpdatePalette(uint32_t skeleton, int32_t buffer);
    // The light values of every attached animation node follow this node's.
    template <class TCall>
    void ForEachAttachedAnimationNode(TCall call);
    // Removes attachment index (under the node lock); 1 when removed.
    int32_t DetachAttachmentAt(size_t index, int32_t recalculateBounds);
    void SetWorldTransformParameters(CRenderStateManager& states);
    // The palettes and transforms to draw with: the pose source's when one
    // is set, else the read buffer. Game thread.
    const std::vector<std::vector<GFXMatrix>>* GetPalettesToDraw();
    const std::vector<std::vector<SBoneTransform>>* GetTransformsToDraw();
    // Graphics thread, under no lock of this node: the source's last
    // finished pose into m_SourcePalettes and m_SourceTransforms; false when
    // the source has none.
    bool CopySourcePose(IAnimationNode& source);
    // What the drawing steps read: the pose Render chose, or outside a
    // render the one GetPalettesToDraw gives.
    const std::vector<std::vector<GFXMatrix>>* GetRenderPalettes();
    const std::vector<std::vector<SBoneTransform>>* GetRenderTransforms();
    void RenderGeometry(CRenderStateManager& states);

    std::string m_ModelFileName;
    std::string m_EffectFileName;
    SmartPtr<CAnimationHKBFileData> m_FileData;   // the node's own, merged
    SmartPtr<CEffectWrapper> m_Effect;
    SmartPtr<IGFXEffectParameter> m_Parameters[PARAM_COUNT];
    std::vector<SmartPtr<IGFXEffectTechnique>> m_GeometryTechniques;   // one per mesh, null where missing
    // Set once a mesh without its technique was logged by RenderMesh.
    std::atomic<bool> m_MissingTechniqueLogged{false};
    SmartPtr<IGFXEffectTechnique> m_SkeletonTechnique;
    std::vector<SmartPtr<IAnimatedSkeleton>> m_AnimatedSkeletons;       // one per skeleton
    std::vector<SmartPtr<IAnimationPose>> m_Poses;                      // one per skeleton
    int32_t m_DrawGeometry = 1;
    int32_t m_DrawSkeleton = 0;
    int32_t m_DrawBoneAxes = 0;
    int32_t m_DrawNormals = 0;
    float m_NormalLength = 0.75f;
    int32_t m_UseLineEngine;
    std::unique_ptr<PM::CLineEngine> m_LineEngine;
    float m_SkeletonColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // [buffer][skeleton][bone]; empty before skeleton state is built.
    std::vector<std::vector<SBoneTransform>> m_ModelTransforms[2];
    std::vector<std::vector<GFXMatrix>> m_MatrixPalettes[2];
    float m_RimLightDirection0[3] = {0.0f, 0.0f, -1.0f};
    float m_RimLightDirection1[3] = {0.0f, 0.0f, -1.0f};
    std::atomic<int32_t> m_ReadBuffer{1};
    std::atomic<int32_t> m_WriteBuffer{0};
    mutable CRecursiveLock m_NodeLock;
    mutable CRecursiveLock m_AttachmentRenderLock;
    // [skeleton][binding]; empty without animations.
    std::vector<std::vector<SSkeletonBindingEntry>> m_SkeletonBindingMap;
    // [skeleton][frame] -> bone, and the frames in the same order.
    std::vector<std::vector<int32_t>> m_LocalFrameToBone;
    std::vector<std::vector<SmartPtr<ISkeletonLocalFrame>>> m_Frames;
    std::vector<std::pair<int32_t, int32_t>> m_SkeletonBindingPairs;   // (skeleton, binding)
    float m_LightAmbient[4] = {0.3f, 0.3f, 0.3f, 1.0f};
    float m_LightDiffuse[4] = {0.6f, 0.6f, 0.6f, 1.0f};
    float m_LightDirection[4] = {0.0f, 0.0f, -1.0f, 1.0f};
    float m_RimLightDiffuse0[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float m_RimLightDiffuse1[4] = {1.0f, 0.0f, 1.0f, 1.0f};
    IAnimationNode* m_PoseSource = nullptr;   // one reference
    // Graphics thread. The pose source's pose as Render copied it, and,
    // while m_RenderingPose, the pose the current Render draws with (null:
    // none).
    bool m_RenderingPose = false;
    std::vector<std::vector<GFXMatrix>> m_SourcePalettes;
    std::vector<std::vector<SBoneTransform>> m_SourceTransforms;
    const std::vector<std::vector<GFXMatrix>>* m_RenderPalettes = nullptr;
    const std::vector<std::vector<SBoneTransform>>* m_RenderTransforms = nullptr;
    std::vector<std::unique_ptr<SNodeAttachment>> m_Attachments;
    CBoundingBox m_MeshBox;   // every section's box; the own box adds the attachments
    SmartPtr<CAnimationQueue> m_Queue;
    int32_t m_AnimationUserFlag = 1;
    TAnnotationObserver m_AnnotationObserver = nullptr;
    void* m_AnnotationContext = nullptr;   // the observer's, borrowed
    SUpdatePhaseTicks* m_PhaseTicks = nullptr;   // borrowed; the bench's
    int32_t m_NoAnimation;
};
