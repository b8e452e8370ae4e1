#pragma once

#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>

class CCloudGraphic;
class IScene;

// What the dressing options ask for: the world-map view's cloth-map mode,
// the tile-yield billboards, the pedestrians, the level-of-detail sweep and
// a unit ordered somewhere with its path line shown.
struct SWorldCheckDressingOptions
{
    bool clothMap = false;      // --cloth-map: terrain passes 1 and 2 with the icons
    bool tileYields = false;    // --tile-yields
    bool pedestrians = false;   // --pedestrians: the tile designs' levelled characters made
    bool lodSweep = false;      // --lod-sweep
    int32_t pathUnit = -1;      // --path-unit ID X,Y; -1 none
    int32_t pathX = 0;
    int32_t pathY = 0;
};

// What ParseWorldCheckDressingOption made of an option.
enum class EWorldCheckDressingParse
{
    NOT_DRESSING,   // not a dressing option
    SWITCH,         // a switch read; no value taken
    VALUES,         // the option and the count of values given by valuesTaken
    BAD,            // a value was missing or malformed
};

// One option and the arguments after it (null past the end of the line);
// valuesTaken gets how many arguments were read after the option.
EWorldCheckDressingParse ParseWorldCheckDressingOption(const char* option, const char* first, const char* second,
                                                       SWorldCheckDressingOptions& dressing, int32_t& valuesTaken);

// What the world map view does for what stands on the tiles, done here on
// worldcheck's own path: the cloth map's icon module over the run's scene with its six
// terrain atlases, the icon batches rebuilt every frame and the tile-yield
// billboards after each refresh of the markers, the tile designs'
// characters animated and their marks cleared, the path lines' clock and
// stretch, and the clouds over the map. Also the unit ordered along a path
// (--path-unit), the level-of-detail sweep (--lod-sweep) and the report's
// dressing lines.
//
// Threads: the game thread.
class CWorldCheckDressing
{
public:
    explicit CWorldCheckDressing(const SWorldCheckDressingOptions& options);
    ~CWorldCheckDressing();
    CWorldCheckDressing(const CWorldCheckDressing&) = delete;
    CWorldCheckDressing& operator=(const CWorldCheckDressing&) = delete;

    // Before the game starts: the pedestrians' switch.
    void Prepare() const;
    // After the game started: false, with an "ERROR: " line, for a path
    // unit the world lacks or a tile off the map.
    bool CheckPathUnit() const;
    // Called with the scene after the map is built: the icons' module, the
    // switches (with --tile-yields the city-site overlay option and the
    // HUD its markers draw from, WorldCheckYieldHud.h), the clouds, the
    // path unit ordered. False, with an "ERROR: " line, when the module or
    // the HUD cannot start; a cloud group that cannot be made is only
    // warned of.
    bool Build(IScene* scene, const std::string& installFolder);
    // Before the scene's update: the designs' characters animated as last
    // frame's draw marked them, the marks cleared, the path lines' clock
    // and stretch for the camera's zoom.
    void BeforeUpdate(float seconds, IScene& scene);
    // After the objects' graphic pass: the markers refreshed, the icon
    // batches rebuilt where they changed.
    void AfterUpdate();
    // After a lost device was restored, as the map view rebuilds its
    // graphics: the clouds made again, every icon batch refilled.
    void Restore(IScene& scene);
    // The eye toward its target in steps; each level-of-detail container's
    // level value and its children's transparency at each step.
    void SweepLevelsOfDetail(IScene& scene) const;
    // The report's lines: merged tile designs, leaves, icons, path lines
    // and clouds.
    void PrintReport() const;
    // The clouds, the module and the HUD let go, before the scene.
    void Release();

private:
    bool BuildClouds(IScene* scene);
    void OrderPathUnit();

    const SWorldCheckDressingOptions& m_Options;
    bool m_IconsStarted = false;
    bool m_Ordered = false;
    SmartPtr<CCloudGraphic> m_Clouds;
};
