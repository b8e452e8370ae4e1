/*
 * Replays a recorded game from its orders file and checks that it runs as it did when recorded.
 * Load parses the file into a list of actions, a table of random states by turn and a table of
 * event deliveries by frame; StartGame then loads the starting save and registers the object as
 * the game's order recorder. RunUntilNextTurn steps the world and has ActUpTo carry out the
 * actions that are due at the current frame and delivery. The pair m_Frame and m_Deliveries is the
 * replay's clock, and the actions are taken strictly in file order.
 */
#include "ReplayOrders.h"
#include "MapObjectCounts.h"
#include "PlayerLines.h"
#include "TurnReport.h"
#include "UnitReport.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/ThreadChecks.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/OrvaneEventData.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/HeadlessGame.h"
#include "game/Player/Player.h"
#include "game/World/World.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
// Eight digits at most, so the value fits 32 bits. The end pointer must reach the terminating
// zero, which refuses text with anything after the digits.
bool ParseHexWord(const std::string& text, uint32_t& valueOut)
{
    if (text.empty() || text.size() > 8) {
        return false;
    }
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 16);
    if (end == nullptr || *end != '\0') {
        return false;
    }
    valueOut = uint32_t(value);
    return true;
}

// Digits only, and at most six of them, so the value cannot exceed 999999 and atoi cannot
// overflow.
bool ParseTurn(const std::string& text, int32_t& turnOut)
{
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    turnOut = int32_t(std::atoi(text.c_str()));
    return true;
}

// Twelve digits are far below the limit of 64 bits, so the conversion cannot overflow.
bool ParseFrame(const std::string& text, uint64_t& frameOut)
{
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    frameOut = std::strtoull(text.c_str(), nullptr, 10);
    return true;
}

// "FRAME DELIVERY".
bool ParseMoment(const std::string& frameText, const std::string& deliveryText, uint64_t& frameOut,
                 uint32_t& deliveryOut)
{
    // The delivery is read with the parser for frames and then limited to 0xFFFF, so narrowing it
    // to 32 bits loses nothing. deliveryOut is written only on success, but frameOut may already
    // be set when the delivery is refused.
    uint64_t delivery = 0;
    if (!ParseFrame(frameText, frameOut) || !ParseFrame(deliveryText, delivery) || delivery > 0xFFFF) {
        return false;
    }
    deliveryOut = uint32_t(delivery);
    return true;
}

// The program's frame time with shellplay's --time-step 20.
constexpr float FRAME_SECONDS = 0.02f;
} // namespace

CReplayOrders::~CReplayOrders()
{
    // The recorder was given a pointer to this object, which must not outlive it. The flag leaves
    // the registration alone if StartGame was never reached.
    if (m_Recording) {
        SetGameOrderRecorder(nullptr);
    }
}

// Two digits make one byte: "0a1F" gives 10 and 31. An odd length or a bad digit returns false
// with bytesOut empty. An empty text succeeds with no bytes, which is why Load tests an order for
// emptiness separately.
bool CReplayOrders::ParseHex(const std::string& text, std::vector<uint8_t>& bytesOut)
{
    bytesOut.clear();
    if (text.size() % 2 != 0) {
        return false;
    }
    bytesOut.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        uint32_t value = 0;
        if (!ParseHexWord(text.substr(i, 2), value)) {
            bytesOut.clear();
            return false;
        }
        bytesOut.push_back(uint8_t(value));
    }
    return true;
}

