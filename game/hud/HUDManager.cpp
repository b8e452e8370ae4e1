/*
 * Keeps a record with a texture for each city banner, unit hit-point bar, stack badge and yield
 * badge that has been asked for, and one for the immobilized badge. A Get call looks the record up
 * and has the matching Create call make it when it is missing; Create queues a task that draws a
 * shared window, then takes the texture of the same name, so a texture may be handed out before
 * its picture is drawn. Update and Restore calls queue further tasks under the name the record's
 * texture carries. CreateHUDWindows has to run before the first record is made, since the Create
 * calls fail without their window. Combat texts go through the same tasks but are filed in no
 * record. One recursive lock covers the work on the records.
 */
#include "game/hud/HUDManager.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Core/StringUtils.h"
#include "engine/DrawManager.h"
#include "engine/GUI/MWinHandle.h"
#include "engine/Renderer/GFXFormats.h"
#include "engine/Renderer/GFXResourceTypes.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Battle/TacticalBattle.h"
#include "game/Battle/TacticalBattleStart.h"
#include "game/Battle/TacticalUnit.h"
#include "game/City/City.h"
#include "game/Player/Player.h"
#include "game/Screens/TacticalHudWnd.h"
#include "game/World/World.h"
#include "game/hud/CityHUDWnd.h"
#include "game/hud/HUDData.h"
#include "game/hud/HUDRenderTasks.h"
#include "game/hud/StackedUnitHudWnd.h"
#include "game/hud/TileYieldHUDWnd.h"
#include "game/hud/UnitHPHUDWnd.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace
{
// The size every record asks for; the texture keeps the size of the first
// request of its name, usually the task's.
constexpr uint32_t HUD_TEXTURE_SIZE = 256;

// The map owns its records. A plain pointer to one stays good while other entries come and go, and
// ends when its own entry is erased or replaced.
template <class TKey>
using RecordMap = std::map<TKey, std::unique_ptr<CHUDData>>;

// The maps are the main thread's, but a device restore walks them from the
// task pass, which runs on the graphics thread when there is one: the lock
// keeps that walk from overlapping a change. Recursive, as queueing a task
// without the graphics thread performs it at once.
struct SHUDState
{
    // Also taken twice on the ordinary path: a Get call holds it while the Create call it makes
    // takes it again, which a plain mutex would not allow.
    std::recursive_mutex lock;
    // One window of a kind serves all records of that kind, so their tasks share it.
    // DestroyHUDWindows deletes the windows; releasing the records leaves them standing.
    CMWinHandle cityWindow;
    CMWinHandle unitWindow;
    // Serves two kinds of badge: the stack badges and the immobilized badge.
    CMWinHandle stackedWindow;
    CMWinHandle tileYieldWindow;
    // Never drawn: filled when a yield badge is asked for, to learn the
    // size the badge's texture must have before the shared window is free.
    CMWinHandle tileYieldMeasureWindow;
    // Not made by CreateHUDWindows but by the first call of CreateCombatTextTexture.
    CMWinHandle tacticalWindow;
    // By city id; the id is also what a restore uses to find the city again.
    RecordMap<int32_t> cities;
    RecordMap<int32_t> units;
    // By unit count and player id: "3_1" is the badge for three units of player 1, shared by all
    // such stacks.
    RecordMap<std::string> stacks;
    // By the text MakeYieldKey gives, which holds the whole yield set; nothing else here remembers
    // the amounts.
    RecordMap<std::string> totalYields;
    // Null until first asked for. A single record is enough, as the badge is drawn from no unit,
    // player or count.
    std::unique_ptr<CHUDData> immobilized;
};

// Built at the first call rather than at program start, so it does not depend on the order in
// which other files' globals are constructed.
SHUDState& State()
{
    static SHUDState state;
    return state;
}

// Null until the window is made. The unchecked cast here and in the next four functions holds
// because each handle is filled by MakeWindow with that one type.
CCityHUDWnd* CityWindow()
{
    return static_cast<CCityHUDWnd*>(State().cityWindow.Get());
}

CUnitHPHUDWnd* UnitWindow()
{
    return static_cast<CUnitHPHUDWnd*>(State().unitWindow.Get());
}

CStackedUnitHudWnd* StackedWindow()
{
    return static_cast<CStackedUnitHudWnd*>(State().stackedWindow.Get());
}

CTileYieldHUDWnd* TileYieldWindow()
{
    return static_cast<CTileYieldHUDWnd*>(State().tileYieldWindow.Get());
}

CTacticalHudWnd* TacticalWindow()
{
    return static_cast<CTacticalHudWnd*>(State().tacticalWindow.Get());
}

MWin* RootWindow()
{
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetRootWindow() : nullptr;
}

// A window made, loaded and initialised; kept by the handle.
template <class TWindow>
void MakeWindow(CMWinHandle& handle)
{
    // A window that exists is kept, so making the windows again changes nothing, and
    // CreateCombatTextTexture can ask for its window with each text.
    if (handle.Get() != nullptr) {
        return;
    }
    MWin* root = RootWindow();
    TWindow* window = new (std::nothrow) TWindow(root);
    // The handle stays empty; the Create and Generate calls log the missing window when they need
    // it.
    if (window == nullptr) {
        return;
    }
    // The windows' texts are drawn with the sprite of the nearest window
    // that has one, the shell's root; without a shell (a tool drawing the
    // badges) the window keeps its own, or its texts would not draw.
    if (root == nullptr) {
        window->CreateFontSprite();
    }
    window->LoadResources();
    window->Initialize();
    // Set last, so that the handle does not show a window that has not been loaded and
    // initialised.
    handle.Reset(window);
}

// With a reference for the caller; null without a resource manager or when
// the texture cannot be made.
CTextureWrapper* RequestTexture(const std::string& name)
{
    CResourceManagerRef resources;
    if (resources.Get() == nullptr) {
        return nullptr;
    }
    // A render target, since the tasks draw into it. The name is what joins this request to the
    // task's: both have to pass the same one to reach the same texture.
    return resources.Get()->GetUnmanagedTexture(name.c_str(), HUD_TEXTURE_SIZE, HUD_TEXTURE_SIZE, 1,
                                                GFXFMT_A8R8G8B8, GFXACCESS_RENDERTARGET, true, true);
}

// The texture of a yield badge made at the size its row gives the window,
// whether or not its task has filled the shared window yet: else a badge
// asked for while another held the window took the record's 256 x 256, and
// the badge's size followed the timing of the frames. A texture of the name
// already made keeps its size.
void MakeYieldTextureAtItsSize(const HUDYieldMap& yields, const std::string& name)
{
    // A second window of the same type, because setting yields on the shared one could change a
    // badge that a task is still drawing.
    auto* measure = static_cast<CTileYieldHUDWnd*>(State().tileYieldMeasureWindow.Get());
    if (measure == nullptr) {
        return;
    }
    // Must come before the size is read: the width and height wanted are those for this row of
    // yields.
    measure->SetYields(yields);
    const int32_t width = measure->GetWidth();
    const int32_t height = measure->GetHeight();
    CResourceManagerRef resources;
    // Without an area no texture is requested, and its size is left to the requests that follow.
    if (resources.Get() == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // The reference is given back at the end of the function; the call is made just to be the
    // first request of the name, which settles the size.
    SmartPtr<CTextureWrapper> texture;
    texture.Attach(resources.Get()->GetUnmanagedTexture(name.c_str(), uint32_t(width), uint32_t(height), 1,
                                                        GFXFMT_A8R8G8B8, GFXACCESS_RENDERTARGET, true, true));
}

// The record takes the texture of its name; false (logged with the kind's
// text) when there is none.
bool TakeTexture(CHUDData& record, const std::string& name, const char* failure)
{
    SmartPtr<CTextureWrapper> texture;
    // Attach takes over the reference the request returned without adding another, so it is
    // released on both ways out.
    texture.Attach(RequestTexture(name));
    if (!texture) {
        // Every failure text passed in needs exactly two %ld, for width and height; the casts to
        // long match them.
        EchoDebugMessage(failure, long(HUD_TEXTURE_SIZE), long(HUD_TEXTURE_SIZE));
        return false;
    }
    record.SetTexture(texture.Get());
    return true;
}

// The name of a record's texture, empty without one.
std::string TextureNameOf(const CHUDData& record)
{
    SmartPtr<CTextureWrapper> texture;
    // GetTexture hands out a reference. Attaching it gives it back here; otherwise each look at a
    // name would leave the texture with one reference too many.
    texture.Attach(record.GetTexture());
    return texture ? texture->GetName() : std::string();
}

// liveOnly leaves out units that have left play (unregistered or
// destroyed). Borrowed: the battle holds its units.
CTacticalUnit* FindTacticalUnit(int32_t unitId, bool liveOnly)
{
    // Null without a battle as well as for an unknown id, so callers need a single test.
    CTacticalBattle* battle = GetTacticalBattle();
    CTacticalUnit* unit = battle != nullptr ? battle->GetTacticalUnitByID(unitId) : nullptr;
    if (unit == nullptr) {
        return nullptr;
    }
    // The qualified call runs CBasicGameObject's own IsDestroyed, without virtual dispatch. Making
    // and restoring a bar ask for live units; UpdateHPHUDTextureForUnit does not, so a unit
    // leaving play can still have its last state drawn.
    if (liveOnly && (!unit->IsRegistered() || unit->CBasicGameObject::IsDestroyed())) {
        return nullptr;
    }
    return unit;
}

// The city comes with a reference, which callers take over with SmartPtr::Attach; null without a
// world or for an unknown city.
CCity* HoldCity(int32_t cityId)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetCityByID(cityId) : nullptr;
}

// Borrowed, unlike the city above: callers use the player and do not release it.
CPlayer* FindPlayer(int32_t playerId)
{
    CWorld* world = GetWorld();
    return world != nullptr ? world->GetPlayer(playerId) : nullptr;
}

// Queues the task (the draw manager takes its own reference); false
// without a draw manager.
bool QueueTask(CDrawManagerTask* task)
{
    CDrawManager* drawManager = GetDrawManager();
    if (drawManager == nullptr) {
        return false;
    }
    // Without the graphics thread the task has already been performed when this returns, so
    // whatever it needs must be ready before the call.
    drawManager->AddTask(task);
    return true;
}

// The texture carries a reference that the caller of the Get functions has to release. A null
// record gives null, so a failed Create passes straight through.
CTextureWrapper* TextureOf(const CHUDData* record)
{
    return record != nullptr ? record->GetTexture() : nullptr;
}

// The stacked record's key "count_player"; false unless exactly two numbers.
bool ParseStackKey(const std::string& key, uint32_t& count, int32_t& playerId)
{
    long first = 0;
    long second = 0;
    char rest = 0;
    // The trailing %c detects leftovers: "3_1" converts two values and is accepted, "3_1x"
    // converts three and "3" just one, and both are refused. The outputs are written after this
    // test, so a refused key leaves them as they were.
    if (std::sscanf(key.c_str(), "%ld_%ld%c", &first, &second, &rest) != 2) {
        return false;
    }
    count = uint32_t(first);
    playerId = int32_t(second);
    return true;
}
} // namespace

