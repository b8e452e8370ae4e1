#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CVertexBufferWrapper;
struct TextureTileVertex;

// Geometry drawn in flat vertex colours, without a texture: the lines of a
// graph, the fan of a pie, the strip of a bar. The vertices are the 40-byte
// pre-transformed screen-space vertices (TextureTileVertex, pixels, u and v
// unused) kept in a named vertex buffer of the resource manager.

// The vertices one buffer of vertexCapacity holds, in bytes.
uint32_t UntexturedBufferBytes(uint32_t vertexCapacity);

// The buffer of that name, made on a miss with room for vertexCapacity
// vertices, with a reference for the caller; null without a resource
// manager or a name. A second call with the same name returns the first
// buffer whatever its size: a control that grows its buffer names each
// size apart.
CVertexBufferWrapper* GetUntexturedVertexBuffer(const std::string& name, uint32_t vertexCapacity);

// Copies the vertices into the buffer through a draw task (at once without
// a graphics thread); the buffer's vertex count in use becomes their count.
// No vertices queue a task too, which sets the count to 0 in its turn after
// the uploads queued before it.
// Vertices beyond the buffer's size are not copied: the count is cut to what
// fits, with a warning. Nothing for a null buffer or without a draw manager.
// Any thread.
void UploadUntexturedVertices(CVertexBufferWrapper* buffer, const std::vector<TextureTileVertex>& vertices);

// The primitives count vertices make in the topology (GFXTOPOLOGY_*): a
// line list n / 2, a line strip n - 1, a triangle list n / 3, a strip or fan
// n - 2, points n; 0 when too few.
uint32_t UntexturedPrimitiveCount(uint32_t topology, uint32_t vertexCount);

// Draws the vertices in use of the buffer in the topology through the draw
// manager's untextured screen-space technique (the 3D one when in3D: a
// window tree shown in the scene). Around the draw: depth writing and
// lighting off, texture stage 0 selecting the vertex colour with no texture
// bound; all three are put back after. E_FAIL without a draw manager or
// renderer, for a null or unloaded buffer; S_OK without drawing while the
// shared vertex layout is not ready or the buffer holds too few vertices
// for one primitive; otherwise the draw's result. Graphics thread.
HRESULT DrawUntexturedVertices(CVertexBufferWrapper* buffer, uint32_t topology, bool in3D);
