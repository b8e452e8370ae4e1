/*
 * Holds a picture, a counted texture reference and the window's shared slot until a draw-task pass
 * can finish the copy. PerformTask answers false while the texture or a usable picture is missing,
 * and true once the copy was tried or is no longer wanted. True alone therefore does not mean
 * pixels were written; HasCopied tells that.
 */
#include "game/Tasks/MiniMapTask.h"

#include "engine/Core/SmartPtr.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"

CMiniMapTask::CMiniMapTask(MiniMapPixelsPtr pixels, CTextureWrapper* texture,
                           std::shared_ptr<CMiniMapPixelSlot> current)
    : m_Pixels(std::move(pixels)), m_Texture(texture), m_Current(std::move(current))
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
}

CMiniMapTask::~CMiniMapTask()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
}

bool CMiniMapTask::PerformTask()
{
    m_Copied = false;
    SmartPtr<IGFXTexture> texture;
    if (m_Texture != nullptr) {
        texture.Attach(m_Texture->GetTexture());
    }
    if (!texture || !m_Pixels || m_Pixels->mapWidth <= 0 || m_Pixels->mapHeight <= 0) {
        return false;
    }
    CheckGraphicsThread("MiniMapTask", 41);
    // Asked only after the readiness checks, so a replaced picture still answers false while the
    // texture is missing.
    if (m_Current && m_Current->GetCurrent() != m_Pixels) {
        return true;
    }
    GFXSurfaceDesc desc;
    if (SUCCEEDED(texture->GetLevelDesc(0, &desc)) && IsMiniMapTextureSizeFor(desc.width, desc.height, *m_Pixels)) {
        // A failed lock skips the copy; the next request brings new pixels.
        m_Copied = SUCCEEDED(CopyMiniMapPixels(*texture, *m_Pixels));
    }
    return true;
}
