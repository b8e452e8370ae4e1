// The particle editor's preview: the edited effect registered again and
// played from time 0 after every accepted edit, the viewer's scene with its
// guide grid and render node, the time display, play and pause.

#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"

#include "engine/EffectSequencerBlueprint.h"
#include "engine/EffectSequencerRegistry.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/GUI/Slider.h"
#include "engine/ICamera.h"
#include "engine/IEffectRenderer.h"
#include "engine/Scene.h"
#include "game/SceneNodes/EditorGuidelinesGraphic.h"
#include "game/SceneNodes/EffectRenderNode.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace
{
// The preview plays at the origin, its beams aimed 200 units down, and
// again whenever it ends.
constexpr float PREVIEW_POSITION[3] = {0.0f, 0.0f, 0.0f};
constexpr float PREVIEW_TARGET[3] = {0.0f, -200.0f, 0.0f};
constexpr float PREVIEW_ROTATION[3] = {0.0f, 0.0f, 0.0f};
constexpr float PREVIEW_SCALE = 1.0f;
constexpr float PREVIEW_DELAY = 0.0f;
constexpr int32_t PREVIEW_LOOP = 1;
constexpr uint8_t PREVIEW_SHOWN = 0;
constexpr int32_t PREVIEW_TARGET_POINT = 0;

// Opaque: the clear's alpha stays in the back buffer under the particles,
// and a picture taken of the screen (a PNG keeps the alpha) would show the
// slate see-through, a light grey, and the particles washed out over it.
constexpr float PREVIEW_BACKGROUND[4] = {0.392f, 0.412f, 0.471f, 1.0f};
// 5 x 5 cells of 100 centred on the origin.
constexpr uint32_t PREVIEW_GRID_CELLS = 5;
constexpr float PREVIEW_GRID_CELL_SIZE = 100.0f;
constexpr float PREVIEW_GRID_CORNER[3] = {-250.0f, 0.0f, -250.0f};
constexpr float PREVIEW_ZOOM_NEAREST = 100.0f;
constexpr float PREVIEW_ZOOM_FARTHEST = 1500.0f;
// The camera starts this far from a point this high over the origin, so
// that an effect of a tile's size (a goodie hut's motes spread over some
// 80 units, its beam 160 high) fills the view rather than a speck in the
// middle of the grid; the farthest zoom still shows the whole grid.
constexpr float PREVIEW_ZOOM_START = 180.0f;
constexpr float PREVIEW_TARGET_HEIGHT = 40.0f;
// Far enough for the farthest zoom and the grid behind the target.
constexpr float PREVIEW_NEAR = 10.0f;
constexpr float PREVIEW_FAR = 5000.0f;
constexpr int32_t PREVIEW_SLIDER_RANGE = 100;
} // namespace

void CParticleEditorWnd::RestartPreview()
{
    ApplyColorSettings();
    ApplyEmitterListValues();
    if (!m_EditedEffect) {
        return;
    }
    RegisterEffectSequencer(m_EditedEffect.Get());
    ClearRunningEffects();
    StartPreview();
}

void CParticleEditorWnd::ClearRunningEffects()
{
    if (IEffectManager* effects = GetEffectManager()) {
        effects->ClearAllEffectSets();
    }
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->ClearRenderSets();
    }
    m_PreviewHandle = EFFECT_HANDLE_NONE;
}

void CParticleEditorWnd::StartPreview()
{
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr || !m_EditedEffect) {
        return;
    }
    CScene* scene = m_PreviewViewer != nullptr ? m_PreviewViewer->GetScene() : nullptr;
    m_PreviewHandle = effects->StartEffect(PREVIEW_POSITION, PREVIEW_TARGET, PREVIEW_ROTATION,
                                           m_EditedEffect->GetName().c_str(), scene, PREVIEW_SCALE, PREVIEW_DELAY,
                                           PREVIEW_LOOP, PREVIEW_SHOWN, EFFECT_HANDLE_NONE, PREVIEW_TARGET_POINT);
}

