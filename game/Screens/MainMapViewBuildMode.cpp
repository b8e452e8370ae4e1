// The world map view's city build mode and road target mode: the camera's
// flight down to the city and back, the improvement that follows the cursor
// as a preview and is queued by a click, its turning by the wheel, the
// demolishing of the city's improvements and the clearing of forests next
// to it, and the choice of the city a road goes to.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/ICamera.h"
#include "engine/ISceneSink.h"
#include "engine/KeyMapManager.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Scene.h"
#include "engine/SceneNode.h"
#include "game/City/City.h"
#include "game/City/CityTileObject.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/SceneNodes/SceneGraphicFactory.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "game/Screens/CityBuildMessageData.h"
#include "game/Screens/BuildListWnd.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MapViewOptions.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/MapSelection.h"
#include "game/Shell/WorldLighting.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <bit>
#include <cstring>
#include <string>

namespace
{
// The numbered options of the mode (the shell registers them).
constexpr int32_t BUILD_OPTION_ZOOM_CITY_BUILD_MODE = 19;
// With this option off, a chosen improvement still gets a preview, but it stays hidden, and a
// click on the map queues nothing. FollowPlacementCursor and OnCityBuildModeClick both test it.
constexpr int32_t BUILD_OPTION_MANUAL_PLACEMENT = 20;

constexpr const char* BUILD_CURSOR_ARROW = "Arrow.png";
constexpr const char* BUILD_CURSOR_ROAD = "Edit_Pointer.png";
constexpr const char* BUILD_PREVIEW_DESIGN_NAME = "TempCityConstruction_TileDesignInstance";
constexpr const char* BUILD_PREVIEW_ICON_NAME = "TempCityConstruction_TacticalIcon_";
constexpr float BUILD_PREVIEW_ICON_SIZE = 100.0f;
constexpr int32_t BUILD_PREVIEW_LABEL_SIZE = 72;
constexpr int32_t BUILD_PREVIEW_LOD_INDEX = 0;
constexpr float BUILD_PREVIEW_WHITE[4] = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr float BUILD_PREVIEW_TEXT_HEIGHT = 1.0f;
// The player's building colours take these of the design's 18 slots.
constexpr int32_t BUILD_SLOT_PRIMARY = 6;
constexpr int32_t BUILD_SLOT_SECONDARY = 7;
constexpr int32_t BUILD_SLOT_ROOF = 8;
constexpr int32_t BUILD_FOREST_CATEGORY = 3;
// Half of pi, in radians. An orientation times this is the angle of the preview: orientation 3
// gives about 4.712.
constexpr float BUILD_QUARTER_TURN = 1.5707964f;

// The preview's first turn: draws of its own, so that what is only shown
// never moves the game's numbers.
platform::CCrtRandomStream g_BuildPreviewRandom;

bool IsBuildOptionOn(int32_t option)
{
    return IsMapOptionOn(option, false);
}

// The alpha byte is highest in the number but goes last in the colour. 0xFF804000 gives red
// 128/255, about 0.502, green about 0.251, blue 0 and alpha 1.
SDefColor BuildColourFromARGB(uint32_t argb)
{
    return SDefColor{float((argb >> 16) & 0xFFu) / 255.0f, float((argb >> 8) & 0xFFu) / 255.0f,
                     float(argb & 0xFFu) / 255.0f, float((argb >> 24) & 0xFFu) / 255.0f};
}

// The scene root the city's grid decals hang under; null without a scene.
CSceneNode* BuildOverlayRoot(CScene* scene)
{
    return scene != nullptr ? scene->GetRoot() : nullptr;
}

// The quarter slot 0 to 3 of a quadrant code 1, 2, 4 or 8; -1 for another.
int32_t QuarterSlotOfQuadrant(int32_t quadrant)
{
    // The codes are single bits, so a sum of two, such as 3, has no slot. A demolishing click
    // takes -1 as finding no improvement at that quarter.
    switch (quadrant) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return -1;
    }
}
} // namespace

