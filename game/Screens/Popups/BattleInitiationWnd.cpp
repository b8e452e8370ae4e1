/*
 * Takes one pending battle at a time through a reusable popup. SetMessageData clears the last
 * battle, stores the entry, units and city, and calls SetCombatants, which sorts the units into an
 * own and an other side; Refresh paints both columns from those two lists. Show checks the battle
 * again and either opens the window or lets the battle go. Fight, AutoResolve and CancelAttack
 * write their answer to the battle entry and end with Clear, which drops the entry and units the
 * answer needed. Hiding a visible window that still holds an entry, other than through Close,
 * counts as no answer and leads to AutoResolve.
 */
#include "game/Screens/Popups/BattleInitiationWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Battle/BattleEntry.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/OrvaneShell.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/BattleInitiationWndMessageData.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/Popups/BattleInitiationUnitEntryWnd.h"
#include "game/Screens/ScreenColours.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <cinttypes>
#include <cstdio>
#include <new>
#include <utility>

namespace
{
constexpr const char* BATTLE_INIT_CLASS_NAME = "CBattleInitiationWnd";
constexpr const char* BATTLE_INIT_WINDOW_NAME = "BattleInitiationWnd";
constexpr const char* BATTLE_INIT_TABLE = "BattleInitWnd";
constexpr const char* BATTLE_INIT_ATTACK_STAT = "UnitStat_CombinedAttack";
constexpr const char* BATTLE_INIT_DEFENCE_STAT = "UnitStat_DefenseDisplay";

// The layout's names, in control order.
constexpr const char* BATTLE_INIT_CONTROL_NAMES[CBattleInitiationWnd::CONTROL_COUNT] = {
    "Battle_Initiation_Enemy_Title",
    "Battle_Initiation_Yours_Title",
    "Battle_Initiation_Name_Title_1",
    "Battle_Initiation_Name_Title_2",
    "Battle_Initiation_Hedder_Title",
    "Battle_Initiation_Name_Frame_1",
    "Battle_Initiation_Name_Frame_2",
    "Battle_Initiation_Unit_Image_2",
    "Battle_Initiation_Unit_Image_1",
    "Battle_Initiation_Stat_Right_Value_1",
    "Battle_Initiation_Stat_Right_Value_2",
    "Battle_Initiation_Stat_Right_Value_3",
    "Battle_Initiation_Stat_Right_Value_4",
    "Battle_Initiation_Stat_Right_1",
    "Battle_Initiation_Stat_Right_2",
    "Battle_Initiation_Stat_Right_3",
    "Battle_Initiation_Stat_Right_4",
    "Battle_Initiation_Stat_Left_Value_1",
    "Battle_Initiation_Stat_Left_Value_2",
    "Battle_Initiation_Stat_Left_Value_3",
    "Battle_Initiation_Stat_Left_Value_4",
    "Battle_Initiation_Stat_Left_1",
    "Battle_Initiation_Stat_Left_2",
    "Battle_Initiation_Stat_Left_3",
    "Battle_Initiation_Stat_Left_4",
    "Battle_Initiation_Run_Button",
    "Battle_Initiation_Talk_Button",
    "Battle_Initiation_Fight_Button",
    "Battle_Initiation_Yours_List",
    "Battle_Initiation_Enemy_List",
    "Battle_Initiation_Race_Title",
    "Battle_Initiation_Race_Title_2",
};

// Without a world the result is -1, so callers can compare it with an owner index and need no null
// check of their own.
int32_t BattleInitLocalPlayer()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// A missing text becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string BattleInitText(const char* table, const char* key)
{
    const char* text = classEditFieldWin::GetTableString(table, key, 0, 0);
    return text != nullptr ? text : "";
}

// Expects a non-null unit. Both tests must hold: a unit with 0 hit points that is not marked
// destroyed does not count as fighting either.
bool BattleInitIsFighting(const CUnit* unit)
{
    return !unit->IsDestroyed() && unit->GetHitPoints() >= 1;
}

// A boat is a unit the world made on the water; a caravan is caught, not
// fought: neither has a battlefield to stand on.
bool BattleInitHasNoBattlefield(const CUnit* unit)
{
    return unit->IsWaterObject() || unit->IsCaravan();
}

void BattleInitResumeMovement(CUnit* unit)
{
    if (unit != nullptr) {
        unit->SetMovementPaused(false);
    }
}

std::string BattleInitFormatCount(int64_t count)
{
    // The longest value, -9223372036854775808, takes 20 characters plus the closing zero, so 24
    // bytes hold every int64_t.
    char text[24];
    std::snprintf(text, sizeof(text), "%" PRId64, count);
    return text;
}
} // namespace

