#pragma once

#include "engine/Renderer/Direct3D9/D3D9GFXEffectComponent.h"
#include "engine/Renderer/IGFXEffect.h"

#include <cstdint>

// One pass of a technique: BeginPass applies the pass's states, textures,
// program and parameter values on the device (the technique's Begin comes
// first); EndPass closes it.
//
// Threads: the graphics thread.
class CGFXEffectPass9 final : public CGFXEffectComponentImpl<IGFXEffectPass, IGFXEffectPass9>
{
public:
    CGFXEffectPass9(CGFXEffect9* effect, GFXEffectHandle handle, uint32_t index);

    HRESULT BeginPass() override;
    HRESULT EndPass() override;
    // Name, annotation count and the pixel shader function (always null over GLSL).
    HRESULT GetDesc(GFXPassDesc* desc) override;

    uint32_t GetIndex() const { return m_Index; }

private:
    ~CGFXEffectPass9() override = default;

    uint32_t m_Index;
};
