/*
 * Records what the engine asks of its scene sink as lines of text, and keeps a small real node
 * tree so that parents, children and reference counts can be checked too. A node starts in
 * CreateNode with one reference for the caller, gains a second from its parent in AttachNode, and
 * loses both in ReleaseNode. Animation state, event handlers and design objects live in maps keyed
 * by node pointer. CScopedRecordingSceneSink installs the sink for a scope, and the test then
 * reads m_Calls or the query methods.
 */
#pragma once

#include "engine/Data/DataDefObject.h"
#include "engine/ISceneSink.h"
#include "engine/SceneNode.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// A node of the recording sink: it keeps its matrix and its children (one
// reference on each, given back when it goes) and counts the nodes alive.
class CSinkTestNode : public CSceneNode
{
public:
    // The counter is held by reference and written again in the destructor, so its owner must
    // outlive the node. A null name becomes an empty one.
    explicit CSinkTestNode(const char* name, int32_t& liveCount) : m_Name(name != nullptr ? name : ""),
                                                                   m_LiveCount(liveCount)
    {
        ++m_LiveCount;
    }
    ~CSinkTestNode() override
    {
        // A child may outlive this node through its creator's reference. Its parent pointer is
        // cleared first, so that a later ReleaseNode on it does not reach for a parent that is
        // gone.
        for (CSceneNode* child : m_Children) {
            static_cast<CSinkTestNode*>(child)->m_Parent = nullptr;
            child->Release();
        }
        --m_LiveCount;
    }

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override { m_Name = name != nullptr ? name : ""; }
    void SetHidden(bool hidden) override { m_Hidden = hidden; }
    bool IsHidden() const override { return m_Hidden; }
    CSceneNode* GetParent() const override { return m_Parent; }
    // Takes its own reference besides the creator's. The cast is unchecked, so a child has to be a
    // CSinkTestNode.
    HRESULT AddChild(CSceneNode* child) override
    {
        child->AddRef();
        static_cast<CSinkTestNode*>(child)->m_Parent = this;
        m_Children.push_back(child);
        return S_OK;
    }
    // Removes the first match and gives back the reference AddChild took; E_FAIL, with nothing
    // changed, when the node is not a child of this one.
    HRESULT RemoveChild(CSceneNode* child) override
    {
        for (size_t i = 0; i < m_Children.size(); ++i) {
            if (m_Children[i] == child) {
                m_Children.erase(m_Children.begin() + std::ptrdiff_t(i));
                // Cleared before the Release, which may delete the child.
                static_cast<CSinkTestNode*>(child)->m_Parent = nullptr;
                child->Release();
                return S_OK;
            }
        }
        return E_FAIL;
    }
    bool HasSameName(const CSceneNode* other) const override { return m_Name == other->GetName(); }
    int32_t GetChildCount() const override { return int32_t(m_Children.size()); }
    CSceneNode* GetChild(int32_t index) const override
    {
        // The sign is tested before the cast, since -1 as a size_t would be a huge index. Out of
        // range gives null.
        return index >= 0 && size_t(index) < m_Children.size() ? m_Children[size_t(index)] : nullptr;
    }
    // Reads 16 floats, so the matrix must not be null; PlaceNode checks that beforehand.
    void SetWorldMatrix(const float* matrix) override
    {
        for (int i = 0; i < 16; ++i) {
            m_Matrix[i] = matrix[i];
        }
    }

    std::string m_Name;
    bool m_Hidden = false;
    CSceneNode* m_Parent = nullptr;   // borrowed: a parent holds its children, not the other way
    std::vector<CSceneNode*> m_Children;
    float m_Matrix[16] = {};

private:
    // The sink's m_LiveNodes, shared by the nodes it makes.
    int32_t& m_LiveCount;
};

