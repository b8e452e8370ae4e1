#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>

// What the kingdom window (popup kind 50) opens on: a context (0 the
// kingdom's overview, 1 research, 4 a kingdom page, 6 the economy ledger),
// the player it shows (-1: the local one) and the context's sub-page.
//
// Threads: made on any thread, read on the game thread.
class CKingdomWndMessageData : public CMessageData
{
public:
    static constexpr int32_t CONTEXT_OVERVIEW = 0;
    static constexpr int32_t CONTEXT_RESEARCH = 1;
    static constexpr int32_t CONTEXT_PAGE = 4;
    static constexpr int32_t CONTEXT_ECONOMY = 6;

    CKingdomWndMessageData(int32_t context, int32_t playerIndex, int32_t subPage)
        : m_Context(context), m_PlayerIndex(playerIndex), m_SubPage(subPage)
    {
    }

    int32_t GetContext() const { return m_Context; }
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    int32_t GetSubPage() const { return m_SubPage; }

private:
    int32_t m_Context;
    int32_t m_PlayerIndex;
    int32_t m_SubPage;
};