CBattleInitiationWnd* GetBattleInitiationWnd()
{
    // The cast gives null both when no window is found and when the one found has another type.
    return dynamic_cast<CBattleInitiationWnd*>(FindPopupWindow(BATTLE_INIT_CLASS_NAME));
}

CBattleInitiationWnd::CBattleInitiationWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(BATTLE_INIT_WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    // Loaded only when a battle is first announced.
    RegisterPopupWindow(BATTLE_INIT_CLASS_NAME, this);
}

CBattleInitiationWnd::~CBattleInitiationWnd()
{
    // Pairs with the registration in the constructor, so that the deleted window is not left
    // registered under its class name.
    UnregisterPopupWindow(BATTLE_INIT_CLASS_NAME, this);
}

void CBattleInitiationWnd::Initialize()
{
    // SetMessageData and PollResources both call this, in whichever order they come, so the guard
    // keeps the controls from being set up twice.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    UseDefaultKeyMap(1);
    classEditFieldWin::Initialize();
}

void CBattleInitiationWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        // The place in the name table is the control id, so the table must keep the order of the
        // CONTROL_ constants. Entry 25, for example, is the run button, which the code handles as
        // CONTROL_CANCEL.
        SetControlName(BATTLE_INIT_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // Registered before the controls are made, since the portraits are later looked up as
    // CMedallionBox.
    CMedallionBox::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // Fetched only after CreateControlsFromLayout has made the controls. A pointer stays null when
    // the control is absent or of another type, so every use of the two lists checks for null
    // first.
    m_DefenderList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_DEFENDER_LIST));
    m_AttackerList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ATTACKER_LIST));
    // A side's units stand in one row under its column.
    for (CCustomListBox* list : {m_DefenderList, m_AttackerList}) {
        if (list != nullptr) {
            list->SetHorizontal(true);
        }
    }
    SetButtonText(CONTROL_CANCEL, BattleInitText(BATTLE_INIT_TABLE, "BattleInitCancelButton").c_str());
    SetButtonText(CONTROL_AUTO_RESOLVE, BattleInitText(BATTLE_INIT_TABLE, "BattleInitAutoResolveButton").c_str());
    SetButtonText(CONTROL_FIGHT, BattleInitText(BATTLE_INIT_TABLE, "BattleInitFightButton").c_str());
    // The basic mode has no battlefield to show.
    if (IsBasicMode()) {
        SetControlDisabled(CONTROL_FIGHT, true, true);
    }
    // Cancel starts disabled because no attacker is known yet; SetMessageData enables it when the
    // local player attacks.
    SetControlDisabled(CONTROL_CANCEL, true, true);
    // These labels do not depend on the battle, so they are read once here, kept through Clear and
    // used again for each battle.
    m_LevelLabel = BattleInitText(BATTLE_INIT_TABLE, "BattleInitStat1");
    m_AttackLabel = GetUnitStatDisplayName(BATTLE_INIT_ATTACK_STAT);
    m_DefenceLabel = GetUnitStatDisplayName(BATTLE_INIT_DEFENCE_STAT);
    m_ThreatLabel = BattleInitText("OrvaneDefs", "ThreatLevelName");
    for (uint32_t index : {CONTROL_DEFENDER_PORTRAIT, CONTROL_ATTACKER_PORTRAIT}) {
        if (auto* portrait = dynamic_cast<CMedallionBox*>(GetControl(index))) {
            portrait->Initialize();
        }
    }
}

