/*
 * Loads animation files into records of engine wrappers, creates single wrappers on request and
 * runs queued sampling jobs. A load resolves the path, looks in the cache, reads the file into a
 * temporary context and, only when that succeeds, adds the wrappers to the core's lists and the
 * record to the cache. The core keeps its own reference to what it lists, and ReleaseUnusedObjects
 * later drops what nobody else holds. Lists, caches and the job list share one recursive lock,
 * which is released before the jobs are sampled. Initialize must come before jobs can be added or
 * run.
 */
#include "engine/Animation/HavokAnimationCore.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/HavokAnimatedSkeleton.h"
#include "engine/Animation/HavokAnimationBinding.h"
#include "engine/Animation/HavokAnimationController.h"
#include "engine/Animation/HavokAnimationHKBFileReader.h"
#include "engine/Animation/HavokAnimationPose.h"
#include "engine/Animation/HavokBoneAttachment.h"
#include "engine/Animation/HavokMesh.h"
#include "engine/Animation/HavokMeshBinding.h"
#include "engine/Animation/HavokMeshSection.h"
#include "engine/Animation/HavokSkeletalAnimation.h"
#include "engine/Animation/HavokSkeleton.h"
#include "engine/Core/DebugLog.h"
#include "engine/ResourceManager.h"
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimScene.h"
#include "platform/anim/AnimSkeleton.h"
#include "platform/anim/AnimatedSkeleton.h"
#include "platform/anim/HkbFile.h"
#include "platform/os/FileSearch.h"
#include "platform/os/KnownFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <unordered_map>

namespace
{
// Where a file the resource index does not know may be read from: the
// user folder and the install folder (its data and mods); the folders the
// index scanned are asked of the resource manager.
bool IsPathInsideFolder(const std::filesystem::path& file, const std::string& folder)
{
    // An empty root has no parts to compare, so every file would count as lying inside it.
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    // The root is brought to the same canonical form as the file, which the caller must already
    // have made canonical; otherwise links or dot parts would make equal folders look different.
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error) {
        return false;
    }
    // Compares whole path parts, not characters. With root /a/mods the file /a/mods/x.hkb uses up
    // the root and is inside, while /a/mods2/x.hkb differs at the second name and is outside,
    // although its text begins the same.
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // A root given with a trailing separator ends in an empty part.
    return rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
}

// Marks the object kept alive by the core: callers' releases never delete it.
template <class T>
void KeepAliveByCore(const SmartPtr<T>& object)
{
    if (object) {
        // The release helpers below undo this with SetKeepAlive(0) just before the core lets go of
        // its reference.
        object->SetKeepAlive(1);
    }
}

