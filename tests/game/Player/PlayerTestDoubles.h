#pragma once

#include "engine/GameObjectPlayerQueries.h"
#include "game/Player/IPlayerNotices.h"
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
    struct SLevelChange
    {
        std::string name;
        float newAmount;
        float oldAmount;
    };

    int32_t GetNumPlayers() const override { return m_NumPlayers; }
    int32_t IsWildCreaturesPlayer(int32_t index) const override { return index == m_WildCreatures ? 1 : 0; }
    int32_t IsWildlandsPlayer(int32_t index) const override { return index == m_Wildlands ? 1 : 0; }
    int32_t GetTurnNumber() const override { return m_Turn; }
    int32_t IsMultiplayer() const override { return m_Multiplayer; }
    void RequestResourceLevelChanged(int32_t, const char* name, float newAmount, float oldAmount) override
    {
        m_LevelChanges.push_back({name, newAmount, oldAmount});
    }

    int32_t GetLocalPlayerIndex() const override { return m_LocalPlayer; }
    bool IsHumanPlayer(int32_t index) const override { return index >= 0; }
    bool IsLocalPlayer(int32_t index) const override { return index >= 0 && index == m_LocalPlayer; }

    int32_t m_NumPlayers = 0;
    int32_t m_WildCreatures = -1;
    int32_t m_Wildlands = -1;
    int32_t m_Turn = 0;
    int32_t m_Multiplayer = 0;
    int32_t m_LocalPlayer = -1;
    std::vector<SLevelChange> m_LevelChanges;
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
