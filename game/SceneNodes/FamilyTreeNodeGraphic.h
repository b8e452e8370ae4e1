#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>

class IRenderContext;
class IScene;
class ISceneNodeBatch;

// The interface id of a family-tree node graphic's face.
constexpr uint32_t IID_FAMILY_TREE_NODE_GRAPHIC = 48;

// The face the family-tree layout moves its members' nodes and their
// connector lines by.
class IFamilyTreeNodeGraphic : public ICoreUnknown
{
public:
    virtual void SetFamilyTreeNodeSize(float width, float height) = 0;
    virtual float GetFamilyTreeNodeWidth() const = 0;
    virtual float GetFamilyTreeNodeHeight() const = 0;
    virtual void SetFamilyTreeNodePosition(float x, float y, float z) = 0;
    virtual void GetFamilyTreeNodePosition(float position[3]) const = 0;
    virtual void SetConnectorLineStart(float x, float y, float z) = 0;
    virtual void SetConnectorLineEnd(float x, float y, float z) = 0;
    // The quad's turn about x.
    virtual void SetFamilyTreeNodeRotation(float radians) = 0;
    virtual void SetFamilyTreeNodeRotationDegrees(float degrees) = 0;
    virtual float GetFamilyTreeNodeRotation() const = 0;
    virtual void SetFamilyTreeNodeScale(float scale) = 0;
    // Passed on to the linked objects there are.
    virtual void SetFamilyTreeLinkedValue(int32_t value) = 0;
    virtual void GetFamilyTreeNodeColor(float colour[4]) const = 0;
    virtual void SetFamilyTreeNodeColor(const float colour[4]) = 0;
    virtual void GetFamilyTreeNodeSecondColor(float colour[4]) const = 0;
    virtual void SetFamilyTreeNodeSecondColor(const float colour[4]) = 0;
    virtual uint32_t GetFamilyTreeNodeTag() const = 0;
    virtual void SetFamilyTreeNodeTag(uint32_t tag) = 0;
};

// One member's node of the dynasty view's family tree: a quad of the
// member's size, place, turn and scale, and one connector line on the
// ground from a start to an end point, added every frame as a quad to a
// quad batch shared by all lines ("gfx\Screens\Line.png" through
// "gfx/fx/fxo/QuadNodeBatch.fxo" unless the creator names others). The
// member's picture has a quad batch of its own, which the node's quad is
// drawn through.
//
// Made by CreateFamilyTreeNodeGraphic. Threads: the view's, and drawing.
class CFamilyTreeNodeGraphic : public CSceneNode, public IFamilyTreeNodeGraphic
{
public:
    CFamilyTreeNodeGraphic();
    ~CFamilyTreeNodeGraphic() override;

    // 48 gives the IFamilyTreeNodeGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The unit box, the line batch (and the picture's, when named); E_FAIL
    // without a scene or a line batch. A line texture or picture file the
    // install lacks: "WARNING: CFamilyTreeNodeGraphic - no line texture %s:
    // the connector line is left out" or "... - no picture %s: the node's
    // picture is left out", and that quad is never drawn.
    HRESULT Initialize(IRenderContext* context) override;
    // The node and line brought up to date; the picture's quad (the node
    // matrix where the node is drawn) added to the picture's batch, and the
    // line's (its ends in the parent's space) to the line batch when its
    // ends differ. 0.
    HRESULT Render(IRenderContext* context) override;

    void SetFamilyTreeNodeName(const char* name) { m_Name = name != nullptr ? name : ""; }
    void SetFamilyTreeNodeText(const char* text) { m_Text = text != nullptr ? text : ""; }
    void SetFamilyTreeNodePicture(const char* picture) { m_Picture = picture != nullptr ? picture : ""; }
    // Null keeps the name held.
    void SetFamilyTreeLineTexture(const char* texture);
    void SetFamilyTreeNodeEffect(const char* effect);
    // Brings the node's matrix up to date when it moved.
    void UpdateNodeTransform();
    // Brings the line's matrix up to date when an end moved and they differ.
    void UpdateConnectorLine();

