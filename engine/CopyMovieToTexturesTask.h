#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <memory>

class CMovieFrameSource;

// Copies a movie window's decoded frame into its tile textures on the
// graphics thread, queued once a frame is decoded. It holds the window's
// frame source and the generation it was queued for, never the window: a
// movie closed or a window deleted since leaves it nothing to do.
//
// Threads: built on the main thread; performed where the draw manager runs
// its tasks.
class CCopyMovieToTexturesTask : public CDrawManagerTask
{
public:
    CCopyMovieToTexturesTask(std::shared_ptr<CMovieFrameSource> source, uint32_t generation);

    const char* GetTaskName() const override { return "CopyMovieToTexturesTask"; }
    int CompleteIfReady() override { return 0; }
    // Done once copied or when the movie is over; queued again while its
    // tile textures are still being made.
    bool PerformTask() override;

private:
    std::shared_ptr<CMovieFrameSource> m_Source;
    uint32_t m_Generation;
};
