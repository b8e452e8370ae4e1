/*
 * Selects a technique on the runtime, brackets its rendering and owns its passes. A draw goes
 * Begin, then BeginPass and EndPass for each pass wanted, then End. Passes stay in the table when
 * the technique is detached and are released only with it.
 */
#include "engine/Renderer/Direct3D9/D3D9GFXEffectTechnique.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffect.h"
#include "engine/Renderer/Direct3D9/D3D9GFXEffectPass.h"
#include "engine/Renderer/Direct3D9/GFXEffectRuntime.h"
#include "engine/Renderer/GFXInterfaceIds.h"

CGFXEffectTechnique9::CGFXEffectTechnique9(CGFXEffect9* effect, GFXEffectHandle handle)
    : CGFXEffectComponentImpl(GFXCOMPONENT_TECHNIQUE, GFXIID_EFFECT_TECHNIQUE9, effect, handle)
{
}

CGFXEffectTechnique9::~CGFXEffectTechnique9()
{
    // Called here because the base destructor would run only its own version, which knows nothing
    // of the passes.
    DetachEffect();
    for (size_t i = 0; i < m_Passes.size(); ++i) {
        // A count above zero means someone else still holds the pass. It lives on detached, and
        // the log names it.
        const int32_t left = m_Passes[i]->Release();
        if (left > 0) {
            EchoDebugMessage("Technique %s leaked pass #%ld   Refs: %ld", GetName(), long(i), long(left));
        }
    }
    m_Passes.clear();
}

void CGFXEffectTechnique9::DetachEffect()
{
    // Passes go first: the base call may release the effect's last reference, and this object may
    // not outlast that.
    for (CGFXEffectPass9* pass : m_Passes) {
        pass->DetachEffect();
    }
    CGFXEffectComponentImpl::DetachEffect();
}

void CGFXEffectTechnique9::AddPass(CGFXEffectPass9* pass)
{
    pass->AddRef();
    m_Passes.push_back(pass);
}

HRESULT CGFXEffectTechnique9::Begin(uint32_t flags)
{
    CGFXEffect9* effect = GetEffect();
    GFX_THREAD_ONLY();
    CGFXEffectRuntime* runtime = GetRuntime();
    if (effect == nullptr || runtime == nullptr || GetD3DXHandle() == 0) {
        return E_FAIL;
    }
    HRESULT result = runtime->SetTechnique(GetD3DXHandle());
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CGFXEffectTechnique9) Unable to set technique for rendering.");
        return result;
    }
    // Only the selection was asked for, so no block is opened and the effect's current technique
    // is not updated.
    if ((flags & GFXFX_SETTECHNIQUEONLY) != 0) {
        return result;
    }
    result = runtime->Begin(nullptr, flags);
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CGFXEffectTechnique9) Unable to begin effect rendering block.");
        return result;
    }
    // Reached only when both runtime calls succeeded, so a failed Begin leaves the previous
    // current technique in place.
    effect->SetCurrentTechnique(this);
    return result;
}

HRESULT CGFXEffectTechnique9::End()
{
    GFX_THREAD_ONLY();
    CGFXEffectRuntime* runtime = GetRuntime();
    if (runtime == nullptr || GetD3DXHandle() == 0) {
        return E_FAIL;
    }
    const HRESULT result = runtime->End();
    if (FAILED(result)) {
        EchoDebugMessage("ERROR: (CGFXEffectTechnique9) Unable to end effect rendering block.");
    }
    return result;
}

HRESULT CGFXEffectTechnique9::GetDesc(GFXTechniqueDesc* desc)
{
    CGFXEffect9* effect = GetEffect();
    return effect != nullptr ? effect->GetTechniqueDesc(this, desc) : E_FAIL;
}

IGFXEffectPass* CGFXEffectTechnique9::GetPass(uint32_t index, bool addRef)
{
    // With two passes, index 2 gives null, so callers can loop until null. Without addRef the
    // pointer is borrowed from the table.
    if (index >= m_Passes.size()) {
        return nullptr;
    }
    if (addRef) {
        m_Passes[index]->AddRef();
    }
    return m_Passes[index];
}

HRESULT CGFXEffectTechnique9::CommitChanges()
{
    CGFXEffect9* effect = GetEffect();
    return effect != nullptr ? effect->CommitChanges() : E_FAIL;
}
