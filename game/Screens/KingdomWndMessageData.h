#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>

// What the kingdom window (popup kind 50) opens on: a context (the page:
// 0 unit designs, 1 research, 2 spells, 3 relations, 4 the kingdom report,
// 5 the dynasty, 6 the ledger; 7 none), the player it shows (-1: the local
// one; handed to the dynasty page) and the context's sub-page (the ledger's
// 0 city list, 1 enchantments, 2 economy; the report's 0 main, 1 quests,
// 2 campaign; -1 the page's first).
//
// Threads: made on any thread, read on the game thread.
class CKingdomWndMessageData : public CMessageData
{
public:
    static constexpr int32_t CONTEXT_UNIT_DESIGN = 0;
    static constexpr int32_t CONTEXT_RESEARCH = 1;
    static constexpr int32_t CONTEXT_SPELLS = 2;
    static constexpr int32_t CONTEXT_RELATIONS = 3;
    static constexpr int32_t CONTEXT_REPORT = 4;
    static constexpr int32_t CONTEXT_DYNASTY = 5;
    static constexpr int32_t CONTEXT_LEDGER = 6;
    static constexpr int32_t CONTEXT_NONE = 7;

    static constexpr int32_t LEDGER_CITY_LIST = 0;
    static constexpr int32_t LEDGER_ENCHANTMENTS = 1;
    static constexpr int32_t LEDGER_ECONOMY = 2;
    static constexpr int32_t REPORT_MAIN = 0;
    static constexpr int32_t REPORT_QUESTS = 1;
    static constexpr int32_t REPORT_CAMPAIGN = 2;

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
