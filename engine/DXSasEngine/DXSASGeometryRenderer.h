#pragma once

#include "engine/Core/CoreRefCount.h"
#include "platform/os/HResult.h"

class IScene;

// Geometry an application draws into an effect chain's current target when
// a script says "Draw=Geometry" (an object-class effect's own mesh, a
// helper shape). Handed to the engine with SetGeometryRenderer, which keeps
// a reference. Graphics thread only.
class CDXSASGeometryRenderer : public CCoreRefCount
{
public:
    // scene: the scene of the running chain, borrowed for the call. The
    // result is the renderer's own; the engine goes on either way.
    virtual HRESULT Draw(IScene* scene) = 0;
};
