/*
 * Holds references to the textures and depth surface of one target set. The number of colour slots
 * is fixed in the constructor from the device caps and never changes afterwards, and a set left
 * without slots can still hold a depth target. Setters and CopyFrom take the new reference before
 * dropping the old one, and ReleaseTargets empties the slots without removing them, so the set can
 * be filled again.
 */
#include "engine/DXSasEngine/DXSASRenderTargetSet.h"

#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXCaps.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"

#include <algorithm>

CDXSASRenderTargetSet::CDXSASRenderTargetSet()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        DXSASLogMessage("CDXSASRenderTargetSet ERROR: Set created while draw manager was NULL, this set will be "
                        "empty");
        return;
    }
    const uint32_t count = drawManager->GetDeviceCaps().numSimultaneousRTs;
    if (count == 0) {
        DXSASLogMessage("CDXSASRenderTargetSet ERROR: Device does not support multiple render targets.");
        return;
    }
    // The slots must start as null, because SetTextureTarget releases whatever non-null pointer it
    // finds in one.
    m_Targets.assign(count, nullptr);
}

CDXSASRenderTargetSet::~CDXSASRenderTargetSet()
{
    ReleaseTargets();
}

int CDXSASRenderTargetSet::SetTextureTarget(uint32_t index, CDXSASTexture* texture)
{
    if (m_Targets.empty()) {
        DXSASLogMessage("CDXSASRenderTargetSet ERROR: SetTextureTarget failed because texture target array is NULL");
        return 0;
    }
    if (index >= m_Targets.size()) {
        DXSASLogMessage("CDXSASRenderTargetSet ERROR: Invalid target index passed to SetTextureTarget");
        return 0;
    }
    // AddRef comes before Release: if the slot already holds this texture with its last reference,
    // releasing first would destroy it before it is stored again.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (m_Targets[index] != nullptr) {
        m_Targets[index]->Release();
    }
    m_Targets[index] = texture;
    return 1;
}

CDXSASTexture* CDXSASRenderTargetSet::GetTextureTarget(uint32_t index) const
{
    if (m_Targets.empty()) {
        DXSASLogMessage("CDXSASRenderTargetSet ERROR: GetTextureTarget failed because texture target array is NULL");
        return nullptr;
    }
    if (index >= m_Targets.size() || m_Targets[index] == nullptr) {
        return nullptr;
    }
    // Counted before it is handed out, so replacing the slot later cannot free the texture under
    // the caller.
    m_Targets[index]->AddRef();
    return m_Targets[index];
}

CDepthStencilSurfaceWrapper* CDXSASRenderTargetSet::GetDepthTarget() const
{
    if (m_DepthTarget != nullptr) {
        m_DepthTarget->AddRef();
    }
    return m_DepthTarget;
}

void CDXSASRenderTargetSet::SetDepthTarget(CDepthStencilSurfaceWrapper* surface)
{
    if (surface != nullptr) {
        surface->AddRef();
    }
    if (m_DepthTarget != nullptr) {
        m_DepthTarget->Release();
    }
    m_DepthTarget = surface;
}

void CDXSASRenderTargetSet::CopyFrom(const CDXSASRenderTargetSet* other)
{
    if (other == nullptr) {
        ReleaseTargets();
        return;
    }
    // Keeps both index reads inside their vectors. If either set has no slots this is 0, and only
    // the depth target is copied.
    const size_t count = std::min(m_Targets.size(), other->m_Targets.size());
    for (size_t i = 0; i < count; ++i) {
        CDXSASTexture* texture = other->m_Targets[i];
        // Same order as in SetTextureTarget, so copying a set onto itself raises and lowers each
        // count and changes nothing.
        if (texture != nullptr) {
            texture->AddRef();
        }
        if (m_Targets[i] != nullptr) {
            m_Targets[i]->Release();
        }
        m_Targets[i] = texture;
    }
    SetDepthTarget(other->m_DepthTarget);
}

void CDXSASRenderTargetSet::ReleaseTargets()
{
    SetDepthTarget(nullptr);
    // Iterates by reference so that the null reaches the vector; a second call, such as the
    // destructor's, then finds nothing to release.
    for (CDXSASTexture*& texture : m_Targets) {
        if (texture != nullptr) {
            texture->Release();
            texture = nullptr;
        }
    }
}
