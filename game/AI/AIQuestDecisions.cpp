// A computer player's answers to quest offers and quest choices.
#include "game/AI/AISkeleton.h"

#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestDef.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

void CAISkeleton::DecideQuestOffer(CQuestDef* def, int32_t instance)
{
    CWorld* world = GetWorld();
    if (def == nullptr || world == nullptr) {
        return;
    }
    // The draw is made only when rejection is allowed, so a forced quest uses up no random number.
    // A chance of 30 accepts on draws 0 to 29; 0 never accepts and 100 always does.
    const bool accept = def->AllowsQuestRejection() == 0 || platform::CrtRand() % 100 < def->GetAIAcceptChance();
    world->UpdatePlayerQuest(GetPlayerIndex(), instance, accept ? 1 : 0);
}

int32_t CAISkeleton::ChooseQuestChoice(const std::vector<CQuestChoiceDef*>& choices, int32_t /*instance*/,
                                       const std::vector<int32_t>& available)
{
    int64_t total = 0;
    int32_t firstAvailable = -1;
    // Stops at the shorter of the two vectors, so a missing availability entry counts as not
    // available.
    for (size_t i = 0; i < choices.size() && i < available.size(); ++i) {
        if (choices[i] == nullptr || available[i] == 0) {
            continue;
        }
        if (firstAvailable == -1) {
            firstAvailable = int32_t(i);
        }
        // Negative weights add nothing, so they cannot cancel the weight of other choices.
        total += choices[i]->GetAIChoiceWeight() > 0 ? choices[i]->GetAIChoiceWeight() : 0;
    }
    if (total <= 0) {
        return firstAvailable;
    }
    int64_t roll = platform::CrtRand() % total;
    for (size_t i = 0; i < choices.size() && i < available.size(); ++i) {
        // This filter must match the summing above, or the roll could run past the last choice.
        // Weights 2, 0, 3 total 5: a roll of 3 leaves 1 after the first and -2 after the third, so
        // index 2 wins.
        if (choices[i] == nullptr || available[i] == 0 || choices[i]->GetAIChoiceWeight() <= 0) {
            continue;
        }
        roll -= choices[i]->GetAIChoiceWeight();
        if (roll < 0) {
            return int32_t(i);
        }
    }
    return firstAvailable;
}
