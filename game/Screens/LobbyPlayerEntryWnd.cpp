/*
 * Shows one slot of the multiplayer lobby as a list row: a player, a computer player, an open slot
 * or a closed one. SetPlayer, SetAIPlayer and SetOpen each run Reset first, which clears the flags
 * and hides the controls, then fill in the state and show what that kind of row needs. Clicks
 * arrive in HandleMessage, which goes by those flags and by whether this machine is the host, and
 * passes the change to the multiplayer client. The local player's changes go out as single values,
 * while a computer player's are sent as its whole set of ids by SendComputerPlayer.
 */
#include "game/Screens/LobbyPlayerEntryWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "game/AI/AIPlayerData.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/ExtraLayoutResources.h"
#include "game/Screens/GameLobbyWnd.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/LobbySlots.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/multiplayer/PlayerMPData.h"

#include <string>

namespace
{
constexpr const char* LOBBY_ROW_LAYOUT = "screens/MultiPlayerGameEntryWnd.zudedo";
constexpr const char* LOBBY_ROW_SIZE_CONTROL = "Multiplayer_Game_Entry_Back";
constexpr const char* LOBBY_ROW_TABLE = "GameLobbyWnd";

const char* LobbyRowText(const char* key)
{
    return classEditFieldWin::GetTableString(LOBBY_ROW_TABLE, key, 0, 0);
}

// False without a client, so callers need no null check of their own.
bool IsLobbyLoadingSavedGame()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr && client->IsLoadingSavedGame() != 0;
}

// False without a client. Code that has passed this test therefore knows there is a client to
// call.
bool IsLobbyHost()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr && client->IsLocalHost() != 0;
}

// The name controls each kind of row shows; the rest are hidden.
constexpr uint32_t LOBBY_PLAYER_CONTROLS[] = {
    CLobbyPlayerEntryWnd::CONTROL_READY,         CLobbyPlayerEntryWnd::CONTROL_SLOT_BUTTON,
    CLobbyPlayerEntryWnd::CONTROL_SOVEREIGN_BUTTON, CLobbyPlayerEntryWnd::CONTROL_ALLY_BUTTON,
    CLobbyPlayerEntryWnd::CONTROL_FACTION_BUTTON, CLobbyPlayerEntryWnd::CONTROL_CREST,
    CLobbyPlayerEntryWnd::CONTROL_NAME,          CLobbyPlayerEntryWnd::CONTROL_SLOT_ICON,
    CLobbyPlayerEntryWnd::CONTROL_ALLY,          CLobbyPlayerEntryWnd::CONTROL_SOVEREIGN,
    CLobbyPlayerEntryWnd::CONTROL_FACTION,
};
} // namespace

// Names the controls, loads the layout and takes the row's size from its back control; without
// that control the size is left alone. When the layout fails to load, the constructor stops before
// the button routing and Reset, so neither happens here.
CLobbyPlayerEntryWnd::CLobbyPlayerEntryWnd(CCustomListBox* list) : CCustomListBoxEntry(list)
{
    SetName("LobbyPlayerEntryWnd");
    SetControlName("Multiplayer_Game_Entry_Ready_Checkbox", CONTROL_READY);
    SetControlName("Multiplayer_Game_Entry_AI_Difficulty_Button", CONTROL_SLOT_BUTTON);
    SetControlName("Multiplayer_Game_Entry_Team_Button", CONTROL_SOVEREIGN_BUTTON);
    SetControlName("Multiplayer_Game_Entry_Team_Button2", CONTROL_ALLY_BUTTON);
    SetControlName("Multiplayer_Game_Entry_Faction_Button", CONTROL_FACTION_BUTTON);
    SetControlName("Multiplayer_Game_Entry_Crest", CONTROL_CREST);
    SetControlName("Multiplayer_Game_Entry_Name_Title", CONTROL_NAME);
    SetControlName("Multiplayer_Game_Entry_AI_Difficulty_Button_Image", CONTROL_SLOT_ICON);
    SetControlName("Multiplayer_Game_Entry_Team_Title2", CONTROL_ALLY);
    SetControlName("Multiplayer_Game_Entry_Team_Title", CONTROL_SOVEREIGN);
    SetControlName("Multiplayer_Game_Entry_Faction_Title", CONTROL_FACTION);
    SetControlName("Multiplayer_Game_Closed_Title", CONTROL_CLOSED);
    SetControlName("Multiplayer_Game_Closed_Title_Button", CONTROL_CLOSED_BUTTON);
    if (FAILED(LoadRowLayout(LOBBY_ROW_LAYOUT))) {
        return;
    }
    if (MWin* back = FindDescendantByName(LOBBY_ROW_SIZE_CONTROL)) {
        SetSize(uint16_t(back->GetWidth()), uint16_t(back->GetHeight()));
    }
    RouteButtonMessagesToSelf();
    SetMultilayerPictureFrameNumLayers(CONTROL_CREST, 1);
    SetMultilayerPictureFrameNumLayers(CONTROL_SLOT_ICON, 1);
    Reset();
}

