// The tactical map view's selection and its ground highlights: the
// selected unit (by id), its movement, attack and spell ranges on the base
// highlight, a hovered unit's previewed range, the hover colour and the
// unit indicator.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalTileValidator.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/SelectableObject.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/MapSelection.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/World.h"

#include <cmath>
#include <memory>

namespace
{
bool IsTacticalMoveRadiusOn()
{
    return IsMapOptionOn(MAP_OPTION_MOVE_RADIUS, true);
}

} // namespace

float CTacticalMapViewWindow::GetSpellRange(const CSpellDef& spell, const CTacticalUnit& caster)
{
    const CWorld* world = GetWorld();
    return world != nullptr ? CSpellWorldTargetRules(spell, *world).GetRange(caster.GetWorldUnit())
                            : spell.GetRange();
}

void CTacticalMapViewWindow::TakeDefsColour(SDefColor COrvaneDefs::*field, float* rgba)
{
    const COrvaneDefs* defs = GetGlobalDefs();
    const SDefColor colour = defs != nullptr ? defs->*field : SDefColor{1.0f, 1.0f, 1.0f, 1.0f};
    rgba[0] = colour.r;
    rgba[1] = colour.g;
    rgba[2] = colour.b;
    rgba[3] = colour.a;
}

int32_t CTacticalMapViewWindow::GetShownRangeUnitID()
{
    return GetTacticalMapViewShared().shownRangeUnitID;
}

CTacticalUnit* CTacticalMapViewWindow::GetSelectedUnit() const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr && m_SelectedUnitID >= 0 ? battle->GetTacticalUnitByID(m_SelectedUnitID) : nullptr;
}

void CTacticalMapViewWindow::SelectUnit(CTacticalUnit* unit)
{
    m_SelectedUnitID = unit != nullptr ? unit->GetObjectID() : -1;
    m_SelectionRefresh = 1;
    const bool local = unit != nullptr && IsLocalPlayersObject(unit);
    STacticalMapViewShared& shared = GetTacticalMapViewShared();
    if (IsTacticalMoveRadiusOn()) {
        if (local && unit->GetObjectID() != shared.shownRangeUnitID) {
            SetHighlightValidator(new CTacticalTileValidator(GetSectorMapper(), unit));
            ShowMovementArea(unit, 0);
            shared.shownRangeUnitID = unit->GetObjectID();
        } else if (!local) {
            shared.shownRangeUnitID = -1;
            HideTileHighlight();
        }
    }
    if (local) {
        SetDefaultMode();
    } else {
        HideTileHighlight();
    }
}

void CTacticalMapViewWindow::OnObjectSelected(CBasicGameObject* object, int32_t centre, int32_t alreadySelected)
{
    if (object == nullptr) {
        return;
    }
    if (centre != 0) {
        EnsureObjectOnScreen(object);
    }
    if (alreadySelected != 0) {
        return;
    }
    auto* selectable = dynamic_cast<CSelectableObject*>(object);
    if (selectable == nullptr) {
        EchoDebugMessage("ERROR: dynamic cast from BasicGameObject to SelectableGameObject FAILED in "
                         "CSectorMapper::SelectBasicGameObject");
        return;
    }
    selectable->PlaySelectionSound();
    if (auto* unit = dynamic_cast<CTacticalUnit*>(object)) {
        if (CTacticalWnd* screen = GetTacticalScreen()) {
            screen->SetActionBarUnit(unit);
        }
        SelectUnit(unit);
    }
}

void CTacticalMapViewWindow::OnObjectRemoved(CBasicGameObject* object)
{
    if (auto* unit = dynamic_cast<CTacticalUnit*>(object)) {
        DeselectUnit(unit);
    }
}

void CTacticalMapViewWindow::DeselectUnit(CTacticalUnit* unit)
{
    CTacticalUnit* selected = GetSelectedUnit();
    if (unit != nullptr && unit->GetObjectID() != m_SelectedUnitID) {
        return;
    }
    // Forgotten before the shell is told: its deselection comes back here
    // and finds nothing selected.
    m_SelectedUnitID = -1;
    SetDefaultMode();
    HideTileHighlight();
    if (selected != nullptr) {
        DeselectObject(selected, 1);
    }
}

