/*
 * Runs one model as a scene node. Loads append files to m_FileData, and InitializeSkeletons builds
 * from it the arrays kept per skeleton: a map of bindings and controllers, animated skeletons,
 * poses, bone transforms and matrix palettes. Update runs the queue, samples the animated
 * skeletons into the poses, writes transforms and palettes to the write buffer and then swaps it
 * with the read buffer that the getters use. A rebuild releases the arrays first, under the node
 * lock, so a controller fetched before it no longer belongs to the node.
 */
#include "engine/Animation/AnimationNode.h"

#include "engine/Animation/AnimationHKBFileData.h"
#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/AnimationNodeInternal.h"
#include "engine/Animation/AnimationQueue.h"
#include "engine/Animation/AnimationQueueEntry.h"
#include "engine/Animation/BoneTransformMatrix.h"
#include "engine/Animation/IAnimatedSkeleton.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationController.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IAnimationPose.h"
#include "engine/Animation/IBoneAttachment.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshBinding.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Animation/ISkeletonLocalFrame.h"
#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/LineEngine.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "platform/anim/AnimBindings.h"
#include "platform/os/Clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

const char* const CAnimationNode::s_ParameterNames[PARAM_COUNT] = {
    "WorldViewProj", "World",          "WorldInverse", "ViewInverse",  "ViewProj",      "texDiffuse",
    "texSpecular",   "texNormal",      "LightAmbient", "LightDiffuse", "LightDir",      "EyePos",
    "iBonesPerVertex", "matPalette",   "vRimLightDir0", "vRimLightDir1", "RimLightDiffuse0", "RimLightDiffuse1",
};

namespace
{
// The weight below which the reference pose fills in for the animations.
constexpr float REFERENCE_POSE_WEIGHT_THRESHOLD = 0.05f;
// Paused and reversed controllers raise no annotations.
constexpr float ANNOTATION_MINIMUM_SPEED = 0.00001f;

// Alpha sits in the top byte but goes last: 0xFF8040C0 gives red 128/255 = 0.502, green 64/255 =
// 0.251, blue 192/255 = 0.753 and alpha 1.
void UnpackNodeArgb(uint32_t argb, float* rgba)
{
    rgba[0] = float((argb >> 16) & 0xFFu) / 255.0f;
    rgba[1] = float((argb >> 8) & 0xFFu) / 255.0f;
    rgba[2] = float(argb & 0xFFu) / 255.0f;
    rgba[3] = float((argb >> 24) & 0xFFu) / 255.0f;
}

// Does nothing when either pointer is null, so the light and colour getters can pass a caller's
// pointer straight through.
void CopyNodeFloats(float* to, const float* from, int count)
{
    if (to == nullptr || from == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        to[i] = from[i];
    }
}

// The kit skeleton's own name, the one bindings and attachments name.
std::string NodeKitSkeletonName(ISkeleton* skeleton)
{
    const char* name = skeleton != nullptr ? skeleton->GetSkeletonName() : nullptr;
    return name != nullptr ? name : "";
}

// What a binding or attachment is checked against.
struct SNodeSkeletonLimits
{
    std::string name;
    int32_t bones = 0;
    int32_t floatSlots = 0;
};

// Skeletons are tried in list order, so of two with the same name the first one added sets the
// limits. Null comes back only for an empty list, and ValidateFileData returns before its lookups
// in that case, so it needs no null test.
const SNodeSkeletonLimits* FindNodeSkeletonLimits(const std::vector<SNodeSkeletonLimits>& limits, const std::string& name)
{
    for (const SNodeSkeletonLimits& candidate : limits) {
        if (candidate.name == name) {
            return &candidate;
        }
    }
    // A binding made for a skeleton of another name still drives the
    // node's first skeleton when the pairs say so: check it against that.
    return limits.empty() ? nullptr : &limits.front();
}

// -1 passes along with 0 to limit - 1: for 40 bones, -1 and 39 fit and 40 does not. bad is written
// only on failure and holds the first index that does not fit.
bool NodeIndicesFit(const std::vector<int16_t>& indices, int32_t limit, int16_t& bad)
{
    for (int16_t index : indices) {
        if (index < -1 || index >= limit) {
            bad = index;
            return false;
        }
    }
    return true;
}
} // namespace

void CAnimationNode::SSkeletonBindingEntry::Reset()
{
    // The controller leaves its animated skeleton before the references go; otherwise the skeleton
    // would still list a controller the node has let go.
    if (controller && animatedSkeleton) {
        animatedSkeleton->RemoveAnimationControl(controller.Get());
    }
    controller.Reset();
    binding.Reset();
    animatedSkeleton.Reset();
    used = 0;
}

CAnimationNode::CAnimationNode(const char* modelFileName, const char* effectFileName, int32_t useLineEngine,
                               int32_t noAnimation)
    : m_ModelFileName(modelFileName != nullptr ? modelFileName : ""),
      m_EffectFileName(effectFileName != nullptr ? effectFileName : ""),
      m_FileData(new CAnimationHKBFileData()),
      m_UseLineEngine(useLineEngine),
      m_Queue(new CAnimationQueue()),
      m_NoAnimation(noAnimation)
{
}

CAnimationNode::~CAnimationNode()
{
    // First, while the controllers still stand: entries stopped here drop
    // their listeners, and none reaches this node again.
    m_Queue->Abandon();
    m_Effect.Reset();
    m_GeometryTechniques.clear();
    m_SkeletonTechnique.Reset();
    for (SmartPtr<IGFXEffectParameter>& parameter : m_Parameters) {
        parameter.Reset();
    }
    m_LineEngine.reset();
    ReleaseSkeletonArrays();
    m_FileData->Clear();
    DetachAllNodes(0, 0);
    if (m_PoseSource != nullptr) {
        m_PoseSource->Release();
        m_PoseSource = nullptr;
    }
}

