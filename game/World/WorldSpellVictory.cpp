// The spell victory: begun by a unit modifier, counted down at the end of
// every turn, declared through the world's game-over path, saved with the
// game.
#include "game/World/WorldSpellVictory.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Map/MapSettings.h"
#include "game/World/World.h"

#include <cmath>

namespace
{
// Three fields of four bytes each: flag, turns and player.
constexpr size_t SPELL_VICTORY_RECORD_BYTES = 12;
} // namespace

void WriteSpellVictoryState(CSaveArchive* archive, const SSpellVictoryState& state)
{
    // The order must match ReadSpellVictoryState, as the record carries no field tags.
    archive->WriteInt32(state.running);
    archive->WriteFloat(state.turns);
    archive->WriteInt32(state.player);
}

int32_t ReadSpellVictoryState(CSaveArchive* archive, SSpellVictoryState& state)
{
    // An archive that ends before this record is accepted and means no spell victory is running.
    // One to eleven remaining bytes are an error.
    if (archive->GetRemaining() == 0) {
        state = SSpellVictoryState();
        return 1;
    }
    if (archive->GetRemaining() < SPELL_VICTORY_RECORD_BYTES) {
        EchoDebugMessage("ERROR: spell victory record cut short (%zu bytes)", archive->GetRemaining());
        return 0;
    }
    // Read into a local, so a damaged record leaves the caller's state unchanged.
    SSpellVictoryState read;
    read.running = archive->ReadInt32();
    read.turns = archive->ReadFloat();
    read.player = archive->ReadInt32();
    const bool flagValid = read.running == 0 || read.running == 1;
    // Turns and player are checked only while the flag is set; an idle record may hold player -1.
    const bool countdownValid = read.running == 0 ||
                                (std::isfinite(read.turns) && read.turns >= 0.0f &&
                                 read.turns <= SPELL_VICTORY_MAX_TURNS && read.player >= 0 &&
                                 read.player < CWorld::MAX_PLAYERS);
    if (archive->HasError() || !flagValid || !countdownValid) {
        EchoDebugMessage("ERROR: spell victory record damaged (flag %d, turns %f, player %d)", read.running,
                         double(read.turns), read.player);
        return 0;
    }
    state = read;
    return 1;
}

int32_t CWorld::BeginSpellVictory(int32_t player)
{
    // One spell victory at a time, for a player of this game, and only in a
    // game that lets spells win.
    if (SpellVictoryRunning != 0 || GetPlayer(player) == nullptr ||
        IsVictoryConditionEnabled(CMapSettings::VICTORY_SPELL) == 0) {
        return 0;
    }
    // Only grants permission. The countdown fields are set by StartSpellVictory.
    return 1;
}

void CWorld::StartSpellVictory(int32_t player, float turns)
{
    // Zero or fewer turns skips the countdown and declares the victory at once.
    if (turns > 0.0f) {
        SpellVictoryTurns = turns;
        SpellVictoryRunning = 1;
        SpellVictoryPlayer = player;
        return;
    }
    DeclareSpellVictory(player);
}

int32_t CWorld::DeclareSpellVictory(int32_t player)
{
    // The countdown is cleared before the win is attempted, so a refused win does not leave it
    // running. The player arrives by value, so resetting SpellVictoryPlayer does not alter it.
    SpellVictoryRunning = 0;
    SpellVictoryTurns = 0.0f;
    SpellVictoryPlayer = -1;
    if (WinBySpell(player) == 0) {
        return 0;
    }
    ShowGameOver();
    return 1;
}

int32_t CWorld::CountDownSpellVictory()
{
    if (SpellVictoryRunning == 0) {
        return 0;
    }
    // Starting from 3 turns, the calls leave 2, 1 and 0, and the third declares the victory. A
    // start of 2.5 also ends on the third.
    SpellVictoryTurns -= 1.0f;
    if (SpellVictoryTurns > 0.0f) {
        return 0;
    }
    return DeclareSpellVictory(SpellVictoryPlayer);
}

SSpellVictoryState CWorld::GetSpellVictoryState() const
{
    SSpellVictoryState state;
    state.running = SpellVictoryRunning;
    state.turns = SpellVictoryTurns;
    state.player = SpellVictoryPlayer;
    return state;
}

void CWorld::SetSpellVictoryState(const SSpellVictoryState& state)
{
    // Copied without checks; the range tests are in ReadSpellVictoryState.
    SpellVictoryRunning = state.running;
    SpellVictoryTurns = state.turns;
    SpellVictoryPlayer = state.player;
}