// Seconds for a flight of this length. Below the short distance the time is fixed, so a small hop
// is not over in an instant; from there on it grows with the distance, so the speed stays the
// same. Twice the short distance takes twice FLIGHT_SECONDS_PER_1000.
float CMainMapViewWindow::GetBuildFlightSeconds(float distance)
{
    return distance < FLIGHT_SHORT_DISTANCE ? FLIGHT_SHORT_SECONDS
                                            : distance / FLIGHT_SHORT_DISTANCE * FLIGHT_SECONDS_PER_1000;
}

// The orientation after one move of the wheel. It depends on the arguments alone and touches no
// state of the view, so the caller stores the result itself.
int32_t CMainMapViewWindow::TurnPlacementOrientation(int32_t orientation, int32_t quarterCount, int32_t wheel,
                                                     bool harbor)
{
    // A harbour's turn comes from the water beside its plot, which FollowPlacementCursor looks up
    // at each update, so the wheel must leave it alone.
    if (harbor) {
        return orientation;
    }
    // A footprint of two quarters moves by half turns: from 0 the wheel goes up to 2 and then back
    // to 0. Other footprints go through 0, 1, 2 and 3.
    const int32_t step = quarterCount == 2 ? 2 : 1;
    // Whatever is not above zero counts as a turn down, a wheel of 0 included. A result past one
    // end is set to the other end: with a step of 1, 3 goes up to 0 and 0 goes down to 3.
    if (wheel > 0) {
        orientation += step;
        return orientation > 3 ? 0 : orientation;
    }
    orientation -= step;
    return orientation < 0 ? 3 : orientation;
}

bool CMainMapViewWindow::TakeHarborFacing(int32_t facing, int32_t& orientation)
{
    // The angle table holds orientations 0 to 3 only: no side, no index.
    if (facing < 0 || facing > 3) {
        // The orientation is left as it was, so a caller that passes its own member keeps the last
        // good turn.
        return false;
    }
    orientation = facing;
    return true;
}

// Enters the build mode for one city. UpdateCityBuildMode is its counterpart and undoes the key
// maps, the city's look, the camera's flight and the music. A null city changes nothing.
void CMainMapViewWindow::BeginCityBuildMode(CCity* city)
{
    if (city == nullptr) {
        return;
    }
    m_BuildCity = SmartPtr<CCity>(city);
    city->ClearBlockedTileMarks();
    // A demolish choice left from before must not survive into the new session, or the first click
    // would ask to destroy something.
    m_DemolishMode = 0;
    m_ClearEntry = nullptr;
    if (CKeyMapManager* keyMaps = GetKeyMapManager()) {
        // The build keys replace the main and cheat sets for as long as the mode lasts; both come
        // back in UpdateCityBuildMode.
        keyMaps->ActivateKeyMap(KEYS_CITY_BUILD, false);
        keyMaps->DeactivateKeyMap(KEYS_MAIN);
        keyMaps->DeactivateKeyMap(KEYS_CHEAT);
    }
    city->SetClothMapMode(m_ClothMapMode);
    m_Mode = MODE_CITY_BUILD;
    city->SetBuildModeLook(1);

    ICamera* camera = GetCamera();
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    // The flight is optional: without the option, a camera or a city hub the mode starts with the
    // camera where it is.
    if (IsBuildOptionOn(BUILD_OPTION_ZOOM_CITY_BUILD_MODE) && camera != nullptr && hub) {
        const SVector3& position = hub->GetPosition();
        SCityBuildFlight& flight = m_BuildFlight;
        // Map positions are x and y on the ground, while the camera's vectors hold the height in
        // the middle. The hub's y therefore goes into the third part and the ground height into
        // the second.
        flight.hub = GFXVector3{position.x, GetMapHeightAtPosition(position.x, position.y, 0), position.y};
        camera->GetEye(&flight.savedEye);
        camera->GetTarget(&flight.savedLookAt);
        // Both kept directions point from the looked-at point back to the eye. The camera wants
        // the way it looks, hence the factor of -1 at each call that hands one over.
        flight.savedDirection = GFXVec3Normalize(GFXVec3Subtract(flight.savedEye, flight.savedLookAt));
        flight.buildEye = GFXVec3Add(flight.hub,
                                     GFXVector3{BUILD_EYE_OFFSET_X, BUILD_EYE_OFFSET_HEIGHT, BUILD_EYE_OFFSET_Y});
        flight.buildDirection = GFXVec3Normalize(GFXVec3Subtract(flight.buildEye, flight.hub));
        flight.seconds = GetBuildFlightSeconds(GFXVec3Length(GFXVec3Subtract(flight.buildEye, flight.savedEye)));
        // The free pose is first set to the eye the camera has now, so the flight begins from the
        // present view. SteerCamera ends the free mode when the path is finished.
        camera->SetFreeMode(true);
        camera->SetFreePose(flight.savedEye, GFXVec3Scale(flight.savedDirection, -1.0f));
        camera->FlyTo(flight.buildEye, GFXVec3Scale(flight.buildDirection, -1.0f), flight.seconds, 0);
    }
    if (CWorld* world = GetWorld()) {
        world->PlayConstructionModeMusic();
    }
}

