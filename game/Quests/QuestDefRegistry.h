#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CQuestDef;
class CQuestLocationType;
class CSaveArchive;
class IDataDefTypeList;

// The registry of quest defs: the defs made while reading and not yet
// filed, ten category lists by trigger type (0 to 9), the next quest def id
// and the spawn-rating table from which quests are drawn for quest
// locations (ratings 1 to 10). Every list holds one reference per def;
// every function returning a def adds a reference for the caller.
//
// Invariant after loading: every def sits in the category of its trigger
// type and has a quest def id unique in the registry.
//
// Threads: the registry has a recursive lock; every function takes it.
// NewQuestDef runs on the loading threads; the rest on one thread.

constexpr int32_t QUEST_DEF_CATEGORY_COUNT = 10;
constexpr int32_t QUEST_SPAWN_RATING_COUNT = 10;

// A new def of that name, listed as unfiled; null after
// "NewQuestDef FAILED - out of memory".
CQuestDef* NewQuestDef(const char* name);
// Each unfiled def in turn gets the next id, its end of loading and a place
// at the end of its category. One whose end of loading fails (a circle of
// objectives) is dropped. 1 when none was dropped.
int FinalizeQuestDefs();

// The first def of that name in any letter case, categories 0 to 9 in
// order; null when none.
CQuestDef* FindQuestDef(const char* name);
CQuestDef* FindQuestDefByID(int32_t id);
// Counted through the categories 0 to 9 in turn; null past the end.
CQuestDef* GetQuestDefByIndex(int32_t index);
// Null for a category outside 0 to 9 or an index outside the list.
CQuestDef* GetQuestDefInCategory(int32_t category, int32_t index);
int32_t GetNumQuestDefs();
// 0 for a category outside 0 to 9.
int32_t GetNumQuestDefsInCategory(int32_t category);
// Appends, each with a reference, the defs of the category the filter
// accepts (all of them without a filter); answers the size of out.
int32_t CollectQuestDefsInCategory(int32_t category, std::vector<CQuestDef*>& out,
                                   const std::function<bool(const CQuestDef&)>& filter);
int32_t CollectAllQuestDefs(std::vector<CQuestDef*>& out);

// The unfiled count and defs, the number 10, then per category its count
// and defs. 1 when written.
int SaveQuestDefs(CSaveArchive& archive);
// Reads that block into the registry; 1 when read whole. 0 after an
// "ERROR: " line for a short block, a count that cannot fit, a category
// count above 10 or a def of another type; what was read so far stays for
// the caller's rollback.
int LoadQuestDefs(CSaveArchive& archive);
// Every def's Reset.
void ResetQuestDefs();
// Every def released, the lists and the spawn-rating table emptied, and the
// ids start again at 0.
void UnloadQuestDefs();

// Builds the spawn-rating table from the quest-location defs (category 7)
// with a rating of 1 to 10 and a trigger chance above 0.
void BuildQuestSpawnTable();
// The def of that rating whose roll (CrtRand() modulo its trigger chance)
// is highest, ties to the earlier; defs in excluded skipped. Null for a
// rating outside 1 to 10, when the rating's chances sum to no more than
// minimum, or when no roll is above 0.
CQuestDef* PickQuestDefForSpawnRating(int32_t rating, const std::vector<CQuestDef*>* excluded, int32_t minimum);
// The same roll among the starting-point defs of category 7. With
// locationType given, it receives (with a reference) the quest location
// type the winner prefers, or null.
// Names for the map's quest placements: whether a def of the name exists,
// and the internal name of the def drawn for the rating
// (PickQuestDefForSpawnRating without exclusions; empty when none).
bool QuestDefExists(const std::string& name);
std::string DrawQuestNameForSpawnRating(int32_t rating);
CQuestDef* PickStartingPointQuestDef(CQuestLocationType** locationType, const std::vector<CQuestDef*>* excluded);

// The registry's driver of the list (tag "QuestDef").
std::unique_ptr<IDataDefTypeList> CreateQuestDefTypeList();
