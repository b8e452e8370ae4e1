/*
 * Draws pictures of units into named textures, one at a time, and caches the textures. A caller
 * gets the texture's name at once, while the request waits in a queue. ProcessNextRequest stages
 * the front request in the one shared window and gives its task to the draw manager; the task's
 * completion sets g_Ready, and a later ProcessNextRequest clears the window and starts the next
 * request, so it has to be called again and again. Requests are refused until
 * InitializePortraitGenerator has run, and a shutdown makes the tasks of its generation stale.
 */
#include "game/SceneNodes/PortraitGenerator.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/DrawManager.h"
#include "engine/IEffectRenderer.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Scene.h"
#include "game/Defs/InfoCardBackground.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Champion.h"
#include "game/Objects/GameObjectManager.h"
#include "game/Objects/Unit.h"
#include "game/OrvaneShell.h"
#include "game/Screens/ScreenCharacterHiding.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <system_error>

namespace
{
constexpr const char* TEMPORARY_UNIT_NAME = "PortraitGeneratorUnit";
constexpr const char* TEMPORARY_CHAMPION_NAME = "PortraitGeneratorChampion";
constexpr const char* TYPE_TEXTURE_PREFIX = "Portrait_";

// One portrait waiting to be staged in the window.
struct SRequest
{
    SmartPtr<CUnit> unit;
    // Made for this portrait alone: destroyed once its task is over.
    bool temporary = false;
    // Empty when the unit's type has no info-card background; the window's background node is then
    // cleared, so that the previous portrait's picture does not stay behind the figure.
    std::string background;
    int32_t width = PORTRAIT_SIZE;
    int32_t height = PORTRAIT_SIZE;
    SmartPtr<CGeneratePortraitTask> task;
};

struct SCacheEntry
{
    SmartPtr<CTextureWrapper> texture;
    // How many calls of ReleaseUnusedPortraits the entry lasts without being asked for: the first
    // takes it to 1, the second to 0 and out of the cache. A cache hit sets it back to 2.
    int32_t keepCount = 2;
    // Type, owner and champion flag are kept for a unit's portrait as well, so that
    // RegeneratePortraits can build a temporary unit when the id is no longer found in the world.
    SmartPtr<CUnitType> type;
    int32_t unitId = -1;   // -1 for a type's portrait
    int32_t owner = -1;
    int champion = 0;
};

// The request whose task is in the draw manager; its unit is kept until the
// task is over, so a temporary unit outlives its render.
struct SInFlight
{
    SmartPtr<CGeneratePortraitTask> task;
    SmartPtr<CUnit> unit;
    bool temporary = false;
    // Counts the checks that found the task unfinished, one for each such call of
    // ProcessNextRequest, including the calls that Request makes.
    uint32_t frames = 0;
};

// Game thread only, but for the two atomics.
struct SGenerator
{
    bool initialized = false;
    CUnitSceneViewWindow* window = nullptr;   // owned
    std::deque<SRequest> queue;
    // Keys: the unit id in decimal, or MakeTypeKey.
    std::map<std::string, SCacheEntry> cache;
    SInFlight inFlight;
    uint32_t started = 0;   // requests begun since the program started
};

SGenerator g_Generator;
// Set by a task's completion (task pass), cleared by the game thread when
// it starts a request.
std::atomic<bool> g_Ready{true};
// Each task copies this number when it is made and is stale once the two differ. That holds across
// a shutdown and a new start, so an old task cannot report itself ready to the new generator.
std::atomic<uint32_t> g_Generation{1};

void DestroyTemporaryUnit(SmartPtr<CUnit>& unit, bool temporary)
{
    // A unit of the world only loses this reference; Destroy is for units made for a portrait
    // alone. The pointer is empty afterwards in both cases.
    if (temporary && unit) {
        unit->Destroy(1, 1);
    }
    unit.Reset();
}

// The name of a picture file the resource manager knows and that is there.
bool PictureFileExists(const std::string& name)
{
    if (name.empty()) {
        return false;
    }
    const char* path = FindResourceFilePath(name.c_str());
    if (path == nullptr) {
        return false;
    }
    // The overload with an error code does not throw: a path that cannot be examined counts as no
    // picture, and a portrait is generated instead.
    std::error_code error;
    return std::filesystem::exists(path, error);
}

std::string UnitKey(int32_t unitId)
{
    return std::to_string(long(unitId));
}

// Makes the task, puts the request in the queue and tries to start it at once. The texture is
// returned while its drawing may still be waiting behind other requests. On null nothing was
// queued, and a temporary unit is still the caller's to destroy; on success the queue, and later
// the in-flight record, takes that duty over. Width and height are cut to 16 bits when the window
// is sized, so they have to fit.
CTextureWrapper* Request(CUnit* unit, int32_t width, int32_t height, const char* offsetName, bool temporary)
{
    if (!g_Generator.initialized || g_Generator.window == nullptr || unit == nullptr) {
        return nullptr;
    }
    CUnitType* type = unit->GetUnitType();
    if (type == nullptr) {
        return nullptr;
    }
    const std::string name = offsetName != nullptr && offsetName[0] != '\0'
                                 ? std::string(offsetName)
                                 : PortraitGenerator::MakePortraitName(type->GetInternalName(),
                                                                       long(unit->GetObjectID()));
    SRequest request;
    request.unit = unit;
    request.temporary = temporary;
    request.width = width;
    request.height = height;
    if (const CInfoCardBackground* background = type->GetInfoCardBackground()) {
        request.background = background->GetImage();
    }
    request.task = new CGeneratePortraitTask(g_Generator.window, name.c_str(), g_Generation.load());
    CTextureWrapper* texture = request.task->GetTexture();
    if (texture == nullptr) {
        // Logged by the task: without a texture the request would draw
        // nowhere.
        request.task->Cancel();
        return nullptr;
    }
    g_Generator.queue.push_back(std::move(request));
    PortraitGenerator::ProcessNextRequest();
    return texture;
}

void StoreEntry(const std::string& key, CTextureWrapper* texture, CUnitType* type, int32_t unitId,
                int32_t owner, int champion)
{
    // Creates the entry or overwrites the one under this key. In the second case the cache lets go
    // of the old texture and the count starts again at 2.
    SCacheEntry& entry = g_Generator.cache[key];
    entry.texture = texture;
    entry.keepCount = 2;
    entry.type = type;
    entry.unitId = unitId;
    entry.owner = owner;
    entry.champion = champion;
}

// The window lets go of the figure, and a temporary unit goes.
void FinishInFlight()
{
    SInFlight& inFlight = g_Generator.inFlight;
    if (!inFlight.task) {
        return;
    }
    if (g_Generator.window != nullptr) {
        g_Generator.window->ResetScene();
        g_Generator.window->SetUnit(nullptr);
    }
    // Comes after the window has let go of the unit, so that the window is not left showing a unit
    // that has been destroyed.
    DestroyTemporaryUnit(inFlight.unit, inFlight.temporary);
    inFlight.task.Reset();
    inFlight.temporary = false;
    inFlight.frames = 0;
}

// A task the draw manager will not complete any more: given up.
bool IsInFlightLost(SInFlight& inFlight)
{
    // Needs a task in the record: the caller checks that first. A completed task is not lost even
    // if its completion has not yet set g_Ready.
    CGeneratePortraitTask* task = inFlight.task.Get();
    if (task->IsCompleted()) {
        return false;
    }
    ++inFlight.frames;
    // Held only by this record and the window-preparation list: the draw
    // manager let it go unperformed (its tasks released at a device reset).
    if (task->GetRefCount() <= 2 && task->GetTaskId() >= 0) {
        EchoDebugMessage("WARNING: PortraitGenerator: the portrait %s was dropped unrendered",
                         task->GetTextureName().c_str());
        return true;
    }
    if (inFlight.frames > PortraitGenerator::MAX_FRAMES_IN_FLIGHT) {
        EchoDebugMessage("WARNING: PortraitGenerator: the portrait %s did not render in %u frames; given up",
                         task->GetTextureName().c_str(), PortraitGenerator::MAX_FRAMES_IN_FLIGHT);
        return true;
    }
    return false;
}

// Shell flag and particle suppression around a portrait's drawing.
void SetPortraitRendering(int32_t on)
{
    // Switching off writes a plain zero and keeps no count, so calls with 1 and 0 must come in
    // pairs and cannot be nested.
    if (IEffectRenderer* effects = GetEffectRenderer()) {
        effects->SetSuppressed(on);
    }
    if (COrvaneShell* shell = GetOrvaneShell()) {
        shell->SetPortraitRendering(on);
    }
    // The close-up screens hide the map's characters; the portrait's own
    // must draw.
    SetCityDetailsPortraitRendering(on != 0);
    SetOutpostUpgradePortraitRendering(on != 0);
}
} // namespace

