/*
 * Keeps the state of a chain of effect scripts and the entry points that change it. Callers on
 * other threads go through the queueing forms, which wrap their arguments in a draw task; the task
 * later calls the matching Now form, where the effect map, the enabled count and the command list
 * are changed. Init has to succeed before Execute or ParseScript can work, because both go through
 * the interpreter it makes, and Clear takes that interpreter away again. Execute publishes the
 * node and scene in members for the length of one run, so the code the interpreter calls back into
 * can read them from the engine. Lookups hand out counted references that the caller must release.
 */
#include "engine/DXSasEngine/DXSASEngine.h"

#include "engine/Core/ThreadChecks.h"
#include "engine/DXSasEngine/DXSASEffect.h"
#include "engine/DXSasEngine/DXSASEngineTasks.h"
#include "engine/DXSasEngine/DXSASGeometryRenderer.h"
#include "engine/DXSasEngine/DXSASManager.h"
#include "engine/DXSasEngine/DXSASRenderTargetSet.h"
#include "engine/DXSasEngine/DXSASScript.h"
#include "engine/DXSasEngine/DXSASScriptInterpreter.h"
#include "engine/DXSasEngine/DXSASUserDefinedSemantic.h"
#include "engine/DXSasEngine/DXSASUtility.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/SurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNode.h"
#include "engine/UpdateVertexBufferTask.h"

#include <cstring>
#include <iterator>
#include <strings.h>

namespace
{
// The full-screen quad as a triangle strip: position (x, y, z), then the
// texture coordinate (u, v).
constexpr float DXSAS_QUAD_VERTICES[4][5] = {
    {-1.0f, 1.0f, 0.9f, 0.0f, 0.0f},
    {-1.0f, -1.0f, 0.9f, 0.0f, 1.0f},
    {1.0f, 1.0f, 0.9f, 1.0f, 0.0f},
    {1.0f, -1.0f, 0.9f, 1.0f, 1.0f},
};

// Hands a task made here to the draw manager. The creator's reference is
// held across AddTask: without a graphics thread the task runs and is
// released inside AddTask, so a task the creator does not hold would be
// gone before AddTask returns.
HRESULT QueueDXSASEngineTask(CDrawManagerTask* made)
{
    // Without a draw manager the task is let go when this local pointer ends, so the requested
    // operation never happens and E_FAIL is the only trace of it.
    SmartPtr<CDrawManagerTask> task(made);
    CDrawManager* drawManager = GetDrawManager();
    if (!task || drawManager == nullptr) {
        return E_FAIL;
    }
    drawManager->AddTask(task.Get());
    // S_OK says only that the task was handed over. What the Now form answers when the task runs
    // does not come back to the caller.
    return S_OK;
}
} // namespace

CDXSASEngine::CDXSASEngine() = default;

CDXSASEngine::~CDXSASEngine()
{
    // The clear has to be immediate here: a deferred one would give a task a pointer to an engine
    // that is already being destroyed.
    Clear(0);
}

int CDXSASEngine::SetBasePath(const std::string& path)
{
    m_BasePath = path;
    return 0;
}

