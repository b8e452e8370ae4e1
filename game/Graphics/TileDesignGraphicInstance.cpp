/*
 * Draws one placed tile design: a base graphic, together with the ground heights, spins, decals
 * and pedestrians that belong to this place alone. A new scale or a change of objects only sets
 * flags; Update then rebuilds the heights and decal positions, moves the spins on and runs the
 * fades. Render lends the heights and spins to the base graphic for the length of one draw, then
 * adds pedestrians and decals. Initialize supplies the scene, without which no decals are made and
 * the level of detail counts as full. Beside this, a locked process-wide table counts the
 * instances of each design.
 */
#include "game/Graphics/TileDesignGraphicInstance.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/IScene.h"
#include "engine/Renderer/GFXViewMath.h"
#include "engine/Renderer/RenderStateManager.h"
#include "engine/SectorMapper.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/DecalGraphic.h"
#include "game/SceneNodes/TileDesignGraphic.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/WorldMapViewServices.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignObject.h"
#include "game/hud/PedestrianManager.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>

namespace
{
constexpr int32_t DECAL_RESOLUTION = 8;
constexpr int32_t SHADOWS_OPTION = 13;
constexpr float FULL_TURN = 6.2831855f;
// Spare room in the spin list, so that up to 50 objects can be added before its storage has to
// move.
constexpr size_t ROTATION_RESERVE = 50;

// The counts are keyed by the design's address. The map holds no reference, so an entry must go
// when its count reaches 0.
struct SInstanceCounts
{
    std::mutex lock;
    std::map<const CTileDesign*, int32_t> counts;
};

SInstanceCounts& GetInstanceCounts()
{
    static SInstanceCounts counts;
    return counts;
}

void RaiseInstanceCount(const CTileDesign* design)
{
    SInstanceCounts& counts = GetInstanceCounts();
    std::lock_guard<std::mutex> hold(counts.lock);
    // A design not in the map yet starts from 0, so its first instance makes the count 1.
    ++counts.counts[design];
}

void LowerInstanceCount(const CTileDesign* design)
{
    SInstanceCounts& counts = GetInstanceCounts();
    std::lock_guard<std::mutex> hold(counts.lock);
    const auto found = counts.counts.find(design);
    if (found == counts.counts.end()) {
        return;
    }
    if (--found->second <= 0) {
        // Erased and not left at 0: a later design may be given the same address and has to start
        // its own count afresh.
        counts.counts.erase(found);
    }
}

bool ShadowsOptionOn()
{
    // Without preferences (tools, tests) designs keep their shadows.
    const CPrefsOptionTable* options = GetPrefsOptionTable();
    return options == nullptr || options->GetBoolOption(SHADOWS_OPTION) != 0;
}

GFXMatrix Translation(float x, float y, float z)
{
    GFXMatrix m;
    SetTranslationMatrix(m.m, x, y, z);
    return m;
}

// The base graphic's face, with a reference the caller releases; null
// without a graphic or when it is not a design's base graphic.
ITileDesignGraphic* QueryBaseGraphic(CSceneNode* graphic)
{
    void* out = nullptr;
    // A successful query has added a reference, so each caller here ends with Release. The cast
    // below relies on the query having written a pointer of exactly this interface type.
    if (graphic == nullptr || !graphic->QueryInterface(IID_TILE_DESIGN_GRAPHIC, &out) || out == nullptr) {
        return nullptr;
    }
    return static_cast<ITileDesignGraphic*>(out);
}

// Puts a decal at base's position raised by raise: the node's world matrix
// carries the raise, the decal transform the ground point it samples under
// (the grid's heights are the terrain's less that point's height).
void PlaceDecal(CDecalGraphic* decal, const GFXMatrix& base, float raise, float rotation, float scale)
{
    const GFXMatrix at = Translation(base.m[12], base.m[13] + raise, base.m[14]);
    decal->SetWorldMatrix(at.m);
    decal->SetDecalTransform(Translation(base.m[12], base.m[13], base.m[14]));
    decal->SetDecalRotation(rotation);
    decal->SetDecalScale(scale);
    decal->RebuildGeometry();
}
// One stream for all instances, seeded with 1 until SeedTileDesignSpinStarts sets another seed.
// The same seed and the same order of requests give the same spins.
platform::CCrtRandomStream& SpinStartRandom()
{
    static platform::CCrtRandomStream random{1};
    return random;
}
} // namespace

void SeedTileDesignSpinStarts(uint32_t seed)
{
    SpinStartRandom().Seed(seed);
}

