#pragma once

#include <cstdint>

class CObjectiveDef;

// The opener of the campaign objectives popup (kind 80). The campaign
// book's two windows (kinds 79 and 81) are queued by the campaign book
// seam (ShellPresentationBooks.cpp) with the book's request.
//
// Threads: the game thread.

constexpr int32_t POPUP_KIND_CAMPAIGN_OBJECTIVES = 80;

// The quest's name and picture (null: empty) and the objective (may be
// null; the request holds a reference). Only when the objective's tile is
// set (neither value -1) does the popup centre the map on it, and on the
// quest's tile (lookX, lookY) on Done. 1 when queued; 0 without a popup
// manager.
int OpenCampaignObjectives(const char* questName, const char* image, CObjectiveDef* objective, int32_t tileX,
                           int32_t tileY, int32_t lookX, int32_t lookY);
