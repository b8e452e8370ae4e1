#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>
#include <string>

class CPlayer;

// The request of a treaty proposal (popup kind 73, shown by
// CTradeProposalWnd): the proposer speaks the proposal's flavour-text topic
// to the listener, offering a treaty type (its id in the treaty type list,
// -1 for none) with gold it gives (offer) or asks (demand). Players are
// kept by index and looked up when the window fills: a request waiting in
// the queue holds nothing of a world that may be gone by then.
//
// Ownership: reference-counted as every message record.
// Threads: main thread.
class CTradeProposalWndMessageData : public CMessageData
{
public:
    CTradeProposalWndMessageData(const char* topic, int32_t proposer, int32_t listener, int32_t treatyTypeId,
                                 float goldOffer, float goldDemand);
    ~CTradeProposalWndMessageData() override = default;

    const std::string& GetTopic() const { return m_Topic; }
    int32_t GetProposerIndex() const { return m_Proposer; }
    int32_t GetListenerIndex() const { return m_Listener; }
    // Borrowed; null without a world or such a player.
    CPlayer* GetProposer() const;
    CPlayer* GetListener() const;
    int32_t GetTreatyTypeId() const { return m_TreatyTypeId; }
    float GetGoldOffer() const { return m_GoldOffer; }
    float GetGoldDemand() const { return m_GoldDemand; }

private:
    std::string m_Topic;
    int32_t m_Proposer;
    int32_t m_Listener;
    int32_t m_TreatyTypeId;
    float m_GoldOffer;
    float m_GoldDemand;
};
