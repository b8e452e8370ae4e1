#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// What a unit's animation status asks its members to act out: the unit (a
// world unit or a tactical one) sets one of these and the unit animation
// driver plays it on every member. Numbers are kept in saves and sent to
// peers with a unit's move status.
namespace UnitAnimationStatus
{
constexpr int32_t Idle = 0;
constexpr int32_t Run = 1;
constexpr int32_t MoveOrIdle = 2;
constexpr int32_t Walk = 3;
constexpr int32_t AttackLoop = 4;
constexpr int32_t Death = 5;
constexpr int32_t BattleIdle = 6;
constexpr int32_t SpellIdle = 7;
constexpr int32_t WorkerDig = 8;
constexpr int32_t AttackOnce = 9;
constexpr int32_t AttackKillOnce = 10;
constexpr int32_t RangedAttackOnce = 11;
constexpr int32_t OnHitOnce = 12;
constexpr int32_t CastSpellRanged = 13;
constexpr int32_t CastSpellMelee = 14;
constexpr int32_t CastSpellGlobal = 15;
constexpr int32_t Greeting = 16;
constexpr int32_t DodgeOnce = 17;
constexpr int32_t KnockBack = 18;
constexpr int32_t KnockedProne = 19;
constexpr int32_t Recover = 20;
constexpr int32_t Stunned = 21;
constexpr int32_t OverrideHold = 22;
constexpr int32_t BlockOnce = 23;
constexpr int32_t Awaken = 24;
constexpr int32_t OverrideOnce = 25;
constexpr int32_t CrushingBlow = 26;
constexpr int32_t DoubleStrike = 27;
constexpr int32_t SweepAttack = 28;
constexpr int32_t GamblerStrike = 29;
constexpr int32_t StunStrike = 30;
constexpr int32_t TrueStrike = 31;
constexpr int32_t Last = 31;
} // namespace UnitAnimationStatus

// How a unit is placed for an exchange (the unit type's
// "BattleAnimationBehavior" 0..5, and 6 for a tactical unit that lay prone
// when its turn began).
namespace BattleAnimationBehavior
{
constexpr int32_t Melee = 0;
constexpr int32_t Ranged = 1;
constexpr int32_t Stationary = 2;
constexpr int32_t Boat = 3;
constexpr int32_t WideAttack = 4;
constexpr int32_t Monster = 5;
constexpr int32_t Prone = 6;
} // namespace BattleAnimationBehavior

// One member of a unit as its animations see it: the weapon's variant of
// every action, its pace, where it stands in the formation and whom it
// fights in the exchange under way. The unit owns its records (one per
// member, in member order, the dead ones marked from the front); the driver
// reads them and writes only the prone flag, the battle set-up only the
// target.
struct CharacterGfxData
{
    static constexpr int32_t NO_TYPE = -1;
    static constexpr int32_t NO_TARGET = -1;

    int32_t active = 0;              // acts in the exchange without a target
    int32_t hasAttachedNode = 0;     // a rider sits on the member's model
    int32_t dead = 0;
    int32_t prone = 0;
    int32_t ranged = 0;              // 1: attacks at range
    float speedFactor = 1.0f;        // playback factor of its animations
    // Animation type indices of the animation definitions (161 types).
    int32_t attackType = 17;         // "Attack"
    int32_t attackKillType = 25;     // "AttackKill"
    int32_t dodgeType = 41;          // "Dodge"
    int32_t blockType = 112;         // "Block"
    int32_t battleIdleType = 3;      // "BattleIdle"
    int32_t knockedProneType = 83;   // "KnockedProne"
    int32_t recoverType = 102;       // "Recover"
    int32_t stunnedType = 93;        // "Stunned"
    int32_t onHitType = NO_TYPE;     // -1: plain "OnHit"
    int32_t castRangedType = 121;    // "CastRangedSpell"
    int32_t castGlobalType = 130;    // "CastGlobalSpell"
    int32_t crushingBlowType = 139;
    int32_t doubleStrikeType = 142;
    int32_t sweepAttackType = 146;
    int32_t gamblerStrikeType = 149;
    int32_t stunStrikeType = 153;
    int32_t trueStrikeType = 157;
    int32_t moving = 0;              // walking to its battle position
    float position[3] = {0.0f, 0.0f, 0.0f};         // in the formation, world axes
    float targetPosition[3] = {0.0f, 0.0f, 0.0f};   // where it walks for the exchange
    int32_t target = NO_TARGET;      // index in the other unit's list
};

// A unit's records; an entry may be null (a member without a model).
using CharacterGfxDataList = std::vector<std::unique_ptr<CharacterGfxData>>;

// Records that are not null and not dead (0 for a null list): the living
// members are the last this many entries.
int32_t CountLivingMembers(const CharacterGfxDataList* list);
