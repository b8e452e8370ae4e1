#pragma once

// shellplay's "sounds" command: from then on one line on stdout, without a
// turn, for each sound the game presentation is asked to play, as asked
// ("sound: Click_Button4_1"), whether a sound device plays it or not;
// "sounds off" ends the lines. The lines come in the frame that asked, so a
// click's sounds stand between its "> click" and its hover lines.
//
// Threads: the game thread.
class CShellSoundWatch
{
public:
    CShellSoundWatch() = default;
    ~CShellSoundWatch();
    CShellSoundWatch(const CShellSoundWatch&) = delete;
    CShellSoundWatch& operator=(const CShellSoundWatch&) = delete;

    // Watching twice goes on watching.
    void Start();
    void Stop();
    bool IsWatching() const { return m_Watching; }

private:
    bool m_Watching = false;
};
