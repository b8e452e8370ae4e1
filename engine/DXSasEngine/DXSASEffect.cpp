#include "engine/DXSasEngine/DXSASEffect.h"

#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASTexture.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXTexture.h"

#include <strings.h>

namespace
{
// Which object the script settings are read from: the global parameter,
// a technique or a pass.
enum class EDXSASScriptOwner
{
    Global,
    Technique,
    Pass,
};

bool DXSASEffectNamesEqual(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The string annotation of the owner, by its kind.
int FindDXSASScriptSetting(IGFXEffect* effect, EDXSASScriptOwner kind, IGFXEffectComponent* owner, const char* name,
                      std::string& text)
{
    switch (kind) {
    case EDXSASScriptOwner::Global:
        return FindAnnotationString(effect, static_cast<IGFXEffectParameter*>(owner), name, text);
    case EDXSASScriptOwner::Technique:
        return FindTechniqueAnnotationString(effect, static_cast<IGFXEffectTechnique*>(owner), name, text);
    case EDXSASScriptOwner::Pass:
        return FindPassAnnotationString(effect, static_cast<IGFXEffectPass*>(owner), name, text);
    }
    return 0;
}

void ReadDXSASScriptSettings(IGFXEffect* effect, EDXSASScriptOwner kind, IGFXEffectComponent* owner,
                        CDXSASScript* script)
{
    if (script == nullptr || effect == nullptr || owner == nullptr) {
        return;
    }
    const bool global = kind == EDXSASScriptOwner::Global;
    script->SetScriptClass(global ? CDXSASScript::CLASS_OBJECT : 0);
    script->SetScriptOrder(global ? CDXSASScript::ORDER_STANDARD : 0);
    script->SetScriptOutput(global ? CDXSASScript::OUTPUT_COLOR : 0);
    if (global) {
        script->SetBeginFlags(0);
    }
    std::string text;
    if (FindDXSASScriptSetting(effect, kind, owner, "scriptclass", text)) {
        if (DXSASEffectNamesEqual(text, "object")) {
            script->SetScriptClass(CDXSASScript::CLASS_OBJECT);
        } else if (DXSASEffectNamesEqual(text, "scene")) {
            script->SetScriptClass(CDXSASScript::CLASS_SCENE);
        } else if (DXSASEffectNamesEqual(text, "sceneorobject")) {
            script->SetScriptClass(CDXSASScript::CLASS_SCENEOROBJECT);
        } else {
            DXSASDebugTrace("CDXSASEffect WARNING: Unrecognized script class %s", text.c_str());
        }
    }
    if (FindDXSASScriptSetting(effect, kind, owner, "scriptorder", text)) {
        if (DXSASEffectNamesEqual(text, "standard")) {
            script->SetScriptOrder(CDXSASScript::ORDER_STANDARD);
        } else if (DXSASEffectNamesEqual(text, "preprocess")) {
            script->SetScriptOrder(CDXSASScript::ORDER_PREPROCESS);
        } else if (DXSASEffectNamesEqual(text, "postprocess")) {
            script->SetScriptOrder(CDXSASScript::ORDER_POSTPROCESS);
        } else {
            DXSASDebugTrace("CDXSASEffect WARNING: Unrecognized script order %s", text.c_str());
        }
    }
    if (FindDXSASScriptSetting(effect, kind, owner, "scriptoutput", text)) {
        if (DXSASEffectNamesEqual(text, "color")) {
            script->SetScriptOutput(CDXSASScript::OUTPUT_COLOR);
        } else {
            DXSASDebugTrace("CDXSASEffect WARNING: Unrecognized script output %s", text.c_str());
        }
    }
    if (global) {
        GFXVector4 saveState;
        FindAnnotationValue(effect, static_cast<IGFXEffectParameter*>(owner), "scriptsavestate", saveState,
                            GFXVector4{});
        uint32_t flags = 0;
        flags |= saveState.x > 0.0f ? 32u : 0u;
        flags |= saveState.y > 0.0f ? 64u : 0u;
        flags |= saveState.z > 0.0f ? 128u : 0u;
        script->SetBeginFlags(flags);
    }
}

template <class T>
T* AddDXSASEffectReference(T* object)
{
    if (object != nullptr) {
        object->AddRef();
    }
    return object;
}

CDXSASScript* FindDXSASScriptByName(const std::map<std::string, SmartPtr<CDXSASScript>>& scripts, const char* name)
{
    const auto found = scripts.find(name);
    return found == scripts.end() ? nullptr : AddDXSASEffectReference(found->second.Get());
}
} // namespace

CDXSASEffect::CDXSASEffect(CEffectWrapper* wrapper) : m_EffectWrapper(AddDXSASEffectReference(wrapper))
{
    if (wrapper == nullptr) {
        DXSASDebugTrace("CDXSASEffect WARNING: Effect wrapper passed to constructor was NULL");
    }
}

CDXSASEffect::~CDXSASEffect()
{
    ReleaseParameters();
    ReleaseScripts();
    ReleaseTextures();
    if (m_EffectWrapper != nullptr) {
        m_EffectWrapper->Release();
    }
    if (m_Technique != nullptr) {
        m_Technique->Release();
    }
}

HRESULT CDXSASEffect::Init(CDXSASEngine* engine)
{
    if (m_EffectWrapper == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: Init failed because effect wrapper was NULL");
        return E_FAIL;
    }
    if (!m_EffectWrapper->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        return S_OK;
    }
    IGFXEffectTechnique* technique = nullptr;
    if (FAILED(effect->FindNextValidTechnique(nullptr, &technique)) || technique == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: Init could not find a valid technique");
        return E_FAIL;
    }
    if (m_Technique != nullptr) {
        m_Technique->Release();
    }
    m_Technique = technique;
    m_Technique->Begin(GFXFX_SETTECHNIQUEONLY);

    if (!LoadParameters(effect.Get(), engine)) {
        ReleaseParameters();
        DXSASLogMessage("CDXSASEffect ERROR: Init failed while loading parameters");
        return E_FAIL;
    }
    if (!LoadScript(effect.Get(), engine)) {
        ReleaseParameters();
        ReleaseScripts();
        DXSASLogMessage("CDXSASEffect ERROR: Init failed while loading script information");
        return E_FAIL;
    }
    if (!LoadTextures(effect.Get(), engine)) {
        ReleaseParameters();
        ReleaseScripts();
        ReleaseTextures();
        DXSASLogMessage("CDXSASEffect ERROR: Init failed while loading texture information");
        return E_FAIL;
    }
    return S_OK;
}

CEffectWrapper* CDXSASEffect::GetEffectWrapper() const
{
    return AddDXSASEffectReference(m_EffectWrapper);
}

CDXSASScript* CDXSASEffect::GetGlobalScript() const
{
    return AddDXSASEffectReference(m_GlobalScript.Get());
}

CDXSASScript* CDXSASEffect::GetTechniqueScript(IGFXEffectTechnique* technique) const
{
    return technique == nullptr ? nullptr : FindDXSASScriptByName(m_TechniqueScripts, technique->GetName());
}

CDXSASScript* CDXSASEffect::GetPassScript(IGFXEffectPass* pass) const
{
    return pass == nullptr ? nullptr : FindDXSASScriptByName(m_PassScripts, pass->GetName());
}

int32_t CDXSASEffect::GetScriptClass() const
{
    return m_GlobalScript ? m_GlobalScript->GetScriptClass() : 0;
}

IGFXEffectTechnique* CDXSASEffect::GetCurrentTechnique() const
{
    return AddDXSASEffectReference(m_Technique);
}

void CDXSASEffect::SetCurrentTechnique(IGFXEffectTechnique* technique)
{
    AddDXSASEffectReference(technique);
    if (m_Technique != nullptr) {
        m_Technique->Release();
    }
    m_Technique = technique;
}

CDXSASParamInfo* CDXSASEffect::GetParamInfo(uint32_t index) const
{
    return index < m_Parameters.size() ? AddDXSASEffectReference(m_Parameters[index].Get()) : nullptr;
}

int CDXSASEffect::GetViewportPixelSizeParameters(std::span<const SmartPtr<CDXSASParamInfo>>& range) const
{
    range = std::span<const SmartPtr<CDXSASParamInfo>>(m_ViewportSizeParameters);
    return m_ViewportSizeParameters.empty() ? 0 : 1;
}

CDXSASTexture* CDXSASEffect::FindTextureForParameter(IGFXEffectParameter* parameter) const
{
    for (const SmartPtr<CDXSASTexture>& texture : m_Textures) {
        if (parameter != nullptr && texture->PeekParameter() == parameter) {
            return AddDXSASEffectReference(texture.Get());
        }
    }
    return nullptr;
}

HRESULT CDXSASEffect::BindTextures()
{
    HRESULT hr = E_FAIL;
    for (const SmartPtr<CDXSASTexture>& texture : m_Textures) {
        hr = texture->BindToEffect();
        if (FAILED(hr)) {
            break;
        }
    }
    return hr;
}

void CDXSASEffect::MarkScriptsForUpdate()
{
    if (m_GlobalScript) {
        m_GlobalScript->MarkCommandsForUpdate();
    }
    for (const auto& entry : m_TechniqueScripts) {
        entry.second->MarkCommandsForUpdate();
    }
    for (const auto& entry : m_PassScripts) {
        entry.second->MarkCommandsForUpdate();
    }
}

CDXSASParamInfo* CDXSASEffect::FindUIParameter(const char* uiName) const
{
    for (const SmartPtr<CDXSASParamInfo>& info : m_UIParameters) {
        if (uiName != nullptr && info->GetUIName() == uiName) {
            return info.Get();
        }
    }
    DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not find parameter with UI Name %s",
                    uiName != nullptr ? uiName : "");
    return nullptr;
}

