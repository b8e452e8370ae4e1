#pragma once

#include "engine/GameObjectPlayerQueries.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/PlayerListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/Player.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/TriggerManager.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Player/PlayerTestDefinitions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Who plays where, as the game objects ask it: the test picks the local
// player; every player counts as human.
class CPlayerTestQueries : public IGameObjectPlayerQueries
{
public:
    int32_t GetLocalPlayerIndex() const override { return m_LocalPlayer; }
    bool IsHumanPlayer(int32_t index) const override { return index >= 0; }
    bool IsLocalPlayer(int32_t index) const override { return index >= 0 && index == m_LocalPlayer; }

    int32_t m_LocalPlayer = -1;
};

// The resource-level records a player posts, as its listener hands them to
// the map's triggers: a trigger manager holding one resource-level trigger
// that writes down each record offered to it; the player gets a listener on
// a local game event centre (made for the recorder when there is none), and
// Deliver runs the centre's queue.
class CResourceLevelRecorder
{
public:
    explicit CResourceLevelRecorder(CPlayer& player)
    {
        if (GetGameEventCenter() == nullptr) {
            CreateGameEventCenter();
            m_OwnsCentre = true;
        }
        GetGameEventCenter()->SetMode(GAME_EVENTS_LOCAL, nullptr);
        player.CreateListener();
        CreateTriggerManager();
        SmartPtr<CSpy> spy;
        spy.Attach(new CSpy(m_Records));
        spy->SetTriggerID(0);
        spy->SetRepeatable(1);
        GetTriggerManager()->AddTrigger(spy.Get());
    }
    ~CResourceLevelRecorder()
    {
        DestroyTriggerManager();
        if (m_OwnsCentre) {
            DestroyGameEventCenter();
        }
    }
    CResourceLevelRecorder(const CResourceLevelRecorder&) = delete;
    CResourceLevelRecorder& operator=(const CResourceLevelRecorder&) = delete;

    // Every record delivered so far, in posting order.
    const std::vector<CEventData_PlayerResourceLevelChanged::LevelMap>& Deliver()
    {
        GetGameEventCenter()->ProcessQueue();
        return m_Records;
    }

private:
    class CSpy : public CGameTrigger_ResourceLevel
    {
    public:
        explicit CSpy(std::vector<CEventData_PlayerResourceLevelChanged::LevelMap>& records) : m_Out(records)
        {
            AddRef();
        }
        int Fire(int32_t, const CEventData* record, CPlayer*, CUnit*) override
        {
            if (const auto* levels = dynamic_cast<const CEventData_PlayerResourceLevelChanged*>(record)) {
                m_Out.push_back(levels->GetLevels());
            }
            return 1;
        }

    private:
        std::vector<CEventData_PlayerResourceLevelChanged::LevelMap>& m_Out;
    };

    bool m_OwnsCentre = false;
    std::vector<CEventData_PlayerResourceLevelChanged::LevelMap> m_Records;
};

// Installs the player queries, and holds the definitions made, for the life
// of a test. The world facts a player reads (players, turn, wild creatures)
// come from the program's world, which MakeWorld makes for the test.
class CPlayerTestWorld
{
public:
    CPlayerTestWorld() { SetGameObjectPlayerQueries(&m_Queries); }
    ~CPlayerTestWorld()
    {
        if (m_MadeWorld && GetWorld() != nullptr) {
            DestroyWorldObject();
        }
        SetGameObjectPlayerQueries(nullptr);
    }
    CPlayerTestWorld(const CPlayerTestWorld&) = delete;
    CPlayerTestWorld& operator=(const CPlayerTestWorld&) = delete;

    // The program's world, made on the first call, with the test's player
    // queries kept over the world's own.
    CWorld& MakeWorld()
    {
        if (GetWorld() == nullptr) {
            CreateWorldObject();
            m_MadeWorld = true;
            SetGameObjectPlayerQueries(&m_Queries);
        }
        return *GetWorld();
    }

    CTestPlayerDefinitions m_Definitions;
    CPlayerTestQueries m_Queries;
    CScopedRecordingPresentation m_Presentation;

private:
    bool m_MadeWorld = false;
};