void CParticleEditorWnd::SetUpPreviewScene()
{
    if (m_PreviewRenderNode || m_PreviewViewer == nullptr) {
        return;
    }
    CScene* scene = m_PreviewViewer->GetScene();
    if (scene == nullptr) {
        return;
    }
    m_PreviewViewer->ClearScene(false);
    scene->SetClearColor(PREVIEW_BACKGROUND[0], PREVIEW_BACKGROUND[1], PREVIEW_BACKGROUND[2],
                         PREVIEW_BACKGROUND[3]);

    m_GuideGrid.Reset(new (std::nothrow) CEditorGuidelinesGraphic());
    if (m_GuideGrid) {
        m_GuideGrid->SetGrid(PREVIEW_GRID_CELLS, PREVIEW_GRID_CELLS, PREVIEW_GRID_CELL_SIZE, PREVIEW_GRID_CELL_SIZE,
                             PREVIEW_GRID_CORNER);
        m_GuideGrid->Initialize(scene);
        m_PreviewViewer->AddSceneNode(m_GuideGrid.Get());
    }

    m_PreviewRenderNode.Reset(new (std::nothrow) CEffectEditorRenderNode());
    if (m_PreviewRenderNode) {
        m_PreviewRenderNode->Initialize(scene);
        // The viewer draws its scene's effects itself; the node is there for
        // its update (the time display) and must not draw them twice.
        m_PreviewRenderNode->SetHidden(true);
        m_PreviewRenderNode->SetUpdateWhenHidden(1);
        m_PreviewViewer->AddSceneNode(m_PreviewRenderNode.Get());
    }

    m_PreviewViewer->SetAutoRotateSpeed(0.0f);
    m_PreviewViewer->SetDragRotateEnabled(true);
    m_PreviewViewer->SetNearFar(PREVIEW_NEAR, PREVIEW_FAR);
    if (ICamera* camera = m_PreviewViewer->GetCamera()) {
        // The viewer keeps its camera between openings: the set-up puts it
        // back, so that each opening starts from the same view.
        if (m_PreviewZoom < 0.0f) {
            m_PreviewZoom = PREVIEW_ZOOM_START;
        }
        camera->SetTargetOffset(0.0f, PREVIEW_TARGET_HEIGHT, 0.0f);
        camera->SetZoomLimits(PREVIEW_ZOOM_NEAREST, PREVIEW_ZOOM_FARTHEST);
        camera->SetZoom(m_PreviewZoom, true);
    }
    m_PreviewViewer->Show();
}

void CParticleEditorWnd::UpdateTimeDisplay()
{
    if (!m_EditedEffect) {
        return;
    }
    float elapsed = 0.0f;
    float duration = 0.0f;
    if (const IEffectManager* effects = GetEffectManager(); effects != nullptr && m_PreviewHandle != EFFECT_HANDLE_NONE) {
        elapsed = effects->GetEffectElapsedTime(m_PreviewHandle);
        duration = effects->GetEffectDuration(m_PreviewHandle);
    }
    int32_t percent = 0;
    if (duration > 0.0f) {
        percent = std::clamp(int32_t(elapsed / duration * float(PREVIEW_SLIDER_RANGE)), 0, PREVIEW_SLIDER_RANGE);
    }
    elapsed = std::clamp(elapsed, 0.0f, std::max(duration, 0.0f));
    if (m_TimeSlider != nullptr) {
        m_TimeSlider->SetValue(percent);
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%4.2f / %4.2f", double(elapsed), double(duration));
    m_TimeText = text;
    if (GetControl(CONTROL_TIME_TEXT) != nullptr) {
        SetStaticText(CONTROL_TIME_TEXT, text);
    }
}

void CParticleEditorWnd::PlayPreview()
{
    IEffectManager* effects = GetEffectManager();
    if (effects == nullptr || effects->IsPaused() == 0) {
        RestartPreview();
        return;
    }
    effects->SetPaused(0);
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->SetPaused(0);
    }
    SetControlSelected(CONTROL_PAUSE, false);
}

void CParticleEditorWnd::TogglePause()
{
    IEffectManager* effects = GetEffectManager();
    if (effects != nullptr) {
        effects->SetPaused(effects->IsPaused() != 0 ? 0 : 1);
    }
    IEffectRenderer* renderer = GetEffectRenderer();
    if (renderer != nullptr) {
        renderer->SetPaused(renderer->IsPaused() != 0 ? 0 : 1);
    }
    const bool paused = effects != nullptr ? effects->IsPaused() != 0 : renderer != nullptr && renderer->IsPaused() != 0;
    SetControlSelected(CONTROL_PAUSE, paused);
}
