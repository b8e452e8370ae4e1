#pragma once

#include "game/Player/TechManager.h"

#include <cstdint>
#include <string>
#include <vector>

// One technology of the player's tree as the research tree layout sees it.
struct SResearchLayoutTech
{
    std::string name;          // internal name
    int32_t category = -1;     // index of its category in the player's tree; -1 none
    // Its level counting only technologies of its own category, walked on a
    // fresh level map (CTechManager::ComputeTechDepth without skipping): the
    // column a prerequisite line starts from.
    int32_t ownLevel = 0;
    // Its technology prerequisites in record order. Those defined but outside
    // the player's tree are left out (they draw nothing); a name without any
    // definition stays, and the layout warns about it.
    std::vector<std::string> prerequisites;
};

// Everything one layout reads: plain data, so that tests and benchmarks fill
// it without a world.
struct SResearchLayoutInput
{
    // Per category index 0..2: column level to technology names, names of a
    // level in ascending byte order (CTechManager::GetTechsByCategoryAndTier).
    std::vector<CTechManager::TierMap> levelMaps;
    // The player's tree; its size is the count that decides a relayout.
    std::vector<SResearchLayoutTech> techs;
    // Node size in world units (one unit a pixel at the tree view's zoom).
    float nodeWidth = 255.0f;
    float nodeHeight = 75.0f;
};

// Fills the level maps and the technologies from the manager's tree; the node
// size stays as it is. Nothing else is read, so the input is a snapshot.
void FillResearchLayoutInput(const CTechManager& manager, SResearchLayoutInput& input);
