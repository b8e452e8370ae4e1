/*
 * Saves a texture to a PNG from a draw task, which retries until both texture and renderer exist
 * and then makes one write attempt, publishing success through an atomic flag.
 */
#include "tools/common/SaveTextureTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"

CSaveTextureTask::CSaveTextureTask(CTextureWrapper* texture, const std::string& path, const char* tool)
    : m_Texture(texture), m_Path(path), m_Tool(tool != nullptr ? tool : "tool")
{
}

bool CSaveTextureTask::PerformTask()
{
    SmartPtr<IGFXTexture> drawn;
    if (m_Texture) {
        drawn.Attach(m_Texture->GetTexture());
    }
    SmartPtr<IRenderer> renderer;
    if (CDrawManager* drawManager = GetDrawManager()) {
        renderer.Attach(drawManager->GetRenderer());
    }
    // False keeps the task queued for a later pass.
    if (!drawn || !renderer) {
        return false;
    }
    const HRESULT hr = renderer->SaveTextureToFile(m_Path.c_str(), drawn.Get(), GFXIFF_PNG);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: %s: the texture %s was not written to %s (0x%08X)", m_Tool.c_str(),
                         m_Texture->GetName().c_str(), m_Path.c_str(), uint32_t(hr));
    }
    // A failed write also ends the task, so IsSaved stays false both before the attempt and after
    // a failure.
    m_Saved.store(SUCCEEDED(hr));
    return true;
}
