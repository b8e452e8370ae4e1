// The tile editor view's part of the frame's draw tree (its window node,
// then a tile-editor draw node of its scene) and its post effects (the
// view's effect-script engine with bloom and HDR lighting).

#include "game/Editors/TileEditor/TileEditorViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManagerNode.h"
#include "engine/GUI/MWinNode.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/ICamera.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/Shell/PostEffectValues.h"
#include "game/DrawNodeRenderModes.h"
#include "game/TileEditorDrawManagerNode.h"
#include "game/TileEditorViewEffects.h"

#include <atomic>
#include <new>

namespace
{
constexpr const char* TILE_EDITOR_RENDER_BLOOM = "BloomEffect";
constexpr const char* TILE_EDITOR_RENDER_HDR = "HDRLighting";

// The pass names' hashes, shared by every view (the effect scripts call
// the command on the thread that draws).
std::atomic<uint32_t> g_TileEditorSceneHash{0};
std::atomic<uint32_t> g_TileEditorEdgeDetectHash{0};
std::atomic<uint32_t> g_TileEditorOutlineHash{0};
} // namespace

void CTileEditorViewWindow::ComputeRenderPassHashes()
{
    g_TileEditorEdgeDetectHash.store(HashName("terrain_edgedetect"));
    g_TileEditorSceneHash.store(HashName("scene"));
    g_TileEditorOutlineHash.store(HashName("render_outline"));
}

// ---- The draw tree ----

bool CTileEditorViewWindow::IsNodeTreeDirty() const
{
    if (IsClosing() || IsHidden(true)) {
        return false;
    }
    if (classEditFieldWin::IsNodeTreeDirty()) {
        return true;
    }
    return m_Scene != nullptr && m_Scene->NeedsUpdate();
}

void CTileEditorViewWindow::UpdateNodeTree(CDrawManagerNode* parentNode, bool force)
{
    if (!force && (IsClosing() || IsHidden(true))) {
        return;
    }
    CDrawManagerNode* drawNode = AttachOwnDrawNode(parentNode);
    SmartPtr<CMWinNode> node;
    node.Attach(GetNode());
    if (auto* viewNode = dynamic_cast<CModelViewWindowNode*>(node.Get())) {
        viewNode->SetViewport(m_Viewport);
    }
    RefreshDirtyNode();

    if (m_Scene != nullptr && drawNode != nullptr) {
        if (m_Camera != nullptr) {
            m_Camera->Update(0.0f);
        }
        // Each frame's drawing starts on a cleared viewport (colour and
        // depth), as every model view's.
        m_Scene->SetFlags(m_Scene->GetFlags() | IScene::FLAG_CLEAR);
        m_Scene->UpdateFrustum();
        CTileEditorDrawManagerNode* sceneNode =
            CreateTileEditorDrawManagerNode(nullptr, GetDXSASEngine(), RENDER_MODE_SCENE);
        if (sceneNode == nullptr) {
            EchoDebugMessage("ERROR: CTileEditorDrawManagerNode::UpdateMWinNode - Failed to get new map editor draw "
                             "manager node - out of memory.");
        } else {
            sceneNode->SetName("TileEditorViewDMNode");
            sceneNode->SetScene(m_Scene);
            // The scene takes the node's mode too (its model batches on):
            // the effect scripts' last pass of an earlier frame may have
            // left them off, and without an enabled effect no script sets
            // them again.
            sceneNode->SetRenderMode(RENDER_MODE_SCENE);
            sceneNode->SetRenderContext(m_Scene);
            sceneNode->SetBloom(m_Bloom);
            CollectSceneNodes(sceneNode, m_Scene, m_Scene->GetFrustum());
            // The pool's reference the node carries becomes the parent's.
            drawNode->AddChild(sceneNode);
        }
    }

    const uint32_t count = GetChildCount();
    for (uint32_t index = 0; index < count; ++index) {
        if (MWin* child = GetChildAt(index)) {
            child->UpdateNodeTree(drawNode, force);
        }
    }
    if (drawNode != nullptr) {
        drawNode->Release();
    }
}

uint32_t CTileEditorViewWindow::CollectSceneNodes(CTileEditorDrawManagerNode* drawNode, IScene* scene,
                                                  const CFrustum* frustum)
{
    // The shared scene walk sorts the nodes the way the tile editor's draw
    // node draws them.
    return FillTileEditorDrawManagerNode(drawNode, scene, frustum);
}

// ---- Post effects ----

CDXSASEngine* CTileEditorViewWindow::GetDXSASEngine() const
{
    return m_ViewEffects ? m_ViewEffects->GetDXSASEngine() : nullptr;
}

void CTileEditorViewWindow::InitDXSASEffects()
{
    if (CResourceManager::GetGlobal() == nullptr) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to get resource manager.");
        return;
    }
    if (!m_ViewEffects) {
        m_ViewEffects.reset(new (std::nothrow) CTileEditorViewEffects(m_Viewport, &SetRenderModeCallback));
        if (!m_ViewEffects) {
            EchoDebugMessage("CMapEditorViewWindow failed to allocate DXSAS Engine - out of memory");
            return;
        }
        SetTileEditorViewEffects(m_ViewEffects.get());
    }
    // The engine once, "SetRenderMode", the two effects (each missing file
    // told); without an engine the view draws without post effects.
    if (FAILED(m_ViewEffects->InitDXSASEffects())) {
        return;
    }
    ApplyPostEffectSettings();
}

CTileEditorViewWindow::SPostEffectSwitches CTileEditorViewWindow::ChoosePostEffects(uint8_t bloomFlag, int32_t hdrOn)
{
    SPostEffectSwitches switches;
    switches.bloom = bloomFlag != 0 && hdrOn == 0 ? 1 : 0;
    switches.hdr = bloomFlag != 0 && hdrOn != 0 ? 1 : 0;
    return switches;
}

void CTileEditorViewWindow::ApplyPostEffectSettings()
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return;
    }
    const SPostEffectSettings settings = GetShellPostEffectSettings();
    const SPostEffectSwitches switches = ChoosePostEffects(m_Bloom, settings.hdrLighting);
    engine->EnableEffect(TILE_EDITOR_RENDER_BLOOM, switches.bloom);
    engine->EnableEffect(TILE_EDITOR_RENDER_HDR, switches.hdr);
    for (const SPostEffectValue& value : GetHDRLightingValues(settings)) {
        engine->SetEffectUIParameterValueFloat(TILE_EDITOR_RENDER_HDR, value.name, value.value);
    }
}

int32_t CTileEditorViewWindow::SetRenderModeCallback(const char* /*user*/, uint32_t value, CEffectWrapper* /*effect*/,
                                                     CDrawManagerNode* node)
{
    auto* tileNode = dynamic_cast<CTileEditorDrawManagerNode*>(node);
    if (tileNode == nullptr) {
        return 1;
    }
    // Before the first view's Initialize the names are hashed here.
    if (g_TileEditorSceneHash.load() == 0) {
        ComputeRenderPassHashes();
    }
    if (value == g_TileEditorSceneHash.load()) {
        tileNode->SetRenderMode(RENDER_MODE_SCENE);
    } else if (value == g_TileEditorEdgeDetectHash.load()) {
        tileNode->SetRenderMode(RENDER_MODE_TERRAIN_EDGEDETECT);
    } else if (value == g_TileEditorOutlineHash.load()) {
        tileNode->SetRenderMode(RENDER_MODE_RENDER_OUTLINE);
    }
    return 1;
}
