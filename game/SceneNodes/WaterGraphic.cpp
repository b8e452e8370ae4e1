/*
 * Draws one map sector's sea surface and the wave band along its coast. Initialize loads resources
 * and queues a task; FinishInitialize samples the ground into a transparency map and marks the
 * node ready. Update then moves the waves, hands finished maps to the terrain, polls the fog state
 * and rebuilds what is marked as changed, while Render feeds the effect and draws. Texture and
 * buffer contents travel through queued draw-manager tasks, and a lock guards the results that
 * Update and Render pick up. Water level, zoom, drift and effect handles are shared between
 * sectors, so a change made through one reaches the others.
 */
#include "game/SceneNodes/WaterGraphic.h"

#include "engine/BoundingBox.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/StringUtils.h"
#include "engine/Core/ThreadChecks.h"
#include "engine/DrawManager.h"
#include "engine/ICamera.h"
#include "engine/IScene.h"
#include "engine/Polyline.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXInputLayout.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/GFXTypes.h"
#include "engine/Renderer/Handles/CubeTextureWrapper.h"
#include "engine/Renderer/Handles/EffectWrapper.h"
#include "engine/Renderer/Handles/IndexBufferWrapper.h"
#include "engine/Renderer/Handles/InputLayoutWrapper.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/Renderer/Handles/VertexBufferWrapper.h"
#include "engine/Renderer/IGFXBuffer.h"
#include "engine/Renderer/IGFXEffect.h"
#include "engine/Renderer/IGFXInputLayout.h"
#include "engine/Renderer/IGFXTexture.h"
#include "engine/Renderer/IRenderer.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/ResourceManager.h"
#include "engine/SceneNodeRegistry.h"
#include "engine/SectorMapper.h"
#include "engine/UpdateIndexBufferTask.h"
#include "engine/UpdateVertexBufferTask.h"
#include "game/Defs/DefValueTypes.h"
#include "game/GameInterfaceIds.h"
#include "game/Map/MapData.h"
#include "game/OrvaneShell.h"
#include "game/SceneNodes/FogOfWarMap.h"
#include "game/SceneNodes/TerrainEffectBindings.h"
#include "game/SceneNodes/TerrainGraphic.h"
#include "game/SceneNodes/WaterGraphicTasks.h"
#include "game/Shell/AlwaysRefresh.h"
#include "game/Shell/DistanceFog.h"
#include "game/Shell/SpellWorldPulse.h"
#include "game/Shell/WorldLighting.h"
#include "game/Terrain/PolylineRounding.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace
{
constexpr float WATER_PI = 3.14159265358979f;
constexpr float WATER_FOG_POLL_SECONDS = 0.25f;
constexpr float WATER_WAVE_SPEED = 0.66f;
// Four vertices of 28 bytes, 4 x 28 = 112. The stride, this size and WATER_QUAD_ELEMENTS describe
// the same seven floats and have to change together.
constexpr uint32_t WATER_QUAD_BYTES = 112;
constexpr uint32_t WATER_QUAD_STRIDE = 28;
// Five floats of four bytes: two of position, u, v and the fade, in the order in which
// BuildShoreline packs them.
constexpr uint32_t WATER_SHORE_STRIDE = 20;
// The shoreline's corners are rounded by one level: one segment a corner.
constexpr int WATER_SHORE_SMOOTHING = 1;
// How far the shoreline band reaches from the coast, in world units.
constexpr float WATER_SHORE_WIDTH = 50.0f;
// One unit of u spans 200 world units of shore, since 200 x 0.005 = 1.
constexpr float WATER_SHORE_U_PER_UNIT = 0.005f;
// Box filter, mirrored in u and v, dithered; from the top level.
constexpr uint32_t WATER_MAP_FILTER = 0x270;
constexpr uint32_t WATER_MAP_FILTER_SOURCE = 0xFFFFFFFFu;

const GFXInputElement WATER_QUAD_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT3, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 12, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT2, 0, 20, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

const GFXInputElement WATER_SHORE_ELEMENTS[] = {
    {GFXDECLUSAGE_POSITION, 0, GFXDECLTYPE_FLOAT2, 0, 0, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 0, GFXDECLTYPE_FLOAT2, 0, 8, GFXDECLMETHOD_DEFAULT, 1, 0},
    {GFXDECLUSAGE_TEXCOORD, 1, GFXDECLTYPE_FLOAT1, 0, 16, GFXDECLMETHOD_DEFAULT, 1, 0},
    GFXInputElementEnd(),
};

// Techniques by record, in the order the draw picks them.
enum EWaterTechnique
{
    WATER_TECHNIQUE_TRANSPARENCY_MAP,
    WATER_TECHNIQUE_BASIC,
    WATER_TECHNIQUE_FOG_OF_WAR,
    WATER_TECHNIQUE_FOG_ONLY_TRANSPARENCY_MAP,
    WATER_TECHNIQUE_FOG_TRANSPARENCY_MAP,
    WATER_TECHNIQUE_SHORELINE,
    WATER_TECHNIQUE_TRANSITION,
    WATER_TECHNIQUE_TRANSITION_TRANSPARENCY_MAP,
    WATER_TECHNIQUE_TRANSITION_FOG_OF_WAR,
    WATER_TECHNIQUE_TRANSITION_FOG_TRANSPARENCY_MAP,
    WATER_TECHNIQUE_COUNT
};

// Indexed by EWaterTechnique, so the order must follow the enum. A swapped pair still compiles and
// makes Render fetch the wrong technique.
const char* const WATER_TECHNIQUE_NAMES[WATER_TECHNIQUE_COUNT] = {
    "DrawWater_TransparencyMap",
    "DrawWater_Basic",
    "DrawWater_FogOfWar",
    "DrawWater_FogOfWarOnly_TransparencyMap",
    "DrawWater_FogOfWar_TransparencyMap",
    "DrawShoreline",
    "DrawWater_Transition",
    "DrawWater_Transition_TransparencyMap",
    "DrawWater_Transition_FogOfWar",
    "DrawWater_Transition_FogOfWar_TransparencyMap",
};

// Parameters by slot; a handle the effect lacks stays null and is skipped.
enum EWaterParameter
{
    WP_NORMAL_MAP,
    WP_NORMAL_OFFSET1,
    WP_NORMAL_OFFSET2,
    WP_NORMAL_OFFSET3,
    WP_SPECULAR_EXPONENT,
    WP_SPECULAR_INTENSITY,
    WP_LIGHT_DIRECTION,
    WP_FOG_COLOUR,
    WP_SKY_REFLECTION,
    WP_BRIGHTNESS,
    WP_WORLD_POSITION,
    WP_SECTOR_SIZE,
    WP_FOG_TEXTURE1,
    WP_FOG_TEXTURE2,
    WP_FOG_LAYER_SCALES,
    // The three scroll slots must stay consecutive: Render reaches them as WP_FOG_SCROLL1 + layer,
    // with layer from 0 to 2.
    WP_FOG_SCROLL1,
    WP_FOG_SCROLL2,
    WP_FOG_SCROLL3,
    // Consecutive for the same reason: Render adds the layer number to WP_FOG_LAYER_OFFSET1.
    WP_FOG_LAYER_OFFSET1,
    WP_FOG_LAYER_OFFSET2,
    WP_FOG_LAYER_OFFSET3,
    WP_FOG_FADING,
    WP_FOG_FADE_VALUE,
    WP_FOG_MAP,
    WP_FOG_MAP2,
    WP_FOG_TILE_RATE,
    WP_FOG_TILE_OFFSET,
    WP_FOG_NEAR,
    WP_FOG_FAR,
    WP_FOG_MAX_INTERPOLATION,
    WP_NEAR_PLANE,
    WP_FAR_PLANE,
    WP_CAMERA_POSITION,
    WP_TILE_COLOURS,
    WP_TILE_COLOURS_SCALE,
    WP_TILE_COLOURS_OFFSET,
    WP_FOW_START,
    WP_FOW_SCALE,
    WP_TRANSPARENCY,
    WP_TRANSPARENCY_MAP,
    WP_SHORE_TRANS,
    WP_TRANSITION_SCALE,
    WP_TRANSITION_TRANSPARENCY,
    WP_WORLD_VIEW_PROJECTION,
    WP_WORLD,
    WP_APPLY_FOG,
    WP_SHORELINE_TEXTURE,
    WP_SHORELINE_OFFSET,
    WP_SHORELINE_ALPHA,
    WP_WATER_LEVEL,
    WP_COUNT
};

// Indexed by EWaterParameter, four names to a row. A slot added to the enum needs its name at the
// same place here, or the later slots are looked up under their neighbours' names.
const char* const WATER_PARAMETER_NAMES[WP_COUNT] = {
    "normalmapTexture1",  "vNormalOffset1",     "vNormalOffset2",        "vNormalOffset3",
    "SpecularExponent",   "SpecularIntensity",  "vDiffuseLightDirection", "vFogColor",
    "skyReflectionTexture", "fBrightness",      "vWorldPosition",        "vSectorSize",
    "FogOfWarTexture1",   "FogOfWarTexture2",   "vFogLayerScales",       "vFogScroll1",
    "vFogScroll2",        "vFogScroll3",        "vFogLayerOffset1",      "vFogLayerOffset2",
    "vFogLayerOffset3",   "bIsFogOfWarFading",  "fFogOfWarFadeValue",    "fogOfWarMapTexture",
    "fogOfWarMap2Texture", "fFogOfWarTileRate", "fFogOfWarTileOffset",   "fFogNearPlane",
    "fFogFarPlane",       "fFogMaxInterpolation", "fNearPlane",          "fFarPlane",
    "vCamPos",            "tileColorsTexture",  "fTileColorsScale",      "fTileColorsOffset",
    "vFOWTexStart",       "vFOWTexScale",       "fWaterTransparency",    "transparencyMap",
    "fShoreTrans",        "fTransitionScale",   "fTransitionTransparency", "matWorldViewProject",
    "matWorld",           "bApplyFogOfWar",     "shorelineTexture",      "fShorelineOffset",
    "fShorelineAlpha",    "fWaterLevel",
};

// Shared by every water graphic, as one sea covers the whole map.
struct SWaterSharedValues
{
    float waterLevel = 50.0f;
    int32_t transparencyFormatL8 = 1;
    int32_t fogOfWarEnabled = 1;
    int32_t borderSea = 1;
    int32_t shorelines = 1;
    float animationTime = 0.0f;
    float normalOffsets[3][2] = {};
    // The last level chosen by ChooseWaterShoreZoom; it stays as it was while the sector being
    // drawn has fog state 0.
    float shoreLevel = 8.0f;
    // Meaningful only while transition is 1. Outside a transition band the scale keeps its
    // previous value, and Render does not pass it on.
    float transitionScale = 4.0f;
    float transitionFraction = 0.0f;
    int32_t transition = 0;
    // At most one of these two modes is on, because setting either clears the other. Render draws
    // nothing while one of them is set.
    int32_t clothMapMode = 0;
    int32_t hiddenMode = 0;
    // Set by the first Render that fetches the handles and cleared by ReleaseWaterHandles, after
    // which the next Render fetches them again.
    int32_t handlesLoaded = 0;
    SmartPtr<IGFXEffectTechnique> techniques[WATER_TECHNIQUE_COUNT];
    SmartPtr<IGFXEffectParameter> parameters[WP_COUNT];
    // Set once an interior sector has queued the upload of the common quad. Map-edge sectors
    // ignore it when the border sea is on, as they own their buffers.
    int32_t sharedQuadFilled = 0;
    float lightDirection[3] = {0.5f, -0.5f, 0.0f};
    float lightDiffuse[4] = {0.75f, 0.75f, 0.75f, 1.0f};
    float lightAmbient[4] = {0.1f, 0.1f, 0.1f, 1.0f};
};

// A function-local static is built on the first call, so the values are ready however early
// another file's start-up code asks for them.
SWaterSharedValues& WaterShared()
{
    static SWaterSharedValues values;
    return values;
}

// Counts up only. A destroyed graphic's number is not handed out again, which keeps the node
// names, and the resource names made from them, apart.
std::atomic<uint32_t> g_WaterGraphicInstances{0};

// Angular speed and radius of each of the three normal-map drifts.
const float WATER_DRIFT[3][2] = {{1.0f, 0.02f}, {1.0f, 0.01f}, {-1.2f, 0.01f}};

// Anchor of a shore edge in its tile (fractions) and its land-side normal.
const float WATER_SHORE_ANCHORS[4][2] = {{0.5f, 0.2f}, {0.2f, 0.5f}, {0.5f, 0.8f}, {0.8f, 0.5f}};
// Step from a water tile to the neighbour on each side: 0 is y - 1, 1 is x - 1, 2 is y + 1, 3 is x
// + 1. Opposite sides are two apart, which AreWaterDirectionsOpposite relies on.
const int32_t WATER_SHORE_OFFSETS[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};

void SetWaterFloat(EWaterParameter slot, float value)
{
    if (const SmartPtr<IGFXEffectParameter>& p = WaterShared().parameters[slot]) {
        p->SetFloat(value);
    }
}

void SetWaterFloats(EWaterParameter slot, const float* values, uint32_t count)
{
    if (const SmartPtr<IGFXEffectParameter>& p = WaterShared().parameters[slot]) {
        p->SetFloatArray(values, count);
    }
}

void SetWaterBool(EWaterParameter slot, bool value)
{
    if (const SmartPtr<IGFXEffectParameter>& p = WaterShared().parameters[slot]) {
        p->SetBool(value ? 1 : 0);
    }
}

// A null texture binds none: the effect is shared, and a slot must not keep
// another sector's texture.
void BindWaterTexture(EWaterParameter slot, CTextureWrapper* texture)
{
    const SmartPtr<IGFXEffectParameter>& p = WaterShared().parameters[slot];
    if (!p) {
        return;
    }
    SmartPtr<IGFXTexture> device;
    if (texture != nullptr) {
        device.Attach(texture->GetTexture());
    }
    p->SetTexture(device.Get());
}

// Clears the flag along with the handles, so no later Render takes the emptied slots for loaded
// ones.
void ReleaseWaterHandles()
{
    SWaterSharedValues& shared = WaterShared();
    for (SmartPtr<IGFXEffectTechnique>& technique : shared.techniques) {
        technique = SmartPtr<IGFXEffectTechnique>();
    }
    for (SmartPtr<IGFXEffectParameter>& parameter : shared.parameters) {
        parameter = SmartPtr<IGFXEffectParameter>();
    }
    shared.handlesLoaded = 0;
}

// A colour channel as a byte: out-of-range values clamp rather than wrap.
uint8_t WaterColourByte(float channel)
{
    // Written as a negated test so that a NaN also ends up as 0; a plain channel <= 0 would let it
    // through to the integer conversion.
    if (!(channel > 0.0f)) {
        return 0;
    }
    // The fraction is cut off, not rounded: 0.5 x 255 = 127.5 gives 127, and 1.0 or more gives
    // 255.
    return static_cast<uint8_t>(static_cast<int32_t>(std::min(channel, 1.0f) * 255.0f));
}

// The mask wraps the subtraction into 0 to 3: for b = 0, -2 & 3 = 2, and for b = 3 the result is
// 1.
bool AreWaterDirectionsOpposite(int32_t a, int32_t b)
{
    return a == ((b - 2) & 3);
}

// The technique for the fog state, the map and the zoom's transition.
EWaterTechnique ChooseWaterTechnique(int32_t fogState, bool withMap, bool transition)
{
    // State 0 is decided first and ignores the transition, as it has no transition techniques. The
    // other two outcomes are state 1, with fog, and any other value, without fog.
    if (fogState == 0) {
        return withMap ? WATER_TECHNIQUE_FOG_ONLY_TRANSPARENCY_MAP : WATER_TECHNIQUE_FOG_OF_WAR;
    }
    if (!transition) {
        if (fogState == 1) {
            return withMap ? WATER_TECHNIQUE_FOG_TRANSPARENCY_MAP : WATER_TECHNIQUE_FOG_OF_WAR;
        }
        return withMap ? WATER_TECHNIQUE_TRANSPARENCY_MAP : WATER_TECHNIQUE_BASIC;
    }
    // Example: state 1 with a map in a transition gives
    // DrawWater_Transition_FogOfWar_TransparencyMap; state 2 with the same inputs gives
    // DrawWater_Transition_TransparencyMap.
    if (fogState == 1) {
        return withMap ? WATER_TECHNIQUE_TRANSITION_FOG_TRANSPARENCY_MAP : WATER_TECHNIQUE_TRANSITION_FOG_OF_WAR;
    }
    return withMap ? WATER_TECHNIQUE_TRANSITION_TRANSPARENCY_MAP : WATER_TECHNIQUE_TRANSITION;
}

// The context is a scene only if the cast says so. The scene's render camera is preferred and its
// ordinary camera is the fallback. Null is a possible answer, and Render then keeps eye and target
// at the origin.
ICamera* GetWaterRenderCamera(IRenderContext* context)
{
    auto* view = dynamic_cast<IScene*>(context);
    if (view == nullptr) {
        return nullptr;
    }
    ICamera* camera = view->GetRenderCamera();
    return camera != nullptr ? camera : view->GetCamera();
}

// Only turns the chain round in place; JoinWaterShoreChains does the appending afterwards.
void AppendWaterChainReversed(std::vector<SWaterShoreEdge>& chain)
{
    std::reverse(chain.begin(), chain.end());
}
} // namespace

