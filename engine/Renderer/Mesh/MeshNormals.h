#pragma once

#include "platform/os/HResult.h"

#include <cstdint>

class CMesh;

// Recomputes every vertex normal (NORMAL 0, three floats) of a mesh: the
// unit normals (B - A) x (C - A) of the faces around a vertex are summed and
// the sum made unit length. Normals written before are ignored, so a mesh
// that had normals for only some vertices ends with all of them. With
// adjacency (three entries a face) the faces around all vertices of one
// point (ConvertAdjacencyToPointReps) count for each of them, so a seam of
// split vertices stays smooth. Faces of zero area add nothing; a vertex with
// no face around it gets a zero normal.
// E_FAIL with an "ERROR: " line for a mesh without a float position or a
// three-float normal, an index out of range, a bad adjacency entry or a lock;
// the normals are then unchanged.
HRESULT ComputeMeshNormals(CMesh& mesh, const uint32_t* adjacency);
