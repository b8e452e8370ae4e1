#include "game/Defs/AllDefinitions.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/LoadingThreadPool.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/DefinitionBlocks.h"
#include "game/Defs/DefinitionStream.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/MapObjectPlacementDef.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace
{
// How a step runs beside the others.
enum EFinishStepRun
{
    // On the calling thread, once the steps listed before it are done.
    STEP_IN_LINE,
    // On a loading thread beside the other steps: started once the steps
    // listed before it are done, and done before the step of the tag
    // joinBefore (null: before the global record). For a step that reads
    // only lists no step changes while it runs, and whose list no step reads
    // or changes until it is done.
    STEP_ALONGSIDE,
    // On the thread of the step listed just before it, after that one: the
    // steps of such a chain keep their order, and all are done before the
    // tag joinBefore of the chain's first.
    STEP_CHAINED,
};

struct SFinishStep
{
    const char* tag;
    EDataDefFinishPass pass;
    EFinishStepRun run = STEP_IN_LINE;
    const char* joinBefore = nullptr;
};

// The order matters: technology before what it grants, terrain before what
// is placed on it, the global record last. What the largest steps of a big
// set read and change:
// - terrain types: change themselves (indexes, placement order, border
//   rules) and read no other list. Read by every placement definition
//   (improvements, goodie huts, unit and resource types) and the resource
//   types' terrain filing.
// - technology bonuses (the ability bonuses' step, the techs' second and
//   third passes, the bonus passes of the types that techs unlock): change
//   the techs' bonus lists, in order, and the ability bonuses' options; read
//   the techs and the types they unlock, never a terrain type, tile design
//   or map type. The tile designs' and map types' steps read none of them.
// - unit types: change themselves and their children, and the world counts
//   of the items they auto-create; read terrain, item, ability bonus and AI
//   trait types.
// - improvement types: change themselves, the types they upgrade to and
//   the techs' links to them; read the terrain types and the techs. The
//   unit types' and info card backgrounds' steps touch none of these.
// - info card backgrounds: give each unit type its background, a field no
//   step reads; read the unit types, which no step after the unit types'
//   own adds, drops or renames.
// - resource and shard types, goodie huts: change themselves and their
//   filings; read the terrain types, which no step after the terrain
//   types' own changes. No step reads what theirs changes: the other steps
//   find a resource type by its name only, set as it was read.
// - personalities: file their own children and read no other list; no
//   other step reads them (computer players find them once a game starts).
// - spells: file their own modifiers, effects, costs and AI hints, and read
//   no other list; no other step reads them (items and units find their
//   spells in play). The spellbooks' step leaves them as read.
// - factions: change themselves and their kind lists; read the player
//   ability types (no step changes them), the race types (changed by their
//   own step, after them) and the unit types by name (no end-of-load step
//   adds, drops or renames one). No step reads them.
const SFinishStep FINISH_STEPS[] = {
    {"SpellDef", DATADEF_FINISH_MAIN, STEP_ALONGSIDE},
    {"RaceConfig", DATADEF_FINISH_MAIN, STEP_ALONGSIDE, "RaceType"},
    // Done with first: from here on the stat types are read, not changed,
    // and their look-up goes without the list's lock.
    {"UnitStatType", DATADEF_FINISH_MAIN},
    {"MultiplayerMap", DATADEF_FINISH_MAIN},
    {"NameGeneratorRuleset", DATADEF_FINISH_MAIN},
    {"TechCategory", DATADEF_FINISH_MAIN},
    {"TechDef", DATADEF_FINISH_MAIN},
    {"TechTree", DATADEF_FINISH_MAIN},
    {"EnvironmentType", DATADEF_FINISH_MAIN},
    {"AbilityBonus", DATADEF_FINISH_MAIN, STEP_ALONGSIDE, "Spellbook"},
    {"TechDef", DATADEF_FINISH_SECOND, STEP_CHAINED},
    {"TechDef", DATADEF_FINISH_THIRD, STEP_CHAINED},
    {"ImprovementType", DATADEF_FINISH_TECH_BONUS, STEP_CHAINED},
    {"GameItemType", DATADEF_FINISH_TECH_BONUS, STEP_CHAINED},
    {"UnitType", DATADEF_FINISH_TECH_BONUS, STEP_CHAINED},
    {"Treaty", DATADEF_FINISH_TECH_BONUS, STEP_CHAINED},
    {"UnitGroupingType", DATADEF_FINISH_TECH_BONUS, STEP_CHAINED},
    {"UnitQualityType", DATADEF_FINISH_TECH_BONUS, STEP_CHAINED},
    {"ImprovementType", DATADEF_FINISH_FURTHER, STEP_CHAINED},
    // Started after the technology bonuses, whose thread would otherwise
    // wait for the personalities' own.
    {"AIPersonality", DATADEF_FINISH_MAIN, STEP_ALONGSIDE},
    {"TerrainType", DATADEF_FINISH_MAIN},
    {"ResourceType", DATADEF_FINISH_MAIN, STEP_ALONGSIDE},
    {"ResourceShardType", DATADEF_FINISH_MAIN, STEP_ALONGSIDE},
    {"GoodieHutType", DATADEF_FINISH_MAIN, STEP_ALONGSIDE},
    // The objects, paths and waypoints read from XML join their designs, so
    // that a definition image holds whole designs and no staged leftovers.
    {"TileDesign", DATADEF_FINISH_MAIN},
    {"MapType", DATADEF_FINISH_MAIN},
    // The spell repository's step (above) covers both of its types.
    {"Spellbook", DATADEF_FINISH_MAIN},
    {"UnitFormation", DATADEF_FINISH_MAIN},
    {"ImprovementType", DATADEF_FINISH_MAIN, STEP_ALONGSIDE, "QuestDef"},
    {"UnitType", DATADEF_FINISH_MAIN},
    {"InfoCardBackground", DATADEF_FINISH_MAIN, STEP_ALONGSIDE},
    {"QuestDef", DATADEF_FINISH_MAIN},
    {"QuestLocationType", DATADEF_FINISH_MAIN},
    {"DungeonType", DATADEF_FINISH_MAIN},
    {"FlavorText", DATADEF_FINISH_MAIN},
    {"Treaty", DATADEF_FINISH_MAIN},
    {"AIPlayer", DATADEF_FINISH_MAIN},
    {"RaceType", DATADEF_FINISH_MAIN},
    {"GameItemType", DATADEF_FINISH_MAIN},
    {"WildlandsType", DATADEF_FINISH_MAIN},
    {"AIMilitaryStrategyType", DATADEF_FINISH_MAIN},
    {"AITraitType", DATADEF_FINISH_MAIN},
    {"HistoricalFigure", DATADEF_FINISH_MAIN},
    {"Campaign", DATADEF_FINISH_MAIN},
};

// Blocks that older streams do not hold.
struct SVersionGate
{
    const char* tag;
    int32_t firstVersion;
};

const SVersionGate VERSION_GATES[] = {
    {"AITraitType", 49},
    {"AIMilitaryStrategyType", 51},
    {"HistoricalFigure", 55},
};

bool IsBlockInVersion(const char* tag, int32_t version)
{
    for (const SVersionGate& gate : VERSION_GATES) {
        if (std::strcmp(gate.tag, tag) == 0) {
            return version >= gate.firstVersion;
        }
    }
    return true;
}

// The lists of every type that keeps one, in registry order.
std::vector<IDataDefTypeList*> CollectTypeLists(uint32_t requiredFlag)
{
    std::vector<IDataDefTypeList*> lists;
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        if ((rows[i].flags & requiredFlag) == 0) {
            continue;
        }
        if (IDataDefTypeList* list = GetDataDefTypeList(rows[i].typeID)) {
            lists.push_back(list);
        }
    }
    return lists;
}