bool CAnimationNode::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // This class answers only its own id itself; any other goes to the scene node, which then
    // decides what out holds.
    if (interfaceId == IID_ANIMATION_NODE) {
        AddRef();
        *out = static_cast<IAnimationNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// A model that fails to load does not end the initialisation: the result follows the effect and
// the scene node alone.
HRESULT CAnimationNode::Initialize(IRenderContext* context)
{
    // -1 for the type loads without a suffix and leaves the model's own animations untyped, so the
    // searches by type do not find them.
    if (!m_ModelFileName.empty()) {
        // Through the interface, so the game's override applies.
        static_cast<IAnimationNode*>(this)->LoadHKBFile(m_ModelFileName.c_str(), -1, -1, 0, 0, nullptr, 1);
    }
    const HRESULT effect = InitializeEffect(m_EffectFileName.c_str());
    if (FAILED(effect)) {
        EchoDebugMessage("ERROR: CAnimationNode::Initialize FAILED to initialize effect: %s", m_EffectFileName.c_str());
        return effect;
    }
    if (m_UseLineEngine != 0) {
        InitializeLineEngine();
    }
    return CSceneNode::Initialize(context);
}

// Stands between loading and Append: a file is refused when a parent, binding, attachment or skin
// index points outside the skeleton it is checked against. Nothing is changed here, so a refused
// file leaves the node's data as it was. The node's own skeletons go into the limits first, which
// makes its first skeleton with bones the fallback for an unknown name.
bool CAnimationNode::ValidateFileData(CAnimationHKBFileData* file) const
{
    std::vector<SNodeSkeletonLimits> limits;
    auto addSkeleton = [&limits](ISkeleton* skeleton) {
        // A skeleton whose kit data went with its file (loaded without keep
        // kit data) reports no bones: there is nothing to check against.
        if (skeleton->GetBoneCount() == 0) {
            return;
        }
        SNodeSkeletonLimits entry;
        entry.name = NodeKitSkeletonName(skeleton);
        entry.bones = int32_t(skeleton->GetBoneCount());
        entry.floatSlots = int32_t(skeleton->GetFloatSlotCount());
        limits.push_back(entry);
    };
    for (uint32_t i = 0; i < m_FileData->GetSkeletonCount(); ++i) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(m_FileData->GetSkeleton(i));
        if (skeleton) {
            addSkeleton(skeleton.Get());
        }
    }
    for (uint32_t i = 0; i < file->GetSkeletonCount(); ++i) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(file->GetSkeleton(i));
        if (!skeleton) {
            continue;
        }
        // The parents index the palettes and the bone lines: each must come
        // before its bone.
        const uint32_t bones = skeleton->GetBoneCount();
        // Parents and reference transforms run parallel to the bones, so the three counts must
        // agree before the loop below asks for one parent a bone.
        if (skeleton->GetParentIndexCount() != bones || skeleton->GetReferencePoseCount() != bones) {
            EchoDebugMessage("ERROR: CAnimationNode::LoadHKBFile refused %s: skeleton %u has %u parents and %u "
                             "reference transforms for %u bones",
                             m_ModelFileName.c_str(), i, skeleton->GetParentIndexCount(),
                             skeleton->GetReferencePoseCount(), bones);
            return false;
        }
        for (uint32_t bone = 0; bone < bones; ++bone) {
            const int16_t parent = skeleton->GetParentIndex(bone);
            // Bone 0 can only have -1, and bone 5 may have -1 to 4. A parent at or after its bone
            // would break a single forward pass that builds each bone from its parent.
            if (parent < -1 || parent >= int32_t(bone)) {
                EchoDebugMessage("ERROR: CAnimationNode::LoadHKBFile refused %s: bone %u of skeleton %u has parent %d",
                                 m_ModelFileName.c_str(), bone, i, int(parent));
                return false;
            }
        }
        addSkeleton(skeleton.Get());
    }
    if (limits.empty()) {
        return true;
    }
    // Bindings and attachments of a file of animations alone are checked
    // against the skeletons the node already holds: the reader could not.
    for (uint32_t i = 0; i < file->GetAnimationBindingCount(); ++i) {
        SmartPtr<IAnimationBinding> binding;
        binding.Attach(file->GetAnimationBinding(i));
        SmartPtr<IHavokAnimationBinding> kit;
        if (!binding || !binding->QueryInterface(ANIMIID_HAVOK_ANIMATION_BINDING, reinterpret_cast<void**>(&kit))) {
            continue;
        }
        SmartPtr<IHavokAnimationBinding> held;
        held.Attach(kit.Detach());
        platform::anim::CAnimBinding* kitBinding = held->GetHavokObject();
        if (kitBinding == nullptr) {
            continue;
        }
        const SNodeSkeletonLimits* target = FindNodeSkeletonLimits(limits, kitBinding->originalSkeletonName);
        int16_t bad = 0;
        const bool bonesFit = NodeIndicesFit(kitBinding->transformTrackToBoneIndices, target->bones, bad);
        // Slots are tested only when the bones fit, so bad still holds the failing bone index when
        // the message is written.
        const bool slotsFit = bonesFit && NodeIndicesFit(kitBinding->floatTrackToFloatSlotIndices, target->floatSlots, bad);
        // Gives back the reference from GetHavokObject ahead of both ways out; the message below
        // no longer touches the kit object.
        kitBinding->RemoveReference();
        if (!bonesFit || !slotsFit) {
            EchoDebugMessage("ERROR: CAnimationNode::LoadHKBFile refused %s: binding %u drives %s %d of a skeleton "
                             "of %d bones and %d float slots",
                             m_ModelFileName.c_str(), i, bonesFit ? "float slot" : "bone", int(bad), target->bones,
                             target->floatSlots);
            return false;
        }
    }
    for (uint32_t i = 0; i < file->GetBoneAttachmentCount(); ++i) {
        SmartPtr<IBoneAttachment> attachment;
        attachment.Attach(file->GetBoneAttachment(i));
        if (!attachment) {
            continue;
        }
        const char* skeletonName = attachment->GetOriginalSkeletonName();
        const SNodeSkeletonLimits* target = FindNodeSkeletonLimits(limits, skeletonName != nullptr ? skeletonName : "");
        const int16_t bone = attachment->GetBoneIndex();
        if (bone < -1 || bone >= target->bones) {
            EchoDebugMessage("ERROR: CAnimationNode::LoadHKBFile refused %s: attachment %u on bone %d of a skeleton "
                             "of %d bones",
                             m_ModelFileName.c_str(), i, int(bone), target->bones);
            return false;
        }
    }
    for (uint32_t i = 0; i < file->GetMeshBindingCount(); ++i) {
        SmartPtr<IMeshBinding> binding;
        binding.Attach(file->GetMeshBinding(i));
        if (!binding) {
            continue;
        }
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(binding->GetSkeleton());
        const SNodeSkeletonLimits* target = FindNodeSkeletonLimits(limits, NodeKitSkeletonName(skeleton.Get()));
        // One palette matrix a skin transform: the skeleton must have a bone
        // for each, and every mapped bone must exist.
        if (int32_t(binding->GetBoneFromSkinMeshTransformCount()) > target->bones) {
            EchoDebugMessage("ERROR: CAnimationNode::LoadHKBFile refused %s: mesh binding %u has %u skin transforms "
                             "for %d bones",
                             m_ModelFileName.c_str(), i, binding->GetBoneFromSkinMeshTransformCount(), target->bones);
            return false;
        }
        for (uint32_t mapping = 0; mapping < binding->GetMappingCount(); ++mapping) {
            std::vector<int16_t> bones;
            binding->GetMapping(bones, mapping);
            int16_t bad = 0;
            if (!NodeIndicesFit(bones, target->bones, bad)) {
                EchoDebugMessage("ERROR: CAnimationNode::LoadHKBFile refused %s: mesh binding %u maps bone %d of %d",
                                 m_ModelFileName.c_str(), i, int(bad), target->bones);
                return false;
            }
        }
    }
    return true;
}

// Adds one file to what the node holds. The skeleton arrays go first and are rebuilt at the end,
// because Append changes the skeleton and binding counts they are sized by; controllers made
// earlier are therefore dropped. After a failed read or a refused file the arrays are rebuilt from
// the old data.
HRESULT CAnimationNode::LoadHKBFile(const char* fileName, int32_t type, int32_t typeIndex, uint32_t cropFrames,
                                    uint32_t likelihood, CAnimationMotionData* motion, int32_t keepKitData)
{
    // The render must never see half-built skeleton state.
    CRecursiveLockGuard hold(m_NodeLock);
    ReleaseSkeletonArrays();
    SmartPtr<IAnimationCore> core;
    if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    if (!core) {
        EchoDebugMessage("ERROR: CAnimationNode::Initialize FAILED because animation core is NULL");
        return E_FAIL;
    }
    // Type 3 with index 1 gives the suffix _3_1. The longest possible, with two ten-digit numbers,
    // takes 22 characters and a closing zero, which fits the 32.
    char suffix[32] = "";
    if (type != -1) {
        std::snprintf(suffix, sizeof(suffix), "_%u_%u", uint32_t(type), uint32_t(typeIndex));
    }
    SmartPtr<CAnimationHKBFileData> loaded;
    CAnimationHKBFileData* raw = nullptr;
    const HRESULT result = core->LoadHKB(fileName, &raw, suffix, keepKitData != 0, nullptr, true, true);
    // raw is attached before the result is looked at, so a record that comes with a failure code
    // is released too.
    loaded.Attach(raw);
    if (FAILED(result) || !loaded) {
        EchoDebugMessage("ERROR: CAnimationNode::Initialize FAILED to load HKB File: %s",
                         fileName != nullptr ? fileName : "");
        // What the node held before stays usable.
        InitializeSkeletons(core.Get());
        // A success code without a record is turned into E_FAIL, so a caller can go by the result
        // alone.
        return FAILED(result) ? result : E_FAIL;
    }
    if (!ValidateFileData(loaded.Get())) {
        InitializeSkeletons(core.Get());
        return E_FAIL;
    }
    // Append comes before the rebuild, which reads its counts from m_FileData and must see the new
    // elements. The type, crop frames, likelihood and motion go to the animations of this file,
    // not to those already held.
    m_FileData->Append(loaded.Get(), type, typeIndex, cropFrames, likelihood, motion);
    InitializeTechniques();
    InitializeSkeletons(core.Get());
    return result;
}

