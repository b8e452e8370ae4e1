// The scene's list of batches and the draw manager's walks over it. Every
// access to the list is under the batch lock (a no-op without the graphics
// thread), released on every path by its guard.

#include "engine/Scene.h"

#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/ICamera.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RecursiveLock.h"

#include <algorithm>

// A batch already in the list is ignored, so the list holds one reference per batch and
// RemoveModelBatch can drop it with one release.
void CScene::AddModelBatch(ISceneNodeBatch* batch)
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    if (batch == nullptr || std::find(m_Batches.begin(), m_Batches.end(), batch) != m_Batches.end()) {
        return;
    }
    // Emptied before it joins the list, so the next draw walk does not meet instances left from
    // earlier use.
    batch->ClearInstances();
    batch->EndFrame();
    batch->AddRef();
    m_Batches.push_back(batch);
    SortBatchesLocked();
}

void CScene::RemoveModelBatch(ISceneNodeBatch* batch)
{
    if (batch == nullptr) {
        return;
    }
    CRecursiveLockGuard hold(m_BatchLock.get());
    const auto found = std::find(m_Batches.begin(), m_Batches.end(), batch);
    if (found != m_Batches.end()) {
        // Erased before the release, which may destroy the batch; the list must not keep a pointer
        // to it.
        m_Batches.erase(found);
        batch->Release();
    }
}

void CScene::SortModelBatches()
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    SortBatchesLocked();
}

// The caller holds the batch lock. Higher priorities come first: 1, 5, 3 is drawn as 5, 3, 1.
void CScene::SortBatchesLocked()
{
    // Stable, so batches of one priority keep the order they were added in
    // and two runs draw alike.
    std::stable_sort(m_Batches.begin(), m_Batches.end(), [](ISceneNodeBatch* a, ISceneNodeBatch* b) {
        // Nulls sort to the end. Two nulls compare false both ways, as the strict ordering
        // std::stable_sort needs demands.
        if (a == nullptr || b == nullptr) {
            return a != nullptr;
        }
        return a->GetRenderPriority() > b->GetRenderPriority();
    });
}

ISceneNodeBatch* CScene::GetModelBatch(int32_t index)
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    if (index < 0 || size_t(index) >= m_Batches.size()) {
        return nullptr;
    }
    ISceneNodeBatch* batch = m_Batches[size_t(index)];
    if (batch != nullptr) {
        // This reference belongs to the caller, who must release it; it keeps the batch alive if
        // the list drops it after the lock is freed.
        batch->AddRef();
    }
    return batch;
}

int32_t CScene::GetModelBatchCount()
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    return int32_t(m_Batches.size());
}

void CScene::RemoveAllModelBatches()
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    // The list is emptied by the swap before anything is released, so code reached from a batch's
    // release finds no half-released entries.
    std::vector<ISceneNodeBatch*> batches;
    batches.swap(m_Batches);
    for (ISceneNodeBatch* batch : batches) {
        if (batch != nullptr) {
            batch->Release();
        }
    }
}

// A batch that fails to render is logged and the walk goes on, so the result is S_OK either way.
HRESULT CScene::RenderModelBatches()
{
    if (m_BatchesEnabled == 0) {
        return S_OK;
    }
    CRecursiveLockGuard hold(m_BatchLock.get());
    for (ISceneNodeBatch* batch : m_Batches) {
        if (batch == nullptr || batch->IsEnabled() == 0 || batch->IsEmpty() != 0) {
            continue;
        }
        // Changed batches refresh their buffers here, right before the draw that reads them.
        if (batch->IsUpdated() == 0) {
            batch->UpdateBuffers();
        }
        if (FAILED(batch->Render(this))) {
            EchoDebugMessage("ERROR: Model Batch (ID=%lu) FAILED to render",
                             static_cast<unsigned long>(static_cast<uint32_t>(batch->GetID())));
        }
    }
    return S_OK;
}

void CScene::ResetBatches()
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    for (ISceneNodeBatch* batch : m_Batches) {
        if (batch == nullptr) {
            continue;
        }
        // Held across both calls, so the batch stays alive even if one of them gives up another
        // reference to it.
        batch->AddRef();
        batch->EndFrame();
        batch->ClearInstances();
        batch->Release();
    }
}

void CScene::ReleaseEmptyBatchLinks()
{
    CRecursiveLockGuard hold(m_BatchLock.get());
    for (ISceneNodeBatch* batch : m_Batches) {
        if (batch != nullptr) {
            batch->ReleaseEmptyOverflow();
        }
    }
}

void CScene::SnapshotCamera()
{
    // Loaded once, so the null test and the call use the same pointer even if the camera is
    // exchanged in between.
    if (ICamera* camera = m_Camera.load()) {
        camera->SyncRenderCopy();
    }
}
