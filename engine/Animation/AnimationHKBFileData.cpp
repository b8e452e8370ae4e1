/*
 * Keeps the reference-counted objects of animation files in parallel lists, joins several such
 * records into one, and can reduce a record to a single merged mesh. Scene nodes refer to meshes
 * and skeletons by their position in these lists, so the order of the lists matters. Append
 * therefore shares most elements with the source but copies the scene nodes with shifted indices.
 * MergeMeshesByMaterial builds its mesh from the current lists first and calls Clear only once
 * that has succeeded.
 */
#include "engine/Animation/AnimationHKBFileData.h"

#include "engine/Animation/AnimationMotionData.h"
#include "engine/Animation/IAnimationBinding.h"
#include "engine/Animation/IAnimationCore.h"
#include "engine/Animation/IBoneAttachment.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/IMeshBinding.h"
#include "engine/Animation/IMeshSection.h"
#include "engine/Animation/ISkeletalAnimation.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Animation/MeshMaterial.h"
#include "engine/Animation/MeshMaterialMerge.h"
#include "engine/Core/DebugLog.h"

#include <cstring>
#include <map>
#include <memory>

namespace
{
// Gives the Get methods one common check: an index past the end, such as 3 in a list of three, or
// an empty entry yields null. Otherwise a reference is added for the caller, who has to release
// it.
template <class T>
T* HandOutFileDataElement(const std::vector<SmartPtr<T>>& list, uint32_t index)
{
    if (index >= list.size() || !list[index]) {
        return nullptr;
    }
    list[index]->AddRef();
    return list[index].Get();
}

// Null is dropped here, which keeps empty entries out of the lists; FindLocatorByName, Append and
// the merge dereference entries without testing them.
template <class T>
void AddFileDataElement(std::vector<SmartPtr<T>>& list, T* element)
{
    if (element != nullptr) {
        list.emplace_back(element);
    }
}

// Copies the smart pointers, not the objects, so both records then hold the same elements. The
// source's order is kept, which is what makes a single offset per list enough to correct the
// indices in scene nodes.
template <class T>
void AppendFileDataList(std::vector<SmartPtr<T>>& to, const std::vector<SmartPtr<T>>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// The node copied with its indices moved by the offsets; null for a kind
// this record does not know.
CAnimationSceneDataNode* CopySceneDataNode(const CAnimationSceneDataNode& node, int32_t meshOffset,
                                           int32_t skeletonOffset)
{
    float matrix[16];
    node.GetMatrix(matrix);
    CAnimationSceneDataNode* copy = nullptr;
    // The casts below are unchecked and rely on GetKind naming the node's real class. A new kind
    // needs its own case here, or Append leaves its nodes out.
    switch (node.GetKind()) {
    case ANIMATION_SCENE_NODE_UNSKINNED_MESH:
        copy = new CAnimationSceneUnskinnedMeshDataNode();
        break;
    case ANIMATION_SCENE_NODE_SKINNED_MESH: {
        auto* skinned = new CAnimationSceneSkinnedMeshDataNode();
        // With two skeletons already in the receiving record, the source's skeleton 1 becomes
        // skeleton 3.
        skinned->SetSkeletonIndex(static_cast<const CAnimationSceneSkinnedMeshDataNode&>(node).GetSkeletonIndex() +
                                  skeletonOffset);
        copy = skinned;
        break;
    }
    case ANIMATION_SCENE_NODE_UNSKINNED_ATTACHED_MESH: {
        const auto& from = static_cast<const CAnimationSceneUnskinnedAttachedMeshDataNode&>(node);
        auto* attached = new CAnimationSceneUnskinnedAttachedMeshDataNode();
        attached->SetSkeletonIndex(from.GetSkeletonIndex() + skeletonOffset);
        // The bone index is not shifted: the skeleton itself is shared, so its bones keep their
        // numbers.
        attached->SetBoneIndex(from.GetBoneIndex());
        copy = attached;
        break;
    }
    default:
        return nullptr;
    }
    // Mesh index and matrix are common to all three kinds, so they are set once here. With two
    // meshes already present, the source's mesh 0 becomes mesh 2.
    copy->SetMeshIndex(node.GetMeshIndex() + meshOffset);
    copy->SetMatrix(matrix);
    return copy;
}

// One material key's sections, in the order met.
struct SFileDataMergeGroup
{
    std::unique_ptr<CMeshMaterial> material;   // a copy of the first section's
    std::vector<SMeshMergePart> parts;
    std::vector<SmartPtr<IMeshSection>> held;  // keeps the parts' sections alive for the merge
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t primitiveCount = 0;
};
} // namespace

CAnimationHKBFileData::CAnimationHKBFileData() = default;

CAnimationHKBFileData::~CAnimationHKBFileData()
{
    // Clear sets the order in which the lists are released, instead of leaving it to the order of
    // the member declarations.
    Clear();
}

IMesh* CAnimationHKBFileData::GetMesh(uint32_t index) const
{
    return HandOutFileDataElement(m_Meshes, index);
}

ISkeleton* CAnimationHKBFileData::GetSkeleton(uint32_t index) const
{
    return HandOutFileDataElement(m_Skeletons, index);
}

ISkeletalAnimation* CAnimationHKBFileData::GetAnimation(uint32_t index) const
{
    return HandOutFileDataElement(m_Animations, index);
}

IAnimationBinding* CAnimationHKBFileData::GetAnimationBinding(uint32_t index) const
{
    return HandOutFileDataElement(m_AnimationBindings, index);
}

IBoneAttachment* CAnimationHKBFileData::GetBoneAttachment(uint32_t index) const
{
    return HandOutFileDataElement(m_BoneAttachments, index);
}

IMeshBinding* CAnimationHKBFileData::GetMeshBinding(uint32_t index) const
{
    return HandOutFileDataElement(m_MeshBindings, index);
}

CAnimationSceneDataNode* CAnimationHKBFileData::GetSceneDataNode(uint32_t index) const
{
    return HandOutFileDataElement(m_SceneDataNodes, index);
}

CAnimationLocator* CAnimationHKBFileData::GetLocator(uint32_t index) const
{
    return HandOutFileDataElement(m_Locators, index);
}

CAnimationLocator* CAnimationHKBFileData::FindLocatorByName(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    // The first match wins. Since Append adds to the end, a locator already in the record hides a
    // later one of the same name. The result carries an added reference, as with the Get methods.
    for (const SmartPtr<CAnimationLocator>& locator : m_Locators) {
        if (locator->GetName() == name) {
            locator->AddRef();
            return locator.Get();
        }
    }
    return nullptr;
}

CAnimationHKBFileData* CAnimationHKBFileData::GetSourceFile(uint32_t index) const
{
    return HandOutFileDataElement(m_SourceFiles, index);
}

void CAnimationHKBFileData::AddMesh(IMesh* mesh)
{
    AddFileDataElement(m_Meshes, mesh);
}

void CAnimationHKBFileData::AddSkeleton(ISkeleton* skeleton)
{
    AddFileDataElement(m_Skeletons, skeleton);
}

void CAnimationHKBFileData::AddAnimation(ISkeletalAnimation* animation)
{
    AddFileDataElement(m_Animations, animation);
}

void CAnimationHKBFileData::AddAnimationBinding(IAnimationBinding* binding)
{
    AddFileDataElement(m_AnimationBindings, binding);
}

void CAnimationHKBFileData::AddBoneAttachment(IBoneAttachment* attachment)
{
    AddFileDataElement(m_BoneAttachments, attachment);
}

void CAnimationHKBFileData::AddMeshBinding(IMeshBinding* binding)
{
    AddFileDataElement(m_MeshBindings, binding);
}

void CAnimationHKBFileData::AddSceneDataNode(CAnimationSceneDataNode* node)
{
    AddFileDataElement(m_SceneDataNodes, node);
}

void CAnimationHKBFileData::AddLocator(CAnimationLocator* locator)
{
    AddFileDataElement(m_Locators, locator);
}

void CAnimationHKBFileData::Append(CAnimationHKBFileData* source, int32_t type, int32_t typeIndex,
                                   uint32_t cropFrames, uint32_t likelihood, CAnimationMotionData* motion)
{
    // A record appended to itself would hold itself alive for ever.
    if (source == nullptr || source == this) {
        return;
    }
    // Keeps the source alive as long as this record lists it. Nothing filters repeats: appending
    // the same source twice lists it and its elements twice.
    m_SourceFiles.emplace_back(source);
    // Both offsets must be taken before the lists grow below; read afterwards, they would count
    // the source's own elements and point the copied nodes past their targets.
    const int32_t meshOffset = int32_t(m_Meshes.size());
    const int32_t skeletonOffset = int32_t(m_Skeletons.size());
    AppendFileDataList(m_Meshes, source->m_Meshes);
    AppendFileDataList(m_Skeletons, source->m_Skeletons);
    AppendFileDataList(m_ExtraObjects, source->m_ExtraObjects);
    for (const SmartPtr<ISkeletalAnimation>& animation : source->m_Animations) {
        // The classification belongs to the shared wrapper: every record
        // that holds it sees the type the last append gave.
        animation->SetAnimationType(type);
        animation->SetTypeIndex(typeIndex);
        animation->SetCropFrames(cropFrames);
        // All animations of the source get the same motion object, and a null motion is passed on
        // as it is.
        animation->SetMotionData(motion);
        animation->SetLikelihood(likelihood);
        m_Animations.push_back(animation);
    }
    AppendFileDataList(m_AnimationBindings, source->m_AnimationBindings);
    AppendFileDataList(m_BoneAttachments, source->m_BoneAttachments);
    AppendFileDataList(m_MeshBindings, source->m_MeshBindings);
    AppendFileDataList(m_Locators, source->m_Locators);
    // The nodes are copied because the source still needs its own indices, which count from the
    // start of its own lists. A node of a kind CopySceneDataNode does not know is left out.
    for (const SmartPtr<CAnimationSceneDataNode>& node : source->m_SceneDataNodes) {
        CAnimationSceneDataNode* copy = CopySceneDataNode(*node, meshOffset, skeletonOffset);
        if (copy != nullptr) {
            m_SceneDataNodes.emplace_back(copy);
        }
    }
}

void CAnimationHKBFileData::Clear()
{
    // Holders before what they hold; the source files last, as they may be
    // the only holders of elements listed above.
    m_SceneDataNodes.clear();
    m_Locators.clear();
    m_MeshBindings.clear();
    m_BoneAttachments.clear();
    m_AnimationBindings.clear();
    m_Animations.clear();
    m_ExtraObjects.clear();
    m_Skeletons.clear();
    m_Meshes.clear();
    m_SourceFiles.clear();
}

// Sorts the sections of all meshes into groups by material key, has MergeMeshMaterials fill one
// new mesh from them, and then replaces the whole content of the record. Each failure returns
// before Clear, so the lists are then still as they were.
HRESULT CAnimationHKBFileData::MergeMeshesByMaterial(IAnimationCore* core)
{
    if (core == nullptr) {
        EchoDebugMessage("ERROR: CAnimationHKBFileData::MergeMeshesByMaterial needs the animation core");
        return E_FAIL;
    }
    // The map keeps its keys sorted, so the groups come out in ascending key order, whatever order
    // the sections were met in. Within a group the parts keep the order of meshes and sections.
    std::map<int32_t, SFileDataMergeGroup> byKey;
    for (size_t meshIndex = 0; meshIndex < m_Meshes.size(); ++meshIndex) {
        IMesh& mesh = *m_Meshes[meshIndex];
        for (uint32_t i = 0; i < mesh.GetSectionCount(); ++i) {
            SmartPtr<IMeshSection> section;
            // Attach takes over the reference that comes with GetSection instead of adding
            // another, so the section is released exactly once.
            section.Attach(mesh.GetSection(i));
            const CMeshMaterial* material = section ? section->GetMaterial() : nullptr;
            // A section without a material has no key to group by and does not become part of the
            // merged mesh.
            if (material == nullptr) {
                continue;
            }
            SFileDataMergeGroup& group = byKey[material->GetKey()];
            // The first section met with a key supplies the material for the whole group; later
            // ones with that key add only their geometry.
            if (!group.material) {
                group.material = std::make_unique<CMeshMaterial>(*material);
            }
            // The part stores a bare section pointer along with the index of its mesh, so the mesh
            // list must not change before the merge is done.
            group.parts.push_back(SMeshMergePart{int32_t(meshIndex), section.Get()});
            group.vertexCount += section->GetVertexCount();
            group.indexCount += section->GetIndexCount();
            group.primitiveCount += section->GetTriangleCount();
            group.held.push_back(section);
        }
    }
    std::vector<SMeshMaterialGroup> groups;
    groups.reserve(byKey.size());
    for (const auto& [key, group] : byKey) {
        // The group borrows the material pointer from byKey, which therefore has to outlive the
        // call to MergeMeshMaterials.
        groups.push_back(SMeshMaterialGroup{group.material.get(), group.parts});
    }

    SmartPtr<IMesh> merged;
    IMesh* made = nullptr;
    // A success code with a null mesh is treated as a failure too, as the merge needs a mesh to
    // fill.
    if (FAILED(core->CreateMesh(&made)) || made == nullptr) {
        EchoDebugMessage("ERROR: CAnimationHKBFileData::MergeMeshesByMaterial could not create the merged mesh");
        return E_FAIL;
    }
    merged.Attach(made);
    if (FAILED(MergeMeshMaterials(core, merged.Get(), groups))) {
        return E_FAIL;
    }
    // From here on the old content is gone: besides the meshes, this drops skeletons, animations,
    // bindings, attachments, locators and source files. The merged mesh survives because the local
    // pointer holds it.
    Clear();
    merged->SortSections();
    AddMesh(merged.Get());
    SmartPtr<CAnimationSceneDataNode> node(new CAnimationSceneUnskinnedMeshDataNode());
    // After Clear the merged mesh is the only entry in the list, so its index is 0. The node is of
    // the unskinned kind, which needs no skeleton index; the skeleton list is empty now.
    node->SetMeshIndex(0);
    AddSceneDataNode(node.Get());
    return S_OK;
}
