#pragma once

#include "platform/gfx/GfxTypes.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <vector>

// Vertex declarations of the CPU meshes: element sizes, vertex sizes, and the
// conversions between a declaration and the flexible-vertex-format bits.
// A declaration is a list of platform::D3DVERTEXELEMENT9 ended by
// platform::D3DDECL_END(); the vectors built here always hold that end.

// The largest declaration a flexible vertex format can give, end included.
constexpr uint32_t MAX_FVF_DECL_SIZE = platform::MAXD3DDECLLENGTH + 1;

// Larger strides than any vertex layout of ours needs; a limit keeps a
// damaged offset from asking for gigabytes.
constexpr uint32_t MAX_MESH_VERTEX_SIZE = 1024;

bool IsDeclarationEnd(const platform::D3DVERTEXELEMENT9& element);
// In bytes; 0 for an unknown type (UNUSED included).
uint32_t GetDeclarationTypeSize(uint8_t type);
// The elements before the end; MAX_FVF_DECL_SIZE when no end appears among
// the first MAXD3DDECLLENGTH elements (a list the caller did not end).
uint32_t GetDeclarationLength(const platform::D3DVERTEXELEMENT9* declaration);
// The bytes a vertex takes in the stream: the end of its furthest element.
uint32_t GetDeclarationVertexSize(const platform::D3DVERTEXELEMENT9* declaration, uint32_t stream);
// Null when the declaration holds no element of that usage and index.
const platform::D3DVERTEXELEMENT9* FindDeclarationElement(const std::vector<platform::D3DVERTEXELEMENT9>& declaration,
                                                          uint8_t usage, uint8_t usageIndex);

// Copies a caller's declaration for a mesh: ended within MAXD3DDECLLENGTH
// elements, every element in stream 0 with a known type and method, no
// usage given twice, each element inside a vertex of at most
// MAX_MESH_VERTEX_SIZE bytes, and a vertex of at least one byte. On
// failure an "ERROR: " line naming the offending element and E_INVALIDARG;
// out is then unchanged. caller names the operation in the message.
HRESULT CopyMeshDeclaration(const platform::D3DVERTEXELEMENT9* declaration, const char* caller,
                            std::vector<platform::D3DVERTEXELEMENT9>& out);

// The declaration of a flexible vertex format, in the order the format
// defines: position, blend weights and indices, normal, point size, diffuse,
// specular, texture coordinates. E_INVALIDARG for bits that name no layout
// (an unknown position kind, more than 8 texture sets, a stray bit).
HRESULT DeclarationFromFVF(uint32_t fvf, std::vector<platform::D3DVERTEXELEMENT9>& out);
// The flexible vertex format that gives exactly this declaration (elements,
// order and offsets); E_FAIL when none does, and fvf is then 0.
HRESULT FVFFromDeclaration(const platform::D3DVERTEXELEMENT9* declaration, uint32_t& fvf);
