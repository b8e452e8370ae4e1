/*
 * Sets up a chain of post effects and reports, as text, what that chain is doing. The start-up
 * runs in a fixed order: the engine is made, initialised by a task that the caller waits for,
 * given the probe command, and then given its effects. While the chain draws, the probe adds to
 * totals shared by the whole program. The description joins those totals with the engine's own
 * list of effects and the UI values read back from them, so it shows the state held rather than
 * the state asked for.
 */
#include "tools/scenecheck/SceneCheckPost.h"

#include "engine/Core/DebugLog.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASParamInfo.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/ResourceManager.h"
#include "tools/common/ToolGraphics.h"

#include <cstdio>
#include <strings.h>
#include <thread>

namespace
{
// Init on the thread that draws.
class CInitSceneCheckEngineTask : public CDrawManagerTask
{
public:
    CInitSceneCheckEngineTask(CDXSASEngine* engine, const GFXViewport& viewport) : m_Engine(engine), m_Viewport(viewport)
    {
    }
    const char* GetTaskName() const override { return "InitSceneCheckEngineTask"; }
    bool PerformTask() override
    {
        m_Result = m_Engine->Init(m_Viewport);
        // True even when Init fails: the outcome travels in m_Result, which the starter checks
        // after its wait.
        return true;
    }
    // Starts as a failure, so a task that never ran cannot pass for a successful start.
    HRESULT m_Result = E_FAIL;

private:
    SmartPtr<CDXSASEngine> m_Engine;
    GFXViewport m_Viewport;
};

// The value the effect's parameter of that UI name holds; false without one.
bool ReadUIValue(const CDXSASEffect& effect, const std::string& uiName, float& value)
{
    for (uint32_t index = 0; index < effect.GetParameterCount(); ++index) {
        SmartPtr<CDXSASParamInfo> info;
        info.Attach(effect.GetParamInfo(index));
        // The first parameter with the name decides: if it has no effect parameter or its float
        // cannot be read, the answer is false and later ones are not tried.
        if (info && info->GetUIName() == uiName) {
            SmartPtr<IGFXEffectParameter> parameter;
            parameter.Attach(info->GetParameter());
            return parameter && SUCCEEDED(parameter->GetFloat(&value));
        }
    }
    return false;
}

// The reset pulse the wrapper's effect holds in its parameter of that
// semantic; -1 without one.
int ReadResetPulse(CEffectWrapper* wrapper)
{
    SmartPtr<IGFXEffect> object;
    if (wrapper != nullptr) {
        object.Attach(wrapper->GetEffectObject());
    }
    if (!object) {
        return -1;
    }
    // No count is asked for; the walk ends at the first index that yields no parameter. A
    // parameter with the right semantic whose bool cannot be read does not end it, so a later one
    // may still answer.
    for (uint32_t index = 0;; ++index) {
        SmartPtr<IGFXEffectParameter> parameter;
        parameter.Attach(object->GetParameter(index));
        if (!parameter) {
            return -1;
        }
        GFXParameterDesc desc;
        int32_t pulse = 0;
        if (SUCCEEDED(object->GetParameterDesc(parameter.Get(), &desc)) &&
            strcasecmp(desc.semantic.c_str(), "fxcomposer_resetpulse") == 0 && SUCCEEDED(parameter->GetBool(&pulse))) {
            return pulse != 0 ? 1 : 0;
        }
    }
}

// What the "ResetPulseProbe" command saw, run by run: it runs on the thread
// that draws, inside the chain, after the effect's semantics were set for
// the run; the frame's line reads it between frames on the same thread.
struct SPulseProbe
{
    uint32_t runs = 0;
    uint32_t pulses = 0;       // runs that read the pulse true
    bool firstRead = false;    // the first run read it true
};
// Nothing here resets these totals, so they cover each probe run since the program started. They
// have no lock and depend on the writer and the reader sharing one thread.
SPulseProbe g_PulseProbe;

int32_t UpdatePulseProbe()
{
    return 1;
}

int32_t ExecutePulseProbe(const char* /*option*/, uint32_t /*optionHash*/, CEffectWrapper* wrapper,
                          CDrawManagerNode* /*node*/)
{
    const int pulse = ReadResetPulse(wrapper);
    if (pulse < 0) {
        EchoDebugMessage("ERROR: scenecheck: ResetPulseProbe in an effect without a reset-pulse parameter");
        return 0;
    }
    ++g_PulseProbe.runs;
    // The pulse is 0 or 1 here, as -1 has already returned; cast to unsigned, -1 would spoil the
    // sum. Runs reading true, false, false leave runs at 3, pulses at 1 and firstRead true.
    g_PulseProbe.pulses += uint32_t(pulse);
    if (g_PulseProbe.runs == 1) {
        g_PulseProbe.firstRead = pulse != 0;
    }
    return 1;
}
} // namespace

std::vector<SSceneCheckEffect> GetSceneCheckPostEffects(const std::string& post)
{
    // The match is exact and case-sensitive. Any other word gives an empty list, for which the run
    // starts no engine.
    std::vector<SSceneCheckEffect> effects;
    if (post == "blur" || post == "both") {
        effects.push_back({"Blur", "Gfx\\fx\\fxo\\Blur.fxo"});
    }
    if (post == "sepia" || post == "both") {
        effects.push_back({"Sepia", "Gfx\\fx\\fxo\\Sepia.fxo"});
    }
    return effects;
}

