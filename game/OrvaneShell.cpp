#include "game/OrvaneShell.h"

#include "platform/font/FontRegistry.h"
#include "platform/gfx/IGfxDevice.h"
#include "platform/os/Clock.h"
#include "platform/os/CrtRandom.h"
#include "platform/os/FileSearch.h"
#include "platform/os/IniFile.h"
#include "platform/os/KnownFolders.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SystemInfo.h"
#include "platform/window/Window.h"
#include "platform/window/WindowMessages.h"
#include "engine/Animation/MaterialChannels.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/FileNameUtils.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/ProcessManager.h"
#include "engine/Core/Sha1.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/TickCounter.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/Core/TimeBlock.h"
#include "engine/DrawManager.h"
#include "engine/DrawManagerTask.h"
#include "engine/Renderer/Handles/SpriteWrapper.h"
#include "engine/EffectManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/CreateSpriteTask.h"
#include "engine/GUI/DeferredTextRenderer.h"
#include "engine/GUI/DesignerTags.h"
#include "engine/GUI/EdgeScroll.h"
#include "engine/GUI/EditFieldFrame.h"
#include "engine/GUI/FontManager.h"
#include "engine/GUI/FontWrapper.h"
#include "engine/GUI/FontsConfig.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/LayoutFileIndex.h"
#include "engine/GUI/LayoutRecord.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/GUI/MWinStripEngine.h"
#include "engine/GUI/MWinTimerList.h"
#include "engine/GUI/MovieWindow.h"
#include "engine/GUI/MovieFiles.h"
#include "engine/GUI/MovieSound.h"
#include "engine/LoadTexturePack.h"
#include "engine/GUI/StringTableManager.h"
#include "engine/GUI/TexturePainter.h"
#include "engine/GUI/ToolTipManager.h"
#include "engine/GUI/ToolTipWin.h"
#include "engine/KeyMapManager.h"
#include "engine/Services/CommandLineParser.h"
#include "game/DrawNodeOptions.h"
#include "game/Editors/MapEditor/MapEditorTool.h"
#include "game/Editors/MapEditor/MapEditorWnd.h"
#include "game/Editors/ParticleEditor/ParticleEditorWnd.h"
#include "game/Editors/TileEditor/TileEditorWnd.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/OrvanePopupManager.h"
#include "game/PopupWindows.h"
#include "game/Screens/ChatDialogWnd.h"
#include "game/Screens/FacebookPopupWnd.h"
#include "game/Screens/FrontEnd/ChooseSovereignWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignAppearanceSubWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignWnd.h"
#include "game/Screens/FrontEnd/CreateSovereignParticleEditorSubWnd.h"
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"
#include "game/Screens/FrontEnd/LoadWnd.h"
#include "game/Screens/FrontEnd/OpponentSetupWnd.h"
#include "game/Screens/GameLobbyWnd.h"
#include "game/Screens/InfoCards/BasicToolTipWnd.h"
#include "game/Screens/InfoCards/InfoCardToolTipBase.h"
#include "game/Screens/InfoCards/InfoCardWnd.h"
#include "game/Screens/InjuryMessageBoxWnd.h"
#include "game/Screens/KingdomLedgerSubWnd.h"
#include "game/Screens/KingdomPages.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewSetup.h"
#include "game/Screens/MessageBox3ButtonWnd.h"
#include "game/Screens/MessageBoxNameWnd.h"
#include "game/Screens/MessageBoxWnd.h"
#include "game/Screens/MultiplayerGameListWnd.h"
#include "game/Screens/NoticeToolTip.h"
#include "game/Screens/PasswordDialogWnd.h"
#include "game/Screens/LoreBook/HelpWnd.h"
#include "game/Screens/LoreBook/LoreBookPopupWnd.h"
#include "game/Screens/TutorialPopupWnd.h"
#include "game/Screens/UnitScreens/InfoCardSaveWnd.h"
#include "game/Screens/Popups/BattleInitiationWnd.h"
#include "game/Screens/Popups/BattleResolutionWnd.h"
#include "game/Screens/Popups/CutSceneWnd.h"
#include "game/Screens/Popups/GameOverWnd.h"
#include "game/Screens/Popups/IntroBookWnd.h"
#include "game/Screens/Popups/MiniCutsceneWnd.h"
#include "game/Screens/Popups/StoryBookWnd.h"
#include "game/Screens/Popups/TradeProposalWnd.h"
#include "game/Screens/PostToFacebookWnd.h"
#include "game/Screens/Research/ResearchSubWnd.h"
#include "game/Screens/UnitScreens/UnitDesignsSubWnd.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/NameGenerator.h"
#include "game/Defs/UserItemFiles.h"
#include "game/Events/GameEventCenter.h"
#include "game/Map/MapStampList.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/QuickMove.h"
#include "game/OrvaneDrawManager.h"
#include "game/SceneNodes/CharacterGraphicSettings.h"
#include "game/SceneNodes/OrvaneAnimationNode.h"
#include "game/SceneNodes/PortraitGenerator.h"
#include "game/Shell/AnchorWindow.h"
#include "game/Shell/CityScreensRelease.h"
#include "game/Shell/DefinitionImageBuild.h"
#include "game/Shell/DefinitionWaves.h"
#include "game/Shell/DisplayGamma.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/EffectDebugText.h"
#include "game/Shell/FullScreenMovie.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/Shell/GameThreadRequests.h"
#include "game/Shell/InGameScreens.h"
#include "game/Shell/InterfaceFlags.h"
#include "game/Shell/SetupScreens.h"
#include "game/Shell/MapFileFinderSource.h"
#include "game/multiplayer/MapManager.h"
#include "game/multiplayer/MultiplayerClient.h"
#include "game/Shell/OrvaneShellRestoreResourcesTask.h"
#include "game/Shell/PreferenceRanges.h"
#include "game/Shell/QuickStart.h"
#include "game/Shell/SaveGameFileSetup.h"
#include "game/Shell/ShellMovieClock.h"
#include "game/Shell/ShellPresentation.h"
#include "game/Shell/ShellSound.h"
#include "game/Shell/ShellSocialPosting.h"
#include "game/Shell/SocialPostingSettings.h"
#include "game/Shell/WindowGameStart.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/Shell/WorldTint.h"
#include "game/Spells/SpellRepository.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"
#include "game/hud/HUDManager.h"
#include "game/hud/PedestrianManager.h"
#include "game/hud/PedestrianMotionPaths.h"
#include "game/platform/FacebookService.h"
#include "game/platform/MusicLayerGroupManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <new>
#include <vector>

namespace
{
// A task of the shell's start handed to the draw manager: one that is done
// already (a pack loaded before) goes no further; without the graphics
// thread the rest run at once. Takes the caller's new task.
void QueueShellTask(CDrawManagerTask* task)
{
    SmartPtr<CDrawManagerTask> held(task);
    if (!held || held->CompleteIfReady() != 0) {
        return;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(held.Get());
    }
}

COrvaneShell* g_pOrvaneShell = nullptr;
bool g_WorkshopMode = false;

// Frames wait for the frame limiter at most this long, in ms, before going on.
constexpr uint32_t FRAME_LIMIT_WAIT_MS = 7;
// The effect renderer's techniques.
constexpr const char* EFFECT_SHADER_FILE = "gfx/fx/fxo/effectSystemShaders.fxo";

// Makes the effect renderer where the device may be used: the renderer
// makes its pooled buffers and its shader at once, and with the graphics
// thread only that thread may touch the device. Until the task has run
// there is no renderer, and the frame's effect step waits for it.
class CCreateEffectRendererTask : public CDrawManagerTask
{
public:
    explicit CCreateEffectRendererTask(float time) : m_Time(time) {}
    const char* GetTaskName() const override { return "CCreateEffectRendererTask"; }
    bool PerformTask() override
    {
        CreateEffectRenderer(EFFECT_SHADER_FILE, m_Time);
        return true;
    }

private:
    float m_Time;
};
// The limiter's pace when the display reports no refresh rate.
constexpr int64_t FRAME_LIMIT_HZ = 60;
// Vertices one batch of window images may hold; the strip engine logs the
// most a batch used at shutdown, the figure to tune this by.
constexpr uint32_t STRIP_ENGINE_CAPACITY = 3000;
// Texts of each kind one frame queues before the queue is drawn early.
constexpr uint32_t DEFERRED_TEXT_CAPACITY = 100;
// The event tick: queued events are delivered at most 50 times a second.
constexpr uint32_t EVENT_TICKS_PER_SECOND = 50;
// The longest command line read, in characters, as Windows bounds it.
constexpr size_t MAX_COMMAND_LINE_LENGTH = 8191;
// The longest text value of an option (a log-in name, an address, a scenario).
constexpr size_t MAX_COMMAND_LINE_TEXT = 255;


void CreateFolder(const std::string& path)
{
    std::error_code error;
    std::filesystem::create_directories(path, error);
}

bool FileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

struct SNumberedOption
{
    int32_t number;
    const char* section;
    const char* key;
    bool isBool;
    int32_t defaultValue;
};

// The numbered options in their registration order; 12, 26, 27 and 29 stay free.
const SNumberedOption NUMBERED_OPTIONS[] = {
    {0, "Setup", "SkipIntro", true, 0},
    {1, "Display", "DrawGrid", true, 0},
    {2, "Display", "MoveRadius", true, 1},
    {3, "Display", "SnapBack", true, 1},
    {4, "Display", "ShowAutoPilotLines", true, 1},
    {5, "Display", "ShowFullCaravanPewterPiece", true, 1},
    {6, "Display", "SmartPlayerColors", true, 0},
    {13, "Display", "Shadows", true, 1},
    {14, "Display", "EnvironmentProps", false, 4},
    {15, "Display", "UnitScale", false, 0},
    {21, "Display", "ClothMapFogBrightness", false, 20},
    {22, "Display", "ShowFactionPowerWnd", true, 1},
    {41, "Display", "ShowResearchAndTaxInfo", true, 1},
    {23, "Display", "ShowTerrainWnd", true, 1},
    {24, "Display", "ShowMiniMapWnd", true, 1},
    {30, "Display", "DisplayHUD", true, 1},
    {33, "Display", "ShowQuestHUDs", true, 1},
    {34, "Display", "ShowGoodieHutHUDs", true, 1},
    {35, "Display", "ShowNPCHUDs", true, 1},
    {36, "Display", "ShowMonsterLairHUDs", true, 0},
    {37, "Display", "ShowResourceHUDs", true, 0},
    {32, "Display", "ShowPointOfInterestHUDsInCloth", true, 0},
    {31, "Display", "ShowTileYields", true, 1},
    {16, "Display", "ClothMapOnly", true, -1},        // default: the file's own value, else 0
    {17, "Display", "FastMapTransition", true, -1},   // default: the file's own value, else 0
    {7, "GameOptions", "AutoTurn", true, 0},
    {10, "GameOptions", "FollowSelectedUnit", true, 0},
    {18, "GameOptions", "ZoomToCursor", true, 1},
    {19, "GameOptions", "ZoomCityBuildMode", true, 0},
    {20, "GameOptions", "ManualImprovementPlacement", true, 0},
    {28, "GameOptions", "TutorialPopups", true, 0},
    {40, "GameOptions", "HighlightCursor", true, 1},
    {8, "GameOptions", "AutoSave", true, 1},
    {9, "GameOptions", "AutoSaveTurns", false, 5},
    {25, "GameOptions", "BattleThreshold", false, 0},
    {39, "GameOptions", "BattleAnimSpeed", false, 0},
    {42, "GameOptions", "AllowUnitBattleMovementWithinTile", true, 0},
    {11, "GameOptions", "AutoSelectNextUnit", true, 1},
    {38, "GameOptions", "AutoStationNewUnits", true, 0},
};
constexpr int32_t NUMBERED_OPTION_COUNT = 43;

// The store of the run, holding the file's numbers to the settings' ranges.
std::unique_ptr<CPrefs> MakeShellPrefs(const std::string& path)
{
    auto prefs = std::make_unique<CPrefs>(path, 0);
    size_t count = 0;
    const SPrefsRange* ranges = GetPreferenceRangeTable(count);
    prefs->SetRanges(ranges, count);
    return prefs;
}
} // namespace

