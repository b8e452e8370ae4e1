// Which game events offer which quests: the trigger checks of the quest
// manager and the turn-number draw.
#include "game/Quests/QuestManager.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/SmartPtr.h"
#include "game/City/City.h"
#include "game/Defs/QuestLocationType.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Events/WorldIntRecords.h"
#include "game/Objects/QuestLocation.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"
#include "game/Shell/IGamePresentation.h"
#include "game/World/GameText.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"
#include "platform/os/CrtRandom.h"

#include <algorithm>
#include <string>

namespace
{
// How far beyond the minimum distance a new quest location may stand.
constexpr int32_t QUEST_LOCATION_SEARCH_RANGE = 10;

// The questing and threat texts of a spawn rating; both empty outside 2..5.
void GetQuestThreatTexts(int32_t rating, std::string& questing, std::string& threat)
{
    // Entry 0 belongs to rating 2, so the index is the rating minus 2: rating 5 reads entry 3,
    // ThreatLevel_Epic. The range check below keeps the index inside the four entries.
    static const char* const THREATS[] = {"ThreatLevel_Average", "ThreatLevel_Strong", "ThreatLevel_Deadly",
                                          "ThreatLevel_Epic"};
    if (rating < 2 || rating > 5) {
        questing.clear();
        threat.clear();
        return;
    }
    questing = GetGameText("QuestText", ("QuestingTech" + std::to_string(rating)).c_str());
    threat = GetGameText("OrvaneDefs", THREATS[rating - 2]);
}
} // namespace

// Sorts an event by its number into one of three checks. Population changes and visits go through
// CheckQuestTriggers; the turn event draws a def id first and hands it to OfferTurnQuest. A record
// that belongs to another player's index is ignored.
void CQuestManager::OnTriggerEvent(CPlayer* player, int32_t eventType, const CEventData* record)
{
    CWorld* world = GetWorld();
    if (player == nullptr || world == nullptr || world->IsAutoTurnEnabled() != 0 ||
        eventType == CQuestData::NO_EVENT) {
        return;
    }
    const int32_t index = player->GetPlayerIndex();
    if (eventType == 1) {
        // The cast gives null for a null record as well as for one of another type, so either is
        // passed over without reading it.
        const auto* change = dynamic_cast<const CEventData_FactionPopulationChange*>(record);
        if (change != nullptr && change->GetThird() == index) {
            const int32_t population = change->GetSecond();
            // The four -1 values stand for no tile, unit or city, and the null name makes
            // CheckQuestTriggers collect the whole category through the filter.
            CheckQuestTriggers(
                player, CQuestDef::TRIGGER_TOTAL_POPULATION,
                [population](const CQuestDef& def) { return population >= def.GetTriggerData(); }, -1, -1, -1, -1,
                nullptr);
        }
    } else if (eventType == 8) {
        // The record: tile x, tile y, player, unit id.
        const auto* visit = dynamic_cast<const CEventData_QuestLocationVisited*>(record);
        if (visit == nullptr || visit->GetValueAt(2) != index) {
            return;
        }
        SmartPtr<CQuestLocation> location;
        location.Attach(world->FindQuestLocationAtTile(visit->GetValueAt(0), visit->GetValueAt(1)));
        if (!location || location->IsQuestTaken()) {
            return;
        }
        // The look changes before any quest is checked, so the location counts as visited even
        // when the player fails the requirements and gets no offer.
        location->SetVisitedLook();
        const std::string questName = location->GetQuestName() != nullptr ? location->GetQuestName() : "";
        // The filter accepts every def because a visit has no threshold to compare. It must still
        // be given, since CheckQuestTriggers returns at once on an empty one. An empty quest name
        // is passed as null, which means a draw from the category instead of a search by name.
        CheckQuestTriggers(
            player, CQuestDef::TRIGGER_QUEST_LOCATION, [](const CQuestDef&) { return true; }, visit->GetValueAt(0),
            visit->GetValueAt(1), visit->GetValueAt(3), -1, questName.empty() ? nullptr : questName.c_str());
    } else if (eventType == 11) {
        const int32_t defId = CheckTurnNumberTriggers(player, CQuestDef::TRIGGER_TURN_NUMBER, world->TurnNumber);
        SmartPtr<CCity> capital;
        capital.Attach(player->GetCapitalCity());
        // The draw has already been made here; without a capital its result is dropped, because
        // the capital supplies the tile and city of the offer.
        if (defId != -1 && capital) {
            SmartPtr<CUnit> sovereign;
            sovereign.Attach(player->GetSovereign());
            OfferTurnQuest(player, CQuestDef::TRIGGER_TURN_NUMBER, defId, capital->GetHubTileX(),
                           capital->GetHubTileY(), sovereign ? sovereign->GetObjectID() : -1, capital->GetCityID());
        }
    }
}

