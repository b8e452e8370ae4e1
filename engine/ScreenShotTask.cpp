#include "engine/ScreenShotTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"

#include <new>

namespace
{
// Releases a renderer object when the step that took it ends, whichever
// way it ends.
template <typename T>
class CHeld
{
public:
    CHeld() = default;
    ~CHeld()
    {
        if (m_Object != nullptr) {
            m_Object->Release();
        }
    }
    CHeld(const CHeld&) = delete;
    CHeld& operator=(const CHeld&) = delete;
    T** Out() { return &m_Object; }
    T* Get() const { return m_Object; }
    void Reset(T* object)
    {
        if (m_Object != nullptr) {
            m_Object->Release();
        }
        m_Object = object;
    }

private:
    T* m_Object = nullptr;
};
} // namespace

CScreenShotTask::CScreenShotTask(const char* fileName, uint32_t imageFileFormat, bool resize)
    : m_FileName(fileName != nullptr ? fileName : ""), m_ImageFileFormat(imageFileFormat), m_Resize(resize)
{
}

void CScreenShotTask::SetSize(uint32_t width, uint32_t height)
{
    m_Width = width;
    m_Height = height;
}

bool CScreenShotTask::PerformTask()
{
    m_Result = CreateScreenShotImage();
    return true;
}

HRESULT CScreenShotTask::CreateScreenShotImage()
{
    CDrawManager* drawManager = GetDrawManager();
    CHeld<IRenderer> renderer;
    renderer.Reset(drawManager != nullptr ? drawManager->GetRenderer() : nullptr);
    if (renderer.Get() == nullptr || m_FileName.empty()) {
        DebugMessage("DrawManager::CreateScreenShotImage FAILED to get back buffer surface");
        return E_FAIL;
    }
    // Every surface is let go before the task ends: a back buffer still
    // held would make the device refuse its next reset.
    CHeld<IGFXSurface> backBuffer;
    HRESULT hr = renderer.Get()->GetBackBuffer(backBuffer.Out(), 0, 0);
    if (FAILED(hr) || backBuffer.Get() == nullptr) {
        DebugMessage("DrawManager::CreateScreenShotImage FAILED to get back buffer surface");
        return FAILED(hr) ? hr : E_FAIL;
    }
    // A multisampled back buffer cannot be read back nor stretched as it
    // is (a scaled copy of it came out black): it is resolved into a plain
    // surface of its own size first.
    IGFXSurface* source = backBuffer.Get();
    CHeld<IGFXSurface> resolved;
    GFXSurfaceDesc backDesc;
    if (SUCCEEDED(backBuffer.Get()->GetDesc(&backDesc)) && backDesc.multisampleType != 0) {
        hr = renderer.Get()->CreateRenderTarget(resolved.Out(), backDesc.width, backDesc.height, GFXFMT_A8R8G8B8, 0, 0,
                                                true);
        if (FAILED(hr) || resolved.Get() == nullptr) {
            DebugMessage("DrawManager::CreateScreenShotImage FAILED to create screen shot surface");
            return FAILED(hr) ? hr : E_FAIL;
        }
        hr = renderer.Get()->StretchRect(backBuffer.Get(), nullptr, resolved.Get(), nullptr, GFXTEXF_NONE);
        if (FAILED(hr)) {
            DebugMessage("DrawManager::CreateScreenShotImage FAILED to resolve the multisampled back buffer");
            return hr;
        }
        source = resolved.Get();
    }
    CHeld<IGFXSurface> shot;
    if (m_Resize) {
        // A picture for the player: opaque, whatever alpha the frame's
        // blending left in the back buffer.
        hr = renderer.Get()->CreateRenderTarget(shot.Out(), m_Width, m_Height, GFXFMT_X8R8G8B8, 0, 0, true);
        if (FAILED(hr) || shot.Get() == nullptr) {
            DebugMessage("DrawManager::CreateScreenShotImage FAILED to create screen shot surface");
            return FAILED(hr) ? hr : E_FAIL;
        }
        hr = renderer.Get()->StretchRect(source, nullptr, shot.Get(), nullptr, GFXTEXF_LINEAR);
        if (FAILED(hr)) {
            DebugMessage("DrawManager::CreateScreenShotImage FAILED to copy back buffer to screen shot surface");
            return hr;
        }
        source = shot.Get();
    }
    hr = renderer.Get()->SaveSurfaceToFile(m_FileName.c_str(), source, m_ImageFileFormat);
    if (FAILED(hr)) {
        DebugMessage("DrawManager::CreateScreenShotImage FAILED to save surface to file");
        return hr;
    }
    // A file of the same name indexed before is replaced by this one.
    AddResourceFile(m_FileName.c_str());
    return S_OK;
}

HRESULT CreateDrawManagerScreenShot(const char* fileName, uint32_t imageFileFormat, bool resize, uint32_t width,
                                    uint32_t height)
{
    if (fileName == nullptr) {
        return E_INVALIDARG;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return E_FAIL;
    }
    SmartPtr<CScreenShotTask> task(new (std::nothrow) CScreenShotTask(fileName, imageFileFormat, resize));
    if (!task) {
        return E_OUTOFMEMORY;
    }
    if (resize) {
        task->SetSize(width, height);
    }
    drawManager->AddTask(task.Get());
    return S_OK;
}
