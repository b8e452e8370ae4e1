/*
 * Keeps two fixed arrays of texture slots, each with a count of its filled slots. The setters
 * check the index first and change a slot only when they have a texture for it, so a failed call
 * leaves slot and count as they were. The getters return null for a bad index.
 */
#include "game/SceneNodes/TerrainTextureSet.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

CTerrainTextureSet::CTerrainTextureSet() = default;

CTerrainTextureSet::~CTerrainTextureSet() = default;

CTextureWrapper* CTerrainTextureSet::GetBlendTexture(int32_t index, int32_t addRef) const
{
    if (index < 0 || index >= MAX_BLEND_TEXTURES) {
        return nullptr;
    }
    CTextureWrapper* texture = m_BlendTextures[index].Get();
    // The extra reference belongs to the caller, who must release it; without addRef there is
    // nothing to release.
    if (texture != nullptr && addRef != 0) {
        texture->AddRef();
    }
    return texture;
}

CTextureWrapper* CTerrainTextureSet::GetGroundTexture(int32_t index, int32_t addRef) const
{
    if (index < 0 || index >= MAX_GROUND_TEXTURES) {
        return nullptr;
    }
    CTextureWrapper* texture = m_GroundTextures[index].Get();
    if (texture != nullptr && addRef != 0) {
        texture->AddRef();
    }
    return texture;
}

int32_t CTerrainTextureSet::SetBlendTexture(CTextureWrapper* texture, int32_t index)
{
    if (texture == nullptr || index < 0 || index >= MAX_BLEND_TEXTURES) {
        return 0;
    }
    // Only an empty slot raises the count, so replacing a texture leaves it unchanged.
    if (!m_BlendTextures[index]) {
        ++m_BlendTextureCount;
    }
    m_BlendTextures[index].Reset(texture);
    return 1;
}

int32_t CTerrainTextureSet::LoadGroundTexture(const char* fileName, int32_t index)
{
    if (index < 0 || index >= MAX_GROUND_TEXTURES) {
        EchoDebugMessage("WARNING: CTerrainTextureSet::LoadGroundTexture - slot %ld is not below %ld, '%s' not "
                         "loaded",
                         long(index), long(MAX_GROUND_TEXTURES), fileName != nullptr ? fileName : "");
        return 0;
    }
    // Loading into a local pointer first keeps the slot's present texture if the load fails.
    SmartPtr<CTextureWrapper> texture;
    CResourceManagerRef resources;
    if (resources.Get() != nullptr && fileName != nullptr && fileName[0] != '\0') {
        texture.Attach(resources.Get()->GetTexture(fileName, true, false));
    }
    if (!texture) {
        // A null name is printed as an empty string, since %s needs a valid pointer.
        EchoDebugMessage("WARNING: CTerrainTextureSet::LoadGroundTexture - no texture '%s', ground slot %ld drawn "
                         "without it",
                         fileName != nullptr ? fileName : "", long(index));
        return 0;
    }
    if (!m_GroundTextures[index]) {
        ++m_GroundTextureCount;
    }
    // The slot takes its own reference, and the local one ends with the function.
    m_GroundTextures[index] = texture;
    return 1;
}