// The scene sink of the tests: it makes CSinkTestNode nodes, hangs
// root-level nodes under a root of its own, and records every call as one
// line, in order ("Create CHARACTER Hero|Knight.x|Unit.fxo|1", "Attach
// <root>|Hero", "Place Hero|1,0,0", "Show Hero|1", "Fog Hero|2", "Release
// Hero"). Tests and benchmarks both use it. The tile-design calls record
// "DesignAdd <node>|<object>", "DesignRemove <node>|<object>", "DesignReset
// <node>" and "PathPoint <node>|x,y,z|time"; a design graphic holds a
// reference on each object added until it is removed or reset.
//
// Threads: one test thread; the tile-design calls and the instance count
// may also come from a second thread (they take m_DesignLock).
class CRecordingSceneSink : public ISceneSink
{
public:
    // The root counts itself in m_LiveNodes, which therefore has to be initialised first; the
    // declaration order of the members sees to that.
    CRecordingSceneSink() : m_Root(new CSinkTestNode("<root>", m_LiveNodes)) { m_Root->AddRef(); }
    ~CRecordingSceneSink() override
    {
        // Design objects still held at the end are given back here, so a test need not reset its
        // graphics. Releasing the root afterwards lets go of the nodes still attached to it.
        for (auto& entry : m_DesignObjects) {
            for (CDataDefObject* object : entry.second) {
                object->Release();
            }
        }
        m_Root->Release();
    }
    CRecordingSceneSink(const CRecordingSceneSink&) = delete;
    CRecordingSceneSink& operator=(const CRecordingSceneSink&) = delete;

    // The caller owns the one reference added here and gives it back through ReleaseNode. The node
    // is not in the tree until AttachNode hangs it somewhere.
    CSceneNode* CreateNode(const SSceneNodeRequest& request) override
    {
        const char* kind = GetSceneNodeKindName(request.kind);
        char scale[32];
        std::snprintf(scale, sizeof(scale), "%g", double(request.scale));
        m_Calls.push_back(std::string("Create ") + kind + " " + Text(request.name) + "|" + Text(request.resource) +
                          "|" + Text(request.effect) + "|" + scale);
        auto* node = new CSinkTestNode(request.name, m_LiveNodes);
        node->AddRef();
        return node;
    }

    void AttachNode(CSceneNode* parent, CSceneNode* child) override
    {
        if (child == nullptr) {
            return;
        }
        // A null parent means the root, which appears in the line as "<root>".
        CSceneNode* target = parent != nullptr ? parent : m_Root;
        m_Calls.push_back(std::string("Attach ") + target->GetName() + "|" + child->GetName());
        target->AddChild(child);
    }

    // The line shows only the translation, elements 12 to 14 of the matrix, while the node keeps
    // all 16. A null node or matrix records nothing.
    void PlaceNode(CSceneNode* node, const float* worldMatrix) override
    {
        if (node == nullptr || worldMatrix == nullptr) {
            return;
        }
        char translation[96];
        std::snprintf(translation, sizeof(translation), "%g,%g,%g", double(worldMatrix[12]),
                      double(worldMatrix[13]), double(worldMatrix[14]));
        m_Calls.push_back(std::string("Place ") + node->GetName() + "|" + translation);
        node->SetWorldMatrix(worldMatrix);
    }

    void ShowNode(CSceneNode* node, bool shown) override
    {
        if (node == nullptr) {
            return;
        }
        m_Calls.push_back(std::string("Show ") + node->GetName() + "|" + (shown ? "1" : "0"));
        // The node stores the opposite sense: shown 1 in the line is hidden false on the node.
        node->SetHidden(!shown);
    }

    void ReleaseNode(CSceneNode* node) override
    {
        if (node == nullptr) {
            return;
        }
        // The name is written down first, because the releases below may delete the node.
        m_Calls.push_back(std::string("Release ") + node->GetName());
        // Detaching drops the parent's reference and the last line drops the creator's. A node
        // that was never attached has only the second to give back.
        if (CSceneNode* parent = node->GetParent()) {
            parent->RemoveChild(node);
        }
        node->Release();
    }

