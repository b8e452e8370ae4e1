/*
 * Posts the world's requests and notices as events, so that the listener carries them out instead
 * of the caller. Most methods follow one path: an optional guard decides whether this machine may
 * post, then PostWorldEvent builds the record and hands it to the event centre, addressed to the
 * world's listener. The result 1 means the event was posted, not that it was handled or that its
 * record could be allocated; 0 means nothing was sent. The end of the turn and of the game are
 * also latched, so that repeated calls do not post them again.
 */
#include "game/World/World.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/Event.h"
#include "engine/Core/EventListener.h"
#include "game/Battle/BattleResults.h"
#include "game/City/City.h"
#include "game/Defs/ImprovementType.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/WorldArchiveRecords.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Events/WorldListRecords.h"
#include "game/Events/WorldNamedRecords.h"
#include "game/Player/Player.h"
#include "game/World/IGameContext.h"
#include "game/World/GameText.h"
#include "game/World/ImprovementBuildInfo.h"
#include "game/World/WorldEventPost.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace
{
// For events whose name says it all. The posting template needs something to call, and a null
// record is allowed.
CEventData* NoRecord()
{
    return nullptr;
}
}

// Gives -1 while the world has no listener. PostWorldEvent casts the result to unsigned, so that
// case reaches the centre as 4294967295.
int32_t CWorld::GetListenerID() const
{
    if (Listener == nullptr) {
        return -1;
    }
    return static_cast<int32_t>(Listener->GetListenerID());
}

// Decides whether this machine may post on behalf of a player. In multiplayer the local human's
// machine speaks for that player and the host speaks for the AI players, so one event is not sent
// by several machines. The sign test keeps a player index of -1 from matching a local index that
// is also -1.
int32_t CWorld::PassesOwnerGuard(int32_t playerIndex) const
{
    if (!GetGameContext().IsMultiplayer()) {
        return 1;
    }
    if (playerIndex >= 0 && playerIndex == LocalPlayerIndex) {
        return 1;
    }
    return IsPlayerAI(playerIndex) != 0 && GetGameContext().IsHost() ? 1 : 0;
}

// For events that belong to no single player: single player passes, and in multiplayer the host
// alone does.
int32_t CWorld::PassesHostGuard()
{
    return !GetGameContext().IsMultiplayer() || GetGameContext().IsHost() ? 1 : 0;
}

// Adds the bonus to the level count within limits. With 3 levels a bonus of 2 gives 5, and -1
// gives 2. A bonus of -3 or lower gives 1, as a penalty does not go below one level. A bonus of 0
// returns the count untouched.
int32_t CWorld::AdjustSummonedLevelCount(int32_t levelCount, int32_t bonusLevels)
{
    if (bonusLevels > 0) {
        // The sum is taken in 64 bits, where it cannot overflow, and then held at the int limit.
        const int64_t raised = int64_t(levelCount) + bonusLevels;
        return raised > INT32_MAX ? INT32_MAX : static_cast<int32_t>(raised);
    }
    if (bonusLevels < 0) {
        // Widened before the sign is turned, because the lowest 32-bit value has no positive
        // counterpart in 32 bits.
        const int64_t magnitude = -int64_t(bonusLevels);
        return magnitude < levelCount ? static_cast<int32_t>(levelCount - magnitude) : 1;
    }
    return levelCount;
}

// Applies the player's summoning bonus. An unknown player or an unusable bonus leaves the count as
// given.
int32_t CWorld::GetSummonedLevelCount(int32_t playerIndex, int32_t levelCount) const
{
    const CPlayer* player = GetPlayer(playerIndex);
    if (player == nullptr) {
        return levelCount;
    }
    const float bonus = player->GetAbilityValue("A_SummonedBonusLevels");
    // A value outside the int range or not a number would make the
    // truncation undefined; no real bonus comes near it.
    if (!std::isfinite(bonus) || std::fabs(bonus) > 1.0e6f) {
        return levelCount;
    }
    // The fraction is cut toward zero: 2.9 counts as 2, and both 0.5 and -0.5 count as no bonus.
    return AdjustSummonedLevelCount(levelCount, static_cast<int32_t>(bonus));
}

// Has no guard of its own, so in multiplayer each machine that calls it posts.
int CWorld::PostKillPlayer(int32_t playerIndex)
{
    return PostWorldEvent(*this, CEventData_KillPlayer::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_KillPlayer(playerIndex); });
}

int CWorld::PostEndTurn()
{
    // The centre is checked before the latch is taken, because PostWorldEvent would find it
    // missing only after the turn was marked.
    if (GetGameEventCenter() == nullptr) {
        // Marking the turn ended without posting would stall the turn flow.
        return 0;
    }
    // The swap from 0 to 1 is atomic: if two threads end the turn together, one posts and the
    // other gets 0. Further calls get 0 until the latch is set back to 0.
    int32_t expected = 0;
    if (!EndTurnPosted.compare_exchange_strong(expected, 1)) {
        return 0;
    }
    return PostWorldEvent(*this, "Event_EndTurn", NoRecord);
}