// Returns the row to a blank state in which every control below CONTROL_COUNT is hidden. A caller
// must show the controls it wants afterwards. The locked icon and its tip are the defaults, and
// the ready box ends up unselected and disabled.
void CLobbyPlayerEntryWnd::Reset()
{
    m_Local = false;
    m_Ready = false;
    m_HostMarked = false;
    m_Computer = false;
    m_Open = false;
    m_Closed = false;
    m_PlayerId = 0;
    m_Ally = 1;
    m_EntityId = 0;
    m_ChampionId = 0;
    SetButtonText(CONTROL_SLOT_BUTTON, "");
    for (uint32_t index : {CONTROL_NAME, CONTROL_ALLY, CONTROL_SOVEREIGN, CONTROL_FACTION, CONTROL_CLOSED}) {
        SetStaticText(index, "");
    }
    ShowSlotIcon(LOCKED_ICON);
    SetControlToolTipText(CONTROL_SLOT_ICON, LobbyRowText("LockedTip"), TOOLTIP_WINDOW_BASIC);
    SetControlSelected(CONTROL_READY, false);
    SetControlDisabled(CONTROL_READY, true, true);
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        HideControl(index, true, false);
    }
}

// Fills the row from a player's record. Reset has to come first: it clears m_Computer, m_Open and
// m_Closed, which are not assigned here and would otherwise survive from the slot's last occupant
// and misdirect the buttons.
void CLobbyPlayerEntryWnd::SetPlayer(const CPlayerMPData& record, bool local)
{
    Reset();
    m_Local = local;
    m_PlayerId = record.GetServicePlayerID();
    m_Ready = record.GetReady() != 0;
    m_HostMarked = record.IsHost();
    m_EntityId = record.GetEntityID();
    m_ChampionId = record.GetChampionID();
    m_Ally = record.GetAllyID();
    // Only the local player's own box can be ticked; for others it just shows their state.
    SetControlDisabled(CONTROL_READY, !local, !local);
    SetControlSelected(CONTROL_READY, m_Ready);
    if (m_HostMarked) {
        SetButtonText(CONTROL_SLOT_BUTTON, LobbyRowText("KickBtn"));
    } else {
        SetButtonText(CONTROL_SLOT_BUTTON, LobbyRowText("Human"));
        SetControlToolTipText(CONTROL_SLOT_BUTTON, LobbyRowText("HumanTip"), TOOLTIP_WINDOW_BASIC);
    }
    ShowSlotIcon(HUMAN_ICON);
    SetControlToolTipText(CONTROL_SLOT_ICON, LobbyRowText("HumanTip"), TOOLTIP_WINDOW_BASIC);
    ShowFaction(record.GetFactionName().c_str());
    SetStaticText(CONTROL_SOVEREIGN, GetUnitTypeDisplayNameByName(record.GetSovereignName().c_str()));
    SetStaticText(CONTROL_NAME, record.GetPlayerName().c_str());
    ShowAllyNumber();
    ShowPlayerControls();
}

