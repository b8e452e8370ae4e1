// Offers, answers, choices and events of the quest manager.
#include "game/Quests/QuestManager.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>

// Applies neither the chance roll nor the quest limit; TryOfferQuest and RetryPendingTriggers do
// that before calling.
int32_t CQuestManager::OfferQuest(CQuestDef* def, CPlayer* player, int32_t x, int32_t y, int32_t triggerType,
                                  int32_t unitId, int32_t cityId)
{
    if (def == nullptr || player == nullptr) {
        return -1;
    }
    auto* quest = new CQuestData();
    quest->AddRef();   // the offered list's
    quest->SetTile(x, y);
    quest->SetTriggerType(triggerType);
    // The number is used up at once: with 7 next, this quest gets 7 and the following one 8. The
    // counter is saved, so numbering continues after loading.
    const int32_t instance = m_NextInstance++;
    quest->Init(def, player, instance);
    if (unitId != -1) {
        quest->SetQuestUnit(unitId);
    }
    if (cityId != -1) {
        quest->SetQuestCity(cityId);
    }
    m_Offered.push_back(quest);
    if (def->IsRepeatable() == 0) {
        // Marked at the offer, not at acceptance, so declining does not make the def available
        // again. A repeatable def is never marked here.
        m_Availability[def->GetQuestDefID()].taken = true;
    }
    // Must come after the quest is listed, because an answer can arrive inside this call and
    // RespondToOffer looks in the offered list. On return the quest may already sit in another
    // list.
    PresentOffer(*quest, *player);
    return instance;
}

// A player who is neither local nor AI is shown nothing here, and the quest stays offered.
void CQuestManager::PresentOffer(CQuestData& quest, CPlayer& player)
{
    SmartPtr<CQuestData> hold(&quest);   // an answer may release the list's reference
    const CQuestDef* def = quest.PeekQuestDef();
    if (IsQuestLocalPlayer(&player)) {
        if (def == nullptr || def->GetFullscreenMovie().empty()) {
            quest.ShowQuestMessage(&player, nullptr, 0, 0, true);
        } else {
            GetGamePresentation().ShowCutSceneMessage(def->GetFullscreenMovie().c_str(),
                                                      def->GetDisplayName().c_str(), def->GetDescription().c_str(),
                                                      nullptr);
            // A movie offer has no question to answer, so it is accepted here, which moves the
            // quest out of the offered list.
            RespondToOffer(quest.GetInstance(), 1);
        }
    } else if (player.IsAI() && def != nullptr) {
        player.DecideQuestOffer(quest.PeekQuestDef(), quest.GetInstance());
    }
}

int32_t CQuestManager::TryOfferQuest(CQuestDef* def, CPlayer* player, int32_t x, int32_t y, int32_t triggerType,
                                     int32_t unitId, int32_t cityId)
{
    if (def == nullptr || player == nullptr) {
        return -1;
    }
    const bool atLimit = IsAtQuestLimit();
    const bool location = triggerType == CQuestData::TRIGGER_QUEST_LOCATION;
    // The roll is 0 to 9999, so a trigger chance of 2500 passes on 0 to 2499, about one time in
    // four. It is drawn even when the limit or a quest location makes it irrelevant.
    const int32_t roll = platform::CrtRand() % 10000;
    // A quest location skips the chance roll but not the limit.
    if ((roll >= def->GetTriggerChance() && !location) || atLimit) {
        if (def->GetPostTriggerChance() != 0) {
            // The values follow the field order of SPendingTrigger, with unit and city before the
            // tile.
            m_PendingTriggers.push_back({def->GetQuestDefID(), unitId, cityId, x, y, triggerType});
        }
        if (atLimit && location && IsQuestLocalPlayer(player)) {
            const std::string text =
                FormatCheckedText("quest limit text", GetGameText("QuestText", "QuestLimitReached"),
                                  "You can pursue no more than %d quests at once.", {SFormatArg::Int(m_QuestLimit)});
            GetGamePresentation().ShowMessageBox(GetGameText("QuestText", "QuestLimitTitle"), text.c_str(),
                                                 CQuestDef::DEFAULT_IMAGE, 0);
        }
        return -1;
    }
    return OfferQuest(def, player, x, y, triggerType, unitId, cityId);
}

