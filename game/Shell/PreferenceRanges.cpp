#include "game/Shell/PreferenceRanges.h"

#include "game/platform/SoundSystem.h"

#include <iterator>

namespace
{
// The root window's size is kept in 16 bits, and no texture a window is drawn
// into grows past 16384 pixels a side.
constexpr int32_t PREFERENCE_MAX_SURFACE = 16384;
// A range is what a setting can mean, which may reach past its slider: the
// tools wait 8 s for a tooltip where the slider stops at 5 s.
constexpr int32_t PREFERENCE_PERCENT = 100;
constexpr int32_t PREFERENCE_MAX_TURNS = 1000;
constexpr int32_t PREFERENCE_MAX_DELAY_MS = 60000;
// The sound system reads a volume above 100 as hundredths of a percent.
constexpr int32_t PREFERENCE_MAX_VOLUME = 10000;

// By section, in the options screen's order where it shows the setting.
const SPrefsRange PREFERENCE_RANGES[] = {
    {"Video", "DisplayWidth", 640, PREFERENCE_MAX_SURFACE},
    {"Video", "DisplayHeight", 480, PREFERENCE_MAX_SURFACE},
    // Samples a pixel; the spinner lists what the device offers.
    {"Video", "Multisample", 0, 32},
    {"Video", "MaxMipMapLevels", 0, 16},
    {"Video", "MaxTextureAtlasWidth", 256, PREFERENCE_MAX_SURFACE},
    {"Video", "MaxTextureAtlasHeight", 256, PREFERENCE_MAX_SURFACE},
    // In hundredths of full light; the slider offers 0 to 5.
    {"Video", "AmbientLight", 0, PREFERENCE_PERCENT},
    {"Video", "Brightness", 0, PREFERENCE_PERCENT},
    {"Video", "Contrast", 0, PREFERENCE_PERCENT},
    {"Video", "HDRSoftness", 0, PREFERENCE_PERCENT},
    {"Video", "HDRMinTone", 0, PREFERENCE_PERCENT},
    {"Video", "HDRMaxTone", 0, PREFERENCE_PERCENT},
    {"Video", "HDRStride", 0, PREFERENCE_PERCENT},
    {"Video", "HDRBloomIntensity", 0, PREFERENCE_PERCENT},
    {"Video", "HDRSceneSaturation", 0, PREFERENCE_PERCENT},
    {"Video", "HDRBloomSaturation", 0, PREFERENCE_PERCENT},
    {"Video", "HDRExposure", 0, PREFERENCE_PERCENT},
    {"Video", "HDRGaussian", 0, PREFERENCE_PERCENT},
    {"Video", "HDRBrightnessBias", 0, PREFERENCE_PERCENT},

    {"Sound", "MovieVolume", 0, PREFERENCE_MAX_VOLUME},
    {"Sound", "MusicVolume", 0, PREFERENCE_MAX_VOLUME},
    {"Sound", "EventMusicVolume", 0, PREFERENCE_MAX_VOLUME},
    {"Sound", "AmbienceVolume", 0, PREFERENCE_MAX_VOLUME},
    {"Sound", "SFXVolume", 0, PREFERENCE_MAX_VOLUME},
    {"Sound", "SpeakerConfig", 0, SPEAKER_CONFIG_COUNT - 1},

    // The edge-scroll speed is read as a float as well, held to the same ends.
    {"Display", "EdgeScrollSpeed", 0, 1000},
    {"Display", "MaxEdgeScrollSpeed", 1, 1000},
    {"Display", "NumScrollSpeedSettings", 0, PREFERENCE_PERCENT},
    {"Display", "EdgeScrollDelay", 0, PREFERENCE_MAX_DELAY_MS},
    {"Display", "ClothMapFogBrightness", 0, PREFERENCE_PERCENT},
    // The environment props' level, as the spinner and the numbered option hold it.
    {"Display", "EnvPropsTitle", 0, 5},
    {"Display", "EnvironmentProps", 0, 5},
    {"Display", "UnitScale", 0, 4},

    {"GameOptions", "AutoSaveTurns", 0, PREFERENCE_MAX_TURNS},
    {"GameOptions", "BattleThreshold", 0, PREFERENCE_MAX_TURNS},
    {"GameOptions", "BattleAnimSpeed", 0, 2},
    {"GameOptions", "ToolTipsDelay", 0, PREFERENCE_MAX_DELAY_MS},
    {"GameOptions", "ScreenShotFormat", 0, 4},
    // Seconds above the built-in ten; a day at most keeps the milliseconds in 32 bits.
    {"GameOptions", "TurnTimer", 0, 86400},

    // A counter that names the next snapshot's file.
    {"FacebookSettings", "SnapshotCount", 0, 1000000000},
};
} // namespace

const SPrefsRange* GetPreferenceRangeTable(size_t& count)
{
    count = std::size(PREFERENCE_RANGES);
    return PREFERENCE_RANGES;
}
