#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CPlayer;
class CSaveArchive;
class CTechCategory;
class CTechData;
class CTechTree;
struct STechState;

// A player's research: its own tech tree (the categories and the
// technologies it can research, drawn from its faction's tree), the state of
// each technology, the research queue with the points gathered per
// technology, the points carried over from the last finish, counters per
// category and the knowledge each unlock adds to its category. It runs the
// research step of every turn and unlocks technologies (their game
// modifiers and tech bonuses reach the player). Research cost rises with the
// number of unlocks made so far (CTechData::GetResearchCost).
//
// Techs, the state records and TechWeights are parallel: their i-th entries
// belong to one technology, also after a load that drops a stored name no
// definition carries. Prerequisite walks guard against cycles in the data
// (a technology met again on its own chain adds nothing) and price each
// technology once per walk.
//
// Implementation: TechManager.cpp (tree and look-ups), TechManagerUnlock.cpp,
// TechManagerResearch.cpp, TechManagerSave.cpp, TechManagerKnowledge.cpp,
// TechManagerTree.cpp (the queries of the screens and computer players).
//
// Threads: used on the game thread or on the thread that runs its player's
// end-of-turn steps, one at a time, except the research progress: another
// computer player reads it from its own turn thread (GetResearchPoints, to
// weigh a research trade) while the game thread may apply traded research,
// so m_ResearchProgress is guarded by m_ProgressLock. No other object is
// called while it is held. The count of technologies learned prices that
// traded research on the game thread while the owner's turn may learn one:
// it is atomic. UpdateTechCostsToReach writes into the shared
// definitions: game thread only.
class CTechManager
{
public:
    // A saved manager never holds more entries of any list than this; a
    // larger stored count refuses the record.
    static constexpr uint32_t MAX_SAVED_ENTRIES = 4096;
    // The first archive versions holding ResearchOverflow and Knowledge.
    static constexpr int32_t VERSION_RESEARCH_OVERFLOW = 43;
    static constexpr int32_t VERSION_KNOWLEDGE = 143;
    static constexpr size_t COUNTED_CATEGORIES = 3;
    static constexpr uint32_t DEFAULT_CATEGORY_COLOR = 0xFF000000u;
    // GetTotalCostWithPrereqs of a technology outside the tree.
    static constexpr float UNKNOWN_TECH_COST = 3.4028235e38f;

    // What GatherTechs looks for: technologies of one category (its internal
    // name, compared respecting letter case), optionally without the learned
    // non-repeatable ones, filtered by prereqMode (1: not all prerequisites
    // met; 2: at least one met; 3: all met; else no filter), where
    // crossCategory counts an unmet prerequisite of another category as met.
    struct SGatherQuery
    {
        const char* category = nullptr;
        std::vector<CTechData*>* out = nullptr;   // appended with a reference each
        int32_t skipUnlocked = 0;
        int32_t prereqMode = 0;
        int32_t crossCategory = 0;
    };
    using DepthMap = std::map<std::string, int32_t>;
    using TierMap = std::multimap<uint32_t, std::string>;

    CTechManager();
    CTechManager(const CTechManager&) = delete;
    CTechManager& operator=(const CTechManager&) = delete;
    ~CTechManager();

    // --- Tree (TechManager.cpp) ---

    // Null leaves the manager without owner (index -1): unlocks then change
    // only the manager's own state.
    void SetPlayer(CPlayer* player);
    CPlayer* GetPlayer() const { return m_Player; }
    // Releases the tree, the states and the progress; the overflow and the
    // reserved count go to 0 and the per-category counters to three zeros.
    // The weights, the queue, the last unlock, the unlock count and the
    // reserved index stay.
    void Reset();
    // Reset, then every category and every technology of the tree (each
    // technology with its appearance draw). Nothing for a null tree.
    void InitializeFromTechTree(const CTechTree* tree);
    // 1 when added; 0 for null or a category already present.
    int AddTechCategory(CTechCategory* category);
    // 1 when the technology entered the tree. Unless forced, a technology
    // whose AppearanceChance is below 100 enters when a draw from the
    // game's seeded generator is below the chance, and its race, allegiance
    // and ability-option prerequisites must hold for the owner.
    int AddTech(CTechData* tech, int32_t forced);