bool CReplayOrders::Load(const std::string& path, std::string& errorOut)
{
    std::ifstream file(path);
    if (!file) {
        errorOut = path + ": cannot be read";
        return false;
    }
    bool started = false;
    bool secondGame = false;
    std::string text;
    int32_t line = 0;
    while (std::getline(file, text)) {
        ++line;
        // Skipped lines have already been counted, so the numbers in messages agree with the file.
        // After a second start line everything is skipped unparsed.
        if (text.empty() || text[0] == '#' || secondGame) {
            continue;
        }
        std::istringstream words(text);
        std::string kind;
        words >> kind;
        std::vector<std::string> rest;
        // Split at white space, so neither an event's name nor a save's file name can contain a
        // space here.
        for (std::string word; words >> word;) {
            rest.push_back(word);
        }
        const std::string where = path + ":" + std::to_string(line) + ": ";
        if (kind == "start" && rest.size() == 5) {
            if (started) {
                // A restart or a second new game: the first is the one replayed.
                secondGame = true;
                continue;
            }
            // The save is looked for in the folder of the orders file, so the two can be moved
            // together.
            m_StartSave = (std::filesystem::path(path).parent_path() / rest[0]).string();
            if (!ParseMoment(rest[1], rest[2], m_StartFrame, m_StartDeliveries) ||
                !ParseMoment(rest[3], rest[4], m_StartUpdateCounter, m_StartWorldCounter)) {
                errorOut = where + "start takes FILE FRAME DELIVERY UPDATE WORLD";
                return false;
            }
            // The other kinds require this flag, so one of them standing before the start line
            // ends in the error at the bottom.
            started = true;
        } else if (kind == "order" && rest.size() == 6 && started) {
            // kind is not set here, so the replay relies on SAction's default being EKind::Order;
            // GetOrderCount counts by it.
            SAction order;
            order.line = line;
            order.name = rest[4];
            if (!ParseTurn(rest[0], order.turn) || !ParseMoment(rest[1], rest[2], order.frame, order.delivery) ||
                !ParseHexWord(rest[3], order.target) || !ParseHex(rest[5], order.bytes) || order.bytes.empty()) {
                errorOut = where + "order takes TURN FRAME DELIVERY TARGET NAME HEX";
                return false;
            }
            m_Actions.push_back(std::move(order));
        } else if (kind == "digest" && rest.size() == 4 && started) {
            SAction digest;
            digest.kind = SAction::EKind::Digest;
            digest.line = line;
            // The target field is shared by the kinds: it holds the event's target for an order,
            // the expected digest for a digest and the world's frame counter for a load.
            if (!ParseTurn(rest[0], digest.turn) || !ParseMoment(rest[1], rest[2], digest.frame, digest.delivery) ||
                !ParseHexWord(rest[3], digest.target)) {
                errorOut = where + "digest takes TURN FRAME DELIVERY DIGEST";
                return false;
            }
            m_Actions.push_back(std::move(digest));
        } else if (kind == "seeds" && rest.size() == 4 && started) {
            int32_t turn = 0;
            uint64_t frame = 0;
            uint32_t delivery = 0;
            uint32_t state = 0;
            if (!ParseTurn(rest[0], turn) || !ParseMoment(rest[1], rest[2], frame, delivery) ||
                !ParseHexWord(rest[3], state)) {
                errorOut = where + "seeds takes TURN FRAME DELIVERY STATE";
                return false;
            }
            // A later line for the same turn replaces the earlier one.
            m_SeedStates[turn] = state;
        } else if (kind == "load" && rest.size() == 5 && started) {
            SAction load;
            load.kind = SAction::EKind::Load;
            load.line = line;
            uint64_t counter = 0;
            uint32_t unused = 0;
            // The load line has one counter where ParseMoment wants two numbers, so a constant "0"
            // fills the second place and its result is dropped.
            if (!ParseTurn(rest[0], load.turn) || !ParseMoment(rest[1], rest[2], load.frame, load.delivery) ||
                !ParseMoment(rest[3], "0", counter, unused)) {
                errorOut = where + "load takes TURN FRAME DELIVERY WORLD FILE";
                return false;
            }
            load.target = uint32_t(counter);
            load.name = (std::filesystem::path(path).parent_path() / rest[4]).string();
            m_Actions.push_back(std::move(load));
        } else if (kind == "ticks" && rest.size() == 2 && started) {
            uint64_t frame = 0;
            uint32_t count = 0;
            if (!ParseMoment(rest[0], rest[1], frame, count)) {
                errorOut = where + "ticks takes FRAME COUNT";
                return false;
            }
            // Frames without such a line count as having one delivery, see RunUntilNextTurn.
            m_Ticks[frame] = count;
        } else {
            errorOut = where + "'" + text + "' is no line of an orders file here (start, order, seeds, digest, load, ticks)";
            return false;
        }
    }
    if (!started) {
        errorOut = path + ": no game starts in it (no start line)";
        return false;
    }
    return true;
}

bool CReplayOrders::StartGame(bool threadedTurns)
{
    // The recorder hears the game thread alone: here the one that plays.
    RecordGameThread();
    m_ThreadedTurns = threadedTurns;
    // Registered before the load so that the recorder is in place while the save is being loaded.
    // If the load fails, the destructor takes it out again, as m_Recording is already set.
    SetGameOrderRecorder(this);
    m_Recording = true;
    if (LoadHeadlessGame(m_StartSave.c_str(), threadedTurns) == 0) {
        EchoDebugMessage("ERROR: autoplay: the recorded game's start %s could not be loaded", m_StartSave.c_str());
        return false;
    }
    // The recording counts the frames from the game's making.
    m_Frame = m_StartFrame;
    m_Deliveries = m_StartDeliveries;
    SetGameUpdateFrameCounter(int32_t(m_StartUpdateCounter));
    // The numbers as the recorded game drew them from its start on.
    KeepGameNumbersInWorldSteps(true);
    GetWorld()->FrameCounter = int32_t(m_StartWorldCounter);
    return true;
}