void CBattleInitiationWnd::Show()
{
    if (m_City && m_Attacker) {
        // The garrison may have changed while the battle waited its turn.
        SmartPtr<CUnit> best;
        best.Attach(m_City->PeekBestDefender());
        if (best) {
            // Besides storing the unit, this rebuilds both side lists and decides again whether
            // Fight can be pressed, since the new defender may lead other units than the one named
            // before.
            SetCombatants(m_Attacker.Get(), best.Get());
        } else {
            // The defender stored earlier must go too, or the checks below would still take the
            // city as defended by it.
            m_Defender = nullptr;
        }
    }
    if (m_Attacker) {
        m_Attacker->SetAnimationStatus(0);
    }
    if (m_Attacker && m_Defender) {
        // A unit may have died or changed owner since SetMessageData stored it. If both units now
        // belong to owner 2, the battle is refused even with both at full hit points.
        if (BattleInitIsFighting(m_Attacker.Get()) && BattleInitIsFighting(m_Defender.Get()) &&
            m_Attacker->GetOwner() != m_Defender->GetOwner()) {
            classEditFieldWin::Show();
            return;
        }
        // Has to come before Clear, which drops both units; after that nothing here could reach
        // them to resume their movement.
        ReleaseMovement();
        EchoDebugMessage("ERROR: BattleInitiationWnd trying to unhide but cannot.  Canceling battle.");
        if (m_Entry) {
            m_Entry->SetFinished(1);
        }
        Close();
        Clear();
        return;
    }
    // Reached when at least one of the two units is missing. A unit still held is released here,
    // before Clear lets go of it.
    ReleaseMovement();
    if (!m_Defender && m_Entry) {
        // Nobody defends: the attack goes ahead unopposed.
        m_Entry->PostUpdate(CBattleEntry::UPDATE_DEFENDER_READY);
    }
    EchoDebugMessage("ERROR: BattleInitiationWnd trying to unhide but cannot.");
    Close();
    Clear();
}

void CBattleInitiationWnd::Hide(bool notifyParent)
{
    // Worked out before the base class hides the window, because afterwards IsHidden would no
    // longer tell whether it had been open. All three parts count: the window is not closing by
    // its own answer, a battle is held, and the window was visible.
    const bool unanswered = !m_Closing && m_Entry && !IsHidden(false);
    classEditFieldWin::Hide(notifyParent);
    if (unanswered) {
        EchoDebugMessage("WARNING: CBattleInitiationWnd: battle %d hidden unanswered; it is resolved automatically",
                         m_Entry->GetBattleId());
        // AutoResolve hides the window again through Close, but m_Closing is set by then, so that
        // inner Hide finds the battle answered and does not come back here.
        AutoResolve();
    }
}

void CBattleInitiationWnd::LoadResources()
{
    // FillList makes the rows later and each row loads this layout in its constructor, so it is
    // queued along with the window's own resources.
    QueueExtraLayouts(m_RowLayoutQueued, {CBattleInitiationUnitEntryWnd::LAYOUT_FILE});
    classEditFieldWin::LoadResources();
}