// Drops every element whose only holder is the list, from the last to the first.
template <class T>
void ReleaseUnusedListed(std::vector<SmartPtr<T>>& list)
{
    // Going backwards keeps the index valid: an erase moves only elements already visited. A list
    // of three is visited as 2, 1, 0, and an empty list not at all.
    for (size_t i = list.size(); i-- > 0;) {
        if (list[i] && list[i]->GetRefCount() == 1) {
            // A count of 1 is the list's own reference. The mark is cleared first because the
            // erase drops that last reference, and a marked object would not be deleted by it.
            list[i]->SetKeepAlive(0);
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
    }
}

// The same rule for maps: entries whose only holder is the map are dropped, and so are entries
// that hold nothing.
template <class TKey, class T>
void ReleaseUnusedMapped(std::map<TKey, SmartPtr<T>>& map)
{
    for (auto it = map.begin(); it != map.end();) {
        if (!it->second || it->second->GetRefCount() == 1) {
            if (it->second) {
                it->second->SetKeepAlive(0);
            }
            // The erased iterator is no longer valid, so the loop goes on from the one erase
            // returns and advances by itself only when an entry stays.
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

// Lets go of every element whatever its count. One that a caller still holds lives on, but with
// the mark cleared the caller's last release can delete it.
template <class T>
void ReleaseAllListed(std::vector<SmartPtr<T>>& list)
{
    for (SmartPtr<T>& element : list) {
        if (element) {
            element->SetKeepAlive(0);
        }
    }
    list.clear();
}

// Hands the object out with a reference for the caller.
template <class TOut, class T>
HRESULT HandOutCreated(TOut** out, const SmartPtr<T>& object)
{
    TOut* result = object.Get();
    // This reference is separate from the one in the caches and lists. The object must not be
    // null; the callers test it before they get here.
    result->AddRef();
    *out = result;
    return S_OK;
}

// The kit skeleton of a skeleton (kit reference for the caller), or null.
platform::anim::CAnimSkeleton* GetCoreKitSkeleton(ISkeleton* skeleton)
{
    void* kit = nullptr;
    if (skeleton == nullptr || !skeleton->QueryInterface(ANIMIID_HAVOK_SKELETON, &kit)) {
        return nullptr;
    }
    auto* havok = static_cast<IHavokSkeleton*>(kit);
    // Two references are in play: the kit one goes on to the caller, the one from QueryInterface
    // is given back here.
    platform::anim::CAnimSkeleton* result = havok->GetHavokObject();
    havok->Release();
    return result;
}
} // namespace

// The working state of one LoadHKB call: its options, the reader, the record being filled and the
// lookups from kit objects to wrappers. It is discarded when the call ends, so a failed read
// leaves no trace in the core. Positions must agree: meshes[i] is mesh i of the record,
// skeletonNames[i] belongs to skeletons[i], and kitAttachments[i] to attachments[i].
struct CHavokAnimationCore::SLoadContext
{
    std::string path;
    bool keepKitData = false;
    const float* meshTransform = nullptr;
    bool createDeviceBuffers = false;
    bool buildTriangleLists = false;
    SmartPtr<CHavokAnimationHKBFileReader> reader;
    SmartPtr<CAnimationHKBFileData> record;

    // The wrappers made, by the kit objects they wrap: the wrappers of
    // skeletons and bindings read without the reader forget their kit
    // objects once initialised, so matching goes through these.
    std::unordered_map<const platform::anim::CAnimMesh*, int32_t> meshIndex;
    std::unordered_map<const platform::anim::CAnimSkeleton*, int32_t> skeletonIndex;
    // Plain pointers, valid because the animations list below holds the same wrappers for as long
    // as the context lives.
    std::unordered_map<const platform::anim::CAnimAnimation*, ISkeletalAnimation*> animationByKit;
    std::vector<std::string> skeletonNames;            // the kit names, one a skeleton
    // May contain null entries, as may kitAttachments; both are tested before use when the scene
    // nodes are set up.
    std::vector<const platform::anim::CAnimMeshBinding*> kitSkins;
    std::vector<const platform::anim::CAnimBoneAttachment*> kitAttachments;

    std::vector<SmartPtr<IMesh>> meshes;
    std::vector<SmartPtr<ISkeletalAnimation>> animations;
    std::vector<SmartPtr<IAnimationBinding>> bindings;
    std::vector<SmartPtr<ISkeleton>> skeletons;
    std::vector<SmartPtr<IMeshBinding>> meshBindings;
    std::vector<SmartPtr<IBoneAttachment>> attachments;
};

namespace
{
// Takes over a newly made node. The local reference ends with this call and leaves the record as
// the holder, so callers fill in the node completely before passing it.
void AddCoreSceneNode(CAnimationHKBFileData& record, CAnimationSceneDataNode* node)
{
    SmartPtr<CAnimationSceneDataNode> held(node);
    record.AddSceneDataNode(node);
}

// Gives -1 when no wrapper was made for the mesh. Scene nodes store that value as it is, while
// code that indexes the mesh list must test for it first.
int32_t FindLoadedMeshIndex(const std::unordered_map<const platform::anim::CAnimMesh*, int32_t>& meshes,
                            const platform::anim::CAnimMesh* mesh)
{
    const auto found = meshes.find(mesh);
    return found != meshes.end() ? found->second : -1;
}

// Parent before children: how each mesh of the scene is drawn, and the
// named empty leaves as locators.
template <class TLoad>
void SetupSceneDataNodes(const platform::anim::CAnimScene& scene, const platform::anim::CAnimNode* node,
                         TLoad& load)
{
    CAnimationHKBFileData& record = *load.record;
    // A scene without a root node has no placements, so each mesh gets one unskinned node and no
    // matrix is set: three meshes give nodes for meshes 0, 1 and 2.
    if (node == nullptr) {
        for (uint32_t i = 0; i < record.GetMeshCount(); ++i) {
            auto* unskinned = new CAnimationSceneUnskinnedMeshDataNode();
            unskinned->SetMeshIndex(int32_t(i));
            AddCoreSceneNode(record, unskinned);
        }
        return;
    }
    // The scene is asked for each node's world matrix, so the recursion has no parent matrix to
    // carry down.
    const platform::anim::SAnimMatrix world = scene.GetWorldFromNode(node, 0);
    if (const platform::anim::CAnimMesh* mesh = node->GetMesh()) {
        const int32_t meshIndex = FindLoadedMeshIndex(load.meshIndex, mesh);
        if (meshIndex < 0) {
            // Only a warning: the node is still added below, with mesh index -1.
            EchoDebugMessage("SetupSceneDataNodes: WARNING: could not find unskinned mesh specified in scene");
        }
        // Looks for the first bone attachment that carries this mesh. Finding one decides that the
        // mesh follows a bone; otherwise it is placed by its world matrix.
        int32_t attachmentIndex = -1;
        for (size_t i = 0; i < load.kitAttachments.size(); ++i) {
            if (load.kitAttachments[i] != nullptr && load.kitAttachments[i]->GetMesh() == mesh) {
                attachmentIndex = int32_t(i);
                break;
            }
        }
        if (attachmentIndex >= 0) {
            const platform::anim::CAnimBoneAttachment& kit = *load.kitAttachments[size_t(attachmentIndex)];
            // The attachment names its skeleton by text, so the match is by name and the first
            // skeleton of that name wins. With the names "a" and "b", an attachment made for "b"
            // gets index 1; an unknown name gets -1.
            const auto named = std::find(load.skeletonNames.begin(), load.skeletonNames.end(),
                                         kit.originalSkeletonName);
            auto* attached = new CAnimationSceneUnskinnedAttachedMeshDataNode();
            attached->SetMeshIndex(meshIndex);
            attached->SetSkeletonIndex(named != load.skeletonNames.end()
                                           ? int32_t(named - load.skeletonNames.begin())
                                           : -1);
            attached->SetBoneIndex(kit.boneIndex);
            float boneFromAttachment[16];
            // Uses the same index as the kit attachment, which holds only because ReadFile fills
            // both lists in step. An attached mesh stores its offset from the bone here, not the
            // node's world matrix.
            load.attachments[size_t(attachmentIndex)]->GetBoneFromAttachment(boneFromAttachment);
            attached->SetMatrix(boneFromAttachment);
            AddCoreSceneNode(record, attached);
        } else {
            auto* unskinned = new CAnimationSceneUnskinnedMeshDataNode();
            unskinned->SetMeshIndex(meshIndex);
            unskinned->SetMatrix(world.data());
            AddCoreSceneNode(record, unskinned);
        }
    } else if (node->objectKind == platform::anim::ANIM_NODE_OBJECT_SKIN_BINDING) {
        const platform::anim::CAnimSkinBinding* skin = node->GetSkinBinding();
        if (skin == nullptr) {
            EchoDebugMessage("SetupSceneDataNodes: WARNING: skin binding detected but it was null");
        } else {
            const int32_t meshIndex = FindLoadedMeshIndex(load.meshIndex, skin->mesh);
            if (meshIndex < 0) {
                EchoDebugMessage("SetupSceneDataNodes: WARNING: skinned mesh in scene was not found");
            }
            // The scene's skin does not give the skeleton here; it is found through the first mesh
            // binding of the same mesh. The search stops at that binding even if its skeleton has
            // no wrapper, and the index is then -1.
            int32_t skeletonIndex = -1;
            for (const platform::anim::CAnimMeshBinding* binding : load.kitSkins) {
                if (binding != nullptr && binding->mesh == skin->mesh) {
                    const auto found = load.skeletonIndex.find(binding->skeleton);
                    skeletonIndex = found != load.skeletonIndex.end() ? found->second : -1;
                    break;
                }
            }
            auto* skinned = new CAnimationSceneSkinnedMeshDataNode();
            skinned->SetMeshIndex(meshIndex);
            skinned->SetSkeletonIndex(skeletonIndex);
            skinned->SetMatrix(world.data());
            AddCoreSceneNode(record, skinned);
        }
    } else if (!node->name.empty() && node->children.empty() && node->object == nullptr) {
        // Only a named node with no children and no object becomes a locator. Other plain nodes
        // add nothing themselves, but their children are still visited.
        SmartPtr<CAnimationLocator> locator(new CAnimationLocator());
        locator->SetName(node->name.c_str());
        locator->SetMatrix(world.data());
        record.AddLocator(locator.Get());
    }
    // Children follow their own parent directly, depth first, so the record lists a parent's entry
    // before those of its whole subtree.
    for (const platform::anim::CAnimNode* child : node->children) {
        SetupSceneDataNodes(scene, child, load);
    }
}
} // namespace

// Hands out an initialised core or none: from the second check on, the caller's pointer is null on
// any failure.
HRESULT CreateHavokAnimationCore(IAnimationCore** out)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    auto* core = new (std::nothrow) CHavokAnimationCore();
    if (core == nullptr) {
        EchoDebugMessage("ERROR: Unable to allocate memory for the Havok animation core.");
        return E_OUTOFMEMORY;
    }
    // Owns the core through Initialize, so a failure deletes it on return. On success the extra
    // AddRef is what survives the release of this holder.
    SmartPtr<IAnimationCore> held(core);
    if (core->Initialize() == 0) {
        return E_FAIL;
    }
    core->AddRef();
    *out = core;
    return S_OK;
}

CHavokAnimationCore::CHavokAnimationCore() = default;

CHavokAnimationCore::~CHavokAnimationCore()
{
    // Does nothing if Shutdown has already been called, since it then finds m_Initialized false.
    Shutdown();
}

bool CHavokAnimationCore::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // The only id answered is that of the Havok core interface; any other clears the caller's
    // pointer and adds no reference.
    if (interfaceId != ANIMIID_HAVOK_ANIMATION_CORE) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokAnimationCore*>(this);
    AddRef();
    return true;
}

int32_t CHavokAnimationCore::Initialize()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // A repeated call reports success without reaching the clear below, so jobs already queued are
    // not lost. After Shutdown the flag is false again and the core can be started anew.
    if (m_Initialized) {
        return 1;
    }
    // Our kit has no memory system or class registries to start: the job
    // list is all there is to set up.
    m_Jobs.clear();
    m_HasJobList = true;
    m_Initialized = true;
    return 1;
}

