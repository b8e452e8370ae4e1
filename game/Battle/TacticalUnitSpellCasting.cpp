// A tactical unit's spells in battle: whether it may cast one now and why
// not, the units a spell reaches, the cast itself or the start of its
// charge, the cast's report line and the spells its items unlock.
#include "game/Battle/TacticalUnit.h"

#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Core/StringUtils.h"
#include "game/Battle/BattleReportText.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellResourceCost.h"
#include "game/Spells/SpellWorldLight.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/Spells/TacticalTargetChecks.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "game/processes/CastTacticalSpellProcess.h"

#include <algorithm>
#include <cmath>

namespace
{

// Spell target types the collection knows.
constexpr int32_t TARGETS_ALLIES_IN_RADIUS = 1;
// The two ALL types sweep the whole battle in CollectSpellTargets, so neither the spell's radius
// nor the tile cast at matters for them.
constexpr int32_t TARGETS_ALL_ALLIES = 2;
constexpr int32_t TARGETS_ALLIED_CHAMPIONS = 4;
constexpr int32_t TARGETS_ENEMIES_IN_RADIUS = 5;
constexpr int32_t TARGETS_ALL_ENEMIES = 6;
constexpr int32_t TARGETS_ENEMIES_IGNORING_FRIENDS = 8;
constexpr int32_t TARGETS_SELF = 10;
constexpr int32_t TARGETS_ALLIED_LEADERS = 20;
constexpr int32_t TARGETS_ENEMY_TROOPS = 22;
constexpr int32_t TARGETS_ALLIED_TROOPS = 23;

// The reason is optional: a caller that needs just the yes or no passes null and no text is
// stored.
void SetCastRefusal(std::string* reason, const std::string& text)
{
    if (reason != nullptr) {
        *reason = text;
    }
}

bool IsLeader(const CTacticalUnit& unit)
{
    return unit.IsChampion() != 0 || unit.IsSovereign() != 0;
}

// Whether a unit in the spell's radius is one its target type takes.
bool MatchesRadiusTarget(const CSpellDef& spell, const CTacticalUnit& caster, const CTacticalUnit& unit)
{
    // Allegiance is plain equality of owners, so the caster counts as its own ally and any unit of
    // another owner is an enemy.
    const bool ally = unit.GetOwner() == caster.GetOwner();
    switch (spell.GetSpellTargetType()) {
    case TARGETS_ALLIES_IN_RADIUS: return ally;
    case TARGETS_ALLIED_CHAMPIONS: return ally && unit.IsChampion() != 0;
    // With friendly fire allowed this case takes everyone in the radius, the caster included if it
    // stands there.
    case TARGETS_ENEMIES_IN_RADIUS: return !ally || spell.AllowsFriendlyFireInRadius() != 0;
    case TARGETS_ENEMIES_IGNORING_FRIENDS: return !ally;
    case TARGETS_ALLIED_LEADERS: return ally && IsLeader(unit);
    case TARGETS_ENEMY_TROOPS: return !ally && !IsLeader(unit);
    case TARGETS_ALLIED_TROOPS: return ally && !IsLeader(unit);
    // Types not listed reach nobody through the radius. TARGETS_SELF is among them, so a self
    // spell collects no units.
    default: return false;
    }
}

// A unit covering several tiles is met once per tile: only its first
// meeting counts.
void AppendOnce(std::vector<CTacticalUnit*>& out, size_t firstNew, CTacticalUnit* unit)
{
    // The search starts at firstNew, so units the caller had in the list beforehand are not
    // compared and may appear a second time.
    if (std::find(out.begin() + std::ptrdiff_t(firstNew), out.end(), unit) == out.end()) {
        out.push_back(unit);
    }
}
} // namespace

// ---- May the unit cast ----

