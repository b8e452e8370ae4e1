#include "engine/GUI/RenderMWinTextureTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/MWin.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/DepthStencilSurfaceWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/RenderTargetSurfaceWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace
{
const char* const TASK_NAME = "CRenderMWinTextureTask";
const char* const ROOT_NAME = "RenderMWinDrawManagerRoot";
const char* const SCREEN_SPACE_EFFECT = "Gfx\\fx\\fxo\\ScreenSpace.fxo";
// Task passes the screen-space effect is waited for while it loads (some
// ten seconds of frames).
constexpr uint32_t MAX_EFFECT_WAIT_ATTEMPTS = 600;
const char* const OFFSET_PARAMETER = "fOffset";

// The tasks whose window's half is not over, one reference each. Re-entrant:
// a window's node update may queue work that makes another task.
std::recursive_mutex& ListLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::vector<CRenderMWinTextureTask*>& PreparingTasks()
{
    static std::vector<CRenderMWinTextureTask*> tasks;
    return tasks;
}

// The window's half runs inside PerformTask only where tasks are performed
// on the main thread.
bool TasksRunOnMainThread()
{
    const CDrawManager* drawManager = GetDrawManager();
    return drawManager == nullptr || !drawManager->IsGraphicsThreadRunning();
}

// Puts back the draw manager's program-wide switches and screen size
// however the drawing ends.
class CSwitchesSaved
{
public:
    explicit CSwitchesSaved(CDrawManager& drawManager)
        : m_DrawManager(drawManager), m_Text(drawManager.IsTextEnabled()),
          m_Statistics(drawManager.IsDebugStatisticsEnabled())
    {
        drawManager.GetScreenSize(m_Width, m_Height);
    }
    ~CSwitchesSaved()
    {
        m_DrawManager.SetScreenSize(m_Width, m_Height);
        m_DrawManager.SetDebugStatisticsEnabled(m_Statistics);
        m_DrawManager.SetTextEnabled(m_Text);
    }
    CSwitchesSaved(const CSwitchesSaved&) = delete;
    CSwitchesSaved& operator=(const CSwitchesSaved&) = delete;

private:
    CDrawManager& m_DrawManager;
    bool m_Text;
    bool m_Statistics;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

void SetOffset(IGFXEffectParameter* offset, float x, float y)
{
    const float values[2] = {x, y};
    offset->SetFloatArray(values, 2);
}
} // namespace

CRenderMWinTextureTask::CRenderMWinTextureTask(MWin* window, const char* saveFileName, uint32_t screenOffset)
    : m_SaveFileName(saveFileName != nullptr ? saveFileName : ""), m_ScreenOffset(screenOffset)
{
    if (window != nullptr) {
        m_TextureName = window->GetUniqueName();
        MakeTexture(window, m_TextureName.c_str(), uint32_t(std::max<int32_t>(window->GetWidth(), 0)),
                    uint32_t(std::max<int32_t>(window->GetHeight(), 0)), true);
    }
    Register();
}

CRenderMWinTextureTask::CRenderMWinTextureTask(MWin* window, const char* textureName, const char* saveFileName,
                                               uint32_t screenOffset)
    : m_SaveFileName(saveFileName != nullptr ? saveFileName : ""),
      m_TextureName(textureName != nullptr ? textureName : ""), m_ScreenOffset(screenOffset)
{
    if (window != nullptr) {
        if (m_TextureName.empty()) {
            m_TextureName = window->GetUniqueName();
        }
        MakeTexture(window, m_TextureName.c_str(), uint32_t(std::max<int32_t>(window->GetWidth(), 0)),
                    uint32_t(std::max<int32_t>(window->GetHeight(), 0)), false);
    }
    Register();
}

CRenderMWinTextureTask::~CRenderMWinTextureTask()
{
    ReleaseRoot();
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
}

const char* CRenderMWinTextureTask::GetTaskName() const
{
    return TASK_NAME;
}

int CRenderMWinTextureTask::CompleteIfReady()
{
    return 0;
}

void CRenderMWinTextureTask::Register()
{
    // The list's reference keeps the task until its window's half is over,
    // whoever else lets go of it first.
    std::lock_guard<std::recursive_mutex> hold(ListLock());
    AddRef();
    PreparingTasks().push_back(this);
    m_Registered = true;
}

void CRenderMWinTextureTask::MakeTexture(MWin* window, const char* name, uint32_t width, uint32_t height,
                                         bool handToWindow)
{
    m_Window.Reset(window);
    if (width == 0 || height == 0) {
        DebugMessage("ERROR: CRenderMWinTextureTask: the window %s has no size to draw into a texture",
                     window->GetName().c_str());
        return;
    }
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return;
    }
    // A render target, made by a reload task where the device work runs.
    m_Texture = resources.Get()->GetUnmanagedTexture(name, width, height, 1, GFXFMT_A8R8G8B8,
                                                     GFXACCESS_RENDERTARGET, true, true);
    if (m_Texture == nullptr) {
        DebugMessage("ERROR: CRenderMWinTextureTask: no texture %s for the window %s", name,
                     window->GetName().c_str());
        return;
    }
    if (handToWindow) {
        window->SetRenderTexture(m_Texture);
    }
}

