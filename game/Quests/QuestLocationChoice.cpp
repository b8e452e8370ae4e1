/*
 * Resolves a quest name to its def, then the def's preferred type name to a quest location type,
 * and falls back to a random draw when either step finds nothing.
 */
#include "game/Quests/QuestLocationChoice.h"

#include "engine/Core/SmartPtr.h"
#include "game/Defs/QuestLocationTypeList.h"
#include "game/Quests/QuestDef.h"
#include "game/Quests/QuestDefRegistry.h"

CQuestLocationType* ChooseQuestLocationType(const char* questName)
{
    SmartPtr<CQuestDef> quest;
    if (questName != nullptr) {
        // Attach takes over the reference FindQuestDef added, so it is released on return.
        quest.Attach(FindQuestDef(questName));
    }
    const char* preferred = quest ? quest->GetPrefQuestLoc() : nullptr;
    if (preferred != nullptr) {
        if (CQuestLocationType* type = FindQuestLocationType(preferred)) {
            return type;
        }
    }
    return GetRandomQuestLocationType();
}