int32_t CTacticalUnit::CanCastTacticalSpell(const CSpellDef* spell, std::string* reason) const
{
    // A charging unit's spell was allowed when the charge began.
    if (m_Charging != 0) {
        return 1;
    }
    // This refusal and the next leave the reason untouched, so a caller cannot count on a text
    // with every 0.
    if (spell == nullptr || spell->GetSpellType() != CSpellDef::SPELL_TYPE_TACTICAL || !m_WorldUnit) {
        return 0;
    }
    if (spell->IsCastable() != 0 && m_WorldUnit->IsPreventedFromSpellcasting()) {
        return 0;
    }
    // A ranged attack must be one the world unit holds at the moment; knowing the spell's
    // definition is not enough.
    if (spell->IsRangedAttack() != 0 && HasRangedActionSpell(spell) == 0) {
        SetCastRefusal(reason, GetGameText("TacticalWnd", "RangedAttackUnavailable"));
        return 0;
    }
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    // Without a player the caster counts as neither computer nor rich: mana is taken as 0, so a
    // spell costing 1 or more is refused below.
    const bool computer = player != nullptr && player->IsAI();
    // Both mana and cost are cut to whole numbers before they are compared. With 9.8 mana and a
    // cost of 9.5, both become 9 and the cast is allowed.
    const int32_t mana = player != nullptr ? int32_t(player->GetResourceAmount("Mana")) : 0;
    // The player's own conditions come before mana, cooldown and stats, and the reason is handed
    // on so that CanPlayerCast can explain its refusal.
    if (player != nullptr && spell->CanPlayerCast(player, reason) == 0) {
        return 0;
    }
    // Computer players are not held to the mana cost.
    const int32_t cost = int32_t(GetTacticalSpellManaCost(*spell));
    if (cost > 0 && cost > mana && !computer) {
        SetCastRefusal(reason, GetGameText(BATTLE_SPELL_BAR_TABLE, "SpellNoMana"));
        return 0;
    }
    // Cooldowns are looked up by the spell's internal name, not by its definition object, and any
    // positive remainder refuses the cast.
    const int32_t cooldown = GetSpellCooldown(spell->GetInternalName());
    if (cooldown > 0) {
        SetCastRefusal(reason, FormatBattleText(BATTLE_SPELL_BAR_TABLE, "SpellCooldown", "Ready again in %d turns.",
                                           {SFormatArg::Int(cooldown)}));
        return 0;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    // A sovereign skips the stat minimums unless the definitions say otherwise; when there are no
    // definitions to ask, it counts as exempt.
    const bool exempt =
        m_WorldUnit->IsSovereign() && (defs == nullptr || defs->IsSovereignExemptFromSpellStatReqs != 0);
    if (!exempt) {
        // The first stat that falls short ends the check, so the reason names one stat even if
        // several are too low. Meeting the minimum exactly is enough: 5 against a minimum of 5
        // passes.
        for (const auto& [stat, minimum] : spell->GetRequiredStats()) {
            if (minimum <= m_WorldUnit->GetUnitStat(stat.c_str())) {
                continue;
            }
            SmartPtr<CUnitStatType> type;
            type.Attach(FindUnitStatType(stat.c_str()));
            std::string number;
            FormatNumber(number, minimum, 0, false);
            // If the stat type is not found, the raw stat name from the spell takes the place of
            // the display name, so the text still says what is lacking.
            SetCastRefusal(reason, FormatBattleText(BATTLE_SPELL_BAR_TABLE, "SpellStatScoreTooLow", "Needs %s %s.",
                                               {SFormatArg::Text(type ? type->GetDisplayName().c_str() : stat.c_str()),
                                                SFormatArg::Text(number.c_str())}));
            return 0;
        }
    }
    for (int32_t index = 0; index < spell->GetResourceCostCount(); ++index) {
        SmartPtr<CSpellResourceCost> resourceCost;
        resourceCost.Attach(spell->GetResourceCost(index));
        // Per-turn costs are not asked for at the cast, and mana was compared above using the
        // unit's own computed cost. What remains are the other resources paid once.
        if (!resourceCost || resourceCost->IsPerTurn() != 0 || resourceCost->IsMana() != 0) {
            continue;
        }
        const char* resource = resourceCost->GetResource().c_str();
        // Computer players pass whatever they hold, others need at least the full amount. With no
        // player at all, any such cost leads to the refusal.
        if (player != nullptr && (computer || player->GetResourceAmount(resource) >= resourceCost->GetAmount())) {
            continue;
        }
        SmartPtr<CResourceType> type;
        type.Attach(FindResourceType(resource));
        // A resource without a known type is still refused, but with no text, since there is no
        // display name to show.
        if (type) {
            SetCastRefusal(reason, FormatBattleText(BATTLE_SPELL_BAR_TABLE, "SpellNotEnoughResource", "Not enough %s.",
                                               {SFormatArg::Text(type->GetDisplayName().c_str())}));
        }
        return 0;
    }
    // Stacking spells are done here; the check for an effect already on the unit concerns just the
    // others.
    if (spell->CanStack() != 0) {
        return 1;
    }
    // Self spells, spells on all allies and summoning spells may not be repeated while the unit
    // still has them. For other target types an effect already on the caster does not matter.
    const int32_t target = spell->GetSpellTargetType();
    const bool oneAtATime =
        target == TARGETS_SELF || target == TARGETS_ALL_ALLIES || spell->HasSummonUnitModifier() != 0;
    if (oneAtATime && HasSpell(*spell) != 0) {
        SetCastRefusal(reason, GetGameText("Spellcasting", "CantStack"));
        return 0;
    }
    return 1;
}

int32_t CTacticalUnit::CanCastSpellAt(int32_t x, int32_t y, const CSpellDef* spell, std::string* reason,
                                      int32_t ignoreRange) const
{
    // The target is judged before the caster, so when both would refuse, the reason speaks of the
    // target. A null spell is stopped here, before it is dereferenced.
    if (spell == nullptr || ValidateTacticalTarget(*spell, this, x, y, reason, ignoreRange) == 0) {
        return 0;
    }
    // Being prone or unable to attack refuses the cast without a reason. Both are tested last, so
    // a text from CanCastTacticalSpell is written first if it has one.
    return CanCastTacticalSpell(spell, reason) != 0 && m_KnockedProne == 0 && m_CanAttack != 0 ? 1 : 0;
}

int32_t CTacticalUnit::CanCastSelectedSpellAt(int32_t x, int32_t y, std::string* reason, int32_t ignoreRange) const
{
    // CanCastSpellAt tests the same two flags, but only after validating the target. Asking here
    // first means a unit that cannot act gets no reason about the tile.
    if (m_KnockedProne != 0 || m_CanAttack == 0 || !m_ReadiedSpell) {
        return 0;
    }
    return CanCastSpellAt(x, y, m_ReadiedSpell.Get(), reason, ignoreRange);
}

int32_t CTacticalUnit::CanCastSelectedSpellOn(const CTacticalUnit* target, std::string* reason,
                                              int32_t ignoreRange) const
{
    if (target == nullptr || !m_ReadiedSpell) {
        return 0;
    }
    // A large target may be hit on any tile of its footprint: radius 1 tries 3 x 3 = 9 tiles,
    // radius 0 just its own. One legal tile is enough. All tries share the reason, so it is of use
    // only after a 0.
    const int32_t radius = target->GetFootprintRadius();
    const int32_t tx = target->GetTileX();
    const int32_t ty = target->GetTileY();
    for (int32_t i = -radius; i <= radius; ++i) {
        for (int32_t j = -radius; j <= radius; ++j) {
            if (CanCastSpellAt(tx + i, ty + j, m_ReadiedSpell.Get(), reason, ignoreRange) != 0) {
                return 1;
            }
        }
    }
    return 0;
}

// ---- The units a spell reaches ----

void CTacticalUnit::CollectSpellTargets(const CSpellDef* spell, std::vector<CTacticalUnit*>& out) const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (spell == nullptr || battle == nullptr) {
        return;
    }
    // The list is added to, not cleared. Remembering its old size limits the duplicate check to
    // the units found by this call.
    const size_t firstNew = out.size();
    const int32_t target = spell->GetSpellTargetType();
    if (target == TARGETS_ALL_ENEMIES || target == TARGETS_ALL_ALLIES) {
        const bool allies = target == TARGETS_ALL_ALLIES;
        for (int32_t x = 0; x < battle->GetWidth(); ++x) {
            for (int32_t y = 0; y < battle->GetHeight(); ++y) {
                CTacticalUnit* unit = battle->FindUnitAtTile(x, y, 1);
                // Comparing the two truths covers both types at once: for allies the owners must
                // match, for enemies they must differ.
                if (unit != nullptr && (unit->GetOwner() == GetOwner()) == allies) {
                    AppendOnce(out, firstNew, unit);
                }
            }
        }
        return;
    }
    // The centre comes from the unit's stored target tile, not from a parameter, so
    // SetSpellTargetTile has to run before this call, as it does in CastTacticalSpell.
    const int32_t cx = m_SpellTargetX;
    const int32_t cy = m_SpellTargetY;
    // The extra half tile rounds off the circle. Radius 2 gives a reach of 2.5 and an extent of 2:
    // offset (2,1) has 5 <= 6.25 and is in, (2,2) has 8 and is out. Radius 0 leaves the centre
    // tile alone.
    const float reach = spell->GetRadius() + 0.5f;
    const int32_t extent = int32_t(reach);
    for (int32_t y = cy - extent; y <= cy + extent; ++y) {
        for (int32_t x = cx - extent; x <= cx + extent; ++x) {
            if (float((x - cx) * (x - cx) + (y - cy) * (y - cy)) > reach * reach) {
                continue;
            }
            // Near the battle's edge the square is not clipped, so tiles outside it, negative ones
            // too, are asked about as well.
            CTacticalUnit* unit = battle->FindUnitAtTile(x, y, 1);
            if (unit != nullptr && MatchesRadiusTarget(*spell, *this, *unit)) {
                AppendOnce(out, firstNew, unit);
            }
        }
    }
}

