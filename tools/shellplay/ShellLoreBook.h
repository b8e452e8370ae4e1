#pragma once

#include "ShellScript.h"

#include <string>
#include <vector>

// What a shellplay script reads of the lore book and the help window:
//
//   print lorebook   the lore-book popup as it shows: "lorebook: shown, mode
//                    M, page P of N, arrows left L right R" (or "lorebook:
//                    hidden"), the book's and the subject's titles, the rows
//                    of the three grids, then the history a line each with
//                    the entry on display marked "*": "  history 1* object
//                    Grey Wolf, page 1 of 1"
//   print lorebook report   the same of the kingdom report's book (its quest
//                    pages and the campaign log)
//   print help       the help window as it shows: "help: shown, tab T,
//                    video small|enlarged|none, music suspended|playing" (or
//                    "help: hidden, pending tab T NAME"), the article's title,
//                    the list's row count and the chosen row, the rows of
//                    the two article grids
//
// Threads: the game thread.
class CShellLoreBook
{
public:
    static bool IsLoreBookCommand(const SScriptCommand& command);

    // false with the reason in errorOut; the lines to print in linesOut.
    static bool Run(const SScriptCommand& command, std::vector<std::string>& linesOut, std::string& errorOut);
};