int RunFinishStep(const char* tag, EDataDefFinishPass pass)
{
    IDataDefTypeList* list = GetDataDefTypeListByTag(tag);
    if (list == nullptr) {
        return 1;
    }
    const int result = list->FinishLoading(pass);
    if (result == 0) {
        EchoDebugMessage("WARNING: the end-of-load step of '%s' reported a failure", tag);
    }
    return result;
}


// Reads the stream into the (emptied) lists. false after an "ERROR: " line.
bool ReadDefinitionStream(CSaveArchive& archive)
{
    const uint32_t count = archive.ReadCount(4);
    if (archive.HasError()) {
        EchoDebugMessage("ERROR: LoadAllDefinitions: the stream holds no readable tag count");
        return false;
    }
    const int32_t version = archive.GetVersion();
    for (uint32_t i = 0; i < count; ++i) {
        std::string tag;
        if (archive.ReadString(tag) == 0 || archive.HasError()) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the stream ends before tag %u of %u", i + 1, count);
            return false;
        }
        const SDataDefTypeRow* row = FindDataDefTypeRow(tag.c_str());
        if (row == nullptr) {
            // Nothing tells how long its block is, so everything after it
            // would be misread.
            EchoDebugMessage("ERROR: LoadAllDefinitions: the stream holds the unregistered tag '%s'",
                             tag.c_str());
            return false;
        }
        if ((row->flags & DATADEF_TYPE_BLOCK) == 0 || !IsBlockInVersion(row->tag, version)) {
            continue;
        }
        IDataDefTypeList* list = GetDataDefTypeList(row->typeID);
        if (list == nullptr || list->LoadAll(archive) == 0 || archive.HasError()) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the block of '%s' could not be read", row->tag);
            return false;
        }
    }
    return true;
}

