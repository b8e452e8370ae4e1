#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CTextureWrapper;

// The textures one terrain sector draws its ground with: up to 30 ground
// textures and the blend maps that say how much of each lies under every
// vertex (three ground textures a blend map, in its red, green and blue
// channels). A sector keeps a current set and, while the terrain changes, a
// next one that the render fades in.
//
// Counted from 0; each slot holds one reference. Threads: filled by the
// texture calculation before it is handed to the terrain graphic, then only
// read, so it needs no lock of its own.
class CTerrainTextureSet : public CCoreRefCount
{
public:
    static constexpr int32_t MAX_BLEND_TEXTURES = 10;
    static constexpr int32_t MAX_GROUND_TEXTURES = 30;

    CTerrainTextureSet();
    ~CTerrainTextureSet() override;
    CTerrainTextureSet(const CTerrainTextureSet&) = delete;
    CTerrainTextureSet& operator=(const CTerrainTextureSet&) = delete;

    // With a reference for the caller when addRef is set, else borrowed
    // (valid while the set holds it). Null for an index outside 0..9
    // (blend) or 0..29 (ground), or an empty slot.
    CTextureWrapper* GetBlendTexture(int32_t index, int32_t addRef) const;
    CTextureWrapper* GetGroundTexture(int32_t index, int32_t addRef) const;
    // The slots filled, not the highest index.
    int32_t GetBlendTextureCount() const { return m_BlendTextureCount; }
    int32_t GetGroundTextureCount() const { return m_GroundTextureCount; }

    // Keeps the texture with a reference, in place of the slot's old one.
    // 1, or 0 for a null texture or an index outside 0..9 (nothing changed).
    int32_t SetBlendTexture(CTextureWrapper* texture, int32_t index);
    // Loads the file texture into the slot, in place of its old one. 1, or
    // 0 ("WARNING: ") for an index outside 0..29 or a texture that cannot
    // be had; the slot is left as it was. Graphics thread: the load runs at
    // once.
    int32_t LoadGroundTexture(const char* fileName, int32_t index);

private:
    SmartPtr<CTextureWrapper> m_BlendTextures[MAX_BLEND_TEXTURES];
    int32_t m_BlendTextureCount = 0;
    SmartPtr<CTextureWrapper> m_GroundTextures[MAX_GROUND_TEXTURES];
    int32_t m_GroundTextureCount = 0;
};
