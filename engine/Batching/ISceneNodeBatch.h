#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>

class IScene;

// The interface ids every batch answers (QueryInterface adds a reference).
constexpr uint32_t IID_SCENE_NODE_BATCH = 70;              // 'F'
constexpr uint32_t IID_PERSISTENT_SCENE_NODE_BATCH = 69;   // 'E'
constexpr uint32_t IID_BILLBOARD_BATCH = 108;              // 'l'
constexpr uint32_t IID_QUAD_BATCH = 107;                   // 'k'
constexpr uint32_t IID_MODEL_BATCH = 99;                   // 'c'

// A batch draws many small things of one kind (icons, quads, repeated
// models) with few draw calls: scene nodes hand it instances while the
// scene is drawn, and the scene draws the batch after its nodes. A full
// batch passes further instances to an overflow batch of its own class
// chained behind it; the chain is handed every frame call in turn.
//
// Frame: empty -> collecting (instances added) -> updated (buffers filled,
// adds refused) -> drawn; EndFrame and ClearInstances make it empty again,
// except for a persistent batch, which keeps its buffers.
//
// Threads: instances are added on the thread that draws the scene's nodes,
// the buffers are filled and drawn on the graphics thread; the batch takes
// no lock (the scene's batch-list lock and the draw manager's scene-list
// lock keep the walks apart).
class ISceneNodeBatch : public ICoreUnknown
{
public:
    // Chooses the drawing method; the concrete batch also remembers the
    // scene (borrowed), joins its batch list and starts loading its effect.
    // Null: nothing, the batch stays unusable.
    virtual void Initialize(IScene* scene) = 0;
    // Draws every instance, then the overflow chain.
    virtual HRESULT Render(IScene* scene) = 0;
    // Per-frame work of the batch itself, before the scene's nodes update;
    // a failure ends the scene's Update with it. S_OK in every batch so far.
    virtual HRESULT Tick(float seconds) = 0;
    // The kind number the scene's failure line and the game's draw nodes use.
    virtual void SetID(int32_t id) = 0;
    virtual int32_t GetID() const = 0;
    // 0 before Initialize, 1 hardware instancing, 2 shader instancing.
    virtual int32_t GetRenderMethod() const = 0;
    virtual void ClearInstances() = 0;
    // Fills the device buffers from this frame's instances; sets the updated flag.
    virtual void UpdateBuffers() = 0;
    // Clears the updated flag.
    virtual void EndFrame() = 0;
    virtual int32_t IsUpdated() const = 0;
    // 1 without instances.
    virtual int32_t IsEmpty() const = 0;
    virtual void SetEnabled(int32_t enabled) = 0;
    virtual int32_t IsEnabled() const = 0;
    // The scene draws higher priorities first.
    virtual void SetRenderPriority(int32_t priority) = 0;
    virtual int32_t GetRenderPriority() const = 0;
    // After the device was reset.
    virtual HRESULT Restore() = 0;
    // Drops the empty tail of the overflow chain, wherever it starts.
    virtual void ReleaseEmptyOverflow() = 0;
    // The batches chained behind this one.
    virtual int32_t GetOverflowCount() const = 0;
    // The scene is going: a batch initialised with it (and its chain)
    // forgets it and refuses instances until initialised again, so that a
    // batch another owner keeps never reaches a deleted scene.
    virtual void ForgetScene(IScene* scene) = 0;
};