// The blocks whose reading looks up the definitions of another tag: read
// apart, each pair keeps the order of the serial read (the stream's tag
// order), the block of tag starting only once the block of after (an
// earlier tag) is read. Both directions count: a unit type finds the items
// read before it, a stamp tile finds no terrain type as it is read before
// them.
struct SBlockPrerequisite
{
    const char* tag;
    const char* after;
};

const SBlockPrerequisite BLOCK_PREREQUISITES[] = {
    // A unit type's record names its traits, ability bonus options, items
    // and info card background, and holds the ones it finds.
    {"UnitType", "AITraitType"},
    {"UnitType", "AbilityBonus"},
    {"UnitType", "GameItemType"},
    {"UnitType", "InfoCardBackground"},
    // A tree holds its categories and technologies, found by name.
    {"TechTree", "TechCategory"},
    {"TechTree", "TechDef"},
    // A design's objects hold their prop model types.
    {"TileDesign", "PropModelType"},
    // A stamp's tiles look their terrain types up as they are read, and find
    // none while the terrain types are not yet read: they are resolved by
    // the stamps' own end-of-load step.
    {"TerrainType", "StampType"},
    // Cut scenes and improvement types take their defaults from the global
    // constants as they are made, before the constants' block in the serial
    // read: the constants are read only once they are made.
    {"OrvaneDefs", "CutScene"},
    {"OrvaneDefs", "ImprovementType"},
};

// One tag of an indexed stream: its block lies between begin and end.
struct SBlockTask
{
    const SDataDefTypeRow* row = nullptr;
    IDataDefTypeList* list = nullptr;     // null: nothing to read
    uint32_t begin = 0;
    uint32_t end = 0;
    std::vector<size_t> waitsFor;         // earlier tasks
    // Its bytes and those of the longest chain of tasks waiting for it.
    uint64_t chainBytes = 0;
    bool taken = false;
    bool done = false;
};

