#pragma once

#include <cstdint>

class CMapData;
class CMergedTileDesignGraphic;
class CParticleEffectNode;
class CScene;
class CSceneNode;
class CSectorMapper;
class CSelectionGraphic;
class CTacticalIconGraphic;
class CTerrainGraphic;
class CTextureWrapper;
class CTileDesign;
class CUnitMarkerGraphic;
class IScene;
struct GFXVector3;
struct SDefColor;

// The functions through which the game makes its scene graphics: each
// checks its arguments, builds the graphic, hands it its settings in a
// fixed order, initialises it with the scene and registers it
// (engine/SceneNodeRegistry.h). Each returns the graphic with one
// reference for the caller, or null with its "WARNING: " line.
//
// Threads: the thread that builds the scene (the game thread).

// The ground of sector (column, row) of the map mapper divides (borrowed);
// the map graphic set-up passes a water level of 30 and tile rates of 4 and
// 4. A non-zero flag shows the sector without fog of war. Scene, map data
// and a mapper dividing a map are required. A terrain whose Initialize
// failed is logged, registered and returned.
CTerrainGraphic* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                      int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                      int32_t flag);

// The scene-graphic factory's merged graphic of a tile design: made,
// registered at once (before its set-up), given the design, the colours
// (each of the first count, at most 18, replaced by the design's own
// colour of that index where it has one; the caller's array is copied,
// never written), the texture, the map kind, the four light colours, the
// world's fog-of-war colour, the two decals (the shadow decal only with
// the "Shadows" option on, at decalHeight + 0.25) and initialised in the
// scene, whose failure is logged and kept. One reference for the caller, one
// for the registry; null without a scene, effect name, design or colours
// (no message) or when memory runs out (logged). texture may be null.
//
// Threads: the thread that owns the scene.
CMergedTileDesignGraphic* CreateMergedTileDesignGraphic(IScene* scene, const char* effectFile, CTileDesign* design,
                                                        const SDefColor* colours, int32_t colourCount,
                                                        CTextureWrapper* texture, int32_t mapKind,
                                                        const SDefColor& ambient, const SDefColor& diffuse,
                                                        const SDefColor& rim0, const SDefColor& rim1,
                                                        int32_t decals, int32_t designOption, float decalHeight,
                                                        int32_t secondOption);

// An object's flat icon (TacticalIconGraphic.h): the picture imageFile
// drawn with effectFile (both required, neither empty), width x height
// world units, fading on the scene's level-of-detail value lodIndex,
// tinted by colour (RGBA; null for white); with a label of labelSize when
// labelText is neither null nor empty (the two further label values are
// handed on unused), its fade starting at textHeight; a label that cannot
// be made leaves the icon without one (the label's maker logs it).
// "WARNING: CreateTacticalIconGraphic - invalid parameters" for a missing
// argument, "WARNING: Failed to create tactical icon - out of memory", and
// "WARNING: Could not create tactical icon graphic: <picture>" when the
// icon could not be initialised (no quad batch). Unlike the graphics above
// it is not registered: it answers for its model, and the registry's walks
// would take it for the model's kind of graphic. It lives as long as its
// holders and lets its model go when it goes.
CTacticalIconGraphic* CreateTacticalIconGraphic(IScene* scene, const char* imageFile, const char* effectFile,
                                                float width, float height, int32_t lodIndex, const char* labelText,
                                                int32_t labelSize, int32_t labelValue1, int32_t labelValue2,
                                                const float* colour, float textHeight);
// The same, then the model wrapped: the icon takes the model's place under
// the model's parent and stands in for it. A null model makes a plain icon.
CTacticalIconGraphic* CreateTacticalIconGraphicForObject(IScene* scene, const char* imageFile,
                                                         const char* effectFile, float width, float height,
                                                         int32_t lodIndex, const char* labelText,
                                                         int32_t labelSize, int32_t labelValue1,
                                                         int32_t labelValue2, const float* colour,
                                                         float textHeight, CSceneNode* model);

// A unit's game piece (UnitMarkerGraphic.h): the piece model drawn with
// effectFile, fading in on the scene's level-of-detail value lodIndex,
// coloured by the first colourCount of colours (four floats each, at most
// 18; null keeps them white), initialised in the scene and registered.
// "WARNING: CreateUnitMarkerGraphic - invalid parameters" without a scene,
// a model or an effect name, "WARNING: CreateUnitMarkerGraphic - failed.
// out of memory", and "WARNING: CreateUnitMarkerGraphic - failed to
// initialize model <model> and effect <effect>" (the marker let go) when no
// piece batch can be had.
CUnitMarkerGraphic* CreateUnitMarkerGraphic(IScene* scene, const char* modelFile, const char* effectFile,
                                            int32_t lodIndex, const float* colours, uint32_t colourCount);
// The same, then the unit's graphic taken in (the marker takes its place),
// the unit's size on the piece set to placementScale, and the unit graphic
// told its marker: markerNode, or the marker itself when null. A null
// unitGraphic makes a plain marker.
CUnitMarkerGraphic* CreateUnitMarkerGraphicForObject(IScene* scene, const char* modelFile, const char* effectFile,
                                                     int32_t lodIndex, const float* colours, uint32_t colourCount,
                                                     CSceneNode* unitGraphic, float placementScale,
                                                     CSceneNode* markerNode);

// A selection ring (SelectionGraphic.h) of width x depth world units, its
// diffuse, tintable and animated textures (each may be null or empty: the
// ring's technique follows the ones it has), its tag and the height-map
// kind whose ground it lies on, initialised in the scene and registered.
// "WARNING: CreateSelectionGraphic - invalid parameters" without a scene,
// "WARNING: CreateSelectionGraphic - failed to create graphic - out of
// memory", and "WARNING: CreateSelectionGraphic - failed to initialize"
// (the ring let go) without the resource manager.
CSelectionGraphic* CreateSelectionGraphic(IScene* scene, float width, float depth, const char* diffuseTexture,
                                          const char* tintableTexture, const char* animatedTexture, int32_t tag,
                                          int32_t heightMapKind);

// A particle effect in the scene (ParticleEffectNode.h): the blueprint
// (effect sequence) name, the local-transform flag, the scale, the rotation
// about x, y and z (radians), the scene's level-of-detail value it runs on
// (-1: always) and, when hasTarget is set and target given, the point it
// aims at relative to the node; started in the scene and registered.
// "CreateParticleEffectNode - scene ptr is NULL" without a scene,
// "WARNING: CreateParticleEffectNode - failed. out of memory", and
// "WARNING: CreateParticleEffectNode - failed to initialize" (the node let
// go) without an effect manager.
CParticleEffectNode* CreateParticleEffectNode(IScene* scene, const char* blueprintName, int32_t useLocalTransform,
                                              float scale, float rotationX, float rotationY, float rotationZ,
                                              int32_t lodIndex, const GFXVector3* target, int32_t hasTarget);
// A cut scene's particle effect (the engine's CutSceneParticleFactory):
// the sequence at the scale, placed by the node's world position rather
// than its whole matrix, running at every zoom. Null as the factory says.
CSceneNode* CreateCutSceneParticleEffect(CScene* scene, const char* effectName, float scale);