int32_t GetTileDesignGraphicInstanceCount(const CTileDesign* design)
{
    if (design == nullptr) {
        return 0;
    }
    SInstanceCounts& counts = GetInstanceCounts();
    std::lock_guard<std::mutex> hold(counts.lock);
    const auto found = counts.counts.find(design);
    return found != counts.counts.end() ? found->second : 0;
}

CTileDesignGraphicInstance::CTileDesignGraphicInstance()
    : CFOWColorFadeNode(GFXColorValue{0.2f, 0.2f, 0.2f, 1.0f})
{
    // Queued by the scene walk, and updated while hidden: an instance the
    // level of detail faded out must see the value rise again to come back.
    SetDeferredRender(true);
    SetUpdateWhenHidden(1);
}

CTileDesignGraphicInstance::CTileDesignGraphicInstance(CTileDesign* design) : CTileDesignGraphicInstance()
{
    // Must come before SetTileDesign, which reads the flag to decide whether a design with paths
    // gets a pedestrian manager.
    m_PedestriansEnabled = 1;
    SetTileDesign(design);
}

CTileDesignGraphicInstance::~CTileDesignGraphicInstance()
{
    // Lowers the design's instance count, which needs the pointer, so it comes before anything
    // else is let go.
    DetachTileDesign();
    if (m_Pedestrians) {
        // The shutdown list keeps the manager until the game ends: let its
        // figures and the design go now, not then.
        m_Pedestrians->SetTileDesign(nullptr);
        m_Pedestrians.Reset();
    }
    m_PlacementMatrix.reset();
    m_ObjectHeights.clear();
    Shutdown();
}

// Every case casts to the asked interface before storing the pointer: with several base classes
// each has its own address in the object, and the caller casts the void pointer straight back.
bool CTileDesignGraphicInstance::QueryInterface(uint32_t interfaceId, void** out)
{
    if (out == nullptr) {
        return false;
    }
    switch (interfaceId) {
    case IID_TILE_DESIGN_GRAPHIC_INSTANCE:
        *out = static_cast<ITileDesignGraphicInstance*>(this);
        break;
    case IID_FOW_COLOR_FADE_NODE:
        *out = static_cast<IFOWColorFadeNode*>(this);
        break;
    case IID_FOW_TRANSPARENCY_FADE_NODE:
        *out = static_cast<IFOWTransparencyFadeNode*>(this);
        break;
    case IID_SELECTABLE_OBJECT_NODE:
        *out = static_cast<CSelectableObjectNode*>(this);
        break;
    default:
        // Returns past the AddRef below, so the reference for any other interface is left to the
        // base class and not counted twice.
        return CSceneNode::QueryInterface(interfaceId, out);
    }
    AddRef();
    return true;
}

void CTileDesignGraphicInstance::SetBaseGraphic(CSceneNode* graphic)
{
    m_BaseGraphic.Reset(graphic);
}

CSceneNode* CTileDesignGraphicInstance::GetBaseGraphic()
{
    CSceneNode* graphic = m_BaseGraphic.Get();
    if (graphic != nullptr) {
        // The reference is for the caller, who must release it; without a base graphic the result
        // is null and there is nothing to release.
        graphic->AddRef();
    }
    return graphic;
}

// Gives the spin an object would have after turning for a random 0 to 6.28 seconds. A draw of
// 16383 gives an angle of about 3.14, so a speed of 0.5 starts at about 1.57. An axis with speed 0
// stays at 0, so an object that doesn't turn keeps its placed direction.
SVector3 CTileDesignGraphicInstance::RandomRotationOffset(const CTileDesignObject& object)
{
    const float angle = float(SpinStartRandom().Next() % 32767) / 32767.0f * FULL_TURN;
    const SVector3& speed = object.GetRotationSpeed();
    return SVector3{speed.x * angle, speed.y * angle, speed.z * angle};
}

void CTileDesignGraphicInstance::SetTileDesign(CTileDesign* design)
{
    // Holds the new design before the old one is let go, so that setting the same design again
    // can't destroy it in between.
    SmartPtr<CTileDesign> held(design);
    if (m_Design) {
        // The old design is counted down while m_Design still holds it; the new one is counted up
        // after the change. Setting the same design twice thus leaves its count as it was.
        LowerInstanceCount(m_Design.Get());
    }
    m_Design = held;
    if (m_Design) {
        RaiseInstanceCount(m_Design.Get());
        if (m_PedestriansEnabled != 0 && m_Design->GetPathCount() > 0) {
            MakePedestrianManager();
        }
    }
    SetDesignDecalSize();
    // The spins belong to the old design's objects, so they go even when the new design is null.
    m_RotationOffsets.clear();
    if (!m_Design) {
        return;
    }
    const uint32_t count = m_Design->GetObjectCount();
    m_RotationOffsets.reserve(count + ROTATION_RESERVE);
    for (uint32_t i = 0; i < count; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_Design->GetObject(i));
        if (object) {
            m_RotationOffsets.push_back(RandomRotationOffset(*object));
        }
    }
}

