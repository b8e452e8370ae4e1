/*
 * Presents one kit bone attachment and the mesh it carries to the engine. Name, bone index and
 * transform are read from the kit object at the time of the call, and a missing attachment gives
 * neutral answers instead of a failure. The kit reference taken in the constructor is given back
 * in the destructor, so the name pointers handed out must not be used past this object's life.
 */
#include "engine/Animation/HavokBoneAttachment.h"

#include "engine/Animation/AnimationInterfaceIds.h"
#include "engine/Animation/IAnimationHKBFileReader.h"
#include "platform/anim/AnimBindings.h"

CHavokBoneAttachment::CHavokBoneAttachment(platform::anim::CAnimBoneAttachment* attachment, IMesh* mesh)
    : m_Attachment(platform::anim::AddAnimReference(attachment)), m_Mesh(mesh)
{
}

CHavokBoneAttachment::~CHavokBoneAttachment()
{
    platform::anim::RemoveAnimReference(m_Attachment);
}

bool CHavokBoneAttachment::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    if (interfaceId != ANIMIID_HAVOK_BONE_ATTACHMENT) {
        *out = nullptr;
        return false;
    }
    *out = static_cast<IHavokBoneAttachment*>(this);
    AddRef();
    return true;
}

void CHavokBoneAttachment::GetBoneFromAttachment(float* out16) const
{
    if (out16 == nullptr) {
        return;
    }
    if (m_Attachment == nullptr) {
        // Without an attachment the caller gets the identity: i % 5 is 0 for 0, 5, 10 and 15, the
        // diagonal of a 4x4 matrix.
        for (int i = 0; i < 16; ++i) {
            out16[i] = (i % 5 == 0) ? 1.0f : 0.0f;
        }
        return;
    }
    // The kit keeps the translation in the fourth column; the engine's row
    // vectors want it in the fourth row.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Swapping row and column transposes the matrix: kit elements 3, 7 and 11 land in
            // out16[12], out16[13] and out16[14].
            out16[row * 4 + column] = m_Attachment->boneFromAttachment[size_t(column * 4 + row)];
        }
    }
}

const char* CHavokBoneAttachment::GetName() const
{
    return m_Attachment != nullptr ? m_Attachment->name.c_str() : nullptr;
}

int16_t CHavokBoneAttachment::GetBoneIndex() const
{
    return m_Attachment != nullptr ? m_Attachment->boneIndex : int16_t(-1);
}

const char* CHavokBoneAttachment::GetOriginalSkeletonName() const
{
    return m_Attachment != nullptr ? m_Attachment->originalSkeletonName.c_str() : nullptr;
}

IMesh* CHavokBoneAttachment::GetMesh()
{
    if (m_Mesh.Get() != nullptr) {
        // This reference is the caller's, who must release it.
        m_Mesh->AddRef();
    }
    return m_Mesh.Get();
}

void CHavokBoneAttachment::SetFileReader(IAnimationHKBFileReader* reader)
{
    m_FileReader = reader;
}

platform::anim::CAnimBoneAttachment* CHavokBoneAttachment::GetHavokObject()
{
    // The caller gets a kit reference of its own on top of the one held here, and has to remove
    // it.
    return platform::anim::AddAnimReference(m_Attachment);
}
