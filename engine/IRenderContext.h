#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

// What a draw walk hands every node it draws: the scene or view being
// drawn. A draw-manager node that has a context of its own passes that one
// to its subtree instead, beginning it before the children and ending it
// after them (a view's render targets, a scene's frame).
//
// Threads: graphics thread only.
class IRenderContext
{
public:
    virtual HRESULT BeginContext() = 0;
    virtual HRESULT EndContext() = 0;
    // A scene answers its flags (what its nodes draw, such as the bit that
    // hides grids); any other context has none.
    virtual int32_t GetSceneFlags() const { return 0; }
    // A scene draws its model batches (after its node tree); any other
    // context has none. S_OK.
    virtual HRESULT RenderModelBatches() { return S_OK; }

protected:
    ~IRenderContext() = default;
};
