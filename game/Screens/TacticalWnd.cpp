// The battle screen as a window: its controls, resources, showing and
// hiding, the battle music, the turn and date, the resource bar and the
// routing of its messages. The strip, the cards, the action bar, the
// preview, the effect lists and the playback controls have files of their
// own (TacticalWnd.h).
#include "game/Screens/TacticalWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/StringUtils.h"
#include "engine/DXSasEngine/DXSASEngine.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/CustomListBoxEntry.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/SectorMapper.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/BattleEntry.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Defs/PlayerAbilityType.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Objects/TacticalSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Screens/BattleInitiationWndMessageData.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/OptionsWndMessageData.h"
#include "game/Screens/GlobalResourceStatEntry.h"
#include "game/Screens/InfoCards/PlayerAbilityBreakdownInfoCard.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/MainActionShortEntryWnd.h"
#include "game/Screens/MainActionsPopupWnd.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Screens/TacticalMapViewWindow.h"
#include "game/Screens/TacticalTurnCardEntryWnd.h"
#include "game/Shell/AIMessageOpeners.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/ScreenOpeners.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Triggers/TutorialPages.h"
#include "game/World/IGameEndShell.h"
#include "game/World/World.h"
#include "game/hud/HUDManager.h"
#include "game/processes/CombatTextManagerProcess.h"
#include "game/processes/TacticalBattleScreenProcesses.h"
#include "game/processes/TacticalGUIUpdater.h"
#include "platform/os/CrtRandom.h"

#include <iterator>
#include <new>
#include <string>

namespace
{
constexpr const char* POPUP_CLASS_NAME = "CTacticalWnd";
// The numbered option that keeps the battle's playback speed (0, 1, 2).
constexpr int32_t OPTION_BATTLE_ANIM_SPEED = 39;
// Used when there is no option table and when the stored number lies outside 0 to 2.
constexpr int32_t DEFAULT_SPEED_INDEX = 1;
// What the map view is told at a show: one long update tick, so that
// everything it shows is brought up to date before the first frame.
constexpr uint32_t SHOW_REFRESH_MS = 3000;
// The units' outline while the battle is fought, and again after it.
constexpr float OUTLINE_SIZE = 0.025f;
constexpr float OUTLINE_DISTANCE_MODIFIER = 2.0f;
// The music's "early" and "late" game, in turns.
constexpr int32_t EARLY_TURNS = 200;
// Both limits are exclusive in ChooseBattleMusic: turn 199 is early and turn 501 is late, while
// turns 200 to 500 are neither.
constexpr int32_t LATE_TURNS = 500;
// The attacker's power rating must exceed this; a rating of exactly 300 does not count as
// powerful.
constexpr uint32_t POWERFUL_LATE_ATTACKER = 300;
constexpr uint32_t CONTEXT_HP_TINT = 0xFFDC2813u;
// The same name finds the ability's type, for its icon and title, and reads the local player's
// value of it.
constexpr const char* PRESTIGE_ABILITY = "A_FactionPrestige";
constexpr const char* TUTORIAL_PICTURE = "Gfx\\Screens\\SMTutorial_Bandits.png";

// A borrowed pointer: SetTacticalScreen sets it, and the destructor clears it only while it still
// names the screen being destroyed.
CTacticalWnd* g_TacticalScreen = nullptr;

// A name's position is its control index, counted from 0. Some code walks ranges of these indexes,
// such as the mouse transparency in SetUpControls and the left click in HandleMessage, so a name
// put in the middle must go in step with the class's constants and changes what those ranges
// cover.
constexpr const char* TACTICAL_CONTROL_NAMES[CTacticalWnd::CONTROL_COUNT] = {
    "Tactical_Next_Card",
    "Tactical_Active_Card_Back",
    "Tactical_Action_Container",
    "Tactical_Army_Left_Side",
    "Tactical_Bottom_Container",
    "Tactical_TacticalMap",
    "Tactical_Grid_Toggle_Image",
    "Tactical_Grid_Toggle",
    "Tactical_Speed_Toggle_Image",
    "Tactical_Speed_Toggle",
    "Tactical_Active_Card_Tint_Back",
    "Tactical_Medallion_Status_Image",
    "Tactical_Active_Card_Title",
    "Tactical_Active_Card_HP_Status",
    "Tactical_Active_HP_Icon",
    "Tactical_Active_HP_Title",
    "Tactical_Active_Attack_Icon",
    "Tactical_Active_Attack_Title",
    "Tactical_Active_Defence_Title_Image",
    "Tactical_Active_Defence_Title",
    "Tactical_Card_ListGrid_1",
    "Tactical_Next_Card_Tint_Back",
    "Tactical_Next_Card_Image",
    "Tactical_Next_Card_HP_Status",
    "Tactical_Action_Gridlist",
    "Tactical_Pass_Button",
    "Tactical_Spells_Button",
    "Tactical_Skills_Button",
    "Tactical_Image_Button",
    "Tactical_Active_Card_Title2",
    "Tactical_Slot_Active_Frame",
    "Tactical_Turn_GridList",
    "Tactical_Play_Pause_Button",
    "Tactical_Resolve_Back_Button_Title2",
    "Tactical_Resolve_Back_Button",
    "Tactical_Resolve_Back_Button_Title",
    "Tactical_Turn_Notice_Title",
    "Tactical_Context_Card_Frame",
    "Tactical_Context_Title_Name",
    "Tactical_Context_Title_Tint",
    "Tactical_Context_Medallion",
    "Tactical_Active_HP_Title5",
    "Tactical_Context_HP_Icon",
    "Tactical_Context_HP_Status",
    "Tactical_Context_Attack_Icon",
    "Tactical_Context_Attack_Title",
    "Tactical_Context_Defence_Icon",
    "Tactical_Context_Defence_Title",
    "Tactical_Card_ListGrid_2",
    "Tactical_Attack_Back",
    "Tactical_Attack_Madallion",
    "Tactical_Attack_Title",
    "Tactical_Attack_Chance_Title",
    "Tactical_Attack_Chance_Value",
    "Tactical_Attack_Damage_Title",
    "Tactical_Attack_Damage_Value",
    "Tactical_Counterattack_Back",
    "Tactical_Counterattack_Title",
    "Tactical_Counterattack_Chance_Title",
    "Tactical_Counterttack_Chance_Value",
    "Tactical_Counterattack_Damage_Title",
    "Tactical_Counterattack_Damage_Value",
    "MainUI_Resource_Pool_Gridlist",
    "MainUI_Resource_Pool_Back",
    "MainUI_Shard_Grid_Gridlist",
    "MainUI_Shard_Grid_Back",
    "MainUI_Help_Button",
    "MainUI_Pop_Turn_Gridlist",
    "MainUI_Tech_Button2",
};

// The music of the battles: one group is played, picked from its list.
constexpr const char* CHAMPIONS_EARLY_THEMES[] = {"SovereignBattleTheme1", "EpicBattleTheme2", "EpicBattleTheme4"};
constexpr const char* UNIQUE_UNIT_THEMES[] = {"BossBattleTheme1", "EpicBattleTheme3", "EpicBattleTheme5",
                                              "EpicBattleTheme6", "EpicBattleTheme7"};
// The lists overlap, so a cue alone does not tell which case chose it: EpicBattleTheme8 stands in
// this list, in the powerful late one and in the rare one.
constexpr const char* LOCAL_ATTACK_THEMES[] = {"BattleTheme1_Full", "EpicBattleTheme1", "EpicBattleTheme3",
                                               "EpicBattleTheme5",  "EpicBattleTheme6", "EpicBattleTheme7",
                                               "EpicBattleTheme8",  "EpicBattleTheme9", "EpicBattleTheme10"};
constexpr const char* POWERFUL_LATE_THEMES[] = {"EpicBattleTheme8", "EpicBattleTheme9", "EpicBattleTheme10"};
constexpr const char* RARE_THEMES[] = {"BattleTheme1_Full", "EpicBattleTheme8", "EpicBattleTheme9",
                                       "EpicBattleTheme10"};
// Played when either side's unit is missing, since every later choice asks both units about
// themselves.
constexpr const char* NO_SIDES_THEME = "BattleTheme1_Attacking";

// The music's own draws: a battle shown plays out as the same battle
// fought unshown, which the game's generator would not if the music took
// its numbers.
platform::CCrtRandomStream& MusicRandom()
{
    // Made at the first draw and kept for the rest of the run, so the next battle goes on with the
    // sequence instead of starting it again.
    static platform::CCrtRandomStream random;
    return random;
}

// N comes from the array itself, so a theme added to a list joins the draw without further change.
// For the nine local attack themes a draw of 14 gives 14 % 9 = 5, the sixth entry,
// EpicBattleTheme7.
template <size_t N>
const char* PickTheme(const char* const (&themes)[N])
{
    return themes[size_t(MusicRandom().Next()) % N];
}

// The controls the screen hides and shows with its HUD (the cards, the
// action bar and the frames).
constexpr uint32_t HUD_CONTROLS[] = {CTacticalWnd::CONTROL_NEXT_CARD, CTacticalWnd::CONTROL_ACTIVE_CARD_BACK,
                                     CTacticalWnd::CONTROL_ACTION_CONTAINER, CTacticalWnd::CONTROL_ARMY_LEFT_SIDE,
                                     CTacticalWnd::CONTROL_BOTTOM_CONTAINER};

CPrefsOptionTable* Options()
{
    return GetPrefsOptionTable();
}

// The result is 0, 1 or 2 whatever the option holds: a stored 7 or -1 reads as 1. The stored value
// itself is left as it is until WriteSpeedIndex is next called.
int32_t ReadSpeedIndex()
{
    const CPrefsOptionTable* options = Options();
    if (options == nullptr) {
        return DEFAULT_SPEED_INDEX;
    }
    const int32_t index = options->GetIntOption(OPTION_BATTLE_ANIM_SPEED);
    return index >= 0 && index <= 2 ? index : DEFAULT_SPEED_INDEX;
}

// Without an option table the choice lives only in the screen's m_SpeedIndex, and the next
// ReadSpeedIndex gives the default again.
void WriteSpeedIndex(int32_t index)
{
    if (CPrefsOptionTable* options = Options()) {
        options->SetIntOption(OPTION_BATTLE_ANIM_SPEED, index, true);
    }
}

// The character graphics take the constants record's scale points again
// (the battle's camera scales them its own way while it is shown).
void ApplyCharacterTuning()
{
    if (const COrvaneDefs* defs = GetGlobalDefs()) {
        defs->ApplyGraphicScalePoints();
    }
}

// Takes null because the lists come from casts in SetUpControls that fail when the layout lacks
// the control or made another kind of it.
void EmptyList(CCustomListBox* list)
{
    if (list != nullptr) {
        list->RemoveAllEntries();
    }
}

// Asked of the battle on every use rather than kept, so a click or hover always acts on the unit
// whose turn it is now; null without a battle.
CTacticalUnit* CurrentBattleUnit()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr ? battle->GetCurrentUnit() : nullptr;
}