HRESULT CDXSASEngine::Init(const GFXViewport& viewport)
{
    // Stored ahead of every check, so the new viewport stays even when a later step fails.
    m_Viewport = viewport;
    // A second Init starts the stack afresh: a bottom set left from the
    // first would turn the new one into a nested set, whose empty targets
    // mean "the set below" instead of the back buffer.
    ReleaseTargetSets();
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr) {
        ClearEffects();
    }
    // The guard stays in scope to the end of Init because the raw pointer taken from it is used in
    // each step below and again inside CreateQuad.
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Init failed because there is no resource manager");
        return E_FAIL;
    }
    // Attach takes over the reference the resource manager returns, without adding one. The same
    // holds for the two surfaces below.
    m_ScreenSpaceEffect.Attach(resources->GetEffect("gfx/fx/fxo/screenspace.fxo", true, true));
    if (!m_ScreenSpaceEffect) {
        DXSASLogMessage("CDXSASEngine ERROR: Init failed to get screenspace shader");
        return E_FAIL;
    }
    m_BackBuffer.Attach(resources->GetBackBufferSurface("DXSASBackBufferWrapper", true));
    if (!m_BackBuffer) {
        DXSASLogMessage("CDXSASEngine ERROR: Init failed to get device back buffer");
        return E_FAIL;
    }
    m_DepthBuffer.Attach(resources->GetDeviceDepthStencilSurface("DXSASDepthStencilWrapper"));
    if (!m_DepthBuffer) {
        DXSASLogMessage("CDXSASEngine ERROR: Init failed to get depth stencil surface");
        return E_FAIL;
    }
    // The interpreter is a raw pointer that carries one reference, so a second Init must release
    // the old one by hand before overwriting it.
    if (m_Interpreter != nullptr) {
        m_Interpreter->Release();
    }
    m_Interpreter = CreateDXSASScriptInterpreter();
    SmartPtr<CDXSASRenderTargetSet> bottom;
    bottom.Attach(CreateDXSASRenderTargetSet());
    if (bottom) {
        // This set lands at index 0 because the stack was emptied above. It is the one whose empty
        // targets mean the engine's own back and depth buffers.
        m_TargetSets.push_back(bottom);
    }
    // No colour target has been set yet, so the size starts as that of the back buffer, which is
    // what colour target 0 falls back to.
    m_CurrentTargetSize.x = float(m_BackBuffer->GetWidth());
    m_CurrentTargetSize.y = float(m_BackBuffer->GetHeight());
    const HRESULT quad = CreateQuad(resources);
    if (FAILED(quad)) {
        return quad;
    }
    // Raised last, so a first Init that fails at any step leaves the flag 0. The atomic store
    // pairs with the acquire load in IsInitialized: a thread that reads 1 also sees the members
    // written above.
    m_Initialized = 1;
    return S_OK;
}

HRESULT CDXSASEngine::CreateQuad(CResourceManager* resources)
{
    // Describes one row of DXSAS_QUAD_VERTICES, so the table and these elements must change
    // together. The position takes three floats from byte 0, and the texture coordinate follows at
    // 3 * 4 = 12.
    GFXInputElement elements[3];
    elements[0].usage = GFXDECLUSAGE_POSITION;
    elements[0].type = GFXDECLTYPE_FLOAT3;
    elements[0].offset = 0;
    elements[1].usage = GFXDECLUSAGE_TEXCOORD;
    elements[1].type = GFXDECLTYPE_FLOAT2;
    elements[1].offset = 12;
    // The array is passed on as a bare pointer, so this end marker closes the list after the two
    // real elements.
    elements[2] = GFXInputElementEnd();
    m_QuadLayout.Attach(resources->GetInputLayout("DXSASQuadVertDeclWrapper", elements, 2, true, false));
    if (!m_QuadLayout) {
        DXSASLogMessage("CDXSASEngine ERROR: Init failed to create vertex declaration");
        return E_FAIL;
    }
    // Three floats and two floats make 20 bytes a vertex, so the four vertices need 80, the same
    // as the size of the table uploaded below. If the two sizes drift apart, the upload no longer
    // matches the buffer.
    const uint32_t bytes = 4 * GetInputLayoutVertexSize(elements, 0);
    m_QuadBuffer.Attach(resources->GetVertexBuffer("DXSASQuadVertBufferWrapper", bytes, 0, 0, true, false));
    if (!m_QuadBuffer) {
        DXSASLogMessage("CDXSASEngine ERROR: Init failed to create vertex buffer for buffer quad");
        return E_FAIL;
    }
    if (GetDrawManager() != nullptr) {
        // The table has static storage, so the pointer given to the task is still valid however
        // late the task runs.
        QueueDXSASEngineTask(new CUpdateVertexBufferTask(DXSAS_QUAD_VERTICES, uint32_t(sizeof(DXSAS_QUAD_VERTICES)),
                                                         nullptr, 4, m_QuadBuffer.Get(), 0, 0));
    }
    return S_OK;
}

