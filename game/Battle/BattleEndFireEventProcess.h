#pragma once

#include "engine/Core/Process.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>

class CBattleResults;

// Posts "Event_BattleFinished" for a battle the local player took part in
// once the player has seen what it brought: it waits while the tactical
// screen is shown and while a participant still standing has a level-up
// choice to make, then posts (when the game is running) and ends.
//
// Threads: the game thread, as the shell's process manager runs it.
class CBattleEndFireEventProcess : public CProcess
{
public:
    static constexpr uint32_t TYPE = 9;

    // Holds one reference on the results (null allowed: nothing is posted).
    explicit CBattleEndFireEventProcess(CBattleResults* results);
    ~CBattleEndFireEventProcess() override;
    CBattleEndFireEventProcess(const CBattleEndFireEventProcess&) = delete;
    CBattleEndFireEventProcess& operator=(const CBattleEndFireEventProcess&) = delete;

    void OnUpdate(uint32_t elapsedMs) override;

private:
    // A participant not destroyed still has a level-up choice pending.
    bool IsLevelUpPending() const;

    SmartPtr<CBattleResults> m_Results;
};
