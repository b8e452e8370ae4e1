/*
 * Keeps the shared graphics of one tile design: the built object and path graphics, and the
 * colours, lights and tag that go with them. AdoptObjectGraphic takes in a built node, files it
 * with its design object under a key of scene, colours and lights, and raises the change marks;
 * RemoveObject takes one object out again, and Shutdown empties the lists.
 * RemoveObjectRegistryEntries makes the key afresh from the present values and walks the design's
 * objects, so it needs the design still held. The light and tag setters store their value first,
 * then pass it to the graphics already listed.
 */
#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/BasicGameObject.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/SceneNodes/LODObjectGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"

#include <algorithm>
#include <cstring>

namespace
{
// Neither pointer is tested here: each caller checks for null first. The two arrays must not
// overlap, as memcpy requires.
void CopyColour(float out[4], const float in[4])
{
    std::memcpy(out, in, 4 * sizeof(float));
}

SDefColor ToDefColor(const float rgba[4])
{
    return SDefColor{rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Calls f with the face of the id when the node has it.
template <class TFace, class TCall>
bool WithFace(CSceneNode* node, uint32_t id, TCall call)
{
    void* out = nullptr;
    if (node == nullptr || !node->QueryInterface(id, &out) || out == nullptr) {
        return false;
    }
    // The cast from void* adjusts nothing, so it is right only when QueryInterface stored a
    // pointer already converted to TFace. That is why the node's own QueryInterface casts to the
    // face before storing.
    auto* face = static_cast<TFace*>(out);
    call(face);
    // Gives back the reference QueryInterface took. The callback therefore has the face only for
    // the length of the call, and must take its own reference to keep it longer.
    face->Release();
    return true;
}

// Out of its parent and released by the caller's holder.
void DetachFromParent(CSceneNode* node)
{
    if (node == nullptr) {
        return;
    }
    if (CSceneNode* parent = node->GetParent()) {
        parent->RemoveChild(node);
    }
}
} // namespace

CTileDesignGraphic::CTileDesignGraphic() : CFOWColorFadeNode(GFXColorValue{0.2f, 0.2f, 0.2f, 1.0f})
{
    // The colour table has no initialiser in the class, and the registry key is built from all of
    // its slots, so it must hold defined values before the first key is made.
    for (auto& colour : m_Colors) {
        colour[0] = colour[1] = colour[2] = colour[3] = 1.0f;
    }
}

// The order matters. Registry entries and path graphics are found through the design, so both go
// while it is held; the path check compares with m_PathGraphics, which Shutdown empties; the
// design is let go last. If ReleaseTileDesign ran earlier, m_Design is null and both clean-up
// steps are passed over.
CTileDesignGraphic::~CTileDesignGraphic()
{
    m_QueuedObjects.clear();
    RemoveObjectRegistryEntries();
    if (m_Design) {
        for (uint32_t i = 0; i < m_Design->GetPathCount(); ++i) {
            SmartPtr<CTileDesignPath> path;
            path.Attach(m_Design->GetPath(i));
            if (!path) {
                continue;
            }
            SmartPtr<CSceneNode> own;
            own.Attach(path->GetGraphic());
            // Only this graphic's own: another graphic of the design may
            // have filed its path graphic since.
            if (own && i < m_PathGraphics.size() && own == m_PathGraphics[i]) {
                path->RemoveGraphic();
            }
        }
    }
    m_BoundInstance.Reset();
    m_GroundTexture.Reset();
    Shutdown();
    m_Design.Reset();
}

// Each face is a different base of the object and may lie at a different address, so the pointer
// is converted to that base before it is stored as void*. Each success adds one reference, which
// the caller must release.
bool CTileDesignGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    switch (interfaceId) {
    case IID_TILE_DESIGN_GRAPHIC:
        AddRef();
        *out = static_cast<ITileDesignGraphic*>(this);
        return true;
    case IID_FOW_COLOR_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWColorFadeNode*>(this);
        return true;
    case IID_FOW_TRANSPARENCY_FADE_NODE:
        AddRef();
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        return true;
    case IID_SELECTABLE_OBJECT_NODE:
        AddRef();
        *out = static_cast<CSelectableObjectNode*>(this);
        return true;
    default:
        return CSceneNode::QueryInterface(interfaceId, out);
    }
}

// May run more than once: the destructor calls it again, and by then the lists are empty and the
// bindings null. The queue, the design, the colours and the lights are left as they are.
void CTileDesignGraphic::Shutdown()
{
    // Nodes leave their parents before the list is cleared, while the list's own reference still
    // keeps them alive for the RemoveChild call.
    for (SmartPtr<CSceneNode>& path : m_PathGraphics) {
        DetachFromParent(path.Get());
    }
    m_PathGraphics.clear();
    m_PathShown.clear();
    for (SObjectGraphic& entry : m_ObjectGraphics) {
        DetachFromParent(entry.graphic.Get());
    }
    m_ObjectGraphics.clear();
    m_AnimatedLeaves.clear();
    // A pedestrian's unit is in no list of the game's and ends with its
    // figure: destroyed as the portrait generator's temporary units are,
    // then freed by the release of the only reference, this list's.
    for (SmartPtr<CBasicGameObject>& unit : m_PedestrianUnits) {
        // The list holds the general object type; an entry that is not a unit skips Destroy and is
        // just released by the clear below.
        if (auto* asUnit = dynamic_cast<CUnit*>(unit.Get())) {
            asUnit->Destroy(1, 1);
        }
    }
    m_PedestrianUnits.clear();
    m_BoundInstance.Reset();
    m_BoundHeights = nullptr;
    m_BoundHeightCount = 0;
    m_BoundRotations = nullptr;
    m_BoundRotationCount = 0;
}

void CTileDesignGraphic::SetTileDesign(CTileDesign* design)
{
    m_Design = design;
}

CTileDesign* CTileDesignGraphic::GetTileDesign() const
{
    CTileDesign* design = m_Design.Get();
    if (design != nullptr) {
        design->AddRef();
    }
    return design;
}

void CTileDesignGraphic::BindInstance(CSceneNode* instance, const float* heights, uint32_t heightCount,
                                      const SVector3* rotationOffsets, uint32_t rotationOffsetCount)
{
    if (instance == nullptr) {
        m_BoundInstance.Reset();
        m_BoundHeights = nullptr;
        m_BoundHeightCount = 0;
        m_BoundRotations = nullptr;
        m_BoundRotationCount = 0;
        return;
    }
    m_BoundInstance = instance;
    m_BoundHeights = heights;
    // A null array forces its count to 0, so a bounds check on the count alone is enough to
    // protect the pointer: heights null with heightCount 12 is stored as 0, and no index passes.
    m_BoundHeightCount = heights != nullptr ? heightCount : 0;
    m_BoundRotations = rotationOffsets;
    m_BoundRotationCount = rotationOffsets != nullptr ? rotationOffsetCount : 0;
}

// Duplicates are not looked for: an object queued twice takes two places, and RemoveObject takes
// out one of them per call.
void CTileDesignGraphic::QueueObject(CTileDesignObject* object)
{
    if (object != nullptr) {
        m_QueuedObjects.emplace_back(object);
    }
}

void CTileDesignGraphic::RemoveObject(CTileDesignObject* object)
{
    if (object == nullptr) {
        return;
    }
    // A queued object has no graphic to let go of: it only leaves the queue.
    const auto queued = std::find(m_QueuedObjects.begin(), m_QueuedObjects.end(), SmartPtr<CTileDesignObject>(object));
    if (queued != m_QueuedObjects.end()) {
        m_QueuedObjects.erase(queued);
        return;
    }
    // Attach takes over the reference that GetLastGraphic hands out. When this is null, the loop
    // below can match by the object pointer alone.
    SmartPtr<CSceneNode> current;
    current.Attach(object->GetLastGraphic());
    for (auto entry = m_ObjectGraphics.begin(); entry != m_ObjectGraphics.end(); ++entry) {
        // The object's current graphic, or (when another graphic of the
        // object was filed since) the one this node built for it.
        if ((!current || entry->graphic != current) && entry->object.Get() != object) {
            continue;
        }
        const int32_t removedIndex = entry->designIndex;
        const SmartPtr<CSceneNode> graphic = entry->graphic;
        // The leaf list holds a second reference to the same node. Left there, the leaf would
        // outlive its removal and still be resized by SetLeafScale.
        m_AnimatedLeaves.erase(std::remove_if(m_AnimatedLeaves.begin(), m_AnimatedLeaves.end(),
                                              [&graphic](const SmartPtr<CAnimatedLeafNode>& leaf) {
                                                  return static_cast<CSceneNode*>(leaf.Get()) == graphic.Get();
                                              }),
                               m_AnimatedLeaves.end());
        object->ReleaseGraphics();
        DetachFromParent(graphic.Get());
        m_ObjectGraphics.erase(entry);
        // The design took the object out of its list first: the objects
        // after it moved down one place.
        if (m_Design && removedIndex >= 0 && FindDesignIndex(object) < 0) {
            for (SObjectGraphic& other : m_ObjectGraphics) {
                if (other.designIndex > removedIndex) {
                    --other.designIndex;
                }
            }
        }
        MarkObjectsChanged();
        return;
    }
}

// From here on nothing that depends on the design takes effect: SetColors applies no overrides,
// RemoveObject no longer shifts indices, and RemoveObjectRegistryEntries returns at once.
void CTileDesignGraphic::ReleaseTileDesign()
{
    m_Design.Reset();
}

void CTileDesignGraphic::SetColors(const float* colours, int32_t count)
{
    // Keeps the slot index inside the table: 20 becomes 18 and -3 becomes 0. For a non-null array
    // the caller must supply four floats per slot counted, so slot 3 reads floats 12 to 15.
    count = std::clamp(count, 0, TILE_DESIGN_GRAPHIC_COLOR_COUNT);
    for (int32_t slot = 0; slot < count; ++slot) {
        if (colours != nullptr) {
            CopyColour(m_Colors[slot], colours + 4 * slot);
        } else {
            m_Colors[slot][0] = m_Colors[slot][1] = m_Colors[slot][2] = m_Colors[slot][3] = 1.0f;
        }
    }
    if (!m_Design) {
        return;
    }
    // Runs over the whole table, not just the first count slots, so the design's own colours win
    // over the caller's, and a call with count 0 still applies them.
    for (int32_t slot = 0; slot < TILE_DESIGN_GRAPHIC_COLOR_COUNT; ++slot) {
        float own[4];
        if (m_Design->GetOverrideColor(slot, own) != 0) {
            CopyColour(m_Colors[slot], own);
        }
    }
}

void CTileDesignGraphic::SetGroundTexture(CTextureWrapper* texture)
{
    // The key made here contains no texture, so an entry filed before the change would still match
    // after it. Dropping the entries stops a lookup from returning a graphic built with the
    // previous texture.
    RemoveObjectRegistryEntries();
    m_GroundTexture = texture;
}

void CTileDesignGraphic::SetCharacterTexture(const char* fileName)
{
    m_CharacterTexture = fileName != nullptr ? fileName : "";
}

void CTileDesignGraphic::AddPathWaypoint(uint32_t pathIndex, const float position[3], float seconds)
{
    if (position == nullptr || pathIndex >= m_PathGraphics.size()) {
        return;
    }
    // The entry is null where no path graphic was made; WithFace then returns false and the key is
    // dropped silently.
    WithFace<ITileDesignPathGraphic>(m_PathGraphics[pathIndex].Get(), IID_TILE_DESIGN_PATH_GRAPHIC,
                                     [&](ITileDesignPathGraphic* path) { path->AddPathWaypoint(position, seconds); });
}

void CTileDesignGraphic::ShowPath(uint32_t pathIndex, bool shown)
{
    if (pathIndex < m_PathShown.size()) {
        m_PathShown[pathIndex] = shown;
    }
}

namespace
{
// A light pair reaches a model through its own setter and a pedestrian's
// characters (the children of its level-of-detail container) through
// theirs; leaves and characters standing alone take no lights.
template <class Graphics, class ModelLights, class CharacterLights>
void LightObjectGraphics(Graphics& graphics, ModelLights lightModel, CharacterLights lightCharacter)
{
    for (auto& entry : graphics) {
        CSceneNode* graphic = entry.graphic.Get();
        // The result tells the kinds apart: true means the node was a model and has been lit, so
        // its children are not visited.
        if (WithFace<ILODObjectGraphic>(graphic, IID_LOD_OBJECT_GRAPHIC, lightModel)) {
            continue;
        }
        void* container = nullptr;
        if (graphic == nullptr || !graphic->QueryInterface(IID_LOD_CONTAINER, &container)) {
            continue;
        }
        // The query serves only as a type test. Its reference can go back at once because the list
        // entry still holds the node, and the children are read through the node itself.
        static_cast<CLODContainer*>(container)->Release();
        for (int32_t i = 0; i < graphic->GetChildCount(); ++i) {
            WithFace<IAnimationNode>(graphic->GetChild(i), IID_ANIMATION_NODE, lightCharacter);
        }
    }
}
} // namespace

// A null argument keeps the stored colour of that half, yet both halves are sent on. The lambdas
// read the members, so the copies must come before the pass over the graphics.
void CTileDesignGraphic::SetLightColors(const float ambient[4], const float diffuse[4])
{
    if (ambient != nullptr) {
        CopyColour(m_Ambient, ambient);
    }
    if (diffuse != nullptr) {
        CopyColour(m_Diffuse, diffuse);
    }
    LightObjectGraphics(
        m_ObjectGraphics, [this](ILODObjectGraphic* model) { model->SetLODObjectColors1(m_Ambient, m_Diffuse); },
        [this](IAnimationNode* character) {
            character->SetLightAmbient(m_Ambient);
            character->SetLightDiffuse(m_Diffuse);
        });
}

void CTileDesignGraphic::SetRimLightColors(const float rim0[4], const float rim1[4])
{
    if (rim0 != nullptr) {
        CopyColour(m_Rim0, rim0);
    }
    if (rim1 != nullptr) {
        CopyColour(m_Rim1, rim1);
    }
    LightObjectGraphics(
        m_ObjectGraphics, [this](ILODObjectGraphic* model) { model->SetLODObjectColors2(m_Rim0, m_Rim1); },
        [this](IAnimationNode* character) {
            character->SetRimLightDiffuse0(m_Rim0);
            character->SetRimLightDiffuse1(m_Rim1);
        });
}

void CTileDesignGraphic::GetLightColors(float ambient[4], float diffuse[4]) const
{
    if (ambient != nullptr) {
        CopyColour(ambient, m_Ambient);
    }
    if (diffuse != nullptr) {
        CopyColour(diffuse, m_Diffuse);
    }
}

void CTileDesignGraphic::GetRimLightColors(float rim0[4], float rim1[4]) const
{
    if (rim0 != nullptr) {
        CopyColour(rim0, m_Rim0);
    }
    if (rim1 != nullptr) {
        CopyColour(rim1, m_Rim1);
    }
}

void CTileDesignGraphic::SetLeafScale(float scale)
{
    for (SmartPtr<CAnimatedLeafNode>& leaf : m_AnimatedLeaves) {
        if (leaf) {
            leaf->SetLeafSizeFactor3(scale);
        }
    }
}

void CTileDesignGraphic::SetBatchTag(int32_t tag)
{
    m_BatchTag = tag;
    for (SObjectGraphic& entry : m_ObjectGraphics) {
        // A node that answers as a model is finished here; only the others are asked for the leaf
        // face, and a node with neither face is left unchanged.
        if (WithFace<ILODObjectGraphic>(entry.graphic.Get(), IID_LOD_OBJECT_GRAPHIC,
                                        [tag](ILODObjectGraphic* model) { model->SetLODObjectMaskFilter(tag); })) {
            continue;
        }
        WithFace<IAnimatedLeafNode>(entry.graphic.Get(), IID_ANIMATED_LEAF_NODE,
                                    [tag](IAnimatedLeafNode* leaf) { leaf->SetLeafMaskFilter(tag); });
    }
}

// The index is a position in the list of built graphics, not a design object index;
// GetObjectGraphicDesignIndex translates from one to the other.
CSceneNode* CTileDesignGraphic::GetObjectGraphic(uint32_t index) const
{
    if (index >= m_ObjectGraphics.size() || !m_ObjectGraphics[index].graphic) {
        return nullptr;
    }
    CSceneNode* graphic = m_ObjectGraphics[index].graphic.Get();
    graphic->AddRef();
    return graphic;
}

int32_t CTileDesignGraphic::GetObjectGraphicDesignIndex(uint32_t index) const
{
    return index < m_ObjectGraphics.size() ? m_ObjectGraphics[index].designIndex : -1;
}

CSceneNode* CTileDesignGraphic::GetPathGraphic(uint32_t pathIndex) const
{
    if (pathIndex >= m_PathGraphics.size() || !m_PathGraphics[pathIndex]) {
        return nullptr;
    }
    CSceneNode* graphic = m_PathGraphics[pathIndex].Get();
    graphic->AddRef();
    return graphic;
}

bool CTileDesignGraphic::IsPathShown(uint32_t pathIndex) const
{
    return pathIndex < m_PathShown.size() && m_PathShown[pathIndex];
}

// Points into this node's own table: the caller must not free it, and its contents follow later
// SetColors calls. Slots -1 and 18 both give null.
const float* CTileDesignGraphic::GetColor(int32_t slot) const
{
    return slot >= 0 && slot < TILE_DESIGN_GRAPHIC_COLOR_COUNT ? m_Colors[slot] : nullptr;
}

// These are the values the light setters store, so changing a light also changes the key that
// later registrations and removals use.
STileDesignLighting CTileDesignGraphic::GetKeyLighting() const
{
    return STileDesignLighting{ToDefColor(m_Ambient), ToDefColor(m_Diffuse), ToDefColor(m_Rim0), ToDefColor(m_Rim1)};
}

void CTileDesignGraphic::MakeKeyColors(SDefColor out[TILE_DESIGN_GRAPHIC_COLOR_COUNT]) const
{
    for (int32_t slot = 0; slot < TILE_DESIGN_GRAPHIC_COLOR_COUNT; ++slot) {
        out[slot] = ToDefColor(m_Colors[slot]);
    }
}

void CTileDesignGraphic::RemoveObjectRegistryEntries()
{
    if (!m_Design) {
        return;
    }
    SDefColor colours[TILE_DESIGN_GRAPHIC_COLOR_COUNT];
    MakeKeyColors(colours);
    const STileDesignLighting lighting = GetKeyLighting();
    const CSceneNode* keyScene = m_KeyScene;
    // The design gives no count here: the walk ends at the first index for which GetObject returns
    // null. The arguments of RemoveGraphic must stay the same as those AdoptObjectGraphic
    // registers with, or the entries are not found.
    for (uint32_t i = 0;; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_Design->GetObject(i));
        if (!object) {
            break;
        }
        object->RemoveGraphic(keyScene, colours, TILE_DESIGN_GRAPHIC_COLOR_COUNT, nullptr, lighting);
    }
}

