#pragma once

#include <cstdint>
#include <string>

class CEvent;

// What a developer program needs to write down the local player's orders
// of a game as its screens gave them, so that a headless game can play them
// again: the moment a new game has been built (to save it as it starts),
// every game event the game thread posts outside the world's own work, the
// world's frames they fall between, and the moment the game thread draws
// the seeds of a turn's end.
//
// The world's own work is what the game does of itself whoever plays it:
// its frame update, the delivery of queued events (the handlers' follow-up
// posts), the end-of-turn check and the turns of the computer players when
// they run on the game thread. Each of those runs inside a CWorldStepScope;
// a post made in none of them came from the screens (a click, a key, a
// dialog's answer) and goes to the recorder.
//
// Threads: the game thread. Posts of other threads are never told.
class IGameOrderRecorder
{
public:
    virtual ~IGameOrderRecorder() = default;
    // StartNewGame built a new game (not a saved one): its world is
    // complete, no frame has run yet.
    virtual void OnNewGameStarted() = 0;
    // StartNewGame rebuilt a saved game (a load through the dialogs) from
    // the file at path: its world is complete, no frame has run yet.
    virtual void OnSavedGameLoaded(const std::string& path) = 0;
    // A post made outside every world step, before the centre takes it.
    virtual void OnOrderPosted(uint32_t targetID, const CEvent& event) = 0;
    // The end of a turn, before the game thread draws the turn's seeds from
    // its generator (CWorld::StartAITurns).
    virtual void OnTurnSeedsDrawn() = 0;
    // The world's frame update begins (CWorld::Update, whether or not the
    // world runs or is paused): the clock the orders are timed by, counted
    // from the game's start.
    virtual void OnWorldFrame() = 0;
    // A delivery of the queued events begins (CWorld::ProcessGameEvents,
    // whether or not it delivers any): with the frames, the order in which
    // the world's work ran between the screens' posts.
    virtual void OnEventsDelivered() = 0;
};

// One recorder for the program, borrowed; null removes it.
void SetGameOrderRecorder(IGameOrderRecorder* recorder);
// Each tells the recorder, when one is set and the caller is the game thread.
void NotifyNewGameStarted();
void NotifySavedGameLoaded(const std::string& path);
// Also nothing inside a world step.
void NotifyOrderPosted(uint32_t targetID, const CEvent& event);
void NotifyTurnSeedsDrawn();
void NotifyWorldFrame();
void NotifyEventsDelivered();

// While on (a recorded game from its saved start, and its replay), the game
// thread's random numbers belong to the world's steps alone: the outermost
// step puts the generator back where the last one left it, so that what
// the program draws between the steps for the eye or the ear (a sound's
// variant, a preview's figure, the map's shades) does not move the game's
// numbers, which a headless game that draws none of them then draws alike;
// the eye's draws within the steps take the presentation's numbers
// (SetEyeDrawsApart, engine/Core/RandomHelpers.h). Off by default; switched
// off with the recorder. Game thread.
void KeepGameNumbersInWorldSteps(bool keep);

// Marks the world's own work on the game thread for as long as it lives;
// scopes nest. On other threads it does nothing.
class CWorldStepScope
{
public:
    CWorldStepScope();
    ~CWorldStepScope();
    CWorldStepScope(const CWorldStepScope&) = delete;
    CWorldStepScope& operator=(const CWorldStepScope&) = delete;

    static bool IsInWorldStep();

private:
    bool m_Counted;
};