void InitializePortraitGenerator()
{
    if (g_Generator.initialized) {
        return;
    }
    auto* window = new CUnitSceneViewWindow(nullptr);
    window->SetName(PORTRAIT_WINDOW_NAME);
    // No turning and no dragging: the figure has to stand as the pose and the camera place it.
    window->SetAutoRotateSpeed(0.0f);
    window->SetDragPanEnabled(false);
    window->SetDragRotateEnabled(false);
    window->SetPosition(0, 0);
    window->SetSize(uint16_t(PORTRAIT_SIZE), uint16_t(PORTRAIT_SIZE));
    window->Initialize();
    // Transparent where the figure is not: the medallion's frame and mask
    // show through.
    if (CScene* scene = window->GetScene()) {
        scene->SetClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }
    window->Show();
    window->ApplyPostEffectSettings();
    g_Generator.window = window;
    g_Ready.store(true);
    // Set last, because Request and ProcessNextRequest take this flag as the sign that the window
    // is there.
    g_Generator.initialized = true;
}

void ShutdownPortraitGenerator()
{
    // Every task made so far becomes stale: one still in the draw manager
    // completes without reaching the window deleted below.
    g_Generation.fetch_add(1);
    SInFlight& inFlight = g_Generator.inFlight;
    if (inFlight.task) {
        inFlight.task->Cancel();
        inFlight.task.Reset();
    }
    DestroyTemporaryUnit(inFlight.unit, inFlight.temporary);
    inFlight = SInFlight();
    // Requests that were not started hold units too. Their temporary units have to be destroyed
    // here, since FinishInFlight deals with the started request alone.
    for (SRequest& request : g_Generator.queue) {
        request.task->Cancel();
        DestroyTemporaryUnit(request.unit, request.temporary);
    }
    g_Generator.queue.clear();
    g_Generator.cache.clear();
    delete g_Generator.window;
    g_Generator.window = nullptr;
    g_Ready.store(true);
    g_Generator.initialized = false;
}

