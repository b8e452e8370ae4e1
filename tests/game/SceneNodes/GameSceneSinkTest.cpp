/*
 * Checks the game's scene sink from the outside: a test sends it requests and node calls, then
 * casts the nodes to their concrete graphics and reads back what arrived. CreateNode hands the
 * caller one reference; ReleaseNode takes the node off its parent and gives that reference back,
 * which a small scope guard does for many of the nodes. The sink is installed process-wide for the
 * length of a test, and events that are heard go into a global list cleared at each start. The
 * choice of animation types for a unit id is tested on its own, without a scene.
 */
#include "game/SceneNodes/GameSceneSink.h"
#include "game/SceneNodes/FamilyTreeNodeGraphic.h"
#include "game/SceneNodes/MWin3DGraphic.h"
#include "game/SceneNodes/PathLineNode.h"

#include "engine/Animation/IAnimationNode.h"
#include "engine/BoundingBox.h"
#include "engine/GUI/MWin.h"
#include "engine/GUI/MWinDeletionList.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "game/Graphics/MultiCharacterGraphic.h"
#include "game/SceneNodes/FOWColorFadeNode.h"
#include "game/SceneNodes/SceneAnimationChoice.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/hud/HUDGraphic.h"
#include "platform/anim/AnimAnimation.h"
#include "platform/anim/AnimBindings.h"
#include "platform/anim/AnimContainers.h"
#include "platform/anim/HkbFile.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/Graphics/UnitCharacterTestFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// An animation of the install's bar model: two seconds, no motion.
void WriteSinkBarAnimation(const std::filesystem::path& path)
{
    using namespace platform::anim;
    // The objects are built from the leaf up: animation, binding, container, root.
    auto* animation = new CAnimAnimation;
    animation->duration = 2.0f;
    // 31 frames over two seconds are 30 steps of 1/15 second. There is one transform for each
    // track in each frame: 31 * 2 = 62.
    animation->numFrames = 31;
    animation->numTransformTracks = 2;
    animation->transforms.assign(62, IdentityTransform());
    animation->annotationTracks = {SAnimAnnotationTrack{"Root", {}}, SAnimAnnotationTrack{"Tip", {}}};
    auto* binding = new CAnimBinding;
    binding->originalSkeletonName = "TestBarSkeleton";
    // The container's list and the binding both point to the animation, so the binding's pointer
    // takes a reference of its own.
    binding->animation = AddAnimReference(animation);
    binding->transformTrackToBoneIndices = {0, 1};
    auto* container = new CAnimationContainer;
    container->animations.push_back(animation);
    container->bindings.push_back(binding);
    auto* root = new CAnimRootContainer;
    root->animationContainer = container;
    std::string error;
    ASSERT_TRUE(WriteHkbFile(path.string(), "Sundermoor test", root, error)) << error;
    // The root alone is released by hand; the objects under it were handed to their owners.
    root->RemoveReference();
}

// What a handler heard: object id, event, node and text.
struct SHeardEvent
{
    // The node is borrowed and only compared. The text is copied, so it can be read after the
    // handler's call has ended.
    int32_t objectId;
    int32_t event;
    CSceneNode* node;
    std::string text;
};
// Global because the handler is a plain function and gets no pointer to the test.
std::vector<SHeardEvent> g_HeardEvents;

void HearSinkEvent(int32_t objectId, int32_t event, CSceneNode* node, const char* text)
{
    // Null text is stored as an empty string, since a std::string cannot be built from a null
    // pointer.
    g_HeardEvents.push_back({objectId, event, node, text != nullptr ? text : ""});
}

// A handle that gives the sink's reference back through the sink.
struct SSinkNode
{
    ISceneSink& sink;
    CSceneNode* node;
    // Runs when the scope ends, also when an ASSERT leaves the test early. For a request that made
    // no node it passes null to the sink.
    ~SSinkNode() { sink.ReleaseNode(node); }
};
} // namespace

// The game's sink over a scene of the sample models, installed for the
// test as the world map view installs it.
class GameSceneSinkTest : public UnitCharacterTestFixture
{
protected:
    // The scene belongs to the base class, so it is ready before the sink is built and is
    // destroyed after it.
    GameSceneSinkTest() : sink(scene.get())
    {
        SetSceneSink(&sink);
        g_HeardEvents.clear();
    }
    // Uninstalled before the sink member is destroyed, so the installed pointer does not outlive
    // it.
    ~GameSceneSinkTest() override { SetSceneSink(nullptr); }

    // The caller owns the reference returned, and gets null when the sink makes nothing. The scale
    // is 1.5 so that a scale passed on can be told from a plain 1.
    CSceneNode* Make(ESceneNodeKind kind, const char* name, const char* resource = nullptr,
                     const char* pack = nullptr)
    {
        SSceneNodeRequest request;
        request.kind = kind;
        request.name = name;
        request.resource = resource;
        request.animationPack = pack;
        request.scale = 1.5f;
        return sink.CreateNode(request);
    }

