// The computer opponent's diplomacy of a turn: it reads the world, decides
// through AIOpponentTalkRules.cpp, and acts only by posting: conversations
// travel to the game thread, gold, wars and treaties are applied there in
// the order posted.
#include "game/AI/AIOpponent.h"

#include "engine/Core/Event.h"
#include "engine/Core/SmartPtr.h"
#include "game/AI/AITurnProfile.h"
#include "game/City/City.h"
#include "game/Defs/TreatyType.h"
#include "game/Events/DiplomacyEventRecords.h"
#include "game/Events/GameEventCenter.h"
#include "game/Events/PlayerEventRecords.h"
#include "game/Map/MapData.h"
#include "game/Map/MapSettings.h"
#include "game/Objects/Champion.h"
#include "game/Objects/RallyPoint.h"
#include "game/Player/PlayerRelationsType.h"
#include "game/World/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>

namespace
{
// Exclusive ceiling for hatred: PickMostHated accepts only adjusted levels below it, so a player
// at 6 is not hated unless a near capital lowers the level to 5.
constexpr int32_t LEVEL_NEUTRAL = 6;
// A war city farther than this from every rally point gets one near it.
constexpr int32_t ENEMY_RALLY_DISTANCE = 12;
// Kept smaller than ENEMY_RALLY_DISTANCE so that a point placed within this radius counts as close
// enough on later turns.
constexpr int32_t ENEMY_RALLY_RADIUS = 5;
// Base of the divisor for tribute offers; Roll(3) is added to it, so a value of 40 with a roll of
// 2 becomes 40 / 12, about 3.3.
constexpr float TRIBUTE_DIVISOR_BASE = 10.0f;

// Plain function form of the dice, so that TalkTo can hand it to DecideTalk as a pointer and the
// talk rules take their randomness from the caller.
int32_t Draw(int32_t bound)
{
    return CAISkeleton::Roll(bound);
}

// Answers for any player, which lets GatherTalkInputs ask about the other side as well. A missing
// sovereign, or one that is not a CChampion, makes the cast yield null and counts as not having
// the trait.
bool SovereignOfHasTrait(const CPlayer& player, const char* trait)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    const auto* champion = dynamic_cast<const CChampion*>(sovereign.Get());
    return champion != nullptr && champion->HasAITrait(trait);
}

// The living check must stay first: callers pass the result of GetPlayer unchecked, and the later
// terms dereference the pointer.
bool IsOtherMajorFaction(const CPlayer* player, int32_t self)
{
    return IsLivingPlayer(player) && player->GetPlayerIndex() != self && CWorld::IsMajorFactionPlayer(player);
}

// Takes over the record: when nothing can be posted it is deleted here, so callers must pass one
// made with new and not touch it afterwards. A null record from a failed nothrow allocation is
// accepted and gives 0; 1 means the event was posted.
int32_t PostToOwnListener(const CPlayer& player, const char* name, CEventData* record)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || player.GetListenerId() == 0 || record == nullptr) {
        delete record;
        return 0;
    }
    centre->PostTo(player.GetListenerId(), CEvent(name, record));
    return 1;
}

// The faction's name, else "player <index>".
std::string PlayerName(const CWorld& world, int32_t index)
{
    const CPlayer* player = world.GetPlayer(index);
    const char* name = player != nullptr ? player->GetFactionDisplayName() : nullptr;
    return name != nullptr && name[0] != '\0' ? std::string(name) : "player " + std::to_string(index);
}
} // namespace

// Picks the index with the lowest adjusted level below LEVEL_NEUTRAL, or -1 if there is none. The
// comparison is strict, so the lower index wins a tie. With levels 0, 5, 6, 4, the first not a
// candidate and the second near, the adjusted levels are 4, 6 and 4, and index 1 is returned.
int32_t CAIOpponent::PickMostHated(const std::vector<int32_t>& levels, const std::vector<bool>& candidates,
                                   const std::vector<bool>& capitalNear)
{
    int32_t hated = -1;
    int32_t lowest = LEVEL_NEUTRAL;
    for (size_t index = 0; index < levels.size() && index < candidates.size(); ++index) {
        if (!candidates[index]) {
            continue;
        }
        // A capitalNear list shorter than the levels is allowed; missing entries count as not
        // near.
        const bool near = index < capitalNear.size() && capitalNear[index];
        const int32_t level = levels[index] - (near ? 1 : 0);
        if (level < lowest) {
            lowest = level;
            hated = int32_t(index);
        }
    }
    return hated;
}

