#include "game/Player/Player.h"

#include "engine/BasicGameObject.h"
#include "engine/Core/ContainerUtils.h"
#include "engine/Core/CoreRefCount.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/DataDefObject.h"
#include "game/City/City.h"
#include "game/Objects/Improvement.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/TaxRateDef.h"
#include "game/Defs/UnitType.h"
#include "game/Defs/UnitTypeRegistry.h"
#include "game/Objects/Unit.h"
#include "game/Player/Dynasty.h"
#include "game/Player/PlayerActionNames.h"
#include "game/Player/PlayerDefinitionLookups.h"
#include "game/Player/PlayerHistory.h"
#include "game/Player/PlayerProfile.h"
#include "game/Player/ResourceQuantity.h"
#include "game/World/World.h"
#include "game/Player/TechManager.h"
#include "game/Quests/QuestManager.h"
#include "game/Spells/ActiveEnchantment.h"
#include "game/Spells/GameModifierInstanceRecords.h"

#include <algorithm>
#include <memory>

namespace
{
// Archive versions at which fields joined the record.
constexpr int32_t VERSION_TAX_RATE = 18;
constexpr int32_t VERSION_CONTROLLER_KIND = 64;
constexpr int32_t VERSION_FLOAT_ABILITIES = 84;
constexpr int32_t VERSION_MARKED_UNIT_TYPES = 89;
constexpr int32_t VERSION_WARS = 116;
constexpr int32_t VERSION_SOVEREIGN_TYPE = 140;
constexpr int32_t VERSION_DIPLOMATIC_CONTACT = 155;
constexpr int32_t VERSION_TURN_FIGURES = 158;
constexpr int32_t VERSION_TURN_RESEARCH = 236;
constexpr int32_t VERSION_MILITARY_POWER = 239;
constexpr int32_t VERSION_ORDER_LISTS = 241;
constexpr int32_t VERSION_AVAILABLE_IMPROVEMENTS = 242;
constexpr int32_t VERSION_CITIES_CAPTURED = 246;
constexpr int32_t VERSION_PENDING_TROPHIES = 250;

constexpr size_t INT32_BYTES = 4;
constexpr size_t STRING_MIN_BYTES = 4;
constexpr size_t RESOURCE_MIN_BYTES = 16;   // name length, amount, capped, cap
// A present flag and the shortest enchantment: ended, has-spell, count.
constexpr size_t ENCHANTMENT_MIN_BYTES = 4 * INT32_BYTES;
// Enchantments beyond this in one player's record are a hostile record.
constexpr uint32_t MAX_SAVED_ENCHANTMENTS = 1024;

void WriteStrings(CSaveArchive* archive, const std::vector<std::string>& strings)
{
    archive->WriteInt32(int32_t(strings.size()));
    for (const std::string& text : strings) {
        archive->WriteString(text);
    }
}

void ReadStrings(CSaveArchive* archive, std::vector<std::string>& strings)
{
    strings.clear();
    const uint32_t count = archive->ReadCount(STRING_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string text;
        archive->ReadString(text);
        strings.push_back(text);
    }
}

void WriteNamedCounts(CSaveArchive* archive, const std::map<std::string, int32_t>& counts)
{
    archive->WriteInt32(int32_t(counts.size()));
    for (const auto& [name, count] : counts) {
        archive->WriteString(name);
        archive->WriteInt32(count);
    }
}

template <class T>
void WriteDefinitionNames(CSaveArchive* archive, const std::vector<T*>& definitions)
{
    archive->WriteInt32(int32_t(definitions.size()));
    for (const T* definition : definitions) {
        archive->WriteCString(definition->GetInternalName());
    }
}

// Replaces the list with the resource types of the names read; names that
// match no type are dropped.
void ReadResourceTypeNames(CSaveArchive* archive, std::vector<CResourceType*>& types)
{
    for (CResourceType* type : types) {
        type->Release();
    }
    types.clear();
    const uint32_t count = archive->ReadCount(STRING_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        CResourceType* type = FindPlayerResourceType(name.c_str());
        if (type != nullptr) {
            types.push_back(type);   // the lookup's reference
        }
    }
}

void WriteCodeNames(CSaveArchive* archive, const std::vector<int32_t>& codes, const char* (*toName)(int32_t))
{
    std::vector<std::string> names;
    for (int32_t code : codes) {
        // Actions without a saved name are not kept.
        const char* name = toName(code);
        if (name != nullptr && name[0] != '\0') {
            names.emplace_back(name);
        }
    }
    WriteStrings(archive, names);
}

const char* DiplomacyAbilityName(int32_t ability)
{
    const char* name = nullptr;
    GetDiplomacyWndAbilityModifierStringFromEnum(ability, name);
    return name;
}

// Least bytes of a saved object record, for ReadCount: an improvement is two
// texts and three integers ahead of the length of its own record; a city
// two texts and five integers; a unit a presence word, four texts and nine
// integers.
constexpr size_t MIN_IMPROVEMENT_RECORD_BYTES = 2 * 4 + 3 * 4 + 4;
constexpr size_t MIN_CITY_RECORD_BYTES = 2 * 4 + 5 * 4 + 4;
constexpr size_t MIN_UNIT_RECORD_BYTES = 4 + 4 * 4 + 9 * 4 + 4;

// A city without a hub cannot write the hub record its reader expects.
bool IsCityWritable(CCity* city)
{
    if (city == nullptr || city->IsBeingRemoved()) {
        return false;
    }
    CImprovement* hub = city->GetCityHub();
    if (hub == nullptr) {
        EchoDebugMessage("WARNING: CPlayer::Save: city %s has no hub, left out of the record",
                         city->GetCityName().c_str());
        return false;
    }
    hub->GetGameObject()->Release();
    return true;
}

// The count is the number of records actually written.
void WriteImprovementList(const CPlayer& player, CSaveArchive* archive, const std::vector<CImprovement*>& list)
{
    std::vector<CImprovement*> improvements;
    for (CImprovement* improvement : list) {
        if (improvement != nullptr && !improvement->IsDestroyed()) {
            improvements.push_back(improvement);
        }
    }
    archive->WriteInt32(int32_t(improvements.size()));
    for (CImprovement* improvement : improvements) {
        player.WriteImprovementRecord(archive, improvement);
    }
}

// built 1: the finished improvements, 0: the secondary list.
int ReadImprovementList(CPlayer& player, CSaveArchive* archive, int32_t built)
{
    const uint32_t count = archive->ReadCount(MIN_IMPROVEMENT_RECORD_BYTES);
    for (uint32_t i = 0; i < count; ++i) {
        CImprovement* improvement = player.ReadImprovementRecord(archive, built);
        if (archive->HasError()) {
            return 0;
        }
        if (improvement == nullptr) {
            continue;   // of a type that is gone: its record was stepped over
        }
        player.AddImprovement(improvement, built);
        improvement->Release();
    }
    return archive->HasError() ? 0 : 1;
}
} // namespace