// Fills the row for a computer player. It counts as ready from the start, and its box is selected
// but stays disabled as Reset left it. m_Local stays false and m_EntityId stays 0, so
// SendComputerPlayer sends 0 for the entity.
void CLobbyPlayerEntryWnd::SetAIPlayer(const CAIPlayerData& player)
{
    Reset();
    m_PlayerId = uint32_t(player.GetID());
    m_Ally = player.GetTeamValue();
    m_ChampionId = player.GetFurtherValue();
    m_Ready = true;
    m_Computer = true;
    SetControlSelected(CONTROL_READY, true);
    SetButtonText(CONTROL_SLOT_BUTTON, LobbyRowText("AI"));
    SetControlToolTipText(CONTROL_SLOT_BUTTON, LobbyRowText("AITip"), TOOLTIP_WINDOW_BASIC);
    ShowSlotIcon(COMPUTER_ICON);
    SetControlToolTipText(CONTROL_SLOT_ICON, LobbyRowText("AITip"), TOOLTIP_WINDOW_BASIC);
    ShowFaction(player.GetFaction().c_str());
    SmartPtr<CUnitType> sovereign;
    sovereign.Attach(FindUnitTypeByChampionID(uint32_t(m_ChampionId)));
    // A champion id that matches no unit type leaves the sovereign text empty.
    SetStaticText(CONTROL_SOVEREIGN, sovereign ? sovereign->GetDisplayName().c_str() : "");
    SetStaticText(CONTROL_NAME, player.GetDisplayName().c_str());
    ShowAllyNumber();
    ShowPlayerControls();
}

// Non-zero makes the row an open slot, zero a closed one. Both go through Reset, so the player id
// and the local and computer flags are gone afterwards.
void CLobbyPlayerEntryWnd::SetOpen(int open)
{
    Reset();
    if (open != 0) {
        m_Open = true;
        SetStaticText(CONTROL_NAME, LobbyRowText("Open"));
        SetButtonText(CONTROL_SLOT_BUTTON, LobbyRowText("Human"));
        ShowSlotIcon(UNLOCKED_ICON);
        SetControlToolTipText(CONTROL_SLOT_ICON, LobbyRowText("OpenTip"), TOOLTIP_WINDOW_BASIC);
        for (uint32_t index : {CONTROL_SLOT_BUTTON, CONTROL_NAME, CONTROL_SLOT_ICON}) {
            HideControl(index, false, false);
        }
        return;
    }
    m_Closed = true;
    SetStaticText(CONTROL_CLOSED, LobbyRowText("Closed"));
    // The icon itself is not set here, because Reset has already put the locked one in place; only
    // the tip differs.
    SetControlToolTipText(CONTROL_SLOT_ICON, LobbyRowText("ClosedTip"), TOOLTIP_WINDOW_BASIC);
    for (uint32_t index : {CONTROL_SLOT_ICON, CONTROL_CLOSED, CONTROL_CLOSED_BUTTON}) {
        HideControl(index, false, false);
    }
}

// Ignored unless the row is the local player's. The row shows the new number even when there is no
// client to tell.
void CLobbyPlayerEntryWnd::SetAlly(int32_t ally)
{
    if (!m_Local) {
        return;
    }
    m_Ally = ally;
    ShowAllyNumber();
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->SetAllyID(ally);
    }
}

// Handles left and right clicks and leaves other messages to the base. Once a message is known to
// be a click the result is 1, even if the row does nothing with it, so the base never sees it. The
// button handlers are reached only with a client present.
intptr_t CLobbyPlayerEntryWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    if (code != MWIN_BUTTON_CLICKED && code != MWIN_BUTTON_RIGHT_CLICKED) {
        return CCustomListBoxEntry::HandleMessage(window, message, param, data);
    }
    // The low 16 bits of the message carry the index of the control that was clicked.
    const uint32_t control = message & 0xFFFF;
    // A left click steps a value up and a right click steps it down; the slot and closed buttons
    // answer to the left click only.
    const bool up = code == MWIN_BUTTON_CLICKED;
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        return 1;
    }
    // Tested before the saved game check, so the local player can still change the ready state
    // while a saved game is being loaded, when the other buttons are ignored.
    if (control == CONTROL_READY) {
        if (m_Local) {
            m_Ready = !m_Ready;
            // The flag is flipped first, so the new state is what goes out: a row that was not
            // ready sends 1.
            client->SetPlayerReady(m_PlayerId, m_Ready ? 1 : 0);
            SetControlSelected(CONTROL_READY, m_Ready);
        }
        return 1;
    }
    if (IsLobbyLoadingSavedGame()) {
        return 1;
    }
    switch (control) {
    case CONTROL_SLOT_BUTTON:
        if (up) {
            OnSlotButton();
        }
        break;
    case CONTROL_SOVEREIGN_BUTTON:
        OnSovereignButton(up);
        break;
    case CONTROL_ALLY_BUTTON:
        OnAllyButton(up);
        break;
    case CONTROL_CLOSED_BUTTON:
        if (up && IsLobbyHost()) {
            client->ChangeMaxPlayers(1);
        }
        break;
    default:
        break;
    }
    return 1;
}

