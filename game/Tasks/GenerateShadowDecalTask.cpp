#include "game/Tasks/GenerateShadowDecalTask.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXSamplerStates.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXSurface.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/TextureFromScene.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/OrvaneModelBatch.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Tasks/ShadowDecalPixels.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "platform/os/KnownFolders.h"

#include <cstring>
#include <filesystem>
#include <system_error>

namespace
{
const char* const MASK_64_NAME = "/gfx/decals/shadows/ShadowMask64.png";
const char* const MASK_128_NAME = "/gfx/decals/shadows/ShadowMask128.png";
const char* const DESIGN_EFFECT = "gfx/fx/OrvaneMergedTileDesign.fxo";
constexpr int32_t MATERIAL_SLOTS = 18;
// A map kind GetMapHeightAtPosition answers 0 for.
constexpr int32_t SHADOW_FLAT_MAP_KIND = -1;
constexpr float HALF_PI = 1.57079633f;
// Half of 1.25 x pi/4: the view of 100 units from 200 above.
constexpr float FIELD_OF_VIEW = 0.4908739f;
constexpr float SHADOW_CAMERA_HEIGHT = 200.0f;
constexpr float SHADOW_RING_SIZE = 100.0f;
constexpr int32_t SHADOW_RING_TAG = -1;
constexpr uint32_t TEXTURE_FORMAT = GFXFMT_A8R8G8B8;

// Only the design's last path part, made safe for any file system: a name
// from data never places the shadow outside the shadows folder.
std::string MakeShadowBaseName(const char* internalName)
{
    std::string base = CTileDesignManager::GetBaseName(internalName != nullptr ? internalName : "");
    const size_t separator = base.find_last_of("\\/");
    if (separator != std::string::npos) {
        base.erase(0, separator + 1);
    }
    std::string safe;
    if (MakeSafeFileName(base.c_str(), safe, true, nullptr, nullptr) == 0 || safe.empty()) {
        safe = "_";
    }
    return safe;
}

// Its device texture is made.
bool IsTextureLoaded(const CTextureWrapper* texture)
{
    SmartPtr<IGFXTexture> object;
    if (texture != nullptr) {
        object.Attach(texture->GetTexture());
    }
    return bool(object);
}

std::string GetUserFolderForShadows()
{
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        return shell->GetMyGamesDirectory();
    }
    return platform::GetUserFolder();
}

// Copies level 0 of the texture into pixels, 4 bytes a pixel, rows packed.
bool ReadLevel(IGFXTexture& texture, std::vector<uint8_t>& pixels, uint32_t& width, uint32_t& height)
{
    GFXSurfaceDesc desc;
    if (FAILED(texture.GetLevelDesc(0, &desc)) || desc.width == 0 || desc.height == 0) {
        return false;
    }
    GFXLockedRect locked;
    if (FAILED(texture.LockRect(GFXLOCK_READ, 0, &locked, nullptr)) || locked.bits == nullptr) {
        return false;
    }
    width = desc.width;
    height = desc.height;
    const size_t rowBytes = 4 * size_t(width);
    pixels.resize(rowBytes * height);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(&pixels[y * rowBytes], static_cast<const uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch),
                    rowBytes);
    }
    texture.UnlockRect(0);
    return true;
}
} // namespace

CGenerateShadowDecalTask::CGenerateShadowDecalTask(CTileDesign* design, int32_t size, int32_t notify)
    : m_Design(design), m_Size(size), m_Notify(notify)
{
    m_Masks[0].name = MASK_64_NAME;
    m_Masks[1].name = MASK_128_NAME;
    if (m_Design != nullptr) {
        m_Design->AddRef();
        m_ShadowFileName = MakeShadowBaseName(m_Design->GetInternalName()) + "_shadow.png";
    }
    if (CResourceManager* resources = CResourceManager::GetGlobal()) {
        for (SMask& mask : m_Masks) {
            mask.texture = resources->GetTexture(mask.name, true, true);
        }
    }
}

