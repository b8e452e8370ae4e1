/*
 * Plays the lobby, chat and screenshot commands in two stages. Run checks a command and does its
 * immediate part; for the commands that must wait it also stores what to wait for and sets m_Wait.
 * IsWaitOver is then called again and again, asks the check that belongs to m_Wait, prints the
 * result and goes back to None. There is a single wait state, so a command's wait has to end
 * before the next waiting command is run.
 */
#include "ShellLobby.h"
#include "ShellScript.h"

#include "engine/GUI/MWin.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/ScreenShotTask.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Screens/GameLobbyWnd.h"
#include "game/Screens/LobbyPlayerEntryWnd.h"
#include "game/Screens/LobbySlots.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace
{
// Frames drawn after the last change before a picture is taken: the
// textures the windows named load in the task passes of these frames.
constexpr uint32_t LOBBY_SCREENSHOT_SETTLE_FRAMES = 30;
// Frames the queued shot may take to be written.
constexpr uint32_t LOBBY_SCREENSHOT_WRITE_FRAMES = 120;

// Puts one space between words and none at the ends: "hello" and "there" give "hello there". No
// words give an empty text.
std::string JoinLobbyWords(const std::vector<std::string>& words)
{
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += (i > 0 ? " " : "") + words[i];
    }
    return text;
}

// A null window counts as hidden, so callers can pass the result of a window getter unchecked.
bool IsLobbyWindowShown(const MWin* window)
{
    return window != nullptr && !MWin::IsHidden(window, true);
}

// The chat window a player would type into now: the lobby while it shows,
// else the chat dialog once the game runs.
bool IsLobbyGameStarted()
{
    const CMultiplayerClient* client = GetMultiplayerClient();
    return client != nullptr && client->IsGameStarted() != 0;
}
} // namespace

bool CShellLobby::IsLobbyCommand(const std::string& name)
{
    return name == "lobby" || name == "chat" || name == "waitchat" || name == "screenshot";
}

bool CShellLobby::Run(const SScriptCommand& command, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    const std::string& name = command.name;
    if (name == "lobby") {
        // atoi gives 0 for text that is not a number, so such a word is refused by the same test
        // as 0 itself.
        m_WaitPlayers = std::atoi(command.words[0].c_str());
        if (m_WaitPlayers < 1) {
            errorOut = "lobby takes the number of player rows to wait for, 1 or more";
            return false;
        }
        if (command.words.size() > 1) {
            const int32_t slots = std::atoi(command.words[1].c_str());
            if (client->IsLocalHost() == 0) {
                errorOut = "only the host sets the slot count";
                return false;
            }
            // One place at a time, as the lobby's buttons change it; a
            // refused step leaves the count where it stood.
            for (int32_t step = 0; step < 64 && client->GetMaxPlayers() != slots; ++step) {
                // The count is read before and after the call because an unchanged count is the
                // only sign of a refused step. From 4 to 2 the call gets 0 each time, from 2 to 4
                // it gets 1. The bound of 64 ends the loop even if the count never lands on the
                // wanted value.
                const int32_t before = client->GetMaxPlayers();
                client->ChangeMaxPlayers(slots > before ? 1 : 0);
                if (client->GetMaxPlayers() == before) {
                    break;
                }
            }
            // Catches both a refused step and a loop that ran out, and names the count that was
            // really reached. No wait is set in that case.
            if (client->GetMaxPlayers() != slots) {
                errorOut = "the slot count stays " + std::to_string(client->GetMaxPlayers()) + ", not " +
                           std::to_string(slots);
                return false;
            }
        }
        m_Wait = EWait::Lobby;
        return true;
    }
    if (name == "chat") {
        const std::string text = JoinLobbyWords(command.words);
        // Chat is finished within Run and leaves m_Wait alone. Whether the game has started picks
        // the window: the lobby must be shown before the start, while the chat dialog needs its
        // resources ready and is shown here before its entry is filled.
        int sent = 0;
        CGameLobbyWnd* lobby = GetGameLobbyWnd();
        CChatDialogWnd* chat = GetChatDialogWnd();
        if (!IsLobbyGameStarted() && IsLobbyWindowShown(lobby)) {
            lobby->SetEntryField(CGameLobbyWnd::CONTROL_CHAT_ENTRY, text.c_str(), 0);
            sent = lobby->SendChatLine();
        } else if (IsLobbyGameStarted() && chat != nullptr && chat->PollResources() != 0) {
            chat->Show();
            chat->SetEntryField(CChatDialogWnd::CONTROL_ENTRY, text.c_str(), 0);
            sent = chat->SendChatLine();
        } else {
            errorOut = "there is no chat window to type into";
            return false;
        }
        if (sent == 0) {
            errorOut = "the chat line '" + text + "' was not sent";
            return false;
        }
        std::printf("chat sent: %s\n", text.c_str());
        return true;
    }
    if (name == "waitchat") {
        // The log is searched as a whole, so a text that already stands in it ends the wait at the
        // first check.
        m_WaitText = JoinLobbyWords(command.words);
        m_Wait = EWait::Chat;
        return true;
    }
    // screenshot: outside a game the shown screen is the picture.
    m_ScreenshotPath = command.words[0];
    std::error_code error;
    // An old picture has to go first, because IsScreenshotSaved takes a non-empty file at this
    // path as the finished shot. The error code overload keeps a failed removal from throwing, and
    // a file that is not there is no error.
    std::filesystem::remove(m_ScreenshotPath, error);
    m_Frames = 0;
    m_Wait = EWait::ScreenshotFrames;
    return true;
}