// Empties the core whether or not callers still hold its objects. Such objects outlive the call,
// but with their mark cleared, so that the caller's last release can delete them.
void CHavokAnimationCore::Shutdown()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (!m_Initialized) {
        return;
    }
    // Asked of every cached record before the lists are emptied, also of records a caller still
    // holds, because clearing the cache would not end those.
    for (auto& [key, record] : m_FileCache) {
        if (record) {
            record->ReleaseContents();
        }
    }
    for (auto& [name, record] : m_MergedCache) {
        if (record) {
            record->ReleaseContents();
        }
    }
    ReleaseAllListed(m_MeshBindings);
    ReleaseAllListed(m_AnimatedSkeletons);
    // Poses sit in a map and not in a list, so the helper for lists does not fit and the same two
    // steps are written out.
    for (auto& [skeleton, pose] : m_Poses) {
        if (pose) {
            pose->SetKeepAlive(0);
        }
    }
    m_Poses.clear();
    ReleaseAllListed(m_Skeletons);
    ReleaseAllListed(m_Controllers);
    ReleaseAllListed(m_BoneAttachments);
    ReleaseAllListed(m_Meshes);
    ReleaseAllListed(m_AnimationBindings);
    ReleaseAllListed(m_Animations);
    // The records go last among the marked objects; their marks are cleared before the caches drop
    // the references.
    for (auto* cache : {&m_FileCache, &m_MergedCache}) {
        for (auto& [key, record] : *cache) {
            if (record) {
                record->SetKeepAlive(0);
            }
        }
        cache->clear();
    }
    // Kept readers go after the wrappers made from their files.
    m_KeptReaders.clear();
    // Pending jobs are dropped without being run, and with them the references they held to their
    // skeletons and poses.
    m_Jobs.clear();
    // From here on adding or processing jobs fails until Initialize is called again.
    m_HasJobList = false;
    m_JobSystemReady = false;
    m_Initialized = false;
}

void CHavokAnimationCore::ReleaseUnusedObjects()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Holders before what they hold: a record no one uses frees, in this
    // one call, every wrapper only it and the core held.
    ReleaseUnusedMapped(m_FileCache);
    ReleaseUnusedMapped(m_MergedCache);
    ReleaseUnusedListed(m_MeshBindings);
    ReleaseUnusedListed(m_AnimationBindings);
    ReleaseUnusedListed(m_AnimatedSkeletons);
    // Poses are looked up by skeleton, so they are handled before the skeletons themselves.
    ReleaseUnusedMapped(m_Poses);
    ReleaseUnusedListed(m_Skeletons);
    ReleaseUnusedListed(m_Controllers);
    ReleaseUnusedListed(m_Animations);
    ReleaseUnusedListed(m_BoneAttachments);
    // A mesh held by its record and by this list starts with a count of 2. If the record went in
    // the first pass, the count is 1 by now and the mesh goes in the same call; with the passes
    // the other way round it would stay until the next one.
    ReleaseUnusedListed(m_Meshes);
    // Readers come last because wrappers loaded with their kit data were given the reader, and
    // must be gone before its count can fall to 1.
    ReleaseUnusedListed(m_KeptReaders);
}

void CHavokAnimationCore::ReportKitMemory()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    // Our kit allocates from the general heap; what it keeps beyond the
    // wrappers are the files loaded with their kit data.
    char text[255];
    // The text is cut to the buffer if it is too long, and is then passed to the log as an
    // argument, not as the format.
    std::snprintf(text, sizeof(text), "%zu files kept with their kit data, %zu sampling jobs pending",
                  m_KeptReaders.size(), m_Jobs.size());
    EchoDebugMessage("HAVOK MEMORY: %s", text);
}

bool CHavokAnimationCore::IsInitialized() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Initialized;
}

