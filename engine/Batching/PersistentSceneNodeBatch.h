#pragma once

#include "engine/Batching/IPersistentSceneNodeBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"

#include <cstdint>

// The persistent half of a batch, over the batch class it extends:
// CPersistentSceneNodeBatch<CSceneNodeBatch> answers 'E' besides the
// batch's own ids, and its counting is the batch's (one count per object).
// The concrete batch reads IsPersistent in its ClearInstances, EndFrame,
// UpdateBuffers and adds (see IPersistentSceneNodeBatch).
template <class TBatch>
class CPersistentSceneNodeBatch : public TBatch, public IPersistentSceneNodeBatch
{
public:
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && interfaceId == IID_PERSISTENT_SCENE_NODE_BATCH) {
            TBatch::AddRef();
            *out = static_cast<IPersistentSceneNodeBatch*>(this);
            return true;
        }
        return TBatch::QueryInterface(interfaceId, out);
    }
    int32_t AddRef() override { return TBatch::AddRef(); }
    int32_t Release() override { return TBatch::Release(); }
    int32_t GetRefCount() const override { return TBatch::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { TBatch::SetKeepAlive(keepAlive); }

    void SetPersistent(int32_t persistent) override { m_Persistent = persistent; }
    int32_t IsPersistent() const override { return m_Persistent; }

private:
    int32_t m_Persistent = 0;
};
