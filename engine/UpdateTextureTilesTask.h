#pragma once

#include "engine/DrawManagerTask.h"
#include "engine/TextureStateData.h"

#include <cstdint>
#include <mutex>

class CVertexBufferWrapper;

// Rewrites drawn image tiles in place for the small changes that need no
// new tiles: a move, a colour, a clip of the texture coordinates. With a
// loaded vertex buffer holding vertices it rewrites that buffer; otherwise
// it walks the painter's image states and rewrites their painter buffers,
// each moved by its own pending offset.
//
// Threads: built on any thread; performed on the graphics thread, where it
// takes the painter's lock (when given) while it walks the states.
class CUpdateTextureTilesTask : public CDrawManagerTask
{
public:
    // The buffer gets one reference; the table and the lock are borrowed
    // from the painter, which keeps them alive while the task is queued.
    CUpdateTextureTilesTask(CVertexBufferWrapper* vertexBuffer, const TextureStateTable* states,
                            std::recursive_mutex* lock);
    ~CUpdateTextureTilesTask() override;

    const char* GetTaskName() const override { return "UpdateTextureTilesTask"; }
    // Nothing asked: done at once. A buffer that cannot be locked, or no
    // loaded buffer and no table yet, stays queued.
    bool PerformTask() override;

    // In pixels, added to every vertex of the buffer.
    void SetTranslation(int32_t dx, int32_t dy);
    // Channels 0..1, set on every vertex.
    void SetColor(float r, float g, float b, float a);
    // u minimum, u maximum, v minimum, v maximum; every coordinate is
    // clamped into them. Copied: the caller's rectangle may be gone when the
    // task runs. Null asks for the clip without a rectangle, which clips
    // nothing.
    void SetClipRect(const float* rect);

private:
    void UpdateVertex(TextureTileVertex& vertex, int32_t dx, int32_t dy) const;
    bool UpdateBuffer();
    void UpdateStates();

    bool m_ColorRequest = false;
    bool m_TranslateRequest = false;
    bool m_ClipRequest = false;
    int32_t m_Dx = 0;
    int32_t m_Dy = 0;
    STileColor m_Color;
    CVertexBufferWrapper* m_VertexBuffer;    // one reference
    const TextureStateTable* m_States;       // borrowed
    bool m_HasClipRect = false;
    float m_ClipRect[4] = {};
    std::recursive_mutex* m_Lock;            // borrowed; may be null
};