int CDXSASEffect::CheckWrapperForValue() const
{
    if (m_EffectWrapper == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed because effect wrapper was invalid");
        return 0;
    }
    return 1;
}

SmartPtr<IGFXEffect> CDXSASEffect::TakeEffectForValue(const char* uiName) const
{
    SmartPtr<IGFXEffect> effect;
    if (!m_EffectWrapper->IsLoaded()) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to set the value for parameter %s because "
                        "effect has not loaded yet",
                        uiName);
        return effect;
    }
    effect.Attach(m_EffectWrapper->GetEffectObject());
    if (!effect) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to get effect from wrapper");
    }
    return effect;
}

int CDXSASEffect::SetUIParameterValue(const char* uiName, int32_t value)
{
    CDXSASParamInfo* info = FindUIParameter(uiName);
    if (info == nullptr) {
        return 0;
    }
    IGFXEffectParameter* parameter = info->PeekParameter();
    if (parameter == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set UI parameter %s because parameter "
                        "handle was invalid",
                        uiName);
        return 0;
    }
    if (!CheckWrapperForValue() || !TakeEffectForValue(uiName)) {
        return 0;
    }
    if (FAILED(parameter->SetBool(value))) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to set the value for parameter %s", uiName);
        return 0;
    }
    return 1;
}

