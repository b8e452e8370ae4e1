#pragma once

#include "engine/Core/ICoreUnknown.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Renderer/GFXMath.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/SceneNode.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <string>
#include <vector>

class IRenderContext;
class IScene;
class ISceneNodeBatch;
class MWin;

// The interface id of a research-tree node graphic's face.
constexpr uint32_t IID_RESEARCH_TREE_NODE_GRAPHIC = 49;

// The face the research tree's layout places an entry by: its size, place,
// turn and scale, the connector strips to the entries it joins, and the
// screen area its two windows are clipped to.
class IResearchTreeNodeGraphic : public ICoreUnknown
{
public:
    virtual void SetSize(float width, float height) = 0;
    virtual float GetWidth() const = 0;
    virtual float GetHeight() const = 0;
    virtual void SetPosition(const GFXVector3& position) = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual GFXVector3 GetPosition() const = 0;
    // Connector ends in the node's parent space. Each returns the index
    // changed, or the connector count for an index at or past it (nothing
    // changed). Both ends at one point hide the connector.
    virtual int32_t SetConnectorPoint(int32_t index, float x, float y, float z) = 0;
    virtual int32_t SetConnectorStart(int32_t index, float x, float y, float z) = 0;
    virtual int32_t SetConnectorEnd(int32_t index, float x, float y, float z) = 0;
    // The new connector's index; -1 before Initialize (nothing added).
    virtual int32_t AddConnector(float startX, float startY, float startZ, float endX, float endY, float endZ) = 0;
    // Nothing for an index out of range.
    virtual void RemoveConnector(int32_t index) = 0;
    virtual int32_t GetConnectorCount() const = 0;
    virtual void SetRotationX(float radians) = 0;
    virtual void SetRotationXDegrees(float degrees) = 0;
    virtual void SetScale(float scale) = 0;
    // Passed to the extra batches there are.
    virtual void SetBatchOption(int32_t option) = 0;
    virtual void GetColor(float colour[4]) const = 0;
    // The colour of every connector strip.
    virtual void SetColor(const float colour[4]) = 0;
    virtual void SetSecondaryColor(const float colour[4]) = 0;
    virtual int32_t GetOption() const = 0;
    virtual void SetOption(int32_t option) = 0;
    virtual void SetHidden(bool hidden) = 0;
    // The screen area (pixels) the entry's windows are clipped to; all 0 at
    // start, which shows nothing of them.
    virtual void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) = 0;
};

// One entry of the research tree drawn in 3D: its connectors to the
// entries it joins, as flat strips 5 units wide lying 0.7 under their
// ends, all added each frame to one quad batch ("gfx\Screens\LineThick.png"
// through "gfx/fx/fxo/QuadNodeBatch.fxo"), and its two GUI windows clipped
// each update to where the entry stands on screen. The node's box is
// large enough never to be culled.
//
// Made by CreateResearchTreeNodeGraphic. The windows are borrowed (the
// research screen owns them).
//
// Threads: the setters and Update on the game thread; Render in the draw
// pass.
class CResearchTreeNodeGraphic : public CSceneNode, public IResearchTreeNodeGraphic
{
public:
    static constexpr float CONNECTOR_WIDTH = 5.0f;
    static constexpr float CONNECTOR_DROP = 0.7f;

    // One connector: start and end points.
    struct SConnector
    {
        GFXVector3 start;
        GFXVector3 end;
    };

    CResearchTreeNodeGraphic();
    ~CResearchTreeNodeGraphic() override;

    // 49 gives the IResearchTreeNodeGraphic face; the rest as the scene node.
    bool QueryInterface(uint32_t interfaceId, void** out) override;
    int32_t AddRef() override { return CSceneNode::AddRef(); }
    int32_t Release() override { return CSceneNode::Release(); }
    int32_t GetRefCount() const override { return CSceneNode::GetRefCount(); }
    void SetKeepAlive(int32_t keepAlive) override { CSceneNode::SetKeepAlive(keepAlive); }

    // The scene node's set-up, the never-culled box, connectors emptied and
    // the strip batch found or made; E_FAIL without a scene or a batch.
    HRESULT Initialize(IRenderContext* scene) override;
    // Clips both windows to the entry's place on screen; E_FAIL unless both
    // windows are set.
    HRESULT Update(float seconds) override;
    // The local and connector matrices brought up to date; one quad a
    // connector whose ends differ (its matrix times the current world
    // matrix, the line colour). S_OK.
    HRESULT Render(IRenderContext* context) override;
    // The local matrix times the node's own world matrix (its local one
    // and every ancestor's).
    GFXMatrix* GetWorldMatrix(GFXMatrix* out) const override;

    // Kept for the research screen; the node does not read them.
    virtual void SetModelName(const char* name);
    virtual void SetSecondName(const char* name);
    // Takes effect at the next Initialize; null keeps the held one.
    virtual void SetLineTexture(const char* texture);
    // Borrowed.
    virtual void SetFirstWindow(MWin* window);
    virtual void SetSecondWindow(MWin* window);
    // Scaling (width x scale, height x scale, 1) times the turn about x,
    // when dirty.
    virtual void UpdateLocalMatrix();
    // Every non-degenerate connector's strip matrix, when dirty; the box
    // grows by their ends.
    virtual void UpdateConnectors();

