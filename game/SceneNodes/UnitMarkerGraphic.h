#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/GameInterfaceIds.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "game/SceneNodes/SelectableObjectNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class IRenderContext;
class IScene;
class ISceneNodeBatch;

// The id of the shared batches the pieces are drawn through.
constexpr int32_t UNIT_MARKER_BATCH_ID = 1;

// The face a unit marker answers for IID_UNIT_MARKER_GRAPHIC (35): the game
// piece a unit stands on as the world map's view moves out. Colours are
// RGBA from 0 to 1, in the order of the 18 material colour slots.
class IUnitMarkerGraphic : public ICoreUnknown
{
public:
    // The scene's level-of-detail value of this index (1 close, 0 far)
    // fades the piece in and moves the unit onto it.
    virtual void SetLODCalculator(int32_t index) = 0;
    // The piece model and its effect; null is taken as empty. Read by the
    // next Initialize.
    virtual void SetModelName(const char* name) = 0;
    virtual void SetEffectName(const char* name) = 0;
    // The unit's scene node (null: none): the marker takes its place under
    // its parent (or in its stack) and holds it from then on; the node held
    // before is let go of.
    virtual void SetUnitGraphic(CSceneNode* node) = 0;
    // With a reference for the caller; null without one.
    virtual CSceneNode* GetUnitGraphic() const = 0;
    // The first count colours (at most 18; four floats each) are copied;
    // an initialised marker gets its piece batch again with them.
    virtual void SetColors(const float* colours, uint32_t count) = 0;
    // On (the default), the unit stands on its piece also on the cloth
    // map.
    virtual void SetAlwaysShowUnit(int32_t show) = 0;
    // The unit's size on the piece: the placement matrix's three diagonal
    // entries.
    virtual void SetPlacementScale(float scale) = 0;

protected:
    ~IUnitMarkerGraphic() override = default;
};