// The blocks of an indexed stream handed out to the loading threads: the
// ready block with the longest chain of bytes behind it first (its own and
// those of the longest chain of blocks waiting for it), as those chains
// decide how long the read takes; a large block that waits for small ones
// was otherwise begun only once they came up by size, and read alone at
// the end. Every thread reads with an archive of its own over the same
// bytes.
//
// Threads: Take and Finish on every loading thread; the tasks' state, the
// counts and the failure mark are guarded by m_Lock.
class CBlockReadRun
{
public:
    CBlockReadRun(const uint8_t* bytes, size_t size, const std::string& label, std::vector<SBlockTask> tasks)
        : m_Bytes(bytes), m_Size(size), m_Label(label), m_Tasks(std::move(tasks))
    {
        // A task waits only for earlier ones: from the last back, each
        // task's chain is known before those it waits for take it up.
        for (size_t i = m_Tasks.size(); i-- > 0;) {
            SBlockTask& task = m_Tasks[i];
            // A tag without a block is done before the threads start: handed
            // out, the hundred such tags of the stream cost a lock each after
            // every block was read, the threads contending for it.
            if (task.list == nullptr) {
                task.taken = true;
                task.done = true;
                ++m_Taken;
            }
            task.chainBytes += task.end - task.begin;
            for (size_t earlier : task.waitsFor) {
                m_Tasks[earlier].chainBytes = std::max(m_Tasks[earlier].chainBytes, task.chainBytes);
            }
        }
    }

    // Reads blocks until none is left or one failed.
    void ReadBlocks()
    {
        for (size_t task = Take(); task != NO_TASK; task = Take()) {
            Finish(task, ReadBlock(m_Tasks[task]));
        }
    }

    bool HasFailed() const
    {
        std::lock_guard<std::mutex> hold(m_Lock);
        return m_Failed;
    }

private:
    static constexpr size_t NO_TASK = size_t(-1);

    // The next task to read, or NO_TASK once all are taken or one failed.
    // Waits while the tasks left wait for tasks still being read.
    size_t Take()
    {
        std::unique_lock<std::mutex> hold(m_Lock);
        for (;;) {
            if (m_Failed || m_Taken == m_Tasks.size()) {
                return NO_TASK;
            }
            size_t best = NO_TASK;
            for (size_t i = 0; i < m_Tasks.size(); ++i) {
                const SBlockTask& task = m_Tasks[i];
                if (task.taken || !IsReady(task)) {
                    continue;
                }
                if (best == NO_TASK || task.chainBytes > m_Tasks[best].chainBytes) {
                    best = i;
                }
            }
            if (best != NO_TASK) {
                m_Tasks[best].taken = true;
                ++m_Taken;
                return best;
            }
            // Every task waits only for earlier ones, so one being read
            // will finish and wake this thread.
            m_Changed.wait(hold);
        }
    }

    void Finish(size_t task, bool read)
    {
        {
            std::lock_guard<std::mutex> hold(m_Lock);
            m_Tasks[task].done = true;
            m_Failed = m_Failed || !read;
        }
        m_Changed.notify_all();
    }

    // Under m_Lock.
    bool IsReady(const SBlockTask& task) const
    {
        for (size_t earlier : task.waitsFor) {
            if (!m_Tasks[earlier].done) {
                return false;
            }
        }
        return true;
    }

    // The task's fields other than taken and done are read-only while the
    // threads run.
    bool ReadBlock(const SBlockTask& task) const
    {
        if (task.list == nullptr) {
            return true;
        }
        CSaveArchive archive(0, CSaveArchive::DEFAULT_GROWTH_STEP, m_Label.c_str(), DEFINITION_STREAM_VERSION,
                             DEFINITION_STREAM_BUILD_NUMBER, 0);
        if (archive.OpenFromMemory(m_Bytes, m_Size, 0, 0) == 0 ||
            archive.Skip(task.begin - archive.GetPosition()) == nullptr) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the block of '%s' could not be reached", task.row->tag);
            return false;
        }
        if (task.list->LoadAll(archive) == 0 || archive.HasError()) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the block of '%s' could not be read", task.row->tag);
            return false;
        }
        if (archive.GetPosition() != task.end) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the block of '%s' ends at byte %zu, the index says %u",
                             task.row->tag, archive.GetPosition(), task.end);
            return false;
        }
        return true;
    }

    const uint8_t* m_Bytes;
    size_t m_Size;
    const std::string& m_Label;
    mutable std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::vector<SBlockTask> m_Tasks;
    size_t m_Taken = 0;
    bool m_Failed = false;
};

