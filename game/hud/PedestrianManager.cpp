/*
 * Puts walking figures on the paths of a tile design and moves, draws and hides them as one group.
 * SetTileDesign comes first, then Populate builds one record per figure with its motion path,
 * clock and graphic; Update advances the clocks and places the graphics, and Render draws them.
 * Changing the design or populating again discards the existing figures. Managers made by
 * CreatePedestrianManager also sit in a locked global list, which holds a reference to each until
 * ReleasePedestrianManagers empties it.
 */
#include "game/hud/PedestrianManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SceneMatrix.h"
#include "engine/IBSplineMotionPath.h"
#include "engine/IScene.h"
#include "game/Graphics/CharacterGraphic.h"
#include "game/Player/Player.h"
#include "game/Shell/GameGlobals.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignPath.h"
#include "game/World/World.h"
#include "game/hud/PedestrianMotionPaths.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <new>
#include <vector>

namespace
{
constexpr float PEDESTRIAN_PI = 3.14159265358979f;
// Below this the scene's level of detail has switched the figures off.
constexpr float PEDESTRIAN_MIN_LOD_FACTOR = 0.0001f;
// A tangent this close to the x axis walks along x.
constexpr float PEDESTRIAN_FLAT_TANGENT = 0.0001f;
// The townsfolk's clothing brown in place of the faction's colour 5.
constexpr float TOWNSFOLK_BROWN[4] = {0.337f, 0.2627f, 0.1059f, 1.0f};
constexpr int32_t TOWNSFOLK_COLOR_SLOT = 5;

struct SPedestrianManagerList
{
    std::mutex lock;
    std::vector<CPedestrianManager*> managers;   // one reference each
};

SPedestrianManagerList& GetPedestrianManagerList()
{
    // Never deleted, so the list and its lock stay usable while other statics are destroyed at
    // exit.
    static SPedestrianManagerList* list = new SPedestrianManagerList();
    return *list;
}

// The world map's ground, which the figures' instance stands on; none
// without a world map.
bool AnswerPedestrianMapGround(float x, float z, float* height)
{
    // Answering false leaves *height untouched, and Update then falls back to its base height.
    const CWorld* world = GetWorld();
    if (world == nullptr || world->PeekMapData() == nullptr) {
        return false;
    }
    *height = GetMapHeightAtPosition(x, z, 0);
    return true;
}

std::atomic<TPedestrianGroundQuery> s_GroundQuery{&AnswerPedestrianMapGround};
} // namespace

CPedestrianManager::~CPedestrianManager()
{
    if (m_TileDesign != nullptr) {
        m_TileDesign->Release();
        m_TileDesign = nullptr;
    }
    Clear();
}

void CPedestrianManager::SetTileDesign(CTileDesign* design)
{
    // The figures walk the old design's paths, so they go first; the manager stays empty until the
    // next Populate. The new design gains its reference before the old one loses its own, so
    // setting the same design again cannot destroy it in between.
    Clear();
    if (design != nullptr) {
        design->AddRef();
    }
    if (m_TileDesign != nullptr) {
        m_TileDesign->Release();
    }
    m_TileDesign = design;
}

void CPedestrianManager::SetScale(float s)
{
    // Only stored here: the figures take the new size at their next Update.
    SetScalingMatrix(m_Scale.m, s, s, s);
}

// The table is zeroed first and stays all zero without a world or local player. The brown is
// written after the faction colours, which could otherwise overwrite its slot.
void CPedestrianManager::BuildColorTable(float (*out)[4])
{
    for (int32_t slot = 0; slot < COLOR_COUNT; ++slot) {
        for (int channel = 0; channel < 4; ++channel) {
            out[slot][channel] = 0.0f;
        }
    }
    CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    player->GetFactionColors(out, COLOR_COUNT);
    for (int channel = 0; channel < 4; ++channel) {
        out[TOWNSFOLK_COLOR_SLOT][channel] = TOWNSFOLK_BROWN[channel];
    }
}

// Yaw in radians for a walking direction, with a half turn added at the end. The arctangent alone
// cannot tell opposite directions apart, so a negative z adds pi: tangent (1, -1) gives -pi/4,
// then 3pi/4, and returns 7pi/4. The result is not wrapped: (-1, 0) returns 5pi/2.
float CPedestrianManager::GetHeadingYaw(float tangentX, float tangentZ)
{
    float heading = 0.0f;
    if (tangentZ > -PEDESTRIAN_FLAT_TANGENT && tangentZ < PEDESTRIAN_FLAT_TANGENT) {
        heading = tangentX > 0.0f ? PEDESTRIAN_PI / 2.0f : 3.0f * PEDESTRIAN_PI / 2.0f;
    } else {
        heading = std::atan(tangentX / tangentZ);
        if (tangentZ < 0.0f) {
            heading += PEDESTRIAN_PI;
        }
    }
    return heading + PEDESTRIAN_PI;
}

