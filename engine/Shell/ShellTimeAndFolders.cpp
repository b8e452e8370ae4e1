// The engine shell's sense of time and place: the frame clock, the frame
// rate, the player's time in game kept in the registry, the process manager
// access and the table of folders and names every file path is built from.
#include "engine/Shell/BasicGameShell.h"

#include "platform/os/Clock.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/Registry.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Process.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TickCounter.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace
{
// A new shell reports the last measured rate from here until its own first measuring window
// closes.
std::atomic<float> g_LastFramesPerSecond{0.0f};   // program-wide: survives a new shell

// Makes missing parent folders too. An existing folder is fine, and a failure is dropped, so
// callers get their path even when the folder could not be made.
void CreateFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
}
} // namespace

// --- frame clock -----------------------------------------------------------------

void CBasicGameShell::ResetTimer()
{
    if (m_TickCounter) {
        m_TickCounter->Reset();
        m_TickCounter->UseEvent(0);
    }
    m_TimerZero = 0;
    m_CounterFrequency = platform::GetPerformanceFrequency();
    // A frequency of 0 is kept as the mark of a missing counter: GetFrameTime then answers 0 and
    // does not divide by it.
    if (m_CounterFrequency == 0) {
        DebugError("*** Call to QueryPerformanceFrequency failed ***");
    }
    DebugMessage("Timer Frequency is %x %x", uint32_t(uint64_t(m_CounterFrequency) >> 32),
                 uint32_t(uint64_t(m_CounterFrequency) & 0xFFFFFFFFu));
    m_TwiceFrequency = m_CounterFrequency * 2;
    // Only a flag is raised here. The next UpdateFramesPerSecond takes it and resets the window's
    // fields itself, so those fields are written in that one method.
    m_RateRestart.store(true);
}

// Returns the scaled seconds since the previous call. Each call moves m_PreviousReading, so a
// second call within a frame would take part of that frame's time away from the next caller.
float CBasicGameShell::GetFrameTime()
{
    m_CounterReading = platform::GetPerformanceCounter();
    if (m_CounterFrequency == 0) {
        m_PreviousReading = m_CounterReading;
        return 0.0f;
    }
    m_CounterDifference = m_CounterReading - m_PreviousReading;
    m_PreviousReading = m_CounterReading;
    // The readings above are updated even with a fixed step, so that switching back to measured
    // time yields one frame's length and not the whole fixed period.
    if (m_FixedFrameTime > 0.0f) {
        return m_FixedFrameTime * m_TimeScale;
    }
    // The division is done in double, because a float holds only about 24 bits of a large counter
    // difference.
    const float seconds = float(double(m_CounterDifference) / double(m_CounterFrequency));
    return seconds * m_TimeScale;
}

// Call once per frame. Frames are counted over a window of a little more than two seconds and the
// rate changes only when it closes: 130 frames in 2.6 seconds give 50. Between closings the last
// rate is returned.
float CBasicGameShell::UpdateFramesPerSecond()
{
    m_RateLastReading = platform::GetPerformanceCounter();
    // The exchange reads and clears the request in one step, so a restart asked for at the same
    // moment is either taken now or left for the next frame.
    if (m_RateRestart.exchange(false)) {
        m_RateFrequency = platform::GetPerformanceFrequency();
        m_RateWindowStart = m_RateLastReading;
        m_RateFrameCount = 0;
    }
    ++m_RateFrameCount;
    if (m_RateFrequency != 0) {
        m_RateDifference = m_RateLastReading - m_RateWindowStart;
        const float elapsed = float(double(m_RateDifference) / double(m_RateFrequency));
        if (elapsed > 2.0f) {
            g_LastFramesPerSecond.store(float(m_RateFrameCount) / elapsed);
            m_RateWindowStart = m_RateLastReading;
            m_RateFrameCount = 0;
        }
    }
    m_FramesPerSecond.store(g_LastFramesPerSecond.load());
    return m_FramesPerSecond.load();
}

// --- time in game ------------------------------------------------------------------