void CRenderMWinTextureTask::SetWindow(MWin* window)
{
    if (window == nullptr || m_Texture != nullptr) {
        return;
    }
    const bool named = !m_TextureName.empty();
    if (!named) {
        m_TextureName = window->GetUniqueName();
    }
    MakeTexture(window, m_TextureName.c_str(), uint32_t(std::max<int32_t>(window->GetWidth(), 0)),
                uint32_t(std::max<int32_t>(window->GetHeight(), 0)), !named);
}

void CRenderMWinTextureTask::CreateTarget(MWin* window, uint32_t width, uint32_t height)
{
    if (window == nullptr || m_TextureName.empty() || m_Texture != nullptr) {
        return;
    }
    MakeTexture(window, m_TextureName.c_str(), width, height, false);
}

CTextureWrapper* CRenderMWinTextureTask::GetTexture() const
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}

bool CRenderMWinTextureTask::HasRendered() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Rendered;
}

void CRenderMWinTextureTask::ReleaseRoot()
{
    if (m_Root != nullptr) {
        m_Root->Release();
        m_Root = nullptr;
    }
}

void CRenderMWinTextureTask::Prepare()
{
    bool waiting = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        waiting = m_State == EState::Waiting;
    }
    // Only this thread moves the task on from Waiting, so the derived step
    // runs without the lock, free to call back into the task.
    if (waiting && !PrepareWindow()) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_Lock);
    if (m_State != EState::Waiting && m_State != EState::Prepared) {
        return;
    }
    MWin* window = m_Window.Get();
    if (window == nullptr || window->IsClosing() || m_Texture == nullptr) {
        ReleaseRoot();
        m_State = EState::Abandoned;
        return;
    }
    if (m_State == EState::Prepared) {
        return;
    }
    // The painters are asked after an update of the tree the drawing walks:
    // a window not drawn before makes its controls, and starts loading their
    // images, in its first node update. Asked before it, a window whose
    // images load on the graphics thread was drawn with none of them. The
    // update is also where the painters take the tiles built for them.
    window->UpdateNodeTree(nullptr, true);
    if (window->HasPendingPainterWork()) {
        // An image that never becomes ready (a pack that cannot be opened)
        // would hold the task, and a window that tasks share, for ever: past
        // the bound the window is drawn without it.
        if (m_PainterWaits < MAX_PAINTER_WAITS) {
            m_PreparedSinceWait = true;
            return;
        }
        if (!m_PainterWarned) {
            m_PainterWarned = true;
            DebugMessage("WARNING: CRenderMWinTextureTask: images of the window %s are still not ready; %s is drawn "
                         "without them", window->GetName().c_str(), m_TextureName.c_str());
        }
    }
    CDrawManagerNode* root = TakeNode();
    if (root == nullptr) {
        return;
    }
    window->SetRenderTexture(m_Texture);
    root->SetName(ROOT_NAME);
    window->SetNodeDirty();
    // Only the window's own flag is put back: an ancestor's hidden flag
    // keeps nothing from the forced walk, and hiding the window afterwards
    // would leave it hidden when its parent shows again.
    const bool hidden = window->IsHidden(false);
    if (hidden) {
        window->Show();
    }
    window->UpdateNodeTree(root, true);
    if (hidden) {
        window->Hide(false);
    }
    root->HandOverTree();
    const platform::RECT& layout = window->GetLayoutRect();
    m_Width = window->GetWidth();
    m_Height = window->GetHeight();
    m_Left = layout.left;
    m_Top = layout.top;
    m_Root = root;
    m_State = EState::Prepared;
}