// Takes the same path as LoadHKBFile for a record that is already read, with type -1 and no
// motion, so its animations are not found by type afterwards. A null record returns before
// anything is released.
HRESULT CAnimationNode::LoadFileData(CAnimationHKBFileData* data)
{
    if (data == nullptr) {
        return E_INVALIDARG;
    }
    CRecursiveLockGuard hold(m_NodeLock);
    ReleaseSkeletonArrays();
    SmartPtr<IAnimationCore> core;
    if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    if (!core) {
        EchoDebugMessage("ERROR: CAnimationNode::Initialize FAILED because animation core is NULL");
        return E_FAIL;
    }
    if (!ValidateFileData(data)) {
        InitializeSkeletons(core.Get());
        return E_FAIL;
    }
    m_FileData->Append(data, -1, -1, 0, 0, nullptr);
    InitializeTechniques();
    InitializeSkeletons(core.Get());
    return S_OK;
}

void CAnimationNode::ReleaseResources()
{
    DetachAllNodes(0, 0);
    SetPoseSourceNode(nullptr);
    Uninitialize();
    CSceneNode::ReleaseResources();
}

// The arrays are released before the records they were built from, under one hold of the lock, so
// a render sees either the whole model or none of it. m_FileData is emptied, not deleted, so the
// node can load again.
void CAnimationNode::Uninitialize()
{
    CRecursiveLockGuard hold(m_NodeLock);
    ReleaseSkeletonArrays();
    m_FileData->Clear();
}

// Turns the pairs noted by AddSkeletonAnimationBinding and RemoveSkeletonAnimationBinding into map
// entries; until this or a load runs, a changed pair has no effect. The existing controllers are
// dropped on the way, so one fetched earlier no longer drives the node.
HRESULT CAnimationNode::UpdateSkeletonAnimationBindings()
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    CRecursiveLockGuard hold(m_NodeLock);
    ReleaseSkeletonArrays();
    SmartPtr<IAnimationCore> core;
    if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
        core.Attach(drawManager->GetAnimationCore());
    }
    if (!core) {
        EchoDebugMessage("ERROR: CAnimationNodE::UpdateSkeletonAnimationBindings FAILED to get animation core");
        return E_FAIL;
    }
    return InitializeSkeletons(core.Get());
}

// Pairs each skeleton with each binding: 2 skeletons and 3 bindings give 6 pairs, less those
// already listed. The search keeps the list free of duplicates, as AddSkeletonAnimationBinding
// does.
HRESULT CAnimationNode::BindAllAnimations()
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    for (uint32_t skeleton = 0; skeleton < GetSkeletonCount(); ++skeleton) {
        for (uint32_t binding = 0; binding < m_FileData->GetAnimationBindingCount(); ++binding) {
            const std::pair<int32_t, int32_t> pair{int32_t(skeleton), int32_t(binding)};
            if (std::find(m_SkeletonBindingPairs.begin(), m_SkeletonBindingPairs.end(), pair) ==
                m_SkeletonBindingPairs.end()) {
                m_SkeletonBindingPairs.push_back(pair);
            }
        }
    }
    return UpdateSkeletonAnimationBindings();
}

// The order matters: the map must have its used flags before CreateAnimatedSkeleton fills the
// marked entries, and SetAnimatedSkeleton must size the transform arrays before InitializePose
// writes into them. The bounding box needs the meshes alone, so it is computed for a model without
// skeletons too.
HRESULT CAnimationNode::InitializeSkeletons(IAnimationCore* core)
{
    if (m_FileData->GetAnimationCount() != 0) {
        InitializeSkeletonToBindingMap();
    }
    if (m_FileData->GetSkeletonCount() != 0) {
        SetAnimatedSkeleton(core);
        InitializePose(core);
        InitializeLocalFrameToBoneIndexMap();
    }
    ComputeLocalBoundingBox();
    return S_OK;
}

// Builds one row a skeleton and one column a binding, then marks the columns the pairs name. With
// 1 skeleton, 4 animations and the pair (0, 2), only entry [0][2] is used. The column count comes
// from the animations, which works because each has one binding at the same index.
HRESULT CAnimationNode::InitializeSkeletonToBindingMap()
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    const uint32_t skeletons = m_FileData->GetSkeletonCount();
    const uint32_t bindings = m_FileData->GetAnimationCount();
    m_SkeletonBindingMap.clear();
    if (skeletons == 0 || bindings == 0) {
        EchoDebugMessage("InitializeSkeletonToBindinMap: No skeletons, aborting");
        return E_FAIL;
    }
    m_SkeletonBindingMap.resize(skeletons);
    for (std::vector<SSkeletonBindingEntry>& row : m_SkeletonBindingMap) {
        row = std::vector<SSkeletonBindingEntry>(bindings);
    }
    for (const std::pair<int32_t, int32_t>& pair : m_SkeletonBindingPairs) {
        // Pairs naming a skeleton or binding outside the map are ignored.
        if (pair.first >= 0 && uint32_t(pair.first) < skeletons && pair.second >= 0 &&
            uint32_t(pair.second) < bindings) {
            m_SkeletonBindingMap[size_t(pair.first)][size_t(pair.second)].used = 1;
        }
    }
    return S_OK;
}

// Sizes both buffers alike, since Update swaps them and a bone index must be valid in either.
// Palettes and transforms get one element a bone; a null skeleton gets none.
HRESULT CAnimationNode::SetAnimatedSkeleton(IAnimationCore* core)
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    const uint32_t skeletons = m_FileData->GetSkeletonCount();
    for (int buffer = 0; buffer < 2; ++buffer) {
        m_MatrixPalettes[buffer].assign(skeletons, {});
        m_ModelTransforms[buffer].assign(skeletons, {});
    }
    m_AnimatedSkeletons.assign(skeletons, nullptr);
    for (uint32_t i = 0; i < skeletons; ++i) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(m_FileData->GetSkeleton(i));
        const uint32_t bones = skeleton ? skeleton->GetBoneCount() : 0;
        for (int buffer = 0; buffer < 2; ++buffer) {
            m_MatrixPalettes[buffer][i].assign(bones, GFXMatrix{});
        }
        CreateAnimatedSkeleton(i, core);
        InitializeModelTransforms(i);
    }
    return S_OK;
}

// Makes the object that combines the controllers of one skeleton and ties the used map entries to
// it. When the core makes none, the result is still S_OK and the slot stays null, which Update
// tests for.
HRESULT CAnimationNode::CreateAnimatedSkeleton(uint32_t skeletonIndex, IAnimationCore* core)
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    if (core == nullptr) {
        return E_INVALIDARG;
    }
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(m_FileData->GetSkeleton(skeletonIndex));
    IAnimatedSkeleton* made = nullptr;
    if (!skeleton || FAILED(core->CreateAnimatedSkeleton(&made, skeleton.Get())) || made == nullptr) {
        return S_OK;
    }
    m_AnimatedSkeletons[skeletonIndex].Attach(made);
    made->SetReferencePoseWeightThreshold(REFERENCE_POSE_WEIGHT_THRESHOLD);
    if (skeletonIndex < m_SkeletonBindingMap.size()) {
        std::vector<SSkeletonBindingEntry>& row = m_SkeletonBindingMap[skeletonIndex];
        for (uint32_t b = 0; b < row.size(); ++b) {
            if (row[b].used != 0) {
                // The entry takes its own reference on the animated skeleton, because Reset needs
                // it to remove the controller. The binding is what GetAnimationController later
                // makes the controller from; an unused entry holds none and so gets no controller.
                row[b].animatedSkeleton.Reset(made);
                row[b].binding.Attach(m_FileData->GetAnimationBinding(b));
            }
        }
    }
    return S_OK;
}

HRESULT CAnimationNode::InitializeModelTransforms(uint32_t skeletonIndex)
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(m_FileData->GetSkeleton(skeletonIndex));
    if (!skeleton) {
        EchoDebugMessage("ERROR: CAnimationNode::InitializeModelTransforms FAILED because skeleton was NULL");
        return E_FAIL;
    }
    if (skeletonIndex >= m_ModelTransforms[0].size() || skeletonIndex >= m_ModelTransforms[1].size()) {
        EchoDebugMessage("ERROR: CAnimationNode::InitializeModelTransforms FAILED because model transforms array "
                         "was NULL");
        return E_FAIL;
    }
    for (int buffer = 0; buffer < 2; ++buffer) {
        m_ModelTransforms[buffer][skeletonIndex].assign(skeleton->GetBoneCount(), platform::anim::IdentityTransform());
    }
    return S_OK;
}