// Turns a requested path into the one to open. The resource index is asked first; a path it does
// not know must be an existing regular file inside one of the permitted folders. On failure the
// output may already have been overwritten and must not be used.
bool CHavokAnimationCore::ResolveLoadPath(const char* path, std::string& resolved) const
{
    CResourceManager* resources = CResourceManager::GetGlobal();
    if (resources != nullptr) {
        const char* indexed = resources->FindPath(path);
        // Null and an empty string both count as not found in the index.
        if (indexed != nullptr && *indexed != '\0') {
            // The index only holds files of the folders it scanned.
            resolved = indexed;
            return true;
        }
    }
    resolved = platform::ResolvePathCase(path);
    std::error_code error;
    // With the error code given, a missing path, a directory and a failed query all come back as
    // false instead of throwing.
    if (!std::filesystem::is_regular_file(resolved, error)) {
        EchoDebugMessage("ERROR: LoadHKB could not load file %s because it does not exist", path);
        return false;
    }
    // Links and dot parts must be resolved before the folders are compared. With /g as a permitted
    // folder, /g/../h/x.hkb begins with the right parts but becomes /h/x.hkb and is refused.
    const std::filesystem::path file = std::filesystem::weakly_canonical(resolved, error);
    // One matching folder is enough, but a path that could not be made canonical is refused
    // outright. Without a resource manager the scanned folders are not asked.
    const bool allowed = !error && (IsPathInsideFolder(file, platform::GetBuiltInInstallFolder()) ||
                                    IsPathInsideFolder(file, platform::GetUserFolder()) ||
                                    (resources != nullptr && resources->IsInsideScannedFolder(file.string())));
    if (!allowed) {
        EchoDebugMessage("ERROR: LoadHKB refused file %s: it lies outside the data, user and mod folders", path);
        return false;
    }
    return true;
}

// Returns the cached record for the path and suffix, or reads the file and caches it. The caller
// gets a reference of its own either way and must release it. The whole load runs under the lock,
// so two threads cannot read the same file into two records.
HRESULT CHavokAnimationCore::LoadHKB(const char* path, CAnimationHKBFileData** out, const char* keySuffix,
                                     bool keepKitData, const float* meshTransform, bool createDeviceBuffers,
                                     bool buildTriangleLists)
{
    if (path == nullptr || out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    // LoadMergedHKB calls this method while it already holds the lock, which works only because
    // the mutex is recursive.
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    SLoadContext load;
    if (!ResolveLoadPath(path, load.path)) {
        return E_FAIL;
    }
    // The options are not part of the key: a second load under the same key gets the first record,
    // whatever flags or matrix it asks for. A caller who needs a separate copy must pass a
    // different suffix; a.hkb with suffix _x is kept as a.hkb_x.
    const std::string key = load.path + (keySuffix != nullptr ? keySuffix : "");
    const auto cached = m_FileCache.find(key);
    if (cached != m_FileCache.end() && cached->second) {
        return HandOutCreated(out, cached->second);
    }

    load.keepKitData = keepKitData;
    // Only the pointer is stored, so the matrix must stay valid until the call returns.
    load.meshTransform = meshTransform;
    load.createDeviceBuffers = createDeviceBuffers;
    load.buildTriangleLists = buildTriangleLists;
    load.reader = new (std::nothrow) CHavokAnimationHKBFileReader(load.path);
    if (!load.reader) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate the HKB File Reader.");
        return E_FAIL;
    }
    load.record = new (std::nothrow) CAnimationHKBFileData();
    if (!load.record) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate hkb file data structure.");
        return E_FAIL;
    }
    const HRESULT hr = ReadFile(load);
    if (FAILED(hr)) {
        // Nothing of a failed file is cached or listed: a later load tries
        // the file again. Its wrappers go with the record.
        return hr;
    }
    // Comes only after a complete read, so the core's lists never contain wrappers of a file that
    // failed.
    ListWrappers(load);
    if (keepKitData) {
        // Gives the reader a reference that outlasts this call. Without keepKitData the wrappers
        // receive no reader, and the core's own reference ends with the load context.
        m_KeptReaders.emplace_back(load.reader.Get());
    }
    // The mark and the cache's reference are in place before the caller gets the record, so a
    // caller's release cannot delete it while it is cached.
    load.record->SetKeepAlive(1);
    m_FileCache[key] = load.record;
    return HandOutCreated(out, load.record);
}