bool IsPortraitGeneratorInitialized()
{
    return g_Generator.initialized;
}

// Returns 1 when name now holds a generated texture's name, and 0 when name is left as it was, be
// it because its picture file exists or because no portrait could be made. The file is tried
// first, then the cache, then a new request. A user-designed type skips the file, and a nonzero
// force skips both file and cache.
int GeneratePortraitIfNeeded(CUnit* unit, std::string& name, int force)
{
    if (unit == nullptr || unit->GetUnitType() == nullptr) {
        return 0;
    }
    CUnitType* type = unit->GetUnitType();
    if (force == 0 && type->IsUserDesigned() == 0 && PictureFileExists(name)) {
        return 0;
    }
    const int32_t unitId = unit->GetObjectID();
    if (force == 0) {
        const auto found = g_Generator.cache.find(UnitKey(unitId));
        if (found != g_Generator.cache.end() && found->second.texture) {
            name = found->second.texture->GetName();
            found->second.keepCount = 2;
            return 1;
        }
    }
    // A forced portrait is drawn under the name passed in, so holders of that name can keep it.
    // Otherwise, or if that name is empty, Request builds one from the type and the id.
    const std::string offset = force != 0 ? name : std::string();
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(PortraitGenerator::RequestPortrait(unit, PORTRAIT_SIZE, PORTRAIT_SIZE,
                                                      offset.empty() ? nullptr : offset.c_str()));
    if (!texture) {
        EchoDebugMessage("GeneratePortraitIfNeeded FAILED to create portrait for unit type: %s",
                         type->GetInternalName());
        return 0;
    }
    name = texture->GetName();
    // Units with id -1 are not cached: they would share the key "-1" and be given one another's
    // faces.
    if (unitId != -1) {
        StoreEntry(UnitKey(unitId), texture.Get(), type, unitId, unit->GetOwner(), unit->IsChampion() ? 1 : 0);
    }
    return 1;
}