void CBasicGameShell::LoadTimeInGame()
{
    const std::string key = GetRegistryBaseKey();
    const char* const names[] = {"TimeInGameHours", "TimeInGameMinutes", "TimeInGameSeconds"};
    uint32_t values[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        // The three values are read independently: one that is missing counts as 0 and is created
        // in the registry, while the others keep what they hold.
        if (!platform::RegistryReadDword(platform::REGISTRY_CURRENT_USER, key, names[i], values[i])) {
            values[i] = 0;
            platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, key, names[i], 0);
        }
    }
    m_TimeInGameHours = values[0];
    m_TimeInGameMinutes = values[1];
    m_TimeInGameSeconds = float(values[2]);
}

void CBasicGameShell::AddTimeInGame(float seconds)
{
    const float total = m_TimeInGameSeconds + seconds;
    if (total < 60.0f) {
        m_TimeInGameSeconds = total;
        return;
    }
    // The fraction of a second is kept across the minute: a frame-by-frame
    // total would otherwise lose up to a second each minute.
    const uint32_t wholeSeconds = uint32_t(total);
    const float fraction = total - float(wholeSeconds);
    m_TimeInGameSeconds = float(wholeSeconds % 60) + fraction;
    m_TimeInGameMinutes += wholeSeconds / 60;
    if (m_TimeInGameMinutes >= 60) {
        m_TimeInGameHours += m_TimeInGameMinutes / 60;
        m_TimeInGameMinutes %= 60;
    }
}

// The registry holds whole numbers, so the fraction of a second is cut off: 12.9 is saved as 12.
void CBasicGameShell::SaveTimeInGame()
{
    const std::string key = GetRegistryBaseKey();
    platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, key, "TimeInGameHours", m_TimeInGameHours);
    platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, key, "TimeInGameMinutes", m_TimeInGameMinutes);
    platform::RegistryWriteDword(platform::REGISTRY_CURRENT_USER, key, "TimeInGameSeconds",
                                 uint32_t(m_TimeInGameSeconds));
}

void CBasicGameShell::GetTimeInGame(uint32_t& hours, uint32_t& minutes, float& seconds) const
{
    hours = m_TimeInGameHours;
    minutes = m_TimeInGameMinutes;
    seconds = m_TimeInGameSeconds;
}

// --- processes -----------------------------------------------------------------------

int CBasicGameShell::AddProcess(CProcess* process)
{
    // On 0 the process has not been touched and remains the caller's. Otherwise it is handed over
    // in a smart pointer.
    if (!m_ProcessManager || !process) {
        return 0;
    }
    m_ProcessManager->AddProcess(SmartPtr<CProcess>(process));
    return 1;
}

int CBasicGameShell::RemoveProcessesOfType(uint32_t typeId)
{
    if (!m_ProcessManager) {
        return 0;
    }
    m_ProcessManager->RemoveAllOfType(typeId);
    return 1;
}

// Pausing sets the manager's time scale to 0 and resuming sets it to 1, so any other scale in
// force before the pause is not restored.
void CBasicGameShell::SetProcessesPaused(int paused)
{
    if (m_ProcessManager) {
        m_ProcessManager->SetTimeScale(paused ? 0.0f : 1.0f);
    }
}

bool CBasicGameShell::AreProcessesPaused() const
{
    // Compares with a small threshold and not with exactly 0, so a scale that is nearly 0 counts
    // as paused. Without a manager the answer is false.
    return m_ProcessManager && m_ProcessManager->GetTimeScale() < 0.0001f;
}

// --- folders and names ----------------------------------------------------------------

void CBasicGameShell::SetText(ETextEntry entry, const char* text)
{
    // A null text is stored as an empty one. For the entries whose getters test for empty, that
    // makes the next call build the default again.
    m_Texts[entry] = text ? text : "";
}

// Read from the system once and then cached; ChangeWorkingDirectory is what refreshes it. After a
// failed read the entry stays empty and the next call tries again.
std::string CBasicGameShell::GetCurrentDirectory()
{
    if (m_Texts[TEXT_CURRENT_DIR].empty()) {
        std::error_code error;
        const std::filesystem::path current = std::filesystem::current_path(error);
        if (!error) {
            m_Texts[TEXT_CURRENT_DIR] = current.string();
        }
    }
    return m_Texts[TEXT_CURRENT_DIR];
}

