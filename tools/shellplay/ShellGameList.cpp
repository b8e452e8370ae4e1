/*
 * Lets a script open the custom game list and join a game that asks for a password, by working the
 * windows' own controls. Run checks the command and sets the first wait; IsWaitOver, called once a
 * frame, then moves m_Wait along. "list" waits in Rows alone, while "password" goes through
 * Choose, Dialog and Answer. ChooseGame and TypePassword make the two steps between and set
 * m_Frames back to 0, so each of those stages has its full allowance. The password command needs
 * the list already shown.
 */
#include "ShellGameList.h"
#include "ShellScript.h"

#include "engine/GUI/CustomListBox.h"
#include "game/Screens/MultiplayerGameListEntryWnd.h"
#include "game/Screens/MultiplayerGameListWnd.h"
#include "game/Screens/PasswordDialogWnd.h"
#include "game/multiplayer/MultiplayerClient.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Frames the dialog may take to open, or the service to answer, before the
// command gives up (some seconds at the scripts' frame rate).
constexpr uint32_t GAME_LIST_WAIT_FRAMES = 3000;

bool IsGameListWindowShown(const MWin* window)
{
    return window != nullptr && !MWin::IsHidden(window, true);
}

// A missing text becomes an empty string, because the callers join and compare the result as a
// string and a null pointer there would be undefined behaviour.
const char* RowText(const CMultiplayerGameListEntryWnd* row, uint32_t control)
{
    const char* text = row->GetStaticText(control);
    return text != nullptr ? text : "";
}
} // namespace

bool CShellGameList::IsGameListCommand(const std::string& name)
{
    return name == "list" || name == "password";
}

// True means the command was started, not that it has succeeded; how it ends comes from
// IsWaitOver. The checks stand before m_Wait is set, so a refused command starts no new wait.
bool CShellGameList::Run(const SScriptCommand& command, std::string& errorOut)
{
    CMultiplayerClient* client = GetMultiplayerClient();
    if (command.name == "list") {
        // Without a number one row is enough. A word that is no number is read as 0 and refused
        // below.
        m_WaitRows = command.words.empty() ? 1u : uint32_t(std::atoi(command.words[0].c_str()));
        if (m_WaitRows < 1) {
            errorOut = "list takes the number of rows to wait for, 1 or more";
            return false;
        }
        client->OpenCustomGameList();
        m_Wait = EWait::Rows;
        return true;
    }
    // A single word "cancel" presses the dialog's button and is done at once, with no wait set.
    // With two words or more, "cancel" is an ordinary part of a name or password.
    if (command.words.size() == 1 && command.words[0] == "cancel") {
        CPasswordDialogWnd* dialog = GetPasswordDialogWnd();
        if (!IsGameListWindowShown(dialog)) {
            errorOut = "there is no password dialog to cancel";
            return false;
        }
        dialog->OnButton(CPasswordDialogWnd::CONTROL_CANCEL);
        std::printf("password: cancelled\n");
        return true;
    }
    if (command.words.size() < 2) {
        errorOut = "password takes a listed game's name and the password to type";
        return false;
    }
    m_Game.clear();
    // All words but the last make up the name, joined by single spaces: "password My Game secret"
    // looks for "My Game" and types "secret".
    for (size_t i = 0; i + 1 < command.words.size(); ++i) {
        m_Game += (i > 0 ? " " : "") + command.words[i];
    }
    m_Password = command.words.back();
    if (!IsGameListWindowShown(GetMultiplayerGameListWnd())) {
        errorOut = "the game list is not shown (list first)";
        return false;
    }
    m_Frames = 0;
    m_Wait = EWait::Choose;
    return true;
}

