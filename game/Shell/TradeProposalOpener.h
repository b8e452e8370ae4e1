#pragma once

#include <cstdint>

// The opener of the treaty proposal popup (kind 73): a
// CTradeProposalWndMessageData queued at the end of the popup queue
// (QueueGamePopup, which drops it with a warning without a popup manager;
// the manager holds it while automatic turns run).
//
// Threads: any thread (the request is queued on the game thread).

constexpr int32_t POPUP_KIND_TRADE_PROPOSAL = 73;

// The proposer speaks the topic to the listener, proposing the treaty type
// of that list index (-1 none) with the gold it offers and the gold it asks.
void OpenTradeProposal(const char* topic, int32_t proposer, int32_t listener, int32_t treatyTypeId,
                       float goldOffer, float goldDemand);