namespace CHUDManager
{
// ---- Lifecycle ----

void Initialize()
{
    // Makes the windows alone; records appear when their textures are first asked for.
    CreateHUDWindows();
}

void CreateHUDWindows()
{
    // The yield window is made twice, once for drawing and once for measuring. The tactical window
    // is left to the first combat text.
    SHUDState& state = State();
    MakeWindow<CCityHUDWnd>(state.cityWindow);
    MakeWindow<CUnitHPHUDWnd>(state.unitWindow);
    MakeWindow<CStackedUnitHudWnd>(state.stackedWindow);
    MakeWindow<CTileYieldHUDWnd>(state.tileYieldWindow);
    MakeWindow<CTileYieldHUDWnd>(state.tileYieldMeasureWindow);
}

void Uninitialize()
{
    // The windows survive this; DestroyHUDWindows is the call that deletes them.
    ReleaseAllHUDs();
}

void ReleaseAllHUDs()
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    SHUDState& state = State();
    // The banners still queued belong to the game that ends with its world.
    CRenderCityHUDTextureTask::ReleaseCities();
    // Destroying the records is enough to forget them: the next Get call finds nothing and makes a
    // new one.
    state.cities.clear();
    state.stacks.clear();
    state.units.clear();
    state.totalYields.clear();
    state.immobilized.reset();
}

