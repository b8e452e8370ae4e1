/*
 * Runs the front end's opponent screen, where the player sets the number, difficulty, allegiance
 * balance and surrender threshold of the computer opponents and the victory conditions.
 * BuildLayout fills the controls once from the text table and the preferences, and Show adapts
 * them to the current map and game settings at each showing. Choices travel from the controls to
 * the preferences and then into the settings, so saving comes before filling. A list of computer
 * players already in the game settings counts as picked by hand: the spinners then show "Custom"
 * until a spinner change clears it.
 */
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/TimeBlock.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/Spinner.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/AI/AIDifficultyLevel.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/FactionConfig.h"
#include "game/Map/MapSettings.h"
#include "game/Map/MapType.h"
#include "game/PopupWindows.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/IGamePresentation.h"
#include "game/Shell/IGameStartScreens.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/PlayerSettings.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace
{
// The key under which the constructor registers the window and the destructor unregisters it; both
// must use the same name.
constexpr const char* OPPONENT_SETUP_CLASS_NAME = "COpponentSetupWnd";
constexpr const char* OPPONENT_SETUP_MUSIC = "TitleScreen_MainTheme_Full";
constexpr const char* OPPONENT_SETUP_PICTURE = "Battle.png";
constexpr const char* OPPONENT_SETUP_DATA_FILE = "ExtraFactionData.xml";
constexpr const char* OPPONENT_SETUP_KEY_MAP = "WorldSetupKeys";
constexpr const char* OPPONENT_SETUP_WORLD_SECTION = "WorldSetup";
constexpr const char* OPPONENT_SETUP_RACE_SECTION = "RaceSetup";
// Filled with the selected entry's index, so entry 2 looks up "Difficulty2Tooltip".
constexpr const char* OPPONENT_SETUP_DIFFICULTY_TOOLTIP = "Difficulty%dTooltip";

// The screen's keys: none of its own, the spinners and buttons take the
// mouse only.
constexpr SKeyBinding OPPONENT_SETUP_KEYS[] = {{0, 0, 0, KEY_BINDING_END, 0}};

// By EVictory: the check box's text key, its tooltip key, its preference
// and its kind in the map settings' victory table.
struct SOpponentVictoryRow
{
    const char* text;
    const char* toolTip;
    // Not always the text key: the quest row shows "VictoryQuest" but is stored as
    // "VictoryMasterQuest".
    const char* preference;
    int32_t mapKind;
};
// The rows are indexed by victory kind, as m_Victory and the check box controls are, so their
// order must follow EVictory. A row moved here would store and apply one box's state under
// another's name.
constexpr SOpponentVictoryRow OPPONENT_VICTORY_ROWS[COpponentSetupWnd::VICTORY_KIND_COUNT] = {
    {"VictoryConquest", "VictoryConquestTooltip", "VictoryConquest", CMapSettings::VICTORY_CONQUEST},
    {"VictoryDiplomatic", "VictoryDiplomaticTooltip", "VictoryDiplomatic", CMapSettings::VICTORY_DIPLOMATIC},
    {"VictoryQuest", "VictoryQuestTooltip", "VictoryMasterQuest", CMapSettings::VICTORY_MASTER_QUEST},
    {"VictorySpell", "VictorySpellTooltip", "VictorySpell", CMapSettings::VICTORY_SPELL},
};

// Messages the screen takes without acting: pointer moves and clicks
// outside the controls.
constexpr uint32_t OPPONENT_SETUP_QUIET_CODES[] = {MWIN_MOUSE_MOVE, MWIN_LEFT_CLICK, MWIN_RIGHT_CLICK};

// The screen now open, not owned. The constructor sets it and the destructor clears it.
COpponentSetupWnd* g_OpponentSetupWnd = nullptr;

// Needed because SetKeyMap takes a callback, though the key table has no entries; it reports every
// command as not handled.
int OpponentSetupKeyCallback(void* /*window*/, int32_t /*command*/, intptr_t /*phase*/)
{
    return 0;
}

// Falls back to the default when there is no preference store, so callers needn't check for one.
int32_t ReadOpponentPrefsInt(const char* section, const char* key, int32_t defaultValue)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetInt(section, key, defaultValue) : defaultValue;
}

std::string ReadOpponentPrefsText(const char* section, const char* key, const char* defaultValue)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetString(section, key, defaultValue) : std::string(defaultValue);
}

