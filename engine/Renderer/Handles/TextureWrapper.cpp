#include "engine/Renderer/Handles/TextureWrapper.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/IGFXTexture.h"

CTextureWrapper::~CTextureWrapper()
{
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
}

void CTextureWrapper::ResetTextureValues()
{
    // Released rather than forgotten: a description reset on a loaded handle
    // would otherwise leak the texture.
    if (m_Texture != nullptr) {
        m_Texture->Release();
        m_Texture = nullptr;
    }
    m_Description = STextureDescription{};
    m_RecreateOnReset = true;
    m_ImageWidth = 0;
    m_ImageHeight = 0;
    m_PixelHits.clear();
    m_PixelHitWidth = 0;
    m_PixelHitHeight = 0;
}

void CTextureWrapper::ResetDescription()
{
    CGraphicWrapper::ResetDescription();
    ResetTextureValues();
}

void CTextureWrapper::Unload()
{
    ReleaseResource();
    CGraphicWrapper::Unload();
    ResetTextureValues();
}

HRESULT CTextureWrapper::OnDeviceReset()
{
    return m_RecreateOnReset ? CreateResource() : S_OK;
}

HRESULT CTextureWrapper::OnDeviceLost()
{
    if (m_RecreateOnReset) {
        ReleaseResource();
    }
    return S_OK;
}

void CTextureWrapper::ReleaseResource()
{
    if (!IsLoaded()) {
        return;
    }
    if (m_Texture != nullptr) {
        if (m_Texture->GetRefCount() != 1) {
            DebugMessage("The texture in texture wrapper %s was not fully released before resetting the device",
                         GetName().c_str());
        }
        m_Texture->Release();
        m_Texture = nullptr;
    }
    SetLoaded(false);
}

HRESULT CTextureWrapper::CreateResource()
{
    if (IsLoaded()) {
        return S_OK;
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        EchoDebugMessage("ERROR: CTextureWrapper: no draw manager to make %s", GetName().c_str());
        return E_FAIL;
    }
    return drawManager->CreateTexture(this);
}

void CTextureWrapper::SetTexture(IGFXTexture* texture)
{
    if (texture != nullptr) {
        texture->AddRef();
    }
    if (m_Texture != nullptr) {
        m_Texture->Release();
    }
    m_Texture = texture;
    if (texture != nullptr) {
        SetLoaded(true);
    }
}

IGFXTexture* CTextureWrapper::GetTexture() const
{
    if (m_Texture != nullptr) {
        m_Texture->AddRef();
    }
    return m_Texture;
}

void CTextureWrapper::SetImageSize(uint32_t width, uint32_t height)
{
    m_ImageWidth = width;
    m_ImageHeight = height;
}

void CTextureWrapper::GetImageToTextureRatio(float* x, float* y) const
{
    const uint32_t textureWidth = m_Description.width;
    const uint32_t textureHeight = m_Description.height;
    if (x != nullptr) {
        *x = textureWidth > m_ImageWidth && textureWidth != 0 ? float(m_ImageWidth) / float(textureWidth) : 1.0f;
    }
    if (y != nullptr) {
        *y = textureHeight > m_ImageHeight && textureHeight != 0 ? float(m_ImageHeight) / float(textureHeight)
                                                                 : 1.0f;
    }
}

void CTextureWrapper::SetPixelHitData(std::vector<uint8_t> data, uint32_t width, uint32_t height)
{
    // A list shorter than its stated size would be read past its end.
    if (uint64_t(width) * height > data.size()) {
        EchoDebugMessage("ERROR: CTextureWrapper: pixel hit data of %s holds %zu bytes, not %ux%u", GetName().c_str(),
                         data.size(), width, height);
        return;
    }
    m_PixelHits = std::move(data);
    m_PixelHitWidth = width;
    m_PixelHitHeight = height;
}

int CTextureWrapper::PixelHit(int32_t x, int32_t y) const
{
    if (m_PixelHits.empty()) {
        DebugMessage("WARNING: CTextureWrapper::PixelHit: no pixel hit data");
        return 0;
    }
    if (x < 0 || y < 0 || uint32_t(x) >= m_PixelHitWidth || uint32_t(y) >= m_PixelHitHeight) {
        return 0;
    }
    return m_PixelHits[size_t(y) * m_PixelHitWidth + size_t(x)] != 0 ? 1 : 0;
}