CBasicGameShell* CreateGameShell()
{
    if (g_pOrvaneShell) {
        return g_pOrvaneShell;
    }
    g_pOrvaneShell = new COrvaneShell();
    SetBasicGameShell(g_pOrvaneShell);
    return g_pOrvaneShell;
}

COrvaneShell* GetOrvaneShell()
{
    return g_pOrvaneShell;
}

bool IsBasicMode()
{
    return g_pOrvaneShell && g_pOrvaneShell->IsBasicMode();
}

bool AreAllMapOptionsEnabled()
{
    return g_pOrvaneShell && g_pOrvaneShell->AreAllMapOptionsOn();
}

bool IsFogDisabled()
{
    return g_pOrvaneShell && g_pOrvaneShell->IsFogDisabled();
}

bool IsWorkshopMode()
{
    return g_WorkshopMode;
}

COrvaneShell::COrvaneShell()
    : m_Waves(std::make_unique<CDefinitionWaves>())
{
    m_IconId = 126;
    m_LocalDataOnly = 1;
    m_CampaignsEnabled = 1;
    SetCaption("Orvane: Sundermoor");
    SetFolderName("Sundermoor");
    SetProgramBaseName("Sundermoor");
    SetVersionText("1.00");
    SetText(TEXT_BUILD_DATE, "Sun Oct 21 18:05:10 2012");
    SetText(TEXT_REGISTRY_KEY, "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM");
    SetText(TEXT_DATA_DIR, (GetCurrentDirectory() + "/Data/").c_str());
    SetText(TEXT_STRING_TABLE_DIR, GetLanguageDirectory().c_str());
    SetDebugLogFile(GetLogFilePath().c_str());

    CreateUserFolders();
    CreateFolder(GetCommonAppDataDirectory() + "/Screens");

    SetText(TEXT_WINDOW_TITLE, (GetCaption() + " " + GetVersionText() + " ").c_str());
}

COrvaneShell::~COrvaneShell()
{
    // A client GameUninitialize did not reach still has threads running.
    delete m_MultiplayerClient;
    m_MultiplayerClient = nullptr;
    // No loader may still read into the registries the shell leaves behind.
    m_Waves.reset();
    DestroyGameEventCenter();
    if (m_KeyMapManager && GetKeyMapManager() == m_KeyMapManager.get()) {
        SetKeyMapManager(nullptr);
    }
    if (g_pOrvaneShell == this) {
        g_pOrvaneShell = nullptr;
    }
    if (GetBasicGameShell() == this) {
        SetBasicGameShell(nullptr);
    }
}

void COrvaneShell::CreateUserFolders()
{
    const std::string myGames = GetMyGamesDirectory();
    // One level each: the My Games folder itself is made by its lookup.
    const char* const folders[] = {"Race", "Stamps", "Tiles", "Tiles/Shadows", "Saves", "Items", "Units",
                                   "Units/Icons", "RaceTypes", "Effects", "Quests", "Maps",
                                   "Maps/TacticalMaps", "ScreenShots"};
    for (const char* folder : folders) {
        CreateFolder(JoinPath(myGames, folder));
    }
    SetUserStampFolder(JoinPath(myGames, "Stamps/"));
    SetCoreStampFolder(JoinPath(GetLanguageDirectory(), "Core Stamps/"));
    if (IEffectManager* effects = GetEffectManager()) {
        effects->SetCoreEffectsPath(JoinPath(GetLanguageDirectory(), "Effects/").c_str());
        effects->SetUserEffectsPath(JoinPath(myGames, "Effects/").c_str());
    }
    CTileDesignManager::SetUserTilesFolder(JoinPath(myGames, "Tiles/"));
    CTileDesignManager::SetCoreTilesFolder(JoinPath(GetLanguageDirectory(), "Core Tiles/"));
}

int COrvaneShell::ScanDataFolder()
{
    // The files' text in the order of their names: two installs with the same
    // definition files give the same checksum whatever their folders' order.
    std::vector<platform::SFileSearchEntry> entries;
    platform::FindNamesInFolder(GetCurrentDirectory() + "/Data", "*xml", entries);
    std::sort(entries.begin(), entries.end(),
              [](const platform::SFileSearchEntry& a, const platform::SFileSearchEntry& b) { return a.name < b.name; });
    CSha1 checksum;
    for (const platform::SFileSearchEntry& entry : entries) {
        if (entry.isDirectory) {
            continue;
        }
        std::ifstream in(GetCurrentDirectory() + "/Data/" + entry.name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        checksum.Update(text.str());
    }
    m_DataChecksum = checksum.FinishHex();
    return 0;
}

HRESULT COrvaneShell::Initialize(int showCommand)
{
    SetGameThread();
    return CBasicGameShell::Initialize(showCommand);
}

HRESULT COrvaneShell::InitializeDrawManager(platform::SWindow* window, int32_t width, int32_t height,
                                            bool& windowed, uint32_t& multisampleCount)
{
    if (m_NoMultisample || m_RenderOverride) {
        multisampleCount = 0;
    }
    const HRESULT hr = InitializeOrvaneDrawManager(window, width, height, windowed, multisampleCount,
                                                   m_GraphicsThread != 0, m_SoftwareVertexProcessing != 0,
                                                   GetAdapterIndex());
    // A thread that could not be made leaves the frames to this thread.
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr || !drawManager->IsGraphicsThreadEnabled()) {
        m_GraphicsThread = 0;
    }
    // The display takes the player's brightness and contrast from the start.
    if (SUCCEEDED(hr)) {
        ApplyDisplayGamma();
    }
    return hr;
}

int COrvaneShell::OnActivate(int active)
{
    const int result = CBasicGameShell::OnActivate(active);
    OnShellSoundActivate(active);
    return result;
}

void COrvaneShell::InitializeSocialPosting()
{
    const SSocialPostingSettings settings = LoadSocialPostingSettings(GetMyGamesDirectory() + "/SocialPosting.ini");
    if (!settings.IsComplete()) {
        DebugMessage("Social posting is off: no settings in %s/SocialPosting.ini", GetMyGamesDirectory().c_str());
    }
    // Made either way: without settings it stays signed out and sends nothing.
    StartShellSocialPosting(settings, GetMyGamesDirectory());
}

void COrvaneShell::LogVersion()
{
    DebugMessage("Version %s last updated on: %s", GetRegistryVersion().c_str(), GetLastUpdatedDate().c_str());
}

// --- preferences ---------------------------------------------------------------------------

void COrvaneShell::LoadPreferences()
{
    const std::string defaultsPath = GetCurrentDirectory() + "/Data/Default.ini";
    const std::string prefsPath = GetPrefsFilePath();
    SetPrefs(MakeShellPrefs(prefsPath));

    const bool reset = !FileExists(prefsPath) || platform::IniReadInt(defaultsPath, "Setup", "ResetPrefs", 0) != 0;
    if (reset) {
        m_PrefsWereReset = 1;
        bool copied = false;
        if (FileExists(defaultsPath)) {
            platform::IniWriteString(defaultsPath, "Setup", "ResetPrefs", "0");
            std::error_code error;
            copied = std::filesystem::copy_file(defaultsPath, prefsPath,
                                                std::filesystem::copy_options::overwrite_existing, error);
            if (copied) {
                std::filesystem::permissions(prefsPath, std::filesystem::perms::owner_write,
                                             std::filesystem::perm_options::add, error);
            }
        }
        if (!copied) {
            WriteDefaultPreferences();
        }
        // The file changed under the store: read it afresh.
        SetPrefs(MakeShellPrefs(prefsPath));
    }

    ReadDisplayPreferences();
    RegisterPreferenceOptions();
    ReadLatePreferences();
}

