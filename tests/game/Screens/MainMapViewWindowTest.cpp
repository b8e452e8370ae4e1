// The world map view: its modes and key sets, the cloth map's threshold,
// the scene's levels of detail by zoom, the ground of the cloth map, the
// hover timer, the distance fog by pitch and zoom, the camera presets and
// tours, auto pan, and the right click's orders on a small world.

#include "game/Screens/MainMapViewWindow.h"

#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "engine/Core/Prefs.h"
#include "engine/Core/PrefsOptionTable.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/KeyMapManager.h"
#include "engine/Scene.h"
#include "engine/Data/DataDefFactory.h"
#include "engine/Data/GenericXMLLoader.h"
#include "engine/ResourceManager.h"
#include "game/Defs/AllDefinitions.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/GameDefinitionSeams.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitMoveEventRecords.h"
#include "game/Objects/Unit.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Shell/DistanceFog.h"
#include "game/World/World.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/game/City/CityWorldFixture.h"
#include "tests/game/Defs/DefinitionsTestSupport.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A view of its own for each test, with the preferences given.
class MainMapViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetKeyMapManager(&m_Keys);
        m_HadResourceCache = CResourceManager::GetGlobal() != nullptr;
    }
    void TearDown() override
    {
        m_View.reset();
        SetKeyMapManager(nullptr);
        SetPrefs(nullptr);
        ResetDistanceFog();
        // The view's cloth map makes the global resource cache when there is
        // none; left behind, it would hide the data files from later suites.
        if (!m_HadResourceCache) {
            CResourceManager::ReleaseGlobal();
        }
    }

    bool m_HadResourceCache = false;

    void UsePrefs(const char* text) { SetPrefs(std::make_unique<CPrefs>(m_Folder.Write("Prefs.ini", text), 0)); }

    CMainMapViewWindow& MakeView()
    {
        m_View = std::make_unique<CMainMapViewWindow>(nullptr);
        return *m_View;
    }

    // The camera with the world view's zoom range and a zoom fraction.
    static void ZoomTo(ICamera& camera, float fraction)
    {
        camera.SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
        const float span = CMainMapViewWindow::MAX_ZOOM_DISTANCE - CMainMapViewWindow::MIN_ZOOM_DISTANCE;
        camera.SetZoom(CMainMapViewWindow::MIN_ZOOM_DISTANCE + (1.0f - fraction) * span, true);
    }

    CScratchFolder m_Folder;
    CKeyMapManager m_Keys;
    std::unique_ptr<CMainMapViewWindow> m_View;
};
} // namespace

TEST_F(MainMapViewTest, EachModeAnswersOnlyItsOwnTest)
{
    CMainMapViewWindow& view = MakeView();
    EXPECT_EQ(CurrentMainMapView, &view);
    EXPECT_TRUE(view.IsDefaultMode());
    view.SetOrderMode();
    EXPECT_TRUE(view.IsOrderMode());
    EXPECT_FALSE(view.IsDefaultMode());
    EXPECT_FALSE(view.IsSpellTargetMode());
    view.SetSpellTargetMode();
    EXPECT_TRUE(view.IsSpellTargetMode());
    EXPECT_FALSE(view.IsOrderMode());
    view.SetDefaultMode();
    EXPECT_TRUE(view.IsDefaultMode());
    m_View.reset();
    EXPECT_EQ(CurrentMainMapView, nullptr);
}

TEST_F(MainMapViewTest, TheKeySetsAreMadeOnceAndTheCheatSetOnlyWithTheCheatSwitch)
{
    CMainMapViewWindow& view = MakeView();
    view.Initialize();
    view.RegisterKeyMap();
    view.RegisterKeyMap();
    // Each set once: registering twice made no second map of any name.
    const size_t made = m_Keys.GetKeyMapCount();
    view.RegisterKeyMap();
    EXPECT_EQ(m_Keys.GetKeyMapCount(), made);
    for (const char* name : {CMainMapViewWindow::KEYS_MAIN, CMainMapViewWindow::KEYS_UNIT,
                             CMainMapViewWindow::KEYS_CITY, CMainMapViewWindow::KEYS_IMPROVEMENT,
                             CMainMapViewWindow::KEYS_CITY_BUILD}) {
        EXPECT_NE(m_Keys.FindKeyMap(name), nullptr) << name;
    }
    // No shell started with -CHEAT: no cheat keys at all.
    EXPECT_EQ(m_Keys.FindKeyMap(CMainMapViewWindow::KEYS_CHEAT), nullptr);
    const std::deque<SKeyMap*>& active = m_Keys.GetActiveKeyMaps();
    ASSERT_GE(active.size(), 1u);
    EXPECT_TRUE(active[0]->HasName(CMainMapViewWindow::KEYS_MAIN));
    EXPECT_FALSE(m_Keys.FindKeyMap(CMainMapViewWindow::KEYS_UNIT)->IsActive());

    // Taking the city away keeps the set's callback, without an object and
    // switched off.
    view.SetCityKeysTarget(nullptr);
    const SKeyMap* city = m_Keys.FindKeyMap(CMainMapViewWindow::KEYS_CITY);
    EXPECT_FALSE(city->IsActive());
    EXPECT_EQ(city->m_UserData, nullptr);
}

