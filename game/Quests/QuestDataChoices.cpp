// The choices of a quest objective: which are available, the popup or the
// computer player's pick, and what taking one does (its next objective, its
// rewards and its encounter).
#include "game/Quests/QuestData.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/EncounterDef.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestChoiceDef.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestObjectiveDef.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

// Reports which choice is taken, as an index, and leaves applying it to MakeChoice. The result is
// -1 while nothing is picked: for a null objective, an objective without choices, a null player,
// or a popup that has just been put up.
int32_t CQuestData::PresentChoices(CQuestObjectiveDef* objective, CPlayer* player)
{
    if (objective == nullptr) {
        return -1;
    }
    std::vector<CQuestChoiceDef*> choices;   // one reference each
    // The three lists grow together, one entry per non-null choice, so a position means the same
    // choice in each. A closed choice stays in them, marked 0 in available.
    std::vector<std::string> texts;
    std::vector<int32_t> available;
    int32_t automatic = -1;
    for (int32_t i = 0; i < objective->GetNumChoices(); ++i) {
        CQuestChoiceDef* choice = objective->GetChoice(i);
        if (choice == nullptr) {
            continue;
        }
        bool open = true;
        // A required condition closes the choice only if a tracker in m_ChoiceUnlock carries its
        // ID and is unmet; an ID that no tracker carries closes nothing. With IDs 4 and 9 required
        // and only the tracker of 9 unmet, 4 passes and 9 sets open to false.
        for (int32_t r = 0; r < choice->GetNumRequiredConditions() && open; ++r) {
            const int32_t id = choice->GetRequiredConditionID(r);
            for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_ChoiceUnlock) {
                if (tracker->HasConditionID(id) && tracker->IsMet() == 0) {
                    open = false;
                    break;
                }
            }
        }
        if (open && choice->IsAutoSelect() != 0) {
            automatic = i;   // the last one wins
        }
        texts.push_back(choice->GetDescription());
        available.push_back(open ? 1 : 0);
        choices.push_back(choice);
    }
    int32_t result = automatic;
    // An automatic choice settles the matter, so nobody is asked. A player who is neither local
    // nor AI gets no popup and no pick, and the result stays -1.
    if (automatic == -1 && !choices.empty() && player != nullptr) {
        if (IsQuestLocalPlayer(player)) {
            SQuestChoicePopup popup;
            popup.title = GetQuestDisplayName();
            popup.choiceText = objective->GetChoiceText().c_str();
            popup.medallion = objective->GetChoiceMedallion().c_str();
            popup.frame = objective->GetChoiceMedallionFrame().c_str();
            popup.background = objective->GetChoiceBackground().c_str();
            popup.playerIndex = player->GetPlayerIndex();
            popup.instance = m_Instance;
            popup.choices = texts;
            popup.available = available;
            GetGamePresentation().ShowQuestChoicePopup(popup);
            // Marks the popup as unanswered while -1 is returned; MakeChoice sets it back to 0.
            m_WaitingForChoice = 1;
        } else if (player->IsAI()) {
            // The computer decides at once; its pick is taken as the answer.
            result = player->ChooseQuestChoice(choices, m_Instance, available);
        }
    }
    // Gives back the references from GetChoice, which must wait until ChooseQuestChoice has
    // finished with the pointers.
    ReleaseAllAndClear(choices);
    return result;
}