void COrvaneShell::WriteDefaultPreferences()
{
    CPrefs* prefs = GetPrefs();
    if (!prefs) {
        return;
    }
    // An empty file first: a failure is ignored, the store answers its defaults.
    if (FILE* file = std::fopen(prefs->GetPath().c_str(), "a")) {
        std::fclose(file);
    }
    struct SValue
    {
        const char* section;
        const char* key;
        int32_t value;
    };
    const SValue values[] = {
        {"Setup", "SkipIntro", 0},
        {"Video", "DisplayWidth", 1024},
        {"Video", "DisplayHeight", 768},
        {"Video", "ScreenOffsetX", 0},
        {"Video", "ScreenOffsetY", 0},
        {"Video", "Fullscreen", 0},
        {"Video", "UseDesktopResolution", 1},
        {"Video", "HardwareMouseCursor", 0},
        {"Video", "Multisample", 2},
        {"Video", "Brightness", 48},
        {"Video", "Contrast", 53},
        {"Video", "AmbientLight", 5},
        {"Video", "ParticleEffects", 1},
        {"Video", "MaxMipMapLevels", 0},
        {"Video", "FontSmoothing", 1},
        {"Video", "HDRLighting", 1},
        {"Video", "HDRSoftness", 75},
        {"Video", "MaxTextureAtlasWidth", m_AtlasWidth},
        {"Video", "MaxTextureAtlasHeight", m_AtlasHeight},
        {"Video", "HDRMinTone", 0},
        {"Video", "HDRMaxTone", 80},
        {"Video", "HDRStride", 30},
        {"Video", "HDRBloomIntensity", 60},
        {"Video", "HDRSceneSaturation", 100},
        {"Video", "HDRBloomSaturation", 95},
        {"Video", "HDRExposure", 85},
        {"Video", "HDRGaussian", 30},
        {"Sound", "SFXVolume", 80},
        {"Sound", "MovieVolume", 80},
        {"Sound", "MusicVolume", 25},
        {"Sound", "EventMusicVolume", 80},
        {"Sound", "AmbienceVolume", 25},
        {"Sound", "Sfx", 1},
        {"Sound", "Music", 1},
        {"Sound", "EventMusic", 1},
        {"Sound", "AmbientSound", 1},
        {"Display", "DrawGrid", 0},
        {"Display", "MoveRadius", 1},
        {"Display", "SnapBack", 1},
        {"Display", "LevelOfDetailZoomLevel", 4},
        {"Display", "ShowAutoPilotLines", 1},
        {"Display", "TacticalMapZoom", 86},
        {"Display", "EdgeScrollSpeed", int32_t(GetEdgeScrollSpeed())},
        {"Display", "ClothEnvColors", 1},
        {"Display", "DisplayHUD", 1},
        {"Display", "ZoomLimit", 1},
        {"Display", "Pedestrians", 1},
        {"Video", "Outlines", 1},
        {"Display", "ShowFactionPowerWnd", 1},
        {"Display", "ShowResearchDockWnd", 1},
        {"Display", "ShowTaxDockWnd", 1},
        {"Display", "ShowTerrainWnd", 1},
        {"Display", "ShowMiniMapWnd", 1},
        {"GameOptions", "AutoTurn", 0},
        {"GameOptions", "ScreenShotFormat", 0},
        {"GameOptions", "MapEditorCampaign", m_MapEditorCampaign},
    };
    for (const SValue& value : values) {
        prefs->SetInt(value.section, value.key, value.value);
    }
}

void COrvaneShell::ReadDisplayPreferences()
{
    CPrefs* prefs = GetPrefs();
    m_FullScreen = prefs->GetInt("Video", "Fullscreen", 0) != 0 ? 1 : 0;
    m_DisplayWidth = prefs->GetInt("Video", "DisplayWidth", 1024);
    m_DisplayHeight = prefs->GetInt("Video", "DisplayHeight", 768);
    if (prefs->GetInt("Video", "UseDesktopResolution", 1) != 0) {
        m_WindowedOffsetX = 0;
        m_WindowedOffsetY = 0;
    } else {
        m_WindowedOffsetX = prefs->GetInt("Video", "ScreenOffsetX", 0);
        m_WindowedOffsetY = prefs->GetInt("Video", "ScreenOffsetY", 0);
    }
    m_MultisampleCount = uint32_t(std::max(0, prefs->GetInt("Video", "Multisample", 2)));
    // 0 asks for the drawn cursor.
    m_HardwareCursor = prefs->GetInt("Video", "HardwareMouseCursor", 0) == 0 ? 1 : 0;
    m_MapEditorCampaign = prefs->GetInt("GameOptions", "MapEditorCampaign", m_MapEditorCampaign);
    const float ambient = float(prefs->GetInt("Video", "AmbientLight", 5)) * 0.01f;
    m_WorldTint[0] = ambient;
    m_WorldTint[1] = ambient;
    m_WorldTint[2] = ambient;
    m_WorldTint[3] = 0.0f;
    SetWorldTintColor(SDefColor{m_WorldTint[0], m_WorldTint[1], m_WorldTint[2], m_WorldTint[3]});
    m_NoParticleEffects = prefs->GetInt("Video", "ParticleEffects", 1) == 0 ? 1 : 0;
    m_ParticleEffects = m_NoParticleEffects ? 0 : 1;
    SetDrawNodeOptions(SDrawNodeOptions{m_OutlinesOff, m_NoParticleEffects});
    m_AtlasWidth = prefs->GetInt("Video", "MaxTextureAtlasWidth", m_AtlasWidth);
    m_AtlasHeight = prefs->GetInt("Video", "MaxTextureAtlasHeight", m_AtlasHeight);
    m_ToolTipsEnabled = prefs->GetInt("GameOptions", "EnableToolTips", 1);
    SetGuiToolTipsEnabled(m_ToolTipsEnabled != 0);
    m_ToolTipsDelay = prefs->GetInt("GameOptions", "ToolTipsDelay", m_ToolTipsDelay);
    SetToolTipsDelay(uint32_t(std::max(0, m_ToolTipsDelay)));
    m_UseLocalizedData = prefs->GetInt("GameOptions", "UseLocalizedData", 1);
    m_ScreenshotFormat = prefs->GetInt("GameOptions", "ScreenShotFormat", 0);
    m_HdrLighting = prefs->GetInt("Video", "HDRLighting", 1);
    m_HdrSoftness = float(prefs->GetInt("Video", "HDRSoftness", 75)) * 0.01f;
    m_HdrMinTone = float(prefs->GetInt("Video", "HDRMinTone", 0)) * 0.01f;
    m_HdrMaxTone = float(prefs->GetInt("Video", "HDRMaxTone", 80)) * 0.01f;
    m_HdrStride = float(prefs->GetInt("Video", "HDRStride", 30)) * 0.01f;
    m_HdrBloomIntensity = float(prefs->GetInt("Video", "HDRBloomIntensity", 60)) * 0.01f;
    m_HdrSceneSaturation = float(prefs->GetInt("Video", "HDRSceneSaturation", 100)) * 0.01f;
    m_HdrBloomSaturation = float(prefs->GetInt("Video", "HDRBloomSaturation", 95)) * 0.01f;
    m_HdrExposure = float(prefs->GetInt("Video", "HDRExposure", 85)) * 0.01f;
    m_HdrGaussian = float(prefs->GetInt("Video", "HDRGaussian", 30)) * 0.01f;
    m_HdrBrightnessBias = float(prefs->GetInt("Video", "HDRBrightnessBias", 13)) * 0.001f + 0.1f;
}

void COrvaneShell::RegisterPreferenceOptions()
{
    CPrefs* prefs = GetPrefs();
    SetPrefsOptionTable(std::make_unique<CPrefsOptionTable>(NUMBERED_OPTION_COUNT));
    CPrefsOptionTable* table = GetPrefsOptionTable();
    for (const SNumberedOption& option : NUMBERED_OPTIONS) {
        int32_t defaultValue = option.defaultValue;
        if (defaultValue < 0) {
            defaultValue = prefs->GetInt(option.section, option.key, 0);
        }
        if (option.isBool) {
            table->RegisterBoolOption(option.section, option.key, option.number, defaultValue);
        } else {
            table->RegisterIntOption(option.section, option.key, option.number, defaultValue);
        }
    }
}

// The speed is stored as a float: read as an integer, a fractional speed
// would lose its fraction. A speed refused is replaced in the file by the one
// kept, as GetInt does for the integers.
static float ReadEdgeScrollSpeed(CPrefs* prefs, float fallback)
{
    char defaultText[32];
    std::snprintf(defaultText, sizeof(defaultText), "%g", double(fallback));
    const std::string text = prefs->GetString("Display", "EdgeScrollSpeed", defaultText);
    char* end = nullptr;
    const float speed = std::strtof(text.c_str(), &end);
    if (end == text.c_str() || !std::isfinite(speed)) {
        DebugMessage("WARNING: Prefs: EdgeScrollSpeed '%s' is not a number, %g kept", text.c_str(), double(fallback));
        prefs->SetString("Display", "EdgeScrollSpeed", defaultText);
        return fallback;
    }
    const SPrefsRange* range = prefs->FindRange("Display", "EdgeScrollSpeed");
    if (range != nullptr && (speed < float(range->minimum) || speed > float(range->maximum))) {
        DebugMessage("WARNING: Prefs: [Display] EdgeScrollSpeed=%s is outside %d..%d; %g kept", text.c_str(),
                     range->minimum, range->maximum, double(fallback));
        prefs->SetString("Display", "EdgeScrollSpeed", defaultText);
        return fallback;
    }
    return speed;
}