// ---- Shore edges ----

bool WaterShoreEdgesConnect(const SWaterShoreEdge& a, const SWaterShoreEdge& b)
{
    // Edges more than one tile apart in either axis never connect. The cases that follow are two
    // sides of one tile, the same side of tiles in a row, and tiles meeting at a corner.
    const int32_t dx = std::abs(a.x - b.x);
    const int32_t dy = std::abs(a.y - b.y);
    if (dx > 1 || dy > 1) {
        return false;
    }
    // Two sides of one tile meet at its corner unless they face each other, as 0 and 2 do with the
    // whole tile between them.
    if (dx == 0 && dy == 0 && !AreWaterDirectionsOpposite(a.direction, b.direction)) {
        return true;
    }
    // The coast runs straight on: neighbouring water tiles with land on the same side.
    if ((dx == 0 || dy == 0) && a.direction == b.direction) {
        return true;
    }
    const auto pair = [&](int32_t first, int32_t second) { return a.direction == first && b.direction == second; };
    // Diagonal water tiles connect when both edges face the same land tile. With a at (0,0) and b
    // at (1,1), sides 3 and 0 both face (1,0), and sides 2 and 1 both face (0,1). The branches
    // below do the same for the other diagonals.
    if (a.x < b.x && a.y < b.y) {
        return pair(3, 0) || pair(2, 1);
    }
    if (a.x < b.x) {
        return pair(0, 1) || pair(3, 2);
    }
    if (a.y < b.y) {
        return pair(1, 0) || pair(2, 3);
    }
    return pair(0, 3) || pair(1, 2);
}

// Appends the edge to the first chain whose last edge it connects to. Chain fronts are not looked
// at, so a coast scanned row by row may end up in several pieces, which JoinWaterShoreChains puts
// together. Chains are never empty, so back() is always valid here.
void AddWaterShoreEdge(std::vector<std::vector<SWaterShoreEdge>>& chains, const SWaterShoreEdge& edge)
{
    for (std::vector<SWaterShoreEdge>& chain : chains) {
        const SWaterShoreEdge& last = chain.back();
        if (!WaterShoreEdgesConnect(last, edge)) {
            continue;
        }
        if (chain.size() > 1) {
            // The last edge alone is not enough: an edge diagonal to the one before it and facing
            // the opposite way would take the chain across from one shore to another. It is
            // offered to the remaining chains instead.
            const SWaterShoreEdge& before = chain[chain.size() - 2];
            if (std::abs(before.x - edge.x) == 1 && std::abs(before.y - edge.y) == 1 &&
                AreWaterDirectionsOpposite(before.direction, edge.direction)) {
                continue;
            }
        }
        chain.push_back(edge);
        return;
    }
    // No chain took the edge, so it starts one of its own.
    chains.push_back({edge});
}

// Merges pairs of chains until no two ends meet. Each merge removes one chain, so the loop must
// end. A chain's own two ends are not compared, and a closed coast therefore stays an open list of
// edges.
void JoinWaterShoreChains(std::vector<std::vector<SWaterShoreEdge>>& chains)
{
    bool joined = true;
    while (joined) {
        joined = false;
        for (size_t i = 0; i < chains.size() && !joined; ++i) {
            for (size_t j = 0; j < chains.size() && !joined; ++j) {
                if (i == j) {
                    continue;
                }
                std::vector<SWaterShoreEdge>& a = chains[i];
                std::vector<SWaterShoreEdge>& b = chains[j];
                // Nothing to turn: b already continues where a ends. The missing fourth case, a's
                // front against b's back, is found when the outer loops reach the same two chains
                // in swapped roles.
                if (WaterShoreEdgesConnect(a.back(), b.front())) {
                } else if (WaterShoreEdgesConnect(a.back(), b.back())) {
                    AppendWaterChainReversed(b);
                } else if (WaterShoreEdgesConnect(a.front(), b.front())) {
                    // With both fronts touching, a is reversed so that its old front becomes the
                    // end to which b is added.
                    AppendWaterChainReversed(a);
                } else {
                    continue;
                }
                a.insert(a.end(), b.begin(), b.end());
                // Erasing shifts the later chains and invalidates the references a and b, so the
                // joined flag stops both loops and the search starts over.
                chains.erase(chains.begin() + std::ptrdiff_t(j));
                joined = true;
            }
        }
    }
}

// ---- Shared functions ----

