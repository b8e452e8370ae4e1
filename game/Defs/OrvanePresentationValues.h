#pragma once

#include "game/Defs/DefValueTypes.h"

#include <array>
#include <cstdint>
#include <string>

// Material codes index the specular and environment-map tables; the data's
// tags set codes 1 (Skin) to 15 (Water), codes 0, 16 and 17 keep their
// defaults unless the lighting window changes them.
constexpr int32_t MATERIAL_CODE_COUNT = 18;

// The presentation constants of the global constants record: world lighting,
// materials, distance fog, animation playback, cursors, the mini-map, the
// tactical highlights, the graphic scale curve and a few effect names. Each
// member is named after the XML tag that sets it (the material tables after
// the tags' common stem) and starts at the value used when the data gives
// none.
struct SOrvanePresentationValues
{
    // Lighting. Light and rim colours read from data get alpha 1.
    SDefVector3 DefaultWorldLightDir{0.2f, -1.0f, 0.9f};
    SDefVector3 DefaultWorldTerrainLightDir{0.0f, -1.0f, 0.0f};
    SDefColor DefaultWorldLightAmbient{0.4f, 0.4f, 0.5f, 1.0f};
    SDefColor DefaultWorldTerrainLightAmbient{0.4f, 0.4f, 0.5f, 1.0f};
    SDefColor DefaultWorldLightDiffuse{0.95f, 0.95f, 0.95f, 1.0f};
    SDefColor DefaultWorldTerrainLightDiffuse{0.95f, 0.95f, 0.95f, 1.0f};
    SDefVector3 DefaultWorldRimLightDirection0;
    SDefVector3 DefaultWorldRimLightDirection1;
    SDefVector3 DefaultWorldTerrainRimLightDirection0;
    SDefVector3 DefaultWorldTerrainRimLightDirection1;
    SDefColor DefaultWorldRimLightColor0{0.25f, 0.25f, 0.0f, 1.0f};
    SDefColor DefaultWorldTerrainRimLightColor0{0.25f, 0.25f, 0.0f, 1.0f};
    SDefColor DefaultWorldRimLightColor1{0.0f, 0.0f, 0.1f, 1.0f};
    SDefColor DefaultWorldTerrainRimLightColor1{0.0f, 0.0f, 0.1f, 1.0f};
    float DefaultWorldLightRotation = 1.5707964f;            // pi/2
    float DefaultWorldTerrainLightRotation = 1.5707964f;     // pi/2, as the world light
    SDefColor DefaultWorldFOWFadeColor{0.65f, 0.65f, 0.65f, 0.65f};
    float DefaultShadowTransparency = 0.5f;

    // Materials, indexed by material code.
    std::array<float, MATERIAL_CODE_COUNT> MaterialSpecularIntensity{};
    std::array<float, MATERIAL_CODE_COUNT> MaterialSpecularExponent{};
    std::array<std::string, MATERIAL_CODE_COUNT> MaterialEnvironmentMap{};   // texture names
    float MaterialSpecularIntensity_Pewter = 0.5f;
    float MaterialSpecularExponent_Pewter = 16.0f;
    std::string MaterialEnvironmentMap_Pewter;

    // Distance fog of the world camera, per camera angle and zoom.
    float DistanceFogLowAngleZoomedInNearPlane = 1.5f;
    float DistanceFogLowAngleZoomedInFarPlane = 5.0f;
    float DistanceFogLowAngleZoomedMidNearPlane = 1.5f;
    float DistanceFogLowAngleZoomedMidFarPlane = 5.0f;
    float DistanceFogLowAngleZoomedOutNearPlane = 1.5f;
    float DistanceFogLowAngleZoomedOutFarPlane = 5.0f;
    float DistanceFogMidAngleZoomedInNearPlane = 1.5f;
    float DistanceFogMidAngleZoomedInFarPlane = 5.0f;
    float DistanceFogMidAngleZoomedMidNearPlane = 1.5f;
    float DistanceFogMidAngleZoomedMidFarPlane = 5.0f;
    float DistanceFogMidAngleZoomedOutNearPlane = 1.5f;
    float DistanceFogMidAngleZoomedOutFarPlane = 5.0f;
    float DistanceFogHighAngleZoomedInNearPlane = 1.5f;
    float DistanceFogHighAngleZoomedInFarPlane = 5.0f;
    float DistanceFogHighAngleZoomedMidNearPlane = 1.5f;
    float DistanceFogHighAngleZoomedMidFarPlane = 5.0f;
    float DistanceFogHighAngleZoomedOutNearPlane = 1.5f;
    float DistanceFogHighAngleZoomedOutFarPlane = 5.0f;
    float DistanceFogClipZoomLevel = 0.8f;                    // a fraction; the data gives percent