// Fills the record in order of dependence: meshes, animations, bindings, skeletons, skins,
// attachments, then scene nodes, each looking up wrappers made before it. A failed allocation
// fails the whole file, while a wrapper that does not initialise is kept. A file may lack the
// scene or the animation container; that part is then skipped.
HRESULT CHavokAnimationCore::ReadFile(SLoadContext& load)
{
    const char* path = load.path.c_str();
    platform::anim::CHkbPackfile* file = load.reader->GetHavokObject();
    if (file == nullptr) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to get binary packfile reader from file reader.");
        return E_FAIL;
    }
    // The reader holds the file; this reference only spans the read.
    platform::anim::CAnimRootContainer* root = file->GetRootContainer();
    file->RemoveReference();
    if (root == nullptr) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): %s is an invalid HKB file; does not contain the "
                         "hkRootLevelContainer.",
                         path);
        return E_FAIL;
    }
    // Null unless the caller asked to keep the kit data; each wrapper is told either way, before
    // it is initialised.
    IAnimationHKBFileReader* kept = load.keepKitData ? load.reader.Get() : nullptr;
    CAnimationHKBFileData& record = *load.record;

    if (root->scene != nullptr) {
        for (platform::anim::CAnimMesh* kitMesh : root->scene->meshes) {
            SmartPtr<IMesh> mesh(new (std::nothrow) CHavokMesh(kitMesh, MESH_INDEX_FORMAT_16));
            if (!mesh) {
                EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate memory or acquire a pointer for a "
                                 "mesh in %s",
                                 path);
                return E_FAIL;
            }
            mesh->SetFileReader(kept);
            // A mesh that fails here is still added, so that later meshes keep their positions and
            // the stored indices stay right.
            if (!mesh->Initialize(load.createDeviceBuffers, load.buildTriangleLists, load.meshTransform)) {
                EchoDebugMessage("WARNING: (CHavokAnimationCore): Failed to initialize mesh: %s", path);
            }
            // The count is read before the mesh is added, so it is the position the mesh is about
            // to take: 0 for the first, 1 for the second. If a kit mesh is listed twice, emplace
            // keeps the first index.
            load.meshIndex.emplace(kitMesh, int32_t(record.GetMeshCount()));
            record.AddMesh(mesh.Get());
            load.meshes.push_back(mesh);
        }
    }

    if (const platform::anim::CAnimationContainer* container = root->animationContainer) {
        for (size_t i = 0; i < container->animations.size(); ++i) {
            platform::anim::CAnimAnimation* kit = container->animations[i];
            SmartPtr<ISkeletalAnimation> animation(new (std::nothrow) CHavokSkeletalAnimation(kit, -1, -1));
            if (!animation) {
                EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate memory or acquire a pointer for a "
                                 "skeletal animation (%d) in %s.",
                                 int(i), path);
                return E_FAIL;
            }
            animation->SetFileReader(kept);
            // Its result says only that an animation cannot be built empty.
            animation->Initialize();
            // The name is the file path, so all animations of one file share it; the skeletons are
            // named the same way.
            animation->SetName(path);
            load.animationByKit.emplace(kit, animation.Get());
            record.AddAnimation(animation.Get());
            load.animations.push_back(animation);
        }
        for (size_t i = 0; i < container->bindings.size(); ++i) {
            platform::anim::CAnimBinding* kit = container->bindings[i];
            // A null kit binding is looked up as null instead of being read through. If no
            // animation is found, the binding is still wrapped, with a null animation.
            const auto bound = load.animationByKit.find(kit != nullptr ? kit->animation : nullptr);
            ISkeletalAnimation* animation = bound != load.animationByKit.end() ? bound->second : nullptr;
            SmartPtr<IAnimationBinding> binding(new (std::nothrow) CHavokAnimationBinding(kit, animation));
            if (!binding) {
                EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate memory or acquire a pointer for an "
                                 "animation binding (%d) in %s.",
                                 int(i), path);
                return E_FAIL;
            }
            binding->SetFileReader(kept);
            binding->Initialize();
            record.AddAnimationBinding(binding.Get());
            load.bindings.push_back(binding);
        }
        for (size_t i = 0; i < container->skeletons.size(); ++i) {
            platform::anim::CAnimSkeleton* kit = container->skeletons[i];
            SmartPtr<ISkeleton> skeleton(new (std::nothrow) CHavokSkeleton(kit));
            if (!skeleton) {
                EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate memory or acquire a pointer for a "
                                 "skeleton (%d) in %s.",
                                 int(i), path);
                return E_FAIL;
            }
            skeleton->SetFileReader(kept);
            skeleton->Initialize();
            skeleton->SetName(path);
            load.skeletonIndex.emplace(kit, int32_t(record.GetSkeletonCount()));
            // A null kit skeleton adds an empty name, because the position in this list serves as
            // the skeleton index.
            load.skeletonNames.push_back(kit != nullptr ? kit->name : std::string());
            record.AddSkeleton(skeleton.Get());
            load.skeletons.push_back(skeleton);
        }
        for (size_t i = 0; i < container->skins.size(); ++i) {
            const platform::anim::CAnimMeshBinding* kit = container->skins[i];
            IMesh* mesh = nullptr;
            ISkeleton* skeleton = nullptr;
            // A skin whose mesh or skeleton has no wrapper in this file is still wrapped, with
            // null in that place. A found index is valid for the load lists because they grow
            // together with the record.
            if (kit != nullptr) {
                const int32_t meshIndex = FindLoadedMeshIndex(load.meshIndex, kit->mesh);
                mesh = meshIndex >= 0 ? load.meshes[size_t(meshIndex)].Get() : nullptr;
                const auto found = load.skeletonIndex.find(kit->skeleton);
                skeleton = found != load.skeletonIndex.end() ? load.skeletons[size_t(found->second)].Get() : nullptr;
            }
            SmartPtr<IMeshBinding> binding(new (std::nothrow) CHavokMeshBinding(kit, mesh, skeleton));
            if (!binding) {
                EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate memory or acquire a pointer for a "
                                 "mesh binding (%d) in %s",
                                 int(i), path);
                return E_FAIL;
            }
            binding->SetFileReader(kept);
            binding->Initialize();
            load.kitSkins.push_back(kit);
            record.AddMeshBinding(binding.Get());
            load.meshBindings.push_back(binding);
        }
        for (size_t i = 0; i < container->attachments.size(); ++i) {
            platform::anim::CAnimBoneAttachment* kit = container->attachments[i];
            // The attachment's mesh is matched through its kit object; -1 leaves the wrapper with
            // a null mesh.
            const int32_t meshIndex = kit != nullptr ? FindLoadedMeshIndex(load.meshIndex, kit->GetMesh()) : -1;
            IMesh* mesh = meshIndex >= 0 ? load.meshes[size_t(meshIndex)].Get() : nullptr;
            SmartPtr<IBoneAttachment> attachment(new (std::nothrow) CHavokBoneAttachment(kit, mesh));
            if (!attachment) {
                EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate memory or acquire a pointer for a "
                                 "bone attachment (%d) in %s.",
                                 int(i), path);
                return E_FAIL;
            }
            attachment->SetFileReader(kept);
            attachment->Initialize();
            // Added even when null: the scene setup uses an index found in this list to pick from
            // load.attachments.
            load.kitAttachments.push_back(kit);
            record.AddBoneAttachment(attachment.Get());
            load.attachments.push_back(attachment);
        }
    }

    // Must stay last, since it reads the mesh indices, skins, attachments and skeleton names
    // gathered above. Without an animation container those other lists are empty, and no mesh is
    // taken as attached to a bone.
    if (root->scene != nullptr) {
        SetupSceneDataNodes(*root->scene, root->scene->rootNode, load);
    }
    return S_OK;
}

// Marks each wrapper and adds the core's reference beside the record's. That second reference is
// why a wrapper becomes unused only after its record has gone.
void CHavokAnimationCore::ListWrappers(SLoadContext& load)
{
    // The parameters are generic because each pair of lists holds a different interface type.
    const auto list = [](auto& made, auto& listed) {
        for (auto& wrapper : made) {
            KeepAliveByCore(wrapper);
            listed.push_back(wrapper);
        }
    };
    list(load.meshes, m_Meshes);
    list(load.animations, m_Animations);
    list(load.bindings, m_AnimationBindings);
    list(load.skeletons, m_Skeletons);
    list(load.meshBindings, m_MeshBindings);
    list(load.attachments, m_BoneAttachments);
}

// The frame time plays no part: the call just runs the jobs queued so far and returns their
// overall result.
HRESULT CHavokAnimationCore::UpdateFrame(float frameTime)
{
    (void)frameTime;
    return ProcessAllJobs();
}

