/*
 * Builds the game's scene graphics, each function in its own run of the same steps: refuse bad
 * arguments, allocate without throwing, take the caller's reference, hand over the settings,
 * initialise, register. Settings go in before Initialize, so that it finds them in place. The
 * functions part ways when Initialize fails: terrain and merged tile designs are kept and
 * returned, while icons, markers, selection rings and particle effects are released and null comes
 * back. The two ForObject functions build on the plain ones and attach the object's node to the
 * finished graphic afterwards.
 */
#include "game/SceneNodes/SceneGraphicFactory.h"

#include "engine/Core/DebugLog.h"
#include "engine/IScene.h"
#include "engine/Scene.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/Core/PrefsOptionTable.h"
#include "game/Defs/DefValueTypes.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/SceneNodes/ParticleEffectNode.h"
#include "game/SceneNodes/SelectionGraphic.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/UnitMarkerGraphic.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/Shell/WorldLighting.h"

#include <algorithm>
#include <new>

namespace
{
// The index under which the preferences table is asked for the shadows switch.
constexpr int32_t FACTORY_SHADOWS_OPTION = 13;
// The shadow decal lies this far above the ground decal.
constexpr float FACTORY_SHADOW_DECAL_RAISE = 0.25f;

// Asked anew for each merged design, so a changed option reaches the designs made after the change
// through this factory.
bool FactoryShadowsOptionOn()
{
    // Without preferences (tools, tests) designs keep their shadows.
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    // The null test must come first, as it keeps the option from being read through a null table.
    return options == nullptr || options->GetBoolOption(FACTORY_SHADOWS_OPTION) != 0;
}
} // namespace

// The light values come from the world's defaults rather than from the caller, so sectors made
// here under unchanged defaults are lit alike. Null is returned for bad arguments or lack of
// memory, but not for a failed Initialize, so a caller that gets a terrain can't conclude that its
// set-up succeeded.
CTerrainGraphic* CreateTerrainGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                      int32_t row, float waterLevel, float tileRateX, float tileRateZ,
                                      int32_t flag)
{
    // A mapper that divides no map gives the sector no tiles to lay out.
    if (scene == nullptr || mapData == nullptr || mapper == nullptr || !mapper->IsInitialized()) {
        EchoDebugMessage("WARNING: CreateTerrainGraphic - invalid parameters");
        return nullptr;
    }
    // The nothrow form gives null when memory runs out, which is what makes the test below
    // meaningful; plain new would throw past it.
    CTerrainGraphic* terrain = new (std::nothrow) CTerrainGraphic();
    if (terrain == nullptr) {
        EchoDebugMessage("WARNING: CreateTerrainGraphic - failed to create terrain");
        return nullptr;
    }
    // The caller's reference is taken before any other call, so a reference that the set-up takes
    // and drops again can't bring the count to zero and destroy the terrain halfway.
    terrain->AddRef();
    terrain->SetMapData(mapData, mapper, column, row, waterLevel, tileRateX, tileRateZ);

    SDefVector3 direction;
    GetDefaultWorldTerrainLightDir(direction);
    const float towards[3] = {direction.x, direction.y, direction.z};
    terrain->SetLightDirection(towards);
    // One colour variable serves all four lights in turn, so each value must be handed to the
    // terrain before the next one overwrites it.
    SDefColor colour;
    GetDefaultWorldTerrainLightDiffuse(colour);
    const float diffuse[4] = {colour.r, colour.g, colour.b, colour.a};
    terrain->SetLightDiffuse(diffuse);
    GetDefaultWorldTerrainLightAmbient(colour);
    const float ambient[4] = {colour.r, colour.g, colour.b, colour.a};
    terrain->SetLightAmbient(ambient);
    colour = GetDefaultWorldTerrainRimLightColor0();
    terrain->SetRimLightColor0(colour.r, colour.g, colour.b, colour.a);
    colour = GetDefaultWorldTerrainRimLightColor1();
    terrain->SetRimLightColor1(colour.r, colour.g, colour.b, colour.a);
    // The flag can only switch the fog off; zero leaves the terrain with whatever it was
    // constructed with.
    if (flag != 0) {
        terrain->DisableFogOfWar();
    }
    // A sector whose set-up failed is kept all the same: its next update
    // finds what is missing and draws without it.
    if (FAILED(terrain->Initialize(scene))) {
        // The casts match %ld, since int32_t is not long on every platform.
        EchoDebugMessage("WARNING: CreateTerrainGraphic - the terrain failed to initialize (sector %ld-%ld)",
                         static_cast<long>(column), static_cast<long>(row));
    }
    // Registration happens whether or not Initialize succeeded, so a kept sector is also found
    // through the registry.
    RegisterSceneNode(terrain);
    return terrain;
}

