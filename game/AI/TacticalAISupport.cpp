// How the tactical AI helps a friend: which friend (weighted by importance
// with a little chance), and whether a buff, a heal, a protection or an
// ability serves it best.
#include "game/AI/TacticalAI.h"

#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <climits>

namespace
{
// A score of 0 with a null spell means nothing was found.
struct SSupportCandidate
{
    float score = 0.0f;
    const CSpellDef* spell = nullptr;
};

// The friend to help: weight 0.75 w (w = importance + 1), or a second draw
// when a first beats it; the strictly highest weight wins.
CTacticalUnit* ChooseFriendToHelp(const std::vector<CTacticalUnit*>& friends)
{
    CTacticalUnit* chosen = nullptr;
    // Below 0, because a second draw can give a weight of 0 and that friend must still be
    // eligible.
    float best = -1.0f;
    for (CTacticalUnit* friendUnit : friends) {
        const float w = float(GetTacticalUnitImportance(*friendUnit) + 1);
        float weight = 0.75f * w;
        // With importance 3, w is 4 and the sure weight 3. The first draw of 0 to 4 beats it only
        // with a 4, and the second draw may then land anywhere from 0 to 4, so an important friend
        // can lose its lead.
        if (float(TacticalRoll(TacticalWholePart(w + 1.0f))) > 0.75f * w) {
            weight = float(TacticalRoll(TacticalWholePart(w + 1.0f)));
        }
        if (weight > best) {
            best = weight;
            chosen = friendUnit;
        }
    }
    return chosen;
}

// Defensive spells of the subclass that U may cast at F's tile and that
// pass the spell's and the hint's target tests.
void CollectSupportSpells(std::vector<CSpellDef*>& out, const CTacticalUnit& unit, const CTacticalUnit& friendUnit,
                          int32_t subClass)
{
    CollectDefensiveSpells(out, unit, subClass);
    // Filters by the friend's tile, so the list fits this friend and cannot be reused for another.
    RemoveUncastableSpells(out, unit, friendUnit.CBasicGameObject::GetTileX(), friendUnit.CBasicGameObject::GetTileY());
}

bool MaySupport(const CSpellDef& spell, const CTacticalUnit& unit, const CTacticalUnit& friendUnit)
{
    return ValidatesTacticalTarget(spell, unit, friendUnit) && IsTacticalTargetWorthy(spell, unit, friendUnit);
}

// Rates buffs for the friend and keeps the strictly highest in buff. Timing follows the friend's
// turn counter, not the caster's.
void ScoreBuffs(const CTacticalUnit& unit, const CTacticalUnit& friendUnit, SSupportCandidate& buff)
{
    const int32_t f = friendUnit.GetTurnCounter();
    const bool early = f < 4;
    const CTacticalUnit* friendsEnemy = FindNearestEnemyTacticalUnit(friendUnit);
    const CTacticalUnit* ownEnemy = FindNearestEnemyTacticalUnit(unit);
    std::vector<CSpellDef*> spells;
    CollectSupportSpells(spells, unit, friendUnit, TACTICAL_SUBCLASS_BUFF);
    for (CSpellDef* spell : spells) {
        if (!MaySupport(*spell, unit, friendUnit)) {
            continue;
        }
        float s = float(TacticalRoll(TacticalWholePart(GetTacticalHintValue(*spell) + 1.0f)));
        // "Focus" is worth nothing unless an enemy stands within one tile of the friend.
        if (platform::EqualsNoCase(spell->GetInternalName(), "Focus") &&
            (friendsEnemy == nullptr || GetTacticalDistance(friendUnit, *friendsEnemy) > 1)) {
            s = 0.0f;
        }
        // Scales with the number of ranged units on the side of the caster's nearest enemy, so it
        // drops to 0 against a side without shooters or when no enemy is found.
        if (platform::EqualsNoCase(spell->GetInternalName(), "GuardianWind")) {
            s *= ownEnemy != nullptr ? float(CountRangedTacticalUnits(ownEnemy->CBasicGameObject::GetOwner())) : 0.0f;
        }
        if (early) {
            // A hint roll of 3, a second roll of 2 and a multiplier of 1 give 3 * 2 * 2 = 12. The
            // second roll runs from 0 to 4, so a buff can drop out early too.
            s *= float(TacticalRoll(5)) * float(TacticalWholePart(GetTacticalEarlyBattleMultiplier(*spell) + 1.0f));
        } else {
            // Here f is at least 4, so the cube is at least 64 and never 0. A hint roll of 3
            // becomes 3 / 64, whose whole part is 0: late buffs fade out unless their hint is very
            // high.
            const float cube = float(f) * float(f) * float(f);
            s = float(TacticalWholePart(s / cube));
        }
        if (s > buff.score) {
            buff.score = s;
            buff.spell = spell;
        }
    }
    ReleaseTacticalSpells(spells);
}

void ScoreHeals(const CTacticalUnit& unit, const CTacticalUnit& friendUnit, int32_t friendCount,
                float buffScore, SSupportCandidate& heal)
{
    // A friend at full health needs no heal, and the candidate stays at 0.
    if (friendUnit.GetHitPoints() >= friendUnit.GetMaxHitPoints()) {
        return;
    }
    const CTacticalUnit* ownEnemy = FindNearestEnemyTacticalUnit(unit);
    // Without an enemy the distance is as large as can be, so both nearness tests below fail.
    const int32_t dn = ownEnemy != nullptr ? GetTacticalDistance(unit, *ownEnemy) : INT_MAX;
    const int32_t turn = unit.GetTurnCounter();
    std::vector<CSpellDef*> spells;
    CollectSupportSpells(spells, unit, friendUnit, TACTICAL_SUBCLASS_HEAL);
    for (CSpellDef* spell : spells) {
        if (!MaySupport(*spell, unit, friendUnit)) {
            continue;
        }
        float s = float(TacticalRoll(TacticalWholePart(GetTacticalHintValue(*spell) + 1.0f)));
        // The healthier the friend, the likelier the heal is dropped: at 80 percent health, 80 of
        // the 100 roll values do it.
        if (TacticalRoll(100) < GetTacticalHealthPercent(friendUnit)) {
            s = 0.0f;
        }
        // friendCount is at least 1, as the caller returns on an empty list. With a count of 1 the
        // roll can only be 0.
        if (TacticalRoll(friendCount) == 0) {
            s = 0.0f;
        }
        // An enemy closer than the moves left sets a flat 0.2, replacing the hint roll and also a
        // 0 from the two rolls above. The order of these steps therefore matters.
        if (dn < unit.GetMovesLeft()) {
            s = 0.2f;
        }
        if (turn < 2) {
            s *= float(TacticalRoll(10));
        }
        // Comes after the flat 0.2 so that it has the last word: a unit does not heal itself with
        // an enemy within two tiles.
        if (dn < 3 && &friendUnit == &unit) {
            s = 0.0f;
        }
        if (turn > 5) {
            s *= float(TacticalWholePart(GetTacticalLateBattleMultiplier(*spell) + 1.0f));
        }
        if (s > buffScore) {
            heal.score = s;
            heal.spell = spell;
        }
    }
    ReleaseTacticalSpells(spells);
}

// The simplest of the ratings: a hint roll that has to beat the buff score, with no regard to
// turn, health or distance.
void ScoreProtections(const CTacticalUnit& unit, const CTacticalUnit& friendUnit, float buffScore,
                      SSupportCandidate& protect)
{
    std::vector<CSpellDef*> spells;
    CollectSupportSpells(spells, unit, friendUnit, TACTICAL_SUBCLASS_PROTECT);
    for (CSpellDef* spell : spells) {
        if (!MaySupport(*spell, unit, friendUnit)) {
            continue;
        }
        const float s = float(TacticalRoll(TacticalWholePart(GetTacticalHintValue(*spell) + 1.0f)));
        if (s > buffScore) {
            protect.score = s;
            protect.spell = spell;
        }
    }
    ReleaseTacticalSpells(spells);
}

// Writes into the buff candidate, so an ability that wins is reported as a buff. It has to beat
// the score already there.
void ScoreSupportAbilities(const CTacticalUnit& unit, const CTacticalUnit& friendUnit, SSupportCandidate& buff)
{
    std::vector<CSpellDef*> spells;
    CollectTacticalAbilitySpells(spells, unit);
    const CUnit* world = unit.GetWorldUnit();
    for (CSpellDef* spell : spells) {
        if (!MaySupport(*spell, unit, friendUnit) || world == nullptr ||
            world->GetActionAvailability(spell, 0, 0, nullptr, nullptr) == 0) {
            continue;
        }
        // No hint roll here: a hint of 3, a cast time term of 2 and turn 1 give 4 / 2 / 2 = 1.
        float s = (GetTacticalHintValue(*spell) + 1.0f) / float(GetTacticalCastTimeTerm(*spell)) /
                  float(unit.GetTurnCounter() + 1);
        if (IsTacticalWildSide(unit.CBasicGameObject::GetOwner())) {
            s *= 5.0f;
        }
        if (TacticalRoll(20) == 1) {
            s *= 50.0f;
        }
        if (s > buff.score) {
            buff.score = s;
            buff.spell = spell;
        }
    }
    ReleaseTacticalSpells(spells);
}
} // namespace