void COrvaneShell::ReadLatePreferences()
{
    CPrefs* prefs = GetPrefs();
    SetEdgeScrollSpeed(ReadEdgeScrollSpeed(prefs, GetEdgeScrollSpeed()));
    SetEdgeScrollDelay(prefs->GetInt("Display", "EdgeScrollDelay", GetEdgeScrollDelay()));
    m_QuickMove = prefs->GetInt("GameOptions", "QuickMove", 0);
    // The units' movement reads the option from the start, not only once
    // the options screen applied it.
    SetQuickMove(m_QuickMove != 0);
    m_ScaleOnZoom = prefs->GetInt("Display", "ScaleOnZoom", 0);
    SetScaleOnZoom(m_ScaleOnZoom != 0);
    m_UnlimitedZoom = prefs->GetInt("Display", "ZoomLimit", 1) == 0 ? 1 : 0;
    m_OutlinesOff = prefs->GetInt("Video", "Outlines", 1) == 0 ? 1 : 0;
    SetDrawNodeOptions(SDrawNodeOptions{m_OutlinesOff, m_NoParticleEffects});
    // Pedestrians were only ever offered on 64-bit Windows; this build keeps them off.
    m_NoPedestrians = 1;
    if (platform::IsWow64Process()) {
        m_NoPedestrians = prefs->GetInt("Display", "Pedestrians", 1) == 0 ? 1 : 0;
    }
    SetPedestriansDisabled(m_NoPedestrians != 0);
    prefs->GetInt("Display", "DisplayHUD", 1);
    SetEdgeScrollEnabled(prefs->GetInt("Display", "EnableEdgeScroll", 1));
}

void COrvaneShell::SetParticleEffectsOff(int off)
{
    m_NoParticleEffects = off != 0 ? 1 : 0;
    m_ParticleEffects = m_NoParticleEffects ? 0 : 1;
    SDrawNodeOptions options = GetDrawNodeOptions();
    options.particleEffectsOff = m_NoParticleEffects;
    SetDrawNodeOptions(options);
}

// --- command line -------------------------------------------------------------------------

