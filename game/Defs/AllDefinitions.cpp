#include "game/Defs/AllDefinitions.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/GenericXMLLoader.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DataDefTypeTable.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/IDataDefTypeList.h"
#include "game/Defs/MapObjectPlacementDef.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
struct SFinishStep
{
    const char* tag;
    EDataDefFinishPass pass;
};

// The order matters: technology before what it grants, environments before
// terrain, terrain before map types, the global record last.
const SFinishStep FINISH_STEPS[] = {
    // Done with first: from here on the stat types are read, not changed,
    // and their look-up goes without the list's lock.
    {"UnitStatType", DATADEF_FINISH_MAIN},
    {"MultiplayerMap", DATADEF_FINISH_MAIN},
    {"NameGeneratorRuleset", DATADEF_FINISH_MAIN},
    {"TechCategory", DATADEF_FINISH_MAIN},
    {"TechDef", DATADEF_FINISH_MAIN},
    {"TechTree", DATADEF_FINISH_MAIN},
    {"EnvironmentType", DATADEF_FINISH_MAIN},
    {"TerrainType", DATADEF_FINISH_MAIN},
    // The objects, paths and waypoints read from XML join their designs, so
    // that a definition image holds whole designs and no staged leftovers.
    {"TileDesign", DATADEF_FINISH_MAIN},
    {"AbilityBonus", DATADEF_FINISH_MAIN},
    {"MapType", DATADEF_FINISH_MAIN},
    {"TechDef", DATADEF_FINISH_SECOND},
    {"TechDef", DATADEF_FINISH_THIRD},
    {"ImprovementType", DATADEF_FINISH_TECH_BONUS},
    {"GameItemType", DATADEF_FINISH_TECH_BONUS},
    {"UnitType", DATADEF_FINISH_TECH_BONUS},
    {"Treaty", DATADEF_FINISH_TECH_BONUS},
    {"UnitGroupingType", DATADEF_FINISH_TECH_BONUS},
    {"UnitQualityType", DATADEF_FINISH_TECH_BONUS},
    {"ImprovementType", DATADEF_FINISH_FURTHER},
    // The spell repository's step covers both of its types.
    {"SpellDef", DATADEF_FINISH_MAIN},
    {"Spellbook", DATADEF_FINISH_MAIN},
    {"UnitFormation", DATADEF_FINISH_MAIN},
    {"UnitType", DATADEF_FINISH_MAIN},
    {"ImprovementType", DATADEF_FINISH_MAIN},
    {"InfoCardBackground", DATADEF_FINISH_MAIN},
    {"QuestDef", DATADEF_FINISH_MAIN},
    {"QuestLocationType", DATADEF_FINISH_MAIN},
    {"GoodieHutType", DATADEF_FINISH_MAIN},
    {"DungeonType", DATADEF_FINISH_MAIN},
    {"FlavorText", DATADEF_FINISH_MAIN},
    {"Treaty", DATADEF_FINISH_MAIN},
    {"AIPlayer", DATADEF_FINISH_MAIN},
    {"RaceConfig", DATADEF_FINISH_MAIN},
    {"RaceType", DATADEF_FINISH_MAIN},
    {"ResourceType", DATADEF_FINISH_MAIN},
    {"ResourceShardType", DATADEF_FINISH_MAIN},
    {"AIPersonality", DATADEF_FINISH_MAIN},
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
} // namespace

int SaveAllDefinitions(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    if (!AreDataDefTypesRegistered()) {
        EchoDebugMessage("ERROR: SaveAllDefinitions: the definition types are not registered");
        return 0;
    }
    archive->WriteInt32(int32_t(DATADEF_TAG_COUNT));
    const SDataDefTypeRow* rows = GetDataDefTypeRows();
    for (size_t i = 0; i < DATADEF_TAG_COUNT; ++i) {
        const SDataDefTypeRow& row = rows[i];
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
    return archive->HasError() ? 0 : 1;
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
    if (!AreDataDefTypesRegistered()) {
        EchoDebugMessage("ERROR: LoadAllDefinitions: the definition types are not registered");
        return 0;
    }
    // Load into emptied lists and keep the old contents aside: a stream that
    // fails half-way must not leave half a set registered.
    const std::vector<int32_t> counters = GetDataDefCreationCounters();
    const std::vector<IDataDefTypeList*> lists = CollectTypeLists(DATADEF_TYPE_BLOCK);
    for (IDataDefTypeList* list : lists) {
        list->BeginReplace();
    }
    if (!ReadDefinitionStream(*archive) || (confirm && !confirm())) {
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

int FinishLoadingAllDefinitions()
{
    // Placement rules repeated over many types are resolved once a run.
    const CPlacementResolutionScope placements;
    int result = 1;
    for (const SFinishStep& step : FINISH_STEPS) {
        result = RunFinishStep(step.tag, step.pass);
    }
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
