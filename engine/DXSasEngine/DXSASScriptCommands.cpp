/*
 * Resolves each command's chosen option into what the command holds for its execution: a parameter
 * handle, a technique, a pass number, a value, or a kind of draw or clear. The usual Update
 * returns 1 at once when its needs-update mark is clear; otherwise it gets the option from
 * EvaluateChoice, looks it up, stores the result and clears the mark. Commands that need a
 * parameter's value or handle share ResolveDXSASValueParameter, while the two render target
 * commands call FindDXSASOptionParameter themselves because they accept an empty option. Pass
 * ignores the mark, and Technique leaves it set after a success.
 */
#include "engine/DXSasEngine/DXSASScriptCommands.h"

#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/IGFXEffect.h"

#include <strings.h>

#include <algorithm>
#include <string>

namespace
{
// The effect parameter a command's chosen option names, looked up without
// regard to case; null (logged with the class's texts) when the effect or
// the parameter is missing. An option that cannot be chosen has been
// logged by EvaluateChoice.
struct SDXSASParameterTexts
{
    const char* noEffect;
    const char* noParameter;   // %s: the option
};

SmartPtr<IGFXEffectParameter> FindDXSASOptionParameter(IGFXEffect* effect, const std::string& option,
                                                       const SDXSASParameterTexts& texts)
{
    SmartPtr<IGFXEffectParameter> parameter;
    if (effect == nullptr) {
        DXSASLogMessage("%s", texts.noEffect);
        return parameter;
    }
    parameter.Attach(effect->GetParameterByName(option.c_str()));
    if (!parameter) {
        // This text is itself the format string, so it must hold exactly one %s; noEffect is
        // printed as plain text and takes no argument.
        DXSASLogMessage(texts.noParameter, option.c_str());
    }
    return parameter;
}

// The chosen option's parameter for the commands that read a value at
// update: 1 with the parameter held in effect and parameter, or 0.
int ResolveDXSASValueParameter(const CDXSASScriptCommand& command, const SmartPtr<IGFXEffect>& effect,
                               const SDXSASParameterTexts& texts, SmartPtr<IGFXEffectParameter>& parameter)
{
    // Tested ahead of EvaluateChoice, which returns 0 without logging when there is no wrapper;
    // this way the class's own text is logged.
    if (!effect) {
        DXSASLogMessage("%s", texts.noEffect);
        return 0;
    }
    std::string option;
    uint32_t hash = 0;
    if (!command.EvaluateChoice(option, hash)) {
        return 0;
    }
    parameter = FindDXSASOptionParameter(effect.Get(), option, texts);
    return parameter ? 1 : 0;
}

// These pairs stand at file level because one class serves two command types and picks its texts
// by GetType. Classes with a single type keep theirs inside Update.
const SDXSASParameterTexts DXSAS_LOOP_GET_COUNT_TEXTS = {
    "CDXSASScriptLoopGetCount ERROR: Could not get effect from effect wrapper in Update",
    "CDXSASScriptLoopGetCount ERROR: Could not get the handle of parameter %s in Update"};
const SDXSASParameterTexts DXSAS_LOOP_GET_INDEX_TEXTS = {
    "CDXSASScriptLoopGetIndex ERROR: Could not get effect from effect wrapper in Update",
    "CDXSASScriptLoopGetIndex ERROR: Could not get the handle of parameter %s in Update"};
const SDXSASParameterTexts DXSAS_CLEAR_SET_DEPTH_TEXTS = {
    "CDXSASScriptClearSetDepth ERROR: Failed to get effect from wrapper in Update",
    "CDXSASScriptClearSetDepth ERROR: Failed to find handle for parameter %s in Update"};
const SDXSASParameterTexts DXSAS_CLEAR_SET_STENCIL_TEXTS = {
    "CDXSASScriptClearSetStencil ERROR: Failed to get effect from wrapper in Update",
    "CDXSASScriptClearSetStencil ERROR: Failed to find handle for parameter %s in Update"};
} // namespace

CDXSASScriptLoopByCount::CDXSASScriptLoopByCount(CEffectWrapper* wrapper)
    : CDXSASScriptCommand(DXSAS_COMMAND_LOOPBYCOUNT, wrapper)
{
}

