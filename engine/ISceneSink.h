#pragma once

#include <cstdint>

class CDataDefObject;
class CSceneNode;
class MWin;

// What kind of node the scene is asked for; the scene graph makes the
// matching node class (an animation node, a particle node, a merged
// tile-design graphic) where a plain group node is not enough.
enum ESceneNodeKind : int32_t
{
    // Holds other nodes; shows nothing itself.
    SCENE_NODE_GROUP,
    // An animated model: resource is the model, effect its shader effect.
    SCENE_NODE_CHARACTER,
    // A particle effect: resource is the effect sequence, scale its size.
    SCENE_NODE_PARTICLES,
    // A tile design drawn as one merged graphic: resource is the tile
    // design, effect its terrain texture.
    SCENE_NODE_TILE_DESIGN,
    // A screen-facing marker over a map object (a city banner, a hut's or a
    // hoard's icon): resource is its image file, hud its fade, draw order
    // and, for a city's banner, the city; scale multiplies its size in
    // pixels (the image's own).
    SCENE_NODE_HUD_MARKER,
    // The strategic view's flat icon of an object: resource is the picture,
    // effect its effect file, name doubles as the label.
    SCENE_NODE_TACTICAL_ICON,
    // A line along a path of points (an outpost's link to its city, a
    // planned road): resource is the line texture, effect its effect file.
    SCENE_NODE_PATH_LINE,
    // A flat marker lying on a tile (a moving object's destination):
    // resource is its texture, effect its tintable texture, overlay its
    // animated texture, scale its width in world units; tinted through
    // SetNodeColours.
    SCENE_NODE_GROUND_MARKER,
    // A member's node of the family tree: resource is the medallion
    // picture, overlay the texture its crest window is rendered into; it
    // draws the node and the connector line to its parent.
    SCENE_NODE_FAMILY_TREE,
    // A GUI window shown as a quad in the scene (the crest window of a
    // family-tree node): name ends in " MWin3DNode", window the window
    // shown; none is made without one.
    SCENE_NODE_WINDOW_3D,
    // A flat decal lying on the ground over part of a tile (a quarter of a
    // city's construction grid): resource is its texture; sized through
    // SetNodeSize (width, depth) and tinted through SetNodeColours.
    SCENE_NODE_DECAL,
    // A unit's game piece on the world map as the view moves out: resource
    // is the piece model, effect its effect file, scale the unit's size on
    // the piece; tinted through SetNodeColours. The unit's figure hung on it
    // (AttachNode with the marker as parent) stands on the piece and the
    // marker takes the figure's place wherever the figure is hung after.
    SCENE_NODE_UNIT_MARKER,
    SCENE_NODE_KIND_COUNT
};

// The effect file of every merged tile-design graphic (improvements, huts,
// quest locations, ...): one file, wherever the design stands.
constexpr const char* SCENE_TILE_DESIGN_EFFECT = "gfx/fx/fxo/OrvaneMergedTileDesign.fxo";

// How a node looks under the fog of war: the fade it heads for.
enum ESceneFogState : int32_t
{
    SCENE_FOG_NONE = 0,
    SCENE_FOG_FOGGED = 1,
    SCENE_FOG_CLEAR = 2,
};

// The ends of a family-tree node's connector line.
enum ESceneLinkEnd : int32_t
{
    SCENE_LINK_PARENT = 0,
    SCENE_LINK_NODE = 1,
};