CGenerateShadowDecalTask::~CGenerateShadowDecalTask()
{
    if (m_Graphic != nullptr) {
        if (CSceneNode* parent = m_Graphic->GetParent()) {
            parent->RemoveChild(m_Graphic);
        }
        m_Graphic->Release();
    }
    if (m_Design != nullptr) {
        m_Design->Release();
    }
    for (SMask& mask : m_Masks) {
        if (mask.texture != nullptr) {
            mask.texture->Release();
        }
    }
    m_Scene.reset();
}

std::string CGenerateShadowDecalTask::GetShadowFilePath() const
{
    return (std::filesystem::path(GetUserFolderForShadows()) / "Tiles" / "Shadows" / m_ShadowFileName).string();
}

bool CGenerateShadowDecalTask::AreMasksReady()
{
    bool loading = false;
    for (const SMask& mask : m_Masks) {
        loading = loading || (!mask.givenUp && !IsTextureLoaded(mask.texture));
    }
    if (!loading) {
        return true;
    }
    // A mask the resource manager does not know, or one whose load keeps
    // failing, would hold the shadow back for good: after a bounded wait
    // the shadow is made without it.
    if (++m_MaskWaits < MASK_WAIT_PASSES) {
        return false;
    }
    for (SMask& mask : m_Masks) {
        if (!mask.givenUp && !IsTextureLoaded(mask.texture)) {
            EchoDebugMessage("WARNING: CGenerateShadowDecalTask: shadow mask %s could not be loaded; shadows that "
                             "need it are made without it",
                             mask.name);
            mask.givenUp = true;
        }
    }
    return true;
}

bool CGenerateShadowDecalTask::ReadMask(SMask& mask)
{
    if (mask.givenUp) {
        return false;
    }
    if (!mask.pixels.empty()) {
        return true;
    }
    SmartPtr<IGFXTexture> object;
    if (mask.texture != nullptr) {
        object.Attach(mask.texture->GetTexture());
    }
    if (!object || !ReadLevel(*object, mask.pixels, mask.width, mask.height)) {
        EchoDebugMessage("WARNING: CGenerateShadowDecalTask: shadow mask %s cannot be read; the shadow is made "
                         "without it",
                         mask.name);
        mask.pixels.clear();
        mask.givenUp = true;
        return false;
    }
    return true;
}

bool CGenerateShadowDecalTask::BuildScene()
{
    std::unique_ptr<CScene> scene(CreateScene());
    if (!scene) {
        EchoDebugMessage("WARNING: CGenerateShadowDecalTask FAILED to create scene : out of memory");
        return false;
    }
    scene->SetClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    scene->SetFlags(IScene::FLAG_CLEAR);

    SDefColor black[MATERIAL_SLOTS];
    for (SDefColor& colour : black) {
        colour = SDefColor{0.0f, 0.0f, 0.0f, 1.0f};
    }
    // Lit by nothing but its black colours; on flat ground (a map kind with
    // no heights), without decals of its own: the shadow is the design's
    // silhouette alone.
    const SDefColor none{0.0f, 0.0f, 0.0f, 1.0f};
    CMergedTileDesignGraphic* graphic = CreateMergedTileDesignGraphic(
        scene.get(), DESIGN_EFFECT, m_Design, black, MATERIAL_SLOTS, nullptr, SHADOW_FLAT_MAP_KIND, none, none, none,
        none, 0, 0, 0.0f, 0);
    if (graphic == nullptr) {
        EchoDebugMessage("WARNING: CGenerateShadowDecalTask FAILED to create tile design graphic instance");
        return false;
    }
    scene->AddNode(graphic);
    // A plain ring on flat ground joins the design, as it does under a
    // selected object; at the animation's start its pulse is clear, so the
    // silhouette is the design's alone.
    SmartPtr<CSelectionGraphic> ring;
    ring.Attach(CreateSelectionGraphic(scene.get(), SHADOW_RING_SIZE, SHADOW_RING_SIZE, nullptr, nullptr, nullptr,
                                       SHADOW_RING_TAG, CSelectionGraphic::FLAT_HEIGHT_MAP_KIND));
    if (ring) {
        scene->AddNode(ring.Get());
    }

    ICamera* camera = scene->GetCamera();
    if (camera == nullptr) {
        EchoDebugMessage("WARNING: CGenerateShadowDecalTask FAILED to get camera from scene");
        if (CSceneNode* parent = graphic->GetParent()) {
            parent->RemoveChild(graphic);
        }
        graphic->Release();
        return false;
    }
    camera->SetViewport(0, 0, 100, 100, 0.1f, 1000.0f);
    // The design's y is up; the view is a perspective one of its own.
    camera->SetYUp(true);
    camera->SetPitchRange(-HALF_PI, HALF_PI);
    camera->SetOrthographic(false);
    camera->SetFieldOfView(FIELD_OF_VIEW);
    // Placed by position and direction, not by an orbit round a target. The
    // direction reaches down to the ground: the models' distance fog begins
    // at 1.5 times the camera's distance to its target, and a target one
    // unit ahead of the eye would sink the whole design in the fog, drawn
    // in the fog's colour (a pale shadow) instead of black.
    camera->SetFreeMode(true);
    camera->SetFreePose(GFXVector3{0.0f, SHADOW_CAMERA_HEIGHT, 0.0f},
                        GFXVector3{0.0f, -SHADOW_CAMERA_HEIGHT, 0.0f});
    scene->Update(0.0f);
    m_Scene = std::move(scene);
    m_Graphic = graphic;
    return true;
}