// What the view cannot find is said, and the view goes on without it.
TEST_F(MainMapViewTest, MissingPiecesAreWarnedOfAndTheViewGoesOn)
{
    CMainMapViewWindow& view = MakeView();
    CTestLog log;
    // Keys asked for before the view registered its sets.
    CUnit unit(nullptr, nullptr, nullptr);
    unit.SetKeepAlive(0);
    unit.AddRef();
    unit.SetObjectID(7);
    view.SetUnitKeysTarget(&unit);
    EXPECT_EQ(log.Count("WARNING: the world map view has no key set UnitKeys: its keys stay off"), 1u);
    EXPECT_EQ(m_Keys.FindKeyMap(CMainMapViewWindow::KEYS_UNIT), nullptr);
    // Its effects where no effect file is found (the tests' resources hold
    // none): the ink among them.
    view.InitDXSASEffects();
    EXPECT_EQ(log.Count("WARNING: InitDXSASEffects failed to load gfx/fx/fxo/QuillaneMap_EdgeDetect.fxo"), 1u)
        << log.Read();
    EXPECT_FALSE(view.IsClothMapMode());
    // The view still takes its keys once it registers them.
    view.Initialize();
    view.RegisterKeyMap();
    view.SetUnitKeysTarget(&unit);
    EXPECT_TRUE(m_Keys.FindKeyMap(CMainMapViewWindow::KEYS_UNIT)->IsActive());
    view.SetUnitKeysTarget(nullptr);
}

TEST_F(MainMapViewTest, TheClothMapShowsAtAndBelowItsThreshold)
{
    UsePrefs("[Display]\nTacticalMapZoom=50\n");
    CMainMapViewWindow& view = MakeView();
    ICamera* camera = view.GetCamera();
    ASSERT_NE(camera, nullptr);
    struct SCase
    {
        float zoom;
        bool cloth;
    };
    for (const SCase& c : {SCase{0.5f, true}, SCase{0.51f, false}, SCase{0.0f, true}, SCase{1.0f, false}}) {
        SCOPED_TRACE(c.zoom);
        ZoomTo(*camera, c.zoom);
        EXPECT_EQ(view.IsZoomedOutForClothMap(), c.cloth);
        EXPECT_EQ(view.IsClothMapMode(), c.cloth);
    }
}

TEST(MainMapViewLevelsOfDetail, NoSceneryShowsOverTheClothMapAndItsHUDsOnlyByTheOption)
{
    struct SCase
    {
        const char* name;
        float cloth;
        bool hudsInCloth;
        float zoom;
        const char* shown;   // per level, 1 shown once its fade has run
    };
    const SCase cases[] = {
        {"nearest zoom", 0.86f, true, 1.0f, "1111111111"},
        {"just short of the cloth map", 0.86f, true, 0.87f, "1111100011"},
        {"over the cloth map, its HUDs kept", 0.86f, true, 0.85f, "0000000011"},
        {"over the cloth map, its HUDs off", 0.86f, false, 0.85f, "0000000010"},
        {"a low cloth threshold: the coarse steps", 0.5f, false, 0.65f, "1100000000"},
        {"far out", 0.86f, true, 0.5f, "0000000000"},
    };
    const float span = CMainMapViewWindow::MAX_ZOOM_DISTANCE - CMainMapViewWindow::MIN_ZOOM_DISTANCE;
    // The scenes make the global resource cache when there is none; left
    // behind, it would hide the data files from later suites.
    const bool hadResourceCache = CResourceManager::GetGlobal() != nullptr;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CScene> scene(CreateScene());
        ApplyWorldMapLODThresholds(*scene, c.cloth, c.hudsInCloth);
        ICamera* camera = scene->GetCamera();
        camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
        camera->SetZoom(CMainMapViewWindow::MIN_ZOOM_DISTANCE + (1.0f - c.zoom) * span, true);
        // A whole fade takes half a second.
        scene->Update(1.0f);
        std::string shown;
        for (int32_t level = 0; level < scene->GetLODCalculatorCount(); ++level) {
            shown += scene->GetLODValue(level) == 1.0f ? '1' : '0';
        }
        EXPECT_EQ(shown, c.shown);
    }
    if (!hadResourceCache) {
        CResourceManager::ReleaseGlobal();
    }
}

