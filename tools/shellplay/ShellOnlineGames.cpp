#include "ShellOnlineGames.h"
#include "ShellScript.h"

#include "engine/Core/SmartPtr.h"
#include "game/AI/AIPlayerData.h"
#include "game/multiplayer/MPSaveGameMsgData.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "platform/online/OnlineService.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
// Flushed at once: a script waiting here is often ended from outside.
__attribute__((format(printf, 1, 2))) void PrintOnlineLine(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

std::string QuickMatchStatus()
{
    char text[2048] = {};
    int32_t enabled = 0;
    int32_t state = 0;
    QLNTestGetOverlayControl("QuickMatchScreen", "QuickMatchStatus", text, sizeof(text), &enabled, &state);
    std::string line = text;
    for (char& c : line) {
        if (c == '\n') {
            c = '|';
        }
    }
    return line;
}
} // namespace

bool CShellOnlineGames::IsOnlineGamesCommand(const std::string& name)
{
    return name == "addai" || name == "quickmatch" || name == "savegame" || name == "loadgame";
}

bool CShellOnlineGames::Run(const SScriptCommand& command, std::string& loadPathOut, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        errorOut = "there is no multiplayer client";
        return false;
    }
    const std::string& name = command.name;
    if (name == "addai") {
        const int32_t id = std::atoi(command.words[0].c_str());
        const int32_t ally = command.words.size() > 1 ? std::atoi(command.words[1].c_str()) : 2;
        SmartPtr<CAIPlayerData> definition;
        definition.Attach(FindAIPlayerDataByID(id));
        if (!definition) {
            errorOut = "no computer player of id " + command.words[0];
            return false;
        }
        if (client->SendAddAIPlayer(uint32_t(id), ally, 0, 0) == 0) {
            errorOut = "the computer player " + definition->GetDisplayName() + " was not seated";
            return false;
        }
        PrintOnlineLine("addai: %s seated\n", definition->GetDisplayName().c_str());
        return true;
    }
    if (name == "quickmatch") {
        return QuickMatch(command, errorOut);
    }
    if (name == "savegame") {
        m_SavesBefore = client->GetServiceSaveCount();
        if (client->RequestSaveGameUpload() == 0) {
            errorOut = "the save request did not reach the game server";
            return false;
        }
        m_Wait = EWait::Save;
        return true;
    }
    return LoadGame(command, loadPathOut, errorOut);
}

bool CShellOnlineGames::QuickMatch(const SScriptCommand& command, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const std::string mode = command.words.empty() ? "1v1" : command.words[0];
    if (mode != "1v1" && mode != "2v2") {
        errorOut = "quickmatch takes 1v1 or 2v2, not " + mode;
        return false;
    }
    client->OpenQuickMatch();
    CMultiplayerClient::OnQuickMatchButton((mode + "Btn").c_str(), QLN_OVERLAY_EVENT_PRESS);
    CMultiplayerClient::OnQuickMatchButton("FindMatchBtn", QLN_OVERLAY_EVENT_PRESS);
    if (client->IsInQuickMatchQueue() == 0 && client->GetState() != EMPClientState::CONNECTING &&
        client->GetState() != EMPClientState::LOBBY && client->GetState() != EMPClientState::TOKEN) {
        errorOut = "the service did not take the quick match";
        return false;
    }
    m_LastStatus.clear();
    m_Wait = EWait::Match;
    return true;
}

bool CShellOnlineGames::LoadGame(const SScriptCommand& command, std::string& loadPathOut, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const int32_t listed = client->RefreshSavedGameList();
    const std::vector<CMPSaveGameMsgData*>& saves = client->GetSavedGames();
    std::string names;
    CMPSaveGameMsgData* chosen = nullptr;
    std::string wanted;
    for (size_t i = 0; i < command.words.size(); ++i) {
        wanted += (i > 0 ? " " : "") + command.words[i];
    }
    for (CMPSaveGameMsgData* save : saves) {
        names += (names.empty() ? "" : ", ") + save->GetTitleText();
        if (chosen == nullptr && (wanted.empty() || save->GetTitleText() == wanted)) {
            chosen = save;
        }
    }
    PrintOnlineLine("loadgame: %d listed on page 1: %s\n", int(listed), names.c_str());
    if (chosen == nullptr) {
        errorOut = "no saved game '" + wanted + "' on the service";
        return false;
    }
    if (client->LoadSavedGame(chosen) == 0 || client->GetLoadedSavedGamePath().empty()) {
        errorOut = "the service did not load the saved game '" + chosen->GetTitleText() + "'";
        return false;
    }
    PrintOnlineLine("loadgame: hosting %s (%s)\n", chosen->GetTitleText().c_str(), chosen->GetThirdText().c_str());
    loadPathOut = client->GetLoadedSavedGamePath();
    return true;
}

bool CShellOnlineGames::IsWaitOver(std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (m_Wait == EWait::None || client == nullptr) {
        return true;
    }
    if (m_Wait == EWait::Save) {
        if (client->GetServiceSaveCount() == m_SavesBefore) {
            return false;
        }
        PrintOnlineLine("savegame: saved on the service\n");
        m_Wait = EWait::None;
        return true;
    }
    const std::string status = QuickMatchStatus();
    if (status != m_LastStatus) {
        m_LastStatus = status;
        PrintOnlineLine("quickmatch: status %s\n", status.c_str());
    }
    const EMPClientState state = client->GetState();
    if (state == EMPClientState::LOBBY) {
        PrintOnlineLine("quickmatch: matched as %s\n", client->IsLocalHost() != 0 ? "host" : "guest");
        m_Wait = EWait::None;
        return true;
    }
    if (state == EMPClientState::LOGGED_IN || state == EMPClientState::LOGGED_OUT) {
        errorOut = "the quick match fell back to " + std::string(CMultiplayerClient::GetStateName(state));
        m_Wait = EWait::None;
        return true;
    }
    return false;
}
