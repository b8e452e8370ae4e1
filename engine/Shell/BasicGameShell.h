#pragma once

#include "platform/os/HResult.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace platform
{
struct SWindow;
}
class CCrashReporter;
class CProcess;
class CProcessManager;
class MWin;
class TickCounter;

// The post effects' settings the game shell reads from the "Video"
// preferences at start: the HDR lighting switch and its ten values.
struct SPostEffectSettings
{
    int hdrLighting = 0;
    float softness = 0.75f;
    float minTone = 0.0f;
    float maxTone = 0.8f;
    float stride = 0.3f;
    float bloomIntensity = 0.6f;
    float sceneSaturation = 1.0f;
    float bloomSaturation = 0.95f;
    float exposure = 0.85f;
    float gaussian = 0.3f;
    float brightnessBias = 0.13f;
};

// The engine's application object: one per run, reached through
// GetBasicGameShell(). It owns the main window, the root GUI window, the
// event tick counter, the frame clock, the time in game, the table of
// folders and names, the display settings and the crash reporter; it turns
// window messages into GUI messages and runs the message loop's frame.
// The game derives its own shell and fills the operations left abstract.
//
// Threads: the game thread (the one that constructs the shell) only, except
// the thread-id queries, which any thread may call.
class CBasicGameShell
{
public:
    // Indexes of the table of folders and names.
    enum ETextEntry
    {
        TEXT_VERSION = 0,
        TEXT_REGISTRY_VERSION = 1,
        TEXT_OS_DESCRIPTION = 2,
        TEXT_LAST_UPDATED = 3,
        TEXT_BUILD_DATE = 4,
        TEXT_PROGRAM_NAME = 5,
        TEXT_CAPTION = 6,
        TEXT_FOLDER_NAME = 7,
        TEXT_WINDOW_TITLE = 8,
        TEXT_DATA_DIR = 9,
        TEXT_LANGUAGE_DIR = 10,
        TEXT_STRING_TABLE_DIR = 11,
        TEXT_MY_GAMES_DIR = 12,
        TEXT_COMMON_APP_DATA_DIR = 13,
        TEXT_SAVES_DIR = 14,
        TEXT_SHELL_PATH_A = 15,
        TEXT_MODS_DIR = 16,
        TEXT_CURRENT_DIR = 17,
        TEXT_INSTALL_DIR = 18,
        TEXT_LOG_FILE = 19,
        TEXT_MEMORY_LOG = 20,
        TEXT_PREFS_FILE = 21,
        TEXT_UNUSED = 22,
        TEXT_REGISTRY_KEY = 23,
        TEXT_COUNT = 24
    };

    // GUI message numbers the shell sends (high 16 bits of a GUI code).
    enum EGuiMessage : uint32_t
    {
        GUI_MOUSE_MOVE = 0x8004,
        GUI_LEFT_CLICK = 0x8006,
        GUI_LEFT_DOUBLE_CLICK = 0x8008,
        GUI_RIGHT_CLICK = 0x800A,
        GUI_RIGHT_DOUBLE_CLICK = 0x800C,
        GUI_LEFT_UP = 0x800E,
        GUI_RIGHT_UP = 0x8010,
        GUI_LEFT_DOWN = 0x8012,
        GUI_RIGHT_DOWN = 0x8014,
        GUI_WHEEL = 0x8016,
        GUI_MIDDLE_CLICK = 0x8017,
        GUI_MIDDLE_DOUBLE_CLICK = 0x8019,
        GUI_MIDDLE_UP = 0x801B,
        GUI_MIDDLE_DOWN = 0x801D,
        GUI_CHAR = 0x8022,
        GUI_KEY_UP = 0x8032,
        GUI_KEY_DOWN = 0x8033,
        GUI_DRAG_START = 0x8100,
        GUI_DRAG_MOVE = 0x8101,
        GUI_DRAG_DROP = 0x8102
    };

    static constexpr uint32_t GUI_KEY_NONE = 511;

    CBasicGameShell();
    virtual ~CBasicGameShell();

