#pragma once

struct SCutSceneTileDesignRequest;
class CSceneNode;

// The cut scenes' maker of their tile designs' graphics
// (SetCutSceneTileDesignFactory installs it): the merged graphic of the
// named design over the terrain texture, in the object's colours and the
// cut scene's light, on flat ground, placed by the request's matrix. One
// reference for the caller; null (logged) for a design that is not
// defined, or when the graphic cannot be made.
//
// Threads: the thread that builds the cut scene's scene.
CSceneNode* CreateCutSceneTileDesignGraphic(const SCutSceneTileDesignRequest& request);
