#include "ShellTitleRoad.h"

#include "platform/os/IniFile.h"
#include "engine/Core/Prefs.h"
#include "engine/GUI/MWin.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/World/World.h"

namespace
{
bool IsTitleRoadWindowShown(const std::string& className)
{
    const MWin* window = FindPopupWindow(className.c_str());
    return window != nullptr && !MWin::IsHidden(window, true);
}

// A name no popup kind opens could never show: the script is told at once.
bool IsTitleRoadPopupWindow(const std::string& className)
{
    for (int32_t kind = 0; kind < COrvanePopupManager::KIND_COUNT; ++kind) {
        if (className == COrvanePopupManager::GetKindWindowName(kind)) {
            return true;
        }
    }
    return false;
}
} // namespace

bool CShellTitleRoad::IsTitleRoadCommand(const std::string& name)
{
    return name == "title" || name == "waitscreen" || name == "pref" || name == "waitexit";
}

bool CShellTitleRoad::Run(const SScriptCommand& command, std::string& lineOut, std::string& errorOut)
{
    m_WaitWindow.clear();
    m_WaitTitle = false;
    m_WaitExit = false;
    m_WaitPasses = 0;
    if (command.name == "title") {
        m_WaitWindow = COrvanePopupManager::GetKindWindowName(POPUP_KIND_TITLE);
        m_WaitTitle = true;
        return true;
    }
    if (command.name == "waitscreen") {
        const std::string& className = command.words[0];
        if (!IsTitleRoadPopupWindow(className)) {
            errorOut = "waitscreen: no popup kind opens a window " + className;
            return false;
        }
        m_WaitWindow = className;
        return true;
    }
    if (command.name == "waitexit") {
        m_WaitExit = true;
        return true;
    }
    if (command.name == "pref") {
        const CPrefs* prefs = GetPrefs();
        lineOut = FormatPreference(prefs != nullptr ? prefs->GetPath() : std::string(), command.words[0],
                                   command.words[1]);
        return true;
    }
    errorOut = "'" + command.name + "' is no command of the title road";
    return false;
}

bool CShellTitleRoad::IsWaitOver(std::string& lineOut, std::string& errorOut)
{
    ++m_WaitPasses;
    if (m_WaitExit) {
        if (m_WaitPasses > MAX_PASSES) {
            errorOut = "the program did not close on its own within " + std::to_string(MAX_PASSES) + " frames";
            return true;
        }
        return false;
    }
    if (m_WaitWindow.empty()) {
        return true;
    }
    if (IsTitleRoadWindowShown(m_WaitWindow)) {
        // The number of passes hangs on how soon the loaders finish: the
        // line leaves it out, so two runs print the same.
        lineOut = m_WaitTitle ? std::string("title: shown") : "screen " + m_WaitWindow + " shown";
        return true;
    }
    if (m_WaitPasses > MAX_PASSES) {
        errorOut = "the window " + m_WaitWindow + " did not show within " + std::to_string(MAX_PASSES) + " frames";
        if (FindPopupWindow(m_WaitWindow.c_str()) == nullptr) {
            errorOut += " (no window of that class is made in this program)";
        }
        return true;
    }
    return false;
}

std::string CShellTitleRoad::FormatPreference(const std::string& path, const std::string& section,
                                              const std::string& key)
{
    // The store writes every value it reads or is given to its file before
    // its cache, so the file holds what the program uses; reading the store
    // instead would write the missing key back with a default.
    bool found = false;
    const std::string value =
        path.empty() ? std::string() : platform::IniReadString(path, section, key, std::string(), &found);
    if (!found) {
        return "pref " + section + " " + key + " missing";
    }
    return "pref " + section + " " + key + " = " + value;
}

void CShellTitleRoad::FixGameStartTime(CWorld* world, uint32_t seed)
{
    if (world == nullptr || seed == 0 || world->GameStartTimeSet != 0) {
        return;
    }
    world->GameStartTime = int32_t(seed);
    world->GameStartTimeSet = 1;
}