void CRenderMWinTextureTask::FinishOnMainThread()
{
    bool rendered = false;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_State == EState::Finished) {
            return;
        }
        rendered = m_State == EState::Rendered;
        m_State = EState::Finished;
        ReleaseRoot();
    }
    OnWindowHalfFinished(rendered);
    if (MWin* window = m_Window.Get()) {
        SmartPtr<CTextureWrapper> held;
        held.Attach(window->GetRenderTexture());
        if (held.Get() == m_Texture) {
            window->SetRenderTexture(nullptr);
        }
    }
    std::lock_guard<std::recursive_mutex> hold(ListLock());
    if (!m_Registered) {
        return;
    }
    std::vector<CRenderMWinTextureTask*>& tasks = PreparingTasks();
    const auto found = std::find(tasks.begin(), tasks.end(), this);
    if (found != tasks.end()) {
        tasks.erase(found);
    }
    m_Registered = false;
    // The list's reference; the caller's (the queue's or a snapshot's)
    // keeps the task alive past this.
    Release();
}

void CRenderMWinTextureTask::PrepareWindowTextures()
{
    std::vector<CRenderMWinTextureTask*> tasks;
    {
        std::lock_guard<std::recursive_mutex> hold(ListLock());
        tasks = PreparingTasks();
        for (CRenderMWinTextureTask* task : tasks) {
            task->AddRef();
        }
    }
    for (CRenderMWinTextureTask* task : tasks) {
        task->Prepare();
        bool over = false;
        {
            std::lock_guard<std::mutex> hold(task->m_Lock);
            over = task->m_State == EState::Rendered || task->m_State == EState::Abandoned;
        }
        // Held only by the list and this pass: nobody will perform it again
        // (the draw manager let it go unperformed).
        if (over || task->GetRefCount() <= 2) {
            task->FinishOnMainThread();
        }
        task->Release();
    }
}

size_t CRenderMWinTextureTask::GetPreparingCount()
{
    std::lock_guard<std::recursive_mutex> hold(ListLock());
    return PreparingTasks().size();
}

bool CRenderMWinTextureTask::PerformTask()
{
    const bool mainThread = TasksRunOnMainThread();
    if (mainThread) {
        Prepare();
    }
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        if (m_State == EState::Waiting) {
            // The images load in the task passes and reach the window's nodes
            // in its preparations: a wait counts once both have run, so a
            // graphics thread busy for seconds (compiling its shaders) does
            // not spend the bound in the main thread's frames meanwhile.
            if (m_PreparedSinceWait) {
                m_PreparedSinceWait = false;
                ++m_PainterWaits;
            }
            return false;
        }
        if (m_State == EState::Prepared && !Render()) {
            return false;
        }
    }
    if (mainThread) {
        FinishOnMainThread();
    }
    if (HasRendered()) {
        AfterRender();
    }
    return true;
}

bool CRenderMWinTextureTask::Render()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer || m_Width <= 0 || m_Height <= 0) {
        // Nothing can draw: the window's half ends without a picture.
        ReleaseRoot();
        m_State = EState::Abandoned;
        return true;
    }
    if (!m_Texture->IsLoaded()) {
        return false;
    }
    const HRESULT hr = DrawIntoTexture();
    if (hr == S_FALSE) {
        return false;
    }
    ReleaseRoot();
    m_Rendered = SUCCEEDED(hr);
    m_State = m_Rendered ? EState::Rendered : EState::Abandoned;
    return true;
}

