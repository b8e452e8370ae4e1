// The tactical unit's buttons on the battle screen, the defence that ends
// its turn, the automatic defence when it has nothing left to do, and what
// its battle map tile holds for it.
#include "game/Battle/BattleReportText.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/OrvaneGameModifier.h"
#include "game/Map/MapData.h"
#include "game/Map/MapTileInfo.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "game/Spells/TacticalSpellCasting.h"
#include "game/World/GameText.h"
#include "game/World/World.h"

#include <algorithm>
#include <set>
#include <vector>

namespace
{
// Gives back one reference for each non-null entry, then empties the list so no released pointer
// stays behind and a second call does nothing.
void ReleaseSpells(std::vector<CSpellDef*>& spells)
{
    for (CSpellDef* spell : spells) {
        if (spell != nullptr) {
            spell->Release();
        }
    }
    spells.clear();
}
}

// Answers 1 or 0 for a button. Only the cast case fills reason, and only on some of its refusals,
// so a caller can get 0 with reason untouched.
int32_t CTacticalUnit::CanPerformAction(uint32_t action, std::string* reason) const
{
    // Knocked prone refuses every button, even the purely informative ones, before the action is
    // looked at.
    if (m_KnockedProne != 0) {
        return 0;
    }
    switch (action) {
    case ACTION_BUTTON_INFO:
    case ACTION_BUTTON_VIEW_MODE:
    case ACTION_BUTTON_DETAILS:
        return 1;
    case ACTION_BUTTON_DEFEND:
        // A unit passes its turn standing: not on its way, not striking or
        // casting. (The world unit's idle status is no measure here: a
        // tactical unit stands in its battle idle.)
        return IsStanding() && !m_AttackTarget && m_CastThisTurn == 0 && IsReady() != 0 ? 1 : 0;
    case ACTION_BUTTON_CAST: {
        if (m_CanAttack == 0) {
            return 0;
        }
        if (m_WorldUnit) {
            const CWorld* world = GetWorld();
            const bool local = world != nullptr && CBasicGameObject::GetOwner() == world->LocalPlayerIndex;
            const bool caster = m_WorldUnit->IsSpellcaster();
            bool tactical = false;
            if (caster) {
                std::vector<CSpellDef*> spells;
                m_WorldUnit->GetCastableSpells(spells);
                // One tactical spell is enough. The answer is kept as a bool because the spells
                // are released right after and must not be read again.
                tactical = std::any_of(spells.begin(), spells.end(), [](const CSpellDef* spell) {
                    return spell != nullptr && spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL;
                });
                ReleaseSpells(spells);
            }
            // A spellcaster of the local player is settled here: 1 with a tactical spell, 0
            // without one and with no reason given.
            if (local && caster) {
                return tactical ? 1 : 0;
            }
            // Another player's caster that does have tactical spells is refused silently, since
            // the text about having none would be untrue. Non-casters, casters of other players
            // without such spells and units with no world unit go on to the text.
            if (tactical) {
                return 0;
            }
        }
        if (reason != nullptr) {
            *reason = GetGameText(BATTLE_TACTICAL_WINDOW_TABLE, "NoTacticalSpells");
        }
        return 0;
    }
    default:
        return 0;
    }
}

// The result does not tell whether the action ran: defend and cast return 0 after doing their
// work, just as a refused action does. Only view mode and details return 1.
int CTacticalUnit::PerformAction(int32_t code)
{
    // The sign is tested before the cast to unsigned, where -1 would turn into 4294967295. The
    // permission is asked again here, so a caller need not have checked it.
    if (code < 0 || CanPerformAction(uint32_t(code), nullptr) == 0) {
        return 0;
    }
    IGamePresentation& presentation = GetGamePresentation();
    switch (uint32_t(code)) {
    case ACTION_BUTTON_VIEW_MODE:
        presentation.SetTacticalViewMode(1);
        return 1;
    case ACTION_BUTTON_DETAILS:
        presentation.OpenUnitDetailsImmediate(m_WorldUnit.Get());
        return 1;
    case ACTION_BUTTON_DEFEND:
        AutoDefend();
        return 0;
    case ACTION_BUTTON_CAST:
        presentation.OpenTacticalSpellBook(this);
        return 0;
    default:
        return 0;
    }
}

// Ends the unit's turn in two steps: the modifiers of the "AutoDefend" spell are applied to the
// unit, then its moves and its right to move and attack are taken away. The button is refused to a
// prone unit, so a call from PerformAction leaves m_Defending at 0; CheckRemainingActions does let
// a prone unit through, and its flag is copied.
void CTacticalUnit::AutoDefend()
{
    // A charging unit leaves with nothing changed, its moves and flags included.
    if (m_Charging != 0) {
        return;
    }
    if (!CBasicGameObject::IsDestroyed()) {
        CSpellRepository* repository = GetSpellRepository();
        CWorld* world = GetWorld();
        SmartPtr<CSpellDef> spell;
        if (repository != nullptr) {
            spell.Attach(repository->FindSpell("AutoDefend"));
        }
        // Without the spell or the world only the modifiers are skipped; the turn still ends
        // below. The same holds for a destroyed unit.
        if (spell && world != nullptr) {
            for (CDataDefObject* object : spell->GetModifiers()) {
                const COrvaneGameModifier* modifier = dynamic_cast<const COrvaneGameModifier*>(object);
                if (modifier == nullptr) {
                    continue;
                }
                SmartPtr<COrvaneGameModifierInstance> instance;
                instance.Attach(CreateTacticalSpellModifierInstance(modifier, *spell, *this, this));
                if (instance) {
                    world->ApplyGameModifierToTacticalObject(instance.Get(), this, nullptr);
                }
            }
        }
    }
    // Only a prone defender braces (the hit reaction reads it).
    m_Defending = m_KnockedProne;
    m_CanMove = 0;
    m_CanAttack = 0;
    m_MaulActive = 0;
    SetMovesLeft(0);
    m_Walking = 0;
    CancelMove();
    GetGamePresentation().RefreshTacticalView();
}