// Leaves the build mode, whatever its name suggests: keys, camera, overlays, preview and music go
// back, and the city's hub becomes the selection. Without a build city it does nothing, so a
// second call in a row is harmless.
void CMainMapViewWindow::UpdateCityBuildMode()
{
    if (!m_BuildCity) {
        return;
    }
    if (m_Mode == MODE_CITY_BUILD) {
        m_DemolishMode = 0;
        m_ClearEntry = nullptr;
    }
    if (CKeyMapManager* keyMaps = GetKeyMapManager()) {
        keyMaps->DeactivateKeyMap(KEYS_CITY_BUILD);
        keyMaps->ActivateKeyMap(KEYS_MAIN, false);
        // The cheat set after the main one: it is searched first.
        keyMaps->DeactivateKeyMap(KEYS_CHEAT);
        keyMaps->ActivateKeyMap(KEYS_CHEAT, false);
    }
    ICamera* camera = GetCamera();
    if (IsBuildOptionOn(BUILD_OPTION_ZOOM_CITY_BUILD_MODE) && camera != nullptr) {
        SCityBuildFlight& flight = m_BuildFlight;
        // The way back is as long as the way down, so it is timed from the same two eyes that
        // BeginCityBuildMode stored.
        flight.seconds = GetBuildFlightSeconds(GFXVec3Length(GFXVec3Subtract(flight.buildEye, flight.savedEye)));
        camera->SetFreeMode(true);
        camera->FlyTo(flight.savedEye, GFXVec3Scale(flight.savedDirection, -1.0f), flight.seconds, 0);
    }
    // A reference of its own: the calls below can reach much of the view, and the city must last
    // to the end even if one of them lets go of m_BuildCity.
    SmartPtr<CCity> city = m_BuildCity;
    CSceneNode* root = BuildOverlayRoot(GetScene());
    city->ClearBuildOverlay(root);
    city->SetBuildModeLook(0);
    SetDefaultMode();
    if (IsClothMapMode()) {
        UpdateClothMapMode(0);
    }
    if (CBuildListWnd* buildList = GetBuildListWnd(); buildList != nullptr && !buildList->IsHidden(false)) {
        buildList->Hide();
    }
    // The old selection is dropped first. If the city has no hub, the map is then left with
    // nothing selected.
    SetSelectedObject(nullptr);
    SmartPtr<CImprovement> hub;
    hub.Attach(city->GetCityHub());
    if (hub) {
        SelectObjectOnMap(hub.Get(), 0, 1, 0);
    }
    city->ClearPlacementSites();
    city->ClearBlockedTileMarks();
    ReleasePlacementPreview();
    m_BuildCity.Reset();
    if (CWorld* world = GetWorld()) {
        world->PlayMusicArrangement();
    }
}

