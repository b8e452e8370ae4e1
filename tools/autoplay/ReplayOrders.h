#pragma once

#include "game/Events/GameOrderRecorder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// autoplay's --replay FILE: a game played again headless from the orders
// shellplay's --orders wrote (tools/shellplay/ShellOrders.h gives the
// lines): the recorded game's start loaded from the save the recording made
// of it, then the world's frames run as the program ran them (events
// delivered, then the world updated), each recorded order posted after the
// frame it followed there, as the network's received events are rebuilt
// (CGameEventCenter::ReceiveNetworkEvent) from the local player's own
// machine, and the game thread's random numbers put where the recorded
// game's stood as each turn's seeds were drawn. The end-turn orders are
// asked of the local player as its button asks them. At each recorded
// digest the state's digest is printed as shellplay prints it and compared
// with the recorded one.
//
// Threads: the game thread.
class CReplayOrders : public IGameOrderRecorder
{
public:
    // RunUntilNextTurn's answer once every recorded action was taken in the
    // last turn the file names.
    static constexpr int32_t RECORDING_ENDED = 2;
    // Its answer when the recording loaded a saved game, which the replay
    // then loaded too: the world is a new one.
    static constexpr int32_t GAME_LOADED = 3;

    CReplayOrders() = default;
    ~CReplayOrders() override;
    CReplayOrders(const CReplayOrders&) = delete;
    CReplayOrders& operator=(const CReplayOrders&) = delete;

    // Reads the file. false, with the reason in errorOut ("FILE:LINE: ..."),
    // when it cannot be read, a line is malformed or no game starts in it.
    // Only the first game the file records is replayed.
    bool Load(const std::string& path, std::string& errorOut);

    // Loads the recorded game's start (LoadHeadlessGame) and stays the
    // game's recorder, to count its frames and put the random numbers where
    // they stood. false (with an "ERROR: " line) when it cannot be loaded.
    bool StartGame(bool threadedTurns);
    // Runs frames, acting at the recorded frames, until a new turn has
    // started (1), the game ended (0) or maxFrames passed (0), or
    // RECORDING_ENDED; -1 when an order was refused (its "ERROR: " line
    // logged).
    int32_t RunUntilNextTurn(uint32_t maxFrames);
    // Every action taken, in the last turn the file names.
    bool IsAtEnd() const;

    // The last turn the file names.
    int32_t GetLastTurn() const;
    size_t GetOrderCount() const;
    // Recorded digests this game matched, and those it did not.
    int32_t GetDigestsMatched() const { return m_DigestsMatched; }
    int32_t GetDigestsDiffering() const { return m_DigestsDiffering; }

    void OnNewGameStarted() override {}
    void OnSavedGameLoaded(const std::string&) override {}
    void OnOrderPosted(uint32_t, const CEvent&) override {}
    void OnTurnSeedsDrawn() override;
    void OnWorldFrame() override
    {
        ++m_Frame;
        m_Deliveries = 0;
    }
    void OnEventsDelivered() override { ++m_Deliveries; }

    // Two hex digits a byte; false (bytesOut empty) for anything else.
    static bool ParseHex(const std::string& text, std::vector<uint8_t>& bytesOut);

private:
    struct SAction
    {
        enum class EKind
        {
            Order,
            Digest,
            Load,
        };
        EKind kind = EKind::Order;
        int32_t line = 0;
        int32_t turn = 0;
        uint64_t frame = 0;
        uint32_t delivery = 0;
        uint32_t target = 0;   // an order's listener; a digest's value; a load's world frame counter
        std::string name;      // an order's event; a load's file
        std::vector<uint8_t> bytes;
    };

    // The actions whose frame has come; false when an order was refused.
    bool ActUpTo(uint64_t frame, uint32_t deliveries);
    bool PostOrder(const SAction& order);
    void CompareDigest(const SAction& digest);
    // The saved game loaded in place of the running one; false when it
    // could not be (its "ERROR: " line logged).
    bool LoadGame(const SAction& load);

    bool m_Recording = false;
    bool m_ThreadedTurns = false;
    bool m_Loaded = false;   // by the last action taken
    std::string m_StartSave;
    uint64_t m_StartFrame = 0;
    uint32_t m_StartDeliveries = 0;
    uint64_t m_StartUpdateCounter = 0;
    uint32_t m_StartWorldCounter = 0;
    uint64_t m_Frame = 0;
    uint32_t m_Deliveries = 0;
    std::map<uint64_t, uint32_t> m_Ticks;   // deliveries after a frame, where not one
    std::vector<SAction> m_Actions;   // in the order written
    size_t m_NextAction = 0;
    std::map<int32_t, uint32_t> m_SeedStates;   // by the turn as the seeds were drawn
    int32_t m_DigestsMatched = 0;
    int32_t m_DigestsDiffering = 0;
};