void ReleaseAllUnitHPHUDs()
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    // Bars asked for later get new records under new texture names, as CreateUnitHPHUD adds a
    // unique suffix.
    State().units.clear();
}

void RemoveCityHUD(int32_t cityId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    // -1 stands for no city and is passed over without a message; an unknown id is logged.
    if (cityId == -1) {
        return;
    }
    RecordMap<int32_t>& cities = State().cities;
    const auto found = cities.find(cityId);
    if (found == cities.end()) {
        EchoDebugMessage("UpdateHUDTextureForCity - could not find the city HUD for city with ID: %ld", long(cityId));
        return;
    }
    cities.erase(found);
}

// ---- Textures ----

CTextureWrapper* GetCityHUDTexture(int32_t cityId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    if (cityId == -1) {
        return nullptr;
    }
    const RecordMap<int32_t>& cities = State().cities;
    const auto found = cities.find(cityId);
    // A failed Create files nothing, so the next call for this city tries again.
    return TextureOf(found != cities.end() ? found->second.get() : CreateCityHUD(cityId));
}

CTextureWrapper* GetUnitHPHUDTexture(int32_t unitId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    if (unitId == -1) {
        return nullptr;
    }
    const RecordMap<int32_t>& units = State().units;
    const auto found = units.find(unitId);
    // A bar already on record is returned without asking whether its unit is still in play; that
    // test is made when the record is created.
    return TextureOf(found != units.end() ? found->second.get() : CreateUnitHPHUD(unitId));
}

