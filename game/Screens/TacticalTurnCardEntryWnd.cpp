/*
 * Builds one card of the turn strip from an initiative event and answers the mouse on it. The
 * constructor copies the kind, the spell and the unit's id out of the event, loads the row layout,
 * takes the card's size from it and fills the controls in one of two ways, for a unit's own turn
 * or for a cast. From then on only the id leads back to the unit: a click or a hover looks it up
 * in the running battle as it arrives and hands the result to the battle screen and its map view.
 */
#include "game/Screens/TacticalTurnCardEntryWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/MWinMessages.h"
#include "game/Battle/InitiativeEvent.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/InfoCards/SpellDefInfoCard.h"
#include "game/Screens/InfoCards/TacticalUnitToolTipData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalWnd.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

namespace
{
// A name's position is its control index: the constructor registers entry 0 as CONTROL_TINT_BACK
// and so on to entry 3 as CONTROL_BACK, so the order must stay that of the constants in the class.
constexpr const char* TURN_CARD_CONTROL_NAMES[CTacticalTurnCardEntryWnd::CONTROL_COUNT] = {
    "Tactical_Turn_Card_Tint_Back",
    "Tactical_Turn_Card_Image",
    "Tactical_Turn_Card_Status",
    "Tactical_Turn_Card_Back",
};

// The layout's missing controls, said once for every card made from it.
bool g_TurnCardControlsWarned = false;

// Of any other kind, a card keeps the layout's defaults and GetWorldUnit gives null for it.
bool IsTurnCardKind(int32_t kind)
{
    return kind == InitiativeEvent::KIND_UNIT_TURN || kind == InitiativeEvent::KIND_AUTO_SPELLCAST ||
           kind == InitiativeEvent::KIND_CHARGED_SPELLCAST;
}
} // namespace

CTacticalTurnCardEntryWnd::CTacticalTurnCardEntryWnd(CCustomListBox* list, InitiativeEvent* event)
    : CCustomListBoxEntry(list)
{
    // Copied before the layout is loaded, so a card whose layout fails still knows its kind, spell
    // and unit. An event without a unit leaves the id at -1.
    if (event != nullptr) {
        m_Kind = event->GetKind();
        m_Spell = event->GetSpell();
        if (const CTacticalUnit* unit = event->GetUnit()) {
            m_UnitID = unit->GetObjectID();
        }
    }
    SetName(WINDOW_NAME);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TURN_CARD_CONTROL_NAMES[index], index);
    }
    // A card whose layout is missing stays empty: LoadRowLayout has said why.
    if (FAILED(LoadRowLayout(LAYOUT))) {
        return;
    }
    // The flag is raised inside the loop but tested only before it, so the first card with gaps
    // names all of its missing controls and later cards skip the check.
    if (!g_TurnCardControlsWarned) {
        for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
            if (GetControl(index) == nullptr) {
                g_TurnCardControlsWarned = true;
                EchoDebugMessage(
                    "WARNING: CTacticalTurnCardEntryWnd: the layout has no control '%s'; the cards leave it out",
                    TURN_CARD_CONTROL_NAMES[index]);
            }
        }
    }
    // The size control decides, the back control stands in for it, and with neither the card keeps
    // the size it had.
    if (const MWin* size = FindDescendantByName(SIZE_CONTROL)) {
        SetSize(uint16_t(size->GetWidth()), uint16_t(size->GetHeight()));
    } else if (const MWin* back = GetControl(CONTROL_BACK)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    // This return comes after the sizing because a card without event is made to be measured.
    if (event == nullptr) {
        return;
    }
    CTacticalUnit* unit = event->GetUnit();
    CUnit* worldUnit = unit != nullptr ? unit->GetWorldUnit() : nullptr;
    if (worldUnit == nullptr) {
        return;
    }
    // Tested first because IsTurnCardKind accepts this kind too; the other branch would send a
    // unit's turn to ShowSpellcast, which leaves a card without a spell unfilled.
    if (m_Kind == InitiativeEvent::KIND_UNIT_TURN) {
        ShowUnitTurn(unit, worldUnit);
    } else if (IsTurnCardKind(m_Kind)) {
        ShowSpellcast(unit, worldUnit);
    }
}

CTacticalTurnCardEntryWnd::~CTacticalTurnCardEntryWnd() = default;

CUnit* CTacticalTurnCardEntryWnd::GetUnit() const
{
    CUnit* worldUnit = GetWorldUnit();
    if (worldUnit != nullptr) {
        worldUnit->AddRef();
    }
    return worldUnit;
}

