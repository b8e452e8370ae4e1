#pragma once

// The commands of defcheck, each in a file of its own. Each takes the words
// after its name and returns the program's exit code.

// names RULESET [--seed N] [--count K] [--install FOLDER]
int RunDefcheckNames(int argc, char** argv);