HRESULT CDXSASEngine::GetViewport(GFXViewport* viewport) const
{
    // Both checks come before the write, so a failed call leaves the caller's viewport as it was.
    if (viewport == nullptr || GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    *viewport = m_Viewport;
    return S_OK;
}

void CDXSASEngine::SetMultisampleSettings(int enabled, int32_t type)
{
    // The request is stored first and lowered afterwards. With a renderer limit of 4, a request of
    // 8 ends as 4 and a request of 2 stays 2; with no draw manager or renderer, the 8 stays.
    m_MultisampleEnabled = enabled;
    m_MultisampleType = type;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    if (renderer && m_MultisampleType > int32_t(renderer->GetMaxMultisampleType())) {
        m_MultisampleType = int32_t(renderer->GetMaxMultisampleType());
    }
}

void CDXSASEngine::SetBackBuffer(CSurfaceWrapper* surface)
{
    GFX_THREAD_ONLY();
    // Passing null first drops the surface held so far; the device's own is then fetched below. A
    // surface given by the caller returns early and is not tested for being loaded.
    m_BackBuffer.Reset(surface);
    if (surface != nullptr) {
        return;
    }
    CResourceManagerRef guard;
    if (guard.Get() != nullptr) {
        m_BackBuffer.Attach(guard.Get()->GetBackBufferSurface("DXSASBackBufferWrapper", false));
    }
    // The first test covers both a missing resource manager and a failed fetch. A wrapper that
    // exists but is not loaded is logged and still kept.
    if (!m_BackBuffer || !m_BackBuffer->IsLoaded()) {
        DXSASLogMessage("CDXSASEngine ERROR: RenderToSurface failed to get device back buffer");
    }
}

void CDXSASEngine::SetDepthBuffer(CDepthStencilSurfaceWrapper* surface)
{
    GFX_THREAD_ONLY();
    // Works as SetBackBuffer does: a given surface is taken as it is, and null leads to the
    // device's own depth surface.
    m_DepthBuffer.Reset(surface);
    if (surface != nullptr) {
        return;
    }
    CResourceManagerRef guard;
    if (guard.Get() != nullptr) {
        m_DepthBuffer.Attach(guard.Get()->GetDeviceDepthStencilSurface("DXSASDepthStencilWrapper"));
    }
    if (!m_DepthBuffer || !m_DepthBuffer->IsLoaded()) {
        DXSASLogMessage("CDXSASEngine ERROR: RenderToSurface failed to get device depth buffer");
    }
}

HRESULT CDXSASEngine::Clear(int deferred)
{
    // A deferred clear without a draw manager could never run: the engine
    // is cleared now instead of holding its objects until it goes.
    if (deferred != 0 && GetDrawManager() != nullptr) {
        // The objects stay in place until the task runs, so S_OK from a deferred clear does not
        // mean the engine is already empty.
        return QueueDXSASEngineTask(new CDXSASEngineClearTask(this));
    }
    if (GetDrawManager() != nullptr) {
        ClearEffects();
        ClearUserDefinedSemantics();
        ClearUserDefinedCommands();
    }
    // Resetting an empty pointer does nothing, so Clear may run again on a cleared engine, as it
    // does when the destructor follows an explicit Clear(0).
    m_DepthBuffer.Reset();
    m_BackBuffer.Reset();
    m_QuadLayout.Reset();
    m_QuadBuffer.Reset();
    if (m_Interpreter != nullptr) {
        m_Interpreter->Release();
        // The null matters twice: the next Clear would otherwise release the interpreter again,
        // and Execute and ParseScript test it to refuse work until Init has run again.
        m_Interpreter = nullptr;
    }
    m_CurrentNode.Reset();
    m_ObjectNode.Reset();
    m_GeometryRenderer.Reset();
    m_ScreenSpaceEffect.Reset();
    ReleaseTargetSets();
    return S_OK;
}

void CDXSASEngine::ReleaseTargetSets()
{
    // Targets are released set by set before the stack is emptied, because
    // GetCurrentRenderTargetSet hands out references: a set still held elsewhere outlives the
    // stack, but it no longer keeps its surfaces.
    for (SmartPtr<CDXSASRenderTargetSet>& set : m_TargetSets) {
        if (set) {
            set->ReleaseTargets();
        }
    }
    m_TargetSets.clear();
}

HRESULT CDXSASEngine::AddEffect(CEffectWrapper* wrapper, const char* name, int32_t enabled)
{
    // Tested before the task is made, so nothing is allocated when no one could run it. The other
    // queueing forms below follow the same pattern.
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(new CDXSASEngineAddEffectTask(this, wrapper, name, enabled));
}

HRESULT CDXSASEngine::EnableEffect(const char* name, int32_t enabled)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(new CDXSASEngineEnableEffectTask(this, name, enabled));
}

