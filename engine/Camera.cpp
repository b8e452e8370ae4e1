/*
 * Turns input and motion paths into view and projection matrices. AddPan, AddZoom and AddRotation
 * collect pending amounts in m_State; Update takes up some or all of them, places the eye either
 * on an orbit around a ground target or, in free mode, at a free position that a motion path may
 * drive, and passes the result to SetView and the projection setters. Update ends by publishing
 * the whole state under a lock, from which SyncRenderCopy can refresh the second camera used for
 * drawing on a graphics thread. Picking reads the matrices as they were last built, so changed
 * values need an Update first.
 */
#include "engine/Camera.h"

#include "engine/CameraSetViewTask.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/Renderer/GFXViewMath.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace
{
constexpr float CAMERA_TWO_PI = 6.2831855f;
constexpr float CAMERA_HALF_PI = 1.5707964f;
constexpr float DEFAULT_SMOOTHING_TIME = 0.1f;     // seconds, for a smoothing time <= 0
constexpr float STOPPED_YAW_SMOOTHING_TIME = 8.0f; // seconds: yaw input after a stop starts slowly
constexpr float FASTEST_YAW_SMOOTHING_TIME = 0.3f;
constexpr float YAW_SMOOTHING_SHRINK = 0.97f;      // an update's share of the yaw smoothing time kept
constexpr float ZOOM_FLOOR_MARGIN = 0.1f;          // a zoom below the lower limit stops this far above it
constexpr float FLY_TO_SAME_POSITION = 0.0001f;
constexpr float FLY_TO_LEAD = 0.1f;                // lead-in and lead-out points along the directions
// The cosine of about 8 degrees, compared with the angle between the free view direction and the
// up axis.
constexpr float VERTICAL_UP_DOT = 0.99f;
constexpr float MIN_DIRECTION_HEIGHT = 0.00001f;
constexpr float MIN_ZOOM = 0.0001f;
constexpr float MIN_PATH_DURATION = 0.00001f;      // a path's first evaluated time

const GFXVector3 CAMERA_Y_UP{0.0f, 1.0f, 0.0f};
const GFXVector3 CAMERA_Z_DOWN_UP{0.0f, 0.0f, -1.0f};   // "up" of the z = 0 ground
const GFXVector3 CAMERA_Z_UP{0.0f, 0.0f, 1.0f};

float CameraHeight(const GFXVector3& v, bool yUp)
{
    return yUp ? v.y : v.z;
}

float& CameraHeight(GFXVector3& v, bool yUp)
{
    return yUp ? v.y : v.z;
}

// The matrix is stored row by row. In an inverted view matrix rows 0, 1 and 2 are the camera's
// right, up and forward axes in world space, and row 3 is its position.
GFXVector3 MatrixRow3(const GFXMatrix& m, int row)
{
    return GFXVector3{m.m[row * 4], m.m[row * 4 + 1], m.m[row * 4 + 2]};
}

bool IsWithinEpsilon(float value, float epsilon)
{
    return value > -epsilon && value < epsilon;
}
} // namespace

// The inner camera is built with false, which ends the nesting after one level. If it cannot be
// allocated, m_RenderCopy stays null, publishing and syncing do nothing, and GetRenderCamera
// answers this camera.
CCamera::CCamera(bool withRenderCopy)
{
    SetView(GFXVector3{0.0f, 0.0f, 0.0f}, GFXVector3{0.0f, 0.0f, 1.0f}, CAMERA_Y_UP);
    SetPerspective(0.7853982f, 1.0f, 1.0f, 1000.0f);
    if (withRenderCopy) {
        m_RenderCopy.reset(new (std::nothrow) CCamera(false));
    }
}

CCamera::~CCamera() = default;

GFXVector3* CCamera::GetUp(GFXVector3* out) const
{
    *out = m_State.up;
    return out;
}

GFXVector3* CCamera::GetForward(GFXVector3* out) const
{
    *out = m_State.forward;
    return out;
}

GFXVector3* CCamera::GetSide(GFXVector3* out) const
{
    *out = m_State.side;
    return out;
}

GFXMatrix* CCamera::GetViewMatrix(GFXMatrix* out) const
{
    *out = m_State.view;
    return out;
}

GFXMatrix* CCamera::GetBillboardMatrix(GFXMatrix* out) const
{
    *out = m_State.billboard;
    return out;
}

GFXMatrix* CCamera::GetProjectionMatrix(GFXMatrix* out) const
{
    *out = m_State.projection;
    return out;
}