// Returns as GeneratePortraitIfNeeded does, but for a type without a unit at hand. Here the cache
// is asked before the picture file. The key holds type, owner and champion flag, so the same type
// under two owners gets two portraits.
int GeneratePortraitForUnitType(CUnitType* type, int32_t owner, int champion, std::string& name)
{
    if (type == nullptr) {
        return 0;
    }
    const int championFlag = champion != 0 ? 1 : 0;
    const std::string key = PortraitGenerator::MakeTypeKey(type->GetInternalName(), owner, championFlag);
    const auto found = g_Generator.cache.find(key);
    if (found != g_Generator.cache.end() && found->second.texture) {
        name = found->second.texture->GetName();
        found->second.keepCount = 2;
        return 1;
    }
    if (type->IsUserDesigned() == 0 && PictureFileExists(name)) {
        return 0;
    }
    // Checked before the unit is made, since Request would refuse it and the unit would have to be
    // destroyed again.
    if (!g_Generator.initialized) {
        return 0;
    }
    SmartPtr<CUnit> unit;
    unit.Attach(PortraitGenerator::CreateTemporaryUnit(type, owner, championFlag));
    if (!unit) {
        return 0;
    }
    // The temporary unit's id is -1, so the default name would be the same for every owner and
    // champion flag of this type. The key keeps them apart: type "Archer", owner 3, champion 1
    // gives "Portrait_Type_Archer_3_1".
    const std::string textureName = TYPE_TEXTURE_PREFIX + key;
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(Request(unit.Get(), PORTRAIT_SIZE, PORTRAIT_SIZE, textureName.c_str(), true));
    if (!texture) {
        // The request was refused and did not take the unit over, so it is destroyed here.
        unit->Destroy(1, 1);
        EchoDebugMessage("GeneratePortraitIfNeeded FAILED to create portrait for unit type: %s",
                         type->GetInternalName());
        return 0;
    }
    name = texture->GetName();
    // The id -1 marks a type's portrait, for which RegeneratePortraits goes straight to a new
    // temporary unit.
    StoreEntry(key, texture.Get(), type, -1, owner, championFlag);
    return 1;
}