// Drops the preview, its model and the choice together. It may be called with no preview at all,
// and ChooseImprovement does so before each new choice.
void CMainMapViewWindow::ReleasePlacementPreview()
{
    if (m_PlacementPreview) {
        // A preview that was not yet hung into the scene has no parent, so there is nothing to
        // take it out of.
        if (CSceneNode* parent = m_PlacementPreview->GetParent()) {
            parent->RemoveChild(m_PlacementPreview.Get());
        }
    }
    m_PlacementPreview.Reset();
    m_PreviewModel.Reset();
    m_ChosenImprovement.Reset();
    // A click queues an improvement on the strength of this flag, so it must fall with the preview
    // it speaks of.
    m_PlacementFound = 0;
}

// Makes the preview for a chosen type, or ends the choice when the type is null. The old preview
// is gone in either case. If a design, scene or graphic cannot be had, the type stays chosen
// without a preview; FollowPlacementCursor then does nothing and m_PlacementFound stays 0, so
// manual placement queues nothing.
void CMainMapViewWindow::ChooseImprovement(CImprovementType* type)
{
    ReleasePlacementPreview();
    CScene* scene = GetScene();
    if (type == nullptr) {
        if (m_BuildCity) {
            m_BuildCity->ClearBuildOverlay(BuildOverlayRoot(scene));
        }
        return;
    }
    // Choosing something to build ends the demolishing, just as BeginDemolishMode drops the chosen
    // improvement: the two do not run side by side.
    m_ChosenImprovement = SmartPtr<CImprovementType>(type);
    m_DemolishMode = 0;
    m_ClearEntry = nullptr;
    CWorld* world = GetWorld();
    const CPlayer* local = world != nullptr ? world->GetLocalPlayer() : nullptr;
    const char* style = local != nullptr ? local->GetBuildingStyle() : nullptr;
    const std::string designName = type->GetTileDesignName(style);
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(designName.c_str()));
    if (!design) {
        EchoDebugMessage("WARNING: ChooseImprovement - no tile design '%s' for %s: nothing to place by hand",
                         designName.c_str(), type->GetInternalName());
        return;
    }
    // The footprint starts empty and takes the quarters the design covers. The city's search for a
    // place receives it, and TurnPlacementPreview counts its quarters to find the wheel's step.
    m_PlacementFootprint = CTileFootprint();
    m_PlacementFootprint.SetSubTileData(design->GetSubTileData());
    m_PlacementOrientation = g_BuildPreviewRandom.Next() % 4;
    if (m_BuildCity) {
        m_BuildCity->SetClothMapMode(m_ClothMapMode);
    }

    // Slots that are not the player's stay at zero in all four channels, and so do the three
    // building slots when there is no local player.
    SDefColor colours[CTileDesign::COLOR_SLOT_COUNT];
    for (SDefColor& colour : colours) {
        colour = SDefColor{0.0f, 0.0f, 0.0f, 0.0f};
    }
    if (local != nullptr) {
        colours[BUILD_SLOT_PRIMARY] = BuildColourFromARGB(local->GetBuildingPrimaryColor());
        colours[BUILD_SLOT_SECONDARY] = BuildColourFromARGB(local->GetBuildingSecondaryColor());
        colours[BUILD_SLOT_ROOF] = BuildColourFromARGB(local->GetBuildingRoofColor());
    }
    // The environment's look under the cursor names the graphic; its lights
    // are the world's own (the environment types carry none).
    float cursor[3] = {0.0f, 0.0f, 0.0f};
    GetGroundPoint(cursor, m_LastMouseX, m_LastMouseY);
    SmartPtr<CEnvironmentType> environment;
    if (COrvaneSectorMapper* mapper = GetWorldSectorMapper(); mapper != nullptr && world != nullptr) {
        environment.Attach(world->GetTileEnvironmentType(mapper->PositionToTileX(cursor[0]),
                                                         mapper->PositionToTileY(cursor[1])));
    }
    SDefColor ambient;
    SDefColor diffuse;
    GetDefaultWorldLightAmbient(ambient);
    GetDefaultWorldLightDiffuse(diffuse);
    std::string modelName = BUILD_PREVIEW_DESIGN_NAME;
    // The environment changes the name only; the model itself is made from the same design and
    // colours with or without one.
    if (environment) {
        modelName += "_";
        modelName += design->GetInternalName();
    }
    AppendUniqueSuffix(modelName);
    if (scene == nullptr) {
        return;
    }
    // The model is made before the icon because the icon graphic receives it. Only the icon is
    // then added to the scene, and ReleasePlacementPreview takes only the icon out.
    SmartPtr<CMergedTileDesignGraphic> model;
    model.Attach(CreateMergedTileDesignGraphic(scene, SCENE_TILE_DESIGN_EFFECT, design.Get(), colours,
                                               CTileDesign::COLOR_SLOT_COUNT, nullptr, 0, ambient, diffuse,
                                               GetDefaultWorldRimLightColor0(), GetDefaultWorldRimLightColor1(), 1, 0,
                                               0.0f, 0));
    if (!model) {
        return;
    }
    model->SetName(modelName.c_str());
    model->SetWorldMatrix(nullptr);
    const std::string icon = type->GetDrawnIcon(style);
    SmartPtr<CTacticalIconGraphic> preview;
    preview.Attach(CreateTacticalIconGraphicForObject(
        scene, icon.c_str(), CImprovement::TACTICAL_ICON_EFFECT, BUILD_PREVIEW_ICON_SIZE, BUILD_PREVIEW_ICON_SIZE,
        BUILD_PREVIEW_LOD_INDEX, nullptr, BUILD_PREVIEW_LABEL_SIZE, 0, 0, BUILD_PREVIEW_WHITE,
        BUILD_PREVIEW_TEXT_HEIGHT, model.Get()));
    if (!preview) {
        return;
    }
    // As a placed improvement's: the icon lies unturned over the plot and
    // only the building below it takes the preview's turn.
    preview->SetSeparateModelTransform(1);
    std::string previewName = BUILD_PREVIEW_ICON_NAME;
    AppendUniqueSuffix(previewName);
    preview->SetName(previewName.c_str());
    // Both members are set only once both graphics exist, so a preview left here by a failed
    // creation is not possible.
    m_PlacementPreview = preview;
    m_PreviewModel = model;

    // Without manual placement the preview hangs in the scene hidden, at no real position, and
    // FollowPlacementCursor returns before it could show it.
    if (!IsBuildOptionOn(BUILD_OPTION_MANUAL_PLACEMENT)) {
        m_PlacementPosition[0] = 0.0f;
        m_PlacementPosition[1] = 0.0f;
        m_PlacementPosition[2] = 0.0f;
        preview->SetHidden(true);
        scene->AddNode(preview.Get());
        return;
    }
    // GetGroundPoint gives x, map y and height, whereas the kept position is x, height and map y.
    // Hence the swap of the last two, here and in the arguments of FindImprovementPlacement.
    m_PlacementPosition[0] = cursor[0];
    m_PlacementPosition[1] = cursor[2];
    m_PlacementPosition[2] = cursor[1];
    CSceneNode* root = BuildOverlayRoot(scene);
    if (m_BuildCity &&
        m_BuildCity->FindImprovementPlacement(cursor[0], cursor[2], cursor[1], type, &m_PlacementFootprint, 0) == 0) {
        m_BuildCity->UpdateBuildOverlay(root, type, m_ClothMapMode);
    }
    // The preview first stands right at the cursor, not at a plot's centre. m_PlacementFound is
    // still 0, so a click queues nothing until FollowPlacementCursor has found a plot.
    float place[16];
    SetTranslationMatrix(place, cursor[0], GetMapHeightAtPosition(cursor[0], cursor[1], 0), cursor[1]);
    preview->SetWorldMatrix(place);
    model->SetWorldMatrix(place);
    preview->SetHidden(false);
    scene->AddNode(preview.Get());
    if (m_BuildCity) {
        m_BuildCity->ComputePlacementSites(type);
        m_BuildCity->ShowBuildOverlay(root, type);
    }
}

