#pragma once

// The city's windows the shell's window factory makes (city details, city
// level-up, outpost upgrade, trophy) show a city, an outpost or a trophy
// of the running game, and the computer-player message window a speaker or
// a city of it (its message goes unanswered). When that game ends, or a load replaces its world,
// each shown one hides and so lets go of what it shows, and the requests
// still queued for them (whose message data hold the old world's objects)
// are dropped; a window hidden already holds nothing. The popup showing
// another kind stays. The build list and the train window are the main
// game window's and let go in its ClearPanels.
//
// Threads: main (game) thread.
void ReleaseCityScreens();