// An icon of the cloth (parchment) map at a tile. The texts are borrowed for
// the call.
struct SClothMapIcon
{
    const char* texture = nullptr;
    int32_t tileX = 0;
    int32_t tileY = 0;
    float width = 1.0f;
    float height = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;   // RGBA
    int32_t frameColumn = -1;        // -1: the whole texture
    int32_t frameRow = -1;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// What a character reports when its animation reaches a marked moment:
// the object id the handler was registered with, the event (0 the attack
// hits, 1 the attack animation ends or an effect attaches, 2 the swing, 3
// the camera shake, 5 a named sound), the character and the event's text
// (null for none). The game finds its object again by the id, so a node that
// outlives its object reports to nobody.
using SceneAnimationEventHandler = void (*)(int32_t objectId, int32_t event, CSceneNode* node, const char* text);

// What a HUD marker adds to its request: how it fades, where it lies among
// the other markers and, for a banner, whose it is.
struct SSceneHUDMarker
{
    // The scene's level of detail the marker fades with; -1 never fades.
    int32_t lodIndex = -1;
    // Markers are drawn in ascending sort value: a higher one lies on top.
    uint32_t sortValue = 0;
    // A city's banner shows the banner the HUD renders for this city, not an
    // image file; -1 for a marker of an image.
    int32_t cityId = -1;
};

// How the game model's markers fade and overlap, beside the badges the HUD
// places itself (combat texts 1, hit points 2, the immobilized badge 3):
// a stack's count under a city's banner, both under the markers of huts,
// quest locations and hoards.
constexpr SSceneHUDMarker SCENE_HUD_STACK_MARKER = {8, 4, -1};
constexpr SSceneHUDMarker SCENE_HUD_CITY_BANNER = {0, 5, -1};
constexpr SSceneHUDMarker SCENE_HUD_OBJECT_MARKER = {9, 7, -1};

// One node asked of the scene. The texts are borrowed for the call.
struct SSceneNodeRequest
{
    ESceneNodeKind kind = SCENE_NODE_GROUP;
    const char* name = nullptr;
    const char* resource = nullptr;
    const char* effect = nullptr;
    float scale = 1.0f;
    // A third texture, for the kinds that name one (a character's eye
    // texture).
    const char* overlay = nullptr;
    // A character's animation pack; null for the other kinds.
    const char* animationPack = nullptr;
    // The texture of a character's ground shadow; null for the one every
    // figure stands on by default.
    const char* shadow = nullptr;
    // A character's skeleton file, for a model file that holds its skin
    // alone; null for a model that needs none.
    const char* skeleton = nullptr;
    // The game object the node stands for on the map (its kind index and
    // id), which picking finds again through the world; -1 for a node no
    // click selects (a path line, an effect, an object's decoration).
    int32_t objectKind = -1;
    int32_t objectId = -1;
    // A HUD marker's; the other kinds ignore it.
    SSceneHUDMarker hud{};
    // A 3D window's GUI window, borrowed: the screen that made it keeps it
    // alive while the node shows it. The other kinds ignore it.
    MWin* window = nullptr;
};

// The one way the game model and the definitions put nodes into the 3D
// scene: create a node, hang it under another (or under the scene's root),
// place it, show or hide it, and let it go. The scene graph implements it;
// the default sink, in place wherever none is installed (autoplay, the
// tools), makes no node, so every caller must take a null node in its
// stride. Tests install a recording double.
//
// Ownership: CreateNode hands out one reference, which the caller gives
// back through ReleaseNode. A parent holds its own reference on each child.
//
// Threads: the game thread; the installer installs before and uninstalls
// after every caller runs.
class ISceneSink
{
public:
    virtual ~ISceneSink() = default;

    // A new, shown node with one reference for the caller; null when the
    // sink makes none.
    virtual CSceneNode* CreateNode(const SSceneNodeRequest& request) = 0;
    // Hangs child under parent, or under the scene's root for a null parent.
    // A null child does nothing.
    virtual void AttachNode(CSceneNode* parent, CSceneNode* child) = 0;
    // The node's world matrix: 16 floats, row-major, for row vectors.
    virtual void PlaceNode(CSceneNode* node, const float* worldMatrix) = 0;
    virtual void ShowNode(CSceneNode* node, bool shown) = 0;
    // Takes the node out of its parent and drops the caller's reference.
    // Null does nothing.
    virtual void ReleaseNode(CSceneNode* node) = 0;