int CPlayer::Save(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    archive->WriteString(m_Name);
    archive->WriteFloat(m_SpareFloat);
    archive->WriteFloat(m_IncomeBonus);
    archive->WriteFloat(m_ResearchPointsBonus);
    archive->WriteFloat(m_TributeFromOthers);
    archive->WriteFloat(m_TributeToOthers);
    archive->WriteFloat(m_LastTurnGold);
    archive->WriteFloat(m_NonTributeIncome);
    archive->WriteFloat(m_LastTurnMana);
    // A loaded game goes on with the last turn's research as the running
    // one does: the power rating weighs it until the next turn step.
    if (archive->GetVersion() >= VERSION_TURN_RESEARCH) {
        archive->WriteFloat(m_LastTurnResearch);
    }
    archive->WriteInt32(m_PlayerIndex);
    archive->WriteInt32(m_StartTileX);
    archive->WriteInt32(m_StartTileY);
    archive->WriteUInt32(m_PowerRating);
    archive->WriteInt32(m_DeathTurn);
    archive->WriteInt32(m_KillerIndex);
    archive->WriteInt32(m_SpareValue2);
    archive->WriteUInt32(m_MaxPopulation);
    archive->WriteInt32(m_SpareValue4);
    archive->WriteInt32(m_SpareValue3);
    archive->WriteInt32(m_SpareValue);
    archive->WriteInt32(m_ControllerKind);
    archive->WriteInt32(m_WarsOnKingdoms);
    archive->WriteInt32(m_WarsOnEmpires);
    archive->WriteInt32(m_LastWarYearWithLocal);
    archive->WriteInt32(m_LastTurnPopulation);
    archive->WriteInt32(m_LastTurnSpecialists);
    archive->WriteInt32(m_PowerRatingStale);
    archive->WriteInt32(m_RestoredFromSave);
    archive->WriteInt32(m_IsDead);
    archive->WriteInt32(m_ReadyForAutoTurn);
    archive->WriteInt32(m_TurnEnded);
    archive->WriteInt32(m_UnitsAutoMoved);
    archive->WriteInt32(m_DoneMoving);
    archive->WriteInt32(m_AllowRecruitmentLineOfSight);
    archive->WriteInt32(m_KnowsAllSpells);
    archive->WriteInt32(m_EarlyWar);
    // The cached strength is what the computer players weigh until the
    // next turn's economy works it out again: a loaded game goes on with it.
    if (archive->GetVersion() >= VERSION_MILITARY_POWER) {
        archive->WriteUInt32(m_MilitaryPower);
        archive->WriteInt32(m_MilitaryPowerStale);
    }
    archive->WriteString(m_ProfileName);
    WriteStrings(archive, m_KnownSpells);

    archive->WriteInt32(int32_t(m_ActiveEnchantments.size()));
    for (CActiveEnchantment* enchantment : m_ActiveEnchantments) {
        archive->WriteInt32(enchantment != nullptr ? 1 : 0);
        if (enchantment != nullptr && enchantment->Save(archive) == 0) {
            return 0;
        }
    }
    {
        CRecursiveLockGuard hold(m_AbilityLock);
        archive->WriteInt32(int32_t(m_BaseAbilities.size()));
        for (const auto& [name, value] : m_BaseAbilities) {
            archive->WriteString(name);
            archive->WriteFloat(value);
        }
    }
    if (SaveRallyPoints(archive) == 0) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        WriteImprovementList(*this, archive, m_Improvements);
        WriteImprovementList(*this, archive, m_SecondaryImprovements);
    }
    {
        CRecursiveLockGuard hold(m_CityLock);
        std::vector<CCity*> cities;
        for (CCity* city : m_Cities) {
            if (IsCityWritable(city)) {
                cities.push_back(city);
            }
        }
        archive->WriteInt32(int32_t(cities.size()));
        for (CCity* city : cities) {
            WriteCityRecord(archive, city);
        }
    }
    {
        // The records are written from a held copy, outside the list locks:
        // a record asks the world's unit list (whether the unit is a boat),
        // whose lock the world holds while it reaches the player's locks.
        std::vector<CUnit*> units;
        {
            CRecursiveLockGuard hold(m_UnitLock);
            for (CUnit* unit : m_Units) {
                if (unit != nullptr && !unit->IsDestroyed()) {
                    units.push_back(unit);
                }
            }
            // Champions are among the units; one not listed there still
            // travels with them (its record says it is a champion), once.
            CRecursiveLockGuard champions(m_ChampionLock);
            for (CUnit* unit : m_Champions) {
                if (unit != nullptr && !unit->IsDestroyed() &&
                    std::find(units.begin(), units.end(), unit) == units.end()) {
                    units.push_back(unit);
                }
            }
            for (CUnit* unit : units) {
                unit->AddRef();
            }
        }
        archive->WriteInt32(int32_t(units.size()));
        for (CUnit* unit : units) {
            WriteUnitRecord(archive, unit);
        }
        ReleaseAllAndClear(units);
    }
    WriteNamedCounts(archive, m_LimitedUnitCaps);
    WriteNamedCounts(archive, m_UnitAttackImmunities);
    if (SaveRelations(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(int32_t(m_ClaimedKeys.size()));
    for (int32_t key : m_ClaimedKeys) {
        archive->WriteInt32(key);
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        WriteDefinitionNames(archive, m_UnlockedResourceTypes);
    }
    SaveResourceList(archive, m_ResourceStock);
    SaveResourceList(archive, m_ResourcePerTurn);
    SaveOwnedRecords(archive);
    // The negative gold warning turn, as a list of one.
    archive->WriteInt32(1);
    archive->WriteInt32(m_LastNegativeGoldWarningTurn);
    SaveHistoryLog(archive);
    WriteStrings(archive, m_FirstTimeEventsSeen);
    if (SaveTreaties(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Dynasty != nullptr ? 1 : 0);
    if (m_Dynasty != nullptr && m_Dynasty->Save(archive) == 0) {
        return 0;
    }
    WriteStrings(archive, m_UnlockedImprovements);
    WriteCodeNames(archive, m_UnlockedUnitActions, GetUnitActionSaveName);
    WriteCodeNames(archive, m_DiplomacyWndAbilities, DiplomacyAbilityName);
    WriteDefinitionNames(archive, m_DiplomacyTradeResources);
    WriteCodeNames(archive, m_UnlockedCityActions, GetCityActionSaveName);
    SaveModifierInstanceList(archive, m_TemporaryModifiers);
    archive->WriteInt32(m_TaxRate != nullptr ? 1 : 0);
    if (m_TaxRate != nullptr) {
        archive->WriteCString(m_TaxRate->GetInternalName());
    }
    archive->WriteInt32(int32_t(m_MarkedUnitTypes.size()));
    for (const CDataDefObject* type : m_MarkedUnitTypes) {
        archive->WriteInt32(type != nullptr ? HashDefName(type->GetInternalName()) : 0);
    }
    archive->WriteString(m_SovereignTypeName);
    archive->WriteInt32(int32_t(m_LastDiplomaticContact.size()));
    for (int32_t turn : m_LastDiplomaticContact) {
        archive->WriteInt32(turn);
    }
    if (archive->GetVersion() >= VERSION_ORDER_LISTS) {
        SaveUnitOrderLists(archive);
    }
    if (archive->GetVersion() >= VERSION_AVAILABLE_IMPROVEMENTS) {
        CRecursiveLockGuard hold(m_ImprovementLock);
        WriteDefinitionNames(archive, m_CandidateImprovementTypes);
    }
    // Whether the units go on walking in the saved turn's next frame or the
    // player lets its turn end: the frames the load skips decided it.
    if (archive->GetVersion() >= BUSY_COUNT_SAVE_VERSION) {
        CRecursiveLockGuard hold(m_OrderLock);
        archive->WriteInt32(m_BusyCount);
    }
    // A trophy won and still to be placed is placed after the load. Before the
    // captured count, which stays the record's last word.
    if (archive->GetVersion() >= VERSION_PENDING_TROPHIES) {
        WriteStrings(archive, m_PendingTrophies);
    }
    if (archive->GetVersion() >= VERSION_CITIES_CAPTURED) {
        archive->WriteInt32(m_CitiesCaptured);
    }
    return 1;
}

void CPlayer::SaveResourceList(CSaveArchive* archive, const std::vector<CResourceQuantity*>& list)
{
    archive->WriteInt32(int32_t(list.size()));
    for (const CResourceQuantity* quantity : list) {
        const char* name = quantity->GetInternalName();
        // A quantity whose type vanished keeps the name it was made with.
        archive->WriteCString(name != nullptr ? name : quantity->GetResourceName().c_str());
        archive->WriteFloat(quantity->GetAmount());
        archive->WriteInt32(quantity->IsCapped());
        archive->WriteFloat(quantity->GetCap());
    }
}

int CPlayer::Load(CSaveArchive* archive)
{
    if (archive == nullptr) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    LoadFigures(archive, version);
    // Reading the cities and units back adds them to the lists, which marks
    // the power rating stale; they are the ones the saved rating was worked
    // out from, so the saved flag stands, as in the game that goes on.
    const int32_t powerRatingStale = m_PowerRatingStale;
    const int32_t militaryPowerStale = m_MilitaryPowerStale;
    if (LoadObjectRecords(archive) == 0) {
        return 0;
    }
    LoadNamedLists(archive);
    if (LoadSubRecords(archive) == 0) {
        return 0;
    }
    LoadUnlocks(archive, version);
    std::vector<std::vector<int32_t>> orderLists;
    if (version >= VERSION_ORDER_LISTS && ReadUnitOrderLists(archive, orderLists) == 0) {
        EchoDebugMessage("ERROR: CPlayer::Load: the order lists of player %s are cut short", m_Name.c_str());
        return 0;
    }
    // An older game's available improvements are rebuilt from the registry.
    m_AvailableImprovementsLoaded = version >= VERSION_AVAILABLE_IMPROVEMENTS;
    m_LoadedAvailableImprovements.clear();
    if (m_AvailableImprovementsLoaded) {
        ReadStrings(archive, m_LoadedAvailableImprovements);
    }
    // An older game's count is worked out from the lists once the world is
    // loaded (RecountBusyUnits).
    const int32_t busyCount = version >= BUSY_COUNT_SAVE_VERSION ? archive->ReadInt32() : 0;
    // An older game knows no captures: its conquerors start again from 0.
    // An older game has no trophy waiting.
    std::vector<std::string> pendingTrophies;
    if (version >= VERSION_PENDING_TROPHIES) {
        ReadStrings(archive, pendingTrophies);
    }
    const int32_t citiesCaptured = version >= VERSION_CITIES_CAPTURED ? archive->ReadInt32() : 0;
    if (archive->HasError()) {
        return 0;
    }
    m_PendingTrophies.swap(pendingTrophies);
    if (citiesCaptured < 0) {
        EchoDebugMessage("ERROR: CPlayer::Load: player %s has %d captured cities", m_Name.c_str(), citiesCaptured);
        archive->SetError("CPlayer::Load: negative captured city count");
        return 0;
    }
    m_CitiesCaptured = citiesCaptured;
    if (busyCount < 0) {
        EchoDebugMessage("ERROR: CPlayer::Load: player %s has a busy count of %d", m_Name.c_str(), busyCount);
        archive->SetError("CPlayer::Load: negative busy count");
        return 0;
    }
    RunAfterLoadSteps();
    // An older game's lists are refilled from the units that can move.
    if (version >= VERSION_ORDER_LISTS) {
        RestoreUnitOrderLists(orderLists);
    }
    {
        CRecursiveLockGuard hold(m_OrderLock);
        m_BusyCount = busyCount;
    }
    m_PowerRatingStale = powerRatingStale;
    m_MilitaryPowerStale = militaryPowerStale;
    return 1;
}

void CPlayer::SaveOwnedRecords(CSaveArchive* archive) const
{
    // Every player the world makes has a manager and a history; a player
    // without one writes what an empty one would, so that the record reads
    // the same whoever reads it.
    if (m_TechManager != nullptr) {
        m_TechManager->Save(archive);
    } else {
        CTechManager().Save(archive);
    }
    if (archive->GetVersion() >= SAVE_VERSION_QUESTS) {
        archive->WriteInt32(m_QuestManager != nullptr ? 1 : 0);
        if (m_QuestManager != nullptr) {
            m_QuestManager->Save(*archive);
        }
    }
    if (m_History != nullptr) {
        m_History->Save(archive);
    } else {
        archive->WriteInt32(0);   // no rows
        archive->WriteInt32(0);
    }
}

int CPlayer::LoadOwnedRecords(CSaveArchive* archive)
{
    std::unique_ptr<CTechManager> scratchManager;
    CTechManager* manager = m_TechManager;
    if (manager == nullptr) {
        scratchManager = std::make_unique<CTechManager>();
        manager = scratchManager.get();
    }
    if (manager->Load(archive) == 0) {
        EchoDebugMessage("ERROR: CPlayer::Load: the technology record of player %s is refused", m_Name.c_str());
        return 0;
    }
    if (archive->GetVersion() >= SAVE_VERSION_QUESTS && archive->ReadInt32() != 0) {
        // A player without quests (a multiplayer game) reads the block
        // through and drops it.
        std::unique_ptr<CQuestManager> scratchQuests;
        CQuestManager* quests = m_QuestManager;
        if (quests == nullptr) {
            scratchQuests = std::make_unique<CQuestManager>(m_PlayerIndex);
            quests = scratchQuests.get();
        }
        if (quests->Load(*archive) == 0) {
            EchoDebugMessage("ERROR: CPlayer::Load: the quest record of player %s is refused", m_Name.c_str());
            return 0;
        }
    }
    std::unique_ptr<CPlayerHistory> scratchHistory;
    CPlayerHistory* history = m_History;
    if (history == nullptr) {
        scratchHistory = std::make_unique<CPlayerHistory>();
        history = scratchHistory.get();
    }
    return history->Load(archive);
}

void CPlayer::RunAfterLoadSteps()
{
    RebuildAbilities();
    // The champions among the units, and any champion listed only as a
    // champion, once each. Held copies, run outside the list locks: a
    // unit's after-load step reads the abilities, whose lock comes first.
    std::vector<CUnit*> units;
    {
        CRecursiveLockGuard hold(m_UnitLock);
        CRecursiveLockGuard champions(m_ChampionLock);
        units = m_Units;
        for (CUnit* champion : m_Champions) {
            if (std::find(units.begin(), units.end(), champion) == units.end()) {
                units.push_back(champion);
            }
        }
        for (CUnit* unit : units) {
            if (unit != nullptr) {
                unit->AddRef();
            }
        }
    }
    // No per-turn pass runs for the units here: their records hold what this
    // turn's pass left, so a pass would count the turn twice.
    for (CUnit* unit : units) {
        if (unit != nullptr && !unit->IsDestroyed()) {
            unit->OnGameLoaded();
        }
    }
    for (CUnit* unit : units) {
        if (unit != nullptr) {
            unit->Release();
        }
    }
    // A city re-applies its modifiers while it reads its own record and
    // marks its figures for recalculation there: applying them here again
    // would count a discount twice.
    // The order lists are refilled for the turn the game goes on with; a
    // player whose units already moved this turn has none left to give.
    if (m_UnitsAutoMoved == 0) {
        RebuildUnitOrderLists();
    }
    m_ResourcesDirty = 1;
    m_RestoredFromSave = 1;
}

void CPlayer::LoadFigures(CSaveArchive* archive, int32_t version)
{
    archive->ReadString(m_Name);
    m_SpareFloat = archive->ReadFloat();
    m_IncomeBonus = archive->ReadFloat();
    m_ResearchPointsBonus = archive->ReadFloat();
    if (version >= VERSION_TURN_FIGURES) {
        m_TributeFromOthers = archive->ReadFloat();
        m_TributeToOthers = archive->ReadFloat();
        m_LastTurnGold = archive->ReadFloat();
        m_NonTributeIncome = archive->ReadFloat();
        m_LastTurnMana = archive->ReadFloat();
    }
    if (version >= VERSION_TURN_RESEARCH) {
        m_LastTurnResearch = archive->ReadFloat();
    }
    m_PlayerIndex = archive->ReadInt32();
    m_StartTileX = archive->ReadInt32();
    m_StartTileY = archive->ReadInt32();
    m_PowerRating = archive->ReadUInt32();
    m_DeathTurn = archive->ReadInt32();
    m_KillerIndex = archive->ReadInt32();
    m_SpareValue2 = archive->ReadInt32();
    m_MaxPopulation = archive->ReadUInt32();
    m_SpareValue4 = archive->ReadInt32();
    m_SpareValue3 = archive->ReadInt32();
    m_SpareValue = archive->ReadInt32();
    if (version >= VERSION_CONTROLLER_KIND) {
        m_ControllerKind = archive->ReadInt32();
    }
    if (version >= VERSION_WARS) {
        m_WarsOnKingdoms = archive->ReadInt32();
        m_WarsOnEmpires = archive->ReadInt32();
        m_LastWarYearWithLocal = archive->ReadInt32();
    }
    if (version >= VERSION_TURN_FIGURES) {
        m_LastTurnPopulation = archive->ReadInt32();
        m_LastTurnSpecialists = archive->ReadInt32();
    }
    m_PowerRatingStale = archive->ReadInt32();
    m_RestoredFromSave = archive->ReadInt32();
    m_IsDead = archive->ReadInt32();
    // The turn flags are saved but a loaded game starts its turn afresh,
    // except that a player whose units already made this turn's moves
    // keeps waiting for the next turn: moving them again now would give
    // them a second go the continued game never had.
    archive->ReadInt32();
    archive->ReadInt32();
    const int32_t unitsAutoMoved = archive->ReadInt32();
    archive->ReadInt32();
    m_AllowRecruitmentLineOfSight = archive->ReadInt32();
    m_KnowsAllSpells = archive->ReadInt32();
    if (version >= VERSION_WARS) {
        m_EarlyWar = archive->ReadInt32();
    }
    m_MilitaryPowerSaved = version >= VERSION_MILITARY_POWER;
    if (m_MilitaryPowerSaved) {
        m_MilitaryPower = archive->ReadUInt32();
        m_MilitaryPowerStale = archive->ReadInt32() != 0 ? 1 : 0;
    }
    m_ReadyForAutoTurn = 0;
    m_TurnEnded = 0;
    m_UnitsAutoMoved = unitsAutoMoved != 0 ? 1 : 0;
    m_DoneMoving = 0;
    archive->ReadString(m_ProfileName);
    ReleaseAndNull(m_Profile);
    if (!m_ProfileName.empty()) {
        m_Profile = new CProfile();
        m_Profile->SetKeepAlive(0);
        m_Profile->AddRef();
        m_Profile->SetName(m_ProfileName.c_str());
    }
    ReadStrings(archive, m_KnownSpells);
}

int CPlayer::LoadActiveEnchantments(CSaveArchive* archive)
{
    const uint32_t count = archive->ReadCount(ENCHANTMENT_MIN_BYTES);
    if (count > MAX_SAVED_ENCHANTMENTS) {
        archive->SetError("CPlayer::Load: too many saved enchantments");
    }
    std::vector<CActiveEnchantment*> loaded;
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        const int32_t present = archive->ReadInt32();
        if (present == 0 || archive->HasError()) {
            continue;
        }
        CActiveEnchantment* enchantment = new CActiveEnchantment();
        enchantment->AddRef();
        loaded.push_back(enchantment);
        if (present != 1 || enchantment->Load(archive) == 0) {
            archive->SetError("CPlayer::Load: bad saved enchantment");
        }
    }
    if (archive->HasError()) {
        EchoDebugMessage("ERROR: CPlayer::Load: the enchantments of player %s are refused whole", m_Name.c_str());
        ReleaseAllAndClear(loaded);
        return 0;
    }
    ReleaseAllAndClear(m_ActiveEnchantments);
    m_ActiveEnchantments.swap(loaded);
    return 1;
}

int CPlayer::LoadObjectRecords(CSaveArchive* archive)
{
    const int32_t version = archive->GetVersion();
    if (LoadActiveEnchantments(archive) == 0) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_AbilityLock);
        m_BaseAbilities.clear();
        const uint32_t count = archive->ReadCount(STRING_MIN_BYTES + INT32_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            std::string name;
            archive->ReadString(name);
            const float value =
                version >= VERSION_FLOAT_ABILITIES ? archive->ReadFloat() : float(archive->ReadInt32());
            if (!archive->HasError()) {
                AdjustAbility(name.c_str(), value);
            }
        }
    }
    if (LoadRallyPoints(archive) == 0) {
        return 0;
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        if (ReadImprovementList(*this, archive, 1) == 0 || ReadImprovementList(*this, archive, 0) == 0) {
            return 0;
        }
    }
    const uint32_t cityCount = archive->ReadCount(MIN_CITY_RECORD_BYTES);
    for (uint32_t i = 0; i < cityCount; ++i) {
        if (ReadCityRecord(archive) == 0) {
            return 0;
        }
    }
    const uint32_t unitCount = archive->ReadCount(MIN_UNIT_RECORD_BYTES);
    for (uint32_t i = 0; i < unitCount; ++i) {
        if (ReadUnitRecord(archive, nullptr) == 0) {
            return 0;
        }
    }
    return archive->HasError() ? 0 : 1;
}

