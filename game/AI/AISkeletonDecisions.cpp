// The computer player's notes of the decisions it takes, for the log and the
// turn's report.
#include "game/AI/AISkeleton.h"

#include "engine/Core/DebugLog.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

const char* CAISkeleton::NotedPlayerName(const CPlayer* player)
{
    if (player == nullptr) {
        return "nobody";
    }
    const char* name = player->GetFactionDisplayName();
    return name != nullptr && name[0] != '\0' ? name : "another player";
}

void CAISkeleton::NoteDecision(const char* format, ...)
{
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);

    const char* sovereign = GetSovereignName();
    EchoDebugMessage("AI %s: %s", sovereign[0] != '\0' ? sovereign : GetName(), text);
    std::lock_guard<std::mutex> hold(m_DecisionLock);
    // A game that no report reads keeps only the latest notes.
    if (m_DecisionNotes.size() >= MAX_DECISION_NOTES) {
        m_DecisionNotes.erase(m_DecisionNotes.begin());
    }
    m_DecisionNotes.emplace_back(text);
}

std::vector<std::string> CAISkeleton::TakeDecisionNotes()
{
    std::lock_guard<std::mutex> hold(m_DecisionLock);
    return std::exchange(m_DecisionNotes, {});
}
