/*
 * Starts the script's front-end commands and then polls until the screen a command asked for
 * shows. Run clears the earlier wait, performs the command and notes what to wait for; IsWaitOver
 * counts its own calls, so it is meant to be called once a pass. The loading screen reports
 * through a plain function into file-level lines, which TakeLoadingLines hands over and empties.
 * The load dialog answers to CShellLoadOwner, which holds the choice until TakeAnswer fetches it.
 * The report functions keep no state and read the open screens or the game settings directly.
 */
#include "ShellFrontEnd.h"

#include "engine/Core/Prefs.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/EditFieldWin.h"
#include "engine/GUI/MWin.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/PopupWindows.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/LoadWndMessages.h"
#include "game/Screens/FrontEnd/LoadingWnd.h"
#include "game/Screens/FrontEnd/ChooseOpponentRows.h"
#include "game/Screens/FrontEnd/ChooseOpponentWnd.h"
#include "game/Screens/FrontEnd/ChooseSovereignRows.h"
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSaveListItem.h"
#include "game/Shell/GameSettings.h"
#include "game/Shell/PlayerSettings.h"
#include "game/Shell/QuickStart.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// How long a front-end wait may last, in passes.
constexpr int32_t FRONT_END_MAX_PASSES = 1200;
// The load dialog's kind and buttons as the options and the title will
// open it over saved games: Cancel, Delete, then Save or Load, which a
// double click on a row presses.
constexpr int32_t FRONT_END_SAVED_GAMES = 1;
// Saving and loading open the same dialog and differ only in the mode and in the SAVE or LOAD
// role. The role numbers 1, 3 and 4 are also the actions that SetMessageData finds in the answer,
// so the two must be changed together.
constexpr int32_t FRONT_END_MODE_SAVE = 0;
constexpr int32_t FRONT_END_MODE_LOAD = 1;
constexpr int32_t FRONT_END_ROLE_DELETE = 1;
constexpr int32_t FRONT_END_ROLE_CANCEL = 2;
constexpr int32_t FRONT_END_ROLE_LOAD = 3;
constexpr int32_t FRONT_END_ROLE_SAVE = 4;
constexpr int32_t FRONT_END_DEFAULT_THIRD_BUTTON = 2;

// The loading screen's lines, gathered inside the world's creation (its
// frames are drawn from within one pass) and printed at the next pass.
std::vector<std::string> g_LoadingLines;
// Visible progress steps since the last reset; IsWaitOver resets it when it sees the screen, and a
// hidden line resets it again.
int32_t g_LoadingFrames = 0;
bool g_LoadingArmed = false;   // from "loading" on

// Until "loading" has armed it, a call neither counts nor leaves a line. A visible step adds one
// to the count; a hide prints the count and sets it back to 0, so 30 visible steps and then a hide
// at bar 26 give "loading: hidden at bar 26 after 30 frames".
void OnLoadingProgress(int32_t bar, int32_t hidden)
{
    if (!g_LoadingArmed) {
        return;
    }
    char line[96];
    if (hidden != 0) {
        std::snprintf(line, sizeof(line), "loading: hidden at bar %d after %d frames", int(bar),
                      int(g_LoadingFrames));
        g_LoadingFrames = 0;
    } else {
        ++g_LoadingFrames;
        std::snprintf(line, sizeof(line), "loading: bar %d", int(bar));
    }
    g_LoadingLines.emplace_back(line);
}

// A window that cannot be found counts as not shown, so a wait may begin before its window has
// been made.
bool IsPopupWindowShown(const char* className)
{
    const MWin* window = FindPopupWindow(className);
    return window != nullptr && !MWin::IsHidden(window, true);
}

// Words for the answer's numbers 1, 3 and 4; cancel's 2 falls to "none" with the rest.
const char* ActionName(int32_t action)
{
    switch (action) {
    case 1:
        return "delete";
    case 3:
        return "load";
    case 4:
        return "save";
    default:
        return "none";
    }
}
} // namespace

