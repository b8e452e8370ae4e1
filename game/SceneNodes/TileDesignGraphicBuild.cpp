/*
 * Turns a tile design into scene nodes: a design object becomes a pedestrian, an animated leaf or
 * a plain model, and a design path becomes a curve graphic. Initialize walks the whole design,
 * while Update later builds the objects waiting in m_QueuedObjects. Both go through
 * BuildObjectGraphic, whose pass argument decides names, levels of detail and whether a pedestrian
 * gets a container. Built nodes are adopted together with their design index, since the heights
 * and spins of an instance are looked up by it. Update then advances the object graphics, at most
 * once per rendered frame when there is a draw manager.
 */
#include "game/SceneNodes/TileDesignGraphic.h"

#include "engine/Core/DebugLog.h"
#include "engine/DrawManager.h"
#include "engine/IScene.h"
#include "game/Defs/Terrain/PropModelType.h"
#include "game/Defs/UnitType.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/TileDesignCharacters.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/SelectionCursorNode.h"
#include "game/Objects/Unit.h"
#include "game/SceneNodes/AnimatedLeafNode.h"
#include "game/SceneNodes/LODContainer.h"
#include "game/SceneNodes/LODObjectGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/TileDesigns/TileDesignPathWaypoint.h"
#include "game/World/IGameContext.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>

namespace
{
constexpr const char* TILE_GRAPHIC_LEAF_MARKER_MODEL = "Orvane_Cube.hkb";
constexpr const char* TILE_GRAPHIC_BATCH_EFFECT = "Gfx\\fx\\fxo\\OrvaneBatch.fxo";
constexpr const char* TILE_GRAPHIC_LIT_BATCH_EFFECT = "Gfx\\fx\\fxo\\OrvaneBatchLighting.fxo";
constexpr float TILE_GRAPHIC_LEAF_MARKER_SCALE = 0.05f;
// Pedestrians in a game stand on this level, the editor's on their own.
constexpr int32_t TILE_GRAPHIC_PEDESTRIAN_GAME_LOD = 7;
// In this game type a pedestrian keeps the level its design object asks for.
constexpr int32_t TILE_GRAPHIC_EDITOR_GAME_TYPE = 4;
// Plain models queued after initialisation are shown at this level.
constexpr int32_t TILE_GRAPHIC_UPDATE_MODEL_LOD = 3;
// A pedestrian's start is advanced by up to this many whole seconds.
constexpr int32_t TILE_GRAPHIC_PEDESTRIAN_START_SECONDS = 10;
constexpr float TILE_GRAPHIC_PATH_LEAD = 0.0001f;

// Level -1 becomes 0 in either case. In a game, 0 to 7 are all raised to 7, so 3 gives 7 while 9
// stays 9; in the editor 3 stays 3.
int32_t ChoosePedestrianContainerLOD(int32_t objectLOD)
{
    if (objectLOD == -1) {
        return 0;
    }
    if (GetGameContext().GetGameType() != TILE_GRAPHIC_EDITOR_GAME_TYPE && objectLOD >= 0 &&
        objectLOD <= TILE_GRAPHIC_PEDESTRIAN_GAME_LOD) {
        return TILE_GRAPHIC_PEDESTRIAN_GAME_LOD;
    }
    return objectLOD;
}

// The start times of pedestrians come from a stream of their own, so that
// the game's numbers stay put. The thread that builds the graphics only.
platform::CCrtRandomStream& PedestrianStartRandom()
{
    // The seed is a constant and the stream is shared by all calls, so pedestrians built in the
    // same order get the same start times on every run.
    static platform::CCrtRandomStream random{1};
    return random;
}

// The node, then its children, each with the elapsed seconds.
void UpdateSceneNodeTree(CSceneNode* node, float seconds)
{
    // Ends the recursion and lets a caller pass an empty slot.
    if (node == nullptr) {
        return;
    }
    node->Update(seconds);
    // The count is read again on each step, because an update may add or remove children.
    for (int32_t i = 0; i < node->GetChildCount(); ++i) {
        UpdateSceneNodeTree(node->GetChild(i), seconds);
    }
}

// Writes only the three scale entries of the diagonal. The others come from the default
// constructor, so this relies on a new GFXMatrix being the identity.
GFXMatrix UniformScaling(float scale)
{
    GFXMatrix m;
    m.m[0] = scale;
    m.m[5] = scale;
    m.m[10] = scale;
    return m;
}
} // namespace

