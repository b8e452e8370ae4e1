#include "ShellNarrativeSkip.h"

#include "../common/ToolInputPlayer.h"
#include "engine/GUI/MWin.h"
#include "game/OrvanePopupManager.h"

namespace
{
constexpr int32_t NARRATIVE_SKIP_KINDS[] = {43, 44, 45, 68, 73};
// About a second of passes at the scripts' 20 ms step: an Esc the window
// did not take is pushed again after it.
constexpr uint32_t NARRATIVE_SKIP_RETRY_PASSES = 50;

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

bool CShellNarrativeSkip::Poll(platform::SWindow* window, CToolInputPlayer& input)
{
    ++m_PassesSincePush;
    const COrvanePopupManager* manager = m_Skip ? GetOrvanePopupManager() : nullptr;
    const MWin* current = manager != nullptr ? manager->GetCurrentWindow() : nullptr;
    if (current == nullptr || !IsSkippedNarrativeKind(manager->GetCurrentPopupId()) ||
        MWin::IsHidden(current, true)) {
        m_LastWindow = nullptr;
        return false;
    }
    if (current == m_LastWindow && m_PassesSincePush < NARRATIVE_SKIP_RETRY_PASSES) {
        return false;
    }
    SToolInputCommand escape;
    escape.kind = EToolInputCommand::Key;
    escape.word = "Escape";
    escape.text = "key Escape";
    const auto none = [](const std::string&) -> MWin* { return nullptr; };
    if (input.Push(window, escape, none) != CToolInputPlayer::EResult::Pushed) {
        return false;
    }
    if (current != m_LastWindow) {
        ++m_Skipped;
    }
    m_LastWindow = current;
    m_PassesSincePush = 0;
    return true;
}
