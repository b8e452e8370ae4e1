#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/SceneViewWindow.h"

#include <cstdint>

class CBackgroundNode;

// A scene view window that shows models before a picture: a background
// node over the window's rectangle kept as the first node of the scene
// (drawn first, without depth writes, so everything 3D lies over it), and
// optionally a foreground node kept as the last (drawn over the scene).
//
// Threads: main thread, as the scene view window.
class CModelViewWindow : public CSceneViewWindow
{
public:
    explicit CModelViewWindow(MWin* parent = nullptr);
    ~CModelViewWindow() override;

    // Adds the node under the root; a foreground stays last.
    HRESULT AddSceneNode(CSceneNode* node) override;

    // The named picture over the window's rectangle, behind the 3D scene
    // (the foreground form: in front of it). flag is the background node's
    // fit flag, mode its upright value (1 upright, 0 mirrored left for
    // right). A second call changes the picture of the same node. S_OK;
    // E_INVALIDARG for a null or empty name and E_FAIL without a scene
    // (nothing made then).
    HRESULT SetBackgroundImage(const char* imageName, int32_t flag, int32_t mode) override;
    HRESULT SetForegroundImage(const char* imageName, int32_t flag, int32_t mode) override;

    // Borrowed; null until set.
    CBackgroundNode* GetBackgroundNode() const { return m_Background.Get(); }
    CBackgroundNode* GetForegroundNode() const { return m_Foreground.Get(); }

private:
    HRESULT SetPicture(SmartPtr<CBackgroundNode>& picture, const char* name, const char* imageName, int32_t flag,
                       int32_t mode);
    // The background first under the root, the foreground last, the rest
    // in their order between.
    void RestackPictures();

    SmartPtr<CBackgroundNode> m_Background;
    SmartPtr<CBackgroundNode> m_Foreground;
};