// Makes one pose a skeleton and copies its first state into both buffers, so either can be read
// before the first Update. A failure ends the loop, and the skeletons after it are left with null
// poses, which Update does not sample.
HRESULT CAnimationNode::InitializePose(IAnimationCore* core)
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    if (core == nullptr) {
        return E_INVALIDARG;
    }
    const uint32_t skeletons = m_FileData->GetSkeletonCount();
    m_Poses.assign(skeletons, nullptr);
    for (uint32_t i = 0; i < skeletons; ++i) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(m_FileData->GetSkeleton(i));
        IAnimationPose* pose = nullptr;
        if (!skeleton || FAILED(core->CreateAnimationPose(&pose, skeleton.Get())) || pose == nullptr) {
            EchoDebugMessage("ERROR: CAnimationNode::InitializePose FAILED to create animation pose");
            return E_FAIL;
        }
        m_Poses[i].Attach(pose);
        for (int buffer = 0; buffer < 2; ++buffer) {
            std::vector<SBoneTransform>& transforms = m_ModelTransforms[buffer][i];
            if (!transforms.empty()) {
                pose->GetPoseModelSpace(transforms.data());
            }
        }
    }
    return S_OK;
}

// Flattens the frame trees of a skeleton into m_Frames and m_LocalFrameToBone, which grow in step,
// so one index serves both. The count runs on from one entry to the next, so the order in which
// entries and children are visited fixes every frame index.
HRESULT CAnimationNode::InitializeLocalFrameToBoneIndexMap()
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    const uint32_t skeletons = m_FileData->GetSkeletonCount();
    m_LocalFrameToBone.assign(skeletons, {});
    m_Frames.assign(skeletons, {});
    for (uint32_t i = 0; i < skeletons; ++i) {
        SmartPtr<ISkeleton> skeleton;
        skeleton.Attach(m_FileData->GetSkeleton(i));
        if (!skeleton) {
            continue;
        }
        // Frame indices are depth-first positions over the frame trees of
        // the local frames on bones; every frame of a tree is on its bone.
        std::vector<SmartPtr<ISkeletonLocalFrame>>& frames = m_Frames[i];
        std::vector<int32_t>& bones = m_LocalFrameToBone[i];
        for (uint32_t entry = 0; entry < skeleton->GetLocalFrameOnBoneCount(); ++entry) {
            SmartPtr<ISkeletonLocalFrameOnBone> onBone;
            onBone.Attach(skeleton->GetLocalFrameOnBone(entry));
            if (!onBone) {
                continue;
            }
            SmartPtr<ISkeletonLocalFrame> root;
            root.Attach(onBone->GetLocalFrame());
            if (!root) {
                continue;
            }
            const int32_t bone = onBone->GetBoneIndex();
            // A stack takes the place of recursion. For a root hand with the children thumb and
            // palm, and nail under thumb, the frames come out as hand, thumb, nail, palm with
            // indices 0 to 3.
            std::vector<SmartPtr<ISkeletonLocalFrame>> stack{root};
            while (!stack.empty()) {
                SmartPtr<ISkeletonLocalFrame> frame = stack.back();
                stack.pop_back();
                frames.push_back(frame);
                bones.push_back(bone);
                // Pushed from last to first, because the stack gives back the last one pushed; the
                // first child is then visited next.
                for (uint32_t child = frame->GetChildCount(); child > 0; --child) {
                    SmartPtr<ISkeletonLocalFrame> next;
                    next.Attach(frame->GetChild(child - 1));
                    if (next) {
                        stack.push_back(next);
                    }
                }
            }
        }
    }
    return S_OK;
}

// Joins the boxes of the mesh sections axis by axis: the minima (-1, 0, -2) and (0, -3, -1) join
// to (-1, -3, -2). The boxes are the sections' own, so the sampled pose does not enter the result.
HRESULT CAnimationNode::ComputeLocalBoundingBox()
{
    // The minima start above the maxima, so the first section replaces both on each axis.
    float minimum[3] = {99999.0f, 99999.0f, 99999.0f};
    float maximum[3] = {-99999.0f, -99999.0f, -99999.0f};
    for (uint32_t m = 0; m < m_FileData->GetMeshCount(); ++m) {
        SmartPtr<IMesh> mesh;
        mesh.Attach(m_FileData->GetMesh(m));
        if (!mesh) {
            continue;
        }
        for (uint32_t s = 0; s < mesh->GetSectionCount(); ++s) {
            SmartPtr<IMeshSection> section;
            section.Attach(mesh->GetSection(s));
            if (!section) {
                continue;
            }
            float low[4];
            float high[4];
            section->GetBoundingBoxMin(low);
            section->GetBoundingBoxMax(high);
            for (int axis = 0; axis < 3; ++axis) {
                minimum[axis] = std::min(minimum[axis], low[axis]);
                maximum[axis] = std::max(maximum[axis], high[axis]);
            }
        }
    }
    CBoundingBox box;
    // No section widened it: an empty box, not the inverted sentinels.
    if (minimum[0] <= maximum[0]) {
        box.InitFromMinMax(GFXVector3{minimum[0], minimum[1], minimum[2]},
                           GFXVector3{maximum[0], maximum[1], maximum[2]});
    }
    m_MeshBox = box;
    SetBoundsDirty();
    RecalculateBoundingBox();
    return S_OK;
}

// Takes the lock itself and is also called with it held, which the recursive lock allows.
// m_SkeletonBindingPairs stays, so a rebuild marks the same map entries again, but without their
// controllers. On empty arrays it does nothing.
void CAnimationNode::ReleaseSkeletonArrays()
{
    CRecursiveLockGuard hold(m_NodeLock);
    // Entries first: each takes its controller out of its animated skeleton.
    for (std::vector<SSkeletonBindingEntry>& row : m_SkeletonBindingMap) {
        for (SSkeletonBindingEntry& entry : row) {
            entry.Reset();
        }
    }
    m_SkeletonBindingMap.clear();
    m_Poses.clear();
    m_AnimatedSkeletons.clear();
    for (int buffer = 0; buffer < 2; ++buffer) {
        m_ModelTransforms[buffer].clear();
        m_MatrixPalettes[buffer].clear();
    }
    m_LocalFrameToBone.clear();
    m_Frames.clear();
}

// The matrix changes under the lock Render holds, so a frame is not drawn with part of the old
// matrix and part of the new.
void CAnimationNode::SetLocalMatrix(const GFXMatrix* matrix)
{
    CRecursiveLockGuard hold(m_NodeLock);
    CSceneNode::SetLocalMatrix(matrix);
}

HRESULT CAnimationNode::PreRender(IRenderContext* context)
{
    CRecursiveLockGuard hold(m_NodeLock);
    return CSceneNode::PreRender(context);
}

