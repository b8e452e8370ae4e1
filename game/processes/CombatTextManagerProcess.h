#pragma once

#include "game/Shell/IGamePresentation.h"
#include "game/processes/CompositeProcess.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

// The battle screen's queue of combat texts: one for the whole battle,
// holding the texts per target and starting them as text processes
// (CCombatTextProcess) in its own list. It starts at most one text a frame
// over all targets, lowest target id first, and no two texts of one target
// less than 1000 ms apart, so that the texts of one unit never pile up.
//
// It does not end when its list is empty; the battle's end kills it (type
// TACTICAL_BATTLE), and killing it kills every running text, whose quads go
// at once.
//
// Threads: the game thread (the shell's process manager); records come
// through the presentation's SpawnCombatText.
class CCombatTextManagerProcess final : public CCompositeProcess
{
public:
    // The least time between two texts of one target.
    static constexpr float TARGET_COOLDOWN_MS = 1000.0f;

    CCombatTextManagerProcess();
    // Empties the queues; the running texts go with the inner list.
    ~CCombatTextManagerProcess() override;

    // Appends a copy of the record to its target's queue.
    void AddCombatText(const SCombatTextRecord& record);

    // Counts the cooldowns down and starts the text due, then updates the
    // running texts with the same time: a text started here has its first
    // update in this frame.
    void OnUpdate(uint32_t elapsedMs) override;

    // The records waiting for the target (0 for a target never seen) and
    // the target's cooldown in milliseconds (0 then).
    size_t GetQueuedCount(int32_t targetId) const;
    float GetCooldown(int32_t targetId) const;

private:
    struct STargetEntry
    {
        std::deque<SCombatTextRecord> queue;
        float cooldownMs = 0.0f;
    };

    // Made empty with cooldown 0 when the target has none yet.
    STargetEntry& GetTargetEntry(int32_t targetId);

    std::map<int32_t, STargetEntry> m_Targets;   // ascending target id
};

// The manager of the battle shown now: the tactical screen's
// StartBattleProcesses makes it, adds it to the shell's processes and sets it
// here; the presentation's SpawnCombatText hands it the battle's texts. Set
// holds a reference (null lets go, as the screen does when the battle
// closes); Get borrows, and answers null when none is set or the one set has
// been killed: a battle that has ended receives no texts.
//
// Threads: the game thread.
void SetBattleCombatTextManager(CCombatTextManagerProcess* manager);
CCombatTextManagerProcess* GetBattleCombatTextManager();
