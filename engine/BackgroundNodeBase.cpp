/*
 * Holds the texture, colour, rectangle and matrix access shared by background nodes. The texture
 * arrives either by name through the resource manager or directly from a caller, and both ways
 * replace the one reference that the destructor gives back. Matrix reads and writes pass through
 * one lock, and the world matrix is built from the guarded local one.
 */
#include "engine/BackgroundNodeBase.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

CBackgroundNodeBase::CBackgroundNodeBase() = default;

CBackgroundNodeBase::~CBackgroundNodeBase()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
    m_TextureName.clear();
}

bool CBackgroundNodeBase::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    // The cast comes before the conversion to void*: each interface is a separate base at its own
    // address, so the node's own pointer would not do.
    if (interfaceId == IID_BACKGROUND) {
        AddRef();
        *out = static_cast<IBackground*>(this);
        return true;
    }
    if (interfaceId == IID_COLORED_NODE) {
        AddRef();
        *out = static_cast<IColoredNode*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

HRESULT CBackgroundNodeBase::GetRect(GFXRect* out)
{
    if (out == nullptr) {
        return E_POINTER;
    }
    *out = m_Rect;
    return S_OK;
}

const GFXMatrix* CBackgroundNodeBase::GetLocalMatrix(GFXMatrix* out) const
{
    std::lock_guard<std::mutex> hold(m_MatrixLock);
    if (out != nullptr) {
        // The qualified call reaches the base version; an unqualified one would come back here and
        // block on the mutex already held.
        CSceneNode::GetLocalMatrix(out);
        return out;
    }
    // The walks of the drawing side use the answer after the lock is gone.
    if (IsGraphicsThread()) {
        CSceneNode::GetLocalMatrix(&m_DrawnMatrix);
        return &m_DrawnMatrix;
    }
    return CSceneNode::GetLocalMatrix(nullptr);
}

GFXMatrix* CBackgroundNodeBase::GetWorldMatrix(GFXMatrix* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    GFXMatrix world;
    // Takes and releases the lock itself, so this method must not hold it: the mutex is not
    // recursive.
    GetLocalMatrix(&world);
    for (const CSceneNode* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
        // Local comes first, then parent, then grandparent; matrix products do not commute, so the
        // walk must go upward.
        world = GFXMatrixMultiply(world, *ancestor->GetLocalMatrix(nullptr));
    }
    *out = world;
    return out;
}

void CBackgroundNodeBase::SetLocalMatrix(const GFXMatrix* matrix)
{
    std::lock_guard<std::mutex> hold(m_MatrixLock);
    CSceneNode::SetLocalMatrix(matrix);
}

const GFXColorValue* CBackgroundNodeBase::GetColor(int32_t index, GFXColorValue* out)
{
    // Another index is not an error: the caller gets the node's own colour and out stays
    // untouched.
    if (index != 0 || out == nullptr) {
        return &m_Color;
    }
    *out = m_Color;
    return out;
}

void CBackgroundNodeBase::UseTexture(CTextureWrapper* texture)
{
    if (texture == nullptr || texture == m_Texture) {
        return;
    }
    // The new reference is taken before the old one is dropped, so the new texture stays alive
    // even if the old one was what kept it.
    texture->AddRef();
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
    m_Texture = texture;
    m_TextureName = texture->GetName();
}

bool CBackgroundNodeBase::LoadTexture(const char* textureName, bool warn)
{
    if (textureName == nullptr || textureName[0] == '\0') {
        return true;
    }
    m_TextureName = textureName;
    // The old texture goes before the lookup, so a failed lookup leaves the new name with no
    // texture.
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_Texture = resources.Get()->GetTexture(textureName, true, true, warn, 1, false);
    }
    return m_Texture != nullptr;
}

bool CBackgroundNodeBase::IsTextureLoaded() const
{
    return m_Texture != nullptr && m_Texture->IsLoaded();
}
