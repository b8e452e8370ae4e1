#pragma once

#include "engine/Core/Process.h"

#include <cstdint>
#include <string>

class CTextureWrapper;

// The social-posting service's results carried over to its windows on the
// game thread. Both live exactly one update.
//
// Threads: built anywhere, run on the game thread (the shell's process manager).

// Dismisses the social sign-in popup (it hides and the window it opened
// over shows again). The value (1 after a sign-in, 0 when it was refused) is
// kept for the record; the process does not read it.
class UpdateFacebookPopupProcess : public CProcess
{
public:
    explicit UpdateFacebookPopupProcess(int32_t signedIn);

    void OnInitialize() override;

    int32_t GetValue() const { return m_Value; }

private:
    int32_t m_Value;
};

// Offers a snapshot for posting: the post window takes the text, popup kind
// 82 (the post window) is queued and the window is handed the snapshot.
class FacebookSnapshotPopupProcess : public CProcess
{
public:
    // The snapshot gets one reference (released by the destructor); a null
    // text is an empty one.
    FacebookSnapshotPopupProcess(CTextureWrapper* snapshot, const char* postText);
    ~FacebookSnapshotPopupProcess() override;

    void OnInitialize() override;

    const std::string& GetPostText() const { return m_PostText; }

private:
    CTextureWrapper* m_Snapshot;   // one reference, may be null
    std::string m_PostText;
};

// The shell's social-posting results: an UpdateFacebookPopupProcess with 1
// after a sign-in, with 0 when the sign-in was refused. 1 when added; 0
// without the shell.
int StartFacebookPopupProcess(int32_t signedIn);