CTextureWrapper* GetStackedUnitHUDTexture(uint32_t unitCount, int32_t playerId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    // A badge needs at least two units: a count of 0 or 1, or no player, gives null.
    if (unitCount < 2 || playerId == -1) {
        return nullptr;
    }
    // Two 64-bit longs, the underscore and the terminator need at most 42 bytes.
    char key[48];
    // Has to be the same format as in CreateStackedUnitHUD: with another one the lookup would miss
    // and each call would make the badge again.
    std::snprintf(key, sizeof(key), "%ld_%ld", long(unitCount), long(playerId));
    const RecordMap<std::string>& stacks = State().stacks;
    const auto found = stacks.find(key);
    return TextureOf(found != stacks.end() ? found->second.get() : CreateStackedUnitHUD(unitCount, playerId));
}

CTextureWrapper* GetTotalYieldHUDTexture(const HUDYieldMap& yields)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    if (yields.empty()) {
        return nullptr;
    }
    // Yield sets that give the same text share one badge, whichever tile or total they come from.
    const std::string key = MakeYieldKey(yields);
    const RecordMap<std::string>& totals = State().totalYields;
    const auto found = totals.find(key);
    return TextureOf(found != totals.end() ? found->second.get() : CreateTotalYieldTileYieldHUD(yields, key));
}

CTextureWrapper* GetImmobilizedUnitHUDTexture()
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    CHUDData* record = State().immobilized.get();
    return TextureOf(record != nullptr ? record : CreateImmobilizedUnitHUD());
}

// The caller receives a reference to the texture and, when task is given, one to the queued task.
// Nothing is filed, so neither ReleaseAllHUDs nor RestoreHUDTextures reaches a combat text.
CTextureWrapper* CreateCombatTextTexture(const char* text, CDrawManagerTask** task)
{
    if (task != nullptr) {
        *task = nullptr;
    }
    std::string name = "HUDTexture_CombatText";
    // Two texts with the same words, or shown at the same time, must not draw into one texture.
    AppendUniqueSuffix(name);
    // GenerateCombatTextHUDTexture does not make the window, so it has to exist before that call.
    MakeWindow<CTacticalHudWnd>(State().tacticalWindow);
    // Queued before the texture is requested below, so that the task's request can come first and
    // settle the size.
    GenerateCombatTextHUDTexture(text, name.c_str(), task);
    return RequestTexture(name);
}

// ---- Renders again ----

int32_t UpdateHUDTextureForCity(int32_t cityId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    if (cityId == -1) {
        return 0;
    }
    const RecordMap<int32_t>& cities = State().cities;
    const auto found = cities.find(cityId);
    // Only a banner that was asked for before is drawn again; this call creates none, so 0 here
    // need not mean an error.
    if (found == cities.end()) {
        return 0;
    }
    SmartPtr<CCity> city;
    city.Attach(HoldCity(cityId));
    if (!city) {
        EchoDebugMessage("ERROR: UpdateHUDTextureForCity - could not find city in world with ID: %ld", long(cityId));
        return 0;
    }
    // Taken from the texture rather than built again from the city: after a renaming, a rebuilt
    // name would lead to another texture than the one the record holds.
    const std::string name = TextureNameOf(*found->second);
    // No texture means nothing to draw, which counts as done.
    if (name.empty()) {
        return 1;
    }
    if (GenerateCityHUDTexture(city.Get(), name.c_str()) == 0) {
        EchoDebugMessage("ERROR: UpdateHUDTextureForCity - GenerateCityHUDTexture FAILED");
        return 0;
    }
    return 1;
}

int32_t UpdateHPHUDTextureForUnit(int32_t unitId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    if (unitId == -1) {
        return 0;
    }
    const RecordMap<int32_t>& units = State().units;
    const auto found = units.find(unitId);
    if (found == units.end()) {
        return 0;
    }
    // Units that have left play are accepted here, unlike in CreateUnitHPHUD.
    CTacticalUnit* unit = FindTacticalUnit(unitId, false);
    if (unit == nullptr) {
        EchoDebugMessage("ERROR: UpdateHPHUDTextureForUnit - could not find unit in world with ID: %ld", long(unitId));
        return 0;
    }
    // The name ends in a suffix made once for this bar, so it can be learned only from the
    // texture.
    const std::string name = TextureNameOf(*found->second);
    if (name.empty()) {
        return 1;
    }
    if (GenerateUnitHUDTexture(unit, name.c_str()) == 0) {
        EchoDebugMessage("ERROR: UpdateHPHUDTextureForUnit - UpdateHPHUDTextureForUnit FAILED");
        return 0;
    }
    return 1;
}

