// The engine shell's start-up operations: the working-directory check, the
// window and the display start with its fall-back to a safe resolution.
#include "engine/Shell/BasicGameShell.h"

#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/window/Window.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Prefs.h"
#include "engine/GUI/MWin.h"

#include <filesystem>
#include <vector>

namespace
{
// The install image is recognised by its defaults file.
const char* const INSTALL_MARKER = "Data/Default.ini";

// The position in this list is the adapter index. Until Initialize fills it the list is empty and
// GetAdapterOrigin answers (0, 0).
std::vector<platform::SMonitor> g_Monitors;   // refilled by every Initialize

// Answers 1 without a preferences object, so the desktop's resolution is used unless the
// preferences say otherwise.
int ReadUseDesktopResolution()
{
    CPrefs* prefs = GetPrefs();
    return prefs ? prefs->GetInt("Video", "UseDesktopResolution", 1) : 1;
}

// The monitor the adapter index selects, or the origin (0, 0).
void GetAdapterOrigin(int32_t adapterIndex, int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    // An index that is negative or past the list leaves the origin at (0, 0) and is not treated as
    // an error.
    if (adapterIndex >= 0 && size_t(adapterIndex) < g_Monitors.size()) {
        x = g_Monitors[size_t(adapterIndex)].area.left;
        y = g_Monitors[size_t(adapterIndex)].area.top;
    }
}

bool HasInstallMarker(const std::filesystem::path& folder)
{
    // The overload with an error code does not throw on a file system error: a folder that cannot
    // be read counts as one without the marker.
    std::error_code error;
    return std::filesystem::is_regular_file(folder / INSTALL_MARKER, error);
}
} // namespace

// Tries the working directory first and the install directory second, moving the process there
// when only the second holds the marker. Returns 0 when neither does, on which RunGameProgram
// stops the start-up. showMessage only decides whether the player sees a box as well as the log
// line.
int CBasicGameShell::CheckWorkingDirectory(int showMessage)
{
    std::error_code error;
    const std::filesystem::path workingDirectory = std::filesystem::current_path(error);
    if (error) {
        return 1;
    }
    if (HasInstallMarker(workingDirectory)) {
        return 1;
    }
    EchoDebugMessage("Incorrect working directory %s", workingDirectory.string().c_str());
    const std::string installDirectory = GetInstallDirectory();
    if (!installDirectory.empty() && HasInstallMarker(installDirectory)) {
        ChangeWorkingDirectory(installDirectory);
        return 1;
    }
    if (showMessage) {
        platform::ShowMessageBox("Error", "Incorrect working directory " + workingDirectory.string(),
                                 platform::MESSAGE_BOX_WARNING);
    }
    return 0;
}

// Moves the process and the cached folder texts together, since GetCurrentDirectory answers from
// its cache and would go on naming the old folder. When the move fails, the texts stay as they
// were.
void CBasicGameShell::ChangeWorkingDirectory(const std::string& folder)
{
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error) {
        DebugError("ERROR: could not change the working directory to %s: %s", folder.c_str(),
                   error.message().c_str());
        return;
    }
    // Folders built from the old working directory at construction would
    // point at a folder without the install image: move them along.
    const std::string oldDirectory = m_Texts[TEXT_CURRENT_DIR];
    const std::string newDirectory = std::filesystem::current_path(error).string();
    m_Texts[TEXT_CURRENT_DIR] = newDirectory;
    // An empty old directory would match the start of every text below and put the new directory
    // in front of all of them, relative ones included.
    if (oldDirectory.empty()) {
        return;
    }
    const ETextEntry derived[] = {TEXT_DATA_DIR, TEXT_LANGUAGE_DIR, TEXT_STRING_TABLE_DIR, TEXT_MODS_DIR};
    for (ETextEntry entry : derived) {
        std::string& text = m_Texts[entry];
        // Only texts that begin with the old directory are rewritten: with a move from /a to /b,
        // "/a/Mods" becomes "/b/Mods". A relative text such as "Data/" does not match and needs no
        // change, because it follows the working directory by itself.
        if (text.compare(0, oldDirectory.size(), oldDirectory) == 0) {
            text = newDirectory + text.substr(oldDirectory.size());
        }
    }
}

