// A quest instance's life from its offer to its end: set-up, the objectives
// and the evaluation of game events. Choices, ending and saving have their
// own files.
#include "game/Quests/QuestData.h"

#include "engine/Core/ContainerUtils.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestConditionDef.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestObjectiveDef.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/World.h"
#include "platform/os/AsciiText.h"

#include <algorithm>

// Carries a quest from offer to end through a loop of objectives. Init takes the def and a tile,
// then Start sets up the first objective, which turns its conditions into trackers in three lists:
// success, failure and choice unlock. Evaluate passes each game event to those trackers, counts
// them and decides whether the objective succeeds, fails or waits. Success runs through the
// choices to FinishObjective, which empties the lists and either ends the quest or asks
// SetupObjective for the objective now in m_CurrentObjective. Start needs Init first, since
// without a def there are no objectives to set up.
bool IsQuestLocalPlayer(const CPlayer* player)
{
    const CWorld* world = GetWorld();
    return world != nullptr && player != nullptr && player->GetPlayerIndex() >= 0 &&
           player->GetPlayerIndex() == world->LocalPlayerIndex;
}

CQuestData::CQuestData() = default;

// The trackers go first, while the unit, city and def are still held. Each field then gives back
// the one reference it owns.
CQuestData::~CQuestData()
{
    ClearTrackers();
    ReleaseAndNull(m_QuestUnit);
    ReleaseAndNull(m_QuestCity);
    ReleaseAndNull(m_QuestDef);
}

// Returns 0 on every path, so the result tells nothing about success. The instance number and
// current objective are set even when there is no def or world.
int32_t CQuestData::Init(CQuestDef* def, CPlayer* player, int32_t instance)
{
    m_CurrentObjective = 0;
    m_Instance = instance;
    if (def == nullptr || GetWorld() == nullptr) {
        return 0;
    }
    // The new reference is taken before the old one is dropped, so passing the def already held
    // cannot destroy it in between.
    def->AddRef();
    ReleaseAndNull(m_QuestDef);
    m_QuestDef = def;
    if (player == nullptr) {
        return 0;
    }
    // For any other origin, or when the player has no first city or sovereign, the tile keeps
    // whatever SetTile gave it before.
    if (def->GetTriggerOrigin() == CQuestDef::ORIGIN_CAPITAL_CITY) {
        SmartPtr<CCity> city;
        city.Attach(player->GetCityByIndex(0));
        if (city) {
            SetTile(city->GetHubTileX(), city->GetHubTileY());
        }
    } else if (def->GetTriggerOrigin() == CQuestDef::ORIGIN_FACTION_LEADER) {
        SmartPtr<CUnit> sovereign;
        sovereign.Attach(player->GetSovereign());
        if (sovereign) {
            SetTile(sovereign->GetTileX(), sovereign->GetTileY());
        }
    }
    return 0;
}

// Without a world the old unit stays. Otherwise it is released first and the lookup's result
// replaces it, whatever that is.
void CQuestData::SetQuestUnit(int32_t unitId)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    ReleaseAndNull(m_QuestUnit);
    m_QuestUnit = world->GetUnitByID(unitId);   // the lookup's reference
}

void CQuestData::SetQuestCity(int32_t cityId)
{
    CWorld* world = GetWorld();
    if (world == nullptr) {
        return;
    }
    ReleaseAndNull(m_QuestCity);
    m_QuestCity = world->GetCityByID(cityId);
}

int32_t CQuestData::Start(CPlayer* player)
{
    // Set before any set-up, because SetupObjective can already complete or fail the quest when
    // objectives pass on at once; setting it afterwards would overwrite that final state.
    m_State = STATE_ACTIVE;
    if (player != nullptr && player->IsAI()) {
        // Computer players do not walk quests: they take the reward.
        m_State = STATE_COMPLETED;
        EndQuest(player);
        return 1;
    }
    if (m_QuestDef == nullptr || m_QuestDef->GetNumObjectives() == 0) {
        return 1;
    }
    return SetupObjective(player, m_CurrentObjective);
}

