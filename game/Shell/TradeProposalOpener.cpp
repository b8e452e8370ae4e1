/*
 * Packs a treaty proposal into message data and queues it as a popup.
 */
#include "game/Shell/TradeProposalOpener.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/Popups/TradeProposalWndMessageData.h"

#include <new>

void OpenTradeProposal(const char* topic, int32_t proposer, int32_t listener, int32_t treatyTypeId,
                       float goldOffer, float goldDemand)
{
    // With nothrow a failed allocation yields null, which the test below catches, so no empty
    // request is queued.
    SmartPtr<CTradeProposalWndMessageData> proposal(new (std::nothrow) CTradeProposalWndMessageData(
        topic, proposer, listener, treatyTypeId, goldOffer, goldDemand));
    if (proposal) {
        QueueGamePopup(POPUP_KIND_TRADE_PROPOSAL, proposal.Get(), false);
    }
}
