/*
 * Opens and closes one pass on the runtime and describes it through the effect. Each call first
 * checks that the pass is still attached.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffectPass.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"
#include "engine/Renderer/GFXInterfaceIds.h"

CGFXEffectPass9::CGFXEffectPass9(CGFXEffect9* effect, GFXEffectHandle handle, uint32_t index)
    : CGFXEffectComponentImpl(GFXCOMPONENT_PASS, GFXIID_EFFECT_PASS9, effect, handle), m_Index(index)
{
}

HRESULT CGFXEffectPass9::BeginPass()
{
    GFX_THREAD_ONLY();
    CGFXEffectRuntime* runtime = GetRuntime();
    if (runtime == nullptr || GetD3DXHandle() == 0) {
        return E_FAIL;
    }
    // The runtime is told the pass by its index, not by its handle, so the owning technique must
    // already be the one begun.
    return runtime->BeginPass(m_Index);
}

HRESULT CGFXEffectPass9::EndPass()
{
    GFX_THREAD_ONLY();
    CGFXEffectRuntime* runtime = GetRuntime();
    if (runtime == nullptr || GetD3DXHandle() == 0) {
        return E_FAIL;
    }
    return runtime->EndPass();
}

HRESULT CGFXEffectPass9::GetDesc(GFXPassDesc* desc)
{
    CGFXEffect9* effect = GetEffect();
    if (effect == nullptr || desc == nullptr) {
        return E_FAIL;
    }
    // The effect fills a local description first, and only three fields are copied from it. On
    // failure the caller's desc stays as it was.
    GFXPassDesc full;
    const HRESULT result = effect->GetPassDesc(this, &full);
    if (SUCCEEDED(result)) {
        desc->name = full.name;
        desc->annotations = full.annotations;
        desc->pixelShaderFunction = full.pixelShaderFunction;
    }
    return result;
}
