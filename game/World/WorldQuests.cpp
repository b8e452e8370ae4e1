// The world's side of the players' quests: events, answers and removals
// reach each player's quest manager.
#include "game/World/World.h"

#include "game/Player/Player.h"
#include "game/Quests/QuestManager.h"

// Hands the same record to each player's quest manager in index order; a player without a manager
// is passed over.
void CWorld::SendQuestEvent(int32_t eventType, const CEventData* record)
{
    for (int32_t i = 0; i < GetNumPlayers(); ++i) {
        CPlayer* player = GetPlayer(i);
        if (player != nullptr && player->GetQuestManager() != nullptr) {
            player->GetQuestManager()->OnQuestEvent(eventType, record);
        }
    }
}

// Passes one player's answer to an offer on to that player's manager. If the index has no player
// or the player has no manager, the answer is dropped without a message.
void CWorld::UpdatePlayerQuest(int32_t playerIndex, int32_t instance, int32_t accept)
{
    CPlayer* player = GetPlayer(playerIndex);
    if (player != nullptr && player->GetQuestManager() != nullptr) {
        player->GetQuestManager()->RespondToOffer(instance, accept);
    }
}

void CWorld::FlushQuestRemovals()
{
    // Walks by player index, so removals are flushed in the same player order in which
    // SendQuestEvent delivers events.
    for (int32_t i = 0; i < GetNumPlayers(); ++i) {
        CPlayer* player = GetPlayer(i);
        if (player != nullptr && player->GetQuestManager() != nullptr) {
            player->GetQuestManager()->FlushPendingRemovals();
        }
    }
}