// Shows an existing offer again under its old instance number, with the new visitor as its unit. A
// null player or an offer already answered does nothing.
void CQuestManager::PresentPendingOffer(int32_t instance, CPlayer* player, int32_t unitId)
{
    CQuestData* quest = player != nullptr ? FindIn(m_Offered, instance) : nullptr;
    if (quest == nullptr) {
        return;
    }
    quest->SetQuestUnit(unitId);
    PresentOffer(*quest, *player);
}

void CQuestManager::RespondToOffer(int32_t instance, int32_t accept)
{
    CWorld* world = GetWorld();
    CPlayer* player = GetPlayer();
    if (world == nullptr || player == nullptr) {
        return;
    }
    auto where = std::find_if(m_Offered.begin(), m_Offered.end(),
                              [instance](const CQuestData* quest) { return quest->GetInstance() == instance; });
    if (where == m_Offered.end()) {
        return;
    }
    CQuestData* quest = *where;   // the list's reference moves with it
    // Taken out before anything else runs, so a second answer to the same instance finds nothing.
    m_Offered.erase(where);

    SmartPtr<CQuestLocation> location;
    // The location is found again by the quest's tile. It is marked as taken whether the offer is
    // accepted or declined.
    if (quest->GetTriggerType() == CQuestData::TRIGGER_QUEST_LOCATION) {
        location.Attach(world->FindQuestLocationAtTile(quest->GetTileX(), quest->GetTileY()));
        if (location) {
            location->SetQuestTaken(true);
            location->SetVisitedLook();
            CQuestLocation::SetDisplayOptionChanged(1);
        }
    }
    if (accept != 0) {
        // While Start runs the quest is in none of the four lists, so a nested event does not
        // evaluate it.
        quest->Start(player);
        // Read only after Start, which may already have finished the quest; the state then picks
        // the list.
        const int32_t state = quest->GetState();
        // A quest that fails while it starts (a broken objective chain)
        // is filed with the failed ones.
        QuestList& list = state == CQuestData::STATE_COMPLETED ? m_Completed
                          : state == CQuestData::STATE_FAILED  ? m_Failed
                                                               : m_Active;
        list.push_back(quest);
        if (IsQuestLocalPlayer(player)) {
            player->RequestAddEmpireTreeNode(nullptr, nullptr, instance, nullptr, std::string());
        }
        // Other locations with the same quest go only when it cannot be repeated, since a
        // repeatable one may still be taken there.
        if (location && quest->IsRepeatable() == 0 && location->GetQuestName() != nullptr) {
            RemoveDuplicateQuestLocations(location.Get());
        }
    } else {
        // A declined offer is filed as failed without being started.
        m_Failed.push_back(quest);
        if (location) {
            // The location is only queued and stays on the map until FlushPendingRemovals; the
            // queue holds its own reference.
            QueueObjectRemoval(location.Get());
        }
    }
}

// The iterator must point into the active list and is invalid afterwards. The list's reference
// moves with the quest, so no count changes. Any state but completed files as failed, so callers
// first check that the quest has ended.
void CQuestManager::FileFinishedQuest(QuestList::iterator where, CPlayer& player)
{
    CQuestData* quest = *where;
    m_Active.erase(where);
    (quest->GetState() == CQuestData::STATE_COMPLETED ? m_Completed : m_Failed).push_back(quest);
    if (IsQuestLocalPlayer(&player)) {
        GetGamePresentation().UpdateQuestInEmpireTree(m_PlayerIndex, quest->GetInstance());
    }
}