namespace PortraitGenerator
{
CUnit* CreateTemporaryUnit(CUnitType* type, int32_t owner, int champion)
{
    if (type == nullptr) {
        return nullptr;
    }
    // The type can demand a champion even when the caller's flag is 0.
    const bool asChampion = champion != 0 || type->IsChampion() != 0 || type->IsSovereign() != 0 ||
                            type->IsNPC() != 0;
    // A champion is made with draws of the rules' generator (its formation,
    // its strategy): a picture must not move the game's numbers, which a
    // headless game never draws.
    const platform::CCrtRandStateScope rules;
    // Id -1: on no map, in no list a save writes, without a listener.
    CMobileGameObject* made = asChampion
                                  ? CreateChampionObject(-1, TEMPORARY_CHAMPION_NAME, 1, type, nullptr, nullptr, 1)
                                  : CreateUnitObject(-1, TEMPORARY_UNIT_NAME, type, nullptr, nullptr, 1);
    auto* unit = dynamic_cast<CUnit*>(made);
    if (unit == nullptr) {
        if (made != nullptr) {
            made->Release();
        }
        EchoDebugMessage("PortraitGenerator: FAILED to create unit: %s", type->GetInternalName());
        return nullptr;
    }
    // The random-state scope above lasts to the end of the function, so it covers the equipment
    // steps as well as the creation.
    unit->SetOwnerWithArmy(owner, 1);
    unit->InitEquipment(-1);
    if (auto* hero = dynamic_cast<CChampion*>(unit)) {
        hero->EquipStartingItems(-1);
    }
    return unit;
}

CTextureWrapper* RequestPortrait(CUnit* unit, int32_t width, int32_t height, const char* offsetName)
{
    return Request(unit, width, height, offsetName, false);
}

void ProcessNextRequest()
{
    if (!g_Generator.initialized) {
        return;
    }
    SInFlight& inFlight = g_Generator.inFlight;
    if (inFlight.task) {
        if (!g_Ready.load() && IsInFlightLost(inFlight)) {
            // Cancelled before g_Ready is set: a completion that comes later finds the task stale
            // and leaves the flag alone, which by then may belong to the next request.
            inFlight.task->Cancel();
            g_Ready.store(true);
        }
        if (!g_Ready.load()) {
            return;
        }
        // Reached once the portrait is done or given up. Cleaning up waits for this point because
        // the window and the unit are handled on the game thread, while the completion sets
        // nothing but a flag.
        FinishInFlight();
    }
    if (!g_Ready.load() || g_Generator.queue.empty()) {
        return;
    }
    SRequest request = std::move(g_Generator.queue.front());
    g_Generator.queue.pop_front();
    // Must be cleared before the task is handed over. Cleared afterwards, it could wipe out a
    // completion that had already come, and the queue would wait until the task was given up.
    g_Ready.store(false);
    ++g_Generator.started;
    CUnitSceneViewWindow* window = g_Generator.window;
    window->SetCutSceneName(PORTRAIT_CUT_SCENE);
    window->SetSize(uint16_t(request.width), uint16_t(request.height));
    window->ResetScene();
    if (request.background.empty()) {
        window->SetBackgroundNode(nullptr);
    } else {
        window->SetBackgroundImage(request.background.c_str());
    }
    CreateUnitNode(request.unit.Get());
    SetupCamera(request.unit.Get());
    window->RefreshScene();
    // Recorded before AddTask, so that the unit is held from the first pass on, even when that
    // pass runs inside the call.
    inFlight.task = request.task;
    inFlight.unit = request.unit;
    inFlight.temporary = request.temporary;
    inFlight.frames = 0;
    // Without the graphics thread the first pass runs here and only counts.
    if (CDrawManager* drawManager = GetDrawManager()) {
        drawManager->AddTask(request.task.Get());
    } else {
        // Nothing will ever draw it: the next request may start.
        request.task->Cancel();
        g_Ready.store(true);
    }
}

void CreateUnitNode(CUnit* unit)
{
    if (!g_Generator.initialized || unit == nullptr || g_Generator.window == nullptr) {
        return;
    }
    const CUnitType* type = unit->GetUnitType();
    if (type == nullptr) {
        EchoDebugMessage("PortraitGenerator::CreateUnitNode: FAILED because unit type is NULL");
        return;
    }
    g_Generator.window->SetSingleFigure(true);
    g_Generator.window->SetUnit(unit);
    g_Generator.window->SetAnimation(PORTRAIT_CLOTH_POSE_TYPE, type->GetClothPoseIndex());
}

void SetupCamera(CUnit* unit)
{
    if (unit == nullptr) {
        EchoDebugMessage("PortraitGenerator::SetupCamera: FAILED because unit is NULL");
        return;
    }
    const CUnitType* type = unit->GetUnitType();
    if (type == nullptr) {
        EchoDebugMessage("PortraitGenerator::SetupCamera: FAILED because unit type is NULL");
        return;
    }
    CUnitSceneViewWindow* window = g_Generator.window;
    if (window == nullptr) {
        return;
    }
    const std::string& packName = unit->GetAnimationPackName();
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack(packName.c_str()));
    if (!pack) {
        EchoDebugMessage("PortraitGenerator::SetupCamera: FAILED because animation pack %s was not found",
                         packName.c_str());
        return;
    }
    SmartPtr<COrvaneAnimationSubPack> clothPoses;
    // Stops at the first sub pack of the cloth-pose type; names that find no sub pack are passed
    // over.
    for (int32_t i = 0; i < pack->GetNumSubPacks() && !clothPoses; ++i) {
        SmartPtr<COrvaneAnimationSubPack> subPack;
        subPack.Attach(FindAnimationSubPack(pack->GetSubPackName(i)));
        if (subPack && subPack->GetType() == PORTRAIT_CLOTH_POSE_TYPE) {
            clothPoses = subPack;
        }
    }
    if (!clothPoses) {
        window->ClearCamera();
        EchoDebugMessage("PortraitGenerator::SetupCamera: FAILED because animation sub pack for cloth pose was "
                         "not found");
        return;
    }
    const int32_t count = clothPoses->GetNumAnimations();
    // No pose to take a camera from: the window frames the unit itself.
    if (count <= 0) {
        window->ClearCamera();
        return;
    }
    int32_t index = type->GetClothPoseIndex();
    // An index the pack does not have picks a pose by the unit, so that a
    // stack of one type does not show one face.
    if (index < 0 || index >= count) {
        const int32_t id = unit->GetObjectID();
        // The remainder of a negative id is negative, hence the second step. With 4 poses, id 10
        // gives 2, and id -1 gives (-1 + 4) % 4 = 3. The check for a count of 0 above keeps the
        // division valid.
        index = ((id % count) + count) % count;
    }
    SmartPtr<COrvaneAnimation> pose;
    pose.Attach(FindAnimation(clothPoses->GetAnimationName(index)));
    if (!pose) {
        window->ClearCamera();
        return;
    }
    const SDefVector3& lookAt = pose->GetPreferredCameraLookAt();
    const SDefVector3& position = pose->GetPreferredCameraPosition();
    const float target[3] = {lookAt.x, lookAt.y, lookAt.z};
    const float eye[3] = {position.x, position.y, position.z};
    window->SetCamera(target, eye, pose->GetFieldOfView());
}

