#pragma once

#include "engine/Renderer/GFXMath.h"
#include "platform/os/HResult.h"

#include <string>

class CDrawManager;
class CTextureWrapper;
class IGFXTexture;
class IRenderer;

// A texture of the check pictures, held in a draw-manager texture handle:
// one level of A8R8G8B8, the size of its image file, or one colour. The
// handle's texture is made by the draw manager from the stored description,
// so a device loss drops it and the reset makes it again, empty; Refill
// then puts the image back, as a loader of the game would.
//
// Threads: graphics thread only.
class CCheckTexture
{
public:
    CCheckTexture() = default;
    // Releases the handle.
    ~CCheckTexture();
    CCheckTexture(const CCheckTexture&) = delete;
    CCheckTexture& operator=(const CCheckTexture&) = delete;

    // Each logs an "ERROR: " line and returns the failure; the texture is
    // then left without a handle.
    HRESULT LoadFromFile(CDrawManager& drawManager, IRenderer& renderer, const std::string& path);
    HRESULT MakeSolid(CDrawManager& drawManager, IRenderer& renderer, const GFXVector4& colour);
    // After the device was reset: fills the remade texture again. E_FAIL
    // when the handle did not get its texture back.
    HRESULT Refill(IRenderer& renderer);

    // With a reference for the caller; null without a texture.
    IGFXTexture* GetTexture() const;
    const std::string& GetName() const { return m_Name; }

private:
    HRESULT MakeHandle(CDrawManager& drawManager, uint32_t width, uint32_t height);
    HRESULT Fill(IRenderer& renderer);
    void ReleaseHandle();

    CTextureWrapper* m_Handle = nullptr;   // one reference
    std::string m_Name;                    // the file, or "solid colour"
    bool m_FromFile = false;
    GFXVector4 m_Colour;
};
