#pragma once

// The world map view's place in the program: its layout type registered
// with the window library, the view made over the shell's root window when
// the first game shows, its map graphics built for each game and torn down
// at each game's end, and the view gone with the program.
//
// Threads: game thread.

// The layout control type "MainMapViewWindow". Once, at start-up.
void RegisterMainMapViewWindowType();
// After the world of a new or loaded game is built: the view (made the
// first time, over the whole screen) builds that world's map graphics.
// Nothing without a root window or a world.
void StartMainMapViewForGame();
// The world map shows: the view in front and shown.
void ShowMainMapView();
// Before a world goes (a game ended, another loaded): the view's map
// graphics torn down, the view hidden and the last frames' draw trees,
// which hold its graphics, released. Nothing without a view.
void EndMainMapViewGame();
// The view deleted (the program's end, before the game's scene sink goes).
void DestroyMainMapView();
