#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CUnit;
class CUnitSceneViewWindow;

// How the unit screens stage one figure in their scene views: the
// cut-scenes they name, the one order in which a view takes its settings
// before a rebuild, and the cloth poses a card picture can stand in.
//
// The order matters: ClearCamera first (framing from the unit's bounds
// happens in the rebuild), the cut-scene before the unit (a mount change
// marks the stage again), the animation after the unit, an explicit camera
// last so that it wins over the framing.
//
// Threads: game thread (screens).

// The design page's preview, the designs list's preview and the card picture.
inline constexpr const char* UNIT_DESIGN_FAR_CUT_SCENE = "UnitDesign_Far";
inline constexpr const char* UNIT_DESIGN_CLOSE_CUT_SCENE = "UnitDesign_Close";
inline constexpr const char* INFO_CARD_CUT_SCENE = "InfoCardCutScene";
// The stance shown without a unit to ask.
inline constexpr int32_t EQUIP_IDLE_ANIMATION_TYPE = 2;

// A camera told to a scene view: where it stands, what it looks at, and its
// field of view in radians.
struct SUnitSceneCamera
{
    float target[3] = {0.0f, 0.0f, 0.0f};
    float position[3] = {0.0f, 0.0f, 0.0f};
    float fieldOfView = 0.0f;
};

struct SUnitSceneViewSettings
{
    const char* cutScene = nullptr;   // null stages no cut-scene name (empty)
    int32_t animationType = EQUIP_IDLE_ANIMATION_TYPE;
    int32_t animationIndex = -1;      // -1: the view's own choice in the sub pack
    bool frameUnit = false;           // the unit's own framing: the stored camera cleared first
    // Borrowed for the call; null keeps the camera the view has (or the
    // framing when frameUnit is set).
    const SUnitSceneCamera* camera = nullptr;
    // Everything rebuilt, not only what changed: the stage's background and
    // flip come from the unit's type only on a full rebuild.
    bool rebuildAll = false;
};

// Applies the settings in the order above, with the unit (null allowed:
// nothing new shown), then rebuilds the scene.
void ShowUnitInSceneView(CUnitSceneViewWindow& view, CUnit* unit, const SUnitSceneViewSettings& settings);

// The design page's preview: "UnitDesign_Far", the stance (type, 0).
void ShowDesignPreview(CUnitSceneViewWindow& view, CUnit* unit, int32_t stanceAnimation);
// The designs list's preview: "UnitDesign_Close", the stance (type, 0).
void ShowDesignListPreview(CUnitSceneViewWindow& view, CUnit* unit, int32_t stanceAnimation);
// The card picture: "InfoCardCutScene", cloth pose poseIndex, everything
// rebuilt so that the type's card background and flip reach the stage.
// The camera the view holds stays (a pose's camera is set before).
void ShowCardPose(CUnitSceneViewWindow& view, CUnit* unit, int32_t poseIndex);

// One pose of a pack's first "ClothPose" sub pack.
struct SClothPose
{
    int32_t index = 0;            // the animation's index in the sub pack (the pose index)
    std::string animation;        // the animation's internal name
    std::string thumbnail;        // its "ThumbnailImage"; may be empty
    SUnitSceneCamera camera;      // its preferred camera
};

// The poses of the first sub pack of type "ClothPose" of the named
// animation pack, in sub-pack order; animations not defined are left out
// (their index is skipped, not reused). Empty for an unknown pack or one
// without cloth poses.
std::vector<SClothPose> CollectClothPoses(const char* animationPackName);