int CWorld::PostStartTurn()
{
    return PostWorldEvent(*this, "Event_StartTurn", NoRecord);
}

int CWorld::PostEndOfGame()
{
    // As with the turn, a missing centre must not use up the latch, or the end of the game could
    // not be posted later.
    if (EndOfGamePosted != 0 || GetGameEventCenter() == nullptr) {
        return 0;
    }
    EndOfGamePosted = 1;
    return PostWorldEvent(*this, CEventData_EndOfGame::EVENT_NAME, [&]() -> CEventData* {
        // The record is given the count of major players and then one entry for each listed player
        // that passes the major faction test.
        CEventData_EndOfGame* record = new (std::nothrow) CEventData_EndOfGame(static_cast<int32_t>(MajorPlayerCount));
        if (record == nullptr) {
            return nullptr;
        }
        for (size_t index = 0; index < Players.size(); ++index) {
            const CPlayer* player = Players[index];
            if (player != nullptr && IsMajorFactionPlayer(player)) {
                // The entry carries the position in the player list as the player's number, so
                // skipped players leave gaps: with slot 1 empty, the entries may run 0, 2, 3.
                record->AddPlayer(static_cast<int32_t>(index), player->GetScore(), player->GetVictoryType());
            }
        }
        return record;
    });
}

// Subject to the owner guard, so a call for another human's player returns 0 without posting.
int CWorld::PostUpdateSpawnRating(int32_t ratingCode, int32_t playerIndex)
{
    if (PassesOwnerGuard(playerIndex) == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_UpdateSpawnRating::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_UpdateSpawnRating(ratingCode, playerIndex);
    });
}

int CWorld::PostFactionPopulationChange(int32_t first, int32_t second, int32_t third)
{
    return PostWorldEvent(*this, CEventData_FactionPopulationChange::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_FactionPopulationChange(first, second, third);
    });
}

int CWorld::PostQuestLocationVisited(int32_t first, int32_t second, int32_t third, int32_t fourth)
{
    return PostWorldEvent(*this, CEventData_QuestLocationVisited::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_QuestLocationVisited(first, second, third, fourth);
    });
}

int CWorld::PostDestroyQuestLocation(int32_t position)
{
    return PostWorldEvent(*this, CEventData_DestroyQuestLocation::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_DestroyQuestLocation(position); });
}

// Only the host reports a kill in multiplayer; the same call on a client returns 0, which keeps
// one death from being reported by each machine.
int CWorld::PostUnitKilled(int32_t firstValue, const std::string& firstName, const std::string& secondName,
                           int32_t thirdValue, int32_t playerIndex)
{
    if (PassesHostGuard() == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_UnitKilled::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_UnitKilled(firstValue, firstName, secondName, thirdValue, playerIndex);
    });
}

int CWorld::PostCreateTradeRouteForTreaty(CCity* city, CCity* partnerCity)
{
    return PostWorldEvent(*this, CEventData_CreateTradeRouteForTreaty::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_CreateTradeRouteForTreaty(city, partnerCity);
    });
}

// Shares its event name with the city to city form above. The record's constructor is chosen by
// the type of the second argument, so a target passed as a city pointer and one passed as a plain
// object may build different records.
int CWorld::PostCreateTradeRouteToObject(CCity* city, CBasicGameObject* object)
{
    return PostWorldEvent(*this, CEventData_CreateTradeRouteForTreaty::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_CreateTradeRouteForTreaty(city, object);
    });
}

int CWorld::PostSpawnResourceHoard(const std::string& hoardName, int32_t column, int32_t row,
                                   const std::string& resourceTypeName, int32_t specialFlag,
                                   const std::string& givenName, int32_t firstFlag, int32_t secondFlag)
{
    // The host guard sits here and not at the callers, so placement code may call this on any
    // machine and need not test for the host.
    if (PassesHostGuard() == 0) {
        return 0;
    }
    return PostWorldEvent(*this, CEventData_SpawnResourceHoard::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_SpawnResourceHoard(hoardName, column, row, resourceTypeName,
                                                                specialFlag, givenName, firstFlag, secondFlag);
    });
}

// Unlike the hoard post there is no host guard, so a caller in multiplayer has to decide for
// itself which machine posts.
int CWorld::PostSpawnGoodieHut(const std::string& hutName, int32_t column, int32_t row,
                               const std::string& hutTypeName, int32_t creationValue, int32_t level,
                               int32_t ownerValue)
{
    return PostWorldEvent(*this, CEventData_SpawnGoodieHut::EVENT_NAME, [&] {
        return new (std::nothrow)
            CEventData_SpawnGoodieHut(hutName, column, row, hutTypeName, creationValue, level, ownerValue);
    });
}

