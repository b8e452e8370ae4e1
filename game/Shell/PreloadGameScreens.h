#pragma once

class MWin;

// The heavy in-game windows load their layouts and textures while the
// loading screen shows a world being built, so that the first turn opens
// without a wait: the main game window, the kingdom window with its pages,
// the diplomacy, tactical battle and computer-player message windows, the
// chat dialog, the main actions popup and the injury box, found by their
// popup class names; a window the program does not have is skipped, and one
// whose resources are in place is left alone (a second world of the run
// loads nothing again). The shell pumps its messages between groups, and
// the loading bar moves two steps.
//
// Threads: the game thread (the world-creation process).
void PreloadGameScreens();

// The resources of the window and, for each child that is an edit-field
// window, of that child and its own children, each only while its
// PollResources answers 0. Nothing for null.
void LoadWindowTreeResources(MWin* window);
