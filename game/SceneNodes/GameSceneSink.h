#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/ISceneSink.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

class CAnimationQueueEntry;
class CTextureWrapper;
class ICoreUnknown;
class IMultiCharacterGraphic;
class IScene;

// The game's scene sink: the nodes the game model asks for made as the
// world's graphics, in the scene the world map view draws. A group is a
// plain scene node; a character is a character graphic of the request's
// model, effect, eye texture and animation pack (CreateCharacterGraphic); a
// decal is a decal graphic drawn by the decal batches; a unit's stack
// (IsCharacterStackRequest) is a multi-character graphic whose members are
// the characters attached to it; a HUD marker is a HUD quad (CHUDGraphic)
// of its image file or of its city's banner, which the HUD renders. Kinds
// whose graphic class does not exist make no node, with one "WARNING: "
// line a kind. Top-level nodes hang under the scene's root; a node's matrix
// is the one its parent's space places it by (a stack's member: its offset
// and turn in the stack).
//
// The typed operations reach the node when it has the face they work on
// (the fog fades, a character's shadows, colours and animations, a decal's
// size and colour, a marker's picture and tint); a group passes fog and
// fades on to every node below it that has them.
//
// Animation events: a character calls the sink back, and the sink hands
// each event to the handler its node was given with the object id it was
// given (a set flag or a named sound; the ends of a window are the
// character's own to tell).
//
// The scene is borrowed: whoever installs the sink uninstalls it and
// destroys it before the scene goes. Nodes made keep working after that,
// and their events reach nobody.
//
// Threads: the game thread, as the interface says; the tile-design
// operations, which may come from the graphics thread, do nothing here.
class CGameSceneSink final : public ISceneSink
{
public:
    explicit CGameSceneSink(IScene* scene);
    ~CGameSceneSink() override;
    CGameSceneSink(const CGameSceneSink&) = delete;
    CGameSceneSink& operator=(const CGameSceneSink&) = delete;

    CSceneNode* CreateNode(const SSceneNodeRequest& request) override;
    void AttachNode(CSceneNode* parent, CSceneNode* child) override;
    void PlaceNode(CSceneNode* node, const float* worldMatrix) override;
    void ShowNode(CSceneNode* node, bool shown) override;
    void ReleaseNode(CSceneNode* node) override;

    void SetNodeFog(CSceneNode* node, ESceneFogState state) override;
    void SetNodeFade(CSceneNode* node, float transparency, ESceneFogState state) override;
    void SetNodeShadows(CSceneNode* node, bool castsShadows) override;
    void SetNodeEffectsShown(CSceneNode* node, bool shown) override;
    void SetNodeTexture(CSceneNode* node, const char* texture) override;
    void SetNodeFrame(CSceneNode* node, int32_t column, int32_t row) override;
    void SetPathLine(CSceneNode* node, const float* points, int32_t count, uint32_t colour,
                     float verticalScale) override;
    void SetClothMapIcon(const SClothMapIcon& icon) override;
    void RemoveClothMapIcon(const char* texture, int32_t tileX, int32_t tileY) override;
    void SetNodeColours(CSceneNode* node, const float* rgba, int32_t count) override;
    void SetNodeSize(CSceneNode* node, float width, float height) override;
    void SetNodeLinkPoint(CSceneNode* node, ESceneLinkEnd end, float x, float y, float z) override;
    void RefreshNodeWindowTexture(CSceneNode* node) override;

    void PlayNodeAnimation(CSceneNode* node, int32_t animationId, int32_t variantDraw, float blendSeconds) override;
    float GetNodeHeight(CSceneNode* node) override;
    void SetNodeAnimationEventHandler(CSceneNode* node, SceneAnimationEventHandler handler,
                                      int32_t objectId) override;
    int32_t GetNodeAnimation(CSceneNode* node) override;
    int32_t GetNodeAnimationEventFlag(CSceneNode* node, int32_t event) override;
    int32_t GetNodeAnimationEventValue(CSceneNode* node, int32_t event) override;
    bool IsNodeAnimationDone(CSceneNode* node) override;

    void SetGraphicScaleCurve(const float* points) override;

    void AddTileDesignObject(CSceneNode* graphic, CDataDefObject* object) override;
    void RemoveTileDesignObject(CSceneNode* graphic, CDataDefObject* object) override;
    void ResetTileDesignGraphic(CSceneNode* graphic) override;
    void AddPathGraphicPoint(CSceneNode* graphic, const float* position, float timeSeconds) override;
    int32_t GetTileDesignInstanceCount(const CDataDefObject* design) override;