CTacticalUnit* NextBattleUnit()
{
    const CTacticalBattle* battle = GetTacticalBattle();
    return battle != nullptr ? battle->GetNextUnit() : nullptr;
}

CUnit* WorldUnitOf(const CTacticalUnit* unit)
{
    return unit != nullptr ? unit->GetWorldUnit() : nullptr;
}

// Decides between the two lists of the resource bar: these types go to the shard list, all others
// to the pool list.
bool IsElementShard(const CResourceType& type)
{
    return type.HasFlag(CResourceType::FLAG_ELEMENT_MANA) != 0;
}

// The next row of the pool for the list (made when the pool has none left).
CGlobalResourceStatEntry* AcquireRow(std::vector<CGlobalResourceStatEntry*>& pool, size_t& used,
                                     CCustomListBox* list)
{
    // The first rows of the pool are handed out again in order, wiped of what they showed at the
    // last refresh. With three rows in the pool, the fourth request of a refresh makes a new one
    // and the pool stays at four; a later refresh that needs two leaves two idle.
    if (used < pool.size()) {
        CGlobalResourceStatEntry* row = pool[used++];
        row->SetOwnerList(list);
        row->Clear();
        return row;
    }
    // A failed allocation gives null and leaves both the pool and the count as they were, so the
    // caller merely skips that row.
    auto* row = new (std::nothrow) CGlobalResourceStatEntry(list);
    if (row != nullptr) {
        pool.push_back(row);
        ++used;
    }
    return row;
}

// The list fitted to its rows and its back widened by as much; the back
// hides while the list is empty (a bare plate would stand there).
void RelayoutResourceList(classEditFieldWin& screen, CCustomListBox* list, uint32_t backControl)
{
    if (list == nullptr) {
        return;
    }
    list->LayoutRows();
    const int32_t rowsWidth = list->GetRowsWidth();
    // Read before the list is resized below, because a list without a design width would otherwise
    // report its new width and the back would not be widened at all.
    const int32_t listLayoutWidth = list->GetDesignWidth() != 0 ? list->GetDesignWidth() : list->GetWidth();
    if (rowsWidth > 0) {
        list->SetPositionAndSize(rowsWidth, list->GetHeight(), list->GetX(), list->GetY(), true);
    }
    // The rows are placed once to learn their width and once more inside the list's new size.
    list->LayoutRows();
    MWin* back = screen.GetControl(backControl);
    if (back == nullptr) {
        return;
    }
    screen.HideControl(backControl, list->GetEntryCount() == 0, false);
    const int32_t backLayoutWidth = back->GetDesignWidth() != 0 ? back->GetDesignWidth() : back->GetWidth();
    // The back keeps the margin it has around the list in the layout. With a back of 220, a list
    // of 200 and rows of 260 it becomes 220 + 260 - 200 = 280. Where design widths exist they are
    // the base each time, so repeated refreshes do not add up.
    const int32_t width = backLayoutWidth + rowsWidth - listLayoutWidth;
    if (width > 0) {
        back->SetPositionAndSize(width, back->GetHeight(), back->GetX(), back->GetY(), true);
    }
}
} // namespace

CTacticalWnd* GetTacticalScreen()
{
    return g_TacticalScreen;
}