bool CGenerateShadowDecalTask::PerformTask()
{
    if (m_Design == nullptr) {
        return true;
    }
    if (!AreMasksReady()) {
        return false;
    }
    if (!m_Scene && !BuildScene()) {
        return false;
    }
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    if (!renderer) {
        EchoDebugMessage("CGenerateShadowDecalTask::PerformTask FAILED - no renderer");
        return false;
    }
    ++m_Attempts;
    bool done = false;
    if (m_Attempts <= WARM_UP_ATTEMPTS) {
        m_Scene->Update(0.0f);
    } else {
        done = Generate(*renderer);
    }
    NotifyEditor();
    return done;
}

bool CGenerateShadowDecalTask::Generate(IRenderer& renderer)
{
    const SShadowFootprint footprint = GetShadowFootprint(m_Design->GetSubTileFlags(), m_Size);
    if (footprint.width <= 0 || footprint.height <= 0) {
        EchoDebugMessage("WARNING: CGenerateShadowDecalTask: tile design '%s' covers no quarter of its tile; it "
                         "casts no shadow",
                         m_Design->GetInternalName());
        return true;
    }
    m_Scene->SetRenderPass(0);
    // Batched models cast their shadow whatever layer their sections are in.
    SetModelBatchIgnoreRenderLayer(1);
    CTextureWrapper* made = nullptr;
    const HRESULT drawn = CreateTextureFromScene(&made, m_Scene.get(), m_Size, m_Size);
    SetModelBatchIgnoreRenderLayer(0);
    SmartPtr<CTextureWrapper> render;
    render.Attach(made);
    if (render && SUCCEEDED(drawn)) {
        // Without the level or a lock the cut-out below still runs, over the
        // picture as drawn.
        ProcessRender(*render, footprint);
    }

    CResourceManager* resources = CResourceManager::GetGlobal();
    std::string name("FinalShadowTexture");
    AppendUniqueSuffix(name);
    SmartPtr<CTextureWrapper> final;
    if (resources != nullptr) {
        final.Attach(resources->GetUnmanagedTexture(name.c_str(), uint32_t(footprint.width),
                                                    uint32_t(footprint.height), 1, TEXTURE_FORMAT,
                                                    GFXACCESS_RENDERTARGET, true, false));
    }
    SmartPtr<IGFXTexture> finalObject;
    if (final) {
        finalObject.Attach(final->GetTexture());
    }
    if (!finalObject) {
        EchoDebugMessage("ERROR: GenerateShadowDecalTask FAILED - out of memory");
        if (resources != nullptr) {
            resources->ReleaseTexture(name.c_str(), true);
        }
        return false;
    }
    const int32_t half = m_Size / 2;
    const GFXRect source{half - footprint.width / 2, half - footprint.height / 2, half + footprint.width / 2,
                         half + footprint.height / 2};
    SmartPtr<IGFXTexture> renderObject;
    if (render) {
        renderObject.Attach(render->GetTexture());
    }
    SmartPtr<IGFXSurface> from;
    SmartPtr<IGFXSurface> to;
    if (renderObject) {
        from.Attach(renderObject->GetTextureSurfaceLevel(0));
    }
    to.Attach(finalObject->GetTextureSurfaceLevel(0));
    const HRESULT stretched =
        from && to ? renderer.StretchRect(from.Get(), &source, to.Get(), nullptr, GFXTEXF_LINEAR) : E_FAIL;
    bool saved = false;
    if (FAILED(stretched)) {
        // The final texture would hold nothing defined: a file of it would
        // replace a good shadow with garbage. The next pass makes it again.
        EchoDebugMessage("ERROR: GenerateShadowDecalTask FAILED in StretchRect");
    } else {
        const std::string path = GetShadowFilePath();
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
        const HRESULT written = renderer.SaveTextureToFile(path.c_str(), finalObject.Get(), GFXIFF_PNG);
        if (FAILED(written)) {
            EchoDebugMessage("ERROR: GenerateShadowDecalTask FAILED to save %s (0x%08X)", path.c_str(),
                             uint32_t(written));
        } else {
            saved = true;
            m_WroteFile = true;
            // Later loads find the new file; a texture already loaded from
            // it shows the new shadow at once.
            AddResourceFile(path.c_str());
            if (resources != nullptr) {
                SmartPtr<CTextureWrapper> loaded;
                loaded.Attach(resources->GetTexture(m_ShadowFileName.c_str(), false, false));
                if (loaded) {
                    loaded->ReleaseResource();
                    loaded->CreateResource();
                }
            }
        }
    }
    if (resources != nullptr) {
        // Neither texture is wanted again: the cache lets go of both.
        resources->ReleaseTexture(name.c_str(), true);
        if (render) {
            resources->ReleaseTexture(render->GetName().c_str(), true);
        }
    }
    return saved;
}

