#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class CDXSASEngine;
class CDXSASParamInfo;
class CDXSASScript;
class CDXSASTexture;
class CEffectWrapper;
class CTextureWrapper;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectPass;
class IGFXEffectTechnique;
struct GFXColorValue;
struct GFXParameterDesc;
struct GFXVector3;

// One effect file taking part in an effect-script engine's chain. Init
// reads what the script model keeps in the file: a parameter info for
// every parameter (semantic id, user-interface data), the scripts held in
// "script" annotations (the global one on the "STANDARDSGLOBAL" parameter,
// one a technique and one a pass), and a DXSAS texture for every texture
// parameter. Afterwards it answers the interpreter (scripts, textures,
// script class) and lets the game set its tunable parameters by their
// user-interface names.
//
// Made by CreateDXSASEffect. Graphics thread only: the game reaches it
// through the engine's queued operations.
class CDXSASEffect : public CCoreRefCount
{
public:
    // wrapper may be null; it is kept with a reference.
    explicit CDXSASEffect(CEffectWrapper* wrapper);
    ~CDXSASEffect() override;
    CDXSASEffect(const CDXSASEffect&) = delete;
    CDXSASEffect& operator=(const CDXSASEffect&) = delete;

    // Loads parameters, scripts and textures: S_OK, or E_FAIL (logged) with
    // nothing kept. A wrapper whose effect is not loaded yet fails without
    // a line (the retry task tries again); a loaded wrapper without an
    // effect object loads nothing and succeeds.
    HRESULT Init(CDXSASEngine* engine);

    // Each with a reference for the caller; null when none.
    CEffectWrapper* GetEffectWrapper() const;
    CDXSASScript* GetGlobalScript() const;
    // By the name the technique or pass reports, compared exactly. One map
    // serves the passes of every technique: of two passes of one name, the
    // one loaded later holds the entry.
    CDXSASScript* GetTechniqueScript(IGFXEffectTechnique* technique) const;
    CDXSASScript* GetPassScript(IGFXEffectPass* pass) const;
    // The global script's class; 0 without one.
    int32_t GetScriptClass() const;
    // The technique "Draw" uses: the first valid one after Init.
    IGFXEffectTechnique* GetCurrentTechnique() const;
    void SetCurrentTechnique(IGFXEffectTechnique* technique);

    int32_t IsEnabled() const { return m_Enabled; }
    void SetEnabled(int32_t enabled) { m_Enabled = enabled; }

    uint32_t GetParameterCount() const { return uint32_t(m_Parameters.size()); }
    // With a reference; null at or beyond the count.
    CDXSASParamInfo* GetParamInfo(uint32_t index) const;
    // The parameters of the "viewportpixelsize" semantic with two columns
    // in range: 0 when there are none, else 1.
    int GetViewportPixelSizeParameters(std::span<const SmartPtr<CDXSASParamInfo>>& range) const;
    uint32_t GetUIParameterCount() const { return uint32_t(m_UIParameters.size()); }
    uint32_t GetTextureCount() const { return uint32_t(m_Textures.size()); }
    // With a reference; null when no texture belongs to that parameter object.
    CDXSASTexture* FindTextureForParameter(IGFXEffectParameter* parameter) const;
    // Binds every texture in order, stopping at the first failure: the last
    // result; E_FAIL without textures.
    HRESULT BindTextures();
    void MarkScriptsForUpdate();

    // Sets the first tunable parameter whose UI name equals uiName (exactly):
    // 1, or 0 (logged) with the parameter unchanged. The float forms refuse
    // values outside the "uimin" and "uimax" bounds given; the others check
    // no bounds. The colour form sets red, green and blue of a three-float
    // parameter, all four of a four-float one. The texture form sets flat
    // texture parameters only; on others it succeeds without a change.
    int SetUIParameterValue(const char* uiName, int32_t value);
    int SetUIParameterValue(const char* uiName, float value);
    int SetUIParameterValue(const char* uiName, const GFXVector3& value);
    int SetUIParameterValue(const char* uiName, const GFXColorValue& value);
    int SetUIParameterValue(const char* uiName, CTextureWrapper* texture);

    // Init's steps: 1, or 0 after logging; what a failed step loaded stays
    // until the matching release.
    int LoadParameters(IGFXEffect* effect, CDXSASEngine* engine);
    int LoadUIParamData(IGFXEffect* effect, IGFXEffectParameter* parameter, CDXSASParamInfo* info);
    int LoadScript(IGFXEffect* effect, CDXSASEngine* engine);
    int LoadTextures(IGFXEffect* effect, CDXSASEngine* engine);
    void ReleaseParameters();
    void ReleaseScripts();
    void ReleaseTextures();

private:
    // The tunable parameter of that UI name; null (logged) when none.
    CDXSASParamInfo* FindUIParameter(const char* uiName) const;
    // Step 4 of the bool and float forms: the wrapper is there and loaded
    // with an effect object; 0 after logging otherwise.
    int CheckWrapperForValue() const;
    // The colour and texture forms' check, before the parameter is looked up.
    SmartPtr<IGFXEffect> TakeEffectForValue(const char* uiName) const;
    // The UI parameter's handle, with the effect taken and the parameter's
    // description read into the outputs; null (logged) when any of them fails.
    IGFXEffectParameter* DescribeUIParameter(const char* uiName, SmartPtr<IGFXEffect>& effect,
                                             GFXParameterDesc& description) const;

    CEffectWrapper* m_EffectWrapper = nullptr;         // one reference
    IGFXEffectTechnique* m_Technique = nullptr;        // one reference
    std::vector<SmartPtr<CDXSASParamInfo>> m_Parameters;   // index i: parameter i
    std::vector<SmartPtr<CDXSASParamInfo>> m_ViewportSizeParameters;
    std::vector<SmartPtr<CDXSASParamInfo>> m_UIParameters;
    std::vector<SmartPtr<CDXSASTexture>> m_Textures;
    SmartPtr<CDXSASScript> m_GlobalScript;
    std::map<std::string, SmartPtr<CDXSASScript>> m_TechniqueScripts;
    std::map<std::string, SmartPtr<CDXSASScript>> m_PassScripts;
    int32_t m_Enabled = 1;
};
