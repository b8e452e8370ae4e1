/*
 * Counts each task, then passes it to the given draw manager.
 */
#include "game/SceneNodes/QueuedTaskCount.h"

#include "engine/DrawManager.h"

void CQueuedTaskCount::Queue(CDrawManager* drawManager, CDrawManagerTask* task)
{
    m_Count.fetch_add(1, std::memory_order_relaxed);
    drawManager->AddTask(task);
}
