#pragma once

class CBasicGameObject;
class CCamera;
class CDXSASDrawManagerNode;
class CDXSASEngine;
class CDrawManagerNode;
class CScene;
class CUnitSceneViewWindow;
class ICamera;
struct GFXVector3;

// Where the close-up of a building on the world map puts its camera: the
// city details screen looks at a city's hub, the outpost upgrade window at
// an outpost. The camera stands south-east of the subject (135 degrees
// round the vertical axis), 36 degrees above its centre line and aims at a
// point 0.7 of the subject's height above the ground, far enough back that
// the subject fills the view.
//
// ComputeCloseUpCamera is pure arithmetic: no scene, camera or map is
// touched.

// The city's close-up stands this much further back than an outpost's, in
// world units: a city spreads beyond its hub.
constexpr float CLOSE_UP_CITY_EXTRA_DISTANCE = 150.0f;
constexpr float CLOSE_UP_OUTPOST_EXTRA_DISTANCE = 0.0f;

// Camera distance range of a close-up's own camera: from this to the map
// view's far distance.
constexpr float CLOSE_UP_MIN_DISTANCE = 300.0f;
// The height a subject without art (no graphic, or an empty bounding box)
// is seen with, in world units: about a keep's.
constexpr float CLOSE_UP_DEFAULT_HEIGHT = 80.0f;
// Perspective planes of a close-up's own camera.
constexpr float CLOSE_UP_NEAR_PLANE = 25.0f;
constexpr float CLOSE_UP_FAR_PLANE = 77000.0f;

// subjectPosition: the subject's world position (x and z are used; the
// ground is y = 0). height: the subject's bounding-box height
// (CLOSE_UP_DEFAULT_HEIGHT when it is not above 0); the camera stands at
// least CLOSE_UP_MIN_DISTANCE from the aimed point. fieldOfView:
// the camera's vertical field of view in radians. extraDistance: one of the
// constants above. outPosition gets the camera's position, outDirection its
// normalised view direction; either may be null.
void ComputeCloseUpCamera(const GFXVector3& subjectPosition, float height, float fieldOfView, float extraDistance,
                          GFXVector3* outPosition, GFXVector3* outDirection);

// The scene-view callbacks (ModelViewDrawNodeFactory and Filler) with
// which a close-up's scene control draws the world map's scene as the map
// view draws it: the map's own draw node, filled through the scene's
// camera (the close-up's while it shows). Render thread rules as the map
// view's own.
CDXSASDrawManagerNode* CreateWorldMapCloseUpDrawNode(CDrawManagerNode* parent, CDXSASEngine* engine);
void FillWorldMapCloseUpDrawNode(CDXSASDrawManagerNode* node, CScene* scene);

// The whole close-up of a building: the screen's camera becomes the active
// camera of the map's scene before the scene control takes the scene (the
// control fits the active camera to itself, and the map's camera is left
// untouched), the control shows the world map's scene (paused there: the
// screen advances the map itself with UpdateMapObjectAnimations), and the
// screen's camera starts from the map's pose, field of view and distance,
// takes the control's viewport with the close-up planes and the distance
// range, and is aimed at the subject (its graphic's bounding-box height,
// its ground position x, y as the scene's x, z). Its free direction reaches
// the aimed point, so that the distance fog, which scales with the eye's
// distance to the target, lies beyond the subject as on the map. savedMapCamera: what an earlier set-up saved
// (null for none). Answers the map camera to give back later (the saved
// one when the close-up was already active), or savedMapCamera unchanged
// when nothing could be set up (no control, subject, map view, scene or
// camera). Game thread only.
ICamera* SetUpWorldMapCloseUp(CUnitSceneViewWindow* control, CCamera& camera, CBasicGameObject* subject,
                              float extraDistance, ICamera* savedMapCamera);
// The map's scene gets savedMapCamera back when the close-up camera is
// still active in it, and the control lets go of the shared scene. Either
// may be null.
void EndWorldMapCloseUp(CUnitSceneViewWindow* control, const CCamera& camera, ICamera* savedMapCamera);