CTileDesign* CTileDesignGraphicInstance::GetTileDesign()
{
    CTileDesign* design = m_Design.Get();
    if (design != nullptr) {
        design->AddRef();
    }
    return design;
}

void CTileDesignGraphicInstance::DetachTileDesign()
{
    if (m_Design) {
        // The count needs the pointer, so this comes before the reset.
        LowerInstanceCount(m_Design.Get());
    }
    m_Design.Reset();
    m_BaseGraphic.Reset();
}

// Does nothing until both the design and its decal exist. A decal made later takes the footprint
// directly in CreateDecals.
void CTileDesignGraphicInstance::SetDesignDecalSize()
{
    if (!m_Design || !m_DesignDecal) {
        return;
    }
    m_DesignDecal->SetDecalSize(m_Design->GetFootprintWidth(), m_Design->GetFootprintDepth());
    m_DesignDecal->RebuildGeometry();
}

void CTileDesignGraphicInstance::SetShadowDecalFlag()
{
    // The shadow lies under the design's models: it keeps the constant
    // depth bias whatever the camera's distance.
    if (m_ShadowDecal) {
        m_ShadowDecal->SetDistanceDepthBias(0);
    }
}

void CTileDesignGraphicInstance::AddObjectRotation(CTileDesignObject* object)
{
    if (!m_BaseGraphic) {
        return;
    }
    if (object != nullptr) {
        // Added at the end of the list, so it fits an object that the design has also added at its
        // end. RebuildPlacement keeps the list when its length equals the object count.
        m_RotationOffsets.push_back(RandomRotationOffset(*object));
    }
    m_RebuildPending = 1;
}

void CTileDesignGraphicInstance::RemoveObject(CTileDesignObject* object)
{
    ITileDesignGraphic* base = QueryBaseGraphic(m_BaseGraphic.Get());
    if (base != nullptr) {
        // Only the base graphic is told. The spins are put right by RebuildPlacement, once Update
        // sees a new generation and the count no longer fits.
        base->RemoveObject(object);
        base->Release();
    }
}

// A placement matrix that has been set but not used up yet goes before the node's own world
// matrix.
GFXMatrix CTileDesignGraphicInstance::GetPlacementBase() const
{
    if (m_PlacementMatrix) {
        return *m_PlacementMatrix;
    }
    GFXMatrix world;
    GetWorldMatrix(&world);
    return world;
}

// Makes each decal that is wanted, named in the design and not there yet, so repeated rebuilds
// don't make a second one. The caller has checked the design and the scene. A failed creation
// leaves the pointer null and is tried again at the next rebuild.
void CTileDesignGraphicInstance::CreateDecals(const GFXMatrix& base, bool& shadowMade)
{
    shadowMade = false;
    const std::string& decalName = m_Design->GetDecalName();
    if (m_DesignDecalWanted != 0 && !m_DesignDecal && !decalName.empty()) {
        m_DesignDecal.Attach(CreateDecalGraphic(m_Scene, base.m[12], base.m[13] + m_DesignDecalHeight, base.m[14],
                                                m_Design->GetFootprintWidth(), m_Design->GetFootprintDepth(),
                                                m_HeightMapKind, decalName.c_str(), DECAL_RESOLUTION, 0.0f, false,
                                                false));
        if (m_DesignDecal) {
            char name[512];
            std::snprintf(name, sizeof(name), "TileDesignDecal_%s_%s", GetName(), decalName.c_str());
            m_DesignDecal->SetName(name);
            m_DesignDecal->SetDecalScale(m_Scale);
            m_DesignDecalSetUpPending = 1;
        }
    }
    const std::string& shadowName = m_Design->GetLowResShadow();
    if (m_ShadowDecalWanted != 0 && !m_ShadowDecal && ShadowsOptionOn() && !shadowName.empty()) {
        m_ShadowDecal.Attach(CreateDecalGraphic(m_Scene, base.m[12], base.m[13] + m_ShadowDecalHeight, base.m[14],
                                                m_Design->GetFootprintWidth(), m_Design->GetFootprintDepth(),
                                                m_HeightMapKind, shadowName.c_str(), DECAL_RESOLUTION, 0.0f, false,
                                                false));
        if (m_ShadowDecal) {
            // The design stores transparency and the decal takes opacity: 0.3 becomes an alpha of
            // 0.7.
            m_ShadowDecal->SetDecalColor(1.0f, 1.0f, 1.0f, 1.0f - m_Design->GetShadowTransparency());
            m_ShadowDecal->SetDecalScale(m_Scale);
            char name[512];
            std::snprintf(name, sizeof(name), "TileDesignGraphicInstance_ShadowDecal_%s", GetName());
            m_ShadowDecal->SetName(name);
            // Placed at once: the decal's own maker raises its sampling
            // point, not the node, and the next draw sets it up again.
            PlaceDecal(m_ShadowDecal.Get(), base, m_ShadowDecalHeight, m_Rotation, m_Scale);
            m_ShadowDecalSetUpPending = 1;
            // Tells RebuildPlacement that the shadow is already in place, so it isn't built twice
            // in one pass.
            shadowMade = true;
        }
    }
    // The flag stays set here; RenderDecal places the decal once more from the world matrix in
    // force at the draw and then clears it.
    if (m_DesignDecal && m_DesignDecalSetUpPending != 0) {
        PlaceDecal(m_DesignDecal.Get(), base, m_DesignDecalHeight, m_Rotation, m_Scale);
    }
}

