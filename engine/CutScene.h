#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/Vector3.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CCutSceneCamera;
class CCutSceneObject;
class CSceneViewWindow;

// An RGBA colour of a cut scene's light, each channel 0..1.
struct SCutSceneColor
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// The live form of a cut-scene definition: a small staged 3D set of
// objects, fixed cameras and seven light values, nothing that moves by
// itself. Attached to a scene view window it turns every object into a
// node of the window's scene (or into the window's background or
// foreground picture), makes a real camera of every cut-scene camera, lists
// them in the scene and makes the chosen one active. The windows that use
// it read its light values for models of their own.
//
// Reference counted. The objects and cameras are held with a reference
// each; the window is borrowed, and the window holds the cut scene while it
// is attached (CSceneViewWindow::KeepCutScene), so neither outlives the
// other's use of it.
//
// Threads: the main thread.
class CCutScene : public CCoreRefCount
{
public:
    CCutScene();
    // Releases every object; every camera forgets the cut scene and is
    // released.
    ~CCutScene() override;
    CCutScene(const CCutScene&) = delete;
    CCutScene& operator=(const CCutScene&) = delete;

    // Appended with a reference; null does nothing. A camera added also
    // points back at the cut scene (borrowed), for CreateCamera, which
    // clears the link once it has made the camera.
    void AddObject(CCutSceneObject* object);
    void AddCamera(CCutSceneCamera* camera);
    // Borrowed, in definition order.
    const std::vector<CCutSceneObject*>& GetObjects() const { return m_Objects; }
    const std::vector<CCutSceneCamera*>& GetCameras() const { return m_Cameras; }

    int32_t GetActiveCamera() const { return m_ActiveCamera; }
    void SetActiveCamera(int32_t index) { m_ActiveCamera = index; }
    // The first camera whose name equals the text without regard to case;
    // no match (or null) leaves the index.
    void SetActiveCameraByName(const char* name);

    // Stores the window (which holds the cut scene from now on; a window it
    // was attached to before lets go of it), then, for every object that
    // has no scene node yet, makes it and adds it to the window's scene,
    // and, when the window has a scene and there is a camera, empties the
    // scene's camera list, lists every camera's real camera (made now
    // unless it exists) and makes the active index the scene's active
    // camera. An object or camera that cannot be made is logged ("WARNING:
    // ") and left out. Null detaches from the window held.
    void SetSceneViewWindow(CSceneViewWindow* window);
    // Borrowed; null when not attached.
    CSceneViewWindow* GetSceneViewWindow() const { return m_Window; }
    // The window's letting go: the window is forgotten when it is this one.
    void ForgetSceneViewWindow(const CSceneViewWindow* window);

    void SetAmbientLight(const SCutSceneColor& color) { m_Ambient = color; }
    void SetDiffuseLight(const SCutSceneColor& color) { m_Diffuse = color; }
    void SetRimLightColor0(const SCutSceneColor& color) { m_RimColor0 = color; }
    void SetRimLightColor1(const SCutSceneColor& color) { m_RimColor1 = color; }
    void SetLightDirection(const SVector3& direction) { m_LightDirection = direction; }
    void SetRimLightDirection0(const SVector3& direction) { m_RimDirection0 = direction; }
    void SetRimLightDirection1(const SVector3& direction) { m_RimDirection1 = direction; }
    const SCutSceneColor& GetAmbientLight() const { return m_Ambient; }
    const SCutSceneColor& GetDiffuseLight() const { return m_Diffuse; }
    const SCutSceneColor& GetRimLightColor0() const { return m_RimColor0; }
    const SCutSceneColor& GetRimLightColor1() const { return m_RimColor1; }
    const SVector3& GetLightDirection() const { return m_LightDirection; }
    const SVector3& GetRimLightDirection0() const { return m_RimDirection0; }
    const SVector3& GetRimLightDirection1() const { return m_RimDirection1; }

private:
    void CreateSceneNodes();
    void CreateCameras();

    std::vector<CCutSceneObject*> m_Objects;   // one reference each
    std::vector<CCutSceneCamera*> m_Cameras;   // one reference each
    int32_t m_ActiveCamera = 0;
    CSceneViewWindow* m_Window = nullptr;      // borrowed; the window holds this cut scene
    SCutSceneColor m_Ambient;
    SCutSceneColor m_Diffuse;
    SCutSceneColor m_RimColor0;
    SCutSceneColor m_RimColor1;
    SVector3 m_LightDirection;
    SVector3 m_RimDirection0;
    SVector3 m_RimDirection1;
};
