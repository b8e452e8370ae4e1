#pragma once

#include "engine/BoundingBox.h"
#include "engine/Core/SmartPtr.h"
#include "engine/ICamera.h"
#include "engine/ICatmullRomSplineMotionPath.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"

#include <memory>
#include <mutex>

// The camera behind ICamera (see there for the conventions).
//
// Threads: no lock. The game thread moves the camera; a scene's camera owns
// a render copy that SyncRenderCopy refreshes between frames and the
// drawing side reads while a graphics thread runs.
class CCamera : public ICamera
{
public:
    // withRenderCopy: a scene's camera, with a copy for the drawing side.
    explicit CCamera(bool withRenderCopy = false);
    ~CCamera() override;
    CCamera(const CCamera&) = delete;
    CCamera& operator=(const CCamera&) = delete;

    float GetAspectRatio() const override { return m_State.aspect; }
    float GetNearPlane() const override { return m_State.nearPlane; }
    float GetFarPlane() const override { return m_State.farPlane; }
    GFXVector3* GetUp(GFXVector3* out) const override;
    GFXVector3* GetForward(GFXVector3* out) const override;
    GFXVector3* GetSide(GFXVector3* out) const override;
    GFXMatrix* GetViewMatrix(GFXMatrix* out) const override;
    GFXMatrix* GetBillboardMatrix(GFXMatrix* out) const override;
    GFXMatrix* GetProjectionMatrix(GFXMatrix* out) const override;
    void SetView(const GFXVector3& eye, const GFXVector3& target, const GFXVector3& up) override;
    void SetPerspective(float fieldOfView, float aspect, float nearPlane, float farPlane) override;
    void SetMinHeight(float height) override { m_State.minHeight = height; }
    float GetMinHeight() const override { return m_State.minHeight; }
    void SetYUp(bool yUp) override { m_State.yUp = yUp; }
    bool IsYUp() const override { return m_State.yUp; }
    HRESULT Project(GFXVector2* out, const GFXVector3& point) const override;
    HRESULT Unproject(GFXVector3* out, const GFXVector2& screen, float depth) const override;
    HRESULT PickGroundPoint(int32_t x, int32_t y, GFXVector3* out) const override;
    HRESULT PickGroundPoint2D(int32_t x, int32_t y, GFXVector2* out) const override;
    HRESULT PickGroundPointOrtho(int32_t x, int32_t y, GFXVector2* out) const override;
    HRESULT GetPickRay(int32_t x, int32_t y, GFXVector3* origin, GFXVector3* direction) const override;
    void AddRotation(float pitchDelta, float yawDelta, int32_t unused) override;
    void SetRotation(float pitch, float yaw) override;
    void SetTarget(float x, float y) override;
    void MoveTargetTo(float x, float y, bool immediate) override;
    void AddPan(float x, float y, bool update) override;
    void AddZoom(float zoomDelta, bool update) override;
    void SetZoom(float zoom, bool update) override;
    void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height, float nearPlane,
                     float farPlane) override;
    GFXViewport* GetViewport(GFXViewport* out) const override;
    void CommitView(bool immediate) override;
    bool IsMoving(float panEpsilon, float rotationEpsilon) const override;
    HRESULT Update(float seconds) override;
    void ResetOrientation() override;
    void SetOrthographic(bool orthographic) override;
    void SetFieldOfView(float fieldOfView) override;
    float GetFieldOfView() const override { return m_State.fieldOfView; }
    void SetZoomRange(float minimum, float maximum) override;
    void SetZoomLimits(float minimum, float maximum) override;
    float GetZoomMin() const override { return m_State.zoomRangeMin; }
    float GetZoomMax() const override { return m_State.zoomRangeMax; }
    float GetZoomFraction() const override;
    float GetZoom() const override { return m_State.zoom; }
    void SetPitchRange(float minimum, float maximum) override;
    float GetPitchMin() const override { return m_State.pitchMin; }
    float GetPitchMax() const override { return m_State.pitchMax; }
    bool SetFreeMode(bool on) override;
    bool IsFreeMode() const override { return m_State.freeMode; }
    bool IsPathFinished() const override { return m_State.pathFinished; }
    void SetFreePose(const GFXVector3& position, const GFXVector3& direction) override;
    void GetFreePose(GFXVector3* position, GFXVector3* direction) const override;
    GFXVector3* GetEye(GFXVector3* out) const override;
    void SetEye(float x, float y, float z) override;
    GFXVector3* GetTarget(GFXVector3* out) const override;
    void SetTargetPoint(float x, float y, float z) override;
    void SetTargetOffset(float x, float y, float z) override;
    GFXVector3* GetTargetOffset(GFXVector3* out) const override;
    void SetMotionPath(ICatmullRomSplineMotionPath* path) override;
    ICatmullRomSplineMotionPath* FlyTo(const GFXVector3& position, const GFXVector3& direction, float duration,
                                       int32_t straight) override;
    const GFXMatrix* GetMatrix(int32_t kind) const override;
    void SetSmoothing(bool on, float seconds) override;
    void StopMotion() override;
    bool IsSmoothing() const override { return m_State.smoothing; }
    float GetPitch() const override { return m_State.pitch; }
    float GetYaw() const override { return m_State.yaw; }
    float GetTargetX() const override { return m_State.groundTarget.x; }
    float GetTargetY() const override { return m_State.groundTarget.y; }
    float GetLastZoomStep() const override { return m_State.lastZoomStep; }
    void SyncRenderCopy() override;
    ICamera* GetRenderCamera() override;
    const CBoundingBox* GetLimitBox(CBoundingBox* out) const override;
    void SetLimitBox(const CBoundingBox* box) override;
    void SetOrthographicProjection(float width, float height, float nearPlane, float farPlane) override;

    // Borrowed; null while no path runs.
    ICatmullRomSplineMotionPath* GetMotionPath() const { return m_State.motionPath.Get(); }

