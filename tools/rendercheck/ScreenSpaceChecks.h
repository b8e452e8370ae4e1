#pragma once

#include <string>

// Draws through the draw manager's screen-space effect and line objects, as
// the engine does, and checks pixels exactly: a 4 x 4 image at 1:1 lands on
// whole pixels, a mask hides its transparent half, lines of width 1 and 3
// cover their pixels and no more, a bent line's corner is mitred, a
// bounding box draws its debug lines through BoundBox.fxo; then the
// background nodes' checks (BackgroundChecks.h). The effects and pictures
// come from installFolder's Gfx. Prints one OK or FAIL line a
// check; returns the number that failed.
int RunScreenSpaceChecks(const std::string& installFolder);
