#pragma once

#include "engine/Core/CoreRefCount.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class CCubeTextureWrapper;
class CDXSASEngine;
class CDepthStencilSurfaceWrapper;
class CEffectWrapper;
class CRenderTargetSurfaceWrapper;
class CTextureWrapper;
class CVolumeTextureWrapper;
class IGFXEffectParameter;

// The texture behind one texture parameter of an effect-script effect. Init
// reads the parameter's texture annotations ("format", "resourcetype",
// "resourcename", "function", "width", "height", "depth", "miplevels",
// "levels", "multisampled", "maxsize", "dimensions", "viewportratio") and
// its semantic, then InitTargets makes what they ask for: a texture loaded
// from a file, one filled by a texture function of the effect file, a
// colour render target (2D, volume or cube; with a multisampled surface
// when the device multisamples), or a depth-stencil surface. Every device
// object comes from the resource cache under a name built from the effect
// file, the parameter, the size and the format, so equal parameters of one
// effect file share one object.
//
// Made by CreateDXSASTexture; set up with SetParameter, SetEffectWrapper,
// Init. Graphics thread only.
class CDXSASTexture : public CCoreRefCount
{
public:
    // A size of this value is not set; a maximum of it is no limit.
    static constexpr float UNSET_SIZE = 4294967296.0f;

    CDXSASTexture() = default;
    // Releases every object held.
    ~CDXSASTexture() override;
    CDXSASTexture(const CDXSASTexture&) = delete;
    CDXSASTexture& operator=(const CDXSASTexture&) = delete;

    // Both keep the new object with a reference, releasing the one held before.
    void SetParameter(IGFXEffectParameter* parameter);
    void SetEffectWrapper(CEffectWrapper* wrapper);
    // Borrowed; null when none.
    IGFXEffectParameter* PeekParameter() const { return m_Parameter; }

    // Reads the annotations and makes the targets: S_OK or E_FAIL (logged).
    // engine: the owning engine (base path, viewport, multisampling); may
    // be null, which fails what needs it.
    HRESULT Init(CDXSASEngine* engine);
    // Makes or loads the device objects and binds the texture: 1, or 0
    // (logged) with what this call made released again.
    int InitTargets(CDXSASEngine* engine);
    // Sets the parameter's texture to the volume, else the cube, else the
    // 2D texture held: that call's result; E_FAIL without a parameter or
    // with none of them.
    HRESULT BindToEffect();
    // Copies the multisampled surface onto level 0 of the 2D texture (point
    // filtering); E_FAIL without either or without a renderer.
    HRESULT ResolveMultisample();

    int32_t GetTextureType() const { return m_TextureType; }
    uint32_t GetFormat() const { return m_Format; }
    int IsRenderTarget() const { return m_ColorTarget; }
    int IsDepthTarget() const { return m_DepthTarget; }
    int IsMultisampled() const { return m_Multisampled; }
    float GetWidth() const { return m_Width; }
    float GetHeight() const { return m_Height; }
    float GetDepth() const { return m_Depth; }
    float GetMipLevels() const { return m_MipLevels; }
    // After InitTargets: the full name the texture was loaded by.
    const std::string& GetResourceName() const { return m_ResourceName; }
    const std::string& GetFunctionName() const { return m_FunctionName; }

    // With a reference for the caller; null when none.
    CTextureWrapper* GetTextureWrapper() const;
    CRenderTargetSurfaceWrapper* GetRenderTargetSurface() const;
    CCubeTextureWrapper* GetCubeTexture() const;
    CVolumeTextureWrapper* GetVolumeTexture() const;
    CDepthStencilSurfaceWrapper* GetDepthStencilSurface() const;

private:
    void ReleaseDeviceObjects();
    // InitTargets' steps; each returns 0 after logging.
    int ApplySizeLimits(CDXSASEngine* engine);
    int LoadResource(CDXSASEngine* engine);
    int CheckTextureSize();
    int GenerateFromFunction();
    int CreateTargets(CDXSASEngine* engine);
    // The device's multisampling for a multisampled target; clears the
    // multisampled flag when there is none.
    void FindMultisampleSettings(CDXSASEngine* engine, uint32_t& type, uint32_t& quality);

    CEffectWrapper* m_EffectWrapper = nullptr;                 // one reference
    IGFXEffectParameter* m_Parameter = nullptr;                // one reference
    uint32_t m_Format = 21;                                    // A8R8G8B8
    int32_t m_TextureType = 1;
    CTextureWrapper* m_Texture = nullptr;                      // one reference
    CRenderTargetSurfaceWrapper* m_MultisampleSurface = nullptr;   // one reference
    CCubeTextureWrapper* m_CubeTexture = nullptr;              // one reference
    CVolumeTextureWrapper* m_VolumeTexture = nullptr;          // one reference
    CDepthStencilSurfaceWrapper* m_DepthSurface = nullptr;     // one reference
    float m_Width = UNSET_SIZE;
    float m_Height = UNSET_SIZE;
    float m_Depth = UNSET_SIZE;
    float m_MipLevels = 1.0f;
    float m_MaxWidth = UNSET_SIZE;
    float m_MaxHeight = UNSET_SIZE;
    int m_ColorTarget = 0;
    int m_DepthTarget = 0;
    float m_ViewportRatioX = 1.0f;
    float m_ViewportRatioY = 1.0f;
    int m_ViewportRatio = 0;
    std::string m_FunctionName;
    std::string m_ResourceName;
    int m_Multisampled = 0;
};