HRESULT CDXSASEngine::SetEffectUIParameterValueBool(const char* effectName, const char* uiName, int32_t value)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(new CDXSASEngineSetEffectUIParameterValueBoolTask(this, effectName, uiName, value));
}

HRESULT CDXSASEngine::SetEffectUIParameterValueFloat(const char* effectName, const char* uiName, float value)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(new CDXSASEngineSetEffectUIParameterValueFloatTask(this, effectName, uiName, value));
}

HRESULT CDXSASEngine::SetEffectUIParameterValueFloat3(const char* effectName, const char* uiName, float x, float y,
                                                      float z)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(
        new CDXSASEngineSetEffectUIParameterValueFloat3Task(this, effectName, uiName, x, y, z));
}

HRESULT CDXSASEngine::SetEffectUIParameterValueColor(const char* effectName, const char* uiName, float red,
                                                     float green, float blue, float alpha)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(
        new CDXSASEngineSetEffectUIParameterValueColorTask(this, effectName, uiName, red, green, blue, alpha));
}

HRESULT CDXSASEngine::SetEffectUIParameterValueTexture(const char* effectName, const char* uiName,
                                                       CTextureWrapper* texture)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(
        new CDXSASEngineSetEffectUIParameterValueTextureTask(this, effectName, uiName, texture));
}

void CDXSASEngine::AddUserDefinedCommand(const char* name, UserCommandUpdateFunction update,
                                         UserCommandExecuteFunction execute)
{
    if (GetDrawManager() == nullptr) {
        return;
    }
    QueueDXSASEngineTask(new CDXSASEngineAddUserDefinedCommandTask(this, name, update, execute));
}

// The flag tells the task which of the two surfaces is meant. The pointers alone could not, since
// null is a valid request for the device's own surface.
HRESULT CDXSASEngine::QueueBackBuffer(CSurfaceWrapper* surface)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    return QueueDXSASEngineTask(new CDXSASEngineSetSurfacesTask(this, false, surface, nullptr));
}

HRESULT CDXSASEngine::QueueDepthBuffer(CDepthStencilSurfaceWrapper* surface)
{
    if (GetDrawManager() == nullptr) {
        return E_FAIL;
    }
    // True selects the depth buffer, and the colour surface argument is then left null.
    return QueueDXSASEngineTask(new CDXSASEngineSetSurfacesTask(this, true, nullptr, surface));
}

HRESULT CDXSASEngine::AddEffectNow(CEffectWrapper* wrapper, const char* name, int32_t enabled)
{
    // Checked before anything is created, so a refused call leaves the map, the count and the
    // pulse untouched.
    if (wrapper == nullptr || name == nullptr) {
        DXSASDebugTrace("CDXSASEngine WARNING: Invalid parameter(s) passed to AddEffect");
        return E_INVALIDARG;
    }
    SmartPtr<CDXSASEffect> effect;
    effect.Attach(CreateDXSASEffect(wrapper));
    if (!effect) {
        DXSASLogMessage("CDXSASEngine ERROR: Failed to allocated new DXSAS effect - out of memory");
        return E_OUTOFMEMORY;
    }
    // A wrapper still loading fails here without a line; the retry task
    // initialises it once the file is there.
    if (FAILED(effect->Init(this)) && GetDrawManager() != nullptr) {
        // The effect goes into the map below even though its Init failed. Without a graphics
        // thread this task runs at once, before the effect is stored, so it is given the effect
        // itself and not a name to look up.
        QueueDXSASEngineTask(new CDXSASInitEffectTask(effect.Get(), this));
    }
    // Stored as 0 or 1: an effect added as 2 and enabled with 1 would
    // otherwise count twice.
    effect->SetEnabled(enabled != 0 ? 1 : 0);
    // The new effect is counted before the old one is taken off. Replacing an enabled effect with
    // another enabled one goes from 1 to 2 and back to 1; replacing it with a disabled one goes
    // from 1 to 0.
    if (enabled != 0) {
        ++m_EnabledEffectCount;
    }
    // The effect stored before under this name goes, and so does its share
    // of the enabled count: the count must stay the number of enabled
    // effects the map holds.
    auto found = m_Effects.find(name);
    if (found != m_Effects.end()) {
        if (found->second && found->second->IsEnabled() != 0) {
            --m_EnabledEffectCount;
        }
        // The assignment drops the map's reference to the old effect, so its enabled state had to
        // be read before this line.
        found->second = effect;
    } else {
        m_Effects.emplace(name, effect);
    }
    // A replacement under an existing name raises the pulse as well, while enabling or disabling
    // an effect leaves it alone.
    m_ResetPulse = 1;
    return S_OK;
}