void CTacticalMapViewWindow::ClearSelection()
{
    DeselectUnit(nullptr);
}

void CTacticalMapViewWindow::ShowMoveRange(CTacticalUnit* unit, int32_t preview)
{
    if (!IsTacticalMoveRadiusOn()) {
        return;
    }
    STacticalMapViewShared& shared = GetTacticalMapViewShared();
    if (unit != nullptr && (preview != 0 || IsLocalPlayersObject(unit))) {
        // The range shown stays as it is while the same unit is shown.
        if (unit->GetObjectID() != shared.shownRangeUnitID) {
            SetHighlightValidator(new CTacticalTileValidator(GetSectorMapper(), unit));
            ShowMovementArea(unit, preview);
            shared.shownRangeUnitID = unit->GetObjectID();
        }
        return;
    }
    shared.shownRangeUnitID = -1;
    HideTileHighlight();
}

void CTacticalMapViewWindow::ShowMovementArea(CTacticalUnit* unit, int32_t preview)
{
    if (unit == nullptr || (preview == 0 && !IsLocalPlayersObject(unit))) {
        HideTileHighlight();
        return;
    }
    if (m_RangeRefresh == 0 && m_SelectionRefresh == 0) {
        return;
    }
    m_RangeRefresh = 0;
    m_SelectionRefresh = 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (preview != 0) {
        m_LastShownSerial = int32_t(unit->GetSerial());
        TakeDefsColour(&COrvaneDefs::TacticalMoveRangeHighlightColor, colour);
        SetTileHighlightColor(colour);
        SetHighlightRadius(int32_t(std::ceil(float(unit->GetMovesPerTurn()))));
        // Another side's unit is previewed with its whole movement, not
        // the moves it has left now.
        if (m_TileHighlight) {
            m_TileHighlight->SetCenter(unit->GetTileX(), unit->GetTileY());
            m_TileHighlight->RefreshHighlight(0.0f, 1);
        }
    } else {
        if (m_LastShownSerial == 0 && unit->GetSerial() == 0) {
            return;
        }
        m_LastShownSerial = 0;
        if (unit->CanAct() == 0) {
            HideTileHighlight();
            return;
        }
        TakeDefsColour(&COrvaneDefs::TacticalMoveHighlightColor, colour);
        SetTileHighlightColor(colour);
        SetHighlightRadius(int32_t(std::ceil(float(unit->GetMovesLeft()))));
        SetTileHighlightTile(unit->GetTileX(), unit->GetTileY(), 0);
    }
    if (IsTacticalMoveRadiusOn()) {
        RevealTileHighlight(preview);
    }
}

void CTacticalMapViewWindow::ShowAttackRange(CTacticalUnit* unit)
{
    if (unit == nullptr || !IsLocalPlayersObject(unit)) {
        return;
    }
    SetHighlightValidator(nullptr);
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    TakeDefsColour(&COrvaneDefs::TacticalAttackHighlightColor, colour);
    SetTileHighlightColor(colour);
    ShowUnitAttackArea(unit);
    RevealTileHighlight(0);
}

void CTacticalMapViewWindow::ShowUnitAttackArea(CTacticalUnit* unit)
{
    if (unit == nullptr || !IsLocalPlayersObject(unit)) {
        return;
    }
    if (unit->CanDoAction(CTacticalUnit::ACTION_ATTACK, 0, nullptr) == 0) {
        SetTileHighlightTile(unit->GetTileX(), unit->GetTileY(), 0);
        HideTileHighlight();
        return;
    }
    // The radius first: the centring rebuilds the highlight with it.
    SetHighlightRadius(int32_t(unit->GetWeaponRange()));
    SetTileHighlightTile(unit->GetTileX(), unit->GetTileY(), 0);
}

