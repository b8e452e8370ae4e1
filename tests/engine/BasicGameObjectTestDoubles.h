#pragma once

#include "engine/BasicGameObject.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GameObjectPlayerQueries.h"
#include "engine/SceneNode.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// A scene node that remembers what was done to it. Tests keep one
// reference of their own so they can look at it after the object let go.
class CRecordingSceneNode : public CSceneNode
{
public:
    explicit CRecordingSceneNode(const char* name) : m_Name(name) {}

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    void SetHidden(bool hidden) override { m_Hidden = hidden; }
    bool IsHidden() const override { return m_Hidden; }
    CSceneNode* GetParent() const override { return m_Parent; }
    // A real scene node parent (a sector's leaf) sets it through here.
    void SetParent(CSceneNode* parent) override { m_Parent = parent; }
    HRESULT AddChild(CSceneNode* child) override
    {
        child->AddRef();
        static_cast<CRecordingSceneNode*>(child)->m_Parent = this;
        m_Children.push_back(child);
        return S_OK;
    }
    HRESULT RemoveChild(CSceneNode* child) override
    {
        for (size_t i = 0; i < m_Children.size(); ++i) {
            if (m_Children[i] == child) {
                m_Children.erase(m_Children.begin() + long(i));
                static_cast<CRecordingSceneNode*>(child)->m_Parent = nullptr;
                child->Release();
                return S_OK;
            }
        }
        return E_FAIL;
    }
    bool HasSameName(const CSceneNode* other) const override { return m_Name == other->GetName(); }
    void SetWorldMatrix(const float* matrix) override
    {
        for (int i = 0; i < 16; ++i) {
            m_Matrix[i] = matrix[i];
        }
        ++m_MatrixSets;
    }

    std::string m_Name;
    bool m_Hidden = false;
    CSceneNode* m_Parent = nullptr;   // borrowed: the parent outlives its children here
    std::vector<CSceneNode*> m_Children;
    float m_Matrix[16] = {};
    int m_MatrixSets = 0;
};

// Players for the objects: a local player and the set of human ones.
class CTestPlayerQueries : public IGameObjectPlayerQueries
{
public:
    int32_t GetLocalPlayerIndex() const override { return m_Local; }
    bool IsHumanPlayer(int32_t player) const override { return m_Humans.count(player) != 0; }
    bool IsLocalPlayer(int32_t player) const override { return player == m_Local; }

    int32_t m_Local = -1;
    std::set<int32_t> m_Humans;
};

// Installs the queries for one test and restores the no-world default.
class CInstalledPlayerQueries
{
public:
    CInstalledPlayerQueries(int32_t local, std::set<int32_t> humans)
    {
        m_Queries.m_Local = local;
        m_Queries.m_Humans = std::move(humans);
        SetGameObjectPlayerQueries(&m_Queries);
    }
    ~CInstalledPlayerQueries() { SetGameObjectPlayerQueries(nullptr); }

    CTestPlayerQueries m_Queries;
};

// A game object that records the graphic operations the pass calls, in
// order, and gives itself a recording node when it builds.
class CRecordingGameObject : public CBasicGameObject
{
public:
    void UpdateGraphicLook() override { Note("Look"); }
    void SetGraphicPosition(const SVector3& position, const SVector3& rotation) override
    {
        Note("Position");
        CBasicGameObject::SetGraphicPosition(position, rotation);
    }
    void RebuildGraphic(CDrawContext* drawContext) override
    {
        Note("Rebuild");
        CBasicGameObject::RebuildGraphic(drawContext);
    }
    void RemoveGraphic() override
    {
        Note("Remove");
        CBasicGameObject::RemoveGraphic();
    }
    void HideGraphic() override
    {
        Note("Hide");
        CBasicGameObject::HideGraphic();
    }
    void ShowGraphic() override
    {
        Note("Show");
        CBasicGameObject::ShowGraphic();
    }
    void ShowSelectionLook() override { Note("SelectionOn"); }
    void HideSelectionLook() override { Note("SelectionOff"); }
    void OnRefreshDetailA(CDrawContext*) override { Note("DetailA"); }
    void OnRefreshDetailB(CDrawContext*) override { Note("DetailB"); }
    void BuildGraphic(CDrawContext* drawContext) override
    {
        Note("Build");
        if (m_MakeNode) {
            CRecordingSceneNode* node = new CRecordingSceneNode("Graphic");
            SetGraphic(node);
        }
        CBasicGameObject::BuildGraphic(drawContext);
        if (m_RequestDuringBuild) {
            RequestLookUpdate(true);
        }
    }
    bool IsMobile() const override { return m_Mobile; }
    bool CanEnterTile(int32_t x, int32_t y, int32_t) override { return m_Enterable.count({x, y}) != 0; }
    bool CanCrossTile(int32_t, int32_t) override { return true; }

    // The recorded calls joined by commas, emptied.
    std::string TakeCalls()
    {
        std::string joined;
        for (const std::string& call : m_Calls) {
            joined += joined.empty() ? call : "," + call;
        }
        m_Calls.clear();
        return joined;
    }
    // Borrowed from the object, which holds the reference.
    CRecordingSceneNode* Node() const { return static_cast<CRecordingSceneNode*>(PeekGraphic()); }

    bool m_MakeNode = false;
    bool m_RequestDuringBuild = false;
    bool m_Mobile = false;
    std::set<std::pair<int32_t, int32_t>> m_Enterable;

private:
    void Note(const char* call) { m_Calls.emplace_back(call); }

    std::vector<std::string> m_Calls;
};

// A recording object held by the test alone.
inline SmartPtr<CRecordingGameObject> MakeRecordingObject()
{
    return SmartPtr<CRecordingGameObject>(new CRecordingGameObject);
}