// Returns 1 when a new turn has started, GAME_LOADED after a recorded load, RECORDING_ENDED when
// there is nothing left to replay and -1 when an order or a load failed. 0 means there was no
// world, the world stood still, the game was decided or maxFrames ran out.
int32_t CReplayOrders::RunUntilNextTurn(uint32_t maxFrames)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return 0;
    }
    const uint32_t startedTurns = world->GetStartedTurnCount();
    const uint64_t lastFrame = m_Frame + maxFrames;
    while (m_Frame < lastFrame) {
        // Due actions come before the next step, so an order recorded at a frame and delivery is
        // posted before the event delivery or update that followed it in the recorded game.
        if (!ActUpTo(m_Frame, m_Deliveries)) {
            return -1;
        }
        // The load replaced the world, so the pointer and the turn count taken at the top belong
        // to the old one. Returning makes the next call fetch both anew.
        if (m_Loaded) {
            m_Loaded = false;
            return GAME_LOADED;
        }
        if (IsAtEnd()) {
            return RECORDING_ENDED;
        }
        // The recorded game's steps in its order: its deliveries after a
        // frame (one unless a "ticks" line says otherwise), then the next.
        const auto ticks = m_Ticks.find(m_Frame);
        // With "ticks 50 3" the events of frame 50 are delivered at counts 0, 1 and 2, and the
        // update follows at 3. A count of 0 goes straight to the update. This relies on
        // m_Deliveries advancing as events are delivered.
        if (m_Deliveries < (ticks != m_Ticks.end() ? ticks->second : 1u)) {
            world->ProcessGameEvents();
        } else {
            // This loop does not advance m_Frame itself but expects it to have moved during
            // GameUpdate. Without the comparison below, a world that stands still would keep the
            // loop going forever.
            const uint64_t frame = m_Frame;
            GameUpdate(FRAME_SECONDS);
            // The main screen's resource bar reads the local player's
            // figures a turn as it refreshes, which works them out again
            // once they are stale; the history of the turn's end takes
            // them as they were last worked out.
            if (CPlayer* local = world->GetLocalPlayer()) {
                local->GetResourcePerTurn("Gold", 0);
            }
            if (m_Frame == frame) {
                // The update did not reach the world: it stands still.
                EchoDebugMessage("ERROR: autoplay: the replayed game's world did not update at frame %llu",
                                 static_cast<unsigned long long>(frame));
                return 0;
            }
        }
        // Tested before the game's outcome, so a step that both starts a turn and decides the game
        // still reports the turn.
        if (world->GetStartedTurnCount() != startedTurns) {
            return 1;
        }
        if (world->GameEndState.load() != CWorld::OUTCOME_RUNNING) {
            return 0;
        }
    }
    return 0;
}

// Carries out all actions due by the given moment. It returns false if an order or a load failed,
// and true when the rest lies in the future or the list is at its end. A differing digest does not
// stop it.
bool CReplayOrders::ActUpTo(uint64_t frame, uint32_t deliveries)
{
    while (m_NextAction < m_Actions.size()) {
        const SAction& action = m_Actions[m_NextAction];
        // Compares the frame first and then the delivery. At frame 10, delivery 2, actions at (9,
        // 7) and (10, 1) are due, while (10, 3) waits and holds back everything after it in the
        // file.
        if (action.frame > frame || (action.frame == frame && action.delivery > deliveries)) {
            return true;
        }
        // Moved on before acting, so an action that ends this call is not carried out again by the
        // next one.
        ++m_NextAction;
        if (action.kind == SAction::EKind::Digest) {
            CompareDigest(action);
        } else if (action.kind == SAction::EKind::Load) {
            // The world is a new one: the caller takes it up first.
            return LoadGame(action);
        } else if (!PostOrder(action)) {
            return false;
        }
    }
    return true;
}

bool CReplayOrders::LoadGame(const SAction& load)
{
    // The running game is ended first, and GetWorld() is asked again after the load, as earlier
    // world pointers are no longer valid.
    EndHeadlessGame();
    if (LoadHeadlessGame(load.name.c_str(), m_ThreadedTurns) == 0) {
        EchoDebugMessage("ERROR: autoplay: the game the recording loaded (%s, line %d) could not be loaded",
                         load.name.c_str(), int(load.line));
        return false;
    }
    // As the recorded load left them: the game update's counter starts
    // again with a load, the world's goes on.
    ResetGameUpdateFrameCounter();
    GetWorld()->FrameCounter = int32_t(load.target);
    // Tells RunUntilNextTurn to return GAME_LOADED before it touches its old world pointer.
    // Actions due at the same moment wait for the next call.
    m_Loaded = true;
    std::printf("replay: turn %d: loaded %s\n", int(GetWorld()->TurnNumber),
                std::filesystem::path(load.name).filename().string().c_str());
    return true;
}

