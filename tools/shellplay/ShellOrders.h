#pragma once

#include "game/Events/GameOrderRecorder.h"

#include <cstdint>
#include <cstdio>
#include <string>

// shellplay's --orders FILE: the local player's orders as the screens
// posted them, written as the game is played, for `autoplay --replay FILE`
// to play the same game headless (tools/autoplay/ReplayOrders.h reads it).
// Lines beginning with "#" are comments; each other line is one of
//
//   start FILE FRAME DELIVERY UPDATE WORLD
//                                a new game starts as the saved game FILE
//                                beside the orders file (ORDERS.start.sav)
//                                holds it, saved between two frames once
//                                the events its making queued were
//                                delivered; UPDATE and WORLD are the game
//                                update's and the world's frame counters
//                                (the end-of-turn checks' cycles), which a
//                                saved game does not keep
//   order TURN FRAME DELIVERY TARGET NAME HEX
//                                a game event the screens posted in turn
//                                TURN to the listener TARGET (hex; listener
//                                ids are hashes of the objects' names, the
//                                same in every game of one seed), its name
//                                and its bytes as the network carries them
//   seeds TURN FRAME DELIVERY STATE
//                                the turn's end: the generator as the game
//                                thread began to draw the turn's seeds
//   digest TURN FRAME DELIVERY DIGEST
//                                the script's "digest" of the state then
//   load TURN FRAME DELIVERY WORLD FILE
//                                a saved game was loaded (through the
//                                dialogs) at that moment, a copy of it
//                                beside the orders as FILE
//                                (ORDERS.loadN.sav); WORLD is the world's
//                                frame counter then, which the load keeps
//   ticks FRAME COUNT            after world frame FRAME the queued events
//                                were delivered COUNT times before the next
//                                frame (a line only where COUNT is not 1)
//
// FRAME counts the world's frame updates (CWorld::Update) from the game's
// start, DELIVERY the deliveries of the queued events (CWorld::
// ProcessGameEvents) since that frame: the moment, between the world's own
// steps, of what the line tells. The end of the local player's turn (the
// automatic moves the end-turn button asks for, after which the world ends
// the turn) is written as the order it posts; autoplay makes the same
// request of the player, as the button does. The lines are flushed as
// written, so a program that ends early leaves what it played.
//
// Threads: the game thread (the recorder's calls come from it alone).
class CShellOrders : public IGameOrderRecorder
{
public:
    CShellOrders() = default;
    ~CShellOrders() override;
    CShellOrders(const CShellOrders&) = delete;
    CShellOrders& operator=(const CShellOrders&) = delete;

    // Creates the file (replacing one there) with its header and becomes
    // the game's recorder; the new game's start is saved beside it. false, with the reason in errorOut, when the file
    // cannot be written.
    bool Open(const std::string& path, std::string& errorOut);
    // Stops recording and closes the file.
    void Close();

    void OnNewGameStarted() override;
    void OnSavedGameLoaded(const std::string& path) override;
    // Between the program's frames (the message loop's pass): a new game's
    // start is saved at the first pass with its events delivered.
    void OnPass();
    void OnOrderPosted(uint32_t targetID, const CEvent& event) override;
    void OnTurnSeedsDrawn() override;
    void OnWorldFrame() override;
    void OnEventsDelivered() override { ++m_Deliveries; }

    // A "digest" line of the state at this frame.
    void WriteDigest(int32_t turn, uint32_t digest);
    // The orders written so far.
    uint32_t GetOrderCount() const { return m_Orders; }

private:
    void WriteLine(const std::string& line);
    // "FRAME DELIVERY" of now.
    std::string FormatMoment() const;

    std::FILE* m_File = nullptr;
    std::string m_Path;
    std::string m_StartPath;
    int32_t m_Loads = 0;
    bool m_StartPending = false;
    bool m_GameStarted = false;   // its start written: the frames' lines follow
    uint32_t m_Orders = 0;
    uint64_t m_Frame = 0;
    uint32_t m_Deliveries = 0;
};

// The script's digest of the game now, written as a "digest" line when the
// program records its orders; nothing otherwise.
void NoteShellOrdersDigest(int32_t turn, uint32_t digest);

// The bytes as lowercase hex, two digits each.
std::string FormatOrderHex(const uint8_t* bytes, size_t length);
