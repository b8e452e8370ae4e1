/*
 * Supplies the quad geometry, strip indices and depth order the instanced batches draw with. A
 * stored view turns each position into a depth along the line from eye to target, and
 * SortFarToNear sorts items by those depths, so the view must be set before sorting.
 */
#include "engine/Batching/BatchInstances.h"

// Corners run top left, top right, bottom left, bottom right as the strip needs; v grows downwards
// while y grows upwards.
const float UNIT_QUAD[UNIT_QUAD_VERTICES][UNIT_QUAD_VERTEX_FLOATS] = {
    {-0.5f, 0.5f, 0.0f, 1.0f, 0.0f, 0.0f},
    {0.5f, 0.5f, 0.0f, 1.0f, 1.0f, 0.0f},
    {-0.5f, -0.5f, 0.0f, 1.0f, 0.0f, 1.0f},
    {0.5f, -0.5f, 0.0f, 1.0f, 1.0f, 1.0f},
};

namespace
{
constexpr float DEPTH_TOLERANCE = 0.00001f;
} // namespace

void WriteShaderWindowIndices(uint16_t indices[SHADER_WINDOW_INDICES], uint32_t first)
{
    uint32_t at = 0;
    // With first 0 the strip starts 0 1 2 3, 3 4, 4 5 6 7. Six indices per further quad keep its
    // triangles on an even start, so the winding stays the same.
    for (uint32_t quad = 0; quad < SHADER_WINDOW; ++quad) {
        const uint16_t a = uint16_t(4 * (first + quad));
        if (quad > 0) {
            // Two degenerate triangles join this quad to the last.
            indices[at] = indices[at - 1];
            ++at;
            indices[at++] = a;
        }
        indices[at++] = a;
        indices[at++] = uint16_t(a + 1);
        indices[at++] = uint16_t(a + 2);
        indices[at++] = uint16_t(a + 3);
    }
}

void SetBatchDepthView(SBatchDepthView& depthView, const float eye[3], const float target[3])
{
    const float view[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    const float lengthSquared = view[0] * view[0] + view[1] * view[1] + view[2] * view[2];
    // The negated test also turns away a NaN length, so GetBatchDepth never divides by either.
    if (!(lengthSquared > 0.0f)) {
        return;
    }
    for (int axis = 0; axis < 3; ++axis) {
        depthView.eye[axis] = eye[axis];
        depthView.view[axis] = view[axis];
    }
    depthView.lengthSquared = lengthSquared;
}

float GetBatchDepth(const SBatchDepthView& depthView, const float position[3])
{
    const float dx = position[0] - depthView.eye[0];
    const float dy = position[1] - depthView.eye[1];
    const float dz = position[2] - depthView.eye[2];
    // Eye at the origin, target (0, 0, 10): a point at z 5 gives 50 / 100 = 0.5; points behind the
    // eye are negative.
    return (dx * depthView.view[0] + dy * depthView.view[1] + dz * depthView.view[2]) / depthView.lengthSquared;
}

int CompareBatchDepths(const SBatchDepthView& depthView, const float* first, const float* second)
{
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    const float difference = GetBatchDepth(depthView, second) - GetBatchDepth(depthView, first);
    if (difference > DEPTH_TOLERANCE) {
        return 1;
    }
    if (difference < -DEPTH_TOLERANCE) {
        return -1;
    }
    return 0;
}

SBatchDepthView& GetBillboardDepthView()
{
    static SBatchDepthView view;
    return view;
}

int CompareBillboardsByDepth(const SBillboardInstance* first, const SBillboardInstance* second)
{
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    return CompareBatchDepths(GetBillboardDepthView(), first->position, second->position);
}

void SortFarToNear(void** items, uint32_t count, const SBatchDepthView& depthView,
                   const float* (*positionOf)(const void* item), SDepthKey* keys, SDepthKey* scratch,
                   void** itemScratch)
{
    for (uint32_t index = 0; index < count; ++index) {
        keys[index] = SDepthKey{GetBatchDepth(depthView, positionOf(items[index])), index};
    }
    SortStable(keys, scratch, count, [](const SDepthKey& first, const SDepthKey& second) {
        const float difference = second.depth - first.depth;
        return difference > DEPTH_TOLERANCE ? 1 : (difference < -DEPTH_TOLERANCE ? -1 : 0);
    });
    // The pointers are copied first because the loop below overwrites items while still reading
    // them. Depths 0.2, 0.9, 0.5 for A, B, C sort to indices 1, 2, 0, giving B, C, A.
    for (uint32_t index = 0; index < count; ++index) {
        itemScratch[index] = items[index];
    }
    for (uint32_t index = 0; index < count; ++index) {
        items[index] = itemScratch[keys[index].index];
    }
}
