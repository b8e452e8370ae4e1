#pragma once

#include <cstdint>

// The geometry shader instancing draws a model batch's sections from: each
// section's vertices copied N times, every copy's vertices in the mesh
// vertex format's shader-instancing layout (MeshVertexFormats.h) carrying
// the copy's number in TEXCOORD1, and its indices raised by the copy's
// first vertex.
//
// The conversion follows the section's own format: every element of the
// instancing layout takes the bytes of the same element (usage and index)
// of the section's vertex, whatever their offsets; an element the section
// lacks is zero.
//
// Threads: pure functions; any thread.

// The format whose shader-instancing vertex a section of this format is
// copied as: its own, except the ranged format (5) of merged sections,
// copied as the plain format 0: its range value has no place beside the
// copy number, and the batch's shaders do not read it. -1 for an unknown
// format.
int32_t GetModelBatchInstancingFormat(int32_t format);

// Bytes of one shader-instancing vertex of the format; 0 for an unknown one.
uint32_t GetModelBatchInstancingStride(int32_t format);

// Writes vertexCount vertices of the format from source (sourceStride bytes
// apart) into out as copy number copy: GetModelBatchInstancingStride bytes
// each. false, nothing written, for an unknown format or a source stride
// shorter than the format's vertex.
bool WriteModelBatchInstanceCopy(int32_t format, const uint8_t* source, uint32_t sourceStride,
                                 uint32_t vertexCount, uint32_t copy, uint8_t* out);

// Whether copies of a section of vertexCount vertices index past what 16
// bits hold: such copies need 32-bit indices even when the section's own
// are 16-bit.
bool ModelBatchCopiesNeed32BitIndices(uint32_t vertexCount, uint32_t copies);

// indexCount indices of the source list raised by raise, into out; the
// widths of source and out may differ (16-bit given as uint16_t, 32-bit as
// uint32_t).
void WriteModelBatchRaisedIndices(const void* source, bool source32, uint32_t indexCount, uint32_t raise, void* out,
                                  bool out32);