// The load dialog's caller while a script opened it: the answer is printed
// and handed to the runner, which saves, loads or deletes between frames
// (never inside the dialog's click).
class CShellLoadOwner : public classEditFieldWin
{
public:
    CShellLoadOwner() : classEditFieldWin(nullptr) { SetName("ShellPlayLoadOwner"); }

    // A message of another class is ignored and leaves the stored answer as it was. A new answer
    // replaces an earlier one that has not been taken yet.
    void SetMessageData(CMessageData* data) override
    {
        const auto* answer = dynamic_cast<const CLoadWndReturnMessage*>(data);
        if (answer == nullptr) {
            return;
        }
        const std::string text = answer->GetText();
        std::printf("answer: CLoadWndReturnMessage result %d \"%s\"\n", int(answer->GetAction()), text.c_str());
        std::fflush(stdout);
        // Starting from a fresh answer keeps the path of an earlier load from staying beside a new
        // save or delete.
        m_Answer = CShellFrontEnd::SAnswer();
        m_Answer.name = text;
        switch (answer->GetAction()) {
        case 1:
            m_Answer.action = CShellFrontEnd::SAnswer::EAction::Delete;
            break;
        // A load needs the saved game's path, which comes from the chosen row's object and not
        // from the answer's text. When that object is no CGameSaveListItem, the error is printed
        // and the action stays None.
        case 3: {
            const auto* item = dynamic_cast<const CGameSaveListItem*>(answer->GetEntryObject());
            if (item != nullptr) {
                m_Answer.action = CShellFrontEnd::SAnswer::EAction::Load;
                m_Answer.path = item->GetPath();
            } else {
                std::printf("ERROR: shellplay: the load dialog's %s answer holds no saved game\n",
                            ActionName(answer->GetAction()));
            }
            break;
        }
        case 4:
            m_Answer.action = CShellFrontEnd::SAnswer::EAction::Save;
            break;
        // Cancelling ends here: the answer keeps its text, but its action is None.
        default:
            break;
        }
    }

    // Copies the answer out and resets the stored one, so a second call before the dialog answers
    // again gets None and no save or delete is asked for twice.
    CShellFrontEnd::SAnswer Take()
    {
        CShellFrontEnd::SAnswer answer = m_Answer;
        m_Answer = CShellFrontEnd::SAnswer();
        return answer;
    }

private:
    CShellFrontEnd::SAnswer m_Answer;
};

bool CShellFrontEnd::IsFrontEndCommand(const std::string& name)
{
    return name == "frontend" || name == "quickstart" || name == "loading" || name == "open";
}

// The observer is a plain function without an object, which is why the loading lines and their
// count live at file level and not in members.
CShellFrontEnd::CShellFrontEnd() : m_LoadOwner(std::make_unique<CShellLoadOwner>())
{
    CLoadingWnd::SetProgressObserver(&OnLoadingProgress);
}

// Takes the observer away with the object, so that later loading screens do not go on filling
// lines that nobody collects.
CShellFrontEnd::~CShellFrontEnd()
{
    CLoadingWnd::SetProgressObserver(nullptr);
}

// The wait fields are cleared first because IsWaitOver tests them in a fixed order: a title wait
// left from "frontend" would otherwise hide the window a later "open" waits for.
bool CShellFrontEnd::Run(const SScriptCommand& command, std::string& errorOut)
{
    m_WaitFrames = 0;
    m_WaitWindow.clear();
    m_WaitTitle = false;
    m_WaitLoading = false;
    if (command.name == "frontend") {
        m_WaitTitle = true;
        return true;
    }
    if (command.name == "loading") {
        // Nothing in this code disarms it again, so lines are still gathered after this wait is
        // over; the bar's later steps and the hide are reported that way.
        g_LoadingArmed = true;
        m_WaitLoading = true;
        return true;
    }
    // No wait is noted here, so the first IsWaitOver call ends the command without a line of its
    // own. A result of 0 is the failure.
    if (command.name == "quickstart") {
        if (QuickStartProcess() == 0) {
            errorOut = "the quick start did not set a game up";
            return false;
        }
        return true;
    }
    // Whatever other name comes in is treated as "open", so callers ask IsFrontEndCommand first.
    return Open(command, errorOut);
}

