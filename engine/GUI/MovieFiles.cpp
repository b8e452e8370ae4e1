/*
 * Keeps two file-wide values for movie playback: a finder that maps movie names to paths, and a
 * borrowed sound output. InitVideoSystem has to run first, because AddMovieFolder adds nothing and
 * ResolveMovieFile returns an empty string while there is no finder.
 */
#include "engine/GUI/MovieFiles.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileFinder.h"
#include "platform/video/Movie.h"

#include <memory>

namespace
{
std::unique_ptr<CFileFinder> g_MovieFiles;
platform::CMovieSoundOutput* g_SoundOutput = nullptr;   // borrowed from the sound system
} // namespace

void InitVideoSystem(platform::CMovieSoundOutput* soundOutput)
{
    if (!g_MovieFiles) {
        g_MovieFiles = std::make_unique<CFileFinder>();
        g_MovieFiles->SetQueryIsPath(true);
    }
    // Replaced on every call, while an existing map stays: a second call can switch the output
    // without losing the files already collected.
    g_SoundOutput = soundOutput;
    if (soundOutput == nullptr) {
        DebugMessage("Error initializing movie sound.");
        DebugMessage("the sound system has no movie sound output");
    } else if (!platform::IsMovieSoundAudible(soundOutput)) {
        DebugMessage("Error initializing movie sound.");
        DebugMessage("no audio device could be opened: movies play without sound");
    }
}

int AddMovieFolder(const char* fileMask)
{
    if (!g_MovieFiles || fileMask == nullptr || *fileMask == '\0') {
        return 0;
    }
    return int(g_MovieFiles->FindFiles(fileMask, true, MOVIE_FILE_TAG, false));
}

void ShutdownVideoSystem()
{
    g_MovieFiles.reset();
    g_SoundOutput = nullptr;
}

std::string ResolveMovieFile(const std::string& name)
{
    if (!g_MovieFiles || name.empty()) {
        return std::string();
    }
    // The path is copied into the returned string, so the result stays valid after
    // ShutdownVideoSystem deletes the map.
    const char* path = g_MovieFiles->Find(name.c_str(), MOVIE_FILE_TAG);
    return path != nullptr ? std::string(path) : std::string();
}

platform::CMovieSoundOutput* GetVideoSoundOutput()
{
    return g_SoundOutput;
}