TEST_F(MainMapViewTest, OnTheClothMapTheGroundLiesFlatAtItsHeight)
{
    UsePrefs("[Display]\nTacticalMapZoom=100\n");
    CMainMapViewWindow& view = MakeView();
    view.SetPositionAndSize(1024, 768, 0, 0, true);
    ICamera* camera = view.GetCamera();
    ASSERT_NE(camera, nullptr);
    ZoomTo(*camera, 0.5f);
    camera->SetRotation(1.0f, 4.713f);
    camera->SetTarget(500.0f, 500.0f);
    float terrain[3] = {0.0f, 0.0f, 0.0f};
    view.ScreenToGround(terrain, 512, 384, nullptr, nullptr);
    ASSERT_TRUE(view.IsZoomedOutForClothMap());
    float cloth[3] = {0.0f, 0.0f, 0.0f};
    GFXVector3 origin;
    GFXVector3 direction;
    view.ScreenToGround(cloth, 512, 384, &origin, &direction);
    // The ray meets the cloth at height 30, before the ground at 0.
    ASSERT_NE(direction.y, 0.0f);
    const float along = (CMainMapViewWindow::CLOTH_MAP_HEIGHT - origin.y) / direction.y;
    EXPECT_NEAR(cloth[0], origin.x + along * direction.x, 0.01f);
    EXPECT_NEAR(cloth[1], origin.z + along * direction.z, 0.01f);
    EXPECT_GT(std::fabs(cloth[0] - terrain[0]) + std::fabs(cloth[1] - terrain[1]), 0.1f);
}

TEST_F(MainMapViewTest, OnlyAMoveOfMoreThanFivePixelsRestartsTheHoverTimer)
{
    CMainMapViewWindow& view = MakeView();
    const auto move = [&view](int32_t x, int32_t y) {
        view.HandleMessage(nullptr, MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 0, PackGuiPoint(x, y));
    };
    move(100, 100);
    SMainMapViewShared& shared = GetMainMapViewShared();
    shared.hoverTimer = 2.0f;
    move(105, 100);
    EXPECT_FLOAT_EQ(shared.hoverTimer, 2.0f);
    move(105, 106);
    EXPECT_FLOAT_EQ(shared.hoverTimer, 0.0f);
    EXPECT_EQ(shared.movedSinceFocus, 1);
}