// Brings the decals, spins and ground heights into line with the design and the place. The order
// matters: the base is read first because the placement matrix is dropped at the end, and the spin
// and height lists are sized before the loop writes to them.
void CTileDesignGraphicInstance::RebuildPlacement()
{
    if (!m_Design) {
        return;
    }
    const GFXMatrix base = GetPlacementBase();
    bool shadowMade = false;
    if (m_Scene != nullptr) {
        CreateDecals(base, shadowMade);
    }
    if (!shadowMade && m_ShadowDecal) {
        PlaceDecal(m_ShadowDecal.Get(), base, m_ShadowDecalHeight, m_Rotation, m_Scale);
    }
    const uint32_t count = m_Design->GetObjectCount();
    if (m_ObjectsChanged != 0) {
        // Objects added through AddObjectRotation already have their spin;
        // any other change of the list (a removal shifts the indices) deals
        // every object a new start, so that no spin lands on another object.
        if (m_RotationOffsets.size() != count) {
            m_RotationOffsets.clear();
            m_RotationOffsets.reserve(count + ROTATION_RESERVE);
            for (uint32_t i = 0; i < count; ++i) {
                SmartPtr<CTileDesignObject> object;
                object.Attach(m_Design->GetObject(i));
                // An empty slot gets a zero spin, so that index i in the list still means object i
                // in the design.
                m_RotationOffsets.push_back(object ? RandomRotationOffset(*object) : SVector3{});
            }
        }
        // The buffer has the old object count, so it must be made anew; otherwise the loop would
        // stop at the old size.
        m_HeightsValid = false;
    }
    if (!m_HeightsValid) {
        m_ObjectHeights.clear();
        // One float an object; the rebuild stops without them and the
        // placement matrix waits for the next try.
        try {
            m_ObjectHeights.assign(count, 0.0f);
        } catch (const std::bad_alloc&) {
            EchoDebugMessage("ERROR: (CTileDesignGraphicInstance) Unable to allocate memory for object height buffer.");
            return;
        }
        m_HeightsValid = true;
    }
    const bool turned = m_Rotation != 0.0f;
    const GFXMatrix turn = turned ? GFXMatrixRotationY(m_Rotation) : GFXMatrix();
    // Heights that stayed valid may have another length than the design has objects now. The
    // smaller number keeps both indices in range.
    const size_t heights = std::min<size_t>(count, m_ObjectHeights.size());
    for (size_t i = 0; i < heights; ++i) {
        SmartPtr<CTileDesignObject> object;
        object.Attach(m_Design->GetObject(uint32_t(i)));
        if (!object) {
            continue;
        }
        const SVector3& p = object->GetPosition();
        // Scaled first, then turned, then moved to the base, so the point asked for is the one
        // where the object stands on the map.
        float x = p.x * m_Scale;
        float z = p.z * m_Scale;
        if (turned) {
            // For a turn about y the factors m[4] and m[6] are 0, so p.y adds nothing and the
            // object's height doesn't shift its ground point.
            const float tx = x * turn.m[0] + p.y * turn.m[4] + z * turn.m[8];
            const float tz = x * turn.m[2] + p.y * turn.m[6] + z * turn.m[10];
            x = tx;
            z = tz;
        }
        x += base.m[12];
        z += base.m[14];
        const float h = GetMapHeightAtPosition(x, z, m_HeightMapKind);
        // Stored relative to the base and divided by the scale, because Render draws under the
        // scale matrix. Ground at 5, base at 2 and scale 1.5 give (5 - 2) / 1.5 = 2, which the
        // drawing stretches back to 3.
        m_ObjectHeights[i] = (h - base.m[13]) / m_Scale;
    }
    // The placement matrix serves one completed rebuild; after it the node's world matrix counts
    // again.
    m_PlacementMatrix.reset();
    ++m_RebuildCount;
}

