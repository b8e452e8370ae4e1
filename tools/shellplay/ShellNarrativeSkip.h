#pragma once

#include <cstdint>
#include <string>

class MWin;

// The narrative popups the game opens unasked: a computer player speaking
// (the conversation, popup 43), its trade proposal (73), a quest offered or
// reported (44, 68) and the short movie of a deed such as founding a
// kingdom (45). They come when the computer players' threads decide, so a
// script about another screen would wait behind them at a turn no script
// can foresee. By default the script's
// player sends each away with Esc as it opens, as a player who never
// answers them does (the popup's own cancel, which its key map runs for
// Esc):
//
//   narrative skip        the default: Esc for each as it opens
//   narrative show        they stay for the script to answer (the popups'
//                         own scripts): "narrative: shown"
//
// Nothing is printed for it (its frame follows the threads). Threads: the
// main thread.
class CShellNarrativeSkip
{
public:
    static bool IsNarrativeCommand(const std::string& name) { return name == "narrative"; }

    bool Run(const std::string& word, std::string& lineOut, std::string& errorOut);

    // Once a pass: cancels a narrative popup that is the current popup and
    // has shown for two passes, once per showing. True when it did.
    bool Poll();

    bool IsSkipping() const { return m_Skip; }
    uint32_t GetSkippedCount() const { return m_Skipped; }

private:
    bool m_Skip = true;
    const MWin* m_LastWindow = nullptr;
    uint32_t m_ShownPasses = 0;
    uint32_t m_Skipped = 0;
};