bool StartSceneCheckPost(const std::vector<SSceneCheckEffect>& effects, SToolGraphics& graphics,
                         SmartPtr<CDXSASEngine>& engine)
{
    CDrawManager* drawManager = graphics.drawManager;
    engine.Attach(CreateDXSASEngine());
    if (!engine || drawManager == nullptr) {
        EchoDebugMessage("ERROR: scenecheck: no effect-script engine could be made");
        return false;
    }
    GFXViewport viewport;
    viewport.width = uint32_t(graphics.width);
    viewport.height = uint32_t(graphics.height);
    viewport.minZ = 0.0f;
    viewport.maxZ = 1.0f;
    // The reference kept here lets the result be read after the draw manager is done with the
    // task. The wait has to come first, since until then m_Result still holds its initial failure.
    SmartPtr<CInitSceneCheckEngineTask> init(new CInitSceneCheckEngineTask(engine.Get(), viewport));
    drawManager->AddTask(init.Get());
    if (!WaitForToolTasks(graphics) || FAILED(init->m_Result)) {
        EchoDebugMessage("ERROR: scenecheck: the effect-script engine did not start (0x%08X)",
                         uint32_t(init->m_Result));
        return false;
    }
    // Before the effects, whose scripts may name it.
    engine->AddUserDefinedCommand("ResetPulseProbe", &UpdatePulseProbe, &ExecutePulseProbe);
    CResourceManagerRef resources;
    for (const SSceneCheckEffect& effect : effects) {
        SmartPtr<CEffectWrapper> wrapper;
        if (resources.Get() != nullptr) {
            wrapper.Attach(resources.Get()->GetEffect(effect.file.c_str(), true, true));
        }
        if (!wrapper) {
            EchoDebugMessage("ERROR: scenecheck: the effect %s (%s) cannot be had; left out", effect.name.c_str(),
                             effect.file.c_str());
            // A missing effect does not fail the start: even with all of them missing the result
            // is true and the engine has no effects from this list.
            continue;
        }
        engine->AddEffect(wrapper.Get(), effect.name.c_str(), 1);
    }
    return true;
}

void SetSceneCheckUIValues(CDXSASEngine& engine, const std::vector<SSceneCheckUIValue>& values)
{
    if (values.empty()) {
        return;
    }
    // Capturing by reference works because the join below keeps both arguments alive until the
    // thread has ended.
    std::thread setter([&engine, &values]() {
        for (const SSceneCheckUIValue& value : values) {
            engine.SetEffectUIParameterValueFloat(value.effect.c_str(), value.uiName.c_str(), value.value);
        }
    });
    setter.join();
}

std::string DescribeSceneCheckChain(CDXSASEngine& engine, const std::vector<SSceneCheckEffect>& effects,
                                    const std::vector<SSceneCheckUIValue>& values)
{
    std::string chain;
    std::string leftOut;
    // The engine's own order (its index), each effect named by the name it
    // was added under.
    for (uint32_t index = 0; index < engine.GetEffectCount(); ++index) {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(engine.GetEffectByIndex(index));
        if (!effect || effect->IsEnabled() == 0) {
            continue;
        }
        for (const SSceneCheckEffect& added : effects) {
            SmartPtr<CDXSASEffect> named;
            named.Attach(engine.FindEffect(added.name.c_str()));
            // The engine's entry is matched to a name by looking the name up and comparing
            // pointers. The entry is not null here, so a name that finds nothing cannot match, and
            // an enabled effect that matches no name in the list is not reported.
            if (named.Get() != effect.Get()) {
                continue;
            }
            // An effect that never initialised has no script: the chain
            // runs without it.
            SmartPtr<CDXSASScript> script;
            script.Attach(effect->GetGlobalScript());
            if (!script) {
                leftOut += (leftOut.empty() ? "" : ", ") + added.name;
                break;
            }
            chain += (chain.empty() ? "" : ", ") + added.name;
            break;
        }
    }
    std::string line = "chain " + (chain.empty() ? std::string("empty") : chain);
    if (!leftOut.empty()) {
        line += "; left out " + leftOut;
    }
    // Without a probe run the part is omitted rather than shown as 0 of 0. After the three runs
    // true, false, false it reads "reset pulse true in 1 of 3 runs (the first)".
    if (g_PulseProbe.runs > 0) {
        line += "; reset pulse true in " + std::to_string(g_PulseProbe.pulses) + " of " +
                std::to_string(g_PulseProbe.runs) + " runs (" + (g_PulseProbe.firstRead ? "the first" : "not the first") +
                ")";
    }
    for (const SSceneCheckUIValue& value : values) {
        SmartPtr<CDXSASEffect> effect;
        effect.Attach(engine.FindEffect(value.effect.c_str()));
        float held = 0.0f;
        // Large enough for any finite float: the greatest has 39 digits before the point, so with
        // a sign, the point, three decimals and the terminator it takes 45 characters.
        char text[64];
        if (effect && ReadUIValue(*effect, value.uiName, held)) {
            std::snprintf(text, sizeof(text), "%.3f", double(held));
        } else {
            // Covers an effect the engine does not find as well as a parameter that is absent or
            // unreadable, so each value asked for still gets its entry in the line.
            std::snprintf(text, sizeof(text), "none");
        }
        line += "; " + value.effect + " " + value.uiName + " " + text;
    }
    return line;
}