// Runs from Update once a frame, not on mouse moves, so the preview also keeps up when the camera
// moves under a resting mouse. It decides m_PlacementFound, which the click relies on.
void CMainMapViewWindow::FollowPlacementCursor()
{
    if (m_Mode != MODE_CITY_BUILD || !m_PlacementPreview || !IsBuildOptionOn(BUILD_OPTION_MANUAL_PLACEMENT)) {
        return;
    }
    float ground[3] = {0.0f, 0.0f, 0.0f};
    GetGroundPoint(ground, m_LastMouseX, m_LastMouseY);
    m_PlacementPosition[0] = ground[0];
    m_PlacementPosition[1] = ground[2];
    m_PlacementPosition[2] = ground[1];
    CImprovementType* type = m_ChosenImprovement.Get();
    CSceneNode* root = BuildOverlayRoot(GetScene());
    // The search is given the footprint itself and the code below reads the plot's tile and centre
    // from it, so those reads must come after the search. Without a build city nothing is found.
    bool found = m_BuildCity && m_BuildCity->FindImprovementPlacement(ground[0], ground[2], ground[1], type,
                                                                      &m_PlacementFootprint, 0) != 0;
    if (found && IsHarborType(type)) {
        // A harbour faces the water; a plot without water beside it keeps
        // the turn it had and shows nothing to place.
        const CWorld* world = GetWorld();
        const int32_t facing =
            world != nullptr ? world->GetHarborDirection(m_PlacementFootprint.GetTileX(0), m_PlacementFootprint.GetTileY(0))
                             : -1;
        // The side of the water replaces the turn in m_PlacementOrientation. Without a world the
        // facing is -1, which is refused like a plot with no water.
        found = TakeHarborFacing(facing, m_PlacementOrientation);
    }
    if (!found) {
        if (m_BuildCity) {
            m_PlacementPreview->SetHidden(true);
            // The grid is made again only when the placement is lost.
            if (m_PlacementFound != 0) {
                m_BuildCity->UpdateBuildOverlay(root, type, 0);
            }
        }
        m_PlacementFound = 0;
        return;
    }
    m_PlacementFound = 1;
    // The plot's centre, where the improvement would stand.
    const float x = m_PlacementFootprint.GetPosition(0);
    const float y = m_PlacementFootprint.GetPosition(1);
    const float angle = float(m_PlacementOrientation) * BUILD_QUARTER_TURN;
    float turn[16];
    float place[16];
    float world[16];
    // The turn comes before the move, so the building spins about its own centre. The other way
    // round it would swing about the map's origin.
    SetRotationYMatrix(turn, angle);
    SetTranslationMatrix(place, x, GetMapHeightAtPosition(x, y, 0), y);
    MultiplyMatrices(world, turn, place);
    if (m_PreviewModel) {
        // The model gets its angle separately from the matrix. TurnPlacementPreview passes on only
        // this angle; the matrix follows at the next update.
        m_PreviewModel->SetMergedRotation(angle);
    }
    m_PlacementPreview->SetWorldMatrix(world);
    if (m_PreviewModel) {
        m_PreviewModel->SetWorldMatrix(world);
    }
    m_PlacementPreview->SetHidden(false);
}

