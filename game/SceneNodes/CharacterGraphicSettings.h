#pragma once

#include <cstdint>

class IScene;
class ISceneNodeBatch;

// The process-wide values and small functions the character graphics
// share with a few other object graphics: the zoom-scale curve and the
// "ScaleOnZoom" preference, the outline size of every character, the
// batch that draws held items, the material values of the game
// definitions and the kinds of animation events.
//
// Threads: the curve is set while definitions load (perhaps on a loading
// thread) and read by the scene's update; the held-item batch is set by
// the world-map view and read where characters are drawn. Both are guarded
// by one lock, under which nothing but the batch's count is touched. The
// rest belongs to the game thread, except the preference, which is atomic.

// The kinds GetAnimationEventKind answers.
constexpr int32_t ANIMATION_EVENT_NONE = -1;
constexpr int32_t ANIMATION_EVENT_ATTACK_HIT = 0;
constexpr int32_t ANIMATION_EVENT_EFFECT_ATTACH = 1;
constexpr int32_t ANIMATION_EVENT_SWING = 2;
constexpr int32_t ANIMATION_EVENT_CAMERA_SHAKE = 3;

// The one held item: its model and the bone of the hand it is drawn in.
constexpr const char* HELD_ITEM_MODEL_FILE = "gfx\\hkb\\Characters\\Geometry\\Weapons\\Shovel.hkb";
constexpr const char* HELD_ITEM_BONE_NAME = "hand_right_Lcf";

// The character effect whose outline parameters the outline functions
// read and set.
constexpr const char* CHARACTER_OUTLINE_EFFECT_FILE = "OrvaneAnimationNode.fxo";

// ---- Zoom scale ----

// The five points of the curve, each a camera distance and the scale drawn
// there, in order of distance. The definitions hand theirs over once
// loaded; until then every value is 0.
void SetGFXScaleCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4);
// The scale at a camera distance, piecewise linear through the points:
// below the second point the first segment is extended, and from the
// fourth point on the last segment's line is bounded below by the last
// scale only. Two points at one distance make a step, the later point's
// scale holding from that distance on. 1 while the curve is all zero, and
// for a distance or a result that is not a finite number.
float ScaleByDistance(float distance);

// The "ScaleOnZoom" preference (section "Display"); returns the setting it
// replaces.
bool SetScaleOnZoom(bool scaleOnZoom);
bool IsScaleOnZoom();
// Decals and markers scale with their units: always 1.
int32_t IsUnitScalingEnabled();
// 0.16.
float GetFixedUnitScale();

// ---- Outline size ----
// Each works on the character effect's "OutlineSize" and
// "OutlineSizeDistanceModifier", whichever of the two it has; without a
// resource manager, or while the effect is missing or not made yet,
// nothing happens. The remembered values start at 0.5 and 1.5.

void SetCharacterOutlineSizeValues(float size, float distanceModifier);
// Remembers the effect's two values, then sets these: a view that needs a
// special outline for a while puts the old one back with
// ApplyCharacterOutlineSize.
void SetCharacterOutlineSize(float size, float distanceModifier);
// Sets the remembered values again.
void ApplyCharacterOutlineSize();

// ---- Held item ----

// Finds or makes the model batch of the held item in the scene (held here
// in place of any earlier one) and adds it to the scene; with a null
// scene or when no batch could be made the record holds none. 0.
int32_t CreateHeldItemBatch(IScene* scene);
// Lets go of the batch. 0.
int32_t ReleaseHeldItemBatch();
// With a reference for the caller; null while there is none.
ISceneNodeBatch* GetHeldItemBatch();

// ---- Material values of the game definitions ----
// The pewter value when pewter is set, else the value of the material id
// (0 .. 17; 0 for other ids); 0 without definitions.

float GetMaterialSpecularIntensity(int32_t materialId, bool pewter);
float GetMaterialSpecularExponent(int32_t materialId, bool pewter);
// Null for other ids and without definitions. Borrowed from the
// definitions: valid until they are replaced.
const char* GetMaterialEnvironmentMapName(int32_t materialId, bool pewter);

// ---- Animation events ----

// "AttackHit", "EffectAttach", "Swing" and "CameraShake" in any letter
// case give their kind; any other name, null included, ANIMATION_EVENT_NONE.
int32_t GetAnimationEventKind(const char* name);

// Every value back to its start, the held-item batch let go (tests, a new
// run).
void ResetCharacterGraphicSettings();
