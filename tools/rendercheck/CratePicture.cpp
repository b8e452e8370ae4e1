/*
 * Loads the crate's mesh, one texture for each of its materials and an effect, then draws the mesh
 * subset by subset in every pass of the effect's technique. Load has to succeed before Draw; it
 * finds the effect's parameters by semantic, and Draw sets them anew each time. A subset's number
 * is also the index of its material and its texture. Around a device reset, OnDeviceLost comes
 * first, then the draw manager remakes the textures, then OnDeviceReset refills them.
 */
#include "tools/rendercheck/CratePicture.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/GFXEffectTypes.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "tools/rendercheck/CheckCamera.h"
#include "tools/rendercheck/CheckData.h"
#include "tools/rendercheck/CheckTexture.h"

#include <strings.h>

namespace
{
const char* const CRATE_FILE = "Gfx/Props/Crate.x";
const char* const EFFECT_FILE = "Gfx/gfx/fx/SampleTextured.fx";

// 30 degrees about y: two of the crate's sides face the camera, unevenly, so
// that their edge and the top's corners tell the perspective.
constexpr float CRATE_TURN = 0.5236f;

// The eye is 1.45 above the target and 2.9 in front of it, so the camera looks down at about 27
// degrees and sees the top.
SCheckCamera CrateCamera()
{
    SCheckCamera camera;
    camera.eye = GFXVector3{0.0f, 1.9f, -2.9f};
    camera.target = GFXVector3{0.0f, 0.45f, 0.0f};
    return camera;
}

// The first parameter with the semantic, in any letter case; null if none.
SmartPtr<IGFXEffectParameter> FindParameterBySemantic(IGFXEffect& effect, const char* semantic)
{
    GFXEffectDesc desc;
    if (FAILED(effect.GetDesc(&desc))) {
        return nullptr;
    }
    for (uint32_t index = 0; index < desc.parameters; ++index) {
        SmartPtr<IGFXEffectParameter> parameter;
        // Takes over the reference, so a parameter that does not match is let go at the end of its
        // turn of the loop.
        parameter.Attach(effect.GetParameter(index));
        GFXParameterDesc parameterDesc;
        if (parameter && SUCCEEDED(parameter->GetDesc(&parameterDesc)) &&
            strcasecmp(parameterDesc.semantic.c_str(), semantic) == 0) {
            return parameter;
        }
    }
    return nullptr;
}
} // namespace

// Defined here and not in the header, where CCheckTexture is only declared: the vector of
// unique_ptr needs the whole type to destroy its elements.
CCratePicture::CCratePicture() = default;

CCratePicture::~CCratePicture()
{
    // The members let go in reverse order: the parameters and the technique
    // before the effect, whose last release then frees its components.
    if (m_DiffuseTexture) {
        m_DiffuseTexture->SetTexture(nullptr);
    }
}

