#pragma once

#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

// One corner of an extruded text mesh: position and unit normal (24 bytes,
// the renderer's text mesh layout).
struct STextMeshVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
};
static_assert(sizeof(STextMeshVertex) == 24);

// The triangles of a text, three indices a face: the front caps first, then
// the back caps, then the sides.
struct STextMeshGeometry
{
    std::vector<STextMeshVertex> vertices;
    std::vector<uint32_t> indices;
    uint32_t frontFaces = 0;
    uint32_t backFaces = 0;
    uint32_t sideFaces = 0;
};

// Builds the solid text of a font file: every glyph's outline (from
// FreeType, curves flattened until no chord strays more than the deviation
// from its curve) is filled by the GLU tessellator under the odd winding
// rule into a front cap at z = 0 facing -z and a back cap at z = extrusion
// facing +z, and each contour's edges are joined by side quads whose flat
// normals face away from the filled area. One em of the font is one unit;
// glyphs stand on the base line y = 0 and follow each other by their
// advances (kerned where the font says), "\n" starting a line one line
// height lower. Text is UTF-8.
//
// A deviation at or below 0 takes the smallest one allowed (1e-5 em).
// E_INVALIDARG for a null or empty text or a negative extrusion; E_FAIL
// (with an "ERROR: " line) for a file FreeType cannot read and for a text
// that gives no triangle (all spaces). Any thread.
HRESULT BuildTextMeshGeometry(const std::string& fontFile, const char* text, float deviation, float extrusion,
                              STextMeshGeometry& geometry);

// The file of a font face: the one the draw manager's font manager has
// registered under the name, else the platform's registry's regular face of
// the family. Empty when neither knows it.
std::string FindTextMeshFontFile(const char* face);
