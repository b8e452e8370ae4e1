/*
 * Stands in for the game-end shell in tests: it installs itself on construction, notes the calls
 * it overrides in public fields, and resets the installed shell to null on destruction.
 */
#pragma once

#include "game/Player/Player.h"
#include "game/World/IGameEndShell.h"

#include <cstdint>
#include <string>
#include <vector>

// Records what the end of the game asked the shell to show.
class CRecordingGameEndShell : public IGameEndShell
{
public:
    CRecordingGameEndShell() { SetGameEndShell(this); }
    ~CRecordingGameEndShell() override { SetGameEndShell(nullptr); }
    // A copy's destructor would clear the installed shell while the original is still in use.
    CRecordingGameEndShell(const CRecordingGameEndShell&) = delete;
    CRecordingGameEndShell& operator=(const CRecordingGameEndShell&) = delete;

    void SetGameInProgress(int32_t inProgress) override { m_InProgress = inProgress; }
    void PlayFullScreenMovie(const char* path) override { m_Movies.push_back(path); }
    void ShowGameOverWindow(int32_t outcome, int32_t) override { m_Windows.push_back(outcome); }
    void EndLocalTurnFromMainWindow() override { ++m_LocalTurnsEnded; }

    // Starts at 1, so a call with 0 shows.
    int32_t m_InProgress = 1;
    std::vector<std::string> m_Movies;
    std::vector<int32_t> m_Windows;
    int32_t m_LocalTurnsEnded = 0;
};