const std::vector<float>* CTileDesignGraphicInstance::GetObjectHeights() const
{
    // Null means the heights have not been worked out, as opposed to an empty list for a design
    // without objects.
    return m_HeightsValid ? &m_ObjectHeights : nullptr;
}

void CTileDesignGraphicInstance::SetPlacementMatrix(const GFXMatrix* matrix, float heightDelta)
{
    // Dropped first, so that a null matrix clears the placement. If the allocation fails it stays
    // empty too, and GetPlacementBase falls back to the world matrix.
    m_PlacementMatrix.reset();
    if (matrix != nullptr) {
        m_PlacementMatrix.reset(new (std::nothrow) GFXMatrix(*matrix));
        if (!m_PlacementMatrix) {
            EchoDebugMessage("CTileDesignGraphicInstance: could not set offset matrix - out of memory");
        }
    }
    m_DesignDecalSetUpPending = 1;
    // Added to the present height, not set: two calls with 0.1 raise the decals by 0.2.
    m_DesignDecalHeight += heightDelta;
    m_ShadowDecalHeight += heightDelta;
}

bool CTileDesignGraphicInstance::GetPlacementMatrix(GFXMatrix* out) const
{
    if (!m_PlacementMatrix || out == nullptr) {
        // The caller's matrix is left untouched when there is nothing to give.
        return false;
    }
    *out = *m_PlacementMatrix;
    return true;
}

void CTileDesignGraphicInstance::AddPathWaypoint(int32_t pathIndex, const float position[3], float time)
{
    ITileDesignGraphic* base = QueryBaseGraphic(m_BaseGraphic.Get());
    if (base == nullptr) {
        return;
    }
    // A negative index is stopped before the cast, which would turn -1 into 4294967295. The
    // release below runs in either case.
    if (pathIndex >= 0 && position != nullptr) {
        base->AddPathWaypoint(uint32_t(pathIndex), position, time);
    }
    base->Release();
}

void CTileDesignGraphicInstance::ShowPath(int32_t pathIndex, bool show)
{
    ITileDesignGraphic* base = QueryBaseGraphic(m_BaseGraphic.Get());
    if (base == nullptr) {
        return;
    }
    // The same test as for the waypoints: a negative index must not reach the unsigned cast.
    if (pathIndex >= 0) {
        base->ShowPath(uint32_t(pathIndex), show);
    }
    base->Release();
}

CDecalGraphic* CTileDesignGraphicInstance::GetDesignDecal()
{
    CDecalGraphic* decal = m_DesignDecal.Get();
    if (decal != nullptr) {
        decal->AddRef();
    }
    return decal;
}

void CTileDesignGraphicInstance::EnableShadowDecal(int32_t enabled, float height)
{
    // Read only when CreateDecals runs: turning it on shows at the next rebuild, and turning it
    // off doesn't remove a shadow already made.
    m_ShadowDecalWanted = enabled;
    m_ShadowDecalHeight += height;
}

void CTileDesignGraphicInstance::EnableDesignDecal(int32_t enabled, float height)
{
    m_DesignDecalWanted = enabled;
    // As for the shadow, the height adds up over calls, so switching the decal off and on with the
    // same height lifts it each time.
    m_DesignDecalHeight += height;
}

// Replaces any earlier manager and sets it up, but puts no figures in it. That needs the scene and
// is done by Initialize, or by EnablePedestrians when the node is already initialised.
void CTileDesignGraphicInstance::MakePedestrianManager()
{
    m_Pedestrians.Reset();
    m_Pedestrians.Attach(::CreatePedestrianManager());
    if (m_Pedestrians && m_Design) {
        m_Pedestrians->SetTileDesign(m_Design.Get());
        m_Pedestrians->SetScale(PEDESTRIAN_SCALE);
        m_Pedestrians->SetLODIndex(PEDESTRIAN_LOD_INDEX);
    }
}