int CBattleInitiationWnd::PollResources()
{
    // A row layout the install lacks never loads: the rows then stand
    // without it (logged as they are made), and the window still opens.
    std::string path;
    if (SUCCEEDED(ResolveFilePath(path, CBattleInitiationUnitEntryWnd::LAYOUT_FILE)) &&
        !IsExtraLayoutReady(CBattleInitiationUnitEntryWnd::LAYOUT_FILE)) {
        return 0;
    }
    // Waits until the window has its layout; called sooner, Initialize would load the layout
    // itself through SetUpControls.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CBattleInitiationWnd::SetMessageData(CMessageData* data)
{
    // A null record and a record of another type both give null here; only the second is worth a
    // log line.
    const auto* battle = dynamic_cast<const CBattleInitiationWndMessageData*>(data);
    if (battle == nullptr) {
        if (data != nullptr) {
            EchoDebugMessage("WARNING: CBattleInitiationWnd: a popup without a battle is ignored");
        }
        return;
    }
    // The order matters: Initialize finds the list controls that Clear empties, and Clear must run
    // before the assignments below, or it would wipe the new battle.
    Initialize();
    Clear();
    m_Entry = battle->GetBattleEntry();
    SmartPtr<CUnit> attacker;
    attacker.Attach(battle->GetAttacker());
    SmartPtr<CUnit> defender;
    defender.Attach(battle->GetDefender());
    m_City.Attach(battle->GetCity());
    if (m_Entry) {
        m_TileX = m_Entry->GetTileX();
        m_TileY = m_Entry->GetTileY();
    }
    // A battle for a city may come without a defender, and the city's best one then takes the
    // place. If there is none, SetCombatants stores only the attacker, the side lists stay empty,
    // and Show deals with the undefended city.
    if (!defender && m_City) {
        defender.Attach(m_City->PeekBestDefender());
    }
    // An absent attacker counts as not local, so Cancel stays disabled then as well.
    const bool localAttacks = attacker && attacker->GetOwner() == BattleInitLocalPlayer();
    SetControlDisabled(CONTROL_CANCEL, !localAttacks, true);
    SetCombatants(attacker.Get(), defender.Get());
}

int CBattleInitiationWnd::OnCancel(MWin* /*sender*/, int32_t /*command*/, int32_t /*phase*/)
{
    // The key does not pass through the button, so the button's state is checked here. The command
    // returns 1 whether or not the attack was called off.
    if (GetControl(CONTROL_CANCEL) != nullptr && !IsControlDisabled(CONTROL_CANCEL)) {
        CancelAttack();
    }
    return 1;
}

void CBattleInitiationWnd::Refresh()
{
    const std::string yours = BattleInitText(BATTLE_INIT_TABLE, "BattleInitYourForces");
    const std::string enemy = BattleInitText(BATTLE_INIT_TABLE, "BattleInitEnemyForces");
    // The columns stay put and only the titles swap. When the local player defends,
    // m_LocalIsAttacker is 0, so the attacker's column is titled as the enemy's forces and the
    // defender's as yours.
    SetStaticText(CONTROL_ATTACKER_TITLE, (m_LocalIsAttacker != 0 ? yours : enemy).c_str());
    SetStaticText(CONTROL_DEFENDER_TITLE, (m_LocalIsAttacker != 0 ? enemy : yours).c_str());
    const char* header = m_LocalIsAttacker != 0 ? "BattleInitHeader_Attack" : "BattleInitHeader_Defense";
    SetStaticText(CONTROL_HEADER, BattleInitText(BATTLE_INIT_TABLE, header).c_str());
    ShowOwner(AttackerSide(), CONTROL_ATTACKER_NAME_FRAME, CONTROL_ATTACKER_FACTION);
    ShowOwner(DefenderSide(), CONTROL_DEFENDER_NAME_FRAME, CONTROL_DEFENDER_FACTION);
    ShowColumn(AttackerSide(), m_LocalIsAttacker != 0, CONTROL_ATTACKER_PORTRAIT, CONTROL_ATTACKER_NAME,
               CONTROL_ATTACKER_VALUE_1, CONTROL_ATTACKER_LABEL_1);
    ShowColumn(DefenderSide(), m_LocalIsAttacker == 0, CONTROL_DEFENDER_PORTRAIT, CONTROL_DEFENDER_NAME,
               CONTROL_DEFENDER_VALUE_1, CONTROL_DEFENDER_LABEL_1);
    FillList(m_AttackerList, AttackerSide());
    FillList(m_DefenderList, DefenderSide());
    // The tutorial teaches the tactical map: its battles are fought there.
    SetControlDisabled(CONTROL_AUTO_RESOLVE, GetGameContext().IsTutorialCampaign(), true);
}

void CBattleInitiationWnd::ReleaseResources()
{
    // Clear removes rows from the list controls, so it runs before the base class releases its
    // resources.
    Clear();
    classEditFieldWin::ReleaseResources();
}

intptr_t CBattleInitiationWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                             uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED:
        // The low 16 bits of the message hold the control id: a click with 27 there runs Fight.
        switch (message & 0xFFFFu) {
        case CONTROL_FIGHT: Fight(); break;
        case CONTROL_AUTO_RESOLVE: AutoResolve(); break;
        case CONTROL_CANCEL:
            // The defender cannot call the attack off: its answer would be
            // refused and the battle left waiting for it.
            if (!IsControlDisabled(CONTROL_CANCEL)) {
                CancelAttack();
            }
            break;
        default: break;
        }
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        // The message is not examined for the list it came from; ShowSelectedUnits reads the
        // selection of both.
        ShowSelectedUnits();
        return 1;
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_MIDDLE_CLICK:
    case MWIN_VALUE_CHANGED:
    case MWIN_SLIDER_PASSED_ON:
    case 0x802C:
    case 0x8056:
    case 0x8057:
        return 1;
    default:
        return 0;
    }
}