// Builds one record from several placed files and caches it under the merged name alone, so a
// later call with that name gets the same record even if its parts differ. Parts that fail to load
// are left out, and a part count of zero gives an empty record, which is cached too.
HRESULT CHavokAnimationCore::LoadMergedHKB(const char* mergedName, CAnimationHKBFileData** out,
                                           const SMergedHKBPart* parts, uint32_t partCount)
{
    if (mergedName == nullptr || out == nullptr || parts == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const auto cached = m_MergedCache.find(mergedName);
    if (cached != m_MergedCache.end() && cached->second) {
        return HandOutCreated(out, cached->second);
    }
    SmartPtr<CAnimationHKBFileData> merged(new (std::nothrow) CAnimationHKBFileData());
    if (!merged) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to allocate hkb file data structure.");
        return E_FAIL;
    }
    for (uint32_t i = 0; i < partCount; ++i) {
        // Each part is its own copy of its file: the matrix moves the kit
        // vertices in place, so two placements of one file must not share them.
        char suffix[64];
        std::snprintf(suffix, sizeof(suffix), "_%lu", static_cast<unsigned long>(i));
        // The part number makes the key unique within the merge. For the name town, part 1 is
        // loaded with the suffix town_1, so a file placed twice is read twice, each copy with its
        // own matrix.
        const std::string partKey = std::string(mergedName) + suffix;
        CAnimationHKBFileData* part = nullptr;
        // Asking for the kit data to be kept also puts each newly loaded part's reader on the
        // core's list of kept readers.
        if (FAILED(LoadHKB(parts[i].fileName.c_str(), &part, partKey.c_str(), true, parts[i].matrix, false, true))) {
            EchoDebugMessage("WARNING: LoadMergedHKB failed to load file: %s when attempting to create merged hkb: %s",
                             parts[i].fileName.c_str(), mergedName);
            // One missing part does not stop the merge; the remaining parts still make a record.
            continue;
        }
        for (uint32_t m = 0; m < part->GetMeshCount(); ++m) {
            SmartPtr<IMesh> mesh;
            // GetMesh returns a reference that Attach takes over; the merged record adds its own,
            // so the mesh no longer depends on the part.
            mesh.Attach(part->GetMesh(m));
            merged->AddMesh(mesh.Get());
        }
        // Gives back the reference from LoadHKB. The part stays in the file cache until
        // ReleaseUnusedObjects finds that nobody else holds it.
        part->Release();
    }
    // The lock is still held, so whatever this call asks of the core relies on the mutex being
    // recursive. If merging fails, the record is still cached and returned.
    if (FAILED(merged->MergeMeshesByMaterial(this))) {
        EchoDebugMessage("WARNING: LoadMergedHKB could not merge the meshes of %s by material; they stay apart",
                         mergedName);
    }
    merged->SetKeepAlive(1);
    m_MergedCache[mergedName] = merged;
    return HandOutCreated(out, merged);
}

// Makes an empty kit skeleton, wraps it and lists the wrapper. The lock is taken only for the
// listing, because until then no other thread can see the new object.
HRESULT CHavokAnimationCore::CreateSkeleton(ISkeleton** out)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    auto* kit = new (std::nothrow) platform::anim::CAnimSkeleton();
    SmartPtr<ISkeleton> skeleton(kit != nullptr ? new (std::nothrow) CHavokSkeleton(kit) : nullptr);
    if (kit != nullptr) {
        // Drops the creator's reference and leaves the wrapper as holder. It runs before the
        // wrapper is tested, so a failed wrapper allocation also frees the kit object. The other
        // creating methods that make a kit object do the same.
        kit->RemoveReference();
    }
    if (!skeleton) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to create a new Havok skeleton instance or wrapper.");
        return E_FAIL;
    }
    if (!skeleton->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok skeleton wrapper.");
        return E_FAIL;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    KeepAliveByCore(skeleton);
    m_Skeletons.push_back(skeleton);
    return HandOutCreated(out, skeleton);
}

// Refuses a binding without a kit object before anything is made, because a controller built on it
// would silently ignore every call.
HRESULT CHavokAnimationCore::CreateAnimationController(IAnimationController** out, IAnimationBinding* binding)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    platform::anim::CAnimBinding* kitBinding = nullptr;
    void* havok = nullptr;
    if (binding != nullptr && binding->QueryInterface(ANIMIID_HAVOK_ANIMATION_BINDING, &havok)) {
        kitBinding = static_cast<IHavokAnimationBinding*>(havok)->GetHavokObject();
        static_cast<IHavokAnimationBinding*>(havok)->Release();
    }
    if (kitBinding == nullptr) {
        EchoDebugMessage("WARNING (CHavokAnimationCore): Animation binding has a bad hkaAnimationBinding pointer.");
        return E_FAIL;
    }
    // The kit binding was fetched only to see that it exists; the controller's constructor fetches
    // it again for itself.
    kitBinding->RemoveReference();
    SmartPtr<IAnimationController> controller(new (std::nothrow) CHavokAnimationController(binding));
    void* control = nullptr;
    // The controller's constructor cannot report a failure, so the wrapper is asked for its kit
    // control. A failed allocation skips the query and ends in the same error below.
    const bool hasControl = controller && controller->QueryInterface(ANIMIID_HAVOK_ANIMATION_CONTROLLER, &control);
    platform::anim::CAnimControl* kitControl =
        hasControl ? static_cast<IHavokAnimationController*>(control)->GetHavokObject() : nullptr;
    if (hasControl) {
        static_cast<IHavokAnimationController*>(control)->Release();
    }
    if (kitControl == nullptr) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Could not initialize a new Havok animation control or a "
                         "wrapper for it.");
        return E_FAIL;
    }
    // The control was needed only for the test, and the controller keeps its own reference.
    platform::anim::RemoveAnimReference(kitControl);
    if (!controller->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok animation control wrapper.");
        return E_FAIL;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    KeepAliveByCore(controller);
    m_Controllers.push_back(controller);
    return HandOutCreated(out, controller);
}