// ---- Spells the unit carries ----

void CTacticalUnit::GetRangedActionSpells(std::set<CSpellDef*>& out) const
{
    // Without a world unit the set stays as the caller passed it; nothing is cleared here.
    if (m_WorldUnit) {
        m_WorldUnit->CollectRangedAttackSpells(out, 0);
    }
}

int32_t CTacticalUnit::HasRangedActionSpell(const CSpellDef* spell) const
{
    return m_WorldUnit && m_WorldUnit->HasRangedAttackSpell(spell, 0) ? 1 : 0;
}

void CTacticalUnit::GetActiveSpellsOfKind(const char* subClassName,
                                          std::vector<COrvaneGameModifierInstance*>& out) const
{
    // A name that parses to no sub-class gives a negative number and leaves the list unchanged,
    // which looks the same to the caller as having no such spells.
    const int32_t subClass = ParseSpellSubClass(subClassName);
    if (subClass < 0 || !m_WorldUnit) {
        return;
    }
    // The battle's timed modifiers stay on the world unit, which holds them all.
    m_WorldUnit->GetSpellsOfKind(subClass, out);
}

void CTacticalUnit::GetActiveSpells(std::vector<CSpellDef*>& out, int32_t onlyResolved) const
{
    if (m_WorldUnit) {
        m_WorldUnit->GetSpells(out, onlyResolved);
    }
}