void SetTacticalScreen(CTacticalWnd* screen)
{
    g_TacticalScreen = screen;
}

const char* const* CTacticalWnd::GetControlNames()
{
    return TACTICAL_CONTROL_NAMES;
}

CTacticalWnd::CTacticalWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    // A missing layout does not end the construction: the popups are still made and the window
    // still registers itself, while PrepareToShow keeps answering 0 for a screen that has neither
    // a layout nor a map view.
    if (FAILED(SetLayoutFile(LAYOUT))) {
        EchoDebugMessage("WARNING: CTacticalWnd: the layout '%s' is not among the layouts; the battle screen "
                         "cannot open",
                         LAYOUT);
    }
    // Made in this order; each one that cannot be had is missing, and the
    // screen goes on without it.
    m_SkillsPopup = new (std::nothrow) CMainActionsPopupWnd(this);
    // Each popup gets this window as its parent. ReleaseResources deletes a popup itself only when
    // it finds it without one.
    m_SpellsPopup = new (std::nothrow) CMainActionsPopupWnd(this);
    m_ItemsPopup = new (std::nothrow) CMainActionsPopupWnd(this);
    // The window is made hidden, so its own Hide finds nothing to do: the
    // speed it would write is written here, and every run starts at the
    // middle speed.
    WriteSpeedIndex(m_SpeedIndex);
    Hide(true);
    RegisterPopupWindow(POPUP_CLASS_NAME, this);
}

CTacticalWnd::~CTacticalWnd()
{
    // Goes first, so that the registry no longer names this window while its members are being
    // taken down.
    UnregisterPopupWindow(POPUP_CLASS_NAME, this);
    m_Attacker.Reset();
    m_Defender.Reset();
    m_CombatTextProcess.Reset();
    m_GUIUpdater.Reset();
    // A row leaves its list as it goes.
    for (std::vector<CGlobalResourceStatEntry*>* pool : {&m_ResourceRows, &m_ShardRows}) {
        // The lists were told in SetUpControls that they do not own their entries, so the rows in
        // the two pools have to be deleted here. This happens before the base class is destroyed.
        for (CGlobalResourceStatEntry* row : *pool) {
            delete row;
        }
        pool->clear();
    }
    // Another screen may have been set in the meantime, and its pointer must not be cleared by
    // this one.
    if (g_TacticalScreen == this) {
        g_TacticalScreen = nullptr;
    }
}

// SetMessageData and PrepareToShow both call this when the window is not yet initialised, so
// whichever comes first does the work. The controls are set up before the base class runs its own
// step.
void CTacticalWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    SetUpControls();
    classEditFieldWin::Initialize();
    RegisterForUpdates();
}