// Advances the model by one step: queue, annotations, sampling, palettes, attached nodes, then the
// buffer swap. The results go to the write buffer without the lock, so a render can go on reading
// the other one; the swap alone takes it. With a pose source set, the queue and the sampling are
// skipped, and the getters for drawing ask that node.
HRESULT CAnimationNode::Update(float seconds)
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    if (m_PoseSource == nullptr && !m_SkeletonBindingMap.empty()) {
        // Timed only for a bench that asked: the clock costs a call a phase.
        SUpdatePhaseTicks* ticks = m_PhaseTicks;
        int64_t mark = ticks != nullptr ? platform::GetPerformanceCounter() : 0;
        const auto addTicks = [&mark, ticks](int64_t& phase) {
            const int64_t now = platform::GetPerformanceCounter();
            phase += now - mark;
            mark = now;
        };
        // The queue runs before the sampling, so a controller it starts or changes already counts
        // in this step.
        m_Queue->Update(seconds);
        if (ticks != nullptr) {
            addTicks(ticks->queue);
        }
        // Read once, so every skeleton of this step goes to the same buffer.
        const int32_t write = m_WriteBuffer.load();
        for (size_t i = 0; i < m_SkeletonBindingMap.size(); ++i) {
            // The map and the other arrays are built in separate steps that can end early, so
            // their lengths are compared before one index is used on all of them.
            if (i >= m_AnimatedSkeletons.size() || i >= m_Poses.size() || i >= m_ModelTransforms[write].size()) {
                break;
            }
            IAnimatedSkeleton* animated = m_AnimatedSkeletons[i].Get();
            IAnimationPose* pose = m_Poses[i].Get();
            if (animated != nullptr && pose != nullptr) {
                SAnimationAnnotation* annotations = nullptr;
                // Annotations are asked for before StepDeltaTime, while the controllers still
                // stand at the start of the interval; after it the same call would begin from the
                // new time.
                const uint32_t count = animated->GetAnnotations(seconds, &annotations, ANNOTATION_MINIMUM_SPEED);
                for (uint32_t a = 0; a < count && annotations != nullptr; ++a) {
                    OnAnnotation(annotations[a]);
                }
                // The array is owned here once returned; deleting null, when there was none, does
                // nothing.
                delete[] annotations;
                animated->StepDeltaTime(seconds);
                animated->SampleAndCombineAnimations(pose, nullptr);
            }
            std::vector<SBoneTransform>& transforms = m_ModelTransforms[write][i];
            // Stands outside the test above: without an animated skeleton the pose still supplies
            // its transforms.
            if (pose != nullptr && !transforms.empty()) {
                pose->GetPoseModelSpace(transforms.data());
            }
            if (ticks != nullptr) {
                addTicks(ticks->sampling);
            }
            UpdatePalette(uint32_t(i), write);
            if (ticks != nullptr) {
                addTicks(ticks->palettes);
            }
        }
    }
    UpdateAttachedNodes(seconds);
    // Under the lock Render holds throughout: a render in progress finishes
    // on the buffer it began with, and the next one reads what was written.
    CRecursiveLockGuard hold(m_NodeLock);
    // With read at 0 and write at 1, this step filled 1; after the swap readers use 1 and the next
    // step writes to 0.
    const int32_t read = m_ReadBuffer.load();
    m_ReadBuffer.store(m_WriteBuffer.load());
    m_WriteBuffer.store(read);
    return S_OK;
}

// Element k is the model transform of bone k composed with skin transform k, so the skin transform
// applies first and the bone's second. The transforms must already be in the same buffer. Elements
// past the last skin transform keep the value they had.
void CAnimationNode::UpdatePalette(uint32_t skeletonIndex, int32_t buffer)
{
    std::vector<GFXMatrix>& palette = m_MatrixPalettes[buffer][skeletonIndex];
    const std::vector<SBoneTransform>& transforms = m_ModelTransforms[buffer][skeletonIndex];
    SmartPtr<ISkeleton> skeleton;
    skeleton.Attach(m_FileData->GetSkeleton(skeletonIndex));
    // Every skin of this skeleton: its skin transforms take a vertex from
    // the mesh's bind space into its bone's space.
    for (uint32_t m = 0; m < m_FileData->GetMeshBindingCount(); ++m) {
        SmartPtr<IMeshBinding> binding;
        binding.Attach(m_FileData->GetMeshBinding(m));
        if (!binding) {
            continue;
        }
        SmartPtr<ISkeleton> bound;
        bound.Attach(binding->GetSkeleton());
        // Bindings are matched by the skeleton object, not by its name. One without a skeleton
        // counts as belonging to skeleton 0.
        if (bound.Get() != skeleton.Get() && !(bound == nullptr && skeletonIndex == 0)) {
            continue;
        }
        // The smallest of the three lengths bounds the loop: 48 skin transforms on 50 bones set 48
        // matrices.
        const uint32_t count = std::min<uint32_t>(binding->GetBoneFromSkinMeshTransformCount(),
                                                  uint32_t(std::min(palette.size(), transforms.size())));
        for (uint32_t k = 0; k < count; ++k) {
            SBoneTransform fromSkin = platform::anim::IdentityTransform();
            binding->GetBoneFromSkinMeshTransformByIndex(k, &fromSkin);
            const SBoneTransform product = platform::anim::ComposeTransforms(transforms[k], fromSkin);
            BoneTransformToMatrix(product, false, palette[k]);
        }
    }
}

void CAnimationNode::SetSkeletonColor(const float* rgba)
{
    CopyNodeFloats(m_SkeletonColor, rgba, 4);
}

void CAnimationNode::GetSkeletonColor(float* rgba) const
{
    CopyNodeFloats(rgba, m_SkeletonColor, 4);
}

uint32_t CAnimationNode::GetSkeletonCount() const
{
    return m_FileData->GetSkeletonCount();
}

uint32_t CAnimationNode::GetAnimationCount() const
{
    return m_FileData->GetAnimationCount();
}

const char* CAnimationNode::GetSkeletonName(int32_t skeleton) const
{
    if (skeleton < 0) {
        return nullptr;
    }
    SmartPtr<ISkeleton> held;
    held.Attach(m_FileData->GetSkeleton(uint32_t(skeleton)));
    // The file data keeps the skeleton, so the text outlives the holder.
    return held ? held->GetName() : nullptr;
}

// The sign is tested before the cast, since -1 as uint32_t would be 4294967295; an index too large
// gives null from the file data. The caller gets a reference to release.
ISkeleton* CAnimationNode::GetSkeleton(int32_t skeleton)
{
    return skeleton < 0 ? nullptr : m_FileData->GetSkeleton(uint32_t(skeleton));
}

// Only notes the pair; UpdateSkeletonAnimationBindings puts it into effect. The indices are not
// checked here, so a pair can be noted before its file is loaded, and the map ignores those out of
// range. A pair already noted gives E_FAIL and is not added again.
HRESULT CAnimationNode::AddSkeletonAnimationBinding(int32_t skeleton, int32_t binding)
{
    if (m_NoAnimation != 0) {
        return S_OK;
    }
    const std::pair<int32_t, int32_t> pair(skeleton, binding);
    if (std::find(m_SkeletonBindingPairs.begin(), m_SkeletonBindingPairs.end(), pair) !=
        m_SkeletonBindingPairs.end()) {
        return E_FAIL;
    }
    m_SkeletonBindingPairs.push_back(pair);
    return S_OK;
}

// Succeeds whether or not the pair was there. The map entry and its controller stay until the next
// rebuild.
HRESULT CAnimationNode::RemoveSkeletonAnimationBinding(int32_t skeleton, int32_t binding)
{
    const std::pair<int32_t, int32_t> pair(skeleton, binding);
    m_SkeletonBindingPairs.erase(std::remove(m_SkeletonBindingPairs.begin(), m_SkeletonBindingPairs.end(), pair),
                                 m_SkeletonBindingPairs.end());
    return S_OK;
}

// Lets the pose of another node draw this one. The node's own arrays are released, so after a
// source is taken away with null they must be rebuilt, by UpdateSkeletonAnimationBindings or a
// load, before this node can play again.
void CAnimationNode::SetPoseSourceNode(IAnimationNode* source)
{
    CRecursiveLockGuard hold(m_NodeLock);
    ReleaseSkeletonArrays();
    // The new source is counted before the old one is released, so setting the same node again
    // cannot destroy it in between.
    if (source != nullptr) {
        source->AddRef();
    }
    if (m_PoseSource != nullptr) {
        m_PoseSource->Release();
    }
    m_PoseSource = source;
}

IAnimationNode* CAnimationNode::GetPoseSourceNode()
{
    if (m_PoseSource != nullptr) {
        m_PoseSource->AddRef();
    }
    return m_PoseSource;
}

// Returns the first match in load order. -1 finds nothing, although animations loaded without a
// type carry it. The result indexes the animation list and, since bindings stand in the same
// order, also the columns of the map.
int32_t CAnimationNode::FindAnimationIndexByAnimationTypeAndTypeIndex(int32_t type, int32_t typeIndex)
{
    if (type == -1) {
        return -1;
    }
    const uint32_t count = m_FileData->GetAnimationCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(m_FileData->GetAnimation(i));
        if (animation && animation->GetAnimationType() == type && animation->GetTypeIndex() == typeIndex) {
            return int32_t(i);
        }
    }
    EchoDebugMessage("WARNING: FindAnimationIndexByAnimationTypeAndTypeIndex FAILED to find animation of type %d "
                     "with type index %d in list of %u animations. HKB file: %s.  Check file name spelling in "
                     "animation XML data",
                     type, typeIndex, count, m_ModelFileName.c_str());
    return -1;
}