    // --- Look-ups (TechManager.cpp) ---

    // Raised by one each time a technology is learned.
    int32_t GetResearchedTechCount() const { return m_UnlockedCount; }
    // 1 when the tree holds a technology whose name hash equals that of the
    // name (the technologies this player can have), else 0.
    int32_t HasTech(const char* name) const;
    // 1 while the technology of that name (any letter case) counts as
    // learned; 0 when it does not or the tree has no such technology.
    int32_t IsTechUnlocked(const char* name) const;
    // The technology's "Infinite"; 0 when absent.
    int32_t IsTechRepeatable(const char* name) const;
    // True once the technology has been learned at least once, a repeatable
    // one too (IsTechUnlocked forgets a repeatable one at once, so that it
    // can be researched again); false for a name the tree lacks.
    bool IsTechKnown(const char* name) const;
    // With a reference for the caller; null for null, empty or absent.
    CTechData* FindTechByName(const char* name) const;
    // Null when absent.
    const char* GetTechDisplayName(const char* name) const;
    const char* GetLastUnlockedTechDisplayName() const;
    // The category index of the technology; -1 when absent or its category
    // is not in the tree.
    int32_t GetTechCategoryIndex(const char* techName) const;
    // Logs "Could not find tech category with name %s" and answers -1 when
    // no category has the name.
    int32_t FindTechCategoryIndex(const char* categoryName) const;
    // Borrowed; null when absent.
    const STechState* FindTechState(const char* name) const;
    const std::vector<CTechData*>& GetTechs() const { return m_Techs; }
    const std::vector<float>& GetTechWeights() const { return m_TechWeights; }
    int32_t GetUnlockedCount() const { return m_UnlockedCount; }
    float GetResearchOverflow() const { return m_ResearchOverflow; }
    const std::deque<std::string>& GetResearchQueue() const { return m_ResearchQueue; }
    const std::string& GetLastUnlockedTech() const { return m_LastUnlockedTech; }

    // --- Unlocking (TechManagerUnlock.cpp) ---

    // 1 when a technology of the tree with that name (any letter case) was
    // unlocked: counters, knowledge, the owner's game modifiers and tech
    // bonuses, the tutorial page. A repeatable one goes back to not learned.
    // A repeat of a non-repeatable one is warned about and carried out.
    int UnlockTech(const char* name);

    // --- Research (TechManagerResearch.cpp) ---

