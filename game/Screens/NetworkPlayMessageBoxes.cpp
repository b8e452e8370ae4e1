/*
 * Fills the network notices from the string tables and, after a failed load, brings the lobby's
 * start button up to date. The constructors finish all the texts, so a box is complete once it is
 * made. An answer to the failed-load box goes to RefreshLobbyAfterFailedLoad, which works on the
 * lobby window and the multiplayer client directly.
 */
#include "game/Screens/NetworkPlayMessageBoxes.h"

#include "engine/Core/StringUtils.h"
#include "engine/GUI/MWin.h"
#include "game/Screens/GameLobbyWnd.h"
#include "game/World/GameText.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <string>

namespace
{
constexpr const char* NETWORK_BOX_PICTURE = "CivWnd_ResearchTechnology.png";

void SetNetworkBoxTexts(CMessageBoxData& box, const char* table)
{
    box.SetTitle(GetGameText(table, "Title"));
    box.SetMessageText(GetGameText(table, "Message"));
    box.SetPicture(NETWORK_BOX_PICTURE);
}
} // namespace

CQuickMatchFactionConflictData::CQuickMatchFactionConflictData()
{
    SetNetworkBoxTexts(*this, "QuickMatchFactionConflictMessageBox");
}

CConnectionLostOrReconnecting::CConnectionLostOrReconnecting()
{
    SetNetworkBoxTexts(*this, "ConnectionLostOrReconnectingMessageBox");
}

CPlayerDisconnected::CPlayerDisconnected(const char* playerName)
{
    SetNetworkBoxTexts(*this, "PlayerDisconnectedMessageBox");
    // The table's text is a format with one %s; the name is an argument, so
    // a percent sign in it stays a name.
    std::string text;
    // The result goes to a separate string because the format is the box's own message. On a zero
    // return the box keeps the table's text unformatted.
    if (FormatString(text, GetMessageText().c_str(), playerName != nullptr ? playerName : "") != 0) {
        SetMessageText(text.c_str());
    }
}

CFailedToLoadMPSave::CFailedToLoadMPSave()
{
    SetTitle(GetGameText("MultiplayerClient", "Error"));
    SetMessageText(GetGameText("MultiplayerClient", "FailedToLoadSave"));
    SetPicture(NETWORK_BOX_PICTURE);
}

void CFailedToLoadMPSave::OnMessageBoxResult(const char* /*text*/, int32_t /*checkboxState*/, int32_t /*result*/)
{
    RefreshLobbyAfterFailedLoad(1);
}

void RefreshLobbyAfterFailedLoad(int enable)
{
    CGameLobbyWnd* lobby = GetGameLobbyWnd();
    if (lobby == nullptr || MWin::IsHidden(lobby, false)) {
        return;
    }
    const CMultiplayerClient* client = GetMultiplayerClient();
    // With enable 1 and a client without a current entry, hasGame is false and both flags below
    // become true.
    const bool hasGame = enable != 0 && client != nullptr && client->GetCurrentGameEntry() != nullptr;
    lobby->SetControlDisabled(CGameLobbyWnd::CONTROL_START, !hasGame, !hasGame);
}
