#pragma once

#include <cstddef>
#include <cstdint>

class CTileDesign;
class CTileDesignPath;
class IBSplineMotionPath;

// The walks built from tile-design paths, shared by every placed instance
// of a design: one b-spline per path, cached under the design's internal
// name (any letter case) and the path's index, and dropped when the design
// unloads (so a design loaded again under the name builds afresh, and a
// path object freed never leaves a stale key behind).
//
// Threads: one lock guards the cache; the tile design manager forgets a
// design on whatever thread unloads it, while the scene's thread builds.

// The cached walk of path pathIndex of design, built from path on first
// use, with one reference for the caller. Null for a null design or path,
// or when it cannot be made ("WARNING: " logged).
IBSplineMotionPath* GetPedestrianMotionPath(const CTileDesign* design, uint32_t pathIndex,
                                            const CTileDesignPath* path);
// Drops the cached walks of the design of that internal name (any case).
void ForgetPedestrianMotionPaths(const char* designName);
// Drops every cached walk.
void ClearPedestrianMotionPaths();
size_t GetPedestrianMotionPathCount();