// Works in a fixed order: names are tied to indexes, the layout is loaded, the controls are made,
// and only then are they looked up, configured and kept in members. A control that is missing or
// of another class leaves its member null, and the other methods test for that before they use it.
void CTacticalWnd::SetUpControls()
{
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(TACTICAL_CONTROL_NAMES[index], index);
    }
    // LoadResources may have brought the layout in already; it is read here only when it has not.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    // Each control the layout lacks is named once; what it shows is left out
    // and every later step on it is skipped without a further line.
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        if (GetControl(index) == nullptr) {
            EchoDebugMessage("WARNING: CTacticalWnd: the layout has no control '%s'; what it shows is left out",
                             TACTICAL_CONTROL_NAMES[index]);
        }
    }
    RouteButtonMessagesToSelf();
    const auto has = [this](uint32_t index) { return GetControl(index) != nullptr; };

    // The pieces lying on the active card let the mouse through to the card's back, which answers
    // for the whole card. By the table this runs from index 10 to 21 and leaves out 20, the effect
    // list, whose rows follow the mouse themselves.
    for (uint32_t index = CONTROL_ACTIVE_CARD_TINT_BACK; index <= CONTROL_NEXT_CARD_TINT_BACK; ++index) {
        if (index != CONTROL_CARD_LISTGRID_1) {
            SetControlMouseTransparent(index, true, false);
        }
    }
    // These pictures only decorate a button, so the mouse has to reach the button beneath them.
    for (uint32_t index : {CONTROL_RESOLVE_BACK_BUTTON_TITLE2, CONTROL_RESOLVE_BACK_BUTTON_TITLE,
                           CONTROL_GRID_TOGGLE_IMAGE, CONTROL_SPEED_TOGGLE_IMAGE}) {
        SetControlMouseTransparent(index, true, false);
    }

    if (has(CONTROL_RESOLVE_BACK_BUTTON_TITLE2)) {
        SetPictureFrame(CONTROL_RESOLVE_BACK_BUTTON_TITLE2, "PlayButton_Icon.png", false);
    }
    if (has(CONTROL_RESOLVE_BACK_BUTTON_TITLE)) {
        SetPictureFrame(CONTROL_RESOLVE_BACK_BUTTON_TITLE, "AutoResolve_Icon.png", false);
    }
    if (has(CONTROL_GRID_TOGGLE)) {
        SetControlToolTipText(CONTROL_GRID_TOGGLE, GetString("ToggleGridTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (has(CONTROL_SPEED_TOGGLE)) {
        SetControlToolTipText(CONTROL_SPEED_TOGGLE, GetString("ToggleSpeedTooltip", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    UpdateGridImage();
    // The constructor has written m_SpeedIndex to the option, so this normally reads the same
    // value back; without an option table it becomes the default.
    m_SpeedIndex = ReadSpeedIndex();
    UpdateSpeedImage();

    // The screen answers for these itself: OnButtonClick handles the play, resolve and next card
    // controls, and a left click on the active card's back opens the details of the unit whose
    // turn it is.
    for (uint32_t index : {CONTROL_PLAY_PAUSE_BUTTON, CONTROL_RESOLVE_BACK_BUTTON, CONTROL_ACTIVE_CARD_BACK,
                           CONTROL_NEXT_CARD}) {
        if (MWin* control = GetControl(index)) {
            control->SetOwner(this);
        }
    }

    for (CMainActionsPopupWnd* popup : {m_SkillsPopup, m_SpellsPopup, m_ItemsPopup}) {
        if (popup != nullptr) {
            popup->Initialize();
            popup->BringToFront(true);
        }
    }

    // The cast gives null both for a missing control and for one the layout made as another class.
    // In either case the screen goes on without that list.
    m_ActionList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_ACTION_GRIDLIST));
    if (m_ActionList != nullptr) {
        m_ActionList->SetOwner(this);
        m_ActionList->SetHoverTracking(true);
        m_ActionList->SetForwardMouseLeave(true);
    }
    m_ActiveEffects = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CARD_LISTGRID_1));
    if (m_ActiveEffects != nullptr) {
        m_ActiveEffects->SetHoverTracking(true);
    }
    m_ContextEffects = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_CARD_LISTGRID_2));
    if (m_ContextEffects != nullptr) {
        m_ContextEffects->SetOwner(this);
    }
    m_ResourceList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_RESOURCE_POOL_GRIDLIST));
    m_ShardList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_SHARD_GRID_GRIDLIST));
    for (CCustomListBox* list : {m_ResourceList, m_ShardList}) {
        if (list != nullptr) {
            // The rows are the screen's, refilled at each refresh.
            list->SetOwnsEntries(false);
            list->SetHoverTracking(true);
            list->SetHorizontal(true);
        }
    }
    m_ActionContainer = GetControl(CONTROL_ACTION_CONTAINER);
    m_NextCard = GetControl(CONTROL_NEXT_CARD);
    if (m_NextCard != nullptr) {
        SetControlHoverImage(CONTROL_NEXT_CARD, false);
    }
    m_MapView = dynamic_cast<CTacticalMapViewWindow*>(GetControl(CONTROL_TACTICAL_MAP));
    // Two failures are told apart here: a missing control has been named by the loop above, so
    // only one that exists but is of another class is warned about.
    if (m_MapView != nullptr) {
        m_MapView->Show();
    } else if (GetControl(CONTROL_TACTICAL_MAP) != nullptr) {
        EchoDebugMessage("WARNING: CTacticalWnd: the control '%s' is no tactical map view; the battle is not shown",
                         TACTICAL_CONTROL_NAMES[CONTROL_TACTICAL_MAP]);
    }

    // Has no index in the control table, so it is found by its name; a layout without it is passed
    // over silently.
    if (MWin* back = FindDescendantByName(CONTAINER_BACK)) {
        back->SetPixelHitTest(true);
        MoveChildToFront(back);
    }
    HideControl(CONTROL_TURN_NOTICE_TITLE, true, false);

    if (has(CONTROL_PLAY_PAUSE_BUTTON)) {
        SetControlToolTipText(CONTROL_PLAY_PAUSE_BUTTON, GetString("AutoPlay", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (has(CONTROL_RESOLVE_BACK_BUTTON)) {
        SetControlToolTipText(CONTROL_RESOLVE_BACK_BUTTON, GetString("AutoResolve", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (has(CONTROL_TECH_BUTTON2)) {
        SetControlToolTipText(CONTROL_TECH_BUTTON2, GetTableString("KingdomWnd", "OptionsTitle", 0, 0), TOOLTIP_WINDOW_BASIC);
    }
    if (has(CONTROL_HELP_BUTTON)) {
        // A table text that takes no name is shown as the table has it.
        const std::string help = FormatScreenTextOrBare(
            "CTacticalWnd: ShowHelpBtn_Tooltip", GetTableString("MainGameWnd", "ShowHelpBtn_Tooltip", 0, 0),
            {SFormatArg::Text(GetTableString("General", "Zarididorur", 0, 0))});
        SetControlToolTipText(CONTROL_HELP_BUTTON, help.c_str(), TOOLTIP_WINDOW_BASIC);
    }

    const struct
    {
        uint32_t control;
        const char* key;
        bool button;
    } texts[] = {
        {CONTROL_ATTACK_CHANCE_TITLE, "HitChanceName", false},
        {CONTROL_COUNTERATTACK_CHANCE_TITLE, "HitChanceName", false},
        {CONTROL_ATTACK_DAMAGE_TITLE, "DamageName", false},
        {CONTROL_COUNTERATTACK_DAMAGE_TITLE, "DamageName", false},
        {CONTROL_PASS_BUTTON, "PassButton", true},
        {CONTROL_SPELLS_BUTTON, "SpellsButton", true},
        {CONTROL_SKILLS_BUTTON, "SkillsButton", true},
        {CONTROL_IMAGE_BUTTON, "ItemsButton", true},
    };
    // The attack and counterattack titles share their keys, so both sides of the preview read
    // alike. A control the layout lacks is skipped, having been named above.
    for (const auto& text : texts) {
        MWin* control = GetControl(text.control);
        if (control == nullptr) {
            continue;
        }
        // Whatever kind of control the layout made, it shows the text.
        control->SetText(GetString(text.key, 0, 0));
    }

    SetControlTintColor(CONTROL_CONTEXT_HP_STATUS, CONTEXT_HP_TINT, false);
    HideControl(CONTROL_SLOT_ACTIVE_FRAME, true, false);
    // Found before FitTurnList runs at the end of this method.
    m_TurnList = dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TURN_GRIDLIST));
    if (m_TurnList != nullptr) {
        m_TurnList->SetAlignToEnd(true);
    }
    m_AttackMedallion = dynamic_cast<CMedallionBox*>(GetControl(CONTROL_ATTACK_MEDALLION));
    if (m_AttackMedallion != nullptr) {
        m_AttackMedallion->Initialize();
    }

    FitTurnList();
    ClearContextCard();
    UpdateSubtreeMouseTransparency();
}

void CTacticalWnd::Hide(bool notifyParent)
{
    // Already hidden (itself or a window holding it): the battle's clean-up
    // ran when it was hidden, and must not run twice.
    // A window that hid the screen for a while (the options screen) leaves
    // the battle's clean-up to this call.
    if (IsHidden(true) && m_BattleShown == 0) {
        return;
    }
    // Lowered at the start: together with the hidden window it makes a second call return at the
    // test above.
    m_BattleShown = 0;
    // The speed chosen holds for the next battle of the run.
    WriteSpeedIndex(m_SpeedIndex);
    for (uint32_t control : {CONTROL_ACTIVE_CARD_BACK, CONTROL_NEXT_CARD}) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, nullptr);
        }
    }
    SetCharacterOutlineSizeValues(OUTLINE_SIZE, OUTLINE_DISTANCE_MODIFIER);
    ApplyCharacterTuning();
    for (CCustomListBox* list : {m_ActionList, m_ActiveEffects, m_TurnList, m_ResourceList, m_ShardList}) {
        // Emptying the resource lists does not delete their rows, which the screen's pools keep
        // for the next refresh.
        EmptyList(list);
    }
    // Unit ids belong to one battle; left standing, they could be taken for units of the next.
    m_ActionUnitID = -1;
    m_HighlightedUnitID = -1;
    ResetActionSelection();
    // The sides are given back here, so SetMessageData has to supply them again before the next
    // battle is shown.
    m_Attacker.Reset();
    m_Defender.Reset();
    StopProcesses();
    classEditFieldWin::Hide(notifyParent);
    if (m_MapView != nullptr) {
        m_MapView->SetCursor("Arrow.png", 0);
        m_MapView->UnregisterKeyMap();
    }
    // Raised again here and in Show, so each battle begins with its first refresh still to come.
    m_FirstRefresh = 1;
    CHUDManager::ReleaseAllUnitHPHUDs();
    StopSpellWorldEffect();
    ClearContextCard();
}

