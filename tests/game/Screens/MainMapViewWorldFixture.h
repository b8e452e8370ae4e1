#pragma once

#include "engine/Core/SmartPtr.h"
#include "engine/EffectManager.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/ICamera.h"
#include "engine/ResourceManager.h"
#include "game/AI/AISkeleton.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/UnitListener.h"
#include "game/Objects/UnitListenerHook.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/Screens/MainGameWnd.h"
#include "game/Screens/MainMapViewWindow.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/Spells/SpellDef.h"
#include "game/Spells/SpellRepository.h"
#include "tests/game/Player/PlayerTestDefinitions.h"
#include "tests/game/World/SmallSpellWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A computer player as the game makes them.
class CViewTestComputerPlayer : public CAISkeleton
{
public:
    CViewTestComputerPlayer() : CAISkeleton("") {}
};

// The world map view over the small real world of the spell tests: three
// players (0 at this machine, 1 another human, 2 a computer), the spells of the test, the
// main game screen for the selection, and units on the map and in the
// world's lists (which free them). The view is 800 x 600 and looks at the
// middle of the map; PointOverTile finds a window point over a tile.
class CMainMapViewWorldTest : public CSmallSpellWorldTest
{
protected:
    static constexpr int32_t LOCAL = 0;
    static constexpr int32_t OTHER = 1;
    static constexpr int32_t THIRD = 2;

    // spells: "SpellDef" elements; each caster spell gets a mana cost.
    void BuildViewWorld(const std::string& spells)
    {
        // The main screen selects only units of a type.
        ReadXml("<Defs><UnitType InternalName='Mage'><DisplayName>Mage</DisplayName>"
                "<LevelMilestone InternalName='Level1'><Level>1</Level></LevelMilestone></UnitType></Defs>");
        LoadSpells(spells);
        m_Mage.Attach(FindUnitTypeByName("Mage"));
        ASSERT_TRUE(m_Mage);
        SetGamePresentation(&m_Presentation);
        SetEffectManager(&m_Presentation.m_Effects);
        BuildLandWorld(2);
        m_World->AddPlayer(new CViewTestComputerPlayer());
        SeeAround(6, 6, 12.0f);
        Processes();
        m_Definitions.AddResource("Mana", {});
        m_World->GetPlayer(LOCAL)->AdjustResource("Mana", 500.0f, 0, 0.0f, 0);
        CreateGameEventCenter();
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        CUnitListener::InstallMaker();
        // The view's scene makes the global resource manager when none is
        // there; the tests after these run without one, as they were written to.
        m_MadeResourceManager = CResourceManager::GetGlobal() == nullptr;
        m_View = std::make_unique<CMainMapViewWindow>(nullptr);
        m_View->SetSize(800, 600);
        m_View->UpdateViewport();
        m_View->CenterOnTile(6, 6, 1, 1);
        if (ICamera* camera = m_View->GetCamera()) {
            camera->Update(0.0f);
            camera->StopMotion();
        }
        m_Screen = std::make_unique<CMainGameWnd>(nullptr);
    }

    void TearDown() override
    {
        m_Screen.reset();
        m_View.reset();
        if (m_MadeResourceManager) {
            CResourceManager::ReleaseGlobal();
            m_MadeResourceManager = false;
        }
        SetUnitListenerMaker(nullptr);
        DestroyGameEventCenter();
        DestroyWorldObject();
        m_Mage = SmartPtr<CUnitType>();
        CSmallSpellWorldTest::TearDown();
        SetEffectManager(nullptr);
        SetGamePresentation(nullptr);
    }

    // A spellcaster of the owner on the tile, on the map and in the world.
    CSpellTestUnit* Place(int32_t owner, int32_t x, int32_t y, bool sovereign = false, bool typed = true)
    {
        auto* unit = new CSpellTestUnit(owner, x, y, sovereign, sovereign);
        unit->SetKeepAlive(0);
        if (typed) {
            unit->SetUnitType(m_Mage.Get());
        }
        unit->SetObjectID(m_NextId++);
        unit->SetSectorMapper(GetWorldSectorMapper());
        unit->SetTilePosition(x, y, 0.0f, 0.0f, false);
        GetWorldSectorMapper()->AddObject(unit);
        unit->SetRegistered(true);
        unit->SetHidden(false);
        unit->SetCanCastSpells(1);
        unit->SetMovesLeft(4);
        m_World->AddUnit(unit);
        unit->CreateListener();
        return unit;
    }

    void Select(CUnit* unit) { m_Screen->SelectUnit(unit, 0, 0, 0); }

    // The tile under the window point, as the view's hover finds it.
    std::pair<int32_t, int32_t> TileUnder(int32_t x, int32_t y)
    {
        float ground[3] = {0.0f, 0.0f, 0.0f};
        m_View->GetGroundPoint(ground, int16_t(x), int16_t(y));
        const CSectorMapper* mapper = GetWorldSectorMapper();
        return {mapper->PositionToTileX(ground[0]), mapper->PositionToTileY(ground[1])};
    }

    // A mouse move to the point, as the GUI sends it (the hover tile follows).
    void MoveMouseTo(int32_t x, int32_t y)
    {
        m_View->HandleMessage(m_View.get(), MakeMWinMessage(MWIN_MOUSE_MOVE, 0), 0, PackGuiPoint(x, y));
    }

    static SmartPtr<CSpellDef> FindTestSpell(const char* name)
    {
        SmartPtr<CSpellDef> spell;
        spell.Attach(GetSpellRepository()->FindSpell(name));
        return spell;
    }

    // Delivers the posted casts; the units listed that now carry the spell,
    // by id.
    std::vector<int32_t> CarryingAfterCasts(const char* spell, std::initializer_list<CUnit*> units)
    {
        GetGameEventCenter()->ProcessQueue();
        std::vector<int32_t> carrying;
        for (CUnit* unit : units) {
            if (unit->HasSpell(FindTestSpell(spell).Get()) != 0) {
                carrying.push_back(unit->GetObjectID());
            }
        }
        return carrying;
    }

    SmartPtr<CUnitType> m_Mage;
    CTestPlayerDefinitions m_Definitions;
    CRecordingPresentation m_Presentation;
    std::unique_ptr<CMainMapViewWindow> m_View;
    std::unique_ptr<CMainGameWnd> m_Screen;
    int32_t m_NextId = 100;
    bool m_MadeResourceManager = false;
};