bool CGenerateShadowDecalTask::ProcessRender(CTextureWrapper& render, const SShadowFootprint& footprint)
{
    SmartPtr<IGFXTexture> texture;
    texture.Attach(render.GetTexture());
    std::vector<uint8_t> image;
    uint32_t width = 0;
    uint32_t height = 0;
    if (!texture || !ReadLevel(*texture, image, width, height)) {
        return false;
    }
    BlurShadowImage(image, width, height, GetShadowBlurPassCount(m_Size));
    m_UsedMask = 0;
    const int32_t maskEdge = ChooseShadowMask(footprint);
    SMask* mask = maskEdge == MASK_SMALL ? &m_Masks[0] : maskEdge == MASK_LARGE ? &m_Masks[1] : nullptr;
    if (mask != nullptr && ReadMask(*mask)) {
        ApplyShadowMask(image, width, height, m_Size, footprint, mask->pixels, mask->width, mask->height);
        m_UsedMask = maskEdge;
    }
    FlipShadowImage(image, width, height);
    GFXLockedRect locked;
    if (FAILED(texture->LockRect(GFXLOCK_WRITE_DISCARD, 0, &locked, nullptr)) || locked.bits == nullptr) {
        return false;
    }
    const size_t rowBytes = 4 * size_t(width);
    for (uint32_t y = 0; y < height; ++y) {
        std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(y) * size_t(locked.pitch), &image[y * rowBytes],
                    rowBytes);
    }
    texture->UnlockRect(0);
    return true;
}

void CGenerateShadowDecalTask::NotifyEditor()
{
    if (m_Notify == 0) {
        return;
    }
    // The window belongs to the game thread; the design goes with the
    // request, so that it outlives the task there.
    SmartPtr<CTileDesign> design(m_Design);
    RunOnGameThread([design] {
        if (CTileEditorWnd* editor = g_pTileEditorWnd) {
            editor->LoadDesignIntoView(design.Get());
        }
    });
}

void CGenerateShadowDecalTask::OnComplete()
{
    RunOnGameThread([] {
        if (CTileEditorWnd* editor = g_pTileEditorWnd) {
            editor->RefreshDesignGraphic();
        }
    });
}
