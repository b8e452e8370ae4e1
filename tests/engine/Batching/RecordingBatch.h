#pragma once

#include "engine/Batching/PersistentSceneNodeBatch.h"
#include "engine/Batching/SceneNodeBatch.h"
#include "engine/IScene.h"

#include <string>
#include <vector>

// A batch of a few instances that writes its frame calls to a trace, as
// the concrete batches pass them down their overflow chains: enough to
// watch the scene and the draw manager drive a batch.
class CRecordingBatch : public CPersistentSceneNodeBatch<CSceneNodeBatch>
{
public:
    CRecordingBatch(std::vector<std::string>* trace, const char* name, int32_t capacity = 4)
        : m_Trace(trace), m_Name(name), m_Capacity(capacity)
    {
    }

    void Initialize(IScene* scene) override
    {
        CSceneNodeBatch::Initialize(scene);
        if (scene != nullptr) {
            scene->AddModelBatch(this);
        }
    }
    // Refused while updated, persistent or without a scene; a full batch
    // passes the instance down its chain.
    bool AddInstance()
    {
        if (IsUpdated() != 0 || IsPersistent() != 0 || GetScene() == nullptr) {
            return false;
        }
        if (m_Count < m_Capacity) {
            ++m_Count;
            return true;
        }
        auto* overflow = static_cast<CRecordingBatch*>(GetOrCreateOverflow());
        return overflow != nullptr && overflow->AddInstance();
    }
    int32_t GetCount() const { return m_Count; }
    CRecordingBatch* Overflow() const { return static_cast<CRecordingBatch*>(GetOverflow()); }

    HRESULT Render(IScene* scene) override
    {
        Note("render");
        if (GetOverflow() != nullptr) {
            GetOverflow()->Render(scene);
        }
        return m_RenderResult;
    }
    HRESULT Tick(float /*seconds*/) override
    {
        Note("tick");
        return m_TickResult;
    }
    void ClearInstances() override
    {
        Note("clear");
        if (IsPersistent() == 0) {
            m_Count = 0;
        }
        if (GetOverflow() != nullptr) {
            GetOverflow()->ClearInstances();
        }
    }
    void UpdateBuffers() override
    {
        if (IsPersistent() != 0) {
            return;
        }
        Note("fill");
        CSceneNodeBatch::UpdateBuffers();
    }
    void EndFrame() override
    {
        Note("end");
        if (IsPersistent() == 0) {
            CSceneNodeBatch::EndFrame();
        }
        if (GetOverflow() != nullptr) {
            GetOverflow()->EndFrame();
        }
    }
    int32_t IsEmpty() const override { return m_Count == 0 ? 1 : 0; }

    HRESULT m_RenderResult = S_OK;
    HRESULT m_TickResult = S_OK;

protected:
    CSceneNodeBatch* CreateOverflowBatch() override
    {
        return new CRecordingBatch(m_Trace, (m_Name + "+").c_str(), m_Capacity);
    }

private:
    void Note(const char* what)
    {
        if (m_Trace != nullptr) {
            m_Trace->push_back(m_Name + " " + what);
        }
    }

    std::vector<std::string>* m_Trace;   // borrowed, may be null
    std::string m_Name;
    int32_t m_Capacity;
    int32_t m_Count = 0;
};
