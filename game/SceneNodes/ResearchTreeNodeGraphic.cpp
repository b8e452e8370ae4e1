/*
 * Draws a research tree entry's connectors as quads in one shared batch and computes the screen
 * clip rectangles of its two windows. Initialize reads the line texture and clears the connectors,
 * so the texture is set before it and connectors are added after it. Changes to connectors raise a
 * dirty flag, and Render rebuilds their matrices before handing over the quads. Update separately
 * projects each window through the scene to clip it. Four parallel arrays hold the connectors and
 * their derived values and must stay equally long.
 */
#include "game/SceneNodes/ResearchTreeNodeGraphic.h"

#include "engine/Batching/IQuadBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/BoundingBox.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinNode.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "game/SceneNodes/SceneNodeUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// The research tree's connector strips: one batch for all entries.
constexpr uint32_t RESEARCH_TREE_BATCH_ID = 18;
constexpr uint32_t RESEARCH_TREE_LINE_SORT = 22;
constexpr float RESEARCH_TREE_DEGREES_TO_RADIANS = 0.017453292f;
// The strip lies flat: a quarter turn about x (1.57, a hair under pi/2).
constexpr float RESEARCH_TREE_LINE_TURN = 1.57f;
// Far larger than any tree: the node is never culled, whatever its
// connectors reach.
constexpr float RESEARCH_TREE_NEVER_CULLED = 5000.0f;
// How far down the entry's windows start below its point, in window heights.
constexpr float RESEARCH_TREE_WINDOW_DROP = 1.65f;

// The quad face of a batch, or null.
SmartPtr<IQuadBatch> ResearchTreeQuadsOf(ISceneNodeBatch* batch)
{
    SmartPtr<IQuadBatch> quads;
    void* face = nullptr;
    if (batch != nullptr && batch->QueryInterface(IID_QUAD_BATCH, &face) && face != nullptr) {
        // QueryInterface has already counted a reference, so Attach takes it over without adding
        // one.
        quads.Attach(static_cast<IQuadBatch*>(face));
    }
    return quads;
}

void SetPoint(GFXVector3& point, float x, float y, float z)
{
    point.x = x;
    point.y = y;
    point.z = z;
}
} // namespace

CResearchTreeNodeGraphic::CResearchTreeNodeGraphic() = default;

CResearchTreeNodeGraphic::~CResearchTreeNodeGraphic() = default;

bool CResearchTreeNodeGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_RESEARCH_TREE_NODE_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<IResearchTreeNodeGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// The old connectors and batch are dropped before anything can fail, so an E_FAIL leaves none of
// them behind.
HRESULT CResearchTreeNodeGraphic::Initialize(IRenderContext* scene)
{
    CSceneNode::Initialize(scene);
    m_Scene = dynamic_cast<IScene*>(scene);
    CBoundingBox box;
    box.InitFromMinMax({-RESEARCH_TREE_NEVER_CULLED, -RESEARCH_TREE_NEVER_CULLED, -RESEARCH_TREE_NEVER_CULLED},
                       {RESEARCH_TREE_NEVER_CULLED, RESEARCH_TREE_NEVER_CULLED, RESEARCH_TREE_NEVER_CULLED});
    SetLocalBoundingBox(&box);
    RecalculateBoundingBox();
    for (SmartPtr<ISceneNodeBatch>& extra : m_ExtraBatches) {
        extra.Reset();
    }
    m_QuadBatch.Reset();
    m_Connectors.clear();
    m_ConnectorMatrices.clear();
    m_ConnectorAngles.clear();
    m_ConnectorLengths.clear();
    if (m_Scene == nullptr) {
        return E_FAIL;
    }
    // The texture name is read only here; a later SetLineTexture reaches the batch no sooner than
    // the next Initialize.
    m_QuadBatch.Attach(FindOrCreateQuadBatch(m_Scene, RESEARCH_TREE_BATCH_ID, RESEARCH_TREE_LINE_SORT,
                                             m_LineTexture.c_str(), m_LineEffect.c_str(), 0));
    if (SmartPtr<IQuadBatch> quads = ResearchTreeQuadsOf(m_QuadBatch.Get())) {
        quads->SetSortInstances(0);
    }
    return m_QuadBatch ? S_OK : E_FAIL;
}