// Takes one of three ways: it does nothing when the window is visible, brings back only the window
// when the battle was hidden for a while, and otherwise starts everything a newly shown battle
// needs. The last way also asks for a battle that has been set up.
void CTacticalWnd::Show()
{
    // Shown already, or shown again after a plain hide (the options screen
    // closed): the music and the processes must not start again.
    if (!IsHidden(false)) {
        return;
    }
    if (m_BattleShown != 0) {
        classEditFieldWin::Show();
        return;
    }
    // The battle may have ended while a window hid the screen: it does not
    // come back without one.
    const CTacticalBattle* battle = GetTacticalBattle();
    if (battle == nullptr || battle->IsSetUp() == 0) {
        return;
    }
    m_BattleShown = 1;
    StopSpellWorldEffect();
    m_FirstRefresh = 1;
    SetCharacterOutlineSizeValues(OUTLINE_SIZE, OUTLINE_DISTANCE_MODIFIER);
    if (GetShellGameContext().IsTutorialCampaign()) {
        ShowAIMessageWithTutorial(GetTableString("Tutorial", "Battle_Title", 0, 0),
                                  GetTableString("Tutorial", "Battle_Msg", 0, 0), TUTORIAL_PICTURE,
                                  "Tutorial_TacticalBattle");
    }
    // The choice looks at both sides and the turn, so SetMessageData must have stored the units
    // before; without them the cue for a battle without sides is played.
    PlayBattleMusic();
    // Comes before the camera's set-up below, so that the record's scale points do not overwrite
    // what the battle's camera sets.
    ApplyCharacterTuning();
    if (m_MapView != nullptr) {
        m_MapView->ClearSelection();
        m_MapView->SetInputMode(CTacticalMapViewWindow::MODE_DEFAULT);
        m_MapView->SetupTacticalCamera();
        m_MapView->UpdateView();
        m_MapView->SetTacticalKeyMap();
        // Taking the key map off first means that one still registered from before is renewed
        // rather than registered a second time.
        m_MapView->UnregisterKeyMap();
        m_MapView->RegisterKeyMap();
    }
    classEditFieldWin::Show();
    // The option is the lasting store of the speed, so the screen takes it from there at each new
    // battle rather than trusting its own member.
    m_SpeedIndex = ReadSpeedIndex();
    UpdateSpeedImage();
    if (m_MapView != nullptr) {
        m_MapView->ApplyPostEffectSettings();
    }
    StartProcesses();
    if (m_MapView != nullptr) {
        // A tick made by hand: the message code sits in the upper 16 bits, the control index in
        // the lower 16 is 0, and the parameter is the elapsed time. It is sent after the window is
        // shown and the processes are started, so that they are already there when the map view is
        // updated.
        m_MapView->HandleMessage(m_MapView, uint32_t(MWIN_TICK) << 16, SHOW_REFRESH_MS, 0);
    }
    UpdatePlayPauseImage();
    UpdateGridImage();
    UpdateSpeedImage();
    if (GetControl(CONTROL_RESOLVE_BACK_BUTTON_TITLE) != nullptr) {
        SetPictureFrame(CONTROL_RESOLVE_BACK_BUTTON_TITLE, "AutoResolve_Icon.png", false);
    }
    OpenTutorialPage("UI_FIRSTUNHIDE_TACTICALBATTLE", -1, nullptr);
}

// The mark is set at the end of OnResourcesLoaded, so the layout and the popups' resources are
// requested once, however often this is called.
void CTacticalWnd::LoadResources()
{
    if (m_ResourcesMarked != 0) {
        return;
    }
    classEditFieldWin::LoadResources();
    // The controls are made by Initialize (PrepareToShow); their records
    // may be asked for as soon as the layout is in.
    if (HasLayout()) {
        SetControlsReady(true);
    }
    OnResourcesLoaded();
}

// Meant to be asked repeatedly: it stops at the first part that is not ready and tries again at
// the next call. A popup that could not be made counts as ready, since waiting for it would never
// end.
int CTacticalWnd::AreResourcesReady()
{
    if (!IsExtraLayoutReady(EFFECT_ENTRY_LAYOUT)) {
        return 0;
    }
    for (CMainActionsPopupWnd* popup : {m_SkillsPopup, m_SpellsPopup, m_ItemsPopup}) {
        if (popup != nullptr && popup->PollResources() == 0) {
            return 0;
        }
    }
    return 1;
}

void CTacticalWnd::OnResourcesLoaded()
{
    if (m_ResourcesMarked != 0) {
        return;
    }
    for (CMainActionsPopupWnd* popup : {m_SkillsPopup, m_SpellsPopup, m_ItemsPopup}) {
        if (popup != nullptr) {
            popup->LoadResources();
        }
    }
    // Asked for here because AreResourcesReady holds the screen back until this layout has come
    // in.
    QueueExtraLayout(EFFECT_ENTRY_LAYOUT);
    m_ResourcesMarked = 1;
}

// Takes the two sides from the battle entry and then tells the battle that its screen is ready.
// Null data keeps the sides the screen already has, and data of another class is warned about and
// changes nothing; in both cases the battle is told all the same.
void CTacticalWnd::SetMessageData(CMessageData* data)
{
    if (!IsInitialized()) {
        Initialize();
    }
    if (data != nullptr) {
        const auto* battle = dynamic_cast<const CBattleInitiationWndMessageData*>(data);
        CBattleEntry* entry = battle != nullptr ? battle->GetBattleEntry() : nullptr;
        if (entry == nullptr) {
            EchoDebugMessage("WARNING: CTacticalWnd: the battle screen was opened without a battle entry; it shows "
                             "no sides");
        } else {
            m_Attacker.Reset(entry->GetAttacker());
            m_Defender.Reset(entry->GetDefender());
            // An attacked city may have no defending unit in the entry, and its best defender then
            // stands for the side. Attach takes over the reference that comes with the result.
            if (!m_Defender && entry->GetCity() != nullptr) {
                SmartPtr<CUnit> best;
                best.Attach(entry->GetCity()->GetBestDefender());
                m_Defender = best;
            }
            // Only a warning: the side stays null, its owner reads as -1 and the battle goes on.
            if (!m_Attacker || !m_Defender) {
                EchoDebugMessage("WARNING: CTacticalWnd: battle %d has no %s unit; the screen shows the battle "
                                 "without it",
                                 int(entry->GetBattleId()), !m_Attacker ? "attacking" : "defending");
            }
        }
    }
    // The battle starts once the screen has its sides: the armies are
    // placed and framed, and the first turn begins.
    if (CTacticalBattle* battle = GetTacticalBattle()) {
        battle->OnBattleScreenReady();
    }
    // Comes after the sides are stored, because it does nothing while either of them is missing.
    UpdateTurnAndDate();
}

void CTacticalWnd::OnFirstShow()
{
    if (m_MapView != nullptr) {
        m_MapView->OnFirstShow();
    }
    for (CMainActionsPopupWnd* popup : {m_SkillsPopup, m_SpellsPopup, m_ItemsPopup}) {
        if (popup != nullptr) {
            popup->OnFirstShow();
        }
    }
    // The same stat icon serves the active card and the context card, so the two cannot differ.
    const struct
    {
        uint32_t control;
        const char* stat;
    } icons[] = {
        {CONTROL_ACTIVE_HP_ICON, "UnitStat_HitPoints"},
        {CONTROL_CONTEXT_HP_ICON, "UnitStat_HitPoints"},
        {CONTROL_ACTIVE_DEFENCE_TITLE_IMAGE, "UnitStat_DefenseDisplay"},
        {CONTROL_CONTEXT_DEFENCE_ICON, "UnitStat_DefenseDisplay"},
    };
    for (const auto& icon : icons) {
        if (GetControl(icon.control) == nullptr) {
            continue;
        }
        const char* picture = GetUnitStatIcon(icon.stat);
        // A stat without a picture leaves the one from the layout in place.
        if (picture != nullptr && picture[0] != '\0') {
            SetPictureFrame(icon.control, picture, false);
        }
    }
    classEditFieldWin::OnFirstShow();
}

