/*
 * Shows the local player how a battle ended and, on closing, finishes what the battle left open.
 * SetMessageData stores the results, Refresh fills the title, the medallion and both sheets from
 * them, and SelectTab shows one sheet. Done does its own cleanup and then calls Hide, which cleans
 * up as well, so hiding by another route also ends the battle. The state they share is m_Results:
 * several helpers read it unchecked and rely on their callers' test, and it is reset only after
 * EndTacticalBattle has read it.
 */
#include "game/Screens/Popups/BattleResolutionWnd.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MessageData.h"
#include "game/Battle/BattleResults.h"
#include "game/Battle/BattleUnitFinalData.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Defs/TreasureDef.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/Popups/BattleResolutionDetailsSubWnd.h"
#include "game/Screens/Popups/BattleResolutionWndMessageData.h"
#include "game/Screens/Popups/BattleResolutionXPSubWnd.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"

#include <new>

namespace
{
// Each name's position is its control number, so the order must follow EControl exactly.
constexpr const char* RESOLUTION_CONTROL_NAMES[CBattleResolutionWnd::CONTROL_COUNT] = {
    "Battle_Resolution_Back",        "Battle_Resolution_Title", "Battle_Resolution_Tab_Title_1",
    "Battle_Resolution_Tab_Title_4", "Battle_Resolution_Tab_1", "Battle_Resolution_Tab_4",
    "Battle_Resolution_Done_Button", "Battle_Resolution_Discription_Sheet", "Battle_Resolution_Image",
};

// Without a world the index is -1, which ResolutionPlayer turns into null, so the two calls can be
// chained.
int32_t ResolutionLocalPlayerIndex()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? world->LocalPlayerIndex : -1;
}

// A negative index is stopped here and never reaches GetPlayer. Callers must expect null.
CPlayer* ResolutionPlayer(int32_t index)
{
    const CWorld* world = GetWorld();
    return world != nullptr && index >= 0 ? world->GetPlayer(index) : nullptr;
}

// Each sheet starts hidden, so that from then on SelectTab alone decides which one is seen.
void PrepareResolutionSheet(classEditFieldWin* sheet)
{
    sheet->LoadResources();
    sheet->Initialize();
    sheet->Hide();
}
} // namespace

CBattleResolutionWnd::CBattleResolutionWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("BattleResolutionWnd");
    SetLayoutFile(LAYOUT_FILE);
    UseDefaultKeyMap(0);
    // The destructor undoes this under the same name, and GetBattleResolutionWnd finds the window
    // by it.
    RegisterPopupWindow(CLASS_NAME, this);
}

CBattleResolutionWnd::~CBattleResolutionWnd()
{
    UnregisterPopupWindow(CLASS_NAME, this);
}

void CBattleResolutionWnd::Initialize()
{
    // SetMessageData and PollResources can both get here first. Without this check a later call
    // would create a second pair of sheets and lose the pointers to the first.
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
}

void CBattleResolutionWnd::Hide(bool notifyParent)
{
    classEditFieldWin::Hide(notifyParent);
    if (m_LowerOnHide) {
        // Cleared before the player is called, so a Hide that arrives during that call does not
        // lower the count again.
        m_LowerOnHide = false;
        if (CPlayer* local = ResolutionPlayer(ResolutionLocalPlayerIndex())) {
            local->LowerPendingBattlePopups();
        }
    }
    if (m_XPSheet != nullptr) {
        m_XPSheet->ClearUnitRecords();
    }
    // Hidden without Done (automatic turns hide every popup they meet):
    // the tactical battle still ends, or its screen would stay with
    // nothing left to close it.
    EndTacticalBattle();
    // A hidden report holds no battle: its units and treasures are let go
    // here, not at the next battle.
    m_Results.Reset();
}

void CBattleResolutionWnd::LoadResources()
{
    // Loads only when the layout is missing or the base still reports 0. The base's poll is asked,
    // not this class's own, which could build the controls and would also wait for the sheets.
    if (!HasLayout() || classEditFieldWin::PollResources() == 0) {
        classEditFieldWin::LoadResources();
    }
}

