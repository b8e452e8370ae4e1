#pragma once

#include "platform/window/Window.h"
#include "engine/DrawManagerTask.h"

// The draw task the shell queues once a lost device has been reset: it
// brings the game's device resources back and, in full screen, keeps the
// cursor inside the window again. The draw manager's reset already made every
// resource handle's resource again; the game's resources that are not
// handles come back here as their owners arrive.
//
// Threads: built on the main thread; performed by the draw manager's task
// pass (on the graphics thread when there is one, else at once).
class COrvaneShellRestoreResourcesTask : public CDrawManagerTask
{
public:
    COrvaneShellRestoreResourcesTask(const platform::SRect& windowRect, bool fullScreen);

    const char* GetTaskName() const override { return "COrvaneShellRestoreResourcesTask"; }
    bool PerformTask() override;

    bool IsFullScreen() const { return m_FullScreen; }

private:
    platform::SRect m_WindowRect;
    bool m_FullScreen;
};

// After a successful reset: the task made and queued with the draw manager.
// 1 when queued; 0 without a draw manager.
int QueueShellRestoreResourcesTask(const platform::SRect& windowRect, bool fullScreen);
// How many restores have run to their end since the start (any thread
// reads it): a tool waits for the one its device loss brought.
uint32_t GetShellResourceRestoreCount();
