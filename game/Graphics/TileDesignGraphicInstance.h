#pragma once

#include "engine/SceneNode.h"

#include <cstdint>

class CPedestrianManager;
class CTileDesign;
class IScene;

// The interface id a placed tile design answers (CTileDesignGraphicInstance).
constexpr uint32_t IID_TILE_DESIGN_GRAPHIC_INSTANCE = 29;

// A tile design placed on the map: its models are its children (the
// design's graphic and whatever else its placer hangs under it), drawn by
// whoever draws the tree, and it owns the pedestrians that walk the
// design's paths. The manager is made with the node, scaled 0.075, on
// level-of-detail index 7, populated (one figure a path) when the node is
// initialised in a scene, updated each frame with the node's world matrix
// and base height, drawn with the node and shown and hidden with it.
//
// This is the least form the pedestrians need; the design's merged
// graphic, its effects and its shadow decal wait for the object graphics.
//
// Threads: as every scene node: built and updated on the scene's thread,
// drawn where the draw manager renders.
class CTileDesignGraphicInstance : public CSceneNode
{
public:
    static constexpr float PEDESTRIAN_SCALE = 0.075f;
    static constexpr int32_t PEDESTRIAN_LOD_INDEX = 7;
    static constexpr float PEDESTRIAN_DENSITY = 1.0f;

    // Holds design (null allowed) through its pedestrian manager.
    explicit CTileDesignGraphicInstance(CTileDesign* design);

    // Id 29 gives this node; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    // The base, then the pedestrians populated in the scene (a design
    // without paths simply has none).
    HRESULT Initialize(IRenderContext* context) override;
    HRESULT Update(float seconds) override;
    // The node's own drawing, then its pedestrians, inside the transform
    // its drawer pushed for it (the scene walk, or a view's draw node that
    // lists the children apart); the base's result.
    HRESULT Render(IRenderContext* context) override;
    void SetHidden(bool hidden) override;

    // The height the instance stands at, which the pedestrians' ground
    // heights are taken relative to.
    void SetBaseHeight(float height) { m_BaseHeight = height; }
    float GetBaseHeight() const { return m_BaseHeight; }
    // Borrowed; null when memory ran out.
    CPedestrianManager* GetPedestrianManager() const { return m_Pedestrians; }

protected:
    // Releases the manager.
    ~CTileDesignGraphicInstance() override;

private:
    CPedestrianManager* m_Pedestrians = nullptr;   // one reference
    float m_BaseHeight = 0.0f;
};
