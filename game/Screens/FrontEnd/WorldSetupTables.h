#pragma once

#include "engine/Core/Prefs.h"
#include "game/Screens/FrontEnd/WorldSetupWnd.h"

#include <cstdint>
#include <string>

// The world set-up screen's spinner tables and preference readers, shared
// by its window, layout and settings sources. Our own texts: the tooltip
// formats are formatted through the checked formatter all the same, as every
// key format is.

inline constexpr const char* WORLD_SETUP_DEFAULT_WORLD_SIZE = "SmallMaps";
inline constexpr const char* WORLD_SETUP_DEFAULT_MAP_STYLE = "Balanced";

// [WorldSetup] KEY; without a preference store the default. A read writes
// the default back, as every preference read does.
inline std::string ReadWorldSetupText(const char* key, const char* defaultValue)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetString(CWorldSetupWnd::PREFS_SECTION, key, defaultValue)
                            : std::string(defaultValue);
}

inline int32_t ReadWorldSetupInt(const char* key, int32_t defaultValue)
{
    CPrefs* prefs = GetPrefs();
    return prefs != nullptr ? prefs->GetInt(CWorldSetupWnd::PREFS_SECTION, key, defaultValue) : defaultValue;
}

// A spinner of the screen: its control and the format of its tooltip's
// string key (the selected index, or for the random events the selected
// value name).
struct SWorldSetupSpinnerRow
{
    uint32_t control;
    const char* tooltipFormat;
    bool tooltipByName;
};

inline constexpr SWorldSetupSpinnerRow WORLD_SETUP_SPINNER_ROWS[CWorldSetupWnd::SPINNER_COUNT] = {
    {CWorldSetupWnd::CONTROL_WORLD_SIZE, "WorldSize%dTooltip", false},
    {CWorldSetupWnd::CONTROL_MAP_STYLE, "MapType%dTooltip", false},
    {CWorldSetupWnd::CONTROL_WILDLANDS, "WildlandFreq%dTooltip", false},
    {CWorldSetupWnd::CONTROL_CHAMPIONS, "ChampionFreq%dTooltip", false},
    {CWorldSetupWnd::CONTROL_QUESTS, "QuestFreq%dTooltip", false},
    {CWorldSetupWnd::CONTROL_DIFFICULTY, "Difficulty%dTooltip", false},
    {CWorldSetupWnd::CONTROL_MONSTERS, "MonsterFreq%dTooltip", false},
    {CWorldSetupWnd::CONTROL_PACING, "Pacing%dTooltip", false},
    {CWorldSetupWnd::CONTROL_MAGIC, "MagicStrength%dTooltip", false},
    {CWorldSetupWnd::CONTROL_RESOURCES, "ResourceFreq%dTooltip", false},
    {CWorldSetupWnd::CONTROL_RANDOM_EVENTS, "RandomEventFreq_%s_Tooltip", true},
};

// A spinner whose choice is kept in [WorldSetup] as its selected index.
// placementKind: the kind of the random placement definitions it lists, -1
// for a spinner of numbered window strings; defaultIndex: -1 for half the
// kind's definition count.
struct SWorldSetupIndexRow
{
    uint32_t control;
    const char* preference;
    int32_t placementKind;
    int32_t defaultIndex;
    const char* numberedPrefix;   // the window strings' key prefix, or null
    uint32_t numberedCount;
};

// In the order the preferences are written.
inline constexpr SWorldSetupIndexRow WORLD_SETUP_INDEX_ROWS[] = {
    {CWorldSetupWnd::CONTROL_WILDLANDS, "WildlandFrequency", -1, 2, "WildlandFreq", 5},
    {CWorldSetupWnd::CONTROL_CHAMPIONS, "ChampionFrequency", 5, 2, nullptr, 0},
    {CWorldSetupWnd::CONTROL_QUESTS, "QuestFrequency", 4, 2, nullptr, 0},
    {CWorldSetupWnd::CONTROL_MONSTERS, "MonsterFrequency", 3, -1, nullptr, 0},
    {CWorldSetupWnd::CONTROL_PACING, "GamePacing", -1, 1, "Pacing", 3},
    {CWorldSetupWnd::CONTROL_MAGIC, "ShardFrequency", 2, -1, nullptr, 0},
    {CWorldSetupWnd::CONTROL_RESOURCES, "ResourceFrequency", 0, -1, nullptr, 0},
};

// The entries before "Random" of the numbered spinners.
inline constexpr uint32_t WORLD_SETUP_WILDLAND_LEVELS = 5;
inline constexpr uint32_t WORLD_SETUP_PACING_LEVELS = 3;