// Each branch sets m_WaitWindow only after its opening call, so a failed open leaves nothing to
// wait for. With no word given, what is empty, no branch matches and the usage text at the end is
// the error.
bool CShellFrontEnd::Open(const SScriptCommand& command, std::string& errorOut)
{
    const std::string what = command.words.empty() ? std::string() : command.words[0];
    if (what == "sovereign" && command.words.size() == 1) {
        OpenChooseSovereign("");
        m_WaitWindow = "CChooseSovereignWnd";
        return true;
    }
    if (what == "opponents" && command.words.size() <= 2) {
        CGameContext& context = GetShellGameContext();
        // A new game begins here when the sovereign's choice began none, as
        // the opponent set-up begins one.
        if (context.GetGameSettings() == nullptr) {
            context.Reset(0, 0);
        }
        // Fetched again because the Reset above may just have made the settings. Without them the
        // command fails before the preferences are read.
        SmartPtr<CGameSettings> settings(context.GetGameSettings());
        if (!settings) {
            errorOut = "open opponents: there are no game settings";
            return false;
        }
        AddOpponentsFromPreferences(*settings);
        // With no MAX, -1 is handed on; "open opponents 3" hands on 3.
        const int32_t most = command.words.size() == 2 ? std::atoi(command.words[1].c_str()) : -1;
        OpenChooseOpponents(most, nullptr);
        m_WaitWindow = "CChooseOpponentWnd";
        return true;
    }
    if (what == "colour" && command.words.size() == 2) {
        char* end = nullptr;
        const unsigned long rgb = std::strtoul(command.words[1].c_str(), &end, 16);
        // Both tests are needed: "F80" parses to its end but has only 3 characters, while "FF80zz"
        // has 6 but stops at the first z.
        if (command.words[1].size() != 6 || end == nullptr || *end != '\0') {
            errorOut = "open colour takes a colour RRGGBB, not '" + command.words[1] + "'";
            return false;
        }
        // Sets the top byte, the alpha, to full: "FF8000" becomes 0xFFFF8000. The picker gets this
        // colour for both of its colour arguments.
        const uint32_t colour = 0xFF000000u | uint32_t(rgb);
        if (OpenColorPicker(colour, colour, "Primary") == 0) {
            errorOut = "open colour: the colour picker cannot be opened";
            return false;
        }
        m_WaitWindow = "CColorPickerWnd";
        return true;
    }
    if ((what == "save" || what == "load") && command.words.size() == 1) {
        const bool save = what == "save";
        // "save" passes mode 0 with role 4, "load" mode 1 with role 3. The dialog gets a plain
        // pointer; m_LoadOwner keeps the ownership.
        if (OpenLoadWnd(m_LoadOwner.get(), FRONT_END_SAVED_GAMES, save ? FRONT_END_MODE_SAVE : FRONT_END_MODE_LOAD,
                        save ? FRONT_END_ROLE_SAVE : FRONT_END_ROLE_LOAD, FRONT_END_ROLE_DELETE, FRONT_END_ROLE_CANCEL,
                        FRONT_END_DEFAULT_THIRD_BUTTON, "") == 0) {
            errorOut = "open " + what + ": the load dialog cannot be opened";
            return false;
        }
        m_WaitWindow = "CLoadWnd";
        return true;
    }
    errorOut = "open takes sovereign, opponents [MAX], colour RRGGBB, save or load";
    return false;
}