// -1 counts every animation here, unlike in the searches by type, where it finds none.
int32_t CAnimationNode::GetAnimationCountOfType(int32_t type)
{
    const uint32_t count = m_FileData->GetAnimationCount();
    if (type == -1) {
        return int32_t(count);
    }
    int32_t matching = 0;
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(m_FileData->GetAnimation(i));
        if (animation && animation->GetAnimationType() == type) {
            ++matching;
        }
    }
    return matching;
}

// 0 means either not found or a stored likelihood of 0. No warning is logged, so a caller can use
// this to probe for an animation.
uint32_t CAnimationNode::GetAnimationLikelihood(int32_t type, int32_t typeIndex)
{
    if (type == -1) {
        return 0;
    }
    for (uint32_t i = 0; i < m_FileData->GetAnimationCount(); ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(m_FileData->GetAnimation(i));
        if (animation && animation->GetAnimationType() == type && animation->GetTypeIndex() == typeIndex) {
            return animation->GetLikelihood();
        }
    }
    return 0;
}

// A controller is made at the first request and kept in the map entry; later calls return the same
// one with another reference for the caller. An entry that no pair names has no binding and gives
// null. HasAnimationController tells whether one exists without making it.
IAnimationController* CAnimationNode::GetAnimationController(int32_t skeleton, int32_t animation)
{
    if (m_NoAnimation != 0 || skeleton < 0 || size_t(skeleton) >= m_SkeletonBindingMap.size() || animation < 0 ||
        size_t(animation) >= m_SkeletonBindingMap[size_t(skeleton)].size()) {
        return nullptr;
    }
    SSkeletonBindingEntry& entry = m_SkeletonBindingMap[size_t(skeleton)][size_t(animation)];
    if (!entry.controller) {
        SmartPtr<IAnimationCore> core;
        if (CDrawManager* drawManager = GetDrawManager(); drawManager != nullptr) {
            core.Attach(drawManager->GetAnimationCore());
        }
        if (!core) {
            EchoDebugMessage("ERROR: AnimationNode FAILED to get animation core when creating an animation controller");
            return nullptr;
        }
        if (!entry.binding) {
            EchoDebugMessage("ERROR: AnimationNode FAILED to create an animation controller because the binding was "
                             "NULL");
            return nullptr;
        }
        IAnimationController* made = nullptr;
        if (FAILED(core->CreateAnimationController(&made, entry.binding.Get())) || made == nullptr) {
            EchoDebugMessage("ERROR: AnimationNode FAILED to create an animation controller");
            return nullptr;
        }
        // The entry keeps the reference from the core; the caller's own is added at the end.
        entry.controller.Attach(made);
        SmartPtr<ISkeletalAnimation> skeletal;
        skeletal.Attach(entry.binding->GetSkeletalAnimation());
        if (skeletal) {
            // Crop frames become seconds: an animation of 2 seconds and 60 frames with 15 cropped
            // starts at 2 / 60 × 15 = 0.5. A frame count of 0 gives 0 in place of a division by
            // zero.
            const uint32_t frames = skeletal->GetNumOriginalFrames();
            const float cropStart =
                frames != 0 ? skeletal->GetDuration() / float(frames) * float(skeletal->GetCropFrames()) : 0.0f;
            made->SetCropStart(cropStart);
            // Still until a queue entry starts it.
            made->SetPlaybackSpeed(0.0f);
        } else {
            EchoDebugMessage("WARNING: AnimationNode FAILED to set crop time and playback speed because animation "
                             "was NULL");
        }
        if (entry.animatedSkeleton) {
            entry.animatedSkeleton->AddAnimationControl(made);
        } else {
            EchoDebugMessage("WARNING: AnimationNode FAILED to set animation control in skeleton because skeleton "
                             "was NULL");
        }
    }
    entry.controller->AddRef();
    return entry.controller.Get();
}

// Null for an entry that no pair names, since CreateAnimatedSkeleton gives a binding to used
// entries alone. Otherwise the caller gets a reference to release.
IAnimationBinding* CAnimationNode::GetAnimationBinding(int32_t skeleton, int32_t animation)
{
    if (skeleton < 0 || size_t(skeleton) >= m_SkeletonBindingMap.size() || animation < 0 ||
        size_t(animation) >= m_SkeletonBindingMap[size_t(skeleton)].size()) {
        return nullptr;
    }
    IAnimationBinding* binding = m_SkeletonBindingMap[size_t(skeleton)][size_t(animation)].binding.Get();
    if (binding != nullptr) {
        binding->AddRef();
    }
    return binding;
}

int32_t CAnimationNode::HasAnimationController(int32_t skeleton, int32_t animation)
{
    if (skeleton < 0 || size_t(skeleton) >= m_SkeletonBindingMap.size() || animation < 0 ||
        size_t(animation) >= m_SkeletonBindingMap[size_t(skeleton)].size()) {
        return 0;
    }
    return m_SkeletonBindingMap[size_t(skeleton)][size_t(animation)].controller ? 1 : 0;
}

// Counts the controllers made so far, playing or not: one that has come to rest still counts while
// its entry holds it.
int32_t CAnimationNode::GetActiveControllerCount(int32_t skeleton)
{
    if (skeleton < 0 || size_t(skeleton) >= m_SkeletonBindingMap.size()) {
        return 0;
    }
    int32_t count = 0;
    for (const SSkeletonBindingEntry& entry : m_SkeletonBindingMap[size_t(skeleton)]) {
        count += entry.controller ? 1 : 0;
    }
    return count;
}

// out is a default matrix unless both indices are valid. This reads the node's own transforms even
// when a pose source is set, where GetBoneMatrix follows the source.
void CAnimationNode::GetBoneTransformMatrix(int32_t skeleton, int32_t bone, GFXMatrix* out)
{
    if (out == nullptr) {
        return;
    }
    *out = GFXMatrix{};
    const std::vector<std::vector<SBoneTransform>>& transforms = m_ModelTransforms[m_ReadBuffer.load()];
    if (m_NoAnimation != 0 || skeleton < 0 || size_t(skeleton) >= transforms.size() || bone < 0 ||
        size_t(bone) >= transforms[size_t(skeleton)].size()) {
        return;
    }
    BoneTransformToMatrix(transforms[size_t(skeleton)][size_t(bone)], true, *out);
}

// Works out the motion per second from the stored totals: a total of 3 over 1.5 seconds gives a
// rate of 2. The stored rates are not used. An animation without motion data sets all seven values
// to 0; one not found, or a node without animation, leaves out as it was.
void CAnimationNode::CalcAnimationMotionData(int32_t type, int32_t typeIndex, CAnimationMotionData* out)
{
    if (out == nullptr || m_NoAnimation != 0) {
        return;
    }
    SmartPtr<ISkeletalAnimation> animation;
    for (uint32_t i = 0; i < m_FileData->GetAnimationCount() && !animation; ++i) {
        SmartPtr<ISkeletalAnimation> candidate;
        candidate.Attach(m_FileData->GetAnimation(i));
        if (candidate && candidate->GetAnimationType() == type && candidate->GetTypeIndex() == typeIndex) {
            animation = candidate;
        }
    }
    if (!animation) {
        EchoDebugMessage("CAnimationNode::CalcAnimationMotionData could not find animation with type %d and index %d",
                         type, typeIndex);
        return;
    }
    SmartPtr<CAnimationMotionData> motion;
    motion.Attach(animation->GetMotionData());
    const float duration = animation->GetDuration();
    for (int axis = 0; axis < 3; ++axis) {
        out->m_Totals[axis] = motion ? motion->m_Totals[axis] : 0.0f;
        // A zero-length animation has no rate rather than an infinite one.
        out->m_Rates[axis] = motion && duration > 0.0f ? motion->m_Totals[axis] / duration : 0.0f;
    }
    out->m_Factor = motion ? motion->m_Factor : 0.0f;
}

// Collects the animations whose controllers are not in ease status 2 or 3, over every skeleton, so
// one animation playing on two skeletons can appear twice. out is added to, not cleared, and the
// count returned includes what it already held. The caller must release the pointers added here.
int32_t CAnimationNode::GetActiveAnimations(std::vector<ISkeletalAnimation*>& out)
{
    for (const std::vector<SSkeletonBindingEntry>& row : m_SkeletonBindingMap) {
        for (const SSkeletonBindingEntry& entry : row) {
            if (!entry.controller) {
                continue;
            }
            const int32_t status = entry.controller->GetEaseStatus();
            if (status == 2 || status == 3) {
                continue;
            }
            SmartPtr<IAnimationBinding> binding;
            binding.Attach(entry.controller->GetAnimationBinding());
            ISkeletalAnimation* animation = binding ? binding->GetSkeletalAnimation() : nullptr;
            if (animation != nullptr) {
                out.push_back(animation);   // the reference GetSkeletalAnimation gave
            }
        }
    }
    return int32_t(out.size());
}

