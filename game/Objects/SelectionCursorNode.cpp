/*
 * Keeps two process-wide hooks, the ring factory and the cloth map query, in atomics that start
 * out null.
 */
#include "game/Objects/SelectionCursorNode.h"

#include <atomic>

namespace
{
std::atomic<SelectionCursorFactory> g_CursorFactory{nullptr};
std::atomic<ClothMapShownQuery> g_ClothMapShown{nullptr};
}

void SetSelectionCursorFactory(SelectionCursorFactory factory)
{
    g_CursorFactory.store(factory);
}

SelectionCursorFactory GetSelectionCursorFactory()
{
    return g_CursorFactory.load();
}

void SetClothMapShownQuery(ClothMapShownQuery query)
{
    g_ClothMapShown.store(query);
}

bool IsClothMapShown()
{
    // Loaded once, so the pointer tested is the pointer called.
    const ClothMapShownQuery query = g_ClothMapShown.load();
    return query != nullptr && query();
}
