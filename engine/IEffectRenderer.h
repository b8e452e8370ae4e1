#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class IScene;
struct SEffectBeamSegmentData;
struct SEffectParticleData;

// The interface id the effect renderer answers besides the common base's (58).
constexpr uint32_t IID_EFFECT_RENDERER = 101;   // 'e'

// What the effects and the views ask of the effect renderer: the running
// emitters and beams submit their new particles and segments while the
// effect manager updates them; the shell's frame calls Update right after
// the manager's; every view that draws a scene calls Render for it.
//
// Threads: everything on the main thread except Render, which runs where
// the draw manager renders (the graphics thread when there is one).
class IEffectRenderer : public ICoreUnknown
{
public:
    // Loads the shader by file name, takes the input layout and fills the
    // buffer pools. The result of the last device-buffer creation tried
    // (S_OK when all were made).
    virtual HRESULT Initialize(const char* shaderFileName, float time) = 0;
    // Draws the render sets of scene back to front. 0 while disabled or
    // suppressed, 1
    // without a shader or input layout, else 0. With skipOverlays set, sets
    // of visibility 2 ("ExceptMapOverlay") are left out.
    virtual int32_t Render(IScene* scene, int32_t skipOverlays) = 0;
    // Moves this frame's records into buffers and drops what has nothing
    // left; returns the number of render sets left.
    virtual uint32_t Update(float seconds) = 0;
    // Empties the quad tree; the pools stay as they are.
    virtual void ClearRenderSets() = 0;
    // After a lost device: clears the sets, releases the device resources
    // and initialises again with the stored shader name and time. With the
    // graphics thread this is done by the next Update, on the main thread
    // (S_OK then).
    virtual HRESULT Reset() = 0;
    // Files a record by its placement (the particle's origin, the segment's
    // target) into the render set of its effect and scene. 1.
    virtual int32_t SubmitParticles(const SEffectParticleData& particle) = 0;
    virtual int32_t SubmitBeams(const SEffectBeamSegmentData& segment) = 0;
    // The ground rectangle in world x and z; render sets stay where they are.
    virtual void SetBounds(float minX, float minZ, float maxX, float maxZ) = 0;
    // Each returns the flag stored.
    virtual int32_t SetDisabled(int32_t disabled) = 0;
    // While set, Render draws nothing (a portrait drawn into a texture
    // shows no particles); the sets stay for the next frame. Any thread.
    virtual int32_t SetSuppressed(int32_t suppressed) = 0;
    virtual int32_t IsSuppressed() const = 0;
    virtual int32_t SetPaused(int32_t paused) = 0;
    virtual int32_t IsPaused() const = 0;
    virtual uint32_t GetLargeBuffersInUse() const = 0;
    virtual uint32_t GetSmallBuffersInUse() const = 0;
    virtual uint32_t GetTinyBuffersInUse() const = 0;
    // "| uploaded / capacity - percent % |" of the index-th buffer in use of
    // the pool; out stays untouched when index is not below the count.
    virtual void FormatLargeBufferStatistics(uint32_t index, std::string& out) const = 0;
    virtual void FormatSmallBufferStatistics(uint32_t index, std::string& out) const = 0;
    virtual void FormatTinyBufferStatistics(uint32_t index, std::string& out) const = 0;
    // The particles the free static buffers can still take: what an emitter
    // may spawn in one update before the pools run dry.
    virtual uint32_t GetParticleRoom() const = 0;
};

// Releases any renderer there is, makes a new one, keeps it in the global
// pointer and initialises it. 1.
int32_t CreateEffectRenderer(const char* shaderFileName, float time);
// Releases the global renderer; the pointer is null afterwards.
void DestroyEffectRenderer();
// Borrowed; null when there is none (then nothing is submitted). Any thread.
IEffectRenderer* GetEffectRenderer();
// Installs a renderer the caller keeps alive (a test's recording renderer)
// as the global one; a renderer CreateEffectRenderer made is released
// first. Null clears the pointer; install null before the renderer goes.
void SetEffectRenderer(IEffectRenderer* renderer);