HRESULT CDXSASEngine::EnableEffectNow(const char* name, int32_t enabled)
{
    if (name == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: EnableEffect failed because effect name was invalid");
        return E_INVALIDARG;
    }
    SmartPtr<CDXSASEffect> effect;
    // FindEffect returns a counted reference; Attach takes it over, so it is released on each way
    // out.
    effect.Attach(FindEffect(name));
    if (!effect) {
        DXSASLogMessage("CDXSASEngine ERROR: EnableEffect failed to find effect %s", name);
        return E_FAIL;
    }
    // Any nonzero input becomes 1 before the comparison. Enabling an already enabled effect with 5
    // compares 1 with 1 and changes nothing, so repeated calls cannot make the count drift.
    const int32_t value = enabled != 0 ? 1 : 0;
    if ((effect->IsEnabled() != 0 ? 1 : 0) != value) {
        effect->SetEnabled(value);
        m_EnabledEffectCount += value != 0 ? 1 : -1;
    }
    return S_OK;
}

namespace
{
// The common steps of the five UI value forms: the effect by name, with a
// reference; null after logging.
SmartPtr<CDXSASEffect> FindEffectForUIValue(const CDXSASEngine& engine, const char* effectName,
                                            const char* invalidNameLine)
{
    // The text for a null name is a parameter because the float form logs a different line from
    // the others.
    if (effectName == nullptr) {
        // Passed as an argument and not as the format, so a percent sign in the text would be
        // printed as it is.
        DXSASLogMessage("%s", invalidNameLine);
        return nullptr;
    }
    SmartPtr<CDXSASEffect> effect;
    effect.Attach(engine.FindEffect(effectName));
    if (!effect) {
        DXSASLogMessage("CDXSASEngine ERROR: SetEffectUIParameterValue failed to find effect %s", effectName);
    }
    return effect;
}

constexpr const char* DXSAS_UI_INVALID_NAME =
    "CDXSASEngine ERROR: SetEffectUIParameterValue failed because effect name was invalid";
} // namespace

int CDXSASEngine::SetEffectUIParameterValueNow(const char* effectName, const char* uiName, int32_t value)
{
    // The returned pointer keeps its own reference while the value is set. A null result has
    // already been logged by the helper, so this form only turns it into 0.
    SmartPtr<CDXSASEffect> effect = FindEffectForUIValue(*this, effectName, DXSAS_UI_INVALID_NAME);
    return effect ? effect->SetUIParameterValue(uiName, value) : 0;
}

// The argument's type picks the overload: 1 goes to the integer form above and 1.0f comes here, so
// a caller must not pass a float setting as an integer.
int CDXSASEngine::SetEffectUIParameterValueNow(const char* effectName, const char* uiName, float value)
{
    SmartPtr<CDXSASEffect> effect = FindEffectForUIValue(
        *this, effectName, "CDXSASEngine ERROR: SetEffectUISliderParameterValue failed because effect name was invalid");
    return effect ? effect->SetUIParameterValue(uiName, value) : 0;
}

int CDXSASEngine::SetEffectUIParameterValueNow(const char* effectName, const char* uiName, const GFXVector3& value)
{
    SmartPtr<CDXSASEffect> effect = FindEffectForUIValue(*this, effectName, DXSAS_UI_INVALID_NAME);
    return effect ? effect->SetUIParameterValue(uiName, value) : 0;
}

