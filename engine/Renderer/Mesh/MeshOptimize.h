#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CMesh;

// Reordering a mesh's faces and vertices by the D3DXMESHOPT_* flags:
// - COMPACT drops vertices no face uses, keeping the others in order.
// - ATTRSORT orders the faces by attribute id (stable: faces of one id keep
//   their order), builds the attribute table, and numbers the vertices in
//   the order the sorted faces first use them; a vertex used under two ids
//   is split into one copy an id so each range's vertices are contiguous,
//   unless DONOTSPLIT (ranges may then overlap). Implies COMPACT.
// - VERTEXCACHE and STRIPREORDER imply ATTRSORT and keep the face order
//   within a range; DEVICEINDEPENDENT changes nothing here.
// - IGNOREVERTS leaves the vertices alone: faces move, vertices do not.
//
// faceRemap (a face count of entries) names for each new face the old one;
// vertexRemap the old vertex of each new one. adjacencyOut (three entries a
// face) is adjacencyIn renumbered; without adjacencyIn it is generated with
// epsilon 0 first. Any of the three may be null.
//
// E_INVALIDARG with an "ERROR: " line for unknown flags or VERTEXCACHE with
// STRIPREORDER; E_FAIL for an index out of range, a bad neighbour, a locked
// mesh or splits past 65,535 vertices on a 16-bit mesh. The mesh is
// unchanged on failure. Vertex bytes shared with a D3DXMESH_VB_SHARE clone
// become the mesh's own when vertices move.
HRESULT OptimizeMeshInplace(CMesh& mesh, uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                            uint32_t* faceRemap, std::vector<uint32_t>* vertexRemap);

// The same on a copy (the clone's options are the source's); source unchanged.
HRESULT OptimizeMesh(const CMesh& source, uint32_t flags, const uint32_t* adjacencyIn, uint32_t* adjacencyOut,
                     uint32_t* faceRemap, std::vector<uint32_t>* vertexRemap, SmartPtr<CMesh>& out);

// The attribute table of a mesh whose faces are already sorted by attribute:
// one range per run of equal ids, vertex range from the lowest to the
// highest vertex the run uses. E_FAIL for an index out of range.
HRESULT BuildAttributeTable(CMesh& mesh);