// The target offset and the height floor are applied first, because forward, side, view and
// billboard are all derived from the resulting eye and target. Only the target gets the offset, so
// the eye keeps its place while the view shifts.
void CCamera::SetView(const GFXVector3& eye, const GFXVector3& target, const GFXVector3& up)
{
    SState& s = m_State;
    s.eye = eye;
    s.up = up;
    s.target = s.freeMode ? target : GFXVec3Add(target, s.targetOffset);
    const float height = CameraHeight(s.eye, s.yUp);
    if (s.minHeight > height) {
        // Lift the whole view, so the camera looks the same way from higher up.
        CameraHeight(s.eye, s.yUp) = s.minHeight;
        // Uses the height read before the eye was raised. With minHeight 5, an eye at height 2 and
        // a target at 0, the eye goes to 5 and the target to 3.
        CameraHeight(s.target, s.yUp) += s.minHeight - height;
    }
    s.forward = GFXVec3Normalize(GFXVec3Subtract(s.target, s.eye));
    s.side = GFXVec3Cross(s.forward, s.up);
    s.view = GFXMatrixLookAtLH(s.eye, s.target, s.up);
    GFXMatrix inverse;
    // The inverse without its translation is a pure rotation from camera to world space, which
    // turns a flat shape towards the viewer wherever it stands. If the view cannot be inverted,
    // the previous billboard matrix is kept.
    if (GFXMatrixInverse(&inverse, s.view)) {
        inverse.m[12] = 0.0f;
        inverse.m[13] = 0.0f;
        inverse.m[14] = 0.0f;
        s.billboard = inverse;
    }
}

void CCamera::SetPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane)
{
    m_State.fieldOfView = fieldOfView;
    m_State.aspect = aspect;
    m_State.nearPlane = nearPlane;
    m_State.farPlane = farPlane;
    m_State.projection = GFXMatrixPerspectiveFovLH(fieldOfView, aspect, nearPlane, farPlane);
}

HRESULT CCamera::Project(GFXVector2* out, const GFXVector3& point) const
{
    const GFXVector3 screen = GFXVec3Project(point, m_State.viewport, m_State.projection, m_State.view);
    *out = GFXVector2{screen.x, screen.y};
    return S_OK;
}

HRESULT CCamera::Unproject(GFXVector3* out, const GFXVector2& screen, float depth) const
{
    // A viewport without area has no screen to come back from.
    if (!GFXVec3Unproject(out, GFXVector3{screen.x, screen.y, depth}, m_State.viewport, m_State.projection,
                          m_State.view)) {
        return E_FAIL;
    }
    return S_OK;
}

GFXVector4 CCamera::GetGroundPlane() const
{
    return m_State.yUp ? GFXVector4{0.0f, 1.0f, 0.0f, 0.0f} : GFXVector4{0.0f, 0.0f, -1.0f, 0.0f};
}

// The same pairing Update uses when it turns groundTarget back into a 3D shift: with y up, (3, 0,
// 7) becomes (3, 7).
GFXVector2 CCamera::ToGround(const GFXVector3& point) const
{
    return m_State.yUp ? GFXVector2{point.x, point.z} : GFXVector2{point.x, point.y};
}

HRESULT CCamera::PickGroundPoint(int32_t x, int32_t y, GFXVector3* out) const
{
    GFXVector2 ground;
    const HRESULT result = PickGroundPoint2D(x, y, &ground);
    if (FAILED(result)) {
        return result;
    }
    *out = GFXVector3{ground.x, ground.y, 0.0f};
    return S_OK;
}

// The output is written only on success; a failed pick leaves the caller's point as it was.
HRESULT CCamera::PickGroundPoint2D(int32_t x, int32_t y, GFXVector2* out) const
{
    if (m_State.orthographic) {
        return PickGroundPointOrtho(x, y, out);
    }
    GFXVector3 origin;
    GFXVector3 direction;
    if (FAILED(GetPickRay(x, y, &origin, &direction))) {
        return E_FAIL;
    }
    // The pick direction has unit length, so this second point lies exactly farPlane away from the
    // eye.
    const GFXVector3 far = GFXVec3Add(origin, GFXVec3Scale(direction, m_State.farPlane));
    GFXVector3 hit;
    if (!GFXPlaneIntersectLine(&hit, GetGroundPlane(), origin, far)) {
        return E_FAIL;
    }
    *out = ToGround(hit);
    return S_OK;
}

// Orthographic rays are parallel: the pixel decides where the ray starts, while its direction is
// the camera's forward axis, row 2 of the inverse view. GetPickRay does not fit here because its
// rays all start at the eye.
HRESULT CCamera::PickGroundPointOrtho(int32_t x, int32_t y, GFXVector2* out) const
{
    GFXVector3 nearPoint;
    GFXMatrix inverse;
    if (FAILED(Unproject(&nearPoint, GFXVector2{float(x), float(y)}, 0.0f)) ||
        !GFXMatrixInverse(&inverse, m_State.view)) {
        return E_FAIL;
    }
    GFXVector3 hit;
    if (!GFXPlaneIntersectLine(&hit, GetGroundPlane(), nearPoint, GFXVec3Add(nearPoint, MatrixRow3(inverse, 2)))) {
        return E_FAIL;
    }
    *out = ToGround(hit);
    return S_OK;
}

