#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "platform/os/HResult.h"

#include <memory>
#include <string>
#include <vector>

class CCheckTexture;
class CDrawManager;
class IGFXEffect;
class IGFXEffectParameter;
class IGFXEffectTechnique;
class IGFXMesh;
class IRenderer;

// The crate picture: Gfx/Props/Crate.x loaded as one mesh, turned so that
// its top and two sides face the camera, drawn through the sample textured
// effect (its first valid technique, every pass it has). Each subset gets
// its material's texture, or a white one for a material without a texture,
// and its material's diffuse colour for the effect's DIFFUSE parameter; the
// effect does no lighting, so neither does the picture.
//
// Threads: graphics thread only.
class CCratePicture
{
public:
    CCratePicture();
    ~CCratePicture();
    CCratePicture(const CCratePicture&) = delete;
    CCratePicture& operator=(const CCratePicture&) = delete;

    // Each failure has logged its "ERROR: " line.
    HRESULT Load(CDrawManager& drawManager, IRenderer& renderer, const std::string& installFolder);
    // Inside BeginScene/EndScene; aspect: width over height.
    HRESULT Draw(IRenderer& renderer, float aspect);
    // Around the device's reset: the effect lets go of its device objects
    // and of the texture it was given, and the textures are filled again.
    void OnDeviceLost();
    HRESULT OnDeviceReset(IRenderer& renderer);

private:
    HRESULT LoadEffect(IRenderer& renderer, const std::string& path);

    SmartPtr<IGFXMesh> m_Mesh;
    std::vector<GFXMeshMaterial> m_Materials;
    std::vector<std::unique_ptr<CCheckTexture>> m_Textures;   // one a material
    SmartPtr<IGFXEffect> m_Effect;
    SmartPtr<IGFXEffectTechnique> m_Technique;
    SmartPtr<IGFXEffectParameter> m_WorldViewProjection;
    SmartPtr<IGFXEffectParameter> m_DiffuseTexture;
    SmartPtr<IGFXEffectParameter> m_DiffuseColour;
};