// The tasks of an indexed stream, each tag read and checked against the
// registry and the index. false after an "ERROR: " line.
bool MakeBlockTasks(const uint8_t* bytes, size_t size, const std::string& label, const SDefinitionBlockIndex& index,
                    std::vector<SBlockTask>& tasks)
{
    CSaveArchive archive(0, CSaveArchive::DEFAULT_GROWTH_STEP, label.c_str(), DEFINITION_STREAM_VERSION,
                         DEFINITION_STREAM_BUILD_NUMBER, 0);
    if (archive.OpenFromMemory(bytes, size, 0, 0) == 0) {
        return false;
    }
    const std::vector<uint32_t>& offsets = index.tagOffsets;
    const bool bounded = index.streamEnd <= size && index.streamBegin >= archive.GetPosition() &&
                         index.streamBegin <= index.streamEnd;
    if (!bounded || archive.Skip(index.streamBegin - archive.GetPosition()) == nullptr) {
        EchoDebugMessage("ERROR: LoadAllDefinitions: the index of '%s' places the stream outside its %zu bytes",
                         label.c_str(), size);
        return false;
    }
    const uint32_t count = archive.ReadCount(4);
    if (archive.HasError() || count != offsets.size()) {
        EchoDebugMessage("ERROR: LoadAllDefinitions: the index of '%s' lists %zu tags, the stream %u",
                         label.c_str(), offsets.size(), count);
        return false;
    }
    const int32_t version = archive.GetVersion();
    const SDataDefTypeRow* const rows = GetDataDefTypeRows();
    tasks.assign(offsets.size(), SBlockTask());
    for (size_t i = 0; i < offsets.size(); ++i) {
        const uint32_t end = i + 1 < offsets.size() ? offsets[i + 1] : index.streamEnd;
        std::string_view tag;
        // The first tag follows the count; each later one ends the block
        // before it, which the reading of that block checks.
        const size_t at = archive.GetPosition();
        if ((i == 0 && offsets[i] != at) || offsets[i] < at || offsets[i] > end ||
            (offsets[i] > at && archive.Skip(offsets[i] - at) == nullptr)) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the index of '%s' gives tag %zu a bad offset %u",
                             label.c_str(), i + 1, offsets[i]);
            return false;
        }
        if (archive.ReadStringView(tag) == 0 || archive.HasError() || archive.GetPosition() > end) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the stream ends before tag %zu of %u", i + 1, count);
            return false;
        }
        SBlockTask& task = tasks[i];
        // A stream of this program holds the registry's tags in its order:
        // the row of the same place is compared first, and a look-up by
        // name (a copy of the text and its hash, for each of the 182 tags)
        // is left to streams of another registry.
        if (i < DATADEF_TAG_COUNT && tag == rows[i].tag) {
            task.row = &rows[i];
        } else {
            task.row = FindDataDefTypeRow(std::string(tag).c_str());
        }
        if (task.row == nullptr) {
            EchoDebugMessage("ERROR: LoadAllDefinitions: the stream holds the unregistered tag '%.*s'",
                             int(tag.size()), tag.data());
            return false;
        }
        task.begin = uint32_t(archive.GetPosition());
        task.end = end;
        if ((task.row->flags & DATADEF_TYPE_BLOCK) != 0 && IsBlockInVersion(task.row->tag, version)) {
            task.list = GetDataDefTypeList(task.row->typeID);
            if (task.list == nullptr) {
                EchoDebugMessage("ERROR: LoadAllDefinitions: the block of '%s' could not be read", task.row->tag);
                return false;
            }
        } else if (task.begin != task.end) {
            // The serial read would take these bytes for the next tag.
            EchoDebugMessage("ERROR: LoadAllDefinitions: the tag '%s' carries %u bytes it has no block for",
                             task.row->tag, task.end - task.begin);
            return false;
        }
    }
    // Rows are compared, each found once: a name comparison per pair of
    // tasks cost as much as reading a small set's blocks.
    for (const SBlockPrerequisite& prerequisite : BLOCK_PREREQUISITES) {
        const SDataDefTypeRow* const row = FindDataDefTypeRow(prerequisite.tag);
        const SDataDefTypeRow* const after = FindDataDefTypeRow(prerequisite.after);
        for (size_t i = 0; i < tasks.size(); ++i) {
            if (row == nullptr || tasks[i].row != row) {
                continue;
            }
            for (size_t earlier = 0; earlier < i; ++earlier) {
                if (tasks[earlier].row == after) {
                    tasks[i].waitsFor.push_back(earlier);
                }
            }
        }
    }
    return true;
}

