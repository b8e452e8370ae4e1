#pragma once

class CTextureWrapper;

// The three textures of one material of a character model: the diffuse
// image and, beside it in the same folder, its specular ("_s") and normal
// ("_n") companions. Each reference is counted; all null when cleared.
// A character graphic keeps eighteen, one per material channel.
//
// Threads: one owner at a time; the textures are made by the task pass.
struct SMaterialTextureSet
{
    CTextureWrapper* diffuse = nullptr;    // one reference each
    CTextureWrapper* specular = nullptr;
    CTextureWrapper* normal = nullptr;

    SMaterialTextureSet() = default;
    // Release.
    ~SMaterialTextureSet();
    SMaterialTextureSet(const SMaterialTextureSet&) = delete;
    SMaterialTextureSet& operator=(const SMaterialTextureSet&) = delete;

    // Forgets the references without releasing them.
    void Clear();
    // Releases and clears each reference that is set.
    void Release();
    bool HasAnyTexture() const;
    // With one reference added for the caller, or null.
    CTextureWrapper* GetSpecularTexture() const;
    CTextureWrapper* GetNormalTexture() const;
    // Nothing for a null path. Otherwise releases what the set held, loads
    // path as the diffuse texture and "<folder><name>_s<ext>" and
    // "<folder><name>_n<ext>" as its companions, each through the resource
    // manager with its device object left to the task pass. A file the
    // index does not know leaves only its reference null.
    void Load(const char* path);
};
