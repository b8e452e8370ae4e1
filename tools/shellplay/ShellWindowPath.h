#pragma once

#include <cstdint>
#include <string>
#include <vector>

class MWin;

// The window a script names after "@" (input positions, "text", "state"):
//
//   NAME          the first descendant of that name, depth first, hidden
//                 ones included (the root itself when it has the name)
//   NAME[K]       the K-th (from 1) shown descendant of that name, depth
//                 first: the rows of a list, whose pooled rows left hidden
//                 do not count
//   A/B[K]/C      each part looked for among the descendants of the window
//                 the part before it found; a bare name before a "/" is
//                 the first window of that name (hidden ones included)
//                 below which the rest is found, since several windows may
//                 carry it (a popup's list made for two screens)
//
// A list's rows all carry their layout's names; "[K]" and a path pick one
// ("@Main_Actions_Popup_List/Main_Action_Item_Entry_Back[1]").
//
// Threads: the game thread (the window tree's).

// Null when a part finds no window, or for a malformed part (an empty name,
// "[0]", "[x]", a "[" without its "]").
MWin* FindWindowByPath(MWin* root, const std::string& path);

// "print windows @PATH": the shown windows below the window, depth first, a
// line each indented by its depth below it, each named as "@PATH/NAME[K]"
// picks it, with its place on the screen (the centre a click takes is the
// middle of it) and its own text when it has one:
//
//   window Main_Action_Item_Entry_Back[1] at 133,606 size 200x28
//     window Main_Action_Item_Entry_Title[1] at 139,606 size 188x28 "Fortify"
void DescribeShownWindows(MWin* window, std::vector<std::string>& linesOut);

// "at row LIST TEXT": the first shown row of the list window whose own text
// or a shown window's text below it holds TEXT (case kept), in display
// order; when no row holds it, the first whose card (the tooltip record of
// the row or of a shown window below it) has TEXT as its key, a subject's
// internal name, for rows drawn as pictures alone; null when the window is
// no list or no row holds it.
MWin* FindListRowByText(MWin* list, const std::string& text);
// The window's centre on the screen, as a click on "@NAME" takes it.
void GetWindowScreenCentre(const MWin* window, int32_t& x, int32_t& y);
// The window's top left corner on the screen.
void GetWindowScreenOrigin(const MWin* window, int32_t& x, int32_t& y);