// Makes at most one offer per call. It gathers candidate defs, starts at a random one and walks
// round the list until one passes the level, rating and availability checks.
void CQuestManager::CheckQuestTriggers(CPlayer* player, int32_t triggerType,
                                       const std::function<bool(const CQuestDef&)>& filter, int32_t x, int32_t y,
                                       int32_t unitId, int32_t cityId, const char* questName)
{
    CWorld* world = GetWorld();
    if (player == nullptr || !filter || world == nullptr || world->IsAutoTurnEnabled() != 0) {
        return;
    }
    const bool location = triggerType == CQuestData::TRIGGER_QUEST_LOCATION;
    if (location) {
        // An offer made here before and not answered yet is shown again.
        for (CQuestData* offered : m_Offered) {
            // Type and tile together identify the earlier offer. Returning here keeps a second
            // visit from drawing another quest for the same location.
            if (offered->GetTriggerType() == triggerType && offered->GetTileX() == x && offered->GetTileY() == y) {
                PresentPendingOffer(offered->GetInstance(), player, unitId);
                return;
            }
        }
    }
    std::vector<CQuestDef*> candidates;
    if (questName != nullptr) {
        // A named def skips both the category and the filter. An unknown name leaves the list
        // empty and ends the call below.
        if (CQuestDef* named = FindQuestDef(questName)) {
            candidates.push_back(named);
        }
    } else {
        CollectQuestDefsInCategory(triggerType, candidates, filter);
    }
    if (candidates.empty()) {
        return;
    }
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player->GetSovereign());
    // A player without a sovereign counts as level 0, so only defs that ask for level 0 or less
    // can pass.
    const int32_t leaderLevel = sovereign ? sovereign->GetLevel() : 0;
    const int32_t questing = int32_t(player->GetAbilityValue("A_QuestingRating"));
    const size_t count = candidates.size();
    // Only the starting point is random; the modulo below wraps the walk so that each candidate is
    // tried at most once. With 4 candidates and start 2 the order is 2, 3, 0, 1.
    const size_t start = size_t(platform::CrtRand()) % count;
    for (size_t step = 0; step < count; ++step) {
        CQuestDef* def = candidates[(start + step) % count];
        if (leaderLevel >= def->GetQuestLevel() && questing >= def->GetSpawnRating()) {
            const int32_t defId = def->GetQuestDefID();
            // A def that fails here is passed over without a message and the walk goes on, for
            // locations too. A repeatable def skips the availability check but still must not be
            // in use.
            if ((!player->IsAI() || def->CanAIGoOnQuest() != 0) && !IsQuestDefInUse(defId) &&
                (def->IsRepeatable() != 0 || IsQuestDefAvailable(defId))) {
                TryOfferQuest(def, player, x, y, triggerType, unitId, cityId);
                break;
            }
        } else if (location) {
            // At a location the first def whose level or rating is too high ends the walk, so the
            // player is told what is needed instead of getting an easier quest. Other triggers
            // just try the next candidate.
            if (IsQuestLocalPlayer(player)) {
                ShowRequirementsMessage(*def);
            }
            break;
        }
    }
    // Each candidate holds a reference, found by name or by category. The loop leaves with break,
    // not return, so that this release is reached.
    ReleaseAllAndClear(candidates);
}

void CQuestManager::ShowRequirementsMessage(const CQuestDef& def) const
{
    const std::string text =
        !def.GetReqsNotMetText().empty() ? def.GetReqsNotMetText() : GetGameText("QuestText", "QuestReqsNotMet");
    std::string questingText;
    std::string threatText;
    // A def of spawn rating 3 gets the texts QuestingTech3 and ThreatLevel_Strong for the note.
    GetQuestThreatTexts(def.GetSpawnRating(), questingText, threatText);
    const std::string note =
        FormatCheckedText("quest level text", GetGameText("QuestText", "QuestLevelNeeded"), "%s (%s)",
                          {SFormatArg::Text(questingText.c_str()), SFormatArg::Text(threatText.c_str())});
    const std::string message = text + "\n\n(" + note + ")";
    GetGamePresentation().ShowAIMessage(GetGameText("QuestText", "QuestReqsNotMetTitle"), message.c_str(),
                                        CQuestDef::DEFAULT_IMAGE);
}

