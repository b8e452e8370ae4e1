// The world map view's two looks, the 3D terrain and the cloth map (a flat
// parchment drawing the view switches to when zoomed out past a threshold,
// or always with "ClothMapOnly"): the switch, the effects of each look, the
// scene's levels of detail and the distance fog that follows the camera.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/City/City.h"
#include "game/DrawNodeOptions.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/Terrain/TerrainType.h"
#include "game/Defs/Terrain/TerrainTypeEnvironmentData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/ClothMapIcons.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/Screens/ClothMapModeUnitUpdater.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/RootWindows.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/Tasks/MapViewEffectTasks.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>

namespace
{
// Switches the world map between the 3D terrain and the flat cloth drawing, and keeps post
// effects, levels of detail and fog in step with m_ClothMapMode. UpdateClothMapMode compares the
// camera's zoom fraction with the tactical threshold and calls SetClothMapMode, which switches the
// effects, queues a draw task, and refreshes the fog, cities and selected objects. The ink effect
// is enabled only after InitDXSASEffects has loaded it and set m_EdgeDetectLoaded; that method
// then forces the mode once more so the effect catches up. The ink's alpha lives in g_InkColor,
// which OnCameraMoved recomputes from the scene's level of detail 0.
constexpr const char* EFFECT_EDGE_DETECT = "edgedetect";
constexpr const char* EDGE_DETECT_FILE = "gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo";
constexpr float EDGE_THRESHOLD_SPAN = 0.35f;
constexpr float EDGE_THRESHOLD_BASE = 0.6f;
// The alpha the ink reaches when it is fully faded in.
constexpr float INK_ALPHA_SHARE = 0.8f;
// Near and far plane alike while the cloth map shows, in place of the planes blended from the
// defs.
constexpr float CLOTH_FOG_PLANE = 1000000.0f;
constexpr float FOG_CHANGE = 0.001f;
constexpr float UNEXPLORED_FOG_SECONDS = 1.0f;
constexpr float EXPLORED_FOG_SECONDS = 2.0f;
// Also used for an explored tile whose terrain has no data for its environment.
constexpr SDefColor UNEXPLORED_FOG = {0.03f, 0.03f, 0.05f, 1.0f};
// The transition fade into and out of the cloth map.
constexpr float TRANSITION_SECONDS = 0.2f;
constexpr float TRANSITION_MAX_STEP = 0.08f;
// Level 0 is the terrain's, 1 to 7 are the scenery's, and 8 and 9 the two HUD levels, so a new
// level needs a higher count here.
constexpr int32_t LOD_LEVELS = 10;
// The scenery's levels 1 to 7, finer to finest, in zoom fractions.
constexpr float SCENERY_LOD_STEPS[7] = {0.6f, 0.7f, 0.75f, 0.85f, 0.94f, 0.98f, 0.99f};
constexpr int32_t HUD_LOD_LEVEL = 8;
constexpr int32_t POI_HUD_LOD_LEVEL = 9;
constexpr float HUD_LOD_THRESHOLD = 0.7f;

// The cloth map's ink: only its alpha follows the camera.
float g_InkColor[4] = {0.172f, 0.125f, 0.117f, 0.0f};

// Between two planes of the fog table by the share.
float Blend(float from, float to, float share)
{
    // The share is not clamped: outside 0 to 1 the result runs past the two planes.
    return from + share * (to - from);
}

// A fog plane for the camera's pitch share: low to mid over the lower half
// of the pitch range, mid to high over the upper half.
float PlaneForPitch(float low, float mid, float high, float pitch)
{
    // Each half of the range is stretched to a full 0 to 1 share: a pitch of 0.25 gives the middle
    // between low and mid, 0.75 the middle between mid and high. At 0.5 both formulas yield mid,
    // so the fog does not jump there.
    if (pitch <= 0.5f) {
        return Blend(low, mid, 2.0f * pitch);
    }
    return Blend(mid, high, 2.0f * pitch - 1.0f);
}
} // namespace

