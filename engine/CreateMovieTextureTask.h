#pragma once

#include "engine/DrawManagerTask.h"

#include <cstdint>
#include <memory>
#include <string>

class CMovieFrameSource;

// Makes one tile texture of a movie window on the graphics thread, fills it
// with the window's tint colour (what shows until the first frame is
// copied) and hands it to the window's frame source; the task of the last
// tile marks the textures ready. The window chains the tasks of its tiles
// and queues them as one. A task of a movie that has closed since ends
// without making anything.
//
// Threads: built on the main thread; performed where the draw manager runs
// its tasks.
class CCreateMovieTextureTask : public CDrawManagerTask
{
public:
    struct SDescription
    {
        std::string name;          // the texture's resource name
        uint32_t width = 0;
        uint32_t height = 0;
        uint32_t format = 0;       // a GFXFORMAT of 32 bits a pixel
        uint32_t tintArgb = 0;
        uint32_t index = 0;        // the tile's
        bool last = false;
    };

    CCreateMovieTextureTask(std::shared_ptr<CMovieFrameSource> source, uint32_t generation,
                            const SDescription& description);

    const char* GetTaskName() const override { return "CreateMovieTextureTask"; }
    int CompleteIfReady() override { return 0; }
    // Done once the texture is made and handed over, could not be made
    // (logged, the tile stays empty), or the movie closed.
    bool PerformTask() override;

private:
    std::shared_ptr<CMovieFrameSource> m_Source;
    uint32_t m_Generation;
    SDescription m_Description;
};
