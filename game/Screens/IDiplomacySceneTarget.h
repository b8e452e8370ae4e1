#pragma once

class CDepthStencilSurfaceWrapper;
class CSurfaceWrapper;

// What a capture of the game view needs of the diplomacy screen's scene:
// whether it is up, and its post effects' final output pointed elsewhere.
// The diplomacy screen registers itself while it exists; until then none is
// registered and a capture leaves the diplomacy scene out.
//
// Threads: IsSceneShown on the game thread; the two setters on the
// graphics thread, inside a capture (the immediate forms, null: the
// device's own buffers again).
class IDiplomacySceneTarget
{
public:
    virtual ~IDiplomacySceneTarget() = default;

    // The screen and all its parents shown.
    virtual bool IsSceneShown() const = 0;
    virtual void SetSceneRenderTarget(CSurfaceWrapper* surface) = 0;
    virtual void SetSceneDepthSurface(CDepthStencilSurfaceWrapper* surface) = 0;
};

// Borrowed: the screen unregisters (null) before it goes. Game thread.
void SetDiplomacySceneTarget(IDiplomacySceneTarget* target);
// Null while none is registered.
IDiplomacySceneTarget* GetDiplomacySceneTarget();
