#include "game/Screens/IDiplomacySceneTarget.h"

#include <atomic>

namespace
{
// Read by the capture on the graphics thread.
std::atomic<IDiplomacySceneTarget*> g_DiplomacySceneTarget{nullptr};
} // namespace

void SetDiplomacySceneTarget(IDiplomacySceneTarget* target)
{
    g_DiplomacySceneTarget.store(target);
}

IDiplomacySceneTarget* GetDiplomacySceneTarget()
{
    return g_DiplomacySceneTarget.load();
}