// Writes the stream; with an index, notes where it and each tag begin.
int SaveDefinitionStream(CSaveArchive* archive, SDefinitionBlockIndex* index)
{
    if (archive == nullptr) {
        return 0;
    }
    if (!AreDataDefTypesRegistered()) {
        EchoDebugMessage("ERROR: SaveAllDefinitions: the definition types are not registered");
        return 0;
    }
    if (index != nullptr) {
        index->streamBegin = uint32_t(archive->GetPosition());
        index->tagOffsets.clear();
    }
    archive->WriteInt32(int32_t(DATADEF_TAG_COUNT));
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        const SDataDefTypeRow& row = rows[i];
        if (index != nullptr) {
            index->tagOffsets.push_back(uint32_t(archive->GetPosition()));
        }
        archive->WriteString(row.tag);
        if ((row.flags & DATADEF_TYPE_BLOCK) == 0) {
            continue;
        }
        IDataDefTypeList* list = GetDataDefTypeList(row.typeID);
        if (list == nullptr || list->SaveAll(*archive) == 0) {
            EchoDebugMessage("ERROR: SaveAllDefinitions: the block of '%s' could not be written", row.tag);
            return 0;
        }
    }
    if (index != nullptr) {
        index->streamEnd = uint32_t(archive->GetPosition());
    }
    return archive->HasError() ? 0 : 1;
}

// Reads into emptied lists and keeps the old contents aside: a stream that
// fails half-way must not leave half a set registered. read answers whether
// the stream was read whole.
template <class Read>
int ReplaceAllDefinitions(Read read, const std::function<bool()>& confirm)
{
    if (!AreDataDefTypesRegistered()) {
        EchoDebugMessage("ERROR: LoadAllDefinitions: the definition types are not registered");
        return 0;
    }
    const std::vector<int32_t> counters = GetDataDefCreationCounters();
    const std::vector<IDataDefTypeList*> lists = CollectTypeLists(DATADEF_TYPE_BLOCK);
    for (IDataDefTypeList* list : lists) {
        list->BeginReplace();
    }
    if (!read() || (confirm && !confirm())) {
        for (IDataDefTypeList* list : lists) {
            list->RollbackReplace();
        }
        SetDataDefCreationCounters(counters);
        return 0;
    }
    for (IDataDefTypeList* list : lists) {
        list->CommitReplace();
    }
    return 1;
}
} // namespace

int SaveAllDefinitions(CSaveArchive* archive)
{
    return SaveDefinitionStream(archive, nullptr);
}

int SaveAllDefinitionsIndexed(CSaveArchive* archive, SDefinitionBlockIndex& index)
{
    return SaveDefinitionStream(archive, &index);
}

int LoadAllDefinitions(CSaveArchive* archive, int skipEndOfLoad)
{
    if (LoadAllDefinitionsConfirmed(archive, nullptr) == 0) {
        return 0;
    }
    if (skipEndOfLoad == 0) {
        return FinishLoadingAllDefinitions();
    }
    return 1;
}

int LoadAllDefinitionsConfirmed(CSaveArchive* archive, const std::function<bool()>& confirm)
{
    if (archive == nullptr) {
        return 0;
    }
    return ReplaceAllDefinitions([archive]() { return ReadDefinitionStream(*archive); }, confirm);
}

