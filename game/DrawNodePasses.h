#pragma once

#include "game/DrawNodeItemList.h"
#include "platform/os/HResult.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class CDXSASDrawManagerNode;
class CDrawManagerNode;
class CSceneNode;
class IRenderContext;
class IScene;
struct CFrustum;

// The steps the game's five draw-manager node classes share: the scene walk
// that sorts a view's scene items into the node's lists, the drawing of one
// item and of a list, the pass preamble and end, the scene layers, and the
// node's render step. Each class's own pass order is in its own file; these
// are its vocabulary.
//
// Threads: the thread that draws (the graphics thread when it runs).


// Which node class a shared step serves (its batch rules differ).
enum class EDrawNodeKind
{
    MAIN_MAP,
    TACTICAL,
    MAP_EDITOR,
    TILE_EDITOR,
    CUT_SCENE,
};

// What the walk does after a node is classified.
enum class EDrawNodeWalkStep
{
    NEXT,           // on into its children
    SKIP_SUBTREE,   // neither its children are walked
};

// One class's sorting of one scene item into its lists.
class IDrawNodeClassifier
{
public:
    virtual EDrawNodeWalkStep Classify(CSceneNode* item) = 0;

protected:
    ~IDrawNodeClassifier() = default;
};

// The terrain's own layers a map node can be asked to draw its terrain
// and cliff lists in: the normals and the depth renders, which no render
// mode names (their terrain render pass numbers).
constexpr int32_t TERRAIN_LAYER_NONE = 0;
constexpr int32_t TERRAIN_LAYER_NORMALS = 4;
constexpr int32_t TERRAIN_LAYER_DEPTH = 5;

namespace DrawNodePasses
{
// Whether the mode is one of those listed (the passes' "m = 0, 1 or 4").
bool IsModeIn(int32_t mode, std::initializer_list<int32_t> modes);
// True when the object answers the interface id (the reference the query
// adds is let go of at once).
bool Answers(CSceneNode* item, uint32_t interfaceId);

// The scene walk of the fill callbacks, from the scene's root: hidden nodes
// are skipped with their subtrees; each visited node's dirty mark is
// cleared and a node never initialised is initialised with the scene; with
// a frustum, a node whose bounds (by its world matrix) lie outside it is
// skipped with its subtree; then the classifier sorts it and the walk goes
// on into its children in order. The number of nodes classified.
uint32_t WalkScene(IScene* scene, const CFrustum* frustum, IDrawNodeClassifier& classifier);
// A ground cover graphic (IID_GROUND_COVER_GRAPHIC) is in no list; it and
// its subtree are skipped while the scene's level-of-detail fade of its
// index is below 0.0001.
EDrawNodeWalkStep ClassifyGroundCover(IScene* scene, CSceneNode* item);
// The last classification of every class: into the node's base list (its
// extra nodes, which the draw manager's own node draws blended) when the
// item is drawn deferred, else into the other-items list.
void AddToBaseOrOtherList(CDrawManagerNode* node, DrawNodeItemList& other, CSceneNode* item);

// The node's own scene, else the context when it is a scene; null without.
IScene* ChooseScene(IScene* ownScene, IRenderContext* context);
// What a node's new mode does to its own scene: batches drawn except in
// render mode 2 (edge detection draws none), and the scene's render pass.
void ApplyModeToScene(IScene* scene, int32_t mode);

// The render step of every game node: the scene's render pass and the
// attached object's become the mode, the attached object is begun on the
// scene, then the node's DXSAS engine runs its scripts (which call back
// into the node's passes) when it has an enabled effect, else the node's
// passes run directly; the attached object is ended. S_OK; E_FAIL without
// a scene.
HRESULT RenderNode(CDXSASDrawManagerNode* node, IScene* ownScene, IRenderContext* context, int32_t mode);

// The preamble of every class's passes: each batch of the scene shown or
// hidden by the class's rule for the mode; the scene's frame begun (in
// mode 4 without clearing the target); each child node drawn; an identity
// world transform pushed.
void BeginPasses(IScene* scene, CDrawManagerNode* node, EDrawNodeKind kind, int32_t mode);
// Pops the world transform and ends the scene's frame.
void EndPasses(IScene* scene);

// Drawing an item: its world matrix pushed as the world transform, its
// render pass set to mode (RENDER_MODE_UNCHANGED: left as it is), drawn
// on the scene, popped. Null does nothing.
void DrawItem(IScene* scene, CSceneNode* item, int32_t mode);
// Every item from the last to the first.
void DrawList(IScene* scene, const DrawNodeItemList& items, int32_t mode);
// Each item from the last to the first, followed by its outline draw when
// outline is set.
void DrawListWithOutlines(IScene* scene, const DrawNodeItemList& items, int32_t mode, bool outline);
// Each item drawn and, when twice is set, drawn again at once (the second
// draw of terrain, cliffs and chasm edges that gives the outline pass its
// edges).
void DrawListTwice(IScene* scene, const DrawNodeItemList& items, bool twice);
// The terrain list: the terrain's render pass selected for the mode (the
// cloth map's diffuse layer in mode 1, its land layer in mode 2, the ground
// otherwise), each item drawn and, when twice is set, drawn again in the
// terrain's outline pass, after which the ground's pass is selected again.
// With ownLayer TERRAIN_LAYER_NORMALS or TERRAIN_LAYER_DEPTH that render is
// selected instead, for every mode, each item drawn once; it stays selected
// for the cliff list drawn next.
void DrawTerrainList(IScene* scene, const DrawNodeItemList& items, int32_t mode, bool twice,
                     int32_t ownLayer = TERRAIN_LAYER_NONE);
// The scene's render pass and the item's become 3 for one draw; the
// scene's goes back to 0.
void OutlineDraw(IScene* scene, CSceneNode* item);
// The base list with alpha blending pushed on: border graphics only in
// modes 0 and 1, every other item in any mode, all with mode.
void DrawBaseList(IScene* scene, const std::vector<CSceneNode*>& items, int32_t mode);
// Selects scene layer n (the scene's batch pass) and draws its batches.
void DrawLayer(IScene* scene, int32_t layer);
// The scene's render pass becomes 3 and the current layer is drawn again
// (the model batches' outlines); then the pass is the mode's again, so the
// lists drawn after are not drawn as outlines.
void DrawLayerOutlines(IScene* scene, int32_t mode);
// The effect renderer draws the scene with the flag, when there is one.
void DrawEffects(IScene* scene, int32_t flag);
} // namespace DrawNodePasses