    // ---- Typed operations of the map objects' nodes; each ignores a null
    // node and a node of a kind it does not apply to. ----
    // The fog fade a node heads for.
    virtual void SetNodeFog(CSceneNode* node, ESceneFogState state) = 0;
    // The fog-of-war transparency fade: the transparency (0 clear .. 1
    // gone) and the fade state it heads for.
    virtual void SetNodeFade(CSceneNode* node, float transparency, ESceneFogState state) = 0;
    // Whether the node casts shadows and shows its attached effect nodes.
    virtual void SetNodeShadows(CSceneNode* node, bool castsShadows) = 0;
    virtual void SetNodeEffectsShown(CSceneNode* node, bool shown) = 0;
    // The texture of a HUD marker or a tactical icon. Null clears an icon's;
    // a marker keeps the one it has, as it does when the new one cannot be
    // found (ShowNode hides it).
    virtual void SetNodeTexture(CSceneNode* node, const char* texture) = 0;
    // The picture frame of an icon strip (column, row); -1, -1 the whole.
    virtual void SetNodeFrame(CSceneNode* node, int32_t column, int32_t row) = 0;
    // A path line's points (x, height, y each, count points, copied), tint
    // (RGBA) and vertical scale.
    virtual void SetPathLine(CSceneNode* node, const float* points, int32_t count, uint32_t colour,
                             float verticalScale) = 0;
    // The cloth map's icons, one per texture and tile: set adds or updates,
    // remove takes it away (nothing when none is there).
    virtual void SetClothMapIcon(const SClothMapIcon& icon) = 0;
    virtual void RemoveClothMapIcon(const char* texture, int32_t tileX, int32_t tileY) = 0;
    // The tint colours of a tile design's colour slots or of an icon:
    // count colours of four floats each (red, green, blue, alpha, 0..1),
    // copied.
    virtual void SetNodeColours(CSceneNode* node, const float* rgba, int32_t count) = 0;

    // ---- Family tree: its nodes, their connectors and crest windows; each
    // ignores a null node and a node of another kind. ----
    // The size in scene units of a family-tree node, a 3D window, a decal
    // (width, depth) or a tactical icon (width, height; its size animation
    // stops).
    virtual void SetNodeSize(CSceneNode* node, float width, float height) = 0;
    // One end of a family-tree node's connector (x, height, y): the parent's
    // point or the node's own.
    virtual void SetNodeLinkPoint(CSceneNode* node, ESceneLinkEnd end, float x, float y, float z) = 0;
    // A 3D window renders its window into its texture again.
    virtual void RefreshNodeWindowTexture(CSceneNode* node) = 0;

    // ---- Characters: the animated models of units; each ignores a null
    // node and a node of another kind. ----
    // The character plays an animation of its pack: animationId is the
    // unit animation id (idle 17, walk 25, ...; -1 any animation the model
    // knows; 1000 + a unit's animation status for the statuses the unit
    // animation driver maps itself, such as 1005 dying and 1012 hit),
    // variantDraw a draw 0..32767 that the scene reduces modulo the number
    // of variants it has (the caller draws it, so that a look repeats), and
    // blendSeconds the cross-fade from the animation playing.
    virtual void PlayNodeAnimation(CSceneNode* node, int32_t animationId, int32_t variantDraw,
                                   float blendSeconds) = 0;
    // The height of the node's bounding box in world units (a character's
    // model, for effects placed over its head); 0 for null or when the
    // scene does not know it.
    virtual float GetNodeHeight(CSceneNode* node) = 0;
    // The handler the character calls at the marked moments of its
    // animations; null takes it away.
    virtual void SetNodeAnimationEventHandler(CSceneNode* /*node*/, SceneAnimationEventHandler /*handler*/,
                                              int32_t /*objectId*/)
    {
    }
    // The unit animation id the character is playing; -1 for none, for null
    // and when the scene does not know it.
    virtual int32_t GetNodeAnimation(CSceneNode* /*node*/) { return -1; }
    // What the character's animation last marked for an event (the kinds of
    // SceneAnimationEventHandler): whether the event's window is open in
    // the animation playing now (nonzero), and the value it carries (-1 for
    // none). 0 and -1 for null and when the scene does not know.
    virtual int32_t GetNodeAnimationEventFlag(CSceneNode* /*node*/, int32_t /*event*/) { return 0; }
    virtual int32_t GetNodeAnimationEventValue(CSceneNode* /*node*/, int32_t /*event*/) { return -1; }
    // The character's animation has played to its end (a looping one never
    // does); true for null and when the scene does not know, so that what
    // waits for an animation goes on.
    virtual bool IsNodeAnimationDone(CSceneNode* /*node*/) { return true; }

