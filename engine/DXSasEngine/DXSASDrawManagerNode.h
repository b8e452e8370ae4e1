#pragma once

#include "engine/DrawManagerNode.h"

#include <cstdint>

class CDXSASEngine;
class CDrawManagerNodePool;
class IScene;

// The draw-manager node of a 3D view whose picture may pass through a chain
// of effect-script (post-processing) effects. It holds the view's engine:
// when the engine has an enabled effect, drawing the node hands over to the
// engine, whose scripts draw the node's contents (RenderContents) into
// their targets where they choose and finish with the processed picture;
// otherwise the contents are drawn directly. The game's map, editor and
// cut-scene views derive from it and replace RenderContents; the model view
// window uses it as it is.
//
// The nodes come from a pool of their own (chunks of 50) and go back to it
// as every pooled draw node does (CDrawManagerNode::Release), letting go of
// the engine, the scene node and the children.
//
// Threads: taken and returned on any thread (the pool locks); built on one
// thread, drawn on the graphics thread only.
class CDXSASDrawManagerNode : public CDrawManagerNode
{
public:
    CDXSASDrawManagerNode() = default;
    ~CDXSASDrawManagerNode() override;
    CDXSASDrawManagerNode(const CDXSASDrawManagerNode&) = delete;
    CDXSASDrawManagerNode& operator=(const CDXSASDrawManagerNode&) = delete;

    // The base's, then the engine is released.
    void OnReleaseToPool() override;
    // The base's, then the engine a previous use held (released when it
    // came back) is forgotten.
    void OnTakeFromPool() override;

    // The scene node's pre-render and (unless deferred) render, then the
    // engine's Execute when it has an enabled effect, else RenderContents;
    // the scene node's post-render. S_OK: a failed chain draws nothing more
    // here, the frame goes on.
    HRESULT Render(IRenderContext* context) override;
    // The engine's scripts reach the scene through this. Within the node's
    // own render context (begun before, its model batches and end after):
    // every child with context, then the extra nodes from the last to the
    // first, each with exactly its own world matrix, blended without depth
    // writes; the world-matrix stack and the render states are left as
    // they were. S_OK.
    virtual HRESULT RenderContents(IRenderContext* context);

    // Releases the held engine, stores and references the new one (null
    // allowed).
    void SetDXSASEngine(CDXSASEngine* engine);
    // Borrowed; null for a view without effects.
    CDXSASEngine* GetDXSASEngine() const { return m_Engine; }

private:
    void ReleaseEngine();

    CDXSASEngine* m_Engine = nullptr;   // one reference
};

// The process's pool of these nodes, chunks of 50.
CDrawManagerNodePool& GetDXSASDrawManagerNodePool();

// A node from the pool with sceneNode attached (null allowed) and engine
// held (one reference; null allowed). The caller owns the node's one
// reference (a resting node's own: none is added to it). Null only when a
// new chunk cannot be had.
CDXSASDrawManagerNode* CreateDXSASDrawManagerNode(CSceneNode* sceneNode, CDXSASEngine* engine);

// Fills node from scene, as a view's draw tree is built each frame: the
// scene's frustum is brought up to its camera, its flags become exactly
// "clear the target" (1), the node's extra nodes are let go of, and the
// scene's visible tree becomes the node's children (culled by the frustum);
// the deferred nodes become the extra nodes. The number of draw nodes made;
// 0 for a null node or scene. culled, when given, grows by the subtrees
// the frustum left out.
int BuildSceneDrawTree(CDXSASDrawManagerNode* node, IScene* scene, uint32_t* culled = nullptr);

// Deletes every chunk of the pool (the draw manager's shutdown step); a
// later take starts a new chunk, numbered on from the last.
void ReleaseDXSASNodePoolChunks();
