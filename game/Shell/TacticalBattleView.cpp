/*
 * Brackets a tactical battle with a switch of effect sets and routes its combat texts. The flag
 * and the current set change together: the start turns both to the battle, and
 * ClearTacticalEffects turns both back, either after a failed start or when called later.
 */
#include "game/Shell/TacticalBattleView.h"

#include "engine/IEffectManager.h"
#include "engine/IEffectRenderer.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/IGamePresentation.h"
#include "game/processes/CombatTextManagerProcess.h"

namespace
{
// Makes ClearTacticalEffects harmless to repeat: a second call neither switches the set nor
// empties the renderer again.
bool g_TacticalEffects = false;

// The manager and the renderer are tested separately, so either may be missing without stopping
// the other's step.
void UseEffectSet(const char* name)
{
    if (IEffectManager* effects = GetEffectManager()) {
        effects->SetCurrentEffectSet(name);
    }
    // What the renderer holds was submitted by the other set's effects.
    if (IEffectRenderer* renderer = GetEffectRenderer()) {
        renderer->ClearRenderSets();
    }
}
} // namespace

int32_t StartTacticalBattleView(CBattleEntry* entry)
{
    if (entry == nullptr || entry->IsTactical() == 0) {
        return 0;
    }
    // Set and flag change before the battle is started; the failure branch relies on the flag, as
    // ClearTacticalEffects does nothing while it is false.
    UseEffectSet(TACTICAL_MAP_EFFECT_SET);
    g_TacticalEffects = true;
    STacticalBattleEntry tactical;
    tactical.attacker = entry->GetAttacker();
    tactical.defender = entry->GetDefender();
    tactical.city = entry->GetCity();
    tactical.attackerAlone = entry->IsAttackerAlone();
    tactical.mapName = entry->GetTacticalMapName();
    // The battle's start reads the named map, else one it chooses for the
    // battle, and makes the controller the first time.
    if (StartTacticalBattle(tactical) == 0) {
        ClearTacticalEffects();
        return 0;
    }
    return 1;
}

bool AreTacticalEffectsActive()
{
    return g_TacticalEffects;
}

void ClearTacticalEffects()
{
    if (!g_TacticalEffects) {
        return;
    }
    UseEffectSet(MAIN_MAP_EFFECT_SET);
    g_TacticalEffects = false;
}

int32_t ForwardTacticalCombatText(const SCombatTextRecord& record)
{
    // The screen's answer is final: a text it refuses is not offered to the manager below.
    if (CTacticalWnd* screen = GetTacticalScreen()) {
        return screen->AddCombatText(record);
    }
    CCombatTextManagerProcess* manager = GetBattleCombatTextManager();
    if (manager == nullptr) {
        return 0;
    }
    manager->AddCombatText(record);
    return 1;
}
