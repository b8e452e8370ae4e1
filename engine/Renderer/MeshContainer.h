#pragma once

#include "engine/Core/CoreRefCount.h"
#include "engine/Renderer/MeshPart.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One mesh of a CPU-side model: its name and its parts, one a material.
//
// Threads: built on the loading thread, then read-only on any thread.
class CMeshContainer : public CCoreRefCount
{
public:
    explicit CMeshContainer(std::string name) : m_Name(std::move(name)) {}

    const char* GetName() const { return m_Name.c_str(); }
    void AddPart(std::unique_ptr<CMeshPart> part) { m_Parts.push_back(std::move(part)); }
    uint32_t GetNumParts() const { return uint32_t(m_Parts.size()); }
    // Borrowed, live as long as the container; null outside the list.
    const CMeshPart* GetPart(uint32_t index) const
    {
        return index < m_Parts.size() ? m_Parts[index].get() : nullptr;
    }

private:
    std::string m_Name;
    std::vector<std::unique_ptr<CMeshPart>> m_Parts;
};