// Picks the friend first and then the best help for it; other friends are not tried when nothing
// suits the one picked. A null result leaves action at none, score at 0 and spell null.
CTacticalUnit* ChooseTacticalSupportAction(const CTacticalUnit& unit, int32_t& action, float& score,
                                           const CSpellDef*& spell)
{
    action = TACTICAL_ACTION_NONE;
    score = 0.0f;
    spell = nullptr;
    const int32_t owner = unit.CBasicGameObject::GetOwner();
    std::vector<CTacticalUnit*> friends;
    CollectOwnTacticalUnits(friends, owner);
    if (friends.empty()) {
        return nullptr;
    }
    const int32_t budget = GetTacticalManaBudget(owner);
    if (budget <= 0) {
        return nullptr;
    }
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(owner) : nullptr;
    // A human's units spend his mana on support only now and then.
    if (TacticalRoll(budget + 1) <= 9 && (player == nullptr || !player->IsAI())) {
        // With a budget below 10 the roll cannot exceed 9, so an owner who is not an AI gets no
        // support action. A missing player is treated the same way.
        return nullptr;
    }
    CTacticalUnit* friendUnit = ChooseFriendToHelp(friends);
    if (friendUnit == nullptr) {
        return nullptr;
    }
    SSupportCandidate buff;
    SSupportCandidate heal;
    SSupportCandidate protect;
    ScoreBuffs(unit, *friendUnit, buff);
    // Order matters: heals and protections are measured against the score ScoreBuffs left, before
    // the abilities can raise it.
    ScoreHeals(unit, *friendUnit, int32_t(friends.size()), buff.score, heal);
    ScoreProtections(unit, *friendUnit, buff.score, protect);
    ScoreSupportAbilities(unit, *friendUnit, buff);
    if (protect.score == 0.0f && heal.score == 0.0f && buff.score == 0.0f) {
        return nullptr;
    }
    // Protection or healing must be strictly above both others; a tie with the buff goes to the
    // buff.
    if (protect.score > heal.score && protect.score > buff.score) {
        action = TACTICAL_ACTION_PROTECT;
        score = protect.score;
        spell = protect.spell;
    } else if (heal.score > protect.score && heal.score > buff.score) {
        action = TACTICAL_ACTION_HEAL;
        score = heal.score;
        spell = heal.spell;
    } else {
        action = TACTICAL_ACTION_BUFF;
        score = buff.score;
        spell = buff.spell;
    }
    return friendUnit;
}
