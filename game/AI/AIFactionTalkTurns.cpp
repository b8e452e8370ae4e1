// The turn of a computer player's last talk with each player: the talks
// with the local player keep a pace, so the turns go into the saved game.
#include "game/AI/AIFaction.h"

#include "engine/Core/SaveArchive.h"
#include "game/World/World.h"

namespace
{
// A stored entry: the player's index and the turn.
constexpr size_t ENTRY_BYTES = 2 * sizeof(int32_t);
} // namespace

void CAIFaction::NoteTalkTurn(int32_t playerIndex)
{
    const CWorld* world = GetWorld();
    if (world == nullptr || playerIndex < 0 || playerIndex >= CWorld::MAX_PLAYERS) {
        return;
    }
    std::lock_guard<std::mutex> hold(m_TalkLock);
    m_LastTalkTurns[playerIndex] = world->TurnNumber;
}

int CAIFaction::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (archive->GetVersion() >= VERSION_AI_TALK_TURNS) {
        std::lock_guard<std::mutex> hold(m_TalkLock);
        archive->WriteInt32(int32_t(m_LastTalkTurns.size()));
        for (const auto& [player, turn] : m_LastTalkTurns) {
            archive->WriteInt32(player);
            archive->WriteInt32(turn);
        }
    }
    return CAISkeleton::Save(archive);
}

int CAIFaction::ReadTalkTurns(CSaveArchive* archive, std::map<int32_t, int32_t>& out)
{
    out.clear();
    if (archive->GetVersion() < VERSION_AI_TALK_TURNS) {
        return 1;
    }
    const uint32_t count = archive->ReadCount(ENTRY_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t player = archive->ReadInt32();
        const int32_t turn = archive->ReadInt32();
        if (player < 0 || player >= CWorld::MAX_PLAYERS) {
            archive->SetError("a computer player's talk turn names no player");
            break;
        }
        out[player] = turn;
    }
    if (archive->HasError()) {
        // The archive logged the reason ("ERROR: ").
        out.clear();
        return 0;
    }
    return 1;
}

int CAIFaction::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    std::map<int32_t, int32_t> turns;
    if (ReadTalkTurns(archive, turns) == 0 || CAISkeleton::Load(archive) == 0) {
        return 0;
    }
    std::lock_guard<std::mutex> hold(m_TalkLock);
    m_LastTalkTurns.swap(turns);
    return 1;
}