HRESULT CCamera::GetPickRay(int32_t x, int32_t y, GFXVector3* origin, GFXVector3* direction) const
{
    const SState& s = m_State;
    const float scaleX = s.projection.m[0];
    const float scaleY = s.projection.m[5];
    GFXMatrix inverse;
    // Without a viewport area or a projection scale there is no ray: the
    // outputs keep what they held.
    if (s.viewport.width == 0 || s.viewport.height == 0 || scaleX == 0.0f || scaleY == 0.0f ||
        !GFXMatrixInverse(&inverse, s.view)) {
        return E_FAIL;
    }
    // Maps the pixel to -1..1 and undoes the projection's scale, giving the offset on a plane one
    // unit ahead of the eye. For x = 600, width 800 and scaleX 1.25: 2 * 600 / 800 - 1 = 0.5, and
    // 0.5 / 1.25 = 0.4. The y value is negated because screen y grows downwards.
    const float px = (2.0f * float(x) / float(s.viewport.width) - 1.0f) / scaleX;
    const float py = -(2.0f * float(y) / float(s.viewport.height) - 1.0f) / scaleY;
    const GFXVector3 ray =
        GFXVec3Add(GFXVec3Add(GFXVec3Scale(MatrixRow3(inverse, 0), px), GFXVec3Scale(MatrixRow3(inverse, 1), py)), MatrixRow3(inverse, 2));
    *direction = GFXVec3Normalize(ray);
    *origin = MatrixRow3(inverse, 3);
    return S_OK;
}

// Only collects the deltas; the pitch limits and the yaw wrap are applied when Update takes them
// up.
void CCamera::AddRotation(float pitchDelta, float yawDelta, int32_t unused)
{
    m_State.pendingPitch += pitchDelta;
    m_State.pendingYaw += yawDelta;
}

// Rotation that is still pending is not dropped, so the next updates add it on top of these
// angles.
void CCamera::SetRotation(float pitch, float yaw)
{
    m_State.pitch = pitch;
    m_State.yaw = yaw;
}

// Pan that is still pending stays and is added to the new target; MoveTargetTo with immediate set
// drops it.
void CCamera::SetTarget(float x, float y)
{
    m_State.groundTarget = GFXVector2{x, y};
    Update(0.0f);
}

// Without immediate, the new pan is the distance less what is already on its way. With the target
// at 10, 4 pending and x = 20, it adds 20 - 10 - 4 = 6, so 10 is pending and the motion ends at
// 20.
void CCamera::MoveTargetTo(float x, float y, bool immediate)
{
    SState& s = m_State;
    if (immediate) {
        s.groundTarget = GFXVector2{x, y};
        s.pendingPan = GFXVector2{};
        AddPan(0.0f, 0.0f, true);
        return;
    }
    // What is still pending counts: the smoothed motion ends exactly there.
    AddPan(x - s.groundTarget.x - s.pendingPan.x, y - s.groundTarget.y - s.pendingPan.y, true);
}

// The update of zero seconds applies everything at once when smoothing is off or free mode is on.
// With smoothing and a smoothing time above 0 its share is 0, so the pan waits for an update in
// which time passes.
void CCamera::AddPan(float x, float y, bool update)
{
    m_State.pendingPan.x += x;
    m_State.pendingPan.y += y;
    if (update) {
        Update(0.0f);
    }
}

void CCamera::AddZoom(float zoomDelta, bool update)
{
    m_State.pendingZoom += zoomDelta;
    if (update) {
        Update(0.0f);
    }
}

// Clearing the pending zoom keeps earlier input from moving the camera away from the value set
// here. The zoom limits are applied by the next Update.
void CCamera::SetZoom(float zoom, bool update)
{
    m_State.zoom = zoom;
    m_State.pendingZoom = 0.0f;
    if (update) {
        Update(0.0f);
    }
}

// The projection matrix is not rebuilt here: the new planes and aspect reach it with the next
// Update or SetFieldOfView.
void CCamera::SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float nearPlane, float farPlane)
{
    SState& s = m_State;
    s.viewport = GFXViewport{x, y, width, height, 0.0f, 1.0f};
    s.nearPlane = nearPlane;
    s.farPlane = farPlane;
    // A viewport without width or height has no shape: keep the aspect it
    // had. A zero width would make the projection's x scale infinite, and
    // every frustum plane built from it NaN.
    if (width > 0 && height > 0) {
        s.aspect = float(width) / float(height);
    }
}

GFXViewport* CCamera::GetViewport(GFXViewport* out) const
{
    *out = m_State.viewport;
    return out;
}

// The update comes first so that the task gets matrices built from the current values. With
// immediate set the task runs on the calling thread; otherwise it is queued. If it cannot be
// allocated the view is not sent, but the state has been updated all the same.
void CCamera::CommitView(bool immediate)
{
    Update(0.0f);
    SmartPtr<CCameraSetViewTask> task(new (std::nothrow) CCameraSetViewTask(m_State.view, m_State.projection));
    if (!task) {
        return;
    }
    CDrawManager* drawManager = GetDrawManager();
    // Without a draw manager there is no queue: the task only reaches a
    // renderer if one exists, so performing it now is the same.
    if (immediate || drawManager == nullptr) {
        task->PerformTask();
        return;
    }
    drawManager->AddTask(task.Get());
}