// Null for a type without a tracker, or for an origin city condition when no city stands on the
// quest's tile. AddConditionTracker then returns 0, which stops the objective's set-up of that
// condition list.
std::unique_ptr<CQuestConditionTracker> CQuestData::CreateConditionTracker(int32_t type) const
{
    std::unique_ptr<CQuestConditionTracker> tracker = CreateQuestConditionTrackerOfType(type);
    if (tracker == nullptr) {
        return nullptr;
    }
    switch (type) {
    case CQuestConditionDef::TYPE_CLEAR_GOODIE_HUT:
    case CQuestConditionDef::TYPE_UNIT_ENTERS_QUEST_LOCATION: tracker->SetTargetTile(m_TileX, m_TileY); break;
    case CQuestConditionDef::TYPE_UNIT_ENTERS_ORIGIN_CITY: {
        CWorld* world = GetWorld();
        SmartPtr<CCity> city;
        if (world != nullptr) {
            city.Attach(world->GetCityAtTile(m_TileX, m_TileY));
        }
        if (!city) {
            return nullptr;
        }
        // The target is the city's hub, looked up from the quest's tile, and not that tile itself.
        tracker->SetTargetTile(city->GetHubTileX(), city->GetHubTileY());
        break;
    }
    default: break;
    }
    return tracker;
}

// Builds the tracker for one condition and places it in its class's list, which holds only
// top-level trackers. A condition another one depends on becomes that one's child, so the pair
// counts once in Evaluate. The two loops handle both orders of arrival: if 1 depends on 2 and 1 is
// already held, 2 is handed to it; if 2 came first, 1 takes it out of the list and then joins the
// list itself.
int32_t CQuestData::AddConditionTracker(CPlayer* player, CQuestConditionDef* condition)
{
    if (condition == nullptr) {
        return 0;
    }
    std::unique_ptr<CQuestConditionTracker> tracker = CreateConditionTracker(condition->GetType());
    if (tracker == nullptr) {
        return 0;
    }
    tracker->AttachConditionDef(condition, this);
    tracker->Initialize(player, this);

    TrackerList& list = condition->GetClass() == CQuestConditionDef::CLASS_FAILURE        ? m_Failure
                        : condition->GetClass() == CQuestConditionDef::CLASS_CHOICE_UNLOCK ? m_ChoiceUnlock
                                                                                          : m_Success;
    const int32_t id = condition->GetID();
    for (const std::unique_ptr<CQuestConditionTracker>& held : list) {
        if (held->DependsOnCondition(id)) {
            held->AddChildTracker(std::move(tracker));
            return 1;
        }
    }
    for (int32_t i = 0; i < condition->GetNumDependentConditions(); ++i) {
        const int32_t dependent = condition->GetDependentConditionID(i);
        auto found = std::find_if(list.begin(), list.end(), [dependent](const auto& held) {
            return held->HasConditionID(dependent);
        });
        if (found != list.end()) {
            // Ownership is moved out before the erase, which would otherwise destroy the tracker.
            // The erase also invalidates the iterator, so the next dependent is searched for from
            // the start.
            std::unique_ptr<CQuestConditionTracker> child = std::move(*found);
            list.erase(found);
            tracker->AddChildTracker(std::move(child));
        }
    }
    list.push_back(std::move(tracker));
    return 1;
}

// Keeps chained objectives from recursing. An objective that passes on at once gets here again
// through Evaluate and FinishObjective; that inner call only notes the index and returns 1, and
// the outer loop takes it up. If objective 0 is fulfilled at once and 1 has to wait, the loop runs
// twice and stops with 1 as the current one.
int32_t CQuestData::SetupObjective(CPlayer* player, int32_t index)
{
    if (m_SettingUp != 0) {
        // Asked from within a set-up: the loop below takes it next.
        m_NextSetup = index;
        return 1;
    }
    m_SettingUp = 1;
    std::vector<int32_t> visited;
    int32_t result = 1;
    bool first = true;
    while (true) {
        // For a chain 0, 1, 0 the third turn finds 0 already visited. Without this check such a
        // chain would loop forever.
        if (std::find(visited.begin(), visited.end(), index) != visited.end()) {
            EchoDebugMessage("ERROR: quest '%s' (instance %d): objective %d passes on at once back to itself; the "
                             "quest fails",
                             m_QuestDef != nullptr ? m_QuestDef->GetInternalName() : "", m_Instance, index);
            // Dropped before EndQuest, so a set-up asked for from there would run and not just be
            // noted.
            m_SettingUp = 0;
            m_NextSetup = -1;
            ClearTrackers();
            m_State = STATE_FAILED;
            EndQuest(player);
            return 0;
        }
        visited.push_back(index);
        // Cleared before the step, so a value found after it can only have come from this step.
        m_NextSetup = -1;
        const int32_t step = SetupOneObjective(player, index);
        // The caller gets the result of the objective it asked for; those of later ones in the
        // chain are not passed on.
        if (first) {
            result = step;
            first = false;
        }
        // A quest that has completed or failed during the step goes no further, even if a next
        // objective was noted.
        if (m_NextSetup == -1 || m_State >= STATE_COMPLETED) {
            break;
        }
        index = m_NextSetup;
    }
    m_SettingUp = 0;
    m_NextSetup = -1;
    return result;
}

