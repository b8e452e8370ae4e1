#pragma once

#include "engine/Animation/AnimationLocator.h"
#include "engine/Animation/AnimationSceneDataNode.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CAnimationMotionData;
class IAnimationBinding;
class IAnimationCore;
class IBoneAttachment;
class IMesh;
class IMeshBinding;
class ISkeletalAnimation;
class ISkeleton;

// What one or more animation files hold, as wrappers: meshes, skeletons,
// animations with one binding each (same order), bone attachments, mesh
// bindings, the scene data nodes that say how each mesh is drawn and the
// named locators. The animation core fills one record a file; an
// animation node keeps one of its own and appends every file it loads, so
// one node shows a model of one file with animations of many. The record
// holds one reference on every element and keeps each appended source
// record alive.
//
// Getters hand out the element with a reference for the caller; null for
// an index out of range. Adders ignore null and add a reference.
//
// Threads: a record is filled on the loading thread, then read on any;
// a node's own record grows on the game thread only while the node's lock
// keeps its render out.
class CAnimationHKBFileData : public CCoreRefCount
{
public:
    CAnimationHKBFileData();
    ~CAnimationHKBFileData() override;
    CAnimationHKBFileData(const CAnimationHKBFileData&) = delete;
    CAnimationHKBFileData& operator=(const CAnimationHKBFileData&) = delete;

    uint32_t GetMeshCount() const { return uint32_t(m_Meshes.size()); }
    IMesh* GetMesh(uint32_t index) const;
    uint32_t GetSkeletonCount() const { return uint32_t(m_Skeletons.size()); }
    ISkeleton* GetSkeleton(uint32_t index) const;
    uint32_t GetAnimationCount() const { return uint32_t(m_Animations.size()); }
    ISkeletalAnimation* GetAnimation(uint32_t index) const;
    uint32_t GetAnimationBindingCount() const { return uint32_t(m_AnimationBindings.size()); }
    IAnimationBinding* GetAnimationBinding(uint32_t index) const;
    uint32_t GetBoneAttachmentCount() const { return uint32_t(m_BoneAttachments.size()); }
    IBoneAttachment* GetBoneAttachment(uint32_t index) const;
    uint32_t GetMeshBindingCount() const { return uint32_t(m_MeshBindings.size()); }
    IMeshBinding* GetMeshBinding(uint32_t index) const;
    uint32_t GetSceneDataNodeCount() const { return uint32_t(m_SceneDataNodes.size()); }
    CAnimationSceneDataNode* GetSceneDataNode(uint32_t index) const;
    uint32_t GetLocatorCount() const { return uint32_t(m_Locators.size()); }
    CAnimationLocator* GetLocator(uint32_t index) const;
    // The first locator of exactly this name (letter case counts), or null.
    CAnimationLocator* FindLocatorByName(const char* name) const;
    uint32_t GetSourceFileCount() const { return uint32_t(m_SourceFiles.size()); }
    CAnimationHKBFileData* GetSourceFile(uint32_t index) const;

    void AddMesh(IMesh* mesh);
    void AddSkeleton(ISkeleton* skeleton);
    void AddAnimation(ISkeletalAnimation* animation);
    void AddAnimationBinding(IAnimationBinding* binding);
    void AddBoneAttachment(IBoneAttachment* attachment);
    void AddMeshBinding(IMeshBinding* binding);
    void AddSceneDataNode(CAnimationSceneDataNode* node);
    void AddLocator(CAnimationLocator* locator);

    // Appends every element of source here (source itself kept alive as a
    // source file). Each appended animation takes the type, type index,
    // crop frames, likelihood and motion data given; scene data nodes are
    // copied with their mesh and skeleton indices raised by the counts held
    // here before the call. Nothing for a null source or source == this.
    void Append(CAnimationHKBFileData* source, int32_t type, int32_t typeIndex, uint32_t cropFrames,
                uint32_t likelihood, CAnimationMotionData* motion);
    // Releases every element of every list.
    void Clear();
    // The core's name for Clear, used at shutdown.
    void ReleaseContents() { Clear(); }

    // Replaces the meshes by one mesh made by core that holds one section a
    // material key (ascending), every section of that key appended into it,
    // with one unskinned scene data node for it. E_FAIL (logged) without a
    // core or when the mesh cannot be made or built; the record is then
    // unchanged. S_OK.
    HRESULT MergeMeshesByMaterial(IAnimationCore* core);

private:
    std::vector<SmartPtr<IMesh>> m_Meshes;
    std::vector<SmartPtr<ISkeleton>> m_Skeletons;
    std::vector<SmartPtr<CCoreRefCount>> m_ExtraObjects;   // copied by Append only; the loader adds none
    std::vector<SmartPtr<ISkeletalAnimation>> m_Animations;
    std::vector<SmartPtr<IAnimationBinding>> m_AnimationBindings;
    std::vector<SmartPtr<IBoneAttachment>> m_BoneAttachments;
    std::vector<SmartPtr<IMeshBinding>> m_MeshBindings;
    std::vector<SmartPtr<CAnimationSceneDataNode>> m_SceneDataNodes;
    std::vector<SmartPtr<CAnimationLocator>> m_Locators;
    std::vector<SmartPtr<CAnimationHKBFileData>> m_SourceFiles;
};
