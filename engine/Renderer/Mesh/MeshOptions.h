#pragma once

#include <cstdint>

// The option words of the CPU meshes under the numbers the renderer's
// enumeration tables convert its own encoding into.

// Creation options. Only 32BIT and VB_SHARE change what a CPU mesh does;
// the memory-placement options are kept so a clone or a query gives them
// back, and tell the renderer how to upload the buffers.
constexpr uint32_t D3DXMESH_32BIT = 0x001;
constexpr uint32_t D3DXMESH_DONOTCLIP = 0x002;
constexpr uint32_t D3DXMESH_POINTS = 0x004;
constexpr uint32_t D3DXMESH_RTPATCHES = 0x008;
constexpr uint32_t D3DXMESH_NPATCHES = 0x4000;
constexpr uint32_t D3DXMESH_VB_SYSTEMMEM = 0x010;
constexpr uint32_t D3DXMESH_VB_MANAGED = 0x020;
constexpr uint32_t D3DXMESH_VB_WRITEONLY = 0x040;
constexpr uint32_t D3DXMESH_VB_DYNAMIC = 0x080;
constexpr uint32_t D3DXMESH_VB_SOFTWAREPROCESSING = 0x8000;
constexpr uint32_t D3DXMESH_IB_SYSTEMMEM = 0x100;
constexpr uint32_t D3DXMESH_IB_MANAGED = 0x200;
constexpr uint32_t D3DXMESH_IB_WRITEONLY = 0x400;
constexpr uint32_t D3DXMESH_IB_DYNAMIC = 0x800;
constexpr uint32_t D3DXMESH_IB_SOFTWAREPROCESSING = 0x10000;
// A clone shares its source's vertex buffer (same declaration only).
constexpr uint32_t D3DXMESH_VB_SHARE = 0x1000;
constexpr uint32_t D3DXMESH_USEHWONLY = 0x2000;
constexpr uint32_t D3DXMESH_SYSTEMMEM = 0x110;
constexpr uint32_t D3DXMESH_MANAGED = 0x220;
constexpr uint32_t D3DXMESH_WRITEONLY = 0x440;
constexpr uint32_t D3DXMESH_DYNAMIC = 0x880;
constexpr uint32_t D3DXMESH_SOFTWAREPROCESSING = 0x18000;
constexpr uint32_t D3DXMESH_VALID_OPTIONS = 0x1FFFF;

// OptimizeInplace. VERTEXCACHE and STRIPREORDER imply ATTRSORT, which
// implies COMPACT; the two exclude each other.
constexpr uint32_t D3DXMESHOPT_COMPACT = 0x01000000;
constexpr uint32_t D3DXMESHOPT_ATTRSORT = 0x02000000;
constexpr uint32_t D3DXMESHOPT_VERTEXCACHE = 0x04000000;
constexpr uint32_t D3DXMESHOPT_STRIPREORDER = 0x08000000;
constexpr uint32_t D3DXMESHOPT_IGNOREVERTS = 0x10000000;
constexpr uint32_t D3DXMESHOPT_DONOTSPLIT = 0x20000000;
constexpr uint32_t D3DXMESHOPT_DEVICEINDEPENDENT = 0x00400000;

// Clean. SIMPLIFICATION is both.
constexpr uint32_t D3DXCLEAN_BACKFACING = 0x1;
constexpr uint32_t D3DXCLEAN_BOWTIES = 0x2;
constexpr uint32_t D3DXCLEAN_SIMPLIFICATION = D3DXCLEAN_BACKFACING | D3DXCLEAN_BOWTIES;

// "No neighbour" in adjacency, "no bone" in a bone combination.
constexpr uint32_t UNUSED32 = 0xFFFFFFFF;
