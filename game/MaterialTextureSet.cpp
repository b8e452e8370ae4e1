/*
 * Keeps the counted references to a material's three textures and finds the two companion files
 * from the diffuse path. Load fills the set, Release gives the references back and nulls the
 * pointers, and the destructor relies on that null to release nothing twice. The getters hand out
 * an extra reference, so the set's own stays untouched.
 */
#include "game/MaterialTextureSet.h"

#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"

#include <string>

namespace
{
// Takes the pointer itself by reference so that it can be nulled; a second call then does nothing.
void ReleaseTexture(CTextureWrapper*& texture)
{
    if (texture != nullptr) {
        texture->Release();
        texture = nullptr;
    }
}

CTextureWrapper* AddReference(CTextureWrapper* texture)
{
    if (texture != nullptr) {
        texture->AddRef();
    }
    return texture;
}

// path with suffix put between the file's name and its extension; either
// separator may end the folder, and a dot in a folder name is no extension.
std::string WithSuffix(const std::string& path, const char* suffix)
{
    // For "art/v1.2/body" the name starts at 9 and the last dot is at 6, so the suffix goes at the
    // end: "art/v1.2/body_s". "art/body.dds" becomes "art/body_s.dds".
    const size_t folderEnd = path.find_last_of("/\\:");
    const size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || dot < nameStart) {
        dot = path.size();
    }
    return path.substr(0, dot) + suffix + path.substr(dot);
}
} // namespace

SMaterialTextureSet::~SMaterialTextureSet()
{
    Release();
}

void SMaterialTextureSet::Clear()
{
    // The destructor will find nothing to release after this, so the counts stay as they are.
    diffuse = nullptr;
    specular = nullptr;
    normal = nullptr;
}

void SMaterialTextureSet::Release()
{
    ReleaseTexture(diffuse);
    ReleaseTexture(specular);
    ReleaseTexture(normal);
}

bool SMaterialTextureSet::HasAnyTexture() const
{
    return diffuse != nullptr || specular != nullptr || normal != nullptr;
}

CTextureWrapper* SMaterialTextureSet::GetSpecularTexture() const
{
    return AddReference(specular);
}

CTextureWrapper* SMaterialTextureSet::GetNormalTexture() const
{
    return AddReference(normal);
}

void SMaterialTextureSet::Load(const char* path)
{
    if (path == nullptr) {
        return;
    }
    // A second load would otherwise leak the first load's references.
    Release();
    CResourceManager* resources = CResourceManager::GetGlobal();
    // The old textures are already released here, so the set stays empty.
    if (resources == nullptr) {
        return;
    }
    const std::string file(path);
    diffuse = resources->GetTexture(file.c_str(), true, true);
    specular = resources->GetTexture(WithSuffix(file, "_s").c_str(), true, true);
    normal = resources->GetTexture(WithSuffix(file, "_n").c_str(), true, true);
}