TEST_F(MainMapViewTest, TheFogPlanesFollowThePitchAndTheZoom)
{
    SmartPtr<COrvaneDefs> defs;
    defs.Attach(CreateGlobalDefs());
    ASSERT_TRUE(defs);
    // In: low 1, mid 2, high 4 (near and far alike); out: 10 at every angle.
    defs->DistanceFogLowAngleZoomedInNearPlane = defs->DistanceFogLowAngleZoomedInFarPlane = 1.0f;
    defs->DistanceFogMidAngleZoomedInNearPlane = defs->DistanceFogMidAngleZoomedInFarPlane = 2.0f;
    defs->DistanceFogHighAngleZoomedInNearPlane = defs->DistanceFogHighAngleZoomedInFarPlane = 4.0f;
    for (float* plane : {&defs->DistanceFogLowAngleZoomedMidNearPlane, &defs->DistanceFogMidAngleZoomedMidNearPlane,
                         &defs->DistanceFogHighAngleZoomedMidNearPlane}) {
        *plane = 6.0f;
    }
    for (float* plane : {&defs->DistanceFogLowAngleZoomedOutNearPlane, &defs->DistanceFogMidAngleZoomedOutNearPlane,
                         &defs->DistanceFogHighAngleZoomedOutNearPlane}) {
        *plane = 10.0f;
    }
    defs->DistanceFogClipZoomLevel = 0.0f;
    CMainMapViewWindow& view = MakeView();
    ICamera* camera = view.GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetPitchRange(0.0f, 1.0f);
    struct SCase
    {
        const char* name;
        float pitch;
        float zoom;   // the share of the clipped zoom range, 0 closest
        float nearPlane;
    };
    const SCase cases[] = {
        // Low to mid over the lower half of the pitch range, mid to high
        // over the upper half, each half over its whole width.
        {"low quarter", 0.25f, 0.0f, 1.5f},
        {"middle", 0.5f, 0.0f, 2.0f},
        {"high quarter", 0.75f, 0.0f, 3.0f},
        // In to mid over the closer half of the zoom, mid to out beyond.
        {"quarter zoom", 0.5f, 0.25f, 4.0f},
        {"half zoom", 0.5f, 0.5f, 6.0f},
        {"all out", 0.5f, 1.0f, 10.0f},
    };
    const float span = CMainMapViewWindow::MAX_ZOOM_DISTANCE - CMainMapViewWindow::MIN_ZOOM_DISTANCE;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
        camera->SetRotation(c.pitch, 0.0f);
        camera->SetZoom(CMainMapViewWindow::MIN_ZOOM_DISTANCE + c.zoom * span, true);
        view.UpdateDistanceFog();
        EXPECT_NEAR(GetFogNearPlane(), c.nearPlane, 1e-4f);
    }
    // The cloth map draws no fog at all.
    UsePrefs("[Display]\nTacticalMapZoom=100\n");
    ASSERT_TRUE(view.IsZoomedOutForClothMap());
    view.UpdateDistanceFog();
    EXPECT_FLOAT_EQ(GetFogNearPlane(), 1000000.0f);
    EXPECT_FLOAT_EQ(GetFogFarPlane(), 1000000.0f);
    defs.Reset();
    ReleaseGlobalDefs();
}

TEST_F(MainMapViewTest, CameraPresetsSetPitchHeadingAndDistance)
{
    CMainMapViewWindow& view = MakeView();
    ICamera* camera = view.GetCamera();
    ASSERT_NE(camera, nullptr);
    camera->SetZoomRange(CMainMapViewWindow::MIN_ZOOM_DISTANCE, CMainMapViewWindow::MAX_ZOOM_DISTANCE);
    view.SetCameraPreset(3);
    EXPECT_FLOAT_EQ(camera->GetPitch(), 1.25f);
    EXPECT_FLOAT_EQ(camera->GetYaw(), 4.713f);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 3000.0f);
    EXPECT_FLOAT_EQ(view.GetPresetHeading(), 4.713f);
    // An unknown preset changes nothing.
    view.SetCameraPreset(7);
    EXPECT_FLOAT_EQ(camera->GetZoom(), 3000.0f);
}