// Needs the design to be set beforehand, along with the colours and lights that the object
// graphics are made from. Skipped objects are simply left out, but one BUILD_FATAL ends the whole
// initialisation. Nodes adopted before that point stay in place, so the caller has to shut the
// graphic down after a failure.
HRESULT CTileDesignGraphic::Initialize(IRenderContext* context)
{
    if (!m_Design) {
        return E_FAIL;
    }
    // Both scene members are set before the loop because BuildObjectGraphic creates nodes in
    // m_Scene and looks up existing ones under m_KeyScene. A context that is not a scene leaves
    // both null.
    m_Scene = dynamic_cast<IScene*>(context);
    m_KeyScene = GetTileDesignGraphicKeyScene(m_Scene);
    MarkObjectsChanged();
    const uint32_t count = m_Design->GetObjectCount();
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_Design->GetObject(i));
        if (!object) {
            continue;
        }
        if (BuildObjectGraphic(object.Get(), int32_t(i), BUILD_ON_INITIALIZE) == BUILD_FATAL) {
            return E_FAIL;
        }
    }
    BuildPathGraphics();
    CBoundingBox box;
    // The box is a fixed size, centred in x and z and standing on y = 0. It does not depend on the
    // objects built, so objects queued later need no new box.
    box.InitFromMinMax(GFXVector3{-BOX_HALF_WIDTH, 0.0f, -BOX_HALF_WIDTH},
                       GFXVector3{BOX_HALF_WIDTH, BOX_HEIGHT, BOX_HALF_WIDTH});
    SetLocalBoundingBox(&box);
    return CSceneNode::Initialize(context);
}

// Adds to m_PathGraphics and m_PathShown in step, because Render reads both with one index. A path
// of four waypoints gets six keys: the lead-in, the four points and the lead-out. A path with
// fewer than two waypoints still gets a graphic, but no keys.
HRESULT CTileDesignGraphic::BuildPathGraphics()
{
    const uint32_t count = m_Design->GetPathCount();
    for (uint32_t p = 0; p < count; ++p) {
        SmartPtr<CTileDesignPath> path;
        path.Attach(m_Design->GetPath(p));
        if (!path) {
            continue;
        }
        SmartPtr<CTileDesignPathGraphic> graphic;
        // The factory has already added a reference for its caller, and Attach takes that one over
        // instead of adding a second.
        graphic.Attach(CreateTileDesignPathGraphic(m_Scene, path.Get()));
        if (!graphic) {
            EchoDebugMessage("ERROR: (CTileDesignGraphic - %s) Failed to create tile design path graphic.",
                             m_Design->GetInternalName());
            // The slot stays so that path indices keep meaning design paths.
            m_PathGraphics.emplace_back();
            m_PathShown.push_back(false);
            continue;
        }
        const uint32_t waypoints = path->GetWaypointCount();
        if (waypoints == 1) {
            EchoDebugMessage("WARNING: (CTileDesignGraphic - %s) path %u has one waypoint: no curve drawn",
                             m_Design->GetInternalName(), p);
        }
        if (waypoints > 1) {
            SmartPtr<CTileDesignPathWaypoint> first;
            first.Attach(path->GetWaypoint(0));
            SmartPtr<CTileDesignPathWaypoint> last;
            last.Attach(path->GetWaypoint(waypoints - 1));
            // A lead-in and a lead-out key a hair along the ends' headings,
            // so that a walker leaves and arrives facing them.
            const SVector3& in = first->GetPosition();
            const SVector3& inHeading = first->GetDirection();
            // The lead-in lies behind the first waypoint: at x = 0 with a heading of 1 along x, it
            // is at x = -0.0001.
            const float leadIn[3] = {in.x - TILE_GRAPHIC_PATH_LEAD * inHeading.x,
                                     in.y - TILE_GRAPHIC_PATH_LEAD * inHeading.y,
                                     in.z - TILE_GRAPHIC_PATH_LEAD * inHeading.z};
            graphic->AddPathWaypoint(leadIn, 0.0f);
            for (uint32_t w = 0; w < waypoints; ++w) {
                SmartPtr<CTileDesignPathWaypoint> waypoint;
                waypoint.Attach(path->GetWaypoint(w));
                // A missing waypoint is left out and the remaining ones keep their order.
                if (!waypoint) {
                    continue;
                }
                const SVector3& at = waypoint->GetPosition();
                const float point[3] = {at.x, at.y, at.z};
                graphic->AddPathWaypoint(point, waypoint->GetTimeToWaypoint());
            }
            const SVector3& out = last->GetPosition();
            const SVector3& outHeading = last->GetDirection();
            // The sign is reversed here, so the key lies past the end: a last waypoint at x = 8
            // with a heading of 1 along x gives about 8.0001.
            const float leadOut[3] = {out.x + TILE_GRAPHIC_PATH_LEAD * outHeading.x,
                                      out.y + TILE_GRAPHIC_PATH_LEAD * outHeading.y,
                                      out.z + TILE_GRAPHIC_PATH_LEAD * outHeading.z};
            graphic->AddPathWaypoint(leadOut, 0.0f);
        }
        path->SetGraphic(graphic.Get());
        // Drawn by this node only while shown, never by the scene's walk.
        graphic->SetHidden(true);
        m_PathGraphics.emplace_back(graphic.Get());
        // Paths start unshown, and Render passes over them until this flag is set.
        m_PathShown.push_back(false);
    }
    return S_OK;
}

