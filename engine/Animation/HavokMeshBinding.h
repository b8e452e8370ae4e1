#pragma once

#include "engine/Animation/IMeshBinding.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <vector>

namespace platform::anim
{
class CAnimMeshBinding;
}

// The skin of one skinned mesh, copied out of the kit's mesh binding: it
// keeps no kit pointer, so it outlives the file's kit data.
//
// Threads: built on the game thread, then read on the thread that animates
// the node.
class CHavokMeshBinding : public CCoreUnknownImpl<IHavokMeshBinding, IMeshBinding>
{
public:
    // Copies the binding's mappings and transforms (a null binding gives
    // none) and holds mesh and skeleton (either may be null).
    CHavokMeshBinding(const platform::anim::CAnimMeshBinding* binding, IMesh* mesh, ISkeleton* skeleton);

    // Ids 100 and 130.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override { return false; }
    IMesh* GetMesh() override;
    ISkeleton* GetSkeleton() override;
    void SetMesh(IMesh* mesh) override;
    void SetSkeleton(ISkeleton* skeleton) override;
    uint32_t GetMappingCount() const override { return uint32_t(m_Mappings.size()); }
    void GetMapping(std::vector<int16_t>& mapping, uint32_t index) const override;
    uint32_t GetBoneFromSkinMeshTransformCount() const override { return uint32_t(m_BoneFromSkinMesh.size()); }
    HRESULT GetBoneFromSkinMeshTransformByIndex(uint32_t index, SBoneTransform* transform) const override;
    void SetFileReader(IAnimationHKBFileReader* reader) override;

protected:
    ~CHavokMeshBinding() override;

private:
    SmartPtr<IMesh> m_Mesh;
    SmartPtr<ISkeleton> m_Skeleton;
    std::vector<std::vector<int16_t>> m_Mappings;
    std::vector<SBoneTransform> m_BoneFromSkinMesh;   // one a bone
    SmartPtr<IAnimationHKBFileReader> m_FileReader;
};
