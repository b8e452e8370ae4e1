/*
 * Spreads combat texts over time so that they do not pile up on one target. AddCombatText queues
 * records by target, and OnUpdate turns at most one of them into a child process per update, from
 * a target whose cooldown has run out. One manager can be published as the battle's through the
 * functions at the end.
 */
#include "game/processes/CombatTextManagerProcess.h"

#include "game/processes/CombatTextProcess.h"
#include "game/processes/ProcessTypes.h"

#include <algorithm>
#include <new>

namespace
{
// One reference, or null.
CCombatTextManagerProcess* g_BattleManager = nullptr;
} // namespace

CCombatTextManagerProcess::CCombatTextManagerProcess() : CCompositeProcess(ProcessType::TACTICAL_BATTLE)
{
    SetName("CCombatTextManagerProcess");
}

CCombatTextManagerProcess::~CCombatTextManagerProcess()
{
    m_Targets.clear();
}

void CCombatTextManagerProcess::AddCombatText(const SCombatTextRecord& record)
{
    GetTargetEntry(record.objectId).queue.push_back(record);
}

void CCombatTextManagerProcess::OnUpdate(uint32_t elapsedMs)
{
    bool started = false;
    for (auto& [targetId, entry] : m_Targets) {
        // Clamped at zero, so the exact comparison below works: 10 ms left and a 16 ms frame give
        // 0, not -6.
        entry.cooldownMs = std::max(0.0f, entry.cooldownMs - float(elapsedMs));
        // Goes on instead of leaving the loop, because the remaining targets' cooldowns must still
        // count down.
        if (started || entry.cooldownMs != 0.0f || entry.queue.empty()) {
            continue;
        }
        SmartPtr<CProcess> text(new (std::nothrow) CCombatTextProcess(entry.queue.front()));
        // Out of memory: the record stays queued for a later frame.
        if (!text) {
            continue;
        }
        AddProcess(text);
        entry.cooldownMs = TARGET_COOLDOWN_MS;
        entry.queue.pop_front();
        started = true;
    }
    // Not the composite's update: an empty list does not end the manager.
    CProcess::OnUpdate(elapsedMs);
    CProcessManager::Update(elapsedMs);
}

size_t CCombatTextManagerProcess::GetQueuedCount(int32_t targetId) const
{
    const auto found = m_Targets.find(targetId);
    // Uses find so that asking about an unknown target adds no entry.
    return found != m_Targets.end() ? found->second.queue.size() : 0;
}

float CCombatTextManagerProcess::GetCooldown(int32_t targetId) const
{
    const auto found = m_Targets.find(targetId);
    return found != m_Targets.end() ? found->second.cooldownMs : 0.0f;
}

CCombatTextManagerProcess::STargetEntry& CCombatTextManagerProcess::GetTargetEntry(int32_t targetId)
{
    // Creates the entry on a target's first text. It stays after its queue has emptied, which
    // keeps the cooldown.
    return m_Targets[targetId];
}

void SetBattleCombatTextManager(CCombatTextManagerProcess* manager)
{
    // The new reference is taken before the old one is released, so setting the same manager again
    // cannot destroy it.
    if (manager != nullptr) {
        manager->AddRef();
    }
    CCombatTextManagerProcess* old = g_BattleManager;
    g_BattleManager = manager;
    if (old != nullptr) {
        old->Release();
    }
}

CCombatTextManagerProcess* GetBattleCombatTextManager()
{
    // Adds no reference for the caller. A dead manager is hidden here but stays referenced until
    // another, or null, is set.
    return g_BattleManager != nullptr && !g_BattleManager->IsDead() ? g_BattleManager : nullptr;
}