// Does nothing, and leaves the mode as it was, until the effect engine is initialized. It does not
// test whether the mode really changes: each call past that point repeats the whole switch, which
// is what a forced update relies on.
HRESULT CMainMapViewWindow::SetClothMapMode(int32_t on)
{
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr || engine->IsInitialized() == 0) {
        return 0;
    }
    // Reduced to 0 or 1 because the value is handed on as it is to the effects, the task and the
    // cities.
    m_ClothMapMode = on != 0 ? 1 : 0;
    if (IsInitialized() && !IsHidden(true)) {
        StartWorldMapTransitionFade(TRANSITION_SECONDS, TRANSITION_MAX_STEP);
    }
    const SPostEffectSettings settings =
        GetBasicGameShell() != nullptr ? GetBasicGameShell()->GetPostEffectSettings() : SPostEffectSettings();
    // Bloom and HDR exclude each other through hdrLighting, and the cloth map turns both off.
    // ApplyPostEffectSettings repeats this bloom rule, so the two must change together.
    EnableDXSASEffect(EFFECT_BLOOM, m_ClothMapMode == 0 && settings.hdrLighting == 0 ? 1 : 0);
    if (!IsBasicMode()) {
        EnableDXSASEffect(EFFECT_HDR, m_ClothMapMode == 0 && settings.hdrLighting != 0 ? 1 : 0);
    }
    // The ink effect is loaded with the view's other effects, in a task of
    // the first frames; the switch waits for it (its loading sets the mode
    // again).
    if (m_EdgeDetectLoaded.load()) {
        EnableDXSASEffect(EFFECT_EDGE_DETECT, m_ClothMapMode);
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        SmartPtr<CMainMapUpdateClothMapModeTask> task(new (std::nothrow) CMainMapUpdateClothMapModeTask(m_ClothMapMode));
        if (task) {
            drawManager->AddTask(task.Get());
        }
    }
    // The fog's planes differ between the two maps: they follow the mode at
    // once, whether or not the camera moves with the switch.
    UpdateDistanceFog();
    if (const CWorld* world = GetWorld()) {
        for (int32_t index = 0; index < world->GetNumCities(); ++index) {
            SmartPtr<CCity> city;
            city.Attach(world->GetCityByIndex(index));
            if (city) {
                city->SetClothMapMode(m_ClothMapMode);
            }
        }
    }
    if (const CSectorMapper* mapper = GetSectorMapper()) {
        for (CBasicGameObject* object : mapper->GetSelection()) {
            object->RequestLookUpdate(true);
        }
    }
    return SetClothMapShown(m_ClothMapMode);
}

// Without force, the full switch runs only when the look changes; a further call on the cloth map
// just refreshes the ink's edge threshold. With force, the current look is applied again even if
// it is already set.
void CMainMapViewWindow::UpdateClothMapMode(int32_t force)
{
    if (GetScene() == nullptr || GetWorld() == nullptr) {
        return;
    }
    // Read before the zoom test below, because IsZoomedOutForClothMap overwrites m_ClothMapMode
    // with its answer. Read afterwards, it would always match the new look and the switch would be
    // missed.
    const int32_t wasCloth = m_ClothMapMode;
    // With the cloth map always on, the zoom test is not called at all, so it cannot set the mode
    // back to terrain.
    if (!IsMapOptionOn(MAP_OPTION_CLOTH_MAP_ONLY) && !IsZoomedOutForClothMap()) {
        if (wasCloth != 0 || force != 0) {
            SetClothMapMode(0);
        }
        return;
    }
    if (force != 0 || wasCloth == 0) {
        SetClothMapMode(1);
    }
    const float threshold = GetTacticalMapZoom();
    const float zoom = GetCamera() != nullptr ? GetZoomFraction() : 0.0f;
    // The edge threshold rises as the camera zooms out past the switch. With a tactical threshold
    // of 0.5, a zoom fraction of 0.5 gives 0.6, 0.25 gives 0.5 * 0.35 + 0.6 = 0.775, and 0 gives
    // 0.95. With the cloth map always on, the fraction may exceed the threshold and the value
    // falls under 0.6. A threshold of 0 would divide by zero and takes the base instead.
    const float edge = threshold > 0.0f ? (1.0f - zoom / threshold) * EDGE_THRESHOLD_SPAN + EDGE_THRESHOLD_BASE
                                        : EDGE_THRESHOLD_BASE;
    if (GetDXSASEngine() != nullptr && m_EdgeDetectLoaded.load()) {
        SetDXSASParameterFloat(EFFECT_EDGE_DETECT, "Threshhold", edge);
    }
}