// Grants the objective's treasures, creates its trackers, shows the popups and, where nothing has
// to be waited for, evaluates at once. An index without an objective does nothing and returns 1.
int32_t CQuestData::SetupOneObjective(CPlayer* player, int32_t index)
{
    SmartPtr<CQuestObjectiveDef> objective;
    if (m_QuestDef != nullptr) {
        objective.Attach(m_QuestDef->GetObjective(index));
    }
    if (!objective) {
        return 1;
    }
    {
        // Granted before the trackers exist, so units and map objects the treasures add to the
        // quest are already in its lists when the trackers initialize.
        std::vector<CTreasureDef*> treasures;
        for (int32_t i = 0; i < objective->GetNumTreasures(); ++i) {
            treasures.push_back(objective->GetTreasure(i));
        }
        GrantTreasures(treasures, m_TileX, m_TileY, player, m_QuestUnit, nullptr);
        ReleaseAllAndClear(treasures);
    }

    int32_t result = 1;
    bool stopped = false;
    // Adds conditions until one yields no tracker. The result is that of the last condition tried,
    // and stays 1 when there are none.
    auto addAll = [&](int32_t count, CQuestConditionDef* (CQuestObjectiveDef::*get)(int32_t) const) {
        for (int32_t i = 0; i < count && !stopped; ++i) {
            SmartPtr<CQuestConditionDef> condition;
            condition.Attach(((*objective).*get)(i));
            result = AddConditionTracker(player, condition.Get());
            if (result == 0) {
                stopped = true;
            }
        }
    };
    addAll(objective->GetNumSuccessConditions(), &CQuestObjectiveDef::GetSuccessCondition);
    // A success condition without a tracker skips both other lists. A failure condition without
    // one only ends its own list, as the stop is lifted before the choice unlock conditions.
    if (!stopped) {
        addAll(objective->GetNumFailureConditions(), &CQuestObjectiveDef::GetFailureCondition);
        stopped = false;
        addAll(objective->GetNumChoiceUnlockConditions(), &CQuestObjectiveDef::GetChoiceUnlockCondition);
    }

    if (result == 1 && objective->GetPopupObjectiveMsg() != 0 && objective->IsAutoFulfill() == 0 &&
        player != nullptr && IsQuestLocalPlayer(player)) {
        // -1, -1 tells the popup that there is no quest unit to point at.
        const int32_t unitX = m_QuestUnit != nullptr ? m_QuestUnit->GetTileX() : -1;
        const int32_t unitY = m_QuestUnit != nullptr ? m_QuestUnit->GetTileY() : -1;
        for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
            const char* text = tracker->GetObjectiveText();
            if (text != nullptr) {
                int32_t x = -1;
                int32_t y = -1;
                tracker->GetTargetTile(x, y);
                GetGamePresentation().ShowQuestConditionPopup(GetQuestDisplayName(), text, x, y, unitX, unitY);
            }
        }
    }
    if (objective->IsAutoFulfill() != 0) {
        for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
            tracker->SetMet(1);
        }
    }
    // Has to stay last: the evaluation can empty the tracker lists walked above, end the quest or
    // note the next objective. Without it, an objective that needs nothing would sit until some
    // later event.
    if ((objective->GetNumSuccessConditions() == 0 && objective->GetNumFailureConditions() == 0) ||
        objective->IsAutoFulfill() != 0) {
        Evaluate(player, NO_EVENT, nullptr);
    }
    return result;
}