void CBattleInitiationWnd::Close()
{
    // Tells Hide that the battle has its answer. It is set back straight after, so that a later
    // hide from elsewhere is still noticed.
    m_Closing = true;
    Hide(true);
    m_Closing = false;
}

void CBattleInitiationWnd::SetCombatants(CUnit* attacker, CUnit* defender)
{
    if (attacker != nullptr) {
        m_Attacker = attacker;
    }
    if (defender != nullptr) {
        m_Defender = defender;
    }
    // With only one unit given, the side lists, m_LocalIsAttacker and the Fight button stay as
    // they were.
    if (attacker == nullptr || defender == nullptr) {
        return;
    }
    const bool noBattlefield = GetGameContext().IsMultiplayer() || BattleInitHasNoBattlefield(attacker) ||
                               BattleInitHasNoBattlefield(defender) || IsBasicMode();
    // Set in both directions because the window is reused: a caravan disables the button, and the
    // next battle between land armies has to get it back.
    SetControlDisabled(CONTROL_FIGHT, noBattlefield, true);
    m_LocalIsAttacker = attacker->GetOwner() == BattleInitLocalPlayer() ? 1 : 0;
    // If the local player owns neither unit, m_LocalIsAttacker is 0 and the defender's side is
    // treated as the own side.
    CUnit* own = m_LocalIsAttacker != 0 ? attacker : defender;
    CUnit* other = m_LocalIsAttacker != 0 ? defender : attacker;
    for (auto [lead, side] : {std::pair<CUnit*, UnitList*>{own, &m_OwnSide}, {other, &m_OtherSide}}) {
        side->clear();
        // The lead must come first, since ShowOwner and ShowColumn read side.front(). Null members
        // are left out: a lead whose army reports three members, one of them null, gives a list of
        // three units.
        side->push_back(SmartPtr<CUnit>(lead));
        if (!lead->IsArmy()) {
            continue;
        }
        for (uint32_t i = 0; i < lead->GetArmyMemberCount(); ++i) {
            SmartPtr<CUnit> member;
            member.Attach(lead->GetArmyMember(i));
            if (member) {
                side->push_back(member);
            }
        }
    }
}

void CBattleInitiationWnd::Fight()
{
    // Close only hides the window. The entry and units stay held until Clear, so the steps between
    // can still use them.
    Close();
    if (m_Entry) {
        // Both sides have agreed: the battle walk launches the entry on the
        // tactical map on its next frame, the one place a battle starts, so
        // it is started once and falls back to a quick battle where no
        // tactical map can be had.
        m_Entry->SetTactical(1);
        m_Entry->SetAttackerReady(1);
        m_Entry->SetDefenderReady(1);
    }
    ReleaseMovement();
    if (m_Attacker) {
        m_Attacker->StopMove(1);
    }
    Clear();
}

void CBattleInitiationWnd::AutoResolve()
{
    if (m_Entry) {
        const int32_t local = BattleInitLocalPlayer();
        bool agreed = false;
        // The local player agrees only for the side it plays. If it plays neither, nothing is
        // posted and no popup mark is set, but the window still closes.
        if (local == m_Entry->GetAttackerPlayer()) {
            m_Entry->PostUpdate(CBattleEntry::UPDATE_ATTACKER_READY);
            agreed = true;
        } else if (local == m_Entry->GetDefenderPlayer()) {
            m_Entry->PostUpdate(CBattleEntry::UPDATE_DEFENDER_READY);
            agreed = true;
        }
        if (agreed) {
            m_Entry->SetPopupMark(1);
        }
    }
    Close();
    Clear();
}

