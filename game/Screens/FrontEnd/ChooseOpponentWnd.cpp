/*
 * Runs the screen where the player picks computer opponents, their difficulty and their teams.
 * SetMessageData takes the request and fills the list from the game settings, giving the sections
 * player, chosen and available, with a divider before each of the last two. The rows' buttons call
 * AddOpponent and RemoveOpponent, which must keep the list box and the vectors m_Chosen and
 * m_Available in the same order. Selecting a sovereign fills the traits list and the portrait.
 * Done writes the chosen rows back to the settings, checks them, and only then hides the screen,
 * because hiding deletes the rows.
 */
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/ControlFactory.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/ModelViewWindow.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/FrontEnd/ChooseOpponentRows.h"
#include "game/Screens/FrontEnd/ChooseOpponentTeams.h"
#include "game/Screens/FrontEnd/ChooseOpponentWndMessageData.h"
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/InterfaceSounds.h"
#include "game/Shell/OpponentCandidates.h"
#include "game/Shell/PlayerSettings.h"

#include <algorithm>
#include <new>

namespace
{
constexpr const char* CHOOSE_OPPONENT_CLASS_NAME = "CChooseOpponentWnd";
// In the order they are loaded.
constexpr const char* CHOOSE_OPPONENT_ROW_LAYOUTS[] = {
    "screens//ChooseOpponentItemWnd.zudedo",
    "screens//ChooseOpponentDividerEntryWnd.zudedo",
    "screens//ChooseOpponentFactionEntryWnd.zudedo",
    "screens//ChooseOpponentTraitEntryWnd.zudedo",
};
constexpr int32_t CHOOSE_OPPONENT_POPUP_MESSAGE_BOX = 61;
constexpr const char* CHOOSE_OPPONENT_WARNING_TABLE = "Warnings";
constexpr const char* CHOOSE_OPPONENT_WARNING_PICTURE = "Anti_Icon.png";
// Messages the screen takes without acting: the pointer's moves and right
// clicks, and the portrait's camera notices.
constexpr uint32_t CHOOSE_OPPONENT_QUIET_CODES[] = {MWIN_MOUSE_MOVE, MWIN_RIGHT_CLICK, 0x8059, 0x805B};

// The current game's settings (borrowed from the shell's game context).
CGameSettings* GetChooseOpponentSettings()
{
    // Null when there is no current game; each caller tests for it.
    return GetShellGameContext().GetGameSettings();
}

void QueueChooseOpponentWarning(const char* textKey)
{
    // Runs out quietly when memory does: without a box the player gets no warning, but the caller
    // still refuses to go on.
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    box->SetTitle(classEditFieldWin::GetTableString(CHOOSE_OPPONENT_WARNING_TABLE, "Warning", 0, 0));
    box->SetMessageText(classEditFieldWin::GetTableString(CHOOSE_OPPONENT_WARNING_TABLE, textKey, 0, 0));
    box->SetPicture(CHOOSE_OPPONENT_WARNING_PICTURE);
    QueueGamePopup(CHOOSE_OPPONENT_POPUP_MESSAGE_BOX, box.Get(), false);
}
} // namespace

CChooseOpponentWnd::CChooseOpponentWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName("ChooseOpponentWnd");
    SetLayoutFile("screens/ChooseOpponentWnd.zudedo");
    RegisterPopupWindow(CHOOSE_OPPONENT_CLASS_NAME, this);
}

// The rows are deleted here, while the base window and its controls still exist, because
// DeleteRows has to reach the list box to take them out of it first.
CChooseOpponentWnd::~CChooseOpponentWnd()
{
    UnregisterPopupWindow(CHOOSE_OPPONENT_CLASS_NAME, this);
    m_Preview.Release();
    DeleteRows();
}

void CChooseOpponentWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    // The names are tied to their numbers before CreateControlsFromLayout makes the controls.
    // Everything from the message callback down looks controls up by number and so has to come
    // after that call.
    SetControlName("Choose_Sovereign_Screen_Title", CONTROL_TITLE);
    SetControlName("Choose_Opponents_Next_Button", CONTROL_DONE);
    SetControlName("Choose_Opponents_ListGrid", CONTROL_LIST);
    SetControlName("Choose_Opponents_Headder_Title_1", CONTROL_NAME_CAPTION);
    SetControlName("Choose_Opponents_Headder_Title_2", CONTROL_DIFFICULTY_CAPTION);
    SetControlName("Choose_Opponents_Headder_Title_3", CONTROL_TEAM_CAPTION);
    SetControlName("Choose_Sovereign_Name_Title", CONTROL_SOVEREIGN_NAME);
    SetControlName("Choose_Opponents_Protrait_Image", CONTROL_PORTRAIT);
    SetControlName("Choose_Opponents_Context_Title", CONTROL_TRAITS_CAPTION);
    SetControlName("Choose_Opponents_Attributes_List", CONTROL_TRAITS);
    SetControlName("Choose_Sovereign_Back", CONTROL_BACKGROUND);
    SetControlName("Choose_Opponents_Context_Tint_Back", CONTROL_TRAITS_FRAME);
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    // The lists notify their parent, the back: a row selected must reach
    // this window.
    if (MWin* back = GetControl(CONTROL_BACKGROUND)) {
        back->SetMessageCallback(&NotifyParent);
    }
    if (CCustomListBox* list = GetOpponentList()) {
        // The screen holds the rows in unique pointers and moves them between two vectors. A list
        // that deleted its entries as well would free them twice.
        list->SetOwnsEntries(false);
        list->SetHoverTracking(true);
    }
    SetStaticText(CONTROL_TITLE, GetString("WindowTitle", 0, 0));
    SetButtonText(CONTROL_DONE, GetTableString("General", "Done", 0, 0));
    // The layouts carry no texts: the first caption comes from the table too.
    SetStaticText(CONTROL_NAME_CAPTION, GetString("SovereignTitle", 0, 0));
    SetStaticText(CONTROL_DIFFICULTY_CAPTION, GetString("DifficultyTitle", 0, 0));
    SetStaticText(CONTROL_TEAM_CAPTION, GetString("TeamTitle", 0, 0));
    SetStaticText(CONTROL_TRAITS_CAPTION, GetString("TraitListTitle", 0, 0));
    // A layout without the portrait control still works: the preview then gets no view.
    if (auto* portrait = dynamic_cast<CModelViewWindow*>(GetControl(CONTROL_PORTRAIT))) {
        portrait->SetOwner(this);
        portrait->Show();
        m_Preview.SetView(portrait);
    }
    classEditFieldWin::Initialize();
}

void CChooseOpponentWnd::Hide(bool notifyParent)
{
    // Clearing first drops the rows, the traits and the preview figure, so nothing of this visit
    // is left for the next one. SetMessageData fills the list afresh.
    ClearContents();
    classEditFieldWin::Hide(notifyParent);
}

void CChooseOpponentWnd::LoadResources()
{
    // The flag keeps the row layouts from being queued again when LoadResources is called more
    // than once on this window.
    if (!m_RowPacksQueued) {
        m_RowPacksQueued = true;
        for (const char* layout : CHOOSE_OPPONENT_ROW_LAYOUTS) {
            QueueExtraLayout(layout);
        }
    }
    classEditFieldWin::LoadResources();
}

