#pragma once

#include <cstdint>
#include <string>

class CInfoCardToolTipBase;

// shellplay's "cards" command: from then on one line on stdout, without a
// turn, each time the game's info-card window shows a card, read after the
// pass that showed it: a card it built ("card: kind 4 \"Old Cairn\" built,
// rows made 5 reused 0", the rows of that build made anew and taken from
// the window's cache) or the card it holds shown again without a build
// ("card: kind 4 \"Old Cairn\" shown again"). "cards off" ends the lines.
// The same command also tells each game event the game thread posts
// ("event: Event_UseItem posted"), so that a script can show that looking
// at cards asks nothing of the game.
//
// Threads: the game thread.
class CShellCardWatch
{
public:
    CShellCardWatch() = default;
    ~CShellCardWatch();
    CShellCardWatch(const CShellCardWatch&) = delete;
    CShellCardWatch& operator=(const CShellCardWatch&) = delete;

    // Watching twice goes on watching; the card shown now counts as seen.
    void Start();
    void Stop();
    bool IsWatching() const { return m_Watching; }
    // After every pass: the line of a card shown since the last.
    void Poll();

private:
    // The card shown now, for the next comparison.
    void Remember(const CInfoCardToolTipBase* card, bool shown);

    bool m_Watching = false;
    bool m_WasShown = false;
    const CInfoCardToolTipBase* m_LastCard = nullptr;   // compared only, never used
    int32_t m_LastKind = -1;
    std::string m_LastKey;
};