    // Gives null for null and for a node of another kind, so the result needs a check before use.
    static CCharacterGraphic* AsCharacter(CSceneNode* node) { return dynamic_cast<CCharacterGraphic*>(node); }

    // A bar animation as the character's idle and as its attack.
    void GiveAnimations(CCharacterGraphic& character)
    {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "sundermoor_sink_test";
        std::filesystem::create_directories(folder);
        // Two files: the engine shares one file's animation between loads.
        WriteSinkBarAnimation(folder / "SinkIdle.hkb");
        WriteSinkBarAnimation(folder / "SinkAttack.hkb");
        AddResourceFilePath(folder.string().c_str(), "*.hkb");
        character.QueueAnimationFile(SCENE_ANIMATION_TYPE_IDLE, 0, (folder / "SinkIdle.hkb").string().c_str(), 0, 1,
                                     nullptr);
        // Type 17 is the one that unit id 1009 asks for first.
        character.QueueAnimationFile(17, 0, (folder / "SinkAttack.hkb").string().c_str(), 0, 1, nullptr);
        // The queued files are read here, so the folder may go only after this call.
        EXPECT_EQ(character.LoadQueuedAnimationFiles(), S_OK);
        std::error_code error;
        // The error_code form does not throw, so a folder that cannot be deleted does not fail the
        // test.
        std::filesystem::remove_all(folder, error);
    }

    CGameSceneSink sink;
};

