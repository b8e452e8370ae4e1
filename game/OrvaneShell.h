#pragma once

#include "engine/Shell/BasicGameShell.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CSpriteWrapper;
class CDefinitionWaves;
class CKeyMapManager;
class CMultiplayerClient;

// The game's application object over the engine shell: the product's
// identity, the preferences, the command line, the first-frame start of the
// game, the per-frame update and the shut-down.
//
// Threads: the game thread only, like the engine shell.
class COrvaneShell : public CBasicGameShell
{
public:
    COrvaneShell();
    ~COrvaneShell() override;

    int ScanDataFolder() override;
    HRESULT Initialize(int showCommand) override;
    HRESULT InitializeDrawManager(platform::SWindow* window, int32_t width, int32_t height, bool& windowed,
                                  uint32_t& multisampleCount) override;
    int OnActivate(int active) override;

    void LoadPreferences() override;
    int ParseCommandLine(const char* commandLine) override;
    HRESULT SetResourceDirectories() override;
    HRESULT ShowSplashScreen() override;
    HRESULT LoadStringTables() override;
    // Reads [GameOptions] "EnableMods"; when set, the mods folder's
    // "Data/*.str" tables load over the language's. Called by
    // GameInitialize, after LoadPreferences and LoadStringTables.
    void LoadModsStringTables();
    void LogVersion() override;
    int StartupHook() override { return 0; }
    void LoadFonts() override;
    void LoadTips() override;
    void FrameReset() override;
    int RestoreLostDevice() override;
    void DrawDebugStatistics() override;
    void RunFrame() override;
    void GameLoopInitialize() override;
    void GameInitialize() override;
    // Every step tests its object: a start that ended early leaves some absent.
    void GameUninitialize() override;
    // Reads the social-posting settings ("SocialPosting.ini" in the user's
    // folder, made with empty values when missing): without an application
    // id, a secret and a host, social posting stays off.
    void InitializeSocialPosting() override;
    // A start that failed for its definitions ends with a non-zero status.
    void OnClose(platform::SWindow* window) override;

    // The definition waves (see CDefinitionWaves). Game thread only.
    void LoadCoreXMLData();
    int SetMapDirectories();
    int LoadCampaignXMLData();
    HRESULT StartGameXMLThreads();
    int IsGameXMLDataLoaded() const;
    int IsGameXMLData2Loaded() const;
    // 1 once the core and the game data are loaded (blocks until then).
    int WaitForCoreXMLData();
    // Before a saved game loads: lets the game-data wave end, then stops
    // every loader, so that no definition is being read while the load runs.
    int StopAllXMLDataThreads();
    CDefinitionWaves& GetDefinitionWaves() { return *m_Waves; }

    // The frame's share of the gathered time: once at least 1 ms has
    // gathered, all of it is taken (the accumulator goes to 0) and the
    // answer is true, with the seconds and the whole milliseconds in it;
    // below that the accumulator keeps it for the next frame.
    static bool TakeAccumulatedTime(float& accumulator, float& elapsedSeconds, uint32_t& elapsedMs);

    const std::string& GetDataChecksum() const { return m_DataChecksum; }
    // The effect renderer's buffer lines in the debug text (the F3 toggle);
    // switching them off empties the text.
    void SetEffectDebug(int on);
    int IsEffectDebugOn() const { return m_EffectDebug.load(); }
    // The statistics overlay (the Ctrl+D toggle): while it is on the frame's
    // DrawDebugStatistics draws the frame-rate lines (with "FRAMERATE") and
    // the effect debug text (with F3); off at start.
    void SetStatisticsDisplay(int on);
    int IsStatisticsDisplayOn() const { return m_StatisticsDisplay.load(); }
    // The text DrawDebugStatistics shows; null clears it. Any thread: the
    // drawing thread writes the effect lines through it.
    void SetDebugText(const char* text);
    std::string GetDebugText() const;
    const std::string& GetGameFolderName() const { return m_Texts[TEXT_FOLDER_NAME]; }