    // The turn's research step: the points (times the AI factor for a
    // computer player) and the overflow go to the front of the queue. 1 when
    // that technology was finished. With an empty queue the points are lost.
    int DoResearch(float points);
    // 1 when the named technology's gathered points reached its cost; the
    // excess becomes the overflow. A name without definition keeps its
    // points and never finishes.
    int AddResearchPoints(const char* name, float points);
    // The points gathered toward the named technology (exact name); 0 when
    // none.
    float GetResearchPoints(const char* name) const;
    // Research another player shared: the points join the technology's
    // gathered points, but never finish it (at most the cost less one
    // point); the owner's own research finishes it. 0 for a technology
    // outside the tree, a learned non-repeatable one or points not above 0.
    int AddTradedResearchPoints(const char* name, float points);
    // The owner learns the front of the queue, which is then removed; with
    // notify 1 the other machines are told through the unlock event.
    void AdvanceResearchQueue(int32_t notify = 1);
    // Gives the current research exactly the points it lacks.
    void CompleteCurrentResearch();
    // The queue becomes every unlearned technology on the way to the target,
    // shallowest first (names in byte order within a depth), then the
    // target. A learned non-repeatable target leaves the queue as it is.
    void SetResearchTarget(const CTechData* tech);
    // Empty when the queue is.
    std::string GetCurrentResearchName() const;
    // True when the technology's internal name is the current research's
    // (letter case counts); false for null.
    bool IsCurrentResearch(const CTechData* tech) const;
    // In [0, 1]; 1 for a learned non-repeatable technology.
    float GetResearchFraction(const CTechData* tech, uint32_t unlockCount) const;
    float GetRemainingCost(const CTechData* tech, uint32_t unlockCount) const;
    // Of the named technology, or of the current research for an empty name.
    float GetCurrentResearchFraction(std::string name) const;
    // -1 at rate 0; the overflow counts toward the remaining cost.
    int32_t GetTurnsToResearch(float remaining, float rate) const;
    int32_t GetTurnsForTech(float rate, const CTechData* tech) const;
    // Null name: the current research. -1 when it cannot be told.
    int32_t GetTurnsForNamedTech(float rate, const char* name) const;
    // 1 when at least one technology was appended to query.out.
    int GatherTechs(const SGatherQuery& query) const;
    // The technology's depth: 1 plus the deepest of its Tech prerequisites
    // in the tree (with missingOnly, only those not yet learned); with
    // sameCategoryOnly, technologies of another category than category add
    // no level. Every technology walked is recorded in depths at the
    // greatest depth seen.
    int32_t ComputeTechDepth(DepthMap& depths, const CTechData* tech, int32_t missingOnly,
                             int32_t sameCategoryOnly, int32_t category) const;
    // Appends the names of depths to the queue by rising depth, each depth
    // in the map's (byte) order.
    static void BuildResearchQueue(std::deque<std::string>& queue, const DepthMap& depths);

    // --- Saved forms (TechManagerSave.cpp) ---

    // 1 when written; 0 for a null archive.
    int Save(CSaveArchive* archive) const;
    // 1 when read whole. A stored category or technology no definition
    // carries is dropped together with its state and weight. A short
    // stream, or a count beyond the bytes left or MAX_SAVED_ENTRIES, logs
    // "ERROR: ", sets the archive's error and answers 0.
    int Load(CSaveArchive* archive);
    int SaveCampaignState(CSaveArchive* archive) const;
    // The campaign form; the carried technologies are learned again through
    // the owner. 1 when read whole, 0 as Load.
    int LoadCampaignState(CSaveArchive* archive);

    // --- Knowledge (TechManagerKnowledge.cpp) ---

    // 0 outside the list.
    float GetKnowledge(int32_t categoryIndex) const;
    float GetKnowledgeForCategory(const CTechCategory* category) const;
    // Never below 0.
    void AddKnowledge(const CTechCategory* category, float amount);
    // Research points on a random technology of the category that can be
    // researched now (then one whose only missing prerequisites are of
    // other categories); lost when there is none. A traded deal is applied
    // on every machine alike, so a technology it finishes is learned here
    // without the unlock event (each machine's notice would teach it again).
    void ApplyTradedTechKnowledge(const CTechCategory* category, int32_t points);

    // --- Tree queries (TechManagerTree.cpp) ---