// Bad arguments give null silently here, while a failed allocation is logged. The texture isn't
// tested because null is allowed for it. The design is read during the build for its colours,
// decal names and internal name, so it must be valid for the whole call.
CMergedTileDesignGraphic* CreateMergedTileDesignGraphic(IScene* scene, const char* effectFile, CTileDesign* design,
                                                        const SDefColor* colours, int32_t colourCount,
                                                        CTextureWrapper* texture, int32_t mapKind,
                                                        const SDefColor& ambient, const SDefColor& diffuse,
                                                        const SDefColor& rim0, const SDefColor& rim1,
                                                        int32_t decals, int32_t designOption, float decalHeight,
                                                        int32_t maskFilter)
{
    if (scene == nullptr || effectFile == nullptr || design == nullptr || colours == nullptr) {
        return nullptr;
    }
    auto* graphic = new (std::nothrow) CMergedTileDesignGraphic(effectFile);
    if (graphic == nullptr) {
        EchoDebugMessage("Failed to allocate memory to create a merged tile design graphic");
        return nullptr;
    }
    graphic->AddRef();
    // Nothing below returns null, so a graphic entered here this early never has to be taken out
    // of the registry again by this function.
    RegisterSceneNode(graphic);
    graphic->SetTileDesign(design);
    // The design's own colours win; the caller's array is read, never
    // written, since callers share one array between many designs.
    const int32_t count = std::clamp<int32_t>(colourCount, 0, CTileDesign::COLOR_SLOT_COUNT);
    // The clamp guards both ends: a count of -1 becomes 0 and the loop is skipped, and with 18
    // slots a count of 25 becomes 18, so no slot past the last is set.
    for (int32_t index = 0; index < count; ++index) {
        // The local array starts with the caller's colour, and the design overwrites it where it
        // has its own. That is why the result of GetOverrideColor can be ignored: without an
        // override the caller's colour is still there.
        float rgba[4] = {colours[index].r, colours[index].g, colours[index].b, colours[index].a};
        design->GetOverrideColor(index, rgba);
        graphic->SetMaterialColor(index, rgba);
    }
    graphic->SetTerrainTexture(texture);
    graphic->SetMapKind(mapKind);
    graphic->SetLightAmbient(ambient.r, ambient.g, ambient.b, ambient.a);
    graphic->SetLightDiffuse(diffuse.r, diffuse.g, diffuse.b, diffuse.a);
    graphic->SetRimLightDiffuse0(rim0.r, rim0.g, rim0.b, rim0.a);
    graphic->SetRimLightDiffuse1(rim1.r, rim1.g, rim1.b, rim1.a);
    graphic->SetDesignOption(designOption);
    // The fog colour is taken from the world's defaults, unlike the four light colours above,
    // which the caller supplies.
    SDefColor fog;
    GetDefaultWorldFOWFadeColor(fog);
    graphic->SetFOWColor(GFXColorValue{fog.r, fog.g, fog.b, fog.a});
    graphic->SetMaskFilter(maskFilter);
    // The whole condition is evaluated before the ?:, so the decal is on only with a non-zero flag
    // and a decal name. With decals 1 and an empty name, 0 is passed, still together with the
    // height.
    graphic->SetGroundDecalEnabled(decals != 0 && !design->GetDecalName().empty() ? 1 : 0, decalHeight);
    // The shadow needs the flag, the option and a shadow texture, each tested only if the one
    // before holds. At a decalHeight of 0.5 the ground decal lies at 0.5 and the shadow at 0.75;
    // without the raise both would share one height.
    graphic->SetShadowDecal(decals != 0 && FactoryShadowsOptionOn() && !design->GetHighResShadow().empty() ? 1 : 0,
                            decalHeight + FACTORY_SHADOW_DECAL_RAISE);
    // A graphic whose set-up failed stays registered and draws what it has.
    if (FAILED(graphic->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateMergedTileDesignGraphic - the graphic failed to initialize (design %s)",
                         design->GetInternalName());
    }
    return graphic;
}