void UpdateAllCityHUDTextures()
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    // Generating queues tasks and adds or removes no record, which the walk relies on. A city that
    // fails is skipped and the rest still get their turn.
    for (const auto& [cityId, record] : State().cities) {
        const std::string name = TextureNameOf(*record);
        if (name.empty()) {
            continue;
        }
        SmartPtr<CCity> city;
        city.Attach(HoldCity(cityId));
        if (!city) {
            EchoDebugMessage("ERROR: UpdateAllCityHUDTextures could not find city with ID: %ld", long(cityId));
            continue;
        }
        if (GenerateCityHUDTexture(city.Get(), name.c_str()) == 0) {
            EchoDebugMessage("ERROR: UpdateHUDTextureForCity - GenerateCityHUDTexture FAILED");
        }
    }
}

// Queues a drawing for every record that has a texture and whose city, player or unit can still be
// found; the others are passed over without a message. Records and texture names stay as they are,
// and the keys supply what has to be drawn.
void RestoreHUDTextures()
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    SHUDState& state = State();
    for (const auto& [cityId, record] : state.cities) {
        const std::string name = TextureNameOf(*record);
        SmartPtr<CCity> city;
        if (!name.empty()) {
            city.Attach(HoldCity(cityId));
        }
        if (city) {
            GenerateCityHUDTexture(city.Get(), name.c_str());
        }
    }
    for (const auto& [key, record] : state.stacks) {
        const std::string name = TextureNameOf(*record);
        if (name.empty()) {
            continue;
        }
        uint32_t count = 0;
        int32_t playerId = -1;
        // The count and the player are not stored in the record, so both are read back from its
        // key.
        if (!ParseStackKey(key, count, playerId)) {
            count = 0;
            playerId = -1;
        }
        if (CPlayer* player = FindPlayer(playerId)) {
            GenerateStackedUnitHUDTexture(count, player, name.c_str());
        }
    }
    for (const auto& [unitId, record] : state.units) {
        const std::string name = TextureNameOf(*record);
        // A nameless record skips the search; a unit out of play is not drawn again.
        CTacticalUnit* unit = name.empty() ? nullptr : FindTacticalUnit(unitId, true);
        if (unit != nullptr) {
            GenerateUnitHUDTexture(unit, name.c_str());
        }
    }
    if (state.immobilized) {
        const std::string name = TextureNameOf(*state.immobilized);
        if (!name.empty()) {
            GenerateImmobilizedUnitHUDTexture(name.c_str());
        }
    }
    for (const auto& [key, record] : state.totalYields) {
        const std::string name = TextureNameOf(*record);
        if (!name.empty()) {
            // The amounts come back as the key holds them, rounded to six significant digits, so
            // every tile sharing the badge sees the same picture.
            GenerateTileYieldHUDTexture(ParseYieldKey(key), name.c_str());
        }
    }
}

// ---- Records ----

CHUDData* CreateCityHUD(int32_t cityId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    // Held by the unique pointer until it is filed at the end: each early return frees it and
    // leaves the map unchanged.
    std::unique_ptr<CHUDData> record(new (std::nothrow) CHUDData());
    if (!record) {
        EchoDebugMessage("CHUDManager::CreateCityHUD: OUT OF MEMORY");
        return nullptr;
    }
    SmartPtr<CCity> city;
    city.Attach(HoldCity(cityId));
    if (!city) {
        EchoDebugMessage("CHUDManager::CreateCityHUD: Failed to get city with ID: %ld", long(cityId));
        return nullptr;
    }
    char name[512];
    // City 7 named Rome gives "HUDTexture_City_7_Rome". A longer text is cut at 511 characters.
    std::snprintf(name, sizeof(name), "HUDTexture_City_%ld_%s", long(cityId), city->GetCityName().c_str());
    if (CityWindow() == nullptr) {
        EchoDebugMessage("CHUDManager::CreateCityHUD: Failed to create city HUD window");
        return nullptr;
    }
    // Before TakeTexture: a task that gets the window at once then requests the texture first, at
    // its own size, where the record's request would fix it at 256 x 256.
    GenerateCityHUDTexture(city.Get(), name);
    if (!TakeTexture(*record, name, "ERROR: CreateCityHUD Failed to create generated texture size %ld x %ld")) {
        return nullptr;
    }
    // Read before the move below, which leaves the unique pointer empty. The map owns the record;
    // the caller merely borrows it.
    CHUDData* filed = record.get();
    State().cities[cityId] = std::move(record);
    return filed;
}

