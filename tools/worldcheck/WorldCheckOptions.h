#pragma once

#include "tools/worldcheck/WorldCheckDressing.h"
#include "tools/worldcheck/WorldCheckOverlays.h"

#include <cstdint>
#include <string>

// The camera presets, all looking at the local player's start tile: from
// straight above, from the world map view's usual slant, and from low over
// the ground, where the sectors' levels of detail fall away with distance.
enum class EWorldCheckView
{
    TOP,
    OBLIQUE,
    LOW,
};

// What the local player's fog of war shows: what turn zero's sight
// explored, every tile visible, or nothing explored.
enum class EWorldCheckExplore
{
    START,
    ALL,
    NONE,
};

// The graphics --hide leaves out of the picture, as bits: the kinds of
// ground graphic, the terrain itself (made, not drawn) and the units (no
// graphic built), the last two for pictures that must lack them.
enum EWorldCheckHide : uint32_t
{
    WORLD_CHECK_HIDE_WATER = 1u << 0,
    WORLD_CHECK_HIDE_ROADS = 1u << 1,
    WORLD_CHECK_HIDE_ZOC = 1u << 2,
    WORLD_CHECK_HIDE_CLIFFS = 1u << 3,
    WORLD_CHECK_HIDE_CHASMS = 1u << 4,
    WORLD_CHECK_HIDE_TERRAIN = 1u << 5,
    WORLD_CHECK_HIDE_UNITS = 1u << 6,
};

// What a worldcheck run is asked for.
struct SWorldCheckOptions
{
    std::string installFolder;   // empty: the built-in data folder
    std::string userFolder;      // empty: the player's
    std::string mapName = "Graphics_Test";
    int32_t players = 2;         // the local human (player 0) and computer players
    uint32_t seed = 1;
    int32_t turns = 0;           // turns played after turn zero, as autoplay plays them
    EWorldCheckView view = EWorldCheckView::OBLIQUE;
    bool cameraGiven = false;    // --camera: eye and target below replace the view
    float eye[3] = {};
    float target[3] = {};
    int32_t width = 1024;
    int32_t height = 768;
    std::string pngPath;         // empty: nothing saved
    uint32_t frames = 3;
    int32_t terrainPass = 0;     // the terrain render pass selector's value
    bool basic = false;          // "BASIC"
    bool noFog = false;          // "NOFOG"
    EWorldCheckExplore explore = EWorldCheckExplore::START;
    bool grid = false;           // the "DrawGrid" display preference and the editor grid
    int32_t shaderModel = 3;
    bool graphicsThread = false; // "GFXTHREAD"
    uint32_t loseDeviceAt = 0;   // 0: never
    bool pick = false;
    int32_t pickX = 0;           // window pixels
    int32_t pickY = 0;
    bool report = false;
    uint32_t hidden = 0;         // EWorldCheckHide bits
    float cameraHeight = 0.0f;   // above 0: the view's eye at this world height
    int32_t alwaysRefresh = -1;  // -1: the game's own start value; else the flag's value
    bool layRoad = false;        // --lay-road: a road laid before the last frames
    int32_t layRoadX = 0;        // map tile
    int32_t layRoadY = 0;
    int32_t layRoadLevel = 0;
    uint32_t zoomSweep = 0;      // --zoom-sweep: steps of the zoom after the frames; 0 none
    int32_t fadeUnit = -1;       // --fade-unit: the unit sent into the fog; -1 none
    int32_t attackUnit = -1;     // --attack-unit: the unit ordered to attack; -1 none
    bool events = false;         // --events: every animation event printed
    SWorldCheckOverlayOptions overlays;
    SWorldCheckDressingOptions dressing;
};

// What ParseWorldCheckOptions found.
enum class EWorldCheckParse
{
    RUN,
    HELP,
    BAD,   // an "ERROR: worldcheck: " line went to standard error
};

// The command line into options, every value checked: an unknown option,
// a missing or malformed value, a value out of range or options that
// contradict each other are BAD, and options keeps what was read so far.
EWorldCheckParse ParseWorldCheckOptions(int argc, const char* const* argv, SWorldCheckOptions& options);

void PrintWorldCheckUsage();
