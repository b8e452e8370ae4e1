#include "game/Shell/WorldSceneSink.h"

#include "engine/ISceneSink.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/SceneNodes/GameSceneSink.h"

#include <memory>

namespace
{
std::unique_ptr<CGameSceneSink> g_WorldSceneSink;
} // namespace

void InstallWorldSceneSink(IScene* scene)
{
    UninstallWorldSceneSink();
    if (scene == nullptr) {
        return;
    }
    g_WorldSceneSink = std::make_unique<CGameSceneSink>(scene);
    SetSceneSink(g_WorldSceneSink.get());
    // The definitions hand their zoom-scale curve to whatever sink stands
    // when they are read, mostly the default one that keeps nothing: the
    // new sink takes it again, or the characters never scale with the zoom.
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        defs->ApplyGraphicScalePoints();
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
    g_WorldSceneSink.reset();
}

CGameSceneSink* GetWorldSceneSink()
{
    return g_WorldSceneSink.get();
}
