/*
 * Turns an animation type's index into its name and a name back into its index, over one constant
 * table in which a name's position is its index. Both directions therefore depend on the table's
 * order: inserting an entry renumbers the types behind it, and indexes held in saved definitions
 * would then mean other animations. The two directions are not full mirrors, since index 49 still
 * yields its name while that name yields no index.
 */
#include "game/Defs/AnimationTypeNames.h"

#include <cstring>

namespace
{
// Index order. The names are data: their spelling ("CastGlobalwSpellBlunt"
// among them) is what the definition files use.
const char* const ANIMATION_TYPE_NAMES[ANIMATION_TYPE_COUNT] = {
    "Idle", "StaffIdle", "EquipIdle", "BattleIdle", "BattleIdleTwo", "BattleIdleSpear", "BattleIdleBow",
    "BattleIdleShield", "BattleIdleBlunt", "BattleIdleBluntTwo", "BattleIdleSpearAndShield", "ClothPose",
    "Greeting", "Walk", "Run", "Death", "DeathFlyBack", "Attack", "AttackTwo", "AttackSpear", "AttackBow",
    "AttackShield", "AttackBlunt", "AttackBluntTwo", "AttackSpearAndShield", "AttackKill", "AttackKillTwo",
    "AttackKillSpear", "AttackKillBow", "AttackKillShield", "AttackKillBlunt", "AttackKillBluntTwo",
    "AttackKillSpearAndShield", "OnHit", "OnHitTwo", "OnHitSpear", "OnHitBow", "OnHitShield", "OnHitBlunt",
    "OnHitBluntTwo", "OnHitSpearAndShield", "Dodge", "DodgeTwo", "DodgeSpear", "DodgeBow", "DodgeShield",
    "DodgeBlunt", "DodgeBluntTwo", "DodgeSpearAndShield", "CastSpellRanged_UNUSED", "CastSpellMelee",
    "MirrorIdle", "MirrorIdleHappy", "MirrorIdleMad", "HeroPoseFront", "HeroPoseLeft", "HeroPoseRight",
    "Victory", "WorkerDig", "EquipHead", "EquipLowerBody", "EquipTorso", "EquipForearms", "EquipRightHand",
    "EquipLeftHand", "EquipDualWield", "EquipIdleTwo", "EquipIdleSpear", "EquipIdleBow", "EquipIdleShield",
    "EquipIdleBlunt", "EquipIdleBluntTwo", "EquipIdleSpearAndShield", "EquipIdleStaff", "BattleIdleStaff",
    "AttackStaff", "AttackKillStaff", "DodgeStaff", "OnHitStaff", "Awaken", "BattleRun", "ProneIdle",
    "OnHitProne", "KnockedProne", "KnockedProneTwo", "KnockedProneSpear", "KnockedProneBow",
    "KnockedProneShield", "KnockedProneBlunt", "KnockedProneBluntTwo", "KnockedProneStaff",
    "KnockedProneSpearAndShield", "ProneDeath", "Stunned", "StunnedTwo", "StunnedSpear", "StunnedBow",
    "StunnedShield", "StunnedBlunt", "StunnedBluntTwo", "StunnedStaff", "StunnedSpearAndShield", "Recover",
    "RecoverTwo", "RecoverSpear", "RecoverBow", "RecoverShield", "RecoverBlunt", "RecoverBluntTwo",
    "RecoverStaff", "RecoverSpearAndShield", "SpellIdle", "Block", "BlockTwo", "BlockSpear", "BlockBow",
    "BlockShield", "BlockBlunt", "BlockBluntTwo", "BlockStaff", "BlockSpearAndShield", "CastRangedSpell",
    "CastRangedSpellTwo", "CastRangedSpellSpear", "CastRangedSpellStaff", "CastRangedSpellBow",
    "CastRangedSpellShield", "CastRangedSpellBlunt", "CastRangedSpellBluntTwo", "CastRangedSpellSpearAndShield",
    "CastGlobalSpell", "CastGlobalSpellTwo", "CastGlobalSpellSpear", "CastGlobalSpellStaff",
    "CastGlobalSpellBow", "CastGlobalSpellShield", "CastGlobalwSpellBlunt", "CastGlobalSpellBluntTwo",
    "CastGlobalSpellSpearAndShield", "CrushingBlow", "CrushingBlowTwo", "CrushingBlowSpear", "DoubleStrike",
    "DoubleStrikeTwo", "DoubleStrikeSpear", "DoubleStrikeBow", "SweepAttack", "SweepAttackTwo",
    "SweepAttackSpear", "GamblerStrike", "GamblerStrikeTwo", "GamblerStrikeSpear", "GamblerStrikeBow",
    "StunStrike", "StunStrikeTwo", "StunStrikeSpear", "StunStrikeBow", "TrueStrike", "TrueStrikeTwo",
    "TrueStrikeSpear", "TrueStrikeBow",
};

// The one type that keeps its name but may not be chosen.
constexpr int32_t UNUSED_ANIMATION_TYPE = 49;
} // namespace

// An index outside the table gives empty text. That includes 161, the answer for an unknown name,
// so the result of a failed lookup can be passed straight in.
std::string GetAnimationTypeName(int32_t type)
{
    if (type < 0 || type >= ANIMATION_TYPE_COUNT) {
        return std::string();
    }
    // Index 49 passes the range test like its neighbours, so data that already holds it can still
    // be named.
    return ANIMATION_TYPE_NAMES[type];
}

// Unlike the returning form, a bad index leaves the caller's text alone: with out holding "Idle",
// type 161 keeps "Idle" while type 13 makes it "Walk".
void GetAnimationTypeName(int32_t type, std::string& out)
{
    if (type >= 0 && type < ANIMATION_TYPE_COUNT) {
        out = ANIMATION_TYPE_NAMES[type];
    }
}

int32_t GetAnimationTypeByName(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return NO_ANIMATION_TYPE;
    }
    // Looked up once per sub pack while the definitions load: a walk of
    // the table is short beside the file's own parsing.
    for (int32_t type = 0; type < ANIMATION_TYPE_COUNT; ++type) {
        // The unused type is skipped by index before its text is compared, so its exact name runs
        // on to the end of the table like an unknown one. "Walk" stops at 13; "walk" matches
        // nothing.
        if (type != UNUSED_ANIMATION_TYPE && std::strcmp(ANIMATION_TYPE_NAMES[type], name) == 0) {
            return type;
        }
    }
    // One past the last index, so a caller must test for it before using the answer to index an
    // array of 161 entries.
    return NO_ANIMATION_TYPE;
}