CTacticalIconGraphic* CreateTacticalIconGraphic(IScene* scene, const char* imageFile, const char* effectFile,
                                                float width, float height, int32_t lodIndex, const char* labelText,
                                                int32_t labelSize, int32_t labelValue1, int32_t labelValue2,
                                                const float* colour, float textHeight)
{
    if (scene == nullptr || imageFile == nullptr || imageFile[0] == '\0' || effectFile == nullptr ||
        effectFile[0] == '\0') {
        EchoDebugMessage("WARNING: CreateTacticalIconGraphic - invalid parameters");
        return nullptr;
    }
    auto* icon = new (std::nothrow) CTacticalIconGraphic();
    if (icon == nullptr) {
        EchoDebugMessage("WARNING: Failed to create tactical icon - out of memory");
        return nullptr;
    }
    icon->AddRef();
    icon->SetImageFile(imageFile);
    icon->SetEffectFile(effectFile);
    icon->SetIconSize(width, height);
    icon->SetLODIndex(lodIndex);
    // A colour that is given must point to four floats. With null the setter isn't called and the
    // icon keeps its initial colour.
    if (colour != nullptr) {
        icon->SetIconColor(colour[0], colour[1], colour[2], colour[3]);
    }
    icon->SetTextHeight(textHeight);
    // The label is made before Initialize has given the icon its scene, so the scene is passed
    // along here.
    if (labelText != nullptr && labelText[0] != '\0') {
        // An icon whose label could not be made shows without one.
        icon->SetLabelText(scene, labelSize, labelText, labelValue1, labelValue2);
    }
    if (FAILED(icon->Initialize(scene))) {
        EchoDebugMessage("WARNING: Could not create tactical icon graphic: %s", imageFile);
        // This drops the reference taken after construction; the pointer must not be used
        // afterwards, which is why the message comes first and names the file, not the icon.
        icon->Release();
        return nullptr;
    }
    return icon;
}

// If the icon can't be made, null is returned before the model is touched, so the object keeps its
// place in the scene.
CTacticalIconGraphic* CreateTacticalIconGraphicForObject(IScene* scene, const char* imageFile,
                                                         const char* effectFile, float width, float height,
                                                         int32_t lodIndex, const char* labelText,
                                                         int32_t labelSize, int32_t labelValue1,
                                                         int32_t labelValue2, const float* colour,
                                                         float textHeight, CSceneNode* model)
{
    CTacticalIconGraphic* icon = CreateTacticalIconGraphic(scene, imageFile, effectFile, width, height, lodIndex,
                                                           labelText, labelSize, labelValue1, labelValue2, colour,
                                                           textHeight);
    // After Initialize, which lets go of any model.
    if (icon != nullptr) {
        icon->SetModelNode(model);
    }
    return icon;
}

// The marker is registered only once Initialize has succeeded, so the failure path needs a Release
// and no removal from the registry.
CUnitMarkerGraphic* CreateUnitMarkerGraphic(IScene* scene, const char* modelFile, const char* effectFile,
                                            int32_t lodIndex, const float* colours, uint32_t colourCount)
{
    if (scene == nullptr || modelFile == nullptr || modelFile[0] == '\0' || effectFile == nullptr ||
        effectFile[0] == '\0') {
        EchoDebugMessage("WARNING: CreateUnitMarkerGraphic - invalid parameters");
        return nullptr;
    }
    auto* marker = new (std::nothrow) CUnitMarkerGraphic();
    if (marker == nullptr) {
        EchoDebugMessage("WARNING: CreateUnitMarkerGraphic - failed. out of memory");
        return nullptr;
    }
    marker->AddRef();
    marker->SetModelName(modelFile);
    marker->SetEffectName(effectFile);
    marker->SetLODCalculator(lodIndex);
    // The array is read in groups of four floats: a count of 2 covers 8 floats.
    marker->SetColors(colours, colourCount);
    if (FAILED(marker->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateUnitMarkerGraphic - failed to initialize model %s and effect %s", modelFile,
                         effectFile);
        marker->Release();
        return nullptr;
    }
    RegisterSceneNode(marker);
    return marker;
}

