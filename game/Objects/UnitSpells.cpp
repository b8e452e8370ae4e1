/*
 * Decides whether a unit can use a spell right now, posts the cast as an event, and runs casts
 * that take several turns. A slow cast is stored with its turn count by BeginChannelling,
 * UpdateChanneling counts it down, and at zero the spell is checked again and requested as an
 * immediate cast. CancelChanneling drops it instead. The turn count, the stored cast and the
 * casting mark together form the channelling state, and the count must be back at 0 before the
 * final check, which refuses a unit that is still channelling.
 */
#include "game/Objects/Unit.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/SpellEventRecords.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <strings.h>

namespace
{
constexpr const char* UNIT_SPELL_TEXT_TABLE = "MainImageScrollSubWnd";
// "SpellTargetType" of a spell that only its caster receives.
constexpr int32_t UNIT_SPELL_TARGET_SELF = 10;
// The victory condition of winning by a spell.
constexpr int32_t VICTORY_CONDITION_SPELL = 4;

// Callers may pass a null message when they need only the answer.
void SetUnitSpellMessage(std::string* message, const char* table, const char* key)
{
    if (message != nullptr) {
        *message = GetGameText(table, key);
    }
}

} // namespace

// Returns 1 if the spell can be used now, or 0 at the first obstacle, with a text for some of
// them. Several refusals leave the message as it was, so a caller should start with an empty one.
// skipValidation drops the equipment, prerequisite and victory checks only; channelling, stats,
// cooldown, shards and moves still count.
int32_t CUnit::GetActionAvailability(const CSpellDef* spell, int32_t skipValidation, int32_t includeArmy,
                                     std::string* message, int32_t* infiniteCooldown) const
{
    if (spell == nullptr) {
        return 0;
    }
    if (includeArmy != 0) {
        for (uint32_t index = 0; index < GetGroupedObjectCount(); ++index) {
            const auto* member = dynamic_cast<const CUnit*>(GetGroupedObject(index));
            // Members are asked with includeArmy 0, so they do not search further, and without a
            // message, so a member's refusal never reaches the caller. If none can act, the unit
            // itself is tested below.
            if (member != nullptr && member->GetActionAvailability(spell, skipValidation, 0, nullptr, nullptr) != 0) {
                return 1;
            }
        }
    }
    // Ranged attacks and special abilities are open to units that are no spellcasters.
    const bool ability = spell->IsRangedAttack() != 0 || spell->IsSpecialAbility() != 0;
    if (!ability && !IsSpellcaster()) {
        return 0;
    }
    if (spell->IsCastable() != 0 && m_PreventSpellcasting != 0) {
        return 0;
    }
    CPlayer* owner = PeekWorldPlayer(GetOwner());
    if (skipValidation == 0) {
        if (spell->IsRangedAttack() != 0) {
            // A ranged attack is the unit's only while its own equipment
            // unlocks it; army members answered above.
            if (!HasRangedAttackSpell(spell, 0)) {
                SetUnitSpellMessage(message, UNIT_SPELL_TEXT_TABLE, "AttackUnavailable");
                return 0;
            }
        } else if (spell->ArePrerequisitesMet(owner, this) == 0) {
            SetUnitSpellMessage(message, UNIT_SPELL_TEXT_TABLE, "SpellRequirements");
            return 0;
        }
        // A spell that wins the game needs the spell victory enabled.
        const CWorld* world = GetWorld();
        // This refusal gives no text.
        if (spell->HasSpellVictoryModifier() != 0 && world != nullptr &&
            world->IsVictoryConditionEnabled(VICTORY_CONDITION_SPELL) == 0) {
            return 0;
        }
    }
    if (m_Channeling != 0) {
        SetUnitSpellMessage(message, "UnitActions", "CannotCastWhileChanneling");
        return 0;
    }
    const COrvaneDefs* defs = GetGlobalDefs();
    // The exemption needs both a sovereign and the setting in the global definitions; without
    // definitions the requirements apply.
    const bool exempt = IsSovereign() && defs != nullptr && defs->IsSovereignExemptFromSpellStatReqs != 0;
    if (!exempt) {
        for (const auto& [stat, minimum] : spell->GetRequiredStats()) {
            // The minimum itself is enough: a requirement of 10 refuses 9 and accepts 10.
            if (GetUnitStat(stat.c_str()) < minimum) {
                if (message != nullptr) {
                    // The same entry as the battle's refusal: the stat's name
                    // and the number, both as texts.
                    SmartPtr<CUnitStatType> type;
                    type.Attach(FindUnitStatType(stat.c_str()));
                    std::string number;
                    FormatNumber(number, minimum, 0, false);
                    *message = FormatCheckedText("spell stat requirement",
                                                 GetGameText(UNIT_SPELL_TEXT_TABLE, "SpellStatScoreTooLow"), "%s %s",
                                                 {SFormatArg::Text(type ? type->GetDisplayName().c_str() : stat.c_str()),
                                                  SFormatArg::Text(number.c_str())});
                }
                return 0;
            }
        }
    }
    // In a battle the counterpart keeps the battle's own cooldowns.
    const auto* tactical = dynamic_cast<const CTacticalUnit*>(m_TacticalUnit);
    const int32_t cooldown = tactical != nullptr ? tactical->GetSpellCooldown(spell->GetInternalName())
                                                 : GetSpellCooldown(spell->GetInternalName());
    // Any value but 0 blocks the spell, and -1 marks a cooldown without end.
    if (cooldown != 0) {
        SetUnitSpellMessage(message, UNIT_SPELL_TEXT_TABLE, cooldown == -1 ? "SpellInfiniteCooldown" : "SpellCooldown");
        // Written only on a cooldown refusal, so the caller has to set a starting value.
        if (infiniteCooldown != nullptr) {
            *infiniteCooldown = cooldown == -1 ? 1 : 0;
        }
        return 0;
    }
    if (spell->HasShardsToCast(owner, message) == 0) {
        return 0;
    }
    // An army member pays from the army's moves, not its own. With 1 move left, a cost of 1 passes
    // and a cost of 1.5 is refused.
    const CUnit* acting = IsInArmy() ? GetArmy() : this;
    if (float(acting->GetMovesLeft()) < spell->GetMoveCost()) {
        SetUnitSpellMessage(message, UNIT_SPELL_TEXT_TABLE, "SpellNoMoves");
        return 0;
    }
    if (IsArmy() && spell->CasterCanBeArmy() == 0) {
        SetUnitSpellMessage(message, UNIT_SPELL_TEXT_TABLE, "SpellNoArmy");
        return 0;
    }
    // Only self-targeted spells are stopped here; HasSpell finds the earlier cast through the
    // modifier instances it left on the unit.
    if (spell->CanStack() == 0 && spell->GetSpellTargetType() == UNIT_SPELL_TARGET_SELF && HasSpell(spell) != 0) {
        SetUnitSpellMessage(message, UNIT_SPELL_TEXT_TABLE,
                            spell->HasSummonUnitModifier() != 0 ? "SpellAlreadyCastSummoned" : "SpellAlreadyCastSelf");
        return 0;
    }
    return 1;
}

