#pragma once

#include "engine/Core/ICoreUnknown.h"

namespace platform::anim
{
class CHkbPackfile;
}

// One opened animation file. Whoever holds the reader keeps the file's kit
// objects alive (skeletons, animations and meshes given the reader).
class IAnimationHKBFileReader : public ICoreUnknown
{
public:
    // The path given at construction, also after a failed load.
    virtual const char* GetFileName() const = 0;
};

// The kit-facing side of the reader.
class IHavokAnimationHKBFileReader : public ICoreUnknown
{
public:
    // The loaded file with a kit reference for the caller to remove; null
    // when the file could not be loaded.
    virtual platform::anim::CHkbPackfile* GetHavokObject() = 0;
};
