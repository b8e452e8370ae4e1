#pragma once

#include "engine/Core/SmartPtr.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/DamageResult.h"
#include "game/Objects/Unit.h"
#include "game/Objects/VersusModifierList.h"
#include "game/Spells/SpellDef.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

class CBattleResults;
struct SFormatArg;

// One spell a unit may use in a quick battle, worked out once when the
// battle is set up.
struct SQuickBattleOption
{
    float score = 0.0f;          // the spell's worth against no one in particular
    float manaCost = 0.0f;       // the unit's tactical cost of the spell
    std::string name;            // the spell's internal name, the combat line's label
    int32_t needsStrike = 0;     // its effects ask for a strike to be rolled
    SmartPtr<CSpellDef> spell;
    SpellEffectList effects;
};

// What one unit fights with.
struct SQuickBattleUnitOptions
{
    SmartPtr<CSpellDef> defaultAttack;   // the ranged attack; null for melee
    int32_t hasAttacked = 0;             // the first attack is the opening one
    std::vector<SQuickBattleOption> options;
};

// One side of a quick battle. The side keeps its own count of each unit's
// hit points: the real units follow the fight only loosely and never fall
// below 1 during it.
struct SQuickBattleSide
{
    std::vector<SmartPtr<CUnit>> units;              // in participant order
    std::vector<SQuickBattleUnitOptions> options;    // one per unit
    std::vector<int32_t> hitPoints;                  // one per unit
    std::vector<int32_t> distance;                   // to the enemy, per unit; never below 0
    std::vector<char> fallen;                        // its death is counted
    std::vector<CVersusModifierList> versus;         // one per unit, kept for the battle
    int32_t damageTaken = 0;
    int32_t award = 0;
    int32_t deaths = 0;
    int32_t living = 0;
    float mana = 0.0f;   // the player's "Mana" at the start, less the spells cast

    bool IsValid(int32_t index) const
    {
        return index >= 0 && size_t(index) < units.size() && units[size_t(index)];
    }
    // Borrowed; null outside the side.
    CUnit* UnitAt(int32_t index) const { return IsValid(index) ? units[size_t(index)].Get() : nullptr; }
};

// One battle resolved at once (ResolveQuickBattle): set up from the results,
// fought for at most MAX_ROUNDS rounds in the order of combat speed, and
// written back into the results. Lives for one resolution.
//
// Threads: the game thread.
class CQuickBattle
{
public:
    static constexpr int32_t MAX_ROUNDS = 100;
    static constexpr int32_t START_DISTANCE = 9;

    CQuickBattle(CBattleResults& results, int32_t attackerAlone);
    CQuickBattle(const CQuickBattle&) = delete;
    CQuickBattle& operator=(const CQuickBattle&) = delete;

    // Sets up, fights and finishes: the results then hold the outcome.
    void Resolve();

    // The highest index whose count is above 0 and whose unit can fight;
    // else the highest with a count above 0; else 0.
    static int32_t PickTarget(const SQuickBattleSide& side);

private:
    struct STurn
    {
        bool attacking = false;
        int32_t index = 0;
        float key = 0.0f;
    };

    // ---- Setting up (QuickBattleSetup.cpp) ----
    void SetUp();
    void Join(SQuickBattleSide& side, CUnit* unit);
    void InsertTurn(const STurn& turn);

    // ---- The fight (QuickBattleRounds.cpp) ----
    // false once a side is gone.
    bool RunRound();
    void StartTurn(SQuickBattleSide& own, int32_t index);
    SDamageResult Attack(SQuickBattleSide& own, int32_t index, SQuickBattleSide& enemy, int32_t target,
                         int32_t counterAttack);
    void RollAttack(SQuickBattleSide& own, int32_t index, SQuickBattleSide& enemy, int32_t target,
                    const CSpellDef* attack, SDamageResult& result);
    void RewardKill(SQuickBattleSide& own, int32_t index, CUnit& victim);
    bool CanCounterAttack(const SQuickBattleSide& own, int32_t index, const SQuickBattleSide& enemy,
                          int32_t target, bool meleeStrike) const;
    // true when the side has no one left; a new target for the side's
    // enemies goes to targetOut (may be null).
    bool CheckDeath(SQuickBattleSide& side, int32_t index, const SQuickBattleSide& other, int32_t otherIndex,
                    int32_t* targetOut);
    // The tables' text formatted, else the fallback, appended to the report.
    void Report(const char* table, const char* key, const char* fallback, std::initializer_list<SFormatArg> args);

    // ---- Spells (QuickBattleSpells.cpp) ----
    // Borrowed from the unit's options; null when none is chosen.
    const SQuickBattleOption* ChooseSpell(SQuickBattleUnitOptions& options, const SQuickBattleSide& own,
                                          int32_t index, CUnit& target);

    // ---- The end (QuickBattleFinish.cpp) ----
    void Finish();
    void FinishSide(SQuickBattleSide& side, bool won);

    CBattleResults& m_Results;
    int32_t m_AttackerAlone;
    SQuickBattleSide m_Attackers;
    SQuickBattleSide m_Defenders;
    std::vector<STurn> m_TurnOrder;
    int32_t m_AttackersTarget = 0;   // the first target of the defenders' turns
    int32_t m_DefendersTarget = 0;   // the first target of the attackers' turns
    int32_t m_Outcome = 4;
    std::string m_Report;
};

// The options of the unit: its ranged attack, then every spell it may cast
// now and every spell its items grant, each with a cast time of 0 and a
// worth above 0 (an item's spell of no worth takes its "AI_General" hint).
void BuildQuickBattleOptions(CUnit& unit, SQuickBattleUnitOptions& out);
// The worth of the spell for the unit: the sum of its effects (effects
// filled) for an offensive spell the unit may use now that is a ranged
// attack or tactical; otherwise 0 and nothing filled.
float QuickBattleSpellScore(CUnit& unit, const CSpellDef* spell, int32_t& needsStrike, SpellEffectList& effects);
// One ranged hit roll per troop of the attacker, counted in the result, as
// a ranged attack needs before its strikes are rolled.
void RollQuickBattleRangedHits(CUnit& attacker, CUnit& defender, SDamageResult& result);