// Queued objects are built before the update loop, so a new node is advanced in the same call.
// Without a draw manager there is no frame check and every call does the full work.
HRESULT CTileDesignGraphic::Update(float seconds)
{
    if (CDrawManager* drawManager = GetDrawManager()) {
        // Every instance of the design updates its base graphic: the
        // first of a frame does the work.
        const int64_t frame = int64_t(drawManager->GetFramesRendered());
        // If three instances call during frame 120, the first stores 120 and the other two return
        // here, which keeps animations from running three times too fast.
        if (frame == m_LastUpdateFrame) {
            return S_OK;
        }
        m_LastUpdateFrame = frame;
    }
    // Without a scene the queue is kept, and is built by the first Update after Render has
    // supplied one.
    if (m_Scene != nullptr && !m_QueuedObjects.empty()) {
        MarkObjectsChanged();
        std::vector<SmartPtr<CTileDesignObject>> queued;
        // The swap empties the member before anything is built, so an object queued during the
        // loop waits for the next Update and cannot disturb the iteration. Objects dropped below
        // are not put back, so they are not tried again.
        queued.swap(m_QueuedObjects);
        for (SmartPtr<CTileDesignObject>& object : queued) {
            // The object's place in the design, not its place in the queue:
            // the heights and spins of the instances are by design index.
            const int32_t designIndex = FindDesignIndex(object.Get());
            if (designIndex < 0) {
                EchoDebugMessage("WARNING: (CTileDesignGraphic - %s) queued object %s is not in the design: dropped",
                                 m_Design ? m_Design->GetInternalName() : "", object->GetInternalName());
                continue;
            }
            // Skipped and fatal results are treated alike here: only this object is lost, whereas
            // Initialize gives up on a fatal one.
            if (BuildObjectGraphic(object.Get(), designIndex, BUILD_ON_UPDATE) != BUILD_DONE) {
                EchoDebugMessage("WARNING: (CTileDesignGraphic - %s) object %s could not be built: dropped",
                                 m_Design ? m_Design->GetInternalName() : "", object->GetInternalName());
            }
        }
    }
    // An index and a fresh size check are used because an update may change the vector, which
    // would invalidate an iterator.
    for (size_t i = 0; i < m_ObjectGraphics.size(); ++i) {
        // Held across: an update may reach back into this graphic.
        const SmartPtr<CSceneNode> graphic = m_ObjectGraphics[i].graphic;
        UpdateSceneNodeTree(graphic.Get(), seconds);
    }
    return S_OK;
}