int CWorld::PostDestroyForest(int32_t column, int32_t row, int32_t payingPlayer, int32_t tacticalFlag)
{
    return PostWorldEvent(*this, CEventData_DestroyForest::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_DestroyForest(column, row, payingPlayer, tacticalFlag);
    });
}

int CWorld::PostRenameObject(int32_t kind, int32_t objectId, const std::string& name)
{
    return PostWorldEvent(*this, CEventData_RenameObject::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_RenameObject(kind, objectId, name); });
}

int CWorld::PostRenameCity(int32_t cityId, const std::string& name)
{
    return PostWorldEvent(*this, CEventData_RenameCity::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_RenameCity(cityId, name); });
}

int CWorld::PostGoodieHutIntersect(int32_t hutId, int32_t unitId)
{
    return PostWorldEvent(*this, CEventData_GoodieHutIntersect::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_GoodieHutIntersect(hutId, unitId); });
}

// Packs a build request into an event. The request lives on this stack frame; that is enough,
// because the record is written from it inside PostWorldEvent, before this method returns. A null
// type posts nothing.
int CWorld::PostBuildWildImprovement(int32_t owner, CImprovementType* type, int32_t x, int32_t y, int32_t replace)
{
    if (type == nullptr) {
        return 0;
    }
    CImprovementBuildInfo request(owner, type);
    request.SetName(type->GetDisplayName().c_str());
    request.SetTile(x, y, SubTileData(), 0);
    request.Replace = replace;
    return PostWorldEvent(*this, CEventData_BuildWildImprovement::EVENT_NAME, [&]() -> CEventData* {
        auto* record = new (std::nothrow) CEventData_BuildWildImprovement();
        // A half-written record must not travel. It is deleted here, as the event does not own it
        // yet, and the event then goes out without one.
        if (record != nullptr && record->WriteBuildRequest(request) == 0) {
            delete record;
            return nullptr;
        }
        return record;
    });
}

// Uses the same event as a wild improvement. The module takes its tile from the outpost, and the
// request does not name the outpost itself, so the receiver has the position to go by.
int CWorld::PostBuildOutpostModule(int32_t owner, CImprovementType* type, const CBasicGameObject* outpost)
{
    if (type == nullptr || outpost == nullptr) {
        return 0;
    }
    CImprovementBuildInfo request(owner, type);
    // The module gets a common name from the game texts, where the wild improvement above uses its
    // type's display name.
    request.SetName(GetGameText("General", "OutpostModule"));
    request.SetTile(outpost->GetTileX(), outpost->GetTileY(), SubTileData(), 0);
    return PostWorldEvent(*this, CEventData_BuildWildImprovement::EVENT_NAME, [&]() -> CEventData* {
        auto* record = new (std::nothrow) CEventData_BuildWildImprovement();
        if (record != nullptr && record->WriteBuildRequest(request) == 0) {
            delete record;
            return nullptr;
        }
        return record;
    });
}

int CWorld::PostCreateDynastyMemberChild(int32_t memberId)
{
    return PostWorldEvent(*this, CEventData_CreateDynastyMemberChild::EVENT_NAME,
                          [&] { return new (std::nothrow) CEventData_CreateDynastyMemberChild(memberId); });
}

int CWorld::PostChangeDynastyMemberChildName(int32_t memberId, const std::string& name)
{
    return PostWorldEvent(*this, CEventData_ChangeDynastyMemberChildName::EVENT_NAME, [&] {
        return new (std::nothrow) CEventData_ChangeDynastyMemberChildName(memberId, name);
    });
}

// Copies what the event needs out of the results, so the record does not keep the pointer passed
// in. Null results post nothing.
int CWorld::PostBattleFinished(const CBattleResults* results)
{
    if (results == nullptr) {
        return 0;
    }
    const CCity* city = results->GetCity();
    return PostWorldEvent(*this, CEventData_BattleFinished::EVENT_NAME, [&] {
        // A battle without a city is sent with city id -1.
        auto* record = new (std::nothrow)
            CEventData_BattleFinished(results->GetBattleId(), results->GetAttackerPlayer(),
                                      results->GetDefenderPlayer(), city != nullptr ? city->GetCityID() : -1,
                                      results->GetOutcome());
        // The names are added after construction, so a failed allocation has to be ruled out
        // first; the event is then posted without a record.
        if (record != nullptr) {
            for (const std::string& identifier : results->GetBattleIdentifiers()) {
                record->AddName(identifier);
            }
        }
        return record;
    });
}