    int IsBasicMode() const { return m_BasicMode; }
    int IsFogDisabled() const { return m_FogDisabled; }
    int AreAllMapOptionsOn() const { return m_AllMapOptions; }
    int IsDebugLightingOn() const { return m_DebugLighting; }
    int AreTacticalBattlesOn() const { return m_TacticalBattles; }
    int IsQuickStart() const { return m_QuickStart; }
    // Set at start-up; the title greys its Campaign button without it.
    int AreCampaignsEnabled() const { return m_CampaignsEnabled; }
    // [GameOptions] "MapEditorCampaign": the map editor edits campaign maps,
    // so the campaign definitions load as it opens.
    int IsMapEditorCampaignOn() const { return m_MapEditorCampaign; }
    void SetMapEditorCampaign(int on) { m_MapEditorCampaign = on != 0 ? 1 : 0; }
    int IsDataImageUsed() const;
    // Both game-data loader threads have finished (and were checked).
    int AreGameDataThreadsDone() const { return m_GameDataChecked; }
    int IsCoreDataLoaded() const;
    // Set once the first frame has loaded the definitions.
    int IsDataReady() const { return m_DataReady; }
    int AreModsEnabled() const { return m_ModsEnabled; }
    // The options screen's "ParticleEffects" (off when 0): the effects'
    // frame step and the draw nodes follow it at once.
    void SetParticleEffectsOff(int off);
    // The campaign scenario named by "--campaign NAME"; empty without one.
    const std::string& GetStartCampaignName() const { return m_StartCampaignName; }
    // Raised while a portrait is drawn into its texture (the portrait
    // generator's task): screens that hide the map's characters let them
    // draw meanwhile. Any thread.
    void SetPortraitRendering(int on) { m_PortraitRendering.store(on != 0 ? 1 : 0); }
    int IsPortraitRendering() const { return m_PortraitRendering.load(); }

private:
    // GameInitialize's step: the client made, given the command line's
    // log-in and test server, and brought up.
    void InitializeMultiplayerClient();
    void WriteDefaultPreferences();
    void ReadDisplayPreferences();
    void RegisterPreferenceOptions();
    void ReadLatePreferences();
    void CreateUserFolders();
    // The frame's effect step: the manager, then the renderer.
    void UpdateEffects(float frameTime);
    // The folders and readers of the definition waves, from the shell's folders
    // and the folder of the definition image (UpdateDefinitionImage's).
    void SetUpDefinitionWaves(bool imageCurrent, const std::string& imageFolder);
    // Once the game-data wave is over: a file it could not read stops the game.
    void CheckGameDataWave();
    // The definitions cannot be read: says so in a message box (one line on
    // stderr headless) and an "ERROR: " line, and closes the program; no
    // definition stays loaded.
    void StopForDefinitions(uint32_t failures);
    static void PumpShellMessage();

    int m_BasicMode = 0;
    int m_FogDisabled = 0;
    int m_AllMapOptions = 0;
    int m_DebugLighting = 0;
    int m_CampaignsEnabled = 1;
    int m_TacticalBattles = 0;
    int m_WorkshopMode = 0;
    int m_NoXmlBinary = 0;
    int m_MapEditorCampaign = 0;
    int m_LocalDataOnly = 1;
    int m_NoMultisample = 0;
    int m_NoParticleEffects = 0;
    std::atomic<int> m_EffectDebug{0};
    std::atomic<int> m_StatisticsDisplay{0};
    std::atomic<int> m_PortraitRendering{0};
    int m_NoPedestrians = 1;
    int m_QuickMove = 0;
    int m_ScaleOnZoom = 0;
    int m_UnlimitedZoom = 0;
    int m_OutlinesOff = 0;
    float m_WorldTint[4] = {0.05f, 0.05f, 0.05f, 0.0f};
    int m_ToolTipsEnabled = 1;
    int32_t m_ToolTipsDelay = 100;
    std::string m_DataChecksum;
    mutable std::mutex m_DebugTextLock;
    std::string m_DebugText;   // under m_DebugTextLock
    std::string m_LoginName;
    std::string m_LoginPassword;   // handed to the multiplayer client, then cleared
    int m_AutoLogin = 0;
    CMultiplayerClient* m_MultiplayerClient = nullptr;   // owned; made by GameInitialize
    int32_t m_TestServerPort = 0;
    std::string m_TestServerAddress;
    std::string m_StartCampaignName;
    std::unique_ptr<CDefinitionWaves> m_Waves;
    std::unique_ptr<CKeyMapManager> m_KeyMapManager;   // the global one while the game runs
    int m_DefinitionsFailed = 0;
    int m_GameDataChecked = 0;
    int m_DataReady = 0;
    int m_ModsEnabled = 0;
    uint32_t m_FrameCount = 0;
    // The frame-rate text's sprite (one reference), filled by its task on
    // the graphics thread; read only once a frame has passed.
    CSpriteWrapper* m_FrameRateSprite = nullptr;
    int64_t m_FrameStartCounter = 0;
};

// The one game shell, made on the first call; null when it cannot be made.
CBasicGameShell* CreateGameShell();
COrvaneShell* GetOrvaneShell();

// The command-line switches "BASIC", "ALLMAPOPTIONS" and "NOFOG"; false
// without a shell.
bool IsBasicMode();
bool AreAllMapOptionsEnabled();
bool IsFogDisabled();
// Set by the command-line switch "WORKSHOP"; a front-end menu reads it.
bool IsWorkshopMode();
