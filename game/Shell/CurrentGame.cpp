/*
 * Holds the state of the current game in file-level variables behind plain getters and setters.
 * Both settings pointers change through one helper that keeps their reference counts right.
 */
#include "game/Shell/CurrentGame.h"

#include "game/Events/GameEventCenter.h"
#include "game/Map/MapSettings.h"
#include "game/Shell/GameSettings.h"

#include <atomic>

namespace
{
CMapSettings* g_MapSettings = nullptr;
CGameSettings* g_GameSettings = nullptr;
std::atomic<bool> g_GameInProgress{false};
bool g_HadGame = false;
bool g_MapEditing = false;

// The new object is referenced before the old one is released, so setting the object already held
// cannot destroy it. The variable is switched before Release, so code run by a destructor already
// sees the new value.
template <typename T>
void Replace(T*& held, T* settings)
{
    if (settings != nullptr) {
        settings->AddRef();
    }
    T* old = held;
    held = settings;
    if (old != nullptr) {
        old->Release();
    }
}
} // namespace

CMapSettings* GetCurrentMapSettings()
{
    return g_MapSettings;
}

CGameSettings* GetCurrentGameSettings()
{
    return g_GameSettings;
}

void SetCurrentMapSettings(CMapSettings* settings)
{
    Replace(g_MapSettings, settings);
}

void SetCurrentGameSettings(CGameSettings* settings)
{
    Replace(g_GameSettings, settings);
}

void ResetCurrentGame()
{
    SetCurrentMapSettings(nullptr);
    SetCurrentGameSettings(nullptr);
    g_GameInProgress = false;
    g_HadGame = false;
    g_MapEditing = false;
}

bool IsGameInProgress()
{
    return g_GameInProgress;
}

void SetGameInProgress(bool inProgress)
{
    // A running game delivers its events a few per tick so that frames keep
    // their pace; outside a game every queued event goes at once.
    SetEventDispatchLimit(inProgress ? 1 : 0);
    g_GameInProgress = inProgress;
    // Ending a game leaves the mark set: after true and then false, HasHadGame still answers true
    // until ResetCurrentGame.
    if (inProgress) {
        g_HadGame = true;
    }
}

bool HasHadGame()
{
    return g_HadGame;
}

bool IsMapEditing()
{
    return g_MapEditing;
}

void SetMapEditing(bool editing)
{
    g_MapEditing = editing;
}