CHUDData* CreateUnitHPHUD(int32_t unitId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    std::unique_ptr<CHUDData> record(new (std::nothrow) CHUDData());
    if (!record) {
        EchoDebugMessage("CHUDManager::CreateUnitHPHUD: OUT OF MEMORY");
        return nullptr;
    }
    // No bar is begun for a unit that has left play, though an existing one is kept.
    CTacticalUnit* unit = FindTacticalUnit(unitId, true);
    if (unit == nullptr) {
        EchoDebugMessage("CHUDManager::CreateUnitHPHUD: Failed to get Unit with ID: %ld", long(unitId));
        return nullptr;
    }
    char buffer[512];
    const char* unitName = unit->GetName();
    // The empty text stands in for a null name, which %s must not be given.
    std::snprintf(buffer, sizeof(buffer), "HUDTexture_UnitHPHUD_%ld_%s", long(unitId),
                  unitName != nullptr ? unitName : "");
    std::string name = buffer;
    // Keeps this bar apart from an earlier one of the same id and unit name, whose texture would
    // otherwise be found again with its old size.
    AppendUniqueSuffix(name);
    if (UnitWindow() == nullptr) {
        EchoDebugMessage("CHUDManager::CreateUnitHPHUD: Failed to create Unit HP HUD window");
        return nullptr;
    }
    GenerateUnitHUDTexture(unit, name.c_str());
    if (!TakeTexture(*record, name, "ERROR: CreateUnitHPHUD Failed to create generated texture size %ld x %ld")) {
        return nullptr;
    }
    CHUDData* filed = record.get();
    State().units[unitId] = std::move(record);
    return filed;
}

CHUDData* CreateStackedUnitHUD(uint32_t unitCount, int32_t playerId)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    std::unique_ptr<CHUDData> record(new (std::nothrow) CHUDData());
    if (!record) {
        EchoDebugMessage("CHUDManager::CreateStackedUnitHUD: OUT OF MEMORY");
        return nullptr;
    }
    CPlayer* player = FindPlayer(playerId);
    if (player == nullptr) {
        EchoDebugMessage("CHUDManager::CreateStackedUnitHUD: Failed to get player with ID: %ld", long(playerId));
        return nullptr;
    }
    char name[96];
    // Count and player fully decide the badge, so the name needs no suffix: three units of player
    // 1 give "HUDTexture_StackedUnit_3_1".
    std::snprintf(name, sizeof(name), "HUDTexture_StackedUnit_%ld_%ld", long(unitCount), long(playerId));
    if (StackedWindow() == nullptr) {
        EchoDebugMessage("CHUDManager::CreateStackedUnitHUD: Failed to create stacked unit HUD window");
        return nullptr;
    }
    GenerateStackedUnitHUDTexture(unitCount, player, name);
    if (!TakeTexture(*record, name, "ERROR: CreateStackedUnitHUD Failed to create generated texture size %ld x %ld")) {
        return nullptr;
    }
    char key[48];
    // The form that GetStackedUnitHUDTexture looks up and ParseStackKey reads back; the three have
    // to change together.
    std::snprintf(key, sizeof(key), "%ld_%ld", long(unitCount), long(playerId));
    CHUDData* filed = record.get();
    State().stacks[key] = std::move(record);
    return filed;
}

// The key must be MakeYieldKey of these yields, because a restore draws the badge from the key
// alone.
CHUDData* CreateTotalYieldTileYieldHUD(const HUDYieldMap& yields, const std::string& key)
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    // GetTotalYieldHUDTexture returns null for an empty map before it comes to this call.
    if (yields.empty()) {
        EchoDebugMessage("CHUDManager::CreateTotalYieldTileYieldHUD: Given empty yield map");
    }
    std::unique_ptr<CHUDData> record(new (std::nothrow) CHUDData());
    if (!record) {
        EchoDebugMessage("CHUDManager::CreateTotalYieldTileYieldHUD: OUT OF MEMORY");
        return nullptr;
    }
    const std::string name = "HUDTexture_TotalYield_" + key;
    if (TileYieldWindow() == nullptr) {
        EchoDebugMessage("CHUDManager::CreateTotalYieldTileYieldHUD: Failed to create tile yield HUD window for %s",
                         key.c_str());
        return nullptr;
    }
    // Must be the first request of this name; after the task or TakeTexture has made the texture,
    // its size no longer changes.
    MakeYieldTextureAtItsSize(yields, name);
    GenerateTileYieldHUDTexture(yields, name.c_str());
    if (!TakeTexture(*record, name,
                     "ERROR: CreateTotalYieldTileYieldHUD Failed to create generated texture size %ld x %ld")) {
        return nullptr;
    }
    CHUDData* filed = record.get();
    State().totalYields[key] = std::move(record);
    return filed;
}

CHUDData* CreateImmobilizedUnitHUD()
{
    std::lock_guard<std::recursive_mutex> hold(State().lock);
    SHUDState& state = State();
    // The new record replaces the old one at once: after a failure below it
    // stays without texture until the next call.
    state.immobilized.reset(new (std::nothrow) CHUDData());
    if (!state.immobilized) {
        EchoDebugMessage("CHUDManager::CreateImmobilizedUnitHUD: OUT OF MEMORY");
        return nullptr;
    }
    const char* const name = "HUDTexture_ImmobilizedUnit";
    // The immobilized badge is drawn with the stack badges' window and has none of its own.
    if (StackedWindow() == nullptr) {
        EchoDebugMessage("CHUDManager::CreateImmobilizedUnitHUD: Failed to create immobilized unit HUD window");
        return nullptr;
    }
    GenerateImmobilizedUnitHUDTexture(name);
    if (!TakeTexture(*state.immobilized, name,
                     "ERROR: CreateImmobilizedUnitHUD Failed to create generated texture size %ld x %ld")) {
        return nullptr;
    }
    return state.immobilized.get();
}