// Update calls this before it steps the time, and has not taken the node lock at that point.
void CAnimationNode::OnAnnotation(const SAnimationAnnotation& annotation)
{
    if (m_AnnotationObserver != nullptr) {
        m_AnnotationObserver(m_AnnotationContext, *this, annotation);
    }
}

void CAnimationNode::SetAnnotationObserver(TAnnotationObserver observer, void* context)
{
    m_AnnotationObserver = observer;
    m_AnnotationContext = observer != nullptr ? context : nullptr;
}

// Counts the local frames on bones and not the frames of their trees, which GetFrameCount counts:
// one entry with three frames in its tree gives 1 here and 3 there.
uint32_t CAnimationNode::GetLocalFrameCount(int32_t skeleton)
{
    SmartPtr<ISkeleton> held;
    held.Attach(GetSkeleton(skeleton));
    return held ? held->GetLocalFrameOnBoneCount() : 0;
}

ISkeletonLocalFrameOnBone* CAnimationNode::GetLocalFrame(int32_t skeleton, int32_t index)
{
    SmartPtr<ISkeleton> held;
    held.Attach(GetSkeleton(skeleton));
    return held && index >= 0 ? held->GetLocalFrameOnBone(uint32_t(index)) : nullptr;
}

ISkeletonLocalFrameOnBone* CAnimationNode::GetLocalFrameOnBone(int32_t skeleton, int32_t bone)
{
    SmartPtr<ISkeleton> held;
    held.Attach(GetSkeleton(skeleton));
    return held ? held->FindLocalFrameOnBone(bone) : nullptr;
}

uint32_t CAnimationNode::GetFrameCount(int32_t skeleton)
{
    return skeleton >= 0 && size_t(skeleton) < m_Frames.size() ? uint32_t(m_Frames[size_t(skeleton)].size()) : 0;
}

// The index is the depth-first one of m_Frames, the same that FindFrameIndexByName returns. Null
// frames are not put into that list, so AddRef needs no test.
ISkeletonLocalFrame* CAnimationNode::GetFrame(int32_t skeleton, int32_t frame)
{
    if (skeleton < 0 || size_t(skeleton) >= m_Frames.size() || frame < 0 ||
        size_t(frame) >= m_Frames[size_t(skeleton)].size()) {
        return nullptr;
    }
    ISkeletonLocalFrame* found = m_Frames[size_t(skeleton)][size_t(frame)].Get();
    found->AddRef();
    return found;
}

// Follows the pose source when one is set, so the result matches what is drawn. out is set first,
// so an early return leaves a default matrix and not old contents.
void CAnimationNode::GetBoneMatrix(GFXMatrix* out, int32_t skeleton, int32_t bone)
{
    if (out == nullptr) {
        return;
    }
    *out = GFXMatrix{};
    const std::vector<std::vector<SBoneTransform>>* transforms = GetTransformsToDraw();
    if (m_NoAnimation != 0 || transforms == nullptr || skeleton < 0 || size_t(skeleton) >= transforms->size() ||
        bone < 0 || size_t(bone) >= (*transforms)[size_t(skeleton)].size()) {
        return;
    }
    BoneTransformToMatrix((*transforms)[size_t(skeleton)][size_t(bone)], false, *out);
}

void CAnimationNode::GetFrameModelPosition(int32_t skeleton, const char* frameName, float* out3)
{
    if (out3 == nullptr) {
        return;
    }
    out3[0] = out3[1] = out3[2] = 0.0f;
    const int32_t frame = FindFrameIndexByName(skeleton, frameName);
    if (frame < 0) {
        return;
    }
    // A frame that was found proves the skeleton index is in range and the bone list has this
    // element, since both lists grow together.
    const int32_t bone = m_LocalFrameToBone[size_t(skeleton)][size_t(frame)];
    const std::vector<std::vector<SBoneTransform>>* transforms = GetTransformsToDraw();
    // The transforms may come from the pose source, which can have fewer skeletons or bones than
    // this node, so they are checked separately.
    if (bone < 0 || transforms == nullptr || size_t(skeleton) >= transforms->size() ||
        size_t(bone) >= (*transforms)[size_t(skeleton)].size()) {
        return;
    }
    const SBoneTransform& boneTransform = (*transforms)[size_t(skeleton)][size_t(bone)];
    SBoneTransform frameTransform = platform::anim::IdentityTransform();
    m_Frames[size_t(skeleton)][size_t(frame)]->GetTransformToRoot(frameTransform);
    out3[0] = boneTransform.translation.x + frameTransform.translation.x;
    out3[1] = boneTransform.translation.y + frameTransform.translation.y;
    out3[2] = boneTransform.translation.z + frameTransform.translation.z;
}

uint32_t CAnimationNode::GetLocatorCount() const
{
    return m_FileData->GetLocatorCount();
}

CAnimationLocator* CAnimationNode::GetLocator(int32_t index)
{
    return index < 0 ? nullptr : m_FileData->GetLocator(uint32_t(index));
}

// Letter case is ignored and the first match in depth-first order wins. -1 stands for a null name,
// an unknown one or a skeleton out of range, which includes every skeleton while the arrays are
// released.
int32_t CAnimationNode::FindFrameIndexByName(int32_t skeleton, const char* frameName)
{
    if (frameName == nullptr || skeleton < 0 || size_t(skeleton) >= m_Frames.size()) {
        return -1;
    }
    const std::vector<SmartPtr<ISkeletonLocalFrame>>& frames = m_Frames[size_t(skeleton)];
    for (size_t f = 0; f < frames.size(); ++f) {
        const char* name = frames[f]->GetName();
        if (name != nullptr && strcasecmp(name, frameName) == 0) {
            return int32_t(f);
        }
    }
    return -1;
}

// Goes from the bone to its local frame and from there by name to the flattened index. Frame names
// must therefore be unique within a skeleton, letter case aside, for the index to be that of the
// bone's own frame.
int32_t CAnimationNode::FindFrameIndexByBoneIndex(int32_t skeleton, int32_t bone)
{
    SmartPtr<ISkeleton> held;
    held.Attach(GetSkeleton(skeleton));
    if (!held || bone < 0 || uint32_t(bone) >= held->GetBoneCount()) {
        return -1;
    }
    SmartPtr<ISkeletonLocalFrameOnBone> onBone;
    onBone.Attach(held->FindLocalFrameOnBone(bone));
    if (!onBone) {
        return -1;
    }
    SmartPtr<ISkeletonLocalFrame> frame;
    frame.Attach(onBone->GetLocalFrame());
    return frame ? FindFrameIndexByName(skeleton, frame->GetName()) : -1;
}

// Ignores letter case, unlike FindLocatorByName of the file data. The result can be passed to
// GetLocator.
int32_t CAnimationNode::FindLocatorIndexByName(const char* locatorName)
{
    if (locatorName == nullptr) {
        return -1;
    }
    for (uint32_t i = 0; i < m_FileData->GetLocatorCount(); ++i) {
        SmartPtr<CAnimationLocator> locator;
        locator.Attach(m_FileData->GetLocator(i));
        if (locator && strcasecmp(locator->GetName().c_str(), locatorName) == 0) {
            return int32_t(i);
        }
    }
    return -1;
}

int32_t CAnimationNode::GetBoneIndexOfFrame(int32_t skeleton, const char* frameName)
{
    const int32_t frame = FindFrameIndexByName(skeleton, frameName);
    return frame < 0 ? -1 : m_LocalFrameToBone[size_t(skeleton)][size_t(frame)];
}

// Gives the palettes Update last completed, or null while none are built. The pointer leads into
// the read buffer: a rebuild empties it, and after the next swap the step that follows writes to
// it, so it is not to be kept across updates.
const std::vector<std::vector<GFXMatrix>>* CAnimationNode::GetMatrixPalettes()
{
    const std::vector<std::vector<GFXMatrix>>& palettes = m_MatrixPalettes[m_ReadBuffer.load()];
    return palettes.empty() ? nullptr : &palettes;
}

