/*
 * Keeps one shared pointer to the computer players' battle hooks and answers with a do-nothing
 * object while none is set, so callers need no null check.
 */
#include "game/Battle/IBattleAIHooks.h"

#include <atomic>

namespace
{
// The computer players' answers before they have any: no orders, no
// casts, no decisions.
class CNullBattleAIHooks final : public IBattleAIHooks
{
public:
    void DecideTacticalAction(CTacticalUnit&) override {}
    int32_t CastAutomaticSpell(CTacticalUnit&, const CSpellDef&) override { return 0; }
    int32_t CastChargedSpell(CTacticalUnit&, const CSpellDef&) override { return 0; }
    void AfterBattle(int32_t, CUnit&) override {}
    void DecideOnCapturedCity(int32_t, CCity&) override {}
};

CNullBattleAIHooks g_NullBattleAIHooks;
std::atomic<IBattleAIHooks*> g_BattleAIHooks{nullptr};
}

void SetBattleAIHooks(IBattleAIHooks* hooks)
{
    g_BattleAIHooks.store(hooks);
}

IBattleAIHooks& GetBattleAIHooks()
{
    // Loaded once for both test and use; a second load could find null stored in between.
    IBattleAIHooks* hooks = g_BattleAIHooks.load();
    return hooks != nullptr ? *hooks : g_NullBattleAIHooks;
}
