/*
 * Forwards deselect requests through one atomic function pointer; the call loads it once, so the
 * null test and call agree.
 */
#include "engine/GameObjectDeselect.h"

#include <atomic>

namespace
{
std::atomic<DeselectGameObjectHandler> g_Handler{nullptr};
} // namespace

void SetDeselectGameObjectHandler(DeselectGameObjectHandler handler)
{
    g_Handler = handler;
}

bool CallDeselectGameObject(CBasicGameObject* object, bool refresh)
{
    const DeselectGameObjectHandler handler = g_Handler.load();
    return handler != nullptr && handler(object, refresh);
}
