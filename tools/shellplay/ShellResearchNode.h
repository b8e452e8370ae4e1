#pragma once

#include <cstdint>
#include <string>

// shellplay's "at node TECH [unlock K]": the pixel where the research tab's
// tree view shows the node of the technology TECH (its internal name), the
// centre of the node's window graphic projected through the view's camera,
// for the next input command; with unlock K (from 1), the centre of the
// K-th shown cell of the node's unlock grid instead (its place in the node
// window scaled to the node's size on the ground plane). The tab must be
// shown (the kingdom window on its research tab) with the node's category
// selected and the node on the screen; otherwise the answer is false with
// the reason in errorOut.
//
// Threads: the game thread (the window tree's).
bool AimAtResearchNode(const std::string& techName, int32_t unlockCell, int32_t& xOut, int32_t& yOut,
                       std::string& errorOut);