// Smoothing takes a share of what remains, so pending amounts can stay tiny for a long time
// without reaching zero; the tolerances decide when that counts as rest. Zoom is measured with
// panEpsilon. The comparison is strict, so an epsilon of 0 reports motion even when nothing is
// pending.
bool CCamera::IsMoving(float panEpsilon, float rotationEpsilon) const
{
    const SState& s = m_State;
    if (s.motionPath && s.motionPath->GetDuration() > s.pathTime) {
        return true;
    }
    return !IsWithinEpsilon(s.pendingPan.x, panEpsilon) || !IsWithinEpsilon(s.pendingPan.y, panEpsilon) ||
           !IsWithinEpsilon(s.pendingZoom, panEpsilon) || !IsWithinEpsilon(s.pendingPitch, rotationEpsilon) ||
           !IsWithinEpsilon(s.pendingYaw, rotationEpsilon);
}

void CCamera::TakeUpInput(float seconds)
{
    SState& s = m_State;
    float zoomStep = 0.0f;
    // Free mode does not place the eye from these orbit values, so there is nothing to smooth and
    // the input is taken up whole.
    if (!s.smoothing || s.freeMode) {
        s.groundTarget.x += s.pendingPan.x;
        s.groundTarget.y += s.pendingPan.y;
        s.pitch += s.pendingPitch;
        s.yaw += s.pendingYaw;
        s.zoom += s.pendingZoom;
        zoomStep = s.pendingZoom;
        s.pendingPan = GFXVector2{};
        s.pendingPitch = 0.0f;
        s.pendingYaw = 0.0f;
        s.pendingZoom = 0.0f;
    } else {
        // With a smoothing time of 0.1 and an update of 0.025 seconds the share is 0.25: of a
        // pending pan of 8, 2 is applied and 6 remains, then 1.5 of those 6. The limit of 1 stops
        // a long update from overshooting.
        const float share = s.smoothingTime > 0.0f ? std::min(1.0f, seconds / s.smoothingTime) : 1.0f;
        const float yawShare = s.yawSmoothingTime > 0.0f ? std::min(1.0f, seconds / s.yawSmoothingTime) : 1.0f;
        // Turning speeds up the longer it goes on, to a limit. An update
        // of no time (the view's commit before each drawing) is no turning:
        // otherwise how often the view is drawn would set the speed, and
        // the game's camera would turn apart from its render copy.
        if (seconds > 0.0f && s.yawSmoothingTime > FASTEST_YAW_SMOOTHING_TIME) {
            // Shrinks per update, not per second. From the 8 seconds set by StopMotion it takes
            // 108 timed updates to drop below 0.3, where it stops.
            s.yawSmoothingTime *= YAW_SMOOTHING_SHRINK;
        }
        // What is added to a value is also subtracted from its pending amount, so their sum stays
        // the same; MoveTargetTo counts on this to end exactly at its point.
        const GFXVector2 pan{share * s.pendingPan.x, share * s.pendingPan.y};
        const float pitch = share * s.pendingPitch;
        const float zoom = share * s.pendingZoom;
        const float yaw = yawShare * s.pendingYaw;
        s.groundTarget.x += pan.x;
        s.groundTarget.y += pan.y;
        s.pendingPan.x -= pan.x;
        s.pendingPan.y -= pan.y;
        s.pitch += pitch;
        s.pendingPitch -= pitch;
        s.zoom += zoom;
        s.pendingZoom -= zoom;
        s.yaw += yaw;
        s.pendingYaw -= yaw;
        zoomStep = zoom;
    }

    // std::clamp needs a lower bound no greater than the upper one. The inner min ensures that: a
    // range of 1.2 to 1.0 pins the pitch at 1.0.
    s.pitch = std::clamp(s.pitch, std::min(s.pitchMin, s.pitchMax), s.pitchMax);
    // Brings yaw back by one full turn per call: -0.1 becomes about 6.183.
    if (s.yaw < 0.0f) {
        s.yaw += CAMERA_TWO_PI;
    } else if (s.yaw > CAMERA_TWO_PI) {
        s.yaw -= CAMERA_TWO_PI;
    }
    // With limits 10 and 50, a zoom of 8 becomes 10.1 and one of 60 becomes 50. In both cases the
    // recorded step is 0, since the limit and not the input set the zoom.
    if (s.zoom < s.zoomLimitMin) {
        s.zoom = s.zoomLimitMin + ZOOM_FLOOR_MARGIN;
        zoomStep = 0.0f;
    } else if (s.zoom > s.zoomLimitMax) {
        s.zoom = s.zoomLimitMax;
        zoomStep = 0.0f;
    }
    s.lastZoomStep = zoomStep;
    if (!s.limitBox.IsEmpty()) {
        // The box limits ground coordinates, so its x and y apply even when y is up and
        // groundTarget.y stands for world z.
        s.groundTarget.x = std::min(std::max(s.groundTarget.x, s.limitBox.GetMin().x), s.limitBox.GetMax().x);
        s.groundTarget.y = std::min(std::max(s.groundTarget.y, s.limitBox.GetMin().y), s.limitBox.GetMax().y);
    }
}