// Looks for anything the unit could still do, from spells to combat abilities to enemies in reach,
// and defends for it when all three searches fail. Each search runs only if the ones before it
// found nothing.
void CTacticalUnit::CheckRemainingActions()
{
    // Goes on only for a started turn in which the unit is prone or can no longer move. Leaving
    // here keeps m_TurnStarted set, so a later call can still make the check.
    if (m_TurnStarted == 0 || (m_KnockedProne == 0 && m_CanMove != 0)) {
        return;
    }
    bool anything = false;
    if (m_WorldUnit && m_WorldUnit->IsSpellcaster()) {
        const CWorld* world = GetWorld();
        const CPlayer* owner = world != nullptr ? world->GetPlayer(CBasicGameObject::GetOwner()) : nullptr;
        // With a known owner, mana of exactly 0 skips the spells altogether; without one the mana
        // is not tested and each spell decides for itself.
        if (owner == nullptr || owner->GetResourceAmount("Mana") > 0.0f) {
            std::vector<CSpellDef*> spells;
            m_WorldUnit->GetCastableSpells(spells);
            anything = std::any_of(spells.begin(), spells.end(),
                                   [this](const CSpellDef* spell) { return CanCastTacticalSpell(spell, nullptr) != 0; });
            ReleaseSpells(spells);
        }
    }
    if (!anything && m_WorldUnit && HasTacticalAbilities() != 0) {
        std::set<CSpellDef*> abilities;
        m_WorldUnit->CollectCombatAbilitySpells(abilities);
        // No break on a hit: every collected spell has to be released. The short circuit below
        // only spares the further cast tests.
        for (CSpellDef* spell : abilities) {
            anything = anything || CanCastTacticalSpell(spell, nullptr) != 0;
            spell->Release();
        }
    }
    if (!anything) {
        if (const CTacticalBattle* battle = GetTacticalBattle()) {
            for (CTacticalUnit* other : battle->GetUnits()) {
                if (other == nullptr || other == this ||
                    other->CBasicGameObject::GetOwner() == CBasicGameObject::GetOwner()) {
                    continue;
                }
                // One unit of another owner that can be reached by the selected spell or in melee
                // keeps the turn open.
                if (CanCastSelectedSpellOn(other, nullptr, 0) != 0 || CanMeleeAttack(other, 0, 0) != 0) {
                    anything = true;
                    break;
                }
            }
        }
    }
    if (!anything) {
        AutoDefend();
    }
    // Cleared whether or not something was found, so the search is not repeated until the flag is
    // set again.
    m_TurnStarted = 0;
}

void CTacticalUnit::ApplyTileModifiers()
{
    CWorld* world = GetWorld();
    CMapData* map = world != nullptr ? world->TacticalMapData : nullptr;
    const int32_t x = CBasicGameObject::GetTileX();
    const int32_t y = CBasicGameObject::GetTileY();
    // Negative coordinates must stop here, as the unsigned casts below would make huge tile
    // indices of them.
    if (map == nullptr || x < 0 || y < 0) {
        return;
    }
    const CMapTileInfo* tile = map->PeekTile(uint32_t(x), uint32_t(y));
    // A copy: an effect may change the tile's list.
    std::vector<COrvaneGameModifierInstance*> instances;
    for (int32_t i = 0; tile != nullptr && i < tile->GetNumModifiers(); ++i) {
        if (COrvaneGameModifierInstance* instance = tile->GetModifier(i)) {
            instances.push_back(instance);
        }
    }
    for (COrvaneGameModifierInstance* instance : instances) {
        // Tested on every pass, because one modifier may destroy the unit and the rest must then
        // not be applied. The release below still runs for each instance, or its reference would
        // leak.
        if (!CBasicGameObject::IsDestroyed()) {
            world->ApplyGameModifierToTacticalObject(instance, this, nullptr);
        }
        instance->Release();
    }
}

// Lets the base class gather the tile's objects first, then adds the battle's unit on that tile if
// it is not listed yet, and returns the length of the final list.
int32_t CTacticalUnit::CollectTileObjects(int32_t x, int32_t y, int32_t code)
{
    CMobileGameObject::CollectTileObjects(x, y, code);
    const CTacticalBattle* battle = GetTacticalBattle();
    CTacticalUnit* unit = battle != nullptr ? battle->FindUnitAtTile(x, y, 1) : nullptr;
    const std::vector<CBasicGameObject*>& listed = GetInteractionList();
    if (unit != nullptr && std::find(listed.begin(), listed.end(), unit) == listed.end()) {
        // Held while the list is rebuilt with the unit at its end.
        std::vector<SmartPtr<CBasicGameObject>> held(listed.begin(), listed.end());
        std::vector<CBasicGameObject*> objects(listed.begin(), listed.end());
        objects.push_back(unit);
        SetInteractionList(objects);
    }
    return int32_t(GetInteractionList().size());
}
