#include "game/Screens/MainMapViewWindow.h"

#include "engine/Core/DebugLog.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/KeyMapManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "engine/Renderer/IGFXLine.h"
#include "engine/Scene.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Graphics/MergedTileDesignGraphic.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/Unit.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/SceneNodes/TacticalIconGraphic.h"
#include "game/Shell/CheatCommands.h"
#include "game/Shell/Main3DMapKeyHandler.h"
#include "game/Shell/MapKeyTables.h"
#include "game/Shell/WorldSceneSink.h"
#include "game/Shell/ObjectKeyHandlers.h"
#include "game/Shell/WorldMapViewServices.h"

#include <new>

CMainMapViewWindow* CurrentMainMapView = nullptr;

namespace
{
SMainMapViewShared g_Shared;

// The cheat set is made once a run: its table and handler never change.
bool g_CheatKeysRegistered = false;

// The owner tag of the view's own sets.
int32_t OwnTag(const MWin& window)
{
    return ~int32_t(window.GetId());
}

// The set made once (a set made again would be a second one of that name,
// which every look-up passes over).
void RegisterKeySetOnce(CKeyMapManager& keyMaps, const char* name, KeyMapCallback callback,
                        const SKeyBinding* table, int32_t ownerTag)
{
    if (keyMaps.FindKeyMap(name) == nullptr) {
        keyMaps.CreateKeyMap(name, callback, nullptr, table, ownerTag);
    }
}

// With an id the set is switched on and given the callback and the id;
// without one its id goes and the set is switched off.
void SetKeySetTarget(const char* name, KeyMapCallback callback, int32_t id)
{
    CKeyMapManager* keyMaps = GetKeyMapManager();
    if (keyMaps == nullptr) {
        return;
    }
    if (id < 0) {
        if (SKeyMap* map = keyMaps->FindKeyMap(name)) {
            map->m_UserData = nullptr;
        }
        keyMaps->DeactivateKeyMap(name);
        return;
    }
    // An unknown set (the view's keys never registered): the keys of that
    // kind stay off.
    if (FAILED(keyMaps->ActivateKeyMap(name, false))) {
        EchoDebugMessage("WARNING: the world map view has no key set %s: its keys stay off", name);
        return;
    }
    keyMaps->SetKeyMapCallback(name, KeyTargetFromID(id), callback);
}
} // namespace

SMainMapViewShared& GetMainMapViewShared()
{
    return g_Shared;
}

CMainMapViewWindow::CMainMapViewWindow(MWin* parent) : CMapViewWindow(parent)
{
    SetName("MainMapViewWindow");
    CurrentMainMapView = this;
}

CMainMapViewWindow::~CMainMapViewWindow()
{
    ReleaseModeState();
    // The objects' nodes and rings go into the sink's scene, which is this
    // view's: a view deleted without the shell's teardown (a test's) must
    // not leave the sink pointing at it.
    UninstallWorldSceneSinkOf(GetScene());
    if (CurrentMainMapView == this) {
        CurrentMainMapView = nullptr;
    }
    ReleaseGraphicGrids();
    ReleaseCloudsAndExtras();
    if (m_BoxLine != nullptr) {
        m_BoxLine->Release();
        m_BoxLine = nullptr;
    }
    ForgetScreenRect();
}

MWin* CMainMapViewWindow::Create(MWin* parent, MemManager* /*pool*/, uint16_t id)
{
    auto* view = new (std::nothrow) CMainMapViewWindow(parent);
    if (view == nullptr) {
        return nullptr;
    }
    view->SetId(id);
    return view;
}

void CMainMapViewWindow::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    UseDefaultKeyMap(1);
    SetKeyMap(KEYS_MAIN, GetMain3DMapKeys(), &Main3DMapKeyHandler);
    CMapViewWindow::Initialize();
}

void CMainMapViewWindow::RegisterKeyMap()
{
    CMapViewWindow::RegisterKeyMap();
    CKeyMapManager* keyMaps = GetKeyMapManager();
    if (keyMaps == nullptr) {
        return;
    }
    // The cheat keys exist only in a program started with -CHEAT.
    const CBasicGameShell* shell = GetBasicGameShell();
    const bool cheats = shell != nullptr && shell->IsCheatSwitchOn();
    if (cheats && (!g_CheatKeysRegistered || keyMaps->FindKeyMap(KEYS_CHEAT) == nullptr)) {
        RegisterKeySetOnce(*keyMaps, KEYS_CHEAT, &Main3DMapCheatKeysCallback, GetMain3DMapCheatKeys(),
                           OwnTag(*this));
        g_CheatKeysRegistered = true;
    }
    // The cheat set after the main one, moved to the front also when it was
    // on already: it is searched first.
    keyMaps->ActivateKeyMap(KEYS_MAIN, false);
    if (cheats) {
        keyMaps->DeactivateKeyMap(KEYS_CHEAT);
        keyMaps->ActivateKeyMap(KEYS_CHEAT, false);
    }
    RegisterKeySetOnce(*keyMaps, KEYS_UNIT, nullptr, GetUnitKeys(), 0);
    RegisterKeySetOnce(*keyMaps, KEYS_CITY, nullptr, GetCityKeys(), -1);
    RegisterKeySetOnce(*keyMaps, KEYS_IMPROVEMENT, nullptr, GetImprovementKeys(), -1);
    RegisterKeySetOnce(*keyMaps, KEYS_CITY_BUILD, &CityBuildModeKeysCallback, GetCityBuildModeKeys(),
                       OwnTag(*this));
}

void CMainMapViewWindow::OnFirstShow()
{
    CMapViewWindow::OnFirstShow();
    m_ClothMapMode = 0;
    UpdateClothMapMode(1);
    m_FirstFramePending = 1;
}

void CMainMapViewWindow::ReleaseResources()
{
    ReleaseModeState();
    // The effects go with the resources; the ink is loaded again with the
    // others.
    m_EdgeDetectLoaded.store(false);
    m_EffectsSetUp = false;
    CMapViewWindow::ReleaseResources();
}

CSectorMapper* CMainMapViewWindow::GetSectorMapper() const
{
    return GetWorldSectorMapper();
}

void CMainMapViewWindow::SetUnitKeysTarget(CUnit* unit)
{
    SetKeySetTarget(KEYS_UNIT, &UnitKeysCallback, unit != nullptr ? unit->GetObjectID() : -1);
}

void CMainMapViewWindow::SetCityKeysTarget(CCity* city)
{
    SetKeySetTarget(KEYS_CITY, &CityKeysCallback, city != nullptr ? city->GetCityID() : -1);
}

void CMainMapViewWindow::SetImprovementKeysTarget(CImprovement* improvement)
{
    SetKeySetTarget(KEYS_IMPROVEMENT, &ImprovementKeysCallback,
                    improvement != nullptr ? improvement->GetObjectID() : -1);
}

void CMainMapViewWindow::ReleaseModeState()
{
    SetToolTipData(nullptr);
    CMapViewWindow::ReleaseTileHighlight();
    UpdateCityBuildMode();
    m_Caster.Reset();
    m_HoverTileValid = 0;
    m_SpellName.clear();
    m_SpellReason.clear();
    m_RoadSource.Reset();
    m_RoadTarget.Reset();
}

void CMainMapViewWindow::PanCamera(const float v[2])
{
    // The keys' pan already runs along the screen's axes on the ground.
    PanByKeys(v[0], v[1]);
}
