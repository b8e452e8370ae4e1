/*
 * Makes a one-level texture through the draw manager and fills it from an image file or with one
 * colour. Both ways go through MakeHandle and then Fill, and the source is remembered in m_Name,
 * m_FromFile and m_Colour. That is what lets Refill repeat the filling after a device reset
 * without being told the source again.
 */
#include "tools/rendercheck/CheckTexture.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"

namespace
{
// The edge of a solid-colour texture, in texels.
constexpr uint32_t SOLID_EDGE = 4;

// Called with a texel's position, which it ignores, so the whole texture gets the colour that data
// points to.
void FillWithColour(GFXVector4* colour, const GFXVector3&, const GFXVector3&, void* data)
{
    *colour = *static_cast<const GFXVector4*>(data);
}
} // namespace

CCheckTexture::~CCheckTexture()
{
    ReleaseHandle();
}

void CCheckTexture::ReleaseHandle()
{
    if (m_Handle != nullptr) {
        m_Handle->Release();
        m_Handle = nullptr;
    }
}

HRESULT CCheckTexture::MakeHandle(CDrawManager& drawManager, uint32_t width, uint32_t height)
{
    ReleaseHandle();
    m_Handle = new CTextureWrapper();
    // This is the one reference that ReleaseHandle gives back.
    m_Handle->AddRef();
    m_Handle->SetName(m_Name);
    STextureDescription description;
    description.width = width;
    description.height = height;
    description.levels = 1;
    description.format = GFXFMT_A8R8G8B8;
    description.access = GFXACCESS_MANAGED;
    // CreateTexture is given nothing but the handle, so the description has to be in it first.
    m_Handle->SetDescription(description);
    const HRESULT hr = drawManager.CreateTexture(m_Handle);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the texture of %s was not made (0x%08X)", m_Name.c_str(), uint32_t(hr));
        ReleaseHandle();
    }
    return hr;
}

HRESULT CCheckTexture::LoadFromFile(CDrawManager& drawManager, IRenderer& renderer, const std::string& path)
{
    // Set before anything can fail, because the error lines and Fill read them.
    m_Name = path;
    m_FromFile = true;
    GFXImageInfo info;
    HRESULT hr = renderer.GetImageInfoFromFile(path.c_str(), &info);
    if (FAILED(hr) || info.width == 0 || info.height == 0) {
        EchoDebugMessage("ERROR: rendercheck: the image %s cannot be read", path.c_str());
        ReleaseHandle();
        // An image of zero width or height can come with a success code, which must not reach the
        // caller as success.
        return FAILED(hr) ? hr : E_FAIL;
    }
    hr = MakeHandle(drawManager, info.width, info.height);
    if (SUCCEEDED(hr)) {
        hr = Fill(renderer);
    }
    if (FAILED(hr)) {
        ReleaseHandle();
    }
    return hr;
}

HRESULT CCheckTexture::MakeSolid(CDrawManager& drawManager, IRenderer& renderer, const GFXVector4& colour)
{
    m_Name = "solid colour";
    m_FromFile = false;
    m_Colour = colour;
    HRESULT hr = MakeHandle(drawManager, SOLID_EDGE, SOLID_EDGE);
    if (SUCCEEDED(hr)) {
        hr = Fill(renderer);
    }
    if (FAILED(hr)) {
        ReleaseHandle();
    }
    return hr;
}

HRESULT CCheckTexture::Refill(IRenderer& renderer)
{
    // The draw manager must have made the texture again before this is called; Refill does not
    // make one itself.
    if (m_Handle == nullptr || !m_Handle->IsLoaded()) {
        EchoDebugMessage("ERROR: rendercheck: the texture of %s did not come back after the reset", m_Name.c_str());
        return E_FAIL;
    }
    return Fill(renderer);
}

HRESULT CCheckTexture::Fill(IRenderer& renderer)
{
    IGFXTexture* texture = GetTexture();
    if (texture == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the handle of %s holds no texture", m_Name.c_str());
        return E_FAIL;
    }
    // Stays a failure if the texture hands out no level 0.
    HRESULT hr = E_FAIL;
    if (m_FromFile) {
        IGFXSurface* level = texture->GetTextureSurfaceLevel(0);
        if (level != nullptr) {
            // m_Name is the path here, so a refill reads the file again and needs it to be still
            // there.
            hr = renderer.LoadSurfaceFromFile(level, m_Name.c_str(), nullptr);
            level->Release();
        }
    } else {
        GFXTextureFill fill;
        fill.fill = FillWithColour;
        fill.data = &m_Colour;
        hr = renderer.FillTexture(texture, fill);
    }
    // Gives back the reference GetTexture added, on success and failure alike.
    texture->Release();
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the texture of %s was not filled (0x%08X)", m_Name.c_str(),
                         uint32_t(hr));
    }
    return hr;
}

IGFXTexture* CCheckTexture::GetTexture() const
{
    return m_Handle != nullptr ? m_Handle->GetTexture() : nullptr;
}
