#pragma once

#include "engine/GUI/MWin.h"

// An image window that fills its parent ("Pictograph"): its node shows the
// painter's normal image as a texture and has no geometry of its own.
//
// Threads: main thread.
class CPictoGraph : public MWin
{
public:
    // Sized to the parent, text offsets 5, 5.
    CPictoGraph(MWin* parent, uint16_t controlId);

    // As every window, then the node keeps only the normal image's texture.
    void UpdateNodeTree(CDrawManagerNode* parentNode, bool force) override;
};
