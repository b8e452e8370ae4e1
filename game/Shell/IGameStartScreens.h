#pragma once

#include <cstdint>

// What starting and loading a game asks of the screens around it: the popup
// queue, the loading screen and the world-creation process. The game's
// front end installs its answers; without one (tools, tests, a headless
// run) nothing is shown, the loading screen counts as hidden and no process
// is started: the caller of LoadSavedGame then runs StartNewGame itself.
//
// Threads: the game thread.
class IGameStartScreens
{
public:
    virtual ~IGameStartScreens() = default;

    // A popup by id without data.
    virtual void QueuePopup(int32_t /*popupId*/) {}
    // The intro book of the local player's faction, next behind the popup
    // showing now (the loading screen), before the first turn's popups.
    virtual void OpenIntroBook() {}
    // A message box whose title and text are strings of a string table.
    virtual void QueueMessageBox(int32_t /*popupId*/, const char* /*stringTable*/, const char* /*titleString*/,
                                 const char* /*textString*/, const char* /*picture*/)
    {
    }
    // The map-size warning: the text "MapSize" of "Warnings" formatted with
    // the map's size in sectors and the two limits, titled "MapSizeTitle".
    virtual void ShowMapSizeWarning(int32_t /*width*/, int32_t /*height*/, int32_t /*widthLimit*/,
                                    int32_t /*heightLimit*/)
    {
    }
    virtual bool IsLoadingScreenVisible() const { return false; }
    virtual void AdvanceLoadingScreen(int32_t /*steps*/) {}
    // Before the world is built: the definitions finished loading, the event
    // music faded, the main game window's resources loaded.
    virtual void PrepareForWorldCreation() {}
    // Starts the process that runs StartNewGame on the coming frames.
    virtual void StartCreateWorldProcess() {}
};

// Borrowed; null puts the default back. Never null.
void SetGameStartScreens(IGameStartScreens* screens);
IGameStartScreens& GetGameStartScreens();