void CLobbyPlayerEntryWnd::ShowPlayerControls()
{
    for (uint32_t index : LOBBY_PLAYER_CONTROLS) {
        HideControl(index, false, false);
    }
    HideControl(CONTROL_CLOSED, true, false);
    HideControl(CONTROL_CLOSED_BUTTON, true, false);
}

void CLobbyPlayerEntryWnd::ShowSlotIcon(const char* file)
{
    SetMultilayerPictureFrame(CONTROL_SLOT_ICON, 0, FindPictureName(file).c_str(), 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
}

void CLobbyPlayerEntryWnd::ShowAllyNumber()
{
    SetStaticTextNumber(CONTROL_ALLY, m_Ally, true, nullptr);
}

// Shows the faction's short name and logo. An unknown name clears both, so a row that is used
// again does not keep the crest of its last occupant.
void CLobbyPlayerEntryWnd::ShowFaction(const char* factionName)
{
    SmartPtr<CFactionConfig> faction;
    faction.Attach(FindFactionByName(factionName));
    if (!faction) {
        SetStaticText(CONTROL_FACTION, "");
        SetMultilayerPictureFrame(CONTROL_CREST, 0, "", 1.0f, 1.0f, 1.0f, 1.0f, nullptr);
        return;
    }
    SetStaticText(CONTROL_FACTION, faction->GetShortName().c_str());
    SetMultilayerPictureFrame(CONTROL_CREST, 0, FindPictureName(faction->GetLogoName()).c_str(), 1.0f, 1.0f, 1.0f,
                              1.0f, nullptr);
}

// Host only, and never on the host's own row, so the host cannot kick itself. An open row asks for
// a computer player, with 0 for all four values; an occupied row, human or computer, is kicked and
// closed.
void CLobbyPlayerEntryWnd::OnSlotButton()
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (!IsLobbyHost() || m_Local) {
        return;
    }
    if (m_Closed) {
        client->ChangeMaxPlayers(1);
    } else if (m_Open) {
        client->SendAddAIPlayer(0, 0, 0, 0);
    } else {
        // Kept before SetOpen, whose Reset sets m_PlayerId to 0. For a row with id 7, KickPlayer
        // gets 7; reading the member after the call would pass 0.
        const uint32_t kicked = m_PlayerId;
        SetOpen(0);
        client->KickPlayer(kicked, 1, 0);
        client->ChangeMaxPlayers(0);
    }
}

// The local player gets the sovereign chooser on either click, and the lobby is hidden behind it.
// On a computer player's row the host steps through the champion ids instead.
void CLobbyPlayerEntryWnd::OnSovereignButton(bool up)
{
    if (m_Local) {
        OpenChooseSovereign(nullptr);
        if (CGameLobbyWnd* lobby = GetGameLobbyWnd()) {
            lobby->Hide(false);
        }
        return;
    }
    if (!m_Computer || !IsLobbyHost()) {
        return;
    }
    // The callback accepts an id only when a unit type exists for it, which lets the step tell
    // gaps in the numbering from usable ids.
    m_ChampionId = int32_t(StepChampionId(uint32_t(m_ChampionId), GetHighestChampionID(), up, [](uint32_t id) {
        SmartPtr<CUnitType> type;
        type.Attach(FindUnitTypeByChampionID(id));
        return type.Get() != nullptr;
    }));
    // The sovereign text is not changed here; SetAIPlayer is what writes it for a computer player.
    SendComputerPlayer();
}

// Works for the local player's own row and, for the host, on computer players' rows. The client's
// player maximum is handed to the step as its limit.
void CLobbyPlayerEntryWnd::OnAllyButton(bool up)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const bool hostOfComputer = m_Computer && IsLobbyHost();
    if (!m_Local && !hostOfComputer) {
        return;
    }
    m_Ally = StepAllyNumber(m_Ally, client->GetMaxPlayers(), up);
    ShowAllyNumber();
    if (m_Local) {
        client->SetAllyID(m_Ally);
    } else {
        SendComputerPlayer();
    }
}

// Sends the row's id, ally, entity and champion together, so a change to one of them repeats the
// others as the row holds them. The member must be updated before the call.
void CLobbyPlayerEntryWnd::SendComputerPlayer()
{
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->SendAddAIPlayer(m_PlayerId, m_Ally, m_EntityId, m_ChampionId);
    }
}
