#pragma once

#include "tools/common/ToolInputScript.h"

#include <optional>
#include <string>
#include <vector>

// A shellplay script: what the game is started with and the commands run on
// the game thread between its frames, one a line.
//
//   # a comment; blank lines are skipped
//   args -CHEAT            more words for the game's command line
//   prefs FILE             copied as the user folder's Prefs.ini before the start
//   turn N                 waits until the game's turn is N and the local
//                          player's turn in it has begun
//   endturn [box]          ends the local player's turn; waits for the next one
//                          (box: or for a message box the end of the turn
//                          opens, such as the turn limit's)
//   quicksave | save NAME | load NAME
//   select UNITID | cheat N [ARG]
//   digest | digest-again  the state digest; again: equal to the last one "digest" took that turn
//   digest-loaded          the digest of the game the last load built, taken before
//                          its first frame, equal to the one of its turn before
//   losedevice             loses the display device and waits until it is restored
//   seed N                 the main thread's generator seeded with N, as --seed
//                          does at the start: what draws from it next repeats
//   mappng FILE | screenshot FILE
//                          the world map's picture; the frame as drawn
//   processes              from now on one line per event of the shell's process
//                          list and of the popup manager, frames counted from
//                          here; the frames take a fixed 20 ms from here on
//                          (unless --time-step fixed them from the start)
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
//   print unit ID          one line on the unit ID (as "battle" names it):
//                          its object id, owner, tile and whether it moves
//   print windows @NAME    the shown windows below NAME, each as a path
//                          names it (ShellWindowPath.h)
//   print tileeditor       the tile editor's design, view, window and
//                          selection, its objects and effects
//                          (ShellTileEditor.h)
//   at unit ID | at tile X,Y | at row LIST TEXT | at node TECH [unlock K] | at ground X,Z
//                          the next input's position: the unit's or the
//                          tile centre's pixel on the map view, the
//                          tile editor view's pixel of the ground point
//                          (X, 0, Z) (ShellTileEditor.h), the
//                          centre of the list LIST's first shown row that
//                          holds TEXT (ShellWindowPath.h), or the centre of
//                          the technology's node in the research tab's tree
//                          or of its K-th unlock cell (ShellResearchNode.h)
//   report cities|units|players|diplomacy|queues|orders
//                          autoplay's lines of the game as it is now: one a
//                          city (CityReport.h), a unit (UnitReport.h), a
//                          living player with its tax rate (PlayerLines.h),
//                          and the major players' relation levels, the
//                          treaties and figures (DiplomacyReport.h's
//                          state lines); one a city with its production
//                          order (CityReport.h) and one a unit under a
//                          standing order (UnitReport.h)
//   text @NAME             "text NAME: TEXT", the text the root window's
//                          descendant NAME shows: a spinner's selected
//                          value, a slider's value, a dial's angle in
//                          whole degrees, else the window's text (a line break
//                          written as \n); outside a game too (an online
//                          script's screens)
//   lighting | print lighting
//                          the shell's lighting command; the lighting window
//                          and its logged directions (ShellLighting.h)
//   sounds | sounds off    from now on a line for each sound the game asks
//                          to play; off ends them (ShellSoundWatch.h)
//   cards | cards off      from now on a line for each card the info-card
//                          window shows and each game event posted; off
//                          ends them (ShellCardWatch.h)
//   events | events off    from now on a line for each game event the game
//                          thread posts; off ends them (ShellEventWatch.h)
//   autoturn on|off, turnlimit N, raise NAME WORDS
//                          the message boxes' commands (ShellMessageBoxes.h);
//                          every answer a box gives prints its "box:" line
//   quit                   closes the window (the end of the script does too)
//   ! COMMAND ...          the command must be refused
//   login, create, join, ready, start, wait, found, train, design, meet,
//   waitended              online commands (ShellMultiplayer.h); a script
//                          whose first command other than input is "login"
//                          starts the program without the quick start, and
//                          its world is built when the online game starts
//   found, print hover, print city CITY, cast UNIT SPELL, build CITY [TYPE],
//   demolish CITY, road CITY, minimap NAME
//                          the world map's tools (ShellWorldTools.h); in
//                          an online script "found" is the online one
//   frontend, quickstart, loading, open WHAT [ARG]
//                          the front end's commands (ShellFrontEnd.h); a script
//                          whose first command other than input is "frontend"
//                          starts the program without the quick start
//   title, waitscreen CLASS, pref SECTION KEY, waitexit
//                          the title road's commands (ShellTitleRoad.h); a
//                          script whose first command other than input is
//                          "title" starts the program as a player does and
//                          no other may be "title"; "waitexit" is the last
//   move, press, release, click, doubleclick, wheel, key, keydown, keyup,
//   type, wait N | wait Nms, png NAME, do WORDS
//                          input pushed into the window's event queue as a
//                          player's, with guiview's words and transcript
//                          (tools/common/ToolInputScript.h); "wait" with a
//                          count is the frame wait, with a word the online
//                          one; "@NAME" is the root window's descendant of
//                          that name, "@NAME[K]" its K-th shown one and
//                          "@A/B" a B below A (ShellWindowPath.h), also for
//                          "text" and "state"; "do shown WINDOW" holds the script
//                          until that window shows. They also run before a
//                          world exists: the script's commands wait for the
//                          quick start's world (or the online client) only
//                          from its first other command on
//
// "${USER}" in a word stands for the user folder (not in an input command's:
// they are typed as written); a FILE of "prefs" is relative to the script's
// folder. A line of more than 1024 characters is refused.
//
// Threads: any (the parsing); the commands are run by ShellScriptRunner.
struct SScriptCommand
{
    int line = 0;
    std::string name;
    std::vector<std::string> words;   // after the name
    bool mustFail = false;
    std::optional<SToolInputCommand> input;   // an input command's, parsed
};

struct SShellScript
{
    std::vector<std::string> extraArguments;
    std::string prefsFile;   // empty: the program's own first-start preferences
    std::vector<SScriptCommand> commands;
    bool online = false;     // the first command other than input is "login"
    bool frontEnd = false;   // ... is "frontend"
    bool title = false;      // ... is "title"
    bool pictures = false;   // some "png NAME" asks for a picture
};

// 1 when the script was read; 0 with an "ERROR: " line on stderr naming the
// line for an unreadable file, an overlong line, an unknown command, a wrong
// word count, an input command's wrong words, a "title" after the first
// command or a command after "waitexit".
int ReadShellScript(const std::string& path, const std::string& userFolder, SShellScript& script);
