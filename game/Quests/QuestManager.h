#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class CBasicGameObject;
class CEventData;
class CPlayer;
class CQuestData;
class CQuestDef;
class CQuestLocation;
class CSaveArchive;

// The first saved-game version whose player records hold the quest block
// (a presence word, then the manager's block); older records have none.
constexpr int32_t SAVE_VERSION_QUESTS = 235;

// One player's quests: the instances in four lists by stage (offered,
// active, completed, failed), which quest defs may still be offered to the
// player, the offers it makes and the answers and choices it takes, the game
// events it passes to the active quests, the offers held back by a failed
// chance roll or the quest limit (retried once a turn), and the map objects
// its quests leave behind for removal. A player of a single-player game
// owns one (CPlayer::GetQuestManager); a player without one takes no part
// in quests.
//
// Threads: the game thread.
class CQuestManager
{
public:
    // More entries than this in a saved list marks the block as hostile.
    static constexpr uint32_t MAX_SAVED_QUESTS = 4096;
    static constexpr uint32_t MAX_SAVED_KEYS = 65536;
    // The quest limit without global constants.
    static constexpr int32_t DEFAULT_QUEST_LIMIT = 3;

    // A failed offer that may be retried.
    struct SPendingTrigger
    {
        int32_t questDefID = -1;
        int32_t unitID = -1;
        int32_t cityID = -1;
        int32_t tileX = -1;
        int32_t tileY = -1;
        int32_t triggerType = -1;
    };

    // For the player of that index; rolls each quest def's appearance
    // chance (a draw of 1-100 from platform::CrtRand above the chance bars it).
    explicit CQuestManager(int32_t playerIndex);
    ~CQuestManager();
    CQuestManager(const CQuestManager&) = delete;
    CQuestManager& operator=(const CQuestManager&) = delete;

    // The four lists released, the removals flushed, the availability map
    // emptied. The pending triggers stay.
    void Clear();

    // ---- Queries (names compare without regard to case) ----
    bool IsQuestActive(const char* name) const;
    bool IsQuestCompleted(const char* name) const;
    bool IsInstanceCompleted(int32_t instance) const;
    bool IsInstanceFailed(int32_t instance) const;
    // 3 failed, 2 completed, the active quest's state, else 0 (offered too).
    int32_t GetQuestState(int32_t instance) const;
    const char* GetCurrentObjectiveText(int32_t instance) const;
    int32_t GetCurrentObjectiveIndex(const char* name) const;
    // With a reference for the caller; null when no quest has the number.
    CQuestDef* FindQuestDefByInstance(int32_t instance) const;
    // Borrowed; null when none.
    CQuestData* FindActiveQuest(int32_t instance) const;
    CQuestData* FindOfferedQuest(int32_t instance) const;
    CQuestData* GetActiveQuest(int32_t index) const;
    CQuestData* GetCompletedQuest(int32_t index) const;
    CQuestData* GetFailedQuest(int32_t index) const;
    int32_t GetNumOfferedQuests() const { return int32_t(m_Offered.size()); }
    int32_t GetNumActiveQuests() const { return int32_t(m_Active.size()); }
    int32_t GetNumCompletedQuests() const { return int32_t(m_Completed.size()); }
    int32_t GetNumFailedQuests() const { return int32_t(m_Failed.size()); }
    bool IsQuestDefAvailable(int32_t defId) const;
    bool IsQuestDefInUse(int32_t defId) const;
    bool HasPendingTrigger(int32_t defId) const;
    const std::vector<SPendingTrigger>& GetPendingTriggers() const { return m_PendingTriggers; }
    int32_t GetQuestLimit() const { return m_QuestLimit; }
    void SetQuestLimit(int32_t limit) { m_QuestLimit = limit; }
    // Offered plus active quests are at the limit.
    bool IsAtQuestLimit() const;
    int32_t GetNextInstance() const { return m_NextInstance; }