void CPlayer::LoadNamedLists(CSaveArchive* archive)
{
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        m_LimitedUnitCaps.clear();
    }
    uint32_t count = archive->ReadCount(STRING_MIN_BYTES + INT32_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const int32_t cap = archive->ReadInt32();
        AddLimitedUnitCap(name.c_str(), cap);
    }
    m_UnitAttackImmunities.clear();
    count = archive->ReadCount(STRING_MIN_BYTES + INT32_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const int32_t immunity = archive->ReadInt32();
        AddUnitAttackImmunity(name.c_str(), immunity);
    }
}

int CPlayer::LoadSubRecords(CSaveArchive* archive)
{
    if (LoadRelations(archive) == 0) {
        return 0;
    }
    const uint32_t keyCount = archive->ReadCount(INT32_BYTES);
    m_ClaimedKeys.assign(keyCount, 0);
    for (int32_t& key : m_ClaimedKeys) {
        key = archive->ReadInt32();
    }
    {
        CRecursiveLockGuard hold(m_ImprovementLock);
        ReadResourceTypeNames(archive, m_UnlockedResourceTypes);
    }
    LoadResourceList(archive, m_ResourceStock);
    LoadResourceList(archive, m_ResourcePerTurn);
    if (archive->HasError() || LoadOwnedRecords(archive) == 0) {
        return 0;
    }
    // Only one value is ever written; more are read past, never stored.
    const uint32_t warningCount = archive->ReadCount(INT32_BYTES);
    for (uint32_t i = 0; i < warningCount; ++i) {
        const int32_t turn = archive->ReadInt32();
        if (i == 0) {
            m_LastNegativeGoldWarningTurn = turn;
        }
    }
    if (archive->HasError() || LoadHistoryLog(archive) == 0) {
        return 0;
    }
    ReadStrings(archive, m_FirstTimeEventsSeen);
    if (LoadTreaties(archive) == 0) {
        return 0;
    }
    // The dynasty keeps its member ids until the world's members are read.
    const int32_t hasDynasty = archive->ReadInt32();
    if (archive->HasError() || (hasDynasty != 0 && hasDynasty != 1)) {
        archive->SetError("CPlayer::Load: cannot read the saved dynasty");
        return 0;
    }
    CDynasty* dynasty = nullptr;
    if (hasDynasty == 1) {
        dynasty = new CDynasty(-1);
        dynasty->AddRef();
        if (dynasty->Load(archive) == 0) {
            dynasty->Release();
            return 0;
        }
    }
    if (m_Dynasty != nullptr) {
        m_Dynasty->Release();
    }
    m_Dynasty = dynasty;
    return archive->HasError() ? 0 : 1;
}