// Adds two stores: the battle unit's own temporary modifiers that came from a spell and have not
// ended, and the spell instances of the world unit. Two live ones here, one ended and three there
// make 5.
int32_t CTacticalUnit::CountActiveEffectsOfKind55() const
{
    int32_t count = 0;
    for (const COrvaneGameModifierInstance* instance : m_TemporaryModifiers) {
        if (instance != nullptr && instance->IsEnded() == 0 && instance->GetSourceType() == CSpellDef::TYPE_ID) {
            ++count;
        }
    }
    return count + (m_WorldUnit ? m_WorldUnit->CountSpellInstances(0) : 0);
}

void CTacticalUnit::GetItemSpells(std::vector<CSpellDef*>& out) const
{
    if (m_WorldUnit) {
        m_WorldUnit->GetItemSpells(out);
    }
}

int32_t CTacticalUnit::HasTacticalAbilities() const
{
    if (!m_WorldUnit) {
        return 0;
    }
    std::set<CSpellDef*> abilities;
    m_WorldUnit->CollectCombatAbilitySpells(abilities);
    const int32_t any = abilities.empty() ? 0 : 1;
    // The collecting call hands over a reference with each spell, so each must be released here,
    // or asking this question would keep the spells alive.
    for (CSpellDef* spell : abilities) {
        spell->Release();
    }
    return any;
}

// ---- The cast ----

