#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CBoundingBox;
class ICatmullRomSplineMotionPath;
struct GFXMatrix;
struct GFXVector2;
struct GFXVector3;
struct GFXViewport;

// Kinds GetMatrix answers.
constexpr int32_t CAMERA_MATRIX_VIEW = 2;
constexpr int32_t CAMERA_MATRIX_PROJECTION = 3;

// A scene's camera: view and projection matrices (row vectors, left-handed),
// screen points turned into rays and ground points, and a strategy-game
// orbit round a target on the ground by pitch, yaw and zoom distance, with
// smoothed input inside limits. Free mode follows a position and a
// direction instead, optionally along a Catmull-Rom path (fly-to moves and
// cut-scenes).
//
// Ground: with Y-up the plane y = 0, heights are y and a ground point is
// (x, z); without it the plane z = 0, heights are z and a ground point is
// (x, y). Angles in radians, times in seconds, screen points in pixels of
// the viewport.
//
// Threads: no lock. The game thread moves the camera; the drawing side
// reads the render copy (GetRenderCamera), refreshed once a frame by
// SyncRenderCopy between frames.
class ICamera
{
public:
    virtual ~ICamera() = default;

    virtual float GetAspectRatio() const = 0;
    virtual float GetNearPlane() const = 0;
    virtual float GetFarPlane() const = 0;
    // Each copies into out and returns it.
    virtual GFXVector3* GetUp(GFXVector3* out) const = 0;
    virtual GFXVector3* GetForward(GFXVector3* out) const = 0;
    virtual GFXVector3* GetSide(GFXVector3* out) const = 0;
    virtual GFXMatrix* GetViewMatrix(GFXMatrix* out) const = 0;
    // The inverse view without its translation: turns a camera-facing quad
    // into the world.
    virtual GFXMatrix* GetBillboardMatrix(GFXMatrix* out) const = 0;
    virtual GFXMatrix* GetProjectionMatrix(GFXMatrix* out) const = 0;