// Draws one def for this turn and returns its id, or -1 when there is none. Nothing is offered
// here; that is left to OfferTurnQuest.
int32_t CQuestManager::CheckTurnNumberTriggers(CPlayer* player, int32_t triggerType, int32_t turn)
{
    // The roll lies in 0..9999, so a chance of 2500 passes on rolls 0 to 2499. It is taken before
    // the checks and so uses up a random number even when the call returns -1.
    const int32_t roll = platform::CrtRand() % 10000;
    if (triggerType != CQuestDef::TRIGGER_TURN_NUMBER || !IsQuestLocalPlayer(player) ||
        GetGameContext().IsCampaign()) {
        return -1;
    }
    std::vector<CQuestDef*> candidates;
    CollectQuestDefsInCategory(triggerType, candidates, [&](const CQuestDef& def) {
        if (!IsQuestDefAvailable(def.GetQuestDefID())) {
            return false;
        }
        // All defs share the one roll: if a chance of 1000 passes, so does one of 3000. For
        // trigger data 20 the trigger chance counts on turn 20 alone, the post-trigger chance from
        // turn 21 on, and neither before.
        return (turn == def.GetTriggerData() && roll < def.GetTriggerChance()) ||
               (turn > def.GetTriggerData() && roll < def.GetPostTriggerChance());
    });
    int32_t result = -1;
    if (!candidates.empty()) {
        result = candidates[size_t(platform::CrtRand()) % candidates.size()]->GetQuestDefID();
    }
    ReleaseAllAndClear(candidates);
    return result;
}

// Turns the drawn id back into a def and offers it. Unlike CheckQuestTriggers, neither this step
// nor the draw compares the leader's level or questing rating. An unknown id offers nothing.
void CQuestManager::OfferTurnQuest(CPlayer* player, int32_t triggerType, int32_t defId, int32_t x, int32_t y,
                                   int32_t unitId, int32_t cityId)
{
    CWorld* world = GetWorld();
    if (world == nullptr || world->IsAutoTurnEnabled() != 0 || triggerType != CQuestDef::TRIGGER_TURN_NUMBER ||
        player == nullptr) {
        return;
    }
    SmartPtr<CQuestDef> def;
    def.Attach(FindQuestDefByID(defId));
    if (def) {
        OfferQuest(def.Get(), player, x, y, triggerType, unitId, cityId);
    }
}

// Places up to count locations for one player, outside campaigns and multiplayer games. A round
// that finds no def, type or tile is skipped and not repeated, so fewer may appear.
void CQuestManager::SpawnQuestLocations(CPlayer* player, int32_t count, int32_t spread, int32_t minDistance)
{
    CWorld* world = GetWorld();
    const IGameContext& context = GetGameContext();
    if (player == nullptr || world == nullptr || context.IsCampaign() || context.IsMultiplayer()) {
        return;
    }
    // Distances 0 to 4 are raised to 5; a negative one is left as it is.
    if (minDistance >= 0 && minDistance <= 4) {
        minDistance = 5;
    }
    if (spread > 0) {
        // Spreads the number evenly around count in steps of two: count 10 with spread 3 gives 8,
        // 10 or 12. A small count can end at zero or below, and then the loop does not run.
        count = count - spread + 1 + 2 * (platform::CrtRand() % spread);
    }
    const int32_t rating = int32_t(player->GetAbilityValue("A_QuestingRating"));
    const std::vector<int32_t> players = {player->GetPlayerIndex()};
    for (int32_t i = 0; i < count; ++i) {
        SmartPtr<CQuestDef> def;
        def.Attach(PickQuestDefForSpawnRating(rating, nullptr, 0));
        if (!def) {
            continue;
        }
        SmartPtr<CQuestLocationType> type;
        if (def->GetPrefQuestLoc() != nullptr) {
            type.Attach(FindQuestLocationType(def->GetPrefQuestLoc()));
        }
        // Reached when the def prefers no type or its preferred type is not found.
        if (!type) {
            type.Attach(GetRandomQuestLocationType());
        }
        if (!type) {
            continue;
        }
        int32_t nearX = -1;
        int32_t nearY = -1;
        const uint32_t cities = player->GetNumCities();
        if (cities > 0) {
            SmartPtr<CCity> city;
            city.Attach(player->GetCityByIndex(uint32_t(platform::CrtRand()) % cities));
            if (city) {
                nearX = city->GetHubTileX();
                nearY = city->GetHubTileY();
            }
        } else {
            player->GetStartTile(nearX, nearY);
        }
        int32_t x = -1;
        int32_t y = -1;
        // A negative nearX means no anchor tile was found, and the search is then not called. With
        // a minimum of 5 the search runs from 5 to 15.
        if (nearX < 0 || world->FindPlacementTileNear(type.Get(), nearX, nearY, minDistance,
                                                      minDistance + QUEST_LOCATION_SEARCH_RANGE, x, y) == 0) {
            // No free tile: the quest is not placed rather than dropped on
            // a tile that may be taken.
            continue;
        }
        world->CreateQuestLocation(def->GetPrefQuestLoc() != nullptr ? def->GetPrefQuestLoc() : "", x, y,
                                   type.Get(), players, 9, def->GetInternalName(), nullptr);
    }
}
