/*
 * Keeps a player's list of pending trophy names, which are added, looked up and finally consumed.
 * Both lookups ignore letter case and answer 1 or 0, and a null name matches nothing.
 */
#include "game/Player/Player.h"

#include "platform/os/AsciiText.h"

#include <algorithm>

void CPlayer::AddPendingTrophy(const char* optionName)
{
    if (optionName == nullptr || optionName[0] == '\0') {
        return;
    }
    // Duplicates are kept, so a name added twice stays pending until it has been consumed twice.
    m_PendingTrophies.emplace_back(optionName);
}

int32_t CPlayer::IsTrophyPending(const char* optionName) const
{
    if (optionName == nullptr) {
        return 0;
    }
    const auto found = std::find_if(m_PendingTrophies.begin(), m_PendingTrophies.end(),
                                    [&](const std::string& name) {
                                        return platform::EqualsNoCase(name.c_str(), optionName);
                                    });
    return found != m_PendingTrophies.end() ? 1 : 0;
}

int32_t CPlayer::ConsumePendingTrophy(const char* optionName)
{
    if (optionName == nullptr) {
        return 0;
    }
    const auto found = std::find_if(m_PendingTrophies.begin(), m_PendingTrophies.end(),
                                    [&](const std::string& name) {
                                        return platform::EqualsNoCase(name.c_str(), optionName);
                                    });
    if (found == m_PendingTrophies.end()) {
        return 0;
    }
    // Removes the first match alone, so each added entry can be consumed once.
    m_PendingTrophies.erase(found);
    return 1;
}
