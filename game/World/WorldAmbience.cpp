#include "game/World/World.h"

#include "game/Defs/Terrain/EnvironmentType.h"
#include "game/Player/Player.h"
#include "game/Shell/IGamePresentation.h"
#include "platform/os/CrtRandom.h"

#include <cmath>
#include <ctime>

namespace
{
// Calls that only count before the loop changes again.
constexpr uint32_t AMBIENT_CALLS_PER_LOOP = 20;
// After a storm the count starts here, so the next loop comes sooner.
constexpr int32_t AMBIENT_STEP_AFTER_STORM = 15;
constexpr float SECONDS_PER_MINUTE = 60.0f;
constexpr uint32_t MINUTES_PER_HOUR = 60;

// Ambient loops play without position and with both flags clear.
void PlayAmbientLoop(const char* name)
{
    GetGamePresentation().PlaySound(name, 0, 0);
}

// A 1 in modulus chance.
bool DrawOne(platform::CCrtRandomStream& random, int modulus)
{
    return random.Next() % modulus == 1;
}
} // namespace

void CWorld::UpdateAmbientSound(int32_t force)
{
    // The initial -1 compares as large, so a new world changes at once.
    if (uint32_t(AmbientSoundStep) <= AMBIENT_CALLS_PER_LOOP && force == 0) {
        ++AmbientSoundStep;
        return;
    }
    AmbientSoundStep = 0;
    const CPlayer* local = GetLocalPlayer();
    if (local != nullptr && local->IsEmpire()) {
        const bool first = DrawOne(MusicRandom, 3);
        if (local->GetNumCities() == 0) {
            PlayAmbientLoop(first ? "BarrenForest_Loop" : "EvilForest_Loop");
            return;
        }
        if (first) {
            PlayAmbientLoop("EvilForest_Loop");
        }
        if (DrawOne(MusicRandom, 3)) {
            PlayAmbientLoop("DarkWinds_Loop");
        } else {
            PlayAmbientLoop("Thunderstorm_Loop");
            AmbientSoundStep = AMBIENT_STEP_AFTER_STORM;
        }
        return;
    }
    if (local != nullptr && local->GetNumCities() != 0) {
        for (const char* loop : {"HappyBirds_Loop", "ForestMorning_Loop", "DesertOasis_Loop", "Jungle_Loop"}) {
            if (DrawOne(MusicRandom, 3)) {
                PlayAmbientLoop(loop);
                return;
            }
        }
        PlayAmbientLoop("Rainstorm_Loop");
        AmbientSoundStep = AMBIENT_STEP_AFTER_STORM;
        return;
    }
    if (DrawOne(MusicRandom, 3)) {
        PlayAmbientLoop("BarrenForest_Loop");
    } else {
        PlayAmbientLoop(DrawOne(MusicRandom, 2) ? "BlowingWinds_Loop" : "Grasslands_Loop");
    }
}

void CWorld::AddPlayTime(float seconds)
{
    const float total = PlayTimeSeconds + seconds;
    if (total < SECONDS_PER_MINUTE) {
        PlayTimeSeconds = total;
        return;
    }
    // The seconds keep their fraction across the carry, so frame times
    // that straddle a minute are not lost.
    const float wholeMinutes = std::floor(total / SECONDS_PER_MINUTE);
    PlayTimeSeconds = total - wholeMinutes * SECONDS_PER_MINUTE;
    const uint32_t minutes = uint32_t(PlayTimeMinutes) + uint32_t(wholeMinutes);
    if (minutes < MINUTES_PER_HOUR) {
        PlayTimeMinutes = int32_t(minutes);
        return;
    }
    PlayTimeHours += int32_t(minutes / MINUTES_PER_HOUR);
    PlayTimeMinutes = int32_t(minutes % MINUTES_PER_HOUR);
}

int32_t CWorld::GetGameStartTime()
{
    if (GameStartTimeSet == 0) {
        GameStartTime = int32_t(uint32_t(uint64_t(std::time(nullptr)) & 0xFFFFFFFFu));
        GameStartTimeSet = 1;
    }
    return GameStartTime;
}

CEnvironmentType* CWorld::GetTileEnvironmentType(int32_t x, int32_t y) const
{
    const int32_t code = GetTileEnvironment(x, y);
    if (code < 0 || code > 2) {
        return nullptr;
    }
    return FindEnvironmentType(GetEnvironmentCodeName(code));
}