    // IResearchTreeNodeGraphic
    void SetSize(float width, float height) override;
    float GetWidth() const override { return m_Width; }
    float GetHeight() const override { return m_Height; }
    void SetPosition(const GFXVector3& position) override;
    void SetPosition(float x, float y, float z) override;
    GFXVector3 GetPosition() const override { return m_Position; }
    int32_t SetConnectorPoint(int32_t index, float x, float y, float z) override;
    int32_t SetConnectorStart(int32_t index, float x, float y, float z) override;
    int32_t SetConnectorEnd(int32_t index, float x, float y, float z) override;
    int32_t AddConnector(float startX, float startY, float startZ, float endX, float endY, float endZ) override;
    void RemoveConnector(int32_t index) override;
    int32_t GetConnectorCount() const override { return int32_t(m_Connectors.size()); }
    void SetRotationX(float radians) override;
    void SetRotationXDegrees(float degrees) override;
    void SetScale(float scale) override;
    void SetBatchOption(int32_t option) override;
    void GetColor(float colour[4]) const override;
    void SetColor(const float colour[4]) override;
    void SetSecondaryColor(const float colour[4]) override;
    int32_t GetOption() const override { return m_Option; }
    void SetOption(int32_t option) override { m_Option = option; }
    void SetHidden(bool hidden) override { CSceneNode::SetHidden(hidden); }
    void SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) override;

    // The clip rectangle a window's draw rectangle (pixels) gets: the
    // entry's point projected to the screen, the window's size on from
    // there, all inside the node's clip rectangle.
    GFXRect ComputeWindowClipRect(MWin* window);

    const char* GetModelName() const { return m_Name.c_str(); }
    const char* GetLineTexture() const { return m_LineTexture.c_str(); }
    const char* GetLineEffect() const { return m_LineEffect.c_str(); }
    MWin* GetFirstWindow() const { return m_FirstWindow; }
    MWin* GetSecondWindow() const { return m_SecondWindow; }
    const SConnector& GetConnector(int32_t index) const { return m_Connectors[size_t(index)]; }
    // The strip matrix (before the world matrix) of a connector; valid
    // after UpdateConnectors for one whose ends differ.
    const GFXMatrix& GetConnectorMatrix(int32_t index) const { return m_ConnectorMatrices[size_t(index)]; }
    // The turn about the vertical axis from +z toward the end, and the
    // length, as the last update found them (0 for a degenerate one).
    float GetConnectorAngle(int32_t index) const { return m_ConnectorAngles[size_t(index)]; }
    float GetConnectorLength(int32_t index) const { return m_ConnectorLengths[size_t(index)]; }
    const GFXMatrix& GetLocalShapeMatrix() const { return m_LocalMatrix; }
    GFXRect GetClipRect() const { return m_ClipRect; }
    // Borrowed; null before Initialize.
    ISceneNodeBatch* GetQuadBatch() const { return m_QuadBatch.Get(); }

private:
    static bool IsDegenerate(const SConnector& connector);

    std::string m_Name;
    std::string m_SecondName;
    std::string m_LineTexture = "gfx\\Screens\\LineThick.png";
    std::string m_LineEffect = "gfx/fx/fxo/QuadNodeBatch.fxo";
    MWin* m_FirstWindow = nullptr;    // borrowed
    MWin* m_SecondWindow = nullptr;   // borrowed
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    float m_RotationX = 0.0f;
    float m_Scale = 1.0f;
    GFXVector3 m_Position{0.0f, 0.0f, 0.0f};
    std::vector<SConnector> m_Connectors;
    std::vector<GFXMatrix> m_ConnectorMatrices;
    std::vector<float> m_ConnectorAngles;
    std::vector<float> m_ConnectorLengths;
    // Never made by the node; let go with it.
    SmartPtr<ISceneNodeBatch> m_ExtraBatches[2];
    int32_t m_Option = 0;
    float m_LineColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_SecondaryColour[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    bool m_LocalMatrixDirty = true;
    bool m_ConnectorsDirty = true;
    GFXRect m_ClipRect;
    GFXMatrix m_LocalMatrix;
    SmartPtr<ISceneNodeBatch> m_QuadBatch;
    IScene* m_Scene = nullptr;   // borrowed
};

// A registered, initialised entry graphic of width x height, with one
// reference for the caller; null with "CreateResearchTreeNodeGraphic -
// invalid parameters" without a scene or model name, "WARNING:
// CResearchTreeNodeGraphic - failed. out of memory", or "WARNING:
// CResearchTreeNodeGraphic - failed to initialize model %s" (the node let
// go). The entry window is not used.
CResearchTreeNodeGraphic* CreateResearchTreeNodeGraphic(IScene* scene, const char* modelName, MWin* firstWindow,
                                                        MWin* secondWindow, MWin* entryWindow, float width,
                                                        float height);
