/*
 * Gives the map views their shared camera, viewport, tile highlight and cursor handling.
 * Initialize fills the render pass ids and creates the scene; InitMapGfx needs that scene to put
 * the highlight in. The pan, rotate and zoom methods change the scene's camera, and UpdateView
 * then derives from it what depends on the view: ground corners, the sector mapper's rectangle and
 * the sound listener. Update advances the timed effects unless the view is paused. Camera and
 * highlight may both be missing, and the methods that use them then do nothing or give zeros.
 */
#include "game/Screens/MapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Hash.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/ObjectVisitFunctors.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/SceneNodes/WaterGraphic.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/platform/SoundSystem.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace
{
// Values outside a range by no more than this are left as they are, so a clamped result may lie
// that far outside.
constexpr float CLAMP_SLACK = 0.0001f;

// One table for all map views, filled by the first one to initialize.
SRenderPassIds g_RenderPassIds;

void FillRenderPassIds()
{
    // All ones in this id marks the table as not filled yet.
    if (g_RenderPassIds.scene != uint32_t(-1)) {
        return;
    }
    g_RenderPassIds.outline = HashName("render_outline");
    g_RenderPassIds.scene = HashName("scene");
    g_RenderPassIds.edgeDetect = HashName("terrain_edgedetect");
    g_RenderPassIds.mapAndIcons = HashName("map_and_icons");
    g_RenderPassIds.textAndUnits = HashName("render_text_and_units");
}

// With a range of 0 to 10, 10.00005 comes back unchanged and 10.1 becomes 10. The low bound must
// not exceed the high one.
float ClampToRange(float value, float low, float high)
{
    if (value < low - CLAMP_SLACK) {
        return low;
    }
    if (value > high + CLAMP_SLACK) {
        return high;
    }
    return value;
}
} // namespace

// The ids are usable only once some map view has run Initialize.
const SRenderPassIds& GetRenderPassIds()
{
    return g_RenderPassIds;
}

// The point is two floats, both held to the same range and changed in place.
void ClampPointToRange(float* point, float low, float high)
{
    point[0] = ClampToRange(point[0], low, high);
    point[1] = ClampToRange(point[1], low, high);
}

