/*
 * Hands out a 4 by 4 texture with every byte set to one value, made by the first Get and filled
 * under a write lock. Making and filling are tracked apart, so the next Get retries whichever step
 * failed.
 */
#include "game/SceneNodes/WhiteFallbackTexture.h"

#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/ResourceManager.h"

#include <cstring>

namespace
{
constexpr uint32_t WHITE_FALLBACK_SIDE = 4;
} // namespace

CWhiteFallbackTexture::CWhiteFallbackTexture(const char* name, uint8_t fill) : m_Name(name), m_Fill(fill) {}

CWhiteFallbackTexture::~CWhiteFallbackTexture() = default;

CTextureWrapper* CWhiteFallbackTexture::Get()
{
    if (!m_Texture) {
        CResourceManagerRef resources;
        if (resources.Get() == nullptr) {
            return nullptr;
        }
        m_Texture.Attach(resources.Get()->GetUnmanagedTexture(m_Name, WHITE_FALLBACK_SIDE, WHITE_FALLBACK_SIDE, 1,
                                                              GFXFMT_A8R8G8B8, GFXACCESS_MANAGED, true, false));
    }
    // When the lock fails, m_Filled stays false and the texture is still returned.
    if (m_Texture && !m_Filled) {
        SmartPtr<IGFXTexture> device;
        device.Attach(m_Texture->GetTexture());
        GFXLockedRect locked;
        if (device && SUCCEEDED(device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr))) {
            // Rows lie pitch bytes apart, which may be more than the 16 written (4 texels of 4
            // bytes), so each is set separately.
            for (uint32_t row = 0; row < WHITE_FALLBACK_SIDE && locked.bits != nullptr; ++row) {
                std::memset(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch), m_Fill,
                            WHITE_FALLBACK_SIDE * 4);
            }
            device->UnlockRect(0);
            m_Filled = true;
        }
    }
    return m_Texture.Get();
}

void CWhiteFallbackTexture::Reset()
{
    m_Texture.Reset();
    // Falls with the texture, or the next one made would go out unfilled.
    m_Filled = false;
}
