#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <memory>
#include <string>

class CCamera;
class CCutScene;

// One fixed camera of a cut scene, and the real camera (CCamera) it makes
// when the cut scene is attached to a window: free mode, Y up, at the
// position looking at the look-at point, with the window's rectangle as
// its viewport. The real camera is kept, so attaching again reuses it; the
// window's scene only lists it.
//
// Threads: the main thread.
class CCutSceneCamera : public CCoreRefCount
{
public:
    CCutSceneCamera();
    ~CCutSceneCamera() override;
    CCutSceneCamera(const CCutSceneCamera&) = delete;
    CCutSceneCamera& operator=(const CCutSceneCamera&) = delete;

    // The cut scene that added the camera (borrowed: the cut scene clears
    // it before it goes); null clears.
    void SetCutScene(CCutScene* cutScene) { m_CutScene = cutScene; }
    CCutScene* GetCutScene() const { return m_CutScene; }

    void SetName(const std::string& name) { m_Name = name; }
    const std::string& GetName() const { return m_Name; }
    void SetPosition(const SVector3& position) { m_Position = position; }
    void SetLookAt(const SVector3& lookAt) { m_LookAt = lookAt; }
    void SetNearPlane(float nearPlane) { m_NearPlane = nearPlane; }
    void SetFarPlane(float farPlane) { m_FarPlane = farPlane; }
    // Radians.
    void SetFieldOfView(float fieldOfView) { m_FieldOfView = fieldOfView; }
    const SVector3& GetPosition() const { return m_Position; }
    const SVector3& GetLookAt() const { return m_LookAt; }
    float GetNearPlane() const { return m_NearPlane; }
    float GetFarPlane() const { return m_FarPlane; }
    float GetFieldOfView() const { return m_FieldOfView; }

    bool HasCamera() const { return m_Camera != nullptr; }
    // Borrowed: the cut-scene camera owns it.
    CCamera* GetCamera() const { return m_Camera.get(); }

    // Makes the real camera (an earlier one is discarded) with the viewport
    // of the cut scene's window (all zeros without one), then forgets the
    // cut scene. E_FAIL without a cut scene; S_OK also when no camera could
    // be allocated (none is kept then).
    virtual HRESULT CreateCamera();

private:
    CCutScene* m_CutScene = nullptr;   // borrowed; CreateCamera clears it
    std::string m_Name;
    SVector3 m_Position;
    SVector3 m_LookAt;
    float m_NearPlane = 10.0f;
    float m_FarPlane = 2000.0f;
    float m_FieldOfView = 0.78539819f;   // a quarter of pi
    std::unique_ptr<CCamera> m_Camera;
};