// Each step needs the one before: the window system, then the monitor list, then a window on the
// chosen monitor, then the device that draws into that window. The preferences must be loaded
// earlier, because the display size, the full-screen flag and the adapter index are used here.
HRESULT CBasicGameShell::Initialize(int showCommand)
{
    if (!platform::InitializeWindowSystem()) {
        DebugError("ERROR: the window system could not start: %s", platform::GetWindowSystemError().c_str());
        return E_FAIL;
    }

    g_Monitors = platform::EnumerateMonitors();
    int32_t originX = 0;
    int32_t originY = 0;
    GetAdapterOrigin(m_AdapterIndex, originX, originY);
    const platform::SMonitor* monitor = platform::MonitorFromPoint(g_Monitors, originX, originY, false);
    if (!monitor) {
        DebugError("ERROR: no monitor at (%d, %d)", originX, originY);
        return E_FAIL;
    }

    const int useDesktopResolution = ReadUseDesktopResolution();
    // Only a windowed start with its own resolution begins at the work area's corner; the other
    // cases keep the monitor's corner.
    if (!m_FullScreen && useDesktopResolution == 0) {
        originX = monitor->workArea.left;
        originY = monitor->workArea.top;
    }
    // After a reset of the preferences the stored size is replaced too, even if the desktop
    // resolution is switched off.
    if (m_PrefsWereReset || useDesktopResolution) {
        platform::GetPrimaryScreenSize(m_DisplayWidth, m_DisplayHeight);
        m_WindowedOffsetX = 0;
        m_WindowedOffsetY = 0;
    }

    m_Window = platform::CreateMainWindow(GetWindowTitle(), originX, originY, m_DisplayWidth, m_DisplayHeight,
                                          &CBasicGameShell::ShellWindowProc);
    if (!m_Window) {
        DebugMessage("Failed to create window");
        return E_FAIL;
    }
    platform::ShowMainWindow(m_Window, showCommand != 0);

    if (FAILED(StartDisplay(1))) {
        platform::ShowMessageBox(GetCaption(), "Failed to initialize display", platform::MESSAGE_BOX_WARNING);
        return E_FAIL;
    }
    LoadTimeInGame();
    DebugMessage("Shell initialization complete");
    return S_OK;
}

// Passes the window mode and the multisample count through locals and copies both back whether or
// not the call succeeded. The members therefore follow what the call left in them, and
// StartDisplay reads m_FullScreen after a failure.
HRESULT CBasicGameShell::InitializeDisplayDevice()
{
    bool windowed = m_FullScreen == 0;
    uint32_t multisampleCount = m_MultisampleCount;
    const HRESULT hr = InitializeDrawManager(m_Window, m_DisplayWidth, m_DisplayHeight, windowed, multisampleCount);
    if (hr < 0) {
        DebugMessage("InitializeD3DDrawManager FAILED");
    }
    m_MultisampleCount = multisampleCount;
    m_MultisampleEnabled = multisampleCount > 0 ? 1 : 0;
    m_FullScreen = windowed ? 0 : 1;
    return hr;
}

