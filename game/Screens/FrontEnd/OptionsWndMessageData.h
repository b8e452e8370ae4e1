#pragma once

#include "engine/GUI/MessageData.h"

#include <cstdint>

// What the options screen (popup kind 11) may be opened with: 1 when a
// tactical battle opened it (the battle hid itself and waits to be shown
// again), 0 otherwise. Opened without a record, the screen keeps its
// last value until it closes.
//
// Ownership: reference-counted like every popup record (made with new).
//
// Threads: main thread.
class COptionsWndMessageData : public CMessageData
{
public:
    static constexpr int32_t FROM_BATTLE = 1;

    explicit COptionsWndMessageData(int32_t fromBattle);

    int32_t GetFromBattle() const { return m_FromBattle; }

private:
    int32_t m_FromBattle = 0;
};