void SetCutSceneName(const char* name)
{
    // Lasts until the next request starts, which sets PORTRAIT_CUT_SCENE again.
    if (g_Generator.window != nullptr) {
        g_Generator.window->SetCutSceneName(name);
    }
}

void ReleaseUnusedPortraits()
{
    for (auto entry = g_Generator.cache.begin(); entry != g_Generator.cache.end();) {
        // Going from 2 to 0 takes two calls, so a portrait asked for between one call and the next
        // stays. The erase gives up the cache's own reference to the texture.
        if (--entry->second.keepCount <= 0) {
            entry = g_Generator.cache.erase(entry);
        } else {
            ++entry;
        }
    }
}

void RegeneratePortraits()
{
    if (!g_Generator.initialized) {
        return;
    }
    // Request adds no cache entry and removes none, which keeps this loop valid while requests are
    // queued and started from inside it.
    for (auto& [key, entry] : g_Generator.cache) {
        SmartPtr<CUnit> unit;
        bool temporary = false;
        if (entry.unitId != -1) {
            unit.Attach(FindUnitById(entry.unitId));
        }
        if (!unit) {
            unit.Attach(CreateTemporaryUnit(entry.type.Get(), entry.owner, entry.champion));
            temporary = true;
        }
        if (!unit) {
            continue;
        }
        // The name the screens already hold stays the texture's.
        const std::string name = entry.texture ? entry.texture->GetName() : std::string();
        SmartPtr<CTextureWrapper> texture;
        texture.Attach(Request(unit.Get(), PORTRAIT_SIZE, PORTRAIT_SIZE, name.empty() ? nullptr : name.c_str(),
                               temporary));
        // A refused request leaves the entry with its old texture. The keep count is not renewed
        // either way, as redrawing a portrait is not a use of it.
        if (texture) {
            entry.texture = texture;
        } else if (temporary) {
            unit->Destroy(1, 1);
        }
    }
}

CUnit* FindUnitById(int32_t id)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetUnitByID(id) : nullptr;
}

