// The shell's quest objective seam: the campaign objectives popup (kind 80)
// for an objective a quest of the local player sets up.
#include "game/Shell/ShellPresentation.h"

#include "engine/Core/SmartPtr.h"
#include "game/OrvanePopupManager.h"
#include "game/Player/Player.h"
#include "game/Quests/ObjectiveDef.h"
#include "game/Quests/QuestConditionTracker.h"
#include "game/Quests/QuestData.h"
#include "game/Quests/QuestManager.h"
#include "game/Screens/Popups/QuestConditionMessageData.h"
#include "game/Shell/CampaignOpeners.h"
#include "game/World/World.h"

#include <cstring>
#include <new>
#include <string>

namespace
{
struct SCampaignObjectiveFound
{
    std::string image;
    int32_t optional = 0;
};

// The quest's picture and the objective's optional flag, from the local
// player's active quest of that display name whose current objective has
// that text; empty and 0 when none matches.
SCampaignObjectiveFound FindCampaignObjective(const char* questName, const char* objectiveText)
{
    SCampaignObjectiveFound found;
    const CWorld* world = GetWorld();
    const CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr;
    const CQuestManager* quests = player != nullptr ? player->GetQuestManager() : nullptr;
    if (quests == nullptr || questName == nullptr || objectiveText == nullptr) {
        return found;
    }
    for (int32_t i = 0; i < quests->GetNumActiveQuests(); ++i) {
        const CQuestData* quest = quests->GetActiveQuest(i);
        const char* name = quest != nullptr ? quest->GetQuestDisplayName() : nullptr;
        if (name == nullptr || std::strcmp(name, questName) != 0) {
            continue;
        }
        const char* image = quest->GetQuestImage();
        found.image = image != nullptr ? image : "";
        for (const auto& tracker : quest->GetSuccessTrackers()) {
            const char* text = tracker->GetObjectiveText();
            if (text != nullptr && std::strcmp(text, objectiveText) == 0) {
                found.optional = tracker->GetObjectiveIsOptional();
                break;
            }
        }
        break;
    }
    return found;
}
} // namespace

int OpenCampaignObjectives(const char* questName, const char* image, CObjectiveDef* objective, int32_t tileX,
                           int32_t tileY, int32_t lookX, int32_t lookY)
{
    if (GetOrvanePopupManager() == nullptr) {
        return 0;
    }
    SmartPtr<CQuestConditionMessageData> request(new (std::nothrow)
                                                     CQuestConditionMessageData(questName, objective, image));
    if (!request) {
        return 0;
    }
    if (tileX != -1 && tileY != -1) {
        request->SetTiles(tileX, tileY, lookX, lookY);
    }
    QueueGamePopup(POPUP_KIND_CAMPAIGN_OBJECTIVES, request.Get(), false);
    return 1;
}

void CShellPresentation::ShowQuestConditionPopup(const char* questName, const char* objectiveText, int32_t targetX,
                                                 int32_t targetY, int32_t unitX, int32_t unitY)
{
    const SCampaignObjectiveFound found = FindCampaignObjective(questName, objectiveText);
    // The popup's own line: the condition's definition is the quest's, which
    // an unload may take while the request waits in the queue.
    SmartPtr<CObjectiveDef> objective(new (std::nothrow) CObjectiveDef());
    if (objective) {
        objective->SetKeepAlive(0);
        objective->SetField("Text", objectiveText);
        objective->SetField("IsOptional", found.optional != 0 ? "1" : "0");
    }
    OpenCampaignObjectives(questName, found.image.c_str(), objective.Get(), targetX, targetY, unitX, unitY);
}