HRESULT CPedestrianManager::Populate(float density, IScene* scene)
{
    Clear();
    if (m_TileDesign == nullptr) {
        EchoDebugMessage("CPedestrianManager FAILED to populate because tile design is NULL");
        return E_FAIL;
    }
    const uint32_t pathCount = m_TileDesign->GetPathCount();
    const float wanted = float(pathCount) * density;
    // Truncated toward zero; a density below one figure, above one a path
    // once truncated, negative or not a number gives none.
    const bool fits = wanted >= 1.0f && wanted < float(pathCount) + 1.0f;
    // The cast runs only for a value in range, since converting a negative or huge float to an
    // unsigned integer is undefined. With 4 paths, 4.8 still gives 4 figures, but 5.0 gives none.
    const uint32_t count = fits ? std::min(uint32_t(wanted), pathCount) : 0;
    if (count == 0) {
        return E_FAIL;
    }
    m_Pedestrians = new (std::nothrow) SPedestrian[count];
    if (m_Pedestrians == nullptr) {
        EchoDebugMessage("CPedestrianManager FAILED to allocate memory - OUT OF MEMORY");
        return E_OUTOFMEMORY;
    }
    // Set only once the array exists, so loops over the count never meet a null array.
    m_PedestrianCount = count;
    float colours[COLOR_COUNT][4];
    BuildColorTable(colours);
    for (uint32_t i = 0; i < count; ++i) {
        CTileDesignPath* path = m_TileDesign->GetPath(i);
        // A path gone meanwhile leaves a record that nothing moves or draws.
        if (path == nullptr) {
            continue;
        }
        SPedestrian& pedestrian = m_Pedestrians[i];
        // The leading :: is needed: the member function of the same name would hide the free one.
        pedestrian.motionPath = ::GetPedestrianMotionPath(m_TileDesign, i, path);
        pedestrian.time = 0.0f;
        pedestrian.pathIndex = i;
        // Even figures are women, odd ones men.
        const char* model = (i % 2) == 0 ? FEMALE_MODEL : MALE_MODEL;
        pedestrian.node = CreateCharacterGraphic(scene, model, ANIMATION_PACK, EFFECT, colours, COLOR_COUNT,
                                                 SHADOW_DECAL);
        path->Release();
    }
    return S_OK;
}

// Moves each figure along its path by the elapsed seconds and rebuilds its matrix. baseHeight is
// the height the instance stands at, and also the ground height wherever the query has no answer.
HRESULT CPedestrianManager::Update(float seconds, const GFXMatrix& world, float baseHeight)
{
    const TPedestrianGroundQuery ground = s_GroundQuery.load();
    for (uint32_t i = 0; i < m_PedestrianCount; ++i) {
        SPedestrian& pedestrian = m_Pedestrians[i];
        if (pedestrian.motionPath == nullptr) {
            continue;
        }
        pedestrian.time += seconds;
        const float total = pedestrian.motionPath->GetDuration();
        // Only while beyond the end: a time equal to the total stays.
        if (total > 0.0f) {
            // The duration check keeps this loop finite, as subtracting zero would never end it.
            // With a duration of 10, a time of 30.5 drops three times to 0.5, so the figure starts
            // its path over.
            while (pedestrian.time > total) {
                pedestrian.time -= total;
            }
        }
        if (pedestrian.node == nullptr) {
            continue;
        }
        GFXVector3 position;
        GFXVector3 tangent;
        pedestrian.motionPath->Evaluate(pedestrian.time, &position, &tangent);

        // The figure stands on the ground under it, relative to the height
        // its instance stands at.
        float groundHeight = baseHeight;
        float queried = 0.0f;
        if (ground != nullptr && ground(position.x + world.m[12], position.z + world.m[14], &queried)) {
            groundHeight = queried;
        }
        float place[16];
        // The path's own y is ignored. Ground at 12 under an instance at 10 gives a y of 2;
        // without a ground answer y is 0.
        SetTranslationMatrix(place, position.x, groundHeight - baseHeight, position.z);
        float turn[16];
        SetRotationYawPitchRollMatrix(turn, GetHeadingYaw(tangent.x, tangent.z), 0.0f, 0.0f);
        // Scale first, then turn, then place (row vectors).
        float matrix[16];
        MultiplyMatrices(matrix, m_Scale.m, turn);
        MultiplyMatrices(matrix, matrix, place);
        pedestrian.node->SetWorldMatrix(matrix);
        pedestrian.node->Update(seconds);
    }
    return S_OK;
}

