#pragma once

#include <cstdint>
#include <string>
#include <vector>

// tilecheck: loads the definitions of an install folder as the game does and
// prints what one command asks about terrain and tiles, one fact a line, for
// developers and for tests that compare the lines.
//
//   tilecheck [--install <folder>] [--log <file>] <command> <arguments>...
//
// The install folder is the current folder when it holds "Data", else the
// one the program was built with. The log goes to <file>, by default
// "tilecheck.log" in the temporary folder. Exit code 0 when the command ran,
// 1 when it failed (an "ERROR: " line says why), 2 for a wrong command line.
//
// Each command lives in a file of its own (TileCheck<Command>.cpp), is
// declared here and is listed, with its usage line, in the dispatch table of
// TileCheck.cpp.

// A command's entry: the words after its name; the exit code.
using TileCheckCommand = int (*)(const std::vector<std::string>& arguments);

// terrain [NAME] [--seed N] [--draws K] [--battle-size S]: each terrain type
// (or the one named) with its resolved border tables, environments, props,
// tactical map lists and seeded draws of each (TileCheckTerrain.cpp).
int RunTileCheckTerrain(const std::vector<std::string>& arguments);
// mesh [--material ID] FILE: a text .x model of the install folder as the
// terrain graphics load it, the terrain mesh copied out of it and a ribbon
// over its bounds cut to a rectangle (TileCheckMesh.cpp). Reads no
// definitions.
int RunTileCheckMesh(const std::vector<std::string>& arguments);
// design [--user DIR] NAME: the core tile designs, then those of the user's
// tiles folder (DIR, else "Tiles" in the user folder), linked; the design
// named printed (fields, colours, sub-tile mask, cache key, objects with
// LOD band and world matrix, paths, effect triggers), then written, read
// back and written again, and its image record saved, read and saved
// again, each pair compared byte for byte (TileCheckDesign.cpp).
int RunTileCheckDesign(const std::vector<std::string>& arguments);

// What design's --png options ask for (TileCheckDesignPng.cpp).
struct STileCheckDesignPng
{
    std::string png;            // --png FILE; empty: no picture
    bool paths = false;         // --paths: every path's curve and markers shown
    bool pedestrians = false;   // --pedestrians: the walkers switched on
    float spinSeconds = 0.0f;   // --spin-seconds S: updated that long first
    uint32_t instances = 1;     // --instances N (1 to 6), one a tile along a row
};
// The design's instances on a flat test ground, drawn as the tile editor
// draws them and written to the PNG; then per instance its heights, spin
// angles and fades, the base graphic's objects by design index and, with
// two instances or more, an object added and every instance rebuilt. The
// exit code.
int RunTileCheckDesignPng(const std::string& name, const STileCheckDesignPng& options);

// The install folder the command line named, or the default.
const std::string& GetTileCheckInstallFolder();

// Prints "ERROR: tilecheck: <message>" on stderr and into the log; 1.
int ReportTileCheckError(const std::string& message);
// A whole decimal number within [low, high], nothing after it.
bool ParseTileCheckNumber(const std::string& text, long long low, long long high, long long& value);
