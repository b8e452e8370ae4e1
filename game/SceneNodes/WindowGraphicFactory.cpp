// The scene-node factory's window graphics: GUI windows and research
// entries shown in a 3D scene.
#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/ResearchTreeNodeGraphic.h"

#include <new>

CMWin3DGraphic* CreateMWin3DGraphic(IScene* scene, MWin* window, float width, float height)
{
    if (scene == nullptr || window == nullptr) {
        EchoDebugMessage("CreateMWin3DGraphic - invalid parameters");
        return nullptr;
    }
    CMWin3DGraphic* node = new (std::nothrow) CMWin3DGraphic();
    if (node == nullptr) {
        EchoDebugMessage("WARNING: CreateMWin3DGraphic - failed. out of memory");
        return nullptr;
    }
    // This is the caller's reference, taken before the set-up so that the Release on the failure
    // path gives it up again.
    node->AddRef();
    node->SetSize(width, height);
    // Size and window are handed over first, so they are in place when Initialize runs.
    node->SetWindow(window);
    if (FAILED(node->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateMWin3DGraphic - failed to initialize model");
        node->Release();
        return nullptr;
    }
    // Only a node whose Initialize succeeded gets here; a failed one is released without ever
    // having been registered.
    RegisterSceneNode(node);
    return node;
}

CResearchTreeNodeGraphic* CreateResearchTreeNodeGraphic(IScene* scene, const char* modelName, MWin* firstWindow,
                                                        MWin* secondWindow, MWin* /*entryWindow*/, float width,
                                                        float height)
{
    // Only the scene and the model name are required. The windows are not tested, so a null one
    // goes on to its setter.
    if (scene == nullptr || modelName == nullptr) {
        EchoDebugMessage("CreateResearchTreeNodeGraphic - invalid parameters");
        return nullptr;
    }
    CResearchTreeNodeGraphic* node = new (std::nothrow) CResearchTreeNodeGraphic();
    if (node == nullptr) {
        EchoDebugMessage("WARNING: CResearchTreeNodeGraphic - failed. out of memory");
        return nullptr;
    }
    // Same order as in CreateMWin3DGraphic: reference, settings, Initialize, then registration. A
    // failure gives the reference back and returns null.
    node->AddRef();
    node->SetModelName(modelName);
    node->SetFirstWindow(firstWindow);
    node->SetSecondWindow(secondWindow);
    node->SetSize(width, height);
    if (FAILED(node->Initialize(scene))) {
        EchoDebugMessage("WARNING: CResearchTreeNodeGraphic - failed to initialize model %s", modelName);
        node->Release();
        return nullptr;
    }
    RegisterSceneNode(node);
    return node;
}
