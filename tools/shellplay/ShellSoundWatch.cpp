/*
 * Installs and removes a hook that prints the name of each sound asked for.
 */
#include "ShellSoundWatch.h"

#include "game/Shell/SoundRequestHook.h"

#include <cstdio>

namespace
{
void PrintSoundRequest(const char* name)
{
    std::printf("sound: %s\n", name);
    std::fflush(stdout);
}
} // namespace

CShellSoundWatch::~CShellSoundWatch()
{
    Stop();
}

void CShellSoundWatch::Start()
{
    SetSoundRequestHook(&PrintSoundRequest);
    m_Watching = true;
}

void CShellSoundWatch::Stop()
{
    // An object that is not watching leaves the hook as it is.
    if (m_Watching) {
        SetSoundRequestHook(nullptr);
        m_Watching = false;
    }
}
