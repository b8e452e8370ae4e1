#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

class ICoreUnknown;

// The handle of a sprite batcher: dropped at a loss, made again after the
// reset while unloaded.
class CSpriteWrapper : public CGraphicWrapper
{
public:
    CSpriteWrapper() = default;
    ~CSpriteWrapper() override;

    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Warns when the sprite keeps more than one other reference.
    void ReleaseResource() override;
    HRESULT CreateResource() override;

    // Keeps sprite with a reference (releasing the old one); a non-null
    // sprite marks the handle loaded.
    void SetSprite(ICoreUnknown* sprite);
    // With a reference for the caller; null when unloaded.
    ICoreUnknown* GetSprite() const;

private:
    ICoreUnknown* m_Sprite = nullptr;   // one reference
};