void CPlayer::LoadResourceList(CSaveArchive* archive, std::vector<CResourceQuantity*>& list)
{
    DeleteQuantities(list);
    const uint32_t count = archive->ReadCount(RESOURCE_MIN_BYTES);
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::string name;
        archive->ReadString(name);
        const float amount = archive->ReadFloat();
        const int32_t capped = archive->ReadInt32();
        const float cap = archive->ReadFloat();
        CResourceType* type = FindPlayerResourceType(name.c_str());
        if (type == nullptr || archive->HasError()) {
            // A resource that no longer exists is dropped from this list only.
            if (type != nullptr) {
                type->Release();
            }
            continue;
        }
        list.push_back(new CResourceQuantity(type, amount, capped, cap));
        type->Release();
    }
}

void CPlayer::LoadUnlocks(CSaveArchive* archive, int32_t version)
{
    ReadStrings(archive, m_UnlockedImprovements);
    std::vector<std::string> names;
    ReadStrings(archive, names);
    m_UnlockedUnitActions.clear();
    for (const std::string& name : names) {
        const int32_t action = ParseUnitActionName(name.c_str());
        if (action != 0) {
            m_UnlockedUnitActions.push_back(action);
        }
    }
    m_ResourcesDirty = 1;
    ReadStrings(archive, names);
    m_DiplomacyWndAbilities.clear();
    for (const std::string& name : names) {
        const int32_t ability = GetDiplomacyWndAbilityEnumFromModifierString(name.c_str());
        if (ability != -1) {
            m_DiplomacyWndAbilities.push_back(ability);
        }
    }
    ReadResourceTypeNames(archive, m_DiplomacyTradeResources);
    ReadStrings(archive, names);
    m_UnlockedCityActions.clear();
    for (const std::string& name : names) {
        const int32_t action = ParseCityActionName(name.c_str());
        if (action != 0) {
            m_UnlockedCityActions.push_back(action);
        }
    }
    std::vector<COrvaneGameModifierInstance*> temporaryModifiers;
    const std::string ownerText = "player " + m_Name;
    if (LoadModifierInstanceList(archive, temporaryModifiers, ownerText.c_str()) == 0) {
        return;
    }
    // Their effect on the abilities is part of the saved base abilities.
    ReleaseModifierInstances(m_TemporaryModifiers);
    m_TemporaryModifiers.swap(temporaryModifiers);
    if (version >= VERSION_TAX_RATE && archive->ReadInt32() == 1) {
        std::string rateName;
        archive->ReadString(rateName);
        if (!archive->HasError()) {
            if (m_TaxRate != nullptr) {
                m_TaxRate->Release();
            }
            // A rate that no longer exists leaves the player without one.
            m_TaxRate = FindTaxRateDefByName(rateName.c_str());
        }
    }
    if (version >= VERSION_MARKED_UNIT_TYPES) {
        for (CDataDefObject* type : m_MarkedUnitTypes) {
            type->Release();
        }
        m_MarkedUnitTypes.clear();
        const uint32_t count = archive->ReadCount(INT32_BYTES);
        for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
            const int32_t hash = archive->ReadInt32();
            CDataDefObject* type = hash != 0 ? FindUnitTypeByNameHash(hash) : nullptr;
            if (type != nullptr) {
                m_MarkedUnitTypes.push_back(type);   // the lookup's reference
            }
        }
    }
    if (version >= VERSION_SOVEREIGN_TYPE) {
        archive->ReadString(m_SovereignTypeName);
    }
    if (version >= VERSION_DIPLOMATIC_CONTACT) {
        const uint32_t count = archive->ReadCount(INT32_BYTES);
        // One entry per player slot: the list grows to the saved entries
        // (a player who joined late keeps its timer); beyond the slots the
        // values are read past.
        for (uint32_t i = 0; i < count; ++i) {
            const int32_t turn = archive->ReadInt32();
            if (i < uint32_t(CWorld::MAX_PLAYERS)) {
                if (i >= m_LastDiplomaticContact.size()) {
                    m_LastDiplomaticContact.resize(size_t(i) + 1, -1);
                }
                m_LastDiplomaticContact[i] = turn;
            }
        }
    }
}
