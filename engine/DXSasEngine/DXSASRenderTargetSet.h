#pragma once

#include "engine/Core/CoreRefCount.h"

#include <cstdint>
#include <vector>

class CDXSASTexture;
class CDepthStencilSurfaceWrapper;

// The targets an effect-script engine draws into: one colour slot for each
// render target the device can draw at once, and one depth-stencil
// surface. The engine keeps a stack of them. Made by
// CreateDXSASRenderTargetSet; graphics thread only.
class CDXSASRenderTargetSet : public CCoreRefCount
{
public:
    // As many empty slots as the draw manager's device draws targets at
    // once; none (logged) without a draw manager or such a device.
    CDXSASRenderTargetSet();
    // ReleaseTargets.
    ~CDXSASRenderTargetSet() override;
    CDXSASRenderTargetSet(const CDXSASRenderTargetSet&) = delete;
    CDXSASRenderTargetSet& operator=(const CDXSASRenderTargetSet&) = delete;

    // Stores the texture (null allowed) with a reference, releasing the one
    // at the index: 1; 0 (logged) without slots or for an index beyond them.
    int SetTextureTarget(uint32_t index, CDXSASTexture* texture);
    // With a reference for the caller; null for an empty slot or an index
    // beyond the slots (not logged), and without slots (logged).
    CDXSASTexture* GetTextureTarget(uint32_t index) const;
    uint32_t GetTargetCount() const { return uint32_t(m_Targets.size()); }
    // With a reference for the caller; null when none.
    CDepthStencilSurfaceWrapper* GetDepthTarget() const;
    void SetDepthTarget(CDepthStencilSurfaceWrapper* surface);
    // The other set's targets, each with a reference, in place of this
    // set's; null empties this set. Stops at the smaller count.
    void CopyFrom(const CDXSASRenderTargetSet* other);
    // Releases the depth target, then every colour target.
    void ReleaseTargets();

private:
    std::vector<CDXSASTexture*> m_Targets;                 // one reference each; null is empty
    CDepthStencilSurfaceWrapper* m_DepthTarget = nullptr;  // one reference
};