    int32_t GetTechCategoryCount() const { return int32_t(m_Categories.size()); }
    // With a reference for the caller; null out of range.
    CTechCategory* GetTechCategory(int32_t index) const;
    // Null out of range.
    const char* GetTechCategoryName(int32_t index) const;
    const char* GetTechCategoryDisplayName(int32_t index) const;
    const char* GetTechCategoryThumbnail(int32_t index) const;
    // Opaque black out of range.
    uint32_t GetTechCategoryColor(int32_t index) const;
    uint32_t GetTechCategoryHotColor(int32_t index) const;
    // A level past the list gives its last image; null for an empty list.
    const char* GetTechCategoryResearchLevelImage(int32_t index, int32_t level) const;
    int32_t GetUnlockedCountInCategory(int32_t index) const;
    int32_t GetTechCountInCategory(int32_t index) const;
    // Appends the technologies not learned (repeatable ones after their
    // unlock too), a reference each; answers how many.
    int32_t CollectTechsNotUnlocked(std::vector<CTechData*>& out) const;
    // Every technology's count of own-category technologies on its longest
    // prerequisite chain, itself included.
    void ComputeTechTiers(DepthMap& tiers) const;
    // Three tier maps, one per counted category, names by tier then name.
    void GetTechsByCategoryAndTier(std::vector<TierMap>& out) const;
    // The cost of the technology plus, recursively, of its prerequisites in
    // the tree, a shared prerequisite once per chain; UNKNOWN_TECH_COST
    // outside the tree.
    float GetTotalCostWithPrereqs(const char* name) const;
    // The same with the points still needed.
    float GetRemainingCostWithPrereqs(const char* name) const;
    // Each technology priced at the unlock count at which its turn comes.
    float GetQueueRemainingCost(const std::deque<std::string>& queue) const;
    // Every technology of the tree gets the points still needed to reach it
    // (CTechData::SetCostToReach). Game thread only.
    void UpdateTechCostsToReach() const;

private:
    // Position in m_Techs of the name's hash; -1 when absent.
    int32_t FindTechIndex(const char* name) const;
    int32_t FindTechIndexByHash(int32_t hash) const;
    // Position of the state record (any letter case); -1 when absent.
    int32_t FindStateIndex(const char* name) const;
    // A counted category's index for the technology, else -1.
    int32_t CountedCategoryIndex(const CTechData* tech) const;
    // The Tech prerequisites of the technology that are in the tree; with
    // missingOnly only those not learned. Borrowed.
    void GetTreePrereqs(const CTechData* tech, int32_t missingOnly, std::vector<CTechData*>& out) const;
    // The walks price or measure each technology once (memo) and stop at a
    // technology already on the chain being walked (a cycle in the data).
    int32_t WalkDepth(DepthMap& depths, const CTechData* tech, int32_t missingOnly, int32_t sameCategoryOnly,
                      int32_t category, std::unordered_map<const CTechData*, int32_t>& memo,
                      std::unordered_set<const CTechData*>& onChain) const;
    float WalkCostWithPrereqs(const CTechData* tech, bool remainingOnly,
                              std::unordered_map<const CTechData*, float>& memo,
                              std::unordered_set<const CTechData*>& onChain) const;
    bool IsLocalOwner() const;
    // After a finish that leaves the owner to go on: the research-complete
    // popup for the local player, else the next research.
    void ContinueAfterFinish(int fromQueue);
    void ReleaseTree();
    // What a saved form holds, read whole before the manager takes it.
    struct SLoadedState;
    // The category, technology and state lists of either saved form.
    static int ReadTreeLists(CSaveArchive* archive, SLoadedState& loaded);
    static int ReadTail(CSaveArchive* archive, SLoadedState& loaded, bool withKnowledge);
    // Takes the lists read; states and weights realigned by name to the
    // technologies that resolved.
    void AdoptTreeLists(SLoadedState& loaded);
    void WriteTreeLists(CSaveArchive* archive) const;
    void WriteTail(CSaveArchive* archive) const;

    int32_t m_PlayerIndex = -1;
    CPlayer* m_Player = nullptr;                          // the owner; no reference
    std::vector<CTechCategory*> m_Categories;             // one reference each
    std::vector<CTechData*> m_Techs;                      // one reference each
    std::unordered_map<int32_t, int32_t> m_TechIndexByHash;   // name hash -> position in m_Techs
    std::vector<std::unique_ptr<STechState>> m_TechStates;
    std::vector<int32_t> m_UnlockedPerCategory;
    std::vector<int32_t> m_TechsPerCategory;
    std::vector<float> m_Knowledge;
    std::vector<float> m_TechWeights;
    std::deque<std::string> m_ResearchQueue;              // front: the current research
    int32_t m_ReservedIndex = -1;                         // carried by the saved form only
    std::string m_LastUnlockedTech;
    std::atomic<int32_t> m_UnlockedCount{0};
    float m_ResearchOverflow = 0.0f;
    int32_t m_ReservedCount = 0;                          // carried by the saved form only
    mutable std::mutex m_ProgressLock;   // guards m_ResearchProgress
    std::map<std::string, float> m_ResearchProgress;
};