// Needs a path to be set; it is used without a null check. The first and last points only shape
// the ends, so a flight starts at point 1 and ends at point count - 2. With fewer than four points
// that layout does not exist and the path's own evaluation is used.
void CCamera::EvaluatePath(float time, GFXVector3* position, GFXVector3* direction) const
{
    const ICatmullRomSplineMotionPath* path = m_State.motionPath.Get();
    const uint32_t count = path->GetPointCount();
    if (path->GetDuration() >= MIN_PATH_DURATION || count < 4) {
        path->Evaluate(time, position, direction);
        return;
    }
    // A path without length in time has every time past its keys, where it
    // answers the origin: take its start or its end point instead.
    path->GetPoint(time > 0.0f ? count - 2 : 1, position);
    // The last two points are the end and its lead-out, so their difference is the arrival
    // direction. Callers that want only the position pass null.
    if (direction != nullptr) {
        GFXVector3 last;
        GFXVector3 beforeLast;
        path->GetPoint(count - 1, &last);
        path->GetPoint(count - 2, &beforeLast);
        *direction = GFXVec3Normalize(GFXVec3Subtract(last, beforeLast));
    }
}

void CCamera::AdvanceMotionPath(float seconds)
{
    SState& s = m_State;
    if (!s.motionPath) {
        return;
    }
    s.pathTime += seconds;
    // At time 0 the free pose stays as SetMotionPath or FlyTo left it, so an update of zero
    // seconds right after the start moves nothing.
    if (s.pathTime <= 0.0f) {
        return;
    }
    const float duration = s.motionPath->GetDuration();
    // A straight flight moves on the line from point 1 to point 2; points 0 and 3 serve only to
    // give the directions at its two ends.
    if (s.straightFlight != 0 && s.motionPath->GetPointCount() >= 4) {
        GFXVector3 p[4];
        for (uint32_t i = 0; i < 4; ++i) {
            s.motionPath->GetPoint(i, &p[i]);
        }
        float share = duration > 0.0f ? s.pathTime / duration : 1.0f;
        if (share >= 1.0f) {
            share = 1.0f;
            // The four points were copied above, so the path can be released before the pose is
            // worked out. The curved case further down still reads the path and must evaluate it
            // before its Reset.
            s.motionPath.Reset();
            s.pathFinished = true;
            s.pathTime = 0.0f;
        }
        s.freePosition = GFXVec3Add(p[1], GFXVec3Scale(GFXVec3Subtract(p[2], p[1]), share));
        const GFXVector3 from = GFXVec3Normalize(GFXVec3Subtract(p[1], p[0]));
        const GFXVector3 to = GFXVec3Normalize(GFXVec3Subtract(p[3], p[2]));
        // A plain blend, not brought back to unit length: halfway between (1, 0, 0) and (0, 0, 1)
        // it is (0.5, 0, 0.5), about 0.71 long. Code that reads freeDirection must allow for any
        // length.
        s.freeDirection = GFXVec3Add(from, GFXVec3Scale(GFXVec3Subtract(to, from), share));
        return;
    }
    if (duration <= s.pathTime) {
        // A path without length ends at its end point, not where it starts.
        EvaluatePath(duration >= MIN_PATH_DURATION ? duration : s.pathTime, &s.freePosition, &s.freeDirection);
        s.motionPath.Reset();
        s.pathFinished = true;
        s.pathTime = 0.0f;
        return;
    }
    EvaluatePath(s.pathTime, &s.freePosition, &s.freeDirection);
}

