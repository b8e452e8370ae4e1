#pragma once

#include <cstddef>
#include <cstdint>

// The instance records of the billboard and quad batches, what both draw
// methods share, and the far-to-near order they are drawn in.

// A billboard: its centre, its size in world units, a shade multiplying
// the picture and a fourth value the effect may read (the sample effect
// leaves it to derived batches). 28 bytes.
struct SBillboardInstance
{
    float position[3];
    float width;
    float height;
    float shade;
    float fourth;
};
static_assert(sizeof(SBillboardInstance) == 28);

// A freely placed quad: its world matrix (row vectors, the translation in
// the fourth row), a colour multiplying the picture and its saturation
// (0 grey, 1 the picture's own colours). 84 bytes.
struct SQuadInstance
{
    float matrix[16];
    float colour[4];
    float saturation;
};
static_assert(sizeof(SQuadInstance) == 84);

// Instances one batch holds; further ones go to its overflow batch.
constexpr uint32_t BATCH_CAPACITY = 2048;
// Instances one shader-instancing draw takes: the size of the effects'
// constant arrays.
constexpr uint32_t SHADER_WINDOW = 7;
// Indices of a full window: a strip of seven quads joined by degenerate
// triangles (4 + 6 * 6).
constexpr uint32_t SHADER_WINDOW_INDICES = 4 + 6 * (SHADER_WINDOW - 1);

// Triangles of a shader-instancing window of n quads (n >= 1): its strip
// has 6n - 2 indices, two fewer triangles. Asking for more would read past
// the window's indices.
constexpr uint32_t GetShaderWindowPrimitives(uint32_t quads)
{
    return quads == 0 ? 0 : 6 * quads - 4;
}

// Writes the strip of a full window whose first quad starts at vertex
// 4 * first: a, a+1, a+2, a+3, then for every further quad the previous
// index again and its own first index twice before its other three.
void WriteShaderWindowIndices(uint16_t indices[SHADER_WINDOW_INDICES], uint32_t first);

// The unit quad of hardware instancing, a strip of four vertices
// (x, y, z, w, u, v): 24 bytes a vertex.
constexpr uint32_t UNIT_QUAD_VERTICES = 4;
constexpr uint32_t UNIT_QUAD_VERTEX_FLOATS = 6;
extern const float UNIT_QUAD[UNIT_QUAD_VERTICES][UNIT_QUAD_VERTEX_FLOATS];
constexpr uint16_t UNIT_QUAD_INDICES[UNIT_QUAD_VERTICES] = {0, 1, 2, 3};

// Where the camera looks from for one kind of batch, as its UpdateBuffers
// last stored it: the eye, the view vector (target - eye) and its squared
// length.
struct SBatchDepthView
{
    float eye[3] = {0.0f, 0.0f, 0.0f};
    float view[3] = {0.0f, 0.0f, 1.0f};
    float lengthSquared = 1.0f;
};

// Sets the view from the eye and the target. An eye on its target keeps
// the previous view: there is no direction to measure depth along.
void SetBatchDepthView(SBatchDepthView& depthView, const float eye[3], const float target[3]);
// ((P - eye) . view) / |view|^2, in single precision.
float GetBatchDepth(const SBatchDepthView& depthView, const float position[3]);
// 1 when second lies deeper than first by more than 0.00001, -1 when
// shallower by more, else 0; a null position compares equal.
int CompareBatchDepths(const SBatchDepthView& depthView, const float* first, const float* second);

// The view every billboard batch sorts by. Graphics thread only.
SBatchDepthView& GetBillboardDepthView();
// The billboard batch's order: deeper first (far to near). -1, 0 or 1 as
// CompareBatchDepths over the billboard view; null records compare equal.
int CompareBillboardsByDepth(const SBillboardInstance* first, const SBillboardInstance* second);

// An instance's depth, worked out once for a sort, and its place before it.
struct SDepthKey
{
    float depth;
    uint32_t index;
};

// Reorders count items far to near as CompareBatchDepths orders their
// positions (equal depths keep their order). Each depth is worked out once,
// with the same arithmetic as the comparison. keys, scratch and
// itemScratch hold count entries each.
void SortFarToNear(void** items, uint32_t count, const SBatchDepthView& depthView,
                   const float* (*positionOf)(const void* item), SDepthKey* keys, SDepthKey* scratch,
                   void** itemScratch);

// Sorts items so that compare(a, b) < 0 puts a first; items that compare
// equal keep their order. A merge sort: it only ever compares items within
// the range, so a comparison whose "equal" is not transitive (depths within
// a tolerance) still cannot make it read outside; scratch holds count items.
template <class T, class TCompare>
void SortStable(T* items, T* scratch, size_t count, TCompare compare)
{
    for (size_t width = 1; width < count; width *= 2) {
        for (size_t left = 0; left < count; left += 2 * width) {
            const size_t middle = left + width < count ? left + width : count;
            const size_t right = left + 2 * width < count ? left + 2 * width : count;
            size_t i = left;
            size_t j = middle;
            size_t k = left;
            while (i < middle && j < right) {
                scratch[k++] = compare(items[j], items[i]) < 0 ? items[j++] : items[i++];
            }
            while (i < middle) {
                scratch[k++] = items[i++];
            }
            while (j < right) {
                scratch[k++] = items[j++];
            }
        }
        for (size_t at = 0; at < count; ++at) {
            items[at] = scratch[at];
        }
    }
}
