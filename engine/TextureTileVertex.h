#pragma once

#include <cstdint>

class CInputLayoutWrapper;
struct GFXInputElement;

// One corner of a screen-space image quad: a pre-transformed position in
// pixels, a colour the texel is multiplied by and a texture coordinate.
// Forty bytes, drawn with the shared "TextureTileVertexInputLayout".
struct TextureTileVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
    float u = 0.0f;
    float v = 0.0f;
};
static_assert(sizeof(TextureTileVertex) == 40);

constexpr uint32_t TEXTURE_TILE_VERTEX_BYTES = sizeof(TextureTileVertex);

void SetTextureTileVertex(TextureTileVertex& vertex, float x, float y, float z, float w, float r, float g, float b,
                          float a, float u, float v);
// Position (0, 0, 0, 1), white, texture coordinate (0, 0).
void InitTextureTileVertex(TextureTileVertex& vertex);
void SetTileVertexPosition(TextureTileVertex& vertex, float x, float y, float z);
void SetTileVertexTexCoord(TextureTileVertex& vertex, float u, float v);
void TranslateTileVertex(TextureTileVertex& vertex, float dx, float dy);
void SetTileVertexColor(TextureTileVertex& vertex, float r, float g, float b, float a);

// The element list of the layout, ended by the end element; lives as long
// as the program (the resource manager may keep its address).
const GFXInputElement* GetTextureTileInputElements();

// The shared layout with a reference for the caller; asked of the global
// resource manager (created, deferred) on the first call. Null without a
// resource manager or when it gives none.
CInputLayoutWrapper* GetTextureTileInputLayout();
// Drops the shared reference; the next Get asks again. Draw-manager shutdown.
void ReleaseTextureTileInputLayout();
