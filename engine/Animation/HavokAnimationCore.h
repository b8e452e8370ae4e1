#pragma once

#include "engine/Animation/IAnimationCore.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <map>
#include <mutex>
#include <string>
#include <vector>

class IAnimationHKBFileReader;
class IMeshBinding;

// The animation core over platform/anim (see IAnimationCore). Every list
// holds one reference on each element, and what the core loads or creates
// is marked keep-alive so that the callers' releases never delete it; only
// ReleaseUnusedObjects and Shutdown clear the mark and drop the core's
// reference. The file cache's key is the resolved path followed by the
// caller's key suffix, compared byte by byte; a load that fails caches
// nothing and lists none of the wrappers it made.
//
// Threads: loading, creation and sampling run on the game thread; the
// draw manager's periodic ReleaseUnusedObjects may run on the graphics
// thread. m_Lock guards every list and cache. It is re-entrant because the
// core calls back into itself while it holds it (a merge makes its mesh and
// sections through CreateMesh and CreateMeshSection); the wrappers' own
// operations called under it never call back into other objects' locks.
class CHavokAnimationCore : public CCoreUnknownImpl<IAnimationCore, IHavokAnimationCore>
{
public:
    CHavokAnimationCore();

    // Id 109 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t Initialize() override;
    void Shutdown() override;
    void ReleaseUnusedObjects() override;
    void ReportKitMemory() override;
    bool IsInitialized() const override;
    HRESULT LoadHKB(const char* path, CAnimationHKBFileData** out, const char* keySuffix, bool keepKitData,
                    const float* meshTransform, bool createDeviceBuffers, bool buildTriangleLists) override;
    HRESULT UpdateFrame(float frameTime) override;
    HRESULT LoadMergedHKB(const char* mergedName, CAnimationHKBFileData** out, const SMergedHKBPart* parts,
                          uint32_t partCount) override;
    HRESULT CreateSkeleton(ISkeleton** out) override;
    HRESULT CreateAnimationController(IAnimationController** out, IAnimationBinding* binding) override;
    HRESULT CreateSkeletalAnimation(ISkeletalAnimation** out, int32_t animationType) override;
    HRESULT CreateBoneAttachment(IBoneAttachment** out, IMesh* mesh) override;
    HRESULT CreateAnimationBinding(IAnimationBinding** out, ISkeletalAnimation* animation) override;
    HRESULT CreateAnimatedSkeleton(IAnimatedSkeleton** out, ISkeleton* skeleton) override;
    HRESULT CreateAnimationPose(IAnimationPose** out, ISkeleton* skeleton) override;
    HRESULT CreateMesh(IMesh** out) override;
    HRESULT CreateMeshSection(IMeshSection** out) override;
    HRESULT AddJob_SampleAndCombineAnimations(IAnimatedSkeleton* animatedSkeleton, IAnimationPose* pose) override;
    HRESULT ProcessAllJobs() override;
    void ReportStatistics() override;

    // Counts for tests and tools, under the lock.
    size_t GetCachedFileCount() const;
    size_t GetMergedFileCount() const;
    size_t GetSkeletonCount() const;
    size_t GetAnimationCount() const;
    size_t GetMeshCount() const;
    size_t GetPoseCount() const;
    size_t GetPendingJobCount() const;

protected:
    ~CHavokAnimationCore() override;

private:
    // One load's state: the reader, the record being filled and the
    // wrappers made, listed in the core only once the whole file was read.
    struct SLoadContext;
    struct SJob
    {
        SmartPtr<IAnimatedSkeleton> animatedSkeleton;
        SmartPtr<IAnimationPose> pose;
    };

    // The path to open: the resource index's, else the path as given when
    // it exists inside an allowed folder. false (logged) otherwise.
    bool ResolveLoadPath(const char* path, std::string& resolved) const;
    // The steps after a cache miss; the record stays uncached on failure.
    HRESULT ReadFile(SLoadContext& load);
    // Marks every wrapper of a finished load keep-alive and lists it.
    void ListWrappers(SLoadContext& load);

    mutable std::recursive_mutex m_Lock;
    bool m_Initialized = false;
    bool m_JobSystemReady = false;    // made by the first ProcessAllJobs
    bool m_HasJobList = false;        // made by Initialize
    std::vector<SJob> m_Jobs;
    std::vector<SmartPtr<ISkeleton>> m_Skeletons;
    std::vector<SmartPtr<IAnimationController>> m_Controllers;
    std::vector<SmartPtr<ISkeletalAnimation>> m_Animations;
    std::vector<SmartPtr<IBoneAttachment>> m_BoneAttachments;
    std::vector<SmartPtr<IAnimationBinding>> m_AnimationBindings;
    std::vector<SmartPtr<IAnimatedSkeleton>> m_AnimatedSkeletons;
    // Keyed by the skeleton object; the pose holds its skeleton, so a key
    // never outlives its object.
    std::map<ISkeleton*, SmartPtr<IAnimationPose>> m_Poses;
    std::vector<SmartPtr<IMeshBinding>> m_MeshBindings;
    std::vector<SmartPtr<IMesh>> m_Meshes;
    std::map<std::string, SmartPtr<CAnimationHKBFileData>> m_FileCache;
    std::map<std::string, SmartPtr<CAnimationHKBFileData>> m_MergedCache;
    std::vector<SmartPtr<IAnimationHKBFileReader>> m_KeptReaders;
};