// Tells whether a modifier instance on the unit comes from the spell, matched by source name
// without regard to case. This is about effects in place, not about spells the unit has learned.
int32_t CUnit::HasSpell(const CSpellDef* spell) const
{
    if (spell == nullptr) {
        return 0;
    }
    CRecursiveLockGuard hold(m_ModifierLock);
    for (const COrvaneGameModifierInstance* instance : m_ModifierInstances) {
        if (instance != nullptr && instance->GetSourceType() == CSpellDef::TYPE_ID &&
            strcasecmp(instance->GetSourceName().c_str(), spell->GetInternalName()) == 0) {
            return 1;
        }
    }
    return 0;
}

// Posts the cast to the unit's own listener and does not carry it out. A 1 means the event was
// posted, not that the spell took effect. Availability is not tested here, so callers check it
// beforehand.
int32_t CUnit::RequestCastSpell(const char* spellName, int32_t x, int32_t y, const std::vector<int32_t>& targets,
                                float manaCost, const std::vector<int32_t>& casters, int32_t cooldownFlag,
                                int32_t forceImmediate)
{
    CSpellRepository* repository = GetSpellRepository();
    CGameEventCenter* centre = GetGameEventCenter();
    if (repository == nullptr || centre == nullptr || GetListenerId() == 0) {
        return 0;
    }
    SmartPtr<CSpellDef> spell;
    spell.Attach(repository->FindSpell(spellName));
    if (!spell) {
        return 0;
    }
    // The cast time is cut to a whole number, so 0.5 counts as immediate while 1 selects the
    // cast-time event.
    const bool immediate = forceImmediate != 0 || int32_t(spell->GetCastTime()) == 0;
    const char* eventName =
        immediate ? CEventData_UnitCastSpell::EVENT_NAME : CEventData_UnitCastSpell::CAST_TIME_EVENT_NAME;
    auto* record = new (std::nothrow) CEventData_UnitCastSpell(eventName, GetObjectID(), spell->GetInternalName(), x,
                                                               y, targets, manaCost, casters, cooldownFlag);
    if (record == nullptr) {
        return 0;
    }
    centre->PostTo(GetListenerId(), CEvent(eventName, record));
    return 1;
}

// Takes over the stored cast, replacing an earlier one, and marks the unit as casting. A negative
// turn count becomes 0.
void CUnit::BeginChannelling(int32_t turns, std::unique_ptr<CEventData_UnitCastSpell> cast)
{
    m_PendingCastSpell = std::move(cast);
    m_Channeling = turns > 0 ? turns : 0;
    SetCasting(1);
}