std::string CBasicGameShell::GetInstallDirectory()
{
    // The flag is set only by a usable registry value. Until there is one, each call asks the
    // registry again and refills the fallback.
    if (!m_InstallDirectoryRead) {
        std::string path;
        if (platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, GetRegistryBaseKey(), "Path", path) &&
            !path.empty()) {
            m_InstallDirectoryRead = true;
            m_Texts[TEXT_INSTALL_DIR] = path.substr(0, 260);
        } else {
            // Without an installer's registry value: the installed data
            // beside the program, else the image it was built with.
            m_Texts[TEXT_INSTALL_DIR] = platform::GetBuiltInInstallFolder();
        }
    }
    return m_Texts[TEXT_INSTALL_DIR];
}

std::string CBasicGameShell::GetDataDirectory()
{
    if (m_Texts[TEXT_DATA_DIR].empty()) {
        // A relative path, so it means the data folder of whatever the working directory is at the
        // time of use.
        m_Texts[TEXT_DATA_DIR] = "Data/";
    }
    return m_Texts[TEXT_DATA_DIR];
}

// Decides the language once and keeps it for the shell's life; a later change in the registry has
// no effect on a running shell.
std::string CBasicGameShell::GetLanguageName()
{
    if (!m_LanguageName.empty()) {
        return m_LanguageName;
    }
    // Asked of this shell, not of the global one: the constructor builds its
    // folders before the shell is made global, and a language decided then
    // without the registry left a player's chosen language unused.
    m_LanguageName = "English";
    std::string language;
    const std::string key = GetRegistryBaseKey();
    if (platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, key, "Language", language) &&
        !language.empty()) {
        std::error_code error;
        // Only a plain folder name of the data folder: the value must not
        // lead the texts and definitions elsewhere.
        const bool plainName = language.find_first_of("/\\") == std::string::npos && language != "." &&
                               language != "..";
        if (plainName && std::filesystem::is_directory(GetDataDirectory() + language, error)) {
            m_LanguageName = language;
        } else {
            DebugMessage("WARNING: the language %s has no folder in %s; English is used", language.c_str(),
                         GetDataDirectory().c_str());
        }
    } else {
        // Reached only when the value is missing or empty. A value refused above stays in the
        // registry unchanged.
        platform::RegistryWriteString(platform::REGISTRY_LOCAL_MACHINE, key, "Language", "English");
    }
    return m_LanguageName;
}

// For code that has no shell at hand; English is the answer before the global shell is set and
// after it is cleared.
std::string GetLanguageName()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return shell ? shell->GetLanguageName() : std::string("English");
}

std::string CBasicGameShell::GetLanguageDirectory()
{
    if (m_Texts[TEXT_LANGUAGE_DIR].empty()) {
        // Inside the class the name finds the member function, so this works in the constructor,
        // before there is a global shell.
        m_Texts[TEXT_LANGUAGE_DIR] = GetDataDirectory() + GetLanguageName() + "/";
    }
    return m_Texts[TEXT_LANGUAGE_DIR];
}

std::string CBasicGameShell::GetStringTableDirectory()
{
    if (m_Texts[TEXT_STRING_TABLE_DIR].empty()) {
        // The string tables are taken from the English folder whatever language is chosen.
        m_Texts[TEXT_STRING_TABLE_DIR] = GetDataDirectory() + "English/";
    }
    return m_Texts[TEXT_STRING_TABLE_DIR];
}

// The player's own folder, made on first use. The saves, the logs and the preferences file are all
// placed under it, so asking for any of those paths creates it first.
std::string CBasicGameShell::GetMyGamesDirectory()
{
    if (m_Texts[TEXT_MY_GAMES_DIR].empty()) {
        m_Texts[TEXT_MY_GAMES_DIR] = platform::GetUserFolder();
        CreateFolder(m_Texts[TEXT_MY_GAMES_DIR]);
    }
    return m_Texts[TEXT_MY_GAMES_DIR];
}

std::string CBasicGameShell::GetCommonAppDataDirectory()
{
    if (m_Texts[TEXT_COMMON_APP_DATA_DIR].empty()) {
        m_Texts[TEXT_COMMON_APP_DATA_DIR] = platform::GetSharedFolder();
        CreateFolder(m_Texts[TEXT_COMMON_APP_DATA_DIR]);
    }
    return m_Texts[TEXT_COMMON_APP_DATA_DIR];
}

std::string CBasicGameShell::GetSavesDirectory()
{
    if (m_Texts[TEXT_SAVES_DIR].empty()) {
        m_Texts[TEXT_SAVES_DIR] = GetMyGamesDirectory() + "/Saves";
        CreateFolder(m_Texts[TEXT_SAVES_DIR]);
    }
    return m_Texts[TEXT_SAVES_DIR];
}

