#pragma once

#include <cstdint>

class CPlayer;

// The answers of the conversation and trade proposal popups that move gold,
// sign a treaty, join a war or trade research. None changes the players
// itself: each posts the listener's (the local player's) acceptance as
// events, which the host judges and every machine applies once, so an
// answer given in a network game counts the same everywhere and gold can
// never be spent twice.
//
// Gold amounts come from the computer player's request, made turns before
// the answer: each is clamped to 0 and to what the payer holds when the
// answer is given. A payer who then holds nothing pays nothing.
//
// Threads: game thread. Each returns 1 when something was posted.

// The gold the payer can give of what was asked: 0 for a negative or
// missing amount, at most the payer's whole gold.
int32_t ClampConversationGold(float asked, const CPlayer& payer);

// A threat accepted: the speaker's tribute (its conversation subject) goes
// from the listener to the speaker.
int32_t PostTributeAnswer(CPlayer& speaker, CPlayer& listener);

// A proposal accepted: the treaty of that type id is signed from the
// speaker to the listener (its reverse back), the gold offer goes to the
// listener, the demand to the speaker. 0 without a treaty type of that id:
// nothing is signed and no gold moves.
int32_t PostTreatyAnswer(CPlayer& speaker, CPlayer& listener, int32_t treatyTypeId, float goldOffer,
                         float goldDemand);

// The listener declares war on the target player, for the speaker's gold
// offer. 0 for a target that is no other player of the world.
int32_t PostWarForGoldAnswer(CPlayer& speaker, CPlayer& listener, int32_t targetPlayer, float goldOffer);

// The speaker's knowledge offer accepted (a computer player's kept offer):
// each side gains the research the other offered, through its own
// listener. 0 when the speaker keeps no offer.
int32_t PostKnowledgeTradeAnswer(CPlayer& speaker, CPlayer& listener);