// A half-open range test. OnButton subtracts the first box's index after it, so the result is a
// valid index into m_Victory.
bool IsVictoryBox(uint32_t index)
{
    return index >= COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST &&
           index < COpponentSetupWnd::CONTROL_VICTORY_BOX_FIRST + COpponentSetupWnd::VICTORY_KIND_COUNT;
}

std::string FindOpponentDataFolder()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetDataDirectory() : std::string("Data/");
}
} // namespace

// Registers the window and reads the extra faction data, but creates no controls; these wait for
// Initialize.
COpponentSetupWnd::COpponentSetupWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("OpponentSetupWnd");
    SetLayoutFile("screens\\OpponentSetupWnd.zudedo");
    // Cleared here and not in Initialize, so it holds from before the first layout work.
    ClearFlags(MWin::FLAG_SELF_CHANGING);
    RegisterPopupWindow(OPPONENT_SETUP_CLASS_NAME, this);
    g_OpponentSetupWnd = this;
    ReadExtraFactionData(JoinPath(FindOpponentDataFolder(), OPPONENT_SETUP_DATA_FILE));
}

COpponentSetupWnd::~COpponentSetupWnd()
{
    UnregisterPopupWindow(OPPONENT_SETUP_CLASS_NAME, this);
    // If a newer screen was made before this one is destroyed, the pointer already names the newer
    // one and must be kept.
    if (g_OpponentSetupWnd == this) {
        g_OpponentSetupWnd = nullptr;
    }
    // The temporary sovereigns and factions sit in game-wide lists that outlive the window, so
    // they have to be removed before its members go.
    ClearOpponentLists();
}

// Reached both from PollResources and from SetMessageData, in either order, so a second call must
// do nothing.
void COpponentSetupWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The controls have to exist before the base class finishes initializing the window.
    BuildLayout();
    UseDefaultKeyMap(1);
    SetKeyMap(OPPONENT_SETUP_KEY_MAP, OPPONENT_SETUP_KEYS, &OpponentSetupKeyCallback);
    classEditFieldWin::Initialize();
}