// More than a query: it stores its answer in m_ClothMapMode without switching effects, fog or
// cities. A caller that needs those must compare with the earlier mode and call SetClothMapMode,
// as UpdateClothMapMode does.
bool CMainMapViewWindow::IsZoomedOutForClothMap()
{
    if (GetScene() == nullptr || GetCamera() == nullptr) {
        m_ClothMapMode = 0;
        return false;
    }
    // Smaller fractions are further out, and a fraction exactly at the threshold already counts as
    // cloth.
    if (GetTacticalMapZoom() >= GetZoomFraction()) {
        m_ClothMapMode = 1;
        return true;
    }
    m_ClothMapMode = 0;
    return false;
}

HRESULT CMainMapViewWindow::ApplySceneLODThresholds()
{
    CScene* scene = GetScene();
    if (scene == nullptr) {
        return E_FAIL;
    }
    ApplyWorldMapLODThresholds(*scene, GetTacticalMapZoom(), IsMapOptionOn(MAP_OPTION_POI_HUDS_IN_CLOTH, true));
    return S_OK;
}

HRESULT CMainMapViewWindow::UpdateDistanceFog()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return 0;
    }
    // A battle's view holds the fog from the start of its graphics to their
    // release, and then puts the world's back exactly as it took it.
    if (const CTacticalMapViewWindow* battle = CurrentTacticalMapView;
        battle != nullptr && (battle->IsInitializingMapGfx() || battle->IsMapGfxInitialized())) {
        return 0;
    }
    // Returns before the colour is chosen, so the fog's colour stays as it was while the cloth map
    // shows.
    if (IsClothMapMode()) {
        SetDistanceFogPlanes(CLOTH_FOG_PLANE, CLOTH_FOG_PLANE);
        return 0;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    if (defs == nullptr) {
        return 0;
    }
    const float pitchRange = camera->GetPitchMax() - camera->GetPitchMin();
    // The camera's place in its pitch range, 0 at the lowest and 1 at the highest; a camera with a
    // fixed pitch counts as lowest.
    const float pitch = pitchRange != 0.0f ? (camera->GetPitch() - camera->GetPitchMin()) / pitchRange : 0.0f;
    const float minimum = camera->GetZoomMin();
    const float maximum = camera->GetZoomMax();
    // The zoom distance past which the fog no longer changes. With a range of 10 to 110 and a clip
    // level of 0.25 it is 10 + 0.75 * 100 = 85. A camera at 47.5 then has a zoom share of 0.5, and
    // from 85 outwards the share stays 1.
    const float clip = minimum + (1.0f - defs->DistanceFogClipZoomLevel) * (maximum - minimum);
    const float distance = std::min(camera->GetZoom(), clip);
    const float zoom = clip != minimum ? (distance - minimum) / (clip - minimum) : 0.0f;

    // Pitch is settled first: these six values are the near and far planes at three zoom stops,
    // each already blended for the pitch. The zoom share then blends between two neighbouring
    // stops.
    const float inNear = PlaneForPitch(defs->DistanceFogLowAngleZoomedInNearPlane,
                                       defs->DistanceFogMidAngleZoomedInNearPlane,
                                       defs->DistanceFogHighAngleZoomedInNearPlane, pitch);
    const float inFar = PlaneForPitch(defs->DistanceFogLowAngleZoomedInFarPlane, defs->DistanceFogMidAngleZoomedInFarPlane,
                                      defs->DistanceFogHighAngleZoomedInFarPlane, pitch);
    const float midNear = PlaneForPitch(defs->DistanceFogLowAngleZoomedMidNearPlane,
                                        defs->DistanceFogMidAngleZoomedMidNearPlane,
                                        defs->DistanceFogHighAngleZoomedMidNearPlane, pitch);
    const float midFar = PlaneForPitch(defs->DistanceFogLowAngleZoomedMidFarPlane,
                                       defs->DistanceFogMidAngleZoomedMidFarPlane,
                                       defs->DistanceFogHighAngleZoomedMidFarPlane, pitch);
    const float outNear = PlaneForPitch(defs->DistanceFogLowAngleZoomedOutNearPlane,
                                        defs->DistanceFogMidAngleZoomedOutNearPlane,
                                        defs->DistanceFogHighAngleZoomedOutNearPlane, pitch);
    const float outFar = PlaneForPitch(defs->DistanceFogLowAngleZoomedOutFarPlane,
                                       defs->DistanceFogMidAngleZoomedOutFarPlane,
                                       defs->DistanceFogHighAngleZoomedOutFarPlane, pitch);
    const float twice = 2.0f * zoom;
    // The same halving as for pitch: a share of 0.25 lies midway between the in and mid stops,
    // 0.75 midway between mid and out, and both branches meet at mid for 0.5.
    if (zoom < 0.5f) {
        SetDistanceFogPlanes(Blend(inNear, midNear, twice), Blend(inFar, midFar, twice));
    } else {
        SetDistanceFogPlanes(Blend(midNear, outNear, twice - 1.0f), Blend(midFar, outFar, twice - 1.0f));
    }

    CWorld* world = GetWorld();
    const CSectorMapper* mapper = GetSectorMapper();
    if (world == nullptr || mapper == nullptr) {
        return 0;
    }
    // The colour follows the tile the camera looks at, not the one it hovers over. Where the
    // world, mapper or terrain is absent, the planes set above still stand and the colour is left
    // alone.
    const int32_t tileX = mapper->PositionToTileX(camera->GetTargetX());
    const int32_t tileY = mapper->PositionToTileY(camera->GetTargetY());
    SmartPtr<CTerrainType> terrain;
    terrain.Attach(world->GetTileTerrainType(tileX, tileY));
    if (!terrain) {
        return 0;
    }
    SmartPtr<CTerrainTypeEnvironmentData> environment;
    environment.Attach(terrain->GetEnvironmentData(world->GetTileEnvironment(tileX, tileY)));
    // Without the exploration test, the fog's tint would tell the local player what terrain lies
    // on a tile not yet explored.
    if (environment && mapper->IsTileExploredByPlayer(tileX, tileY, world->LocalPlayerIndex)) {
        const float* colour = environment->GetDistanceFogColor();
        SetDistanceFogColor(SDefColor{colour[0], colour[1], colour[2], colour[3]}, EXPLORED_FOG_SECONDS);
    } else {
        SetDistanceFogColor(UNEXPLORED_FOG, UNEXPLORED_FOG_SECONDS);
    }
    return 0;
}

