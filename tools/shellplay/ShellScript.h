#pragma once

#include <string>
#include <vector>

// A shellplay script: what the game is started with and the commands run on
// the game thread between its frames, one a line.
//
//   # a comment; blank lines are skipped
//   args -CHEAT            more words for the game's command line
//   prefs FILE             copied as the user folder's Prefs.ini before the start
//   turn N                 waits until the game's turn is N
//   endturn                ends the local player's turn; waits for the next one
//   quicksave | save NAME | load NAME
//   select UNITID | cheat N [ARG]
//   digest | digest-again  the state digest; again: equal to the one of that turn before
//   digest-loaded          the digest of the game the last load built, taken before
//                          its first frame, equal to the one of its turn before
//   losedevice             loses the display device and waits until it is restored
//   mappng FILE | screenshot FILE
//   processes              from now on one line per event of the shell's process
//                          list and of the popup manager, frames counted from
//                          here; the frames take a fixed 20 ms from here on
//   popup KIND [stack]     queues a popup request of the kind (stack: over the
//                          popup showing now)
//   battle A D             A attacks D in a quick battle acted out on the map;
//                          each is "local", "ai1", "ai2" (that player's first
//                          unit that is not its sovereign, else its sovereign),
//                          "ai1.2" (its second), or a unit id
//   waitbattles            waits until no quick battle is acted out and every
//                          battle's end is announced
//   socialsnapshot WINDOW | socialpost
//                          the shell's snapshot of a window offered to the
//                          post window, and its Post (ShellSocialSnapshot.h)
//   quit                   closes the window (the end of the script does too)
//   ! COMMAND ...          the command must be refused
//   login, create, join, ready, start, wait, found, train, design
//                          online commands (ShellMultiplayer.h); a script
//                          that begins with "login" starts the program
//                          without the quick start, and its world is built
//                          when the online game starts
//
// "${USER}" in a word stands for the user folder; a FILE of "prefs" is
// relative to the script's folder.
//
// Threads: any (the parsing); the commands are run by ShellScriptRunner.
struct SScriptCommand
{
    int line = 0;
    std::string name;
    std::vector<std::string> words;   // after the name
    bool mustFail = false;
};

struct SShellScript
{
    std::vector<std::string> extraArguments;
    std::string prefsFile;   // empty: the program's own first-start preferences
    std::vector<SScriptCommand> commands;
    bool online = false;     // the first command is "login"
};

// 1 when the script was read; 0 with an "ERROR: " line on stderr naming the
// line for an unreadable file, an unknown command or a wrong word count.
int ReadShellScript(const std::string& path, const std::string& userFolder, SShellScript& script);