HRESULT CHavokAnimationCore::CreateSkeletalAnimation(ISkeletalAnimation** out, int32_t animationType)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    // Only interleaved storage exists in our kit; the other three types the
    // interface names (delta, wavelet, spline) make no object.
    if (animationType != platform::anim::ANIM_STORAGE_INTERLEAVED) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Could not initialize a new Havok skeletal animation or a "
                         "wrapper for it.");
        return E_FAIL;
    }
    auto* kit = new (std::nothrow) platform::anim::CAnimAnimation();
    SmartPtr<ISkeletalAnimation> animation(kit != nullptr ? new (std::nothrow) CHavokSkeletalAnimation(kit, -1, -1)
                                                          : nullptr);
    // Frees the kit animation if no wrapper could be made, and otherwise leaves it to the wrapper.
    if (kit != nullptr) {
        kit->RemoveReference();
    }
    if (!animation) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Could not initialize a new Havok skeletal animation or a "
                         "wrapper for it.");
        return E_FAIL;
    }
    // An animation without frames cannot be played: its Initialize refuses it.
    if (!animation->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok skeletal animation wrapper.");
        return E_FAIL;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    KeepAliveByCore(animation);
    m_Animations.push_back(animation);
    return HandOutCreated(out, animation);
}

HRESULT CHavokAnimationCore::CreateBoneAttachment(IBoneAttachment** out, IMesh* mesh)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    auto* kit = new (std::nothrow) platform::anim::CAnimBoneAttachment();
    // With no mesh, or one that is not a Havok mesh, the kit attachment keeps its default kind and
    // the wrapper is still made.
    if (kit != nullptr && mesh != nullptr) {
        void* havok = nullptr;
        if (mesh->QueryInterface(ANIMIID_HAVOK_MESH, &havok)) {
            platform::anim::CAnimMesh* kitMesh = static_cast<IHavokMesh*>(havok)->GetHavokObject();
            static_cast<IHavokMesh*>(havok)->Release();
            if (kitMesh != nullptr) {
                kit->attachmentKind = platform::anim::ANIM_ATTACHMENT_MESH;
                kit->attachment = platform::anim::AddAnimReference(kitMesh);
            }
        }
    }
    SmartPtr<IBoneAttachment> attachment(kit != nullptr ? new (std::nothrow) CHavokBoneAttachment(kit, mesh)
                                                        : nullptr);
    if (kit != nullptr) {
        kit->RemoveReference();
    }
    if (!attachment) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to create a new Havok bone attachment or wrapper.");
        return E_FAIL;
    }
    if (!attachment->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok bone attachment wrapper.");
        return E_FAIL;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_BoneAttachments.push_back(attachment);
    return HandOutCreated(out, attachment);
}

// A null animation is not refused here. It goes to the wrapper, and whether a binding results
// depends on the wrapper's Initialize.
HRESULT CHavokAnimationCore::CreateAnimationBinding(IAnimationBinding** out, ISkeletalAnimation* animation)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    auto* kit = new (std::nothrow) platform::anim::CAnimBinding();
    SmartPtr<IAnimationBinding> binding(kit != nullptr ? new (std::nothrow) CHavokAnimationBinding(kit, animation)
                                                       : nullptr);
    if (kit != nullptr) {
        kit->RemoveReference();
    }
    if (!binding) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to create a new Havok animation binding or wrapper.");
        return E_FAIL;
    }
    if (!binding->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok animation binding wrapper.");
        return E_FAIL;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    KeepAliveByCore(binding);
    m_AnimationBindings.push_back(binding);
    return HandOutCreated(out, binding);
}

// A skeleton that is null or has no kit skeleton counts as a bad argument, E_INVALIDARG; failures
// to make or initialise the wrapper give E_FAIL.
HRESULT CHavokAnimationCore::CreateAnimatedSkeleton(IAnimatedSkeleton** out, ISkeleton* skeleton)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    platform::anim::CAnimSkeleton* kitSkeleton = GetCoreKitSkeleton(skeleton);
    if (kitSkeleton == nullptr) {
        return E_INVALIDARG;
    }
    kitSkeleton->RemoveReference();
    SmartPtr<IAnimatedSkeleton> animated(new (std::nothrow) CHavokAnimatedSkeleton(skeleton));
    if (!animated) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to create a new Havok skeletal animation instance or "
                         "wrapper.");
        return E_FAIL;
    }
    if (!animated->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok skeletal animation wrapper.");
        return E_FAIL;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    KeepAliveByCore(animated);
    m_AnimatedSkeletons.push_back(animated);
    return HandOutCreated(out, animated);
}

// Keeps one pose for each skeleton: a second call with the same skeleton returns the same object
// with another reference, so its callers share the pose and see each other's changes.
HRESULT CHavokAnimationCore::CreateAnimationPose(IAnimationPose** out, ISkeleton* skeleton)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    // Taken before the lookup, unlike in the other creating methods: search and insertion must be
    // one step, or two threads could each make a pose for the same skeleton.
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    const auto shared = m_Poses.find(skeleton);
    if (shared != m_Poses.end() && shared->second) {
        return HandOutCreated(out, shared->second);
    }
    platform::anim::CAnimSkeleton* kitSkeleton = GetCoreKitSkeleton(skeleton);
    // Null skeletons end here as well. No pose is ever stored under null, so the lookup above
    // cannot find one for them.
    if (kitSkeleton == nullptr) {
        return E_INVALIDARG;
    }
    kitSkeleton->RemoveReference();
    SmartPtr<IAnimationPose> pose(new (std::nothrow) CHavokAnimationPose(skeleton));
    if (!pose) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to create a new Havok animation pose instance or "
                         "wrapper.");
        return E_FAIL;
    }
    if (!pose->Initialize()) {
        EchoDebugMessage("ERROR (CHavokAnimationCore): Failed to initialize a new Havok skeletal animation wrapper.");
        return E_FAIL;
    }
    KeepAliveByCore(pose);
    m_Poses[skeleton] = pose;
    return HandOutCreated(out, pose);
}

// The mesh starts without a kit mesh, and Initialize is not called on it here.
HRESULT CHavokAnimationCore::CreateMesh(IMesh** out)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    SmartPtr<IMesh> mesh(new (std::nothrow) CHavokMesh(nullptr, MESH_INDEX_FORMAT_16));
    if (!mesh) {
        return E_OUTOFMEMORY;
    }
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    m_Meshes.push_back(mesh);
    return HandOutCreated(out, mesh);
}

