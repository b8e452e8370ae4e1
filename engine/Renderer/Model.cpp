/*
 * Keeps mesh containers in the order they were added and lends them out by index.
 */
#include "engine/Renderer/Model.h"

#include "engine/Renderer/MeshContainer.h"

CModel::CModel(std::string fileName) : m_FileName(std::move(fileName)) {}

CModel::~CModel() = default;

void CModel::AddMeshContainer(CMeshContainer* container)
{
    // Null is dropped here, so GetMeshContainer can call AddRef on what it finds without a test.
    if (container != nullptr) {
        m_Containers.emplace_back(container);
    }
}

CMeshContainer* CModel::GetMeshContainer(uint32_t index) const
{
    if (index >= m_Containers.size()) {
        return nullptr;
    }
    CMeshContainer* container = m_Containers[index].Get();
    container->AddRef();
    return container;
}
