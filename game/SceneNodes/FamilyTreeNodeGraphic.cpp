/*
 * Draws one member of a family tree as up to two quads, a picture and the line connecting it, by
 * adding them to quad batches found through the scene. The setters store values and mark the
 * node's or the line's matrix as stale; Render rebuilds what is stale and then adds the quads.
 * Initialize looks up the batches by texture and effect name, so those names must be set before it
 * runs. CreateFamilyTreeNodeGraphic carries out these steps in the needed order and hands the
 * finished node to the caller.
 */
#include "game/SceneNodes/FamilyTreeNodeGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Batching/IQuadBatch.h"
#include "engine/Batching/ISceneNodeBatch.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/IScene.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/SceneNodeUtil.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// The batches the family tree's quads go to: lines first, then pictures.
constexpr uint32_t FAMILY_TREE_BATCH_ID = 3;
constexpr uint32_t FAMILY_TREE_LINE_SORT = 11;
constexpr uint32_t FAMILY_TREE_PICTURE_SORT = 12;
constexpr float FAMILY_TREE_DEGREES_TO_RADIANS = 0.017453292f;
// The line quad lies flat: turned a quarter round x, and a little under its
// ends so the nodes' quads cover its tips.
constexpr float FAMILY_TREE_LINE_TURN = 1.57f;
constexpr float FAMILY_TREE_LINE_DROP = 0.7f;
constexpr float FAMILY_TREE_LINE_WIDTH = 2.0f;

// The quad face of a batch, or null.
SmartPtr<IQuadBatch> QuadsOf(ISceneNodeBatch* batch)
{
    SmartPtr<IQuadBatch> quads;
    void* face = nullptr;
    if (batch != nullptr && batch->QueryInterface(IID_QUAD_BATCH, &face) && face != nullptr) {
        // The query has already added a reference for its caller, so the face is attached and not
        // assigned, which would count it twice.
        quads.Attach(static_cast<IQuadBatch*>(face));
    }
    return quads;
}

// Whether the install indexes the file (no resource manager: taken as there).
bool FamilyTreeFileExists(const std::string& file)
{
    CResourceManagerRef guard;
    const CResourceManager* resources = guard.Get();
    return resources == nullptr || resources->FindPath(file.c_str()) != nullptr;
}

bool FamilyTreePictureHasExtension(const std::string& picture)
{
    const size_t dot = picture.find_last_of('.');
    const size_t slash = picture.find_last_of("/\\");
    // The last dot counts as an extension only when it follows the last slash: "gfx/face.png" has
    // one, while in "gfx/a.b/face" the dot belongs to a folder.
    return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}
} // namespace

CFamilyTreeNodeGraphic::CFamilyTreeNodeGraphic()
{
    // Both matrices must hold something valid before the first rebuild; the line's stays as it is
    // for as long as its two ends coincide.
    SetIdentityMatrix(m_NodeMatrix);
    SetIdentityMatrix(m_LineMatrix);
}

CFamilyTreeNodeGraphic::~CFamilyTreeNodeGraphic() = default;