// Works from the view of the given player, not of this opponent, so it also tells whom another
// player hates. Returns -1 without a world or when no met rival is below neutral.
int32_t CAIOpponent::FindMostHatedPlayerOf(const CPlayer& player)
{
    const CWorld* world = GetWorld();
    if (world == nullptr) {
        return -1;
    }
    const int32_t count = world->GetNumPlayers();
    const int32_t self = player.GetPlayerIndex();
    // Asked for with the player count because the loop below indexes it directly by player index.
    const std::vector<int32_t> levels = player.GetRelationLevels(count);
    std::vector<bool> candidates(size_t(count), false);
    std::vector<bool> capitalNear(size_t(count), false);
    // Stays 0 when neither map source is available; the strict comparison below then treats no
    // capital as near.
    float nearDistance = 0.0f;
    if (world->MapSettings != nullptr && world->MapSettings->GetSizeValue() > 0) {
        // The size value is treated as an area: 10000 gives a side of 100 and a near distance of
        // 20 tiles.
        nearDistance = std::sqrt(float(world->MapSettings->GetSizeValue())) / 5.0f;
    } else if (world->MapData != nullptr) {
        // Both factors are converted before multiplying, so the product cannot overflow an
        // integer.
        nearDistance = std::sqrt(float(world->MapData->GetWidth()) * float(world->MapData->GetHeight())) / 5.0f;
    }
    // Without an own capital nobody counts as near, and the relation levels alone decide.
    SmartPtr<CCity> ownCapital;
    ownCapital.Attach(player.GetCapitalCity());
    for (int32_t index = 0; index < count; ++index) {
        const CPlayer* other = world->GetPlayer(index);
        // Players not met are unknown (0), never hated.
        candidates[size_t(index)] = IsOtherMajorFaction(other, self) && levels[size_t(index)] > 0;
        if (!candidates[size_t(index)] || !ownCapital) {
            continue;
        }
        SmartPtr<CCity> capital;
        capital.Attach(other->GetCapitalCity());
        if (capital) {
            const float dx = float(capital->GetHubTileX() - ownCapital->GetHubTileX());
            const float dy = float(capital->GetHubTileY() - ownCapital->GetHubTileY());
            capitalNear[size_t(index)] = std::sqrt(dx * dx + dy * dy) < nearDistance;
        }
    }
    return PickMostHated(levels, candidates, capitalNear);
}

int32_t CAIOpponent::FindMostHatedPlayer() const
{
    return FindMostHatedPlayerOf(*this);
}

// Collects everything DecideTalk looks at into one snapshot, so the rules need no access to the
// world. If the world or the player is missing, the untouched defaults are returned.
CAIOpponent::STalkInputs CAIOpponent::GatherTalkInputs(int32_t playerIndex)
{
    STalkInputs in;
    CWorld* world = GetWorld();
    CPlayer* other = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    if (other == nullptr) {
        return in;
    }
    const int32_t self = GetPlayerIndex();
    in.turn = world->TurnNumber;
    in.self = self;
    in.player = playerIndex;
    in.localIndex = world->LocalPlayerIndex;
    in.local = playerIndex == world->LocalPlayerIndex;
    const std::vector<int32_t> levels = GetRelationLevels(world->GetNumPlayers());
    // Maps -1 and any index out of range to 0, the same value as a player not met, so the lookups
    // below need no check of their own.
    const auto levelOf = [&levels](int32_t index) {
        return index >= 0 && size_t(index) < levels.size() ? levels[size_t(index)] : 0;
    };
    in.relation = levelOf(playerIndex);
    in.ownPower = GetPowerRating();
    in.otherPower = other->GetPowerRating();
    // A player without power gives no ratio: its rules do not act.
    in.ratioKnown = in.otherPower > 0;
    in.ratio = in.ratioKnown ? float(in.ownPower) / float(in.otherPower) : 0.0f;
    in.ownMilitary = GetMilitaryPower(0);
    in.otherMilitary = other->GetMilitaryPower(0);
    uint32_t strongestPower = 0;
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        const CPlayer* candidate = world->GetPlayer(index);
        // This opponent takes part too and can be the strongest itself. The test for -1 admits the
        // first living major faction even at power 0; after that only a strictly greater power
        // replaces it.
        if (IsLivingPlayer(candidate) && CWorld::IsMajorFactionPlayer(candidate) &&
            (in.strongest == -1 || candidate->GetPowerRating() > strongestPower)) {
            in.strongest = index;
            strongestPower = candidate->GetPowerRating();
        }
    }
    in.relationStrongest = levelOf(in.strongest);
    in.hated = FindMostHatedPlayer();
    in.relationHated = levelOf(in.hated);
    if (CPlayer* hated = world->GetPlayer(in.hated)) {
        in.hatedMilitary = hated->GetMilitaryPower(0);
        in.boundAgainstHated = IsBoundNotToAttack(in.hated);
        // The other player's level towards the hated one, in contrast to relationHated, which is
        // this opponent's own.
        in.playerTowardsHated = int32_t(other->GetRelationLevelWith(in.hated));
    }
    in.boundAgainstPlayer = IsBoundNotToAttack(playerIndex);
    in.treatyWithPlayer = HasTreatyWith(playerIndex);
    in.ownGold = GetGold();
    if (const CPlayer* local = world->GetLocalPlayer()) {
        in.localGold = local->GetGold();
    }
    in.manipulator = SovereignHasTrait("Manipulator");
    in.otherManipulator = SovereignOfHasTrait(*other, "Manipulator");
    in.intelligence = GetIntelligenceLevel();
    // Starts at 1 because topic 0 stands for no topic in a decision. Each set topic becomes the
    // bit of its number: topics 1 and 3 give 2 + 8 = 10.
    for (int32_t topic = 1; topic < TALK_TOPIC_COUNT; ++topic) {
        if (IsTalkTopicSet(topic) != 0) {
            in.talkTopics |= 1u << uint32_t(topic);
        }
    }
    // This can be the opponent itself, since only the other player is excluded from that search.
    in.playerHated = FindMostHatedPlayerOf(*other);
    in.relationPlayerHated = levelOf(in.playerHated);
    if (const CPlayer* hatedByOther = world->GetPlayer(in.playerHated)) {
        in.playerAtWarWithHated = other->IsAtWarWith(in.playerHated);
        in.playerHatedPower = hatedByOther->GetPowerRating();
    }
    return in;
}

