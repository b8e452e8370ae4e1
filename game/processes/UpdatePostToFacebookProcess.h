#pragma once

#include "engine/Core/Process.h"

#include <cstdint>

// Carries the upload's result (5 posted, 4 failed) to the post window on
// the game thread: on its first update it sets that post state on the one
// post window, when there is one, and ends.
//
// Threads: built anywhere, run on the game thread (the shell's process manager).
class UpdatePostToFacebookProcess : public CProcess
{
public:
    explicit UpdatePostToFacebookProcess(int32_t postState);

    void OnInitialize() override;

    int32_t GetPostState() const { return m_PostState; }

private:
    int32_t m_PostState;
};

// The shell's upload results: an UpdatePostToFacebookProcess with the post
// state. 1 when added; 0 without the shell.
int StartUpdatePostToFacebookProcess(int32_t postState);