void AdvanceWaterAnimation(float seconds)
{
    // The clock is common to the sectors, so this is to be called once per frame; a call for each
    // sector would speed the drift up by their number.
    SWaterSharedValues& shared = WaterShared();
    shared.animationTime += seconds;
    for (int32_t k = 0; k < 3; ++k) {
        // Each normal-map layer moves on a small circle. The first has radius 0.02 and takes 2 pi
        // seconds, about 6.3, for a round; the third turns the other way in about 5.2 seconds.
        const float angle = WATER_DRIFT[k][0] * shared.animationTime;
        shared.normalOffsets[k][0] = std::cos(angle) * WATER_DRIFT[k][1];
        shared.normalOffsets[k][1] = std::sin(angle) * WATER_DRIFT[k][1];
    }
}

void SetClothMapWaterMode(int32_t flag)
{
    WaterShared().clothMapMode = flag;
    // Only switching on clears the other mode. Passing 0 leaves hiddenMode alone, so the water may
    // stay undrawn.
    if (flag != 0) {
        WaterShared().hiddenMode = 0;
    }
}

void SetHiddenWaterMode(int32_t value)
{
    WaterShared().hiddenMode = value;
    if (value != 0) {
        WaterShared().clothMapMode = 0;
    }
}

void GetWaterShoreZoom(float& level, float& nextLevel, float& fraction, int32_t& transition)
{
    const SWaterSharedValues& shared = WaterShared();
    level = shared.shoreLevel;
    nextLevel = shared.transitionScale;
    fraction = shared.transitionFraction;
    transition = shared.transition;
}

// Turns the camera height into a shore level and, in the bands between levels, a blend toward the
// next one. Render calls this for each sector it draws with fog state 1 or 2, and the result stays
// in the shared values.
void ChooseWaterShoreZoom(float height, int32_t fogState)
{
    SWaterSharedValues& shared = WaterShared();
    shared.transition = 0;
    shared.transitionFraction = 0.0f;
    // Returns with the transition cleared but the shore level untouched, so the level of the
    // sector drawn before still applies.
    if (fogState == 0) {
        return;
    }
    struct SWaterZoomBand
    {
        float top;        // the band holds heights below this
        float level;
        float next;       // 0: no transition in this band
        float start;
        float length;
    };
    // Ordered by rising top, because the first band whose top lies above the height is taken. Each
    // blending band ends at the level where the next one begins, which keeps the change free of
    // jumps.
    static const SWaterZoomBand bands[] = {
        {500.0f, 8.0f, 0.0f, 0.0f, 1.0f},        {1000.0f, 8.0f, 4.0f, 500.0f, 500.0f},
        {1500.0f, 4.0f, 0.0f, 0.0f, 1.0f},       {2000.0f, 4.0f, 2.0f, 1500.0f, 500.0f},
        {3000.0f, 2.0f, 0.0f, 0.0f, 1.0f},       {4000.0f, 2.0f, 1.0f, 3000.0f, 1000.0f},
    };
    for (const SWaterZoomBand& band : bands) {
        // Example: height 750 falls in the band up to 1000 and gives level 8, next level 4 and
        // fraction (750 - 500) / 500 = 0.5. A height of exactly 500 is in that band too, with
        // fraction 0.
        if (height < band.top) {
            shared.shoreLevel = band.level;
            if (band.next > 0.0f) {
                shared.transition = 1;
                shared.transitionScale = band.next;
                shared.transitionFraction = (height - band.start) / band.length;
            }
            return;
        }
    }
    // From a height of 4000 up the level is 1, without a transition.
    shared.shoreLevel = 1.0f;
}

const char* GetWaterTechniqueName(int32_t fogState, int32_t withMap, int32_t transition)
{
    return WATER_TECHNIQUE_NAMES[ChooseWaterTechnique(fogState, withMap != 0, transition != 0)];
}

float GetWaterLevel()
{
    return WaterShared().waterLevel;
}

// ---- The graphic ----

CWaterGraphic::CWaterGraphic()
    : m_InstanceNumber(g_WaterGraphicInstances++), m_WavePhases{1.32f * WATER_PI, 0.66f * WATER_PI, 0.0f}
{
    // The three starting phases in the initialiser list lie 0.66 pi apart, close to a third of a
    // cycle, so the waves follow one another instead of rising together.
    std::string name;
    FormatString(name, "WaterGraphic%lu", static_cast<unsigned long>(m_InstanceNumber));
    SetName(name.c_str());
}

CWaterGraphic::~CWaterGraphic()
{
    // The handles came from the effect and are let go before it. They are shared, so the
    // destruction of one sector empties them for the others too; the next Render fetches them
    // afresh.
    if (WaterShared().handlesLoaded != 0) {
        ReleaseWaterHandles();
    }
    // Makes the next interior sector that fills its quad queue the common upload again, in case
    // the shared buffer has gone with its last user.
    WaterShared().sharedQuadFilled = 0;
    m_ShoreLayout = SmartPtr<CInputLayoutWrapper>();
    m_ShoreVertexBuffer = SmartPtr<CVertexBufferWrapper>();
    m_ShoreIndexBuffer = SmartPtr<CIndexBufferWrapper>();
    m_TileColorsTexture = SmartPtr<CTextureWrapper>();
    m_TransparencyMap = SmartPtr<CTextureWrapper>();
    m_SkyReflection = SmartPtr<CCubeTextureWrapper>();
    m_NormalMap = SmartPtr<CTextureWrapper>();
    m_WavesTexture = SmartPtr<CTextureWrapper>();
    m_MapData = SmartPtr<CMapData>();
    m_VertexBuffer = SmartPtr<CVertexBufferWrapper>();
    m_InputLayout = SmartPtr<CInputLayoutWrapper>();
    m_Effect = SmartPtr<CEffectWrapper>();
    ReleaseResources();
}

bool CWaterGraphic::QueryInterface(uint32_t interfaceId, void** out)
{
    // The caller casts the void pointer straight back to IWaterGraphic, so the cast has to be done
    // before storing it. The added reference belongs to the caller. A null out falls through to
    // the base class.
    if (interfaceId == IID_WATER_GRAPHIC && out != nullptr) {
        AddRef();
        *out = static_cast<IWaterGraphic*>(this);
        return true;
    }
    return CSceneNode::QueryInterface(interfaceId, out);
}

void CWaterGraphic::SetParameters(CMapData* mapData, CSectorMapper* mapper, int32_t sectorX, int32_t sectorY,
                                  float waterLevel)
{
    // Must run before Initialize, which works out the map edges, the quad and the world position
    // from these values.
    m_MapData = SmartPtr<CMapData>(mapData);
    m_Mapper = mapper;
    m_SectorX = sectorX;
    m_SectorY = sectorY;
    // One level for the whole sea: the last sector set up decides it for the others as well.
    WaterShared().waterLevel = waterLevel;
    // Without a mapper the sizes and bounds keep their earlier values.
    if (mapper == nullptr) {
        return;
    }
    m_TilesPerSectorX = mapper->GetSectorWidth();
    m_TilesPerSectorZ = mapper->GetSectorHeight();
    m_TileSizeX = mapper->GetTileWidth();
    m_TileSizeZ = mapper->GetTileHeight();
    m_SectorsAcross = mapper->GetSectorsAcross();
    m_SectorsDown = mapper->GetSectorsDown();
    m_SectorWidth = float(m_TileSizeX * m_TilesPerSectorX);
    m_SectorDepth = float(m_TileSizeZ * m_TilesPerSectorZ);
    // The sector's corner in world units: with sectors 1600 wide, column 2 runs from x = 3200 to
    // 4800. The y bounds stay 0, as the height comes from the water level.
    m_BoundsMin[0] = float(sectorX) * m_SectorWidth;
    m_BoundsMin[1] = 0.0f;
    m_BoundsMin[2] = float(sectorY) * m_SectorDepth;
    m_BoundsMax[0] = m_BoundsMin[0] + m_SectorWidth;
    m_BoundsMax[1] = 0.0f;
    m_BoundsMax[2] = m_BoundsMin[2] + m_SectorDepth;
}

void CWaterGraphic::SetTerrainGraphic(CTerrainGraphic* terrain)
{
    m_Terrain = SmartPtr<CTerrainGraphic>(terrain);
}

void CWaterGraphic::SetLightDirection(const float direction[3])
{
    // Stored reversed: what comes in as (1, 0, 0) is kept as (-1, 0, 0).
    for (int32_t i = 0; i < 3; ++i) {
        WaterShared().lightDirection[i] = -direction[i];
    }
}

void CWaterGraphic::SetLightDiffuse(const float colour[4])
{
    std::copy(colour, colour + 4, WaterShared().lightDiffuse);
}

void CWaterGraphic::SetLightAmbient(const float colour[4])
{
    std::copy(colour, colour + 4, WaterShared().lightAmbient);
}

HRESULT CWaterGraphic::Initialize(IRenderContext* context)
{
    if (context == nullptr) {
        return E_FAIL;
    }
    // Edge code for one axis: 0 inside the map, 1 first, 2 last, 3 when the axis has a single
    // sector and it is both. Of four sectors, index 0 gives 1, indices 1 and 2 give 0, and index 3
    // gives 2.
    const auto edge = [](int32_t index, int32_t count) {
        if (count == 1) {
            return 3;
        }
        return index == 0 ? 1 : (index == count - 1 ? 2 : 0);
    };
    m_EdgeX = edge(m_SectorX, m_SectorsAcross);
    m_EdgeY = edge(m_SectorY, m_SectorsDown);
    m_OnMapEdge = m_EdgeX != 0 || m_EdgeY != 0 ? 1 : 0;
    std::copy(m_BoundsMin, m_BoundsMin + 3, m_WorldPosition);

    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return E_FAIL;
    }
    // Basic mode draws no water in Render, so these two textures would be loaded for nothing.
    if (!IsBasicMode()) {
        m_SkyReflection.Attach(resources.Get()->GetCubeTexture("gfx/terrain/Sky_Reflection.dds", true, true));
        m_NormalMap.Attach(resources.Get()->GetTexture("gfx/Terrain/water_normal0001.png", true, true, true));
    }
    m_WavesTexture.Attach(resources.Get()->GetTexture("gfx/terrain/TEMPWaves01.png", true, true, true));
    // A missing effect does not stop the set-up. It is reported here, and Render answers E_FAIL
    // for as long as it is absent.
    LoadEffect();
    // Needs m_OnMapEdge from above: it decides whether this sector shares the common quad or gets
    // its own.
    HRESULT hr = CreateQuad();
    if (FAILED(hr)) {
        return hr;
    }
    ReadFogTextureMapping();
    m_Context = context;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr) {
        // The costly half of the set-up is left to a task. Until FinishInitialize has run, m_Ready
        // stays unset and Update does not react to changed map sections. Without a draw manager,
        // or when the allocation fails, nothing is queued and S_OK is still returned.
        SmartPtr<CWaterGraphicFinishInitTask> task(new (std::nothrow) CWaterGraphicFinishInitTask(this, context));
        if (task) {
            m_TasksQueued.Queue(drawManager, task.Get());
        }
    }
    return S_OK;
}

