#pragma once

#include "engine/Renderer/GFXTypes.h"

#include <cstddef>
#include <string>

// The longest texture file name a mesh material keeps, in characters.
constexpr size_t GFX_MAX_MESH_TEXTURE_NAME = 1024;

// One material of a loaded mesh: the colours it is lit with, the texture
// file the model names (cut to GFX_MAX_MESH_TEXTURE_NAME by whoever fills it)
// and the material's own name (empty when the file gives none).
struct GFXMeshMaterial
{
    GFXMaterial material;
    std::string textureFileName;
    std::string materialName;
};
