#pragma once

#include "engine/Renderer/Handles/GraphicWrapper.h"

#include <utility>
#include <vector>

class IGFXEffect;
class IGFXEffectParameter;
class IGFXTexture;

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
    // Makes the effect when there is none yet; otherwise resets it and
    // gives the managed textures OnDeviceLost took back to their parameters.
    HRESULT OnDeviceReset() override;
    // Unbinds every texture parameter's texture, keeping the managed ones
    // (which survive the reset) for OnDeviceReset: the others must not be
    // held across the reset, and their owners bind them again.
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
    void ReleaseSavedTextures();

    IGFXEffect* m_Effect = nullptr;   // one reference
    // Unbound by OnDeviceLost, bound again by OnDeviceReset; one reference each.
    std::vector<std::pair<IGFXEffectParameter*, IGFXTexture*>> m_SavedTextures;
};
