#include "ShellOrders.h"

#include "platform/os/CrtRandom.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/Event.h"
#include "game/Events/GameEventCenter.h"
#include "game/Shell/GameGlobals.h"
#include "game/Shell/GameStart.h"
#include "game/World/World.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace
{
// The recorder --orders opened; null while none records.
CShellOrders* g_OpenOrders = nullptr;

int32_t CurrentTurn()
{
    const CWorld* world = GetWorld();
    return world != nullptr ? int32_t(world->TurnNumber) : 0;
}

std::string FormatWord(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%08x", value);
    return text;
}
} // namespace

std::string FormatOrderHex(const uint8_t* bytes, size_t length)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text += DIGITS[bytes[i] >> 4];
        text += DIGITS[bytes[i] & 0x0F];
    }
    return text;
}

CShellOrders::~CShellOrders()
{
    Close();
}

bool CShellOrders::Open(const std::string& path, std::string& errorOut)
{
    Close();
    m_File = std::fopen(path.c_str(), "w");
    m_Path = path;
    m_StartPath = path + ".start.sav";
    if (m_File == nullptr) {
        errorOut = path + " cannot be written: " + std::strerror(errno);
        return false;
    }
    WriteLine("# The local player's orders as the screens posted them, written by shellplay --orders;");
    WriteLine("# autoplay --replay plays the game again from them (ShellOrders.h gives the lines).");
    SetGameOrderRecorder(this);
    g_OpenOrders = this;
    return true;
}

void CShellOrders::Close()
{
    if (m_File == nullptr) {
        return;
    }
    SetGameOrderRecorder(nullptr);
    if (g_OpenOrders == this) {
        g_OpenOrders = nullptr;
    }
    std::fclose(m_File);
    m_File = nullptr;
}

void CShellOrders::OnNewGameStarted()
{
    // A new game's start is the recorded game's once it is saved.
    KeepGameNumbersInWorldSteps(false);
    m_Frame = 0;
    m_Deliveries = 0;
    m_GameStarted = false;
    m_StartPending = true;
}

void CShellOrders::OnSavedGameLoaded(const std::string& path)
{
    if (!m_GameStarted) {
        return;
    }
    // A copy, so that the orders' folder holds what the replay loads.
    const std::string copy = m_Path + ".load" + std::to_string(++m_Loads) + ".sav";
    std::error_code error;
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        EchoDebugMessage("WARNING: shellplay: the loaded game %s could not be copied beside the orders: %s",
                         path.c_str(), error.message().c_str());
        WriteLine("# a game was loaded that could not be copied");
        return;
    }
    const CWorld* world = GetWorld();
    WriteLine("load " + std::to_string(CurrentTurn()) + " " + FormatMoment() + " " +
              std::to_string(world != nullptr ? world->FrameCounter : 0) + " " +
              std::filesystem::path(copy).filename().string());
}

void CShellOrders::OnPass()
{
    const CGameEventCenter* centre = GetGameEventCenter();
    if (!m_StartPending || GetWorld() == nullptr || IsGameLoaded() == 0 || centre == nullptr ||
        centre->GetQueuedCount() != 0) {
        return;
    }
    m_StartPending = false;
    // The game as the screens' settings made it: autoplay goes on from this
    // rather than make the world again, which the program's own start (its
    // definitions as the front end loaded and added to them) shapes. Saved
    // once the events its making queued are delivered: a save holds none.
    if (SaveGameFile(m_StartPath.c_str()) == 0) {
        EchoDebugMessage("WARNING: shellplay: the new game's start could not be saved as %s; its orders are "
                         "written all the same", m_StartPath.c_str());
        WriteLine("# the start could not be saved");
        return;
    }
    // The frame counters that time the end-of-turn checks go with it: a
    // load starts them afresh.
    WriteLine("start " + std::filesystem::path(m_StartPath).filename().string() + " " + FormatMoment() + " " +
              std::to_string(GetGameUpdateFrameCounter()) + " " + std::to_string(GetWorld()->FrameCounter));
    m_GameStarted = true;
    // From here on what the screens draw for the eye leaves the game's
    // numbers alone, as the replay's game draws none of it.
    KeepGameNumbersInWorldSteps(true);
}

void CShellOrders::OnOrderPosted(uint32_t targetID, const CEvent& event)
{
    const std::string name = event.GetName();
    std::vector<uint8_t> bytes;
    if (CGameEventCenter::SerializeForTransport(event, bytes) == 0) {
        EchoDebugMessage("WARNING: shellplay: the order %s does not serialize; it is left out of the orders",
                         name.c_str());
        WriteLine("# " + name + " did not serialize");
        return;
    }
    ++m_Orders;
    WriteLine("order " + std::to_string(CurrentTurn()) + " " + FormatMoment() + " " + FormatWord(targetID) + " " + name +
              " " +
              FormatOrderHex(bytes.data(), bytes.size()));
}

void CShellOrders::OnTurnSeedsDrawn()
{
    WriteLine("seeds " + std::to_string(CurrentTurn()) + " " + FormatMoment() + " " +
              FormatWord(platform::CrtRandState()));
}

void CShellOrders::WriteDigest(int32_t turn, uint32_t digest)
{
    WriteLine("digest " + std::to_string(turn) + " " + FormatMoment() + " " + FormatWord(digest));
}

void NoteShellOrdersDigest(int32_t turn, uint32_t digest)
{
    if (g_OpenOrders != nullptr) {
        g_OpenOrders->WriteDigest(turn, digest);
    }
}

void CShellOrders::OnWorldFrame()
{
    if (m_GameStarted && m_Deliveries != 1) {
        WriteLine("ticks " + std::to_string(m_Frame) + " " + std::to_string(m_Deliveries));
    }
    ++m_Frame;
    m_Deliveries = 0;
}

std::string CShellOrders::FormatMoment() const
{
    return std::to_string(m_Frame) + " " + std::to_string(m_Deliveries);
}

void CShellOrders::WriteLine(const std::string& line)
{
    if (m_File == nullptr) {
        return;
    }
    std::fputs(line.c_str(), m_File);
    std::fputc('\n', m_File);
    std::fflush(m_File);
}
