#pragma once

#include "engine/DrawManagerTask.h"
#include "engine/GUI/MWinHandle.h"

#include <cstdint>
#include <string>


// Loads every texture of a texture pack (and its atlas) on the graphics
// thread and then tells the window that asked that its resources are there.
// A pack that is already loaded completes the task at once, also when it is
// chained as a follow-up. A pack that fails to load is tried again in the
// next pass, ten failed loads in all; then the task gives up with a
// warning and still tells the window, which then shows without the pack's
// images rather than wait for ever.
//
// Threads: built on any thread; performed on the graphics thread.
class CLoadTexturePack : public CDrawManagerTask
{
public:
    // The name is resolved through the resource cache's file index when it
    // knows it. The window is held by a handle: one deleted before the task
    // completes is not told (nor is anybody for null).
    CLoadTexturePack(const char* packName, MWin* window);

    const char* GetTaskName() const override { return "LoadTexturePackTask"; }
    // 0 while a follow-up is chained; else completes the task and answers 1
    // when the pack is loaded already.
    int CompleteIfReady() override;
    bool PerformTask() override;
    // Sets the window's resources-loaded flag.
    void OnComplete() override;

    const std::string& GetPackName() const { return m_PackName; }
    uint32_t GetFailedLoads() const { return m_FailedLoads; }

private:
    std::string m_PackName;
    CMWinHandle m_Window;
    uint32_t m_FailedLoads = 0;
};