namespace
{
// What reached the units' listeners, a line each.
std::vector<std::string>& SeenOrders()
{
    static std::vector<std::string> seen;
    return seen;
}

class COrderRecorder : public CEventListener
{
public:
    explicit COrderRecorder(const char* name, int32_t unitId) : CEventListener(name), m_UnitId(unitId) {}
    void OnEvent(CEvent& event) override
    {
        char line[128] = "";
        if (const auto* move = dynamic_cast<const CEventData_SetDestination*>(event.GetPayload())) {
            std::snprintf(line, sizeof(line), "%d to %g,%g target %d", m_UnitId, double(move->GetPosition().x),
                          double(move->GetPosition().y), move->GetTargetID());
        } else {
            std::snprintf(line, sizeof(line), "%d %s", m_UnitId, event.GetName().c_str());
        }
        SeenOrders().push_back(line);
    }

private:
    int32_t m_UnitId;
};

CEventListener* MakeOrderRecorder(const char* name, CUnit* unit)
{
    return new COrderRecorder(name, unit != nullptr ? unit->GetObjectID() : -1);
}

// Players 0 (local) and 1 on the 16 x 16 world, the world view over it.
// The two stats a unit needs for a fighting power, for one test.
class CScopedFightingStats
{
public:
    CScopedFightingStats() : m_PreviousFactory(GetDataDefFactory())
    {
        RegisterDataDefTypes();
        InstallGameDefinitionSeams();
        const std::string xml =
            "<Defs><UnitStatType InternalName='UnitStat_HitPoints'><DisplayName>HP</DisplayName></UnitStatType>"
            "<UnitStatType InternalName='UnitStat_Attack'><DisplayName>Attack</DisplayName>"
            "<IsPhysicalStat>1</IsPhysicalStat><IsAttackStat>1</IsAttackStat></UnitStatType>"
            "<UnitStatType InternalName='UnitStat_Strength'><DisplayName>Strength</DisplayName></UnitStatType>"
            "<UnitType InternalName='Soldier'><DisplayName>Soldier</DisplayName>"
            "<LevelMilestone InternalName='Level1'><Level>1</Level></LevelMilestone></UnitType></Defs>";
        EXPECT_EQ(GenericLoadXMLBuffer(xml.data(), xml.size(), "stats.xml", nullptr, nullptr, 0), S_OK);
        const std::string abilities = ReadDataFile("AbilityBonuses.xml");
        EXPECT_EQ(GenericLoadXMLBuffer(abilities.data(), abilities.size(), "AbilityBonuses.xml", nullptr, nullptr, 0),
                  S_OK);
        FinishLoadingAllDefinitions();
        m_Soldier.Attach(FindUnitTypeByName("Soldier"));
        EXPECT_TRUE(m_Soldier);
    }
    ~CScopedFightingStats()
    {
        m_Soldier = SmartPtr<CUnitType>();
        UninstallGameDefinitionSeams();
        UnloadAllDefinitions();
        SetDataDefFactory(m_PreviousFactory);
    }
    CScopedFightingStats(const CScopedFightingStats&) = delete;
    CScopedFightingStats& operator=(const CScopedFightingStats&) = delete;

    CUnitType* Soldier() const { return m_Soldier.Get(); }

private:
    DataDefFactoryFn m_PreviousFactory;
    SmartPtr<CUnitType> m_Soldier;
};

class MainMapViewOrdersTest : public CityMapWorldTest
{
protected:
    void SetUp() override
    {
        CityMapWorldTest::SetUp();
        ASSERT_EQ(AddPlayer(), 0);
        ASSERT_EQ(AddPlayer(), 1);
        m_World->LocalPlayerIndex = 0;
        SeenOrders().clear();
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        SetUnitListenerMaker(&MakeOrderRecorder);
        m_HadResourceCache = CResourceManager::GetGlobal() != nullptr;
        m_View = std::make_unique<CMainMapViewWindow>(nullptr);
    }

    void TearDown() override
    {
        m_View.reset();
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        // The view's cloth map makes the global resource cache when there is
        // none; a cache left behind would hide the data files from the next
        // suites, which look names up without one.
        if (!m_HadResourceCache) {
            CResourceManager::ReleaseGlobal();
        }
        CityMapWorldTest::TearDown();
    }

    bool m_HadResourceCache = false;

    // A unit on the map and in the world's lists, which free it.
    CUnit* Place(int32_t owner, int32_t x, int32_t y, bool selected, CUnitType* type = nullptr)
    {
        auto* unit = new CUnit(type, nullptr, nullptr);
        unit->SetKeepAlive(0);
        unit->SetObjectID(m_NextId++);
        unit->SetOwner(owner);
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        GetWorldSectorMapper()->AddObject(unit);
        unit->SetRegistered(true);
        m_World->AddUnit(unit);
        unit->CreateListener();
        if (selected) {
            GetWorldSectorMapper()->AddToSelection(unit);
        }
        return unit;
    }

    // The game's main screen, without its layout (its panels stay empty),
    // showing the unit as the selection.
    static std::unique_ptr<CMainGameWnd> ShowOnMainScreen(CUnit* unit)
    {
        auto screen = std::make_unique<CMainGameWnd>(nullptr);
        screen->SelectUnit(unit, 0, 0, 0);
        SmartPtr<CBasicGameObject> selected;
        selected.Attach(screen->GetSelectedObject());
        EXPECT_EQ(selected.Get(), unit);
        return screen;
    }

    std::vector<std::string> Deliver()
    {
        GetGameEventCenter()->ProcessQueue();
        std::vector<std::string> seen = SeenOrders();
        SeenOrders().clear();
        return seen;
    }