HRESULT CRenderMWinTextureTask::DrawIntoTexture()
{
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    renderer.Attach(drawManager->GetRenderer());
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return E_FAIL;
    }
    const uint32_t width = uint32_t(m_Width);
    const uint32_t height = uint32_t(m_Height);
    // The surfaces are cached by name at their first size: the size is in
    // the name, so a window drawn again at another size (a banner widened
    // by a long name) gets surfaces of its size, and its picture is then
    // stretched into the texture, which keeps its own.
    const std::string surfaceName =
        m_TextureName + "_" + std::to_string(width) + "x" + std::to_string(height);
    SmartPtr<CRenderTargetSurfaceWrapper> target;
    target.Attach(resources.Get()->GetRenderTargetSurface(surfaceName.c_str(), width, height, GFXFMT_A8R8G8B8,
                                                          uint32_t(renderer->GetMultisampleType()),
                                                          renderer->GetMultisampleQuality(), true, false));
    if (!target || !target->IsLoaded()) {
        return S_FALSE;
    }
    const std::string depthName = surfaceName + "_depth";
    SmartPtr<CDepthStencilSurfaceWrapper> depth;
    depth.Attach(resources.Get()->GetDepthStencilSurface(depthName.c_str(), float(width), float(height),
                                                         GFXFMT_D24S8, uint32_t(renderer->GetMultisampleType()),
                                                         renderer->GetMultisampleQuality(), false, true));
    if (!depth || !depth->IsLoaded()) {
        return S_FALSE;
    }
    // The window's images are drawn by the screen-space effect: without it
    // (or without the offset a window needs off the origin) the texture
    // would stay blank.
    SmartPtr<CEffectWrapper> effect;
    effect.Attach(resources.Get()->GetEffect(SCREEN_SPACE_EFFECT, true, true));
    // A slow load is waited for; one that never ends (its device object
    // cannot be made) is taken as missing after a bounded wait, or the task
    // would be performed every pass for the rest of the run.
    if (effect && !effect->IsLoaded() && GetAttempts() < MAX_EFFECT_WAIT_ATTEMPTS) {
        return S_FALSE;
    }
    SmartPtr<IGFXEffect> effectObject;
    if (effect) {
        effectObject.Attach(effect->GetEffectObject());
    }
    SmartPtr<IGFXEffectParameter> offset;
    if (effectObject) {
        offset.Attach(effectObject->GetParameterByName(OFFSET_PARAMETER));
    }
    if (!offset) {
        DebugMessage("WARNING: CRenderMWinTextureTask: %s or its parameter %s is missing; %s is not drawn",
                     SCREEN_SPACE_EFFECT, OFFSET_PARAMETER, m_TextureName.c_str());
        return E_FAIL;
    }

    IGFXSurface* surface = nullptr;
    SmartPtr<IGFXSurface> savedTarget;
    if (SUCCEEDED(renderer->GetRenderTarget(0, &surface))) {
        savedTarget.Attach(surface);
    }
    surface = nullptr;
    SmartPtr<IGFXSurface> savedDepth;
    if (SUCCEEDED(renderer->GetDepthStencilSurface(&surface))) {
        savedDepth.Attach(surface);
    }
    HRESULT hr = SetRenderTarget(0, target.Get());
    if (SUCCEEDED(hr)) {
        hr = SetDepthStencil(depth.Get());
    }
    if (SUCCEEDED(hr)) {
        CSwitchesSaved switches(*drawManager);
        if (m_RenderTexts == 0) {
            drawManager->SetTextEnabled(false);
        }
        drawManager->SetDebugStatisticsEnabled(false);
        // The texts are placed by the text renderer, not the effect: both move.
        CDeferredTextRenderer* text = GetDeferredTextRenderer();
        float textX = 0.0f;
        float textY = 0.0f;
        if (text != nullptr) {
            text->GetOffset(textX, textY);
        }
        if (m_ScreenOffset != 0) {
            SetOffset(offset.Get(), -float(m_Left), -float(m_Top));
            if (text != nullptr) {
                text->SetOffset(textX - float(m_Left), textY - float(m_Top));
            }
        }
        drawManager->SetScreenSize(m_Width, m_Height);
        hr = renderer->BeginScene();
        if (SUCCEEDED(hr)) {
            // A texture drawn again over its last picture, or over what the
            // surface held before: transparent where the window draws nothing.
            renderer->Clear(0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0, true, true, false);
            hr = drawManager->RenderTreeWithoutPresent(m_Root);
            renderer->EndScene();
        }
        if (m_ScreenOffset != 0) {
            SetOffset(offset.Get(), 0.0f, 0.0f);
            if (text != nullptr) {
                text->SetOffset(textX, textY);
            }
        }
    }
    RestoreRenderTarget(0, savedTarget.Get());
    RestoreDepthStencil(savedDepth.Get());
    if (FAILED(hr)) {
        DebugMessage("ERROR: CRenderMWinTextureTask: %s could not be drawn (0x%08X)", m_TextureName.c_str(),
                     uint32_t(hr));
        return hr;
    }

    SmartPtr<IGFXTexture> texture;
    texture.Attach(m_Texture->GetTexture());
    SmartPtr<IGFXSurface> level;
    SmartPtr<IGFXSurface> drawn;
    if (texture) {
        level.Attach(texture->GetTextureSurfaceLevel(0));
    }
    drawn.Attach(target->GetSurface());
    const STextureDescription& description = m_Texture->GetDescription();
    const GFXRect source{0, 0, m_Width, m_Height};
    const GFXRect destination{0, 0, int32_t(std::min(width, description.width)),
                              int32_t(std::min(height, description.height))};
    hr = level && drawn ? renderer->StretchRect(drawn.Get(), &source, level.Get(), &destination, GFXTEXF_LINEAR)
                        : E_FAIL;
    if (FAILED(hr)) {
        DebugMessage("ERROR: CRenderMWinTextureTask: %s could not be copied into its texture (0x%08X)",
                     m_TextureName.c_str(), uint32_t(hr));
        return hr;
    }
    if (!m_SaveFileName.empty()) {
        hr = renderer->SaveTextureToFile(m_SaveFileName.c_str(), texture.Get(), GFXIFF_PNG);
        if (FAILED(hr)) {
            DebugMessage("ERROR: CRenderMWinTextureTask: %s could not be saved as %s (0x%08X)",
                         m_TextureName.c_str(), m_SaveFileName.c_str(), uint32_t(hr));
            return hr;
        }
        // Later loads by the file's name find the picture just saved.
        AddResourceFile(m_SaveFileName.c_str());
    }
    return S_OK;
}

