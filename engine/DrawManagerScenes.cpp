// The draw manager's walks over the live scenes: each frame resets their
// batches, and the game's frame drops empty overflow batches and refreshes
// the cameras' render copies.

#include "engine/DrawManager.h"

#include "engine/Scene.h"

#include <algorithm>

void CDrawManager::RegisterScene(CScene* scene)
{
    std::lock_guard<std::recursive_mutex> hold(m_SceneListLock);
    if (scene != nullptr && std::find(m_Scenes.begin(), m_Scenes.end(), scene) == m_Scenes.end()) {
        m_Scenes.push_back(scene);
    }
}

void CDrawManager::UnregisterScene(CScene* scene)
{
    std::lock_guard<std::recursive_mutex> hold(m_SceneListLock);
    const auto found = std::find(m_Scenes.begin(), m_Scenes.end(), scene);
    if (found != m_Scenes.end()) {
        m_Scenes.erase(found);
    }
}

void CDrawManager::ResetSceneBatches()
{
    std::lock_guard<std::recursive_mutex> hold(m_SceneListLock);
    for (CScene* scene : m_Scenes) {
        scene->ResetBatches();
    }
}

void CDrawManager::ReleaseEmptyBatchLinks()
{
    std::lock_guard<std::recursive_mutex> hold(m_SceneListLock);
    for (CScene* scene : m_Scenes) {
        scene->ReleaseEmptyBatchLinks();
    }
}

void CDrawManager::SnapshotSceneCameras()
{
    std::lock_guard<std::recursive_mutex> hold(m_SceneListLock);
    for (CScene* scene : m_Scenes) {
        scene->SnapshotCamera();
    }
}

size_t CDrawManager::GetSceneCount()
{
    std::lock_guard<std::recursive_mutex> hold(m_SceneListLock);
    return m_Scenes.size();
}