// Updates the trackers, recounts them and settles the objective if the counts allow. While a
// choice is pending, events are dropped before any tracker sees them.
void CQuestData::Evaluate(CPlayer* player, int32_t eventType, const CEventData* record)
{
    if (m_WaitingForChoice != 0) {
        return;
    }
    // Recounted from zero on each call, since the loops below add up the state of every tracker
    // and not just those the event changed.
    m_SuccessMet = 0;
    m_FailureMet = 0;
    m_SuccessBlocked = 0;
    auto update = [&](TrackerList& list) {
        for (const std::unique_ptr<CQuestConditionTracker>& tracker : list) {
            if (eventType == NO_EVENT || tracker->HandlesEvent(eventType)) {
                tracker->Update(player, this, eventType, record);
            }
        }
    };
    update(m_Success);
    update(m_Failure);
    for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
        m_SuccessMet += tracker->IsMet() != 0 ? 1 : 0;
        m_SuccessBlocked += tracker->IsBlocked() != 0 ? 1 : 0;
    }
    for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Failure) {
        m_FailureMet += tracker->IsMet() != 0 ? 1 : 0;
    }
    if (player != nullptr && IsQuestLocalPlayer(player)) {
        // The empire tree lists the objectives' progress.
        GetGamePresentation().RequestMainScreenRefresh();
    }

    SmartPtr<CQuestObjectiveDef> objective;
    if (m_QuestDef != nullptr) {
        objective.Attach(m_QuestDef->GetObjective(m_CurrentObjective));
    }
    if (!objective) {
        return;
    }
    const int32_t successCount = int32_t(m_Success.size());
    // With three success trackers, all required, three must be met and a single blocked one fails
    // the objective, as 3 - 1 is below 3. If one is enough, it fails only when all three are
    // blocked, as 3 - 2 still leaves the one needed.
    const int32_t successNeeded = objective->AreAllSuccessConditionsRequired() != 0 ? successCount : 1;
    const int32_t failureNeeded =
        objective->AreAllFailureConditionsRequired() != 0 ? int32_t(m_Failure.size()) : 1;

    int32_t choice = -1;
    if ((m_Success.empty() && m_Failure.empty()) || m_SuccessMet >= successNeeded) {
        // Choice unlock trackers are updated only once the objective has succeeded, with the same
        // event, so that the choices are presented on their current state. Success is tested
        // before failure, so an event that brings both counts as success.
        update(m_ChoiceUnlock);
        choice = PresentChoices(objective.Get(), player);
        // No choice is pending and none was picked, so the objective passes on directly. When the
        // quest waits for the player, nothing more happens here.
        if (m_WaitingForChoice == 0 && choice == -1) {
            // Advanced before FinishObjective, which reads it as the objective to go to. The
            // objective passed along is still the finished one, needed for its message and its
            // quest end flag.
            m_CurrentObjective = NextObjectiveOf(*objective);
            FinishObjective(player, objective.Get(), 0);
        }
    } else if ((!m_Failure.empty() && m_FailureMet >= failureNeeded) ||
               (!m_Success.empty() && successCount - m_SuccessBlocked < successNeeded)) {
        // An objective without failure (or success) conditions cannot fail
        // by their count: the empty list would "fail" it on every event.
        for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Failure) {
            // Met failure conditions take their effect while their trackers still exist;
            // ClearTrackers follows.
            if (tracker->IsMet() != 0) {
                tracker->ApplyCompletion(player, this);
            }
        }
        ClearTrackers();
        ShowFailureMessage(player, *objective);
        m_State = STATE_FAILED;
        EndQuest(player);
    }
    // Reached with an index only when PresentChoices returned one; the failure branch leaves it at
    // -1.
    if (choice != -1) {
        MakeChoice(player, choice);
    }
}

// From objective 2, a next ID of 5 gives 5; without a next one, or with a negative ID, it gives 3.
// The result may lie past the last objective, which FinishObjective takes as the end of the quest.
int32_t CQuestData::NextObjectiveOf(const CQuestObjectiveDef& objective) const
{
    if (objective.HasNext() != 0 && objective.GetNextObjectiveID() >= 0) {
        return objective.GetNextObjectiveID();
    }
    return m_CurrentObjective + 1;
}

void CQuestData::ShowFailureMessage(CPlayer* player, const CQuestObjectiveDef& objective) const
{
    if (objective.GetFailureMessage().empty() || player == nullptr || !IsQuestLocalPlayer(player)) {
        return;
    }
    IGamePresentation& presentation = GetGamePresentation();
    presentation.ShowMessageBox(GetQuestDisplayName(), objective.GetFailureMessage().c_str(),
                                CQuestDef::DEFAULT_IMAGE, 0);
    presentation.PlaySound("Quest_Failed_K_1", 0, 0);
}