std::string CBasicGameShell::GetModsDirectory()
{
    if (m_Texts[TEXT_MODS_DIR].empty()) {
        // Built from the current directory as an absolute path, which is why
        // ChangeWorkingDirectory has to rewrite it.
        m_Texts[TEXT_MODS_DIR] = GetCurrentDirectory() + "/Mods";
        CreateFolder(m_Texts[TEXT_MODS_DIR]);
    }
    return m_Texts[TEXT_MODS_DIR];
}

std::string CBasicGameShell::GetLogFilePath()
{
    if (m_Texts[TEXT_LOG_FILE].empty()) {
        m_Texts[TEXT_LOG_FILE] = GetMyGamesDirectory() + "/debug.err";
    }
    return m_Texts[TEXT_LOG_FILE];
}

std::string CBasicGameShell::GetMemoryLogPath()
{
    if (m_Texts[TEXT_MEMORY_LOG].empty()) {
        m_Texts[TEXT_MEMORY_LOG] = GetMyGamesDirectory() + "/memory_log.txt";
    }
    return m_Texts[TEXT_MEMORY_LOG];
}

std::string CBasicGameShell::GetPrefsFilePath()
{
    if (m_Texts[TEXT_PREFS_FILE].empty()) {
        m_Texts[TEXT_PREFS_FILE] = GetMyGamesDirectory() + "/Prefs.ini";
    }
    return m_Texts[TEXT_PREFS_FILE];
}

// The caption is part of the key and the result is cached, so the caption must be set before the
// first call; a later change would not reach the key.
std::string CBasicGameShell::GetRegistryBaseKey()
{
    if (m_Texts[TEXT_REGISTRY_KEY].empty()) {
        m_Texts[TEXT_REGISTRY_KEY] = "SOFTWARE\\Quentari\\Pellory.net\\" + m_Texts[TEXT_CAPTION];
    }
    return m_Texts[TEXT_REGISTRY_KEY];
}

std::string CBasicGameShell::GetRegistryVersion()
{
    if (!m_RegistryVersionRead) {
        // Set before the read, so the registry is asked once even if the value is missing, and the
        // fallback version then stands.
        m_RegistryVersionRead = true;
        std::string version;
        if (!platform::RegistryReadString(platform::REGISTRY_LOCAL_MACHINE, GetRegistryBaseKey(), "Version",
                                          version)) {
            version = "0.00.000";
        }
        m_Texts[TEXT_REGISTRY_VERSION] = version.substr(0, 259);
    }
    return m_Texts[TEXT_REGISTRY_VERSION];
}

std::string CBasicGameShell::GetLastUpdatedDate()
{
    if (m_Texts[TEXT_LAST_UPDATED].empty()) {
        // The program file is the running executable, wherever it was started from.
        struct stat info = {};
        // If the file cannot be examined, the text stays empty and the next call tries again.
        if (::stat(platform::GetExecutablePath().c_str(), &info) == 0) {
            const time_t modified = info.st_mtime;
            struct tm local = {};
            localtime_r(&modified, &local);
            char text[64];
            // The month counts from 0 and the year from 1900, so a month of 0 and a year of 100
            // print as 01 and 2000. The order is month, day, year, in local time.
            std::snprintf(text, sizeof(text), "%02d-%02d-%04d %02d:%02d", local.tm_mon + 1, local.tm_mday,
                          local.tm_year + 1900, local.tm_hour, local.tm_min);
            m_Texts[TEXT_LAST_UPDATED] = text;
        }
    }
    return m_Texts[TEXT_LAST_UPDATED];
}

std::string CBasicGameShell::GetWindowTitle()
{
    if (m_Texts[TEXT_WINDOW_TITLE].empty()) {
        // Joins caption, version and build date with spaces and keeps the result, so all three
        // must be set before the first call. The two spaces make the title non-empty even when the
        // parts are empty, so it is built only once.
        m_Texts[TEXT_WINDOW_TITLE] = m_Texts[TEXT_CAPTION] + " " + m_Texts[TEXT_VERSION] + " ";
        m_Texts[TEXT_WINDOW_TITLE] += m_Texts[TEXT_BUILD_DATE];
    }
    return m_Texts[TEXT_WINDOW_TITLE];
}