HRESULT CRenderMWinTextureTask::RestoreRenderTarget(uint32_t index, IGFXSurface* surface)
{
    CDrawManager* drawManager = GetDrawManager();
    if (surface == nullptr) {
        return E_POINTER;
    }
    return drawManager != nullptr ? drawManager->SetRenderTarget(index, surface) : E_FAIL;
}

HRESULT CRenderMWinTextureTask::SetRenderTarget(uint32_t index, CRenderTargetSurfaceWrapper* surface)
{
    SmartPtr<IGFXSurface> object;
    if (surface != nullptr) {
        object.Attach(surface->GetSurface());
    }
    // Not through the virtual restore: a derived task's restore undoes what
    // its own SetRenderTarget points at this surface.
    return object ? CRenderMWinTextureTask::RestoreRenderTarget(index, object.Get()) : E_POINTER;
}

HRESULT CRenderMWinTextureTask::RestoreDepthStencil(IGFXSurface* surface)
{
    CDrawManager* drawManager = GetDrawManager();
    if (surface == nullptr) {
        return E_POINTER;
    }
    return drawManager != nullptr ? drawManager->SetDepthStencilSurface(surface) : E_FAIL;
}

HRESULT CRenderMWinTextureTask::SetDepthStencil(CDepthStencilSurfaceWrapper* surface)
{
    SmartPtr<IGFXSurface> object;
    if (surface != nullptr) {
        object.Attach(surface->GetSurface());
    }
    return object ? CRenderMWinTextureTask::RestoreDepthStencil(object.Get()) : E_POINTER;
}