CMapViewWindow::CMapViewWindow(MWin* parent) : CModelViewWindow(parent)
{
    // The subclasses turn the mouse into camera work themselves.
    SetAutoRotate(false);
    SetDragPanEnabled(false);
    SetDragRotateEnabled(false);
    // The scene may not exist yet at this point; InitScene sets the same colour after creating it.
    if (CScene* scene = GetScene()) {
        scene->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
}

CMapViewWindow::~CMapViewWindow()
{
    m_CrossFade.texture.Reset();
    m_KeptCrossFade.texture.Reset();
    ReleaseDXSASEngine();
    // Named with its class because a destructor does not reach a subclass's override; the
    // qualifier makes plain which version runs.
    CMapViewWindow::ReleaseTileHighlight();
}

void CMapViewWindow::Initialize()
{
    // Keeps a second call from creating the scene again.
    if (IsInitialized()) {
        return;
    }
    FillRenderPassIds();
    InitScene();
    CModelViewWindow::Initialize();
}

void CMapViewWindow::SetPosition(int32_t x, int32_t y)
{
    CModelViewWindow::SetPosition(x, y);
    // The viewport comes from the window's rectangle, so it is refreshed only after the base class
    // has taken the new position; SetSize follows the same order.
    UpdateViewport();
}

void CMapViewWindow::SetSize(uint16_t width, uint16_t height)
{
    CModelViewWindow::SetSize(width, height);
    UpdateViewport();
}

void CMapViewWindow::ReleaseResources()
{
    m_CrossFade.texture.Reset();
    ReleaseDXSASEngine();
    // Taken out of the scene before the base class releases its own resources.
    ReleaseTileHighlight();
    CModelViewWindow::ReleaseResources();
}

// Gives the camera and the stored viewport the same rectangle. Picking subtracts the stored origin
// before it asks the camera, so the two must agree.
void CMapViewWindow::UpdateViewport()
{
    const GFXViewport viewport = GetWindowViewport();
    if (ICamera* camera = GetCamera()) {
        camera->SetViewport(viewport.x, viewport.y, viewport.width, viewport.height, VIEW_NEAR_PLANE,
                            VIEW_FAR_PLANE);
    }
    StoreViewport(viewport);
}

void CMapViewWindow::PlaceSoundListener(const ICamera& camera)
{
    CSoundSystem* sound = GetSoundSystem();
    if (sound == nullptr) {
        return;
    }
    GFXVector3 forward;
    GFXVector3 up;
    GFXVector3 eye;
    camera.GetForward(&forward);
    camera.GetUp(&up);
    camera.GetEye(&eye);
    sound->SetListenerOrientation(forward.x, forward.y, forward.z, up.x, up.y, up.z);
    sound->SetListenerPosition(eye.x, eye.y, eye.z);
}

// To be called after the camera has moved or the window has changed. The viewport goes first
// because the corners below are read from it.
void CMapViewWindow::UpdateView()
{
    UpdateViewport();
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const GFXViewport& viewport = GetViewport();
    const int32_t x = int32_t(viewport.x);
    const int32_t y = int32_t(viewport.y);
    const int32_t w = int32_t(viewport.width);
    const int32_t h = int32_t(viewport.height);
    // Top left, top right, bottom left, bottom right; m_GroundCorners keeps this order.
    const int32_t corners[4][2] = {{x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}};
    for (int32_t i = 0; i < 4; ++i) {
        float ground[3] = {0.0f, 0.0f, 0.0f};
        ScreenToGround(ground, int16_t(corners[i][0]), int16_t(corners[i][1]), nullptr, nullptr);
        m_GroundCorners[i][0] = ground[0];
        m_GroundCorners[i][1] = ground[1];
    }
    if (CSectorMapper* mapper = GetSectorMapper()) {
        float minX = m_GroundCorners[0][0];
        float maxX = minX;
        float minY = m_GroundCorners[0][1];
        float maxY = minY;
        // All four corners are compared, since with a turned camera any of them can be the
        // outermost.
        for (const float(&corner)[2] : m_GroundCorners) {
            minX = std::min(minX, corner[0]);
            maxX = std::max(maxX, corner[0]);
            minY = std::min(minY, corner[1]);
            maxY = std::max(maxY, corner[1]);
        }
        // Goes in as least x, greatest y, greatest x, least y. The casts cut towards zero: a y
        // range of -3.7 to 12.9 becomes 12 and -3.
        mapper->SetViewRect(int32_t(minX), int32_t(maxY), int32_t(maxX), int32_t(minY));
    }
    PlaceSoundListener(*camera);
    // A changed view lets the focus go, and with it any focus move still under way.
    FadeOutFocus();
    SetNodeDirty();
}

// Replays a mouse move at the present position, so the hover follows when the ground has moved
// under a resting mouse. Without a shell the position is 0, 0.
int CMapViewWindow::RefreshHover()
{
    SetNodeDirty();
    EnableDXSASEffect(EFFECT_BLUR, 0);
    int32_t x = 0;
    int32_t y = 0;
    if (const CBasicGameShell* shell = GetBasicGameShell()) {
        shell->GetMousePosition(x, y);
    }
    return OnMouseMove(0, nullptr, x, y);
}

void CMapViewWindow::DragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    AddDragPan(previousX, previousY, x, y);
    GFXVector3 lookAt;
    camera->GetTarget(&lookAt);
    // Height is the target's y, so the two ground coordinates are its x and z.
    camera->SetTarget(lookAt.x, lookAt.z);
}

void CMapViewWindow::AddDragPan(int16_t previousX, int16_t previousY, int16_t x, int16_t y)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    float from[3] = {0.0f, 0.0f, 0.0f};
    float to[3] = {0.0f, 0.0f, 0.0f};
    // Both points are picked before the camera moves; picking one after the pan would measure
    // against a different view.
    ScreenToGround(from, previousX, previousY, nullptr, nullptr);
    ScreenToGround(to, x, y, nullptr, nullptr);
    // The ground under the cursor follows the cursor.
    float moveX = from[0] - to[0];
    // From 10 to 12 gives a pan of -2, which brings ground point 10 under the cursor's new place.
    float moveY = from[1] - to[1];
    const float length = std::sqrt(moveX * moveX + moveY * moveY);
    // Near the horizon a few pixels can span a great distance, so the step is shortened with its
    // direction kept: for a limit of 5, a move of 6, 8 becomes 3, 4.
    if (length > MAX_DRAG_PAN) {
        moveX *= MAX_DRAG_PAN / length;
        moveY *= MAX_DRAG_PAN / length;
    }
    camera->AddPan(moveX, moveY, true);
}

