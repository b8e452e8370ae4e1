/*
 * Turns a tile design's waypoints into b-spline walks and keeps them in one map for the whole
 * process, so asking twice for the same name and index gives the same object. A lookup makes its
 * key, takes the lock, builds on a miss and adds a reference for the caller. Forgetting and
 * clearing give back only the map's own reference, so a walk a caller still holds outlives its
 * entry.
 */
#include "game/hud/PedestrianMotionPaths.h"

#include "engine/Core/DebugLog.h"
#include "engine/IBSplineMotionPath.h"
#include "engine/Renderer/GFXMath.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "platform/os/AsciiText.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace
{
// Design names compare in any letter case, as the tile design manager's do.
using TMotionPathKey = std::pair<std::string, uint32_t>;

struct SPedestrianMotionPathCache
{
    std::mutex lock;
    std::map<TMotionPathKey, IBSplineMotionPath*> paths;   // one reference each
};

SPedestrianMotionPathCache& GetMotionPathCache()
{
    // Never destroyed: a manager let go at exit may still ask.
    static SPedestrianMotionPathCache* cache = new SPedestrianMotionPathCache();
    return *cache;
}

std::string MakeMotionPathNameKey(const char* name)
{
    // A null name shares the key of an empty one, as a std::string must not be built from null.
    std::string key = name != nullptr ? name : "";
    for (char& c : key) {
        c = platform::AsciiToLower(c);
    }
    return key;
}

IBSplineMotionPath* BuildPedestrianMotionPath(const CTileDesignPath& path)
{
    IBSplineMotionPath* motion = CreateBSplineMotionPath();
    if (motion == nullptr) {
        EchoDebugMessage("WARNING: CPedestrianManager FAILED to create b-spline motion path - out of memory");
        return nullptr;
    }
    // Each waypoint's time is the walk to it: the path's total is their sum.
    for (uint32_t i = 0; i < path.GetWaypointCount(); ++i) {
        CTileDesignPathWaypoint* waypoint = path.GetWaypoint(i);
        // A missing waypoint adds neither a point nor its time.
        if (waypoint == nullptr) {
            continue;
        }
        const SVector3& p = waypoint->GetPosition();
        motion->AddPoint(GFXVector3{p.x, p.y, p.z}, waypoint->GetTimeToWaypoint());
        // GetPosition's result may refer into the waypoint, so the reference goes back only after
        // the last use of p.
        waypoint->Release();
    }
    return motion;
}
} // namespace

IBSplineMotionPath* GetPedestrianMotionPath(const CTileDesign* design, uint32_t pathIndex,
                                            const CTileDesignPath* path)
{
    if (design == nullptr || path == nullptr) {
        return nullptr;
    }
    SPedestrianMotionPathCache& cache = GetMotionPathCache();
    const TMotionPathKey key(MakeMotionPathNameKey(design->GetInternalName()), pathIndex);
    // Held through the build as well, so two threads asking for the same new walk cannot both make
    // it.
    std::lock_guard<std::mutex> hold(cache.lock);
    auto found = cache.paths.find(key);
    if (found == cache.paths.end()) {
        IBSplineMotionPath* built = BuildPedestrianMotionPath(*path);
        // A failed build leaves no entry, so the next request tries again.
        if (built == nullptr) {
            return nullptr;
        }
        // CreateBSplineMotionPath's reference becomes the cache's.
        found = cache.paths.emplace(key, built).first;
    }
    // Counted while the lock is held: otherwise another thread could forget the design and release
    // the last reference first.
    found->second->AddRef();
    return found->second;
}

void ForgetPedestrianMotionPaths(const char* designName)
{
    if (designName == nullptr) {
        return;
    }
    SPedestrianMotionPathCache& cache = GetMotionPathCache();
    const std::string name = MakeMotionPathNameKey(designName);
    std::lock_guard<std::mutex> hold(cache.lock);
    // Keys sort by name, then index, so (name, 0) comes before all others of the design and its
    // walks lie side by side. With ("farm", 0), ("farm", 2) and ("house", 0) cached, forgetting
    // "farm" erases two and stops at "house".
    auto it = cache.paths.lower_bound(TMotionPathKey(name, 0));
    while (it != cache.paths.end() && it->first.first == name) {
        it->second->Release();
        it = cache.paths.erase(it);
    }
}

void ClearPedestrianMotionPaths()
{
    SPedestrianMotionPathCache& cache = GetMotionPathCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    // The map holds plain pointers, so clear alone would leak every reference.
    for (auto& entry : cache.paths) {
        entry.second->Release();
    }
    cache.paths.clear();
}

size_t GetPedestrianMotionPathCount()
{
    SPedestrianMotionPathCache& cache = GetMotionPathCache();
    std::lock_guard<std::mutex> hold(cache.lock);
    return cache.paths.size();
}
