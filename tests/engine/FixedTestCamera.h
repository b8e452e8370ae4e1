/*
 * Gives scene tests an ICamera whose answers are constants or come from the public fields, so
 * results do not depend on real camera movement. A test writes the matrices, eye, target and zoom
 * fraction directly, and the scene reads them back through the getters. CommitView, Update and
 * SyncRenderCopy also add a line to a trace shared with the test, which lets it check the order of
 * calls. Most setters are empty, so calling them changes no later answer.
 */
#pragma once

#include "engine/BoundingBox.h"
#include "engine/ICamera.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"

#include <string>
#include <vector>

// A camera that stays where the test puts it: an eye on the origin looking
// down +z (90 degrees wide and high, depth 1 to 100) unless the test sets
// other matrices, a zoom fraction of its choosing, and a trace of the
// calls the scene makes. Only what a scene asks of a camera does anything.
class CFixedTestCamera : public ICamera
{
public:
    // The name goes in front of each trace line, so several cameras can write to one trace and
    // still be told apart. The trace must outlive the camera.
    explicit CFixedTestCamera(std::vector<std::string>* trace = nullptr, const char* name = "camera")
        : m_Trace(trace), m_Name(name)
    {
        // Scales of 1 for x and y put the edge of the view at 45 degrees to either side, which
        // makes 90 in all.
        projection.m[0] = 1.0f;
        projection.m[5] = 1.0f;
        // Depth comes out as (z * 100/99 - 100/99) / z. The near plane z = 1 gives 0, and the far
        // plane z = 100 gives (10000 - 100) / 99 / 100 = 1.
        projection.m[10] = 100.0f / 99.0f;
        projection.m[11] = 1.0f;
        projection.m[14] = -100.0f / 99.0f;
        // With m[11] at 1 this has to be 0, so that the divisor w is z itself.
        projection.m[15] = 0.0f;
    }