// Creates the device when initialize is not 0, then fits the window, the client rectangle, the
// cursor clip and the root window to the display size. With 0 it only does the fitting. It relies
// on the window and the monitor list that Initialize made.
HRESULT CBasicGameShell::StartDisplay(int initialize)
{
    if (initialize && FAILED(InitializeDisplayDevice())) {
        // Only a full-screen failure gets a second try, in a window of the safe size. A windowed
        // failure ends here, so there are at most two attempts.
        if (!m_FullScreen) {
            DebugMessage("InitializeDirect3D Failed. Aborting.");
            return E_FAIL;
        }
        DebugMessage("InitializeDirect3D Failed. Attempting to change to safe resolution.");
        m_DisplayWidth = m_SafeWidth;
        m_DisplayHeight = m_SafeHeight;
        m_FullScreen = 0;
        if (FAILED(InitializeDisplayDevice())) {
            DebugMessage("InitializeDirect3D Failed. Aborting.");
            return E_FAIL;
        }
    }

    int32_t originX = 0;
    int32_t originY = 0;
    GetAdapterOrigin(m_AdapterIndex, originX, originY);
    const platform::SMonitor* monitor = platform::MonitorFromPoint(g_Monitors, originX, originY, true);
    if (!monitor) {
        return E_FAIL;
    }
    const int32_t monitorWidth = std::abs(monitor->area.right - monitor->area.left);
    const int32_t monitorHeight = std::abs(monitor->area.bottom - monitor->area.top);
    const int useDesktopResolution = ReadUseDesktopResolution();

    if (m_FullScreen) {
        m_ClientRect[0] = originX;
        m_ClientRect[1] = originY;
        m_ClientRect[2] = originX + m_DisplayWidth;
        m_ClientRect[3] = originY + m_DisplayHeight;
        platform::SetWindowFrame(m_Window, false);
        platform::MoveWindow(m_Window, originX, originY, m_DisplayWidth, m_DisplayHeight);
        platform::SetFullscreen(m_Window, true);
        // With edge scrolling the cursor is held inside the picture, so it stops at the edge and
        // does not leave for a neighbouring monitor.
        if (m_EdgeScroll) {
            const platform::SRect rect = {m_ClientRect[0], m_ClientRect[1], m_ClientRect[2], m_ClientRect[3]};
            platform::ClipCursor(&rect);
        }
    } else {
        if (useDesktopResolution == 0) {
            originX = monitor->workArea.left;
            originY = monitor->workArea.top;
        }
        m_ClientRect[0] = originX;
        m_ClientRect[1] = originY;
        m_ClientRect[2] = originX + m_DisplayWidth;
        m_ClientRect[3] = originY + m_DisplayHeight;
        platform::SetFullscreen(m_Window, false);
        platform::SetWindowFrame(m_Window, true);
        int32_t borderX = 0;
        int32_t borderY = 0;
        platform::GetBorderSize(m_Window, borderX, borderY);
        DebugMessage("Border size reported as %d by %d", borderX, borderY);
        if (useDesktopResolution) {
            m_WindowedOffsetX = 0;
            m_WindowedOffsetY = 0;
        } else {
            // Keeps the window's corner at least 20 pixels inside the monitor's size. On a monitor
            // 1920 wide an offset of 5 becomes 20 and one of 3000 becomes 1900.
            m_WindowedOffsetX = std::max(m_WindowedOffsetX, 20);
            m_WindowedOffsetY = std::max(m_WindowedOffsetY, 20);
            m_WindowedOffsetX = std::min(m_WindowedOffsetX, monitorWidth - 20);
            m_WindowedOffsetY = std::min(m_WindowedOffsetY, monitorHeight - 20);
            platform::MoveWindow(m_Window, m_WindowedOffsetX, m_WindowedOffsetY, m_DisplayWidth, m_DisplayHeight);
        }
        // A window as wide or as tall as its monitor would lose its edge under the caption.
        if (monitorWidth == m_DisplayWidth || monitorHeight == m_DisplayHeight) {
            // One matching dimension is enough. The window loses its frame and goes to the origin
            // chosen above, which replaces the offset position just set.
            platform::SetWindowFrame(m_Window, false);
            platform::MoveWindow(m_Window, originX, originY, m_DisplayWidth, m_DisplayHeight);
        }
        if (useDesktopResolution == 0) {
            // The rectangle stored above starts at the origin, while the window may have been
            // moved to its offsets, so it is brought up to date here.
            UpdateClientRect();
            platform::ClipCursor(nullptr);
        } else if (m_EdgeScroll) {
            const platform::SRect rect = {m_ClientRect[0], m_ClientRect[1], m_ClientRect[2], m_ClientRect[3]};
            platform::ClipCursor(&rect);
        } else {
            platform::ClipCursor(nullptr);
        }
    }

    // The root window may not exist yet. Its size is held in 16 bits, so a display side must stay
    // at or below 65535.
    if (m_RootWindow) {
        m_RootWindow->SetPosition(0, 0);
        m_RootWindow->SetSize(uint16_t(m_DisplayWidth), uint16_t(m_DisplayHeight));
    }
    return S_OK;
}