void CMainMapViewWindow::TurnPlacementPreview(int32_t wheel)
{
    CImprovementType* type = m_ChosenImprovement.Get();
    if (type == nullptr || !m_PlacementPreview || !m_BuildCity) {
        return;
    }
    // The low four bits stand for the four quarters of a tile: 0011 counts 2 and turns by half
    // turns, 1111 counts 4 and turns by quarters.
    const int32_t quarters = std::popcount(m_PlacementFootprint.GetSubTileData().m_Value & 0xFu);
    m_PlacementOrientation = TurnPlacementOrientation(m_PlacementOrientation, quarters, wheel, IsHarborType(type));
    if (m_PreviewModel) {
        m_PreviewModel->SetMergedRotation(float(m_PlacementOrientation) * BUILD_QUARTER_TURN);
    }
}

// The order of the tests decides what a click means: first a move to another city of the player,
// then placing, then demolishing, and last leaving the mode.
void CMainMapViewWindow::OnCityBuildModeClick(const float ground[3], CBasicGameObject* picked)
{
    CWorld* world = GetWorld();
    const int32_t local = world != nullptr ? world->LocalPlayerIndex : -1;
    if (!m_BuildCity || world == nullptr) {
        return;
    }
    auto* improvement = dynamic_cast<CImprovement*>(picked);
    // Only the local player's own improvements lead to another city. A foreign one goes on to the
    // tests below like any other pick.
    if (improvement != nullptr && improvement->GetOwner() == local &&
        improvement->GetOwnerCityID() != m_BuildCity->GetCityID()) {
        SmartPtr<CCity> other;
        other.Attach(world->GetCityByID(improvement->GetOwnerCityID()));
        if (other) {
            // The old city is left completely before the new one is entered, since both calls work
            // on the same m_BuildCity, key maps and flight. The local pointer holds the new city
            // meanwhile.
            ChooseImprovement(nullptr);
            UpdateCityBuildMode();
            BeginCityBuildMode(other.Get());
            if (CMainGameWnd* screen = GetMainGameWnd()) {
                screen->EnterCityBuildMode(other.Get());
            }
            return;
        }
    }
    CImprovementType* type = m_ChosenImprovement.Get();
    if (type != nullptr && IsBuildOptionOn(BUILD_OPTION_MANUAL_PLACEMENT)) {
        // Only a place the preview showed can be asked for.
        if (m_PlacementFound == 0) {
            return;
        }
        CImprovementBuildInfo request(local, type);
        request.SetTile(m_PlacementFootprint.GetTileX(0), m_PlacementFootprint.GetTileY(0),
                        m_PlacementFootprint.GetQuarterData(0), 0);
        if (!IsHarborType(type)) {
            // The request counts facings in steps of two per quarter turn: orientations 0 to 3
            // become 0, 2, 4 and 6. A harbour's request keeps the facing it was made with.
            request.Facing = m_PlacementOrientation * 2;
        }
        m_BuildCity->RequestQueueImprovement(type, request, 1, 0);
        // The choice and the preview are kept, so further clicks can queue the same type again;
        // the grid is drawn anew after the request.
        m_BuildCity->ShowBuildOverlay(BuildOverlayRoot(GetScene()), type);
        return;
    }
    if (m_DemolishMode != 0) {
        COrvaneSectorMapper* mapper = GetWorldSectorMapper();
        if (mapper == nullptr) {
            return;
        }
        int32_t tileX = 0;
        int32_t tileY = 0;
        int32_t quadrant = 0;
        // The ground point is cut to whole units and yields both the tile and the quarter of it,
        // as up to four improvements can share one tile.
        mapper->WorldToTileQuadrant(int32_t(ground[0]), int32_t(ground[1]), tileX, tileY, quadrant);
        SmartPtr<CImprovement> standing;
        SmartPtr<CCityTileObject> tile;
        tile.Attach(m_BuildCity->FindTileObject(tileX, tileY));
        const int32_t slot = QuarterSlotOfQuadrant(quadrant);
        if (tile && slot >= 0) {
            standing.Attach(tile->GetSubTileImprovement(slot));
        }
        if (!standing) {
            // With nothing standing there, the click may still mean a forest: the tile must be at
            // distance 0 or 1 from the city. A distance of 2, or a negative one, ends the click
            // without a question.
            const int32_t distance = m_BuildCity->GetDistanceToCity(tileX, tileY);
            if (distance < 0 || distance > 1 || world->GetTerrainCategory(tileX, tileY) != BUILD_FOREST_CATEGORY) {
                return;
            }
            AskDestroyForest(tileX, tileY);
            SetCursor(BUILD_CURSOR_ARROW, 0);
            return;
        }
        // The hub holds the city: it is never demolished.
        if (standing->IsCityHub()) {
            return;
        }
        AskDestroyImprovement(standing.Get());
        SetCursor(BUILD_CURSOR_ARROW, 0);
        return;
    }
    // With nothing to place or demolish, a click on ground or on anything but an improvement
    // leaves the mode. A click on an improvement keeps it.
    if (improvement == nullptr) {
        UpdateCityBuildMode();
    }
}