// Clip rectangles depend on window layout and the scene's projection, so each update computes them
// anew. Unless both windows are set, neither is clipped and E_FAIL is returned.
HRESULT CResearchTreeNodeGraphic::Update(float seconds)
{
    CSceneNode::Update(seconds);
    if (m_FirstWindow == nullptr || m_SecondWindow == nullptr) {
        return E_FAIL;
    }
    for (MWin* window : {m_FirstWindow, m_SecondWindow}) {
        CMWinNode* node = window->GetNode();
        if (node == nullptr) {
            continue;
        }
        const GFXRect clip = ComputeWindowClipRect(window);
        node->SetClipRect(&clip);
        // Gives back the reference that GetNode handed out.
        node->Release();
    }
    return S_OK;
}

// Without a quad face nothing is drawn, yet the result is still S_OK.
HRESULT CResearchTreeNodeGraphic::Render(IRenderContext* /*context*/)
{
    UpdateLocalMatrix();
    UpdateConnectors();
    SmartPtr<IQuadBatch> quads = ResearchTreeQuadsOf(m_QuadBatch.Get());
    if (!quads) {
        return S_OK;
    }
    GFXMatrix world;
    if (CRenderStateManager* states = GetRenderStateManager()) {
        world = *states->GetWorld();
    }
    for (size_t i = 0; i < m_Connectors.size(); ++i) {
        if (IsDegenerate(m_Connectors[i])) {
            continue;
        }
        const GFXMatrix placed = GFXMatrixMultiply(m_ConnectorMatrices[i], world);
        quads->AddQuad(placed.m, m_LineColour, 0.0f);
    }
    return S_OK;
}

// The local matrix is applied before the base class's placement. A null out returns null.
GFXMatrix* CResearchTreeNodeGraphic::GetWorldMatrix(GFXMatrix* out) const
{
    if (out == nullptr) {
        return nullptr;
    }
    // The local matrix is derived state: rebuilding it does not change what
    // the node shows.
    const_cast<CResearchTreeNodeGraphic*>(this)->UpdateLocalMatrix();
    GFXMatrix placed;
    CSceneNode::GetWorldMatrix(&placed);
    *out = GFXMatrixMultiply(m_LocalMatrix, placed);
    return out;
}

void CResearchTreeNodeGraphic::SetModelName(const char* name)
{
    m_Name = name != nullptr ? name : "";
}

void CResearchTreeNodeGraphic::SetSecondName(const char* name)
{
    m_SecondName = name != nullptr ? name : "";
}

// Null keeps the current texture, whereas the name setters turn null into an empty string.
void CResearchTreeNodeGraphic::SetLineTexture(const char* texture)
{
    if (texture != nullptr) {
        m_LineTexture = texture;
    }
}

void CResearchTreeNodeGraphic::SetFirstWindow(MWin* window)
{
    m_FirstWindow = window;
}

void CResearchTreeNodeGraphic::SetSecondWindow(MWin* window)
{
    m_SecondWindow = window;
}

void CResearchTreeNodeGraphic::UpdateLocalMatrix()
{
    if (!m_LocalMatrixDirty) {
        return;
    }
    m_LocalMatrixDirty = false;
    float scaling[16];
    SetScalingMatrix(scaling, m_Width * m_Scale, m_Height * m_Scale, 1.0f);
    float turn[16];
    SetRotationXMatrix(turn, m_RotationX);
    MultiplyMatrices(m_LocalMatrix.m, scaling, turn);
}

