#pragma once

#include "engine/GameObjectPlayerQueries.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Events/PlayerListener.h"
#include "engine/Core/SmartPtr.h"
#include "game/Player/IPlayerNotices.h"
#include "game/Player/Player.h"
#include "game/Triggers/GameTriggerKinds.h"
#include "game/Triggers/TriggerManager.h"
#include "platform/os/AsciiText.h"
#include "game/Shell/RecordingPresentation.h"
#include "tests/game/Player/PlayerTestDefinitions.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The world as the player sees it, recording what the player asks it to show.
class CTestPlayerNotices : public IPlayerNotices, public IGameObjectPlayerQueries
{
public:
    int32_t GetNumPlayers() const override { return m_NumPlayers; }
    int32_t IsWildCreaturesPlayer(int32_t index) const override { return index == m_WildCreatures ? 1 : 0; }
    int32_t IsWildlandsPlayer(int32_t index) const override { return index == m_Wildlands ? 1 : 0; }
    int32_t GetTurnNumber() const override { return m_Turn; }
    int32_t IsMultiplayer() const override { return m_Multiplayer; }

    int32_t GetLocalPlayerIndex() const override { return m_LocalPlayer; }
    bool IsHumanPlayer(int32_t index) const override { return index >= 0; }
    bool IsLocalPlayer(int32_t index) const override { return index >= 0 && index == m_LocalPlayer; }

    int32_t m_NumPlayers = 0;
    int32_t m_WildCreatures = -1;
    int32_t m_Wildlands = -1;
    int32_t m_Turn = 0;
    int32_t m_Multiplayer = 0;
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

// Installs the doubles, and holds the definitions made, for the life of a
// test.
class CPlayerTestWorld
{
public:
    CPlayerTestWorld()
    {
        SetPlayerNotices(&m_Notices);
        SetGameObjectPlayerQueries(&m_Notices);
    }
    ~CPlayerTestWorld()
    {
        SetGameObjectPlayerQueries(nullptr);
        SetPlayerNotices(nullptr);
    }
    CPlayerTestWorld(const CPlayerTestWorld&) = delete;
    CPlayerTestWorld& operator=(const CPlayerTestWorld&) = delete;

    CTestPlayerDefinitions m_Definitions;
    CTestPlayerNotices m_Notices;
    CScopedRecordingPresentation m_Presentation;
};
