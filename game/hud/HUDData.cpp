/*
 * Holds one counted reference to a badge's texture and swaps it or hands it out.
 */
#include "game/hud/HUDData.h"

#include "engine/Renderer/Handles/TextureWrapper.h"

CHUDData::~CHUDData()
{
    SetTexture(nullptr);
}

void CHUDData::SetTexture(CTextureWrapper* texture)
{
    // Comes first so that setting the same texture again cannot free it.
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
    m_Texture = texture;
}

CTextureWrapper* CHUDData::GetTexture() const
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}