void CQuestManager::OnChoiceMade(int32_t instance, int32_t choice)
{
    CPlayer* player = GetPlayer();
    if (GetWorld() == nullptr || player == nullptr) {
        return;
    }
    auto where = std::find_if(m_Active.begin(), m_Active.end(),
                              [instance](const CQuestData* quest) { return quest->GetInstance() == instance; });
    if (where == m_Active.end()) {
        return;
    }
    // Holds a reference because the choice may take the quest out of its list.
    SmartPtr<CQuestData> quest(*where);
    quest->MakeChoice(player, choice);
    if (quest->GetState() >= CQuestData::STATE_COMPLETED) {
        // The choice may have changed the list: find the quest again.
        where = std::find(m_Active.begin(), m_Active.end(), quest.Get());
        if (where != m_Active.end()) {
            FileFinishedQuest(where, *player);
        }
    }
}

void CQuestManager::OnQuestEvent(int32_t eventType, const CEventData* record)
{
    CPlayer* player = GetPlayer();
    if (GetWorld() == nullptr || player == nullptr) {
        return;
    }
    // A snapshot: evaluating a quest can offer, file or end others.
    std::vector<SmartPtr<CQuestData>> active(m_Active.begin(), m_Active.end());
    for (const SmartPtr<CQuestData>& quest : active) {
        // A quest ended by an earlier one in the snapshot is skipped. One accepted during the loop
        // is not in the snapshot and first sees the next event.
        auto where = std::find(m_Active.begin(), m_Active.end(), quest.Get());
        if (where == m_Active.end()) {
            continue;
        }
        quest->Evaluate(player, eventType, record);
        if (quest->GetState() >= CQuestData::STATE_COMPLETED) {
            where = std::find(m_Active.begin(), m_Active.end(), quest.Get());
            if (where != m_Active.end()) {
                FileFinishedQuest(where, *player);
            }
        }
    }
    // New offers come after the evaluation, so a quest that just ended has freed its place: with a
    // limit of 3 and three active, one ending leaves room for an offer.
    OnTriggerEvent(player, eventType, record);
}

void CQuestManager::RetryPendingTriggers()
{
    CPlayer* player = GetPlayer();
    CWorld* world = GetWorld();
    if (player == nullptr || world == nullptr || IsAtQuestLimit()) {
        return;
    }
    for (auto it = m_PendingTriggers.begin(); it != m_PendingTriggers.end(); ++it) {
        SmartPtr<CQuestDef> def;
        def.Attach(FindQuestDefByID(it->questDefID));
        // A trigger whose def is not found or whose roll fails stays listed for a later call. A
        // chance of 500 passes on rolls 0 to 499, about one in twenty.
        if (!def || platform::CrtRand() % 10000 >= def->GetPostTriggerChance()) {
            continue;
        }
        // Copied first, because erasing destroys the entry and ends the iterator's use.
        const SPendingTrigger pending = *it;
        m_PendingTriggers.erase(it);
        SmartPtr<CUnit> unit;
        if (pending.unitID != -1) {
            unit.Attach(world->GetUnitByID(pending.unitID));
        }
        SmartPtr<CCity> city;
        if (pending.cityID != -1) {
            city.Attach(world->GetCityByID(pending.cityID));
        }
        // An id of -1 means the trigger had no unit, so nothing can be gone; the city test works
        // the same way and also fails when the city has changed owner.
        const bool unitGone = pending.unitID != -1 && (!unit || unit->IsDestroyed());
        const bool cityGone = pending.cityID != -1 && (!city || city->GetOwnerPlayerId() != m_PlayerIndex);
        if (!unitGone && !cityGone) {
            // Goes straight to OfferQuest: the limit was checked above and the trigger chance is
            // not rolled again.
            OfferQuest(def.Get(), player, pending.tileX, pending.tileY, pending.triggerType, pending.unitID,
                       pending.cityID);
        }
        // One trigger is used up per call, even when its unit or city is gone and nothing was
        // offered. The loop could not go on with the erased iterator.
        return;
    }
}