void CBattleInitiationWnd::CancelAttack()
{
    Close();
    const CWorld* world = GetWorld();
    // Without a world or a local player only the count is skipped; the attack is still called off
    // below.
    if (CPlayer* player = world != nullptr ? world->GetPlayer(world->LocalPlayerIndex) : nullptr) {
        player->LowerPendingBattlePopups();
    }
    if (m_Entry) {
        m_Entry->CancelAttack();
        m_Entry->SetPopupMark(0);
    }
    if (m_Attacker) {
        m_Attacker->StopMove(1);
    }
    ReleaseMovement();
    Clear();
}

void CBattleInitiationWnd::Clear()
{
    // Also runs at the start of SetMessageData, so it has to work with nothing held. Labels and
    // list pointers are kept, as they belong to the window and not to one battle.
    m_Entry = nullptr;
    m_City = nullptr;
    m_Attacker = nullptr;
    m_Defender = nullptr;
    m_OwnSide.clear();
    m_OtherSide.clear();
    // The rows go together with the side lists, because each row holds a position in one of them.
    for (CCustomListBox* list : {m_AttackerList, m_DefenderList}) {
        if (list != nullptr) {
            list->RemoveAllEntries();
        }
    }
    m_LocalIsAttacker = 0;
    m_TileX = -1;
    m_TileY = -1;
}

void CBattleInitiationWnd::ShowOwner(const UnitList& side, uint32_t frameControl, uint32_t factionControl)
{
    const CWorld* world = GetWorld();
    // The lead's owner stands for the whole side. With an empty side or no such player, the frame
    // colour and faction text are left untouched.
    const CPlayer* owner = world != nullptr && !side.empty() ? world->GetPlayer(side.front()->GetOwner()) : nullptr;
    if (owner == nullptr) {
        return;
    }
    SetControlTintColor(frameControl, owner->GetDisplayColor(1), false);
    const char* faction = owner->GetFactionDisplayName();
    SetStaticText(factionControl, faction != nullptr ? faction : "");
}

void CBattleInitiationWnd::ShowColumn(const UnitList& side, bool own, uint32_t portrait, uint32_t name,
                                      uint32_t value, uint32_t label)
{
    if (side.empty()) {
        return;
    }
    CUnit& lead = *side.front();
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(portrait))) {
        medallion->SetUnit(&lead);
    }
    SetStaticText(name, lead.GetName().c_str());
    // The own side counts its troops; of the enemy only the units are seen.
    int64_t count = 0;
    float attack = 0.0f;
    float defence = 0.0f;
    for (const SmartPtr<CUnit>& unit : side) {
        // Two own units with 40 and 25 troops show 65, while the same two units on the enemy's
        // side show 2. Attack and defence are summed alike for both sides.
        count += own ? unit->GetTroopCount(0) : 1;
        attack += unit->GetUnitStat(BATTLE_INIT_ATTACK_STAT);
        defence += unit->GetUnitStat(BATTLE_INIT_DEFENCE_STAT);
    }
    SetStaticText(label, BattleInitText(BATTLE_INIT_TABLE, "Units").c_str());
    SetStaticText(value, BattleInitFormatCount(count).c_str());
    // Relies on the four values and four labels having consecutive ids. For the defender, value is
    // 9 and label 13, so attack goes to 10 and 14, defence to 11 and 15, threat to 12 and 16.
    SetStaticText(label + 1, m_AttackLabel.c_str());
    SetStaticText(value + 1, CUnit::FormatWholeNumberRoundedUp(attack > 0.0f ? attack : 0.0f).c_str());
    SetStaticText(label + 2, m_DefenceLabel.c_str());
    SetStaticText(value + 2, CUnit::FormatWholeNumberRoundedUp(defence > 0.0f ? defence : 0.0f).c_str());
    SetStaticText(label + 3, m_ThreatLabel.c_str());
    // Threat is asked once of the lead and not added up over the side like the figures above.
    ShowThreat(value + 3, int32_t(lead.GetPowerRating(1, 1)));
}