int CDXSASEngine::SetEffectUIParameterValueNow(const char* effectName, const char* uiName,
                                               const GFXColorValue& value)
{
    SmartPtr<CDXSASEffect> effect = FindEffectForUIValue(*this, effectName, DXSAS_UI_INVALID_NAME);
    return effect ? effect->SetUIParameterValue(uiName, value) : 0;
}

// A null texture has to be passed as a typed pointer, because a literal 0 selects the integer
// form.
int CDXSASEngine::SetEffectUIParameterValueNow(const char* effectName, const char* uiName, CTextureWrapper* texture)
{
    SmartPtr<CDXSASEffect> effect = FindEffectForUIValue(*this, effectName, DXSAS_UI_INVALID_NAME);
    return effect ? effect->SetUIParameterValue(uiName, texture) : 0;
}

int CDXSASEngine::AddUserDefinedCommandNow(const char* name, UserCommandUpdateFunction update,
                                           UserCommandExecuteFunction execute)
{
    // Only the name is checked. The two functions are stored as given, null included, and a name
    // registered twice makes two entries.
    if (name == nullptr) {
        return 0;
    }
    SUserCommand command;
    command.name = name;
    command.update = update;
    command.execute = execute;
    m_UserCommands.push_back(std::move(command));
    return 1;
}

CDXSASEffect* CDXSASEngine::FindEffect(const char* name) const
{
    if (name == nullptr) {
        return nullptr;
    }
    // The match is exact, including case, unlike the one in IsUserDefinedSemantic. An effect
    // stored as "Blur" is not found as "blur".
    auto found = m_Effects.find(name);
    if (found == m_Effects.end() || !found->second) {
        return nullptr;
    }
    // Counted before the raw pointer leaves, so the effect survives being replaced or cleared
    // while the caller uses it. A caller that neither attaches nor releases it leaks the effect.
    found->second->AddRef();
    return found->second.Get();
}

CDXSASEffect* CDXSASEngine::GetEffectByIndex(uint32_t index) const
{
    if (index >= m_Effects.size()) {
        return nullptr;
    }
    auto entry = m_Effects.begin();
    // A map iterator advances one entry at a time, so the cost grows with the index. An index is
    // also not a lasting handle: with only "Blur" stored it is 0, and adding "Amber" moves it to
    // 1.
    std::advance(entry, index);
    CDXSASEffect* effect = entry->second.Get();
    if (effect != nullptr) {
        effect->AddRef();
    }
    return effect;
}

void CDXSASEngine::ClearEffects()
{
    m_Effects.clear();
    // The count must fall together with the map, since AddEffectNow and EnableEffectNow only
    // adjust it by one and would carry a stale value along.
    m_EnabledEffectCount = 0;
}

CDXSASUserDefinedSemantic* CDXSASEngine::GetUserDefinedSemanticByIndex(uint32_t index) const
{
    if (index >= m_UserSemantics.size()) {
        DXSASLogMessage("CDXSASEngine ERROR: GetUserDefinedSemanticByIndex failed because index was out of bounds");
        return nullptr;
    }
    CDXSASUserDefinedSemantic* semantic = m_UserSemantics[index].Get();
    if (semantic != nullptr) {
        semantic->AddRef();
    }
    return semantic;
}

int CDXSASEngine::AddUserDefinedSemantic(CDXSASUserDefinedSemantic* semantic)
{
    if (semantic == nullptr) {
        return 0;
    }
    // The new entry takes its own reference, so the caller keeps and must still release the one it
    // has. Duplicates are not looked for: a semantic added twice is listed twice.
    m_UserSemantics.emplace_back(semantic);
    return 1;
}

void CDXSASEngine::ClearUserDefinedSemantics()
{
    m_UserSemantics.clear();
}

int CDXSASEngine::IsUserDefinedSemantic(const char* name) const
{
    if (name == nullptr) {
        return 0;
    }
    for (const SmartPtr<CDXSASUserDefinedSemantic>& semantic : m_UserSemantics) {
        // Ignoring case means that a semantic named "MyColor" also answers to "MYCOLOR". The
        // search stops at the first match, so duplicates do not change the result.
        if (semantic && strcasecmp(semantic->GetName().c_str(), name) == 0) {
            return 1;
        }
    }
    return 0;
}

