/*
 * Loads a skinned strip from an .x file, poses it at one fixed moment of its animation and draws
 * it in two ways that can be compared. Load has to succeed first: it builds the allocator, the
 * frame tree and one part for each skinned container, and ends in Pose, which moves the frames and
 * has the CPU fill each part's posed mesh. Draw then shows those meshes, while DrawOnDevice sends
 * the container's own mesh with its bone matrices to the device. Both take view, states and
 * textures from the same helpers, so only the skinning differs between them.
 */
#include "tools/rendercheck/StripPicture.h"

#include "engine/Core/DebugLog.h"
#include "engine/Renderer/Direct3D9/D3D9MeshObjects.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXMeshMaterial.h"
#include "engine/Renderer/GFXMeshTypes.h"
#include "engine/Renderer/GFXRenderStates.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/IGFXAllocateHierarchy.h"
#include "engine/Renderer/IGFXAnimationController.h"
#include "engine/Renderer/IGFXAnimationSet.h"
#include "engine/Renderer/IGFXMesh.h"
#include "engine/Renderer/IGFXMeshBuffer.h"
#include "engine/Renderer/IGFXMeshContainer.h"
#include "engine/Renderer/IGFXSkinInfo.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IGFXTransformFrame.h"
#include "engine/Renderer/IRenderer.h"
#include "tools/rendercheck/CheckCamera.h"
#include "tools/rendercheck/CheckData.h"
#include "tools/rendercheck/CheckTexture.h"
#include "tools/rendercheck/SoftwareSkin.h"

#include <algorithm>
#include <vector>

namespace
{
const char* const STRIP_FILE = "Gfx/Samples/SkinnedStrip.x";
const char* const POSE_SET = "Bend";
// Half a second into "Bend": the tip has turned by 45 degrees.
constexpr double POSE_SECONDS = 0.5;

SCheckCamera StripCamera()
{
    // Straight on, centred on the bent strip (x -1.06 .. 0.5, y 0 .. 2.06).
    SCheckCamera camera;
    // The middle of the strip's extent: (-1.06 + 0.5) / 2 = -0.28 and 2.06 / 2 = 1.03. Eye and
    // target share x and y, so the view runs straight along z.
    camera.eye = GFXVector3{-0.28f, 1.03f, -3.6f};
    camera.target = GFXVector3{-0.28f, 1.03f, 0.0f};
    return camera;
}

// Every mesh container of the tree under frame, in the order the frames are
// met (depth first, a frame before its children, children before siblings).
void CollectContainers(IGFXTransformFrame* frame, std::vector<SmartPtr<IGFXMeshContainer>>& out)
{
    // Siblings are taken by the loop and children by recursion, so the call depth follows the
    // depth of the tree and not the number of frames side by side. A null frame ends both.
    for (; frame != nullptr; frame = frame->GetSibling(false)) {
        SmartPtr<IGFXMeshContainer> first;
        first.Attach(frame->GetMeshContainer());
        for (IGFXMeshContainer* container = first.Get(); container != nullptr;
             container = container->GetNextMeshContainer()) {
            out.emplace_back(container);
        }
        CollectContainers(frame->GetFirstChild(false), out);
    }
}
} // namespace

CStripPicture::CStripPicture() = default;

// Defined here, where CCheckTexture is a complete type; the header only declares it, and the
// unique_ptr members of a part could not delete it there. Members go in reverse order, the parts
// first and the palette last.
CStripPicture::~CStripPicture() = default;