void CBattleInitiationWnd::FillList(CCustomListBox* list, const UnitList& side)
{
    if (list == nullptr) {
        return;
    }
    // Refresh may run more than once for a battle, and without this each run would list the units
    // again.
    list->RemoveAllEntries();
    for (size_t position = 0; position < side.size(); ++position) {
        if (!side[position]) {
            continue;
        }
        // The row gets the index in side, not its place among the rows. If the unit at index 1
        // were skipped, the second row would still carry 2 and lead to the right unit.
        auto* row = new (std::nothrow) CBattleInitiationUnitEntryWnd(list, int32_t(position));
        if (row == nullptr) {
            continue;
        }
        list->AddEntry(row, 0, false);
        row->SetUnit(side[position].Get());
    }
    // Done once after the loop, when all the rows are in.
    list->LayoutEntries();
}

void CBattleInitiationWnd::ShowSelectedUnits()
{
    const struct
    {
        CCustomListBox* list;
        const UnitList& side;
        uint32_t portrait;
        uint32_t value;
        uint32_t label;
    } columns[] = {
        {m_DefenderList, DefenderSide(), CONTROL_DEFENDER_PORTRAIT, CONTROL_DEFENDER_VALUE_1, CONTROL_DEFENDER_LABEL_1},
        {m_AttackerList, AttackerSide(), CONTROL_ATTACKER_PORTRAIT, CONTROL_ATTACKER_VALUE_1, CONTROL_ATTACKER_LABEL_1},
    };
    for (const auto& column : columns) {
        const auto* row = column.list != nullptr
                              ? dynamic_cast<const CBattleInitiationUnitEntryWnd*>(column.list->GetSelectedEntry())
                              : nullptr;
        // SetCombatants can rebuild the side lists without touching the rows, so a row's position
        // may no longer fit and is checked against the present size. A column with nothing
        // selected keeps its figures.
        if (row == nullptr || row->GetPosition() < 0 || size_t(row->GetPosition()) >= column.side.size()) {
            continue;
        }
        if (CUnit* unit = column.side[size_t(row->GetPosition())].Get()) {
            ShowUnitFigures(*unit, column.portrait, column.value, column.label);
        }
    }
}

void CBattleInitiationWnd::ShowUnitFigures(CUnit& unit, uint32_t portrait, uint32_t value, uint32_t label)
{
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(portrait))) {
        medallion->SetUnit(&unit);
    }
    // The first line changes its meaning here: ShowColumn puts the side's count there, a selected
    // unit its level. The next Refresh brings the side's totals back.
    SetStaticText(label, m_LevelLabel.c_str());
    SetStaticText(value, BattleInitFormatCount(unit.GetLevel()).c_str());
    SetStaticText(label + 1, m_AttackLabel.c_str());
    SetStaticText(value + 1, unit.FormatUnitStat(BATTLE_INIT_ATTACK_STAT, nullptr).c_str());
    SetStaticText(label + 2, m_DefenceLabel.c_str());
    SetStaticText(value + 2, unit.FormatUnitStat(BATTLE_INIT_DEFENCE_STAT, nullptr).c_str());
    SetStaticText(label + 3, m_ThreatLabel.c_str());
    // The unit alone, without the army it may lead.
    ShowThreat(value + 3, int32_t(unit.CalculatePowerRating(0)));
}

void CBattleInitiationWnd::ShowThreat(uint32_t control, int32_t rating)
{
    std::string text;
    // Without the definitions the text stays empty and the colour opaque black.
    SDefColor colour{0.0f, 0.0f, 0.0f, 1.0f};
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        defs->GetThreatLevelForValue(rating, text, colour);
    }
    SetStaticText(control, text.c_str());
    SetControlTextColor(control, PackScreenColour(colour.r, colour.g, colour.b, colour.a));
}

void CBattleInitiationWnd::ReleaseMovement()
{
    // Either unit may be null, which the helper skips, so this can run with one side missing.
    BattleInitResumeMovement(m_Attacker.Get());
    BattleInitResumeMovement(m_Defender.Get());
}