int CDXSASEffect::SetUIParameterValue(const char* uiName, float value)
{
    CDXSASParamInfo* info = FindUIParameter(uiName);
    if (info == nullptr) {
        return 0;
    }
    if (info->HasUIMin() && value < info->GetUIMin().x) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set parameter %s to %f because %s has a "
                        "minimum allowed value of %f",
                        uiName, double(value), uiName, double(info->GetUIMin().x));
        return 0;
    }
    if (info->HasUIMax() && value > info->GetUIMax().x) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set parameter %s to %f because %s has a "
                        "maximum allowed value of %f",
                        uiName, double(value), uiName, double(info->GetUIMax().x));
        return 0;
    }
    IGFXEffectParameter* parameter = info->PeekParameter();
    if (parameter == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set UI parameter %s because parameter "
                        "handle was invalid",
                        uiName);
        return 0;
    }
    if (!CheckWrapperForValue() || !TakeEffectForValue(uiName)) {
        return 0;
    }
    if (FAILED(parameter->SetFloat(value))) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to set the value for parameter %s", uiName);
        return 0;
    }
    return 1;
}

int CDXSASEffect::SetUIParameterValue(const char* uiName, const GFXVector3& value)
{
    CDXSASParamInfo* info = FindUIParameter(uiName);
    if (info == nullptr) {
        return 0;
    }
    const GFXVector4& low = info->GetUIMin();
    const GFXVector4& high = info->GetUIMax();
    if (info->HasUIMin() && (value.x < low.x || value.y < low.y || value.z < low.z)) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set parameter %s to (%f, %f, %f) because "
                        "%s has a minimum allowed value of (%f, %f, %f)",
                        uiName, double(value.x), double(value.y), double(value.z), uiName, double(low.x),
                        double(low.y), double(low.z));
        return 0;
    }
    if (info->HasUIMax() && (value.x > high.x || value.y > high.y || value.z > high.z)) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set parameter %s to (%f, %f, %f) because "
                        "%s has a maximum allowed value of (%f, %f, %f)",
                        uiName, double(value.x), double(value.y), double(value.z), uiName, double(high.x),
                        double(high.y), double(high.z));
        return 0;
    }
    IGFXEffectParameter* parameter = info->PeekParameter();
    if (parameter == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set UI parameter %s because parameter "
                        "handle was invalid",
                        uiName);
        return 0;
    }
    if (!CheckWrapperForValue() || !TakeEffectForValue(uiName)) {
        return 0;
    }
    const float values[3] = {value.x, value.y, value.z};
    if (FAILED(parameter->SetFloatArray(values, 3))) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to set the value for parameter %s", uiName);
        return 0;
    }
    return 1;
}