    static SVector3 TileCentre(int32_t x, int32_t y) { return SVector3(float(x) * 100.0f + 50.0f, float(y) * 100.0f + 50.0f, 0.0f); }

    std::unique_ptr<CMainMapViewWindow> m_View;
    int32_t m_NextId = 500;
};
} // namespace

TEST_F(MainMapViewOrdersTest, ARightClickOnTheGroundSendsTheFreeSelectedUnits)
{
    CScopedFightingStats stats;
    CUnit* first = Place(0, 3, 3, true, stats.Soldier());
    CUnit* second = Place(0, 4, 3, true);
    CUnit* foreign = Place(1, 5, 3, true);
    (void)foreign;
    m_View->OrderAtGroundPoint(TileCentre(8, 8), 0, 0);
    const std::vector<std::string> expected = {
        std::to_string(first->GetObjectID()) + " to 850,850 target -1",
        std::to_string(second->GetObjectID()) + " to 850,850 target -1",
    };
    EXPECT_EQ(Deliver(), expected);
    EXPECT_TRUE(m_View->IsDefaultMode());

    // In order mode, with a unit of the local player on the main screen, the
    // same click on empty ground gives no order and ends the mode.
    std::unique_ptr<CMainGameWnd> screen = ShowOnMainScreen(first);
    m_View->SetOrderMode();
    m_View->OrderAtGroundPoint(TileCentre(9, 9), 0, 0);
    EXPECT_TRUE(Deliver().empty());
    EXPECT_TRUE(m_View->IsDefaultMode());
}

// With a unit of the local player on the main screen, a right click in the
// default mode on a foreign unit at peace greets it: no order, no question.
TEST_F(MainMapViewOrdersTest, AtPeaceTheDefaultModeGreetsRatherThanAttacks)
{
    CScopedFightingStats stats;
    CUnit* own = Place(0, 3, 3, true, stats.Soldier());
    CUnit* other = Place(1, 5, 5, false);
    other->SetHidden(false);
    std::unique_ptr<CMainGameWnd> screen = ShowOnMainScreen(own);
    m_View->OrderAtGroundPoint(TileCentre(5, 5), 0, 0);
    EXPECT_TRUE(Deliver().empty());
    EXPECT_FALSE(own->IsMovementPaused()) << "no declaration of war is asked";
    EXPECT_TRUE(m_View->IsDefaultMode());
}

TEST_F(MainMapViewOrdersTest, AClickOnASelectedUnitSendsThoseBeforeItToItAndStops)
{
    CUnit* first = Place(0, 3, 3, true);
    CUnit* clicked = Place(0, 6, 6, true);
    CUnit* after = Place(0, 4, 3, true);
    (void)after;
    m_View->SetOrderMode();
    m_View->OrderAtGroundPoint(TileCentre(6, 6), 0, 0);
    EXPECT_EQ(Deliver(), std::vector<std::string>{std::to_string(first->GetObjectID()) + " to 650,650 target " +
                                                  std::to_string(clicked->GetObjectID())});
    EXPECT_TRUE(m_View->IsOrderMode()) << "the stop leaves the mode as it was";
}

TEST_F(MainMapViewOrdersTest, AnAttackAtPeaceAsksForWarAndHoldsTheUnit)
{
    CScopedFightingStats stats;
    CUnit* attacker = Place(0, 3, 3, true, stats.Soldier());
    attacker->SetStoredStat("UnitStat_Attack", 5.0f);
    attacker->SetStoredStat("UnitStat_Strength", 10.0f);
    attacker->SetStoredStat("UnitStat_HitPoints", 100.0f);
    attacker->SetMaxHitPoints(attacker->GetHitPointsStat());
    attacker->SetHitPoints(attacker->GetHitPointsStat());
    attacker->SetTroopCount(1);
    ASSERT_GT(attacker->GetPowerRating(), 0) << "a unit that cannot fight is asked nothing";
    CUnit* target = Place(1, 5, 5, false);
    target->SetHidden(false);
    m_View->SetOrderMode();
    m_View->OrderAtGroundPoint(TileCentre(5, 5), 0, 0);
    const std::vector<std::string> seen = Deliver();
    EXPECT_TRUE(seen.empty()) << "no order while the question is open: " << (seen.empty() ? "" : seen[0]);
    EXPECT_TRUE(attacker->IsMovementPaused());
}