// A unit on the world map as a game piece: a piece model (a stand) drawn
// as an instance of a shared game model batch (OrvaneModelBatch.h, batch id
// 1, sort key 19), with the unit's own animated model standing on it at the
// piece's "UnitPlacement" locator. As the scene's level of detail a of its
// index goes from 1 (close) to 0 (far), the piece fades in with alpha 1 - a
// and the unit slides, entry by entry of its matrix, from its own place and
// size onto the piece; close up only the unit is drawn. Option 16
// "ClothMapOnly" shows the piece always; option 17 "FastMapTransition"
// puts the unit on the piece at once. Render pass 4 draws only the unit, a
// pass other than 0 and 4 only the piece.
//
// The marker takes the unit graphic's place (its parent's child, or its
// stack's member) and answers for it: every interface but its own (35), the
// pickable face (51), the fog colour fade (43) and the scene node's own
// (58, 71) is asked of the unit graphic, so the unit's transparency fade
// (44) is the marker's. A fog colour fade started on the marker reaches
// the unit graphic too. A hidden unit graphic hides the whole marker.
//
// Made by CreateUnitMarkerGraphic / CreateUnitMarkerGraphicForObject
// (SceneGraphicFactory.h). Counted from 0; the batch and the unit graphic
// are held with one reference each, the scene borrowed (it outlives its
// nodes). Threads: set up, changed and updated on the thread that owns the
// scene, drawn where the scene's nodes are drawn.
class CUnitMarkerGraphic : public CSceneNode,
                           public IUnitMarkerGraphic,
                           public CFOWColorFadeNode,
                           public CSelectableObjectNode,
                           public CFOWTransparencyFadeNode
{
public:
    static constexpr uint32_t COLOR_COUNT = 18;

    CUnitMarkerGraphic();
    ~CUnitMarkerGraphic() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Scene-node steps.
    // The size from the camera and option 15 "UnitScale", the fog fade,
    // then the unit graphic and everything under it. S_OK.
    HRESULT Update(float seconds) override;
    // The world matrix stack only: the piece and the unit apply theirs.
    HRESULT PreRender(IRenderContext* context) override;
    HRESULT PostRender(IRenderContext* context) override;
    // The piece's instance and the unit on it (class comment). S_OK.
    HRESULT Render(IRenderContext* context) override;
    // SetUnitGraphic with null.
    void ReleaseResources() override;
    // The piece model's box at the piece scale with the unit graphic's box
    // at its place; E_FAIL without a batch or its model.
    HRESULT RecalculateBoundingBox() override;
    // The node's own, then the unit graphic's.
    void SetHidden(bool hidden) override;
    // Keeps the scene, gets the piece batch (E_FAIL without one), takes its
    // box and reads the placement from the model's locator ("WARNING:
    // CUnitMarkerGraphic::InitMatrices FAILED" when it cannot: the
    // constructor's matrices stay). S_OK otherwise.
    HRESULT Initialize(IRenderContext* context) override;

    // The fog colour fade: the marker's own and the unit graphic's.
    void SetFOWColorFadeValue(float value) override;
    void StartFOWColorFade(int32_t state) override;

    // CSelectableObjectNode: the ray taken into the unit's place on the
    // piece while the piece shows, then asked of the unit graphic; false
    // without a scene or a unit graphic.
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) override;

    // IUnitMarkerGraphic.
    void SetLODCalculator(int32_t index) override { m_LODIndex = index; }
    void SetModelName(const char* name) override;
    void SetEffectName(const char* name) override;
    void SetUnitGraphic(CSceneNode* node) override;
    CSceneNode* GetUnitGraphic() const override;
    void SetColors(const float* colours, uint32_t count) override;
    void SetAlwaysShowUnit(int32_t show) override { m_AlwaysShowUnit = show; }
    void SetPlacementScale(float scale) override;

    // The placement from the piece model's "UnitPlacement" locator: its
    // matrix with the diagonal 2.4 and the translation (1.3 x, -1.3 y, 1.3
    // z), and the piece scaled by 1.3. E_FAIL (matrices unchanged) without
    // a batch model or without the locator ("WARNING: CUnitMarkerGraphic
    // could not find locator with name: UnitPlacement").
    HRESULT InitMatrices();

    // What the tools and tests read.
    const std::string& GetModelName() const { return m_ModelName; }
    const std::string& GetEffectName() const { return m_EffectName; }
    int32_t GetLODCalculator() const { return m_LODIndex; }
    // Borrowed; null without one.
    ISceneNodeBatch* GetPieceBatch() const { return m_Batch.Get(); }
    const GFXMatrix& GetPlacementMatrix() const { return m_Placement; }
    const GFXMatrix& GetPieceMatrix() const { return m_PieceMatrix; }
    const float* GetColor(uint32_t slot) const { return slot < COLOR_COUNT ? m_Colors[slot] : nullptr; }
    float GetSize() const { return m_Size; }
    int32_t GetAlwaysShowUnit() const { return m_AlwaysShowUnit; }

private:
    // The piece batch of the current names and colours, the old one let go.
    void LookUpBatch();
    // The scene's level-of-detail value at the marker's index; 1 without a
    // scene.
    float GetLODValue() const;
    void RenderUnitAlone(IRenderContext* context);
    void RenderPiece(IScene* scene, float amount);
    void RenderUnitOnPiece(IRenderContext* context, float amount);
    // The node's render pass, then (bind) its stack step, its drawing and
    // its children's the same way.
    HRESULT RenderTree(CSceneNode* node, IRenderContext* context, bool bind);

    std::string m_ModelName;
    std::string m_EffectName;
    int32_t m_LODIndex = -1;
    SmartPtr<ISceneNodeBatch> m_Batch;
    SmartPtr<CSceneNode> m_UnitGraphic;
    GFXMatrix m_Placement;
    GFXMatrix m_PieceMatrix;
    float m_Colors[COLOR_COUNT][4];
    float m_Size = 1.0f;
    IScene* m_Scene = nullptr;   // borrowed: the scene outlives its nodes
    int32_t m_AlwaysShowUnit = 1;
};
