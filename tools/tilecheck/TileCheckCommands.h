#pragma once

// The commands of tilecheck. Each gets the arguments from its command name
// on (argv[0] is the command, as a program's argv[0] is its name) and
// returns the program's exit code: 0 done, 1 failed, 2 bad arguments.

// tilecheck mesh [--install DIR] [--material ID] FILE
int RunTileCheckMesh(int argc, char** argv);

// tilecheck design [--install DIR] [--user DIR] NAME
int RunTileCheckDesign(int argc, char** argv);
