/*
 * Carries out the script's computer player, quick match and saved game commands through the
 * multiplayer client, pressing the same buttons and windows a player would. Run starts a command
 * and, unless it completes at once as "addai" does, records in m_Wait what is still awaited;
 * IsWaitOver is then polled once a pass and moves that wait along. Loading takes the longest path:
 * a save is picked from the service's list, the game list is opened, its Load is pressed, and the
 * row is chosen in the dialog. TakeDialogLoad then hands the result over once.
 */
#include "ShellOnlineGames.h"
#include "ShellScript.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "engine/GUI/MWin.h"
#include "game/Screens/FrontEnd/LoadEntryWnd.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/MultiplayerGameListWnd.h"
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
// How long "loadgame" waits for the game list and the dialog, in passes.
constexpr int32_t ONLINE_GAMES_MAX_DIALOG_PASSES = 1200;

// Flushed at once: a script waiting here is often ended from outside.
__attribute__((format(printf, 1, 2))) void PrintOnlineLine(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::fflush(stdout);
}

// Line breaks in the overlay's text become '|', so a status of several lines still prints as one
// trace line: "a\nb" gives "a|b". The buffer starts zeroed, so a call that writes nothing yields
// an empty status.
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

// Keep these names in step with the branches of Run: its last branch tests no name, so one added
// only here would run as "loadgame".
bool CShellOnlineGames::IsOnlineGamesCommand(const std::string& name)
{
    return name == "addai" || name == "quickmatch" || name == "savegame" || name == "loadgame";
}

// False means the command failed to start, with the reason in errorOut. "addai" reads its first
// word unchecked, so the caller must supply at least one.
bool CShellOnlineGames::Run(const SScriptCommand& command, std::string& loadPathOut, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (client == nullptr) {
        errorOut = "there is no multiplayer client";
        return false;
    }
    const std::string& name = command.name;
    if (name == "addai") {
        // atoi turns a word that is not a number into 0, which is then looked up like any other
        // id. "addai 7" sends id 7 with ally 2, "addai 7 3" sends ally 3.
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
        // Counted before the request goes out: IsWaitOver looks for a change from this number, and
        // a save finished before the count was taken would never show as one.
        m_SavesBefore = client->GetServiceSaveCount();
        if (client->RequestSaveGameUpload() == 0) {
            errorOut = "the save request did not reach the game server";
            return false;
        }
        m_Wait = EWait::Save;
        return true;
    }
    // The world's save data is loaded by the game list, as a player's
    // Load in the dialog has it loaded: nothing for the runner to load.
    loadPathOut.clear();
    return LoadGame(command, errorOut);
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
    // The mode word forms the button's name, "2v2" giving "2v2Btn", and the mode is pressed before
    // the search starts.
    CMultiplayerClient::OnQuickMatchButton((mode + "Btn").c_str(), QLN_OVERLAY_EVENT_PRESS);
    CMultiplayerClient::OnQuickMatchButton("FindMatchBtn", QLN_OVERLAY_EVENT_PRESS);
    // A match may be found at once, so a client already past the queue, in CONNECTING, TOKEN or
    // LOBBY, counts as accepted too.
    if (client->IsInQuickMatchQueue() == 0 && client->GetState() != EMPClientState::CONNECTING &&
        client->GetState() != EMPClientState::LOBBY && client->GetState() != EMPClientState::TOKEN) {
        errorOut = "the service did not take the quick match";
        return false;
    }
    m_LastStatus.clear();
    m_Wait = EWait::Match;
    return true;
}