void CAIOpponent::RunDiplomacy()
{
    CAITurnPhaseTimer phaseTimer(EAITurnPhase::Diplomacy);
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // A rally point near the nearest city at war.
    int32_t cityDistance = NO_DISTANCE;
    SmartPtr<CCity> enemyCity;
    // The war city found here is only used to place a rally point; the talks further down do not
    // depend on it.
    enemyCity.Attach(FindNearestWarEnemyCity(cityDistance));
    if (enemyCity) {
        const int32_t x = enemyCity->GetHubTileX();
        const int32_t y = enemyCity->GetHubTileY();
        int32_t rallyDistance = NO_DISTANCE;
        SmartPtr<CRallyPoint> nearest;
        nearest.Attach(FindNearestRallyPoint(x, y, rallyDistance));
        int32_t rallyX = -1;
        int32_t rallyY = -1;
        // The tile is picked only once the distance test has passed, and the point is created only
        // if a tile was found, so -1 coordinates are never passed on.
        if (rallyDistance > ENEMY_RALLY_DISTANCE &&
            world->PickRandomTileNear(x, y, ENEMY_RALLY_RADIUS, rallyX, rallyY, 0, nullptr) != 0) {
            SmartPtr<CRallyPoint> added;
            added.Attach(GetOrCreateRallyPoint(rallyX, rallyY, GetPlayerIndex(), RALLY_POINT_KIND));
        }
    }
    // Comes before the loop because TalkTo reads the relation levels for its decisions.
    UpdateRelations();
    const int32_t self = GetPlayerIndex();
    for (int32_t index = 0; index < world->GetNumPlayers(); ++index) {
        if (!IsOtherMajorFaction(world->GetPlayer(index), self)) {
            continue;
        }
        // Met since this step ran last turn (a meeting is applied between
        // two of these steps, so each is told once).
        SmartPtr<CPlayerRelationsType> relation;
        relation.Attach(GetRelationWith(index));
        // On turn 8 this matches a first contact in turn 7.
        if (relation && relation->GetFirstContactTurn() == world->TurnNumber - 1) {
            NoteDecision("Meets %s", PlayerName(*world, index).c_str());
        }
        TalkTo(index);
    }
    ConsiderSurrender();
    // The dice come first, so the sighting search runs only on a roll of 0. The index check keeps
    // a negative local index from matching a negative search result.
    if (Roll(3) == 0 && world->LocalPlayerIndex >= 0 && FindSightedForeignPlayer() == world->LocalPlayerIndex &&
        TalkEnteringForeignTerritory() != 0) {
        NoteDecision("Talks to %s: %s", PlayerName(*world, world->LocalPlayerIndex).c_str(),
                     TALK_ENTERING_TERRITORY);
    }
}