// Makes the node for one design object and adopts it under designIndex. BUILD_DONE means that the
// object is shown, by this graphic or by another one of the same key. BUILD_SKIPPED means that it
// gets no node, which Initialize accepts. BUILD_FATAL is kept for pedestrians: a figure that
// cannot be made from its model, or a missing container during initialisation.
CTileDesignGraphic::EBuildResult CTileDesignGraphic::BuildObjectGraphic(CTileDesignObject* object,
                                                                        int32_t designIndex, EBuildPass pass)
{
    const bool initialising = pass == BUILD_ON_INITIALIZE;
    SDefColor keyColours[TILE_DESIGN_GRAPHIC_COLOR_COUNT];
    MakeKeyColors(keyColours);
    const STileDesignLighting lighting = GetKeyLighting();
    // Only the first pass shares nodes. A queued object is built here even if another graphic of
    // the same key already shows it.
    if (initialising) {
        SmartPtr<CSceneNode> existing;
        existing.Attach(object->FindGraphic(m_KeyScene, keyColours,
                                            TILE_DESIGN_GRAPHIC_COLOR_COUNT, nullptr, lighting));
        // Another graphic of this key shows the object already.
        if (existing) {
            return BUILD_DONE;
        }
    }
    if (object->GetObjectType() != CPropModelType::TYPE_ID) {
        return BUILD_SKIPPED;
    }
    SmartPtr<CDataDefObject> definition;
    definition.Attach(object->GetObjectDef());
    const auto* model = dynamic_cast<const CPropModelType*>(definition.Get());
    // The cast gives null both for a missing definition and for one of another kind, so one branch
    // covers the two cases.
    if (model == nullptr) {
        EchoDebugMessage("WARNING: (CTileDesignGraphic - %s) object %s names no prop model (%s): not drawn",
                         m_Design->GetInternalName(), object->GetInternalName(), object->GetObjectDefName().c_str());
        return BUILD_SKIPPED;
    }
    float colours[TILE_DESIGN_GRAPHIC_COLOR_COUNT][4];
    MakePropModelColors(*model, m_Colors, colours);
    const char* crest = m_CharacterTexture.empty() ? nullptr : m_CharacterTexture.c_str();
    char name[512];
    SmartPtr<CSceneNode> graphic;
    if (IsPedestrianPropType(model)) {
        // Objects with level -1 are still built while pedestrians are disabled.
        if (ArePedestriansDisabled() && object->GetLOD() != -1) {
            return BUILD_SKIPPED;
        }
        SmartPtr<CLODContainer> container;
        // Only the first pass wraps a pedestrian in a container; a queued one is adopted as the
        // bare figure.
        if (initialising) {
            container.Attach(CreateLODContainer(m_Scene, ChoosePedestrianContainerLOD(object->GetLOD())));
        }
        SmartPtr<CSceneNode> character;
        SmartPtr<CCharacterGraphic> made;
        // The figure has two sources. With a unit type it is the scene node of a unit created just
        // for this purpose, otherwise it is made directly from the model, skeleton and animation
        // named by the prop type.
        if (model->HasUnitType()) {
            SmartPtr<CUnitType> unitType;
            unitType.Attach(model->FindUnitType());
            if (unitType) {
                if (initialising) {
                    std::snprintf(name, sizeof(name), "PedestrianUnit_%s_%ld", m_Design->GetInternalName(),
                                  long(designIndex));
                } else {
                    std::snprintf(name, sizeof(name), "PedestrianUnit");
                }
                SmartPtr<CMobileGameObject> unit;
                unit.Attach(CreateUnlistedUnitObject(name, unitType.Get()));
                if (auto* asUnit = dynamic_cast<CUnit*>(unit.Get())) {
                    character.Attach(asUnit->CreateTemporarySceneNode(0, 1, 0, 1));
                    // The unit lives as long as the figure drawn for it.
                    m_PedestrianUnits.emplace_back(unit.Get());
                }
            }
            // A queued pedestrian has no container to fall back on, so without a figure there is
            // nothing to adopt. During initialisation the empty container is still adopted.
            if (!character && !initialising) {
                return BUILD_SKIPPED;
            }
        } else {
            made.Attach(CreatePropCharacterModel(m_Scene, model->GetModel().c_str(), model->GetSkeleton().c_str(),
                                                 *model, crest, model->GetAnimationPath().c_str(), colours, 0));
            if (!made) {
                EchoDebugMessage("WARNING: (CTileDesignGraphic - %s) pedestrian %s could not be made from %s",
                                 m_Design->GetInternalName(), object->GetInternalName(), model->GetModel().c_str());
                return BUILD_FATAL;
            }
            // An animation has to be active before the random start below can advance it.
            made->ActivateAnimation(0, 0, 0.0f, true);
            if (initialising) {
                std::snprintf(name, sizeof(name), "TileDesignCharacter_%s_%s", GetName(), model->GetModel().c_str());
            } else {
                std::snprintf(name, sizeof(name), "pedestrian_%ld", long(designIndex));
            }
            made->SetName(name);
            // The remainder runs from 0 to 9, so a drawn 27 starts the figure 7 seconds in. Queued
            // pedestrians begin at the start of the animation.
            if (initialising) {
                // Equal figures are not in step.
                made->Update(float(PedestrianStartRandom().Next() % TILE_GRAPHIC_PEDESTRIAN_START_SECONDS));
            }
            // The last argument is the node that will be adopted for this pass: the container, or
            // the figure itself.
            AttachPropModelAttachments(made.Get(), *model, m_Scene, crest, colours, 0,
                                       initialising ? static_cast<CSceneNode*>(container.Get()) : made.Get());
            character = made.Get();
        }
        if (initialising) {
            if (!container) {
                EchoDebugMessage("WARNING: (CTileDesignGraphic - %s) no level-of-detail container for %s",
                                 m_Design->GetInternalName(), object->GetInternalName());
                return BUILD_FATAL;
            }
            if (character) {
                // The container's name is built from the figure's, so the figure has to be named
                // first.
                std::snprintf(name, sizeof(name), "LODContainer_for_%s", character->GetName());
                container->SetName(name);
                character->RecalculateBoundingBox();
                container->AddChild(character.Get());
            }
            // Pedestrians are not shown on the cloth map. Queued ones, having no container, are
            // hidden at the end of this method instead.
            if (IsClothMapShown()) {
                container->SetHidden(true);
            }
            graphic = container.Get();
        } else {
            graphic = character;
        }
    } else if (IsAnimatedLeafPropType(model)) {
        SmartPtr<CAnimatedLeafNode> leaf;
        leaf.Attach(CreateAnimatedLeafNode(m_Scene, model->GetModel().c_str(), model->GetScale(),
                                           object->GetScale(), model->GetLeafOffset(), object->GetLOD(),
                                           initialising ? m_BatchTag : 0));
        // Unlike a pedestrian, a leaf that cannot be made is only skipped and does not stop
        // Initialize.
        if (!leaf) {
            return BUILD_SKIPPED;
        }
        if (!initialising) {
            std::snprintf(name, sizeof(name), "Animated Leaf (%s) for %s", model->GetModel().c_str(),
                          object->GetInternalName());
            leaf->SetName(name);
        }
        // A small cube shows where the leaf is anchored in the editor.
        SmartPtr<CLODObjectGraphic> marker;
        marker.Attach(CreateLODObjectGraphic(m_Scene, TILE_GRAPHIC_LEAF_MARKER_MODEL, TILE_GRAPHIC_BATCH_EFFECT,
                                             &colours[0][0], TILE_DESIGN_GRAPHIC_COLOR_COUNT, nullptr, -1,
                                             m_Ambient, m_Diffuse, m_Rim0, m_Rim1, 0));
        // The marker is optional: without it the leaf is adopted all the same.
        if (marker) {
            const GFXMatrix small = UniformScaling(TILE_GRAPHIC_LEAF_MARKER_SCALE);
            marker->SetWorldMatrix(small.m);
            leaf->AddChild(marker.Get());
        }
        if (initialising) {
            // Leaves built from the queue are not entered in this list.
            m_AnimatedLeaves.push_back(leaf);
        }
        graphic = leaf.Get();
    } else {
        SmartPtr<CLODObjectGraphic> lod;
        // Shaded models take the lighting effect. Of the three kinds, only plain models receive
        // the ground texture, and they carry the batch tag in both passes, while a queued leaf
        // gets 0.
        lod.Attach(CreateLODObjectGraphic(
            m_Scene, model->GetModel().c_str(), model->IsShaded() ? TILE_GRAPHIC_LIT_BATCH_EFFECT : TILE_GRAPHIC_BATCH_EFFECT,
            &colours[0][0], TILE_DESIGN_GRAPHIC_COLOR_COUNT, m_GroundTexture.Get(),
            initialising ? object->GetLOD() : TILE_GRAPHIC_UPDATE_MODEL_LOD, m_Ambient, m_Diffuse, m_Rim0, m_Rim1,
            m_BatchTag));
        if (!lod) {
            return BUILD_SKIPPED;
        }
        std::snprintf(name, sizeof(name), "LOD for %s", object->GetInternalName());
        lod->SetName(name);
        graphic = lod.Get();
    }
    if (!graphic) {
        return BUILD_SKIPPED;
    }
    // Adoption comes after every check, so a skipped or failed object gets no entry that Render
    // would have to draw.
    AdoptObjectGraphic(graphic.Get(), object, designIndex);
    // The first pass has already hidden its containers where needed. Here the flag is set either
    // way, so a queued leaf or plain model is explicitly visible.
    if (!initialising) {
        const bool pedestrian = IsPedestrianPropType(model);
        graphic->SetHidden(pedestrian && IsClothMapShown());
    }
    return BUILD_DONE;
}
