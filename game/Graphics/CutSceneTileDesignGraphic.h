#pragma once

struct SCutSceneTileDesignRequest;
class CSceneNode;

// The cut scenes' maker of their tile designs' graphics
// (SetCutSceneTileDesignFactory installs it): the merged graphic of the
// named design over the terrain texture, in the object's colours and the
// cut scene's light, on flat ground, placed by the request's matrix. One
// reference for the caller. A missing texture or design is logged and the
// graphic asked for all the same: null when it cannot be made (always
// without a design).
//
// Threads: the thread that builds the cut scene's scene.
CSceneNode* CreateCutSceneTileDesignGraphic(const SCutSceneTileDesignRequest& request);
