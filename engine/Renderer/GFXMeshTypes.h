#pragma once

#include <cstdint>

// Mesh options, optimisation flags and clean types, and the records meshes
// hand out: attribute ranges, bone combinations and ray hits.

// Mesh options: how a mesh's buffers are made (pool, usage, index size).
constexpr uint32_t GFXMESH_32BIT = 0x1;   // 32-bit indices; otherwise 16-bit
constexpr uint32_t GFXMESH_DONOTCLIP = 0x2;
constexpr uint32_t GFXMESH_POINTS = 0x4;
constexpr uint32_t GFXMESH_RTPATCHES = 0x8;
constexpr uint32_t GFXMESH_NPATCHES = 0x10;
constexpr uint32_t GFXMESH_VB_SYSTEMMEM = 0x20;
constexpr uint32_t GFXMESH_VB_MANAGED = 0x40;
constexpr uint32_t GFXMESH_VB_WRITEONLY = 0x80;
constexpr uint32_t GFXMESH_VB_DYNAMIC = 0x100;
constexpr uint32_t GFXMESH_VB_SOFTWAREPROCESSING = 0x200;
constexpr uint32_t GFXMESH_IB_SYSTEMMEM = 0x400;
constexpr uint32_t GFXMESH_IB_MANAGED = 0x800;
constexpr uint32_t GFXMESH_IB_WRITEONLY = 0x1000;
constexpr uint32_t GFXMESH_IB_DYNAMIC = 0x2000;
constexpr uint32_t GFXMESH_IB_SOFTWAREPROCESSING = 0x4000;
constexpr uint32_t GFXMESH_VB_SHARE = 0x8000;
constexpr uint32_t GFXMESH_USEHWONLY = 0x10000;
constexpr uint32_t GFXMESH_SYSTEMMEM = 0x20000;
constexpr uint32_t GFXMESH_MANAGED = 0x40000;
constexpr uint32_t GFXMESH_WRITEONLY = 0x80000;
constexpr uint32_t GFXMESH_DYNAMIC = 0x100000;
constexpr uint32_t GFXMESH_SOFTWAREPROCESSING = 0x200000;

// Optimisation flags of OptimizeInplace.
constexpr uint32_t GFXMESHOPT_COMPACT = 0x1;
constexpr uint32_t GFXMESHOPT_ATTRSORT = 0x2;
constexpr uint32_t GFXMESHOPT_VERTEXCACHE = 0x4;
constexpr uint32_t GFXMESHOPT_STRIPREORDER = 0x8;
constexpr uint32_t GFXMESHOPT_IGNOREVERTS = 0x10;
constexpr uint32_t GFXMESHOPT_DONOTSPLIT = 0x20;
constexpr uint32_t GFXMESHOPT_DEVICEINDEPENDENT = 0x40;

// What Clean repairs; any other value is taken as BACKFACING.
using GFXCLEANTYPE = uint32_t;
constexpr GFXCLEANTYPE GFXCLEAN_BACKFACING = 1;
constexpr GFXCLEANTYPE GFXCLEAN_BOWTIES = 2;
constexpr GFXCLEANTYPE GFXCLEAN_SIMPLIFICATION = 16;

// The faces and vertices of one subset (attribute id) of a mesh.
struct GFXAttributeRange
{
    uint32_t attribId = 0;
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
};

// One entry of a skinned mesh's bone-combination table: the subset's range
// and, per palette slot, the bone it takes (0xFFFFFFFF for none). boneIds
// points into the same buffer and lives as long as it.
struct GFXBoneCombination
{
    uint32_t attribId = 0;
    uint32_t faceStart = 0;
    uint32_t faceCount = 0;
    uint32_t vertexStart = 0;
    uint32_t vertexCount = 0;
    uint32_t* boneIds = nullptr;
};

// One hit of a ray test's all-hits buffer; u and v are barycentric.
struct GFXIntersectInfo
{
    uint32_t faceIndex = 0;
    float u = 0.0f;
    float v = 0.0f;
    float distance = 0.0f;
};