// The unit's graphic is attached after the marker has been initialised and registered. If the
// marker can't be made, the unit's graphic is left as it was; if there is no unit graphic,
// placementScale and markerNode go unused.
CUnitMarkerGraphic* CreateUnitMarkerGraphicForObject(IScene* scene, const char* modelFile, const char* effectFile,
                                                     int32_t lodIndex, const float* colours, uint32_t colourCount,
                                                     CSceneNode* unitGraphic, float placementScale,
                                                     CSceneNode* markerNode)
{
    CUnitMarkerGraphic* marker = CreateUnitMarkerGraphic(scene, modelFile, effectFile, lodIndex, colours, colourCount);
    if (marker == nullptr || unitGraphic == nullptr) {
        return marker;
    }
    marker->SetUnitGraphic(unitGraphic);
    marker->SetPlacementScale(placementScale);
    void* out = nullptr;
    // The result is read as a truth value, not as an HRESULT, where success would be 0. A node
    // that is no character graphic simply isn't told about the marker. The cast must start from
    // the pointer written to out, as the interface may lie at another address than the node.
    if (unitGraphic->QueryInterface(IID_CHARACTER_GRAPHIC, &out) && out != nullptr) {
        auto* character = static_cast<ICharacterGraphic*>(out);
        character->SetMarkerGraphic(markerNode != nullptr ? markerNode : marker);
        // Balances the reference that the query handed out; leaving it out would keep the
        // character alive.
        character->Release();
    }
    return marker;
}

// Only the scene is checked here; the three texture names are passed on as they come, since each
// may be missing.
CSelectionGraphic* CreateSelectionGraphic(IScene* scene, float width, float depth, const char* diffuseTexture,
                                          const char* tintableTexture, const char* animatedTexture, int32_t tag,
                                          int32_t heightMapKind)
{
    if (scene == nullptr) {
        EchoDebugMessage("WARNING: CreateSelectionGraphic - invalid parameters");
        return nullptr;
    }
    auto* ring = new (std::nothrow) CSelectionGraphic();
    if (ring == nullptr) {
        EchoDebugMessage("WARNING: CreateSelectionGraphic - failed to create graphic - out of memory");
        return nullptr;
    }
    ring->AddRef();
    ring->SetWidth(width);
    ring->SetDepth(depth);
    // The texture setters run before Initialize, so they are given the scene themselves.
    ring->SetDiffuseTexture(scene, diffuseTexture);
    ring->SetTintableTexture(scene, tintableTexture);
    ring->SetAnimatedTexture(scene, animatedTexture);
    ring->SetTag(tag);
    ring->SetHeightMapKind(heightMapKind);
    if (FAILED(ring->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateSelectionGraphic - failed to initialize");
        ring->Release();
        return nullptr;
    }
    RegisterSceneNode(ring);
    return ring;
}

// Everything that shapes the effect is set before Initialize, because that call starts it.
CParticleEffectNode* CreateParticleEffectNode(IScene* scene, const char* blueprintName, int32_t useLocalTransform,
                                              float scale, float rotationX, float rotationY, float rotationZ,
                                              int32_t lodIndex, const GFXVector3* target, int32_t hasTarget)
{
    if (scene == nullptr) {
        EchoDebugMessage("CreateParticleEffectNode - scene ptr is NULL");
        return nullptr;
    }
    auto* node = new (std::nothrow) CParticleEffectNode();
    if (node == nullptr) {
        EchoDebugMessage("WARNING: CreateParticleEffectNode - failed. out of memory");
        return nullptr;
    }
    node->AddRef();
    node->SetBlueprintName(blueprintName);
    node->SetEffectScale(scale);
    node->SetRotation(rotationX, rotationY, rotationZ);
    node->SetUseLocalTransform(useLocalTransform);
    node->SetLODIndex(lodIndex);
    // Both the flag and the pointer are needed. The cut-scene function below passes a valid
    // pointer with a flag of 0, so its zero vector is never taken as a target.
    if (hasTarget != 0 && target != nullptr) {
        node->SetTarget(*target);
    }
    if (FAILED(node->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateParticleEffectNode - failed to initialize");
        node->Release();
        return nullptr;
    }
    RegisterSceneNode(node);
    return node;
}

// Fills in the fixed choices for a cut scene: no local transform, no rotation, level-of-detail
// index -1 and no target. The node's reference passes on to the caller unchanged.
CSceneNode* CreateCutSceneParticleEffect(CScene* scene, const char* effectName, float scale)
{
    const GFXVector3 noTarget{0.0f, 0.0f, 0.0f};
    return CreateParticleEffectNode(scene, effectName, 0, scale, 0.0f, 0.0f, 0.0f, -1, &noTarget, 0);
}