HRESULT CStripPicture::Load(CDrawManager& drawManager, IRenderer& renderer, const std::string& installFolder)
{
    // The allocator blends the skinned containers' palettes in a working
    // palette the renderer's interface does not make: the Direct3D 9 back
    // end's own.
    IGFXWorkingPalette* palette = nullptr;
    IGFXAllocateHierarchy* allocator = nullptr;
    // The palette may exist when only the allocator failed. No smart pointer owns it yet, so it is
    // released by hand.
    if (FAILED(D3D9CreateWorkingPalette(&palette)) || FAILED(renderer.CreateAllocateHierarchy(&allocator))) {
        if (palette != nullptr) {
            palette->Release();
        }
        EchoDebugMessage("ERROR: rendercheck: no hierarchy allocator for the skinned strip");
        return E_FAIL;
    }
    m_Palette.Attach(palette);
    m_Allocator.Attach(allocator);
    m_Allocator->SetWorkingPalette(m_Palette.Get());

    const std::string path = ResolveInstallFile(installFolder, STRIP_FILE);
    IGFXTransformFrame* root = nullptr;
    IGFXAnimationController* controller = nullptr;
    HRESULT hr = path.empty() ? E_FAIL
                              : renderer.LoadMeshHierarchyFromX(path.c_str(), GFXMESH_MANAGED, m_Allocator.Get(),
                                                                &root, &controller);
    m_Root.Attach(root);
    m_Controller.Attach(controller);
    // A load that reports success but gives no root or controller is a failure too, and E_FAIL is
    // then returned in place of the success code.
    if (FAILED(hr) || !m_Root || !m_Controller) {
        EchoDebugMessage("ERROR: rendercheck: the skinned strip %s did not load with its animation (0x%08X)",
                         path.c_str(), uint32_t(hr));
        return FAILED(hr) ? hr : E_FAIL;
    }

    std::vector<SmartPtr<IGFXMeshContainer>> containers;
    CollectContainers(m_Root.Get(), containers);
    for (const SmartPtr<IGFXMeshContainer>& container : containers) {
        hr = AddPart(drawManager, renderer, installFolder, container.Get());
        if (FAILED(hr)) {
            return hr;
        }
    }
    if (m_Parts.empty()) {
        EchoDebugMessage("ERROR: rendercheck: the skinned strip %s holds no skinned mesh", path.c_str());
        return E_FAIL;
    }
    return Pose();
}

HRESULT CStripPicture::AddPart(CDrawManager& drawManager, IRenderer& renderer, const std::string& installFolder,
                               IGFXMeshContainer* container)
{
    // Only skinned containers: the strip has nothing else, and a plain one
    // would need its frame's matrix, which this picture does not show.
    if (container->GetSkinInfo() == nullptr) {
        return S_OK;
    }
    SPart part;
    part.container = container;
    // The bones are tied to frames of the tree under m_Root, which has to stay alive as long as
    // the parts do. Pose brings the matrices up to date later.
    HRESULT hr = container->LinkBoneMatrices(m_Root.Get());
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the bones of %s have no frames (0x%08X)", container->GetName(),
                         uint32_t(hr));
        return hr;
    }
    hr = MakeSoftwareSkinTarget(renderer, *container, part.posed);
    if (FAILED(hr)) {
        return hr;
    }
    // One texture for each material, in the materials' order, since BindSubsetTexture uses the
    // material number as the index. A texture that fails ends the load instead of being skipped,
    // which would shift those after it.
    for (const GFXMeshMaterial& material : container->GetMaterials()) {
        auto texture = std::make_unique<CCheckTexture>();
        if (material.textureFileName.empty()) {
            const GFXColorValue& diffuse = material.material.diffuse;
            // A material without a file gets its diffuse colour as a texture, alpha forced to 1:
            // diffuse (0.8, 0.2, 0.1, 0.5) becomes (0.8, 0.2, 0.1, 1).
            hr = texture->MakeSolid(drawManager, renderer, GFXVector4{diffuse.r, diffuse.g, diffuse.b, 1.0f});
        } else {
            const std::string path = ResolveInstallFile(installFolder, material.textureFileName);
            hr = path.empty() ? E_FAIL : texture->LoadFromFile(drawManager, renderer, path);
        }
        if (FAILED(hr)) {
            EchoDebugMessage("ERROR: rendercheck: the texture '%s' of the strip's material '%s' was not made",
                             material.textureFileName.c_str(), material.materialName.c_str());
            return hr;
        }
        part.textures.push_back(std::move(texture));
    }
    m_Parts.push_back(std::move(part));
    return S_OK;
}