void CTacticalMapViewWindow::ShowSpellRadius(CTacticalUnit* unit)
{
    if (unit == nullptr || !IsLocalPlayersObject(unit) || m_Spell == nullptr ||
        unit->CanCastTacticalSpell(m_Spell, nullptr) == 0) {
        return;
    }
    // The area the spell strikes round the tile under the mouse; its range
    // is the spell-range highlight's, round the caster.
    SetHighlightRadius(int32_t(m_Spell->GetRadius()));
}

void CTacticalMapViewWindow::RefreshSelectionHighlight(CTacticalUnit* unit)
{
    CTacticalUnit* selected = GetSelectedUnit();
    const bool localSelected = selected != nullptr && IsLocalPlayersObject(selected);
    if (unit != nullptr && unit != selected && localSelected) {
        return;
    }
    if (!localSelected) {
        HideTileHighlight();
        if (selected == nullptr) {
            m_InputMode = MODE_DEFAULT;
        }
        return;
    }
    if (selected->IsDestroyed() != 0) {
        HideTileHighlight();
        return;
    }
    bool ranged = true;
    if (IsSpellTargetMode()) {
        ShowSpellRadius(selected);
    } else if (IsDefaultMode()) {
        ShowMovementArea(selected, 0);
    } else if (IsOrderMode() || m_InputMode == MODE_ATTACK) {
        ShowUnitAttackArea(selected);
    } else {
        ranged = false;
    }
    // Also after a unit that cannot act hid it: the ring round the unit
    // stays while the option asks for ranges.
    if (ranged && IsTacticalMoveRadiusOn()) {
        RevealTileHighlight(0);
    }
}

void CTacticalMapViewWindow::RevealTileHighlight(int32_t acceptAll)
{
    if (!m_TileHighlight) {
        return;
    }
    if (m_TileHighlight->IsShown() == 0) {
        m_TileHighlight->SetShown(1);
    }
    if (m_TileHighlight->AreTilesDirty() || m_TileHighlight->IsGeometryDirty()) {
        m_TileHighlight->RefreshHighlight(0.0f, acceptAll);
    }
}

void CTacticalMapViewWindow::ShowUnitIndicator(CTacticalUnit* unit)
{
    if (!m_UnitIndicatorHighlight) {
        return;
    }
    if (unit == nullptr) {
        m_UnitIndicatorHighlight->SetShown(0);
        return;
    }
    m_UnitIndicatorHighlight->SetRadius(unit->GetFootprintRadius(), 0);
    m_UnitIndicatorHighlight->SetCenter(unit->GetTileX(), unit->GetTileY());
    m_UnitIndicatorHighlight->SetShown(1);
    m_UnitIndicatorHighlight->RefreshHighlight(0.0f, 0);
}

void CTacticalMapViewWindow::SetHighlightValidator(CTacticalTileValidator* validator)
{
    std::unique_ptr<CTileValidator> owned(validator);
    if (m_TileHighlight) {
        m_TileHighlight->SetTileValidator(std::move(owned));
    }
}

void CTacticalMapViewWindow::SetHoverHighlightColor(const float* rgba)
{
    if (!m_HoverHighlight || rgba == nullptr) {
        return;
    }
    m_HoverHighlight->SetColor(rgba);
    // A colour that changed is seen at once; the same colour rebuilds nothing.
    if (m_HoverHighlight->AreTilesDirty()) {
        m_HoverHighlight->RefreshHighlight(0.0f, 0);
    }
}

void CTacticalMapViewWindow::HideSpellHighlights()
{
    if (m_SpellRangeHighlight) {
        m_SpellRangeHighlight->SetShown(0);
    }
}

void CTacticalMapViewWindow::EndSpellTargeting()
{
    m_Spell = nullptr;
    m_InvalidTargetText.clear();
    HideSpellHighlights();
    SetHoverHighlightColor(HOVER_NEUTRAL);
}

void CTacticalMapViewWindow::SetHighlightRadius(int32_t radius)
{
    if (m_TileHighlight) {
        // The movement area is a square the validator trims; the other
        // ranges are discs.
        m_TileHighlight->SetRadius(radius, IsDefaultMode() ? 0 : 1);
    }
}