int CBattleResolutionWnd::PollResources()
{
    // Polling also does work: the first poll that finds the layout loaded builds the controls and
    // the sheets. Until then both sheet pointers are null and hold nothing up.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    if ((m_XPSheet != nullptr && m_XPSheet->PollResources() == 0) ||
        (m_DetailsSheet != nullptr && m_DetailsSheet->PollResources() == 0)) {
        return 0;
    }
    return classEditFieldWin::PollResources();
}

void CBattleResolutionWnd::SetMessageData(CMessageData* data)
{
    if (data == nullptr) {
        return;
    }
    // The cast gives null for a payload of another type; the results and the flag of an earlier
    // battle then stay as they were.
    const auto* payload = dynamic_cast<const CBattleResolutionWndMessageData*>(data);
    if (payload == nullptr) {
        EchoDebugMessage("WARNING: CBattleResolutionWnd: a popup without battle results is ignored");
        return;
    }
    Initialize();
    m_Results = payload->GetResults();
    // Set for null results too, so hiding the window still lowers the count for that battle.
    m_LowerOnHide = true;
}

void CBattleResolutionWnd::Refresh()
{
    // Without results the texts and rows are left alone and only the tab is selected again. With
    // them, both sheets are filled before SelectTab shows one.
    if (m_Results) {
        const int32_t local = ResolutionLocalPlayerIndex();
        ShowOutcome(local);
        if (m_XPSheet != nullptr) {
            ShowSheetTitles(local);
            AddParticipants();
            AddLoot(local);
        }
        if (m_DetailsSheet != nullptr) {
            m_DetailsSheet->SetText(m_Results->GetDescription());
        }
    }
    DeselectTabs();
    SelectTab(m_CurrentTab);
    OnFirstShow();
}

void CBattleResolutionWnd::OnFirstShow()
{
    // Refresh calls this each time, and this check keeps the sheets' first show from being
    // repeated once it is no longer pending. The base comes last, after both sheets have had their
    // turn.
    if (!IsFirstShowPending()) {
        return;
    }
    if (m_XPSheet != nullptr) {
        m_XPSheet->OnFirstShow();
    }
    if (m_DetailsSheet != nullptr) {
        m_DetailsSheet->OnFirstShow();
    }
    classEditFieldWin::OnFirstShow();
}

void CBattleResolutionWnd::ReleaseResources()
{
    m_Results.Reset();
    if (m_XPSheet != nullptr) {
        m_XPSheet->ReleaseResources();
    }
    if (m_DetailsSheet != nullptr) {
        m_DetailsSheet->ReleaseResources();
    }
    classEditFieldWin::ReleaseResources();
}

intptr_t CBattleResolutionWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t /*param*/,
                                             uintptr_t /*data*/)
{
    switch (GetMWinCode(message)) {
    case MWIN_BUTTON_CLICKED: {
        // The low 16 bits carry the control's number: 4 and 5 switch tabs and 6 closes the window.
        // A click on another button is still answered as handled.
        const uint32_t control = message & 0xFFFFu;
        if (control == CONTROL_TAB_XP || control == CONTROL_TAB_DETAILS) {
            SelectTab(control);
        } else if (control == CONTROL_DONE) {
            Done();
        }
        return 1;
    }
    case MWIN_KEY_DOWN:
        Done();
        return 1;
    // These are answered with 1 although nothing is done, unlike the default, which returns 0.
    case MWIN_MOUSE_MOVE:
    case MWIN_LEFT_CLICK:
    case MWIN_RIGHT_CLICK:
    case MWIN_MIDDLE_CLICK:
    case MWIN_VALUE_CHANGED:
    case 0x802C:
    case 0x8056:
    case 0x8057:
    case MWIN_SLIDER_PASSED_ON:
    case 0x8405:
        return 1;
    default:
        return 0;
    }
}

