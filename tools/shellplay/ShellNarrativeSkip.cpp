#include "ShellNarrativeSkip.h"

#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWin.h"
#include "game/OrvanePopupManager.h"

namespace
{
constexpr int32_t NARRATIVE_SKIP_KINDS[] = {43, 44, 45, 68, 73};
// A popup is sent away once it has shown this many passes in a row, as a
// player sees it before pressing Esc.
constexpr uint32_t NARRATIVE_SKIP_SHOWN_PASSES = 2;

bool IsSkippedNarrativeKind(int32_t kind)
{
    for (int32_t skipped : NARRATIVE_SKIP_KINDS) {
        if (kind == skipped) {
            return true;
        }
    }
    return false;
}
} // namespace

bool CShellNarrativeSkip::Run(const std::string& word, std::string& lineOut, std::string& errorOut)
{
    if (word != "skip" && word != "show") {
        errorOut = "narrative takes skip or show, not '" + word + "'";
        return false;
    }
    m_Skip = word == "skip";
    lineOut = m_Skip ? "narrative: skipped" : "narrative: shown";
    return true;
}

bool CShellNarrativeSkip::Poll()
{
    COrvanePopupManager* manager = m_Skip ? GetOrvanePopupManager() : nullptr;
    MWin* current = manager != nullptr ? manager->GetCurrentWindow() : nullptr;
    if (current == nullptr || !IsSkippedNarrativeKind(manager->GetCurrentPopupId()) ||
        MWin::IsHidden(current, true)) {
        m_LastWindow = nullptr;
        m_ShownPasses = 0;
        return false;
    }
    if (current != m_LastWindow) {
        m_LastWindow = current;
        m_ShownPasses = 0;
    }
    if (++m_ShownPasses != NARRATIVE_SKIP_SHOWN_PASSES) {
        return false;
    }
    // What Esc runs through the popup's key map, handed to the popup itself:
    // a key pushed into the queue could reach the screen below once the
    // popup has gone by itself.
    auto* popup = dynamic_cast<classEditFieldWin*>(current);
    if (popup == nullptr) {
        return false;
    }
    popup->OnCancel(popup, 0, 0);
    ++m_Skipped;
    return true;
}