    IScene* GetScene() const { return m_Scene; }
    // The scene new top-level nodes go into from now on (the nodes made
    // keep their places); borrowed as the first one.
    void SetScene(IScene* scene) { m_Scene = scene; }

    // Calls visit with the face (interfaceId, borrowed for the call) of the
    // node when it has one, else of every node below it that has one: a
    // stack's members, then its children. A node with the face is not
    // searched further.
    static void VisitNodesWithFace(CSceneNode* node, uint32_t interfaceId,
                                   const std::function<void(ICoreUnknown*)>& visit);

    // A unit's stack of figures asks for a group under one of the names
    // "MultiCharNode_...", "Temporary_MultiCharNode_..." or
    // "TacticalMultiCharNode_...".
    static bool IsCharacterStackRequest(const SSceneNodeRequest& request);

private:
    // What the sink keeps of a character it was asked to animate or to
    // report events of. Keyed by the node without a reference: a record
    // outlives a node dropped without ReleaseNode until a new node takes
    // its address (CreateNode clears it) or the sink goes.
    struct SCharacterRecord
    {
        SceneAnimationEventHandler handler = nullptr;
        int32_t objectId = 0;
        int32_t animation = -1;
        // The one-shot animation playing, to tell when it is done.
        SmartPtr<CAnimationQueueEntry> once;
    };

    CSceneNode* CreateGroup(const SSceneNodeRequest& request);
    // The stack holding the member and the member's index in it; null when
    // the node is no member of a stack this sink filled. Borrowed.
    IMultiCharacterGraphic* FindStack(CSceneNode* member, uint32_t& index) const;
    CSceneNode* CreateCharacter(const SSceneNodeRequest& request);
    CSceneNode* CreateDecal(const SSceneNodeRequest& request);
    // Null without a scene or without anything to show (no image, no
    // city); a marker whose picture cannot be had is made without one.
    CSceneNode* CreateHUDMarker(const SSceneNodeRequest& request);
    // A marker's image file, with a reference for the caller; null for none
    // (a missing file is logged once a name, with the node asking).
    CTextureWrapper* FindMarkerImage(const char* image, const char* nodeName);
    // A flat ring on the ground (a destination, a wall's outline) of the
    // request's pictures that can be had (a missing one logged once a
    // name); null without a scene or when none of them can be had.
    CSceneNode* CreateGroundMarker(const SSceneNodeRequest& request);
    // A tile design's merged graphic (the design found by the request's
    // resource name), counted as an instance of the design.
    CSceneNode* CreateTileDesign(const SSceneNodeRequest& request);
    // A map object's path line: its dots drawn through the shared
    // path-line batch of the request's texture and effect.
    CSceneNode* CreatePathLine(const SSceneNodeRequest& request);
    // A family-tree member's node, the request's resource its picture.
    CSceneNode* CreateFamilyTree(const SSceneNodeRequest& request);
    CSceneNode* CreateWindow3D(const SSceneNodeRequest& request);
    // A tile design's node going: its design counts one instance less.
    void ForgetTileDesignNode(CSceneNode* node);
    // False when the node is no family-tree node.
    static bool SetFamilyTreeSize(CSceneNode* node, float width, float height);
    void WarnKindWithoutNode(ESceneNodeKind kind);
    // The decal's placement follows its node's world matrix.
    static void PlaceDecal(CSceneNode* node);
    static void ForwardAnimationEvent(int32_t kind, CSceneNode* node, const char* text);

    IScene* m_Scene;   // borrowed, see the class comment
    std::map<CSceneNode*, SCharacterRecord> m_Characters;
    // Each member the sink added to a stack, with its stack; no references
    // (the stack holds its members), cleared as the record above is.
    std::map<CSceneNode*, CSceneNode*> m_StackOf;
    // Each figure the sink hung on a game piece, with its marker; no
    // references (the marker holds its figure), cleared as the record above.
    std::map<CSceneNode*, CSceneNode*> m_CarriedBy;
    uint32_t m_WarnedKinds = 0;   // a bit per kind that made no node
    std::set<std::string> m_WarnedImages;   // marker images found missing
    // The design of each tile-design node the sink made (no references:
    // the design outlives its graphics), and how many each design has.
    std::map<CSceneNode*, const CDataDefObject*> m_DesignOf;
    std::map<const CDataDefObject*, int32_t> m_DesignInstances;
};
