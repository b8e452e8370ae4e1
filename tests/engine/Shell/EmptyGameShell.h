#pragma once

#include "engine/Shell/BasicGameShell.h"

// The engine shell with every game operation left empty, for tests that need
// a shell but none of the game's start-up.
class CEmptyGameShell : public CBasicGameShell
{
public:
    int ScanDataFolder() override { return 0; }
    void LoadPreferences() override {}
    int ParseCommandLine(const char*) override { return 1; }
    HRESULT SetResourceDirectories() override { return S_OK; }
    HRESULT ShowSplashScreen() override { return S_OK; }
    HRESULT LoadStringTables() override { return S_OK; }
    void LogVersion() override {}
    int StartupHook() override { return 0; }
    void LoadFonts() override {}
    void LoadTips() override {}
    void FrameReset() override {}
    int RestoreLostDevice() override { return 1; }
    void DrawDebugStatistics() override {}
    void RunFrame() override {}
    void GameLoopInitialize() override {}
    void GameInitialize() override {}
    void GameUninitialize() override {}
};