void CWaterGraphic::LoadEffect()
{
    // Calling it again is harmless: an effect already held is kept and no second request is made.
    if (m_Effect) {
        return;
    }
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        m_Effect.Attach(resources.Get()->GetEffect("gfx/fx/fxo/water_shaders.fxo", true, true));
    }
    if (!m_Effect) {
        EchoDebugMessage("WARNING: CWaterGraphic::LoadEffect - no \"gfx/fx/fxo/water_shaders.fxo\", %s draws nothing",
                         GetName());
    }
}

HRESULT CWaterGraphic::CreateQuad()
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return E_FAIL;
    }
    if (!m_InputLayout) {
        m_InputLayout.Attach(
            resources.Get()->GetInputLayout("WaterGraphicInputLayout", WATER_QUAD_ELEMENTS, -1, true, true));
    }
    std::string name = "WaterGraphicVertBuffer";
    // A sector on the map's edge stretches its quad and so needs a buffer of its own. The others
    // ask for the same plain name and share one buffer, since their quads are identical.
    const bool ownQuad = WaterShared().borderSea != 0 && m_OnMapEdge != 0;
    if (ownQuad) {
        FormatString(name, "%s_SectorEdge_%lu", "WaterGraphicVertBuffer",
                     static_cast<unsigned long>(m_InstanceNumber));
        std::string suffix;
        // Gives names such as WaterGraphicVertBuffer_SectorEdge_12_0-3 for instance 12 at column
        // 0, row 3.
        FormatString(suffix, "_%ld-%ld", long(m_SectorX), long(m_SectorY));
        name += suffix;
    }
    m_VertexBuffer.Attach(
        resources.Get()->GetVertexBuffer(name.c_str(), WATER_QUAD_BYTES, GFXBUFFERACCESS_STATIC, 0, true, true));
    FillQuad();
    SWaterSharedValues& shared = WaterShared();
    // Cleared for every sector, since the offsets are shared. The clock is not reset, so the next
    // AdvanceWaterAnimation puts the drift back where it was.
    for (float* offset : shared.normalOffsets) {
        offset[0] = 0.0f;
        offset[1] = 0.0f;
    }
    return S_OK;
}

void CWaterGraphic::FillQuad()
{
    // The corners are relative to the sector, which is what lets interior sectors share one
    // buffer. Render passes the sector's place in the world separately.
    const float w = m_SectorWidth;
    const float d = m_SectorDepth;
    const float level = WaterShared().waterLevel;
    float xMin = 0.0f;
    float xMax = w;
    float zMin = 0.0f;
    float zMax = d;
    float uMin = 0.0f;
    float uMax = 1.0f;
    float vMin = 0.0f;
    float vMax = 1.0f;
    const bool border = WaterShared().borderSea != 0 && m_OnMapEdge != 0;
    if (border) {
        // Nine sector sizes past the map: far beyond any camera's view.
        const auto stretchZ = [&]() {
            // The texture coordinates grow with the corners, so the pattern keeps its density of
            // one repeat per sector: from -9 d to d is ten sector depths, and v runs from -9 to 1.
            if (m_SectorY == 0) {
                zMin = -9.0f * d;
                vMin = -9.0f;
            } else if (m_SectorY == m_SectorsDown - 1) {
                zMax = 10.0f * d;
                vMax = 10.0f;
            }
        };
        // The map is a single sector, so the sea extends on all four sides.
        if (m_EdgeX == 3 && m_EdgeY == 3) {
            xMin = -9.0f * w;
            xMax = 10.0f * w;
            zMin = -9.0f * d;
            zMax = 10.0f * d;
            uMin = vMin = -9.0f;
            uMax = vMax = 10.0f;
        } else if (m_SectorX == 0) {
            // A corner sector is stretched along both axes: x here, z in the helper. Otherwise the
            // sea would lack the areas diagonal to the map.
            xMin = -9.0f * w;
            uMin = -9.0f;
            stretchZ();
        } else if (m_SectorX == m_SectorsAcross - 1) {
            xMax = 10.0f * w;
            uMax = 10.0f;
            // The last column gets the same z treatment as the first. Past this branch the column
            // is a middle one, and since border is set, the row must then be the first or the
            // last.
            stretchZ();
        } else if (m_SectorY != 0) {
            zMax = 10.0f * d;
            vMax = 10.0f;
        } else {
            zMin = -9.0f * d;
            vMin = -9.0f;
        }
    }
    // Position and texture coordinates, five floats a corner. The corners go round the rectangle,
    // as Render draws them as a triangle fan; a zigzag order would fold the two triangles over
    // each other.
    const float quad[20] = {xMin, level, zMax, uMin, vMax, xMax, level, zMax, uMax, vMax,
                            xMax, level, zMin, uMax, vMin, xMin, level, zMin, uMin, vMin};
    std::copy(quad, quad + 20, m_QuadVertices);
    // Set before the early return below, because a sector needs its own bounding box even when it
    // uploads no vertices.
    CBoundingBox box;
    const GFXVector3 low = {xMin, 0.0f, zMin};
    const GFXVector3 high = {xMax, level, zMax};
    box.InitFromMinMax(low, high);
    SetLocalBoundingBox(&box);
    if (!border) {
        // The shared quad needs one upload for every interior sector.
        if (WaterShared().sharedQuadFilled != 0) {
            return;
        }
        WaterShared().sharedQuadFilled = 1;
    }
    // The buffer holds seven floats a vertex and the quad only five. The copy steps by seven,
    // which leaves the second texture coordinate at zero.
    float bytes[WATER_QUAD_BYTES / 4] = {};
    for (int32_t v = 0; v < 4; ++v) {
        std::copy(quad + v * 5, quad + v * 5 + 5, bytes + v * 7);
    }
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr && m_VertexBuffer) {
        SmartPtr<CUpdateVertexBufferTask> upload(new (std::nothrow) CUpdateVertexBufferTask(
            bytes, WATER_QUAD_BYTES, nullptr, 4, m_VertexBuffer.Get(), 0, 0));
        if (upload) {
            m_TasksQueued.Queue(drawManager, upload.Get());
        }
    }
}

void CWaterGraphic::ReadFogTextureMapping()
{
    if (IsFogDisabled()) {
        // State 2 means no fog of war. The shared switch goes off with it, so Update no longer
        // polls the fog state unless it is told to refresh always, and Render skips the fog
        // parameters.
        m_FogState = 2;
        WaterShared().fogOfWarEnabled = 0;
        return;
    }
    // The ground's own start and scale: the water lies over the same fog
    // texture and must sample it where the ground does.
    if (m_Terrain) {
        m_Terrain->GetFogTextureStart(m_FogTextureStart);
        m_Terrain->GetFogTextureScale(m_FogTextureScale);
    }
}

HRESULT CWaterGraphic::FinishInitialize(IRenderContext* context)
{
    // Comes first because it finds out whether the sector has any water at all.
    GenerateTransparencyMap();
    if (!IsBasicMode()) {
        BuildTileFeatures(m_Terrain.Get(), context);
        QueueTileColorsTask();
    }
    // From here on Update may rebuild the transparency map when its map section changes.
    m_Ready = 1;
    // Zero seconds move nothing, but the call fills the wave offsets and alphas from the starting
    // phases, so the first frame has valid values.
    Update(0.0f);
    return CSceneNode::Initialize(context);
}

// Does nothing without a draw manager, and a failed allocation is passed over; the sector then
// keeps the tile colours it has.
void CWaterGraphic::QueueTileColorsTask()
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return;
    }
    SmartPtr<CWaterGraphicCreateTileColorsTextureTask> task(new (std::nothrow)
                                                                CWaterGraphicCreateTileColorsTextureTask(this));
    if (task) {
        m_TasksQueued.Queue(drawManager, task.Get());
    }
}

int32_t CWaterGraphic::BuildTileFeatures(CTerrainGraphic*, IRenderContext*)
{
    // No tile of this game carries a feature of its own on the water.
    return 1;
}

int32_t CWaterGraphic::GetShorelinePoints(std::vector<float>& points) const
{
    // Three floats make a point, moved here from sector to world coordinates. The points are added
    // to what the caller's vector already holds, and the result counts points, not floats.
    const size_t count = m_ShorelinePoints.size() / 3;
    for (size_t i = 0; i < count; ++i) {
        points.push_back(m_ShorelinePoints[i * 3] + m_WorldPosition[0]);
        points.push_back(m_ShorelinePoints[i * 3 + 1] + m_WorldPosition[1]);
        points.push_back(m_ShorelinePoints[i * 3 + 2] + m_WorldPosition[2]);
    }
    return int32_t(count);
}

HRESULT CWaterGraphic::Update(float seconds)
{
    for (int32_t k = 0; k < 3; ++k) {
        // At 0.66 radians a second a wave takes about 9.5 seconds for its cycle of 2 pi.
        // Subtracting the whole cycles keeps the phase small, so it loses no precision over a long
        // game.
        float phase = m_WavePhases[k] + seconds * WATER_WAVE_SPEED;
        phase -= std::trunc(phase / (2.0f * WATER_PI)) * 2.0f * WATER_PI;
        m_WavePhases[k] = phase;
        // This is minus the cosine of the phase, so the offset climbs from -1 at phase 0 to 0 at
        // pi and then falls back to -1.
        const float s = std::sin(phase - WATER_PI / 2.0f);
        m_WaveOffsets[k] = s * 0.5f - 0.5f;
        // The wave appears while its offset climbs, fades in the first half of the way back and is
        // invisible for the rest. Phase pi / 2 gives 0.5, pi gives 1, 1.25 pi gives 0.5 again and
        // 1.5 pi gives 0. The pieces agree at their joints, so nothing pops.
        if (phase <= WATER_PI) {
            m_WaveAlphas[k] = (s + 1.0f) * 0.5f;
        } else if (phase >= 1.5f * WATER_PI) {
            m_WaveAlphas[k] = 0.0f;
        } else {
            m_WaveAlphas[k] = (std::cos(2.0f * (phase - WATER_PI)) + 1.0f) * 0.5f;
        }
    }
    SmartPtr<CTextureWrapper> handOn;
    {
        // GenerateTransparencyMapTexture replaces the map on the graphics thread, so pointer and
        // flag are read and set under one lock. The terrain is called after the lock is released,
        // and the local pointer keeps the texture alive until then.
        std::lock_guard<std::mutex> hold(m_SharedLock);
        if (m_TransparencyMap && m_TransparencyHandedOn == 0 && m_Terrain) {
            handOn = m_TransparencyMap;
            m_TransparencyHandedOn = 1;
        }
    }
    if (handOn) {
        // This extra reference is left with the terrain; handOn gives back its own when Update
        // returns.
        handOn->AddRef();
        m_Terrain->SetWaterTexture(handOn.Get());
    }
    const bool always = GetAlwaysRefreshFlag() != 0;
    // Polls about four times a second. With steps of 0.1 the timer reaches 0.3, the state is read,
    // and the remainder of 0.05 carries over, so the rhythm does not slip. The always-refresh flag
    // reads it on every call.
    m_FogPollTimer += seconds;
    if (always || (WaterShared().fogOfWarEnabled != 0 && m_FogPollTimer > WATER_FOG_POLL_SECONDS)) {
        // No terrain counts as no fog, state 2.
        m_FogState = !m_Terrain || m_Terrain->IsFogOfWarDisabled() != 0 ? 2 : m_Terrain->GetFogState();
        m_FogPollTimer = std::fmod(m_FogPollTimer, WATER_FOG_POLL_SECONDS);
    }
    // The water's own mark: the terrain's rebuild mark is the terrain's to
    // consume, and taking it here would cost the ground its rebuild.
    if (m_Ready != 0 && m_MapData &&
        (always || m_MapData->IsWaterSectionChanged(uint32_t(m_SectorX), uint32_t(m_SectorY)) != 0)) {
        GenerateTransparencyMap();
        if (!IsBasicMode()) {
            QueueTileColorsTask();
        }
        // Cleared only after the rebuild has been started, so one change leads to one rebuild.
        m_MapData->ClearWaterSectionChanged(uint32_t(m_SectorX), uint32_t(m_SectorY));
    }
    // The terrain sets this mark and the water consumes it. In basic mode, or with shorelines
    // switched off, it stays set and the band is not built.
    if (WaterShared().shorelines != 0 && !IsBasicMode() && m_Terrain && m_Terrain->m_WaterRefreshMark != 0) {
        BuildShoreline();
        m_Terrain->m_WaterRefreshMark = 0;
    }
    return S_OK;
}