void CMapViewWindow::RotateByMouse(int16_t horizontal, int16_t vertical)
{
    if (ICamera* camera = GetCamera()) {
        camera->AddRotation(-(float(vertical) * ROTATE_PER_PIXEL), float(horizontal) * ROTATE_PER_PIXEL, 0);
    }
}

// Adds to the present yaw and passes the pitch back unchanged, as both angles are set together.
// The update with zero seconds follows at once, without advancing time.
void CMapViewWindow::RotateYaw(float radians)
{
    if (ICamera* camera = GetCamera()) {
        camera->SetRotation(camera->GetPitch(), camera->GetYaw() + radians);
        camera->Update(0.0f);
    }
}

void CMapViewWindow::RotatePitch(float radians)
{
    if (ICamera* camera = GetCamera()) {
        camera->SetRotation(camera->GetPitch() + radians, camera->GetYaw());
        camera->Update(0.0f);
    }
}

// With relative at 0, a and b are plain ground offsets. Otherwise the move follows the line from
// eye to target by b, or goes across it by a; a wins, and b is then ignored.
void CMapViewWindow::MoveCamera(float a, float b, int32_t relative)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    if (relative == 0) {
        camera->AddPan(a, b, true);
        return;
    }
    GFXVector3 eye;
    GFXVector3 lookAt;
    camera->GetEye(&eye);
    camera->GetTarget(&lookAt);
    // Normalized in three dimensions while only x and z are used, so a steeper view moves less.
    // Looking down at 45 degrees along +z, b = 10 pans by 0, 7.07 and a = 10 by -7.07, 0.
    GFXVector3 direction = GFXVec3Normalize(GFXVec3Subtract(lookAt, eye));
    float amount = b;
    if (std::fabs(a) > 0.0001f) {
        // A quarter turn about the vertical axis, as a y rotation matrix
        // turns row vectors: across the view.
        direction = GFXVector3{-direction.z, direction.y, direction.x};
        amount = a;
    }
    camera->AddPan(amount * direction.x, amount * direction.z, true);
}

// Unlike MoveCamera it combines both amounts in one pan. With side 1, 0, 0 and forward 0, -0.6,
// 0.8, across 2 and along 5 give -2, 4: a positive across goes against the side vector.
void CMapViewWindow::PanAlongView(float across, float along)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector3 forward;
    GFXVector3 right;
    camera->GetForward(&forward);
    camera->GetSide(&right);
    camera->AddPan(-across * right.x + along * forward.x, -across * right.z + along * forward.z, false);
}

// May be called again: the old highlight leaves the scene before a new one is made. It returns 0
// even when there is no scene or no highlight, so the highlight methods test the pointer
// themselves.
HRESULT CMapViewWindow::InitMapGfx()
{
    if (m_TileHighlight) {
        if (CSceneNode* parent = m_TileHighlight->GetParent()) {
            parent->RemoveChild(m_TileHighlight.Get());
        }
        m_TileHighlight.Reset();
    }
    CScene* scene = GetScene();
    if (scene == nullptr) {
        return 0;
    }
    SmartPtr<CTileHighlightGraphic> highlight;
    // Attach takes over the creator's reference; the assignment to the member below adds the
    // view's own, and the local one goes at the end.
    highlight.Attach(CreateTileHighlightGraphic(scene, HIGHLIGHT_TEXTURE, GetHighlightMapKind(), GetSectorMapper()));
    if (!highlight) {
        return 0;
    }
    scene->AddNode(highlight.Get());
    // The window's name in it keeps the highlights of different views apart.
    const std::string name = "TileHighlightGraphic_" + GetName();
    highlight->SetName(name.c_str());
    m_TileHighlight = highlight;
    return 0;
}

HRESULT CMapViewWindow::FinishInitMapGfx()
{
    // The subclasses queue their own effect set-up task.
    m_MapGfxInitialized = 1;
    return 0;
}

