#pragma once

#include "game/Player/Player.h"
#include "game/World/IGameEndShell.h"
#include "game/World/IGameTextTables.h"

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