HRESULT CCratePicture::Load(CDrawManager& drawManager, IRenderer& renderer, const std::string& installFolder)
{
    const std::string meshPath = ResolveInstallFile(installFolder, CRATE_FILE);
    IGFXMesh* mesh = nullptr;
    // A refused name gives an empty path and is a failure without the renderer being asked.
    HRESULT hr = meshPath.empty() ? E_FAIL
                                  : renderer.LoadMeshFromX(meshPath.c_str(), GFXMESH_MANAGED, nullptr, &m_Materials,
                                                           &mesh);
    if (FAILED(hr) || mesh == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the crate %s did not load (0x%08X)", meshPath.c_str(), uint32_t(hr));
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_Mesh.Attach(mesh);

    for (size_t index = 0; index < m_Materials.size(); ++index) {
        // Exactly one texture is pushed for each material, in the same order, since Draw looks
        // both up by the subset number. A material without a texture file still gets its entry, a
        // white one.
        const GFXMeshMaterial& material = m_Materials[index];
        auto texture = std::make_unique<CCheckTexture>();
        if (material.textureFileName.empty()) {
            hr = texture->MakeSolid(drawManager, renderer, GFXVector4{1.0f, 1.0f, 1.0f, 1.0f});
        } else {
            const std::string path = ResolveInstallFile(installFolder, material.textureFileName);
            hr = path.empty() ? E_FAIL : texture->LoadFromFile(drawManager, renderer, path);
        }
        if (FAILED(hr)) {
            // LoadMeshFromX hands out no material names: the index tells it.
            EchoDebugMessage("ERROR: rendercheck: the texture '%s' of the crate's material %zu was not made",
                             material.textureFileName.c_str(), index);
            // The technique is not loaded at this point, so a Draw after this failure returns
            // E_FAIL.
            return hr;
        }
        m_Textures.push_back(std::move(texture));
    }
    // With no materials the subset loop in Draw would run zero times and report success for an
    // empty picture.
    if (m_Materials.empty()) {
        EchoDebugMessage("ERROR: rendercheck: the crate %s names no material", meshPath.c_str());
        return E_FAIL;
    }
    return LoadEffect(renderer, ResolveInstallFile(installFolder, EFFECT_FILE));
}

HRESULT CCratePicture::LoadEffect(IRenderer& renderer, const std::string& path)
{
    IGFXEffect* effect = nullptr;
    HRESULT hr = path.empty() ? E_FAIL : renderer.CreateEffectFromFile(&effect, path.c_str(), nullptr, 0);
    if (FAILED(hr) || effect == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the effect %s did not load (0x%08X)", path.c_str(), uint32_t(hr));
        return FAILED(hr) ? hr : E_FAIL;
    }
    m_Effect.Attach(effect);
    IGFXEffectTechnique* technique = nullptr;
    // Null as the starting point begins the search at the first technique.
    hr = m_Effect->FindNextValidTechnique(nullptr, &technique);
    if (FAILED(hr) || technique == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the effect %s has no technique that runs here", path.c_str());
        return E_FAIL;
    }
    m_Technique.Attach(technique);
    m_WorldViewProjection = FindParameterBySemantic(*m_Effect, "WORLDVIEWPROJECTION");
    m_DiffuseTexture = FindParameterBySemantic(*m_Effect, "DIFFUSEMAP");
    // Optional, unlike the two above: Draw skips the colour if the effect has no such parameter.
    // The whole semantic is compared, so "DIFFUSE" does not find "DIFFUSEMAP".
    m_DiffuseColour = FindParameterBySemantic(*m_Effect, "DIFFUSE");
    if (!m_WorldViewProjection || !m_DiffuseTexture) {
        EchoDebugMessage("ERROR: rendercheck: the effect %s lacks a WORLDVIEWPROJECTION or DIFFUSEMAP parameter",
                         path.c_str());
        return E_FAIL;
    }
    return S_OK;
}

HRESULT CCratePicture::Draw(IRenderer& renderer, float aspect)
{
    if (!m_Mesh || !m_Technique) {
        return E_FAIL;
    }
    const SCheckCamera camera = CrateCamera();
    const GFXMatrix world = MakeRotationYMatrix(CRATE_TURN);
    const GFXMatrix view = MakeCheckViewMatrix(camera);
    const GFXMatrix projection = MakeCheckProjectionMatrix(camera, aspect);
    // Row vectors meet the leftmost matrix first, so the order is world, view, projection.
    const GFXMatrix worldViewProjection = GFXMatrixMultiply(GFXMatrixMultiply(world, view), projection);
    renderer.SetTransform(GFXTS_WORLD, world);
    renderer.SetTransform(GFXTS_VIEW, view);
    renderer.SetTransform(GFXTS_PROJECTION, projection);
    HRESULT hr = m_WorldViewProjection->SetMatrix(&worldViewProjection);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the effect refused the crate's matrix (0x%08X)", uint32_t(hr));
        return hr;
    }

    // The returns above all come before Begin and so owe no End.
    hr = m_Technique->Begin(0);
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the crate's technique did not begin (0x%08X)", uint32_t(hr));
        return hr;
    }
    // From here a failure is only noted in result and ends the loops, so that a pass that began
    // still reaches EndPass and the technique reaches End.
    HRESULT result = S_OK;
    const uint32_t passes = m_Technique->GetPassCount();
    for (uint32_t index = 0; index < passes && SUCCEEDED(result); ++index) {
        IGFXEffectPass* pass = m_Technique->GetPass(index, false);
        if (pass == nullptr || FAILED(result = pass->BeginPass())) {
            EchoDebugMessage("ERROR: rendercheck: pass %u of the crate's technique did not begin", index);
            result = E_FAIL;
            // Leaves without EndPass, because this pass never began.
            break;
        }
        for (uint32_t subset = 0; subset < m_Materials.size() && SUCCEEDED(result); ++subset) {
            // GetTexture adds a reference for the caller. The effect keeps its own from
            // SetTexture, so this one is given back at once.
            IGFXTexture* texture = m_Textures[subset]->GetTexture();
            m_DiffuseTexture->SetTexture(texture);
            if (texture != nullptr) {
                texture->Release();
            }
            if (m_DiffuseColour) {
                const GFXColorValue& diffuse = m_Materials[subset].material.diffuse;
                const GFXVector4 colour{diffuse.r, diffuse.g, diffuse.b, diffuse.a};
                m_DiffuseColour->SetVector(&colour);
            }
            // Parameters changed between BeginPass and EndPass reach the device only through this
            // call. Without it a subset would be drawn with the texture and colour of the one
            // before.
            m_Technique->CommitChanges();
            result = renderer.DrawMeshSubset(m_Mesh.Get(), subset);
            if (FAILED(result)) {
                EchoDebugMessage("ERROR: rendercheck: subset %u of the crate was not drawn (0x%08X)", subset,
                                 uint32_t(result));
            }
        }
        pass->EndPass();
    }
    m_Technique->End();
    // The texture handles must hold the only reference when the device is
    // lost; the effect gets its texture again with the next draw.
    m_DiffuseTexture->SetTexture(nullptr);
    return result;
}

// Both members are tested because the effect may never have loaded. The texture goes first, so
// that the effect holds no reference to it while the device is reset.
void CCratePicture::OnDeviceLost()
{
    if (m_DiffuseTexture) {
        m_DiffuseTexture->SetTexture(nullptr);
    }
    if (m_Effect) {
        m_Effect->OnLostDevice();
    }
}

HRESULT CCratePicture::OnDeviceReset(IRenderer& renderer)
{
    // The effect comes back before the textures are refilled. Its matrix and colour need no
    // restoring, since the next Draw sets them.
    HRESULT hr = m_Effect ? m_Effect->OnResetDevice() : E_FAIL;
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the crate's effect did not come back after the reset (0x%08X)",
                         uint32_t(hr));
        return hr;
    }
    for (const std::unique_ptr<CCheckTexture>& texture : m_Textures) {
        hr = texture->Refill(renderer);
        if (FAILED(hr)) {
            // Stops at the first texture that fails; Refill has logged the reason.
            return hr;
        }
    }
    return S_OK;
}