void CTacticalWnd::ReleaseResources()
{
    if (m_MapView != nullptr) {
        m_MapView->ReleaseResources();
    }
    for (uint32_t control : {CONTROL_ACTIVE_CARD_BACK, CONTROL_NEXT_CARD}) {
        if (GetControl(control) != nullptr) {
            SetControlToolTip(control, nullptr);
        }
    }
    // A popup taken out of the tree is this screen's alone to delete.
    for (CMainActionsPopupWnd** popup : {&m_SkillsPopup, &m_SpellsPopup, &m_ItemsPopup}) {
        // A popup that still has a parent is left alone, because deleting it here as well would
        // free it twice. The members are set to null after a deletion since the other methods test
        // them.
        if (*popup != nullptr && (*popup)->GetParent() == nullptr) {
            delete *popup;
            *popup = nullptr;
        }
    }
    classEditFieldWin::ReleaseResources();
}

// The upper part of the message gives its code and the lower 16 bits the control it came from. A
// result of 1 means the message was dealt with, and 0 leaves it to others; mouse moves and right
// clicks are answered with 1 although nothing is done for them.
intptr_t CTacticalWnd::HandleMessage(MWin* /*window*/, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t control = message & 0xFFFFu;
    switch (code) {
    case MWIN_MOUSE_MOVE:
    case MWIN_RIGHT_CLICK:
        return 1;
    case MWIN_LEFT_CLICK:
        ResetActionSelection();
        // A range of indexes, 1 to 20 by the name table, so the order of that table decides which
        // clicks open the details of the unit whose turn it is.
        if (control >= CONTROL_ACTIVE_CARD_BACK && control <= CONTROL_CARD_LISTGRID_1) {
            OpenTacticalUnitDetails(WorldUnitOf(CurrentBattleUnit()));
        }
        return 1;
    case MWIN_BUTTON_CLICKED:
        OnButtonClick(control);
        return 1;
    case MWIN_TICK:
        // The parameter is the length of the tick in milliseconds, as in the tick Show sends to
        // the map view.
        UpdateEdgeScroll(uint32_t(param));
        return 1;
    case CCustomListBox::MSG_ROW_SELECTED:
        // The row is dealt with before the reset, so that OnListRowChosen still finds the placing
        // state and the action unit as they were at the click.
        OnListRowChosen(reinterpret_cast<CCustomListBoxEntry*>(data));
        ResetActionSelection();
        return 1;
    default:
        return 0;
    }
}

void CTacticalWnd::OnButtonClick(uint32_t control)
{
    // Read before the reset below takes the selection off the buttons.
    const bool spellsSelected = IsControlChecked(CONTROL_SPELLS_BUTTON);
    const bool skillsSelected = IsControlChecked(CONTROL_SKILLS_BUTTON);
    const bool itemsSelected = IsControlChecked(CONTROL_IMAGE_BUTTON);
    ResetActionSelection();
    switch (control) {
    case CONTROL_NEXT_CARD:
        OpenTacticalUnitDetails(WorldUnitOf(NextBattleUnit()));
        break;
    case CONTROL_GRID_TOGGLE:
        ToggleGrid();
        break;
    case CONTROL_SPEED_TOGGLE:
        NextSpeed();
        break;
    case CONTROL_PASS_BUTTON:
        // Passing has no row in the action list, so it goes by its button number with a null row;
        // a row chosen from the list goes the other way, with the row and -1.
        ExecuteAction(nullptr, int32_t(CTacticalUnit::ACTION_BUTTON_DEFEND));
        break;
    case CONTROL_SPELLS_BUTTON:
        // A second click on the same button closes its popup: the reset above has taken the
        // selection off, and nothing is opened again. If Spells is selected and Skills is clicked,
        // skillsSelected is false, so the skills popup opens in its place.
        if (!spellsSelected) {
            OpenActionPopup(CONTROL_SPELLS_BUTTON);
        }
        break;
    case CONTROL_SKILLS_BUTTON:
        if (!skillsSelected) {
            OpenActionPopup(CONTROL_SKILLS_BUTTON);
        }
        break;
    case CONTROL_IMAGE_BUTTON:
        if (!itemsSelected) {
            OpenActionPopup(CONTROL_IMAGE_BUTTON);
        }
        break;
    case CONTROL_PLAY_PAUSE_BUTTON:
        ToggleAutoPlay();
        break;
    case CONTROL_RESOLVE_BACK_BUTTON:
        ResolveBattle();
        break;
    case CONTROL_HELP_BUTTON:
        OpenLoreBookIndex(true);
        break;
    case CONTROL_TECH_BUTTON2: {
        // The plain hide: the battle goes on behind the options screen and
        // comes back when it closes.
        classEditFieldWin::Hide(false);
        // The data object is held only for this call here; if it cannot be allocated, the options
        // screen is still queued, with null data.
        SmartPtr<COptionsWndMessageData> options(
            new (std::nothrow) COptionsWndMessageData(COptionsWndMessageData::FROM_BATTLE));
        QueueGamePopup(POPUP_KIND_OPTIONS, options.Get(), false);
        break;
    }
    default:
        break;
    }
}

// The list a row sits in decides what choosing it means: a row of the action list is placed or
// carried out, and a card of the turn list opens its unit's details. Rows of other lists are
// ignored.
void CTacticalWnd::OnListRowChosen(CCustomListBoxEntry* row)
{
    if (row == nullptr) {
        return;
    }
    MWin* list = row->GetParent();
    // The null test matters, because a row without a parent would otherwise equal a list member
    // that was never found.
    if (list != nullptr && list == m_ActionList) {
        auto* action = dynamic_cast<CMainActionShortEntryWnd*>(row);
        // While an action is being placed, the click puts it in a slot and does not carry it out.
        // Otherwise it is carried out, provided there is still a unit to act.
        if (m_Placing != 0) {
            PlaceActionInSlot(action);
        } else if (GetActionUnit() != nullptr) {
            ExecuteAction(action, -1);
        }
        // Takes the mark off the chosen row, since a choice here is a single act and not a lasting
        // state.
        m_ActionList->SetSelectedEntry(nullptr, false, false);
        return;
    }
    if (list != nullptr && list == m_TurnList) {
        if (auto* card = dynamic_cast<CTacticalTurnCardEntryWnd*>(row)) {
            // The pointer is borrowed from the battle and is null when the card's unit is gone.
            OpenTacticalUnitDetails(card->GetWorldUnit());
        }
    }
}

// Does for the two large cards what a turn card does for itself on a hover: the unit is
// highlighted in the strip and marked on the map. Unlike a turn card, it highlights the strip even
// without a map view.
int CTacticalWnd::OnHoverNotice(int32_t controlIndex)
{
    CTacticalUnit* unit = nullptr;
    if (controlIndex == int32_t(CONTROL_NEXT_CARD)) {
        unit = NextBattleUnit();
    } else if (controlIndex == int32_t(CONTROL_ACTIVE_CARD_BACK)) {
        unit = CurrentBattleUnit();
    }
    if (unit != nullptr) {
        HighlightTurnUnit(unit);
        if (m_MapView != nullptr) {
            m_MapView->ShowUnitIndicator(unit);
        }
    }
    return 0;
}