IGFXEffectParameter* CDXSASEffect::DescribeUIParameter(const char* uiName, SmartPtr<IGFXEffect>& effect,
                                                       GFXParameterDesc& description) const
{
    if (m_EffectWrapper == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: GetUIParameterValue failed because effect wrapper is NULL");
        return nullptr;
    }
    CDXSASParamInfo* info = FindUIParameter(uiName);
    if (info == nullptr) {
        return nullptr;
    }
    IGFXEffectParameter* parameter = info->PeekParameter();
    if (parameter == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue could not set UI parameter %s because parameter "
                        "handle was invalid",
                        uiName);
        return nullptr;
    }
    effect = TakeEffectForValue(uiName);
    if (!effect) {
        return nullptr;
    }
    if (FAILED(effect->GetParameterDesc(parameter, &description))) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to get parameter description");
        return nullptr;
    }
    return parameter;
}

int CDXSASEffect::SetUIParameterValue(const char* uiName, const GFXColorValue& value)
{
    SmartPtr<IGFXEffect> effect;
    GFXParameterDesc description;
    IGFXEffectParameter* parameter = DescribeUIParameter(uiName, effect, description);
    if (parameter == nullptr) {
        return 0;
    }
    if (description.type == GFXPT_FLOAT && description.columns == 3) {
        const float rgb[3] = {value.r, value.g, value.b};
        if (FAILED(parameter->SetFloatArray(rgb, 3))) {
            DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to set 3 float color value for parameter "
                            "%s",
                            description.name.c_str());
            return 0;
        }
        return 1;
    }
    if (description.type == GFXPT_FLOAT && description.columns == 4) {
        const GFXVector4 rgba{value.r, value.g, value.b, value.a};
        if (FAILED(parameter->SetVector(&rgba))) {
            DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to set 4 float color value for parameter "
                            "%s",
                            description.name.c_str());
            return 0;
        }
        return 1;
    }
    DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed because type and size of parameter were invalid");
    return 0;
}

