#pragma once

#include <cstdint>

class CMovieWindow;
class MWin;

// The shell's full-screen movie window, "FullScreenMovie": a movie window
// under the root window, the display's size, hidden until a movie plays in
// it over every other window. Its end (0x0400) and its skip (0x0401) reach
// the root window, which hides it again.
//
// Threads: main thread.

// Made once; the one made before is returned. Null without a root window.
CMovieWindow* CreateFullScreenMovieWindow(MWin* root, int32_t width, int32_t height);
// Null before it is made and once the window tree has deleted it.
CMovieWindow* GetFullScreenMovieWindow();
// Shows the window in front of the others with the keyboard focus and plays
// the movie once, fitted to the screen's width, or to its height when the
// movie is the wider of the two. 1 when it plays; 0 without the window, a
// name or a movie that opens (the window then stays hidden).
int PlayFullScreenMovie(const char* path);
// What the root window does with a movie window's end (0x0400) or skip
// (0x0401) notice: the full-screen window hides when the skip is its own or
// its movie is over; another window's notice leaves it playing. 1 (handled).
int OnFullScreenMovieOver(uint32_t message);