HRESULT CMapViewWindow::Update(float seconds)
{
    // A pause also stops the shake's clock, so a shake goes on for its remaining time afterwards.
    if (IsPaused()) {
        return 0;
    }
    if (m_Shaking != 0) {
        m_ShakeTime += seconds;
        if (m_ShakeTime > SHAKE_SECONDS) {
            // Clears the flag and the clock, so this runs once for each shake.
            StartCameraShake(0, 1.0f);
        }
    }
    // The tile designs' figures drawn last frame move on, and the marks
    // start again for this frame's drawing.
    UpdateTileDesignCharacters(seconds, GetScene());
    ClearTileDesignCharacterUsage();
    AdvanceWaterAnimation(seconds);
    UpdateSpellWorldEffect(seconds);
    return 0;
}

HRESULT CMapViewWindow::ReleaseTileHighlight()
{
    if (m_TileHighlight) {
        // Dropping the view's reference alone would leave the node in the scene. A second call
        // finds the pointer empty and does nothing, which lets ReleaseResources and the destructor
        // both come here.
        if (CSceneNode* parent = m_TileHighlight->GetParent()) {
            parent->RemoveChild(m_TileHighlight.Get());
        }
        m_TileHighlight.Reset();
    }
    return 0;
}

HRESULT CMapViewWindow::InitScene()
{
    if (FAILED(CreateWindowScene())) {
        return E_FAIL;
    }
    CScene* scene = GetScene();
    // A scene without a camera counts as a failure too.
    if (scene == nullptr || scene->GetCamera() == nullptr) {
        return E_FAIL;
    }
    scene->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    return 0;
}

void CMapViewWindow::SetHighlightRadius(int32_t radius)
{
    if (m_TileHighlight) {
        m_TileHighlight->SetRadius(radius, 1);
    }
}

void CMapViewWindow::UpdateMapObjectGraphics(CSectorMapper& mapper, CScene* scene, float seconds)
{
    std::vector<CBasicGameObject*> objects;
    // The whole map: the far corner is inclusive, hence the width and height less one. Each object
    // comes with a reference, which the end of the loop releases.
    mapper.CollectObjectsInRect(0, 0, mapper.GetMapWidth() - 1, mapper.GetMapHeight() - 1, 0, objects, -1, false);
    CUpdateObjectGfxFunctor graphics(nullptr, seconds);
    for (CBasicGameObject* object : objects) {
        // Read before the flag is updated, so that the two answers can differ. Show and hide are
        // requested only on a change, not on every frame.
        const bool wasHidden = object->IsHiddenFromLocalPlayer();
        object->UpdateOnScreenFlag();
        const bool hidden = object->IsHiddenFromLocalPlayer();
        if (hidden != wasHidden) {
            if (hidden) {
                object->RequestHide(true);
            } else {
                object->RequestShow(true);
            }
        }
        // The effects its triggers and queue start play in this scene,
        // where the view's draw of its effects shows them.
        object->GetAttachedEffects().SetScene(scene);
        graphics.Visit(object);
        object->Release();
    }
}

// Takes window coordinates and gives the ground's x and y, with the third value 0. A miss leaves
// zeros, which look the same as a hit at the origin. The ray outputs are optional and stay
// untouched when no ray is found, so callers should set them beforehand.
void CMapViewWindow::PickFlatGround(float* out, int16_t x, int16_t y, GFXVector3* rayOrigin,
                                   GFXVector3* rayDirection) const
{
    out[0] = 0.0f;
    out[1] = 0.0f;
    out[2] = 0.0f;
    const ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    const GFXViewport& viewport = GetViewport();
    // The camera counts from the viewport's corner: x 130 with the viewport at 100 becomes 30.
    const int32_t localX = int32_t(x) - int32_t(viewport.x);
    const int32_t localY = int32_t(y) - int32_t(viewport.y);
    if (rayOrigin != nullptr || rayDirection != nullptr) {
        GFXVector3 origin;
        GFXVector3 direction;
        if (SUCCEEDED(camera->GetPickRay(localX, localY, &origin, &direction))) {
            if (rayOrigin != nullptr) {
                *rayOrigin = origin;
            }
            if (rayDirection != nullptr) {
                *rayDirection = direction;
            }
        }
    }
    GFXVector2 ground;
    if (SUCCEEDED(camera->PickGroundPoint2D(localX, localY, &ground))) {
        out[0] = ground.x;
        out[1] = ground.y;
    }
}

