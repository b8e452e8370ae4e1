// The opponent's turn: its first-turn steps, the order of its steps and the
// wait for its units' moves at the end.
#include "game/AI/AIOpponent.h"

#include "game/AI/AIGamePhase.h"
#include "game/AI/AIMilitaryPolicy.h"
#include "game/AI/AIPersonality.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"


int32_t CAIOpponent::TakeTurn()
{
    if (m_FirstTurnDone == -1) {
        // An archive older than the flag, loaded without the world's
        // after-load step: the turn it was saved on decides.
        const CWorld* world = GetWorld();
        m_FirstTurnDone = world != nullptr && world->TurnNumber > 1 ? 1 : 0;
    }
    if (m_FirstTurnDone != 1) {
        OnFirstTurn();
        ClassifyUnitTypes();
        GrantDifficultyStartBonuses();
        m_FirstTurnDone = 1;
        m_StartBonusesThisTurn = true;
    }
    RunTurnSteps();
    m_StartBonusesThisTurn = false;
    return 0;
}

void CAIOpponent::RunTurnSteps()
{
    const CWorld* world = GetWorld();
    CacheTurnPolicies(world != nullptr ? int32_t(world->TurnNumber) : 0);
    const IGameContext& context = GetGameContext();
    if (!m_OrdersFromScript) {
        // The economy and the training read the role counts before the
        // orders count again: counted from the units as they stand now, a
        // game continued from a save (which keeps no counts) counts alike.
        CountUnitRoles();
    }
    if (m_OrdersFromScript) {
        // The script's orders stand: nothing of the economy is decided here.
    } else if (context.IsCampaign()) {
        if (context.AllowsAIBuildingAndTraining()) {
            ManageCities();
            BuildResourceImprovements();
            OrderUnits();
        }
    } else {
        UpdateEconomyStatus();
        ChooseTaxRate();
        BuildResourceImprovements();
        RunDiplomacy();
        OrderUnits();
    }
    MoveAllUnitsAndEndTurn();
}

void CAIOpponent::CacheTurnPolicies(int32_t turn)
{
    const CAIPersonality* personality = GetPersonality();
    if (personality == nullptr) {
        return;
    }
    CAIMilitaryPolicy* policy = personality->GetMilitaryPolicy();   // borrowed
    if (policy != nullptr) {
        policy->AddRef();
    }
    CAIGamePhase* phase = personality->GetGamePhaseForTurn(turn);   // the look-up's reference
    ReleaseTurnState();
    m_MilitaryPolicy = policy;
    m_GamePhase = phase;
}

int32_t CAIOpponent::UpdateAI()
{
    // The frame step's casts would come on top of the turn's own; a
    // scripted player's script casts for it.
    return 0;
}

CAIGamePhase* CAIOpponent::GetGamePhase() const
{
    return m_GamePhase;
}

CAIMilitaryPolicy* CAIOpponent::GetMilitaryPolicy() const
{
    return m_MilitaryPolicy;
}

void CAIOpponent::MoveAllUnitsAndEndTurn()
{
    EndTurnWhenUnitsStop("AI-ERROR: AI Player was not able to move all of its units.");
}