// ---- Render tasks ----

int32_t GenerateCityHUDTexture(CCity* city, const char* name)
{
    CCityHUDWnd* window = CityWindow();
    if (window == nullptr) {
        EchoDebugMessage("ERROR: GenerateCityHUDTexture called BEFORE city HUD window was created");
        return 0;
    }
    if (GetDrawManager() == nullptr) {
        return 0;
    }
    // Banners share one window and are drawn one after another, each over
    // several frames: a city asked for again (changed, restored) before its
    // queued banner has filled the window is drawn once, as it is then.
    if (name != nullptr && CRenderCityHUDTextureTask::IsWaitingToFill(city, name)) {
        return 1;
    }
    SmartPtr<CDrawManagerTask> task(new (std::nothrow) CRenderCityHUDTextureTask(window, city, name));
    if (!task) {
        EchoDebugMessage("ERROR: GenerateCityHUDTExture failed to allocate CRenderMWinTextureTask - out of memory");
        return 0;
    }
    // The draw manager's own reference keeps the task alive after the local one is dropped here.
    return QueueTask(task.Get()) ? 1 : 0;
}

// Queues a task at every call: unlike a city banner, a bar is not checked for one already waiting,
// so two calls queue two drawings.
int32_t GenerateUnitHUDTexture(CTacticalUnit* unit, const char* name)
{
    CUnitHPHUDWnd* window = UnitWindow();
    if (window == nullptr) {
        EchoDebugMessage("ERROR: GenerateUnitHUDTexture called BEFORE Unit HUD window was created");
        return 0;
    }
    if (GetDrawManager() == nullptr) {
        return 0;
    }
    SmartPtr<CDrawManagerTask> task(new (std::nothrow) CRenderUnitHPHUDTextureTask(window, unit, name));
    if (!task) {
        EchoDebugMessage("ERROR: GenerateUnitHUDTExture failed to allocate CRenderMWinTextureTask - out of memory");
        return 0;
    }
    return QueueTask(task.Get()) ? 1 : 0;
}

// The player must not be null; callers look it up first and skip the call when there is none.
int32_t GenerateStackedUnitHUDTexture(uint32_t unitCount, CPlayer* player, const char* name)
{
    CStackedUnitHudWnd* window = StackedWindow();
    if (window == nullptr) {
        EchoDebugMessage("ERROR: GenerateStackedUnitHUDTexture called BEFORE stacked unit HUD window was created");
        return 0;
    }
    if (GetDrawManager() == nullptr) {
        return 0;
    }
    SmartPtr<CDrawManagerTask> task(new (std::nothrow)
                                        CRenderStackedUnitHUDTextureTask(window, unitCount, player, name));
    if (!task) {
        EchoDebugMessage(
            "ERROR: GenerateStackedUnitHUDTexture failed to allocate CRenderMWinTextureTask - out of memory");
        return 0;
    }
    return QueueTask(task.Get()) ? 1 : 0;
}

// Takes just the texture name, as this badge looks the same for every unit.
int32_t GenerateImmobilizedUnitHUDTexture(const char* name)
{
    CStackedUnitHudWnd* window = StackedWindow();
    if (window == nullptr) {
        EchoDebugMessage(
            "ERROR: GenerateImmobilizedUnitHUDTexture called BEFORE stacked unit HUD window was created");
        return 0;
    }
    if (GetDrawManager() == nullptr) {
        return 0;
    }
    SmartPtr<CDrawManagerTask> task(new (std::nothrow) CRenderImmobilizedUnitHUDTextureTask(window, name));
    if (!task) {
        EchoDebugMessage(
            "ERROR: GenerateImmobilizedUnitHUDTexture failed to allocate CRenderMWinTextureTask - out of memory");
        return 0;
    }
    return QueueTask(task.Get()) ? 1 : 0;
}

// Uses the shared drawing window; the texture's size has been measured beforehand in the other one
// when the badge was created.
int32_t GenerateTileYieldHUDTexture(const HUDYieldMap& yields, const char* name)
{
    CTileYieldHUDWnd* window = TileYieldWindow();
    if (window == nullptr) {
        EchoDebugMessage("ERROR: GenerateTileYieldHUDTexture called BEFORE HUD window was created");
        return 0;
    }
    if (GetDrawManager() == nullptr) {
        return 0;
    }
    SmartPtr<CDrawManagerTask> task(new (std::nothrow) CRenderTileYieldHUDTextureTask(window, yields, name));
    if (!task) {
        EchoDebugMessage(
            "ERROR: GenerateTileYieldHUDTexture failed to allocate CRenderMWinTextureTask - out of memory");
        return 0;
    }
    return QueueTask(task.Get()) ? 1 : 0;
}