// Rebuilds all connectors when any has changed. The box starts from the present one, so it grows
// here but never shrinks, even after a connector is removed.
void CResearchTreeNodeGraphic::UpdateConnectors()
{
    if (!m_ConnectorsDirty) {
        return;
    }
    m_ConnectorsDirty = false;
    CBoundingBox box;
    GetLocalBoundingBox(&box);
    for (size_t i = 0; i < m_Connectors.size(); ++i) {
        const SConnector& c = m_Connectors[i];
        if (IsDegenerate(c)) {
            // Equal ends have length 0, which would divide by zero below. The matrix is left stale
            // because Render skips the same connectors.
            m_ConnectorAngles[i] = 0.0f;
            m_ConnectorLengths[i] = 0.0f;
            continue;
        }
        const float d[3] = {c.end.x - c.start.x, c.end.y - c.start.y, c.end.z - c.start.z};
        const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        // Clamped: rounding may put the cosine a hair outside acos's range.
        float angle = std::acos(std::clamp(d[2] / length, -1.0f, 1.0f));
        // acos gives only 0 to pi, so the sign of x picks the side. From (0,0,0) to (3,0,4) the
        // length is 5 and the angle acos(0.8), about 0.6435; to (-3,0,4) it is -0.6435.
        if (d[0] / length < 0.0f) {
            angle = -angle;
        }
        m_ConnectorAngles[i] = angle;
        m_ConnectorLengths[i] = length;

        float matrix[16];
        // Each step multiplied on the right acts after those before it. The strip is stretched
        // along y, shifted by half its length so that one end of a centred quad meets the origin,
        // laid along z, then swung about y. Shifting along y after the turn would lift the strip
        // instead.
        SetScalingMatrix(matrix, CONNECTOR_WIDTH, length, 1.0f);
        float step[16];
        SetTranslationMatrix(step, 0.0f, 0.5f * length, 0.0f);
        MultiplyMatrices(matrix, matrix, step);
        SetRotationXMatrix(step, RESEARCH_TREE_LINE_TURN);
        MultiplyMatrices(matrix, matrix, step);
        SetRotationYMatrix(step, angle);
        MultiplyMatrices(m_ConnectorMatrices[i].m, matrix, step);
        // Added last, so that neither scaling nor rotation moves the start point.
        m_ConnectorMatrices[i].m[12] += c.start.x;
        m_ConnectorMatrices[i].m[13] += c.start.y - CONNECTOR_DROP;
        m_ConnectorMatrices[i].m[14] += c.start.z;
        box.AddPoint({c.start.x, c.start.y, c.start.z});
        box.AddPoint({c.end.x, c.end.y, c.end.z});
    }
    SetLocalBoundingBox(&box);
    SetBoundsDirty();
    RecalculateBoundingBox();
}

void CResearchTreeNodeGraphic::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    m_LocalMatrixDirty = true;
}

void CResearchTreeNodeGraphic::SetPosition(const GFXVector3& position)
{
    m_Position = position;
    m_LocalMatrixDirty = true;
}

void CResearchTreeNodeGraphic::SetPosition(float x, float y, float z)
{
    SetPosition(GFXVector3{x, y, z});
}

// Collapses the connector onto one point: it keeps its index but is not drawn until its ends
// differ. An index out of range changes nothing and returns the count, so with 3 connectors index
// 5 yields 3.
int32_t CResearchTreeNodeGraphic::SetConnectorPoint(int32_t index, float x, float y, float z)
{
    if (index < 0 || index >= GetConnectorCount()) {
        return GetConnectorCount();
    }
    SetPoint(m_Connectors[size_t(index)].start, x, y, z);
    SetPoint(m_Connectors[size_t(index)].end, x, y, z);
    m_ConnectorsDirty = true;
    return index;
}

int32_t CResearchTreeNodeGraphic::SetConnectorStart(int32_t index, float x, float y, float z)
{
    if (index < 0 || index >= GetConnectorCount()) {
        return GetConnectorCount();
    }
    SetPoint(m_Connectors[size_t(index)].start, x, y, z);
    m_ConnectorsDirty = true;
    return index;
}

int32_t CResearchTreeNodeGraphic::SetConnectorEnd(int32_t index, float x, float y, float z)
{
    if (index < 0 || index >= GetConnectorCount()) {
        return GetConnectorCount();
    }
    SetPoint(m_Connectors[size_t(index)].end, x, y, z);
    m_ConnectorsDirty = true;
    return index;
}

// Returns the new connector's index, or -1 while there is no scene.
int32_t CResearchTreeNodeGraphic::AddConnector(float startX, float startY, float startZ, float endX, float endY,
                                               float endZ)
{
    // The strips need the batch Initialize finds.
    if (m_Scene == nullptr) {
        return -1;
    }
    SConnector connector;
    SetPoint(connector.start, startX, startY, startZ);
    SetPoint(connector.end, endX, endY, endZ);
    m_Connectors.push_back(connector);
    // All four arrays grow together because UpdateConnectors and Render index them alike; the next
    // rebuild fills in these placeholders.
    m_ConnectorMatrices.emplace_back();
    m_ConnectorAngles.push_back(0.0f);
    m_ConnectorLengths.push_back(0.0f);
    m_ConnectorsDirty = true;
    return GetConnectorCount() - 1;
}

// Later connectors move down one place, so indices held by callers change: removing 1 turns 2 into
// 1 and 3 into 2.
void CResearchTreeNodeGraphic::RemoveConnector(int32_t index)
{
    if (index < 0 || index >= GetConnectorCount()) {
        return;
    }
    m_Connectors.erase(m_Connectors.begin() + index);
    m_ConnectorMatrices.erase(m_ConnectorMatrices.begin() + index);
    m_ConnectorAngles.erase(m_ConnectorAngles.begin() + index);
    m_ConnectorLengths.erase(m_ConnectorLengths.begin() + index);
    m_ConnectorsDirty = true;
}