    void SetNodeFog(CSceneNode* node, ESceneFogState state) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Fog ") + node->GetName() + "|" + std::to_string(int32_t(state)));
        }
    }

    void SetNodeFade(CSceneNode* node, float transparency, ESceneFogState state) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Fade ") + node->GetName() + "|" + Number(transparency) + "|" +
                              std::to_string(int32_t(state)));
        }
    }

    void SetNodeShadows(CSceneNode* node, bool castsShadows) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Shadows ") + node->GetName() + "|" + (castsShadows ? "1" : "0"));
        }
    }

    void SetNodeEffectsShown(CSceneNode* node, bool shown) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Effects ") + node->GetName() + "|" + (shown ? "1" : "0"));
        }
    }

    void SetNodeTexture(CSceneNode* node, const char* texture) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Texture ") + node->GetName() + "|" + Text(texture));
        }
    }

    void SetNodeFrame(CSceneNode* node, int32_t column, int32_t row) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Frame ") + node->GetName() + "|" + std::to_string(column) + "," +
                              std::to_string(row));
        }
    }

    // Reads three floats a point. Two points give "PathLine <node>|2|x,y,z|x,y,z|colour|scale",
    // the colour as eight hex digits. With null points the count is still written, but no
    // coordinates follow it.
    void SetPathLine(CSceneNode* node, const float* points, int32_t count, uint32_t colour,
                     float verticalScale) override
    {
        if (node == nullptr) {
            return;
        }
        std::string line = std::string("PathLine ") + node->GetName() + "|" + std::to_string(count);
        for (int32_t i = 0; points != nullptr && i < count; ++i) {
            line.append("|").append(Number(points[i * 3])).append(",").append(Number(points[i * 3 + 1]));
            line.append(",").append(Number(points[i * 3 + 2]));
        }
        char tint[16];
        std::snprintf(tint, sizeof(tint), "%08X", colour);
        m_Calls.push_back(line + "|" + tint + "|" + Number(verticalScale));
    }

    // Needs no node: icons are told apart by texture and tile, the same three values
    // RemoveClothMapIcon takes.
    void SetClothMapIcon(const SClothMapIcon& icon) override
    {
        char colour[16];
        std::snprintf(colour, sizeof(colour), "%08X", icon.colour);
        m_Calls.push_back(std::string("ClothIcon ") + Text(icon.texture) + "|" + std::to_string(icon.tileX) + "," +
                          std::to_string(icon.tileY) + "|" + Number(icon.width) + "," + Number(icon.height) + "|" +
                          colour + "|" + std::to_string(icon.frameColumn) + "," + std::to_string(icon.frameRow));
    }

    void RemoveClothMapIcon(const char* texture, int32_t tileX, int32_t tileY) override
    {
        m_Calls.push_back(std::string("RemoveClothIcon ") + Text(texture) + "|" + std::to_string(tileX) + "," +
                          std::to_string(tileY));
    }

    // "Colours <node>|r,g,b,a|r,g,b,a..." for each colour.
    void SetNodeColours(CSceneNode* node, const float* rgba, int32_t count) override
    {
        if (node == nullptr) {
            return;
        }
        std::string line = std::string("Colours ") + node->GetName();
        // Four floats a colour, so colour 1 starts at rgba[4]. Null colours leave just the node's
        // name in the line.
        for (int32_t i = 0; rgba != nullptr && i < count; ++i) {
            line.append("|").append(Number(rgba[i * 4])).append(",").append(Number(rgba[i * 4 + 1]));
            line.append(",").append(Number(rgba[i * 4 + 2])).append(",").append(Number(rgba[i * 4 + 3]));
        }
        m_Calls.push_back(line);
    }

    // "Size <node>|w,h", "Link <node>|parent|x,y,z" (or "node"),
    // "RefreshWindow <node>".
    void SetNodeSize(CSceneNode* node, float width, float height) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Size ") + node->GetName() + "|" + Number(width) + "," + Number(height));
        }
    }

    void SetNodeLinkPoint(CSceneNode* node, ESceneLinkEnd end, float x, float y, float z) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("Link ") + node->GetName() + "|" +
                              (end == SCENE_LINK_PARENT ? "parent" : "node") + "|" + Number(x) + "," + Number(y) +
                              "," + Number(z));
        }
    }

    void RefreshNodeWindowTexture(CSceneNode* node) override
    {
        if (node != nullptr) {
            m_Calls.push_back(std::string("RefreshWindow ") + node->GetName());
        }
    }

    // "Animate <node>|id|variantDraw|blend".
    void PlayNodeAnimation(CSceneNode* node, int32_t animationId, int32_t variantDraw, float blendSeconds) override
    {
        if (node != nullptr) {
            // Remembered as well as recorded, so that GetNodeAnimation can answer with it; a later
            // animation replaces the earlier one.
            m_Playing[node] = animationId;
            m_Calls.push_back(std::string("Animate ") + node->GetName() + "|" + std::to_string(animationId) + "|" +
                              std::to_string(variantDraw) + "|" + Number(blendSeconds));
        }
    }

    // Not recorded: kept, so that FireAnimationEvent reaches the handler.
    void SetNodeAnimationEventHandler(CSceneNode* node, SceneAnimationEventHandler handler,
                                      int32_t objectId) override
    {
        if (node != nullptr) {
            // One handler a node: registering again replaces the former, and a null handler makes
            // FireAnimationEvent answer false.
            m_Handlers[node] = {handler, objectId};
        }
    }
    // The last animation played on the node.
    int32_t GetNodeAnimation(CSceneNode* node) override
    {
        const auto found = m_Playing.find(node);
        // -1 stands for a node on which nothing has been played.
        return found != m_Playing.end() ? found->second : -1;
    }
    // Reports the event as the character would, its window opened first
    // (openWindow false leaves the event's flag as it was); false when no
    // handler is registered on the node.
    bool FireAnimationEvent(CSceneNode* node, int32_t event, const char* text, bool openWindow = true)
    {
        const auto found = m_Handlers.find(node);
        if (found == m_Handlers.end() || found->second.first == nullptr) {
            return false;
        }
        // Set before the handler runs, so a handler that asks GetNodeAnimationEventFlag already
        // sees 1. Nothing here sets the flag back afterwards; a test that needs it closed changes
        // m_EventFlags itself.
        if (openWindow) {
            m_EventFlags[node][event] = 1;
        }
        // The object id given at registration comes first, then the event, the node and the text.
        found->second.first(found->second.second, event, node, text);
        return true;
    }
    // Not recorded: the flags FireAnimationEvent or the test set, and the
    // values the test set.
    int32_t GetNodeAnimationEventFlag(CSceneNode* node, int32_t event) override
    {
        // An event never set counts as a closed window, 0, whereas an unset value below is -1.
        return FindEventEntry(m_EventFlags, node, event, 0);
    }
    int32_t GetNodeAnimationEventValue(CSceneNode* node, int32_t event) override
    {
        return FindEventEntry(m_EventValues, node, event, -1);
    }
    using EventTable = std::map<const CSceneNode*, std::map<int32_t, int32_t>>;
    // Looks up node, then event, with find instead of operator[], so that asking adds no entries
    // to the table. The fallback covers both an unknown node and an unknown event.
    static int32_t FindEventEntry(const EventTable& table, const CSceneNode* node, int32_t event, int32_t fallback)
    {
        const auto found = table.find(node);
        if (found == table.end()) {
            return fallback;
        }
        const auto entry = found->second.find(event);
        return entry != found->second.end() ? entry->second : fallback;
    }
    // Public so that a test can set flags and values directly, as in m_EventValues[node][event] =
    // 3.
    EventTable m_EventFlags;
    EventTable m_EventValues;

    // Not recorded: m_NodeHeight for every node.
    float GetNodeHeight(CSceneNode* node) override { return node != nullptr ? m_NodeHeight : 0.0f; }
    // Reads exactly ten floats, written as one comma-separated list; a shorter array must not be
    // passed.
    void SetGraphicScaleCurve(const float* points) override
    {
        if (points == nullptr) {
            return;
        }
        std::string line = "ScaleCurve ";
        for (int32_t i = 0; i < 10; ++i) {
            line += (i == 0 ? "" : ",") + Number(points[i]);
        }
        m_Calls.push_back(line);
    }

    void AddTileDesignObject(CSceneNode* graphic, CDataDefObject* object) override;
    void RemoveTileDesignObject(CSceneNode* graphic, CDataDefObject* object) override;
    void ResetTileDesignGraphic(CSceneNode* graphic) override;
    void AddPathGraphicPoint(CSceneNode* graphic, const float* position, float timeSeconds) override
    {
        if (graphic == nullptr || position == nullptr) {
            return;
        }
        // Held while the line is added, since this call may come from the second thread.
        std::lock_guard<std::mutex> hold(m_DesignLock);
        m_Calls.push_back(std::string("PathPoint ") + graphic->GetName() + "|" + Number(position[0]) + "," +
                          Number(position[1]) + "," + Number(position[2]) + "|" + Number(timeSeconds));
    }
    // m_InstanceCounts by design, 0 for others.
    int32_t GetTileDesignInstanceCount(const CDataDefObject* design) override
    {
        std::lock_guard<std::mutex> hold(m_DesignLock);
        const auto found = m_InstanceCounts.find(design);
        return found != m_InstanceCounts.end() ? found->second : 0;
    }
    // The objects a design graphic holds, in the order added.
    size_t GetDesignObjectCount(const CSceneNode* graphic)
    {
        std::lock_guard<std::mutex> hold(m_DesignLock);
        const auto found = m_DesignObjects.find(graphic);
        return found != m_DesignObjects.end() ? found->second.size() : 0;
    }

    // The recorded calls that begin with the prefix ("Fog ", "Create TILE_DESIGN").
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : m_Calls) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    // The nodes hung under the scene's root, borrowed.
    const std::vector<CSceneNode*>& GetRootNodes() const { return m_Root->m_Children; }
    // Nodes made and not yet deleted, besides the root.
    int32_t GetLiveNodeCount() const { return m_LiveNodes - 1; }

    std::vector<std::string> m_Calls;
    float m_NodeHeight = 0.0f;
    std::map<const CDataDefObject*, int32_t> m_InstanceCounts;   // m_DesignLock

