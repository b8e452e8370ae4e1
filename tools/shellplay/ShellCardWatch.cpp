#include "ShellCardWatch.h"

#include "ShellEventWatch.h"

#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"

#include <cstdio>

namespace
{
// A key on one line: a line break written as \n.
std::string OneLineCardKey(const std::string& key)
{
    std::string line;
    for (char c : key) {
        line += c == '\n' ? std::string("\\n") : c == '\r' ? std::string() : std::string(1, c);
    }
    return line;
}
} // namespace

CShellCardWatch::~CShellCardWatch()
{
    Stop();
}

void CShellCardWatch::Start()
{
    if (!m_Watching) {
        const CInfoCardWnd* window = GetInfoCardWnd();
        const CInfoCardToolTipBase* card = window != nullptr ? window->GetHeldCard() : nullptr;
        if (card != nullptr && !window->IsHidden(true)) {
            Remember(card, true);
        } else {
            m_WasShown = false;
        }
    }
    SetShellEventWatcher(EShellEventWatcher::Cards, true);
    m_Watching = true;
}

void CShellCardWatch::Stop()
{
    if (m_Watching) {
        SetShellEventWatcher(EShellEventWatcher::Cards, false);
        m_Watching = false;
    }
}

void CShellCardWatch::Poll()
{
    if (!m_Watching) {
        return;
    }
    const CInfoCardWnd* window = GetInfoCardWnd();
    const CInfoCardToolTipBase* card = window != nullptr ? window->GetHeldCard() : nullptr;
    const bool shown = window != nullptr && card != nullptr && !window->IsHidden(true);
    if (shown) {
        // The window replaces the card it holds only when it builds; a new
        // card at a freed card's address still differs in kind or key, or
        // was shown after a hide.
        const bool built = card != m_LastCard || card->GetCardKind() != m_LastKind || card->GetText() != m_LastKey;
        const std::string key = OneLineCardKey(card->GetText());
        if (built) {
            std::printf("card: kind %d \"%s\" built, rows made %u reused %u\n", int(card->GetCardKind()), key.c_str(),
                        unsigned(window->GetRowsMadeLastBuild()), unsigned(window->GetRowsReusedLastBuild()));
            std::fflush(stdout);
        } else if (!m_WasShown) {
            std::printf("card: kind %d \"%s\" shown again\n", int(card->GetCardKind()), key.c_str());
            std::fflush(stdout);
        }
        Remember(card, true);
        return;
    }
    // The card last shown stays the one compared with: a card built while
    // the window was hidden is told when it shows.
    m_WasShown = false;
}

void CShellCardWatch::Remember(const CInfoCardToolTipBase* card, bool shown)
{
    m_WasShown = shown;
    m_LastCard = card;
    m_LastKind = card != nullptr ? card->GetCardKind() : -1;
    m_LastKey = card != nullptr ? card->GetText() : std::string();
}