int COpponentSetupWnd::PollResources()
{
    // Builds the controls as soon as the layout is there. Until then the poll goes straight to the
    // base class and tries again next time.
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void COpponentSetupWnd::Hide(bool notifyParent)
{
    // Runs on every way out through Hide, so Back and Next needn't do it themselves.
    ApplyCharacterOutlineSize();
    classEditFieldWin::Hide(notifyParent);
}

// Brings the controls in line with the settings at each showing, since the map or the hand-picked
// opponents may have changed since the last one. Needs the controls BuildLayout made; a missing
// spinner is passed over.
void COpponentSetupWnd::Show()
{
    classEditFieldWin::Show();
    GetGamePresentation().PlayLayeredMusicGroup(OPPONENT_SETUP_MUSIC, 0);
    SetPictureFrame(CONTROL_PICTURE, OPPONENT_SETUP_PICTURE, false);

    const CGameContext& context = GetShellGameContext();
    CMapSettings* mapSettings = context.GetMapSettings();
    CGameSettings* gameSettings = context.GetGameSettings();
    // The window, music and picture are already up at this point; without settings the spinners
    // keep what BuildLayout gave them.
    if (mapSettings == nullptr || gameSettings == nullptr) {
        DebugMessage("COpponentSetupWnd can't find map or game settings to fill spinners with");
        return;
    }
    int32_t limit = m_MaxPlayers;
    int32_t suggested = 2;
    if (const CMapType* mapType = mapSettings->GetMapType()) {
        suggested = mapType->GetDefaultSupportedPlayers();
        // The map type's own maximum counts only when no player limit was given for the map.
        if (m_MaxPlayers == RANDOM_WORLD) {
            limit = mapType->GetMaxSupportedPlayers();
        }
    }
    // The counts are of players: the opponents are all but the player.
    suggested = std::max(suggested - 1, 1);
    // Zero stands for no stored count, because at least one opponent plays.
    if (const int32_t stored = ReadOpponentPrefsInt(OPPONENT_SETUP_RACE_SECTION, "NumOpponents", 0); stored != 0) {
        suggested = stored;
    }
    // A random world can hold every candidate; at least one opponent plays.
    limit = limit == RANDOM_WORLD ? std::max(int32_t(m_Candidates.size()), 1) : std::max(limit - 1, 1);
    // Example: a limit of 6 players and a default of 4 give a range of 1 to 5 and a suggestion of
    // 3. A stored count of 8 would replace the 3 and be cut to 5.
    suggested = std::min(suggested, limit);
    if (CSpinner* count = GetSpinner(CONTROL_COUNT)) {
        count->SetNumericRange(1, limit, 1, false);
        const int32_t chosen = gameSettings->GetComputerPlayerCount();
        // A hand-picked list shows its own length instead of the suggestion. If it is longer than
        // the map allows, FillGameSettingsOpponents shortens it later.
        count->SetValue(chosen > 0 ? chosen : suggested);
    }

    // Comes before the "Custom" entries are added below; otherwise each return from the opponent
    // choice would add another one.
    RemoveCustomEntries();
    CSpinner* balance = GetSpinner(CONTROL_BALANCE);
    CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
    if (gameSettings->GetComputerPlayerCount() > 0) {
        // Opponents picked by hand: neither spinner's choice tells them.
        const char* custom = GetString("Custom", 0, 0);
        for (CSpinner* spinner : {balance, difficulty}) {
            if (spinner != nullptr && spinner->AddValue(custom, false, "") != 0) {
                // The entry was just appended, so the last index is the "Custom" one.
                spinner->SetSelectedIndex(spinner->GetValueCount() - 1);
            }
        }
    } else {
        SelectPreferredBalance();
        SelectPreferredDifficulty();
    }
    UpdateSpinnerToolTip(CONTROL_DIFFICULTY);

    // Conquest always counts: a game must be winnable by force.
    m_Victory[VICTORY_CONQUEST] = 1;
    // Redraws the boxes from m_Victory and locks the conquest box, so the value forced just above
    // can't be clicked away.
    for (uint32_t kind = 0; kind < VICTORY_KIND_COUNT; ++kind) {
        ShowVictoryBox(kind);
        SetControlDisabled(CONTROL_VICTORY_BOX_FIRST + kind, kind == VICTORY_CONQUEST, false);
    }
}

// The data is not used; the call serves to have the controls built at once, without waiting for
// the next poll.
void COpponentSetupWnd::SetMessageData(CMessageData* /*data*/)
{
    Initialize();
}

// Takes the temporaries out of the game-wide lists early. The destructor's own call then finds the
// lists empty.
void COpponentSetupWnd::ReleaseResources()
{
    ClearOpponentLists();
}

// The message code says what happened, and the low 16 bits of the message say which control it
// happened to. Returning 1 marks the message as dealt with; the rest goes to the base class.
intptr_t COpponentSetupWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t index = message & 0xFFFFu;
    if (std::find(std::begin(OPPONENT_SETUP_QUIET_CODES), std::end(OPPONENT_SETUP_QUIET_CODES), code) !=
        std::end(OPPONENT_SETUP_QUIET_CODES)) {
        return 1;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        if (IsVictoryBox(index)) {
            PlaySmallButtonSound();
        } else {
            PlayButtonClickSound();
        }
        OnButton(index);
        return 1;
    }
    if (code == CSpinner::MSG_CHANGED) {
        // A change the program made (data 1) resets nothing.
        if (data != 1) {
            PlaySmallButtonSound();
            // The surrender spinner is left out: it has no bearing on which opponents were picked.
            if (index == CONTROL_COUNT || index == CONTROL_DIFFICULTY || index == CONTROL_BALANCE) {
                ResetCustomOpponents();
            }
        }
        // Outside the test, so the tooltip also follows changes made by the program.
        UpdateSpinnerToolTip(index);
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

// Drops a hand-picked list and turns the spinners back from "Custom" to the stored choices. With
// no such list it returns at once, so ordinary spinner changes are left as the player made them.
void COpponentSetupWnd::ResetCustomOpponents()
{
    CGameSettings* settings = GetShellGameContext().GetGameSettings();
    if (settings == nullptr || settings->GetComputerPlayerCount() == 0) {
        return;
    }
    settings->ClearComputerPlayers();
    // The stored choices first: removing a selected "Custom" entry would
    // select the first entry instead.
    SelectPreferredBalance();
    SelectPreferredDifficulty();
    RemoveCustomEntries();
}

// Ensures the game settings hold a list of opponents that fits the map. An existing list is kept
// and at most shortened; an empty one is drawn. With writePrefs the outcome is also stored.
void COpponentSetupWnd::FillGameSettingsOpponents(bool writePrefs)
{
    const CGameContext& context = GetShellGameContext();
    CGameSettings* settings = context.GetGameSettings();
    if (settings == nullptr || context.GetMapSettings() == nullptr) {
        return;
    }
    // Keeps the settings alive through the draw and the preference writing, which both go on using
    // them.
    SmartPtr<CGameSettings> held(settings);
    if (settings->GetComputerPlayerCount() > 0) {
        const CSpinner* count = GetSpinner(CONTROL_COUNT);
        const int32_t maximum = count != nullptr ? count->GetMaximum() : -1;
        // Cuts from the end, so the first picks survive: with a maximum of 3 and 5 selected,
        // indexes 4 and 3 go. Without a count spinner the maximum is -1 and nothing is cut.
        while (maximum >= 0 && settings->GetComputerPlayerCount() > maximum) {
            DebugMessage("World Setup: Max opponents for selected map settings is %ld, %ld are selected, "
                         "truncating the opponent list",
                         long(maximum), long(settings->GetComputerPlayerCount()));
            settings->RemoveComputerPlayer(settings->GetComputerPlayerCount() - 1);
        }
    } else {
        PickOpponentsByAllegiance();
    }
    CPrefs* prefs = GetPrefs();
    if (!writePrefs || prefs == nullptr) {
        return;
    }
    // The number really in the list, not the one asked for. If the spinner says 5 but 3 candidates
    // could be drawn, 3 replaces the 5 that SaveWorldSettingsToPrefs stored.
    prefs->SetInt(OPPONENT_SETUP_RACE_SECTION, "NumOpponents", settings->GetComputerPlayerCount());
    for (int32_t i = 0; i < settings->GetComputerPlayerCount(); ++i) {
        SmartPtr<CPlayerSettings> opponent;
        opponent.Attach(settings->GetComputerPlayerSettings(i));
        // A missing entry is skipped but keeps its number, so the LastOpponent keys may have a
        // gap.
        if (!opponent) {
            continue;
        }
        const std::string& name = opponent->GetSovereign();
        // LastOpponent keys from an earlier, longer list are not erased here; NumOpponents tells
        // how many of them belong to the current list.
        prefs->SetString(OPPONENT_SETUP_RACE_SECTION, "LastOpponent" + std::to_string(i), name);
        // Difficulty and team are keyed by the sovereign's name rather than by position, so they
        // stay with the sovereign whatever its place in the next list.
        prefs->SetString(OPPONENT_SETUP_RACE_SECTION, name + "_AIDifficulty", opponent->GetDifficulty());
        prefs->SetInt(OPPONENT_SETUP_RACE_SECTION, name + "_TeamNum", opponent->GetTeam());
    }
}

// Copies the surrender threshold and the victory conditions into the map settings. The victories
// are read from the preferences, so SaveWorldSettingsToPrefs has to run first or the boxes' latest
// states would be missed.
void COpponentSetupWnd::FillMapSettings()
{
    CGameContext& context = GetShellGameContext();
    CMapSettings* settings = context.GetMapSettings();
    if (settings == nullptr) {
        DebugMessage("COpponentSetupWnd::FillMapSettings - Error getting Map Settings");
        return;
    }
    const CSpinner* surrenderSpinner = GetSpinner(CONTROL_SURRENDER);
    int32_t surrender = surrenderSpinner != nullptr
                            ? int32_t(surrenderSpinner->GetSelectedIndex())
                            : ReadOpponentPrefsInt(OPPONENT_SETUP_WORLD_SECTION, "OpponentSurrenderThreshold",
                                                   int32_t(DEFAULT_SURRENDER));
    // Random is settled here, when the game starts, and the preference keeps "Random" itself, so
    // the next game rolls again.
    if (surrender == int32_t(SURRENDER_RANDOM)) {
        surrender = platform::CrtRand() % int32_t(SURRENDER_LEVELS);
    }
    settings->SetOpponentSurrenderThreshold(surrender);
    // An online game is won by conquest alone: the other victories are not
    // agreed between the players.
    const bool multiplayer = context.IsMultiplayer();
    for (const SOpponentVictoryRow& row : OPPONENT_VICTORY_ROWS) {
        const bool conquest = row.mapKind == CMapSettings::VICTORY_CONQUEST;
        // Without a preference store the boxes' states stand in for it.
        const int32_t value = multiplayer ? (conquest ? 1 : 0)
                                          : ReadOpponentPrefsInt(OPPONENT_SETUP_WORLD_SECTION, row.preference,
                                                                 m_Victory[&row - OPPONENT_VICTORY_ROWS]);
        settings->SetVictoryOption(row.mapKind, value);
    }
}

// Stores what the controls show now, and nothing when there is no preference store. OnButton calls
// it before the steps that read the preferences back.
void COpponentSetupWnd::SaveWorldSettingsToPrefs()
{
    CPrefs* prefs = GetPrefs();
    if (prefs == nullptr) {
        return;
    }
    CTimeBlock timing("COpponentSetupWnd::SaveWorldSettingsToPrefs: ");
    if (CSpinner* count = GetSpinner(CONTROL_COUNT)) {
        prefs->SetInt(OPPONENT_SETUP_RACE_SECTION, "NumOpponents", count->GetValue());
    }
    // Random sits at the index equal to the level count and is stored like a level. "Custom" lies
    // one further and is left out, so the earlier preference survives a hand-picked game. With 5
    // levels, indexes 0 to 5 are stored and 6 is not.
    if (const CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
        difficulty != nullptr && difficulty->GetSelectedIndex() <= GetDifficultyLevelCount() &&
        difficulty->GetSelectedValueName() != nullptr) {
        prefs->SetString(OPPONENT_SETUP_WORLD_SECTION, "AIOpponentDifficulty", difficulty->GetSelectedValueName());
    }
    // Leaves out "Custom" in the same way, keeping the last real balance for
    // SelectPreferredBalance.
    if (const CSpinner* balance = GetSpinner(CONTROL_BALANCE);
        balance != nullptr && balance->GetSelectedIndex() <= BALANCE_RANDOM) {
        prefs->SetInt(OPPONENT_SETUP_WORLD_SECTION, "OpponentAllegianceBalance",
                      int32_t(balance->GetSelectedIndex()));
    }
    if (const CSpinner* surrender = GetSpinner(CONTROL_SURRENDER)) {
        prefs->SetInt(OPPONENT_SETUP_WORLD_SECTION, "OpponentSurrenderThreshold",
                      int32_t(surrender->GetSelectedIndex()));
    }
    // Online games don't use the boxes, so they leave the stored single-player victory choices
    // alone.
    if (!GetShellGameContext().IsMultiplayer()) {
        for (uint32_t kind = 0; kind < VICTORY_KIND_COUNT; ++kind) {
            prefs->SetInt(OPPONENT_SETUP_WORLD_SECTION, OPPONENT_VICTORY_ROWS[kind].preference, m_Victory[kind]);
        }
    }
}

// Back and Next hide the screen and save before doing anything else; Customize leaves it open
// beneath the opponent choice.
void COpponentSetupWnd::OnButton(uint32_t index)
{
    switch (index) {
    case CONTROL_BACK:
        Hide(true);
        SaveWorldSettingsToPrefs();
        // After the saving, so that the player's choices are stored before the spinners are set
        // from the preferences again. Clearing the hand-picked list also means a later visit
        // starts from the spinners.
        ResetCustomOpponents();
        // The temporaries belong to this visit's candidates and must not stay in the game-wide
        // lists once the player goes back.
        ClearOpponentLists();
        // The title first: the world set-up shows over it and hides it.
        OpenTitleScreen();
        OpenWorldSetup();
        return;
    case CONTROL_NEXT:
        Hide(true);
        SaveWorldSettingsToPrefs();
        // Both fills must be complete before the world creation below starts, as they put the
        // map's and the game's part of this screen into the settings. The first reads the
        // preferences just saved.
        FillMapSettings();
        FillGameSettingsOpponents(true);
        // Logged after the filling, so the log shows the opponents and difficulties actually
        // drawn.
        if (const CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
            settings->LogSettings();
        }
        // Queued ahead of the start of world creation.
        GetGameStartScreens().QueuePopup(POPUP_KIND_LOADING);
        GetGameStartScreens().StartCreateWorldProcess();
        return;
    case CONTROL_CUSTOMIZE: {
        SaveWorldSettingsToPrefs();
        // Draws a list if there is none yet, so the opponent choice opens on opponents to edit.
        // Nothing is stored, because the player hasn't settled on them.
        FillGameSettingsOpponents(false);
        const CSpinner* count = GetSpinner(CONTROL_COUNT);
        const CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
        // Without a count spinner the choice is opened with no fixed limit.
        OpenChooseOpponents(count != nullptr ? count->GetMaximum() : RANDOM_WORLD,
                            difficulty != nullptr ? difficulty->GetSelectedValueName() : DEFAULT_DIFFICULTY);
        return;
    }
    default:
        if (IsVictoryBox(index)) {
            const uint32_t kind = index - CONTROL_VICTORY_BOX_FIRST;
            // Flips between 0 and 1; a stored value other than 0 or 1 counts as checked and
            // becomes 0.
            m_Victory[kind] = m_Victory[kind] != 0 ? 0 : 1;
            ShowVictoryBox(kind);
        }
        return;
    }
}

// Gives null both for a control that doesn't exist and for one that isn't a spinner, which is why
// the callers test the result.
CSpinner* COpponentSetupWnd::GetSpinner(uint32_t controlIndex) const
{
    return dynamic_cast<CSpinner*>(GetControl(controlIndex));
}

// Ties the layout's control names to the control indexes, creates the controls, then fills in
// texts and entries. The names have to be set before CreateControlsFromLayout, and texts and
// spinner values need the finished controls.
void COpponentSetupWnd::BuildLayout()
{
    SetControlName("Opponent_Title", CONTROL_TITLE);
    SetControlName("Opponent_Back_Button", CONTROL_BACK);
    SetControlName("Opponent_Next_Button", CONTROL_NEXT);
    SetControlName("Opponent_Customize_Button", CONTROL_CUSTOMIZE);
    SetControlName("Opponent_Settings_Title_1", CONTROL_COUNT_TITLE);
    SetControlName("Opponent_Settings_Spinner_1", CONTROL_COUNT);
    SetControlName("Opponent_Settings_Title_3", CONTROL_DIFFICULTY_TITLE);
    SetControlName("Opponent_Settings_Spinner_3", CONTROL_DIFFICULTY);
    // The layout's numbers don't follow the order here: pair 2 is the balance and pair 3 the
    // difficulty.
    SetControlName("Opponent_Settings_Title_2", CONTROL_BALANCE_TITLE);
    SetControlName("Opponent_Settings_Spinner_2", CONTROL_BALANCE);
    SetControlName("Opponent_Settings_Title_4", CONTROL_SURRENDER_TITLE);
    SetControlName("Opponent_Settings_Spinner_4", CONTROL_SURRENDER);
    SetControlName("Opponent_Victory_Title", CONTROL_VICTORY_TITLE);
    for (uint32_t kind = 0; kind < VICTORY_KIND_COUNT; ++kind) {
        // The layout counts from 1 and the kinds from 0, so kind 0 gets the names ending in 1.
        const std::string number = std::to_string(kind + 1);
        SetControlName(("Opponent_Victrory_Title_" + number).c_str(), CONTROL_VICTORY_TEXT_FIRST + kind);
        SetControlName(("Opponent_Victrory_CheckBox_" + number).c_str(), CONTROL_VICTORY_BOX_FIRST + kind);
    }
    SetControlName("Opponent_Image", CONTROL_PICTURE);
    // Covers the call through SetMessageData, which may come before the layout was loaded; from
    // PollResources it is already there.
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    for (uint32_t kind = 0; kind < VICTORY_KIND_COUNT; ++kind) {
        SetControlHoverImage(CONTROL_VICTORY_BOX_FIRST + kind, false);
    }

    SetStaticText(CONTROL_TITLE, GetString("Title", 0, 0));
    SetButtonText(CONTROL_BACK, GetTableString("General", "Back", 0, 0));
    SetButtonText(CONTROL_NEXT, GetString("NextButton", 0, 0));
    SetButtonText(CONTROL_CUSTOMIZE, GetString("CustomizeOpponents", 0, 0));
    SetStaticText(CONTROL_COUNT_TITLE, GetString("OpponentCountTitle", 0, 0));
    SetStaticText(CONTROL_DIFFICULTY_TITLE, GetString("OpponentDifficultyTitle", 0, 0));
    SetStaticText(CONTROL_BALANCE_TITLE, GetString("AllegianceBalanceTitle", 0, 0));
    SetStaticText(CONTROL_SURRENDER_TITLE, GetString("SurrenderThresholdTitle", 0, 0));
    SetStaticText(CONTROL_VICTORY_TITLE, GetString("VictoryConditions", 0, 0));
    for (uint32_t kind = 0; kind < VICTORY_KIND_COUNT; ++kind) {
        const SOpponentVictoryRow& row = OPPONENT_VICTORY_ROWS[kind];
        SetStaticText(CONTROL_VICTORY_TEXT_FIRST + kind, GetString(row.text, 0, 0));
        // The same tooltip goes on the text and on the box, so it appears over either.
        SetControlToolTipText(CONTROL_VICTORY_TEXT_FIRST + kind, GetString(row.toolTip, 0, 0), TOOLTIP_WINDOW_BASIC);
        SetControlToolTipText(CONTROL_VICTORY_BOX_FIRST + kind, GetString(row.toolTip, 0, 0), TOOLTIP_WINDOW_BASIC);
    }

    FillDifficultySpinner();
    if (CSpinner* balance = GetSpinner(CONTROL_BALANCE)) {
        // Entries are added in the order of the levels, because the selected index itself is
        // stored and used as the balance. Random follows directly after the last level.
        balance->RemoveAllValues();
        for (uint32_t level = 0; level < BALANCE_LEVELS; ++level) {
            const std::string key = "AllegianceBalance" + std::to_string(level);
            balance->AddValue(GetString(key.c_str(), 0, 0), false, "");
        }
        balance->AddValue(GetString("Random", 0, 0), false, "");
    }
    SelectPreferredBalance();
    if (CSpinner* surrender = GetSpinner(CONTROL_SURRENDER)) {
        surrender->RemoveAllValues();
        for (uint32_t level = 0; level < SURRENDER_LEVELS; ++level) {
            const std::string key = "SurrenderThreshold" + std::to_string(level);
            surrender->AddValue(GetString(key.c_str(), 0, 0), false, "");
        }
        surrender->AddValue(GetString("Random", 0, 0), false, "");
        const int32_t preferred = ReadOpponentPrefsInt(OPPONENT_SETUP_WORLD_SECTION, "OpponentSurrenderThreshold",
                                                       int32_t(DEFAULT_SURRENDER));
        // A zero from SetSelectedIndex means the index was refused, so a stored value past the
        // last entry also ends at the default.
        if (preferred < 0 || surrender->SetSelectedIndex(uint32_t(preferred)) == 0) {
            surrender->SetSelectedIndex(DEFAULT_SURRENDER);
        }
    }
    for (uint32_t kind = 0; kind < VICTORY_KIND_COUNT; ++kind) {
        // An unset preference counts as checked, so a new player starts with all victories
        // allowed.
        m_Victory[kind] =
            ReadOpponentPrefsInt(OPPONENT_SETUP_WORLD_SECTION, OPPONENT_VICTORY_ROWS[kind].preference, 1);
    }
}

// Each entry shows the level's display name but carries its internal name. Preferences, selection
// and the drawing go by the internal name, so they don't depend on the displayed language.
void COpponentSetupWnd::FillDifficultySpinner()
{
    CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
    if (difficulty == nullptr) {
        return;
    }
    difficulty->RemoveAllValues();
    for (int32_t i = 0; i < GetAIDifficultyLevelCount(); ++i) {
        SmartPtr<CAIDifficultyLevel> level;
        level.Attach(GetAIDifficultyLevelByIndex(i));
        // A level that can't be fetched gets no entry.
        if (level) {
            difficulty->AddValue(level->GetDisplayName().c_str(), false, level->GetInternalName());
        }
    }
    // Random has no level object; its internal name is what PickOpponentsByAllegiance compares
    // against to roll a level for each opponent.
    difficulty->AddValue(GetString("Random", 0, 0), false, RANDOM_DIFFICULTY);
    SelectPreferredDifficulty();
}

// Sets the spinner from the stored index, or to the default when that index is negative, beyond
// Random or refused. The sign is tested first, since the cast would turn -1 into a huge number.
void COpponentSetupWnd::SelectPreferredBalance()
{
    CSpinner* balance = GetSpinner(CONTROL_BALANCE);
    if (balance == nullptr) {
        return;
    }
    const int32_t preferred =
        ReadOpponentPrefsInt(OPPONENT_SETUP_WORLD_SECTION, "OpponentAllegianceBalance", int32_t(DEFAULT_BALANCE));
    // The stored index names a level or Random, never a "Custom" entry.
    if (preferred < 0 || uint32_t(preferred) > BALANCE_RANDOM ||
        balance->SetSelectedIndex(uint32_t(preferred)) == 0) {
        balance->SetSelectedIndex(DEFAULT_BALANCE);
    }
}

// Sets the spinner from the stored name. A name that is neither a level nor Random is replaced by
// the default for this showing; the stored preference itself isn't changed.
void COpponentSetupWnd::SelectPreferredDifficulty()
{
    CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
    if (difficulty == nullptr) {
        return;
    }
    std::string preferred =
        ReadOpponentPrefsText(OPPONENT_SETUP_WORLD_SECTION, "AIOpponentDifficulty", DEFAULT_DIFFICULTY);
    SmartPtr<CAIDifficultyLevel> level;
    level.Attach(FindAIDifficultyLevelByName(preferred.c_str()));
    if (!level && preferred != RANDOM_DIFFICULTY) {
        // Once a name: the preference is read at every showing.
        if (preferred != m_WarnedDifficulty) {
            EchoDebugMessage("WARNING: COpponentSetupWnd: [WorldSetup] AIOpponentDifficulty '%s' is no difficulty "
                             "level, %s taken",
                             preferred.c_str(), DEFAULT_DIFFICULTY);
            m_WarnedDifficulty = preferred;
        }
        preferred = DEFAULT_DIFFICULTY;
    }
    // Even the default may be absent from the spinner, in which case the first entry is taken.
    if (difficulty->SelectByName(preferred.c_str()) == 0) {
        difficulty->SetSelectedIndex(0);
    }
    UpdateSpinnerToolTip(CONTROL_DIFFICULTY);
}

// Removes the "Custom" entries if present. They sit last, after the levels and Random, so an entry
// count greater than the "Custom" index shows that one exists.
void COpponentSetupWnd::RemoveCustomEntries()
{
    CSpinner* balance = GetSpinner(CONTROL_BALANCE);
    if (balance != nullptr && balance->GetValueCount() > BALANCE_CUSTOM) {
        balance->RemoveValueAt(BALANCE_CUSTOM);
    }
    // With 5 levels at 0 to 4, Random is 5 and "Custom" is 6; 7 entries mean it is there, 6 that
    // it isn't.
    const uint32_t custom = GetDifficultyLevelCount() + 1;
    if (CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
        difficulty != nullptr && difficulty->GetValueCount() > custom) {
        difficulty->RemoveValueAt(custom);
    }
}

// Makes the check box match m_Victory, which holds the real state; the control merely displays it.
void COpponentSetupWnd::ShowVictoryBox(uint32_t kind)
{
    if (kind >= VICTORY_KIND_COUNT) {
        return;
    }
    const uint32_t box = CONTROL_VICTORY_BOX_FIRST + kind;
    SetControlSelected(box, m_Victory[kind] != 0);
    // The check box shows its state only: no hover picture over it.
    SetControlHoverImage(box, false);
}

void COpponentSetupWnd::UpdateSpinnerToolTip(uint32_t controlIndex)
{
    // Only the difficulty spinner has a tooltip for each of its entries.
    if (controlIndex != CONTROL_DIFFICULTY) {
        return;
    }
    const CSpinner* difficulty = GetSpinner(CONTROL_DIFFICULTY);
    if (difficulty == nullptr) {
        return;
    }
    // The key is made from the entry's index, so the text table's tooltips must follow the order
    // of the difficulty levels, with Random numbered after the last one.
    const char* text =
        GetStringFormatted(OPPONENT_SETUP_DIFFICULTY_TOOLTIP, int32_t(difficulty->GetSelectedIndex()), 0, 0);
    // An entry without a text gets an empty tooltip, which replaces the one from the entry
    // selected before.
    SetControlToolTipText(CONTROL_DIFFICULTY, text != nullptr ? text : "", TOOLTIP_WINDOW_BASIC);
}

// Doubles as the index of Random in the difficulty spinner. A negative count becomes 0 before the
// cast, which would otherwise make it a huge unsigned number.
uint32_t COpponentSetupWnd::GetDifficultyLevelCount()
{
    return uint32_t(std::max(GetAIDifficultyLevelCount(), 0));
}

// Null while no such screen exists. The pointer is borrowed and ends with the window, so it should
// be fetched anew rather than kept.
COpponentSetupWnd* GetOpponentSetupWnd()
{
    return g_OpponentSetupWnd;
}
