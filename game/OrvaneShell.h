#pragma once

#include "engine/Shell/BasicGameShell.h"

#include <string>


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
    void LoadFonts() override {}
    void LoadTips() override {}
    void FrameReset() override {}
    int RestoreLostDevice() override;
    void DrawDebugStatistics() override;
    void RunFrame() override;
    void GameLoopInitialize() override;
    void GameInitialize() override;
    void GameUninitialize() override;
    // A start that failed for its definitions ends with a non-zero status.
    void OnClose(platform::SWindow* window) override;

    const std::string& GetDataChecksum() const { return m_DataChecksum; }
    // The text DrawDebugStatistics shows; null clears it.
    void SetDebugText(const char* text) { m_DebugText = text != nullptr ? text : ""; }
    const std::string& GetDebugText() const { return m_DebugText; }
    const std::string& GetGameFolderName() const { return m_Texts[TEXT_FOLDER_NAME]; }

    int IsBasicMode() const { return m_BasicMode; }
    int IsFogDisabled() const { return m_FogDisabled; }
    int AreTacticalBattlesOn() const { return m_TacticalBattles; }
    int IsQuickStart() const { return m_QuickStart; }
    int IsDataImageUsed() const { return m_DataImageUsed; }
    int IsCoreDataLoaded() const { return m_CoreDataLoaded; }
    int AreModsEnabled() const { return m_ModsEnabled; }
    // The campaign scenario named by "--campaign NAME"; empty without one.
    const std::string& GetStartCampaignName() const { return m_StartCampaignName; }

private:
    void WriteDefaultPreferences();
    void ReadDisplayPreferences();
    void RegisterPreferenceOptions();
    void ReadLatePreferences();
    void CreateUserFolders();
    // Loads every definition: from the image when it reads and imageCurrent
    // says it was built from the XML files as they are, else from the XML
    // folders. 1 when loaded; 0 when an XML definition file could not be
    // read, and then no definition stays loaded.
    int LoadCoreXMLData(bool imageCurrent);
    // The definitions cannot be read: says so in a message box (one line on
    // stderr headless) and an "ERROR: " line, and closes the program.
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
    int m_NoPedestrians = 1;
    int m_QuickMove = 0;
    int m_ScaleOnZoom = 0;
    int m_UnlimitedZoom = 0;
    int m_OutlinesOff = 0;
    float m_EdgeScrollSpeed = 100.0f;
    int32_t m_EdgeScrollDelay = 100;
    float m_WorldTint[4] = {0.05f, 0.05f, 0.05f, 0.0f};
    int m_ToolTipsEnabled = 1;
    int32_t m_ToolTipsDelay = 100;
    std::string m_DataChecksum;
    std::string m_DebugText;
    std::string m_LoginName;
    int32_t m_TestServerPort = 0;
    std::string m_TestServerAddress;
    std::string m_StartCampaignName;
    int m_DataImageUsed = 0;
    int m_DefinitionsFailed = 0;
    int m_CoreDataLoaded = 0;
    int m_ModsEnabled = 0;
    uint32_t m_FrameCount = 0;
    int64_t m_FrameStartCounter = 0;
};

// The one game shell, made on the first call; null when it cannot be made.
CBasicGameShell* CreateGameShell();
COrvaneShell* GetOrvaneShell();

// The command-line switch "BASIC"; false without a shell.
bool IsBasicMode();
// Set by the command-line switch "WORKSHOP"; a front-end menu reads it.
bool IsWorkshopMode();
