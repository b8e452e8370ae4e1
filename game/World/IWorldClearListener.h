#pragma once

// The subsystems that keep state for one game (the shell's message data,
// the battle resolution, the triggers, tile designs and graphics caches, the
// scene-node registry, the tactical battle controller) register one of these
// to be told when the world empties itself between games, at the point of
// the clear where their reset belongs. Every hook does nothing by default.
//
// Threads: game thread only; register and unregister outside a clear.
class IWorldClearListener
{
public:
    virtual ~IWorldClearListener() = default;

    // First step: the shell drops its per-game message data.
    virtual void OnDropGameMessageData() {}
    // After the map data are released: the battle resolution starts afresh.
    virtual void OnResetBattleState() {}
    // Inside the reset of the game state: the trigger manager resets.
    virtual void OnResetTriggers() {}
    // After the game objects are gone: unused tile designs, cloth-map icons
    // and scene nodes are released, the tactical battle controller resets.
    virtual void OnReleaseUnusedGraphics() {}
    // After the event centre is rebuilt: tile designs, decals, the draw
    // manager's per-game data, portraits and the HUD data reset, and the
    // scene-node registry is released.
    virtual void OnResetPerGameCaches() {}
};

// Borrowed: the caller keeps the listener alive until it removes it. A
// listener added twice is called once.
void AddWorldClearListener(IWorldClearListener* listener);
void RemoveWorldClearListener(IWorldClearListener* listener);
// Calls the hook on every listener in the order they were added.
void NotifyWorldClearListeners(void (IWorldClearListener::*hook)());