void CMainMapViewWindow::ApplyPostEffectSettings()
{
    CMapViewWindow::ApplyPostEffectSettings();
    const SPostEffectSettings settings =
        GetBasicGameShell() != nullptr ? GetBasicGameShell()->GetPostEffectSettings() : SPostEffectSettings();
    // Set after the base class has applied the settings, so bloom stays off on the cloth map
    // whatever they ask for.
    EnableDXSASEffect(EFFECT_BLOOM, m_ClothMapMode == 0 && settings.hdrLighting == 0 ? 1 : 0);
    if (m_EdgeDetectLoaded.load()) {
        EnableDXSASEffect(EFFECT_EDGE_DETECT, m_ClothMapMode);
    }
}

// The ink effect has its own copies of the cross-fade parameters, so they are set again here after
// the base class has reset the fade.
void CMainMapViewWindow::ResetCrossFade()
{
    CMapViewWindow::ResetCrossFade();
    if (GetDXSASEngine() == nullptr || !m_EdgeDetectLoaded.load()) {
        return;
    }
    SetDXSASParameterFloat(EFFECT_EDGE_DETECT, "ScreenAlpha", GetScreenAlpha());
    SetDXSASParameterBool(EFFECT_EDGE_DETECT, "UseCrossFade", IsCrossFadeUsed());
    SetDXSASParameterTexture(EFFECT_EDGE_DETECT, "CrossFadeTexture", GetCrossFadeTexture());
}

void CMainMapViewWindow::UpdateCrossFade(float seconds)
{
    CMapViewWindow::UpdateCrossFade(seconds);
    // A rate this close to zero means no fade is running, and the ink effect keeps the parameters
    // it last got.
    if (std::fabs(GetCrossFadeRate()) <= 0.0001f || GetDXSASEngine() == nullptr || !m_EdgeDetectLoaded.load()) {
        return;
    }
    // An alpha below 0 reaches the effect as 0.
    SetDXSASParameterFloat(EFFECT_EDGE_DETECT, "ScreenAlpha", std::max(GetScreenAlpha(), 0.0f));
    SetDXSASParameterBool(EFFECT_EDGE_DETECT, "UseCrossFade", IsCrossFadeUsed());
    SetDXSASParameterTexture(EFFECT_EDGE_DETECT, "CrossFadeTexture", GetCrossFadeTexture());
}

