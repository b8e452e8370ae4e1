#pragma once

// A live headless game on the sample map for the shell's model-side tests
// (cheats, selection): the sample data once per suite, a new game for each
// test with the first player human and local, and an engine shell whose
// cheat switch the test sets.
#include "engine/Core/SmartPtr.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Shell/HeadlessGame.h"
#include "game/World/World.h"
#include "tests/TestPaths.h"
#include "tests/engine/Shell/EmptyGameShell.h"

#include <gtest/gtest.h>

#include <vector>

class CCheatSwitchShell : public CEmptyGameShell
{
public:
    explicit CCheatSwitchShell(bool cheat)
    {
        m_Cheat = cheat ? 1 : 0;
        SetBasicGameShell(this);
    }
    ~CCheatSwitchShell() override { SetBasicGameShell(nullptr); }
};

class CShellTestGame : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_EQ(LoadHeadlessDefinitions(GetTestDataDir()), 1); }
    static void TearDownTestSuite() { UnloadHeadlessDefinitions(); }

    void SetUp() override
    {
        SHeadlessGameSetup setup;
        setup.mapName = "Highmoor_Vale";
        setup.computerPlayers = 3;
        setup.seed = 3;
        setup.humanFirstPlayer = true;
        ASSERT_EQ(StartHeadlessGame(setup), 1);
        m_World = GetWorld();
        ASSERT_NE(m_World, nullptr);
        ASSERT_NE(m_World->GetLocalPlayer(), nullptr);
    }
    void TearDown() override { EndHeadlessGame(); }

    CPlayer& Local() const { return *m_World->GetLocalPlayer(); }

    // The first unit of the player on the world map, with a reference.
    SmartPtr<CUnit> FirstUnitOf(int32_t playerIndex) const
    {
        SmartPtr<CUnit> found;
        std::vector<CUnit*> units = m_World->HoldUnits();
        for (CUnit* unit : units) {
            if (!found && unit->GetOwner() == playerIndex && !unit->IsDestroyed()) {
                found = unit;
            }
            unit->Release();
        }
        return found;
    }

    CWorld* m_World = nullptr;
};