int32_t CTacticalUnit::StartChargingSpellAndPayCost(CSpellDef* spell)
{
    CTacticalBattle* battle = GetTacticalBattle();
    // The battle must accept the charge before anything is paid, so a refused charge costs
    // nothing.
    if (battle == nullptr || spell == nullptr || battle->StartChargingSpell(this, spell) == 0) {
        return 0;
    }
    CWorld* world = GetWorld();
    CPlayer* player = world != nullptr ? world->GetPlayer(GetOwner()) : nullptr;
    // The charge has already begun at this point. A unit without a player therefore still reports
    // success and merely has nobody to bill.
    if (player == nullptr) {
        return 1;
    }
    for (int32_t index = 0; index < spell->GetResourceCostCount(); ++index) {
        SmartPtr<CSpellResourceCost> cost;
        cost.Attach(spell->GetResourceCost(index));
        if (!cost || cost->IsPerTurn() != 0) {
            continue;
        }
        // For mana the unit's computed cost is taken instead of the listed amount, the same figure
        // CanCastTacticalSpell compares. Other resources use their listed amount.
        const float amount = cost->IsMana() != 0 ? GetTacticalSpellManaCost(*spell) : cost->GetAmount();
        // Whether the player can afford this is not asked again. Computer players are billed too,
        // though CanCastTacticalSpell lets them pass without the funds.
        player->AdjustResource(cost->GetResource().c_str(), -amount, 0, 0.0f, 1);
    }
    return 1;
}

// Returns 1 when the cast went ahead in a battle. A 0 is not always a refusal: starting a charge
// also gives 0. Whether the unit may cast is not tested here, so callers ask CanCastSpellAt or its
// relatives beforehand.
int32_t CTacticalUnit::CastTacticalSpell(int32_t x, int32_t y, CSpellDef* spell, int32_t skipCharging, int32_t quiet)
{
    if (spell == nullptr) {
        return 0;
    }
    CTacticalBattle* battle = GetTacticalBattle();
    // The cast time is cut to a whole number, so 0.5 casts at once and 1.0 charges. The cast that
    // ends a charge needs skipCharging, otherwise it would begin charging anew.
    if (skipCharging == 0 && int32_t(spell->GetCastTime()) != 0 && battle != nullptr) {
        StartChargingSpellAndPayCost(spell);
        return 0;
    }
    // The area is centred on the tile cast at, whoever asked for the cast.
    SetSpellTargetTile(x, y);
    // Kept in a member because the cast may only be queued below and then runs after this call has
    // returned.
    m_SpellBeingCast = SmartPtr<CSpellDef>(spell);
    CTacticalUnit* target = nullptr;
    if (battle != nullptr) {
        std::vector<CTacticalUnit*> reached;
        CollectSpellTargets(spell, reached);
        // Each unit reached is linked to the caster. The unit on the tile itself is linked as
        // well, even if the target type does not take it, and it alone becomes the caster's own
        // link.
        for (CTacticalUnit* unit : reached) {
            unit->SetLinkedUnitID(GetObjectID());
        }
        target = battle->FindUnitAtTile(x, y, 1);
        if (target != nullptr) {
            target->SetLinkedUnitID(GetObjectID());
            m_LinkedUnitID = target->GetObjectID();
        }
    }
    // A spell with a projectile leaves the camera alone; otherwise the view goes to the target, or
    // to the caster when the tile is empty.
    if (spell->GetSpellCastProjectile() == 0) {
        GetGamePresentation().FocusTacticalCameraOnUnit(target != nullptr ? target : this, 1);
    }
    // Ranged attacks get their lines from OnRangedHit once the result is known, so a cast line
    // here would report them twice.
    if (spell->IsRangedAttack() == 0 && quiet == 0) {
        ClearCombatLog();
        AppendCombatLog("\n");
        const char* casterName = GetBattleReportName(this);
        const char* spellName = spell->GetDisplayName().c_str();
        // A target without a world unit is left out of the report, which then uses the shorter
        // line.
        if (target != nullptr && target->GetWorldUnit() != nullptr) {
            AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE, "CastSpellTargetLine", "%s casts %s at %s.",
                                             {SFormatArg::Text(casterName), SFormatArg::Text(spellName),
                                              SFormatArg::Text(GetBattleReportName(target))}));
        } else {
            AppendCombatLog(FormatBattleText(BATTLE_REPORT_TABLE, "CastSpellLine", "%s casts %s.",
                                             {SFormatArg::Text(casterName), SFormatArg::Text(spellName)}));
        }
        PassCombatLogToBattle(this, 0);
    }
    // Asked before the cast begins, so that nothing the cast does to the battle can change the
    // answer.
    const int32_t cast = GetBattle() != nullptr ? 1 : 0;
    // A caster or target still walking casts once it stands, held back by
    // a process of the game's list. Standing units cast now, as the
    // process's first update would: a frame's wait would only put the cast
    // behind the battle's own turn steps.
    CBasicGameShell* shell = GetBasicGameShell();
    CProcessManager* manager = shell != nullptr ? shell->GetProcessManager() : nullptr;
    if (manager != nullptr &&
        (CCastTacticalSpellProcess::IsMovePending(this) || CCastTacticalSpellProcess::IsMovePending(target))) {
        manager->AddProcess(SmartPtr<CProcess>(new CCastTacticalSpellProcess(spell, this, target, quiet, x, y)));
    } else {
        BeginTacticalSpellCast(spell, target, quiet, x, y);
    }
    // Cleared here as well as in BeginTacticalSpellCast: when the cast was queued, the unit must
    // not move or attack while the process waits.
    m_Charging = 0;
    m_CanMove = 0;
    m_CanAttack = 0;
    return cast;
}