void CTileDesignGraphic::MarkObjectsChanged()
{
    m_ObjectsChanged = 1;
    ++m_ChangeGeneration;
}

int32_t CTileDesignGraphic::FindDesignIndex(const CTileDesignObject* object) const
{
    if (!m_Design || object == nullptr) {
        return -1;
    }
    // Linear search by identity. The holder takes over each reference from GetObject and releases
    // it at the end of the round, so nothing leaks on either return.
    for (uint32_t i = 0;; ++i) {
        SmartPtr<CTileDesignObject> listed;
        listed.Attach(m_Design->GetObject(i));
        if (!listed) {
            return -1;
        }
        if (listed.Get() == object) {
            return int32_t(i);
        }
    }
}

// Calling this twice for one object adds two entries, as no check for an earlier one is made.
void CTileDesignGraphic::AdoptObjectGraphic(CSceneNode* graphic, CTileDesignObject* object, int32_t designIndex)
{
    if (graphic == nullptr || object == nullptr) {
        return;
    }
    GFXMatrix placement;
    object->GetWorldMatrix(placement.m);
    graphic->SetWorldMatrix(placement.m);
    SDefColor colours[TILE_DESIGN_GRAPHIC_COLOR_COUNT];
    MakeKeyColors(colours);
    object->RegisterGraphic(graphic, m_KeyScene, colours, TILE_DESIGN_GRAPHIC_COLOR_COUNT,
                            nullptr, GetKeyLighting());
    SObjectGraphic entry;
    entry.graphic = graphic;
    // Holding the object as well as the graphic lets RemoveObject find this entry even after a
    // different graphic has become the object's latest.
    entry.object = object;
    entry.designIndex = designIndex;
    m_ObjectGraphics.push_back(std::move(entry));
    MarkObjectsChanged();
}