    // ---- Offers and answers ----
    // A new offered quest; its instance number, or -1 without a def or a
    // player. The local player sees the offer (or its movie, which accepts
    // at once); a computer player decides at once.
    int32_t OfferQuest(CQuestDef* def, CPlayer* player, int32_t x, int32_t y, int32_t triggerType, int32_t unitId,
                       int32_t cityId);
    // An offer that passed its chance roll, within the quest limit: at the
    // limit (or when the roll fails; never for quest locations) the offer is
    // held back as a pending trigger when the def has a post-trigger chance,
    // and a quest location's visitor of the local player is told that the
    // limit is reached ("QuestText"/"QuestLimitReached"). The instance
    // number, or -1 when nothing was offered.
    int32_t TryOfferQuest(CQuestDef* def, CPlayer* player, int32_t x, int32_t y, int32_t triggerType,
                          int32_t unitId, int32_t cityId);
    void PresentPendingOffer(int32_t instance, CPlayer* player, int32_t unitId);
    void RespondToOffer(int32_t instance, int32_t accept);
    void OnChoiceMade(int32_t instance, int32_t choice);
    void OnQuestEvent(int32_t eventType, const CEventData* record);
    // Once a turn, below the limit: the first pending trigger whose roll
    // passes its post-trigger chance is offered (when its unit and city are
    // still there) and leaves the list.
    void RetryPendingTriggers();

    // ---- Quest triggers (QuestManagerTriggers.cpp) ----
    // A quest event that may offer quests: a faction's population (type 1,
    // trigger type 2), a quest location visited (8, trigger type 7; the
    // location's own quest), the end of a turn (11, the turn-number draw,
    // offered at the capital). Nothing while the world's automatic turns run.
    void OnTriggerEvent(CPlayer* player, int32_t eventType, const CEventData* record);
    // Tries the defs of the trigger type that the filter accepts (or the
    // def of questName) once each from a random start until one is handled
    // (see TryOfferQuest); a def above the player's leader level or
    // questing rating is passed over, and for a quest location the local
    // player is told what is missing. A location that already holds an
    // offer presents that offer again.
    void CheckQuestTriggers(CPlayer* player, int32_t triggerType, const std::function<bool(const CQuestDef&)>& filter,
                            int32_t x, int32_t y, int32_t unitId, int32_t cityId, const char* questName);
    // The quest def id drawn for the turn among the available turn-number
    // defs (the local player outside campaigns only), or -1.
    int32_t CheckTurnNumberTriggers(CPlayer* player, int32_t triggerType, int32_t turn);
    void OfferTurnQuest(CPlayer* player, int32_t triggerType, int32_t defId, int32_t x, int32_t y, int32_t unitId,
                        int32_t cityId);

    // Places count quest locations for the player alone (a spread s makes
    // it count - s + 1 + 2 * (platform::CrtRand() % s)), each with a quest drawn for the
    // player's questing rating, on a free tile at least minDistance (5 for
    // 0 to 4) from a random city of the player, or from its start tile
    // without cities. A quest without a free tile is not placed. Nothing in
    // campaigns and multiplayer games.
    void SpawnQuestLocations(CPlayer* player, int32_t count, int32_t spread, int32_t minDistance);

    // ---- Map objects left by quests ----
    void QueueObjectRemoval(CBasicGameObject* object);
    void FlushPendingRemovals();
    // The other locations visible to the player that offer the same quest.
    void RemoveDuplicateQuestLocations(CQuestLocation* location);

    // ---- Saved game ----
    void Save(CSaveArchive& archive) const;
    // 1 when read whole; 0 after an "ERROR: " line for a short block or a
    // hostile count, with what was read so far dropped.
    int Load(CSaveArchive& archive);

    int32_t GetPlayerIndex() const { return m_PlayerIndex; }
    void SetPlayerIndex(int32_t index) { m_PlayerIndex = index; }

private:
    struct SAvailability
    {
        bool taken = false;
        bool mayAppear = true;
    };
    using QuestList = std::vector<CQuestData*>;   // one reference each

    CPlayer* GetPlayer() const;
    // The local player sees the offer; a computer player answers it.
    void PresentOffer(CQuestData& quest, CPlayer& player);
    // A quest whose state became 2 or 3 leaves the active list for its own.
    void FileFinishedQuest(QuestList::iterator where, CPlayer& player);
    static CQuestData* FindIn(const QuestList& list, int32_t instance);
    // The local player's note of what a quest location's quest needs.
    void ShowRequirementsMessage(const CQuestDef& def) const;
    int LoadList(CSaveArchive& archive, QuestList& list, const char* what);

    int32_t m_PlayerIndex = -1;
    QuestList m_Offered;
    QuestList m_Active;
    QuestList m_Completed;
    QuestList m_Failed;
    std::map<int32_t, SAvailability> m_Availability;
    std::vector<SPendingTrigger> m_PendingTriggers;
    int32_t m_NextInstance = 0;
    int32_t m_QuestLimit = DEFAULT_QUEST_LIMIT;
    int32_t m_SpareValue = 0;
    std::vector<CBasicGameObject*> m_PendingRemovals;   // one reference each
};
