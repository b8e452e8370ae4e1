#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What a shellplay script reads of the tile editor, and where it aims in
// its 3D view. The script acts on the editor by clicks and keys alone;
// these only aim the pointer and report what the editor holds.
//
//   at ground X,Z      the next input's position is the window pixel where
//                      the tile editor's view shows the ground point
//                      (X, 0, Z) through its camera (the tile runs from -50
//                      to 50 both ways): "  aim PX,PY"
//   print tileeditor   the editor's state, a line each:
//     tileeditor: design NAME "DISPLAY" [clone], mask M, decal "PATH", PRIMARY R,G,B,A ...
//                 (a clone's unique suffix after " ^CLONE^ " as "[unique suffix]")
//     tileeditor: view at X,Y size W x H, mode M, grid N cells of S, snap S, offset (X, Y, Z),
//                 effect scale S, terrain T, LOD filter L/S exact E, bloom B, markers K
//     tileeditor: camera target (X, Y, Z) distance D pitch P yaw Y
//     tileeditor: tool T, tools value "TEXT", grid entries N, LOD override O exclusive E
//     tileeditor: selected object NAME at (X, Y, Z) scale S rotation (X, Y, Z) LOD L
//                 | selected effect NAME | placing NAME | selected none
//     tileeditor: object NAME at (X, Y, Z) scale S rotation (X, Y, Z) LOD L model MODEL, graphic | graphic hidden | no graphic
//                 (one an object)
//     tileeditor: effect NAME of EFFECT at (X, Y, Z) scale S   (one an effect)
//
// Threads: the game thread.
class CShellTileEditor
{
public:
    // "ground X,Z" after "at": false with the reason without a shown view,
    // for words that are no point, or when the camera cannot project it.
    static bool AimAtGround(const std::string& point, int32_t& pixelX, int32_t& pixelY, std::string& errorOut);
    // "print tileeditor": false with the reason without the editor window.
    static bool Describe(std::vector<std::string>& linesOut, std::string& errorOut);
};
