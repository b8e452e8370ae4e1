/*
 * Lets a computer player act on its cities, units and relations with others. War declarations and
 * relation changes are not applied here: they are posted as events to the player's own listener,
 * so both need an event centre and a nonzero listener id. Unit behaviours, in contrast, run
 * directly on each unit during the call.
 */
#include "game/AI/AIFaction.h"

#include "engine/Core/Event.h"
#include "engine/Core/RecursiveLock.h"
#include "game/AI/AIUnitBehavior.h"
#include "game/City/City.h"
#include "game/Events/GameEventCenter.h"
#include "game/Objects/Unit.h"
#include "game/World/World.h"

#include <cstdio>
#include <new>

CAIFaction::CAIFaction()
    : CAISkeleton(GENERAL_PERSONALITY)
{
}

int32_t CAIFaction::GetRelationLevelTowards(int32_t playerIndex) const
{
    return int32_t(GetRelationLevelWith(playerIndex));
}

// The result of the improvement choice is dropped; the caller learns only what the training choice
// returned.
int32_t CAIFaction::ManageCity(CCity* city)
{
    ChooseCityImprovement(city);
    return ChooseUnitTraining(city);
}

int32_t CAIFaction::SetAIRelations(const CEventData_SetAIRelations::RelationMap& relations)
{
    CGameEventCenter* centre = GetGameEventCenter();
    if (centre == nullptr || GetListenerId() == 0) {
        return 0;
    }
    CEvent event(CEventData_SetAIRelations::EVENT_NAME,
                 new (std::nothrow) CEventData_SetAIRelations(GetPersonalityName(), relations));
    centre->PostTo(GetListenerId(), event);
    return 1;
}

void CAIFaction::RunUnitBehaviors()
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    // Under the player's unit lock only: the world's is taken after the
    // player's everywhere else, never before it.
    ForEachUnit([](CUnit* unit) {
        CAIUnitBehavior* behavior = unit != nullptr ? unit->GetAIUnitBehavior() : nullptr;
        if (behavior != nullptr) {
            behavior->Execute(unit);
        }
    });
}

// Posts at most one war declaration per target and turn. After a post against player 3 on turn 12,
// another call on turn 12 returns 0, while turn 13 may post again if CanDeclareWarOn still agrees.
int32_t CAIFaction::PostBehaviourWar(int32_t target)
{
    const CWorld* world = GetWorld();
    CGameEventCenter* centre = GetGameEventCenter();
    const CPlayer* them = world != nullptr ? world->GetPlayer(target) : nullptr;
    if (them == nullptr || centre == nullptr || GetListenerId() == 0 || !CanDeclareWarOn(target)) {
        return 0;
    }
    const int32_t turn = int32_t(world->TurnNumber);
    const auto posted = m_BehaviourWarTurns.find(target);
    if (posted != m_BehaviourWarTurns.end() && posted->second == turn) {
        return 0;
    }
    // Noted only after every check has passed, so a refused call does not use up the target's
    // turn.
    m_BehaviourWarTurns[target] = turn;
    centre->PostTo(GetListenerId(), CEvent(CEventData_OnDeclareWarOnPlayer::EVENT_NAME,
                                           new (std::nothrow) CEventData_OnDeclareWarOnPlayer(GetPlayerIndex(),
                                                                                              target, 1)));
    NoteDecision("Declares war on %s (behaviour)", NotedPlayerName(them));
    return 1;
}

void CAIFaction::DescribeCityDefence(CCity* city, std::string& outText)
{
    outText.clear();
    if (city == nullptr) {
        return;
    }
    // Kept in a local so that the c_str() passed to snprintf stays valid during the call.
    const std::string research = GetCurrentResearchName();
    char text[512];
    // snprintf cuts the text at 511 characters plus the terminator, so a very long research name
    // shortens the sentence instead of overrunning the buffer.
    std::snprintf(text, sizeof(text),
                  "Is this city defended enough? %d. \nThe city's combat rating is %d.  \nThis player has %d gildars "
                  "and is making about %d per turn.\n I am researching %s.",
                  int(IsCityDefendedEnough(city, 0)), int(city->GetDefenseStrength()), int(GetGold()),
                  int(GetGoldPerTurn()), research.c_str());
    outText = text;
}
