#pragma once

// The commands of defcheck, each given the words after its name, with the
// definitions loaded. Each answers the program's exit code: 0 done, 1 a
// failure reported, 2 bad words.

// hut TERRAIN --rating R --seed N: the goodie-hut type chosen for the
// terrain (a terrain type's internal name, or -1 for any), its name,
// treasure and guardian encounters.
int RunDefcheckHut(int argc, char** argv);
