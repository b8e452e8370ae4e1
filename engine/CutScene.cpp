/*
 * Ties a set of objects and cameras to the scene of one view window. AddObject and AddCamera
 * collect counted references first; SetSceneViewWindow then makes the scene nodes and cameras that
 * do not exist yet and puts them into the window's scene. The window is held as a plain pointer,
 * so ForgetSceneViewWindow has to clear it when the window goes.
 */
#include "engine/CutScene.h"

#include "engine/Camera.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/CutSceneCamera.h"
#include "engine/CutSceneObject.h"
#include "engine/GUI/SceneViewWindow.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "platform/os/AsciiText.h"

CCutScene::CCutScene() = default;

CCutScene::~CCutScene()
{
    for (CCutSceneObject* object : m_Objects) {
        object->Release();
    }
    for (CCutSceneCamera* camera : m_Cameras) {
        // A camera may outlive the cut scene through other references, and its pointer back is not
        // counted, so it must be cleared before the release.
        camera->SetCutScene(nullptr);
        camera->Release();
    }
}

void CCutScene::AddObject(CCutSceneObject* object)
{
    if (object == nullptr) {
        return;
    }
    object->AddRef();
    m_Objects.push_back(object);
}

void CCutScene::AddCamera(CCutSceneCamera* camera)
{
    if (camera == nullptr) {
        return;
    }
    camera->AddRef();
    // Borrowed back: a counted hold would keep a cut scene that is never
    // attached alive through its own cameras.
    camera->SetCutScene(this);
    m_Cameras.push_back(camera);
}

void CCutScene::SetActiveCameraByName(const char* name)
{
    if (name == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_Cameras.size(); ++i) {
        // The first match wins when names repeat, and an unknown name keeps the present choice.
        // Only the index is stored; the scene receives it in CreateCameras.
        if (platform::EqualsNoCase(m_Cameras[i]->GetName(), name)) {
            m_ActiveCamera = int32_t(i);
            return;
        }
    }
}

void CCutScene::SetSceneViewWindow(CSceneViewWindow* window)
{
    // The window held before may drop the last reference but the caller's.
    SmartPtr<CCutScene> self(this);
    if (m_Window != nullptr && m_Window != window) {
        CSceneViewWindow* previous = m_Window;
        // Cleared before the call, so that a ForgetSceneViewWindow for the old window arriving
        // meanwhile finds nothing to clear.
        m_Window = nullptr;
        previous->KeepCutScene(nullptr);
    }
    m_Window = window;
    if (window == nullptr) {
        return;
    }
    window->KeepCutScene(this);
    // Both steps use m_Window without a null check, so they may run only after it is set.
    CreateSceneNodes();
    CreateCameras();
}

void CCutScene::ForgetSceneViewWindow(const CSceneViewWindow* window)
{
    // A late call from a window that has already been replaced does not match and leaves the
    // present one attached.
    if (window != nullptr && window == m_Window) {
        m_Window = nullptr;
    }
}

void CCutScene::CreateSceneNodes()
{
    for (CCutSceneObject* object : m_Objects) {
        // Nodes are made once; attaching to another window later adds the existing ones to it. An
        // object whose node fails is skipped and the rest still go in.
        if (!object->HasSceneNode()) {
            const HRESULT hr = object->CreateSceneNode(this, m_Window);
            if (FAILED(hr)) {
                EchoDebugMessage("WARNING: CreateSceneNodeForCutSceneObject failed to initialize scene node for object");
                continue;
            }
        }
        SmartPtr<CSceneNode> node;
        node.Attach(object->GetSceneNode());
        if (node) {
            m_Window->AddSceneNode(node.Get());
        }
    }
}

void CCutScene::CreateCameras()
{
    CScene* scene = m_Window->GetScene();
    // Without cameras of its own the cut scene leaves those of the scene untouched.
    if (scene == nullptr || m_Cameras.empty()) {
        return;
    }
    scene->RemoveAllCameras();
    for (CCutSceneCamera* camera : m_Cameras) {
        if (!camera->HasCamera() && FAILED(camera->CreateCamera())) {
            EchoDebugMessage("WARNING: CreateCameraForCutSceneCamera failed to initialize camera for camera");
            continue;
        }
        if (camera->GetCamera() != nullptr) {
            scene->AddCamera(camera->GetCamera());
        }
    }
    scene->SetActiveCamera(m_ActiveCamera);
}
