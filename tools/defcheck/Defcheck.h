#pragma once

#include <string>
#include <vector>

// defcheck: loads the definitions of an install folder as the game does
// (every definition file, then the end-of-load and link passes) and prints
// what one command asks about them, one fact a line, for developers and for
// tests that compare the lines.
//
//   defcheck [--install <folder>] [--log <file>] <command> <arguments>...
//
// The install folder is the current folder when it holds "Data", else the
// one the program was built with. The log goes to <file>, by default
// "defcheck.log" in the temporary folder. Exit code 0 when the command ran,
// 1 when it failed (an "ERROR: " line says why), 2 for a wrong command line.
//
// Each command lives in a file of its own and is listed in the dispatch
// table of DefcheckMain.cpp.

// A command's entry: the words after its name; the exit code.
using DefcheckCommand = int (*)(const std::vector<std::string>& arguments);

// tech [TREE] [--pacing 0|1|2] [--researched N] [--campaign PCT]
int RunDefcheckTech(const std::vector<std::string>& arguments);
// hut TERRAIN --rating R --seed N: the goodie-hut type chosen for the
// terrain (a terrain type's internal name, or -1 for any), its name,
// treasure and guardian encounters.
int RunDefcheckHut(const std::vector<std::string>& arguments);
// names RULESET [--seed N] [--count K]: K names of the ruleset (10 by
// default), the random numbers seeded with N (1 by default).
int RunDefcheckNames(const std::vector<std::string>& arguments);
// improvement NAME --production P [--demolish PCT]: cost, turns, the
// construction turn by turn and the refunds (DefcheckImprovement.cpp).
int RunDefcheckImprovement(const std::vector<std::string>& arguments);
// random N --seed S [--faction NAME]: N randomized sovereigns of the
// faction, male and female in turn (DefcheckRandom.cpp).
int RunDefcheckRandom(const std::vector<std::string>& arguments);
// design NAME --user DIR: the unit type written as a design into DIR/Units
// and read back; the fields that differ, or "no differences"
// (DefcheckDesign.cpp).
int RunDefcheckDesign(const std::vector<std::string>& arguments);
// unit NAME [--level N] [--knows TECH,...]: the equipment a player knowing
// the technologies gets for the unit type, then each unit stat at the level
// with its sources (DefcheckUnit.cpp).
int RunDefcheckUnit(const std::vector<std::string>& arguments);
// faction NAME --user DIR: the faction, with the user folder's races and
// factions read, its fields, points and options, then its file written,
// read back and written again (DefcheckFaction.cpp).
int RunDefcheckFaction(const std::vector<std::string>& arguments);
// race NAME --user DIR: the race type likewise (DefcheckFaction.cpp).
int RunDefcheckRace(const std::vector<std::string>& arguments);

// Prints "ERROR: defcheck: <message>" to the standard error and the log; 1.
int ReportDefcheckError(const std::string& message);
// Reads a whole decimal number; false for anything else.
bool ParseDefcheckNumber(const std::string& text, long long& value);