// Input is taken up first because the eye is built from the resulting zoom, pitch, yaw and target.
// The projection is rebuilt each time, which brings in planes, aspect or field of view changed
// since the last update.
HRESULT CCamera::Update(float seconds)
{
    TakeUpInput(seconds);
    SState& s = m_State;
    const GFXVector3 startUp = s.yUp ? CAMERA_Y_UP : CAMERA_Z_DOWN_UP;
    GFXVector3 eye;
    GFXVector3 target;
    GFXVector3 up = startUp;
    if (!s.freeMode) {
        // The eye starts on the x axis at the zoom distance, is raised by the pitch, turned about
        // the up axis by the yaw and then moved to the target. With y up, zoom 10, pitch of a
        // quarter turn and yaw 0, it ends 10 units straight above the target.
        eye = GFXVector3{s.zoom, 0.0f, 0.0f};
        GFXMatrix turn;
        GFXVector3 shift;
        if (s.yUp) {
            turn = GFXMatrixMultiply(GFXMatrixRotationZ(s.pitch), GFXMatrixRotationY(-s.yaw));
            shift = GFXVector3{s.groundTarget.x, 0.0f, s.groundTarget.y};
        } else {
            turn = GFXMatrixMultiply(GFXMatrixRotationY(s.pitch), GFXMatrixRotationZ(s.yaw));
            shift = GFXVector3{s.groundTarget.x, s.groundTarget.y, 0.0f};
        }
        eye = GFXVec3Add(GFXVec3TransformNormal(eye, turn), shift);
        // Turning up by the same matrix keeps it at a right angle to the line from eye to target,
        // so looking straight down still has a defined roll.
        up = GFXVec3TransformNormal(up, turn);
        target = shift;
    } else {
        AdvanceMotionPath(seconds);
        eye = s.freePosition;
        target = GFXVec3Add(s.freePosition, s.freeDirection);
        // Looking along the up axis leaves no roll to take from it. The
        // direction may be of any length (eye to target).
        if (std::fabs(GFXVec3Dot(GFXVec3Normalize(s.freeDirection), up)) > VERTICAL_UP_DOT) {
            up = CAMERA_Z_UP;
        }
    }
    SetView(eye, target, up);
    if (s.orthographic) {
        const float width = std::tan(s.fieldOfView * 0.5f) * (s.zoom - (s.farPlane - s.nearPlane) * 0.5f);
        SetOrthographicProjection(width, width / s.aspect, s.nearPlane, s.farPlane);
    } else {
        SetPerspective(s.fieldOfView, s.aspect, s.nearPlane, s.farPlane);
    }
    PublishState();
    return S_OK;
}

// Runs at the end of Update, when values and matrices belong together, and copies under the lock
// so that SyncRenderCopy gets one update's state whole. Setters that do not run Update, such as
// SetEye, are not published until the next one. The inner camera has no copy of its own and
// returns at once.
void CCamera::PublishState()
{
    if (m_RenderCopy == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_PublishedLock);
    m_Published = m_State;
    m_HasPublished = true;
}

// Looks straight down, as far as the pitch range allows. The next Update applies that range and
// wraps the yaw from -1.571 to about 4.712.
void CCamera::ResetOrientation()
{
    m_State.pitch = CAMERA_HALF_PI;
    m_State.yaw = -CAMERA_HALF_PI;
}

void CCamera::SetOrthographic(bool orthographic)
{
    m_State.orthographic = orthographic;
    Update(0.0f);
}

void CCamera::SetFieldOfView(float fieldOfView)
{
    SetPerspective(fieldOfView, m_State.aspect, m_State.nearPlane, m_State.farPlane);
}

// Sets two pairs: the range is the scale GetZoomFraction measures against, the limits are what
// TakeUpInput clamps to. Adding a zoom of 0 runs Update, so the new limits hold at once.
void CCamera::SetZoomRange(float minimum, float maximum)
{
    m_State.zoomRangeMin = minimum;
    m_State.zoomRangeMax = maximum;
    m_State.zoomLimitMin = minimum;
    m_State.zoomLimitMax = maximum;
    AddZoom(0.0f, true);
}

// Changes only the clamp, so zoom fractions keep their scale. The current zoom is brought inside
// the limits by the next Update.
void CCamera::SetZoomLimits(float minimum, float maximum)
{
    m_State.zoomLimitMin = minimum;
    m_State.zoomLimitMax = maximum;
}

float CCamera::GetZoomFraction() const
{
    const SState& s = m_State;
    float distance = s.zoom;
    if (s.freeMode) {
        // The distance along the view to the ground.
        float along = CameraHeight(s.freeDirection, s.yUp);
        // A nearly level view would divide by almost zero; the smallest height used instead gives
        // a very large but finite distance.
        if (std::fabs(along) < MIN_DIRECTION_HEIGHT) {
            along = MIN_DIRECTION_HEIGHT;
        }
        // From height 30 along (0, -0.6, 0.8), of length 1, the ground is 30 / 0.6 = 50 away.
        // Multiplying by the length makes the result hold for directions that are not unit
        // vectors.
        distance = GFXVec3Length(s.freeDirection) * std::fabs(CameraHeight(s.freePosition, s.yUp) / along);
    }
    const float range = s.zoomRangeMax - s.zoomRangeMin;
    // An empty range measures nothing: keep the last answer.
    if (range != 0.0f) {
        // 1 is the near end of the range and 0 the far end: for 10 to 50, a distance of 20 gives 1
        // - 10 / 40 = 0.75. The result is not clamped, so a distance of 60 gives -0.25.
        s.lastZoomFraction = 1.0f - (distance - s.zoomRangeMin) / range;
    }
    return s.lastZoomFraction;
}

// Runs no update: the pitch is clamped to the new range by the next one.
void CCamera::SetPitchRange(float minimum, float maximum)
{
    m_State.pitchMin = minimum;
    m_State.pitchMax = maximum;
    AddRotation(0.0f, 0.0f, 1);
}

