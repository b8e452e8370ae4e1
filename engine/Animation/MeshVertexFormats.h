#pragma once

#include <cstdint>

struct GFXInputElement;

// The vertex formats of mesh sections, numbered 0 to 5: the meshes of
// animation files and the model batch that draws many copies of one model
// share them. A section reports its format as a number; the number picks
// the name its input layout is cached under, the element list of its own
// vertex buffer and the element list of the replicated vertex that shader
// instancing draws (TEXCOORD1, one float, holds the instance number there).
// Every element lies in stream 0; every list ends with the end element.
//
//   0 "P4N4C1T2"          position, normal, texture coordinate: 32 bytes
//   1 "P4N4T4B4C1T2"      format 0, tangent, binormal: 64 bytes
//   2 "P4N4T4B4W4I4C1Q2"  format 1, blend weights, blend indices: 96 bytes
//   3 "P4N4T4B4W4I4Q4"    position, normal, tangent, binormal, blend weights,
//                         blend indices, without texture coordinates: 88 bytes
//   4 "P4N4W4I4C1Q2"      format 0, blend weights, blend indices: 64 bytes
//   5 "P4N4C1T2R1"        format 0, then the vertex range value (TEXCOORD1,
//                         one float) of a section merged from several meshes:
//                         36 bytes
//
// Each format has a name of its own, so a layout cached under a format's
// name always has that format's elements.
//
// Threads: constant tables; any thread.

// Format numbers at or above this are unknown (a section whose channels fit
// no format reports it).
constexpr int32_t MESH_VERTEX_FORMAT_COUNT = 6;
constexpr int32_t MESH_VERTEX_FORMAT_UNKNOWN = 6;

// The element list of the section's own vertex; null for an unknown format.
const GFXInputElement* GetMeshVertexElements(int32_t format);
// The element list of the shader-instancing copy; null for format 5, which
// is never replicated, and for an unknown format.
const GFXInputElement* GetMeshVertexInstancingElements(int32_t format);
// The elements of the section's own list before its end element: 3, 5, 7, 6,
// 5, 4 for formats 0 to 5; 0 for an unknown format.
int32_t GetMeshVertexElementCount(int32_t format);
// The format's name; "" for an unknown format.
const char* GetMeshVertexFormatName(int32_t format);

// Writing the vertices of a section's vertex array; vertex points at the
// vertex's first byte, which the caller has sized for the format.
//
// 32 zero bytes (format 0).
void ClearMeshVertex32(void* vertex);
// 32 zero bytes, then the range value -1.0 at byte 32 (format 5).
void ClearMeshVertexRanged(void* vertex);
// 64 zero bytes (formats 1 and 4).
void ClearMeshVertex64(void* vertex);
// Three floats at byte 0, three at 12, two at 24: the same places in every format.
void SetMeshVertexPosition(void* vertex, float x, float y, float z);
void SetMeshVertexNormal(void* vertex, float x, float y, float z);
void SetMeshVertexTexCoord(void* vertex, float u, float v);
// Format 5's range value at byte 32.
void SetMeshVertexRangeValue(void* vertex, float value);
// Format 4: four blend weights at byte 32, four blend indices at byte 48.
// Weights given as bytes are each times 1/256 (255 gives 0.99609375), as the
// skinning shaders expect; index bytes become their values as floats.
void SetMeshVertexBlendWeights(void* vertex, const float weights[4]);
void SetMeshVertexBlendWeightBytes(void* vertex, const uint8_t weights[4]);
void SetMeshVertexBlendIndices(void* vertex, const float indices[4]);
void SetMeshVertexBlendIndexBytes(void* vertex, const uint8_t indices[4]);
