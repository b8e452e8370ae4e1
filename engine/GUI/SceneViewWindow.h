#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWin.h"
#include "engine/Renderer/GFXTypes.h"

#include <cstdint>
#include <memory>

class CCutScene;
class CDXSASDrawManagerNode;
class CDXSASEngine;
class CScene;
class CSceneNode;

// A window that shows a 3D scene of its own: the scene, the window's
// rectangle on the screen, the nodes put into the scene, and each frame a
// view node (an effect-script draw node with the scene as its render
// context and the scene's visible tree as its children). The unit, family
// and research windows show cut scenes in such a window.
//
// A cut scene attached to the window (CCutScene::SetSceneViewWindow) is
// held here while it shows: its cameras are listed in the scene's camera
// list but stay the cut scene's, so the window takes them out of the list
// before the scene or the cut scene goes. Neither may then delete what the
// other still uses.
//
// Threads: main thread. The view node is built on the thread that builds
// the frame's tree and drawn on the graphics thread.
class CSceneViewWindow : public MWin
{
public:
    explicit CSceneViewWindow(MWin* parent = nullptr);
    // Lets go of the cut scene, then the scene.
    ~CSceneViewWindow() override;

    // The window's scene: S_OK when it has one already or it was made;
    // E_OUTOFMEMORY (logged) when it cannot be made.
    HRESULT CreateWindowScene();
    // The cut scene's cameras leave the scene's list first.
    void ReleaseWindowScene();
    // Borrowed; null without a scene.
    CScene* GetScene() const { return m_Scene.get(); }

    // Adds the node under the root of the window's scene. E_FAIL without a
    // scene; E_POINTER for null.
    virtual HRESULT AddSceneNode(CSceneNode* node);

    // The window's rectangle in screen pixels (left, top, right, bottom):
    // its position summed up through its parents, and its size.
    GFXRect GetWindowRect() const;

    // The picture behind (or in front of) the 3D scene. A plain scene view
    // has no picture layers: E_NOTIMPL. CModelViewWindow draws them.
    virtual HRESULT SetBackgroundImage(const char* imageName, int32_t flag, int32_t mode);
    virtual HRESULT SetForegroundImage(const char* imageName, int32_t flag, int32_t mode);

    // The frame's view node for the scene: one reference for the caller
    // (released back to its pool with the tree), the engine held when
    // given (null: no effect chain). Null without a scene or when no node
    // can be had. culled, when given, grows by the subtrees the camera's
    // frustum left out.
    CDXSASDrawManagerNode* BuildViewNode(CDXSASEngine* engine, uint32_t* culled = nullptr);

    // Called by CCutScene::SetSceneViewWindow: the window holds the cut
    // scene from now on; a cut scene held before is let go of (its cameras
    // leave the scene's list and it forgets this window). Null lets go.
    void KeepCutScene(CCutScene* cutScene);
    // Borrowed; null when none is attached.
    CCutScene* GetCutScene() const { return m_CutScene.Get(); }

private:
    void LetGoOfCutScene();

    std::unique_ptr<CScene> m_Scene;
    SmartPtr<CCutScene> m_CutScene;
};