// Can both make proposals and apply a talk decision in the same call. Returns early for players
// that are not living rivals, not met, or, for the local player only, spoken to too recently.
void CAIOpponent::TalkTo(int32_t playerIndex)
{
    CWorld* world = GetWorld();
    CPlayer* other = world != nullptr ? world->GetPlayer(playerIndex) : nullptr;
    if (!IsOtherMajorFaction(other, GetPlayerIndex())) {
        return;
    }
    const bool local = playerIndex == world->LocalPlayerIndex;
    const int32_t pace = TalkPaceTurns(SovereignHasTrait("Diplomat"), SovereignHasTrait("Manipulator"));
    // Only the local player is spared by the pace; computer players are considered on each run.
    if (local && IsTalkPaced(world->TurnNumber, GetLastTalkTurn(playerIndex), pace)) {
        return;
    }
    if (GetRelationLevelTowards(playerIndex) == 0) {
        return;
    }
    STalkInputs in = GatherTalkInputs(playerIndex);

    // Proposals: a treaty, and independently a knowledge trade.
    SmartPtr<CTreatyType> treaty;
    // The roll is made before ratioKnown is tested, so a draw is used up even if the ratio is
    // unknown.
    if (Roll(25) == 0 && in.ratioKnown) {
        treaty.Attach(ChooseTreatyToOffer(other));
    }
    if (Roll(25) == 3) {
        OfferKnowledgeTrade(playerIndex);
    }
    if (treaty) {
        const float value = treaty->GetAIPersonalityValue(GENERAL_PERSONALITY);
        float first = 0.0f;
        float second = in.ratio * value;
        // The weighted value goes to one side only. With powers 50 against 100 and a value of 20,
        // first is 0.5 * 20 = 10 and second is 0; with 200 against 100, first is 0 and second is
        // 40.
        if (in.otherPower >= in.ownPower) {
            first = in.ratio * value;
            second = 0.0f;
        }
        // Affects the offer only when this opponent is the stronger one, as second is 0 otherwise.
        if (treaty->GetKind() == CTreatyType::KIND_RECEIVE_TRIBUTE) {
            second /= float(Roll(3)) + TRIBUTE_DIVISOR_BASE;
        }
        if (local) {
            // Noted before the offer is tried, so the pace counts from this turn even if the offer
            // does not go through.
            NoteTalkTurn(playerIndex);
            if (OfferSpecificTreatyToLocal(playerIndex, treaty.Get(), first, second) != 0) {
                NoteDecision("Offers treaty %s to %s", treaty->GetInternalName(),
                             PlayerName(*world, playerIndex).c_str());
            }
        } else if (OfferSpecificTreaty(playerIndex, treaty.Get(), first, second) != 0) {
            NoteDecision("Offers treaty %s to %s to sign", treaty->GetInternalName(),
                         PlayerName(*world, playerIndex).c_str());
        }
    }
    // The proposals change nothing before their events are applied, so what
    // was gathered still holds for the talk rules.
    ApplyTalkDecision(DecideTalk(in, &Draw));
}

// Carries out what DecideTalk chose; rule 0 means that no rule applied. The talk and the war are
// handled separately, so a decision may hold either or both.
void CAIOpponent::ApplyTalkDecision(const STalkDecision& decision)
{
    CWorld* world = GetWorld();
    if (world == nullptr || decision.rule == 0) {
        return;
    }
    // Set even when no conversation follows, for example because the listener is not the local
    // player.
    if (decision.topic != 0) {
        SetCurrentTalkTopic(decision.topic);
    }
    const int32_t local = world->LocalPlayerIndex;
    if (!decision.conversation.empty() && decision.listener >= 0) {
        // For a listener other than the local player, only Talk_WorldSituation notes the turn, and
        // no conversation is queued.
        if (decision.notesTalkTurn &&
            (decision.listener == local || decision.conversation == "Talk_WorldSituation")) {
            NoteTalkTurn(decision.listener);
        }
        if (decision.listener == local) {
            int32_t queued = 0;
            // Rule 10 is a proposal involving a third player, so it needs decision.about, which
            // the plain conversation call does not carry.
            if (decision.rule == 10) {
                queued = ProposeToLocalPlayer(decision.listener, decision.about, decision.gold);
            } else {
                // The conversation reads the gold asked from the message.
                queued = QueueConversation(decision.conversation.c_str(), decision.listener, -1, decision.gold);
            }
            if (queued != 0) {
                NoteDecision("Talks to %s: %s", PlayerName(*world, decision.listener).c_str(),
                             decision.conversation.c_str());
            }
        }
    }
    if (decision.warOn >= 0) {
        // Posted ahead of the declaration, so the gold is applied before the war it was paid for.
        if (decision.goldGained > 0) {
            PostToOwnListener(*this, CEventData_GenericPlayerMsg::EVENT_NAME,
                              new (std::nothrow) CEventData_GenericPlayerMsg(
                                  GetPlayerIndex(), "AddComputerPlayerGold", "", decision.goldGained, 0.0f, 0.0f,
                                  0.0f, 0.0f));
        }
        PostToOwnListener(*this, CEventData_OnDeclareWarOnPlayer::EVENT_NAME,
                          new (std::nothrow) CEventData_OnDeclareWarOnPlayer(GetPlayerIndex(), decision.warOn, 1));
        NoteDecision("Declares war on %s (%s by %s, %d gold)", PlayerName(*world, decision.warOn).c_str(),
                     decision.why, PlayerName(*world, decision.warFor).c_str(), int(decision.goldGained));
    }
}
