#pragma once

#include "engine/Core/CoreUnknownImpl.h"
#include "engine/Renderer/Direct3D9/IGFXEffect9.h"
#include "engine/Renderer/IGFXEffect.h"

#include <cstdint>
#include <vector>

class CGFXEffectParameter9;
class CGFXEffectRuntime;
class CGFXEffectTechnique9;

// The engine's effect over an effect runtime: parameter and technique
// objects made on first use and kept in tables, looked up by index or by
// name; the components forward values and the begin and end of rendering
// to the runtime.
//
// Components and the effect hold references to each other. ReleaseComponents
// breaks that cycle; so does the Release of the last reference held outside
// the tables, which detaches every component first (a component still held
// by a caller then answers E_FAIL or null, and is logged as leaked).
//
// Threads: the graphics thread. Every operation that reaches the runtime
// logs the graphics-thread warning when another thread calls, and goes on.
class CGFXEffect9 final : public CCoreUnknownImpl<IGFXEffect, IGFXEffect9>
{
public:
    // Takes a reference to the runtime. The new object is at count 0.
    explicit CGFXEffect9(CGFXEffectRuntime* runtime);

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t Release() override;
    CGFXEffectRuntime* GetD3DXEffect() override;

    void ReleaseComponents() override;
    HRESULT GetDesc(GFXEffectDesc* desc) override;
    IGFXEffectParameter* GetAnnotation(IGFXEffectComponent* owner, uint32_t index) override;
    IGFXEffectParameter* GetAnnotationByName(IGFXEffectComponent* owner, const char* name) override;
    IGFXEffectParameter* GetParameter(uint32_t index) override;
    IGFXEffectParameter* GetParameterByName(const char* name) override;
    HRESULT GetParameterDesc(IGFXEffectParameter* parameter, GFXParameterDesc* desc) override;
    IGFXEffectTechnique* GetTechnique(uint32_t index) override;
    IGFXEffectTechnique* GetTechniqueByName(const char* name) override;
    HRESULT FindNextValidTechnique(IGFXEffectTechnique* after, IGFXEffectTechnique** technique) override;
    IGFXEffectTechnique* GetCurrentTechnique() override;
    HRESULT GetTechniqueDesc(IGFXEffectTechnique* technique, GFXTechniqueDesc* desc) override;
    HRESULT ValidateTechnique(IGFXEffectTechnique* technique) override;
    HRESULT CommitChanges() override;
    HRESULT OnLostDevice() override;
    HRESULT OnResetDevice() override;
    HRESULT GetPassDesc(IGFXEffectPass* pass, GFXPassDesc* desc) override;

    // The first parameter whose semantic matches without regard to case,
    // with a reference added; null if none.
    IGFXEffectParameter* GetParameterBySemantic(const char* semantic);

    // Borrowed; null only while the effect is being destroyed.
    CGFXEffectRuntime* GetRuntime() const { return m_Runtime; }
    // Called by a technique whose Begin succeeded: it becomes current.
    void SetCurrentTechnique(CGFXEffectTechnique9* technique);
    // A component in a table gave its reference back (DetachEffect).
    void OnComponentDetached();

private:
    ~CGFXEffect9() override;
    void FillParameterVector();
    void FillTechniqueVector();

    CGFXEffectTechnique9* m_CurrentTechnique = nullptr;   // one reference, or null
    CGFXEffectRuntime* m_Runtime = nullptr;               // one reference
    std::vector<CGFXEffectTechnique9*> m_Techniques;      // one reference each
    std::vector<CGFXEffectParameter9*> m_Parameters;      // one reference each
    bool m_TechniquesBuilt = false;
    bool m_ParametersBuilt = false;
    bool m_AnyTechnique = false;
    uint32_t m_ParameterCount = 0;
    uint32_t m_TechniqueCount = 0;
    // References to this effect held by the components in the tables (passes
    // included): the ones that do not keep it alive for anyone outside.
    int32_t m_TableReferences = 0;
    bool m_Releasing = false;
};
