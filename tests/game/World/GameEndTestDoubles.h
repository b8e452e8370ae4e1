#pragma once

#include "game/Player/Player.h"
#include "game/World/IGameEndShell.h"
#include "game/World/IGameTextTables.h"
#include "game/World/IPlayerStandings.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Records what the end of the game asked the shell to show.
class CRecordingGameEndShell : public IGameEndShell
{
public:
    CRecordingGameEndShell() { SetGameEndShell(this); }
    ~CRecordingGameEndShell() override { SetGameEndShell(nullptr); }
    CRecordingGameEndShell(const CRecordingGameEndShell&) = delete;
    CRecordingGameEndShell& operator=(const CRecordingGameEndShell&) = delete;

    void SetGameInProgress(int32_t inProgress) override { m_InProgress = inProgress; }
    void PlayFullScreenMovie(const char* path) override { m_Movies.push_back(path); }
    void ShowGameOverWindow(int32_t outcome, int32_t) override { m_Windows.push_back(outcome); }
    void EndLocalTurnFromMainWindow() override { ++m_LocalTurnsEnded; }

    int32_t m_InProgress = 1;
    std::vector<std::string> m_Movies;
    std::vector<int32_t> m_Windows;
    int32_t m_LocalTurnsEnded = 0;
};

// Teams, alliances, technologies and power ratings set by the test, per player.
class CTestPlayerStandings : public IPlayerStandings
{
public:
    CTestPlayerStandings() { SetPlayerStandings(this); }
    ~CTestPlayerStandings() override { SetPlayerStandings(nullptr); }
    CTestPlayerStandings(const CTestPlayerStandings&) = delete;
    CTestPlayerStandings& operator=(const CTestPlayerStandings&) = delete;

    bool IsAlliedWith(const CPlayer& player, const CPlayer&) const override { return Find(m_Allied, player) != 0; }
    uint32_t GetTechnologiesAcquired(const CPlayer& player) const override { return Find(m_Techs, player); }
    uint32_t GetPowerRating(const CPlayer& player) const override { return Find(m_Power, player); }
    void SetRelationLevel(CPlayer& player, const CPlayer& other, int32_t level) override
    {
        m_Relations[{&player, &other}] = level;
    }

    std::map<const CPlayer*, uint32_t> m_Allied;
    std::map<const CPlayer*, uint32_t> m_Techs;
    std::map<const CPlayer*, uint32_t> m_Power;
    std::map<std::pair<const CPlayer*, const CPlayer*>, int32_t> m_Relations;

private:
    static uint32_t Find(const std::map<const CPlayer*, uint32_t>& values, const CPlayer& player)
    {
        auto it = values.find(&player);
        return it != values.end() ? it->second : 0;
    }
};

// String tables of a few entries.
class CTestTextTables : public IGameTextTables
{
public:
    CTestTextTables() { SetGameTextTables(this); }
    ~CTestTextTables() override { SetGameTextTables(nullptr); }
    CTestTextTables(const CTestTextTables&) = delete;
    CTestTextTables& operator=(const CTestTextTables&) = delete;

    const char* GetString(const char* table, const char* key) const override
    {
        auto it = m_Entries.find(std::string(table) + "/" + key);
        return it != m_Entries.end() ? it->second.c_str() : nullptr;
    }

    std::map<std::string, std::string> m_Entries;   // "table/key" -> text
};
