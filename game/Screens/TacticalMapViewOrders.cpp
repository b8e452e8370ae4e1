// The tactical map view's orders and input modes: the routing of window
// messages, the modes and what entering and leaving them shows, spell
// targeting by the left button, the right button's ladder of orders, the
// double click's unit details, cancelling a channelled spell and the debug
// teleport.

#include "game/Screens/TacticalMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/CheatEventRecords.h"
#include "game/Events/CheatListener.h"
#include "game/Events/GameEventCenter.h"
#include "game/SceneNodes/TileHighlightGraphic.h"
#include "game/Screens/ConfirmCancelChannellingTacticalSpellMessageData.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellWorldTargetRules.h"
#include "game/World/GameText.h"

#include <new>
#include <string>

namespace
{
constexpr const char* TACTICAL_INVALID_SPELL_TABLE = "Spellcasting";
constexpr const char* TACTICAL_INVALID_SPELL_KEY = "InvalidSpell";
constexpr const char* TACTICAL_INVALID_SPELL_PICTURE = "F_Sorcery_Full.png";

// The unit keeps a spell going: its charge in the battle's turns, or its
// world unit's channelling.
bool IsBattleUnitChanneling(const CTacticalUnit& unit)
{
    return unit.IsCharging() != 0 || unit.IsChanneling() != 0;
}

// The name of the spell the unit charges; "" when none is found.
std::string ChannelledSpellName(CTacticalBattle& battle, const CTacticalUnit& unit)
{
    for (const auto& entry : battle.GetTurnOrder().GetWaitingEntries()) {
        if (entry->GetKind() == InitiativeEvent::KIND_CHARGED_SPELLCAST && entry->GetUnit() == &unit &&
            entry->GetSpell() != nullptr) {
            return entry->GetSpell()->GetDisplayName();
        }
    }
    return std::string();
}


// The path target cleared and the walk stopped.
void StopBattleUnit(CTacticalUnit& unit)
{
    unit.SetApproachTarget(nullptr);
    unit.CancelMove();
}
} // namespace

intptr_t CTacticalMapViewWindow::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const int32_t x = GetGuiPointX(data);
    const int32_t y = GetGuiPointY(data);
    CTacticalWnd* screen = GetTacticalScreen();
    switch (code) {
    case MWIN_HOVER:
        return OnMouseMove(-1, nullptr, x, y);
    case MWIN_MOUSE_LEAVE:
        SetCursor(DEFAULT_CURSOR, 0);
        return 1;
    case MWIN_MOUSE_MOVE:
        HandleMouseMoveMessage(x, y);
        return 1;
    case MWIN_LEFT_CLICK:
        if (screen != nullptr) {
            screen->ResetActionSelection();
        }
        OnLeftClick(m_LastMouseX, m_LastMouseY, uint32_t(param));
        return 1;
    case MWIN_RIGHT_CLICK:
        if (screen != nullptr) {
            screen->ResetActionSelection();
        }
        OnRightClick(m_LastMouseX, m_LastMouseY, uint32_t(param));
        return 1;
    case MWIN_LEFT_DOUBLE_CLICK:
        OnDoubleClick(m_LastMouseX, m_LastMouseY);
        HandleCameraMouse(code, x, y, uint32_t(param));
        return 1;
    case MWIN_LEFT_DOWN:
    case MWIN_LEFT_UP:
    case MWIN_MIDDLE_DOWN:
    case MWIN_MIDDLE_UP:
    case MWIN_WHEEL:
        HandleCameraMouse(code, x, y, uint32_t(param));
        return 1;
    case MWIN_VALUE_CHANGED:
        // The battle screen's pan: across in the param, along in the data.
        HandleCameraMouse(code, int32_t(intptr_t(param)), int32_t(intptr_t(data)), 0);
        return 1;
    case MWIN_BUTTON_CLICKED:
        return 1;
    case MWIN_TICK:
        HandleUpdateTick(uint32_t(param));
        return 1;
    default:
        return 0;
    }
}

void CTacticalMapViewWindow::HandleMouseMoveMessage(int32_t x, int32_t y)
{
    HandleCameraMouse(MWIN_MOUSE_MOVE, x, y, 0);
    const CSectorMapper* mapper = GetSectorMapper();
    if (mapper == nullptr) {
        return;
    }
    float ground[3] = {0.0f, 0.0f, 0.0f};
    PickTerrainPoint(x, y, ground);
    const int32_t tileX = mapper->PositionToTileX(ground[0]);
    const int32_t tileY = mapper->PositionToTileY(ground[1]);
    CTacticalUnit* selected = GetSelectedUnit();
    if (tileX != m_LastHoverTileX || tileY != m_LastHoverTileY) {
        m_LastHoverTileX = tileX;
        m_LastHoverTileY = tileY;
        m_RangeRefresh = 1;
        if (!IsSpellTargetMode()) {
            const CWorld* world = GetWorld();
            CTacticalUnit* hovered = world != nullptr ? world->FindTacticalObjectNear(tileX, tileY, 1) : nullptr;
            if (hovered != nullptr && hovered != selected) {
                ShowMoveRange(hovered, 1);
            } else if (selected != nullptr) {
                ShowMoveRange(selected, 0);
            } else if (IsMapOptionOn(MAP_OPTION_MOVE_RADIUS, true)) {
                GetTacticalMapViewShared().shownRangeUnitID = -1;
                HideTileHighlight();
            }
        }
    }
    if (!IsSpellTargetMode() || selected == nullptr) {
        return;
    }
    // The spell's area follows the mouse, coloured by whether it may land.
    ShowTileHighlight();
    SetHighlightValidator(nullptr);
    SetTileHighlightTile(tileX, tileY, 0);
    m_InvalidTargetText.clear();
    const bool valid = selected->CanCastSpellAt(tileX, tileY, m_Spell, &m_InvalidTargetText, 0) != 0;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    TakeDefsColour(valid ? &COrvaneDefs::TacticalSpellTargetHighlightColor
                         : &COrvaneDefs::TacticalSpellBadTargetHighlightColor,
                   colour);
    SetTileHighlightColor(colour);
}

