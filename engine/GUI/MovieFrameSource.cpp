/*
 * Hands one open movie and its tile textures between the main thread and queued draw tasks. Start
 * and Stop swap the state under the lock and raise the generation. A task passes back the number
 * Start returned, and a mismatch turns its call into a no-op. Textures arrive one by one through
 * SetTileTexture, and only after the last one does CopyFrameToTextures write pictures and raise
 * the copied flag.
 */
#include "engine/GUI/MovieFrameSource.h"

#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/IGFXTexture.h"

CMovieFrameSource::~CMovieFrameSource()
{
    Stop();
}

uint32_t CMovieFrameSource::Start(std::unique_ptr<platform::CMovie> movie, platform::EMovieCopyFormat format,
                                  const SMovieTilePlan& plan)
{
    std::unique_ptr<platform::CMovie> old;
    // Declared outside the locked block so that the old textures, like the old movie, are released
    // only after the lock is free.
    std::vector<SmartPtr<CTextureWrapper>> oldTextures;
    uint32_t generation = 0;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        old = std::move(m_Movie);
        oldTextures.swap(m_Textures);
        m_Movie = std::move(movie);
        m_Format = format;
        m_Plan = plan;
        m_Textures.assign(plan.tiles.size(), SmartPtr<CTextureWrapper>());
        generation = ++m_Generation;
        m_TexturesReady.store(false);
        m_FrameCopied.store(false);
    }
    // Closed outside the lock: a copy waiting for it is not held up by the
    // decoder's shutdown.
    old.reset();
    return generation;
}

void CMovieFrameSource::Stop()
{
    std::unique_ptr<platform::CMovie> old;
    std::vector<SmartPtr<CTextureWrapper>> oldTextures;
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        old = std::move(m_Movie);
        oldTextures.swap(m_Textures);
        m_Plan = SMovieTilePlan();
        // Raised even though no movie follows, so a task holding the previous number no longer
        // matches.
        ++m_Generation;
        m_TexturesReady.store(false);
        m_FrameCopied.store(false);
    }
    old.reset();
}

uint32_t CMovieFrameSource::GetGeneration() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    return m_Generation;
}

std::vector<SmartPtr<CTextureWrapper>> CMovieFrameSource::GetTileTextures() const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (!m_TexturesReady.load()) {
        return {};
    }
    // The copy holds its own references, so the caller's textures survive a later Start or Stop.
    return m_Textures;
}

bool CMovieFrameSource::IsCurrent(uint32_t generation) const
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // The movie is tested too, since after Stop the current number belongs to no movie.
    return generation == m_Generation && m_Movie != nullptr;
}

void CMovieFrameSource::SetTileTexture(uint32_t generation, uint32_t index, CTextureWrapper* texture, bool last)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    if (generation != m_Generation || !m_Movie) {
        return;
    }
    if (index < m_Textures.size()) {
        m_Textures[index].Reset(texture);
    }
    // Readiness depends on this flag alone, not on a count, so the tile marked last must be
    // delivered after all the others.
    if (last) {
        m_TexturesReady.store(true);
    }
}

int CMovieFrameSource::CopyFrameToTextures(uint32_t generation)
{
    // Held for the whole copy: Start and Stop wait here, so the movie cannot be closed halfway
    // through a frame.
    std::lock_guard<std::mutex> hold(m_Lock);
    if (generation != m_Generation || !m_Movie) {
        return 1;
    }
    if (!m_TexturesReady.load()) {
        return 0;
    }
    for (size_t index = 0; index < m_Textures.size() && index < m_Plan.tiles.size(); ++index) {
        if (!m_Textures[index]) {
            continue;   // a tile whose texture could not be made is skipped
        }
        SmartPtr<IGFXTexture> texture;
        // Attach takes over the reference GetTexture returned, without adding another.
        texture.Attach(m_Textures[index]->GetTexture());
        GFXLockedRect locked;
        if (!texture || FAILED(texture->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr)) || locked.bits == nullptr ||
            locked.pitch <= 0) {
            continue;
        }
        const SMovieTileRect& tile = m_Plan.tiles[index];
        // The tile's place in the movie is the source corner; the picture part lands at 0, 0 of
        // its own texture.
        m_Movie->CopyRect(locked.bits, uint32_t(locked.pitch), m_Plan.tileHeight, 0, 0, tile.x, tile.y, tile.width,
                          tile.height, m_Format);
        texture->UnlockRect(0);
    }
    m_FrameCopied.store(true);
    return 1;
}