// Sections are not listed by the core: the caller's reference is the only one, nothing here counts
// them, and ReleaseUnusedObjects and Shutdown do not touch them.
HRESULT CHavokAnimationCore::CreateMeshSection(IMeshSection** out)
{
    if (out == nullptr) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    auto* section = new (std::nothrow) CHavokMeshSection(nullptr, MESH_INDEX_FORMAT_16);
    if (section == nullptr) {
        return E_OUTOFMEMORY;
    }
    section->AddRef();
    *out = section;
    return S_OK;
}

// Queues one skeleton and pose for the next ProcessAllJobs. Both must have their kit objects now,
// so a null or foreign object fails here and not during sampling. Adding the same pair twice
// queues it twice.
HRESULT CHavokAnimationCore::AddJob_SampleAndCombineAnimations(IAnimatedSkeleton* animatedSkeleton,
                                                               IAnimationPose* pose)
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    if (!m_HasJobList) {
        EchoDebugMessage("AddJob_SampleAndCombineAnimations FAILED because the array was not allocated.");
        return E_FAIL;
    }
    platform::anim::CAnimatedSkeleton* kitAnimated = nullptr;
    void* havok = nullptr;
    if (animatedSkeleton != nullptr && animatedSkeleton->QueryInterface(ANIMIID_HAVOK_ANIMATED_SKELETON, &havok)) {
        kitAnimated = static_cast<IHavokAnimatedSkeleton*>(havok)->GetHavokObject();
        static_cast<IHavokAnimatedSkeleton*>(havok)->Release();
    }
    // The kit skeleton is tested before the next line gives back the reference that keeps the
    // animated skeleton alive for this check.
    const bool hasKitSkeleton = kitAnimated != nullptr && kitAnimated->GetSkeleton() != nullptr;
    platform::anim::RemoveAnimReference(kitAnimated);
    platform::anim::CAnimPose* kitPose = nullptr;
    if (pose != nullptr && pose->QueryInterface(ANIMIID_HAVOK_ANIMATION_POSE, &havok)) {
        kitPose = static_cast<IHavokAnimationPose*>(havok)->GetHavokObject();
        static_cast<IHavokAnimationPose*>(havok)->Release();
    }
    if (!hasKitSkeleton || kitPose == nullptr) {
        return E_FAIL;
    }
    // The job holds references to both objects, so a caller may release them before the job runs.
    m_Jobs.push_back(SJob{SmartPtr<IAnimatedSkeleton>(animatedSkeleton), SmartPtr<IAnimationPose>(pose)});
    return S_OK;
}

// Runs the queued jobs on the calling thread in the order they were added. An empty queue is a
// success; a core that is not initialised is not.
HRESULT CHavokAnimationCore::ProcessAllJobs()
{
    std::vector<SJob> jobs;
    {
        std::lock_guard<std::recursive_mutex> hold(m_Lock);
        // Our kit needs no job queue or thread pool: the jobs run here.
        m_JobSystemReady = true;
        if (!m_HasJobList) {
            EchoDebugMessage("ProcessAllJobs FAILED because the job list is not allocated.");
            return E_FAIL;
        }
        // Swapping empties the shared list in one step under the lock. Jobs added while this batch
        // is being sampled wait for the next call.
        jobs.swap(m_Jobs);
    }
    // Sampled outside the lock: a job touches only its own skeleton and pose.
    for (const SJob& job : jobs) {
        job.animatedSkeleton->SampleAndCombineAnimations(job.pose.Get(), nullptr);
    }
    // The batch's references are dropped on return, outside the lock, so an object that only its
    // job still held is destroyed here.
    return S_OK;
}

void CHavokAnimationCore::ReportStatistics()
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    for (const auto& [key, record] : m_FileCache) {
        // The count includes the cache's own reference, so a record nobody else uses shows 1. An
        // empty entry shows 0.
        EchoDebugMessage("ANIMATIONCORE: File Loaded: %s   Refs: %ld", key.c_str(),
                         long(record ? record->GetRefCount() : 0));
    }
    EchoDebugMessage("ANIMATIONCORE: Num Merged HKB File Data Loaded: %ld", long(m_MergedCache.size()));
    EchoDebugMessage("ANIMATIONCORE: Num HKB File Data Loaded: %ld", long(m_FileCache.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Skeletons Loaded: %ld", long(m_Skeletons.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Animation Controllers Loaded: %ld", long(m_Controllers.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Skeletal Animations Loaded: %ld", long(m_Animations.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Bone Attachments Loaded: %ld", long(m_BoneAttachments.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Animation Bindings Loaded: %ld", long(m_AnimationBindings.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Animated Skeletons Loaded: %ld", long(m_AnimatedSkeletons.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Animation Poses Loaded: %ld", long(m_Poses.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Mesh Bindings Loaded: %ld", long(m_MeshBindings.size()));
    EchoDebugMessage("ANIMATIONCORE: Num Meshes Loaded: %ld", long(m_Meshes.size()));
    for (const SmartPtr<IAnimationHKBFileReader>& reader : m_KeptReaders) {
        EchoDebugMessage("ANIMATIONCORE: Raw Havok Data in memory for file: %s  Refs on wrapper: %ld",
                         reader->GetFileName(), long(reader->GetRefCount()));
    }
    for (const auto& [name, record] : m_MergedCache) {
        EchoDebugMessage("ANIMATIONCORE: Merged HKB Loaded: %s   Refs: %ld", name.c_str(),
                         long(record ? record->GetRefCount() : 0));
    }
    EchoDebugMessage("ANIMATIONCORE: Num Merged HKB Loaded: %ld", long(m_MergedCache.size()));
}

// The lock is needed even for reading a size, since another thread may be changing the container.
// The number can be out of date as soon as it is returned; the same goes for the counts below.
size_t CHavokAnimationCore::GetCachedFileCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_FileCache.size();
}

size_t CHavokAnimationCore::GetMergedFileCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_MergedCache.size();
}

size_t CHavokAnimationCore::GetSkeletonCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Skeletons.size();
}

size_t CHavokAnimationCore::GetAnimationCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Animations.size();
}

size_t CHavokAnimationCore::GetMeshCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Meshes.size();
}

size_t CHavokAnimationCore::GetPoseCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Poses.size();
}

// Counts only jobs not yet taken: it can be 0 while ProcessAllJobs is still sampling the batch it
// swapped out.
size_t CHavokAnimationCore::GetPendingJobCount() const
{
    std::lock_guard<std::recursive_mutex> hold(m_Lock);
    return m_Jobs.size();
}
