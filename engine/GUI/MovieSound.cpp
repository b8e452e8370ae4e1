/*
 * Chooses which sound provider movies use: an installed one, or a built-in default that opens the
 * platform output on demand. The pointer starts at the default and falls back to it on null, so
 * GetMovieSound can always dereference it.
 */
#include "engine/GUI/MovieSound.h"

#include "platform/video/Movie.h"

#include <memory>

namespace
{
class CDefaultMovieSound : public IMovieSound
{
public:
    platform::CMovieSoundOutput* GetMovieSoundOutput() override
    {
        // A failed open leaves this null, so the next call tries again.
        if (!m_Output) {
            m_Output = platform::OpenMovieSoundOutput();
        }
        return m_Output.get();
    }
    float GetMovieVolume() const override { return 1.0f; }

    void Release()
    {
        if (m_Output) {
            platform::CloseMovieSoundOutput(std::move(m_Output));
        }
    }

private:
    std::unique_ptr<platform::CMovieSoundOutput> m_Output;
};

CDefaultMovieSound g_DefaultMovieSound;
IMovieSound* g_MovieSound = &g_DefaultMovieSound;
} // namespace

void SetMovieSound(IMovieSound* sound)
{
    g_MovieSound = sound != nullptr ? sound : &g_DefaultMovieSound;
}

IMovieSound& GetMovieSound()
{
    return *g_MovieSound;
}

void ReleaseDefaultMovieSound()
{
    g_DefaultMovieSound.Release();
}