// Returns true when the command has ended, well or badly, and errorOut tells which. It must be
// empty on entry, since the Choose stage reads any text in it as a failure of ChooseGame.
bool CShellGameList::IsWaitOver(std::string& errorOut)
{
    switch (m_Wait) {
    case EWait::None:
        return true;
    case EWait::Rows: {
        std::string rows;
        // A hidden or missing list counts as 0 rows, and m_WaitRows is at least 1, so the wait
        // goes on until the list shows.
        if (DescribeRows(rows) < m_WaitRows) {
            return false;
        }
        std::printf("list: %s\n", rows.c_str());
        break;
    }
    case EWait::Choose:
        // ChooseGame has three outcomes: true, and the wait goes on in Dialog; false with an
        // error, which ends it; false without one, when the row is not listed yet and is looked
        // for again next frame.
        if (ChooseGame(errorOut) || !errorOut.empty()) {
            if (errorOut.empty()) {
                return false;
            }
            break;
        }
        if (++m_Frames > GAME_LIST_WAIT_FRAMES) {
            errorOut = "the game list shows no game '" + m_Game + "'";
            break;
        }
        return false;
    case EWait::Dialog: {
        CPasswordDialogWnd* dialog = GetPasswordDialogWnd();
        if (!IsGameListWindowShown(dialog)) {
            if (++m_Frames > GAME_LIST_WAIT_FRAMES) {
                errorOut = "the password dialog did not open for '" + m_Game + "'";
                break;
            }
            return false;
        }
        // Reached only with the dialog shown, which TypePassword relies on, as it uses the dialog
        // without a test of its own.
        if (!TypePassword(errorOut)) {
            break;
        }
        return false;
    }
    case EWait::Answer: {
        const CPasswordDialogWnd* dialog = GetPasswordDialogWnd();
        // A dialog that has closed is taken as joined, so this is tested before the refusal text,
        // which can only be read while the dialog is there.
        if (!IsGameListWindowShown(dialog)) {
            std::printf("password: joined\n");
            break;
        }
        if (!dialog->IsControlHidden(CPasswordDialogWnd::CONTROL_INCORRECT_PASSWORD)) {
            const char* typed = dialog->GetEntryFieldText(CPasswordDialogWnd::CONTROL_PASSWORD);
            std::printf("password: refused, the dialog stays (\"%s\" shows, the password is %s)\n",
                        dialog->GetStaticText(CPasswordDialogWnd::CONTROL_INCORRECT_PASSWORD),
                        typed != nullptr && typed[0] != '\0' ? "kept" : "emptied");
            break;
        }
        if (++m_Frames > GAME_LIST_WAIT_FRAMES) {
            errorOut = "the password dialog neither closed nor refused the password";
            break;
        }
        return false;
    }
    }
    // Each way out of the switch by break, with an error or not, ends here, so the next call
    // returns true at once.
    m_Wait = EWait::None;
    return true;
}

// Clears rowsOut first, so a hidden list leaves no old text. The count returned is the box's own
// number of entries.
uint32_t CShellGameList::DescribeRows(std::string& rowsOut)
{
    rowsOut.clear();
    const CMultiplayerGameListWnd* list = GetMultiplayerGameListWnd();
    const CCustomListBox* box = list != nullptr ? list->GetGameList() : nullptr;
    if (!IsGameListWindowShown(list) || box == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < box->GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CMultiplayerGameListEntryWnd*>(box->GetEntry(i));
        if (row == nullptr) {
            continue;
        }
        rowsOut += std::string(i > 0 ? ", " : "") + RowText(row, CMultiplayerGameListEntryWnd::CONTROL_NAME) + " " +
                   RowText(row, CMultiplayerGameListEntryWnd::CONTROL_PLAYERS) + " " +
                   RowText(row, CMultiplayerGameListEntryWnd::CONTROL_SIZE);
    }
    return box->GetEntryCount();
}

// Takes the first row whose name is exactly m_Game, capitals included; if two games share a name,
// the upper one is chosen.
bool CShellGameList::ChooseGame(std::string& errorOut)
{
    CMultiplayerGameListWnd* list = GetMultiplayerGameListWnd();
    CCustomListBox* box = list != nullptr ? list->GetGameList() : nullptr;
    if (!IsGameListWindowShown(list) || box == nullptr) {
        errorOut = "the game list was hidden before '" + m_Game + "' was chosen";
        return false;
    }
    for (uint32_t i = 0; i < box->GetEntryCount(); ++i) {
        auto* row = dynamic_cast<CMultiplayerGameListEntryWnd*>(box->GetEntry(i));
        if (row != nullptr && m_Game == RowText(row, CMultiplayerGameListEntryWnd::CONTROL_NAME)) {
            // A click: the list selects the row and tells the window.
            box->SetSelectedEntry(row, false, false);
            // The message's number goes in the upper 16 bits, with the lower ones 0. The window
            // must hear of the click before its Next button is tested, so that the test sees the
            // state after the choice.
            list->HandleMessage(list, CCustomListBox::MSG_ROW_CLICKED << 16, 0, 0);
            if (list->IsControlDisabled(CMultiplayerGameListWnd::CONTROL_NEXT)) {
                errorOut = "the game list does not let '" + m_Game + "' be joined";
                return false;
            }
            list->OnButton(CMultiplayerGameListWnd::CONTROL_NEXT);
            m_Frames = 0;
            m_Wait = EWait::Dialog;
            return true;
        }
    }
    return false;
}

bool CShellGameList::TypePassword(std::string& errorOut)
{
    CPasswordDialogWnd* dialog = GetPasswordDialogWnd();
    const CAvailableGameMsgData* game = dialog->GetGame();
    if (game == nullptr) {
        errorOut = "the password dialog opened without the game";
        return false;
    }
    // The field is filled before Done is pressed, as Done acts on what the field then holds.
    dialog->SetEntryField(CPasswordDialogWnd::CONTROL_PASSWORD, m_Password.c_str(), 0);
    dialog->OnButton(CPasswordDialogWnd::CONTROL_DONE);
    m_Frames = 0;
    m_Wait = EWait::Answer;
    return true;
}
