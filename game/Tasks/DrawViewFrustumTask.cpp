/*
 * Keeps a reference to the texture for the task's whole life and, when performed, copies the
 * prepared pixels into it.
 */
#include "game/Tasks/DrawViewFrustumTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"

CDrawViewFrustumTask::CDrawViewFrustumTask(MiniMapPixelsPtr pixels, CTextureWrapper* texture)
    : m_Pixels(std::move(pixels)), m_Texture(texture)
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
}

CDrawViewFrustumTask::~CDrawViewFrustumTask()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
}

bool CDrawViewFrustumTask::PerformTask()
{
    m_Copied = false;
    SmartPtr<IGFXTexture> texture;
    if (m_Texture != nullptr) {
        texture.Attach(m_Texture->GetTexture());
    }
    // False means not ready yet, so the task is to be performed again.
    if (!texture) {
        return false;
    }
    CheckGraphicsThread("MiniMapTask", 120);
    GFXSurfaceDesc desc;
    if (m_Pixels && SUCCEEDED(texture->GetLevelDesc(0, &desc)) &&
        IsPictureTextureSizeFor(desc.width, desc.height, *m_Pixels)) {
        m_Copied = SUCCEEDED(CopyMiniMapPixels(*texture, *m_Pixels));
    }
    // Also reached if the size did not match or the copy failed: the task is finished either way,
    // and only HasCopied tells the difference.
    return true;
}
