#pragma once

#include "engine/Batching/SceneNodeBatch.h"
#include "engine/Core/SmartPtr.h"
#include "engine/IScene.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/DrawNodeOptions.h"
#include "game/Graphics/IGroundCoverGraphic.h"
#include "game/hud/HUDGraphic.h"
#include "tests/engine/RecordingEffectRenderer.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

// A scene of plain scene nodes tagged with the interface ids of the game's
// graphics, for the draw-manager nodes' fills and passes. Every draw of a
// tagged item, batch or the effect renderer is written to one trace:
//   "T/9"      item T drawn, its render pass 9 (an item starts at 9, so a
//              draw without a mode shows 9 until a draw with one)
//   "M/3o"     item M drawn in pass 3 with the scene in pass 3 (outline)
//   "mb L2 p3" batch mb drawn as layer 2 with the scene in pass 3
//   "fx"       the effect renderer drew the scene
namespace drawnodetest
{
using Trace = std::vector<std::string>;

inline std::string PassSuffix(IRenderContext* context)
{
    auto* scene = dynamic_cast<IScene*>(context);
    return scene != nullptr && scene->GetRenderPass() == 3 ? "o" : "";
}

// Answers every id it is tagged with (as a ground cover graphic too, for 34).
class CTaggedItem : public CSceneNode, public IGroundCoverGraphic
{
public:
    CTaggedItem(const char* name, std::initializer_list<uint32_t> ids, Trace* trace, int32_t lodIndex = 0)
        : m_Ids(ids), m_Trace(trace), m_LODIndex(lodIndex)
    {
        SetName(name);
        SetRenderPass(9);
    }

    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && std::find(m_Ids.begin(), m_Ids.end(), interfaceId) != m_Ids.end()) {
            AddRef();
            *out = static_cast<IGroundCoverGraphic*>(this);
            return true;
        }
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }
    int32_t GetLODIndex() const override { return m_LODIndex; }

    HRESULT Render(IRenderContext* context) override
    {
        m_Trace->push_back(std::string(GetName()) + "/" + std::to_string(GetRenderPass()) + PassSuffix(context));
        return S_OK;
    }

private:
    std::vector<uint32_t> m_Ids;
    Trace* m_Trace;
    int32_t m_LODIndex;
};

// A real HUD quad whose draws go to the trace.
class CTracedHUDGraphic : public CHUDGraphic
{
public:
    CTracedHUDGraphic(const char* name, uint32_t sortValue, Trace* trace)
        : CHUDGraphic(nullptr, -1, sortValue), m_Trace(trace)
    {
        SetName(name);
        SetRenderPass(9);
    }
    HRESULT Render(IRenderContext* context) override
    {
        m_Trace->push_back(std::string(GetName()) + "/" + std::to_string(GetRenderPass()) + PassSuffix(context));
        return S_OK;
    }

private:
    Trace* m_Trace;
};

// A batch that answers one id, has instances, and writes its draws.
class CTaggedBatch : public CSceneNodeBatch
{
public:
    CTaggedBatch(const char* name, uint32_t interfaceId, int32_t kind, Trace* trace)
        : m_Name(name), m_InterfaceId(interfaceId), m_Trace(trace)
    {
        SetID(kind);
    }
    bool QueryInterface(uint32_t interfaceId, void** out) override
    {
        if (out != nullptr && interfaceId == m_InterfaceId) {
            AddRef();
            *out = static_cast<ISceneNodeBatch*>(this);
            return true;
        }
        return CSceneNodeBatch::QueryInterface(interfaceId, out);
    }
    int32_t IsEmpty() const override { return 0; }
    HRESULT Render(IScene* scene) override
    {
        m_Trace->push_back(m_Name + " L" + std::to_string(scene->GetBatchPass()) + " p" +
                           std::to_string(scene->GetRenderPass()));
        return S_OK;
    }
    const std::string& GetName() const { return m_Name; }

private:
    std::string m_Name;
    uint32_t m_InterfaceId;
    Trace* m_Trace;
};

class CTracedEffectRenderer : public CRecordingEffectRenderer
{
public:
    explicit CTracedEffectRenderer(Trace* trace) : m_Trace(trace) {}
    int32_t Render(IScene* scene, int32_t flag) override
    {
        m_Trace->push_back("fx");
        return CRecordingEffectRenderer::Render(scene, flag);
    }

private:
    Trace* m_Trace;
};

// The scene, its trace and the options, put back afterwards.
struct SDrawNodeScene
{
    SDrawNodeScene() { SetDrawNodeOptions(SDrawNodeOptions{}); }
    ~SDrawNodeScene()
    {
        // The scene's tree goes before the items the test still holds.
        scene.RemoveAllNodes();
        scene.RemoveAllModelBatches();
        SetDrawNodeOptions(SDrawNodeOptions{});
    }

    // A tagged item under parent (the root when null), held by the scene.
    CTaggedItem* Add(const char* name, std::initializer_list<uint32_t> ids, CSceneNode* parent = nullptr,
                     bool deferred = false, int32_t lodIndex = 0)
    {
        SmartPtr<CTaggedItem> item(new CTaggedItem(name, ids, &trace, lodIndex));
        item->SetDeferredRender(deferred);
        if (parent != nullptr) {
            parent->AddChild(item.Get());
        } else {
            scene.AddNode(item.Get());
        }
        return item.Get();
    }
    CTaggedBatch* AddBatch(const char* name, uint32_t interfaceId, int32_t kind = 0)
    {
        SmartPtr<CTaggedBatch> batch(new CTaggedBatch(name, interfaceId, kind, &trace));
        scene.AddModelBatch(batch.Get());
        return batch.Get();
    }
    // The names of the batches drawn in the pass just run, in list order.
    std::vector<std::string> EnabledBatches()
    {
        std::vector<std::string> names;
        for (int32_t index = 0; index < scene.GetModelBatchCount(); ++index) {
            SmartPtr<ISceneNodeBatch> batch;
            batch.Attach(scene.GetModelBatch(index));
            auto* tagged = dynamic_cast<CTaggedBatch*>(batch.Get());
            if (tagged != nullptr && tagged->IsEnabled() != 0) {
                names.push_back(tagged->GetName());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    // The trace of the last step, emptied.
    Trace Take()
    {
        Trace taken;
        taken.swap(trace);
        return taken;
    }

    Trace trace;
    CScene scene;
};
} // namespace drawnodetest
