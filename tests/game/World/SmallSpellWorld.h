#pragma once

#include "engine/Core/ProcessManager.h"
#include "engine/Shell/BasicGameShell.h"
#include "tests/engine/Shell/EmptyGameShell.h"
#include "engine/TerritoryGrid.h"
#include "engine/TileVisibilityGrid.h"
#include "game/City/City.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/Objects/GameObjectFactories.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/Player.h"
#include "game/World/World.h"
#include "tests/engine/TerritoryTestSupport.h"
#include "tests/game/Map/MapTestGrid.h"
#include "tests/game/Objects/ImprovementTestTypes.h"
#include "tests/game/Objects/UnitPtr.h"
#include "tests/game/Spells/SpellTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// A unit whose champion and sovereign answers the test sets.
class CSpellTestUnit : public CUnit
{
public:
    CSpellTestUnit(int32_t owner, int32_t x, int32_t y, bool champion = false, bool sovereign = false)
        : CUnit(nullptr, nullptr, nullptr), m_Champion(champion), m_Sovereign(sovereign)
    {
        SetOwner(owner);
        SetTilePosition(x, y, 0.0f, 0.0f, false);
    }
    bool IsChampion() const override { return m_Champion || m_Sovereign; }
    bool IsSovereign() const override { return m_Sovereign; }
    // A stat the test set answers in place of the computed one.
    float GetUnitStat(const char* statName, CGameItemType* previewItem = nullptr,
                      CBasicGameObject* other = nullptr) const override
    {
        const auto found = m_Stats.find(statName != nullptr ? statName : "");
        return found != m_Stats.end() ? found->second : CUnit::GetUnitStat(statName, previewItem, other);
    }
    std::map<std::string, float> m_Stats;

private:
    bool m_Champion;
    bool m_Sovereign;
};

// The engine shell with the game's operations left empty and a process
// manager of its own, so that the processes the game starts (a spell's
// delayed application) run when the test updates them.
class CSmallWorldShell : public CEmptyGameShell
{
public:
    CSmallWorldShell()
    {
        m_ProcessManager = new CProcessManager();
        SetBasicGameShell(this);
    }
    ~CSmallWorldShell() override { SetBasicGameShell(nullptr); }
};

// The program's world on a small map for the spell tests: a 12 x 12 grid of
// terrain letters (CTestGrid), the world sector mapper over it, players
// without a faction and the spell definitions of the test. Player 0 plays
// at this machine; territory and sight are the test's to draw.
class CSmallSpellWorldTest : public CSpellDefinitionsTest
{
protected:
    static constexpr int32_t SMALL_WORLD_TILES = 12;

    void TearDown() override
    {
        DestroyWorldObject();
        DestroyWorldSectorMapper();
        m_Grid.reset();
        m_Shell.reset();
        if (m_CityTypes != nullptr) {
            ResetGameObjectFactories();
            m_CityTypes.reset();
            m_CityDefs->Release();
            ReleaseGlobalDefs();
        }
        CSpellDefinitionsTest::TearDown();
    }

    // rows: SMALL_WORLD_TILES strings of SMALL_WORLD_TILES letters.
    void BuildSmallWorld(const std::vector<std::string>& rows, int32_t players)
    {
        ASSERT_EQ(rows.size(), size_t(SMALL_WORLD_TILES));
        m_Grid = std::make_unique<CTestGrid>();
        m_Grid->Build(rows);
        CreateWorldObject();
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        m_Grid->Map().AddRef();
        m_World->MapData = &m_Grid->Map();
        ASSERT_NE(CreateWorldSectorMapper(100, 4, 3, 3), nullptr);
        for (int32_t index = 0; index < players; ++index) {
            m_World->AddPlayer(new CPlayer());
        }
        m_World->LocalPlayerIndex = 0;
    }

    void BuildLandWorld(int32_t players)
    {
        BuildSmallWorld(std::vector<std::string>(SMALL_WORLD_TILES, std::string(SMALL_WORLD_TILES, 'L')), players);
    }

    // The local player sees the square of tiles within radius of the tile.
    static void SeeAround(int32_t x, int32_t y, float radius)
    {
        GetWorldSectorMapper()->GetVisibilityGrid()->AddSightSource(x, y, radius, 0, 1);
    }

    // The tile goes to owner outright; every tile not drawn is nobody's.
    static void OwnTile(int32_t x, int32_t y, int32_t owner)
    {
        ClaimTiles(*GetWorldSectorMapper()->GetTerritoryGrid(), owner, {CGridPoint(x, y)});
    }

    // A city of the owner with its outpost hub on the tile; the world keeps
    // it (borrowed). Cities stand at least 4 tiles apart.
    CCity* FoundCity(int32_t owner, int32_t x, int32_t y)
    {
        if (m_CityTypes == nullptr) {
            RegisterImprovementFactories();
            m_CityTypes = std::make_unique<CTestImprovementTypes>();
            m_CityTypes->Add("Outpost", 15, {{"IsCityHub", 1.0}});
            m_CityDefs = CreateGlobalDefs();
            m_CityDefs->MinDistancesBetweenCities_TinyMap = 4;
        }
        CCity* city = m_World->CreateCity(owner, "Town", -1, x, y, nullptr, 0, 0, 0, -1, 1, 1);
        if (city != nullptr) {
            city->Release();
        }
        return city;
    }

    // Processes started through the shell from now on run on Processes().
    CProcessManager& Processes()
    {
        if (m_Shell == nullptr) {
            m_Shell = std::make_unique<CSmallWorldShell>();
        }
        return *m_Shell->GetProcessManager();
    }

    std::unique_ptr<CTestGrid> m_Grid;
    std::unique_ptr<CSmallWorldShell> m_Shell;
    std::unique_ptr<CTestImprovementTypes> m_CityTypes;
    COrvaneDefs* m_CityDefs = nullptr;
    CWorld* m_World = nullptr;
};