int CChooseOpponentWnd::PollResources()
{
    // Rows load their layouts in their constructors, so the screen does not count as ready until
    // all of the row layouts are. A row built earlier would stay empty.
    for (const char* layout : CHOOSE_OPPONENT_ROW_LAYOUTS) {
        if (!IsExtraLayoutReady(layout)) {
            return 0;
        }
    }
    if (!IsInitialized() && HasLayout()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CChooseOpponentWnd::SetMessageData(CMessageData* data)
{
    // The fill needs the list control. Initialize returns at once if polling has already run it.
    Initialize();
    // Both values go back to their defaults before the request is read, so a limit or difficulty
    // from an earlier request cannot linger. Data that is null or of another type leaves the
    // defaults in force.
    m_DefaultDifficulty = DEFAULT_DIFFICULTY;
    m_MaxOpponents = NO_OPPONENT_LIMIT;
    if (const auto* request = dynamic_cast<const CChooseOpponentWndMessageData*>(data)) {
        m_MaxOpponents = request->GetMaxOpponents();
        if (!request->GetDifficulty().empty()) {
            m_DefaultDifficulty = request->GetDifficulty();
        }
    }
    FillOpponentList();
}

void CChooseOpponentWnd::ReleaseResources()
{
    ClearContents();
    classEditFieldWin::ReleaseResources();
}

intptr_t CChooseOpponentWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (std::find(std::begin(CHOOSE_OPPONENT_QUIET_CODES), std::end(CHOOSE_OPPONENT_QUIET_CODES), code) !=
        std::end(CHOOSE_OPPONENT_QUIET_CODES)) {
        return 1;
    }
    if (code == MWIN_BUTTON_CLICKED) {
        // The low 16 bits of the message name the control. Any other button click is taken here
        // without effect.
        if ((message & 0xFFFFu) == CONTROL_DONE) {
            PlayButtonClickSound();
            OnDone();
        }
        return 1;
    }
    if (code == CCustomListBox::MSG_ROW_SELECTED) {
        // Only the sovereign list's rows; the traits list's are pictures.
        if (auto* row = reinterpret_cast<MWin*>(data); row != nullptr && ListIndexOf(row) >= 0) {
            OnRowSelected(uint32_t(ListIndexOf(row)));
        }
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

// Rebuilds everything in a fixed order: all candidates first become available rows, then each
// computer player in the settings pulls its sovereign's row over to the chosen ones, and only then
// do the rows enter the list box.
void CChooseOpponentWnd::FillOpponentList()
{
    CCustomListBox* list = GetOpponentList();
    CGameSettings* settings = GetChooseOpponentSettings();
    if (list == nullptr || settings == nullptr) {
        return;
    }
    // The settings are borrowed from the game context, so the fill holds a reference of its own
    // until it returns.
    SmartPtr<CGameSettings> holdSettings(settings);
    DeleteRows();

    // The set-up screen's own candidates, its temporary sovereigns among
    // them; the registry's sovereigns where no set-up screen was made.
    std::vector<CUnitType*> candidates;
    SmartPtr<CUnitType> own;
    if (COpponentSetupWnd* setup = GetOpponentSetupWnd()) {
        own.Attach(setup->GetCandidates(candidates));
    } else {
        own.Attach(CollectOpponentCandidates(candidates));
    }

    // The player's own sovereign comes back apart from the candidates. Without one there is no
    // player row and the list starts with the opponents' divider.
    if (own) {
        m_PlayerRow.reset(new (std::nothrow) CChooseOpponentEntryWnd(list, own.Get()));
        if (m_PlayerRow) {
            m_PlayerRow->ShowTint(true);
            m_PlayerRow->HideAddRemove(true);
            m_PlayerRow->HideControl(CChooseOpponentEntryWnd::CONTROL_DIFFICULTY, true, false);
            // The player's team is shown, not greyed; its range of one hides
            // the arrows.
            m_PlayerRow->SetControlDisabled(CChooseOpponentEntryWnd::CONTROL_TEAM, false, false);
            SmartPtr<CPlayerSettings> local;
            local.Attach(settings->GetLocalPlayerSettings());
            if (local) {
                // The range comes first, as the new row's spinner is still empty. A range of one
                // also hides the arrows, so the player cannot step the team.
                m_PlayerRow->SetTeamRange(1);
                m_PlayerRow->SetTeam(uint32_t(local->GetTeam()));
            }
        }
    }
    for (CUnitType* candidate : candidates) {
        std::unique_ptr<CChooseOpponentEntryWnd> row(new (std::nothrow) CChooseOpponentEntryWnd(list, candidate));
        if (row) {
            row->SetDifficulty(m_DefaultDifficulty.c_str());
            m_Available.push_back(std::move(row));
        }
        // Each candidate arrives with a reference for this loop to give back. The row holds its
        // own, and the release happens even when no row could be made.
        candidate->Release();
    }

    const int32_t count = settings->GetComputerPlayerCount();
    // Must come before the teams are read below: it writes the packed numbers into the settings,
    // and the rows then copy them.
    NormalizeTeams();
    for (int32_t index = 0; index < count; ++index) {
        SmartPtr<CPlayerSettings> player;
        player.Attach(settings->GetComputerPlayerSettings(index));
        if (!player) {
            continue;
        }
        // The first setting of a sovereign takes its row: a second one of the
        // same sovereign finds none and is dropped at Done.
        const auto found = std::find_if(m_Available.begin(), m_Available.end(), [&](const auto& row) {
            return row->GetUnitTypeHash() == player->GetSovereignHash();
        });
        // Also reached when the sovereign is not among the candidates at all; such a setting gets
        // no row either.
        if (found == m_Available.end()) {
            continue;
        }
        // The pointer is moved out before the erase, which would otherwise delete the row.
        std::unique_ptr<CChooseOpponentEntryWnd> row = std::move(*found);
        m_Available.erase(found);
        row->SetChosen(true);
        row->SetDifficulty(player->GetDifficulty().c_str());
        // With 3 computer players the range is 1 to 4. Packing leaves no team above the number of
        // opponents plus one, so every stored team fits.
        row->SetTeamRange(uint32_t(count) + 1);
        row->SetTeam(uint32_t(player->GetTeam()));
        m_Chosen.push_back(std::move(row));
    }

    // The order of these blocks is the order on screen. AddOpponent and RemoveOpponent depend on
    // it, as they place rows relative to the second divider.
    if (m_PlayerRow) {
        list->AddEntry(m_PlayerRow.get(), 0, false);
    }
    m_OpponentDivider.reset(new (std::nothrow) CChooseOpponentDividerEntryWnd(list, GetString("OpponentSpacerTitle", 0, 0)));
    if (m_OpponentDivider) {
        list->AddEntry(m_OpponentDivider.get(), 0, false);
    }
    for (const auto& row : m_Chosen) {
        list->AddEntry(row.get(), 0, false);
    }
    m_AvailableDivider.reset(
        new (std::nothrow) CChooseOpponentDividerEntryWnd(list, GetString("AvailableSpacerTitle", 0, 0)));
    if (m_AvailableDivider) {
        list->AddEntry(m_AvailableDivider.get(), 0, false);
    }
    for (const auto& row : m_Available) {
        list->AddEntry(row.get(), 0, false);
    }
    // Waits until both vectors are final, since the button states depend on how many rows are
    // chosen.
    UpdateAddRemoveButtons();
    list->LayoutRows();
    list->SelectEntryAt(0, true);
}

// Packs the teams in the settings themselves, not just in the rows. Teams 1, 9, 2 become 1, 3, 2:
// with three opponents the limit is 4, so only 9 moves, to the smallest number nobody holds.
void CChooseOpponentWnd::NormalizeTeams()
{
    CGameSettings* settings = GetChooseOpponentSettings();
    if (settings == nullptr) {
        return;
    }
    std::vector<SmartPtr<CPlayerSettings>> players;
    std::vector<uint32_t> teams;
    for (int32_t index = 0; index < settings->GetComputerPlayerCount(); ++index) {
        SmartPtr<CPlayerSettings> player;
        player.Attach(settings->GetComputerPlayerSettings(index));
        // Both vectors grow together, so a missing player is skipped in each and packed[i] still
        // belongs to players[i].
        if (player) {
            teams.push_back(uint32_t(player->GetTeam()));
            players.push_back(player);
        }
    }
    const std::vector<uint32_t> packed = NormalizeOpponentTeams(teams);
    for (size_t i = 0; i < players.size(); ++i) {
        players[i]->SetTeam(int32_t(packed[i]));
    }
}

// Returns 1 when the row was moved and 0 when nothing changed. A row that is not available, such
// as the player's own or one already chosen, is refused, so TakeRow below is sure to find it. A
// negative limit other than NO_OPPONENT_LIMIT counts as 0 and refuses every row.
int CChooseOpponentWnd::AddOpponent(CChooseOpponentEntryWnd* row)
{
    CCustomListBox* list = GetOpponentList();
    if (row == nullptr || list == nullptr ||
        (m_MaxOpponents != NO_OPPONENT_LIMIT && m_Chosen.size() >= size_t(std::max(m_MaxOpponents, 0))) ||
        !HoldsRow(m_Available, row)) {
        return 0;
    }
    // Noted before the removal, and still right after it because the row sits below the divider.
    // With the divider at 3 and the row at 5, the row goes in at 3 and pushes the divider to 4.
    const int32_t dividerAt = ListIndexOf(m_AvailableDivider.get());
    list->RemoveEntry(row);
    std::unique_ptr<CChooseOpponentEntryWnd> owned = TakeRow(m_Available, row);
    // The row takes the divider's place, so it ends the chosen section.
    const uint32_t at = dividerAt >= 0 && uint32_t(dividerAt) <= list->GetEntryCount() ? uint32_t(dividerAt) : 0;
    list->InsertEntry(row, at, 0, false);
    m_Chosen.push_back(std::move(owned));
    row->SetChosen(true);
    // Every chosen row gets the wider range, not just the new one: a second opponent raises the
    // maximum from 2 to 3.
    SetChosenTeamRanges(std::max<uint32_t>(uint32_t(m_Chosen.size()) + 1, 2));
    UpdateAddRemoveButtons();
    // Comes after the ranges, as the new row's spinner was emptied while it was available and has
    // to hold numbers before one can be selected.
    row->SetTeam(PickFreeTeam(row));
    list->LayoutRows();
    list->SetSelectedEntry(row, false, false);
    FillInfoFromEntry(row);
    return 1;
}

// Returns 1 when the row was moved and 0 when nothing changed. The last chosen opponent cannot be
// removed, so the player cannot empty the section from here.
int CChooseOpponentWnd::RemoveOpponent(CChooseOpponentEntryWnd* row)
{
    CCustomListBox* list = GetOpponentList();
    if (row == nullptr || list == nullptr || m_Chosen.size() <= 1 || !HoldsRow(m_Chosen, row)) {
        return 0;
    }
    const int32_t dividerAt = ListIndexOf(m_AvailableDivider.get());
    list->RemoveEntry(row);
    std::unique_ptr<CChooseOpponentEntryWnd> owned = TakeRow(m_Chosen, row);
    // The row left from above the divider, which moved up one: the noted
    // position is now just below it.
    if (dividerAt >= 0) {
        // With the divider at 4 and the row at 3, the removal moves the divider to 3, and
        // inserting at 4 puts the row right under it.
        list->InsertEntry(row, uint32_t(dividerAt), 0, false);
    } else {
        list->AddEntry(row, 0, false);
    }
    // The front of the vector matches the top of the available section, where the row was just
    // placed.
    m_Available.insert(m_Available.begin(), std::move(owned));
    row->SetChosen(false);
    UpdateAddRemoveButtons();
    list->LayoutRows();
    list->SetSelectedEntry(row, false, false);
    FillInfoFromEntry(row);
    return 1;
}

uint32_t CChooseOpponentWnd::PickFreeTeam(const CChooseOpponentEntryWnd* added) const
{
    std::vector<uint32_t> others;
    for (const auto& row : m_Chosen) {
        // The new row is left out because its spinner may already show a number from its fresh
        // range, which must not count as taken. If the others hold 1 and 2, the third opponent
        // gets 3.
        if (row.get() != added) {
            others.push_back(row->GetTeam());
        }
    }
    return PickFreeOpponentTeam(others, m_Chosen.size());
}

void CChooseOpponentWnd::SetChosenTeamRanges(uint32_t n)
{
    for (const auto& row : m_Chosen) {
        row->SetTeamRange(n);
    }
}

void CChooseOpponentWnd::UpdateAddRemoveButtons()
{
    // The same test as in AddOpponent: with a limit of 3 and 3 rows chosen, every Add button greys
    // until one is removed.
    const bool full = m_MaxOpponents != NO_OPPONENT_LIMIT && m_Chosen.size() >= size_t(std::max(m_MaxOpponents, 0));
    for (const auto& row : m_Available) {
        row->SetAddRemoveDisabled(full);
    }
    // Greys the button that RemoveOpponent would refuse. It has to be worked out again after each
    // move, since a second opponent makes the first removable.
    const bool single = m_Chosen.size() == 1;
    for (const auto& row : m_Chosen) {
        row->SetAddRemoveDisabled(single);
    }
}

void CChooseOpponentWnd::FillInfoFromEntry(CChooseOpponentEntryWnd* row)
{
    CCustomListBox* traits = GetTraitsList();
    if (row == nullptr || traits == nullptr) {
        return;
    }
    // Cleared before the type is tested, so a row without a type leaves the traits list empty
    // instead of showing the previous sovereign's.
    ClearTraits();
    CUnitType* type = row->GetUnitType();
    if (type == nullptr) {
        return;
    }
    // Its "FactionToLead", else the faction that names it as its sovereign.
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindOpponentCandidateFaction(*type));
    if (!faction) {
        EchoDebugMessage("WARNING: Sovereign %s in choose opponent list has invalid faction to lead",
                         type->GetInternalName());
        faction.Attach(ChooseFactionForSovereign(type->GetInternalName()));
    }
    // If neither lookup finds a faction, both tints keep the colour of the sovereign shown before,
    // and the list below ends after the sovereign's own traits.
    if (faction) {
        const uint32_t colour = faction->GetPackedColor(CFactionConfig::COLOR_FACTION);
        SetControlTintColor(CONTROL_BACKGROUND, colour, true);
        SetControlTintColor(CONTROL_TRAITS_FRAME, colour, true);
    }
    SetStaticText(CONTROL_SOVEREIGN_NAME, type->GetDisplayName().c_str());
    // The figure's preview unit is the preview's own: made for this type,
    // destroyed at the next change, never the world's.
    m_Preview.SetUnitType(type);

    std::vector<CAbilityBonusOption*> options;
    type->GetVisibleAbilityBonusOptions(options);
    for (CAbilityBonusOption* option : options) {
        traits->AddEntry(new (std::nothrow) CChooseOpponentTraitEntryWnd(traits, option, true), 0, false);
        // The option came with a reference for this loop, given back once the row has been built
        // from it.
        option->Release();
    }
    if (faction) {
        traits->AddEntry(new (std::nothrow) CChooseOpponentFactionEntryWnd(traits, faction.Get()), 0, false);
        // The faction lists its traits by name only. A name without a definition is skipped, and
        // the rest still show.
        for (const std::string& name : faction->GetAbilityBonusOptionNames()) {
            SmartPtr<CAbilityBonusOption> option;
            option.Attach(FindAbilityBonusOption(name.c_str()));
            if (option) {
                traits->AddEntry(new (std::nothrow) CChooseOpponentTraitEntryWnd(traits, option.Get(), false), 0,
                                 false);
            }
        }
    }
    traits->LayoutRows();
}

// Replaces the computer players in the settings with the chosen rows, in their order. Nothing else
// on this screen writes difficulties or stepped teams back, so until Done they live only in the
// rows' spinners.
void CChooseOpponentWnd::StoreOpponents()
{
    CGameSettings* settings = GetChooseOpponentSettings();
    if (GetOpponentList() == nullptr || settings == nullptr) {
        return;
    }
    settings->ClearComputerPlayers();
    for (const auto& row : m_Chosen) {
        const CUnitType* type = row->GetUnitType();
        if (type == nullptr) {
            continue;
        }
        // The faction the row shows: a sovereign without a "FactionToLead"
        // of its own leads the faction that names it.
        std::string faction = type->GetFactionToLead();
        SmartPtr<CFactionConfig> led;
        led.Attach(FindOpponentCandidateFaction(*type));
        if (led) {
            faction = led->GetInternalName();
        }
        const char* difficulty = row->GetDifficulty();
        settings->AddComputerPlayer(faction.c_str(), type->GetInternalName(),
                                    difficulty != nullptr ? difficulty : m_DefaultDifficulty.c_str(),
                                    int32_t(row->GetTeam()));
    }
}

// Judges the settings, not the rows, so StoreOpponents has to run first. One opponent off the
// player's team is enough: teams 1 and 3 pass, while 1 and 1 bring up the single team warning.
// Without settings it fails with no warning.
int CChooseOpponentWnd::ValidateOpponents() const
{
    const CGameSettings* settings = GetChooseOpponentSettings();
    if (settings == nullptr) {
        return 0;
    }
    if (settings->GetComputerPlayerCount() == 0) {
        QueueChooseOpponentWarning("OpponentWndNoOpponents");
        return 0;
    }
    for (int32_t index = 0; index < settings->GetComputerPlayerCount(); ++index) {
        SmartPtr<CPlayerSettings> player;
        player.Attach(settings->GetComputerPlayerSettings(index));
        if (player && uint32_t(player->GetTeam()) != PLAYER_TEAM) {
            return 1;
        }
    }
    QueueChooseOpponentWarning("OpponentWndSingleTeam");
    return 0;
}

void CChooseOpponentWnd::OnDone()
{
    // A failed check leaves the screen open with its rows intact, and the next Done stores them
    // again over what was written here.
    StoreOpponents();
    if (ValidateOpponents() == 0) {
        return;
    }
    Hide(true);
    OpenOpponentSetup();
}

CCustomListBox* CChooseOpponentWnd::GetOpponentList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_LIST));
}