private:
    // Everything the render copy mirrors: one assignment copies the camera
    // (the motion path with a reference of its own).
    struct SState
    {
        GFXVector3 eye{0.0f, 0.0f, 0.0f};
        GFXVector3 target{0.0f, 0.0f, 1.0f};
        GFXVector3 targetOffset;
        GFXVector3 up{0.0f, 1.0f, 0.0f};
        GFXVector3 forward;
        GFXVector3 side;
        GFXMatrix view;
        GFXMatrix billboard;
        float fieldOfView = 0.7853982f;
        float aspect = 1.0f;
        float nearPlane = 1.0f;
        float farPlane = 1000.0f;
        GFXMatrix projection;
        float pitch = 0.0f;
        float yaw = 0.0f;   // radians, kept in [0, 2 pi] by Update
        GFXVector2 groundTarget;
        float zoom = 100.0f;   // eye to ground target, world units
        float zoomRangeMin = 0.0f;
        float zoomRangeMax = 1000.0f;
        float pitchMin = 0.0f;
        float pitchMax = 1.5707964f;
        GFXVector2 pendingPan;
        float pendingPitch = 0.0f;
        float pendingYaw = 0.0f;
        float pendingZoom = 0.0f;
        float smoothingTime = 0.01f;      // seconds to take up pan, pitch and zoom
        float yawSmoothingTime = 1.0f;    // seconds to take up yaw; shrinks while in use
        bool smoothing = false;
        float lastZoomStep = 0.0f;
        float minHeight = 0.0f;
        GFXViewport viewport;
        bool orthographic = false;
        bool freeMode = false;
        bool pathFinished = true;
        GFXVector3 freePosition;
        GFXVector3 freeDirection;
        SmartPtr<ICatmullRomSplineMotionPath> motionPath;
        float pathTime = 0.0f;   // seconds into the path
        bool yUp = false;
        int32_t straightFlight = 0;
        float zoomLimitMin = 0.0f;
        float zoomLimitMax = 1000.0f;
        CBoundingBox limitBox;
        mutable float lastZoomFraction = 1.0f;   // answered while the zoom range is empty
    };

    void TakeUpInput(float seconds);
    void AdvanceMotionPath(float seconds);
    // The path's point at time, the end points of a path without length.
    void EvaluatePath(float time, GFXVector3* position, GFXVector3* direction) const;
    GFXVector4 GetGroundPlane() const;
    // Ground coordinates of a world point: (x, z) with Y-up, else (x, y).
    GFXVector2 ToGround(const GFXVector3& point) const;

    // The game side hands its state over at the end of every Update, under
    // the lock: with the graphics thread, SyncRenderCopy runs there while
    // the game goes on changing m_State, so the copy is taken from this.
    void PublishState();

    SState m_State;
    std::unique_ptr<CCamera> m_RenderCopy;
    std::mutex m_PublishedLock;
    SState m_Published;
    bool m_HasPublished = false;
};