bool CShellOnlineGames::LoadGame(const SScriptCommand& command, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const int32_t listed = client->RefreshSavedGameList();
    const std::vector<CMPSaveGameMsgData*>& saves = client->GetSavedGames();
    std::string names;
    const CMPSaveGameMsgData* chosen = nullptr;
    std::string wanted;
    // Titles may hold spaces, so the words are joined again: "loadgame My Game" looks for "My
    // Game". Without words the first listed save is taken; among equal titles the first wins.
    for (size_t i = 0; i < command.words.size(); ++i) {
        wanted += (i > 0 ? " " : "") + command.words[i];
    }
    for (const CMPSaveGameMsgData* save : saves) {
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
    // Title and details are kept as strings, not the entry's pointer, because the dialog's row is
    // looked up by title in later passes.
    m_WantedSave = chosen->GetTitleText();
    m_WantedDetails = chosen->GetThirdText();
    m_WaitPasses = 0;
    m_DialogLoad = false;
    // As a player: the custom game list first, then its Load.
    const CMultiplayerGameListWnd* list = GetMultiplayerGameListWnd();
    if (list == nullptr) {
        errorOut = "there is no custom game list to load from";
        return false;
    }
    if (MWin::IsHidden(list, true)) {
        client->OpenCustomGameList();
    }
    m_Wait = EWait::GameList;
    return true;
}

// True means the attempt is finished, with errorOut set if it failed; false means the dialog or
// the wanted row is not there yet and the next pass should try again.
bool CShellOnlineGames::PressDialogLoad(std::string& errorOut)
{
    CLoadWnd* dialog = GetLoadWnd();
    CCustomListBox* rows = dialog != nullptr ? dialog->GetList() : nullptr;
    if (rows == nullptr || MWin::IsHidden(dialog, true)) {
        return false;
    }
    for (uint32_t i = 0; i < rows->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CLoadEntryWnd*>(rows->GetEntry(i));
        if (row == nullptr || row->GetTitle() != m_WantedSave) {
            continue;
        }
        rows->SetSelectedEntry(row, true, false);
        // The last button of the dialog is its Load. It is told nothing about the row, hence the
        // selection just before.
        dialog->PressButton(CLoadWnd::BUTTON_COUNT - 1);
        const CMultiplayerClient* client = GetMultiplayerClient();
        // The outcome is read straight after the press: an empty path counts as a refused load.
        if (client == nullptr || client->GetLoadedSavedGamePath().empty()) {
            errorOut = "the service did not load the saved game '" + m_WantedSave + "'";
            return true;
        }
        PrintOnlineLine("loadgame: hosting %s (%s)\n", m_WantedSave.c_str(), m_WantedDetails.c_str());
        m_DialogLoad = true;
        return true;
    }
    return false;
}

bool CShellOnlineGames::TakeDialogLoad()
{
    const bool load = m_DialogLoad;
    m_DialogLoad = false;
    return load;
}

// False asks for another call next pass. True ends the wait, and errorOut tells a failure from a
// success.
bool CShellOnlineGames::IsWaitOver(std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (m_Wait == EWait::None || client == nullptr) {
        return true;
    }
    if (m_Wait == EWait::GameList || m_Wait == EWait::LoadDialog) {
        // One counter covers both the game list and the dialog, and only LoadGame resets it. Pass
        // 1200 may still succeed; pass 1201 gives up.
        if (++m_WaitPasses > ONLINE_GAMES_MAX_DIALOG_PASSES) {
            errorOut = "the load dialog did not show the saved game '" + m_WantedSave + "'";
            m_Wait = EWait::None;
            return true;
        }
        if (m_Wait == EWait::GameList) {
            CMultiplayerGameListWnd* list = GetMultiplayerGameListWnd();
            if (list != nullptr && !MWin::IsHidden(list, true)) {
                // Pressed once, since the wait moves on to LoadDialog; the dialog is first looked
                // at in the next pass.
                list->OnButton(CMultiplayerGameListWnd::CONTROL_LOAD);
                m_Wait = EWait::LoadDialog;
            }
            return false;
        }
        if (!PressDialogLoad(errorOut)) {
            return false;
        }
        m_Wait = EWait::None;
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
    // Printed only on a change, and before the state is examined, so the last status still appears
    // ahead of the "matched" line.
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
    // Being back at either login state means the search has ended without a lobby. Other states,
    // such as CONNECTING or TOKEN, keep the wait going.
    if (state == EMPClientState::LOGGED_IN || state == EMPClientState::LOGGED_OUT) {
        errorOut = "the quick match fell back to " + std::string(CMultiplayerClient::GetStateName(state));
        m_Wait = EWait::None;
        return true;
    }
    return false;
}