    void SetFamilyTreeNodeSize(float width, float height) override;
    float GetFamilyTreeNodeWidth() const override { return m_Width; }
    float GetFamilyTreeNodeHeight() const override { return m_Height; }
    void SetFamilyTreeNodePosition(float x, float y, float z) override;
    void GetFamilyTreeNodePosition(float position[3]) const override;
    void SetConnectorLineStart(float x, float y, float z) override;
    void SetConnectorLineEnd(float x, float y, float z) override;
    void SetFamilyTreeNodeRotation(float radians) override;
    void SetFamilyTreeNodeRotationDegrees(float degrees) override;
    float GetFamilyTreeNodeRotation() const override { return m_Rotation; }
    void SetFamilyTreeNodeScale(float scale) override;
    void SetFamilyTreeLinkedValue(int32_t value) override;
    void GetFamilyTreeNodeColor(float colour[4]) const override;
    void SetFamilyTreeNodeColor(const float colour[4]) override;
    void GetFamilyTreeNodeSecondColor(float colour[4]) const override;
    void SetFamilyTreeNodeSecondColor(const float colour[4]) override;
    uint32_t GetFamilyTreeNodeTag() const override { return m_Tag; }
    void SetFamilyTreeNodeTag(uint32_t tag) override { m_Tag = tag; }

    // The objects that take the linked value (0 or 1; held); null lets go.
    void SetFamilyTreeLinkedObject(int32_t slot, CSceneNode* object);
    CSceneNode* GetFamilyTreeLinkedObject(int32_t slot) const;

    const char* GetFamilyTreeNodeName() const { return m_Name.c_str(); }
    const char* GetFamilyTreeNodeText() const { return m_Text.c_str(); }
    const char* GetLineTexture() const { return m_LineTexture.c_str(); }
    const char* GetEffectName() const { return m_Effect.c_str(); }
    const char* GetPicture() const { return m_Picture.c_str(); }
    const float* GetNodeMatrix() const { return m_NodeMatrix; }
    const float* GetLineMatrix() const { return m_LineMatrix; }
    // The line's turn about the vertical axis from +z toward its end, and
    // its length, as the last line update found them.
    float GetLineAngle() const { return m_LineAngle; }
    float GetLineLength() const { return m_LineLength; }
    // Borrowed; null before Initialize.
    ISceneNodeBatch* GetLineBatch() const { return m_LineBatch.Get(); }
    ISceneNodeBatch* GetPictureBatch() const { return m_PictureBatch.Get(); }

private:
    std::string m_Name;
    std::string m_Text;
    std::string m_LineTexture = "gfx\\Screens\\Line.png";
    std::string m_Effect = "gfx/fx/fxo/QuadNodeBatch.fxo";
    std::string m_Picture;
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    float m_Rotation = 0.0f;
    float m_Scale = 1.0f;
    float m_Position[3] = {0.0f, 0.0f, 0.0f};
    float m_NodeMatrix[16];
    float m_LineStart[3] = {0.0f, 0.0f, 0.0f};
    float m_LineEnd[3] = {0.0f, 0.0f, 0.0f};
    float m_LineMatrix[16];
    float m_LineAngle = 0.0f;
    float m_LineLength = 0.0f;
    SmartPtr<CSceneNode> m_Linked[2];
    SmartPtr<ISceneNodeBatch> m_LineBatch;
    SmartPtr<ISceneNodeBatch> m_PictureBatch;
    bool m_LineTextureFound = true;   // else the line is left out
    IScene* m_Scene = nullptr;   // borrowed
    float m_Colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_SecondColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_Tag = 0;
    bool m_TransformDirty = true;
    bool m_LineDirty = true;
};

// A registered, initialised node; null with "CreateFamilyTreeNodeGraphic -
// invalid parameters" without a scene or name, or with a "WARNING: " line
// when it cannot be made or when Initialize fails (the node let go). Null
// texture and effect names keep the shared ones; the owner value becomes
// the node's tag.
CFamilyTreeNodeGraphic* CreateFamilyTreeNodeGraphic(IScene* scene, const char* name, const char* text,
                                                    const char* lineTexture, const char* effect,
                                                    const char* picture, uint32_t owner, float width,
                                                    float height);