// Everything is switched off first, so at most one sheet is visible. Only 4 and 5 are stored in
// m_CurrentTab, which is why Refresh can pass it back here unchecked.
void CBattleResolutionWnd::SelectTab(uint32_t index)
{
    DeselectTabs();
    if (GetControl(index) != nullptr) {
        SetControlSelected(index, true);
    }
    if (index == CONTROL_TAB_XP) {
        m_CurrentTab = CONTROL_TAB_XP;
        if (m_XPSheet != nullptr) {
            m_XPSheet->Show();
        }
    } else if (index == CONTROL_TAB_DETAILS) {
        m_CurrentTab = CONTROL_TAB_DETAILS;
        if (m_DetailsSheet != nullptr) {
            m_DetailsSheet->Show();
        }
    }
}

void CBattleResolutionWnd::DeselectTabs()
{
    for (uint32_t tab : {CONTROL_TAB_XP, CONTROL_TAB_DETAILS}) {
        if (GetControl(tab) != nullptr) {
            SetControlSelected(tab, false);
        }
    }
    if (m_XPSheet != nullptr) {
        m_XPSheet->Hide();
    }
    if (m_DetailsSheet != nullptr) {
        m_DetailsSheet->Hide();
    }
}

// The order matters. The champion check and EndTacticalBattle both read m_Results, so they come
// before the reset. Hide comes last: it finds no results, so it does not close the battle again,
// but it still lowers the pending count.
void CBattleResolutionWnd::Done()
{
    const int32_t local = ResolutionLocalPlayerIndex();
    if (m_Results) {
        MarkKilledWeakChampion(local);
    }
    if (m_XPSheet != nullptr) {
        m_XPSheet->ClearUnitRecords();
    }
    DeselectTabs();
    // After Done the next battle opens on the experience tab; a plain Hide keeps the tab last
    // chosen.
    m_CurrentTab = CONTROL_TAB_XP;
    EndTacticalBattle();
    m_Results.Reset();
    // The selected unit's panels show what the battle left of it.
    if (CMainGameWnd* main = GetMainGameWnd()) {
        SmartPtr<CBasicGameObject> selected;
        selected.Attach(main->GetSelectedObject());
        // The cast gives null both for no selection and for an object that is not a unit, so
        // either case is skipped.
        if (dynamic_cast<CUnit*>(selected.Get()) != nullptr) {
            GetGamePresentation().SelectObjectOnMap(selected.Get(), 1, 0, 0);
        }
    }
    Hide(true);
}

void CBattleResolutionWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(RESOLUTION_CONTROL_NAMES[index], index);
    }
    // SetMessageData may initialise the window before its layout was loaded, so it is fetched here
    // if needed.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls(CLASS_NAME, RESOLUTION_CONTROL_NAMES, CONTROL_COUNT);
    SetControlMouseTransparent(CONTROL_BACK, false, false);
    m_Sheet = GetControl(CONTROL_SHEET);
    if (m_Sheet != nullptr) {
        // The parent control stays shown; changing tabs shows and hides only the two sheets inside
        // it.
        m_Sheet->Show();
        // A failed allocation gives null here instead of throwing, one reason why the uses of
        // either sheet check the pointer first. The other sheet still works.
        m_XPSheet = new (std::nothrow) CBattleResolutionXPSubWnd(m_Sheet);
        if (m_XPSheet != nullptr) {
            PrepareResolutionSheet(m_XPSheet);
        }
        m_DetailsSheet = new (std::nothrow) CBattleResolutionDetailsSubWnd(m_Sheet);
        if (m_DetailsSheet != nullptr) {
            PrepareResolutionSheet(m_DetailsSheet);
        }
    }
    if (GetControl(CONTROL_DONE) != nullptr) {
        SetButtonText(CONTROL_DONE, GetTableString(STRING_TABLE, "BattleResDone", 0, 0));
    }
    if (GetControl(CONTROL_TAB_TITLE_XP) != nullptr) {
        SetStaticText(CONTROL_TAB_TITLE_XP, GetTableString(STRING_TABLE, "BattleResTab1", 0, 0));
    }
    if (GetControl(CONTROL_TAB_TITLE_DETAILS) != nullptr) {
        SetStaticText(CONTROL_TAB_TITLE_DETAILS, GetTableString(STRING_TABLE, "BattleResTab4", 0, 0));
    }
    if (MWin* image = GetControl(CONTROL_IMAGE)) {
        image->Initialize();
        // One layer is enough: ShowOutcome draws the medallion into layer 0.
        SetMultilayerPictureFrameNumLayers(CONTROL_IMAGE, 1);
    }
}