const std::vector<std::vector<SBoneTransform>>* CAnimationNode::GetModelTransforms()
{
    const std::vector<std::vector<SBoneTransform>>& transforms = m_ModelTransforms[m_ReadBuffer.load()];
    return transforms.empty() ? nullptr : &transforms;
}

// The choice is made at each call, so a source set or cleared takes effect at the next draw. The
// source is asked for its own palettes, not for those it would draw with.
const std::vector<std::vector<GFXMatrix>>* CAnimationNode::GetPalettesToDraw()
{
    return m_PoseSource != nullptr ? m_PoseSource->GetMatrixPalettes() : GetMatrixPalettes();
}

const std::vector<std::vector<SBoneTransform>>* CAnimationNode::GetTransformsToDraw()
{
    return m_PoseSource != nullptr ? m_PoseSource->GetModelTransforms() : GetModelTransforms();
}

void CAnimationNode::ClearAnimationQueue()
{
    m_Queue->Clear();
}

void CAnimationNode::QueueAnimation(CAnimationQueueEntry* entry)
{
    // Update of such a node returns before it runs the queue, so an entry added here would wait in
    // it for good.
    if (m_NoAnimation != 0) {
        return;
    }
    m_Queue->Add(entry);
}

int32_t CAnimationNode::IsAnimationQueueIdle()
{
    // Compared with a small limit and not with 0, so a remainder from float rounding does not keep
    // the queue busy.
    return m_Queue->GetLongestDuration() < 0.0001f ? 1 : 0;
}

// Lists the annotations of all loaded animations, playing or not, each over its whole length from
// 0 to its duration.
void CAnimationNode::ReportAnnotations()
{
    EchoDebugMessage("=== BEGIN REPORT ANNOTATIONS IN ACTIVE ANIMATIONS FOR NODE: %s ===", GetName());
    for (uint32_t i = 0; i < m_FileData->GetAnimationCount(); ++i) {
        SmartPtr<ISkeletalAnimation> animation;
        animation.Attach(m_FileData->GetAnimation(i));
        if (!animation) {
            continue;
        }
        std::vector<SAnimationAnnotation> annotations;
        animation->GetAnnotations(0.0f, animation->GetDuration(), annotations, true, nullptr);
        const char* file = animation->GetName();
        EchoDebugMessage("Animation Type: %d  Index: %d   Frames: %u (%u annnotations)  File: %s",
                         animation->GetAnimationType(), animation->GetTypeIndex(), animation->GetNumOriginalFrames(),
                         uint32_t(annotations.size()), file != nullptr ? file : "");
        for (const SAnimationAnnotation& annotation : annotations) {
            EchoDebugMessage("  Annotation: %s   Time: %f", annotation.text.c_str(), double(annotation.time));
        }
    }
}

// Lights: every setter hands its values on to the attached animation nodes.
void CAnimationNode::SetLightAmbient(const float* rgba)
{
    if (rgba == nullptr) {
        return;
    }
    CopyNodeFloats(m_LightAmbient, rgba, 4);
    // Goes through the interface, so an attached node of this class stores the values and hands
    // them on to its own attached nodes in turn.
    ForEachAttachedAnimationNode([rgba](IAnimationNode& node) { node.SetLightAmbient(rgba); });
}

// Unpacks and goes through the float version, so the attached nodes are told here too.
void CAnimationNode::SetLightAmbient(uint32_t argb)
{
    float rgba[4];
    UnpackNodeArgb(argb, rgba);
    SetLightAmbient(rgba);
}

void CAnimationNode::SetLightAmbient(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    SetLightAmbient(rgba);
}

void CAnimationNode::SetLightDiffuse(const float* rgba)
{
    if (rgba == nullptr) {
        return;
    }
    CopyNodeFloats(m_LightDiffuse, rgba, 4);
    ForEachAttachedAnimationNode([rgba](IAnimationNode& node) { node.SetLightDiffuse(rgba); });
}

void CAnimationNode::SetLightDiffuse(uint32_t argb)
{
    float rgba[4];
    UnpackNodeArgb(argb, rgba);
    SetLightDiffuse(rgba);
}

void CAnimationNode::SetLightDiffuse(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    SetLightDiffuse(rgba);
}

// Scales by the sum of the absolute values: (0, 3, -1) has the sum 4 and is stored as (0, 0.75,
// -0.25). w is stored as given and takes no part in the sum.
void CAnimationNode::SetLightDirection(float x, float y, float z, float w)
{
    const float sum = std::fabs(x) + std::fabs(y) + std::fabs(z);
    // A zero direction would divide by zero and light nothing: keep the old one.
    if (!(sum > 0.0f) || !std::isfinite(sum)) {
        return;
    }
    m_LightDirection[0] = x / sum;
    m_LightDirection[1] = y / sum;
    m_LightDirection[2] = z / sum;
    m_LightDirection[3] = w;
    // The attached nodes get the values as passed in, so each can do its own scaling and zero
    // test.
    ForEachAttachedAnimationNode([x, y, z, w](IAnimationNode& node) { node.SetLightDirection(x, y, z, w); });
}

void CAnimationNode::GetLightDirection(float* xyzw) const
{
    CopyNodeFloats(xyzw, m_LightDirection, 4);
}

// Takes three floats and stores them as given, without the scaling SetLightDirection does.
void CAnimationNode::SetRimLightDirection0(const float* xyz)
{
    if (xyz == nullptr) {
        return;
    }
    CopyNodeFloats(m_RimLightDirection0, xyz, 3);
    ForEachAttachedAnimationNode([xyz](IAnimationNode& node) { node.SetRimLightDirection0(xyz); });
}

void CAnimationNode::SetRimLightDirection1(const float* xyz)
{
    if (xyz == nullptr) {
        return;
    }
    CopyNodeFloats(m_RimLightDirection1, xyz, 3);
    ForEachAttachedAnimationNode([xyz](IAnimationNode& node) { node.SetRimLightDirection1(xyz); });
}

void CAnimationNode::SetRimLightDiffuse0(const float* rgba)
{
    if (rgba == nullptr) {
        return;
    }
    CopyNodeFloats(m_RimLightDiffuse0, rgba, 4);
    ForEachAttachedAnimationNode([rgba](IAnimationNode& node) { node.SetRimLightDiffuse0(rgba); });
}

void CAnimationNode::SetRimLightDiffuse0(uint32_t argb)
{
    float rgba[4];
    UnpackNodeArgb(argb, rgba);
    SetRimLightDiffuse0(rgba);
}

void CAnimationNode::SetRimLightDiffuse0(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    SetRimLightDiffuse0(rgba);
}

void CAnimationNode::SetRimLightDiffuse1(const float* rgba)
{
    if (rgba == nullptr) {
        return;
    }
    CopyNodeFloats(m_RimLightDiffuse1, rgba, 4);
    ForEachAttachedAnimationNode([rgba](IAnimationNode& node) { node.SetRimLightDiffuse1(rgba); });
}

void CAnimationNode::SetRimLightDiffuse1(uint32_t argb)
{
    float rgba[4];
    UnpackNodeArgb(argb, rgba);
    SetRimLightDiffuse1(rgba);
}

// The packed and the four-float forms both end in the pointer version, so storing and handing on
// stand in one place.
void CAnimationNode::SetRimLightDiffuse1(float r, float g, float b, float a)
{
    const float rgba[4] = {r, g, b, a};
    SetRimLightDiffuse1(rgba);
}

// This getter and the three after it write four floats, so the caller's array must have room for
// them; a null pointer is ignored.
void CAnimationNode::GetLightAmbient(float* rgba) const
{
    CopyNodeFloats(rgba, m_LightAmbient, 4);
}

void CAnimationNode::GetLightDiffuse(float* rgba) const
{
    CopyNodeFloats(rgba, m_LightDiffuse, 4);
}

void CAnimationNode::GetRimLightDiffuse0(float* rgba) const
{
    CopyNodeFloats(rgba, m_RimLightDiffuse0, 4);
}

void CAnimationNode::GetRimLightDiffuse1(float* rgba) const
{
    CopyNodeFloats(rgba, m_RimLightDiffuse1, 4);
}