int32_t CTacticalUnit::CastTacticalSpellAtObject(const CBasicGameObject* object, CSpellDef* spell,
                                                 int32_t skipCharging, int32_t quiet)
{
    if (object == nullptr) {
        return 0;
    }
    // Only the object's own tile is aimed at, so for a target covering several tiles the area is
    // centred there.
    return CastTacticalSpell(object->GetTileX(), object->GetTileY(), spell, skipCharging, quiet);
}

int32_t CTacticalUnit::CastSelectedSpellAt(const CBasicGameObject* object)
{
    if (object == nullptr || !m_ReadiedSpell) {
        return 0;
    }
    // A readied spell with a cast time starts its charge through this path, since charging is not
    // skipped, and its report line is not suppressed.
    return CastTacticalSpellAtObject(object, m_ReadiedSpell.Get(), 0, 0);
}

void CTacticalUnit::BeginTacticalSpellCast(CSpellDef* spell, CTacticalUnit* target, int32_t quiet, int32_t x, int32_t y)
{
    (void)target;
    // Move and attack are used up before the spell is looked at, so even a call without a spell
    // ends the unit's actions.
    m_Charging = 0;
    m_CanMove = 0;
    m_CanAttack = 0;
    if (spell == nullptr) {
        return;
    }
    // The spell takes effect only inside a battle. Without one, the light, the text and the flags
    // below still follow.
    if (CTacticalBattle* battle = GetBattle()) {
        STacticalCastRecord cast;
        cast.spellName = spell->GetInternalName();
        cast.casterID = GetObjectID();
        cast.x = x;
        cast.y = y;
        // Rolled as a posted cast's record rolls them.
        CEventData_UnitCastTacticalSpell rolled(cast.casterID, cast.spellName, x, y, 0.0f);
        // The rolls are fixed in the record before PerformTacticalCast gets it, so the cast is
        // carried out from outcomes already settled.
        cast.outcomes = rolled.GetOutcomes();
        PerformTacticalCast(*battle, cast);
    }
    OverrideWorldLightForCast(*spell);
    if (quiet == 0 && spell->IsCastable() != 0) {
        const float white[3] = {1.0f, 1.0f, 1.0f};
        SpawnCombatText(FormatBattleText("TacticalWnd", "CastSpell", "Casting %s",
                                         {SFormatArg::Text(spell->GetDisplayName().c_str())}),
                        white, white, SCombatTextRecord::STYLE_PLAIN);
    }
    // Repeated after PerformTacticalCast, so the unit ends without move or attack even if the
    // spell's effects touched these flags.
    m_CanMove = 0;
    m_CanAttack = 0;
    m_CastThisTurn = 1;
    // The turn order is told here rather than in CastTacticalSpell, so a cast held back by a
    // walking unit resolves its entry only when it really begins.
    if (CTacticalBattle* controller = GetTacticalBattle()) {
        controller->GetTurnOrder().SetEntryResolved(1);
    }
    // Without a drawn caster there is no cast animation to wait for: its
    // release mark comes at once.
    if (PeekGraphic() == nullptr) {
        OnAttackAnimationEvent(ANNOTATION_SPELL_RELEASE, GetObjectID(), OBJECT_KIND_TACTICAL_UNIT, -1);
    }
}

void CTacticalUnit::PostCastTacticalSpellEvent(const char* spellName, int32_t x, int32_t y, float value)
{
    // Stores the tile and passes the request on. Nothing is checked or cast in this method itself.
    SetSpellTargetTile(x, y);
    RequestCastTacticalSpell(spellName, x, y, value);
}
