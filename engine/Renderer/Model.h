#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Core/SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

class CMeshContainer;

// A model loaded into memory: its meshes (mesh containers), each split into
// parts by material, with vertex and index buffers read through locks. It
// answers what the game's geometry code asks of a loaded model; the
// renderer's own mesh objects take its place when models are drawn.
//
// Threads: built on the loading thread, then read-only on any thread.
class CModel : public CCoreRefCount
{
public:
    explicit CModel(std::string fileName);
    ~CModel() override;

    const char* GetFileName() const { return m_FileName.c_str(); }
    void AddMeshContainer(CMeshContainer* container);
    uint32_t GetNumMeshContainers() const { return uint32_t(m_Containers.size()); }
    // With a reference added for the caller; null outside the list.
    CMeshContainer* GetMeshContainer(uint32_t index) const;

private:
    std::string m_FileName;
    std::vector<SmartPtr<CMeshContainer>> m_Containers;
};