void CTileDesignGraphicInstance::EnablePedestrians(bool enabled)
{
    if (m_Pedestrians) {
        // Enabling doesn't show the figures of a hidden instance; they appear when SetHidden shows
        // the instance itself.
        m_Pedestrians->SetHidden(!enabled || IsHidden());
    } else if (enabled && IsInitialized()) {
        MakePedestrianManager();
        if (m_Pedestrians && m_Scene != nullptr) {
            m_Pedestrians->Populate(PEDESTRIAN_DENSITY, m_Scene);
            m_Pedestrians->SetHidden(IsHidden());
        }
    }
    // Stored last and in every case: before initialisation it may be the only effect, and
    // SetTileDesign, SetHidden and Initialize go by it later.
    m_PedestriansEnabled = enabled ? 1 : 0;
}

void CTileDesignGraphicInstance::SetScale(float scale)
{
    // The heights are divided by the scale, and a mirrored design has no
    // meaning on the ground.
    if (!(scale > 0.0f)) {
        // The test is written as a negation so that NaN ends up here too, since NaN > 0 is false.
        EchoDebugMessage("WARNING: CTileDesignGraphicInstance: scale %f refused, %f kept", double(scale),
                         double(m_Scale));
        return;
    }
    m_Scale = scale;
    m_ScaleMatrix = GFXMatrix();
    m_ScaleMatrix.m[0] = scale;
    m_ScaleMatrix.m[5] = scale;
    m_ScaleMatrix.m[10] = scale;
    if (!m_UnscaledBox.IsEmpty()) {
        CBoundingBox box;
        // Starts from the unscaled box each time, so scales don't multiply up: 2 followed by 3
        // gives three times the size, not six.
        box.InitFromMinMax(m_UnscaledBox.GetMin(), m_UnscaledBox.GetMax());
        box.Transform(&m_ScaleMatrix);
        SetLocalBoundingBox(&box);
    }
    SetBoundsDirty();
    RecalculateBoundingBox();
    // The stored heights were divided by the old scale and the decals were placed with it, so both
    // must be worked out again.
    m_RebuildPending = 1;
}

bool CTileDesignGraphicInstance::IntersectRay(const GFXVector3& origin, const GFXVector3& direction,
                                              std::vector<SRayHit>& hits)
{
    void* out = nullptr;
    if (!m_BaseGraphic || !m_BaseGraphic->QueryInterface(IID_SELECTABLE_OBJECT_NODE, &out) || out == nullptr) {
        // Without a base graphic, or with one that can't be selected, the ray misses and hits is
        // left as it was.
        return false;
    }
    const bool hit = static_cast<CSelectableObjectNode*>(out)->IntersectRay(origin, direction, hits);
    // The reference the query added is the graphic's own.
    m_BaseGraphic->Release();
    return hit;
}

// Takes the unscaled box from the base graphic, or from the tile size when there is only a design,
// and keeps it for later scale changes. An empty box from the base graphic is not replaced by the
// tile size.
HRESULT CTileDesignGraphicInstance::Initialize(IRenderContext* context)
{
    m_UnscaledBox.SetEmpty();
    if (m_BaseGraphic) {
        CBoundingBox box;
        m_BaseGraphic->GetLocalBoundingBox(&box);
        if (!box.IsEmpty()) {
            m_UnscaledBox.InitFromMinMax(box.GetMin(), box.GetMax());
        }
    } else if (m_Design) {
        float w = float(CTileDesign::TILE_SIZE);
        float h = float(CTileDesign::TILE_SIZE);
        if (const CSectorMapper* mapper = GetWorldSectorMapper(); mapper != nullptr) {
            w = float(mapper->GetTileWidth());
            h = float(mapper->GetTileHeight());
        }
        // Reaches a full tile to each side of the centre: a tile width of 8 gives x from -8 to 8,
        // with y from 0 to 10.
        m_UnscaledBox.InitFromMinMax({-w, 0.0f, -h}, {w, 10.0f, h});
    }
    if (m_UnscaledBox.IsEmpty()) {
        SetLocalBoundingBox(nullptr);
    } else {
        CBoundingBox box;
        box.InitFromMinMax(m_UnscaledBox.GetMin(), m_UnscaledBox.GetMax());
        box.Transform(&m_ScaleMatrix);
        SetLocalBoundingBox(&box);
    }
    // Null when the context is not a scene. It must be set before the pedestrians are populated
    // below, as they take it.
    m_Scene = dynamic_cast<IScene*>(context);
    if (m_Pedestrians) {
        // A design without paths has no pedestrians: nothing to report.
        m_Pedestrians->Populate(PEDESTRIAN_DENSITY, m_Scene);
        m_Pedestrians->SetHidden(IsHidden() || m_PedestriansEnabled == 0);
    }
    return CSceneNode::Initialize(context);
}

