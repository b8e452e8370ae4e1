#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/ModelViewWindow.h"

#include <cstdint>
#include <vector>

class CCutScene;
class CProcessManager;
class CScene;
class CSceneNode;
struct GFXVector3;

// A model view that also runs scene processes, picks scene nodes under the
// mouse, and can show a scene, a process manager and draw-node callbacks of
// another owner (a map view shares the main map's scene). It passes the
// clicks and drags it sees on to its owner, so the screen decides what a
// click on the scene means. The unit, family and research windows show cut
// scenes in it.
//
// A cut scene attached to the window (CCutScene::SetSceneViewWindow) is
// held here while it shows: its cameras are listed in the scene's camera
// list but stay the cut scene's, so the window takes them out of the list
// before the scene or the cut scene goes. Neither may then delete what the
// other still uses.
//
// Threads: main thread, as the model view.
class CSceneViewWindow : public CModelViewWindow
{
public:
    // Named "SceneViewWnd", with a process manager of its own.
    explicit CSceneViewWindow(MWin* parent = nullptr);
    // Empties and deletes its own process manager, clears the scene as
    // ClearScene(false) does, lets go of the cut scene.
    ~CSceneViewWindow() override;

    // Lets go of the cut scene first.
    void ReleaseWindowScene() override;

    // Replaces the scene: the given one is shared (neither cleared nor
    // deleted here), null makes an own, empty one. The held node, when
    // given, is kept with a reference and survives ClearScene(true); the
    // process manager, when given, is shared, null makes an own one. A
    // given factory, then a given filler, replace the draw-node callbacks.
    // The old own scene and process manager go first, with the cut scene
    // and the pictures (they belonged to the old scene).
    void SetScene(CScene* scene, CSceneNode* heldNode, CProcessManager* processes,
                  ModelViewDrawNodeFactory factory, ModelViewDrawNodeFiller filler);
    // A shared scene: back to an own, empty one (SetScene with nothing).
    // Otherwise every node leaves the root (the held node comes back when
    // kept), the processes are emptied, and with SetClearsEffectsOnReset the
    // effect renderer's render sets are cleared too.
    void ClearScene(bool keepHeldNode);
    void SetClearsEffectsOnReset(bool clears) { m_ClearsEffectsOnReset = clears; }
    // Borrowed; never null after construction.
    CProcessManager* GetProcessManager() const { return m_Processes; }
    // Borrowed; null without one.
    CSceneNode* GetHeldNode() const { return m_HeldNode.Get(); }

    // Adds the node under the root, or under `under` (first added under the
    // root when the root has no node of its name); the foreground stays
    // last. S_OK; E_FAIL without a node, a scene or a root.
    HRESULT AddSceneNode(CSceneNode* node, CSceneNode* under = nullptr);
    // From its parent, when it has one. S_OK; E_INVALIDARG for null.
    virtual HRESULT RemoveSceneNode(CSceneNode* node);

    // ---- Picking (screen pixels) ----
    // The nodes the camera's ray through the point hits, appended to nodes
    // (borrowed). True when it hit anything.
    bool PickNodes(int32_t x, int32_t y, std::vector<CSceneNode*>& nodes);
    // Of the nodes hit, leaving out the background and hidden nodes, the
    // highest on the camera's up axis (y with Y up, else z); one reference
    // for the caller, or null.
    CSceneNode* PickNodeAt(int32_t x, int32_t y);
    // The same, and the point where the ray meets that node (out untouched
    // when the scene finds no exact point).
    CSceneNode* PickNodeWithPoint(int32_t x, int32_t y, GFXVector3* point);

    // Left and right clicks, drag starts and drops go on to the owner
    // unchanged; the rest as the model view.
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // Called by CCutScene::SetSceneViewWindow: the window holds the cut
    // scene from now on; a cut scene held before is let go of (its cameras
    // leave the scene's list and it forgets this window). Null lets go.
    void KeepCutScene(CCutScene* cutScene);
    // Borrowed; null when none is attached.
    CCutScene* GetCutScene() const { return m_CutScene.Get(); }

protected:
    // The own processes run first (not while paused or sharing the scene).
    void AdvanceScene(uint32_t elapsedMs) override;

private:
    void LetGoOfCutScene();
    // The own process manager emptied and deleted; a shared one forgotten.
    void DropProcessManager();
    bool GetPickRay(int32_t x, int32_t y, GFXVector3* origin, GFXVector3* direction) const;

    CProcessManager* m_Processes = nullptr;   // owned unless m_SharedProcesses
    bool m_SharedProcesses = false;
    bool m_ClearsEffectsOnReset = false;
    SmartPtr<CSceneNode> m_HeldNode;
    SmartPtr<CCutScene> m_CutScene;
};
