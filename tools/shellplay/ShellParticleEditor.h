#pragma once

#include <string>
#include <vector>

// What a shellplay script reads of the particle editor. The script acts on
// the editor by clicks, keys and typing alone; this only reports what the
// editor holds and what the effect registry plays.
//
//   print particleeditor   a line each:
//     particleeditor: effect NAME "DISPLAY" internal INTERNAL, repeat R, frames N, backup NAME|none,
//                     shown|hidden, return T, tab colours|keyframes, selected I, counter C
//     particleeditor: frame I NAME at T: emitter|beam INTERNAL "DISPLAY", lifetime L, colour FILE,
//                     shape FILE, technique T, order O, visibility V   (one a frame; "missing" without
//                     its blueprint)
//     particleeditor: row I NAME start T length L                     (one a row of the list)
//     particleeditor: colours COLOUR, shape SHAPE, order O, technique T, visibility V, strip N, fps F,
//                     switches A B C D E                               (while the colours tab shows)
//     particleeditor: keyframes set SHORT of N keyframes, keyframe K: (TIME, VALUE, VARIATION) ...
//                     (while the keyframes tab shows)
//     particleeditor: registered NAME: N frames NAME@T ...            (the registry's effect of the
//                     edited effect's name: what a game would play)
//
//   print effect NAME      the registry's effect sequence of that name, as a
//                          game would play it: "effect NAME: N frames NAME@T ...", or "effect NAME: none"
//
// Numbers as the editor shows them ("%.2f").
//
// Threads: the game thread.
class CShellParticleEditor
{
public:
    // False with the reason without the editor window.
    static bool Describe(std::vector<std::string>& linesOut, std::string& errorOut);
    // Never fails: a name the registry lacks reads "none".
    static std::string DescribeRegisteredEffect(const std::string& name);
};