    // Outside free mode the target offset is added to target. The eye never
    // goes below the minimum height: when raised, the target rises as much.
    virtual void SetView(const GFXVector3& eye, const GFXVector3& target, const GFXVector3& up) = 0;
    virtual void SetPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane) = 0;
    virtual void SetMinHeight(float height) = 0;
    virtual float GetMinHeight() const = 0;
    virtual void SetYUp(bool yUp) = 0;
    virtual bool IsYUp() const = 0;

    // Screen x, y of a world point; S_OK.
    virtual HRESULT Project(GFXVector2* out, const GFXVector3& point) const = 0;
    // The world point at screen x, y and depth 0..1; S_OK.
    virtual HRESULT Unproject(GFXVector3* out, const GFXVector2& screen, float depth) const = 0;
    // The ground under a screen point as (ground first, ground second, 0).
    // E_FAIL, out untouched, when the ray runs parallel to the ground.
    virtual HRESULT PickGroundPoint(int32_t x, int32_t y, GFXVector3* out) const = 0;
    // The same as two ground coordinates.
    virtual HRESULT PickGroundPoint2D(int32_t x, int32_t y, GFXVector2* out) const = 0;
    // Along the view direction from the screen point on the near plane.
    virtual HRESULT PickGroundPointOrtho(int32_t x, int32_t y, GFXVector2* out) const = 0;
    // From the eye through the screen point, unit direction; S_OK.
    virtual HRESULT GetPickRay(int32_t x, int32_t y, GFXVector3* origin, GFXVector3* direction) const = 0;

    // Input is pending until Update takes it up (at once without smoothing).
    virtual void AddRotation(float pitchDelta, float yawDelta, int32_t unused) = 0;
    // Sets both at once, without an update.
    virtual void SetRotation(float pitch, float yaw) = 0;
    // Ground target, then Update(0).
    virtual void SetTarget(float x, float y) = 0;
    // Not immediate: pans so that the smoothed motion ends exactly there.
    virtual void MoveTargetTo(float x, float y, bool immediate) = 0;
    // update: Update(0) at once.
    virtual void AddPan(float x, float y, bool update) = 0;
    virtual void AddZoom(float zoomDelta, bool update) = 0;
    // Drops the pending zoom.
    virtual void SetZoom(float zoom, bool update) = 0;
    // The aspect becomes width / height (a zero width or height keeps the
    // aspect); near and far are stored, the projection waits for the next
    // update.
    virtual void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float nearPlane,
                             float farPlane) = 0;
    virtual GFXViewport* GetViewport(GFXViewport* out) const = 0;
    // Update(0), then hands the matrices to the renderer: at once on the
    // calling thread when immediate, else as a draw task.
    virtual void CommitView(bool immediate) = 0;
    // While a path runs or any pending value lies outside its epsilon.
    virtual bool IsMoving(float panEpsilon, float rotationEpsilon) const = 0;
    // Takes up input, clamps, advances a path and rebuilds the matrices. S_OK.
    virtual HRESULT Update(float seconds) = 0;
    // Looking straight down, north up: pitch pi/2, yaw -pi/2 (no update).
    virtual void ResetOrientation() = 0;
    virtual void SetOrthographic(bool orthographic) = 0;
    virtual void SetFieldOfView(float fieldOfView) = 0;
    virtual float GetFieldOfView() const = 0;

    // Range and limits both; the range is what GetZoomFraction measures.
    virtual void SetZoomRange(float minimum, float maximum) = 0;
    // The clamp of Update only.
    virtual void SetZoomLimits(float minimum, float maximum) = 0;
    virtual float GetZoomMin() const = 0;
    virtual float GetZoomMax() const = 0;
    // 1 at the range's nearest zoom, 0 at its farthest; an empty range keeps
    // the last fraction.
    virtual float GetZoomFraction() const = 0;
    virtual float GetZoom() const = 0;
    virtual void SetPitchRange(float minimum, float maximum) = 0;
    virtual float GetPitchMin() const = 0;
    virtual float GetPitchMax() const = 0;

    // Entering takes the current eye and view direction as the free pose;
    // leaving turns the free pose back into orbit values (returns false).
    virtual bool SetFreeMode(bool on) = 0;
    virtual bool IsFreeMode() const = 0;
    virtual bool IsPathFinished() const = 0;
    // Drops the motion path; then Update(0).
    virtual void SetFreePose(const GFXVector3& position, const GFXVector3& direction) = 0;
    virtual void GetFreePose(GFXVector3* position, GFXVector3* direction) const = 0;
    virtual GFXVector3* GetEye(GFXVector3* out) const = 0;
    // Eye and target only: the matrices wait for the next SetView or Update.
    virtual void SetEye(float x, float y, float z) = 0;
    virtual GFXVector3* GetTarget(GFXVector3* out) const = 0;
    virtual void SetTargetPoint(float x, float y, float z) = 0;
    virtual void SetTargetOffset(float x, float y, float z) = 0;
    virtual GFXVector3* GetTargetOffset(GFXVector3* out) const = 0;

    // Takes over the caller's reference (null drops the path); the free
    // position moves to the path's start. The path is flown as a curve.
    virtual void SetMotionPath(ICatmullRomSplineMotionPath* path) = 0;
    // A path from the free pose to position, arriving along direction after
    // duration seconds; straight nonzero flies a line. The camera keeps the
    // path (the result is borrowed). Null when already there (only the
    // direction changes) or when no path could be made.
    virtual ICatmullRomSplineMotionPath* FlyTo(const GFXVector3& position, const GFXVector3& direction, float duration,
                                               int32_t straight) = 0;
    // CAMERA_MATRIX_VIEW or CAMERA_MATRIX_PROJECTION; null for any other kind.
    virtual const GFXMatrix* GetMatrix(int32_t kind) const = 0;
    // A time <= 0 becomes 0.1 s.
    virtual void SetSmoothing(bool on, float seconds) = 0;
    // Drops all pending input; yaw input is then taken up slowly at first.
    virtual void StopMotion() = 0;
    virtual bool IsSmoothing() const = 0;
    virtual float GetPitch() const = 0;
    virtual float GetYaw() const = 0;
    virtual float GetTargetX() const = 0;
    virtual float GetTargetY() const = 0;
    // The zoom change of the last Update, 0 when it hit a limit.
    virtual float GetLastZoomStep() const = 0;

    // Copies this camera into its render copy (when it has one). Between
    // frames only: the draw manager calls it once a frame.
    virtual void SyncRenderCopy() = 0;
    // Graphics thread only: the render copy while a graphics thread runs,
    // else this camera.
    virtual ICamera* GetRenderCamera() = 0;
    // Copies the limit box into out when given; returns it.
    virtual const CBoundingBox* GetLimitBox(CBoundingBox* out) const = 0;
    // Not empty: Update keeps the ground target inside its x and y range.
    // Null empties it.
    virtual void SetLimitBox(const CBoundingBox* box) = 0;
    virtual void SetOrthographicProjection(float width, float height, float nearPlane, float farPlane) = 0;
};