// Returns the mode now in force. The matrices are left alone, so a switch shows only after the
// next Update.
bool CCamera::SetFreeMode(bool on)
{
    SState& s = m_State;
    if (!s.freeMode && on) {
        // Starting from the current eye and target keeps the picture from jumping when free mode
        // begins.
        s.freePosition = s.eye;
        s.freeDirection = GFXVec3Normalize(GFXVec3Subtract(s.target, s.eye));
        s.freeMode = true;
        return true;
    }
    if (s.freeMode && !on) {
        // Back to orbit values: the ground point the free view looks at
        // becomes the target, so the orbit goes on from where the view is.
        const GFXVector3 p = GFXVec3Subtract(s.freePosition, s.targetOffset);
        const GFXVector3& d = s.freeDirection;
        const float height = CameraHeight(p, s.yUp);
        const float along = CameraHeight(d, s.yUp);
        // k is how many direction lengths lead to the ground. From (0, 10, 0) along (0.6, -0.8, 0)
        // with no offset and y up, k = 12.5, the target is at x = 7.5, the zoom 12.5, the yaw half
        // a turn and the pitch asin(0.8), which puts the orbit's eye back at (0, 10, 0). A nearly
        // level view never meets the ground usefully, so the height stands in for k.
        const float k = std::fabs(along) > MIN_DIRECTION_HEIGHT ? -height / along : height;
        s.groundTarget.x = p.x + k * d.x;
        s.groundTarget.y = s.yUp ? p.z + k * d.z : p.y + k * d.y;
        s.zoom = GFXVec3Length(d) * std::fabs(k);
        const float dx = p.x - s.groundTarget.x;
        const float dz = (s.yUp ? p.z : p.y) - s.groundTarget.y;
        float yaw = std::atan2(dz, dx);
        if (yaw < 0.0f) {
            yaw += CAMERA_TWO_PI;
        }
        s.yaw = yaw;
        // The smallest zoom avoids a division by zero, and the clamp keeps rounding from pushing
        // the ratio outside -1..1, where asin gives NaN.
        s.pitch = std::asin(std::clamp(height / std::max(s.zoom, MIN_ZOOM), -1.0f, 1.0f));
        s.freeMode = false;
        return false;
    }
    s.freeMode = on;
    return on;
}

// Drops the motion path, which would otherwise overwrite the pose at the next timed update. Call
// SetFreeMode first: entering free mode replaces the pose with the current view.
void CCamera::SetFreePose(const GFXVector3& position, const GFXVector3& direction)
{
    m_State.motionPath.Reset();
    m_State.freePosition = position;
    m_State.freeDirection = direction;
    Update(0.0f);
}

void CCamera::GetFreePose(GFXVector3* position, GFXVector3* direction) const
{
    if (position != nullptr) {
        *position = m_State.freePosition;
    }
    if (direction != nullptr) {
        *direction = m_State.freeDirection;
    }
}

GFXVector3* CCamera::GetEye(GFXVector3* out) const
{
    *out = m_State.eye;
    return out;
}

// Changes only the stored eye. The matrices do not follow, and the next Update computes the eye
// anew.
void CCamera::SetEye(float x, float y, float z)
{
    m_State.eye = GFXVector3{x, y, z};
}

GFXVector3* CCamera::GetTarget(GFXVector3* out) const
{
    *out = m_State.target;
    return out;
}

// Like SetEye, this holds only until the next Update or SetView.
void CCamera::SetTargetPoint(float x, float y, float z)
{
    m_State.target = GFXVector3{x, y, z};
}

void CCamera::SetTargetOffset(float x, float y, float z)
{
    m_State.targetOffset = GFXVector3{x, y, z};
}

GFXVector3* CCamera::GetTargetOffset(GFXVector3* out) const
{
    *out = m_State.targetOffset;
    return out;
}

// The camera jumps to the path's start at once but keeps its direction, since null is passed for
// it. A null path ends the flight where it is. Time on the path passes only in free mode.
void CCamera::SetMotionPath(ICatmullRomSplineMotionPath* path)
{
    SState& s = m_State;
    s.motionPath.Attach(path);
    s.pathTime = 0.0f;
    // Only FlyTo makes straight flights: a path handed in is flown as a
    // curve whatever the last fly-to was.
    s.straightFlight = 0;
    if (path != nullptr) {
        EvaluatePath(0.0f, &s.freePosition, nullptr);
    }
    s.pathFinished = false;
}

