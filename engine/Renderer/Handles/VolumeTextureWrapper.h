#pragma once

#include "engine/Renderer/Handles/TextureWrapper.h"

#include <cstdint>

// The handle of a volume texture: the texture description and a depth. It
// lives in the default pool: dropped at every loss, made again after the reset.
class CVolumeTextureWrapper : public CTextureWrapper
{
public:
    void ResetDescription() override;
    void Unload() override;
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Only while loaded; no check of other holders.
    void ReleaseResource() override;
    HRESULT CreateResource() override;

    // Clears loaded, then as SetTexture.
    void SetVolumeTexture(IGFXTexture* texture);
    // Adds a reference only when asked.
    IGFXTexture* GetVolumeTexture(bool addReference) const;
    void SetVolumeDescription(const STextureDescription& description, uint32_t depth);
    uint32_t GetDepth() const { return m_Depth; }

private:
    uint32_t m_Depth = 0;
};