// Returns true for a failed wait as well, so the caller must look at errorOut before taking true
// for success. Run set the count to 0, so the 1201st call without the screen is the one that gives
// up; a screen that shows on that very call still counts as shown.
bool CShellFrontEnd::IsWaitOver(CBasicGameShell& /*shell*/, std::string& lineOut, std::string& errorOut)
{
    ++m_WaitFrames;
    bool shown = false;
    if (m_WaitTitle) {
        shown = IsPopupWindowShown("CBGBinkWnd");
        if (shown) {
            lineOut = "front end: the title movie shows";
        }
    } else if (m_WaitLoading) {
        shown = CLoadingWnd::IsLoadingScreenVisible();
        if (shown) {
            // Steps counted before the screen was seen here are dropped, so the number in the
            // hidden line starts from this moment.
            g_LoadingFrames = 0;
            lineOut = "loading: shown, bar " + std::to_string(CLoadingWnd::GetProgress());
        }
    } else if (!m_WaitWindow.empty()) {
        shown = IsPopupWindowShown(m_WaitWindow.c_str());
        if (shown) {
            lineOut = "open: " + m_WaitWindow + " shows";
        }
    } else {
        // Nothing to wait for, as after "quickstart": over at once, with no line.
        return true;
    }
    if (!shown && m_WaitFrames > FRONT_END_MAX_PASSES) {
        errorOut = "the front end's screen did not show within " + std::to_string(FRONT_END_MAX_PASSES) + " frames";
        return true;
    }
    return shown;
}

// Adds to what the caller already has in lines, then empties the store so that each line is handed
// over once.
void CShellFrontEnd::TakeLoadingLines(std::vector<std::string>& lines)
{
    lines.insert(lines.end(), g_LoadingLines.begin(), g_LoadingLines.end());
    g_LoadingLines.clear();
}

CShellFrontEnd::SAnswer CShellFrontEnd::TakeAnswer()
{
    return m_LoadOwner->Take();
}

// Returns true even without settings, as "none" is an answer too. Empty names, an unset preference
// and missing preferences all print as "none", so each field keeps its place in the line.
bool CShellFrontEnd::ReportSettings(std::vector<std::string>& lines, std::string& errorOut)
{
    SmartPtr<CGameSettings> settings(GetShellGameContext().GetGameSettings());
    if (!settings) {
        // The front end before any new game was begun.
        lines.emplace_back("settings: none");
        return true;
    }
    CPrefs* prefs = GetPrefs();
    const std::string last = prefs != nullptr ? prefs->GetString("RaceSetup", "LastSovereign", "") : std::string();
    const std::string sovereign = settings->GetLocalPlayerSovereignName();
    const std::string faction = settings->GetLocalPlayerFactionName();
    lines.push_back("settings: sovereign " + (sovereign.empty() ? std::string("none") : sovereign) + ", faction " +
                    (faction.empty() ? std::string("none") : faction) + ", last sovereign " +
                    (last.empty() ? std::string("none") : last));
    for (int32_t i = 0; i < settings->GetComputerPlayerCount(); ++i) {
        SmartPtr<CPlayerSettings> player;
        player.Attach(settings->GetComputerPlayerSettings(i));
        // A computer player without settings is passed over, so there can be fewer opponent lines
        // than GetComputerPlayerCount says.
        if (!player) {
            continue;
        }
        lines.push_back("settings: opponent " + player->GetSovereign() + ", faction " + player->GetFaction() + ", " +
                        player->GetDifficulty() + ", team " + std::to_string(player->GetTeam()));
    }
    return true;
}

