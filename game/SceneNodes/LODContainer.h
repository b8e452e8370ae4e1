#pragma once

#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IRenderContext;
class IScene;

// The interface id a level-of-detail container answers with itself; the
// container has no operations beyond the node's.
constexpr uint32_t IID_LOD_CONTAINER = 46;

// A group node whose children are shown, faded and hidden together as the
// scene's level-of-detail value of its level moves (IScene::GetLODValue: 1
// near, 0 far; 1 for a level the scene has no calculator for). Up to
// 0.0001 the container is hidden; between that and 0.99999 it is shown and
// every child with a transparency fade (44), and every figure of a child
// group of characters (45) that has one, gets transparency 1 - value; the
// first update at 0.99999 or more shows it once more and gives those
// children transparency 0, after which full visibility changes nothing.
//
// Made by CreateLODContainer. The scene is borrowed: it outlives its nodes.
// Threads: the thread that updates the scene.
class CLODContainer : public CSceneNode
{
public:
    explicit CLODContainer(int32_t lodLevel);

    // 46 gives this node; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // Keeps the scene (null when the context is none), then the node's own.
    HRESULT Initialize(IRenderContext* context) override;
    // S_OK; nothing without a scene.
    HRESULT Update(float seconds) override;

    int32_t GetLODLevel() const { return m_LODLevel; }

private:
    // The transparency of every child's fade, through groups of figures too.
    void SetChildrenTransparency(float transparency);

    int32_t m_LODLevel;
    IScene* m_Scene = nullptr;   // borrowed
    // Set after construction and whenever the level is below full: the next
    // update at full visibility shows the container and clears the fades.
    int32_t m_HiddenByLOD = 1;
};

// A container following level-of-detail calculator lodIndex, initialised
// with the scene and registered (engine/SceneNodeRegistry.h). With one
// reference for the caller; null for a null scene or out of memory (no
// message). A failed Initialize is logged and the container returned.
CLODContainer* CreateLODContainer(IScene* scene, int32_t lodIndex);