int COrvaneShell::ParseCommandLine(const char* commandLine)
{
    std::string text = commandLine ? commandLine : "";
    if (text.size() > MAX_COMMAND_LINE_LENGTH) {
        DebugMessage("WARNING: the command line is %zu characters long; only the first %zu are read", text.size(),
                     MAX_COMMAND_LINE_LENGTH);
        text.resize(MAX_COMMAND_LINE_LENGTH);
    }
    // A password given on the command line must never reach the log.
    DebugMessage("Command Line: %s", MaskCommandLineSecrets(text).c_str());

    int32_t windowed = 0;
    int32_t adapter = -1;
    int32_t adapter0 = 0;
    int32_t adapter1 = 0;
    int32_t cheat = 0;
    int32_t frameRate = 0;
    int32_t basic = 0;
    int32_t ignored = 0;
    int32_t localDataOnly = 0;
    int32_t workshop = 0;
    int32_t tactical = 0;
    int32_t allMapOptions = 0;
    int32_t graphicsThread = 0;
    int32_t softwareVp = 0;
    int32_t noL8Water = 0;
    int32_t noFog = 0;
    int32_t quickStart = 0;
    int32_t debugLighting = 0;
    int32_t autoLogin = 0;
    int32_t skeletons = 0;
    int32_t testServerPort = 0;
    int32_t debugMemory = 0;
    int32_t noXmlBinary = 0;
    int32_t noPeople = 0;
    int32_t noMultisample = 0;

    using P = CCommandLineParam;
    std::vector<CCommandLineParam> params;
    params.emplace_back("W", &windowed, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("R_ADAPTER", &adapter, 0, 0, P::KIND_INT, nullptr);
    params.emplace_back("R_ADAPTER0", &adapter0, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("R_ADAPTER1", &adapter1, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("CHEAT", &cheat, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("FRAMERATE", &frameRate, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("BASIC", &basic, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("STANDARDMODE", &ignored, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("FULL", &ignored, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("LOCALDATAONLY", &localDataOnly, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("WORKSHOP", &workshop, 1, 0, P::KIND_SET_BITS, nullptr);
    // "-CAMPAIGN NAME": the campaign scenario the program starts in. The
    // parser takes one prefix character, so the developer programs' spelling
    // "--campaign NAME" arrives as the name "-CAMPAIGN".
    params.emplace_back("CAMPAIGN", nullptr, 0, 0, P::KIND_ALLOC_TEXT, nullptr);
    params.emplace_back("-CAMPAIGN", nullptr, 0, 0, P::KIND_ALLOC_TEXT, nullptr);
    params.emplace_back("TACTICALBATTLES", &tactical, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("ALLMAPOPTIONS", &allMapOptions, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("GFXTHREAD", &graphicsThread, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("SOFTWAREVP", &softwareVp, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("NOL8WATER", &noL8Water, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("NOFOG", &noFog, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("QUICKSTART", &quickStart, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("DEBUGLIGHTING", &debugLighting, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("FASTLOAD", &ignored, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("AUTOLOGIN", &autoLogin, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("USERNAME", nullptr, 0, 0, P::KIND_ALLOC_TEXT, nullptr);
    params.emplace_back("PASSWORD", nullptr, 0, 0, P::KIND_ALLOC_TEXT, nullptr);
    params.emplace_back("SKELETONS", &skeletons, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("TestServerIP", nullptr, 0, 0, P::KIND_ALLOC_TEXT, nullptr);
    params.emplace_back("TestServerPort", &testServerPort, 0, 0, P::KIND_INT, nullptr);
    params.emplace_back("DEBUGMEMORY", &debugMemory, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("DONTCREATEXMLBINARY", &noXmlBinary, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("NOPEOPLE", &noPeople, 1, 0, P::KIND_SET_BITS, nullptr);
    params.emplace_back("NOMULTISAMPLE", &noMultisample, 1, 0, P::KIND_SET_BITS, nullptr);
    ParseCommandLineParams(text, params, COMMAND_LINE_PREFIX_OPTIONAL);

    if (windowed) {
        m_FullScreen = 0;
    }
    if (adapter0) {
        m_AdapterIndex = 0;
    } else if (adapter1) {
        m_AdapterIndex = 1;
    } else if (adapter >= 0) {
        m_AdapterIndex = adapter;
    }
    if (cheat) {
        m_Cheat = 1;
    }
    if (frameRate) {
        m_ShowFrameRate = 1;
    }
    m_BasicMode = basic ? 1 : 0;
    if (localDataOnly) {
        m_LocalDataOnly = 1;
    }
    if (workshop) {
        g_WorkshopMode = true;
    }
    m_TacticalBattles = tactical ? 1 : 0;
    m_AllMapOptions = allMapOptions ? 1 : 0;
    m_GraphicsThread = graphicsThread ? 1 : 0;
    if (softwareVp) {
        m_SoftwareVertexProcessing = 1;
    }
    m_FogDisabled = noFog ? 1 : 0;
    m_QuickStart = quickStart ? 1 : 0;
    m_DebugLighting = debugLighting ? 1 : 0;
    if (noXmlBinary) {
        m_NoXmlBinary = 1;
    }
    if (noPeople) {
        m_NoPedestrians = 1;
        SetPedestriansDisabled(true);
    }
    if (noMultisample) {
        m_NoMultisample = 1;
    }
    m_CampaignsEnabled = 1;

    // The log-in name, the password and the test server go to the
    // multiplayer client when the initialisation makes it; the shell keeps
    // the password only until then.
    for (const CCommandLineParam& param : params) {
        std::string value = param.GetText();
        if (value.size() > MAX_COMMAND_LINE_TEXT) {
            DebugMessage("WARNING: the value of the command-line option %s is cut to %zu characters",
                         param.GetName().c_str(), MAX_COMMAND_LINE_TEXT);
            value.resize(MAX_COMMAND_LINE_TEXT);
        }
        if (param.GetName() == "USERNAME") {
            m_LoginName = value;
        } else if (param.GetName() == "PASSWORD") {
            m_LoginPassword = value;
        } else if (param.GetName() == "TestServerIP") {
            m_TestServerAddress = value;
        } else if ((param.GetName() == "CAMPAIGN" || param.GetName() == "-CAMPAIGN") && !value.empty()) {
            m_StartCampaignName = value;
        }
    }
    m_TestServerPort = testServerPort;
    (void)noL8Water;
    m_AutoLogin = autoLogin ? 1 : 0;
    if (skeletons) {
        // Models made from now on draw their skeletons and bone axes.
        COrvaneAnimationNode::SetShowSkeletons(1);
    }
    (void)debugMemory;
    (void)ignored;
    return 1;
}

void COrvaneShell::InitializeMultiplayerClient()
{
    if (m_MultiplayerClient != nullptr) {
        return;
    }
    m_MultiplayerClient = new CMultiplayerClient;
    m_MultiplayerClient->SetLoginCredentials(m_LoginName, m_LoginPassword);
    m_LoginPassword.assign(m_LoginPassword.size(), '\0');
    m_LoginPassword.clear();
    m_MultiplayerClient->SetServerOverride(m_TestServerAddress, uint32_t(std::max(m_TestServerPort, 0)));
    if (m_AutoLogin != 0) {
        m_MultiplayerClient->SetAutoLogin(1, 0);
    }
    m_MultiplayerClient->Initialize();
}

// --- start-up steps that wait for their subsystems ------------------------------------------

HRESULT COrvaneShell::LoadStringTables()
{
    // English first, then the chosen language over it: a translation that
    // lacks an entry still shows the English text, not "String Not Found".
    CStringTableManager& tables = GetStringTableManager();
    tables.Clear();
    const std::string english = GetDataDirectory() + "English/";
    const HRESULT result = tables.LoadDirectory((english + "*.str").c_str());
    const std::string language = GetStringTableDirectory();
    if (language != english) {
        tables.LoadDirectory((language + "*.str").c_str());
    }
    DebugMessage("Loaded %zu string table entries", tables.GetEntryCount());
    return result;
}

void COrvaneShell::LoadModsStringTables()
{
    m_ModsEnabled = GetPrefs() && GetPrefs()->GetInt("GameOptions", "EnableMods", 0) != 0 ? 1 : 0;
    if (!m_ModsEnabled) {
        return;
    }
    // A mod need not change any text: only a mod that brings tables is
    // asked to load them, so that a missing table folder is no error.
    const std::string pattern = GetModsDirectory() + "/Data/*.str";
    std::vector<platform::SFileSearchEntry> found;
    if (!platform::FindFiles(pattern, found) || found.empty()) {
        DebugMessage("Mods enabled; no mod string tables in %s", pattern.c_str());
        return;
    }
    CStringTableManager& tables = GetStringTableManager();
    if (SUCCEEDED(tables.LoadDirectory(pattern.c_str()))) {
        DebugMessage("Loaded the mods' string tables: %zu string table entries in all", tables.GetEntryCount());
    }
}

HRESULT COrvaneShell::SetResourceDirectories()
{
    // Data files are found by file name alone, so every folder under Gfx
    // may hold any image; a file scanned later replaces one of its name.
    if (FAILED(CResourceManager::CreateGlobal()) || FAILED(SetResourceBaseDirectory(nullptr))) {
        DebugMessage("Could not set resource manager base directory");
    }
    AddGraphicsResourceFolder(JoinPath(GetInstallDirectory(), "Gfx").c_str());
    // The texture atlas the first frame loads ("Atlas.dodurur") is found by
    // name like the images.
    AddResourceFilePath(JoinPath(GetInstallDirectory(), "Gfx").c_str(), "*.dodurur");
    // Names of worlds, characters and places are drawn from it from the
    // first frame on; the definition registry keeps it for the whole run.
    CreateNameGenerator();
    return S_OK;
}

HRESULT COrvaneShell::ShowSplashScreen()
{
    if (m_SplashWindow || !m_RootWindow) {
        return E_FAIL;
    }
    classEFFrame* splash = new (std::nothrow) classEFFrame(m_RootWindow);
    if (splash == nullptr) {
        return E_FAIL;
    }
    splash->SetName("SplashScreen");
    splash->SetControlType(LAYOUT_TYPE_PICTURE_FRAME);
    splash->SetId(NextControlId());
    splash->SetAlpha(255);
    splash->EnableTint(false);
    splash->SetPosition(0, 0);
    splash->SetSize(uint16_t(m_DisplayWidth), uint16_t(m_DisplayHeight));
    SmartPtr<CTexturePainter> painter(new (std::nothrow) CTexturePainter());
    if (painter) {
        painter->SetName("SplashScreen");
        const platform::RECT& rect = splash->GetLayoutRect();
        painter->SetRect(GFXRect{rect.left, rect.top, rect.right, rect.bottom});
        splash->SetPainter(painter.Get());
    }
    // The picture's name as the resource index knows it; the name itself
    // when it knows none.
    const char* picture = FindResourceFilePath("gfx\\SplashScreen.png");
    splash->SetPictureFile(picture != nullptr ? picture : "gfx\\SplashScreen.png");
    splash->Show();
    m_SplashWindow = splash;
    PumpMessages();
    return S_OK;
}

void COrvaneShell::LoadFonts()
{
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    if (fonts == nullptr) {
        EchoDebugMessage("ERROR: LoadFonts: no font manager, the GUI draws no text");
        return;
    }
    // Text is UTF-8 in every language: no switch to wide characters.
    std::vector<std::string> folders{JoinPath(GetInstallDirectory(), "Fonts")};
    for (const std::string& folder : platform::GetSystemFontFolders()) {
        folders.push_back(folder);
    }
    SFontsConfigResult loaded;
    LoadFontsConfig(*fonts, JoinPath(GetDataDirectory(), "Fonts.ini"), folders, loaded);
}

void COrvaneShell::LoadTips()
{
    // Cards hold the game's objects they describe: they let go of them
    // when the world clears.
    InstallInfoCardWorldClearListener();
    // The tooltip font is the default one: the tooltips read like the rest
    // of the interface.
    CDrawManager* drawManager = GetDrawManager();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    const std::string fontKey = fonts != nullptr ? fonts->GetDefaultFontKey() : std::string();
    // English first, then the chosen language's over it, as the string tables.
    const std::string english = GetDataDirectory() + "English/";
    classToolTipWin* generic = CreateGenericToolTipWindow((english + "*.tips").c_str(), fontKey.c_str());
    if (generic == nullptr) {
        return;
    }
    const std::string language = GetStringTableDirectory();
    if (language != english) {
        LoadToolTipTexts((language + "*.tips").c_str());
    }
    CToolTipManager* manager = CreateToolTipManager();
    // The generic window first: the manager falls back on the first window
    // for a kind no window of the game's own shows.
    manager->RegisterToolTipWindow(generic->GetWindowKind(), generic);
    // Then the game's own: plain texts, info cards, notices.
    if (CCustomToolTipWin* basic = GetBasicToolTipWnd(TOOLTIP_WINDOW_BASIC)) {
        manager->RegisterToolTipWindow(basic->GetWindowKind(), basic);
    }
    if (CCustomToolTipWin* cards = GetInfoCardToolTipWnd(MWin::GetAnchorWindow())) {
        manager->RegisterToolTipWindow(cards->GetWindowKind(), cards);
    }
    if (CCustomToolTipWin* notices = GetNoticeToolTipWindow(MWin::GetAnchorWindow())) {
        manager->RegisterToolTipWindow(notices->GetWindowKind(), notices);
    }
    DebugMessage("Loaded %zu tooltip entries",
                 generic->GetToolTipTextStore() != nullptr ? generic->GetToolTipTextStore()->GetEntryCount() : 0);
}

// --- frames ----------------------------------------------------------------------------------

void COrvaneShell::FrameReset()
{
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->OnDeviceLost();
    }
    // The cached device objects let go of what the device holds; the
    // draw manager's validation and the restore task make them again.
    InvalidateResources();
    // The live scene nodes let go of theirs now; the restore task brings them back.
    InvalidateSceneNodes();
}

int COrvaneShell::RestoreLostDevice()
{
    CDrawManager* drawManager = GetDrawManager();
    // Validating resets the device and has every graphic-resource handle make
    // its resource again; on failure the loop tries again on its next pass.
    if (!drawManager || FAILED(drawManager->ValidateDevice())) {
        return 0;
    }
    platform::SRect rect;
    rect.left = m_ClientRect[0];
    rect.top = m_ClientRect[1];
    rect.right = m_ClientRect[2];
    rect.bottom = m_ClientRect[3];
    return QueueShellRestoreResourcesTask(rect, m_FullScreen != 0);
}

void COrvaneShell::DrawDebugStatistics()
{
    // Drawn in the frame, after the GUI: the thread that renders.
    GFX_THREAD_ONLY();
    // Every frame, shown or not: the frame rate decides the map's
    // transitions too.
    const float framesPerSecond = UpdateFramesPerSecond();
    if (m_StatisticsDisplay.load() == 0) {
        return;
    }
    const bool effectDebug = m_EffectDebug.load() != 0;
    if (effectDebug) {
        if (const IEffectRenderer* renderer = GetEffectRenderer()) {
            std::string lines;
            FormatEffectRendererDebugText(*renderer, lines);
            SetShellDebugText(lines.c_str());
            // F3 may have switched the lines off meanwhile: its emptying stands.
            if (m_EffectDebug.load() == 0) {
                SetShellDebugText(nullptr);
            }
        }
    }
    const std::string debugText = effectDebug ? GetDebugText() : std::string();
    CDrawManager* drawManager = GetDrawManager();
    CDeferredTextRenderer* text = GetDeferredTextRenderer();
    CFontManager* fonts = drawManager != nullptr ? drawManager->GetFontManager() : nullptr;
    // The sprite is filled by its task; until then there is nothing to draw with.
    const bool wanted = m_ShowFrameRate != 0 || !debugText.empty();
    if (!wanted || drawManager == nullptr || text == nullptr || fonts == nullptr || m_FrameRateSprite == nullptr) {
        return;
    }
    // The shell's own font for it, else the default face.
    CFontWrapper* own = fonts->FindFont("FrameRate");
    const std::string font = own != nullptr ? std::string("FrameRate") : fonts->GetDefaultFontKey();
    if (own != nullptr) {
        own->Release();
    }
    text->BeginFrame();
    if (m_ShowFrameRate != 0) {
        const GFXRenderStats& stats = drawManager->GetRenderStats();
        char line[320];
        // No allocation counting is built: its line says so.
        std::snprintf(line, sizeof(line),
                      "%3.1f fps\nDraw Calls: %u\nVertex Count: %u\nPolygon Count: %u\nMemory: %llu KB\n"
                      "Allocation Count: %s",
                      double(framesPerSecond), stats.drawCalls + stats.indexedDrawCalls + stats.meshSubsetDraws,
                      stats.vertices, stats.primitives,
                      static_cast<unsigned long long>(platform::GetWorkingSetSize() / 1000), "DISABLED");
        text->AddText(0, font, line, GFXRect{0, 70, 200, 200}, 0, 0xFF000000u, m_FrameRateSprite, 0, false, 0,
                      false, 0, false, 2);
    }
    if (!debugText.empty()) {
        text->AddText(0, font, debugText, GFXRect{0, 200, m_DisplayWidth, m_DisplayHeight}, 0, 0xFF000000u,
                      m_FrameRateSprite, 0, false, 0, false, 0, false, 2);
    }
    text->RenderText();
}

void COrvaneShell::SetEffectDebug(int on)
{
    m_EffectDebug.store(on != 0 ? 1 : 0);
    if (on == 0) {
        SetDebugText(nullptr);
    }
}

void COrvaneShell::SetStatisticsDisplay(int on)
{
    m_StatisticsDisplay.store(on != 0 ? 1 : 0);
}

void COrvaneShell::SetDebugText(const char* text)
{
    std::lock_guard<std::mutex> hold(m_DebugTextLock);
    m_DebugText = text != nullptr ? text : "";
}

std::string COrvaneShell::GetDebugText() const
{
    std::lock_guard<std::mutex> hold(m_DebugTextLock);
    return m_DebugText;
}

void COrvaneShell::UpdateEffects(float frameTime)
{
    // Only with a renderer: the effects would submit into nothing.
    if (GetEffectRenderer() == nullptr || m_NoParticleEffects != 0) {
        return;
    }
    // Every frame, whichever screen shows: the tactical map's, the model
    // views' and the world map's effects share the manager.
    if (IEffectManager* effects = GetEffectManager()) {
        effects->Update(frameTime);
    }
    GetEffectRenderer()->Update(frameTime);
}

bool COrvaneShell::TakeAccumulatedTime(float& accumulator, float& elapsedSeconds, uint32_t& elapsedMs)
{
    // Very fast frames give no zero-length updates: below 1 ms the time waits.
    if (accumulator < 0.001f) {
        return false;
    }
    elapsedSeconds = accumulator;
    accumulator = 0.0f;
    elapsedMs = uint32_t(elapsedSeconds * 1000.0f);
    return true;
}

void COrvaneShell::GameLoopInitialize()
{
    if (FAILED(GenerateAtlasFiles())) {
        DebugMessage("WARNING: the layout-pack manager could not be made; screens show without their layouts");
    }
    platform::CrtSrand(uint32_t(std::time(nullptr)));
    DebugMessage("***** Initializing Game *****");
    CTimeBlock timing("GameLoopInitialize: ", 1);
    if (!m_KeyMapManager) {
        m_KeyMapManager = std::make_unique<CKeyMapManager>();
    }
    SetKeyMapManager(m_KeyMapManager.get());
    GetMyGamesDirectory();
    LoadFonts();
    if (!m_ProcessManager) {
        m_ProcessManager = new CProcessManager();
    }
    InstallSaveGameFileManager(GetSavesDirectory());
    ResetTimer();
    GameInitialize();
    LoadTips();
    DebugMessage("Set mouse.");
    m_CounterReading = platform::GetPerformanceCounter();
    m_PreviousReading = m_CounterReading;
    DebugMessage("Set update timer.");
    m_TickCounter->SetTickRate(EVENT_TICKS_PER_SECOND);
    m_GameLoopInitialized = 1;
    // The tile designs and world data load beside the next frames; whatever
    // needs them first waits for them. On the player's road the title's
    // first showing starts them, after the intro clips; a quick start, a
    // campaign named on the command line and a held front end show no title
    // and start them here. Never after a start from the image, which holds
    // them, nor after a start that stopped.
    const bool titleShown = m_QuickStart == 0 && m_StartCampaignName.empty() && !IsFrontEndHeld();
    if (!titleShown && !m_DefinitionsFailed && !m_Waves->IsDataImageUsed()) {
        StartGameXMLThreads();
    }
}

void COrvaneShell::GameInitialize()
{
    CTimeBlock timing("GameInitialize: ", 1);
    // Before any listener registers: every game action travels through it.
    CreateGameEventCenter();
    RegisterDesignerTags();
    StartShellSound(GetPrefs());
    DebugMessage("initializing movies");
    InitVideoSystem(GetMovieSound().GetMovieSoundOutput());
    AddMovieFolder(JoinPath(GetCurrentDirectory(), "Movies/*.mkv").c_str());
    InstallShellMovieClock();
    // Layouts are found by their bare names; their image files may come from
    // the install and the player's folders only.
    const std::string myGames = GetMyGamesDirectory();
    ScanLayoutFolder(JoinPath(GetCurrentDirectory(), "Screens").c_str(), 0);
    AddLayoutRootFolder(GetCurrentDirectory().c_str());
    AddLayoutRootFolder(myGames.c_str());
    // Map previews and the player's own maps and tiles are found by name too.
    AddResourceFilePath(JoinPath(GetDataDirectory(), "Maps").c_str(), "*.png");
    AddResourceFilePath(JoinPath(myGames, "Maps").c_str(), "*.png");
    AddResourceFilePath(JoinPath(myGames, "Tiles").c_str(), "*.png");

    // The mods' folders are made whether mods are on or not, so a player
    // finds where to put one.
    const std::string mods = GetModsDirectory();
    for (const char* folder : {"", "Data", "Data/Maps", "Data/Maps/Tactical", "Movies", "Screens", "Gfx"}) {
        CreateFolder(JoinPath(mods, folder));
    }
    // The mods' screens are always registered; an install's screen of the
    // same name was indexed first and stays.
    ScanLayoutFolder(JoinPath(mods, "Screens").c_str(), 0);
    LoadModsStringTables();
    if (m_ModsEnabled) {
        // Scanned after the install's own: a mod's image or movie replaces the one of its name.
        AddMovieFolder(JoinPath(mods, "Movies/*.mkv").c_str());
        AddGraphicsResourceFolder(JoinPath(mods, "Gfx").c_str());
    }
    ConfigureShellSound(GetPrefs(), mods, m_ModsEnabled != 0);

    DebugMessage("Create anchor mwin");
    if (m_RootWindow) {
        m_RootWindow->SetName("mwinAnchor");
        m_RootWindow->CreateFontSprite();
        m_RootWindow->SetMessageCallback(&AnchorWindowCallback);
    }
    // The frame-rate text's sprite, filled on the graphics thread.
    QueueShellTask(new CCreateSpriteTask("FrameRate", &m_FrameRateSprite));
    DebugMessage("Load texture atlas.");
    QueueShellTask(new CLoadTexturePack("Atlas.dodurur", nullptr));
    InitializeWorld();
    DebugMessage("Create popup manager.");
    SetOrvanePopupManager(new COrvanePopupManager(m_RootWindow));
    RegisterGameControls();
    DebugMessage("InitializeMWinStripEngine");
    CreateStripEngine(STRIP_ENGINE_CAPACITY);
    DebugMessage("InitializeMWinDeferredTextRenderer");
    // A renderer that cannot be had is logged by its creation; the windows
    // then draw without text.
    CreateDeferredTextRenderer(DEFERRED_TEXT_CAPACITY);
    DebugMessage("Initialize effect system.");
    CreateEffectManager();
    {
        // Without the graphics thread the task runs at once.
        SmartPtr<CDrawManagerTask> task(new CCreateEffectRendererTask(GetEffectManager()->GetTime()));
        if (CDrawManager* drawManager = GetDrawManager()) {
            drawManager->AddTask(task.Get());
        } else {
            task->PerformTask();
        }
    }
    DebugMessage("InitializeSpellRepository");
    CreateSpellRepository();
    DebugMessage("InitializeTriggerManager");
    CreateTriggerManager();
    DebugMessage("InitializeMusicLayerGroupManager");
    InitializeMusicLayerGroupManager();
    DebugMessage("InitializeMultiplayerClient");
    InitializeMultiplayerClient();
    // The social posting windows (popup kinds 82 and 83), hidden until a
    // screenshot is offered; the root's tree deletes them.
    if (m_RootWindow) {
        new PostToFacebookWnd(m_RootWindow);
        new FacebookPopupWnd(m_RootWindow);
    }
    // The shared message box, found by the popups of kind 61, the
    // three-button box (62), the name box (63) and the injury report (64);
    // the root's tree deletes them.
    if (m_RootWindow) {
        new CMessageBoxWnd(m_RootWindow);
        new CMessageBox3ButtonWnd(m_RootWindow);
        new CMessageBoxNameWnd(m_RootWindow);
        new CInjuryMessageBoxWnd(m_RootWindow);
        // The battle report (popup kind 38), queued by the battles the local
        // player fights.
        new CBattleResolutionWnd(m_RootWindow);
        // The battle initiation window (popup kind 37), asked for by the
        // battles waiting on the world map.
        new CBattleInitiationWnd(m_RootWindow);
        // The end-game screen (popup kind 48) and its three pages, queued
        // when the game ends for the local player.
        new CGameOverWnd(m_RootWindow);
        // The story popups: the intro book (popup kind 55) queued as a game
        // starts, the story book (54) for a scenario's campaign book and the
        // mini cut-scene (45) for the movies the rules announce.
        new CIntroBookWnd(m_RootWindow);
        new CStoryBookWnd(m_RootWindow);
        new CMiniCutsceneWnd(m_RootWindow);
        // The treaty proposal popup (popup kind 73), raised by the computer
        // players' offers, and the quest cut-scene popup (kind 44) of long
        // quest reports and offers.
        new CTradeProposalWnd(m_RootWindow);
        new CCutSceneWnd(m_RootWindow);
        // The online game's lobby (popup kind 13) and its chat dialog, kept
        // hidden until the client asks for them.
        new CGameLobbyWnd(m_RootWindow);
        new CChatDialogWnd(m_RootWindow);
        // The custom game list (popup kind 14) and the password dialog
        // (kind 16), hidden until the client or the list asks for them.
        new CMultiplayerGameListWnd(m_RootWindow);
        new CPasswordDialogWnd(m_RootWindow);
    }
    // Flavour texts load into it.
    CreateFlavorTextManager();
    RegisterDataDefTypes();
    CreateUserFolders();

    // "-DONTCREATEXMLBINARY" asks for no rebuild: the image then stands as it is.
    bool imageCurrent = true;
    // An install the player cannot write keeps its image in the user's cache.
    const std::string install = GetCurrentDirectory();
    std::string imageFolder;
    if (m_NoXmlBinary) {
        imageFolder = FindDefinitionImageFolder(install, GetDefinitionImagePlaces(install));
    } else {
        imageCurrent = SUCCEEDED(UpdateDefinitionImage(install, GetLanguageName(), nullptr, &imageFolder));
        if (!imageCurrent) {
            // An image left from before may hold older definitions than the
            // XML files: the game never plays on them.
            DebugMessage("WARNING: the definition image was not rebuilt; the definitions are read from the XML "
                         "folders");
        }
    }
    SetUpDefinitionWaves(imageCurrent, imageFolder);
    m_Waves->ArmCoreLoading();
    LoadCoreXMLData();
    if (m_DefinitionsFailed) {
        return;
    }
    // Full-screen movies (popup kind 22) play in it.
    RegisterPopupWindow("classBinkWin",
                        CreateFullScreenMovieWindow(m_RootWindow, GetDisplayWidth(), GetDisplayHeight()));
    CreateSetupScreens(m_RootWindow);
    InstallWindowGameStart();
    InstallShellPresentation();
    // The main game screen, hidden until a game is ready.
    CreateInGameScreens(m_RootWindow);
    // An unknown scenario is logged by the campaign start; the program then
    // starts as it does without one.
    if (m_QuickStart) {
        QuickStartProcess();
    } else if (!m_StartCampaignName.empty()) {
        RequestCampaignStart(m_StartCampaignName);
    }
    m_NoParticleEffects = GetPrefs() && GetPrefs()->GetInt("Video", "ParticleEffects", 1) == 0 ? 1 : 0;
    SetDrawNodeOptions(SDrawNodeOptions{m_OutlinesOff, m_NoParticleEffects});
    m_DataReady = 1;
    RegisterStandardMaterialChannels();
    // The hidden window units without a picture of their own are drawn in.
    InitializePortraitGenerator();
    // The three point-lit effects the game's frames light.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->LoadPointLightEffects();
    }
}

void COrvaneShell::SetUpDefinitionWaves(bool imageCurrent, const std::string& imageFolder)
{
    SDefinitionWaveFolders folders;
    folders.data = GetDataDirectory();
    folders.image = imageFolder;
    folders.loc = GetStringTableDirectory();
    folders.user = GetMyGamesDirectory();
    folders.mods = GetModsDirectory();
    folders.coreStamps = JoinPath(GetLanguageDirectory(), "Core Stamps/");
    folders.basicMode = m_BasicMode != 0;
    folders.modsEnabled = m_ModsEnabled != 0;
    m_Waves->SetFolders(folders);
    m_Waves->SetImageAllowed(imageCurrent);
    const std::string user = GetMyGamesDirectory();
    m_Waves->SetUserFileReader([user]() {
        // Race types before the factions that name them.
        return LoadUserItemFiles(user) + LoadUserUnitDesigns(user) + LoadUserRaceTypeFiles(user) +
               LoadUserFactionFiles(user) + LoadUserEffectFiles(user) + LoadUserStampFiles(user);
    });
    m_Waves->SetUserTileReader([]() { return CTileDesignManager::LoadUserTileDesigns(); });
}

void COrvaneShell::PumpShellMessage()
{
    if (!g_pOrvaneShell) {
        return;
    }
    // A close request waits in the queue until loading is over: handled now,
    // it would unload the definitions that are being loaded.
    platform::SMessage message;
    if (platform::PeekMessage(message, false) &&
        (message.message == platform::WM_CLOSE || message.message == platform::WM_QUIT)) {
        return;
    }
    g_pOrvaneShell->PumpOneMessage();
}

void COrvaneShell::LoadCoreXMLData()
{
    if (!m_Waves->IsCoreLoadingArmed()) {
        return;
    }
    CTimeBlock timing("LoadCoreXMLData: ", 1);
    const uint32_t failures = m_Waves->LoadCoreXMLData();
    if (failures > 0) {
        // A game on part of the definitions plays another game than the data
        // describes.
        StopForDefinitions(failures);
        return;
    }
    DebugMessage("Definitions loaded from %s", m_Waves->IsDataImageUsed() ? "the definition image" : "the XML folders");
}

int COrvaneShell::SetMapDirectories()
{
    return m_Waves->SetMapDirectories();
}

int COrvaneShell::LoadCampaignXMLData()
{
    return m_Waves->LoadCampaignXMLData(GetShellGameContext().IsTutorialCampaign());
}

HRESULT COrvaneShell::StartGameXMLThreads()
{
    return m_Waves->StartGameXMLThreads();
}

int COrvaneShell::IsGameXMLDataLoaded() const
{
    return m_Waves->IsGameXMLDataLoaded();
}

int COrvaneShell::IsGameXMLData2Loaded() const
{
    return m_Waves->IsGameXMLData2Loaded();
}

int COrvaneShell::IsDataImageUsed() const
{
    return m_Waves->IsDataImageUsed();
}

int COrvaneShell::IsCoreDataLoaded() const
{
    return m_Waves->IsCoreDataLoaded();
}

int COrvaneShell::WaitForCoreXMLData()
{
    const int loaded = m_Waves->WaitForCoreXMLData();
    CheckGameDataWave();
    return loaded;
}

int COrvaneShell::StopAllXMLDataThreads()
{
    // Stopped half-way, the game-data wave would leave a part of the tile
    // designs for the loaded game to play on.
    WaitForCoreXMLData();
    return m_Waves->StopAllXMLDataThreads();
}

void COrvaneShell::CheckGameDataWave()
{
    if (m_GameDataChecked || m_DefinitionsFailed || m_Waves->PollGameDataWave() == 0) {
        return;
    }
    m_GameDataChecked = 1;
    if (const uint32_t failures = m_Waves->GetFailureCount(); failures > 0) {
        StopForDefinitions(failures);
        return;
    }
    if (!m_Waves->IsDataImageUsed()) {
        DebugMessage("Game data loaded from the XML folders");
    }
}

void COrvaneShell::StopForDefinitions(uint32_t failures)
{
    m_DefinitionsFailed = 1;
    m_Waves->StopAllXMLDataThreads();
    UnloadAllDefinitions();
    ReleaseGlobalDefs();
    const std::string text = std::to_string(failures) + " definition files of " + GetCurrentDirectory() +
                             "/Data could not be read (see " + GetLogFilePath() + "). The game cannot start.";
    DebugMessage("ERROR: %s", text.c_str());
    platform::ShowMessageBox(GetCaption(), text, platform::MESSAGE_BOX_ERROR, GetWindow());
    if (platform::SWindow* window = GetWindow()) {
        platform::PostMessage(window, platform::WM_CLOSE, 0, 0);
    } else {
        platform::PostQuitMessage(1);
    }
}

void COrvaneShell::OnClose(platform::SWindow* window)
{
    CBasicGameShell::OnClose(window);
    if (m_DefinitionsFailed) {
        // The window's end asked for a quit with 0; this start failed.
        platform::PostQuitMessage(1);
    }
}

void COrvaneShell::RunFrame()
{
    CDrawManager* drawManager = GetDrawManager();
    if (!drawManager || !drawManager->IsDeviceReady() || drawManager->IsDeviceLost()) {
        return;
    }
    const int64_t frameStart = platform::GetPerformanceCounter();
    const float frameTime = GetFrameTime();
    m_FrameTimeAccumulator += frameTime;
    AdvanceShellMovieClock(frameTime);

    if (!m_GameLoopInitialized) {
        GameLoopInitialize();
    }

    // The event tick: at most one a frame, at most 50 a second.
    UpdateTickCounters(m_TickCounter);
    if (m_TickCounter->IsTickPending()) {
        TickShellSound();
        // With a world, delivery goes through it so that an autosave on the
        // computer-player thread never sees a handler half-way.
        if (CWorld* world = GetWorld()) {
            world->ProcessGameEvents();
        } else if (CGameEventCenter* events = GetGameEventCenter()) {
            events->ProcessQueue();
        }
        m_TickCounter->ClearPendingTicks();
    }

    // Popups and processes asked for on other threads join before the
    // processes run.
    RunQueuedGameThreadRequests();
    // Game events and a turn state of the host wait for a frame with the
    // world made (a turn state waits out the making of a world).
    if (CMultiplayerClient* client = GetMultiplayerClient()) {
        client->ApplyHeldGameEvents();
    }
    float elapsed = 0.0f;
    uint32_t elapsedMs = 0;
    if (TakeAccumulatedTime(m_FrameTimeAccumulator, elapsed, elapsedMs)) {
        RunGuiTimers(elapsed);
        if (elapsedMs > 0 && m_ProcessManager) {
            m_ProcessManager->Update(elapsedMs);
        }
    }
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        popups->Update();
    }
    // The social connection advances by the frame's time; the answers of its
    // web requests are taken here, never waited for.
    if (CFacebookService* social = GetFacebookService()) {
        social->Update(frameTime);
    }

    // The world-creation process builds a world once the game-data wave
    // has loaded the tile designs and world data it is built on.
    CheckGameDataWave();
    if (!m_DefinitionsFailed) {
        GameUpdate(frameTime);
        // A chapter won in this frame ends here, its world no longer in use.
        StartNextCampaignChapter();
    }

    // Windows closed during the frame go before the tree is walked.
    RunDeferredDeletion(1);
    CreateDrawManagerRoot();
    // The frame handed over draws with the fog as it stands now.
    PublishDistanceFogFrame();
    if (m_HardwareCursor) {
        drawManager->UpdateMouseCursor(frameTime);
    }
    drawManager->UpdateAnimationCore(frameTime);
    AddTimeInGame(frameTime);
    // The effects place this frame's point lights during their update.
    drawManager->ClearPointLights();
    UpdateEffects(frameTime);
    drawManager->ApplyPointLights();
    // With the graphics thread, it alone performs the tasks and draws: two
    // threads in one task list or one device would tread on each other.
    if (!drawManager->IsGraphicsThreadRunning()) {
        // Between frames: overflow batches left empty by the last frame go,
        // and the scenes' cameras hand this frame's view to the drawing side.
        drawManager->ReleaseEmptyBatchLinks();
        drawManager->SnapshotSceneCameras();
        drawManager->RunTaskPass();
        drawManager->RenderFrame();
    }
    drawManager->ReleaseQueuedObjects();
    ++m_FrameCount;

    // The game's draw manager paces the frames it draws. While the graphics
    // thread draws them, this thread's frame would spin a core: it waits
    // out the rest of a 1/60 s frame, 7 ms at most.
    if (!drawManager->IsGraphicsThreadRunning()) {
        return;
    }
    const int64_t frequency = platform::GetPerformanceFrequency();
    const int64_t frameBudget = frequency / FRAME_LIMIT_HZ;
    const int64_t spent = platform::GetPerformanceCounter() - frameStart;
    if (spent < frameBudget) {
        const int64_t leftMs = (frameBudget - spent) * 1000 / frequency;
        platform::SleepMs(uint32_t(std::min<int64_t>(leftMs, FRAME_LIMIT_WAIT_MS)));
    }
}

void COrvaneShell::GameUninitialize()
{
    // No loader may read into the registries while they are taken down.
    m_Waves->StopAllXMLDataThreads();
    // Nor may the graphics thread perform a task or draw a frame over them;
    // the main thread takes the device back for the rest of the shutdown.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->StopGraphicsThread();
        drawManager->ReleasePointLightEffects();
    }
    // A web request still running is ended, its answer dropped.
    StopShellSocialPosting();
    // The world map view installs the game's scene sink over its scene as it
    // makes it. The map's graphics go first, then the sink, before the
    // game, whose objects then let go of their nodes without it; the view
    // itself goes with the root window's children.
    EndMainMapViewGame();
    // The main game screen lets go of the game's objects it shows (its
    // notices, rows and selection) while the game is still there.
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->ClearPanels();
        window->ClearSelection();
    }
    // So do the city's windows, the one shown over another popup among them,
    // and the card window, whose card holds what it describes.
    ReleaseCityScreens();
    if (CInfoCardWnd* cards = GetInfoCardWnd()) {
        cards->ReleaseCard();
    }
    // A popup showing or queued holds what it was opened for (a city, the
    // units of a tile): it closes and the queue empties while the game is
    // still there.
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        if (MWin* shown = popups->GetCurrentWindow()) {
            shown->Hide(false);
        }
        while (popups->RemoveRequestAt(0)) {
        }
    }
    // A full-screen popup closed above (the kingdom window) shows the main
    // game screen again, which fills its empire tree for the game anew: the
    // screen lets go of those rows too.
    if (CMainGameWnd* window = GetMainGameWnd()) {
        window->ClearPanels();
    }
    // The research tab's tree holds the technologies it shows.
    if (CResearchSubWnd* research = GetResearchSubWnd()) {
        research->ClearResearchState();
    }
    // The designs page holds the unit types it lists and its preview unit.
    if (CUnitDesignsSubWnd* designs = GetUnitDesignsSubWnd()) {
        designs->Clear();
    }
    // The ledger's rows hold the cities and enchantments they list: closing
    // the kingdom window leaves them until the ledger shows again.
    if (CKingdomLedgerSubWnd* ledger = GetKingdomLedgerSubWnd()) {
        ledger->ReleaseRows();
    }
    // The help window's list and article hold the definitions they show.
    if (CHelpWnd* help = GetHelpWnd()) {
        help->ReleaseSubjects();
    }
    // The lore book's history and rows hold the subjects it showed.
    if (CLoreBookPopupWnd* lore = GetLoreBookPopupWnd()) {
        lore->ReleaseSubjects();
    }
    // The tutorial hint holds the tutorial it shows and those waiting.
    if (CTutorialPopupWnd* tutorial = GetTutorialPopupWnd()) {
        tutorial->ReleaseTutorials();
    }
    // The map editor's view holds its map's graphics, and through them the
    // map and its terrain types.
    if (CMapEditorWnd* editor = g_pMapEditorWnd) {
        editor->ReleaseForShutdown();
    }
    // The tile editor's rows, grid entries and view hold prop models, their
    // design and its objects.
    if (CTileEditorWnd* tileEditor = g_pTileEditorWnd) {
        tileEditor->ReleaseForShutdown();
    }
    // The particle editor's preview nodes hold graphics, and it holds the
    // effect it edits and that effect's backup copy.
    if (CParticleEditorWnd* particleEditor = g_pParticleEditorWnd) {
        particleEditor->ReleaseForShutdown();
    }
    // The card editor left open holds the card's unit and the types it
    // edits, and the unit its sound pack and items: definitions all.
    if (CInfoCardSaveWnd* cardEditor = GetInfoCardSaveWnd()) {
        cardEditor->Clear();
    }
    // The load dialog's last listing holds the designs, maps or games it
    // offered.
    if (CLoadWnd* load = GetLoadWnd()) {
        load->ClearRows();
    }
    // The rows the screens closed hold their objects until they are deleted.
    RunDeferredDeletion(1);
    UninstallWorldSceneSink();
    // The game goes before the definitions and the event centre it uses.
    RemoveWindowGameStart();
    // Tasks left unperformed when the graphics thread stopped, and the last
    // frames' draw trees, hold the map's graphics, and through them the map
    // and its terrain types: they go while those are still there.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->ReleaseAllTasks();
        drawManager->ReleaseRootNodes();
    }
    RemoveShellPresentation();
    // The HUD's textures go with the game, before the resources they hold;
    // its windows go with the root window's children below.
    CHUDManager::Uninitialize();
    // The client's threads and callbacks reach the definitions: it goes first.
    delete m_MultiplayerClient;
    m_MultiplayerClient = nullptr;
    // The cached portraits hold unit types, and the window the GUI: both go
    // before the definitions and the windows.
    ShutdownPortraitGenerator();
    // The opponent set-up holds the sovereigns it offered and its temporary
    // factions: they leave the registries before these are taken down.
    if (COpponentSetupWnd* opponentSetup = GetOpponentSetupWnd()) {
        opponentSetup->ClearOpponentLists();
    }
    // The choose-sovereign screen's rows, selection and figure hold the
    // sovereigns it listed, the faction shown and their items.
    if (CChooseSovereignWnd* choose = GetChooseSovereignWnd()) {
        choose->ReleaseResources();
    }
    // The sovereign creator holds the sovereign it builds, its free options
    // and its preview unit while it is open.
    if (g_pCreateSovereignWnd != nullptr) {
        g_pCreateSovereignWnd->Clear();
    }
    // The custom faction editor holds the faction it builds, its race, its
    // crest and its unit.
    if (g_pCustomizeFactionWnd != nullptr) {
        g_pCustomizeFactionWnd->ReleaseResources();
    }
    // The creator's appearance page holds the items, textures and animation
    // packs it offers, and packs are deleted whoever holds them.
    if (g_pCreateSovereignAppearanceSubWnd != nullptr) {
        g_pCreateSovereignAppearanceSubWnd->ReleaseChoices();
    }
    // The particle editor page holds the item models it offers and the
    // effect it tried on one of them.
    if (g_pCreateSovereignParticleEditorSubWnd != nullptr) {
        g_pCreateSovereignParticleEditorSubWnd->SetUnitType(nullptr);
    }
    // The map editor's tool holds the definition it places and its preview.
    ReleaseMapEditorTool();
    UnloadAllDefinitions();
    DestroyFlavorTextManager();
    CMapFileFinderSource::ClearMapFolders();
    DestroyMapManager();
    ReleaseGlobalDefs();
    ReleasePedestrianManagers();
    // Walks of designs never unloaded (a mod's clone) go with the managers.
    ClearPedestrianMotionPaths();
    DestroySpellRepository();
    DestroyTriggerManager();
    // The manager's effects go first: their records leave the renderer
    // with them.
    DestroyEffectManager();
    DestroyEffectRenderer();
    // The windows' batches and text go with the GUI they served.
    ReleaseDeferredTextRenderer();
    ReleaseMWinStripEngine();
    ShutDownMusicLayerGroupManager();
    DropQueuedGameThreadRequests();
    if (m_ProcessManager) {
        m_ProcessManager->RemoveAll(1);
        delete m_ProcessManager;
        m_ProcessManager = nullptr;
    }
    // After the game: its computer-player thread autosaves through it.
    RemoveSaveGameFileManager();
    // Its requests hold message data of the game that is gone.
    if (COrvanePopupManager* popups = GetOrvanePopupManager()) {
        SetOrvanePopupManager(nullptr);
        delete popups;
    }
    ClearPopupWindows();
    // Windows let go of their maps with the game: none is left to dispatch to.
    SetKeyMapManager(nullptr);
    m_KeyMapManager.reset();

    // The platform's window tells no minimized or maximized state: the
    // offsets are those the window was placed at.
    CPrefs* prefs = GetPrefs();
    if (prefs && !m_FullScreen) {
        prefs->SetInt("Video", "ScreenOffsetX", m_WindowedOffsetX);
        prefs->SetInt("Video", "ScreenOffsetY", m_WindowedOffsetY);
    }
    SetPrefsOptionTable(nullptr);
    SetPrefs(nullptr);

    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->SetOverlay(nullptr, nullptr);
    }
    if (m_FrameRateSprite != nullptr) {
        m_FrameRateSprite->Release();
        m_FrameRateSprite = nullptr;
    }
    // Closed windows first, then every window left, whole subtrees: a
    // window deleted alone would leave its children behind.
    RunDeferredDeletion(1);
    if (CToolTipManager* manager = GetToolTipManager()) {
        manager->HideToolTip();
    }
    ClearScreenPointers();
    if (m_RootWindow) {
        m_RootWindow->DeleteAllChildren();
    }
    ForgetGenericToolTipWindow();
    ForgetNoticeToolTipWindow();
    // Gone with the root's children already; nothing is left to delete.
    ReleaseBasicToolTipWnd();
    ReleaseInfoCardWnd();
    ReleaseToolTipManager();
    SetDeferredDeleteDelay(0);
    RunDeferredDeletion(0);
    ResetGuiState();
    if (m_RootWindow) {
        m_RootWindow->ReleaseFontSprite();
    }
    m_SplashWindow = nullptr;
    // Only once no window is left: windows point into the cached records.
    ClearLayoutCache();
    DestroyWorldAndSaveArchive();
    // Every movie closed with its window above.
    ShutdownVideoSystem();
    ReleaseDefaultMovieSound();
    RemoveShellMovieClock();
    StopShellSound();
    if (CDrawManager* drawManager = GetDrawManager()) {
        if (platform::IGfxDevice* device = drawManager->GetD3DDevice()) {
            device->EvictManagedResources();
        }
    }
    DestroyGameEventCenter();
    DestroyAllGameObjects();
    // The name generator stays: the definition registry holds it to the end
    // of the run, emptied by the unload above.
    DebugMessage("GameUninitialize end");
}