// Returns nothing: a caller that passes task learns of a failure by finding it null, as it is
// cleared before the first early return.
void GenerateCombatTextHUDTexture(const char* text, const char* name, CDrawManagerTask** task)
{
    if (task != nullptr) {
        *task = nullptr;
    }
    CTacticalHudWnd* window = TacticalWindow();
    if (window == nullptr) {
        EchoDebugMessage("ERROR: GenerateCombatTextHUDTexture called BEFORE tactical HUD window was created");
        return;
    }
    if (GetDrawManager() == nullptr) {
        return;
    }
    // Loaded every time: a combat text may be the first use of the window.
    window->LoadResources();
    window->Initialize();
    SmartPtr<CDrawManagerTask> queued(new (std::nothrow) CRenderCombatTextTextureTask(window, text, name));
    if (!queued) {
        EchoDebugMessage(
            "ERROR: GenerateCombatTextHUDTexture failed to allocate CRenderMWinTextureTask - out of memory");
        return;
    }
    // The caller's pointer is filled only after the task was accepted, so a task that was not
    // queued is never handed out.
    if (QueueTask(queued.Get()) && task != nullptr) {
        // This reference belongs to the caller, who has to release it; the local pointer drops its
        // own on return.
        queued->AddRef();
        *task = queued.Get();
    }
}

// ---- Yield keys ----

std::string MakeYieldKey(const HUDYieldMap& yields)
{
    // Food 2 and gold 1.5, in that order, give "food,2_gold,1.5". ParseYieldKey can undo this as
    // long as no resource name contains a comma or an underscore, the two separators.
    std::string key;
    for (const auto& [resource, amount] : yields) {
        char number[64];
        // %g drops trailing zeros, so 2.0 becomes "2", and keeps six significant digits: 1234567
        // becomes "1.23457e+06". Amounts that differ beyond that share one badge.
        std::snprintf(number, sizeof(number), "%g", double(amount));
        if (!key.empty()) {
            key += '_';
        }
        key += resource;
        key += ',';
        key += number;
    }
    return key;
}

HUDYieldMap ParseYieldKey(const std::string& key)
{
    HUDYieldMap yields;
    size_t start = 0;
    // For "food,2_gold,1.5" the first part ends at 6 and the second runs from 7 to the end at 15;
    // start then becomes 16 and the loop stops. An empty key yields one empty part, which has no
    // comma, and so an empty map.
    while (start <= key.size()) {
        size_t end = key.find('_', start);
        if (end == std::string::npos) {
            end = key.size();
        }
        const std::string part = key.substr(start, end - start);
        const size_t comma = part.find(',');
        // A part without exactly one comma is skipped and the others still count.
        if (comma != std::string::npos && part.find(',', comma + 1) == std::string::npos) {
            // A resource named twice keeps the later amount, and text that is no number reads as
            // 0.
            yields[part.substr(0, comma)] = float(std::atof(part.c_str() + comma + 1));
        }
        start = end + 1;
    }
    return yields;
}

// ---- For the tests and the developer programs ----

MWin* GetCityHUDWindow()
{
    // Borrowed, as in the four functions below: null before the window is made and after
    // DestroyHUDWindows.
    return State().cityWindow.Get();
}

MWin* GetUnitHPHUDWindow()
{
    return State().unitWindow.Get();
}

MWin* GetStackedUnitHUDWindow()
{
    return State().stackedWindow.Get();
}

MWin* GetTileYieldHUDWindow()
{
    return State().tileYieldWindow.Get();
}

MWin* GetTacticalHUDWindow()
{
    return State().tacticalWindow.Get();
}

uint32_t GetTasksWaitingForWindow()
{
    return CHUDRenderTask::GetWaitingCount();
}

void DestroyHUDWindows()
{
    // Records and their textures are not touched; only the six windows go.
    SHUDState& state = State();
    for (CMWinHandle* handle : {&state.cityWindow, &state.unitWindow, &state.stackedWindow, &state.tileYieldWindow,
                                &state.tileYieldMeasureWindow, &state.tacticalWindow}) {
        // A window's destructor leaves its children (the controls of its
        // layout, with their painters and nodes) to whoever deletes it.
        if (MWin* window = handle->Get()) {
            // Must precede the delete, since the children are reached through the window.
            window->DeleteAllChildren();
            delete window;
        }
        // With the handle empty, MakeWindow will build the window anew; otherwise it could take it
        // for one that still exists.
        handle->Reset();
    }
}
} // namespace CHUDManager