    CBasicGameShell(const CBasicGameShell&) = delete;
    CBasicGameShell& operator=(const CBasicGameShell&) = delete;

    // --- start-up (run by the entry point) ---------------------------------
    // 1 when the working directory holds the install image (possibly after
    // changing to the install folder), 0 when not.
    virtual int CheckWorkingDirectory(int showMessage);
    virtual int QueryZero() { return 0; }
    virtual std::string GetShellPathA();
    virtual std::string GetRegistryBaseKey();
    virtual std::string GetShellPathB() { return m_ShellPathB; }
    virtual int ScanDataFolder() = 0;
    // S_OK or E_FAIL.
    virtual HRESULT Initialize(int showCommand);
    virtual void Uninitialize();
    virtual int QueryOne() { return 1; }
    virtual void OnUninitialized() {}
    virtual HRESULT InitializeDrawManager(platform::SWindow* window, int32_t width, int32_t height,
                                          bool& windowed, uint32_t& multisampleCount);

    // --- window messages ----------------------------------------------------
    virtual void OnCreate(platform::SWindow* window);
    virtual void OnClose(platform::SWindow* window);
    virtual int OnActivate(int active);
    virtual void OnNcActivate() {}
    virtual intptr_t OnKey(uint32_t number, uint32_t virtualKey);
    virtual void OnChar(uint32_t character);
    virtual void OnMouseMove(uint32_t keyState, int32_t x, int32_t y);
    virtual void OnMouseWheel(uint32_t wheelWord, int32_t screenX, int32_t screenY);
    virtual intptr_t OnMouseButtonDown(uint32_t pressNumber, platform::SWindow* window, uint32_t keyState,
                                       int32_t x, int32_t y);
    virtual intptr_t OnMouseButtonUp(uint32_t releaseNumber, uint32_t clickNumber, uint32_t keyState,
                                     int32_t x, int32_t y);
    virtual void OnMouseDoubleClick(uint32_t number, uint32_t keyState, int32_t x, int32_t y);
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}

    // --- filled by the game's shell -----------------------------------------
    virtual void LoadPreferences() = 0;
    // 1 to go on, 0 to stop start-up.
    virtual int ParseCommandLine(const char* commandLine) = 0;
    virtual HRESULT SetResourceDirectories() = 0;
    virtual HRESULT ShowSplashScreen() = 0;
    virtual HRESULT LoadStringTables() = 0;
    virtual void LogVersion() = 0;
    virtual int StartupHook() = 0;
    virtual void LoadFonts() = 0;
    // The atlas files, then the program's layout-pack manager; E_FAIL only
    // when the manager cannot be made.
    virtual HRESULT GenerateAtlasFiles();
    virtual void LoadTips() = 0;
    virtual void FrameReset() = 0;
    // 0 when the frame must be skipped.
    virtual int RestoreLostDevice() = 0;
    virtual void DrawDebugStatistics() = 0;
    virtual void RunFrame() = 0;
    virtual void GameLoopInitialize() = 0;
    virtual void GameInitialize() = 0;
    virtual void GameUninitialize() = 0;
    virtual void InitializeSocialPosting() {}
    virtual void PumpMessages();

    // The window procedure's handler: a nonzero answer is returned to the
    // window system, zero sends the message to its default handling.
    intptr_t HandleWindowMessage(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    static intptr_t ShellWindowProc(platform::SWindow* window, uint32_t message, uintptr_t wParam, intptr_t lParam);

    // Places the window and sizes the root window; with the flag set the
    // display device is started first (with a fall-back to a safe windowed size).
    HRESULT StartDisplay(int initialize);
    HRESULT InitializeDisplayDevice();

    // --- input helpers ------------------------------------------------------
    static uint32_t TranslateVirtualKey(uint32_t virtualKey);
    uint16_t GetModifierFlags(uint32_t keyCode) const;
    void SetMousePosition(int32_t x, int32_t y);
    void GetMousePosition(int32_t& x, int32_t& y) const;
    void GetScreenMousePosition(int32_t& x, int32_t& y) const;
    int16_t GetMouseWheelDelta() const { return m_WheelValue; }
    void UpdateClientRect();
    void UpdateCursor();
    int EnableHardwareCursor(int enable);
    int IsHardwareCursorEnabled() const { return m_HardwareCursor; }
    void RequestClose();
    void HideWindow();
    void HideAllTopWindows();
    // The start-up splash leaves the root window and is destroyed (closed:
    // the deletion list frees it); nothing without one. The title screen's
    // first initialisation calls it, once the front end covers the display.
    void RemoveSplashWindow();
    bool HasSplashWindow() const { return m_SplashWindow != nullptr; }
    void SetDisplayMode(int32_t width, int32_t height);
    void SetEdgeScrollEnabled(int enabled);
    // While set the window procedure drops mouse and keyboard messages (a
    // world being built); the window's activation sets it too.
    void SetInputBlocked(int blocked) { m_InputBlocked = blocked != 0 ? 1 : 0; }
    int IsInputBlocked() const { return m_InputBlocked; }
    int32_t GetScreenshotFormat() const { return m_ScreenshotFormat; }
    // 0 JPG, 1 BMP, 2 TGA, 3 PNG, 4 DIB (the options screen's order).
    void SetScreenshotFormat(int32_t format) { m_ScreenshotFormat = format; }
    SPostEffectSettings GetPostEffectSettings() const
    {
        return SPostEffectSettings{m_HdrLighting,     m_HdrSoftness,        m_HdrMinTone,         m_HdrMaxTone,
                                   m_HdrStride,       m_HdrBloomIntensity,  m_HdrSceneSaturation, m_HdrBloomSaturation,
                                   m_HdrExposure,     m_HdrGaussian,        m_HdrBrightnessBias};
    }
    // The options screen's changes; the views take them when they next
    // apply their post effects.
    void SetPostEffectSettings(const SPostEffectSettings& settings);
    // The atlas size read from the preferences at start.
    int32_t GetTextureAtlasWidth() const { return m_AtlasWidth; }
    int32_t GetTextureAtlasHeight() const { return m_AtlasHeight; }
    // The command line's "QUICKSTART"; the options screen's main menu clears it.
    void SetQuickStart(int on) { m_QuickStart = on != 0 ? 1 : 0; }
    void* GetRenderOverride() const { return m_RenderOverride; }
    // The frame's draw tree: a new root, "DrawManagerRoot", with the root
    // window's shown tree walked under it, handed to the draw manager.
    void CreateDrawManagerRoot();
    // Handles one waiting window message; a close or quit request is left
    // for the message loop.
    void PumpOneMessage();

    // --- frame, time and processes --------------------------------------------
    void ResetTimer();
    // Seconds since the previous call, times the time scale; 0 before ResetTimer.
    // With a fixed frame time set, that time (times the scale) each call.
    float GetFrameTime();
    // A fixed frame time in seconds, 0 for the real one: a developer
    // program that must step the same on every machine (guiview's
    // --time-step) sets it, and the GUI timers, the effects, the
    // animations and the clocks summed from the frame times all follow it.
    void SetFixedFrameTime(float seconds) { m_FixedFrameTime = seconds > 0.0f ? seconds : 0.0f; }
    float GetFixedFrameTime() const { return m_FixedFrameTime; }
    // Once a drawn frame, by the thread that draws (the graphics thread when
    // there is one); any thread reads the rate.
    float UpdateFramesPerSecond();
    float GetFramesPerSecond() const { return m_FramesPerSecond.load(); }
    void SetTimeScale(float scale) { m_TimeScale = scale; }
    void LoadTimeInGame();
    void AddTimeInGame(float seconds);
    void SaveTimeInGame();
    void GetTimeInGame(uint32_t& hours, uint32_t& minutes, float& seconds) const;
    // 1 when the manager took it; 0 without a manager or process.
    int AddProcess(CProcess* process);
    int RemoveProcessesOfType(uint32_t typeId);
    void SetProcessesPaused(int paused);
    bool AreProcessesPaused() const;
    CProcessManager* GetProcessManager() const { return m_ProcessManager; }

    // --- folders and names ----------------------------------------------------
    std::string GetCurrentDirectory();
    std::string GetInstallDirectory();
    std::string GetDataDirectory();
    // The registry value "Language" when the data folder holds a folder of
    // that name, else "English" (written to the registry when the value is
    // absent). Decided on first use, once per shell.
    std::string GetLanguageName();
    std::string GetLanguageDirectory();
    std::string GetStringTableDirectory();
    std::string GetMyGamesDirectory();
    std::string GetCommonAppDataDirectory();
    std::string GetSavesDirectory();
    std::string GetModsDirectory();
    std::string GetLogFilePath();
    std::string GetMemoryLogPath();
    std::string GetPrefsFilePath();
    std::string GetRegistryVersion();
    std::string GetLastUpdatedDate();
    std::string GetWindowTitle();
    std::string GetCaption() const { return m_Texts[TEXT_CAPTION]; }
    std::string GetFolderName() const { return m_Texts[TEXT_FOLDER_NAME]; }
    std::string GetVersionText() const { return m_Texts[TEXT_VERSION]; }
    void SetVersionText(const char* text) { SetText(TEXT_VERSION, text); }
    void SetProgramBaseName(const char* text) { SetText(TEXT_PROGRAM_NAME, text); }
    void SetCaption(const char* text) { SetText(TEXT_CAPTION, text); }
    void SetFolderName(const char* text) { SetText(TEXT_FOLDER_NAME, text); }
    void SetText(ETextEntry entry, const char* text);
    const std::string& GetText(ETextEntry entry) const { return m_Texts[entry]; }

    // --- threads ----------------------------------------------------------------
    bool IsGameThread() const;
    void SetGameThread();

    // --- state the entry point and the game shell read or set ----------------
    platform::SWindow* GetWindow() const { return m_Window; }
    MWin* GetRootWindow() const { return m_RootWindow; }
    TickCounter* GetTickCounter() const { return m_TickCounter; }
    bool IsClosing() const { return m_Closing != 0; }
    // False while another application is the active one (the window's
    // activation message).
    bool IsActive() const { return m_Active != 0; }
    // While set, every GUI dispatch answers 0 (a long load in the frame).
    void SetBusy(bool busy) { m_Busy = busy ? 1 : 0; }
    bool IsBusy() const { return m_Busy != 0; }
    // The command-line switch "CHEAT": the cheat and debug commands act.
    bool IsCheatSwitchOn() const { return m_Cheat != 0; }
    bool IsFullScreen() const { return m_FullScreen != 0; }
    int32_t GetAdapterIndex() const { return m_AdapterIndex; }
    bool WerePrefsReset() const { return m_PrefsWereReset != 0; }
    int32_t GetDisplayWidth() const { return m_DisplayWidth; }
    int32_t GetDisplayHeight() const { return m_DisplayHeight; }
    void CreateCrashReporter();
    CCrashReporter* GetCrashReporter() const { return m_CrashReporter; }
    void SetCrashReporter(CCrashReporter* reporter);

protected:
    uint32_t m_RequiredDirectXVersion = 0x00090003;
    int32_t m_SafeWidth = 1024;
    int32_t m_SafeHeight = 768;
    int32_t m_SafeColourDepth = 32;
    int m_PrefsWereReset = 0;
    MWin* m_RootWindow = nullptr;
    TickCounter* m_TickCounter = nullptr;
    float m_FrameTimeAccumulator = 0.0f;
    int32_t m_AdapterIndex = -1;
    int m_ShowFrameRate = 0;
    int m_SoftwareVertexProcessing = 0;
    std::string m_AtlasGeneratorPath = "PWAtlasWin.exe";
    CProcessManager* m_ProcessManager = nullptr;   // owned; made by the game shell's first frame
    int m_Active = 1;
    int m_Closing = 0;
    int m_GameLoopInitialized = 0;
    int m_FullScreen = 1;
    int m_InputBlocked = 0;
    int m_Busy = 0;
    int m_GraphicsThread = 0;
    void* m_RenderOverride = nullptr;
    int m_Cheat = 0;
    int m_UseLocalizedData = 1;
    int m_QuickStart = 0;
    platform::SWindow* m_Window = nullptr;
    platform::SWindow* m_MessageWindow = nullptr;
    int32_t m_ClientRect[4] = {0, 0, 0, 0};   // left, top, right, bottom on the screen
    uint16_t m_IconId = 0;
    int m_MouseCaptured = 0;
    int32_t m_AtlasWidth = 1024;
    int32_t m_AtlasHeight = 512;
    int m_MultisampleEnabled = 1;
    int m_HardwareCursor = 1;
    uint32_t m_MultisampleCount = 4;
    int32_t m_WindowedOffsetX = 0;
    int32_t m_WindowedOffsetY = 0;
    int32_t m_DisplayWidth = 1024;
    int32_t m_DisplayHeight = 768;
    int32_t m_DisplayModeIndex = -1;
    int m_ButtonHeld = 0;
    uint16_t m_ModifierWord = 0;
    int m_CursorDirty = 1;
    int16_t m_MouseX = 0;
    int16_t m_MouseY = 0;
    int16_t m_ScreenMouseX = 0;
    int16_t m_ScreenMouseY = 0;
    int16_t m_PressX = 0;
    int16_t m_PressY = 0;
    int16_t m_WheelValue = 0;
    int16_t m_WheelAccumulator = 0;
    uint32_t m_WheelKeyState = 0;
    int m_EdgeScroll = 0;
    std::atomic<float> m_FramesPerSecond{0.0f};
    std::string m_Texts[TEXT_COUNT];
    std::string m_LanguageName;   // empty until GetLanguageName decides it
    int32_t m_ScreenshotFormat = 0;
    std::string m_ShellPathB;
    CCrashReporter* m_CrashReporter = nullptr;   // owned
    MWin* m_SplashWindow = nullptr;
    float m_TimeScale = 1.0f;
    float m_FixedFrameTime = 0.0f;

    // Display settings the game shell loads from the preferences.
    int m_HdrLighting = 0;
    int m_ParticleEffects = 0;
    float m_HdrSoftness = 0.75f;
    float m_HdrMinTone = 0.0f;
    float m_HdrMaxTone = 0.8f;
    float m_HdrStride = 0.3f;
    float m_HdrBloomIntensity = 0.6f;
    float m_HdrSceneSaturation = 1.0f;
    float m_HdrBloomSaturation = 0.95f;
    float m_HdrExposure = 0.85f;
    float m_HdrGaussian = 0.3f;
    float m_HdrBrightnessBias = 0.13f;

    // Frame clock (performance-counter units).
    int64_t m_CounterReading = 0;
    int64_t m_CounterDifference = 0;
    int64_t m_CounterFrequency = 0;
    int64_t m_PreviousReading = 0;
    int64_t m_TwiceFrequency = 0;
    int64_t m_TimerZero = 0;
    // The frame rate's window, the drawing thread's own: ResetTimer only
    // asks it to start again.
    std::atomic<bool> m_RateRestart{true};
    int64_t m_RateFrequency = 0;
    int64_t m_RateLastReading = 0;
    int64_t m_RateDifference = 0;
    int64_t m_RateWindowStart = 0;
    uint32_t m_RateFrameCount = 0;

    // Time in game; seconds and minutes stay below 60 after every update.
    float m_TimeInGameSeconds = 0.0f;
    uint32_t m_TimeInGameMinutes = 0;
    uint32_t m_TimeInGameHours = 0;

private:
    void SendMouseMessage(uint32_t number) const;
    uint16_t BuildModifierWord(uint32_t keyState) const;
    // Moves the working directory; folders built from the old one follow it.
    void ChangeWorkingDirectory(const std::string& folder);

    bool m_InstallDirectoryRead = false;
    bool m_RegistryVersionRead = false;
};

// The one shell; null before the factory made it and after it was deleted.
CBasicGameShell* GetBasicGameShell();
void SetBasicGameShell(CBasicGameShell* shell);

// The global shell's language folder name; "English" without a shell.
std::string GetLanguageName();
