#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/SceneNode.h"
#include "game/SceneNodes/FOWTransparencyFadeNode.h"
#include "game/SceneNodes/ITacticalIconGraphic.h"
// The icon's makers, CreateTacticalIconGraphic and
// CreateTacticalIconGraphicForObject, stand with the other graphics'.
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/SelectableObjectNode.h"

#include <cstdint>
#include <string>
#include <vector>

class CMapTextGraphic;
class IRenderContext;
class IScene;
class ISceneNodeBatch;

// An object's flat icon on a map, taking over from the object's model as the
// camera moves away. It wraps the model: the icon takes the model's place in
// the tree and the model hangs under it by its parent link only (it is no
// child), so its world matrix still runs through the icon while nothing but
// the icon updates, draws or picks it. As the scene's level-of-detail value
// v of the icon's index falls from 1, the picture fades in on a quad lying
// on the ground (with up to nine layer pictures around it) and, once v is
// 0, the model is no longer drawn; a 3D label may stand over it.
//
// Visibility = |transparency - 1| x (1 - v), the transparency being the fog
// fade's as the last update saw it. Drawing, by the node's render pass:
// passes 0, 1 and 3 add the quads to the shared quad batches (only those a
// batch takes) and draw the model unless the icon is fully shown; with the
// option "FastMapTransition" (17) on, the icon is shown fully on the cloth
// map and not at all off it; pass 4 draws the label; other passes nothing.
// The icon is picked only through its model, and only while v is 1.
//
// Interface ids: 32 the icon, 44 its fog transparency fade, 51 its pickable
// part; any other id but the scene node's own is answered by the model
// when there is one, so the model's faces are reached through the icon. A
// draw node sorting by interface therefore takes an icon over a tile design
// for the design (the world map's node draws it with the designs, and with
// the icons only while the designs are left out, on the cloth map).
//
// Holds a reference on the model, the label and each quad batch; the scene
// is borrowed from Initialize. Threads: the thread that owns the scene, but
// for drawing, where the scene is drawn.
class CTacticalIconGraphic : public CSceneNode,
                             public ITacticalIconGraphic,
                             public CFOWTransparencyFadeNode,
                             public CSelectableObjectNode
{
public:
    static constexpr int32_t LAYER_COUNT = 9;

    // Shown, 100 x 100, white, LOD index -1; updated while hidden, since it
    // hides itself at the end of a fade and must see the next one.
    CTacticalIconGraphic();
    ~CTacticalIconGraphic() override;

    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // Scene-node steps.
    // Keeps the scene, bounds the icon by one tile of the world map, lets go
    // of the model and the layers, and finds the icon's quad batch: E_FAIL
    // when there is none (no scene or no picture). Set the model afterwards.
    HRESULT Initialize(IRenderContext* context) override;
    // The size animation, the fog fade (hidden above 0.9999), the zoom scale
    // of the layers, then the label and the model with everything under it;
    // the model's own result, S_OK without one.
    HRESULT Update(float seconds) override;
    // The first failure of the model's or the label's drawing, else S_OK.
    HRESULT Render(IRenderContext* context) override;
    void SetWorldMatrix(const float* matrix) override;
    // The model let go of only when it is the one held (the model's link to
    // the icon is cleared); any other node as the scene node.
    HRESULT RemoveChild(CSceneNode* node) override;
    // Lets go of the label and the model; the destructor does so too.
    void ReleaseResources() override;

    // Pickable part. The ray goes on into the model's space; the hits come
    // back in the icon's.
    bool IntersectRay(const GFXVector3& origin, const GFXVector3& direction, std::vector<SRayHit>& hits) override;

    // ITacticalIconGraphic.
    void SetLODIndex(int32_t index) override { m_LODIndex = index; }
    void SetImageFile(const char* fileName) override;
    void SetEffectFile(const char* fileName) override;
    void AnimateIconSize(float startWidth, float startHeight, float endWidth, float endHeight,
                         int32_t grow) override;
    void SetIconSize(float width, float height) override;
    float GetIconWidth() const override { return m_Width; }
    float GetIconHeight() const override { return m_Height; }
    void SetIconColor(float red, float green, float blue, float alpha) override;
    void SetModelNode(CSceneNode* model) override;
    CSceneNode* GetModelNode() const override;
    CSceneNode* GetTextGraphic() const override;
    HRESULT SetLabelText(IScene* scene, int32_t size, const char* text, int32_t unused1, int32_t unused2) override;
    void SetTextPosition(float x, float y, float z) override;
    void SetTextScale(float scale) override { m_TextScale = scale; }
    void SetTextRotation(float yaw, float pitch, float roll) override;
    void SetTextColor(float red, float green, float blue, float alpha) override;
    void ApplyTextColor(float red, float green, float blue, float alpha) override;
    GFXColorValue GetTextColor() const override;
    void SetTextHeight(float height) override { m_TextHeight = height; }
    float GetTextHeight() const override { return m_TextHeight; }
    void SetSeparateModelTransform(int32_t separate) override { m_SeparateModelTransform = separate; }
    int32_t GetSeparateModelTransform() const override { return m_SeparateModelTransform; }
    void SetLayerImage(int32_t layer, const char* fileName, float width, float height) override;

    // For tests and the draw nodes. Borrowed; null without one.
    ISceneNodeBatch* GetIconBatch() const { return m_IconBatch.Get(); }
    ISceneNodeBatch* GetLayerBatch(int32_t layer) const;
    const GFXMatrix& GetIconMatrix() const { return m_IconMatrix; }
    int32_t GetLODIndex() const { return m_LODIndex; }
    float GetZoomScale() const { return m_ZoomScale; }
    int32_t GetTextSize() const { return m_TextSize; }

private:
    // Passes 0, 1 and 3: the quads of the icon and its layers as far as
    // the icon shows, the model while it does not cover it.
    HRESULT RenderIconPass(IRenderContext* context, float visibility);
    // Pass 4: the label stood up at its place over the icon.
    HRESULT RenderLabel(IRenderContext* context);
    bool IsSizeAnimating() const;
    void StopSizeAnimation();
    void RebuildIconMatrix();
    // The icon's batch found again for the current picture and effect;
    // none without a scene or a picture.
    void RefreshIconBatch();
    // Clears the model's link to the icon and lets go of it.
    void DropModel();
    // The scene's level-of-detail value of the index; 1 without a scene.
    float GetLODValue() const;
    // One quad through the batch when it takes it; nothing for a batch
    // without the quad face.
    static void AddQuad(ISceneNodeBatch* batch, const GFXMatrix& matrix, const float colour[4]);

    std::string m_ImageFile;
    std::string m_EffectFile;
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    // The size animation: start, change and seconds since its start.
    float m_StartWidth = 0.0f;
    float m_StartHeight = 0.0f;
    float m_WidthChange = 0.0f;
    float m_HeightChange = 0.0f;
    float m_AnimationSeconds = 0.0f;
    // The fog fade's transparency as the last update copied it.
    float m_Transparency = 0.0f;
    int32_t m_LODIndex = -1;
    int32_t m_SeparateModelTransform = 0;
    // Scaling(width, height, 1) x the ground matrix.
    GFXMatrix m_IconMatrix;
    float m_Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    SmartPtr<ISceneNodeBatch> m_IconBatch;
    SmartPtr<ISceneNodeBatch> m_LayerBatches[LAYER_COUNT];
    GFXMatrix m_LayerMatrices[LAYER_COUNT];
    SmartPtr<CSceneNode> m_Model;
    // The layers' scale from the camera's zoom.
    float m_ZoomScale = 1.0f;
    SmartPtr<CMapTextGraphic> m_Text;
    float m_TextPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_TextRotation[3] = {0.0f, 0.0f, 0.0f};   // yaw, pitch, roll
    float m_TextScale = 100.0f;
    int32_t m_TextSize = 1;
    float m_TextHeight = 1.0f;
    IScene* m_Scene = nullptr;   // borrowed, see the class comment
};