ICatmullRomSplineMotionPath* CCamera::FlyTo(const GFXVector3& position, const GFXVector3& direction, float duration,
                                            int32_t straight)
{
    SState& s = m_State;
    s.motionPath.Reset();
    const GFXVector3 from = s.freePosition;
    // Already there on all three axes: only the direction changes, at once, and null is returned.
    // A path that cannot be created gives null as well.
    if (std::fabs(from.x - position.x) < FLY_TO_SAME_POSITION && std::fabs(from.y - position.y) < FLY_TO_SAME_POSITION &&
        std::fabs(from.z - position.z) < FLY_TO_SAME_POSITION) {
        s.freeDirection = direction;
        return nullptr;
    }
    SmartPtr<ICatmullRomSplineMotionPath> path;
    path.Attach(CreateCatmullRomSplineMotionPath());
    if (!path) {
        return nullptr;
    }
    s.straightFlight = straight;
    path->SetBlendEndDirections(1);
    const GFXVector3& d = s.freeDirection;
    // The lead-in shares time 0 with the real start and lies a little behind it: from the origin
    // along (1, 0, 0) it is (-0.1, 0, 0).
    path->AddPoint(GFXVec3Subtract(from, GFXVec3Scale(d, FLY_TO_LEAD)), 0.0f);
    path->AddPoint(from, 0.0f);
    if (straight == 0) {
        // Leave along the current view and arrive along the new one.
        const GFXVector3 leave = GFXVec3Add(from, d);
        const GFXVector3 arrive = GFXVec3Subtract(position, direction);
        // Flying from x = 0 to x = 10 in 4 seconds, with both directions (1, 0, 0): leave is 1,
        // arrive is 9, and the two added points are 3 at 1 second and 7 at 3 seconds.
        const GFXVector3 across = GFXVec3Subtract(arrive, leave);
        path->AddPoint(GFXVec3Add(leave, GFXVec3Scale(across, 0.25f)), 0.25f * duration);
        path->AddPoint(GFXVec3Add(leave, GFXVec3Scale(across, 0.75f)), 0.75f * duration);
    }
    path->AddPoint(position, duration);
    path->AddPoint(GFXVec3Add(position, GFXVec3Scale(direction, FLY_TO_LEAD)), duration);
    s.motionPath = path;
    s.pathTime = 0.0f;
    EvaluatePath(0.0f, &s.freePosition, nullptr);
    s.pathFinished = false;
    // The camera drops its reference when the flight ends or another path or pose replaces it, so
    // the pointer should not be relied on after that without a reference of one's own.
    return s.motionPath.Get();
}

// The pointer leads into the live state, so what it shows changes with later updates. Other kinds
// give null.
const GFXMatrix* CCamera::GetMatrix(int32_t kind) const
{
    if (kind == CAMERA_MATRIX_VIEW) {
        return &m_State.view;
    }
    if (kind == CAMERA_MATRIX_PROJECTION) {
        return &m_State.projection;
    }
    return nullptr;
}

void CCamera::SetSmoothing(bool on, float seconds)
{
    m_State.smoothing = on;
    m_State.smoothingTime = seconds > 0.0f ? seconds : DEFAULT_SMOOTHING_TIME;
}

// Drops input not yet taken up, but a motion path flies on.
void CCamera::StopMotion()
{
    SState& s = m_State;
    s.pendingPan = GFXVector2{};
    s.pendingPitch = 0.0f;
    s.pendingYaw = 0.0f;
    s.pendingZoom = 0.0f;
    s.yawSmoothingTime = STOPPED_YAW_SMOOTHING_TIME;
}

void CCamera::SyncRenderCopy()
{
    if (m_RenderCopy == nullptr) {
        return;
    }
    // The copy's state takes a reference of its own to a shared path.
    const CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !drawManager->IsGraphicsThreadEnabled()) {
        // One thread changes and draws: the state is current as it stands.
        m_RenderCopy->m_State = m_State;
        return;
    }
    // Before the first publication the copy keeps the state it has.
    std::lock_guard<std::mutex> hold(m_PublishedLock);
    if (m_HasPublished) {
        m_RenderCopy->m_State = m_Published;
    }
}

// The copy is only as new as the last SyncRenderCopy. Without a graphics thread this camera itself
// is drawn with.
ICamera* CCamera::GetRenderCamera()
{
    GFX_THREAD_ONLY();
    const CDrawManager* drawManager = GetDrawManager();
    if (m_RenderCopy != nullptr && drawManager != nullptr && drawManager->IsGraphicsThreadEnabled()) {
        return m_RenderCopy.get();
    }
    return this;
}

// The result points to the camera's own box even when a copy is asked for, so it follows later
// changes while the copy does not.
const CBoundingBox* CCamera::GetLimitBox(CBoundingBox* out) const
{
    if (out != nullptr) {
        *out = m_State.limitBox;
    }
    return &m_State.limitBox;
}

// Null empties the box, which TakeUpInput reads as no limit. A new box moves the target only at
// the next Update.
void CCamera::SetLimitBox(const CBoundingBox* box)
{
    if (box == nullptr) {
        m_State.limitBox.SetEmpty();
        return;
    }
    m_State.limitBox = *box;
}

// Leaves the field of view and aspect alone, so a later return to perspective finds them
// unchanged.
void CCamera::SetOrthographicProjection(float width, float height, float nearPlane, float farPlane)
{
    m_State.nearPlane = nearPlane;
    m_State.farPlane = farPlane;
    m_State.projection = GFXMatrixOrthoLH(width, height, nearPlane, farPlane);
}