CUnit* CTacticalTurnCardEntryWnd::GetWorldUnit() const
{
    if (!IsTurnCardKind(m_Kind)) {
        return nullptr;
    }
    const CTacticalUnit* unit = GetTacticalUnit();
    return unit != nullptr ? unit->GetWorldUnit() : nullptr;
}

CTacticalUnit* CTacticalTurnCardEntryWnd::GetTacticalUnit() const
{
    const CTacticalBattle* battle = GetTacticalBattle();
    // The id test keeps the -1 of a card without a unit out of the battle's lookup.
    return battle != nullptr && m_UnitID >= 0 ? battle->GetTacticalUnitByID(m_UnitID) : nullptr;
}

void CTacticalTurnCardEntryWnd::SetHighlighted(int32_t highlighted)
{
    SetControlSelected(CONTROL_BACK, highlighted != 0);
}

intptr_t CTacticalTurnCardEntryWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                                  uintptr_t /*data*/)
{
    CTacticalWnd* screen = GetTacticalScreen();
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        if (screen != nullptr) {
            SmartPtr<CUnit> unit;
            // Attach takes over the reference GetUnit has added; a plain assignment would add a
            // second one that nobody gives back. The unit is thus held while its details are
            // opened.
            unit.Attach(GetUnit());
            if (unit) {
                screen->OpenTacticalUnitDetails(unit.Get());
            }
        }
        break;
    case MWIN_HOVER: {
        CTacticalMapViewWindow* view = screen != nullptr ? screen->GetMapView() : nullptr;
        CTacticalUnit* unit = GetTacticalUnit();
        // Both are needed: without a map view the strip's cards are not highlighted either.
        if (view != nullptr && unit != nullptr) {
            screen->HighlightTurnUnit(unit);
            view->ShowUnitIndicator(unit);
        }
        break;
    }
    default:
        break;
    }
    return 0;
}

uint32_t CTacticalTurnCardEntryWnd::GetOwnerTint(const CUnit* unit)
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr && unit != nullptr ? world->GetPlayer(unit->GetOwner()) : nullptr;
    return owner != nullptr ? owner->GetFactionColor() : 0u;
}

void CTacticalTurnCardEntryWnd::ShowPortrait(classEditFieldWin& window, uint32_t control, CUnit* unit)
{
    ShowUnitPortrait(window, control, unit, true, "CTacticalTurnCardEntryWnd");
}

uint32_t CTacticalTurnCardEntryWnd::GetHitPointTint(const CTacticalUnit* unit)
{
    const CWorld* world = GetWorld();
    const bool local = unit != nullptr && world != nullptr && unit->GetOwner() == world->LocalPlayerIndex;
    return local ? CTacticalWnd::OWN_BAR_TINT : CTacticalWnd::OTHER_BAR_TINT;
}

// Called from the constructor alone, so the bar shows the hit points of the moment the card was
// made; no method here sets them again.
void CTacticalTurnCardEntryWnd::ShowUnitTurn(CTacticalUnit* unit, CUnit* worldUnit)
{
    SetControlTintColor(CONTROL_TINT_BACK, GetOwnerTint(worldUnit), false);
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        ShowPortrait(*this, CONTROL_IMAGE, worldUnit);
    }
    HideControl(CONTROL_STATUS, false, false);
    SetControlTintColor(CONTROL_STATUS, GetHitPointTint(unit), false);
    SetControlValueAndRange(CONTROL_STATUS, unit->GetHitPoints(), unit->GetMaxHitPoints(), 1);
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SmartPtr<CToolTipData> tip(new CTacticalUnitToolTipData(unit));
        SetControlToolTip(CONTROL_IMAGE, tip.Get());
    }
}

void CTacticalTurnCardEntryWnd::ShowSpellcast(CTacticalUnit* /*unit*/, CUnit* worldUnit)
{
    // A cast without its spell leaves even the owner's tint unset.
    if (!m_Spell) {
        return;
    }
    SetControlTintColor(CONTROL_TINT_BACK, GetOwnerTint(worldUnit), false);
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetPictureFrame(CONTROL_IMAGE,
                        ResolveScreenPicture("CTacticalTurnCardEntryWnd", m_Spell->GetImage()).c_str(), true);
        SmartPtr<CToolTipData> tip(new CSpellDefInfoCard(m_Spell->GetInternalName(), nullptr, worldUnit));
        SetControlToolTip(CONTROL_IMAGE, tip.Get());
    }
    HideControl(CONTROL_STATUS, true, false);
}
