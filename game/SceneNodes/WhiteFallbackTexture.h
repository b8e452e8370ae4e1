#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CTextureWrapper;

// A small opaque white texture (or one of another fill) that a graphic
// binds where one of its own textures is missing, so a draw never samples a
// null texture or the one an earlier draw left bound. Every holder of one
// resource name shares the texture (the resource manager keeps it by name).
//
// Threads: Get fills the texture, so it is called where draw tasks run.
class CWhiteFallbackTexture
{
public:
    // name: the resource manager's key, kept borrowed (a literal). fill:
    // every byte of every texel (0xFF opaque white; 0 clear, for a layer
    // that must show nothing).
    explicit CWhiteFallbackTexture(const char* name, uint8_t fill = 0xFF);
    ~CWhiteFallbackTexture();
    CWhiteFallbackTexture(const CWhiteFallbackTexture&) = delete;
    CWhiteFallbackTexture& operator=(const CWhiteFallbackTexture&) = delete;

    // The texture, made and filled white on first use; null without a
    // resource manager or when it cannot be made.
    CTextureWrapper* Get();
    void Reset();

private:
    const char* m_Name;
    uint8_t m_Fill;
    SmartPtr<CTextureWrapper> m_Texture;
    bool m_Filled = false;
};