private:
    static std::string Text(const char* text) { return text != nullptr ? text : ""; }
    // %g keeps six significant digits and drops trailing zeros: 1.0f gives "1", 0.1f gives "0.1"
    // and 1234567 gives "1.23457e+06". Expected lines in tests must be written the same way.
    static std::string Number(float value)
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    // Has to stay above m_Root, whose constructor call already increments it.
    int32_t m_LiveNodes = 0;
    std::map<const CSceneNode*, std::pair<SceneAnimationEventHandler, int32_t>> m_Handlers;
    std::map<const CSceneNode*, int32_t> m_Playing;
    CSinkTestNode* m_Root;
    // Not recursive: a method that holds it must not call another that takes it, such as
    // GetDesignObjectCount.
    std::mutex m_DesignLock;
    std::map<const CSceneNode*, std::vector<CDataDefObject*>> m_DesignObjects;   // one reference each
};

// The same object may be added more than once; each time adds an entry and a reference, to be
// undone by a removal, a reset or the sink's destructor.
inline void CRecordingSceneSink::AddTileDesignObject(CSceneNode* graphic, CDataDefObject* object)
{
    if (graphic == nullptr || object == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_DesignLock);
    object->AddRef();
    m_DesignObjects[graphic].push_back(object);
    m_Calls.push_back(std::string("DesignAdd ") + graphic->GetName() + "|" + object->GetInternalName());
}

