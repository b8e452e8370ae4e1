#pragma once

#include <string>

// What every artgen command is given: the folder of its readable sources
// (the command's own subfolder), the folder it writes into, and the log
// where the engine's modules say why they refused something.
struct SArtGenFolders
{
    std::string sources;
    std::string out;
    std::string log;
    std::string command;   // as typed, for the summary line
};

// 0 when every file was made and written, 1 when any failed (each failure
// printed as an "ERROR: " line on standard error).
using ArtGenCommand = int (*)(const SArtGenFolders& folders);

// gfx: the sample textures of data/Gfx from tools/artgen/gfx/**/*.txt, and
// its texture packs from the source folders named "*.dodurur" (a ZIP of the
// folder's textures, made from its descriptions, and of its other files as
// they are).
// scene: the same from tools/artgen/scene, the pictures the scene samples
// draw (billboards, quads, backgrounds).
// gui: the same from tools/artgen/gui, the layout packs of data/Screens
// (folders named "*.zudedo": "package.ini" as it is, or generated from a
// "package.gen", and the images of the layout).
// effects: the same from tools/artgen/effects, the textures the sample
// effects draw their particles and beams with.
int RunArtGenGfx(const SArtGenFolders& folders);

// hud: the badges' sample art into an install folder (artgen hud --out
// data): tools/artgen/hud/Gfx into Gfx/, tools/artgen/hud/Screens into
// Screens/, and the pedestrian models.
int RunArtGenHud(const SArtGenFolders& folders);
// The pedestrian models ("gfx/pedestrians/F_Citizen_M.x", "Citizen_M.x" and
// their animation pack "Citizen_AP.x") and the developer map's ground tiles
// ("gfx/gamedraw/Ground_*.hkb") under gfxFolder.
int RunArtGenHudModels(const std::string& gfxFolder);

// terrain: the ground textures the terrain and environment definitions of
// the data folder name ("terrain/ground/NAME.png" for each), and the fixed
// textures the terrain draws with: its detail normals, the fog's two cloud
// maps, the grid cell, the three cloth-map parchments and the cloth map's
// river pieces and mountain ranges (artgen terrain --out data/Gfx).
int RunArtGenTerrain(const SArtGenFolders& folders);

// crests: the crest pictures the crest and faction definitions of the data
// folder name: each crest's main and torn pictures and each faction's small
// crest, shields in the colours of the faction that prefers the crest
// (artgen crests --out data/Gfx).
int RunArtGenCrests(const SArtGenFolders& folders);

// pieces: the piece models the terrain graphics lay over the tiles
// ("gfx/hkb/roads/R1_*.hkb", one a road piece kind) and the ground textures
// the road level definitions of the data folder name ("terrain/roads/NAME.png")
// (artgen pieces --out data/Gfx).
int RunArtGenPieces(const SArtGenFolders& folders);
// The cliff and chasm-edge piece models of artgen pieces; false when one was not written.
bool WriteCliffAndChasmPieces(const SArtGenFolders& folders);

// anim: the sample animation files of data/Gfx/Models (artgen anim --out data/Gfx).
int RunArtGenAnim(const SArtGenFolders& folders);
// animfixtures: the damaged animation files the tests refuse: one cut short,
// one binding a bone the skeleton lacks, one without a root container.
int RunArtGenAnimFixtures(const SArtGenFolders& folders);

// units: the sample units' models (a humanoid a people of the unit types,
// the boats' hulls), the animations their packs name, the worker's shovel,
// and the textures of tools/artgen/units: the cloth map's unit shadow and
// the eyes of the eye definitions, each in three frames (artgen units --out
// data/Gfx).
int RunArtGenUnits(const SArtGenFolders& folders);

// movies: the sample clips of data/Movies (artgen movies --out data/Movies).
int RunArtGenMovies(const SArtGenFolders& folders);
// moviefixtures: the broken clips the movie tests refuse: one cut short in
// its first frame, one without a video stream, and two whose headers claim a
// 0 x 0 and a 40000 x 30000 picture.
int RunArtGenMovieFixtures(const SArtGenFolders& folders);

// sound: the sample sounds of the install folder, one pure tone a file
// (artgen sound --out data).
int RunArtGenSound(const SArtGenFolders& folders);

// multiplayermaps: the install folder's "MultiplayerMaps.zip", the map files
// of online games under "Maps/" as data/Data/Maps has them with their
// thumbnails, and a thumbnail ("NAMEThumb.png") beside every map of
// Data/Maps and its subfolders (artgen multiplayermaps --out data).
int RunArtGenMultiplayerMaps(const SArtGenFolders& folders);
