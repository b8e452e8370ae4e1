// The cast from the spell book: on the world map through the map view with
// a caster picked (or chosen by the player), in battle through the tactical
// view or as a timed cast of the acting unit. The book itself posts nothing.
#include "game/Screens/SpellBook/SpellBookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Screens/SpellBook/SpellBookAvailableEntry.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/CasterSelection.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Spells/SpellDef.h"

#include <vector>

namespace
{
constexpr int32_t SPELL_TYPE_STRATEGIC = 0;

void PlayRefusal()
{
    GetGamePresentation().PlaySound(CSpellBookWnd::REFUSAL_SOUND, 1, 0);
}

CMainMapViewWindow* BookWorldMapView()
{
    CMainGameWnd* screen = GetMainGameWnd();
    CMainMapViewWindow* view = screen != nullptr ? screen->GetMapView() : nullptr;
    return view != nullptr ? view : CurrentMainMapView;
}

bool IsBattleShown()
{
    const CTacticalWnd* battle = GetTacticalScreen();
    return battle != nullptr && !battle->IsHidden(false);
}

void BeginWorldCast(CSpellDef* spell, CUnit* caster)
{
    if (CMainMapViewWindow* view = BookWorldMapView()) {
        view->BeginSpellCast(spell, caster);
    }
}
} // namespace

bool ShouldPromptForCaster(const CSpellDef* spell)
{
    if (spell == nullptr) {
        return false;
    }
    return spell->AlwaysPromptsForCaster() != 0 || int64_t(spell->GetCastTime()) != 0 || spell->GetRange() >= 0.0f;
}

void CSpellBookWnd::CastSpellFromRow(CCustomListBoxEntry* row)
{
    auto* available = dynamic_cast<CSpellBookAvailableEntry*>(row);
    CSpellDef* spell = available != nullptr ? available->GetSpell() : nullptr;
    if (spell == nullptr || m_Player == nullptr) {
        PlayRefusal();
        return;
    }
    // Held across the cast: hiding the popup empties nothing the cast needs,
    // but a list refilled meanwhile would free the row's spell.
    SmartPtr<CSpellDef> held(spell);
    if (!IsBattleShown() || spell->GetSpellType() == SPELL_TYPE_STRATEGIC) {
        if (spell->GetSpellType() == CSpellDef::SPELL_TYPE_TACTICAL) {
            PlayRefusal();
            return;
        }
        // A row listed in mode 1 was never checked against the player's
        // mana, shards and costs: the world map must not cast it unpaid.
        if (m_Player->CanAffordSpell(spell, nullptr, 0) == 0) {
            PlayRefusal();
            return;
        }
        CastStrategicSpell(spell);
        return;
    }

    CTacticalWnd* battle = GetTacticalScreen();
    CTacticalMapViewWindow* view = battle != nullptr ? battle->GetMapView() : nullptr;
    if (view == nullptr) {
        PlayRefusal();
        return;
    }
    SmartPtr<CTacticalUnit> actor(m_TacticalCaster ? m_TacticalCaster.Get() : view->GetSelectedUnit());
    HideSpellBookPopup();
    // The unit may have fallen while the book was open.
    if (!actor || actor->IsDead() != 0 || actor->IsDestroyed() != 0) {
        EchoDebugMessage("WARNING: Spellbook wnd: the caster of %s is gone; the cast is skipped",
                         spell->GetInternalName());
        return;
    }
    if (int64_t(spell->GetCastTime()) != 0) {
        actor->StartChargingSpellAndPayCost(spell);
        return;
    }
    if (view->GetSelectedUnit() != actor.Get()) {
        view->SelectUnit(actor.Get());
    }
    view->BeginSpellCast(spell);
}

void CSpellBookWnd::CastStrategicSpell(CSpellDef* spell)
{
    if (m_Player == nullptr || spell == nullptr) {
        return;
    }
    const bool prompt = ShouldPromptForCaster(spell);
    std::vector<CUnit*> candidates;
    m_Player->CollectUnitsAbleToCast(spell, candidates);
    bool cast = false;
    for (auto it = candidates.begin(); it != candidates.end();) {
        if ((*it)->GetActionAvailability(spell, 0, 0, nullptr, nullptr) == 0) {
            (*it)->Release();
            it = candidates.erase(it);
            continue;
        }
        if (!prompt) {
            BeginWorldCast(spell, *it);
            cast = true;
            break;
        }
        ++it;
    }
    if (!cast) {
        if (candidates.size() == 1) {
            BeginWorldCast(spell, candidates.front());
        } else if (!prompt) {
            EchoDebugMessage("WARNING: Spellbook wnd is trying to cast a strategic spell %s with no valid "
                             "spellcasters available",
                             spell->GetInternalName());
        } else if (candidates.empty()) {
            EchoDebugMessage("WARNING: Spellbook wnd is trying to cast a strategic spell %s with no valid "
                             "spellcasters available for the user to choose from",
                             spell->GetInternalName());
        } else {
            OpenCasterSelection(spell, candidates);
        }
    }
    for (CUnit* unit : candidates) {
        unit->Release();
    }
    HideSpellBookPopup();
}