bool CFamilyTreeNodeGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (interfaceId == IID_FAMILY_TREE_NODE_GRAPHIC && out != nullptr) {
        // The caller owns this reference and has to release it.
        AddRef();
        *out = static_cast<IFamilyTreeNodeGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

// Null keeps the name already set. The name is read in Initialize, so a change made later has no
// effect on the batch in use.
void CFamilyTreeNodeGraphic::SetFamilyTreeLineTexture(const char* texture)
{
    if (texture != nullptr) {
        m_LineTexture = texture;
    }
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeEffect(const char* effect)
{
    if (effect != nullptr) {
        m_Effect = effect;
    }
}

HRESULT CFamilyTreeNodeGraphic::Initialize(IRenderContext* context)
{
    CSceneNode::Initialize(context);
    // Null for a context that is not a scene; Initialize then fails below, once the old batches
    // have been let go.
    m_Scene = dynamic_cast<IScene*>(context);
    CBoundingBox box;
    // The bounds of the unit quad before any scaling. They hold until a connector line is built,
    // which puts its own box in their place.
    box.InitFromMinMax({-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f});
    SetLocalBoundingBox(&box);
    RecalculateBoundingBox();

    // A node initialised again starts from its own batches and links.
    m_Linked[0].Reset();
    m_LineBatch.Reset();
    m_PictureBatch.Reset();
    if (m_Scene == nullptr) {
        return E_FAIL;
    }
    // The batch is asked for even if the line's texture turns out to be missing, since the result
    // of Initialize depends on it.
    m_LineBatch.Attach(FindOrCreateQuadBatch(m_Scene, FAMILY_TREE_BATCH_ID, FAMILY_TREE_LINE_SORT,
                                             m_LineTexture.c_str(), m_Effect.c_str(), 0));
    // Drawn without their textures the quads would be blank squares: a
    // file that is not there is told, and its quad left out. A picture
    // without an extension is a texture made in memory, not a file.
    m_LineTextureFound = FamilyTreeFileExists(m_LineTexture);
    if (!m_LineTextureFound) {
        EchoDebugMessage("WARNING: CFamilyTreeNodeGraphic - no line texture %s: the connector line is left out",
                         m_LineTexture.c_str());
    }
    if (!m_Picture.empty() && FamilyTreePictureHasExtension(m_Picture) && !FamilyTreeFileExists(m_Picture)) {
        EchoDebugMessage("WARNING: CFamilyTreeNodeGraphic - no picture %s: the node's picture is left out",
                         m_Picture.c_str());
    } else if (!m_Picture.empty()) {
        // The last argument tells the two kinds of picture apart: 0 for a file, 1 for a texture
        // made in memory.
        m_PictureBatch.Attach(FindOrCreateQuadBatch(m_Scene, FAMILY_TREE_BATCH_ID, FAMILY_TREE_PICTURE_SORT,
                                                    m_Picture.c_str(), m_Effect.c_str(),
                                                    FamilyTreePictureHasExtension(m_Picture) ? 0 : 1));
    }
    // A missing picture or line texture is no failure: the node works on without that quad.
    return m_LineBatch ? S_OK : E_FAIL;
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
    // The matrix is rebuilt at the next Render, so several setters called in a row cost a single
    // rebuild.
    m_TransformDirty = true;
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodePosition(float x, float y, float z)
{
    m_Position[0] = x;
    m_Position[1] = y;
    m_Position[2] = z;
    m_TransformDirty = true;
}

void CFamilyTreeNodeGraphic::GetFamilyTreeNodePosition(float position[3]) const
{
    std::memcpy(position, m_Position, sizeof(m_Position));
}

void CFamilyTreeNodeGraphic::SetConnectorLineStart(float x, float y, float z)
{
    m_LineStart[0] = x;
    m_LineStart[1] = y;
    m_LineStart[2] = z;
    m_LineDirty = true;
}

void CFamilyTreeNodeGraphic::SetConnectorLineEnd(float x, float y, float z)
{
    m_LineEnd[0] = x;
    m_LineEnd[1] = y;
    m_LineEnd[2] = z;
    m_LineDirty = true;
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeRotation(float radians)
{
    m_Rotation = radians;
    m_TransformDirty = true;
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeRotationDegrees(float degrees)
{
    // Goes through the radian setter, which also marks the matrix as stale: 90 degrees are stored
    // as about 1.5708.
    SetFamilyTreeNodeRotation(degrees * FAMILY_TREE_DEGREES_TO_RADIANS);
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeScale(float scale)
{
    m_Scale = scale;
    m_TransformDirty = true;
}

void CFamilyTreeNodeGraphic::SetFamilyTreeLinkedValue(int32_t value)
{
    // The crest window's quad linked to the node keeps the value as its
    // option; nothing else a node can link to takes one.
    for (const SmartPtr<CSceneNode>& linked : m_Linked) {
        void* face = nullptr;
        if (linked && linked->QueryInterface(IID_MWIN_3D_GRAPHIC, &face) && face != nullptr) {
            static_cast<IMWin3DGraphic*>(face)->SetOption(value);
            static_cast<IMWin3DGraphic*>(face)->Release();
        }
    }
}

void CFamilyTreeNodeGraphic::SetFamilyTreeLinkedObject(int32_t slot, CSceneNode* object)
{
    // Slots other than 0 and 1 are ignored here and read back as null from
    // GetFamilyTreeLinkedObject.
    if (slot == 0 || slot == 1) {
        m_Linked[slot] = object;
    }
}

CSceneNode* CFamilyTreeNodeGraphic::GetFamilyTreeLinkedObject(int32_t slot) const
{
    return slot == 0 || slot == 1 ? m_Linked[slot].Get() : nullptr;
}

void CFamilyTreeNodeGraphic::GetFamilyTreeNodeColor(float colour[4]) const
{
    std::memcpy(colour, m_Colour, sizeof(m_Colour));
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeColor(const float colour[4])
{
    if (colour != nullptr) {
        std::memcpy(m_Colour, colour, sizeof(m_Colour));
    }
}

void CFamilyTreeNodeGraphic::GetFamilyTreeNodeSecondColor(float colour[4]) const
{
    std::memcpy(colour, m_SecondColour, sizeof(m_SecondColour));
}

void CFamilyTreeNodeGraphic::SetFamilyTreeNodeSecondColor(const float colour[4])
{
    if (colour != nullptr) {
        std::memcpy(m_SecondColour, colour, sizeof(m_SecondColour));
    }
}

// Scales the unit quad to the node's size, turns it round x and then places it. A width of 2, a
// height of 3 and a scale of 0.5 give a quad of 1 by 1.5.
void CFamilyTreeNodeGraphic::UpdateNodeTransform()
{
    if (!m_TransformDirty) {
        return;
    }
    float scaling[16];
    SetScalingMatrix(scaling, m_Width * m_Scale, m_Height * m_Scale, 1.0f);
    float turn[16];
    SetRotationXMatrix(turn, m_Rotation);
    MultiplyMatrices(m_NodeMatrix, scaling, turn);
    // Scaling and turning leave the translation at zero, so the position can be written straight
    // in. It comes after the product, so neither the scale nor the turn affects it.
    m_NodeMatrix[12] = m_Position[0];
    m_NodeMatrix[13] = m_Position[1];
    m_NodeMatrix[14] = m_Position[2];
    m_TransformDirty = false;
}

// Builds the matrix that stretches the unit quad from the line's start to its end, together with
// the angle, the length and the bounds that go with it.
void CFamilyTreeNodeGraphic::UpdateConnectorLine()
{
    // Coinciding ends would give a length of 0 to divide by. The line stays marked as stale then,
    // and Render leaves it out by the same comparison.
    if (!m_LineDirty || std::memcmp(m_LineStart, m_LineEnd, sizeof(m_LineStart)) == 0) {
        return;
    }
    const float d[3] = {m_LineEnd[0] - m_LineStart[0], m_LineEnd[1] - m_LineStart[1], m_LineEnd[2] - m_LineStart[2]};
    const float length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const float ux = d[0] / length;
    // Rounding can push the quotient just past 1, for which acos has no result.
    const float uz = std::clamp(d[2] / length, -1.0f, 1.0f);
    float angle = std::acos(uz);
    // acos gives 0 to pi and cannot tell left from right, so the sign comes from x. A line from
    // the origin to (3, 0, 4) has length 5 and z share 0.8, hence an angle of about 0.64; to (-3,
    // 0, 4) it is -0.64.
    if (ux < 0.0f) {
        angle = -angle;
    }
    m_LineAngle = angle;
    m_LineLength = length;

    float matrix[16];
    // The order of the steps matters, as each product applies its right-hand matrix last. The quad
    // is stretched to the line's length, moved up by half of it so that one edge sits at the
    // origin, laid flat, and finally turned to the line's direction. With a length of 5 it spans
    // -2.5 to 2.5 at first and 0 to 5 after the move; turned before that move, it would swing
    // round its middle instead of its start.
    SetScalingMatrix(matrix, FAMILY_TREE_LINE_WIDTH, length, 1.0f);
    float step[16];
    SetTranslationMatrix(step, 0.0f, 0.5f * length, 0.0f);
    MultiplyMatrices(matrix, matrix, step);
    SetRotationXMatrix(step, FAMILY_TREE_LINE_TURN);
    MultiplyMatrices(matrix, matrix, step);
    SetRotationYMatrix(step, angle);
    MultiplyMatrices(m_LineMatrix, matrix, step);
    // Added and not assigned, unlike in UpdateNodeTransform: these elements already hold the
    // half-length move as the turns left it, and overwriting them would centre the quad on the
    // line's start.
    m_LineMatrix[12] += m_LineStart[0];
    m_LineMatrix[13] += m_LineStart[1] - FAMILY_TREE_LINE_DROP;
    m_LineMatrix[14] += m_LineStart[2];
    m_LineDirty = false;

    CBoundingBox box;
    box.InitFromMinMax({std::min(m_LineStart[0], m_LineEnd[0]), m_LineStart[1], m_LineStart[2]},
                       {std::max(m_LineStart[0], m_LineEnd[0]) + 3.0f, 3.0f, m_LineEnd[2]});
    // From here on the node's bounds follow its line and no longer the unit quad given in
    // Initialize.
    SetLocalBoundingBox(&box);
    RecalculateBoundingBox();
}

HRESULT CFamilyTreeNodeGraphic::Render(IRenderContext* /*context*/)
{
    // The matrices are brought up to date before either quad is added, because the batches are
    // given copies made from them.
    UpdateNodeTransform();
    UpdateConnectorLine();
    const float* world = nullptr;
    if (CRenderStateManager* states = GetRenderStateManager()) {
        // Without a render state manager world stays null, and the picture is placed by the node's
        // own matrix alone.
        world = states->GetWorld()->m;
    }
    // The member's picture on the node's quad, where the node stands; the
    // crest window's quad (a CMWin3DGraphic turned the other way) shows the
    // name and both crests over it.
    if (SmartPtr<IQuadBatch> pictures = QuadsOf(m_PictureBatch.Get())) {
        float placed[16];
        std::memcpy(placed, m_NodeMatrix, sizeof(placed));
        if (world != nullptr) {
            MultiplyMatrices(placed, m_NodeMatrix, world);
        }
        pictures->AddQuad(placed, nullptr, 1.0f);
    }
    // For coinciding ends UpdateConnectorLine has left the line matrix as it was, so drawing it
    // would show an earlier line or a bare unit quad.
    if (!m_LineTextureFound || std::memcmp(m_LineStart, m_LineEnd, sizeof(m_LineStart)) == 0) {
        return S_OK;
    }
    SmartPtr<IQuadBatch> lines = QuadsOf(m_LineBatch.Get());
    if (!lines) {
        return S_OK;
    }
    // The line's ends lie in the parent's space (the tree's layout), not in
    // the node's own turned and moved one.
    float placed[16];
    // Without a parent the line's ends are taken as world positions.
    std::memcpy(placed, m_LineMatrix, sizeof(placed));
    if (CSceneNode* parent = GetParent()) {
        GFXMatrix parentWorld;
        parent->GetWorldMatrix(&parentWorld);
        MultiplyMatrices(placed, m_LineMatrix, parentWorld.m);
    }
    // The whole line texture, untinted.
    lines->AddQuad(placed, nullptr, 1.0f);
    return S_OK;
}

// Returns a registered node holding one reference that the caller must release, or null when the
// scene or name is missing, memory runs out or Initialize fails.
CFamilyTreeNodeGraphic* CreateFamilyTreeNodeGraphic(IScene* scene, const char* name, const char* text,
                                                    const char* lineTexture, const char* effect,
                                                    const char* picture, uint32_t owner, float width,
                                                    float height)
{
    if (scene == nullptr || name == nullptr) {
        EchoDebugMessage("CreateFamilyTreeNodeGraphic - invalid parameters");
        return nullptr;
    }
    CFamilyTreeNodeGraphic* node = new (std::nothrow) CFamilyTreeNodeGraphic();
    if (node == nullptr) {
        EchoDebugMessage("WARNING: CreateFamilyTreeNodeGraphic - failed. out of memory");
        return nullptr;
    }
    // On success this reference passes to the caller; the failure path below gives it back.
    node->AddRef();
    node->SetFamilyTreeNodeName(name);
    node->SetFamilyTreeNodeText(text);
    // The effect, line texture and picture have to be in place before Initialize, which picks the
    // batches by them.
    node->SetFamilyTreeNodeEffect(effect);
    node->SetFamilyTreeLineTexture(lineTexture);
    node->SetFamilyTreeNodePicture(picture);
    node->SetFamilyTreeNodeSize(width, height);
    node->SetFamilyTreeNodeTag(owner);
    if (FAILED(node->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateFamilyTreeNodeGraphic - failed to initialize model %s and effect %s", name,
                         node->GetEffectName());
        node->Release();
        return nullptr;
    }
    // Registered only after Initialize has succeeded, so a node that failed is released without
    // having entered the registry.
    RegisterSceneNode(node);
    return node;
}