int CDXSASEffect::SetUIParameterValue(const char* uiName, CTextureWrapper* texture)
{
    SmartPtr<IGFXEffect> effect;
    GFXParameterDesc description;
    IGFXEffectParameter* parameter = DescribeUIParameter(uiName, effect, description);
    if (parameter == nullptr) {
        return 0;
    }
    if (description.type != GFXPT_TEXTURE && description.type != GFXPT_TEXTURE2D) {
        return 1;
    }
    SmartPtr<IGFXTexture> deviceTexture;
    if (texture != nullptr) {
        deviceTexture.Attach(texture->GetTexture());
    }
    if (FAILED(parameter->SetTexture(deviceTexture.Get()))) {
        DXSASLogMessage("CDXSASEffect ERROR: SetUIParameterValue failed to a texture for parameter %s",
                        description.name.c_str());
        return 0;
    }
    return 1;
}

int CDXSASEffect::LoadParameters(IGFXEffect* effect, CDXSASEngine* engine)
{
    DXSASDebugTrace("CDXSASEffect MESSAGE: Loading parameters for DXSAS Effect: %s",
                    m_EffectWrapper != nullptr ? m_EffectWrapper->GetName().c_str() : "");
    ReleaseParameters();
    GFXEffectDesc effectDescription;
    if (effect == nullptr || FAILED(effect->GetDesc(&effectDescription))) {
        return 0;
    }
    for (uint32_t i = 0; i < effectDescription.parameters; ++i) {
        SmartPtr<CDXSASParamInfo> info;
        info.Attach(CreateDXSASParamInfo());
        if (!info) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to allocate memory for new parameter in LoadParameters");
            return 0;
        }
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameter(i));
        if (!parameter) {
            DXSASLogMessage("CDXSASEffect ERROR: LoadParameters could not find handle for parameter %u", i);
            return 0;
        }
        info->SetParameter(parameter.Get());
        GFXParameterDesc description;
        if (FAILED(effect->GetParameterDesc(parameter.Get(), &description))) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to get parameter description in LoadParameters");
            return 0;
        }
        int32_t semantic = DXSAS_SEMANTIC_NONE;
        if (!description.semantic.empty()) {
            semantic = GetDXSASSemanticFromString(description.semantic.c_str());
            if (semantic == DXSAS_SEMANTIC_NONE && engine != nullptr && engine->GetUserDefinedSemanticCount() > 0) {
                if (engine->IsUserDefinedSemantic(description.semantic.c_str())) {
                    semantic = DXSAS_SEMANTIC_USER_DEFINED;
                }
            }
            // An unknown semantic is the application's business: not checked.
            if (semantic != DXSAS_SEMANTIC_NONE && !CheckSemanticParameterType(effect, semantic, description)) {
                DXSASLogMessage("CDXSASEffect ERROR: Failed to load parameters because parameter %s failed "
                                "type-checking",
                                description.name.c_str());
                return 0;
            }
        }
        info->SetSemantic(semantic);
        if (!LoadUIParamData(effect, parameter.Get(), info.Get())) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to load UI parameter data for parameter %s in LoadParameters",
                            description.name.c_str());
            return 0;
        }
        if (semantic == DXSAS_SEMANTIC_VIEWPORTPIXELSIZE && description.columns == 2) {
            m_ViewportSizeParameters.push_back(info);
        }
        m_Parameters.push_back(info);
    }
    return 1;
}

int CDXSASEffect::LoadUIParamData(IGFXEffect* effect, IGFXEffectParameter* parameter, CDXSASParamInfo* info)
{
    if (effect == nullptr || parameter == nullptr || info == nullptr) {
        DXSASLogMessage("CDXSASEffect ERROR: LoadUIParamData failed because parameter(s) were invalid");
        return 0;
    }
    bool tunable = false;
    std::string text;
    if (FindAnnotationString(effect, parameter, "uiwidget", text)) {
        info->SetWidget(GetDXSASUIWidgetTypeFromString(text.c_str()));
        tunable = tunable || info->GetWidget() != DXSAS_UIWIDGET_NONE;
    }
    text.clear();
    if (FindAnnotationString(effect, parameter, "uiname", text)) {
        info->SetUIName(text);
        tunable = true;
    }
    GFXVector4 value;
    if (FindAnnotationValue(effect, parameter, "uimin", value, GFXVector4{})) {
        info->SetUIMin(value);
        tunable = true;
    }
    value = GFXVector4{};
    if (FindAnnotationValue(effect, parameter, "uistep", value, GFXVector4{})) {
        info->SetUIStep(value);
        tunable = true;
    }
    value = GFXVector4{};
    if (FindAnnotationValue(effect, parameter, "uimax", value, GFXVector4{})) {
        info->SetUIMax(value);
        tunable = true;
    }
    if (tunable) {
        m_UIParameters.emplace_back(info);
    }
    return 1;
}

