#pragma once

#include "engine/Core/EventListener.h"

#include <cstdint>

class CPlayer;

// The event listener of one player, named after the player's number: the
// player's own requests and the notices about it arrive here and are
// applied on the game thread of every machine alike. It applies first
// contact (the player meets the other player of the record) and hands the
// player's defeat to the map's triggers; the other player events join it
// with the player's diplomacy and economy.
//
// Ownership: the game event centre owns it once registered; the player is
// borrowed and unregisters its listener before it goes.
//
// Threads: OnEvent on the game thread.
class CPlayerListener : public CEventListener
{
public:
    // The trigger kind of a player's defeat.
    static constexpr int32_t TRIGGER_KIND_PLAYER_KILLED = 8;

    CPlayerListener(const char* name, CPlayer* player);

    // Events of other types, and events without their record, do nothing.
    void OnEvent(CEvent& event) override;

    CPlayer* GetPlayer() const { return m_Player; }

private:
    CPlayer* m_Player;
    uint32_t m_FirstContactID;
    uint32_t m_PlayerKilledID;
};