HRESULT CStripPicture::Pose()
{
    IGFXAnimationSet* set = nullptr;
    HRESULT hr = m_Controller->GetAnimationSetByName(POSE_SET, &set);
    if (FAILED(hr) || set == nullptr) {
        EchoDebugMessage("ERROR: rendercheck: the skinned strip has no animation set '%s'", POSE_SET);
        return E_FAIL;
    }
    hr = m_Controller->SetTrackAnimationSet(0, set);
    set->Release();
    for (uint32_t track = 1; track < m_Controller->GetMaxNumTracks(); ++track) {
        m_Controller->SetTrackEnable(track, false);
    }
    // A fixed time, never the clock: the picture is the same on every run.
    if (SUCCEEDED(hr)) {
        hr = m_Controller->SetTrackEnable(0, true);
    }
    if (SUCCEEDED(hr)) {
        // Track and controller are both rewound, so that AdvanceTime lands on POSE_SECONDS and
        // does not add it to time already run.
        hr = m_Controller->SetTrackPosition(0, 0.0);
    }
    if (SUCCEEDED(hr)) {
        hr = m_Controller->ResetTime();
    }
    if (SUCCEEDED(hr)) {
        hr = m_Controller->AdvanceTime(POSE_SECONDS);
    }
    if (FAILED(hr)) {
        EchoDebugMessage("ERROR: rendercheck: the strip could not be posed at %.1f s (0x%08X)", POSE_SECONDS,
                         uint32_t(hr));
        return hr;
    }
    // The order counts: AdvanceTime sets the animated frames' own matrices, this call multiplies
    // them down from the root, which has no parent matrix, and the blend below reads the results.
    m_Root->UpdateCombinedMatrices(nullptr);
    for (SPart& part : m_Parts) {
        hr = BlendSoftwareSkin(*part.container, *part.posed);
        if (FAILED(hr)) {
            return hr;
        }
    }
    return S_OK;
}

void CStripPicture::SetUpView(IRenderer& renderer, float aspect) const
{
    const SCheckCamera camera = StripCamera();
    // The bones put the vertices where their frames stand: no world matrix.
    renderer.SetTransform(GFXTS_WORLD, GFXMatrix{});
    renderer.SetTransform(GFXTS_VIEW, MakeCheckViewMatrix(camera));
    renderer.SetTransform(GFXTS_PROJECTION, MakeCheckProjectionMatrix(camera, aspect));
    // Unlit, so the picture shows the textures alone and a difference in normals between the two
    // ways of skinning does not show.
    renderer.SetRenderState(GFXRS_LIGHTING, 0);
    renderer.SetRenderState(GFXRS_CULLMODE, GFXCULL_NONE);
    renderer.SetRenderState(GFXRS_ZENABLE, GFXZB_TRUE);
    renderer.SetRenderState(GFXRS_ZWRITEENABLE, 1);
    renderer.SetRenderState(GFXRS_ALPHABLENDENABLE, 0);
    renderer.SetSamplerState(0, GFXSAMP_MINFILTER, GFXTEXF_LINEAR);
    renderer.SetSamplerState(0, GFXSAMP_MAGFILTER, GFXTEXF_LINEAR);
}

void CStripPicture::BindSubsetTexture(IRenderer& renderer, const SPart& part, uint32_t subset)
{
    // The converted mesh's subsets are the bone combinations; each draws
    // with the texture of its faces' material.
    const auto* combinations =
        static_cast<const GFXBoneCombination*>(part.container->GetBoneCombinationTable()->GetBufferPointer());
    // A subset number is not a material number: a material whose faces need too many bones for one
    // palette is split over several combinations. If combinations 0 and 1 both have attribId 0,
    // both draw with textures[0].
    const uint32_t material = combinations[subset].attribId;
    IGFXTexture* texture = material < part.textures.size() ? part.textures[material]->GetTexture() : nullptr;
    renderer.SetTexture(0, texture);
    if (texture != nullptr) {
        texture->Release();
    }
}

HRESULT CStripPicture::Draw(IRenderer& renderer, float aspect)
{
    SetUpView(renderer, aspect);
    HRESULT result = S_OK;
    for (SPart& part : m_Parts) {
        const uint32_t count = part.container->GetNumBoneCombinations();
        for (uint32_t subset = 0; subset < count; ++subset) {
            BindSubsetTexture(renderer, part, subset);
            const HRESULT hr = renderer.DrawMeshSubset(part.posed.Get(), subset);
            if (FAILED(hr)) {
                EchoDebugMessage("ERROR: rendercheck: subset %u of %s was not drawn (0x%08X)", subset,
                                 part.container->GetName(), uint32_t(hr));
                result = hr;
            }
        }
    }
    // The handles must hold the only reference when the device is lost.
    renderer.SetTexture(0, nullptr);
    return result;
}