int CDXSASEffect::LoadScript(IGFXEffect* effect, CDXSASEngine* engine)
{
    if (effect == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: Effect was NULL in LoadScript");
        return 0;
    }
    if (engine == nullptr) {
        DXSASLogMessage("CDXSASScriptInterpreter ERROR: LoadScript failed because DXSAS Engine was NULL");
        return 0;
    }
    GFXEffectDesc effectDescription;
    if (FAILED(effect->GetDesc(&effectDescription))) {
        DXSASLogMessage("CDXSASEffect ERROR: Failed to get effect description in LoadScript");
        return 0;
    }
    bool globalFound = false;
    for (uint32_t i = 0; i < effectDescription.parameters; ++i) {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameter(i));
        if (!parameter) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to get handle to parameter %u in LoadScript", i);
            return 0;
        }
        GFXParameterDesc description;
        if (FAILED(effect->GetParameterDesc(parameter.Get(), &description))) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to get parameter description for parameter %u in LoadScript",
                            i);
            return 0;
        }
        if (description.type != GFXPT_FLOAT || !DXSASEffectNamesEqual(description.semantic, "standardsglobal")) {
            continue;
        }
        float version = 0.0f;
        parameter->GetFloat(&version);
        if (version > DXSAS_ENGINE_VERSION) {
            DXSASDebugTrace("CDXSASEffect WARNING: The DXSAS version %f defined in STANDARDSGLOBAL is newer than the "
                            "current DXSAS engine version %f",
                            double(version), double(DXSAS_ENGINE_VERSION));
        }
        std::string text;
        if (FindAnnotationString(effect, parameter.Get(), "script", text)) {
            m_GlobalScript.Reset();
            m_GlobalScript.Attach(engine->ParseScript(text.c_str(), m_EffectWrapper, -1));
            if (!m_GlobalScript) {
                DXSASLogMessage("CDXSASEffect ERROR: Failed to parse global script:\n%s", text.c_str());
                return 0;
            }
        } else {
            DXSASDebugTrace("CDXSASEffect WARNING: \"script\" annotation missing from STANDARDSGLOBAL parameter");
        }
        ReadDXSASScriptSettings(effect, EDXSASScriptOwner::Global, parameter.Get(), m_GlobalScript.Get());
        globalFound = true;
    }
    // A global script without commands would run nothing: no entry point.
    if (!m_GlobalScript || m_GlobalScript->IsEmpty()) {
        DXSASLogMessage("CDXSASEffect ERROR: Failed to find STANDARDSGLOBAL entry point in LoadScript");
        return 0;
    }
    for (uint32_t t = 0; t < effectDescription.techniques; ++t) {
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(effect->GetTechnique(t));
        if (!technique) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to get technique handle for technique %u in LoadScript", t);
            return 0;
        }
        GFXTechniqueDesc techniqueDescription;
        if (FAILED(effect->GetTechniqueDesc(technique.Get(), &techniqueDescription))) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to get technique description for technique %u when looking "
                            "for pass scripts",
                            t);
            return 0;
        }
        std::string text;
        if (!FindTechniqueAnnotationString(effect, technique.Get(), "script", text)) {
            DXSASDebugTrace("CDXSASEffect WARNING: \"script\" annotation missing from technique %s",
                            techniqueDescription.name.c_str());
            continue;
        }
        SmartPtr<CDXSASScript> script;
        script.Attach(engine->ParseScript(text.c_str(), m_EffectWrapper, int32_t(t)));
        if (!script) {
            DXSASLogMessage("CDXSASEffect ERROR: Failed to parse technique script:\n%s", text.c_str());
            return 0;
        }
        m_TechniqueScripts[techniqueDescription.name] = script;
        ReadDXSASScriptSettings(effect, EDXSASScriptOwner::Technique, technique.Get(), script.Get());
        for (uint32_t p = 0; p < techniqueDescription.passes; ++p) {
            SmartPtr<IGFXEffectPass> pass;
            pass.Attach(technique->GetPass(p, true));
            if (!pass) {
                DXSASLogMessage("CDXSASEffect ERROR: Failed to get pass handle for pass %u of technique %s in "
                                "LoadScript",
                                p, techniqueDescription.name.c_str());
                return 0;
            }
            text.clear();
            if (!FindPassAnnotationString(effect, pass.Get(), "script", text)) {
                DXSASDebugTrace("CDXSASEffect WARNING: \"script\" annotation is missing from pass %u of technique %s",
                                p, techniqueDescription.name.c_str());
                continue;
            }
            SmartPtr<CDXSASScript> passScript;
            passScript.Attach(engine->ParseScript(text.c_str(), m_EffectWrapper, int32_t(t)));
            if (!passScript) {
                DXSASLogMessage("CDXSASEffect ERROR: Failed to parse pass script:\n%s", text.c_str());
                return 0;
            }
            m_PassScripts[pass->GetName()] = passScript;
            ReadDXSASScriptSettings(effect, EDXSASScriptOwner::Pass, pass.Get(), passScript.Get());
        }
    }
    if (!globalFound) {
        DXSASLogMessage("CDXSASEffect ERROR: Could not locate STANDARDSGLOBAL parameter in effect in LoadScript.  No "
                        "script loaded.");
        return 0;
    }
    return 1;
}

