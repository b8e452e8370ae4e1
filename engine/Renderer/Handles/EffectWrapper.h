#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

class IGFXEffect;

// The handle of an effect, named by the full path of its ".fxo" file or of
// the ".fx" source compiled at run time. The effect outlives a device reset:
// a loss only has it let go of its device state, the reset has it take it
// up again.
class CEffectWrapper : public CGraphicWrapper
{
public:
    CEffectWrapper() = default;
    ~CEffectWrapper() override;

    void Unload() override;
    // Makes the effect when there is none yet.
    HRESULT OnDeviceReset() override;
    HRESULT OnDeviceLost() override;
    // Frees the effect's cached techniques and parameters before it goes.
    void ReleaseResource() override;
    // S_OK without work when loaded.
    HRESULT CreateResource() override;

    // Keeps effect with a reference (releasing the old one); a non-null
    // effect marks the handle loaded.
    void SetEffect(IGFXEffect* effect);
    // With a reference for the caller; null until made.
    IGFXEffect* GetEffectObject() const;

private:
    IGFXEffect* m_Effect = nullptr;   // one reference
};
