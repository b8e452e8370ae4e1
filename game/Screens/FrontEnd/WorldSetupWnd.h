#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMapSettings;
class CMapType;
class CMultiplayerMapData;
class CRandomPlacementReqDef;
class CSpinner;

// The second step of a new game (popup kind 1, "WorldSetupWnd"), after the
// sovereign choice: the world's size and map style, or a ready-made map
// loaded through the load dialog, and the difficulty and frequencies of the
// world's content. Every choice is kept in the preferences ([WorldSetup]);
// Next writes them into the new game's map settings (FillMapSettings),
// hands the loaded map's player count to the opponent set-up and shows it.
// The host of an online game uses the same screen with the multiplayer
// world sizes and the online game's map choice.
//
// The hidden seed field (control 32) holds the world's game start time from
// the first showing on; FillMapSettings seeds the new world with its value,
// so that one seed and one set of choices make one world.
//
// Made hidden by the shell and registered as the kind's window; the one
// screen is kept in a global (GetWorldSetupWnd).
//
// Threads: main thread.
class CWorldSetupWnd : public classEditFieldWin
{
public:
    static constexpr uint32_t CONTROL_TITLE = 0;
    static constexpr uint32_t CONTROL_BACK = 1;
    static constexpr uint32_t CONTROL_NEXT = 2;
    static constexpr uint32_t CONTROL_MAP_SETTINGS_TITLE = 3;
    static constexpr uint32_t CONTROL_MAP_NAME_TITLE = 4;
    static constexpr uint32_t CONTROL_MAP_NAME = 5;
    static constexpr uint32_t CONTROL_LOAD = 6;
    static constexpr uint32_t CONTROL_RANDOM_MAP = 7;
    // Each map setting's title, then its spinner: 8/9 world size, 10/11 map
    // style, 12/13 wildlands, 14/15 champions, 16/17 quests.
    static constexpr uint32_t CONTROL_WORLD_SIZE_TITLE = 8;
    static constexpr uint32_t CONTROL_WORLD_SIZE = 9;
    static constexpr uint32_t CONTROL_MAP_STYLE = 11;
    static constexpr uint32_t CONTROL_WILDLANDS = 13;
    static constexpr uint32_t CONTROL_CHAMPIONS = 15;
    static constexpr uint32_t CONTROL_QUESTS = 17;
    static constexpr uint32_t CONTROL_GAME_OPTIONS_TITLE = 18;
    // The six game options' titles (19..24) and spinners (25..30).
    static constexpr uint32_t CONTROL_OPTION_TITLE_FIRST = 19;
    static constexpr uint32_t CONTROL_DIFFICULTY = 25;
    static constexpr uint32_t CONTROL_MONSTERS = 26;
    static constexpr uint32_t CONTROL_PACING = 27;
    static constexpr uint32_t CONTROL_MAGIC = 28;
    static constexpr uint32_t CONTROL_RESOURCES = 29;
    static constexpr uint32_t CONTROL_RANDOM_EVENTS = 30;
    static constexpr uint32_t CONTROL_SEED_TITLE = 31;
    static constexpr uint32_t CONTROL_SEED = 32;
    static constexpr uint32_t CONTROL_SEED_FRAME = 33;
    static constexpr uint32_t CONTROL_PICTURE = 34;
    // The screen's back, which passes the spinners' notices on.
    static constexpr uint32_t CONTROL_BACKGROUND = 35;

    static constexpr uint32_t SPINNER_COUNT = 11;
    static constexpr int32_t RANDOM_WORLD = -1;

    static constexpr const char* PREFS_SECTION = "WorldSetup";
    static constexpr const char* TACTICAL_MAP_TYPE = "TacticalBattleMaps";
    static constexpr const char* TACTICAL_MAP_STYLE = "OneContinent";
    static constexpr const char* FALLBACK_WORLD_SIZE = "TinyMaps";
    static constexpr const char* DEFAULT_DIFFICULTY = "AIDiffLvl_Easy";
    static constexpr const char* RANDOM_VALUE = "Def_RANDOM";
    static constexpr const char* CUSTOM_MAP_STYLE = "CustomMapStyle";
    static constexpr const char* INVALID_FREQUENCY_TEXT = "Invalid Frequency Def";