HRESULT CStripPicture::DrawOnDevice(IRenderer& renderer, float aspect)
{
    SetUpView(renderer, aspect);
    HRESULT result = S_OK;
    for (SPart& part : m_Parts) {
        IGFXMeshContainer& container = *part.container;
        IGFXSkinInfo* skin = container.GetSkinInfo();
        IGFXMesh* mesh = container.GetSkinnedMesh();
        if (skin == nullptr || mesh == nullptr) {
            EchoDebugMessage("ERROR: rendercheck: the container %s has no skinned mesh for the device",
                             container.GetName());
            result = E_FAIL;
            continue;
        }
        // Each bone moves a vertex from the model's pose (its offset) to
        // where its frame now stands, as the CPU's blend does.
        const uint32_t boneCount = skin->GetNumBones();
        std::vector<GFXMatrix> bones(boneCount);
        for (uint32_t bone = 0; bone < boneCount; ++bone) {
            GFXMatrix offset;
            container.GetBoneOffset(&offset, bone);
            const GFXMatrix* combined = container.GetBoneMatrixPointer(bone);
            bones[bone] = combined != nullptr ? GFXMatrixMultiply(offset, *combined) : GFXMatrix{};
        }
        // One weight fewer than the influences; a single influence takes
        // its one index at full weight.
        const uint32_t influences = std::max(container.GetMaxFaceInfluences(), 1u);
        // Three influences give GFXVBF_DISABLE + 2, two stored weights with the third derived. One
        // influence needs the separate case, as GFXVBF_DISABLE + 0 would turn blending off. The
        // floor of 1 above keeps the subtraction from wrapping below zero.
        const uint32_t blend = influences == 1 ? GFXVBF_0WEIGHTS : GFXVBF_DISABLE + (influences - 1);
        renderer.SetRenderState(GFXRS_VERTEXBLEND, blend);
        renderer.SetRenderState(GFXRS_INDEXEDVERTEXBLENDENABLE, 1);
        const auto* combinations =
            static_cast<const GFXBoneCombination*>(container.GetBoneCombinationTable()->GetBufferPointer());
        const uint32_t paletteSize = std::min(container.GetPaletteSize(), GFX_BLEND_PALETTE_SIZE);
        for (uint32_t subset = 0; subset < container.GetNumBoneCombinations(); ++subset) {
            // Each subset sets the whole palette, so no matrix of the subset before stays in a
            // slot. A missing boneIds yields boneCount, which like an empty slot's number fails
            // the range test and selects the default matrix.
            for (uint32_t slot = 0; slot < paletteSize; ++slot) {
                const uint32_t bone = combinations[subset].boneIds != nullptr ? combinations[subset].boneIds[slot]
                                                                              : boneCount;
                renderer.SetTransform(GFXTS_WORLDMATRIX(slot), bone < boneCount ? bones[bone] : GFXMatrix{});
            }
            BindSubsetTexture(renderer, part, subset);
            // The container's own mesh and not the posed copy, which has lost its weights and
            // indices and already stands in the pose.
            const HRESULT hr = renderer.DrawMeshSubset(mesh, subset);
            if (FAILED(hr)) {
                EchoDebugMessage("ERROR: rendercheck: subset %u of %s was not skinned by the device (0x%08X)", subset,
                                 container.GetName(), uint32_t(hr));
                result = hr;
            }
        }
    }
    renderer.SetRenderState(GFXRS_INDEXEDVERTEXBLENDENABLE, 0);
    renderer.SetRenderState(GFXRS_VERTEXBLEND, GFXVBF_DISABLE);
    // In Direct3D 9 the world matrix and palette slot 0 are the same transform, so the loop above
    // has overwritten it.
    renderer.SetTransform(GFXTS_WORLD, GFXMatrix{});
    renderer.SetTexture(0, nullptr);
    return result;
}

HRESULT CStripPicture::OnDeviceReset(IRenderer& renderer)
{
    // The meshes are not touched: the hierarchy was loaded and the posed copies cloned with
    // GFXMESH_MANAGED, and Direct3D 9 keeps managed resources across a reset. The first failure
    // ends the loop, with the textures after it not refilled.
    for (SPart& part : m_Parts) {
        for (const std::unique_ptr<CCheckTexture>& texture : part.textures) {
            const HRESULT hr = texture->Refill(renderer);
            if (FAILED(hr)) {
                return hr;
            }
        }
    }
    return S_OK;
}