void CResearchTreeNodeGraphic::SetRotationX(float radians)
{
    m_RotationX = radians;
    m_LocalMatrixDirty = true;
}

void CResearchTreeNodeGraphic::SetRotationXDegrees(float degrees)
{
    SetRotationX(degrees * RESEARCH_TREE_DEGREES_TO_RADIANS);
}

void CResearchTreeNodeGraphic::SetScale(float scale)
{
    m_Scale = scale;
    m_LocalMatrixDirty = true;
}

// Reaches the extra batches only; the connector batch keeps the 0 that Initialize gave it.
void CResearchTreeNodeGraphic::SetBatchOption(int32_t option)
{
    for (SmartPtr<ISceneNodeBatch>& extra : m_ExtraBatches) {
        if (SmartPtr<IQuadBatch> quads = ResearchTreeQuadsOf(extra.Get())) {
            quads->SetSortInstances(option);
        }
    }
}

void CResearchTreeNodeGraphic::GetColor(float colour[4]) const
{
    std::memcpy(colour, m_LineColour, sizeof(m_LineColour));
}

// No dirty flag is needed, as Render reads the colour afresh. Null keeps the old colour.
void CResearchTreeNodeGraphic::SetColor(const float colour[4])
{
    if (colour != nullptr) {
        std::memcpy(m_LineColour, colour, sizeof(m_LineColour));
    }
}

void CResearchTreeNodeGraphic::SetSecondaryColor(const float colour[4])
{
    if (colour != nullptr) {
        std::memcpy(m_SecondaryColour, colour, sizeof(m_SecondaryColour));
    }
}

void CResearchTreeNodeGraphic::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_ClipRect.left = left;
    m_ClipRect.top = top;
    m_ClipRect.right = right;
    m_ClipRect.bottom = bottom;
}

// Finds where a window lands on screen and intersects that with m_ClipRect. Without a scene the
// projected corner stays at (0, 0).
GFXRect CResearchTreeNodeGraphic::ComputeWindowClipRect(MWin* window)
{
    GFXRect result;
    if (window == nullptr) {
        return result;
    }
    const platform::RECT rect = window->GetDrawRect();
    // The tree's windows are laid out round the top window's centre.
    MWin* top = window;
    while (top->GetParent() != nullptr) {
        top = top->GetParent();
    }
    const platform::RECT& layout = top->GetLayoutRect();
    // Moves the origin to the top window's centre: a layout of 0 to 800 by 0 to 600 gives (-400,
    // -300).
    const float offset[2] = {-float(layout.left) - 0.5f * float(layout.right - layout.left),
                             -float(layout.top) - 0.5f * float(layout.bottom - layout.top)};
    // Window x maps to world x and window y to world z. With the offset above and m_Position at
    // the origin, a window at left 350, top 280 and 40 high gives x = -50 and z = -20 + 66 = 46.
    const GFXVector3 point{m_Position.x + float(rect.left) + offset[0], m_Position.y,
                           m_Position.z + float(rect.top) + offset[1] +
                               float(rect.bottom - rect.top) * RESEARCH_TREE_WINDOW_DROP};
    float screen[2] = {0.0f, 0.0f};
    if (m_Scene != nullptr) {
        m_Scene->ProjectToScreen(screen, point);
    }
    // Only the corner is projected; width and height are added unscaled. A corner at x 120, 100
    // wide, against limits 0 to 200 gives 120 to 200. A window outside the limits can end with
    // right less than left: a corner at 300 gives 300 to 200.
    result.left = int32_t(std::max(float(m_ClipRect.left), screen[0]));
    result.top = int32_t(std::max(float(m_ClipRect.top), screen[1]));
    result.right = int32_t(std::min(screen[0] + float(rect.right - rect.left), float(m_ClipRect.right)));
    result.bottom = int32_t(std::min(screen[1] + float(rect.bottom - rect.top), float(m_ClipRect.bottom)));
    return result;
}

// Compares exactly, so ends that differ even slightly still count as a strip.
bool CResearchTreeNodeGraphic::IsDegenerate(const SConnector& connector)
{
    return connector.start.x == connector.end.x && connector.start.y == connector.end.y &&
           connector.start.z == connector.end.z;
}