void CWaterGraphic::ReleaseResources()
{
    // Only the terrain is let go here. Without it Render returns before drawing, so the node
    // remains usable but invisible.
    m_Terrain = SmartPtr<CTerrainGraphic>();
}

// ---- Transparency map ----

bool CWaterGraphic::IsRimTexel(int32_t row, int32_t column, int32_t width, int32_t height) const
{
    // Rows run from high z to low z, so row 0 lies on the map's rim in the last sector row (code
    // 2) and the bottom row in the first (code 1). Columns run with x. Code 3 counts for both
    // sides.
    const auto has = [](int32_t edge, int32_t side) { return edge == side || edge == 3; };
    return (row == 0 && has(m_EdgeY, 2)) || (column == 0 && has(m_EdgeX, 1)) ||
           (row == height - 1 && has(m_EdgeY, 1)) || (column == width - 1 && has(m_EdgeX, 2));
}

int32_t CWaterGraphic::GenerateTransparencyMap()
{
    // Returns 0 when there is nothing to sample; the other paths return 1, for a dry sector as
    // well.
    if (!m_MapData || m_Mapper == nullptr) {
        return 0;
    }
    // The map in use stays until its replacement is uploaded: released
    // now, the sector would draw without it until the task has run.
    const int32_t w = m_TransparencyWidth;
    const int32_t h = m_TransparencyHeight;
    std::vector<float> heights(size_t(w) * size_t(h));
    std::vector<uint8_t> alphas(size_t(w) * size_t(h));
    // Divided by the number of gaps, not of texels, so the first and last samples lie exactly on
    // the sector's borders and neighbouring sectors sample the same ground there.
    const float stepX = m_SectorWidth / float(w - 1);
    const float stepZ = m_SectorDepth / float(h - 1);
    // Below 2.5 the fade has no depth to run over: every water texel is
    // then fully opaque rather than a division by zero or less.
    const float fadeDepth = WaterShared().waterLevel - 2.5f;
    const int32_t mapWidth = m_Mapper->GetMapWidth();
    const int32_t mapHeight = m_Mapper->GetMapHeight();
    // Starts from the ground at low x and high z, the place of the map's first texel.
    float minimum = m_MapData->GetTerrainHeightAt(m_BoundsMin[0], m_BoundsMin[2] + float(h - 1) * stepZ, 0);
    for (int32_t i = 0; i < h; ++i) {
        for (int32_t j = 0; j < w; ++j) {
            const float x = m_BoundsMin[0] + float(j) * stepX;
            const float z = m_BoundsMin[2] + float(h - 1 - i) * stepZ;
            // Rim texels count as ground at height 0, so the water is opaque where it meets the
            // border sea. It also keeps the minimum at 0 or below, and with a water level of 0 or
            // more an edge sector is never taken for dry.
            float height = IsRimTexel(i, j, w, h) ? 0.0f : m_MapData->GetTerrainHeightAt(x, z, 0);
            minimum = std::min(minimum, height);
            const int32_t tileX = m_Mapper->WorldToTileX(int32_t(x));
            const int32_t tileY = m_Mapper->WorldToTileY(int32_t(z));
            const bool outside = tileX < 0 || tileY < 0 || tileX >= mapWidth || tileY >= mapHeight;
            // The value for land tiles that do not touch water.
            uint8_t alpha = 1;
            // Category 1 marks the water tiles. Their neighbours are included so that the fade can
            // run on up the beach instead of stopping at the tile's border.
            if (outside || m_MapData->GetTileTerrainCategory(tileX, tileY) == 1 ||
                m_MapData->IsAdjacentToTerrainCategoryOne(uint32_t(tileX), uint32_t(tileY)) != 0) {
                // Ground below 0 would push the result past 255 and wrap: at fade depth 47.5 a
                // height of -10 would give 300, stored as 44. The minimum has been taken before
                // this clamp and keeps the true depth.
                height = std::max(height, 0.0f);
                if (fadeDepth <= 0.0f) {
                    alpha = height > WaterShared().waterLevel ? 0 : 255;
                } else if (height > fadeDepth) {
                    alpha = 0;
                } else {
                    // With water level 50 the fade depth is 47.5: height 0 gives 216 + 39 = 255,
                    // height 23.75 gives 147, and height 47.5 gives 39. Anything higher is 0.
                    alpha = uint8_t(int32_t((1.0f - height / fadeDepth) * 216.0f + 39.0f));
                }
            }
            heights[size_t(j + i * w)] = height;
            alphas[size_t(j + i * w)] = alpha;
        }
    }
    SetHidden(false);
    // Even the lowest sample lies above the water, so the sector is dry.
    if (minimum > WaterShared().waterLevel) {
        m_HasWater = 0;
        m_HasTransparencyMap = 0;
        {
            std::lock_guard<std::mutex> hold(m_SharedLock);
            m_TransparencyMap = SmartPtr<CTextureWrapper>();
            m_TransparencyHandedOn = 0;
        }
        // The terrain is told at once, because Update hands on only a map that exists and would
        // never report its removal.
        if (m_Terrain) {
            m_Terrain->SetWaterTexture(nullptr);
        }
        return 1;
    }
    // Set before the texture exists. Render therefore also tests the texture itself and draws
    // without a map until the task has delivered one.
    m_HasWater = 1;
    m_HasTransparencyMap = 1;
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager != nullptr) {
        // The samples are moved into the task, which needs them after this function has returned;
        // both vectors are empty from here on.
        SmartPtr<CWaterGraphicGenerateTransparencyMapTask> task(new (std::nothrow)
                                                                    CWaterGraphicGenerateTransparencyMapTask(
                                                                        this, std::move(alphas), std::move(heights)));
        if (task) {
            m_TasksQueued.Queue(drawManager, task.Get());
        }
    }
    return 1;
}

HRESULT CWaterGraphic::GenerateTransparencyMapTexture(const float* /*heights*/, const uint8_t* alphas)
{
    GFX_THREAD_ONLY();
    if (alphas == nullptr) {
        return S_OK;
    }
    std::string name;
    FormatString(name, "%s_TransparencyMapTexture_%ld-%ld", GetName(), long(m_SectorX), long(m_SectorY));
    const int32_t w = m_TransparencyWidth;
    const int32_t h = m_TransparencyHeight;
    // The four-byte format is the fallback. One byte a texel is used only when the option allows
    // it and the device confirms support for it.
    uint32_t format = GFXFMT_A8R8G8B8;
    if (CFogOfWarMap::GetNoL8Option() == 0) {
        CDrawManager* drawManager = GetDrawManager();
        SmartPtr<IRenderer> renderer;
        if (drawManager != nullptr) {
            renderer.Attach(drawManager->GetRenderer());
        }
        if (renderer && SUCCEEDED(renderer->CheckDeviceFormat(GFXUSAGE_DYNAMIC, GFXRTYPE_TEXTURE, GFXFMT_L8))) {
            format = GFXFMT_L8;
        }
    }
    if (format == GFXFMT_A8R8G8B8) {
        WaterShared().transparencyFormatL8 = 0;
    }
    SmartPtr<CTextureWrapper> texture;
    CResourceManagerRef resources;
    if (resources.Get() != nullptr) {
        texture.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), uint32_t(w), uint32_t(h), 1, format,
                                                            GFXACCESS_MANAGED, true, false));
    }
    SmartPtr<IGFXTexture> device;
    if (texture) {
        device.Attach(texture->GetTexture());
    }
    // The map already in use is left in place, so a failure here costs the sector only the update.
    if (!device) {
        EchoDebugMessage("ERROR: GenerateTransparencyMapTexture: failed to get texture from wrapper");
        return S_OK;
    }
    GFXLockedRect locked;
    HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    const int32_t bytes = format == GFXFMT_L8 ? 1 : 4;
    // Rows are addressed by pitch, which may be wider than the texels themselves. A null pointer
    // or too narrow a pitch skips the writing, but the texture is still unlocked below.
    if (locked.bits != nullptr && locked.pitch >= bytes * w) {
        for (int32_t row = 0; row < h; ++row) {
            uint8_t* out = static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch);
            const uint8_t* in = alphas + size_t(row) * size_t(w);
            if (bytes == 1) {
                std::memcpy(out, in, size_t(w));
                continue;
            }
            for (int32_t column = 0; column < w; ++column, out += 4) {
                out[0] = 0;
                out[1] = 0;
                // The bytes of A8R8G8B8 lie in memory as blue, green, red, alpha, so the value
                // goes into red. An L8 texture delivers its value in red as well, so a shader that
                // reads red works with both.
                out[2] = in[column];
                out[3] = 0;
            }
        }
    }
    hr = device->UnlockRect(0);
    if (FAILED(hr)) {
        return hr;
    }
    if (CDrawManager* drawManager = GetDrawManager()) {
        // Filtered before the texture is published below, so Render never binds a half-finished
        // map.
        drawManager->FilterTexture(texture.Get(), WATER_MAP_FILTER_SOURCE, WATER_MAP_FILTER);
    }
    // Swaps the new map in. Clearing the flag makes the next Update pass it on to the terrain.
    std::lock_guard<std::mutex> hold(m_SharedLock);
    m_TransparencyMap = texture;
    m_TransparencyHandedOn = 0;
    return hr;
}

// ---- Tile colours ----