// Expects m_CurrentObjective to name the next objective already. With discard set, the met
// conditions still take effect and the trackers are cleared, but there is no message, no next
// objective and no end.
void CQuestData::FinishObjective(CPlayer* player, CQuestObjectiveDef* objective, int32_t discard)
{
    for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
        if (tracker->IsMet() != 0) {
            tracker->ApplyCompletion(player, this);
        }
    }
    // Runs after all completions have been applied, and for unmet trackers too, as each may change
    // the quest unit that the next objective starts with.
    for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
        tracker->UpdateQuestUnit(this);
    }
    // Emptied before the next set-up, which fills the same lists.
    ClearTrackers();
    if (discard != 0) {
        return;
    }
    if (objective != nullptr && !objective->GetSuccessMessage().empty()) {
        ShowQuestMessage(player, objective->GetSuccessMessage().c_str(), 0, 1, true);
    }
    // With three objectives, finishing the last moves the index from 2 to 3, and 3 >= 3 completes
    // the quest. Without a def the count is 0, so any index ends it.
    const int32_t count = m_QuestDef != nullptr ? m_QuestDef->GetNumObjectives() : 0;
    // An objective outside the list (past the end, or negative from a data
    // slip) ends the quest rather than leaving it waiting forever.
    if (m_CurrentObjective >= count || m_CurrentObjective < 0 ||
        (objective != nullptr && objective->IsQuestEnd() != 0)) {
        m_State = STATE_COMPLETED;
        EndQuest(player);
        return;
    }
    // During a running set-up this only notes the index and returns; the loop in SetupObjective
    // does the work.
    SetupObjective(player, m_CurrentObjective);
}

// Destroys the trackers at once, so it must not run while one of the lists is being walked, and
// pointers from CollectSuccessTrackers are dead afterwards.
void CQuestData::ClearTrackers()
{
    m_Success.clear();
    m_Failure.clear();
    m_ChoiceUnlock.clear();
}

CQuestDef* CQuestData::GetQuestDef() const
{
    if (m_QuestDef != nullptr) {
        m_QuestDef->AddRef();
    }
    return m_QuestDef;
}

// Compares without regard to case; false when there is no def or either name is null.
bool CQuestData::IsQuestDef(const char* name) const
{
    if (m_QuestDef == nullptr || name == nullptr || m_QuestDef->GetInternalName() == nullptr) {
        return false;
    }
    return platform::EqualsNoCase(m_QuestDef->GetInternalName(), name);
}

// The text belongs to the def, so the pointer is good only as long as the def lives. Null without
// a def.
const char* CQuestData::GetQuestDisplayName() const
{
    return m_QuestDef != nullptr ? m_QuestDef->GetDisplayName().c_str() : nullptr;
}

const char* CQuestData::GetQuestDescription() const
{
    return m_QuestDef != nullptr ? m_QuestDef->GetDescription().c_str() : nullptr;
}

const char* CQuestData::GetQuestImage() const
{
    return m_QuestDef != nullptr ? m_QuestDef->GetImage().c_str() : nullptr;
}

int32_t CQuestData::IsRepeatable() const
{
    return m_QuestDef != nullptr ? m_QuestDef->IsRepeatable() : 0;
}

const char* CQuestData::GetCurrentObjectiveDescription() const
{
    if (m_QuestDef == nullptr) {
        return nullptr;
    }
    SmartPtr<CQuestObjectiveDef> objective;
    objective.Attach(m_QuestDef->GetObjective(m_CurrentObjective));
    // The def keeps its objectives (and so the text) alive.
    return objective ? objective->GetDescription().c_str() : nullptr;
}

// Works on top-level trackers, so a condition held as a child is not counted by itself. The met
// count is the one from the last Evaluate.
int32_t CQuestData::GetNumUnmetSuccessConditions() const
{
    return int32_t(m_Success.size()) - m_SuccessMet;
}

// Appends to what the caller's vector already holds. The pointers are borrowed; the quest keeps
// the trackers.
void CQuestData::CollectSuccessTrackers(std::vector<CQuestConditionTracker*>& out) const
{
    for (const std::unique_ptr<CQuestConditionTracker>& tracker : m_Success) {
        out.push_back(tracker.get());
    }
}

bool CQuestData::HasEscortedUnit(int32_t id) const
{
    return std::find(m_EscortedUnits.begin(), m_EscortedUnits.end(), id) != m_EscortedUnits.end();
}

// Removes the first match only, and AddEscortedUnit does not check for duplicates, so an ID added
// twice is still escorted after one removal. An unknown ID changes nothing.
void CQuestData::RemoveEscortedUnit(int32_t id)
{
    auto found = std::find(m_EscortedUnits.begin(), m_EscortedUnits.end(), id);
    if (found != m_EscortedUnits.end()) {
        m_EscortedUnits.erase(found);
    }
}

bool CQuestData::HasQuestObject(int32_t id) const
{
    return std::find(m_QuestObjects.begin(), m_QuestObjects.end(), id) != m_QuestObjects.end();
}

// Takes out one entry per call, like RemoveEscortedUnit, and ignores an ID that is not listed.
void CQuestData::RemoveQuestObject(int32_t id)
{
    auto found = std::find(m_QuestObjects.begin(), m_QuestObjects.end(), id);
    if (found != m_QuestObjects.end()) {
        m_QuestObjects.erase(found);
    }
}