    // Registers as the popup kind's window and becomes the global screen.
    explicit CWorldSetupWnd(MWin* parent);
    ~CWorldSetupWnd() override;

    // Once: BuildLayout, then the set-up screens' key map (no bindings).
    void Initialize() override;
    // The controls are made once the layout is there.
    int PollResources() override;
    // The title music, the world sizes, the base (the first time
    // OnFirstShow), the picture.
    void Show() override;
    // The character outline size the sovereign's figure changed goes back,
    // then the base.
    void Hide(bool notifyParent = false) override;
    // The seed from the world's game start time, a random world, then the
    // map [WorldSetup] "LastLoadedMap" when the map manager knows it.
    void OnFirstShow() override;
    // The load dialog's answer: a map chosen to load is applied.
    void SetMessageData(CMessageData* data) override;
    void Refresh() override {}
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The world-size list: refilled on the first single-player visit and
    // whenever the game switches between single-player and online.
    void FillWorldSizes();
    // The styles of the selected world size's map type, the style chosen
    // before kept selected when the type has it.
    void FillMapStyles();
    // Back to a random world: no map's player count, both map spinners
    // enabled.
    void ResetToRandomMap();
    // The map goes into the current map settings (file, type, style) and
    // the preferences; the opponents chosen so far are dropped. Nothing
    // without map settings or map.
    void ApplyLoadedMap(CMultiplayerMapData* map);
    // The choices into the current map settings and the tactical battles'
    // settings, every random choice drawn after the settings seeded the
    // generator. Without map settings, map type or style an error line and
    // the settings stay as they were.
    void FillMapSettings();
    // The choices into [WorldSetup]; a changed world size drops the
    // opponents chosen so far. Nothing without a preference store.
    void SaveWorldSettingsToPrefs();
    void OnButton(uint32_t index);

    // The loaded map's player count; RANDOM_WORLD for a random world.
    int32_t GetLoadedMapPlayerCount() const { return m_LoadedMapPlayers; }
    // One of the eleven spinners by control index; null before the
    // controls, for another index and for a control that is no spinner.
    CSpinner* GetSpinner(uint32_t controlIndex) const;

    // The spinner entry of one placement definition: its display name, or
    // INVALID_FREQUENCY_TEXT with an empty value name for a missing one.
    static void AddPlacementEntry(CSpinner& spinner, const CRandomPlacementReqDef* definition);
    // [WorldSetup] "WorldSize" as a map type's name: a name no map type has
    // becomes FALLBACK_WORLD_SIZE with a warning. Without a preference store
    // the default.
    static std::string ReadWorldSizePreference();
    // [WorldSetup] "Difficulty" as a difficulty level's internal name or
    // RANDOM_VALUE: any other name becomes DEFAULT_DIFFICULTY with a
    // warning.
    static std::string ReadDifficultyPreference();

private:
    void BuildLayout();
    void FillSpinners();
    void SelectPreferences();
    void UpdateSpinnerTooltip(uint32_t controlIndex);
    // The map type the world-size spinner names; one reference, null when
    // none.
    CMapType* FindSelectedMapType() const;
    // The seed field's number, else the world's game start time.
    int32_t ReadSeed() const;
    // The world's game start time (low 32 bits).
    static uint32_t GetWorldStartTime();
    void FillMultiplayerMapFile(CMapSettings& settings, std::string& mapFile, int32_t& mapFileFlag,
                                bool& publish) const;
    void FillTacticalSettings(int32_t seed);
    int32_t PickPlacementFrequency(uint32_t controlIndex, int32_t kind) const;

    int32_t m_LoadedMapPlayers = 0;
    // Set while the world sizes are the online game's.
    bool m_MultiplayerList = false;
    // The single-player list is filled on the first visit. The screen lives
    // as long as the program, so this is the program's first visit.
    bool m_RefillWorldSizes = true;
};

// The one screen; null before the shell made it and once it is deleted.
CWorldSetupWnd* GetWorldSetupWnd();