TEST_F(GameSceneSinkTest, EachKindMakesItsGraphicOrNoneWithOneWarningAKind)
{
    CTestLog log;
    SSinkNode group{sink, Make(SCENE_NODE_GROUP, "City_Group")};
    SSinkNode character{sink, Make(SCENE_NODE_CHARACTER, "UnitNode_Test_1", CRATE)};
    SSinkNode decal{sink, Make(SCENE_NODE_DECAL, "UnitShadow_Test", "Game/Gfx/Decals/UnitShadow.png")};
    ASSERT_NE(group.node, nullptr);
    EXPECT_STREQ(group.node->GetName(), "City_Group");
    // One reference, the caller's: the sink keeps none of its own.
    EXPECT_EQ(group.node->GetRefCount(), 1);
    ASSERT_NE(AsCharacter(character.node), nullptr);
    // The caller's name replaces the factory's; the request's scale is the
    // model's.
    EXPECT_STREQ(character.node->GetName(), "UnitNode_Test_1");
    EXPECT_FLOAT_EQ(AsCharacter(character.node)->GetModelScale(), 1.5f);
    EXPECT_NE(dynamic_cast<CDecalGraphic*>(decal.node), nullptr);
    // A ground marker is a ring of the pictures at hand as wide as the
    // request's scale, tinted by the sink's colours; without any picture
    // there is none, said once a picture.
    EXPECT_EQ(Make(SCENE_NODE_GROUND_MARKER, "Outline_Test", "gfx/no_such_outline.png"), nullptr);
    EXPECT_EQ(Make(SCENE_NODE_GROUND_MARKER, "Outline_Test", "gfx/no_such_outline.png"), nullptr);
    EXPECT_EQ(log.Count("WARNING: CGameSceneSink: no picture gfx/no_such_outline.png for ground marker"), 1u);
    SSinkNode marker{sink, Make(SCENE_NODE_GROUND_MARKER, "DestinationCursor_Test", "gfx/cursor_destination.png")};
    auto* ring = dynamic_cast<CSelectionGraphic*>(marker.node);
    ASSERT_NE(ring, nullptr);
    EXPECT_STREQ(ring->GetName(), "DestinationCursor_Test");
    EXPECT_FLOAT_EQ(ring->GetWidth(), 1.5f);
    EXPECT_FLOAT_EQ(ring->GetDepth(), 1.5f);
    EXPECT_NE(ring->GetDiffuseTexture(), nullptr);
    // One colour of four channels. They differ, so a channel put in the wrong place would show.
    const float tint[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    sink.SetNodeColours(marker.node, tint, 1);
    EXPECT_FLOAT_EQ(ring->GetColor()[1], 0.5f);

    // A 3D window without its window would show nothing: none is made,
    // said once.
    EXPECT_EQ(Make(SCENE_NODE_WINDOW_3D, "Aldric MWin3DNode"), nullptr);
    EXPECT_EQ(Make(SCENE_NODE_WINDOW_3D, "Aldric MWin3DNode"), nullptr);
    EXPECT_EQ(log.Count("WARNING: CGameSceneSink: no 3D window node is made without its window (Aldric "
                        "MWin3DNode)"),
              1u);
    // A model or a pack that is not there: the warnings of the factory, and
    // the sink goes on with what it could make.
    SSinkNode gone{sink, Make(SCENE_NODE_CHARACTER, "UnitNode_Gone", "Gfx\\Models\\NoSuchModel.hkb", "NoSuchPack")};
    // How many lines name the missing model is left open, while the pack's warning is counted
    // exactly.
    EXPECT_GE(log.Count("NoSuchModel.hkb"), 1u);
    EXPECT_EQ(log.Count("WARNING: Could not find animation pack: NoSuchPack"), 1u);
    SSceneNodeRequest grouping;
    grouping.kind = SCENE_NODE_GROUP;
    grouping.name = "Temporary_MultiCharNode_A";
    // The two requests differ in their name alone, so it is the name that decides whether a group
    // becomes a unit's stack.
    EXPECT_TRUE(CGameSceneSink::IsCharacterStackRequest(grouping));
    grouping.name = "City_Group";
    EXPECT_FALSE(CGameSceneSink::IsCharacterStackRequest(grouping));
}

TEST_F(GameSceneSinkTest, TheDressingsKindsMakeTheirNodes)
{
    CTestLog log;
    // A path line keeps its dots and draws them through the shared batch.
    SSinkNode line{sink, Make(SCENE_NODE_PATH_LINE, "PathLine_Test", "Gfx//Path_Dot.png")};
    auto* path = dynamic_cast<CPathLineNode*>(line.node);
    ASSERT_NE(path, nullptr);
    // Two dots of x, y and z. The sink is told the number of dots, not of floats.
    const float dots[6] = {100.0f, 40.0f, 200.0f, 150.0f, 40.0f, 200.0f};
    sink.SetPathLine(line.node, dots, 2, 0xFF8000FFu, 1.0f);
    EXPECT_EQ(path->GetDotCount(), 2u);
    EXPECT_EQ(path->Render(scene.get()), S_OK);
    EXPECT_NE(path->GetBatch(), nullptr);
    // A null pointer with a count of 0 is a valid call and empties the line.
    sink.SetPathLine(line.node, nullptr, 0, 0xFF8000FFu, 1.0f);
    EXPECT_EQ(path->GetDotCount(), 0u);

    // A family-tree member takes its size and both ends of its connector.
    SSinkNode member{sink, Make(SCENE_NODE_FAMILY_TREE, "Aldric", "Medallions/Medallion_Frame_17.png")};
    auto* tree = dynamic_cast<CFamilyTreeNodeGraphic*>(member.node);
    ASSERT_NE(tree, nullptr);
    sink.SetNodeSize(member.node, 60.0f, 80.0f);
    EXPECT_FLOAT_EQ(tree->GetFamilyTreeNodeWidth(), 60.0f);
    // The two ends are set one at a time and UpdateConnectorLine works out the length: from (0, 0,
    // 0) to (0, 0, 10) is 10.
    sink.SetNodeLinkPoint(member.node, SCENE_LINK_PARENT, 0.0f, 0.0f, 0.0f);
    sink.SetNodeLinkPoint(member.node, SCENE_LINK_NODE, 0.0f, 0.0f, 10.0f);
    tree->UpdateConnectorLine();
    EXPECT_FLOAT_EQ(tree->GetLineLength(), 10.0f);

    // A 3D window shows the request's window, sized by SetNodeSize.
    MWin anchor;
    // The anchor is the crest's parent, and the crest is deleted through it at the end of the
    // test.
    auto* crest = new MWin(&anchor);
    crest->SetSize(64, 32);
    SSceneNodeRequest windowRequest;
    windowRequest.kind = SCENE_NODE_WINDOW_3D;
    windowRequest.name = "Aldric MWin3DNode";
    windowRequest.window = crest;
    {
        // The guard has a block of its own so that the quad is released before the window it shows
        // is deleted.
        SSinkNode quad{sink, sink.CreateNode(windowRequest)};
        auto* window3D = dynamic_cast<CMWin3DGraphic*>(quad.node);
        ASSERT_NE(window3D, nullptr);
        EXPECT_STREQ(window3D->GetName(), "Aldric MWin3DNode");
        EXPECT_EQ(window3D->GetWindow(), crest);
        sink.SetNodeSize(quad.node, 10.0f, 5.0f);
        EXPECT_FLOAT_EQ(window3D->GetWidth(), 10.0f);
        EXPECT_FLOAT_EQ(window3D->GetHeight(), 5.0f);
        CDrawManagerNode* before = window3D->GetWindowDrawNode();
        ASSERT_NE(before, nullptr);
        // Whether the refresh keeps the draw node or replaces it is left open; there has to be one
        // afterwards.
        sink.RefreshNodeWindowTexture(quad.node);
        EXPECT_NE(window3D->GetWindowDrawNode(), nullptr);
    }
    ResetGuiState();
    anchor.DeleteAllChildren();
    // Runs the deletions that were put off while the anchor still exists.
    RunDeferredDeletion(1);

    // A design nobody defined makes no node, says so, and counts nothing.
    EXPECT_EQ(Make(SCENE_NODE_TILE_DESIGN, "Hut_1", "TD_NoSuchDesign"), nullptr);
    EXPECT_EQ(log.Count("WARNING: CGameSceneSink: no tile design TD_NoSuchDesign"), 1u);
    // A null design counts as having no instances and is no error.
    EXPECT_EQ(sink.GetTileDesignInstanceCount(nullptr), 0);
}

TEST_F(GameSceneSinkTest, NodesHangUnderTheRootAndArePlacedInTheirParentsSpace)
{
    SSinkNode group{sink, Make(SCENE_NODE_GROUP, "Group")};
    // Held as a bare pointer, because the test releases it by hand and compares the reference
    // counts around that call.
    CSceneNode* character = Make(SCENE_NODE_CHARACTER, "Figure", CRATE);
    ASSERT_NE(character, nullptr);
    // A null parent stands for the scene's root.
    sink.AttachNode(nullptr, group.node);
    EXPECT_EQ(group.node->GetParent(), scene->GetRoot());
    // A row-vector matrix with the place in elements 12 to 14, here (100, 0, 200).
    float groupPlace[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 100, 0, 200, 1};
    sink.PlaceNode(group.node, groupPlace);
    sink.AttachNode(group.node, character);
    // The figure's offset in its group, whatever the group's own place.
    float offset[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 5, -20, 1};
    sink.PlaceNode(character, offset);
    GFXMatrix local;
    character->GetLocalMatrix(&local);
    EXPECT_FLOAT_EQ(local.m[12], 10.0f);
    EXPECT_FLOAT_EQ(local.m[13], 5.0f);
    EXPECT_FLOAT_EQ(local.m[14], -20.0f);
    GFXMatrix world;
    character->GetWorldMatrix(&world);
    // The group's place plus the figure's offset: 100 + 10 = 110 and 200 - 20 = 180.
    EXPECT_FLOAT_EQ(world.m[12], 110.0f);
    EXPECT_FLOAT_EQ(world.m[14], 180.0f);

    // ReleaseNode gives up two references in one call: the one the parent held and the caller's.
    const int32_t held = character->GetRefCount();
    sink.ReleaseNode(character);
    EXPECT_EQ(group.node->GetChildCount(), 0);
    EXPECT_EQ(character->GetRefCount(), held - 2);
}

TEST_F(GameSceneSinkTest, AUnitsStackHoldsItsFiguresAsMembersAtTheirOffsets)
{
    SSinkNode stack{sink, Make(SCENE_NODE_GROUP, "MultiCharNode_Test")};
    auto* group = dynamic_cast<CMultiCharacterGraphic*>(stack.node);
    ASSERT_NE(group, nullptr);
    // Both stacks are asked for with the same node kind. The Tactical at the start of the second
    // name is what turns map kind 0 into 1.
    EXPECT_EQ(group->GetMapKind(), 0);
    SSinkNode tactical{sink, Make(SCENE_NODE_GROUP, "TacticalMultiCharNode_Test")};
    EXPECT_EQ(dynamic_cast<CMultiCharacterGraphic*>(tactical.node)->GetMapKind(), 1);

    CSceneNode* figure = Make(SCENE_NODE_CHARACTER, "Figure", CRATE);
    CSceneNode* shadow = Make(SCENE_NODE_DECAL, "UnitShadow_Test", "Game/Gfx/Decals/UnitShadow.png");
    ASSERT_NE(figure, nullptr);
    sink.AttachNode(stack.node, figure);
    sink.AttachNode(stack.node, shadow);
    // A stack keeps its figures in a member list apart from its children, so the figure is missing
    // from the child count and the decal is the one child.
    ASSERT_EQ(group->GetMemberCount(), 1u);
    EXPECT_EQ(group->GetChildCount(), 1) << "what is no figure hangs as a child";
    // Turned a quarter about the vertical axis, 10 along x.
    const float place[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 10, 0, 0, 1};
    sink.PlaceNode(figure, place);
    float offset[3] = {};
    ASSERT_TRUE(group->GetMemberOffset(0, offset));
    EXPECT_FLOAT_EQ(offset[0], 10.0f);
    EXPECT_NEAR(group->GetMemberRotation(0), 1.5707963f, 1e-5f);
    // The figure's shadow lies under it wherever its stack goes, not at the
    // world's origin.
    const float stackPlace[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 300, 5, 700, 1};
    // The stack itself is not turned, so the figure's offset adds straight on: 300 + 10 = 310
    // across, with height 5 and depth 700 unchanged.
    sink.PlaceNode(stack.node, stackPlace);
    ASSERT_NE(AsCharacter(figure)->GetShadowDecal(), nullptr);
    // A step of zero seconds lets no time pass but still brings the shadow to the figure's place.
    AsCharacter(figure)->Update(0.0f);
    GFXMatrix shadowWorld;
    AsCharacter(figure)->GetShadowDecal()->GetWorldMatrix(&shadowWorld);
    EXPECT_FLOAT_EQ(shadowWorld.m[12], 310.0f);
    EXPECT_FLOAT_EQ(shadowWorld.m[13], 5.0f);
    EXPECT_FLOAT_EQ(shadowWorld.m[14], 700.0f);
    // The stack walks on: the shadow follows at the next update.
    const float walked[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 400, 5, 650, 1};
    sink.PlaceNode(stack.node, walked);
    AsCharacter(figure)->Update(0.0f);
    AsCharacter(figure)->GetShadowDecal()->GetWorldMatrix(&shadowWorld);
    // 400 + 10 = 410 across; the offset has nothing along z, so the depth is the stack's 650.
    EXPECT_FLOAT_EQ(shadowWorld.m[12], 410.0f);
    EXPECT_FLOAT_EQ(shadowWorld.m[14], 650.0f);
    // Fog set on the stack has to reach the member list too, since the figure is not among the
    // children.
    sink.SetNodeFog(stack.node, SCENE_FOG_FOGGED);
    EXPECT_EQ(AsCharacter(figure)->GetFOWColorFadeState(), FOW_COLOR_FADE_INTO_FOG);

    // Releasing a figure through the sink also takes it out of the member list.
    sink.ReleaseNode(figure);
    EXPECT_EQ(group->GetMemberCount(), 0u);
    // This gives back the caller's reference and no more; the shadow is still held by the stack as
    // its child.
    shadow->Release();
}

TEST_F(GameSceneSinkTest, FogAndFadesReachTheCharactersOfAGroup)
{
    SSinkNode group{sink, Make(SCENE_NODE_GROUP, "Group")};
    CSceneNode* character = Make(SCENE_NODE_CHARACTER, "Figure", CRATE);
    ASSERT_NE(character, nullptr);
    sink.AttachNode(group.node, character);
    // From here the group's reference keeps the figure alive, and the pointers used below are
    // borrowed from it.
    character->Release();
    CCharacterGraphic* figure = AsCharacter(character);

    sink.SetNodeFog(group.node, SCENE_FOG_FOGGED);
    EXPECT_EQ(figure->GetFOWColorFadeState(), FOW_COLOR_FADE_INTO_FOG);
    // The value is put at full fog by hand instead of by running updates, so that clearing has
    // something to undo.
    figure->SetFOWColorFadeValue(1.0f);
    sink.SetNodeFog(group.node, SCENE_FOG_CLEAR);
    EXPECT_EQ(figure->GetFOWColorFadeState(), FOW_COLOR_FADE_CLEARING);
    // Asking for no fog puts the value at 0 at once, with no update in between.
    sink.SetNodeFog(group.node, SCENE_FOG_NONE);
    EXPECT_FLOAT_EQ(figure->GetFOWColorFadeValue(), 0.0f);

    // The fade starts from the transparency given, 0.5, and a clear target makes the figure
    // appear.
    sink.SetNodeFade(group.node, 0.5f, SCENE_FOG_CLEAR);
    EXPECT_FLOAT_EQ(figure->GetFOWTransparency(), 0.5f);
    EXPECT_EQ(figure->GetFOWTransparencyFadeState(), FOW_TRANSPARENCY_FADE_APPEARING);
    // A fade asked to where it stands already does not start.
    sink.SetNodeFade(group.node, 1.0f, SCENE_FOG_FOGGED);
    EXPECT_NE(figure->GetFOWTransparencyFadeState(), FOW_TRANSPARENCY_FADE_VANISHING);
    sink.SetNodeShadows(group.node, false);
    EXPECT_EQ(figure->GetShadowsEnabled(), 0);
}

TEST_F(GameSceneSinkTest, LooksAndSizesReachTheirKinds)
{
    SSinkNode character{sink, Make(SCENE_NODE_CHARACTER, "Figure", CRATE)};
    SSinkNode decal{sink, Make(SCENE_NODE_DECAL, "Grid", "Game/Gfx/Decals/UnitShadow.png")};
    ASSERT_NE(character.node, nullptr);
    ASSERT_NE(decal.node, nullptr);
    // Two colours in a row: the count of 2 passed below stands for eight floats.
    const float colours[2][4] = {{0.25f, 0.5f, 0.75f, 1.0f}, {0.1f, 0.2f, 0.3f, 0.4f}};
    sink.SetNodeColours(character.node, &colours[0][0], 2);
    // Channel 2 of colour 1 is float 1 * 4 + 2 = 6 of the eight, which is 0.3.
    EXPECT_FLOAT_EQ(AsCharacter(character.node)->GetColor(1)[2], 0.3f);
    // The pointer starts at the second row and the count is 1, so the decal takes that row's
    // alpha, 0.4.
    sink.SetNodeColours(decal.node, &colours[1][0], 1);
    EXPECT_FLOAT_EQ(dynamic_cast<CDecalGraphic*>(decal.node)->GetDecalColor().a, 0.4f);

    // A figure stands on the shadow its request names (a unit type's own),
    // else on the one every figure has.
    EXPECT_STREQ(AsCharacter(character.node)->GetShadowTextureName(), "Game/Gfx/Decals/UnitShadow.png");
    SSceneNodeRequest shadowed;
    shadowed.kind = SCENE_NODE_CHARACTER;
    shadowed.name = "Shadowed";
    shadowed.resource = CRATE;
    shadowed.shadow = "Gfx/Decals/WolfShadow.png";
    SSinkNode own{sink, sink.CreateNode(shadowed)};
    ASSERT_NE(own.node, nullptr);
    EXPECT_STREQ(AsCharacter(own.node)->GetShadowTextureName(), "Gfx/Decals/WolfShadow.png");

    CBoundingBox box;
    character.node->GetBoundingBox(&box);
    // Checked first, because the height compared below is the box's extent along y, which an empty
    // box does not have.
    ASSERT_FALSE(box.IsEmpty());
    EXPECT_FLOAT_EQ(sink.GetNodeHeight(character.node), box.GetMax().y - box.GetMin().y);
    // A missing node has height 0 and is no error.
    EXPECT_EQ(sink.GetNodeHeight(nullptr), 0.0f);

    // The curve's scale at a zoom fraction, from the definitions' ten values.
    const float curve[10] = {0.0f, 1.0f, 0.25f, 1.0f, 0.5f, 2.0f, 0.75f, 2.0f, 1.0f, 2.0f};
    sink.SetGraphicScaleCurve(curve);
    EXPECT_FLOAT_EQ(ScaleByDistance(0.375f), 1.5f);
}

TEST_F(GameSceneSinkTest, AHUDMarkerIsAQuadOfItsImageFadingAndSortedAsAsked)
{
    struct SCase
    {
        const char* name;
        const char* image;
        // Its level-of-detail index and sort value have to come back from the marker unchanged.
        SSceneHUDMarker hud;
        float scale;
        bool made;
        const char* picture;   // null: none
        // The scale the marker ends up with: the one asked for if it is positive, else 1.
        float drawnScale;
        const char* warning;   // null: none
    };
    // Bad requests end in three ways. A missing picture still makes a marker, only without a
    // texture; a scale of zero or less is replaced by 1; and a request with no image name makes no
    // node. Each of them costs exactly one warning.
    const SCase cases[] = {
        {"a quest location's", "HUD_Quest_01.png", SCENE_HUD_OBJECT_MARKER, 1.0f, true, "HUD_Quest_01", 1.0f,
         nullptr},
        {"a stack's, scaled", "HUD_Resource_01.png", SCENE_HUD_STACK_MARKER, 1.5f, true, "HUD_Resource_01", 1.5f,
         nullptr},
        {"an image that is not there", "HUD_NoSuchMarker.png", SCENE_HUD_OBJECT_MARKER, 1.0f, true, nullptr, 1.0f,
         "WARNING: CGameSceneSink: no image HUD_NoSuchMarker.png for HUD marker Marker"},
        {"a scale that would hide it", "HUD_Lock_01.png", SCENE_HUD_OBJECT_MARKER, 0.0f, true, "HUD_Lock_01", 1.0f,
         "WARNING: CGameSceneSink: HUD marker Marker asked for scale 0: drawn at scale 1"},
        {"a scale that would turn it", "HUD_Lock_01.png", SCENE_HUD_OBJECT_MARKER, -2.0f, true, "HUD_Lock_01",
         1.0f, "WARNING: CGameSceneSink: HUD marker Marker asked for scale -2: drawn at scale 1"},
        {"no image at all", nullptr, SCENE_HUD_OBJECT_MARKER, 1.0f, false, nullptr, 1.0f,
         "WARNING: CGameSceneSink: HUD marker Marker names no image: no node is made"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a log of its own, so its counts start from zero.
        CTestLog log;
        SSceneNodeRequest request;
        request.kind = SCENE_NODE_HUD_MARKER;
        request.name = "Marker";
        request.resource = c.image;
        request.scale = c.scale;
        request.hud = c.hud;
        // Released at the end of each round, before the next case makes its marker. In the case
        // without an image it holds null.
        SSinkNode made{sink, sink.CreateNode(request)};
        auto* marker = dynamic_cast<CHUDGraphic*>(made.node);
        EXPECT_EQ(made.node != nullptr, c.made);
        // The total is checked before the text, so an extra warning fails the case as well as a
        // wrong one.
        EXPECT_EQ(log.Count("WARNING: "), c.warning != nullptr ? 1u : 0u);
        if (c.warning != nullptr) {
            EXPECT_EQ(log.Count(c.warning), 1u);
        }
        if (!c.made) {
            continue;
        }
        ASSERT_NE(marker, nullptr);
        EXPECT_STREQ(marker->GetName(), "Marker");
        EXPECT_TRUE(marker->IsDeferredRender()) << "the view draws it over the scene";
        EXPECT_EQ(marker->GetLODIndex(), c.hud.lodIndex);
        EXPECT_EQ(marker->GetSortValue(), c.hud.sortValue);
        EXPECT_FLOAT_EQ(marker->GetScaleX(), c.drawnScale);
        EXPECT_FLOAT_EQ(marker->GetScaleY(), c.drawnScale);
        CTextureWrapper* picture = marker->GetTexture();
        EXPECT_EQ(picture != nullptr, c.picture != nullptr);
        if (picture != nullptr && c.picture != nullptr) {
            // Searched for instead of compared, because the table gives the picture's name without
            // its extension.
            EXPECT_NE(picture->GetName().find(c.picture), std::string::npos) << picture->GetName();
            EXPECT_EQ(picture->GetDescription().width, 32u);
        }
    }
}

TEST_F(GameSceneSinkTest, AMarkersPictureTintShowingAndPlaceGoThroughTheSink)
{
    SSinkNode group{sink, Make(SCENE_NODE_GROUP, "QuestLocationNode12")};
    sink.AttachNode(nullptr, group.node);
    SSceneNodeRequest request;
    request.kind = SCENE_NODE_HUD_MARKER;
    request.name = "QuestMarker";
    request.resource = "HUD_Quest_01.png";
    request.hud = SCENE_HUD_OBJECT_MARKER;
    CSceneNode* node = sink.CreateNode(request);
    auto* marker = dynamic_cast<CHUDGraphic*>(node);
    ASSERT_NE(marker, nullptr);
    sink.AttachNode(group.node, node);
    EXPECT_EQ(node->GetParent(), group.node);
    // 105 up in the group's space. The group was left where it was made, so the world height is
    // 105 too.
    const float lifted[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 105, 0, 1};
    sink.PlaceNode(node, lifted);
    GFXMatrix world;
    node->GetWorldMatrix(&world);
    EXPECT_FLOAT_EQ(world.m[13], 105.0f);

    sink.ShowNode(node, false);
    EXPECT_TRUE(node->IsHidden());
    sink.ShowNode(node, true);
    EXPECT_FALSE(node->IsHidden());
    const float tint[4] = {0.5f, 0.25f, 1.0f, 0.75f};
    sink.SetNodeColours(node, tint, 1);
    float colour[4] = {};
    marker->GetColor(colour);
    EXPECT_FLOAT_EQ(colour[1], 0.25f);
    EXPECT_FLOAT_EQ(colour[3], 0.75f);

    // The marker holds one reference on its picture and gives it back when
    // it takes another.
    SmartPtr<CTextureWrapper> quest(marker->GetTexture());
    ASSERT_TRUE(quest);
    const int32_t questHeld = quest->GetRefCount();
    CTestLog log;
    // The warnings field is the running total of the one log, not the step's own share, which is
    // why it stays at 1 in the steps after the missing image.
    struct SStep { const char* name; const char* asked; const char* shown; size_t warnings; };
    const SStep steps[] = {
        {"another image", "HUD_Lock_01.png", "HUD_Lock_01", 0},
        {"a missing image keeps the picture", "HUD_GoneMarker.png", "HUD_Lock_01", 1},
        {"asked again, said once", "HUD_GoneMarker.png", "HUD_Lock_01", 1},
        {"none keeps the picture", nullptr, "HUD_Lock_01", 1},
        {"back to the first", "HUD_Quest_01.png", "HUD_Quest_01", 1},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        sink.SetNodeTexture(node, step.asked);
        ASSERT_NE(marker->GetTexture(), nullptr);
        EXPECT_NE(marker->GetTexture()->GetName().find(step.shown), std::string::npos);
        EXPECT_EQ(log.Count("WARNING: CGameSceneSink: no image HUD_GoneMarker.png for HUD marker QuestMarker"),
                  step.warnings);
        // This is the step that swaps the first picture out, so the marker's reference on it has
        // to be gone by now.
        if (step.asked != nullptr && std::string(step.asked) == "HUD_Lock_01.png") {
            EXPECT_EQ(quest->GetRefCount(), questHeld - 1);
        }
    }
    // The last step found the same picture object again, and the marker's new reference brings the
    // count back to where it began.
    EXPECT_EQ(quest->GetRefCount(), questHeld);

    // Released, it leaves its object's node and the caller's reference goes.
    node->AddRef();
    const int32_t held = node->GetRefCount();
    sink.ReleaseNode(node);
    EXPECT_EQ(group.node->GetChildCount(), 0);
    EXPECT_EQ(node->GetParent(), nullptr);
    // The group's reference and the caller's are gone; the extra one is given back below.
    EXPECT_EQ(node->GetRefCount(), held - 2);
    node->Release();
}

TEST(SceneAnimationChoice, UnitIdsPlayTheirPacksTypes)
{
    struct SCase
    {
        int32_t id;
        ESceneAnimationPlay play;
        // The type to try first and the one to use when the model lacks it; -1 stands for none.
        int32_t firstType;
        int32_t fallBack;
    };
    // Several ids share an answer, such as 17, 24, 75 and 1000 with type 0. Id 1010 asks for type
    // 25 and makes do with 17, while 33 and 1099 get NONE with -1 for both types.
    const SCase cases[] = {
        {17, ESceneAnimationPlay::LOOP, 0, -1},    {24, ESceneAnimationPlay::LOOP, 0, -1},
        {75, ESceneAnimationPlay::LOOP, 0, -1},    {25, ESceneAnimationPlay::LOOP, 13, 14},
        {76, ESceneAnimationPlay::LOOP, 13, 14},   {1000, ESceneAnimationPlay::LOOP, 0, -1},
        {1005, ESceneAnimationPlay::HOLD, 15, -1}, {1009, ESceneAnimationPlay::ONCE, 17, 0},
        {1012, ESceneAnimationPlay::ONCE, 33, 0},  {1010, ESceneAnimationPlay::ONCE, 25, 17},
        {33, ESceneAnimationPlay::NONE, -1, -1},   {1099, ESceneAnimationPlay::NONE, -1, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.id);
        const SSceneAnimationChoice choice = ChooseSceneAnimation(c.id);
        EXPECT_EQ(choice.play, c.play);
        EXPECT_EQ(choice.types[0], c.firstType);
        EXPECT_EQ(choice.types[1], c.fallBack);
        EXPECT_FALSE(choice.any);
    }
    // Id -1 sets the flag for any animation, which the ids above leave off.
    EXPECT_TRUE(ChooseSceneAnimation(-1).any);
}

TEST_F(GameSceneSinkTest, AnimationsPlayByUnitIdUntilDone)
{
    CTestLog quiet;
    // A pack name (none defined) lets the model animate what is queued.
    SSinkNode character{sink, Make(SCENE_NODE_CHARACTER, "Figure", "Gfx\\Models\\TestBar.hkb", "NoSuchPack")};
    CCharacterGraphic* figure = AsCharacter(character.node);
    ASSERT_NE(figure, nullptr);
    // Queues an idle and type 17 and nothing else, which the last step of this test relies on.
    GiveAnimations(*figure);
    ASSERT_EQ(figure->GetAnimationCountOfType(17), 1);
    // Nothing asked yet, or an id the scene does not know: nothing waits.
    EXPECT_TRUE(sink.IsNodeAnimationDone(character.node));
    sink.PlayNodeAnimation(character.node, 1099, 0, 0.0f);
    EXPECT_EQ(sink.GetNodeAnimation(character.node), -1);

    // Here 17 is a unit id, which chooses type 0. It is not the animation type 17 that was counted
    // above.
    sink.PlayNodeAnimation(character.node, 17, 5, 0.1f);
    EXPECT_EQ(sink.GetNodeAnimation(character.node), 17);
    // 100 steps of 0.05 are five seconds, more than two runs of the two-second animation.
    for (int i = 0; i < 100; ++i) {
        figure->Update(0.05f);
    }
    EXPECT_FALSE(sink.IsNodeAnimationDone(character.node)) << "an idle loops for ever";

    // The attack plays once.
    sink.PlayNodeAnimation(character.node, 1009, 0, 0.0f);
    EXPECT_EQ(sink.GetNodeAnimation(character.node), 1009);
    EXPECT_FALSE(sink.IsNodeAnimationDone(character.node));
    // Stops after 200 steps, or ten seconds, so an animation that does not end fails the test
    // instead of hanging it.
    for (int i = 0; i < 200 && !sink.IsNodeAnimationDone(character.node); ++i) {
        figure->Update(0.05f);
    }
    EXPECT_TRUE(sink.IsNodeAnimationDone(character.node));
    // A model without the type of an id plays nothing new.
    sink.PlayNodeAnimation(character.node, 1005, 0, 0.0f);
    EXPECT_EQ(sink.GetNodeAnimation(character.node), 1009);
}

TEST_F(GameSceneSinkTest, EventsReachTheHandlerWithTheObjectIdWhileTheSinkIsInstalled)
{
    SSinkNode character{sink, Make(SCENE_NODE_CHARACTER, "Figure", CRATE)};
    CCharacterGraphic* figure = AsCharacter(character.node);
    ASSERT_NE(figure, nullptr);
    // The 42 is handed back with the events as the object id, which lets one handler serve several
    // nodes.
    sink.SetNodeAnimationEventHandler(character.node, HearSinkEvent, 42);
    // Feeds a text straight to the character, as if a playing animation had reached it, so the
    // test needs no animation file.
    const auto annotate = [figure](const char* text) {
        SAnimationAnnotation annotation;
        annotation.text = text;
        figure->OnAnnotation(annotation);
    };
    annotate("hkAttackHitOn");
    annotate("hkAttackHitOff");
    annotate("hkDodgeOn");
    // What follows hkPlaySFX is the sound's name, and it comes through as the event's text.
    annotate("hkPlaySFXClang");
    // Four texts make three events, because hkAttackHitOff is not passed on.
    ASSERT_EQ(g_HeardEvents.size(), 3u) << "a flag going off is the character's own";
    EXPECT_EQ(g_HeardEvents[0].objectId, 42);
    EXPECT_EQ(g_HeardEvents[0].event, CHARACTER_EVENT_ATTACK_HIT);
    EXPECT_EQ(g_HeardEvents[0].node, character.node);
    EXPECT_EQ(g_HeardEvents[1].event, CHARACTER_EVENT_DODGE);
    EXPECT_EQ(g_HeardEvents[2].event, CHARACTER_EVENT_PLAY_SOUND);
    EXPECT_EQ(g_HeardEvents[2].text, "Clang");

    // Another sink installed (the view gone): the character reaches nobody.
    SetSceneSink(nullptr);
    annotate("hkSwingOn");
    EXPECT_EQ(g_HeardEvents.size(), 3u);
    // The sink is put back first, so that the silence after the next call comes from the null
    // handler alone.
    SetSceneSink(&sink);
    sink.SetNodeAnimationEventHandler(character.node, nullptr, 0);
    annotate("hkSwingOn");
    EXPECT_EQ(g_HeardEvents.size(), 3u);
}