int CDXSASScriptLoopByCount::Update()
{
    // Without a wrapper the command counts as resolved and m_Count stays as it was; the commands
    // that set clear values fail in that case.
    if (!NeedsUpdate() || PeekEffectWrapper() == nullptr) {
        return 1;
    }
    // Reset before the lookup, so a failed update leaves a loop of no rounds instead of the count
    // from an earlier run.
    m_Count = 0;
    const SDXSASParameterTexts texts = {
        "CDXSASScriptLoopByCount ERROR: Could not get effect from effect wrapper in Update",
        "CDXSASScriptLoopByCount ERROR: Could not get parameter handle for %s in Update"};
    SmartPtr<IGFXEffect> effect = TakeEffect();
    SmartPtr<IGFXEffectParameter> parameter;
    if (!ResolveDXSASValueParameter(*this, effect, texts, parameter)) {
        return 0;
    }
    // A negative count runs the body no time, like 0, rather than once.
    m_Count = std::max(GetIntegerFromParam(effect.Get(), parameter.Get()), 0);
    // Reached only on success: a failed lookup leaves the mark set, and the next run tries again.
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptLoopParameter::CDXSASScriptLoopParameter(int32_t type, CEffectWrapper* wrapper)
    : CDXSASScriptCommand(type, wrapper)
{
}

CDXSASScriptLoopParameter::~CDXSASScriptLoopParameter() = default;

int CDXSASScriptLoopParameter::Update()
{
    if (!NeedsUpdate() || PeekEffectWrapper() == nullptr) {
        return 1;
    }
    // Any type other than LOOPGETCOUNT gets the index texts, so a further type given to this class
    // would need its own case here.
    const SDXSASParameterTexts& texts =
        GetType() == DXSAS_COMMAND_LOOPGETCOUNT ? DXSAS_LOOP_GET_COUNT_TEXTS : DXSAS_LOOP_GET_INDEX_TEXTS;
    SmartPtr<IGFXEffectParameter> parameter;
    // The temporary effect lives until the whole condition has been evaluated, which covers the
    // lookup; afterwards only the parameter is needed.
    if (!ResolveDXSASValueParameter(*this, TakeEffect(), texts, parameter)) {
        return 0;
    }
    // The handle is kept rather than a value, and only after a successful lookup, so a failure
    // leaves the former handle in place.
    m_Parameter = parameter;
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptRenderColorTarget::CDXSASScriptRenderColorTarget(CEffectWrapper* wrapper)
    : CDXSASScriptCommand(DXSAS_COMMAND_RENDERCOLORTARGET, wrapper)
{
}

CDXSASScriptRenderColorTarget::~CDXSASScriptRenderColorTarget() = default;

int CDXSASScriptRenderColorTarget::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    std::string option;
    uint32_t hash = 0;
    // The result is not tested: a failed choice leaves the text empty and is then handled like an
    // option written empty.
    EvaluateChoice(option, hash);
    // An empty option ("RenderColorTarget0=;") goes back to the default target.
    m_Parameter.Reset();
    // The handle has been dropped by now, so a name the effect lacks leaves the command with no
    // parameter rather than an earlier target.
    if (!option.empty()) {
        const SDXSASParameterTexts texts = {
            "CDXSASScriptRenderColorTarget ERROR: Could not get effect from effect wrapper in Update",
            "CDXSASScriptRenderColorTarget ERROR: Could not get the handle of parameter %s in Update"};
        // The temporary SmartPtr keeps its reference to the end of this statement, so the raw
        // pointer stays valid during the lookup. Storing the raw pointer for later use would lose
        // that cover.
        m_Parameter = FindDXSASOptionParameter(TakeEffect().Get(), option, texts);
        if (!m_Parameter) {
            return 0;
        }
    }
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptRenderDepthStencilTarget::CDXSASScriptRenderDepthStencilTarget(CEffectWrapper* wrapper)
    : CDXSASScriptCommand(DXSAS_COMMAND_RENDERDEPTHSTENCILTARGET, wrapper)
{
}

CDXSASScriptRenderDepthStencilTarget::~CDXSASScriptRenderDepthStencilTarget() = default;

int CDXSASScriptRenderDepthStencilTarget::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    std::string option;
    uint32_t hash = 0;
    EvaluateChoice(option, hash);
    if (!option.empty()) {
        const SDXSASParameterTexts texts = {
            "CDXSASScriptRenderDepthStencilTarget ERROR: Could not get effect from effect wrapper in Update",
            "CDXSASScriptRenderDepthStencilTarget ERROR: Could not get the handle of parameter %s in Update"};
        // Looked up into a local first, so a name the effect lacks returns with m_Parameter
        // unchanged and the mark still set.
        SmartPtr<IGFXEffectParameter> parameter = FindDXSASOptionParameter(TakeEffect().Get(), option, texts);
        if (!parameter) {
            return 0;
        }
        m_Parameter = parameter;
    }
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptTechnique::CDXSASScriptTechnique(CEffectWrapper* wrapper)
    : CDXSASScriptCommand(DXSAS_COMMAND_TECHNIQUE, wrapper)
{
}

CDXSASScriptTechnique::~CDXSASScriptTechnique() = default;

int CDXSASScriptTechnique::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    // Dropped first, so that no failure below leaves a technique from an earlier run in place.
    m_Technique.Reset();
    SmartPtr<IGFXEffect> effect = TakeEffect();
    if (!effect) {
        DXSASLogMessage("CDXSASScriptTechnique ERROR: Could not get effect from effect wrapper in Update");
        return 0;
    }
    std::string name;
    uint32_t hash = 0;
    if (!EvaluateChoice(name, hash)) {
        SetNeedsUpdate(0);
        return 0;
    }
    GFXEffectDesc effectDescription;
    // A failure to read the effect, here or in the loop, keeps the mark set and is tried again
    // next run, unlike a name that cannot be chosen or found.
    if (FAILED(effect->GetDesc(&effectDescription))) {
        DXSASLogMessage("CDXSASScriptTechnique ERROR: Could not get effect description in Update");
        return 0;
    }
    // Techniques are walked by number and the first whose name equals the option wins. The
    // comparison is exact, while the words of Draw and Clear are matched without regard to case.
    for (uint32_t i = 0; i < effectDescription.techniques; ++i) {
        SmartPtr<IGFXEffectTechnique> technique;
        technique.Attach(effect->GetTechnique(i));
        if (!technique) {
            DXSASLogMessage("CDXSASScriptTechnique ERROR: Failed to get handle to technique %u in Update", i);
            return 0;
        }
        GFXTechniqueDesc description;
        if (FAILED(effect->GetTechniqueDesc(technique.Get(), &description))) {
            DXSASLogMessage("CDXSASScriptTechnique ERROR: Failed to get technique description for technique %u in "
                            "Update",
                            i);
            return 0;
        }
        if (description.name == name) {
            // The mark stays: a selector may choose another technique next run.
            m_Technique = technique;
            return 1;
        }
    }
    DXSASLogMessage("CDXSASScriptTechnique ERROR: Could not find technique with name %s in Update", name.c_str());
    // With the mark cleared, an unknown name is searched for and logged once per marking. Until
    // the next marking Update returns 1 with m_Technique null, so users of the technique have to
    // check the pointer and not just the result.
    SetNeedsUpdate(0);
    return 0;
}

void CDXSASScriptTechnique::ReleaseTechnique()
{
    // Leaves the mark alone: after a successful Update it is still set, so the next Update finds
    // the technique again.
    m_Technique.Reset();
}

CDXSASScriptPass::CDXSASScriptPass(CEffectWrapper* wrapper, int32_t techniqueIndex)
    : CDXSASScriptCommand(DXSAS_COMMAND_PASS, wrapper), m_TechniqueIndex(techniqueIndex)
{
}

int CDXSASScriptPass::Update()
{
    // There is no test of the mark here, so the selector is read on every run and a changed value
    // picks another pass without the script being marked.
    std::string name;
    uint32_t hash = 0;
    if (!EvaluateChoice(name, hash)) {
        return 0;
    }
    SmartPtr<IGFXEffect> effect = TakeEffect();
    GFXEffectDesc effectDescription;
    if (!effect || FAILED(effect->GetDesc(&effectDescription))) {
        DXSASLogMessage("CDXSASScriptPass ERROR: Failed to get effect description in Update");
        return 0;
    }
    SmartPtr<IGFXEffectTechnique> technique;
    GFXTechniqueDesc techniqueDescription;
    // A negative index means no technique. Cast to unsigned, -1 would become 4294967295, so the
    // lookup is skipped and the null technique fails the next check.
    if (m_TechniqueIndex >= 0) {
        technique.Attach(effect->GetTechnique(uint32_t(m_TechniqueIndex)));
    }
    if (!technique || FAILED(effect->GetTechniqueDesc(technique.Get(), &techniqueDescription))) {
        DXSASLogMessage("CDXSASScriptPass ERROR: Failed to get the description of the current technique in Update");
        return 0;
    }
    for (uint32_t i = 0; i < techniqueDescription.passes; ++i) {
        IGFXEffectPass* pass = technique->GetPass(i, false);
        if (pass == nullptr) {
            DXSASLogMessage("CDXSASScriptPass ERROR: Failed to get handle to pass %u in Update", i);
            return 0;
        }
        GFXPassDesc description;
        if (FAILED(effect->GetPassDesc(pass, &description))) {
            DXSASLogMessage("CDXSASScriptPass ERROR: Failed to get pass description for pass %u in Update", i);
            return 0;
        }
        if (description.name == name) {
            // The place within the technique is kept, not the pass itself: with passes p0 and p1
            // in that order, "p1" gives 1.
            m_PassNumber = int32_t(i);
            break;
        }
    }
    return 1;
}

CDXSASScriptDraw::CDXSASScriptDraw(CEffectWrapper* wrapper, int32_t techniqueIndex)
    : CDXSASScriptCommand(DXSAS_COMMAND_DRAW, wrapper), m_TechniqueIndex(techniqueIndex)
{
}

int CDXSASScriptDraw::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    std::string option;
    uint32_t hash = 0;
    // When no option can be chosen, m_DrawType keeps its value and the update still succeeds.
    // DRAW_OTHER is for an option that was chosen but is none of the three words.
    if (EvaluateChoice(option, hash)) {
        if (strcasecmp(option.c_str(), "scene") == 0) {
            m_DrawType = DRAW_SCENE;
        } else if (strcasecmp(option.c_str(), "geometry") == 0) {
            m_DrawType = DRAW_GEOMETRY;
        } else if (strcasecmp(option.c_str(), "buffer") == 0) {
            m_DrawType = DRAW_BUFFER;
        } else {
            m_DrawType = DRAW_OTHER;
        }
    }
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptClear::CDXSASScriptClear(CEffectWrapper* wrapper) : CDXSASScriptCommand(DXSAS_COMMAND_CLEAR, wrapper) {}

int CDXSASScriptClear::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    // Any start value but -1 makes EvaluateChoice split off a number, so "Color0" arrives as
    // "Color" and matches below. The number itself is not stored here.
    int32_t index = 0;
    std::string option;
    uint32_t hash = 0;
    EvaluateChoice(index, option, hash);
    if (strcasecmp(option.c_str(), "color") == 0) {
        m_ClearType = CLEAR_COLOR;
    } else if (strcasecmp(option.c_str(), "depth") == 0) {
        m_ClearType = CLEAR_DEPTH;
    } else if (strcasecmp(option.c_str(), "stencil") == 0) {
        m_ClearType = CLEAR_STENCIL;
    } else {
        // A failed choice ends up here too, since it leaves the option empty. The update still
        // returns 1, so the running script level does not fail over it; the stored type tells the
        // case apart.
        m_ClearType = CLEAR_UNRECOGNISED;
        DXSASLogMessage("CDXSASScriptClear ERROR: Unrecognized clear type %s in Update", option.c_str());
    }
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptClearSetColor::CDXSASScriptClearSetColor(CEffectWrapper* wrapper)
    : CDXSASScriptCommand(DXSAS_COMMAND_CLEARSETCOLOR, wrapper)
{
}

int CDXSASScriptClearSetColor::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    const SDXSASParameterTexts texts = {
        "CDXSASScriptClearSetColor ERROR: Failed to get effect from wrapper in Update",
        "CDXSASScriptClearSetColor ERROR: Failed to find handle for parameter %s in Update"};
    // Held in a local because the effect is needed twice, for the lookup and then for reading the
    // value.
    SmartPtr<IGFXEffect> effect = TakeEffect();
    SmartPtr<IGFXEffectParameter> parameter;
    if (!ResolveDXSASValueParameter(*this, effect, texts, parameter)) {
        return 0;
    }
    // The colour is copied out now, so a later change of the parameter shows only after the
    // command is marked again.
    m_Color = GetVector4FromParam(effect.Get(), parameter.Get());
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptClearSetValue::CDXSASScriptClearSetValue(int32_t type, CEffectWrapper* wrapper)
    : CDXSASScriptCommand(type, wrapper)
{
}

int CDXSASScriptClearSetValue::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    const SDXSASParameterTexts& texts =
        GetType() == DXSAS_COMMAND_CLEARSETDEPTH ? DXSAS_CLEAR_SET_DEPTH_TEXTS : DXSAS_CLEAR_SET_STENCIL_TEXTS;
    SmartPtr<IGFXEffect> effect = TakeEffect();
    SmartPtr<IGFXEffectParameter> parameter;
    if (!ResolveDXSASValueParameter(*this, effect, texts, parameter)) {
        return 0;
    }
    // Depth and stencil share this one float, so whoever uses it as a stencil value has to convert
    // it.
    m_Value = GetFloatFromParam(effect.Get(), parameter.Get());
    SetNeedsUpdate(0);
    return 1;
}

CDXSASScriptUserDefined::CDXSASScriptUserDefined(CEffectWrapper* wrapper)
    : CDXSASScriptCommand(DXSAS_COMMAND_USER_DEFINED, wrapper)
{
}

int CDXSASScriptUserDefined::Update()
{
    if (!NeedsUpdate()) {
        return 1;
    }
    // A command without an update function counts as resolved. Any non-zero result becomes 1, so a
    // function returning -3 has succeeded.
    const int result = m_Update != nullptr ? (m_Update() != 0 ? 1 : 0) : 1;
    // Cleared whatever the result, so the function runs once per marking; Updates after that
    // return 1 without calling it.
    SetNeedsUpdate(0);
    return result;
}

void CDXSASScriptUserDefined::SetFunctions(CDXSASEngine::UserCommandUpdateFunction update,
                                           CDXSASEngine::UserCommandExecuteFunction execute)
{
    // The mark is not set here: if Update has already run, a newly given update function waits
    // until the command is marked again.
    m_Update = update;
    m_Execute = execute;
}