HRESULT CWaterGraphic::CreateTileColorsTexture()
{
    GFX_THREAD_ONLY();
    // 1 is a success code, so callers testing with FAILED do not take missing data for an error.
    if (!m_MapData || m_Mapper == nullptr || m_TilesPerSectorX <= 0 || m_TilesPerSectorZ <= 0) {
        return 1;
    }
    // One extra tile on each side, so filtering at the sector's border blends with the neighbour's
    // true colour. The first column is therefore tile firstX, one before the sector.
    const int32_t width = m_TilesPerSectorX + 2;
    const int32_t height = m_TilesPerSectorZ + 2;
    const int32_t firstX = m_SectorX * m_TilesPerSectorX - 1;
    const int32_t firstY = m_SectorY * m_TilesPerSectorZ - 1;
    const int32_t mapWidth = m_Mapper->GetMapWidth();
    const int32_t mapHeight = m_Mapper->GetMapHeight();
    // The tiles' water colours, each the mean of its 3 x 3 neighbourhood on
    // the map, so neighbouring sectors meet without a seam.
    std::vector<float> colours(size_t(width) * size_t(height) * 4, 0.0f);
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < width; ++column) {
            float sum[4] = {};
            int32_t count = 0;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    // At the map's edge the coordinates clamp, so the outermost tiles count more
                    // than once in the mean and no tile off the map is asked for.
                    const int32_t x = std::clamp(firstX + column + dx, 0, std::max(mapWidth - 1, 0));
                    const int32_t y = std::clamp(firstY + row + dy, 0, std::max(mapHeight - 1, 0));
                    const float* colour = m_MapData->GetTileWaterColor(uint32_t(x), uint32_t(y));
                    if (colour == nullptr) {
                        continue;
                    }
                    for (int32_t c = 0; c < 4; ++c) {
                        sum[c] += colour[c];
                    }
                    ++count;
                }
            }
            // None of the nine tiles had a colour. The whole update is given up and the earlier
            // texture stays as it is.
            if (count == 0) {
                return 1;
            }
            for (int32_t c = 0; c < 4; ++c) {
                colours[(size_t(row) * size_t(width) + size_t(column)) * 4 + size_t(c)] = sum[c] / float(count);
            }
        }
    }
    // Created once and refilled by later updates, as its size depends only on the tiles per
    // sector.
    if (!m_TileColorsTexture) {
        std::string name;
        FormatString(name, "%s_TileColorsTexture_%ld-%ld", GetName(), long(m_SectorX), long(m_SectorY));
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            m_TileColorsTexture.Attach(resources.Get()->GetUnmanagedTexture(
                name.c_str(), uint32_t(width), uint32_t(height), 1, GFXFMT_A8R8G8B8, GFXACCESS_MANAGED, true, false));
        }
    }
    SmartPtr<IGFXTexture> device;
    if (m_TileColorsTexture) {
        device.Attach(m_TileColorsTexture->GetTexture());
    }
    if (!device) {
        return 1;
    }
    GFXLockedRect locked;
    HRESULT hr = device->LockRect(GFXLOCK_WRITE, 0, &locked, nullptr);
    if (FAILED(hr)) {
        return hr;
    }
    if (locked.bits != nullptr && locked.pitch >= 4 * width) {
        for (int32_t row = 0; row < height; ++row) {
            uint8_t* out = static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch);
            for (int32_t column = 0; column < width; ++column, out += 4) {
                const float* colour = &colours[(size_t(row) * size_t(width) + size_t(column)) * 4];
                // Blue first: the memory order of A8R8G8B8 is the reverse of the colour array's
                // red, green, blue.
                out[0] = WaterColourByte(colour[2]);
                out[1] = WaterColourByte(colour[1]);
                out[2] = WaterColourByte(colour[0]);
                out[3] = WaterColourByte(colour[3]);
            }
        }
    }
    hr = device->UnlockRect(0);
    // Maps 0 to 1 across the sector onto the inner texels and leaves out the extra border. With 16
    // tiles the width is 18, the scale 16/18 and the offset 1/18, so the range used is 1/18 to
    // 17/18.
    m_TileColorsScale = float(width - 2) / float(width);
    m_TileColorsOffset = 1.0f / float(width);
    return hr;
}

// ---- Shoreline ----

float CWaterGraphic::ShoreFade(float x, float z) const
{
    // Full strength from 100 units inside the sector on all four sides.
    if (x >= m_BoundsMin[0] + 100.0f && z >= m_BoundsMin[2] + 100.0f && x <= m_BoundsMax[0] - 100.0f &&
        z <= m_BoundsMax[2] - 100.0f) {
        return 1.0f;
    }
    // Distances to a frame 50 units inside the border. Outside the frame the band is invisible,
    // and from there it grows with the nearest side: 80 units from the border gives (80 - 50) / 50
    // = 0.6.
    const float a = z - (m_BoundsMin[2] + 50.0f);
    const float b = x - (m_BoundsMin[0] + 50.0f);
    const float c = m_BoundsMax[2] - 50.0f - z;
    const float e = m_BoundsMax[0] - 50.0f - x;
    if (a < 0.0f || b < 0.0f || c < 0.0f || e < 0.0f) {
        return 0.0f;
    }
    return std::min(std::min(a, b), std::min(c, e)) / 50.0f;
}

void CWaterGraphic::BuildShoreStrips(const std::vector<float>& inner, const std::vector<float>& outer,
                                     std::vector<SWaterShoreVertex>& innerVertices,
                                     std::vector<SWaterShoreVertex>& outerVertices) const
{
    // Both lists hold x and z in pairs. The shorter one sets the number of cross-sections, and
    // empty input adds no vertices.
    const size_t count = std::min(inner.size(), outer.size()) / 2;
    if (count == 0) {
        return;
    }
    // The inner row has v = 1 and the outer row v = 0. The band starts with fade 0 so that it has
    // no hard end.
    innerVertices.push_back({inner[0], 0.0f, inner[1], 0.0f, 1.0f, 0.0f});
    outerVertices.push_back({outer[0], 0.0f, outer[1], 0.0f, 0.0f, 0.0f});
    float length = 0.0f;
    for (size_t i = 1; i < count; ++i) {
        const float e = std::hypot(inner[i * 2] - inner[i * 2 - 2], inner[i * 2 + 1] - inner[i * 2 - 1]);
        const float l = std::hypot(outer[i * 2] - outer[i * 2 - 2], outer[i * 2 + 1] - outer[i * 2 - 1]);
        // Both rows advance by the longer of the two steps and so share the same u; separate
        // lengths would skew the waves in every bend. Steps of 100 and 140 both give u = 140 x
        // 0.005 = 0.7.
        length += std::max(e, l);
        const float t = length * WATER_SHORE_U_PER_UNIT;
        // Where one side stands still, as on the inside of a tight corner, its point keeps its
        // previous u, so identical positions do not get different coordinates.
        const float innerU = e == 0.0f ? innerVertices.back().u : t;
        const float outerU = l == 0.0f ? outerVertices.back().u : t;
        innerVertices.push_back(
            {inner[i * 2], 0.0f, inner[i * 2 + 1], innerU, 1.0f, ShoreFade(inner[i * 2], inner[i * 2 + 1])});
        outerVertices.push_back(
            {outer[i * 2], 0.0f, outer[i * 2 + 1], outerU, 0.0f, ShoreFade(outer[i * 2], outer[i * 2 + 1])});
    }
    // The far end fades out like the start.
    innerVertices.back().fade = 0.0f;
    outerVertices.back().fade = 0.0f;
}

