#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CAnimationHKBFileData;
class IAnimatedSkeleton;
class IAnimationBinding;
class IAnimationController;
class IAnimationPose;
class IBoneAttachment;
class IMesh;
class IMeshSection;
class ISkeletalAnimation;
class ISkeleton;

// One part of a merged group of animation files: the file and where its
// meshes are placed in the merged model (16 floats, row vectors).
struct SMergedHKBPart
{
    std::string fileName;
    float matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

// The one animation core of the program: it loads animation files (".hkb")
// into file data records of wrappers and caches them, caches merged groups
// of files, creates every wrapper an animation node needs at run time, runs
// the deferred sample-and-combine jobs and releases what only it still
// holds. Everything it creates or loads is kept alive by it (except bone
// attachments and meshes made on request) until ReleaseUnusedObjects finds
// that no one else holds it, or until Shutdown.
//
// Results follow the engine's HRESULT convention unless noted. The creation
// operations hand out the new object with a reference for the caller.
class IAnimationCore : public ICoreUnknown
{
public:
    // Starts the core (again after Shutdown); answers 1.
    virtual int32_t Initialize() = 0;
    // Releases every list and cache; the core can be initialised again.
    virtual void Shutdown() = 0;
    // Releases every cached record and wrapper whose only holder is the
    // core, holders before what they hold, so one call frees whole files.
    virtual void ReleaseUnusedObjects() = 0;
    // One "HAVOK MEMORY: %s" line with what the kit keeps in memory.
    virtual void ReportKitMemory() = 0;
    virtual bool IsInitialized() const = 0;

    // One animation file into *out with a reference for the caller, or the
    // record cached under the same resolved path and key suffix (null or
    // empty: none). A path the resource index does not know must exist and
    // lie in the data, user or mod folders. meshTransform: 16 floats or
    // null; the two flags go to every mesh's Initialize. keepKitData keeps
    // the file's kit objects for the wrappers that need them later. E_FAIL
    // (logged) for a missing, refused or invalid file, and nothing is
    // cached; E_INVALIDARG for a null path or out.
    virtual HRESULT LoadHKB(const char* path, CAnimationHKBFileData** out, const char* keySuffix, bool keepKitData,
                            const float* meshTransform, bool createDeviceBuffers, bool buildTriangleLists) = 0;
    // The per-frame step: the jobs queued since the last frame run here.
    virtual HRESULT UpdateFrame(float frameTime) = 0;
    // One record holding the meshes of every part, placed by the part's
    // matrix and merged by material, cached under mergedName. A part that
    // fails to load is skipped with a warning. E_INVALIDARG for a null name,
    // out or parts.
    virtual HRESULT LoadMergedHKB(const char* mergedName, CAnimationHKBFileData** out, const SMergedHKBPart* parts,
                                  uint32_t partCount) = 0;

    virtual HRESULT CreateSkeleton(ISkeleton** out) = 0;
    // The binding must carry a kit binding (E_FAIL otherwise). The new
    // control starts eased in, without a cycle limit.
    virtual HRESULT CreateAnimationController(IAnimationController** out, IAnimationBinding* binding) = 0;
    // An empty animation cannot be played: E_FAIL for every type.
    virtual HRESULT CreateSkeletalAnimation(ISkeletalAnimation** out, int32_t animationType) = 0;
    // Not kept alive by the core. mesh may be null.
    virtual HRESULT CreateBoneAttachment(IBoneAttachment** out, IMesh* mesh) = 0;
    virtual HRESULT CreateAnimationBinding(IAnimationBinding** out, ISkeletalAnimation* animation) = 0;
    // The skeleton must carry a kit skeleton (E_INVALIDARG otherwise).
    virtual HRESULT CreateAnimatedSkeleton(IAnimatedSkeleton** out, ISkeleton* skeleton) = 0;
    // One pose per skeleton object: a second call for the same skeleton
    // hands out the same pose. E_INVALIDARG without a kit skeleton.
    virtual HRESULT CreateAnimationPose(IAnimationPose** out, ISkeleton* skeleton) = 0;
    // An empty mesh (16-bit indices), listed but not kept alive.
    virtual HRESULT CreateMesh(IMesh** out) = 0;
    // An empty section (16-bit indices), registered nowhere.
    virtual HRESULT CreateMeshSection(IMeshSection** out) = 0;

    // Queues sampling the animated skeleton's controls into the pose until
    // ProcessAllJobs; both are held until then. E_FAIL without kit objects.
    virtual HRESULT AddJob_SampleAndCombineAnimations(IAnimatedSkeleton* animatedSkeleton,
                                                      IAnimationPose* pose) = 0;
    // Runs every queued job on the calling thread, in the order queued.
    virtual HRESULT ProcessAllJobs() = 0;

    // The "ANIMATIONCORE: " lines: every cached file with its references,
    // the sizes of both caches and of every list, the kept kit files and
    // every merged group.
    virtual void ReportStatistics() = 0;
};

// The kit-facing side of the core: nothing beyond its identity.
class IHavokAnimationCore : public ICoreUnknown
{
};

// Makes and initialises the core: *out with a reference for the caller.
// E_OUTOFMEMORY (logged) when it cannot be made; E_INVALIDARG for null out.
HRESULT CreateHavokAnimationCore(IAnimationCore** out);
