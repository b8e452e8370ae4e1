#pragma once

#include "engine/Animation/IMesh.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

#include <vector>

// The wrapper of one kit mesh: one CHavokMeshSection per kit section, kept
// sorted by material key so that sections of one look draw together, and
// what kinds of texture its materials use, so a drawer can pick its
// technique. A mesh made without kit data (merging) is filled by AddSection.
//
// Threads: built and read on the game thread.
class CHavokMesh : public CCoreUnknownImpl<IMesh, IHavokMesh>
{
public:
    // Adds a kit reference to the mesh (null allowed). indexFormat is given
    // to every section it makes.
    CHavokMesh(platform::anim::CAnimMesh* mesh, int32_t indexFormat);

    // Id 128 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize(bool createDeviceBuffers, bool buildTriangleLists, const float* meshTransform) override;
    void ReleaseSections() override;
    uint32_t GetSectionCount() const override { return uint32_t(m_Sections.size()); }
    IMeshSection* GetSection(uint32_t index) override;
    int32_t GetIndexFormat() const override { return m_IndexFormat; }
    bool HasDiffuseTexture() const override { return m_HasDiffuse; }
    bool HasNormalTexture() const override { return m_HasNormal; }
    bool HasSpecularTexture() const override { return m_HasSpecular; }
    bool IntersectRay(const float* rayPosition, const float* rayDirection, std::vector<SMeshRayHit>& hits) override;
    void SetFileReader(IAnimationHKBFileReader* reader) override;
    HRESULT AddSection(IMeshSection* section) override;
    void SortSections() override;
    platform::anim::CAnimMesh* GetHavokObject() override { return m_Mesh; }

protected:
    ~CHavokMesh() override;

private:
    // Sets each flag that a texture stage of the section's material has.
    void TakeTextureFlags(IMeshSection& section);

    platform::anim::CAnimMesh* m_Mesh;   // one kit reference
    int32_t m_IndexFormat;
    std::vector<SmartPtr<IMeshSection>> m_Sections;
    bool m_HasDiffuse = false;
    bool m_HasNormal = false;
    bool m_HasSpecular = false;
    SmartPtr<IAnimationHKBFileReader> m_FileReader;
};