    float GetAspectRatio() const override { return 1.0f; }
    // The plane distances are fixed and match the constructor's matrix; they do not follow a
    // projection the test puts in its place.
    float GetNearPlane() const override { return 1.0f; }
    float GetFarPlane() const override { return 100.0f; }
    // The direction getters return the caller's vector unwritten, so it keeps whatever the caller
    // had in it.
    GFXVector3* GetUp(GFXVector3* out) const override { return out; }
    GFXVector3* GetForward(GFXVector3* out) const override { return out; }
    GFXVector3* GetSide(GFXVector3* out) const override { return out; }
    GFXMatrix* GetViewMatrix(GFXMatrix* out) const override { *out = view; return out; }
    GFXMatrix* GetBillboardMatrix(GFXMatrix* out) const override { return out; }
    GFXMatrix* GetProjectionMatrix(GFXMatrix* out) const override { *out = projection; return out; }
    void SetView(const GFXVector3&, const GFXVector3&, const GFXVector3&) override {}
    void SetPerspective(float, float, float, float) override {}
    void SetMinHeight(float) override {}
    float GetMinHeight() const override { return 0.0f; }
    void SetYUp(bool) override {}
    bool IsYUp() const override { return false; }
    // Ignores the matrices and the depth: the point (2, 3, 9) lands on (20, 30). Expected screen
    // positions can be worked out by hand.
    HRESULT Project(GFXVector2* out, const GFXVector3& point) const override
    {
        *out = {point.x * 10.0f, point.y * 10.0f};
        return S_OK;
    }
    // Unprojecting and picking fail and leave their outputs unwritten, so a caller has to look at
    // the result first.
    HRESULT Unproject(GFXVector3*, const GFXVector2&, float) const override { return E_FAIL; }
    HRESULT PickGroundPoint(int32_t, int32_t, GFXVector3*) const override { return E_FAIL; }
    HRESULT PickGroundPoint2D(int32_t, int32_t, GFXVector2*) const override { return E_FAIL; }
    HRESULT PickGroundPointOrtho(int32_t, int32_t, GFXVector2*) const override { return E_FAIL; }
    HRESULT GetPickRay(int32_t, int32_t, GFXVector3*, GFXVector3*) const override { return E_FAIL; }
    void AddRotation(float, float, int32_t) override {}
    void SetRotation(float, float) override {}
    void SetTarget(float, float) override {}
    void MoveTargetTo(float, float, bool) override {}
    void AddPan(float, float, bool) override {}
    void AddZoom(float, bool) override {}
    void SetZoom(float, bool) override {}
    void SetViewport(uint32_t, uint32_t, uint32_t, uint32_t, float, float) override {}
    GFXViewport* GetViewport(GFXViewport* out) const override { return out; }
    // The flag becomes part of the trace text, for example "camera commit now", so a test can tell
    // the two kinds of commit apart.
    void CommitView(bool immediate) override { Note(immediate ? "commit now" : "commit later"); }
    bool IsMoving(float, float) const override { return false; }
    HRESULT Update(float) override
    {
        Note("update");
        return S_OK;
    }
    void ResetOrientation() override {}
    void SetOrthographic(bool) override {}
    void SetFieldOfView(float) override {}
    // A quarter turn in radians, 90 degrees, in step with the scale of 1 in m[5].
    float GetFieldOfView() const override { return 1.5707964f; }
    void SetZoomRange(float, float) override {}
    void SetZoomLimits(float, float) override {}
    float GetZoomMin() const override { return 0.0f; }
    float GetZoomMax() const override { return 1.0f; }
    float GetZoomFraction() const override { return zoomFraction; }
    float GetZoom() const override { return 0.0f; }
    void SetPitchRange(float, float) override {}
    float GetPitchMin() const override { return 0.0f; }
    float GetPitchMax() const override { return 0.0f; }
    bool SetFreeMode(bool) override { return false; }
    bool IsFreeMode() const override { return false; }
    // Always finished, to agree with FlyTo, which starts no flight and returns null.
    bool IsPathFinished() const override { return true; }
    void SetFreePose(const GFXVector3&, const GFXVector3&) override {}
    void GetFreePose(GFXVector3*, GFXVector3*) const override {}
    GFXVector3* GetEye(GFXVector3* out) const override { *out = eye; return out; }
    // Stores the eye but does not rebuild the view matrix; a test that needs the two to agree sets
    // both.
    void SetEye(float x, float y, float z) override { eye = {x, y, z}; }
    GFXVector3* GetTarget(GFXVector3* out) const override { *out = target; return out; }
    void SetTargetPoint(float x, float y, float z) override { target = {x, y, z}; }
    void SetTargetOffset(float, float, float) override {}
    GFXVector3* GetTargetOffset(GFXVector3* out) const override { return out; }
    void SetMotionPath(ICatmullRomSplineMotionPath*) override {}
    ICatmullRomSplineMotionPath* FlyTo(const GFXVector3&, const GFXVector3&, float, int32_t) override
    {
        return nullptr;
    }
    // Points into this object instead of copying, so the caller sees later changes to the matrix
    // and must not keep the pointer longer than the camera. Kinds other than view and projection
    // give null.
    const GFXMatrix* GetMatrix(int32_t kind) const override
    {
        return kind == CAMERA_MATRIX_VIEW ? &view : kind == CAMERA_MATRIX_PROJECTION ? &projection : nullptr;
    }
    void SetSmoothing(bool, float) override {}
    void StopMotion() override {}
    bool IsSmoothing() const override { return false; }
    float GetPitch() const override { return 0.0f; }
    float GetYaw() const override { return 0.0f; }
    float GetTargetX() const override { return 0.0f; }
    float GetTargetY() const override { return 0.0f; }
    float GetLastZoomStep() const override { return 0.0f; }
    void SyncRenderCopy() override { Note("sync"); }
    // The camera is its own render camera, so there is no second copy to bring up to date and
    // SyncRenderCopy leaves just its trace line.
    ICamera* GetRenderCamera() override { return this; }
    const CBoundingBox* GetLimitBox(CBoundingBox* out) const override { return out; }
    void SetLimitBox(const CBoundingBox*) override {}
    void SetOrthographicProjection(float, float, float, float) override {}

    // The constructor does not touch the view, which starts as GFXMatrix's own default.
    GFXMatrix view;
    GFXMatrix projection;
    GFXVector3 eye = {0.0f, 0.0f, 0.0f};
    GFXVector3 target = {0.0f, 0.0f, 1.0f};
    float zoomFraction = 1.0f;

private:
    // Can be const because the line is added to the borrowed vector, not to the camera. Without a
    // trace it does nothing.
    void Note(const char* what) const
    {
        if (m_Trace != nullptr) {
            m_Trace->push_back(m_Name + " " + what);
        }
    }

    std::vector<std::string>* m_Trace;   // borrowed, may be null
    std::string m_Name;
};
