#pragma once

#include "engine/Animation/IBoneAttachment.h"
#include "engine/Animation/IMesh.h"
#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Core/SmartPtr.h"

// The wrapper of one kit bone attachment and of the mesh it attaches. It
// keeps its kit reference whether or not it holds the file reader.
//
// Threads: the thread that animates the node.
class CHavokBoneAttachment : public CCoreUnknownImpl<IBoneAttachment, IHavokBoneAttachment>
{
public:
    // Adds a kit reference to the attachment and holds the mesh (either may be null).
    CHavokBoneAttachment(platform::anim::CAnimBoneAttachment* attachment, IMesh* mesh);

    // Id 114 only.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    bool Initialize() override { return true; }
    void GetBoneFromAttachment(float* out16) const override;
    const char* GetName() const override;
    int16_t GetBoneIndex() const override;
    const char* GetOriginalSkeletonName() const override;
    IMesh* GetMesh() override;
    void SetFileReader(IAnimationHKBFileReader* reader) override;
    platform::anim::CAnimBoneAttachment* GetHavokObject() override;

protected:
    ~CHavokBoneAttachment() override;

private:
    platform::anim::CAnimBoneAttachment* m_Attachment;   // one kit reference
    SmartPtr<IMesh> m_Mesh;
    SmartPtr<IAnimationHKBFileReader> m_FileReader;
};
