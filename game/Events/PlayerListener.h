#pragma once

#include "engine/Core/EventListener.h"

#include <cstdint>

class CEventData;
class CPlayer;

// The event listener of one player, named after the player's number: the
// player's own requests and the notices about it arrive here and are
// applied on the game thread of every machine alike. It applies the turn
// requests (units sent on, done moving, turn requested, automatic turn and
// its ready value), the research choice, learned technologies, the next
// unit's selection, cancelled enchantments, first contact, the improvements
// pioneers built (given up or passing to another player), and hands the
// player's defeat and its resource changes to the map's triggers; the
// screens hear of empire-tree entries and changed power ratings and
// relations. The market, war,
// treaty offers and computer-player relations join with diplomacy.
//
// An event another machine sent is applied only when it acts for the
// sender's own player (the listener's player, and the player its record
// names); a forged one is refused with an "ERROR: " line.
//
// Ownership: the game event centre owns it once registered; the player is
// borrowed and unregisters its listener before it goes.
//
// Threads: OnEvent on the game thread.
class CPlayerListener : public CEventListener
{
public:
    // The trigger kinds of a player's defeat and of its resource levels.
    static constexpr int32_t TRIGGER_KIND_PLAYER_KILLED = 8;
    static constexpr int32_t TRIGGER_KIND_RESOURCE_LEVEL = 11;
    static constexpr int32_t TRIGGER_KIND_RESOURCE_CHANGE = 12;
    // The most gold one "AddComputerPlayerGold" may add.
    static constexpr int32_t MAX_COMPUTER_GOLD_GAIN = 1000000;

    CPlayerListener(const char* name, CPlayer* player);

    // Events of other types, and events without their record, do nothing.
    void OnEvent(CEvent& event) override;

    CPlayer* GetPlayer() const { return m_Player; }

private:
    // True (the event marked failed) when another machine sent it for a
    // player other than its own; actingPlayer -1 when the record names none.
    bool RefuseFromSender(CEvent& event, int32_t actingPlayer) const;
    bool IsLocalPlayer() const;

    // Offers the record to the trigger manager's triggers of the kind.
    void NotifyTriggers(int32_t kind, const CEventData* record);
    void OnGenericMessage(CEvent& event);
    void OnRequestNewTurn(CEvent& event);
    void OnTechnologyUnlocked(CEvent& event);
    void OnReadyForAutoTurn(CEvent& event);
    void OnSelectNextUnit(CEvent& event);
    void OnCancelEnchantment(CEvent& event);
    void OnRequestTaxRate(CEvent& event);
    void OnDestroyPioneerImprovement(CEvent& event);
    // Marks the improvement destroyed and takes it off its owner's lists
    // (the listener's player when the owner is gone); localParty plays the
    // razing sound.
    void DestroyAndRemove(class CImprovement& improvement, bool localParty) const;

    CPlayer* m_Player;
    uint32_t m_FirstContactID;
    uint32_t m_PlayerKilledID;
    uint32_t m_GenericMessageID;
    uint32_t m_RequestNewTurnID;
    uint32_t m_AutoMoveUnitsID;
    uint32_t m_DoneMovingID;
    uint32_t m_TechnologyUnlockedID;
    uint32_t m_ResourceLevelID;
    uint32_t m_ReadyForAutoTurnID;
    uint32_t m_SelectNextUnitID;
    uint32_t m_RequestAutoTurnID;
    uint32_t m_CancelEnchantmentID;
    uint32_t m_RequestTaxRateID;
    uint32_t m_PowerRatingID;
    uint32_t m_RelationsID;
    uint32_t m_DestroyPioneerID;
    uint32_t m_FlipPioneerID;
    uint32_t m_EmpireTreeNodeID;
    uint32_t m_CityUpdateFOWID;

    // ==== Market trades ====
    // A sale or purchase at the market's price; refused (marked failed) at
    // any other price on the deciding machine.
    void OnMarketTrade(CEvent& event, const class CEventData_GenericPlayerMsg& record, bool sell);

    // ==== Computer players' talks and research trades ====
    // "OpenConversation" (topic, player spoken to, attack target or -1,
    // gold) opens on the machine of the player spoken to;
    // "AddTradedTechKnowledge" (technology, points) adds shared research;
    // "AddComputerPlayerGold" (amount, 1 to MAX_COMPUTER_GOLD_GAIN) adds a
    // computer player's gold. Refused from a peer.
    void OnComputerPlayerMessage(CEvent& event, const class CEventData_GenericPlayerMsg& record);
};
