#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MovieTiles.h"
#include "platform/video/Movie.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class CTextureWrapper;

// What a movie window shares with the draw tasks that make its tile
// textures and copy its frames into them: the open movie, its tile plan and
// the tile textures. The tasks hold the source (never the window) and the
// generation they were queued for; every open and close starts a new
// generation, so a task queued before the movie closed, or before the
// window went, ends without touching the movie.
//
// Threads: the window's main thread opens, closes, decodes and reads the
// textures; the tasks run where the draw manager runs them (the graphics
// thread when there is one). m_Lock guards the movie pointer, the tiles
// and the generation against each other: the main thread takes it to
// replace or drop them and to read the textures, the tasks for all their
// work. The movie's own lock (taken by CopyRect) comes after it. Shared
// through std::shared_ptr by the window and its tasks.
class CMovieFrameSource
{
public:
    CMovieFrameSource() = default;
    ~CMovieFrameSource();
    CMovieFrameSource(const CMovieFrameSource&) = delete;
    CMovieFrameSource& operator=(const CMovieFrameSource&) = delete;

    // Main thread. Takes the movie and the plan its tiles follow; the old
    // movie closes. The new generation.
    uint32_t Start(std::unique_ptr<platform::CMovie> movie, platform::EMovieCopyFormat format,
                   const SMovieTilePlan& plan);
    // Main thread. The movie closes and the tiles go; tasks still queued
    // end without work.
    void Stop();
    // Main thread: decoding, waiting and moving on are the window's, and
    // only the main thread replaces the movie. Null when none is open.
    platform::CMovie* GetMovie() const { return m_Movie.get(); }
    uint32_t GetGeneration() const;
    bool AreTexturesReady() const { return m_TexturesReady.load(); }
    // Main thread: the tile textures for the window's node, in tile order,
    // a missing one as null; empty while not every texture is made.
    std::vector<SmartPtr<CTextureWrapper>> GetTileTextures() const;
    // A frame was copied since the last call (the window's node then shows
    // it). Main thread.
    bool TakeFrameCopied() { return m_FrameCopied.exchange(false); }
    bool IsFrameCopied() const { return m_FrameCopied.load(); }

    // The tasks. False when the generation is over.
    bool IsCurrent(uint32_t generation) const;
    // Stores the texture of tile index; last marks the textures ready.
    // Nothing for a generation that is over or an index outside the plan.
    void SetTileTexture(uint32_t generation, uint32_t index, CTextureWrapper* texture, bool last);
    // Copies the decoded picture into every tile texture there is: 1 when
    // done, also for a generation that is over (nothing to do), 0 while the
    // textures are not ready (the copy task then waits).
    int CopyFrameToTextures(uint32_t generation);

private:
    mutable std::mutex m_Lock;
    std::unique_ptr<platform::CMovie> m_Movie;   // replaced under m_Lock by the main thread only
    platform::EMovieCopyFormat m_Format = platform::EMovieCopyFormat::BGRX32;
    SMovieTilePlan m_Plan;
    std::vector<SmartPtr<CTextureWrapper>> m_Textures;   // one a tile, in plan order
    uint32_t m_Generation = 0;
    std::atomic<bool> m_TexturesReady{false};
    std::atomic<bool> m_FrameCopied{false};
};
