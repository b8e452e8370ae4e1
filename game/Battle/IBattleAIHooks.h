#pragma once

#include <cstdint>

class CCity;
class CSpellDef;
class CTacticalUnit;
class CUnit;

// What battles ask of the computer players: the tactics of a computer unit
// in a tactical battle, its automatic and charged casts, and what a computer
// player does after a battle and with a city it captured. The computer
// players install their answers; until then the null hooks answer, which
// order nothing, cast nothing and decide nothing.
//
// Units, spells and cities are borrowed for the call.
//
// Threads: game thread only.
class IBattleAIHooks
{
public:
    virtual ~IBattleAIHooks() = default;

    // ---- In a tactical battle (the turn loop asks) ----
    // The current unit has no order, attack target or destination: the
    // computer gives it one through the unit. Neutral: no order, so the
    // turn loop ends the unit's turn.
    virtual void DecideTacticalAction(CTacticalUnit& unit) = 0;
    // The unit may cast the spell on its own (an automatic spell) or has
    // charged it; 1 when the computer cast it. Neutral: 0, the cast is
    // cancelled.
    virtual int32_t CastAutomaticSpell(CTacticalUnit& unit, const CSpellDef& spell) = 0;
    virtual int32_t CastChargedSpell(CTacticalUnit& unit, const CSpellDef& spell) = 0;

    // ---- After a battle's results are applied ----
    // The computer player's surviving leading unit of the battle. Neutral:
    // nothing.
    virtual void AfterBattle(int32_t player, CUnit& survivor) = 0;
    // The computer player has just captured the city. Neutral: nothing.
    virtual void DecideOnCapturedCity(int32_t player, CCity& city) = 0;
};

// Borrowed: the installer keeps the hooks alive until it installs null,
// which puts the null hooks back.
void SetBattleAIHooks(IBattleAIHooks* hooks);
// The installed hooks or the null ones: never null.
IBattleAIHooks& GetBattleAIHooks();