int LoadAllDefinitionBlocksConfirmed(const uint8_t* bytes, size_t size, const std::string& label,
                                     const SDefinitionBlockIndex& index, unsigned threads,
                                     const std::function<bool()>& confirm)
{
    if (bytes == nullptr || size == 0) {
        return 0;
    }
    const auto read = [&]() {
        std::vector<SBlockTask> tasks;
        if (!MakeBlockTasks(bytes, size, label, index, tasks)) {
            return false;
        }
        CBlockReadRun run(bytes, size, label, std::move(tasks));
        CLoadingTaskBatch helpers;
        for (unsigned i = 1; i < threads; ++i) {
            helpers.Start([&run]() { run.ReadBlocks(); });
        }
        run.ReadBlocks();
        helpers.Wait();
        return !run.HasFailed();
    };
    return ReplaceAllDefinitions(read, confirm);
}

int FinishLoadingAllDefinitions()
{
    // Placement rules repeated over many types are resolved once a run.
    const CPlacementResolutionScope placements;
    constexpr size_t STEP_COUNT = std::size(FINISH_STEPS);
    // A batch for each step run alongside, waited for by its joining step.
    std::unique_ptr<CLoadingTaskBatch> alongside[STEP_COUNT];
    const auto joinStepsBefore = [&alongside](const char* tag) {
        for (size_t i = 0; i < STEP_COUNT; ++i) {
            const char* joinBefore = FINISH_STEPS[i].joinBefore;
            if (alongside[i] != nullptr && (tag == nullptr || (joinBefore != nullptr && std::strcmp(joinBefore, tag) == 0))) {
                alongside[i]->Wait();
                alongside[i].reset();
            }
        }
    };
    int result = 1;
    for (size_t i = 0; i < STEP_COUNT; ++i) {
        const SFinishStep& step = FINISH_STEPS[i];
        if (step.run != STEP_IN_LINE) {
            size_t end = i + 1;
            while (end < STEP_COUNT && FINISH_STEPS[end].run == STEP_CHAINED) {
                ++end;
            }
            alongside[i] = std::make_unique<CLoadingTaskBatch>();
            alongside[i]->Start([i, end]() {
                for (size_t k = i; k < end; ++k) {
                    RunFinishStep(FINISH_STEPS[k].tag, FINISH_STEPS[k].pass);
                }
            });
            i = end - 1;
            continue;
        }
        joinStepsBefore(step.tag);
        result = RunFinishStep(step.tag, step.pass);
    }
    // The rest, before the global record.
    joinStepsBefore(nullptr);
    if (GetGlobalDefs() != nullptr) {
        result = RunFinishStep("OrvaneDefs", DATADEF_FINISH_MAIN);
    }
    return result;
}

int FinishLoadingMapDefinitions()
{
    int result = RunFinishStep("TileDesign", DATADEF_FINISH_MAIN);
    // Its answer only tells whether any unknown definition exists.
    FinishUnknownDataDefObjects();
    if (RunFinishStep("StampType", DATADEF_FINISH_MAIN) == 0) {
        result = 0;
    }
    return result;
}

void ClearAllDefinitions()
{
    for (IDataDefTypeList* list : CollectTypeLists(DATADEF_CLEAR_PASS)) {
        list->ClearPass();
    }
}

void DestroyAllDefinitions()
{
    ClearAllDefinitions();
    for (IDataDefTypeList* list : CollectTypeLists(DATADEF_DESTROY_PASS)) {
        list->DestroyPass();
    }
}

void UnloadAllDefinitions()
{
    DestroyAllDefinitions();
    ReleaseUnknownDataDefObjects();
    // The kinds emptied here number their next definitions from 0 again, as
    // in a fresh start: tables indexed by a kind's sequence numbers (the
    // per-player resource needs, item serials) must line up with the list
    // after the definitions are read anew, or a second game of the run plays
    // differently from the same game started fresh.
    std::vector<int32_t> counters = GetDataDefCreationCounters();
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        const int32_t typeID = rows[i].typeID;
        if ((rows[i].flags & DATADEF_DESTROY_PASS) != 0 && typeID >= 0 && size_t(typeID) < counters.size()) {
            counters[size_t(typeID)] = 0;
        }
    }
    SetDataDefCreationCounters(counters);
}