bool CShellLobby::IsWaitOver(std::string& errorOut)
{
    switch (m_Wait) {
    case EWait::None:
        return true;
    case EWait::Lobby: {
        std::string rows;
        if (!IsLobbyShown(rows)) {
            return false;
        }
        std::printf("lobby: %s\n", rows.c_str());
        break;
    }
    case EWait::Chat:
        if (!IsChatHeard()) {
            return false;
        }
        std::printf("chat heard: %s\n", m_WaitText.c_str());
        break;
    case EWait::ScreenshotFrames:
    // Both screenshot states share one check, since IsScreenshotSaved itself moves m_Wait from the
    // first to the second.
    case EWait::Screenshot:
        if (!IsScreenshotSaved(errorOut)) {
            return false;
        }
        // A failed shot also ends the wait, and errorOut is all that tells it from a saved one.
        // The caller must therefore pass errorOut in empty, or a good picture goes unreported.
        if (errorOut.empty()) {
            std::printf("screenshot %s\n", m_ScreenshotPath.c_str());
        }
        break;
    }
    m_Wait = EWait::None;
    return true;
}

bool CShellLobby::IsLobbyShown(std::string& rowsOut) const
{
    const CGameLobbyWnd* lobby = GetGameLobbyWnd();
    const CMultiplayerClient* client = GetMultiplayerClient();
    const COrvaneDefs* defs = GetGlobalDefs();
    if (!IsLobbyWindowShown(lobby) || client == nullptr || defs == nullptr) {
        return false;
    }
    // Counts the rows that are neither open nor closed, computer players included.
    int32_t players = 0;
    for (uint32_t index = 0; index < lobby->GetShownRowCount(); ++index) {
        const CLobbyPlayerEntryWnd* row = lobby->GetShownRow(index);
        if (row->IsOpen() || row->IsClosed()) {
            continue;
        }
        // A human row shows 0 only until its player's ally number came.
        if (!row->IsComputer() && row->GetAllyNumber() == 0) {
            return false;
        }
        ++players;
    }
    const std::vector<ELobbySlot> plan = PlanLobbySlots(players, client->GetMaxPlayers(), client->IsLocalHost() != 0,
                                                        defs->MaxPlayersInMultiplayerGame);
    // The player count must match exactly: waiting for 2 does not end while 3 are shown. The row
    // total must also equal the planned one, so the wait goes on while the open and closed rows
    // lag behind a changed slot count.
    if (players != m_WaitPlayers || plan.size() != lobby->GetShownRowCount()) {
        return false;
    }
    // The rows are described in a second pass, once the whole lobby has passed the checks, so
    // rowsOut stays untouched while the answer is false.
    rowsOut.clear();
    for (uint32_t index = 0; index < lobby->GetShownRowCount(); ++index) {
        const CLobbyPlayerEntryWnd* row = lobby->GetShownRow(index);
        std::string text;
        if (row->IsOpen()) {
            text = "open";
        } else if (row->IsClosed()) {
            text = "closed";
        } else {
            const char* shownName = row->GetStaticText(CLobbyPlayerEntryWnd::CONTROL_NAME);
            text = std::string(row->IsComputer() ? "computer " : "player ") + (shownName != nullptr ? shownName : "") +
                   " ally " + std::to_string(row->GetAllyNumber());
        }
        rowsOut += (index > 0 ? ", " : "") + text;
    }
    return true;
}

bool CShellLobby::IsChatHeard() const
{
    const CGameLobbyWnd* lobby = GetGameLobbyWnd();
    const CChatDialogWnd* chat = GetChatDialogWnd();
    // A hidden window gives a null entry, which the loop skips, so text left in a log that is not
    // shown does not count. The match is a case-sensitive part of the log: "go" is also found in
    // "good".
    for (const char* log : {IsLobbyWindowShown(lobby) ? lobby->GetChatLogText() : nullptr,
                            IsLobbyWindowShown(chat) ? chat->GetChatLogText() : nullptr}) {
        if (log != nullptr && std::strstr(log, m_WaitText.c_str()) != nullptr) {
            return true;
        }
    }
    return false;
}

bool CShellLobby::IsScreenshotSaved(std::string& errorOut)
{
    // Counts calls, which equal frames only if IsWaitOver is called once per frame. With 30 settle
    // frames, calls 1 to 29 return false and call 30 asks for the shot; the count then starts
    // again for the writing.
    ++m_Frames;
    if (m_Wait == EWait::ScreenshotFrames) {
        if (m_Frames < LOBBY_SCREENSHOT_SETTLE_FRAMES) {
            return false;
        }
        // The shot is taken in the next frame's task pass, of the frame just drawn.
        if (FAILED(CreateDrawManagerScreenShot(m_ScreenshotPath.c_str(), GFXIFF_PNG, false, 0, 0))) {
            errorOut = "the screenshot " + m_ScreenshotPath + " was refused";
            return true;
        }
        m_Wait = EWait::Screenshot;
        m_Frames = 0;
        return false;
    }
    std::error_code error;
    // An empty file is not accepted, as it may have been created but not filled yet.
    if (std::filesystem::is_regular_file(m_ScreenshotPath, error) &&
        std::filesystem::file_size(m_ScreenshotPath, error) > 0) {
        return true;
    }
    // Tested after the file, so a picture found on the last call still counts. With a limit of
    // 120, the 121st call without a file gives up.
    if (m_Frames > LOBBY_SCREENSHOT_WRITE_FRAMES) {
        errorOut = "the screenshot " + m_ScreenshotPath + " was not written";
        return true;
    }
    return false;
}