// Moves m_CurrentObjective first, then hands out completions, message, rewards and encounter, and
// last decides whether the quest fails, stays or goes on. Without a current objective it returns
// before changing anything, m_WaitingForChoice included.
void CQuestData::MakeChoice(CPlayer* player, int32_t choiceIndex)
{
    SmartPtr<CQuestObjectiveDef> objective;
    if (m_QuestDef != nullptr) {
        objective.Attach(m_QuestDef->GetObjective(m_CurrentObjective));
    }
    if (!objective) {
        return;
    }
    SmartPtr<CQuestChoiceDef> choice;
    choice.Attach(objective->GetChoice(choiceIndex));
    const bool fails = choice && choice->IsQuestFailure() != 0;
    if (choice) {
        // A choice that names no next objective moves on as the objective
        // itself would, instead of re-arming an objective that may not exist.
        m_CurrentObjective =
            choice->GetNextObjectiveID() >= 0 ? choice->GetNextObjectiveID() : NextObjectiveOf(*objective);
        // Applies only met trackers whose conditions this choice requires. It has to run before
        // the loop below, which sets the trackers to unmet.
        for (int32_t r = 0; r < choice->GetNumRequiredConditions(); ++r) {
            const int32_t id = choice->GetRequiredConditionID(r);
            for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_ChoiceUnlock) {
                if (tracker->HasConditionID(id) && tracker->IsMet() != 0) {
                    tracker->ApplyCompletion(player, this);
                }
            }
        }
        for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_ChoiceUnlock) {
            tracker->SetMet(0);
        }
        if (!choice->GetPopupMessage().empty()) {
            ShowQuestMessage(player, choice->GetPopupMessage().c_str(), 0, 1, false);
        }
        // m_CurrentObjective already holds the next objective here while the local pointer still
        // holds the old one, so a difference means the quest moves on. A choice leading back to
        // the same objective skips this unless it fails the quest.
        if (fails || m_CurrentObjective != objective->GetObjectiveID()) {
            for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
                tracker->UpdateQuestUnit(this);
            }
        }
        std::vector<CTreasureDef*> treasures;
        for (int32_t i = 0; i < choice->GetNumTreasures(); ++i) {
            treasures.push_back(choice->GetTreasure(i));
        }
        GrantTreasures(treasures, -1, -1, player, m_QuestUnit, nullptr);
        ReleaseAllAndClear(treasures);
        SpawnChoiceEncounter(choice.Get(), player, m_QuestUnit);
    } else {
        // An index without a choice counts as staying, so the comparison further down takes the
        // branch for the same objective.
        m_CurrentObjective = objective->GetObjectiveID();
    }
    m_WaitingForChoice = 0;

    // Failure is tested before the next objective, so a failing choice ends the quest even if it
    // names one. m_State must be set before EndQuest, which chooses its work by it.
    if (fails) {
        FinishObjective(player, objective.Get(), 1);
        ShowFailureMessage(player, *objective);
        m_State = STATE_FAILED;
        EndQuest(player);
    } else if (objective->GetObjectiveID() == m_CurrentObjective) {
        // Staying on the objective means its success conditions have to be met again.
        for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
            tracker->SetMet(0);
        }
        if (player != nullptr && IsQuestLocalPlayer(player)) {
            GetGamePresentation().RequestMainScreenRefresh();
        }
    } else {
        FinishObjective(player, objective.Get(), 0);
    }
}

void CQuestData::SpawnChoiceEncounter(CQuestChoiceDef* choice, CPlayer* player, CUnit* unit)
{
    if (choice == nullptr || player == nullptr || unit == nullptr || choice->GetNumEncounters() <= 0) {
        return;
    }
    SmartPtr<CEncounterDef> encounter;
    // The remainder gives an index from 0 to the count less one: a roll of 7 with 3 encounters
    // picks 1. The count check above keeps the divisor from being zero.
    encounter.Attach(choice->GetEncounter(platform::CrtRand() % choice->GetNumEncounters()));
    if (!encounter) {
        return;
    }
    const std::string key = FormatQuestKey(encounter->GetBattleIdentifier().c_str(), player);
    SmartPtr<CMobileGameObject> group;
    group.Attach(encounter->Spawn(unit->GetTileX(), unit->GetTileY(), 0, key.c_str()));
    // The defender is borrowed from group, which holds the reference until the battle has been
    // requested.
    auto* defender = dynamic_cast<CUnit*>(group.Get());
    if (defender == nullptr) {
        return;
    }
    // Only if all four tests hold is 1 passed for a tactical battle; otherwise the battle is still
    // requested, with 0.
    const bool tactical = !GetGameContext().IsMultiplayer() && encounter->ForcesTacticalBattle() != 0 &&
                          IsQuestLocalPlayer(player) && unit->GetOwner() == player->GetPlayerIndex();
    unit->RequestInitiateBattle(defender, nullptr, -1, -1, tactical ? 1 : 0, encounter->GetTacticalMap().c_str(),
                                encounter->ForcesLeaderOnly());
}