CCustomListBox* CChooseOpponentWnd::GetTraitsList() const
{
    return dynamic_cast<CCustomListBox*>(GetControl(CONTROL_TRAITS));
}

CChooseOpponentEntryWnd* CChooseOpponentWnd::GetChosenRow(size_t index) const
{
    return index < m_Chosen.size() ? m_Chosen[index].get() : nullptr;
}

CChooseOpponentEntryWnd* CChooseOpponentWnd::GetAvailableRow(size_t index) const
{
    return index < m_Available.size() ? m_Available[index].get() : nullptr;
}

// Looks among the chosen rows and then the available ones. The player's own row is not searched.
CChooseOpponentEntryWnd* CChooseOpponentWnd::FindRow(const char* unitTypeName) const
{
    if (unitTypeName == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(unitTypeName);
    for (const RowList* rows : {&m_Chosen, &m_Available}) {
        for (const auto& row : *rows) {
            if (row->GetUnitTypeHash() == hash) {
                return row.get();
            }
        }
    }
    return nullptr;
}

void CChooseOpponentWnd::DeleteRows()
{
    // The list box holds plain pointers to these rows, so it must let go of them before the
    // vectors and pointers below delete them.
    if (CCustomListBox* list = GetOpponentList()) {
        list->RemoveAllEntries();
    }
    m_Chosen.clear();
    m_Available.clear();
    m_PlayerRow.reset();
    m_OpponentDivider.reset();
    m_AvailableDivider.reset();
}

void CChooseOpponentWnd::ClearTraits()
{
    if (CCustomListBox* traits = GetTraitsList()) {
        traits->RemoveAllEntries();
    }
}

void CChooseOpponentWnd::ClearContents()
{
    DeleteRows();
    ClearTraits();
    m_Preview.Clear();
}

// Gives -1 for a null row, a window that is no list entry, or a missing list. Callers rely on this
// both to tell the two lists' rows apart and to cope with a divider that was never made.
int32_t CChooseOpponentWnd::ListIndexOf(const MWin* row) const
{
    const CCustomListBox* list = GetOpponentList();
    const auto* entry = dynamic_cast<const CCustomListBoxEntry*>(row);
    return list != nullptr && entry != nullptr ? list->IndexOfEntry(entry) : -1;
}

void CChooseOpponentWnd::OnRowSelected(uint32_t position)
{
    const CCustomListBox* list = GetOpponentList();
    auto* row = list != nullptr ? dynamic_cast<CChooseOpponentEntryWnd*>(list->GetEntry(position)) : nullptr;
    // Dividers are captions: selecting one changes nothing.
    if (row == nullptr) {
        return;
    }
    PlayPaperClickSound();
    FillInfoFromEntry(row);
}

// Takes the row out of the vector and hands its ownership to the caller. The object itself does
// not move, so raw pointers to it, such as the caller's own, stay valid as long as the result is
// kept.
std::unique_ptr<CChooseOpponentEntryWnd> CChooseOpponentWnd::TakeRow(RowList& rows, const CChooseOpponentEntryWnd* row)
{
    const auto found =
        std::find_if(rows.begin(), rows.end(), [row](const auto& held) { return held.get() == row; });
    if (found == rows.end()) {
        return nullptr;
    }
    std::unique_ptr<CChooseOpponentEntryWnd> owned = std::move(*found);
    rows.erase(found);
    return owned;
}

bool CChooseOpponentWnd::HoldsRow(const RowList& rows, const CChooseOpponentEntryWnd* row)
{
    return std::any_of(rows.begin(), rows.end(), [row](const auto& held) { return held.get() == row; });
}

CChooseOpponentWnd* GetChooseOpponentWnd()
{
    // Null when no window is registered under the name. The rows reach the screen this way and do
    // nothing if it is gone.
    return dynamic_cast<CChooseOpponentWnd*>(FindPopupWindow(CHOOSE_OPPONENT_CLASS_NAME));
}