// Fails only when the screen or its list is missing; an empty list gives the bare "sovereigns:".
// Entries of another class or without a unit type are left out.
bool CShellFrontEnd::ReportSovereigns(std::vector<std::string>& lines, std::string& errorOut)
{
    const CChooseSovereignWnd* screen = GetChooseSovereignWnd();
    const CCustomListBox* list = screen != nullptr ? screen->GetAvailableList() : nullptr;
    if (list == nullptr) {
        errorOut = "report sovereigns: the sovereign choice has no list";
        return false;
    }
    std::string line = "sovereigns:";
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CChooseSovereignAvailableEntryWnd*>(list->GetEntry(i));
        if (row == nullptr || row->GetUnitType() == nullptr) {
            continue;
        }
        line += (i == 0 ? " " : ", ") + std::string(row->GetUnitType()->GetInternalName());
        // Compares the row objects and not their names, so of two rows with the same unit type
        // only the selected one gets the mark.
        if (list->GetSelectedEntry() == row) {
            line += "*";
        }
    }
    lines.push_back(line);
    return true;
}

// A preview whose view is missing or of another class is an error, but a view that holds no unit
// is reported, with "none" for its name.
bool CShellFrontEnd::ReportUnitView(std::vector<std::string>& lines, std::string& errorOut)
{
    const CChooseSovereignWnd* screen = GetChooseSovereignWnd();
    const auto* view =
        screen != nullptr ? dynamic_cast<const CUnitSceneViewWindow*>(screen->GetPreview().GetView()) : nullptr;
    if (view == nullptr) {
        errorOut = "report unitview: the sovereign choice has no unit scene view";
        return false;
    }
    const CUnit* unit = view->GetUnit();
    const CUnitType* type = unit != nullptr ? unit->GetUnitType() : nullptr;
    const CUnitSceneViewWindow::SRebuildCounts& counts = view->GetRebuildCounts();
    char line[256];
    // At most 255 characters are written: a very long scene name costs the end of the line, where
    // the counts stand, and cannot overrun the buffer.
    std::snprintf(line, sizeof(line),
                  "unitview: %s in %s, animation %d %d, camera %s, stages %u, figures %u, equipment %u",
                  type != nullptr ? type->GetInternalName() : "none", view->GetCutSceneName().c_str(),
                  int(view->GetAnimationType()), int(view->GetAnimationIndex()),
                  view->IsCameraSet() ? "framed" : "stage", unsigned(counts.stages), unsigned(counts.figures),
                  unsigned(counts.equipment));
    lines.push_back(line);
    return true;
}

bool CShellFrontEnd::ReportOpponents(std::vector<std::string>& lines, std::string& errorOut)
{
    const CChooseOpponentWnd* screen = GetChooseOpponentWnd();
    const CCustomListBox* list = screen != nullptr ? screen->GetOpponentList() : nullptr;
    if (list == nullptr) {
        errorOut = "report opponents: the opponents' choice has no list";
        return false;
    }
    for (uint32_t i = 0; i < list->GetEntryCount(); ++i) {
        const auto* row = dynamic_cast<const CChooseOpponentEntryWnd*>(list->GetEntry(i));
        if (row == nullptr || row->GetUnitType() == nullptr) {
            continue;
        }
        const std::string name = row->GetUnitType()->GetInternalName();
        // Tested before the chosen and available cases, so the player's own row gets just this one
        // line and no button word.
        if (row == screen->GetPlayerRow()) {
            lines.push_back("opponents: player " + name + " team " + std::to_string(row->GetTeam()));
            continue;
        }
        // "add" and "remove" follow from whether the row is chosen; only the greying is read from
        // the button. A disabled one on an available row gives "add greyed", and a row without the
        // button prints as if it were enabled.
        const MWin* button = row->GetControl(CChooseOpponentEntryWnd::CONTROL_ADD_REMOVE);
        const std::string state = button != nullptr && button->IsDisabled() ? " greyed" : "";
        if (row->IsChosen()) {
            const char* difficulty = row->GetDifficulty();
            lines.push_back("opponents: chosen " + name + " " + (difficulty != nullptr ? difficulty : "none") +
                            " team " + std::to_string(row->GetTeam()) + ", remove" + state);
        } else {
            lines.push_back("opponents: available " + name + ", add" + state);
        }
    }
    return true;
}
