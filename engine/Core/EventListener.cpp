/*
 * Keeps a listener's name hash and its list of joined channels, which the event centre updates
 * alongside its own.
 */
#include "engine/Core/EventListener.h"

#include "engine/Core/Hash.h"

#include <algorithm>

CEventListener::CEventListener(const char* name)
    : m_NameHash(HashFNV1(name != nullptr ? name : ""))
{
}

CEventListener::~CEventListener() = default;

void CEventListener::AddChannel(uint16_t channel)
{
    // Duplicates are kept, one per subscription.
    m_Channels.push_back(channel);
}

void CEventListener::RemoveChannel(uint16_t channel)
{
    const auto found = std::find(m_Channels.begin(), m_Channels.end(), channel);
    if (found != m_Channels.end()) {
        // Erases one entry only, matching the single one RemoveFromChannel takes out.
        m_Channels.erase(found);
    }
}

int32_t CEventListener::FindHandledIndex(const uint32_t* typeIDs, int32_t count, uint32_t typeID)
{
    for (int32_t i = 0; i < count; ++i) {
        if (typeIDs[i] == typeID) {
            return i;
        }
    }
    return -1;
}
