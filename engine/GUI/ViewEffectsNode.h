#pragma once

#include "engine/SceneNode.h"

class IScene;

// Draws the effects started in one view's scene (the effect renderer's
// render sets of that scene, back to front). A view hangs it after the
// scene's tree each frame, outside the scene itself, so picking and the
// scene's culling never see it.
//
// Threads: made on the main thread; Render on the drawing thread.
class CViewEffectsNode : public CSceneNode
{
public:
    // The scene is borrowed: its view keeps both alive together.
    explicit CViewEffectsNode(IScene* scene);

    // Nothing without an effect renderer. S_OK.
    HRESULT Render(IRenderContext* context) override;

    IScene* GetScene() const { return m_Scene; }

private:
    IScene* m_Scene;   // borrowed
};
