#pragma once

#include <cstdint>
#include <string>

class CGuiViewRunner;
class classEditFieldWin;

// The research-tree screen's part of guiview (the screen "TreeViewTestWnd":
// a tree view and six test entries): what the research screen would do
// with its tree, and what the transcript adds.
//
// - Once the screen's controls are made: the six entries leave the
//   screen's own drawing (they move under a holder window that draws
//   nothing and takes no mouse) and stand in the tree view's scene as
//   window graphics lying flat, in three tiers of two, joined to the
//   entries they lead from by connector nodes (added after the entries, so
//   that a pick over an entry finds the entry). Each entry's card and
//   icon texts come from the screen's string table ("Entry1Card",
//   "Entry1BuildingText", "Entry1BuildingTip"). The view pans with a left
//   drag; tooltips show at once (no hover delay), so that each hover's
//   tooltip is in the transcript at the move that asked for it.
// - After each command, what changed: the tooltip shown
//   ("  tooltip Masonry: walls of cut stone." or "  tooltip -"), a double
//   click that reached an entry ("  confirm Entry4 Ironworking"), and the
//   camera's ground target when it moved ("  camera target 12 -40"); the
//   confirmation is also shown in the status line.
//
// Threads: the game thread.

constexpr const char* GUIVIEW_TREE_LAYOUT = "TreeViewTestWnd";

bool IsGuiViewTree(const std::string& layout);
void FillGuiViewTree(classEditFieldWin& screen);
void ReportGuiViewTreeChanges(classEditFieldWin& screen, CGuiViewRunner& runner);
