/*
 * Implements the request record that names a treaty proposal's two players by index; the getters
 * resolve each index against the current world at every call, so callers should test each result
 * for null.
 */
#include "game/Screens/Popups/TradeProposalWndMessageData.h"

#include "game/World/World.h"

namespace
{
CPlayer* TradeProposalPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    // A negative index, such as -1, yields null without asking the world.
    return world != nullptr && index >= 0 ? world->GetPlayer(index) : nullptr;
}
} // namespace

CTradeProposalWndMessageData::CTradeProposalWndMessageData(const char* topic, int32_t proposer, int32_t listener,
                                                           int32_t treatyTypeId, float goldOffer, float goldDemand)
    : m_Topic(topic != nullptr ? topic : "")
    , m_Proposer(proposer)
    , m_Listener(listener)
    , m_TreatyTypeId(treatyTypeId)
    , m_GoldOffer(goldOffer)
    , m_GoldDemand(goldDemand)
{
}

CPlayer* CTradeProposalWndMessageData::GetProposer() const
{
    return TradeProposalPlayer(m_Proposer);
}

CPlayer* CTradeProposalWndMessageData::GetListener() const
{
    return TradeProposalPlayer(m_Listener);
}
