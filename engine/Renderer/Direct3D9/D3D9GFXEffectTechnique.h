#pragma once

#include "engine/Renderer/Direct3D9/D3D9GFXEffectComponent.h"
#include "engine/Renderer/IGFXEffect.h"

#include <cstdint>
#include <vector>

class CGFXEffectPass9;

// A technique of an effect and its passes. Begin selects the technique and
// opens a rendering block (saving the device states the flags ask for);
// with GFXFX_SETTECHNIQUEONLY it only selects it.
//
// Threads: the graphics thread.
class CGFXEffectTechnique9 final : public CGFXEffectComponentImpl<IGFXEffectTechnique, IGFXEffectTechnique9>
{
public:
    CGFXEffectTechnique9(CGFXEffect9* effect, GFXEffectHandle handle);

    HRESULT Begin(uint32_t flags) override;
    HRESULT End() override;
    HRESULT GetDesc(GFXTechniqueDesc* desc) override;
    IGFXEffectPass* GetPass(uint32_t index, bool addRef) override;
    uint32_t GetPassCount() const override { return uint32_t(m_Passes.size()); }
    HRESULT CommitChanges() override;
    // Detaches the passes as well.
    void DetachEffect() override;

    // Takes the pass with one reference; the effect builds the table.
    void AddPass(CGFXEffectPass9* pass);

private:
    ~CGFXEffectTechnique9() override;

    std::vector<CGFXEffectPass9*> m_Passes;   // one reference each
};