// Takes one turn off per call and finishes the cast when the count reaches 0. With 2 turns, the
// first call leaves 1 and returns; the second goes on to the request.
void CUnit::UpdateChanneling()
{
    if (m_Channeling == 0) {
        return;
    }
    --m_Channeling;
    if (m_Channeling > 0) {
        return;
    }
    SetCasting(0);
    ResetCastingAnimation();
    // The channelling glow on the unit's tile goes with the cast: before
    // the cast, so an effect the cast leaves on the tile stays.
    if (CWorld* world = GetWorld()) {
        world->StopTileEffect(GetTileX(), GetTileY(), false);
    }
    // Moved into a local so that the unit no longer holds a pending cast when the request goes
    // out, and the record is freed on whichever path returns.
    std::unique_ptr<CEventData_UnitCastSpell> pending = std::move(m_PendingCastSpell);
    // The selected unit's actions panel drops the channelling entry.
    if (IsSelected()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
    if (pending == nullptr) {
        return;
    }
    SmartPtr<CSpellDef> spell;
    if (CSpellRepository* repository = GetSpellRepository()) {
        spell.Attach(repository->FindSpell(pending->GetSpellName().c_str()));
    }
    // The screens' spell-victory display shows the cast's outcome.
    if (spell && spell->HasSpellVictoryModifier() != 0) {
        GetGamePresentation().RefreshSpellVictoryDisplay();
    }
    std::string reason;
    // Checked anew because moves, shards or stats may have changed while the unit was channelling.
    // The reason is kept for the message below.
    if (spell && GetActionAvailability(spell.Get(), 0, 0, &reason, nullptr) != 0) {
        // The last argument forces an immediate cast; without it the spell's cast time would
        // select the cast-time event once more.
        RequestCastSpell(pending->GetSpellName().c_str(), pending->GetTileX(), pending->GetTileY(),
                         pending->GetChosenTargets(), pending->GetStrength(), pending->GetCasters(),
                         pending->GetCooldownFlag(), 1);
        return;
    }
    const CWorld* world = GetWorld();
    // Only the player at this machine who owns the unit is told about the lost cast.
    if (world != nullptr && world->LocalPlayerIndex == GetOwner()) {
        const std::string text = FormatCheckedText(
            "channelling cancelled", GetGameText("Warnings", "SpellChannelingCanceled_Message"), "%s %s %s",
            {SFormatArg::Text(spell ? spell->GetDisplayName().c_str() : pending->GetSpellName().c_str()),
             SFormatArg::Text(GetName().c_str()), SFormatArg::Text(reason.c_str())});
        GetGamePresentation().ShowMessageBox(GetGameText("Warnings", "SpellChannelingCanceled_Title"), text.c_str(),
                                             nullptr, 0);
    }
}

// Ends channelling without casting. It can also be called with no cast stored; the marks are
// cleared all the same.
void CUnit::CancelChanneling()
{
    m_Channeling = 0;
    SetCasting(0);
    ResetCastingAnimation();
    // The spell's name is in the stored cast, so the victory display is handled before the reset
    // below.
    if (m_PendingCastSpell != nullptr) {
        SmartPtr<CSpellDef> spell;
        if (CSpellRepository* repository = GetSpellRepository()) {
            spell.Attach(repository->FindSpell(m_PendingCastSpell->GetSpellName().c_str()));
        }
        if (spell && spell->HasSpellVictoryModifier() != 0) {
            GetGamePresentation().RefreshSpellVictoryDisplay();
        }
    }
    m_PendingCastSpell.reset();
    // The selected unit's actions panel drops the channelling entry.
    if (IsSelected()) {
        GetGamePresentation().RequestMainScreenRefresh();
    }
}

void CUnit::ResetCastingAnimation()
{
    m_AnimationStatus = 0;
    // An unregistered unit gets just the status reset, with no request for a new look.
    if (IsRegistered()) {
        RequestLookUpdate(true);
        m_GraphicsDirty = 1;
    }
}

void CUnit::SetCasting(int32_t casting)
{
    const int32_t mark = casting != 0 ? 1 : 0;
    // Any nonzero value is stored as 1, and the graphics are marked for renewal only on a real
    // change.
    if (mark != m_Casting) {
        m_Casting = mark;
        m_GraphicsDirty = 1;
    }
}

// An army counts as casting when at least one member is; if none is, its own mark decides.
int32_t CUnit::IsCasting() const
{
    if (IsArmy()) {
        for (uint32_t index = 0; index < GetGroupedObjectCount(); ++index) {
            // The member comes with a reference of its own.
            CBasicGameObject* object = GetGroupedObject(index);
            const auto* member = dynamic_cast<const CUnit*>(object);
            // Read before the release, since the member may not outlive it.
            const bool casting = member != nullptr && member->IsCasting() != 0;
            if (object != nullptr) {
                object->Release();
            }
            if (casting) {
                return 1;
            }
        }
    }
    return m_Casting;
}
