#pragma once

#include <cstdint>
#include <new>
#include <vector>

// The flood fill that numbers connected areas of the map (continents, water
// bodies, tile groups), on an explicit stack so that a large map cannot
// overflow the call stack.

// One cell of a fill's stack: the cell to come back to and the position in
// the neighbour order that it tries next.
struct SFillEntry
{
    int32_t m_X;
    int32_t m_Y;
    int32_t m_Next;
};

// The order in which a fill tries the neighbours of a cell: the four sides
// first, so a 4-connected fill uses the first four only.
inline constexpr int32_t FILL_DX[8] = {1, 0, -1, 0, 1, -1, 1, -1};
inline constexpr int32_t FILL_DY[8] = {0, 1, 0, -1, 1, 1, -1, -1};

// Takes every cell the accept test takes that is connected to the seed
// through accepted cells; accept(x, y) marks a cell and answers whether it
// did, and is asked about cells off the map too. The stack is reused between
// seeds and never grows past one entry a cell, since a cell is marked (and
// so refused later) before it is pushed.
template <class Accept>
void FloodFill(int32_t seedX, int32_t seedY, int32_t neighbours, std::vector<SFillEntry>& stack, Accept accept)
{
    if (!accept(seedX, seedY)) {
        return;
    }
    stack.push_back(SFillEntry{seedX, seedY, 0});
    while (!stack.empty()) {
        SFillEntry& top = stack.back();
        if (top.m_Next >= neighbours) {
            stack.pop_back();
            continue;
        }
        const int32_t nx = top.m_X + FILL_DX[top.m_Next];
        const int32_t ny = top.m_Y + FILL_DY[top.m_Next];
        ++top.m_Next;
        if (accept(nx, ny)) {
            stack.push_back(SFillEntry{nx, ny, 0});
        }
    }
}

// An empty stack with room for every cell of the map, or false when the
// room cannot be had.
inline bool ReserveFillStack(std::vector<SFillEntry>& stack, uint32_t width, uint32_t height)
{
    try {
        stack.reserve(size_t(width) * height);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}
