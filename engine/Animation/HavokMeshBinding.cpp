/*
 * Holds the skinning data that ties a mesh to a skeleton: bone mappings and one set of transforms.
 * Both are copied from the kit binding in the constructor and read back by index, while mesh and
 * skeleton can be replaced later. An index out of range gives an empty mapping or an error code,
 * never a read past the end.
 */
#include "engine/Animation/HavokMeshBinding.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IAnimationHKBFileReader.h"
#include "engine/Animation/IMesh.h"
#include "engine/Animation/ISkeleton.h"
#include "engine/Core/DebugLog.h"
#include "platform/anim/AnimBindings.h"

namespace
{
// Adds the reference the caller will release; an empty holder gives null and adds nothing.
template <class T>
T* HandOutHeld(const SmartPtr<T>& held)
{
    if (held) {
        held->AddRef();
    }
    return held.Get();
}
} // namespace

CHavokMeshBinding::CHavokMeshBinding(const platform::anim::CAnimMeshBinding* binding, IMesh* mesh,
                                     ISkeleton* skeleton)
    : m_Mesh(mesh), m_Skeleton(skeleton)
{
    // Mappings and transforms are copied whole, so later changes to the kit binding do not show
    // here.
    if (binding != nullptr) {
        m_Mappings = binding->mappings;
        m_BoneFromSkinMesh = binding->boneFromSkinMeshTransforms;
    }
}

CHavokMeshBinding::~CHavokMeshBinding() = default;

bool CHavokMeshBinding::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // The class has two interface bases, and out is a void pointer: it must hold the address of
    // the very base that was asked for, hence a cast for each id.
    if (interfaceId == ANIMIID_MESH_BINDING) {
        *out = static_cast<IMeshBinding*>(this);
    } else if (interfaceId == ANIMIID_HAVOK_MESH_BINDING) {
        *out = static_cast<IHavokMeshBinding*>(this);
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

IMesh* CHavokMeshBinding::GetMesh()
{
    return HandOutHeld(m_Mesh);
}

ISkeleton* CHavokMeshBinding::GetSkeleton()
{
    return HandOutHeld(m_Skeleton);
}

void CHavokMeshBinding::SetMesh(IMesh* mesh)
{
    m_Mesh = mesh;
}

void CHavokMeshBinding::SetSkeleton(ISkeleton* skeleton)
{
    m_Skeleton = skeleton;
}

void CHavokMeshBinding::GetMapping(std::vector<int16_t>& mapping, uint32_t index) const
{
    if (index >= m_Mappings.size()) {
        // The vector is the caller's and may hold an earlier mapping, so it is emptied rather than
        // left as it was.
        mapping.clear();
        return;
    }
    mapping = m_Mappings[index];
}

HRESULT CHavokMeshBinding::GetBoneFromSkinMeshTransformByIndex(uint32_t index, SBoneTransform* transform) const
{
    // With 3 transforms, indices 0 to 2 pass and 3 is refused; on refusal the output is not
    // written.
    if (index >= m_BoneFromSkinMesh.size() || transform == nullptr) {
        EchoDebugMessage("ERROR: CHavokMeshBinding::GetBoneFromSkinMeshTransformByIndex failed to get index %u because "
                         "it is out of bounds or transform ptr is NULL",
                         index);
        return E_INVALIDARG;
    }
    transform->translation = m_BoneFromSkinMesh[index].translation;
    transform->rotation = m_BoneFromSkinMesh[index].rotation;
    return S_OK;
}

void CHavokMeshBinding::SetFileReader(IAnimationHKBFileReader* reader)
{
    m_FileReader = reader;
}