    // Animation playback speeds: a world and a tactical value per kind.
    float PlaybackSpeedModifier_All = 1.0f;
    float PlaybackSpeedModifierTactical_All = 1.0f;
    float PlaybackSpeedModifier_Idle = 1.0f;
    float PlaybackSpeedModifierTactical_Idle = 1.0f;
    float PlaybackSpeedModifier_BattleIdle = 1.0f;
    float PlaybackSpeedModifierTactical_BattleIdle = 1.0f;
    float PlaybackSpeedModifier_Greeting = 1.0f;
    float PlaybackSpeedModifierTactical_Greeting = 1.0f;
    float PlaybackSpeedModifier_Run = 1.0f;
    float PlaybackSpeedModifierTactical_Run = 1.0f;
    float PlaybackSpeedModifier_Death = 1.0f;
    float PlaybackSpeedModifierTactical_Death = 1.0f;
    float PlaybackSpeedModifier_Attack = 1.0f;
    float PlaybackSpeedModifierTactical_Attack = 1.0f;
    float PlaybackSpeedModifier_AttackKill = 1.0f;
    float PlaybackSpeedModifierTactical_AttackKill = 1.0f;
    float PlaybackSpeedModifier_OnHit = 1.0f;
    float PlaybackSpeedModifierTactical_OnHit = 1.0f;
    float PlaybackSpeedModifier_Dodge = 1.0f;
    float PlaybackSpeedModifierTactical_Dodge = 1.0f;
    float PlaybackSpeedModifier_CastSpell = 1.0f;
    float PlaybackSpeedModifierTactical_CastSpell = 1.0f;
    float PlaybackSpeedModifier_Victory = 1.0f;
    float PlaybackSpeedModifierTactical_Victory = 1.0f;
    float PlaybackSpeedModifier_Awaken = 1.0f;
    float PlaybackSpeedModifierTactical_Awaken = 1.0f;
    float PlaybackSpeedModifier_KnockedProne = 1.0f;
    float PlaybackSpeedModifierTactical_KnockedProne = 1.0f;
    float PlaybackSpeedModifier_Recover = 1.0f;
    float PlaybackSpeedModifierTactical_Recover = 1.0f;
    float PlaybackSpeedModifier_Stunned = 1.0f;
    float PlaybackSpeedModifierTactical_Stunned = 1.0f;
    float MovementSpeedModifier = 1.0f;
    float MovementSpeedModifierTactical = 1.0f;
    float MeleeAttackDistance = 12.0f;                        // attack approach distances
    float WideAttackDistance = 30.0f;
    float DeathFlybackMinDistance = 0.0f;
    float DeathFlybackMaxDistance = 0.0f;
    float DeathFlybackMinTime = 0.0f;
    float DeathFlybackMaxTime = 0.0f;

    // Cursors (texture names).
    std::string SelectionCursorTextureOwner;
    std::string SelectionCursorTextureOwnerAnimated;
    std::string SelectionCursorTextureOwnerTintable;
    std::string SelectionCursorTextureEnemy;
    std::string SelectionCursorTextureEnemyAnimated;
    std::string SelectionCursorTextureEnemyTintable;
    std::string SelectionCursorTextureFriendly;
    std::string SelectionCursorTextureFriendlyAnimated;
    std::string SelectionCursorTextureFriendlyTintable;
    std::string SelectionCursorTextureNeutral;
    std::string SelectionCursorTextureNeutralAnimated;
    std::string SelectionCursorTextureNeutralTintable;
    std::string DestinationCursorTexture;
    std::string DestinationCursorTextureAnimated;
    std::string DestinationCursorTextureTintable;
    float SelectionCursorScale = 1.0f;
    float DestinationCursorScale = 1.0f;

    // Mini-map. The per-terrain appearances are a list of the record.
    std::string MiniMapFogTexture;
    int32_t MiniMapFogAlpha = 150;
    std::string MiniMapBackgroundTexture;
    SDefColor MiniMapFrustumColor{200.0f / 255.0f, 200.0f / 255.0f, 200.0f / 255.0f, 1.0f};
    SDefColor MiniMapCoastalColor{64.0f / 255.0f, 51.0f / 255.0f, 56.0f / 255.0f, 1.0f};

    // Tactical highlights; the data gives alpha, red, green, blue (0..255).
    SDefColor TacticalUnitIndicatorHighlightColor{1.0f, 1.0f, 0.0f, 191.0f / 255.0f};
    SDefColor TacticalMoveHighlightColor{0.0f, 1.0f, 0.0f, 191.0f / 255.0f};
    SDefColor TacticalMoveRangeHighlightColor{1.0f, 1.0f, 0.0f, 1.0f};
    SDefColor TacticalAttackHighlightColor{1.0f, 0.0f, 0.0f, 191.0f / 255.0f};
    SDefColor TacticalSpellCastingHighlightColor{0.0f, 1.0f, 0.0f, 191.0f / 255.0f};
    SDefColor TacticalSpellTargetHighlightColor{0.0f, 1.0f, 0.0f, 191.0f / 255.0f};
    SDefColor TacticalSpellBadTargetHighlightColor{0.6f, 0.0f, 0.0f, 191.0f / 255.0f};

    // Graphic scale points (x, y) of the object graphics' scale curve.
    float GFXScale_X0 = 0.0f;
    float GFXScale_Y0 = 3.0f;
    float GFXScale_X1 = 0.4f;
    float GFXScale_Y1 = 2.5f;
    float GFXScale_X2 = 0.8f;
    float GFXScale_Y2 = 1.5f;
    float GFXScale_X3 = 0.97f;
    float GFXScale_Y3 = 1.0f;
    float GFXScale_X4 = 0.98f;
    float GFXScale_Y4 = 0.5f;

    // Names.
    std::string DefenseDisplayIcon_Higher;   // icon textures
    std::string DefenseDisplayIcon_Lower;
    std::string DeathwardEffect;             // effect name read by tactical units

    bool operator==(const SOrvanePresentationValues& other) const = default;
};