void CMainMapViewWindow::BeginDemolishMode(const MWin* entry)
{
    if (m_Mode != MODE_CITY_BUILD) {
        return;
    }
    // Clears the chosen type as well. Otherwise a click would reach the placing branch, which is
    // tested before the demolishing one.
    ReleasePlacementPreview();
    m_DemolishMode = 1;
    m_ClearEntry = entry;
}

void CMainMapViewWindow::EndDemolishMode()
{
    if (m_Mode != MODE_CITY_BUILD) {
        return;
    }
    m_DemolishMode = 0;
    m_ClearEntry = nullptr;
}

// Starts the choice of a road's far end. Only a city of the local player can be a source; for any
// other the present mode stays.
void CMainMapViewWindow::BeginBuildRoadMode(CCity* city)
{
    const CWorld* world = GetWorld();
    if (city == nullptr || world == nullptr || city->GetOwnerPlayerId() != world->LocalPlayerIndex) {
        return;
    }
    m_Mode = MODE_ROAD_TARGET;
    SetCursor(BUILD_CURSOR_ROAD, 0);
    m_RoadSource.Reset();
    m_RoadTarget.Reset();
    m_RoadSource = SmartPtr<CCity>(city);
}

void CMainMapViewWindow::OnRoadTargetClick(CBasicGameObject* picked)
{
    // A target from an earlier click loses its selected look before the new pick is tested, so no
    // hub stays marked when this click hits nothing.
    if (m_RoadTarget) {
        SmartPtr<CImprovement> hub;
        hub.Attach(m_RoadTarget->GetCityHub());
        if (hub) {
            hub->SetSelectedLook(false);
        }
        m_RoadTarget.Reset();
    }
    const CWorld* world = GetWorld();
    auto* improvement = dynamic_cast<CImprovement*>(picked);
    if (improvement != nullptr && world != nullptr && m_RoadSource) {
        SmartPtr<CCity> city;
        city.Attach(world->GetCityByID(improvement->GetOwnerCityID()));
        // A road joins two cities: the source itself is no target.
        if (city && city.Get() != m_RoadSource.Get() &&
            city->GetOwnerPlayerId() == m_RoadSource->GetOwnerPlayerId()) {
            m_RoadTarget = city;
            SmartPtr<CImprovement> hub;
            hub.Attach(city->GetCityHub());
            if (hub) {
                hub->SetSelectedLook(true);
            }
            AskBuildRoad(m_RoadSource.Get(), m_RoadTarget.Get());
        }
    }
    // One click ends the mode whether or not it hit a valid city. EndBuildRoadMode also takes back
    // the selected look given above.
    EndBuildRoadMode();
}

void CMainMapViewWindow::EndBuildRoadMode()
{
    if (m_RoadSource && m_RoadTarget) {
        SmartPtr<CImprovement> hub;
        hub.Attach(m_RoadTarget->GetCityHub());
        if (hub) {
            hub->SetSelectedLook(false);
        }
    }
    // Only the road mode is ended here. If another mode has taken over in the meantime, it is left
    // running.
    if (m_Mode == MODE_ROAD_TARGET) {
        SetDefaultMode();
    }
    SetCursor(BUILD_CURSOR_ARROW, 0);
}