void CMainMapViewWindow::InitDXSASEffects()
{
    CMapViewWindow::InitDXSASEffects();
    CResourceManagerRef guard;
    CResourceManager* resources = guard.Get();
    if (resources == nullptr) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to get resource manager.");
        return;
    }
    SmartPtr<CEffectWrapper> edges;
    edges.Attach(resources->GetEffect(EDGE_DETECT_FILE, true, true));
    // A failed load is not fatal: m_EdgeDetectLoaded stays false, the guarded ink calls are
    // skipped, and the map still switches looks without the ink.
    if (!edges) {
        EchoDebugMessage("WARNING: InitDXSASEffects failed to load %s", EDGE_DETECT_FILE);
    } else {
        AddDXSASEffect(edges.Get(), EFFECT_EDGE_DETECT, 0);
        SetDXSASParameterColor(EFFECT_EDGE_DETECT, "Ink Color", g_InkColor);
        // Raised last, once the effect is added and has its colour, since other methods take the
        // flag as leave to use it.
        m_EdgeDetectLoaded.store(true);
    }
    if (GetCamera() != nullptr) {
        // The preset comes first because the camera's zoom decides the look. The update is forced
        // because an earlier switch would have skipped the ink effect, even if the look is the
        // same now.
        SetCameraPreset(0);
        UpdateClothMapMode(1);
    }
    m_EffectsSetUp = true;
}

void CMainMapViewWindow::OnCameraMoved()
{
    CScene* scene = GetScene();
    // The ink fades in as the cloth map's level of detail falls away; with
    // the cloth map always on it is fully inked.
    const bool always = IsMapOptionOn(MAP_OPTION_CLOTH_MAP_ONLY) || GetPrefsOptionTable() == nullptr;
    // A level of 0 means full ink, 0.8 alpha; a level of 0.25 gives 0.75 * 0.8 = 0.6. A missing
    // scene also counts as full ink.
    const float level = always || scene == nullptr ? 0.0f : scene->GetLODValue(0);
    // Stored before the engine is tested, so InitDXSASEffects later hands over the current alpha.
    g_InkColor[3] = (1.0f - level) * INK_ALPHA_SHARE;
    CDXSASEngine* engine = GetDXSASEngine();
    if (engine == nullptr) {
        return;
    }
    SetDXSASParameterColor(EFFECT_EDGE_DETECT, "Ink Color", g_InkColor);
    UpdateRadialBlur();
}

// The terrain passes are selected even when no main map view exists; only the walk over the
// mapper's objects needs one.
void ApplyClothMapRenderMode(int32_t mode)
{
    SelectTerrainRenderPass1(mode);
    SelectTerrainRenderPass2(mode);
    CSectorMapper* mapper = CurrentMainMapView != nullptr ? CurrentMainMapView->GetSectorMapper() : nullptr;
    if (mapper == nullptr) {
        return;
    }
    CClothMapModeUnitUpdater updater;
    mapper->ForEachObjectOfKind(2, &updater);
}

void SetOutlinesDisabled(int32_t disabled)
{
    // The options are read, changed and written back whole, so the other draw options keep their
    // values.
    SDrawNodeOptions options = GetDrawNodeOptions();
    options.outlinesOff = disabled != 0 ? 1 : 0;
    SetDrawNodeOptions(options);
}

int32_t AreOutlinesDisabled()
{
    return GetDrawNodeOptions().outlinesOff;
}

void ApplyWorldMapLODThresholds(IScene& scene, float clothThreshold, bool hudsInCloth)
{
    scene.SetLODCalculatorCount(LOD_LEVELS);
    // OnCameraMoved reads this level back to fade the ink, so it must stay tied to the cloth map's
    // threshold.
    scene.SetLODThreshold(0, clothThreshold);
    // No scenery outlives the 3D terrain: a step below the cloth map's
    // threshold would show over the parchment.
    for (int32_t level = 1; level <= 7; ++level) {
        // With a cloth threshold of 0.8, levels 1 to 3 are raised from 0.6, 0.7 and 0.75 to 0.8,
        // while levels 4 to 7 keep their own steps.
        scene.SetLODThreshold(level, std::max(clothThreshold, SCENERY_LOD_STEPS[level - 1]));
    }
    scene.SetLODThreshold(HUD_LOD_LEVEL, HUD_LOD_THRESHOLD);
    // With a cloth threshold of 0.8, this level gets 0.7 if its HUDs may show on the cloth map,
    // otherwise 0.8, so they go with the terrain. At a threshold of 0.7 or less the option makes
    // no difference.
    scene.SetLODThreshold(POI_HUD_LOD_LEVEL,
                          hudsInCloth ? HUD_LOD_THRESHOLD : std::max(clothThreshold, HUD_LOD_THRESHOLD));
}