uint32_t CTileDesignGraphicInstance::ReadBaseGeneration() const
{
    ITileDesignGraphic* base = QueryBaseGraphic(m_BaseGraphic.Get());
    if (base == nullptr) {
        // The value for no base graphic, or for one that isn't a design's.
        return 0;
    }
    const uint32_t generation = base->GetChangeGeneration();
    base->Release();
    return generation;
}

// The fade comes first and runs even while hidden; everything after the hidden test waits. Changes
// made meanwhile aren't lost, because the pending flags stay set and the generation is compared
// again when the instance is shown.
HRESULT CTileDesignGraphicInstance::Update(float seconds)
{
    const float lod = m_Scene != nullptr ? m_Scene->GetLODValue(m_LODIndex) : 1.0f;
    // Compared with the value of the last update, so a fade starts only when the value moves by
    // more than LOD_CHANGE within one update.
    if (lod < m_LastLODValue - LOD_CHANGE) {
        StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_VANISHING);
    } else if (lod > m_LastLODValue + LOD_CHANGE) {
        StartFOWTransparencyFade(FOW_TRANSPARENCY_FADE_APPEARING);
    }
    m_LastLODValue = lod;
    if (GetFOWTransparencyFadeState() != FOW_TRANSPARENCY_FADE_IDLE) {
        UpdateFOWTransparencyFade(seconds);
        // Hidden only once the fade has passed the invisible limit, so a vanishing instance is
        // drawn until then. On the way back it is shown as soon as the value no longer exceeds
        // that limit.
        if (GetFOWTransparency() > INVISIBLE_AT) {
            SetHidden(true);
        } else if (m_ShowWhenFaded != 0) {
            SetHidden(false);
        }
    }
    if (IsHidden() || IsClothMapActive()) {
        return S_OK;
    }
    if (m_BaseGraphic) {
        m_BaseGraphic->Update(seconds);
        // Every instance compares the generation with its own: a shared
        // flag cleared by the first instance left the others unbuilt.
        const uint32_t generation = ReadBaseGeneration();
        if (generation != m_BaseGeneration) {
            m_BaseGeneration = generation;
            m_RebuildPending = 1;
            m_ObjectsChanged = 1;
        }
    }
    if (m_RebuildPending != 0) {
        RebuildPlacement();
        // Cleared after the rebuild, which reads m_ObjectsChanged to decide whether the spins and
        // the height buffer still fit.
        m_RebuildPending = 0;
        m_ObjectsChanged = 0;
    }
    if (m_Pedestrians) {
        GFXMatrix world;
        GetWorldMatrix(&world);
        // A completed rebuild has used the placement matrix up. One still here is waiting, and its
        // height is the right one for the walkers.
        const float height = m_PlacementMatrix ? m_PlacementMatrix->m[13] : world.m[13];
        m_Pedestrians->Update(seconds, world, height);
    }
    if (m_Design) {
        // The spin list can be shorter or longer than the design's object list, so only the part
        // they share is moved on.
        const size_t count = std::min<size_t>(m_Design->GetObjectCount(), m_RotationOffsets.size());
        for (size_t i = 0; i < count; ++i) {
            SmartPtr<CTileDesignObject> object;
            object.Attach(m_Design->GetObject(uint32_t(i)));
            if (!object) {
                continue;
            }
            const SVector3& speed = object->GetRotationSpeed();
            SVector3& offset = m_RotationOffsets[i];
            // Adds up the turn and doesn't wrap it: speed 0.5 over 0.02 seconds adds 0.01.
            offset.x += speed.x * seconds;
            offset.y += speed.y * seconds;
            offset.z += speed.z * seconds;
        }
    }
    if (GetFOWColorFadeState() != FOW_COLOR_FADE_IDLE) {
        UpdateFOWColorFade(seconds);
    }
    return S_OK;
}