void CTacticalMapViewWindow::SetInputMode(int32_t mode)
{
    const int32_t previous = m_InputMode;
    if (previous != mode) {
        if (previous == MODE_ORDER || previous == MODE_ATTACK) {
            HideTileHighlight();
        } else if (previous == MODE_SPELL_TARGET) {
            EndSpellTargeting();
        }
    }
    m_InputMode = mode;
    CTacticalUnit* selected = GetSelectedUnit();
    if (mode == MODE_DEFAULT) {
        ShowMoveRange(selected, 0);
    } else if (mode == MODE_ORDER || mode == MODE_ATTACK) {
        if (selected != nullptr) {
            ShowAttackRange(selected);
        }
    } else if (mode == MODE_SPELL_TARGET) {
        HideSpellHighlights();
    }
    if (selected != nullptr) {
        RefreshSelectionHighlight(nullptr);
    }
}

void CTacticalMapViewWindow::BeginSpellCast(CSpellDef* spell)
{
    m_Spell = spell;
    CTacticalUnit* selected = GetSelectedUnit();
    if (spell == nullptr) {
        return;
    }
    // A spell without a target, or one the caster can only cast where it
    // stands, goes off at once.
    const bool castAtOnce = CSpellWorldTargetRules::NeedsNoTarget(spell->GetSpellTargetType()) ||
                            selected == nullptr || GetSpellRange(*spell, *selected) == 0.0f;
    if (castAtOnce) {
        if (selected != nullptr) {
            selected->CastTacticalSpell(selected->GetTileX(), selected->GetTileY(), spell, 0, 0);
        }
        return;
    }
    SetSpellTargetMode();
    // Leaving an earlier targeting let go of the spell.
    m_Spell = spell;
    const int32_t range = int32_t(GetSpellRange(*spell, *selected));
    if (range < 0 || !m_SpellRangeHighlight) {
        return;
    }
    m_SpellRangeHighlight->SetRadius(range, 0);
    m_SpellRangeHighlight->SetCenter(selected->GetTileX(), selected->GetTileY());
    m_SpellRangeHighlight->SetColor(SPELL_RANGE_COLOR);
    m_SpellRangeHighlight->SetShown(1);
    m_SpellRangeHighlight->RefreshHighlight(0.0f, 0);
}

bool CTacticalMapViewWindow::IsBattleBusy() const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr) {
        return true;
    }
    CTacticalUnit* selected = GetSelectedUnit();
    return battle->IsAnyUnitBusy() != 0 || selected == nullptr || battle->GetCurrentUnit() != selected;
}

int CTacticalMapViewWindow::OnLeftClick(int32_t x, int32_t y, uint32_t flags)
{
    // The order and attack modes wait for the left click to give the
    // right click's order.
    if (IsOrderMode() || m_InputMode == MODE_ATTACK) {
        return OnRightClick(x, y, flags);
    }
    UpdateViewport();
    if (!IsSpellTargetMode() || IsBattleBusy()) {
        return 1;
    }
    const STacticalPick pick = PickAt(x, y);
    CTacticalUnit* selected = GetSelectedUnit();
    std::string reason;
    if (selected != nullptr && m_Spell != nullptr &&
        selected->CanCastSpellAt(pick.tileX, pick.tileY, m_Spell, &reason, 0) != 0) {
        selected->SetSpellTargetTile(pick.tileX, pick.tileY);
        selected->CastTacticalSpell(pick.tileX, pick.tileY, m_Spell, 0, 0);
    } else {
        GetGamePresentation().ShowMessageBox(GetGameText(TACTICAL_INVALID_SPELL_TABLE, TACTICAL_INVALID_SPELL_KEY), reason.c_str(),
                                             TACTICAL_INVALID_SPELL_PICTURE, 0);
    }
    // A spell that charges keeps the view in targeting: the next right
    // click asks whether to stop it.
    if (selected == nullptr || !IsBattleUnitChanneling(*selected)) {
        SetDefaultMode();
    }
    return 1;
}