inline void CRecordingSceneSink::RemoveTileDesignObject(CSceneNode* graphic, CDataDefObject* object)
{
    if (graphic == nullptr || object == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_DesignLock);
    std::vector<CDataDefObject*>& held = m_DesignObjects[graphic];
    // Takes out the first match only, so an object added twice stays held once after one removal.
    // The order of the others is kept.
    for (size_t i = 0; i < held.size(); ++i) {
        if (held[i] == object) {
            held.erase(held.begin() + std::ptrdiff_t(i));
            object->Release();
            break;
        }
    }
    m_Calls.push_back(std::string("DesignRemove ") + graphic->GetName() + "|" + object->GetInternalName());
}

inline void CRecordingSceneSink::ResetTileDesignGraphic(CSceneNode* graphic)
{
    if (graphic == nullptr) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_DesignLock);
    // For a graphic with no objects, the lookup makes an empty entry that the erase below removes
    // again, and the reset is recorded all the same.
    for (CDataDefObject* object : m_DesignObjects[graphic]) {
        object->Release();
    }
    m_DesignObjects.erase(graphic);
    m_Calls.push_back(std::string("DesignReset ") + graphic->GetName());
}

// Installs a recording sink for one scope and puts the default back.
class CScopedRecordingSceneSink
{
public:
    // m_Sink is fully built before this body runs, and the destructor's body uninstalls it before
    // it is destroyed, so the engine is not left pointing at a dead sink.
    CScopedRecordingSceneSink() { SetSceneSink(&m_Sink); }
    ~CScopedRecordingSceneSink() { SetSceneSink(nullptr); }
    CScopedRecordingSceneSink(const CScopedRecordingSceneSink&) = delete;
    CScopedRecordingSceneSink& operator=(const CScopedRecordingSceneSink&) = delete;

    // Public, as the test reads the recorded calls and sets up answers through it.
    CRecordingSceneSink m_Sink;
};