void CMapViewWindow::WorldToScreen(const GFXVector3& point, float* x, float* y) const
{
    *x = 0.0f;
    *y = 0.0f;
    const ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector2 screen;
    camera->Project(&screen, point);
    *x = screen.x;
    *y = screen.y;
}

void CMapViewWindow::ZoomCamera(float amount)
{
    if (ICamera* camera = GetCamera()) {
        camera->AddZoom(amount, false);
    }
}

float CMapViewWindow::GetZoomFraction() const
{
    const ICamera* camera = GetCamera();
    return camera != nullptr ? camera->GetZoomFraction() : 0.0f;
}

void CMapViewWindow::ToggleCameraPitchLimits()
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    // Flipped only once a camera is there, so the state stays in step with the range set. Only the
    // lower limit differs between the two states.
    m_PitchLimitState = m_PitchLimitState != 0 ? 0 : 1;
    if (m_PitchLimitState == 0) {
        camera->SetPitchRange(PITCH_LIMIT_FREE_LOW, PITCH_LIMIT_HIGH);
    } else {
        camera->SetPitchRange(PITCH_LIMIT_LOW, PITCH_LIMIT_HIGH);
    }
    camera->Update(0.0f);
}

void CMapViewWindow::ClampCameraTarget(float minimumX, float minimumZ, float maximumX, float maximumZ)
{
    ICamera* camera = GetCamera();
    if (camera == nullptr) {
        return;
    }
    GFXVector3 lookAt;
    camera->GetTarget(&lookAt);
    // Each axis is held separately: for 0 to 50 on both, a target at -3, 20 moves to 0, 20.
    camera->SetTarget(ClampToRange(lookAt.x, minimumX, maximumX), ClampToRange(lookAt.z, minimumZ, maximumZ));
}

void CMapViewWindow::ShowTileHighlight()
{
    if (m_TileHighlight) {
        m_TileHighlight->SetShown(1);
    }
}

void CMapViewWindow::HideTileHighlight()
{
    if (m_TileHighlight) {
        m_TileHighlight->SetShown(0);
    }
}

void CMapViewWindow::SetTileHighlightColor(const float* rgba)
{
    if (m_TileHighlight && rgba != nullptr) {
        m_TileHighlight->SetColor(rgba);
    }
}

void CMapViewWindow::SetTileHighlightColorRGBA(float red, float green, float blue, float alpha)
{
    const float rgba[4] = {red, green, blue, alpha};
    SetTileHighlightColor(rgba);
}

// Without a highlight the outputs are not written, so the caller must give them starting values.
void CMapViewWindow::GetTileHighlightTile(int32_t* x, int32_t* y) const
{
    if (m_TileHighlight) {
        m_TileHighlight->GetCenter(x, y);
    }
}

void CMapViewWindow::SetTileHighlightTile(int32_t x, int32_t y, int32_t force)
{
    if (!m_TileHighlight) {
        return;
    }
    int32_t oldX = 0;
    int32_t oldY = 0;
    // The old tile has to be read before SetCenter replaces it.
    m_TileHighlight->GetCenter(&oldX, &oldY);
    m_TileHighlight->SetCenter(x, y);
    const bool moved = oldX != x || oldY != y;
    // A mouse moving within one tile causes no refresh; force or pending changes to the tiles or
    // geometry still do.
    if (moved || force != 0 || m_TileHighlight->AreTilesDirty() || m_TileHighlight->IsGeometryDirty()) {
        m_TileHighlight->RefreshHighlight(0.0f, 0);
    }
}

HRESULT CMapViewWindow::SetCursor(const char* imageName, int32_t remember)
{
    if (imageName == nullptr) {
        return 0;
    }
    // Comes before the early return below, so a cursor already showing can still be made the
    // default.
    if (remember != 0) {
        m_DefaultCursor = imageName;
    }
    // Saves destroying and creating the same cursor again on repeated calls.
    if (m_CurrentCursor == imageName) {
        return 0;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        const CBasicGameShell* shell = GetBasicGameShell();
        drawManager->DestroyMouseCursor();
        drawManager->CreateMouseCursor(shell != nullptr ? shell->GetWindow() : nullptr,
                                       shell != nullptr && shell->IsFullScreen(), CURSOR_FOLDER, imageName);
    }
    m_CurrentCursor = imageName;
    return 0;
}
