#pragma once

#include "engine/Core/SmartPtr.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class CMesh;

// Checking a mesh and repairing what can be repaired.
//
// Errors found: an index not below the vertex count (the other checks are
// then skipped), an adjacency entry naming no face or the face itself, an
// adjacency entry not named back, a bowtie (one vertex at the tip of two
// fans of faces that do not meet across an edge through it), two faces on
// the same three vertices facing opposite ways. A warning: a face using a
// vertex twice. Each goes as one line into the text.

// S_OK when no error was found, else E_FAIL. adjacency may be null (then
// generated with epsilon 0); errors may be null. Logs nothing: the caller
// decides whether the text is shown.
HRESULT ValidateMesh(const CMesh& mesh, const uint32_t* adjacency, std::string* errors);

// A new mesh with the faces of cleanType (D3DXCLEAN_BACKFACING,
// D3DXCLEAN_BOWTIES or both) mended by giving the offending faces vertices
// of their own: the second face of a back-facing pair gets copies of its
// three vertices; every fan of a bowtie vertex but the one with the lowest
// face gets a copy of it. Copies go after the old vertices; vertexRemap
// (when given) names the source vertex of each new one. adjacencyOut (three
// entries a face, may be null) is the new mesh's adjacency, the sides of a
// mended pair no longer neighbours. The source is unchanged; the attribute
// table of the result is empty.
// Fails with an "ERROR: " line (and the text in errors) for an index out of
// range, a bad adjacency entry, a locked mesh, or copies that would take a
// 16-bit mesh past 65,535 vertices; out is then null.
HRESULT CleanMesh(const CMesh& mesh, uint32_t cleanType, const uint32_t* adjacencyIn, SmartPtr<CMesh>& out,
                  uint32_t* adjacencyOut, std::string* errors, std::vector<uint32_t>* vertexRemap);