void CWaterGraphic::BuildShoreline()
{
    if (!m_MapData || m_Mapper == nullptr) {
        return;
    }
    const int32_t mapWidth = m_Mapper->GetMapWidth();
    const int32_t mapHeight = m_Mapper->GetMapHeight();
    int32_t x0 = m_SectorX * m_TilesPerSectorX;
    int32_t x1 = x0 + m_TilesPerSectorX;
    int32_t y0 = m_SectorY * m_TilesPerSectorZ;
    int32_t y1 = y0 + m_TilesPerSectorZ;
    // Looks one tile past the sector, as far as the map goes, so chains run on over the border and
    // their faded ends fall outside the visible part of the band.
    x0 = x0 > 0 ? x0 - 1 : x0;
    y0 = y0 > 0 ? y0 - 1 : y0;
    x1 = x1 < mapWidth ? x1 + 1 : x1;
    y1 = y1 < mapHeight ? y1 + 1 : y1;
    std::vector<std::vector<SWaterShoreEdge>> chains;
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            if (m_MapData->GetTileTerrainCategory(x, y) != 1) {
                continue;
            }
            for (int32_t k = 0; k < 4; ++k) {
                const int32_t category =
                    m_MapData->GetTileTerrainCategory(x + WATER_SHORE_OFFSETS[k][0], y + WATER_SHORE_OFFSETS[k][1]);
                // Land on this side makes an edge. Category -1 does not, so no surf forms where a
                // neighbour tile has no category.
                if (category != 1 && category != -1) {
                    AddWaterShoreEdge(chains, {x, y, k});
                }
            }
        }
    }
    JoinWaterShoreChains(chains);

    std::vector<SWaterShoreVertex> vertices;
    std::vector<uint16_t> indices;
    int32_t triangles = 0;
    for (const std::vector<SWaterShoreEdge>& chain : chains) {
        // One or two edges are too short for a band. The check also guarantees the two points read
        // below for the direction.
        if (chain.size() < 3) {
            continue;
        }
        CPolyline points;
        for (const SWaterShoreEdge& edge : chain) {
            points.push_back({float(m_Mapper->TileXToWorld(edge.x, false)) +
                                  WATER_SHORE_ANCHORS[edge.direction][0] * float(m_TileSizeX),
                              float(m_Mapper->TileYToWorld(edge.y, false)) +
                                  WATER_SHORE_ANCHORS[edge.direction][1] * float(m_TileSizeZ)});
        }
        // The sign of a cross product tells on which side the land lies. With land toward negative
        // y the normal is (0, -1): a step of +10 in x gives 10 and is kept, a step of -10 gives
        // -10 and the points are reversed.
        const float nx = float(WATER_SHORE_OFFSETS[chain[0].direction][0]);
        const float ny = float(WATER_SHORE_OFFSETS[chain[0].direction][1]);
        const float dx = points[1].x - points[0].x;
        const float dy = points[1].y - points[0].y;
        if (nx * dy - ny * dx < 0.0f) {
            std::reverse(points.begin(), points.end());
        }
        // Turned so, the points' right normal faces the land: the band runs
        // from the anchors, a fifth of a tile out in the water, across the
        // coast line onto the land, where the ground covers its far side.
        CPolyline outer;
        // Offset from the unrounded line. Rounding both lines afterwards with the same level keeps
        // their points in matching pairs for the strips.
        OffsetOpenPolyline(points, outer, WATER_SHORE_WIDTH);
        // The tile edges' right angles rounded off, the band's two sides alike.
        RoundPolylineCorners(points, WATER_SHORE_SMOOTHING);
        RoundPolylineCorners(outer, WATER_SHORE_SMOOTHING);
        std::vector<float> inner2;
        std::vector<float> outer2;
        for (size_t i = 0; i < points.size() && i < outer.size(); ++i) {
            inner2.push_back(points[i].x);
            inner2.push_back(points[i].y);
            outer2.push_back(outer[i].x);
            outer2.push_back(outer[i].y);
        }
        std::vector<SWaterShoreVertex> innerRow;
        std::vector<SWaterShoreVertex> outerRow;
        BuildShoreStrips(inner2, outer2, innerRow, outerRow);
        const size_t base = vertices.size();
        // 16-bit indices: a chain that would pass them is left out.
        if (base + innerRow.size() * 2 > 65535) {
            EchoDebugMessage("WARNING: CWaterGraphic::BuildShoreline - %s: shoreline past 65535 vertices, rest "
                             "left out",
                             GetName());
            break;
        }
        // Interleaved: inner vertices get even places after base and outer ones odd places, which
        // the index pattern below counts on.
        for (size_t i = 0; i < innerRow.size(); ++i) {
            vertices.push_back(innerRow[i]);
            vertices.push_back(outerRow[i]);
        }
        // Two triangles between neighbouring cross-sections. The first pair in the buffer gives 0,
        // 1, 2 and 2, 1, 3, with both triangles wound the same way.
        for (size_t i = 0; i + 1 < innerRow.size(); ++i) {
            const uint16_t a = uint16_t(base + i * 2);
            const uint16_t b = uint16_t(a + 1);
            const uint16_t c = uint16_t(a + 2);
            const uint16_t d = uint16_t(a + 3);
            indices.insert(indices.end(), {a, b, c, c, b, d});
            triangles += 2;
        }
    }
    m_ShoreChains = chains;
    {
        // Zeroed before the new buffers are made, so Render draws no outdated band if the coast
        // has vanished or one of the steps below returns early.
        std::lock_guard<std::mutex> hold(m_SharedLock);
        m_ShoreVertexCount = 0;
        m_ShoreTriangleCount = 0;
        m_ShoreIndexCount = 0;
    }
    if (vertices.empty()) {
        return;
    }
    CResourceManagerRef resources;
    CDrawManager* drawManager = GetDrawManager();
    if (resources.Get() == nullptr || drawManager == nullptr) {
        return;
    }
    if (!m_ShoreLayout) {
        m_ShoreLayout.Attach(resources.Get()->GetInputLayout("WaterShorelineVertexInputLayoutDecl",
                                                             WATER_SHORE_ELEMENTS, -1, true, true));
    }
    std::string suffix;
    FormatString(suffix, "_%ld-%ld", long(m_SectorX), long(m_SectorY));
    std::string vbName = "WaterGraphic_Shoreline_VertexBuffer" + suffix;
    std::string ibName = "WaterGraphic_Shoreline_IndexBuffer" + suffix;
    // A fresh name for each rebuild asks for new buffers, so the ones Render may still be drawing
    // from are not overwritten.
    AppendUniqueSuffix(vbName);
    AppendUniqueSuffix(ibName);
    const uint32_t vertexBytes = uint32_t(vertices.size()) * WATER_SHORE_STRIDE;
    const uint32_t indexBytes = uint32_t(indices.size()) * 2;
    SmartPtr<CVertexBufferWrapper> vertexBuffer;
    vertexBuffer.Attach(
        resources.Get()->GetVertexBuffer(vbName.c_str(), vertexBytes, GFXBUFFERACCESS_STATIC, 0, true, true));
    SmartPtr<CIndexBufferWrapper> indexBuffer;
    indexBuffer.Attach(
        resources.Get()->GetIndexBuffer(ibName.c_str(), indexBytes, false, GFXBUFFERACCESS_STATIC, 0, true, true));
    // Both or neither: the counts stay 0 and no band is drawn until a later rebuild succeeds.
    if (!vertexBuffer || !indexBuffer) {
        return;
    }
    std::vector<float> packed;
    packed.reserve(vertices.size() * 5);
    for (const SWaterShoreVertex& vertex : vertices) {
        // Positions become relative to the sector's corner, as in the water quad, and the height
        // is dropped. This gives the five floats of WATER_SHORE_STRIDE.
        packed.insert(packed.end(), {vertex.x - m_BoundsMin[0], vertex.z - m_BoundsMin[2], vertex.u, vertex.v,
                                     vertex.fade});
    }
    SmartPtr<CUpdateVertexBufferTask> vertexUpload(new (std::nothrow) CUpdateVertexBufferTask(
        packed.data(), vertexBytes, nullptr, uint32_t(vertices.size()), vertexBuffer.Get(), 0, 0));
    SmartPtr<CUpdateIndexBufferTask> indexUpload(new (std::nothrow) CUpdateIndexBufferTask(
        indices.data(), indexBytes, nullptr, uint32_t(indices.size()), indexBuffer.Get(), 0, 0));
    if (vertexUpload) {
        m_TasksQueued.Queue(drawManager, vertexUpload.Get());
    }
    if (indexUpload) {
        m_TasksQueued.Queue(drawManager, indexUpload.Get());
    }
    // Buffers and counts are published together, so Render cannot pair one build's counts with
    // another's buffers. The uploads may still be waiting, which is why Render also asks whether
    // the buffers are loaded.
    std::lock_guard<std::mutex> hold(m_SharedLock);
    m_ShoreVertexBuffer = vertexBuffer;
    m_ShoreIndexBuffer = indexBuffer;
    m_ShoreVertexCount = int32_t(vertices.size());
    m_ShoreTriangleCount = triangles;
    m_ShoreIndexCount = int32_t(indices.size());
}

// ---- Drawing ----

