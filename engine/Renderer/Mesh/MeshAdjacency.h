#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

class CMesh;

// Face adjacency and point representatives of a CMesh.
//
// Adjacency holds three entries a face: entry c names the face across the
// edge from corner c to corner c + 1 (mod 3), UNUSED32 for none. Two faces
// are neighbours when they share an edge walked in opposite directions; an
// edge shared by more than two faces pairs them in face order, the rest
// having none. A point representative is, for each vertex, the lowest-
// numbered vertex taken to be the same point.
//
// Each function fails (E_FAIL or E_INVALIDARG, an "ERROR: " line) for a mesh
// with an index out of range, a locked mesh, a missing array or an
// adjacency entry naming no face, and leaves the output untouched then.
// Cost: O(F log F + V log V).

// Vertices whose positions differ by at most epsilon on every axis are one
// point (and so are chains of such vertices); epsilon 0 joins only equal
// positions. A negative or NaN epsilon is refused.
HRESULT GenerateMeshPointReps(const CMesh& mesh, float epsilon, std::vector<uint32_t>& pointReps);
// adjacency: three entries a face.
HRESULT GenerateMeshAdjacency(const CMesh& mesh, float epsilon, uint32_t* adjacency);
// pointReps: one a vertex, each below the vertex count.
HRESULT ConvertPointRepsToAdjacency(const CMesh& mesh, const uint32_t* pointReps, uint32_t* adjacency);
// The vertices that neighbouring faces have at the two ends of their shared
// edge are joined. An entry whose neighbour does not name the face back is
// passed over (ValidateMesh reports it).
HRESULT ConvertAdjacencyToPointReps(const CMesh& mesh, const uint32_t* adjacency, uint32_t* pointReps);

// For the other mesh operations: the adjacency a caller gave, checked, or
// (given none) one generated with epsilon 0.
HRESULT GetCheckedAdjacency(const CMesh& mesh, const uint32_t* given, const char* caller,
                            std::vector<uint32_t>& out);