void CTacticalMapViewWindow::OnDoubleClick(int32_t x, int32_t y)
{
    UpdateViewport();
    const STacticalPick pick = PickAt(x, y);
    CTacticalWnd* screen = GetTacticalScreen();
    if (IsDefaultMode() && pick.unit != nullptr && screen != nullptr) {
        screen->OpenTacticalUnitDetails(pick.unit->GetWorldUnit());
    }
}

int CTacticalMapViewWindow::OnRightClick(int32_t x, int32_t y, uint32_t /*flags*/)
{
    CTacticalUnit* selected = GetSelectedUnit();
    // Busy covers another unit's turn too.
    if (selected == nullptr || !IsLocalPlayersObject(selected) || IsBattleBusy()) {
        return 1;
    }
    UpdateViewport();
    GiveRightClickOrder(PickAt(x, y));
    return 1;
}

void CTacticalMapViewWindow::GiveRightClickOrder(const STacticalPick& pick)
{
    CTacticalUnit* selected = GetSelectedUnit();
    CTacticalBattle* battle = GetTacticalBattle();
    if (selected == nullptr || battle == nullptr) {
        return;
    }
    if (IsSpellTargetMode()) {
        if (IsBattleUnitChanneling(*selected)) {
            const std::string spell = ChannelledSpellName(*battle, *selected);
            AskCancelTacticalChannelling(selected->GetName(), spell.c_str());
        } else {
            SetDefaultMode();
        }
        return;
    }
    const CSectorMapper* mapper = GetSectorMapper();
    const int32_t groundX = mapper != nullptr ? mapper->PositionToTileX(pick.ground[0]) : pick.tileX;
    const int32_t groundY = mapper != nullptr ? mapper->PositionToTileY(pick.ground[1]) : pick.tileY;
    if (CTacticalUnit* target = pick.unit) {
        if (selected->HasRangedWeapon() != 0 && selected->CanCastSelectedSpellOn(target, nullptr, 0) != 0) {
            selected->CastSelectedSpellAt(target);
            StopBattleUnit(*selected);
            return;
        }
        if (selected->CanMeleeAttack(target, 0, 0) != 0) {
            selected->PerformMeleeAttack(target);
            return;
        }
        if (GetTacticalMapViewShared().faceOnRightClick != 0 && target == selected) {
            selected->FaceTile(groundX, groundY);
            StopBattleUnit(*selected);
            return;
        }
        if (!IsDefaultMode()) {
            SetDefaultMode();
        }
        if (target->GetOwner() == selected->GetOwner()) {
            if (target != selected) {
                StopBattleUnit(*selected);
                return;
            }
            if ((groundX != selected->GetTileX() || groundY != selected->GetTileY()) &&
                selected->SetPathToTile(groundX, groundY) != 0) {
                return;
            }
        } else if (selected->WouldAttackBeBlocked(target) == 0 && selected->ApproachUnit(target) != 0) {
            return;
        }
        StopBattleUnit(*selected);
        return;
    }
    if (IsDefaultMode() && selected->CanEnterTile(pick.tileX, pick.tileY) != 0 && m_TileHighlight &&
        m_TileHighlight->IsTileHighlighted(pick.tileX, pick.tileY)) {
        if (selected->SetPathToTile(pick.tileX, pick.tileY) != 0) {
            selected->SetActionState(CTacticalUnit::STATE_WALKING, 1);
        }
        selected->SetApproachTarget(nullptr);
        HideTileHighlight();
        return;
    }
    PlayButton5ClickSound();
    if (!IsDefaultMode()) {
        SetDefaultMode();
    }
}

void CTacticalMapViewWindow::ConfirmCancelChanneling()
{
    CTacticalBattle* battle = GetTacticalBattle();
    CTacticalUnit* selected = GetSelectedUnit();
    if (battle == nullptr || selected == nullptr || !IsLocalPlayersObject(selected) || IsBattleBusy()) {
        return;
    }
    if (IsBattleUnitChanneling(*selected)) {
        battle->CancelChargingSpell(selected);
    }
    SetDefaultMode();
}

int32_t CTacticalMapViewWindow::CheatTeleportSelectedUnit(const float* groundPoint)
{
    // A debug command: without the program's cheat switch nothing moves.
    const CBasicGameShell* shell = GetBasicGameShell();
    CTacticalUnit* selected = GetSelectedUnit();
    if (groundPoint == nullptr || shell == nullptr || !shell->IsCheatSwitchOn() || GetSectorMapper() == nullptr ||
        selected == nullptr) {
        return 0;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr) {
        return 0;
    }
    auto* record = new (std::nothrow) CEventData_CheatTeleport(groundPoint[0], groundPoint[1], groundPoint[2]);
    if (record == nullptr) {
        return 0;
    }
    record->AddUnitID(selected->GetObjectID());
    centre->PostTo(GetCheatListenerID(), CEvent(CEventData_CheatTeleport::EVENT_NAME, record));
    return 1;
}

int32_t CTacticalMapViewWindow::ToggleFaceOnRightClick()
{
    STacticalMapViewShared& shared = GetTacticalMapViewShared();
    shared.faceOnRightClick = shared.faceOnRightClick != 0 ? 0 : 1;
    return shared.faceOnRightClick;
}
