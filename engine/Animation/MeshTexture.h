#pragma once

#include "engine/Core/CoreRefCount.h"

#include <string>

// A texture a mesh material names, known by its file name only. It stands in
// for the renderer's texture objects until the renderer loads images: the
// terrain graphics and the tools need no more than the name.
//
// Threads: immutable after construction; any thread may read it.
class CMeshTexture : public CCoreRefCount
{
public:
    explicit CMeshTexture(std::string fileName) : m_FileName(std::move(fileName)) {}

    // The data name as the model file gave it.
    const char* GetFileName() const { return m_FileName.c_str(); }

private:
    std::string m_FileName;
};
