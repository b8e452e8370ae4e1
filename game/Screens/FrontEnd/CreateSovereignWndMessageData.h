#pragma once

#include "engine/GUI/MessageData.h"

#include <string>

// What the sovereign creator (popup kind 7) is opened with: the internal
// name of the faction to preselect in its faction spinner; empty, or a
// name the spinner does not list, lets the creator draw a playable faction.
//
// Ownership: reference-counted like every popup record (made with new).
//
// Threads: main thread.
class CCreateSovereignWndMessageData : public CMessageData
{
public:
    // Null gives an empty name.
    explicit CCreateSovereignWndMessageData(const char* factionName);

    const std::string& GetFactionName() const { return m_FactionName; }

private:
    std::string m_FactionName;
};