int CTacticalWnd::OnToolTipRequest(int32_t index, MWin* /*control*/, int32_t /*x*/, int32_t /*y*/)
{
    // A negative index names no control, so it is answered without looking for a unit.
    return index >= 0 ? OnHoverNotice(index) : 0;
}

// Polled until it gives 1, each call taking the work one step further: first the map view's
// resources, then its graphics, then its first update. Nothing here waits, so frames go on being
// drawn in between.
int CTacticalWnd::PrepareToShow()
{
    if (!IsInitialized()) {
        Initialize();
    }
    // A layout without the map view (warned about at the set-up) would hold
    // the battle for good: the screen shows it without its battlefield.
    if (m_MapView == nullptr) {
        return HasLayout() ? 1 : 0;
    }
    if (m_MapView->PollResources() == 0) {
        return 0;
    }
    if (!m_MapView->IsMapGfxInitialized()) {
        // The battlefield's graphics are built over the next frames; the
        // popup request waits for them.
        if (!m_MapView->IsInitializingMapGfx()) {
            GetGameEndShell().SetMapCursor("Arrow.png");
            m_MapView->ReleaseTileHighlight();
            m_MapView->InitMapGfx();
        }
        return 0;
    }
    // Zero seconds: the first update is made up for without moving anything forward in time.
    if (m_MapView->IsFirstUpdatePending()) {
        m_MapView->Update(0.0f);
    }
    return 1;
}

int32_t CTacticalWnd::GetAttackerOwner() const
{
    // -1 stands for a side without a unit, which keeps it apart from player 0.
    return m_Attacker ? m_Attacker->GetOwner() : -1;
}

int32_t CTacticalWnd::GetDefenderOwner() const
{
    return m_Defender ? m_Defender->GetOwner() : -1;
}

// Gives 1 when the text was handed on and 0 when it was dropped, which happens before
// StartProcesses, after StopProcesses and once the manager is dead.
int32_t CTacticalWnd::AddCombatText(const SCombatTextRecord& record)
{
    CCombatTextManagerProcess* process = m_CombatTextProcess.Get();
    // A battle that ended has killed its texts' manager.
    if (process == nullptr || process->IsDead()) {
        return 0;
    }
    process->AddCombatText(record);
    return 1;
}

void CTacticalWnd::StartProcesses()
{
    // The processes must be started first, because the two getters below fetch what this call has
    // set up.
    StartTacticalBattleProcesses();
    m_CombatTextProcess.Reset(GetBattleCombatTextManager());
    m_GUIUpdater.Reset(GetTacticalGUIUpdater());
}

void CTacticalWnd::StopProcesses()
{
    // The screen lets go of its own references before the processes are released, so it holds none
    // on a process that has been stopped.
    m_CombatTextProcess.Reset();
    m_GUIUpdater.Reset();
    ReleaseTacticalBattleProcesses();
}

void CTacticalWnd::HideHud()
{
    for (uint32_t control : HUD_CONTROLS) {
        HideControl(control, true, false);
    }
    m_HudHidden = 1;
}

void CTacticalWnd::ShowHud()
{
    // Walks the same list as HideHud, so a control added to it is both hidden and brought back.
    for (uint32_t control : HUD_CONTROLS) {
        HideControl(control, false, false);
    }
    m_HudHidden = 0;
}

// Turns the mouse position into a point on the ground and moves the selected unit there. The tile
// is worked out only to refuse a point outside the map; the move itself takes the ground point.
// Gives 0 when the shell, the map view or the mapper is missing.
int32_t CTacticalWnd::CheatTeleportToMouseTile()
{
    const CBasicGameShell* shell = GetBasicGameShell();
    const CSectorMapper* mapper = GetTacticalSectorMapper();
    if (shell == nullptr || m_MapView == nullptr || mapper == nullptr) {
        return 0;
    }
    int32_t x = 0;
    int32_t y = 0;
    shell->GetMousePosition(x, y);
    float ground[3] = {0.0f, 0.0f, 0.0f};
    m_MapView->PickTerrainPoint(x, y, ground);
    if (!mapper->IsTileInBounds(mapper->PositionToTileX(ground[0]), mapper->PositionToTileY(ground[1]))) {
        return 0;
    }
    return m_MapView->CheatTeleportSelectedUnit(ground);
}

void CTacticalWnd::ClearActionUnit()
{
    // The id and the map's selection are cleared together, so that the action bar and the map do
    // not speak of different units.
    m_ActionUnitID = -1;
    if (m_MapView != nullptr) {
        m_MapView->ClearSelection();
    }
}

void CTacticalWnd::RefreshUnitHighlights(CTacticalUnit* unit, CTacticalUnit* other)
{
    if (m_MapView == nullptr) {
        return;
    }
    m_MapView->ShowTileHighlight();
    m_MapView->RefreshSelectionHighlight(unit);
    m_MapView->RefreshSelectionHighlight(other);
}

void CTacticalWnd::ReleaseMapTileHighlight()
{
    if (m_MapView != nullptr) {
        m_MapView->ReleaseTileHighlight();
    }
}

void CTacticalWnd::UpdateMapView(float seconds)
{
    if (m_MapView != nullptr) {
        m_MapView->Update(seconds);
    }
}

void CTacticalWnd::ToggleCameraView()
{
    if (m_MapView != nullptr) {
        m_MapView->ToggleCameraPitchLimits();
    }
}

// A fighter's details open next, over the battle, read-only.
void CTacticalWnd::OpenTacticalUnitDetails(CUnit* unit)
{
    OpenUnitDetailsImmediate(unit, 1, 1);
}

// Also the way to the resource bar: with either side missing it returns before both, so neither
// the date nor the resources are refreshed.
void CTacticalWnd::UpdateTurnAndDate()
{
    CWorld* world = GetWorld();
    if (world == nullptr || !m_Attacker || !m_Defender) {
        return;
    }
    if (MWin* date = GetControl(CONTROL_POP_TURN_GRIDLIST)) {
        const int32_t turn = world->TurnNumber;
        const char* text = world->FormatGameDate(turn);
        date->SetText(text != nullptr ? text : "");
        const std::string tip = FormatScreenText("CTacticalWnd: the turn's tooltip", "%s %d", "%s %d",
                                                 {SFormatArg::Text(GetTableString("General", "Turn", 0, 0)),
                                                  SFormatArg::Int(turn)});
        SetControlToolTipText(CONTROL_POP_TURN_GRIDLIST, tip.c_str(), TOOLTIP_WINDOW_BASIC);
    }
    RefreshResourceBar();
}

void CTacticalWnd::SetMapRenderTarget(CSurfaceWrapper* surface)
{
    if (CDXSASEngine* engine = m_MapView != nullptr ? m_MapView->GetDXSASEngine() : nullptr) {
        engine->SetBackBuffer(surface);
    }
}