    // ---- The scene as a whole ----
    // The object graphics' zoom-scale curve: five points as ten floats X0,
    // Y0, ..., X4, Y4 (a camera distance and the scale drawn there). Null
    // does nothing.
    virtual void SetGraphicScaleCurve(const float* points) = 0;

    // ---- Tile designs: a design's cached graphic (a SCENE_NODE_TILE_DESIGN
    // node) and a design path's graphic; each ignores a null node and a
    // node of another kind. Unlike the rest these may also come from the
    // graphics thread, which builds and caches design graphics while the
    // game thread edits designs: a sink guards them itself. ----
    // The graphic takes a reference on a tile design object and queues it
    // to be built into the graphic.
    virtual void AddTileDesignObject(CSceneNode* graphic, CDataDefObject* object) = 0;
    // The graphic takes the object's part out and drops its reference.
    virtual void RemoveTileDesignObject(CSceneNode* graphic, CDataDefObject* object) = 0;
    // The graphic drops everything it holds.
    virtual void ResetTileDesignGraphic(CSceneNode* graphic) = 0;
    // A path graphic's next point (x, height, y; three floats) and the time
    // in seconds a walker takes to reach it.
    virtual void AddPathGraphicPoint(CSceneNode* graphic, const float* position, float timeSeconds) = 0;
    // How many placed instances of a tile design's graphic the scene shows;
    // 0 for none, for null and without a scene.
    virtual int32_t GetTileDesignInstanceCount(const CDataDefObject* design) = 0;

    // ---- The terrain's graphics, asked through the world; a scene without
    // terrain keeps these defaults. ----
    // Every map's per-tile terrain graphics are built again at the detail
    // level (after the graphics resources were restored).
    virtual void RebuildMapGraphics(int32_t /*level*/) {}
    // The map graphics' refresh flag, which the zone-of-control borders
    // clear once they have redrawn.
    virtual void SetMapGraphicsFlag(int32_t /*value*/) {}
    // How many cloud records of the world map the map view draws.
    virtual int32_t GetNumMapClouds() { return 0; }
};

// The name a node kind goes by in logs and in the recording double.
const char* GetSceneNodeKindName(ESceneNodeKind kind);

// Borrowed: the installer keeps the sink alive until it installs null, which
// puts the default back.
void SetSceneSink(ISceneSink* sink);
// The installed sink or the default: never null.
ISceneSink& GetSceneSink();

// Installs a sink for one scope (a window building a figure in its own
// scene) and puts the sink installed before back at its end. Borrowed: the
// sink outlives the scope.
class CSceneSinkScope
{
public:
    explicit CSceneSinkScope(ISceneSink& sink) : m_Previous(&GetSceneSink()) { SetSceneSink(&sink); }
    ~CSceneSinkScope() { SetSceneSink(m_Previous); }
    CSceneSinkScope(const CSceneSinkScope&) = delete;
    CSceneSinkScope& operator=(const CSceneSinkScope&) = delete;

private:
    ISceneSink* m_Previous;
};
