#pragma once

#include "game/Player/TradeOffer.h"

#include <cstdint>

class CSaveArchive;
class CWorld;

// An accepted deal: the proposer's offer and the other side's counter-offer
// travel together in one "Event_ApplyTradeOffer", so the host judges the
// deal as a whole and applies it once, through the event, on every machine.
//
// Archive form: the offer, then the counter-offer (CTradeOffer's form each).
//
// Threads: game thread only.
class CTradeDeal
{
public:
    explicit CTradeDeal(CWorld* world = nullptr);

    CTradeOffer& GetOffer() { return m_Offer; }
    CTradeOffer& GetCounterOffer() { return m_Counter; }

    void Write(CSaveArchive& archive) const;
    int32_t Read(CSaveArchive& archive);

    // The host's judgement of a deal a player sent: the offer's giver is the
    // sender, the counter-offer runs the other way, each giver can pay, and
    // the other side consents. A deal that binds the other side (a treaty, a
    // war, a marriage, anything it gives) stands only when that side is a computer
    // player, which the host speaks for: it takes what it gets when that is
    // worth at least what it gives. 0 with an "ERROR: " line otherwise.
    int32_t CheckFromSender(CWorld& world, int32_t sender) const;
    void Apply(CWorld& world) const;

    // ---- A deal made by its proposer (the script's and screens' posts) ----
    // A deal the giver proposes to the receiver: the offer runs giver to
    // receiver, the counter-offer back.
    CTradeDeal(CWorld* world, int32_t giver, int32_t receiver);

private:
    CTradeOffer m_Offer;
    CTradeOffer m_Counter;
};