int CDXSASEffect::LoadTextures(IGFXEffect* effect, CDXSASEngine* engine)
{
    GFXEffectDesc effectDescription;
    if (effect == nullptr || FAILED(effect->GetDesc(&effectDescription))) {
        DXSASLogMessage("CDXSASEffect failed to get effect description in LoadTextures");
        return 0;
    }
    for (uint32_t i = 0; i < effectDescription.parameters; ++i) {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(effect->GetParameter(i));
        if (!parameter) {
            DXSASLogMessage("CDXSASEffect ERROR: Could not get handle to parameter in LoadTextures");
            continue;
        }
        GFXParameterDesc description;
        if (FAILED(effect->GetParameterDesc(parameter.Get(), &description))) {
            DXSASLogMessage("CDXSASEffect ERROR: Could not get parameter description in LoadTextures");
            return 0;
        }
        if (description.type < GFXPT_TEXTURE || description.type > GFXPT_TEXTURECUBE) {
            continue;
        }
        SmartPtr<CDXSASTexture> texture;
        texture.Attach(CreateDXSASTexture());
        if (!texture) {
            DXSASLogMessage("CDXSASEffect ERROR: Could not allocate new texture in LoadTextures: Out of memory");
            return 0;
        }
        texture->SetParameter(parameter.Get());
        texture->SetEffectWrapper(m_EffectWrapper);
        if (FAILED(texture->Init(engine))) {
            DXSASLogMessage("CDXSASEffect ERROR: Could not initialize texture from the parameter: %s",
                            description.name.c_str());
            return 0;
        }
        m_Textures.push_back(texture);
    }
    return 1;
}

void CDXSASEffect::ReleaseParameters()
{
    m_Parameters.clear();
    m_ViewportSizeParameters.clear();
    m_UIParameters.clear();
}

void CDXSASEffect::ReleaseScripts()
{
    m_GlobalScript.Reset();
    m_TechniqueScripts.clear();
    m_PassScripts.clear();
}

void CDXSASEffect::ReleaseTextures()
{
    m_Textures.clear();
}