bool CReplayOrders::PostOrder(const SAction& order)
{
    // The end of the turn is asked of the player, as the button asks it:
    // the request marks the player's turn as well as posting the event.
    CPlayer* local = GetWorld() != nullptr ? GetWorld()->GetLocalPlayer() : nullptr;
    // For this order and the next, the recorded target and bytes are not used, as the player's own
    // request posts the event. Without a local player both are sent as recorded bytes like any
    // other order.
    if (order.name == "Event_PlayerRequestAutoMoveUnits" && local != nullptr) {
        local->RequestAutoMoveUnits();
        return true;
    }
    if (order.name == "Event_PlayerRequestNewTurn" && local != nullptr) {
        local->RequestNewTurn();
        return true;
    }
    CGameEventCenter* centre = GetGameEventCenter();
    // Hands the recorded bytes over as a received event with the local sender's id. A result of 0
    // is a refusal, and it ends the replay through ActUpTo and RunUntilNextTurn with -1.
    if (centre == nullptr || centre->ReceiveNetworkEvent(COrvaneEventData::LOCAL_SENDER, order.target,
                                                         order.bytes.data(), uint32_t(order.bytes.size())) == 0) {
        EchoDebugMessage("ERROR: autoplay: the order %s of line %d (turn %d) was refused", order.name.c_str(),
                         int(order.line), int(order.turn));
        return false;
    }
    return true;
}

// A difference is counted and printed but does not stop the replay, so later digests are still
// compared.
void CReplayOrders::CompareDigest(const SAction& digest)
{
    const STurnReport report = MakeTurnReport(*GetWorld());
    std::string parts;
    for (const STurnReport::SPart& part : report.parts) {
        char word[96];
        // The separator is chosen by whether parts is still empty, so the first part has none.
        // %08x pads with zeros to eight digits.
        std::snprintf(word, sizeof(word), "%s%s %08x", parts.empty() ? "" : ", ", part.name.c_str(), part.digest);
        parts += word;
    }
    std::printf("turn %d: digest %08x\nturn %d: parts: %s\n", int(report.turn), report.digest, int(report.turn),
                parts.c_str());
    // The turn must agree as well as the digest: an equal digest reached in another turn counts as
    // differing.
    if (report.turn == digest.turn && report.digest == digest.target) {
        ++m_DigestsMatched;
        std::printf("replay: turn %d: digest %08x as recorded\n", int(report.turn), report.digest);
        return;
    }
    ++m_DigestsDiffering;
    // What differs is found by these beside the recorded game's "report"
    // lines of the same moment.
    for (const std::string& line : FormatPlayerLines(*GetWorld(), true)) {
        std::printf("%s\n", line.c_str());
    }
    for (const std::string& line : FormatUnitLines(*GetWorld(), int32_t(report.turn))) {
        std::printf("%s\n", line.c_str());
    }
    std::printf("%s\n", FormatMapObjectLine(CountMapObjects(*GetWorld())).c_str());
    std::printf("ERROR: autoplay: turn %d frame %llu: digest %08x differs from the recorded turn %d digest %08x "
                "(line %d)\n",
                int(report.turn), static_cast<unsigned long long>(m_Frame), report.digest, int(digest.turn),
                digest.target, int(digest.line));
}

bool CReplayOrders::IsAtEnd() const
{
    const CWorld* world = GetWorld();
    // Finished actions alone are not enough, because the seed states may reach further. With the
    // last action in turn 7 and a seed state for turn 9, the game runs on until turn 9.
    return m_NextAction >= m_Actions.size() && world != nullptr && int32_t(world->TurnNumber) >= GetLastTurn();
}

// The highest turn named by any action or seed state, or 0 if there are none. It takes the maximum
// over all actions and so does not depend on the last one having the highest turn.
int32_t CReplayOrders::GetLastTurn() const
{
    int32_t last = 0;
    for (const SAction& action : m_Actions) {
        last = std::max(last, action.turn);
    }
    if (!m_SeedStates.empty()) {
        // The table is ordered by turn, so its last key is the highest.
        last = std::max(last, m_SeedStates.rbegin()->first);
    }
    return last;
}

// Counts only orders, although digests and loads are kept in the same list.
size_t CReplayOrders::GetOrderCount() const
{
    return size_t(std::count_if(m_Actions.begin(), m_Actions.end(),
                                [](const SAction& action) { return action.kind == SAction::EKind::Order; }));
}

void CReplayOrders::OnTurnSeedsDrawn()
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // Looks up the state recorded for the world's current turn. Without one the generator is left
    // as it is, so its numbers simply run on.
    const auto state = m_SeedStates.find(int32_t(world->TurnNumber));
    if (state != m_SeedStates.end()) {
        // Puts the C runtime's generator into the recorded state, so the draws that follow repeat
        // those of the recorded game.
        platform::CrtSrand(state->second);
    }
}