// A tour visits its first tile at the next update, then one tile each time
// its delay has passed, and ends after the last; a centring that stops
// tours ends it at once.
TEST_F(MainMapViewOrdersTest, ATourVisitsATileAPerDelayThenEnds)
{
    ICamera* camera = m_View->GetCamera();
    ASSERT_NE(camera, nullptr);
    const auto target = [&] {
        return std::to_string(int(camera->GetTargetX())) + "," + std::to_string(int(camera->GetTargetY()));
    };
    m_View->QueueCameraTour({{2, 3}, {5, 6}, {9, 1}}, 2.0f, 1);
    ASSERT_TRUE(m_View->IsCameraTourRunning());
    const struct
    {
        float seconds;
        const char* target;
        bool running;
    } steps[] = {
        {0.1f, "250,350", true},   // the first tile at once
        {1.0f, "250,350", true},   // its delay not over
        {1.0f, "550,650", true},   // 2.0 s on: the second
        {1.9f, "550,650", true},
        {0.2f, "950,150", true},   // the last
        {5.0f, "950,150", false},  // nothing left: the tour ends
    };
    for (const auto& step : steps) {
        m_View->UpdateCameraTour(step.seconds);
        EXPECT_EQ(target(), step.target) << "after " << step.seconds << " s";
        EXPECT_EQ(m_View->IsCameraTourRunning(), step.running) << "after " << step.seconds << " s";
    }

    m_View->QueueCameraTour({{1, 1}, {4, 4}}, 2.0f, 1);
    m_View->UpdateCameraTour(0.1f);
    EXPECT_EQ(m_View->CenterOnTile(7, 7, 1, 1), 1);
    EXPECT_FALSE(m_View->IsCameraTourRunning());
    // A tile off the map is refused and leaves the camera.
    EXPECT_EQ(m_View->CenterOnTile(40, 2, 1, 1), 0);
    EXPECT_EQ(target(), "750,750");
}

// Auto pan flies to each of the local player's cities and improvements in
// turn (units passed over) and flies on 30 seconds after a flight began,
// the flight's own time counted in; with nothing of that kind, or toggled
// again, it ends.
TEST_F(MainMapViewOrdersTest, AutoPanFliesOnThirtySecondsAfterEachFlightBegan)
{
    ICamera* camera = m_View->GetCamera();
    ASSERT_NE(camera, nullptr);
    Place(0, 2, 2, false);
    m_View->ToggleAutoPan();
    ASSERT_TRUE(m_View->IsAutoPanMode());
    m_View->UpdateAutoPan(0.1f);   // the sights gathered
    m_View->UpdateAutoPan(0.1f);   // a unit only: nothing to show
    EXPECT_FALSE(m_View->IsAutoPanMode());

    ASSERT_NE(Found(0, 8, 8, "Sightly"), nullptr);
    m_View->ToggleAutoPan();
    m_View->UpdateAutoPan(0.1f);
    m_View->UpdateAutoPan(0.1f);
    ASSERT_TRUE(camera->IsMoving(0.001f, 0.001f)) << "the flight to the city starts";
    // The flight, as the view's tick moves the camera.
    float flown = 0.0f;
    while (camera->IsMoving(0.001f, 0.001f) && flown < 600.0f) {
        camera->Update(0.5f);
        m_View->UpdateAutoPan(0.5f);
        flown += 0.5f;
    }
    ASSERT_LT(flown, 29.0f) << "the camera never arrived within the dwell";
    GFXVector3 eye;
    camera->GetEye(&eye);
    EXPECT_NEAR(eye.z, 8.0f * 100.0f + 50.0f - 1500.0f, 1.0f) << "behind the city, looking at it";
    // The dwell, counted from the flight's start: no flight before it is
    // over, the next one after.
    m_View->UpdateAutoPan(29.0f - flown);
    m_View->UpdateAutoPan(0.0f);
    EXPECT_FALSE(camera->IsMoving(0.001f, 0.001f));
    m_View->UpdateAutoPan(1.5f);
    m_View->UpdateAutoPan(0.0f);
    EXPECT_TRUE(camera->IsMoving(0.001f, 0.001f)) << "30 s on, the next flight starts";

    m_View->ToggleAutoPan();
    EXPECT_FALSE(m_View->IsAutoPanMode());
}