void CTacticalWnd::SetMapDepthSurface(CDepthStencilSurfaceWrapper* surface)
{
    if (CDXSASEngine* engine = m_MapView != nullptr ? m_MapView->GetDXSASEngine() : nullptr) {
        engine->SetDepthBuffer(surface);
    }
}

void CTacticalWnd::RefreshResourceBar()
{
    const CWorld* world = GetWorld();
    CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (local == nullptr || m_ResourceList == nullptr || m_ShardList == nullptr) {
        return;
    }
    // Both lists are emptied before any row is taken, because the rows are reused and one still in
    // a list would be wiped and added a second time.
    m_ShardList->RemoveAllEntries();
    m_ResourceList->RemoveAllEntries();
    // Counting from 0 again makes every row of the pools free for this refresh; the pools keep
    // their rows.
    size_t resourceRowsUsed = 0;
    size_t shardRowsUsed = 0;

    SmartPtr<CPlayerAbilityType> prestige;
    prestige.Attach(FindPlayerAbilityTypeByName(PRESTIGE_ABILITY));
    if (prestige) {
        if (CGlobalResourceStatEntry* row = AcquireRow(m_ResourceRows, resourceRowsUsed, m_ResourceList)) {
            // Shown as a whole number with the fraction cut off, so 7.9 appears as 7.
            const float value = local->GetAbilityValue(PRESTIGE_ABILITY);
            row->SetIntResource(prestige->GetIcon().c_str(), int64_t(value), prestige->GetDisplayName().c_str(), "",
                                0, 0);
            row->SetValueColor(1.0f, 1.0f, 1.0f, 1.0f);
            SmartPtr<CPlayerAbilityBreakdownInfoCard> card(
                new (std::nothrow) CPlayerAbilityBreakdownInfoCard(local->GetPlayerIndex(), PRESTIGE_ABILITY));
            row->SetToolTipData(card.Get());
            m_ResourceList->AddEntry(row, 0, false);
        }
    }

    const int32_t typeCount = GetResourceTypeCount();
    for (int32_t index = 0; index < typeCount; ++index) {
        SmartPtr<CResourceType> type;
        type.Attach(GetResourceTypeByIndex(index));
        if (!type || type->IsShownInGlobalDisplay() == 0) {
            continue;
        }
        const bool research = type->HasFlag(CResourceType::FLAG_RESEARCH) != 0;
        // What the player gains or loses per turn, in spite of the variable's name; the stock is
        // read separately below.
        const float stored = local->GetResourcePerTurnOfType(type.Get(), 0);
        // Research shows its rate per turn, rounded by adding a half, so 3.5 becomes 4. Any other
        // type shows its stock with the fraction cut off, so 0.8 becomes 0 and the type is left
        // out by the test below.
        const int64_t amount =
            research ? int64_t(stored + 0.5f) : int64_t(local->GetResourceAmountOfType(type.Get()));
        // Research is listed even at nothing: it is what the player waits on.
        if (amount == 0 && !research) {
            continue;
        }
        const bool shard = IsElementShard(*type);
        CCustomListBox* list = shard ? m_ShardList : m_ResourceList;
        // Each list draws from its own pool with its own count, so a row stays with the same kind
        // of list for as long as it lives.
        CGlobalResourceStatEntry* row = shard ? AcquireRow(m_ShardRows, shardRowsUsed, list)
                                              : AcquireRow(m_ResourceRows, resourceRowsUsed, list);
        if (row == nullptr) {
            continue;
        }
        std::string storedText;
        FormatNumber(storedText, stored, 1, false);
        row->SetIntResource(type->GetIcon().c_str(), amount, storedText.c_str(), type->GetType().c_str(), 1, 1);
        // Red goes by the change per turn and not by the stock: 50 in store at -2.5 a turn is red.
        // Clear has wiped the row, so others need no colour set back.
        if (stored < 0.0f) {
            row->SetValueColor(1.0f, 0.0f, 0.0f, 1.0f);
        }
        list->AddEntry(row, 0, false);
    }
    // Done once after all rows are in, since the widths depend on the complete lists; an empty
    // list hides its back here.
    RelayoutResourceList(*this, m_ResourceList, CONTROL_RESOURCE_POOL_BACK);
    RelayoutResourceList(*this, m_ShardList, CONTROL_SHARD_GRID_BACK);
}

// The first matching case wins, so the order of the tests is the order of importance: early
// champions, unique units, the local player's attack, a strong late attacker, a rare draw, and
// last a fixed theme for the stage of the game. The result points to a string that lives as long
// as the program, so the caller may keep it.
const char* CTacticalWnd::ChooseBattleMusic(const CUnit* attacker, const CUnit* defender, int32_t turn)
{
    if (attacker == nullptr || defender == nullptr) {
        return NO_SIDES_THEME;
    }
    const bool early = turn < EARLY_TURNS;
    const bool late = turn > LATE_TURNS;
    // On turn 200 two champions no longer match and are judged by the tests below.
    if (attacker->IsChampion() && defender->IsChampion() && early) {
        return PickTheme(CHAMPIONS_EARLY_THEMES);
    }
    if (defender->HasUniqueUnitInArmy(1) != 0 || attacker->HasUniqueUnitInArmy(1) != 0) {
        return PickTheme(UNIQUE_UNIT_THEMES);
    }
    const CWorld* world = GetWorld();
    const bool localAttacker = world != nullptr && attacker->GetOwner() == world->LocalPlayerIndex;
    // Holds up to and including turn 500. From turn 501 the local player's attacks are judged like
    // anyone else's.
    if (localAttacker && !late) {
        return PickTheme(LOCAL_ATTACK_THEMES);
    }
    if (late && attacker->GetPowerRating(0, 1) > POWERFUL_LATE_ATTACKER) {
        return PickTheme(POWERFUL_LATE_THEMES);
    }
    // One draw in five on average: 10 or 15 picks from the rare list, 11 to 14 go on to the fixed
    // themes. The pick takes a further number from the stream.
    if (MusicRandom().Next() % 5 == 0) {
        return PickTheme(RARE_THEMES);
    }
    // Turn 100 gives EpicBattleTheme3, turn 350 EpicBattleTheme2 and turn 600 EpicBattleTheme1.
    return early ? "EpicBattleTheme3" : late ? "EpicBattleTheme1" : "EpicBattleTheme2";
}

void CTacticalWnd::PlayBattleMusic()
{
    CWorld* world = GetWorld();
    // Without a world the turn counts as 0, which is early; missing sides are passed on as null
    // and have a theme of their own.
    const char* cue = ChooseBattleMusic(m_Attacker.Get(), m_Defender.Get(), world != nullptr ? world->TurnNumber : 0);
    IGamePresentation& presentation = GetGamePresentation();
    // The world map's music fades out under the battle's; the map's next
    // arrangement closes the battle's in turn.
    if (world != nullptr && !world->CurrentMusicCue.empty()) {
        presentation.FlagMusicGroupLayers(world->CurrentMusicCue.c_str(), 1);
    }
    presentation.PlayLayeredMusicGroup(cue, 0);
    if (world != nullptr) {
        // Stored last, because the fade above needs the name of the music that was playing before.
        world->CurrentMusicCue = cue;
    }
}