// The level-of-detail test comes before the empty test, so a switched-off level succeeds even
// without figures, while an empty manager otherwise fails. The result is PostRender's for the last
// figure drawn, or S_OK when no record has a graphic.
HRESULT CPedestrianManager::Render(IScene* scene)
{
    if (scene == nullptr) {
        return E_FAIL;
    }
    if (scene->GetLODValue(m_LODIndex) < PEDESTRIAN_MIN_LOD_FACTOR) {
        return S_OK;
    }
    if (m_Pedestrians == nullptr || m_PedestrianCount == 0) {
        return E_FAIL;
    }
    HRESULT result = S_OK;
    // Tests before decrementing, so the unsigned index runs from count - 1 down to 0 without
    // wrapping.
    for (uint32_t i = m_PedestrianCount; i-- > 0;) {
        CCharacterGraphic* node = m_Pedestrians[i].node;
        if (node == nullptr) {
            continue;
        }
        node->PreRender(scene);
        node->Render(scene);
        result = node->PostRender(scene);
    }
    return result;
}

// Reaches only the figures that exist now; the flag is not kept for those a later Populate makes.
void CPedestrianManager::SetHidden(bool hidden)
{
    for (uint32_t i = 0; i < m_PedestrianCount; ++i) {
        if (m_Pedestrians[i].node != nullptr) {
            m_Pedestrians[i].node->SetHidden(hidden);
        }
    }
}

// Gives back both references of each record before the array goes. The tile design stays, so
// Populate can follow, and a second call finds nothing to do.
void CPedestrianManager::Clear()
{
    for (uint32_t i = 0; i < m_PedestrianCount; ++i) {
        SPedestrian& pedestrian = m_Pedestrians[i];
        if (pedestrian.node != nullptr) {
            pedestrian.node->Release();
        }
        if (pedestrian.motionPath != nullptr) {
            pedestrian.motionPath->Release();
        }
    }
    delete[] m_Pedestrians;
    m_Pedestrians = nullptr;
    m_PedestrianCount = 0;
}

// Borrowed, without a new reference: Clear, Populate and SetTileDesign drop the manager's hold on
// it.
CCharacterGraphic* CPedestrianManager::GetPedestrianNode(uint32_t index) const
{
    return index < m_PedestrianCount ? m_Pedestrians[index].node : nullptr;
}

IBSplineMotionPath* CPedestrianManager::GetPedestrianMotionPath(uint32_t index) const
{
    return index < m_PedestrianCount ? m_Pedestrians[index].motionPath : nullptr;
}

float CPedestrianManager::GetPedestrianTime(uint32_t index) const
{
    return index < m_PedestrianCount ? m_Pedestrians[index].time : 0.0f;
}

uint32_t CPedestrianManager::GetPedestrianPathIndex(uint32_t index) const
{
    // An index past the end also gives 0, the same answer as for a figure on the first path.
    return index < m_PedestrianCount ? m_Pedestrians[index].pathIndex : 0;
}

CPedestrianManager* CreatePedestrianManager()
{
    CPedestrianManager* manager = new (std::nothrow) CPedestrianManager();
    if (manager == nullptr) {
        return nullptr;
    }
    SPedestrianManagerList& list = GetPedestrianManagerList();
    {
        std::lock_guard<std::mutex> hold(list.lock);
        list.managers.push_back(manager);
    }
    // One reference for the list and one for the caller, who must release it.
    manager->AddRef();
    manager->AddRef();
    return manager;
}

void ReleasePedestrianManagers()
{
    std::vector<CPedestrianManager*> managers;
    {
        SPedestrianManagerList& list = GetPedestrianManagerList();
        std::lock_guard<std::mutex> hold(list.lock);
        // The list is emptied under the lock but the managers are released outside it, so no
        // destructor runs while the lock is held.
        managers.swap(list.managers);
    }
    for (CPedestrianManager* manager : managers) {
        const int32_t refs = manager->GetRefCount();
        // One reference is the list's own; more means another holder remains, and the manager
        // outlives this call.
        if (refs > 1) {
            EchoDebugMessage("CPedestrianManager LEAKED  ptr: %p  refs: %ld", static_cast<void*>(manager),
                             long(refs));
        }
        manager->Release();
    }
}

size_t GetPedestrianManagerCount()
{
    SPedestrianManagerList& list = GetPedestrianManagerList();
    std::lock_guard<std::mutex> hold(list.lock);
    return list.managers.size();
}

void SetPedestrianGroundQuery(TPedestrianGroundQuery query)
{
    // Null restores the world map's ground. Update loads the query once per call, so a change
    // never splits one pass over the figures.
    s_GroundQuery.store(query != nullptr ? query : &AnswerPedestrianMapGround);
}
