#pragma once

#include "tools/common/ToolInputScript.h"

#include <string>
#include <vector>

// A guiview script: the input pushed into the program's window, one command
// a line, each taking its turn after the one before has been handled.
//
//   # a comment; blank lines are skipped
//   move POS              the pointer to POS
//   press [BUTTON] [POS]  a button down (left unless BUTTON: left, right,
//   release [BUTTON] [POS]  middle), at POS or where the pointer is
//   click [BUTTON] [POS]  press and release at one spot
//   doubleclick [BUTTON] [POS]  a click and a second one that the window
//                         system reports as a double click
//   wheel N               N notches (away from the player when positive)
//   key NAME              a key pressed and released: Return, Tab, Escape,
//   keydown NAME          Space, A, F1, Left, ...; "Ctrl+", "Shift+", "Alt+"
//   keyup NAME            before it hold those keys with it; "keydown
//                         Shift" (Ctrl, Alt) holds the key itself for the
//                         clicks until its "keyup"
//   type TEXT             the rest of the line typed (UTF-8)
//   wait N | wait Nms     N frames drawn, or at least N milliseconds
//   png NAME              the screen as drawn now: PREFIX_NAME.png
//   do WORDS              a step of the screen's own, as its game screen's
//                         code would take it (the views screen: open a
//                         movie, wait for its frame; GuiViewViews.h); it
//                         lasts until the screen says it is over
//
// POS is "X Y" in window pixels, or "@NAME" for the centre of the screen's
// control of that name, optionally followed by "DX DY" from there. The
// commands are the input commands every such tool shares
// (tools/common/ToolInputScript.h).
//
// Threads: any (the reading); GuiViewRunner plays the commands.

// 1 when the script was read; 0 with an "ERROR: guiview: FILE:LINE: " line
// on stderr for an unreadable file, an overlong line, an unknown command or
// its wrong words (numbers out of range included).
int ReadGuiViewScript(const std::string& path, std::vector<SToolInputCommand>& commands);
