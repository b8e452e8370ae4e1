#pragma once

#include "ShellScript.h"

#include <string>
#include <vector>

// What a shellplay script reads of the custom faction editor. The script
// acts on the editor by clicks, keys and typing alone; this only reports
// what the editor holds.
//
//   print faction   the editor's state, a line each:
//     faction: shown S, mode M, tab T NAME, crest position P CREST
//     faction: fields "NAME" short "SHORT"; faction "DISPLAY" short "SHORT" internal INTERNAL
//     faction: allegiance A alignment V, race R (faction's), editor race R, spinner "TEXT"
//     faction: crest LOGO image IMAGE, points N "LABEL", save enabled|disabled
//     faction: colours faction r,g,b,a skin ... hair ... metal ...
//     faction: options A, B (the options the faction holds) | options none
//     faction: row I strength|weakness OPTION cost C [checked] [locked]   (one an ability row)
//     faction: row I colour NAME index X swatch r,g,b,a                    (one a colour row)
//     faction: scene unit TYPE colour r,g,b,a, in the view | scene unit none
//              (the made type "Dummy_" and a run's own suffix: "Dummy_[unique suffix]")
//
// Threads: the game thread.
class CShellFactionEditor
{
public:
    static bool IsFactionEditorCommand(const SScriptCommand& command);

    // false with the reason in errorOut (no editor made yet); the lines to
    // print in linesOut.
    static bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
};