HRESULT CWaterGraphic::Render(IRenderContext* context)
{
    SWaterSharedValues& shared = WaterShared();
    // A value of -1 says that the last draw had no fog fade.
    m_LastFogFade = -1.0f;
    // An interior sector is skipped when it is dry or its fog state is 0. A sector on the map's
    // edge is drawn in both cases, since the border sea hangs on its quad. Without a terrain there
    // is no fog source, and neither kind is drawn.
    if ((m_HasWater == 0 && m_OnMapEdge == 0) || (m_FogState == 0 && m_OnMapEdge == 0) || !m_Terrain) {
        return 0;
    }
    if (shared.hiddenMode != 0 || shared.clothMapMode != 0 || IsBasicMode()) {
        return 0;
    }
    if (!m_Effect || !m_Effect->IsLoaded()) {
        return E_FAIL;
    }
    SmartPtr<IGFXEffect> effect;
    effect.Attach(m_Effect->GetEffectObject());
    if (!effect) {
        return E_FAIL;
    }
    // Looked up once for all sectors, by the first one drawn after the start or after a water
    // graphic was destroyed.
    if (shared.handlesLoaded == 0) {
        for (int32_t t = 0; t < WATER_TECHNIQUE_COUNT; ++t) {
            shared.techniques[t].Attach(effect->GetTechniqueByName(WATER_TECHNIQUE_NAMES[t]));
        }
        for (int32_t p = 0; p < WP_COUNT; ++p) {
            shared.parameters[p].Attach(effect->GetParameterByName(WATER_PARAMETER_NAMES[p]));
        }
        shared.handlesLoaded = 1;
    }
    ICamera* camera = GetWaterRenderCamera(context);
    GFXVector3 eye = {0.0f, 0.0f, 0.0f};
    GFXVector3 target = {0.0f, 0.0f, 0.0f};
    if (camera != nullptr) {
        camera->GetEye(&eye);
        camera->GetTarget(&target);
    }

    BindWaterTexture(WP_NORMAL_MAP, m_NormalMap.Get());
    SetWaterFloats(WP_NORMAL_OFFSET1, shared.normalOffsets[0], 2);
    SetWaterFloats(WP_NORMAL_OFFSET2, shared.normalOffsets[1], 2);
    SetWaterFloats(WP_NORMAL_OFFSET3, shared.normalOffsets[2], 2);
    SetWaterFloat(WP_SPECULAR_EXPONENT, 12.0f);
    SetWaterFloat(WP_SPECULAR_INTENSITY, 250.0f);
    // A unit vector at 45 degrees: 0.7071 squared twice adds up to 1.
    const float lightDirection[3] = {-0.70710678f, -0.70710678f, 0.0f};
    SetWaterFloats(WP_LIGHT_DIRECTION, lightDirection, 3);
    const SDefColor fog = GetDistanceFogFrame().color;
    const float fogColour[4] = {fog.r, fog.g, fog.b, fog.a};
    SetWaterFloats(WP_FOG_COLOUR, fogColour, 4);
    BindWaterTexture(WP_SKY_REFLECTION, m_SkyReflection.Get());
    if (shared.parameters[WP_BRIGHTNESS]) {
        const float i = GetSpellWorldEffectIntensity();
        const SDefColor c = GetSpellWorldEffectColor1();
        // Each channel moves from 1 toward the effect colour by the intensity, and the darkest
        // wins. Intensity 0.5 with colour (0.4, 0.8, 1.0) gives 0.7, 0.9 and 1.0, so the
        // brightness is 0.7. Intensity 0 leaves it at 1.
        const float brightness =
            std::min({1.0f + (c.r - 1.0f) * i, 1.0f + (c.g - 1.0f) * i, 1.0f + (c.b - 1.0f) * i});
        SetWaterFloat(WP_BRIGHTNESS, brightness);
    }
    // The eye's height picks the zoom band. This must come before the shore level is bound and the
    // technique is chosen, because both read its result.
    if (m_FogState != 0) {
        ChooseWaterShoreZoom(eye.y, m_FogState);
    } else {
        shared.transition = 0;
    }
    // Places the quad, whose vertices are relative to the sector, in the world.
    SetWaterFloats(WP_WORLD_POSITION, m_WorldPosition, 3);
    const float sectorSize[2] = {m_BoundsMax[0] - m_BoundsMin[0], m_BoundsMax[2] - m_BoundsMin[2]};
    SetWaterFloats(WP_SECTOR_SIZE, sectorSize, 2);

    SmartPtr<CTextureWrapper> fogMap;
    if (shared.fogOfWarEnabled != 0) {
        const STerrainEffectResources* terrainEffect = m_Terrain->GetEffectResources();
        if (terrainEffect != nullptr) {
            BindWaterTexture(WP_FOG_TEXTURE1, terrainEffect->heightMap1.Get());
            BindWaterTexture(WP_FOG_TEXTURE2, terrainEffect->heightMap2.Get());
        }
        float scales[3];
        for (int32_t layer = 0; layer < 3; ++layer) {
            scales[layer] = m_Terrain->GetFogLayerScales()[layer] * GetTerrainTileRateX();
        }
        SetWaterFloats(WP_FOG_LAYER_SCALES, scales, 3);
        float offsets[3][2];
        m_Terrain->GetFogLayerOffsets(offsets[0], offsets[1], offsets[2]);
        for (int32_t layer = 0; layer < 3; ++layer) {
            // The scroll offsets lie in pairs, so layer 2 reads entries 4 and 5. Without map data
            // the layers stand still.
            const float scroll[2] = {m_MapData ? m_MapData->GetScrollOffset(2 * layer) : 0.0f,
                                     m_MapData ? m_MapData->GetScrollOffset(2 * layer + 1) : 0.0f};
            SetWaterFloats(EWaterParameter(WP_FOG_SCROLL1 + layer), scroll, 2);
            SetWaterFloats(EWaterParameter(WP_FOG_LAYER_OFFSET1 + layer), offsets[layer], 2);
        }
        if (m_FogState != 2) {
            // While the terrain fades from one fog texture to the next the
            // water fades with it: the next is the first texture, the one
            // faded from the second.
            SmartPtr<CTextureWrapper> fadeFrom;
            float fade = 0.0f;
            if (m_Terrain->GetFogFade(fadeFrom, fogMap, fade)) {
                m_LastFogFade = fade;
                SetWaterBool(WP_FOG_FADING, true);
                SetWaterFloat(WP_FOG_FADE_VALUE, fade);
                BindWaterTexture(WP_FOG_MAP, fogMap.Get());
                BindWaterTexture(WP_FOG_MAP2, fadeFrom.Get());
            } else {
                SetWaterBool(WP_FOG_FADING, false);
                fogMap.Attach(m_Terrain->GetFogOfWarTexture());
                BindWaterTexture(WP_FOG_MAP, fogMap.Get());
            }
            SetWaterFloat(WP_FOG_TILE_RATE, m_Terrain->GetFogCoordScalar() * GetTerrainTileRateX());
            SetWaterFloat(WP_FOG_TILE_OFFSET, m_Terrain->GetFogCoordOffset());
        }
    }
    // The fog planes are fractions of the distance from the eye to its target, so the haze moves
    // out as the camera does. At distance 1000 a near value of 0.5 becomes 500.
    const float toTarget[3] = {target.x - eye.x, target.y - eye.y, target.z - eye.z};
    const float distance = std::sqrt(toTarget[0] * toTarget[0] + toTarget[1] * toTarget[1] + toTarget[2] * toTarget[2]);
    SetWaterFloat(WP_FOG_NEAR, distance * GetDistanceFogFrame().nearPlane);
    SetWaterFloat(WP_FOG_FAR, distance * GetDistanceFogFrame().farPlane);
    SetWaterFloat(WP_FOG_MAX_INTERPOLATION, 0.8f);
    SetWaterFloat(WP_NEAR_PLANE, camera != nullptr ? camera->GetNearPlane() : 0.0f);
    SetWaterFloat(WP_FAR_PLANE, camera != nullptr ? camera->GetFarPlane() : 0.0f);
    const float eyePosition[3] = {eye.x, eye.y, eye.z};
    SetWaterFloats(WP_CAMERA_POSITION, eyePosition, 3);
    BindWaterTexture(WP_TILE_COLOURS, m_TileColorsTexture.Get());
    SetWaterFloat(WP_TILE_COLOURS_SCALE, m_TileColorsScale);
    SetWaterFloat(WP_TILE_COLOURS_OFFSET, m_TileColorsOffset);
    if (shared.fogOfWarEnabled != 0) {
        SetWaterFloats(WP_FOW_START, m_FogTextureStart, 2);
        SetWaterFloats(WP_FOW_SCALE, m_FogTextureScale, 2);
    }
    SetWaterFloat(WP_TRANSPARENCY, 1.0f);
    SmartPtr<CTextureWrapper> transparencyMap;
    SmartPtr<CVertexBufferWrapper> shoreVertices;
    SmartPtr<CIndexBufferWrapper> shoreIndices;
    int32_t shoreVertexCount = 0;
    int32_t shoreTriangleCount = 0;
    {
        // Copies what other work may replace. The local pointers keep texture and buffers alive
        // through the draw, and the lock is not held while drawing.
        std::lock_guard<std::mutex> hold(m_SharedLock);
        transparencyMap = m_TransparencyMap;
        shoreVertices = m_ShoreVertexBuffer;
        shoreIndices = m_ShoreIndexBuffer;
        shoreVertexCount = m_ShoreVertexCount;
        shoreTriangleCount = m_ShoreTriangleCount;
    }
    // The flag alone is not enough: it is set when the task is queued, before there is a texture.
    const bool withMap = m_HasTransparencyMap != 0 && transparencyMap;
    if (withMap) {
        BindWaterTexture(WP_TRANSPARENCY_MAP, transparencyMap.Get());
        SetWaterFloat(WP_SHORE_TRANS, shared.shoreLevel);
    }
    CRenderStateManager* states = GetRenderStateManager();
    if (states != nullptr) {
        if (const SmartPtr<IGFXEffectParameter>& p = shared.parameters[WP_WORLD_VIEW_PROJECTION]) {
            p->SetMatrix(states->GetWorldViewProjection());
        }
        if (const SmartPtr<IGFXEffectParameter>& p = shared.parameters[WP_WORLD]) {
            p->SetMatrix(states->GetWorld());
        }
    }
    // The fog test matters because shared.transition was cleared for state 0 above, but may be 1
    // for the sector drawn next.
    const bool transition = m_FogState != 0 && shared.transition != 0;
    const EWaterTechnique choice = ChooseWaterTechnique(m_FogState, withMap, transition);
    m_LastTechnique = WATER_TECHNIQUE_NAMES[choice];
    if (transition) {
        SetWaterFloat(WP_TRANSITION_SCALE, shared.transitionScale);
        SetWaterFloat(WP_TRANSITION_TRANSPARENCY, shared.transitionFraction);
    }

    HRESULT result = S_OK;
    CDrawManager* drawManager = GetDrawManager();
    SmartPtr<IRenderer> renderer;
    if (drawManager != nullptr) {
        renderer.Attach(drawManager->GetRenderer());
    }
    // Runs one draw call in each pass of a technique. A technique that is missing or fails to
    // begin leaves the result unchanged, and a pass that does not begin is skipped without its
    // EndPass.
    const auto drawTechnique = [&](IGFXEffectTechnique* technique, const std::function<HRESULT()>& draw) {
        if (technique == nullptr || FAILED(technique->Begin(0))) {
            return;
        }
        for (uint32_t pass = 0; pass < technique->GetPassCount(); ++pass) {
            IGFXEffectPass* effectPass = technique->GetPass(pass, false);
            if (effectPass == nullptr || FAILED(effectPass->BeginPass())) {
                continue;
            }
            // Overwritten by each pass, so Render returns the result of the last draw made, which
            // is the shoreline's when there is one.
            result = draw();
            effectPass->EndPass();
        }
        technique->End();
    };
    // The water quad and the shoreline are tested separately, so either can appear while the other
    // is still loading.
    if (renderer && m_InputLayout && m_InputLayout->IsLoaded() && m_VertexBuffer && m_VertexBuffer->IsLoaded()) {
        SmartPtr<IGFXInputLayout> layout;
        layout.Attach(m_InputLayout->GetLayout());
        SmartPtr<IGFXBuffer> buffer;
        buffer.Attach(m_VertexBuffer->GetBuffer());
        if (layout && buffer) {
            renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLEFAN);
            renderer->SetInputLayout(layout.Get());
            renderer->SetVertexBuffer(0, buffer.Get(), 0, WATER_QUAD_STRIDE);
            drawTechnique(shared.techniques[choice].Get(), [&]() { return renderer->Draw(4, 0); });
        }
    }
    if (renderer && shoreVertexCount > 0 && m_ShoreLayout && m_ShoreLayout->IsLoaded() && shoreVertices &&
        shoreVertices->IsLoaded() && shoreIndices && shoreIndices->IsLoaded()) {
        SmartPtr<IGFXInputLayout> layout;
        layout.Attach(m_ShoreLayout->GetLayout());
        SmartPtr<IGFXBuffer> vertices;
        vertices.Attach(shoreVertices->GetBuffer());
        SmartPtr<IGFXBuffer> indices;
        indices.Attach(shoreIndices->GetBuffer());
        if (layout && vertices && indices) {
            // Only state 2, no fog of war, turns the fog off for the band.
            SetWaterBool(WP_APPLY_FOG, m_FogState != 2);
            BindWaterTexture(WP_SHORELINE_TEXTURE, m_WavesTexture.Get());
            SetWaterFloats(WP_SHORELINE_OFFSET, m_WaveOffsets, 3);
            SetWaterFloats(WP_SHORELINE_ALPHA, m_WaveAlphas, 3);
            // The band's vertices carry no height: it lies on the water.
            SetWaterFloat(WP_WATER_LEVEL, shared.waterLevel);
            renderer->SetPrimitiveTopology(GFXTOPOLOGY_TRIANGLELIST);
            renderer->SetInputLayout(layout.Get());
            renderer->SetVertexBuffer(0, vertices.Get(), 0, WATER_SHORE_STRIDE);
            renderer->SetIndexBuffer(indices.Get());
            drawTechnique(shared.techniques[WATER_TECHNIQUE_SHORELINE].Get(), [&]() {
                return renderer->DrawIndexed(0, 0, uint32_t(shoreVertexCount), uint32_t(shoreTriangleCount));
            });
        }
    }
    // The second fog map is bound only during a fade and the transparency map only when there is
    // one. A sector that binds neither would otherwise draw with the textures left by this one.
    BindWaterTexture(WP_FOG_MAP, nullptr);
    BindWaterTexture(WP_FOG_MAP2, nullptr);
    BindWaterTexture(WP_TILE_COLOURS, nullptr);
    BindWaterTexture(WP_TRANSPARENCY_MAP, nullptr);
    return result;
}

// ---- Creation ----

CWaterGraphic* CreateWaterGraphic(IScene* scene, CMapData* mapData, CSectorMapper* mapper, int32_t column,
                                  int32_t row, CTerrainGraphic* terrain, float waterLevel)
{
    // A mapper that divides no map gives the sector no tiles to lay out.
    if (scene == nullptr || mapData == nullptr || mapper == nullptr || !mapper->IsInitialized()) {
        EchoDebugMessage("WARNING: CreateWaterGraphic - invalid parameters");
        return nullptr;
    }
    CWaterGraphic* water = new (std::nothrow) CWaterGraphic();
    if (water == nullptr) {
        EchoDebugMessage("WARNING: CreateWaterGraphic - failed to create water");
        return nullptr;
    }
    // This reference is the one the caller receives. Taken before the set-up, it also keeps a
    // temporary reference made there from destroying the node when it is dropped.
    water->AddRef();
    water->SetParameters(mapData, mapper, column, row, waterLevel);
    SDefVector3 direction;
    GetDefaultWorldTerrainLightDir(direction);
    const float towards[3] = {direction.x, direction.y, direction.z};
    water->SetLightDirection(towards);
    SDefColor colour;
    GetDefaultWorldLightDiffuse(colour);
    const float diffuse[4] = {colour.r, colour.g, colour.b, colour.a};
    water->SetLightDiffuse(diffuse);
    GetDefaultWorldLightAmbient(colour);
    const float ambient[4] = {colour.r, colour.g, colour.b, colour.a};
    water->SetLightAmbient(ambient);
    // Has to precede Initialize, which reads the start and scale of the fog texture from the
    // terrain.
    water->SetTerrainGraphic(terrain);
    // Kept even when its set-up failed: the sector's other graphics link to
    // it, and it draws nothing until a refresh finds what it needs.
    if (FAILED(water->Initialize(scene))) {
        EchoDebugMessage("WARNING: CreateWaterGraphic - the water failed to initialize (sector %ld-%ld)",
                         static_cast<long>(column), static_cast<long>(row));
    }
    RegisterSceneNode(water);
    return water;
}