void CBattleResolutionWnd::ShowOutcome(int32_t local)
{
    const int32_t outcome = m_Results->GetOutcome();
    // Any other outcome returns before the title and the medallion are touched.
    if (outcome != CBattleResults::OUTCOME_ATTACKER_WON && outcome != CBattleResults::OUTCOME_DEFENDER_WON) {
        return;
    }
    const bool won = LocalPlayerWon(local);
    if (GetControl(CONTROL_TITLE) != nullptr) {
        SetStaticText(CONTROL_TITLE,
                      GetTableString(STRING_TABLE, won ? "BattleResTitle_Victory" : "BattleResTitle_Defeat", 0, 0));
    }
    // Kept even when the layout has no image control, so GetMedallionPicture still tells the
    // outcome.
    m_MedallionPicture = won ? VICTORY_PICTURE : DEFEAT_PICTURE;
    if (GetControl(CONTROL_IMAGE) != nullptr) {
        SetMultilayerPictureFrame(CONTROL_IMAGE, 0, m_MedallionPicture.c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
    }
}

void CBattleResolutionWnd::ShowSheetTitles(int32_t local)
{
    if (const CPlayer* player = ResolutionPlayer(local)) {
        m_XPSheet->SetOwnTitle(player->GetFactionDisplayName());
    }
    // The opponent is the side that is not the local player. With local player 2, attacker 2 and
    // defender 5, it is player 5 and the leader asked for below is the defender's. If the local
    // player did not attack, the attacker is taken.
    const bool localAttacked = m_Results->GetAttackerPlayer() == local;
    const int32_t opponentIndex = localAttacked ? m_Results->GetDefenderPlayer() : m_Results->GetAttackerPlayer();
    const CPlayer* opponent = ResolutionPlayer(opponentIndex);
    if (opponent == nullptr) {
        return;
    }
    // No null check is needed: ResolutionPlayer found an opponent, which it can do only when there
    // is a world.
    const CWorld* world = GetWorld();
    // Wild creatures and champions who serve no realm have no faction name
    // worth showing: their leader's name stands for the side.
    if (world->IsWildCreaturesPlayer(opponentIndex) != 0 || world->IsChampNPCPlayer(opponentIndex) != 0) {
        SmartPtr<CUnit> lead;
        lead.Attach(localAttacked ? m_Results->GetDefenderLeader() : m_Results->GetAttackerLeader());
        if (lead) {
            m_XPSheet->SetOpponentTitle(lead->GetName().c_str());
        }
        return;
    }
    m_XPSheet->SetOpponentTitle(opponent->GetFactionDisplayName());
}

void CBattleResolutionWnd::AddParticipants()
{
    // Records are rebuilt on each refresh, never added twice.
    m_XPSheet->ClearUnitRecords();
    const int32_t attacker = m_Results->GetAttackerPlayer();
    for (int32_t index = 0; index < m_Results->GetParticipantCount(); ++index) {
        const CBattleUnitFinalData* participant = m_Results->GetParticipant(index);
        CUnit* unit = participant != nullptr ? participant->GetUnit() : nullptr;
        if (unit == nullptr) {
            EchoDebugMessage("WARNING: CBattleResolutionWnd: participant %d of the battle has no unit; its row is "
                             "left out",
                             index);
            continue;
        }
        // The sovereign earns the side's champion award, as the results
        // paid it out.
        const bool attacking = unit->GetOwner() == attacker;
        // The award depends on side and rank. With player 3 attacking, a sovereign owned by 3 gets
        // the attacker's sovereign award, and an ordinary unit of any other owner gets the
        // defender's plain award.
        int32_t base = 0;
        if (unit->IsSovereign()) {
            base = attacking ? m_Results->GetAttackerSovereignAward() : m_Results->GetDefenderSovereignAward();
        } else {
            base = attacking ? m_Results->GetAttackerAward() : m_Results->GetDefenderAward();
        }
        m_XPSheet->AddUnitRecord(unit, participant->m_StartingHitPoints, participant->m_FinalHitPoints, base);
    }
}

void CBattleResolutionWnd::AddLoot(int32_t local)
{
    // Emptied before the victory check, so a lost battle does not show the loot of an earlier one.
    m_XPSheet->ResetLoot();
    if (!LocalPlayerWon(local)) {
        return;
    }
    for (int32_t index = 0; index < m_Results->GetLootCount(); ++index) {
        SmartPtr<CTreasureDef> treasure;
        treasure.Attach(m_Results->GetLoot(index));
        if (treasure) {
            // Treasure and name share the index, so skipping a null treasure does not shift the
            // names of those after it.
            m_XPSheet->AddLoot(treasure.Get(), m_Results->GetLootName(index));
        }
    }
}

void CBattleResolutionWnd::MarkKilledWeakChampion(int32_t local)
{
    const CWorld* world = GetWorld();
    CPlayer* player = ResolutionPlayer(local);
    // Only an attack won against a champion of no realm counts, and only if fewer defenders
    // escaped than died: 2 escaped and 3 dead pass, 2 and 2 do not. The null checks stand first
    // because the later terms use the world.
    if (world == nullptr || player == nullptr || m_Results->GetAttackerPlayer() != local ||
        world->IsChampNPCPlayer(m_Results->GetDefenderPlayer()) == 0 ||
        m_Results->GetOutcome() != CBattleResults::OUTCOME_ATTACKER_WON ||
        m_Results->CountDefenderEscaped() >= m_Results->CountDefenderDead()) {
        return;
    }
    if (!player->HasSeenFirstTimeEvent(KILL_WEAK_NPC_MARKER)) {
        player->AddSeenEvent(KILL_WEAK_NPC_MARKER);
    }
}

void CBattleResolutionWnd::EndTacticalBattle()
{
    // Also covers the Hide that follows Done, when the results are already gone.
    if (!m_Results || m_Results->GetTacticalMark() == 0) {
        return;
    }
    CTacticalBattle* battle = GetTacticalBattle();
    // A battle already torn down is no longer set up and must not be closed a second time.
    if (battle != nullptr && battle->IsSetUp() != 0) {
        // Tears the battle map down and queues the main game screen (and
        // the end-game screen when the battle ended the game).
        battle->CloseBattle();
    }
}

// Needs m_Results set. Defending as player 2 with the defender as winner gives true. A local
// player on neither side has not won, so ShowOutcome shows defeat.
bool CBattleResolutionWnd::LocalPlayerWon(int32_t local) const
{
    const int32_t outcome = m_Results->GetOutcome();
    return (outcome == CBattleResults::OUTCOME_ATTACKER_WON && m_Results->GetAttackerPlayer() == local) ||
           (outcome == CBattleResults::OUTCOME_DEFENDER_WON && m_Results->GetDefenderPlayer() == local);
}

CBattleResolutionWnd* GetBattleResolutionWnd()
{
    // Null when nothing is registered under the name or the window found is of another type.
    return dynamic_cast<CBattleResolutionWnd*>(FindPopupWindow(CBattleResolutionWnd::CLASS_NAME));
}