// Places the decal if that is pending, gives it the instance's fade and calls its three draw steps
// in order. The flag comes by reference, so each decal clears its own.
void CTileDesignGraphicInstance::RenderDecal(CDecalGraphic* decal, int32_t& setUpPending, float raise,
                                             IRenderContext* context)
{
    CRenderStateManager* states = GetRenderStateManager();
    if (states == nullptr) {
        return;
    }
    if (setUpPending != 0) {
        // Uses the world matrix in force at the draw, so the call must come while the renderer
        // still has this instance's world set.
        PlaceDecal(decal, *states->GetWorld(), raise, m_Rotation, m_Scale);
        setUpPending = 0;
    }
    // The stronger of the two fades wins: 0.2 and 0.6 give 0.6.
    decal->SetFOWTransparency(std::max(GetFOWColorFadeValue(), GetFOWTransparency()));
    if (!decal->IsHidden()) {
        decal->PreRender(context);
        decal->Render(context);
        decal->PostRender(context);
    }
}

// Binds, draws and unbinds in one go. The base graphic holds only one instance's heights and spins
// at a time, so nothing between the two BindInstance calls may return early.
HRESULT CTileDesignGraphicInstance::Render(IRenderContext* context)
{
    ITileDesignGraphic* base = QueryBaseGraphic(m_BaseGraphic.Get());
    if (base != nullptr) {
        base->SetLeafScale(m_Scale);
        // The heights and spins are bounded by their own sizes: the base
        // graphic never reads past them whatever the design's count.
        base->BindInstance(this, m_HeightsValid ? m_ObjectHeights.data() : nullptr,
                           m_HeightsValid ? uint32_t(m_ObjectHeights.size()) : 0, m_RotationOffsets.data(),
                           uint32_t(m_RotationOffsets.size()));
    }
    // Separate from the test on base: a base graphic without the design interface gets no heights
    // or spins but is still drawn.
    if (m_BaseGraphic) {
        void* out = nullptr;
        if (m_BaseGraphic->QueryInterface(IID_FOW_COLOR_FADE_NODE, &out) && out != nullptr) {
            auto* fade = static_cast<IFOWColorFadeNode*>(out);
            // Copied at every draw, since the base graphic may still carry the values of another
            // instance.
            fade->SetFOWColor(GetFOWColor());
            fade->SetFOWColorFadeValue(GetFOWColorFadeValue());
            fade->Release();
        }
        out = nullptr;
        if (m_BaseGraphic->QueryInterface(IID_FOW_TRANSPARENCY_FADE_NODE, &out) && out != nullptr) {
            auto* fade = static_cast<IFOWTransparencyFadeNode*>(out);
            fade->SetFOWTransparency(GetFOWTransparency());
            fade->Release();
        }
        CRenderStateManager* states = GetRenderStateManager();
        if (states != nullptr) {
            states->PushWorldMatrix(&m_ScaleMatrix, true);
        }
        m_BaseGraphic->Render(context);
        if (states != nullptr) {
            // Taken off before the pedestrians and decals are drawn. PlaceDecal passes the scale
            // to the decal itself, and leaving the matrix on would apply it a second time.
            states->PopWorldMatrix(true);
        }
    }
    // Drawn with or without a base graphic: drawers that hang their own
    // models under the instance still show the design's walkers.
    IScene* scene = dynamic_cast<IScene*>(context);
    if (m_Pedestrians && scene != nullptr) {
        // E_FAIL only says there are no figures: the instance still drew.
        m_Pedestrians->Render(scene);
    }
    if (m_DesignDecal && m_DesignDecalShown != 0) {
        RenderDecal(m_DesignDecal.Get(), m_DesignDecalSetUpPending, m_DesignDecalHeight, context);
    }
    if (m_ShadowDecal && m_ShadowDecalShown != 0) {
        RenderDecal(m_ShadowDecal.Get(), m_ShadowDecalSetUpPending, m_ShadowDecalHeight, context);
    }
    if (base != nullptr) {
        // Unbound before the reference goes, so the base graphic keeps no pointers into lists that
        // a later update may move or free.
        base->BindInstance(nullptr);
        base->Release();
    }
    return CSceneNode::Render(context);
}

void CTileDesignGraphicInstance::SetHidden(bool hidden)
{
    CSceneNode::SetHidden(hidden);
    if (m_Pedestrians) {
        // Showing the instance again doesn't bring back pedestrians that are switched off.
        m_Pedestrians->SetHidden(hidden || m_PedestriansEnabled == 0);
    }
}

// Lets go of the base graphic and the decals but keeps the design and its instance count, which
// DetachTileDesign handles.
void CTileDesignGraphicInstance::Shutdown()
{
    m_BaseGraphic.Reset();
    m_DesignDecal.Reset();
    m_ShadowDecal.Reset();
}