CTextureWrapper* FindPortraitTexture(const char* name)
{
    if (name == nullptr || name[0] == '\0') {
        return nullptr;
    }
    // Cache keys are not texture names, so the entries are searched one by one. The hit is
    // returned with a reference added for the caller.
    for (const auto& [key, entry] : g_Generator.cache) {
        if (entry.texture && entry.texture->GetName() == name) {
            entry.texture->AddRef();
            return entry.texture.Get();
        }
    }
    return nullptr;
}

CUnitSceneViewWindow* GetPortraitWindow()
{
    return g_Generator.window;
}

uint32_t GetGeneration()
{
    return g_Generation.load();
}

uint32_t GetStartedRequestCount()
{
    return g_Generator.started;
}

bool IsReady()
{
    // True also while a finished request still waits to be cleared away by the next
    // ProcessNextRequest, and while nothing has been requested.
    return g_Ready.load();
}

size_t GetQueuedRequestCount()
{
    return g_Generator.queue.size();
}

std::vector<SPortraitCacheInfo> GetCacheInfo()
{
    std::vector<SPortraitCacheInfo> info;
    for (const auto& [key, entry] : g_Generator.cache) {
        info.push_back({key, entry.texture ? entry.texture->GetName() : std::string(), entry.keepCount});
    }
    return info;
}

std::string MakePortraitName(const char* typeName, long unitId)
{
    char text[256];
    // Type "Archer" with id 12 gives "Portrait_Archer_12". A null type name counts as empty, and
    // the text is cut at 255 characters.
    std::snprintf(text, sizeof(text), "Portrait_%s_%ld", typeName != nullptr ? typeName : "", unitId);
    return text;
}

std::string MakeTypeKey(const char* typeName, int32_t owner, int champion)
{
    char text[256];
    std::snprintf(text, sizeof(text), "Type_%s_%ld_%d", typeName != nullptr ? typeName : "", long(owner),
                  champion != 0 ? 1 : 0);
    return text;
}
} // namespace PortraitGenerator

CGeneratePortraitTask::CGeneratePortraitTask(CUnitSceneViewWindow* window, const char* textureName,
                                             uint32_t generation)
    : CRenderInfoCardTextureTask(window, textureName, nullptr, 0), m_Generation(generation)
{
}

bool CGeneratePortraitTask::IsStale() const
{
    // True for good once it is true for a cancelled task. Both values are atomic, because the game
    // thread changes them while the task may be running elsewhere.
    return m_Cancelled.load(std::memory_order_acquire) || m_Generation != g_Generation.load();
}

bool CGeneratePortraitTask::PerformTask()
{
    // Counted before the stale check, so the first pass sees 1. Returning true ends the task, and
    // false asks for another pass.
    const uint32_t calls = m_Calls.fetch_add(1, std::memory_order_acq_rel) + 1;
    if (IsStale()) {
        return true;
    }
    // The first pass only lets the scene's set-up tasks of the frame run.
    if (calls == 1) {
        return false;
    }
    if (calls > MAX_TASK_PASSES) {
        EchoDebugMessage("WARNING: CGeneratePortraitTask: %s did not render in %u passes; given up",
                         GetTextureName().c_str(), MAX_TASK_PASSES);
        return true;
    }
    // The flags are on for the base class's pass alone and go off again even if it has to be
    // repeated, so that other drawing between two passes keeps its particles.
    SetPortraitRendering(1);
    const bool done = CRenderInfoCardTextureTask::PerformTask();
    SetPortraitRendering(0);
    return done;
}

void CGeneratePortraitTask::OnComplete()
{
    CRenderInfoCardTextureTask::OnComplete();
    // A stale task no longer owns g_Ready: setting it could start a request while another is still
    // being drawn in the same window. A task that ran out of passes is not stale, so it does free
    // the queue.
    if (!IsStale()) {
        g_Ready.store(true);
    }
}

bool CGeneratePortraitTask::PrepareWindow()
{
    // The window is prepared only after the first pass has been counted, which gives the scene's
    // set-up tasks their turn first. A stale task does not touch the window.
    return !IsStale() && m_Calls.load(std::memory_order_acquire) >= 1;
}