const char* CDXSASEngine::GetUserDefinedCommandNameByIndex(uint32_t index) const
{
    // The index is unsigned, so this one test covers every bad value. With two commands 0 and 1
    // pass and 2 is refused; with none, even 0 is refused.
    if (index >= m_UserCommands.size()) {
        DXSASLogMessage("CDXSASEngine ERROR: GetUserDefinedCommandNameByIndex could not find command %u. Index out of "
                        "bounds.",
                        index);
        return nullptr;
    }
    return m_UserCommands[index].name.c_str();
}

// The three command getters read the same list, so one index gives the name, update and execute of
// the same command as long as the list is not cleared in between.
CDXSASEngine::UserCommandUpdateFunction CDXSASEngine::GetUserDefinedCommandUpdateFunctionByIndex(uint32_t index) const
{
    if (index >= m_UserCommands.size()) {
        DXSASLogMessage("CDXSASEngine ERROR: GetUserDefinedCommandUpdateFunctionByIndex could not find command %u. "
                        "Index out of bounds.",
                        index);
        return nullptr;
    }
    return m_UserCommands[index].update;
}

CDXSASEngine::UserCommandExecuteFunction
CDXSASEngine::GetUserDefinedCommandExecuteFunctionByIndex(uint32_t index) const
{
    if (index >= m_UserCommands.size()) {
        DXSASLogMessage("CDXSASEngine ERROR: GetUserDefinedCommandExecuteFunctionByIndex could not find command %u. "
                        "Index out of bounds.",
                        index);
        return nullptr;
    }
    return m_UserCommands[index].execute;
}

void CDXSASEngine::ClearUserDefinedCommands()
{
    // Positions start again at 0 afterwards, so an index remembered from before the clear may be
    // refused or may name a different command.
    m_UserCommands.clear();
}

int CDXSASEngine::Execute(CDrawManagerNode* node, IRenderContext* context)
{
    // True before the first Init and after a Clear, so a frame that arrives then is refused and
    // does not reach a missing interpreter.
    if (m_Interpreter == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Execute failed because script interpreter was not initialized");
        return 0;
    }
    // The cast gives null both for a null context and for one that is not a scene, so the test
    // below catches the two cases together.
    IScene* scene = dynamic_cast<IScene*>(context);
    if (node == nullptr || scene == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: Execute failed because one or more parameters was invalid");
        return 0;
    }
    // Held with a reference for the whole run, so the node that GetDrawManagerNode hands out
    // cannot go away while commands use it.
    m_CurrentNode.Reset(node);
    m_CurrentScene = scene;
    m_CurrentContext = context;
    const int result = m_Interpreter->RunScript(scene, this);
    // Releasing the node here keeps the engine from holding it alive between frames.
    // m_CurrentScene is not reset, so GetCurrentScene goes on answering the last scene, which is
    // borrowed and usable only while that scene lives.
    m_CurrentNode.Reset();
    m_CurrentContext = nullptr;
    return result;
}

CDXSASScript* CDXSASEngine::ParseScript(const char* text, CEffectWrapper* wrapper, int32_t techniqueIndex)
{
    if (m_Interpreter == nullptr) {
        DXSASLogMessage("CDXSASEngine ERROR: ParseScript failed because script interpreter was not initialized");
        return nullptr;
    }
    return m_Interpreter->ParseScript(this, text, wrapper, techniqueIndex);
}

CDrawManagerNode* CDXSASEngine::GetDrawManagerNode() const
{
    // The member is filled only during Execute, so a caller outside a run gets null and must test
    // for it.
    CDrawManagerNode* node = m_CurrentNode.Get();
    if (node != nullptr) {
        node->AddRef();
    }
    return node;
}

void CDXSASEngine::SetObjectNode(CSceneNode* node)
{
    // The node stays held from one run to the next until another call replaces it or Clear drops
    // it, unlike the current node, which lasts for a single run.
    m_ObjectNode.Reset(node);
}

void CDXSASEngine::SetGeometryRenderer(CDXSASGeometryRenderer* renderer)
{
    // Kept across runs in the same way as the object node, and released by Clear along with it.
    m_GeometryRenderer.Reset(renderer);
}
