/*
 * Carries out the queued operations of the effect-script engine: each PerformTask unpacks the
 * arguments its constructor stored and passes them on in one call. The result tells the queue
 * whether the task is finished, true ending it and false asking for another pass. Only the task
 * that runs an effect's Init returns false, to retry; the others run once and complete even
 * without an engine.
 */
#include "engine/DXSasEngine/DXSASEngineTasks.h"

#include "engine/Core/DebugLog.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"

CDXSASInitEffectTask::CDXSASInitEffectTask(CDXSASEffect* effect, CDXSASEngine* engine)
    : m_Effect(effect), m_Engine(engine)
{
}

// The header only forward-declares CDXSASEffect, so the destructor, which destroys a SmartPtr to
// it, is defined here where the full type is included. The other defaulted destructors below are
// here for the same reason.
CDXSASInitEffectTask::~CDXSASInitEffectTask() = default;

bool CDXSASInitEffectTask::PerformTask()
{
    // A null effect counts as a failed attempt too, so such a task also ends after MAX_FAILURES
    // passes.
    if (m_Effect && SUCCEEDED(m_Effect->Init(m_Engine.Get()))) {
        return true;
    }
    ++m_Failures;
    // The count is raised before this test: failures 1 to 9 return false and wait for another
    // pass, the tenth goes on to log and end the task.
    if (m_Failures < MAX_FAILURES) {
        return false;
    }
    EchoDebugMessage("CDXSASInitEffectTask failed %u attempts.  Terminating task.", m_Failures);
    return true;
}

bool CDXSASEngineClearTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->Clear(0);
    }
    return true;
}

CDXSASEngineAddEffectTask::CDXSASEngineAddEffectTask(CDXSASEngine* engine, CEffectWrapper* wrapper,
                                                     const char* name, int32_t enabled)
    : m_Engine(engine), m_Wrapper(wrapper), m_Name(name), m_Enabled(enabled)
{
}

CDXSASEngineAddEffectTask::~CDXSASEngineAddEffectTask() = default;

bool CDXSASEngineAddEffectTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->AddEffectNow(m_Wrapper.Get(), m_Name.Get(), m_Enabled);
    }
    return true;
}

bool CDXSASEngineEnableEffectTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->EnableEffectNow(m_Name.Get(), m_Enabled);
    }
    return true;
}

bool CDXSASEngineSetEffectUIParameterValueBoolTask::PerformTask()
{
    if (m_Engine) {
        // The type of m_Value, here int32_t, selects the overload; the sibling tasks below differ
        // in that argument alone.
        m_Engine->SetEffectUIParameterValueNow(m_EffectName.Get(), m_UIName.Get(), m_Value);
    }
    return true;
}

bool CDXSASEngineSetEffectUIParameterValueFloatTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->SetEffectUIParameterValueNow(m_EffectName.Get(), m_UIName.Get(), m_Value);
    }
    return true;
}

bool CDXSASEngineSetEffectUIParameterValueFloat3Task::PerformTask()
{
    if (m_Engine) {
        m_Engine->SetEffectUIParameterValueNow(m_EffectName.Get(), m_UIName.Get(), m_Value);
    }
    return true;
}

bool CDXSASEngineSetEffectUIParameterValueColorTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->SetEffectUIParameterValueNow(m_EffectName.Get(), m_UIName.Get(), m_Value);
    }
    return true;
}

CDXSASEngineSetEffectUIParameterValueTextureTask::CDXSASEngineSetEffectUIParameterValueTextureTask(
    CDXSASEngine* engine, const char* effectName, const char* uiName, CTextureWrapper* texture)
    : CDXSASEngineUIValueTask(engine, effectName, uiName), m_Texture(texture)
{
}

CDXSASEngineSetEffectUIParameterValueTextureTask::~CDXSASEngineSetEffectUIParameterValueTextureTask() = default;

bool CDXSASEngineSetEffectUIParameterValueTextureTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->SetEffectUIParameterValueNow(m_EffectName.Get(), m_UIName.Get(), m_Texture.Get());
    }
    return true;
}

bool CDXSASEngineAddUserDefinedCommandTask::PerformTask()
{
    if (m_Engine) {
        m_Engine->AddUserDefinedCommandNow(m_Name.Get(), m_Update, m_Execute);
    }
    return true;
}

CDXSASEngineSetSurfacesTask::CDXSASEngineSetSurfacesTask(CDXSASEngine* engine, bool depth, CSurfaceWrapper* colour,
                                                         CDepthStencilSurfaceWrapper* depthSurface)
    : m_Engine(engine), m_Depth(depth), m_Colour(colour), m_DepthSurface(depthSurface)
{
}

CDXSASEngineSetSurfacesTask::~CDXSASEngineSetSurfacesTask() = default;

bool CDXSASEngineSetSurfacesTask::PerformTask()
{
    if (!m_Engine) {
        return true;
    }
    // Only the surface m_Depth selects is used. A null one is passed on, not skipped, since null
    // asks for the device's own surface.
    if (m_Depth) {
        m_Engine->SetDepthBuffer(m_DepthSurface.Get());
    } else {
        m_Engine->SetBackBuffer(m_Colour.Get());
    }
    return true;
}
