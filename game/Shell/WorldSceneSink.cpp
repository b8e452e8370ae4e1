#include "game/Shell/WorldSceneSink.h"

#include "engine/ISceneSink.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/SelectionGraphic.h"

#include <memory>

namespace
{
std::unique_ptr<CGameSceneSink> g_WorldSceneSink;

// The selection rings of the map objects, made in the sink's scene: a
// ring lies on the ground of its object's map layer (the world map's 0,
// the tactical map's 1, as GetMapHeightAtPosition takes them) and keeps
// its size however the camera zooms.
CSelectionCursorNode* MakeWorldSelectionRing(const SSelectionCursorRequest& request)
{
    IScene* scene = g_WorldSceneSink ? g_WorldSceneSink->GetScene() : nullptr;
    CSelectionGraphic* ring =
        CreateSelectionGraphic(scene, request.width, request.height, request.texture, request.tintableTexture,
                               request.animatedTexture, request.style, request.mapLayer);
    if (ring != nullptr) {
        ring->SetScaleWithZoom(0);
    }
    return ring;
}
} // namespace

void InstallWorldSceneSink(IScene* scene)
{
    UninstallWorldSceneSink();
    if (scene == nullptr) {
        return;
    }
    g_WorldSceneSink = std::make_unique<CGameSceneSink>(scene);
    SetSceneSink(g_WorldSceneSink.get());
    SetSelectionCursorFactory(&MakeWorldSelectionRing);
    // The definitions hand their zoom-scale curve to whatever sink stands
    // when they are read, mostly the default one that keeps nothing: the
    // new sink takes it again, or the characters never scale with the zoom.
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        defs->ApplyGraphicScalePoints();
    }
}

void UninstallWorldSceneSinkOf(const IScene* scene)
{
    if (scene != nullptr && g_WorldSceneSink && g_WorldSceneSink->GetScene() == scene) {
        UninstallWorldSceneSink();
    }
}

void UninstallWorldSceneSink()
{
    if (!g_WorldSceneSink) {
        return;
    }
    // The default goes back before the sink does: nobody reaches a sink
    // being destroyed.
    SetSceneSink(nullptr);
    SetSelectionCursorFactory(nullptr);
    g_WorldSceneSink.reset();
}

CGameSceneSink* GetWorldSceneSink()
{
    return g_WorldSceneSink.get();
}

IScene* RedirectWorldSceneSink(IScene* scene)
{
    if (!g_WorldSceneSink || scene == nullptr) {
        return nullptr;
    }
    IScene* previous = g_WorldSceneSink->GetScene();
    g_WorldSceneSink->SetScene(scene);
    return previous;
}
