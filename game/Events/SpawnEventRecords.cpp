/*
 * Holds the records that announce spawned units, advisors and hut encounters, turns them into
 * bytes and back, and ties a freshly created unit to its surroundings. The unit records share one
 * base: a derived record writes the base fields first and its own after them, and reads them back
 * through ReadBaseAndOwnFields in the same order. Reading goes into locals, and members change
 * only when the entire buffer was accepted, so a refused record keeps its earlier values. Once the
 * unit exists, FinishSpawnUnitEvent joins it to a city, army, summoner or dynasty member,
 * according to the record's type. World lookups that return a counted reference are released
 * before that step ends.
 */
#include "game/Events/SpawnEventRecords.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/Data/DataDefObject.h"
#include "engine/SectorMapper.h"
#include "game/City/City.h"
#include "game/Defs/GameItemType.h"
#include "game/Defs/GameItemTypeRegistry.h"
#include "game/Defs/GameObjectKind.h"
#include "game/Defs/UnitGroupingLookup.h"
#include "game/Defs/UnitType.h"
#include "game/Events/EventRecordReader.h"
#include "game/Events/EventRecordWriter.h"
#include "game/Events/SpawnUnitPlacement.h"
#include "game/Objects/Caravan.h"
#include "game/Objects/Improvement.h"
#include "game/Objects/OrvaneSectorMapper.h"
#include "game/Objects/Unit.h"
#include "game/Objects/WorldSectorMapper.h"
#include "game/Player/DynastyMember.h"
#include "game/Player/Player.h"
#include "game/Spells/OrvaneGameModifierInstance.h"
#include "game/World/IGameContext.h"
#include "game/World/World.h"

#include <utility>

namespace
{
// Every string and every list entry takes at least its 4-byte count or
// value, so a count above remaining / 4 cannot be honest.
bool IsCountPlausible(int32_t count, uint32_t remaining, uint32_t bytesPerEntry, uint32_t maxCount)
{
    // The sign is tested first because the cast would turn -1 into 4294967295. With 100 bytes left
    // and 8 bytes per entry the quotient is 12, so 12 entries pass and 13 are refused, provided
    // maxCount allows as many. Dividing the remaining bytes, rather than multiplying the count,
    // avoids overflow.
    return count >= 0 && uint32_t(count) <= maxCount && uint32_t(count) <= remaining / bytesPerEntry;
}

// The attaching spawns never make a unit below level 1.
SSpawnUnitFields WithLevelAtLeastOne(const SSpawnUnitFields& fields)
{
    // Works on a copy, as the caller's fields are const. A level of 0 or -3 becomes 1, and a level
    // of 5 stays 5.
    SSpawnUnitFields raised = fields;
    if (raised.level < 1) {
        raised.level = 1;
    }
    return raised;
}

bool IsNetworkedClient()
{
    // Both conditions are needed: a game that is not networked may run on a machine that is no
    // host in name, yet it has no host elsewhere that has done the counting.
    const IGameContext& context = GetGameContext();
    return context.GetGameType() == IGameContext::GAME_NETWORKED && !context.IsHost();
}

// The city's training queue hands the unit its training bonuses and
// stations it (or sends it out when the garrison is full).
void ReceiveTrainedUnit(CCity* city, CUnit* unit)
{
    if (city != nullptr) {
        city->AcceptTrainedUnit(unit);
    }
}

// The unit holds a place of its owner's allowance of its limited type: its
// record carries the mark, so a reload counts it again and its death frees
// the place.
void MarkUnitOfLimitedType(CUnit* unit)
{
    // This sets only the mark on the unit. The owner's number is raised separately by
    // AddOwnerUnitTypeCount, since not every machine has to do so at the same moment.
    if (unit != nullptr) {
        unit->SetCountedInOwnerTally(1);
    }
}

// The attachments of a spawned unit to its owner's tally and to the city it
// appears in, the named steps of FinishSpawnUnitEvent.

// The owner's count of the unit's limited type rises by one.
void AddOwnerUnitTypeCount(CWorld& world, const CUnit& unit)
{
    CPlayer* owner = world.GetPlayer(unit.GetOwner());
    // The tally is kept under the type's internal name, so a unit without a type has nothing to be
    // counted under.
    if (owner != nullptr && unit.GetUnitType() != nullptr) {
        owner->AdjustUnitTypeCount(unit.GetUnitType()->GetInternalName(), 1);
    }
}

// The city of the improvement standing on the tile (any owner), with a
// reference, or null. Any building of a city takes the unit in, not only its
// hub; an improvement that does not know its city yet is matched by hub.
CCity* FindImprovementCityAtTile(CWorld& world, int32_t x, int32_t y)
{
    if (CSectorMapper* mapper = GetWorldSectorMapper()) {
        SmartPtr<CBasicGameObject> object;
        // The object found is held by the smart pointer only within this block, while the city
        // returned from it carries its own reference for the caller to release.
        object.Attach(mapper->FindObjectOfKindAtTile(x, y, GAME_OBJECT_KIND_IMPROVEMENT, -1));
        if (const auto* improvement = dynamic_cast<const CImprovement*>(object.Get())) {
            if (CCity* city = improvement->GetOwnerCity()) {
                return city;
            }
        }
    }
    // Reached without a mapper, without an improvement on the tile, or with one that has no city
    // yet.
    return world.GetCityAtTile(x, y);
}

}   // namespace

// ---- Event_SpawnUnit ----

CEventData_SpawnUnit::CEventData_SpawnUnit()
    : CEventData_SpawnUnit(EVENT_NAME)
{
}

CEventData_SpawnUnit::CEventData_SpawnUnit(const SSpawnUnitFields& fields)
    : CEventData_SpawnUnit(EVENT_NAME, fields)
{
}

CEventData_SpawnUnit::CEventData_SpawnUnit(const char* eventName)
    : COrvaneEventData(eventName)
{
}

CEventData_SpawnUnit::CEventData_SpawnUnit(const char* eventName, const SSpawnUnitFields& fields)
    : COrvaneEventData(eventName)
    , m_Fields(fields)
{
    // Only the lower bound is enforced at construction. The upper one is applied by GetSpawnCount
    // when the record is used and by ReadBaseFields when it arrives.
    if (m_Fields.count < 1) {
        m_Fields.count = 1;
    }
}

CEventData_SpawnUnit::~CEventData_SpawnUnit() = default;

// The number of units to create, from 1 to MAX_COUNT. Single mode wins over the stored count, so a
// count of 5 still gives one unit there. The test below 1 is still needed although the constructor
// raises such counts, because a record read from a buffer may hold 0 or a negative count.
int32_t CEventData_SpawnUnit::GetSpawnCount() const
{
    if (m_Fields.creationMode == CREATION_MODE_SINGLE || m_Fields.count < 1) {
        return 1;
    }
    return m_Fields.count < MAX_COUNT ? m_Fields.count : MAX_COUNT;
}

int CEventData_SpawnUnit::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    // WriteFields is the step a derived record replaces, so this one function serves the base
    // record and its derived ones alike.
    CEventRecordWriter writer;
    WriteFields(writer);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SpawnUnit::Deserialize(const uint8_t* buffer, uint32_t length)
{
    // ReadFields decides the result. On 0 the record keeps the values it had before the call.
    CEventRecordReader reader(buffer, length);
    return ReadFields(reader);
}

// The order of these calls is the byte layout, and ReadBaseFields must follow it step by step: the
// buffer holds no field names, so a swapped or added field shifts everything after it. The
// embedded unit archive sits between the level and the object id.
void CEventData_SpawnUnit::WriteBaseFields(CEventRecordWriter& writer) const
{
    writer.WriteInt32(m_Fields.unitClass);
    writer.WriteInt32(m_Fields.owner);
    writer.WriteString(m_Fields.name);
    writer.WriteInt32(m_Fields.column);
    writer.WriteInt32(m_Fields.row);
    writer.WriteString(m_Fields.unitTypeName);
    writer.WriteInt32(m_Fields.creationMode);
    writer.WriteString(m_Fields.groupingName);
    writer.WriteInt32(m_Fields.level);
    m_UnitInfo.Write(writer);
    writer.WriteInt32(m_Fields.objectId);
    writer.WriteInt32(m_Fields.moveValue);
    writer.WriteInt32(m_Fields.messageRecipient);
    writer.WriteString(m_Fields.messageName);
    writer.WriteInt32(m_Fields.count);
    writer.WriteInt32(m_Fields.facing);
}

// Reads what WriteBaseFields wrote, into the caller's variables and never into members. It returns
// 0 for a reader error, an unreadable archive or a count above MAX_COUNT. Bytes left over are not
// judged here, as a derived record's own fields still follow.
int CEventData_SpawnUnit::ReadBaseFields(CEventRecordReader& reader, SSpawnUnitFields& fields,
                                         CEmbeddedArchive& unitInfo)
{
    fields.unitClass = reader.ReadInt32();
    fields.owner = reader.ReadInt32();
    reader.ReadString(fields.name);
    fields.column = reader.ReadInt32();
    fields.row = reader.ReadInt32();
    reader.ReadString(fields.unitTypeName);
    fields.creationMode = reader.ReadInt32();
    reader.ReadString(fields.groupingName);
    fields.level = reader.ReadInt32();
    // The error is tested before the archive is read, because after a failed string the reader no
    // longer stands where the archive begins.
    if (reader.GetError() != 0 || unitInfo.Read(reader) == 0) {
        return 0;
    }
    fields.objectId = reader.ReadInt32();
    fields.moveValue = reader.ReadInt32();
    fields.messageRecipient = reader.ReadInt32();
    reader.ReadString(fields.messageName);
    fields.count = reader.ReadInt32();
    fields.facing = reader.ReadInt32();
    // A peer's count drives a creation loop: a count no spawn asks for is
    // refused rather than trusted.
    if (fields.count > MAX_COUNT) {
        DebugError("ERROR: CEventData_SpawnUnit: count %d above %d, record refused", fields.count, MAX_COUNT);
        return 0;
    }
    // The formation never travels; the unit takes the one of its troop count.
    fields.formationName.clear();
    return reader.GetError() == 0 ? 1 : 0;
}

// Takes over both parts by move, so the caller's fields and archive must not be used afterwards.
void CEventData_SpawnUnit::StoreBaseFields(SSpawnUnitFields&& fields, CEmbeddedArchive&& unitInfo)
{
    m_Fields = std::move(fields);
    m_UnitInfo = std::move(unitInfo);
}

void CEventData_SpawnUnit::WriteFields(CEventRecordWriter& writer) const
{
    WriteBaseFields(writer);
}

int CEventData_SpawnUnit::ReadFields(CEventRecordReader& reader)
{
    // The base record adds no fields, so its own step reads nothing and reports success.
    return ReadBaseAndOwnFields(reader, [](CEventRecordReader&) { return 1; });
}

// The shared frame for reading any unit record: base fields, then the derived record's fields
// through readOwn, then the test that the buffer was used up. readOwn must put its values into the
// caller's locals and return 0 to refuse. The caller moves them into its members only after this
// returns 1, so base and own fields change together or not at all.
int CEventData_SpawnUnit::ReadBaseAndOwnFields(CEventRecordReader& reader,
                                               const std::function<int(CEventRecordReader&)>& readOwn)
{
    SSpawnUnitFields fields;
    CEmbeddedArchive unitInfo(UNIT_INFO_ARCHIVE);
    // The order of the three tests matters: readOwn runs only where the base fields ended well,
    // and IsComplete comes last because only then should no bytes remain. A buffer with extra
    // bytes at its end is refused as well.
    if (ReadBaseFields(reader, fields, unitInfo) == 0 || readOwn(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    StoreBaseFields(std::move(fields), std::move(unitInfo));
    return 1;
}

// The plain spawn's attachments. A unit of a limited type is marked, counted and handed to the
// city on its tile; a unit that then has no city joins an army of its owner on the same tile.
// Without a world or a unit nothing happens. Derived records replace this step with their own and
// do not run it.
void CEventData_SpawnUnit::FinishSpawnUnitEvent(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (world == nullptr || unit == nullptr) {
        return;
    }
    if (unit->GetUnitType() != nullptr && unit->GetUnitType()->IsLimitedUnitType() != 0) {
        MarkUnitOfLimitedType(unit);
        // The host counted the unit when it created it; a client counts the
        // copy it rebuilt.
        if (IsNetworkedClient()) {
            AddOwnerUnitTypeCount(*world, *unit);
        }
        // Looks at the tile where the unit stands now, not at the record's column and row.
        CCity* city = FindImprovementCityAtTile(*world, unit->GetTileX(), unit->GetTileY());
        if (city != nullptr) {
            ReceiveTrainedUnit(city, unit);
            unit->SetCity(city);
            // Gives back the reference that FindImprovementCityAtTile returned with the city.
            city->Release();
        }
    }
    // A unit with a city, whether set just above or before this call, must not join a field army
    // as well.
    if (unit->GetCity() != nullptr) {
        return;
    }
    // The list contains the new unit itself, hence the identity test. Destroyed units and those of
    // other owners are skipped, and the search ends at the first match, so the unit joins one army
    // at most.
    for (const SmartPtr<CUnit>& other : CollectWorldUnitsAtTile(*world, unit->GetTileX(), unit->GetTileY())) {
        if (other.Get() != unit && !other->IsDestroyed() && other->GetOwner() == unit->GetOwner()) {
            JoinUnitToArmy(unit, other.Get());
            break;
        }
    }
}

// ---- Event_SpawnUnit_TrainingCompleted ----

CEventData_SpawnUnit_TrainingCompleted::CEventData_SpawnUnit_TrainingCompleted()
    : CEventData_SpawnUnit(EVENT_NAME)
{
}

// The level is raised before the base stores its fields, so the record sent to others carries the
// raised value too.
CEventData_SpawnUnit_TrainingCompleted::CEventData_SpawnUnit_TrainingCompleted(
    int32_t cityId, const std::map<std::string, float>& trainingValues,
    const std::vector<std::string>& itemTypeNames, const SSpawnUnitFields& fields)
    : CEventData_SpawnUnit(EVENT_NAME, WithLevelAtLeastOne(fields))
    , m_CityId(cityId)
    , m_TrainingValues(trainingValues)
    , m_ItemTypeNames(itemTypeNames)
{
}

void CEventData_SpawnUnit_TrainingCompleted::WriteFields(CEventRecordWriter& writer) const
{
    WriteBaseFields(writer);
    writer.WriteInt32(m_CityId);
    writer.WriteInt32(int32_t(m_TrainingValues.size()));
    // The map is walked in name order, so equal contents always give equal bytes. The count goes
    // first because the reader must know how many pairs to expect.
    for (const auto& [name, value] : m_TrainingValues) {
        writer.WriteString(name);
        writer.WriteFloat(value);
    }
    writer.WriteInt32(int32_t(m_ItemTypeNames.size()));
    for (const std::string& name : m_ItemTypeNames) {
        writer.WriteString(name);
    }
}

int CEventData_SpawnUnit_TrainingCompleted::ReadFields(CEventRecordReader& reader)
{
    int32_t cityId = 0;
    std::map<std::string, float> values;
    std::vector<std::string> items;
    // Reads the fields in WriteFields order into the locals above. Each count is tested against
    // the bytes left before its loop starts, so the loops cannot run far past the end of the
    // buffer.
    const auto readOwn = [&](CEventRecordReader& from) {
        cityId = from.ReadInt32();
        const int32_t valueCount = from.ReadInt32();
        // A pair is at least a string count and a value: 8 bytes.
        if (from.GetError() != 0 || !IsCountPlausible(valueCount, from.GetRemaining(), 8, MAX_ENTRIES)) {
            return 0;
        }
        for (int32_t i = 0; i < valueCount; ++i) {
            std::string name;
            from.ReadString(name);
            const float value = from.ReadFloat();
            // A name that occurs twice keeps its last value, so the map can end up smaller than
            // the count read.
            values[name] = value;
        }
        const int32_t itemCount = from.ReadInt32();
        // This test also catches a read error left behind by the pairs loop, which does not stop
        // to ask.
        if (from.GetError() != 0 || !IsCountPlausible(itemCount, from.GetRemaining(), 4, MAX_ENTRIES)) {
            return 0;
        }
        for (int32_t i = 0; i < itemCount; ++i) {
            std::string name;
            if (from.ReadString(name) == 0) {
                return 0;
            }
            // An item type that no longer exists is dropped, not carried on.
            CDataDefObject* itemType = FindGameItemType(name.c_str(), 0);
            if (itemType != nullptr) {
                // The lookup serves only to learn that the type exists; its reference is returned
                // at once and the name alone is kept. The list may therefore be shorter than
                // itemCount, which is no reason to refuse the record.
                itemType->Release();
                items.push_back(std::move(name));
            }
        }
        return 1;
    };
    if (ReadBaseAndOwnFields(reader, readOwn) == 0) {
        return 0;
    }
    // Reached only when the base fields were accepted too, so the city, values and items always
    // belong to the same record as the base.
    m_CityId = cityId;
    m_TrainingValues = std::move(values);
    m_ItemTypeNames = std::move(items);
    return 1;
}

// Completes a trained unit in place of the base step: grouping and upkeep first, then the
// limited-type tally, then the city. The unit is thus fully set up when the city takes it in. The
// first two need no world, so a missing world skips only the later ones.
void CEventData_SpawnUnit_TrainingCompleted::FinishSpawnUnitEvent(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    // The unit comes with the grouping it was trained in (its troops) and
    // the upkeep its training record carries. The design items go to the
    // unit once units carry them; the city receives the unit.
    if (!GetFields().groupingName.empty()) {
        SmartPtr<CUnitGroupingType> grouping;
        grouping.Attach(FindUnitGroupingType(GetFields().groupingName.c_str()));
        if (grouping.Get() != nullptr) {
            unit->SetGroupingType(grouping.Get());
            // The troop count follows the grouping; setting one without the other would leave them
            // out of step.
            unit->SetTroopCount(grouping->GetTroopCount());
        }
    }
    unit->SetResourceUpkeep(m_TrainingValues);
    CWorld* world = GetWorld();
    if (unit->GetUnitType() != nullptr && unit->GetUnitType()->IsLimitedUnitType() != 0) {
        // Every machine let the entry's place in the allowance go when the
        // training completed; the unit takes it up again.
        MarkUnitOfLimitedType(unit);
        if (world != nullptr) {
            // Unlike the plain spawn, this counts on the host as well as on clients, because the
            // place was given up on all of them.
            AddOwnerUnitTypeCount(*world, *unit);
        }
    }
    // An id that matches no city leaves the unit where it was created, with its upkeep and tally
    // already set.
    CCity* city = world != nullptr ? world->GetCityByID(m_CityId) : nullptr;
    if (city != nullptr) {
        ReceiveTrainedUnit(city, unit);
        city->Release();
    }
}

// ---- Event_SpawnUnit_CityGuardian ----

CEventData_SpawnUnit_CityGuardian::CEventData_SpawnUnit_CityGuardian()
    : CEventData_SpawnUnit(EVENT_NAME)
{
}

CEventData_SpawnUnit_CityGuardian::CEventData_SpawnUnit_CityGuardian(int32_t cityId, const std::string& modifierName,
                                                                     const SSpawnUnitFields& fields, int32_t cityBound)
    : CEventData_SpawnUnit(EVENT_NAME, WithLevelAtLeastOne(fields))
    , m_CityId(cityId)
    , m_ModifierName(modifierName)
    , m_CityBound(cityBound)
{
}

// The guardian's own fields follow the base in the order city id, modifier name, bound value;
// ReadFields relies on it.
void CEventData_SpawnUnit_CityGuardian::WriteFields(CEventRecordWriter& writer) const
{
    WriteBaseFields(writer);
    writer.WriteInt32(m_CityId);
    writer.WriteString(m_ModifierName);
    writer.WriteInt32(m_CityBound);
}

int CEventData_SpawnUnit_CityGuardian::ReadFields(CEventRecordReader& reader)
{
    int32_t cityId = 0;
    std::string modifierName;
    int32_t cityBound = 0;
    // Returns 1 without testing the reader, as the completeness test in ReadBaseAndOwnFields
    // judges the result afterwards.
    const auto readOwn = [&](CEventRecordReader& from) {
        cityId = from.ReadInt32();
        from.ReadString(modifierName);
        cityBound = from.ReadInt32();
        return 1;
    };
    if (ReadBaseAndOwnFields(reader, readOwn) == 0) {
        return 0;
    }
    m_CityId = cityId;
    m_ModifierName = std::move(modifierName);
    m_CityBound = cityBound;
    return 1;
}

// Stations a guardian in its city and records its id with the modifier instance that called it up.
// Without a world, unit or city nothing is changed.
void CEventData_SpawnUnit_CityGuardian::FinishSpawnUnitEvent(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return;
    }
    CCity* city = world->GetCityByID(m_CityId);
    if (city == nullptr) {
        return;
    }
    // The bound value is set before the unit enters, so the city already receives it as a
    // guardian.
    unit->SetCityGuardian(m_CityBound);
    // Stationed, not only marked as the city's: a guardian left out of the
    // hub's group would be stationed only after a save and load.
    if (unit->EnterCity(city) == 0) {
        unit->SetCity(city);
    }
    // The instance that summoned the guardian keeps it, so that taking the
    // instance off can take the guardian too.
    SmartPtr<COrvaneGameModifierInstance> instance;
    instance.Attach(city->FindModifierInstance(m_ModifierName.c_str()));
    // A city that no longer holds the instance keeps the guardian, but then nothing ties the unit
    // to the modifier.
    if (instance.Get() != nullptr) {
        instance->SetCreatedUnitID(unit->GetObjectID());
    }
    // Releases the reference from GetCityByID. An early return added after the lookup would have
    // to release it as well.
    city->Release();
}

// ---- Event_SpawnUnit_SummonUnit ----

CEventData_SpawnUnit_SummonUnit::CEventData_SpawnUnit_SummonUnit()
    : CEventData_SpawnUnit(EVENT_NAME)
{
}

CEventData_SpawnUnit_SummonUnit::CEventData_SpawnUnit_SummonUnit(int32_t summonerId, const std::string& modifierName,
                                                                 const SSpawnUnitFields& fields)
    : CEventData_SpawnUnit(EVENT_NAME, WithLevelAtLeastOne(fields))
    , m_SummonerId(summonerId)
    , m_ModifierName(modifierName)
{
}

void CEventData_SpawnUnit_SummonUnit::WriteFields(CEventRecordWriter& writer) const
{
    // The base part must come first, because ReadBaseAndOwnFields reads it before calling the
    // summon's own step.
    WriteBaseFields(writer);
    writer.WriteInt32(m_SummonerId);
    writer.WriteString(m_ModifierName);
}

int CEventData_SpawnUnit_SummonUnit::ReadFields(CEventRecordReader& reader)
{
    int32_t summonerId = 0;
    std::string modifierName;
    const auto readOwn = [&](CEventRecordReader& from) {
        summonerId = from.ReadInt32();
        from.ReadString(modifierName);
        return 1;
    };
    if (ReadBaseAndOwnFields(reader, readOwn) == 0) {
        return 0;
    }
    // The locals are copied over only after the whole buffer was accepted, so id and name never
    // come from different records.
    m_SummonerId = summonerId;
    m_ModifierName = std::move(modifierName);
    return 1;
}

// There are two ways through. With a summoner, the unit is bound to that unit's modifier and goes
// where the summoner is. With an id of -1, the world's modifiers bind it and it is placed by the
// record's tile.
void CEventData_SpawnUnit_SummonUnit::FinishSpawnUnitEvent(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return;
    }
    if (m_SummonerId != -1) {
        SmartPtr<CUnit> summoner = FindWorldUnitByID(*world, m_SummonerId);
        // A summoner that died before the spawn was finished ends the step. The unit stays in the
        // world, unbound and without a city or army from here.
        if (summoner.Get() == nullptr || summoner->IsDestroyed()) {
            return;
        }
        // The summoner's modifier instance records the summoned unit, so
        // that ending it takes the unit away. A battle placement puts it
        // into a running tactical battle once those keep counterparts.
        unit->SetSummonSourceId(m_SummonerId);
        // The binding goes by object id rather than by pointer, and both sides are recorded: the
        // unit knows its source and the summoner knows its unit.
        summoner->BindSummonedUnit(m_ModifierName.c_str(), unit->GetObjectID());
        // City and army exclude each other here: a summoner in a city shares that city, and one in
        // the field shares its army.
        if (summoner->GetCity() != nullptr) {
            unit->SetCity(summoner->GetCity());
        }
        else {
            JoinUnitToArmy(unit, summoner.Get());
        }
        return;
    }
    // Without a summoner the world's modifier instances that target the
    // modifier name bind the unit. The list below is not filtered for the
    // unit itself: joining oneself does nothing.
    world->BindModifierTargets(m_ModifierName.c_str(), unit);
    const SSpawnUnitFields& fields = GetFields();
    // A lasting summon on the map takes its unit away when it ends.
    world->BindSummonedUnit(m_ModifierName.c_str(), fields.column, fields.row, unit);
    for (const SmartPtr<CUnit>& other : CollectWorldUnitsAtTile(*world, fields.column, fields.row)) {
        if (other->GetOwner() != unit->GetOwner()) {
            continue;
        }
        if (other->GetCity() != nullptr) {
            unit->SetCity(other->GetCity());
        }
        else {
            JoinUnitToArmy(unit, other.Get());
        }
        break;
    }
}

// ---- Event_SpawnUnit_GrowUpDynastyMemberChild ----

CEventData_SpawnUnit_GrowUpDynastyMemberChild::CEventData_SpawnUnit_GrowUpDynastyMemberChild()
    : CEventData_SpawnUnit(EVENT_NAME)
{
}

CEventData_SpawnUnit_GrowUpDynastyMemberChild::CEventData_SpawnUnit_GrowUpDynastyMemberChild(
    int32_t memberId, const SSpawnUnitFields& fields)
    : CEventData_SpawnUnit(EVENT_NAME, WithLevelAtLeastOne(fields))
    , m_MemberId(memberId)
{
}

void CEventData_SpawnUnit_GrowUpDynastyMemberChild::WriteFields(CEventRecordWriter& writer) const
{
    WriteBaseFields(writer);
    writer.WriteInt32(m_MemberId);
}

int CEventData_SpawnUnit_GrowUpDynastyMemberChild::ReadFields(CEventRecordReader& reader)
{
    int32_t memberId = 0;
    // A single integer needs no test here; a buffer that ends too early is left to the
    // completeness test that follows.
    const auto readOwn = [&](CEventRecordReader& from) {
        memberId = from.ReadInt32();
        return 1;
    };
    if (ReadBaseAndOwnFields(reader, readOwn) == 0) {
        return 0;
    }
    m_MemberId = memberId;
    return 1;
}

// Hands the grown-up child's unit to the dynasty member named by the record, who does the rest.
// This step itself assigns neither a city nor an army.
void CEventData_SpawnUnit_GrowUpDynastyMemberChild::FinishSpawnUnitEvent(CUnit* unit)
{
    CWorld* world = GetWorld();
    if (unit == nullptr || world == nullptr) {
        return;
    }
    SmartPtr<CDynastyMember> member;
    member.Attach(world->GetDynastyMemberByID(m_MemberId));
    // The member may be gone by the time the unit appears. The unit is then kept, and the warning
    // names it so that the loose end can be traced.
    if (member.Get() == nullptr) {
        EchoDebugMessage("WARNING: CEventData_SpawnUnit_GrowUpDynastyMemberChild::FinishSpawnUnitEvent can't find "
                         "dynasty member with id %ld for unit %s",
                         long(m_MemberId), unit->GetName().c_str());
        return;
    }
    member->GrowUpChild_UnitCompleted(*world, unit);
}

// ---- Event_SpawnUnit_RespawnCaravan ----

CEventData_SpawnUnit_RespawnCaravan::CEventData_SpawnUnit_RespawnCaravan()
    : CEventData_SpawnUnit(EVENT_NAME)
{
}

// A caravan's record asks the caller for only part of the fields. The lambda fills in the rest and
// is called on the spot, because the base constructor needs the finished fields before any body
// could run. Level 1 is written directly, so WithLevelAtLeastOne is not needed.
CEventData_SpawnUnit_RespawnCaravan::CEventData_SpawnUnit_RespawnCaravan(int32_t tradeCityId, int32_t owner,
                                                                         const std::string& name, int32_t column,
                                                                         int32_t row, const std::string& unitTypeName)
    : CEventData_SpawnUnit(EVENT_NAME, [&] {
        SSpawnUnitFields fields;
        fields.unitClass = CARAVAN_CLASS;
        fields.owner = owner;
        fields.name = name;
        fields.column = column;
        fields.row = row;
        fields.unitTypeName = unitTypeName;
        fields.creationMode = 1;
        fields.level = 1;
        return fields;
    }())
    , m_TradeCityId(tradeCityId)
{
}

void CEventData_SpawnUnit_RespawnCaravan::WriteFields(CEventRecordWriter& writer) const
{
    WriteBaseFields(writer);
    // The trade city travels by id, and each machine looks the city up for itself when the unit is
    // finished.
    writer.WriteInt32(m_TradeCityId);
}

int CEventData_SpawnUnit_RespawnCaravan::ReadFields(CEventRecordReader& reader)
{
    int32_t tradeCityId = 0;
    const auto readOwn = [&](CEventRecordReader& from) {
        tradeCityId = from.ReadInt32();
        return 1;
    };
    if (ReadBaseAndOwnFields(reader, readOwn) == 0) {
        return 0;
    }
    m_TradeCityId = tradeCityId;
    return 1;
}

// Reconnects a respawned caravan with its trade city. The city is looked up before the unit's
// class is tested, so a bad id is reported whatever unit came.
void CEventData_SpawnUnit_RespawnCaravan::FinishSpawnUnitEvent(CUnit* unit)
{
    if (unit == nullptr) {
        return;
    }
    CWorld* world = GetWorld();
    // A missing world and an unknown id both give null, and so share the one warning below.
    CCity* city = world != nullptr ? world->GetCityByID(m_TradeCityId) : nullptr;
    if (city == nullptr) {
        EchoDebugMessage("WARNING: CEventData_SpawnUnit_RespawnCaravan::FinishSpawnUnitEvent has an invalid trade "
                         "city ID %d",
                         m_TradeCityId);
        return;
    }
    // A unit that is no caravan is left alone, but the way still leads to the release of the city
    // below.
    if (auto* caravan = dynamic_cast<CCaravan*>(unit)) {
        caravan->OnRespawn(city);
    }
    city->Release();
}

// ---- Event_SpawnNPC ----

CEventData_SpawnNPC::CEventData_SpawnNPC()
    : COrvaneEventData(EVENT_NAME)
{
}

// The type name is the second argument but the last plain field in the buffer, so the
// constructor's order is no guide to the byte layout.
CEventData_SpawnNPC::CEventData_SpawnNPC(int32_t player, const std::string& unitTypeName, int32_t column, int32_t row,
                                         int32_t firstValue, int32_t secondValue)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
    , m_Column(column)
    , m_Row(row)
    , m_FirstValue(firstValue)
    , m_SecondValue(secondValue)
    , m_UnitTypeName(unitTypeName)
{
}

// This record stands outside the unit spawn family and writes its entire layout itself: five
// integers, the type name, then the embedded archive. Deserialize has to read in exactly this
// order.
int CEventData_SpawnNPC::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Player);
    writer.WriteInt32(m_Column);
    writer.WriteInt32(m_Row);
    writer.WriteInt32(m_FirstValue);
    writer.WriteInt32(m_SecondValue);
    writer.WriteString(m_UnitTypeName);
    m_NPCInfo.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SpawnNPC::Deserialize(const uint8_t* buffer, uint32_t length)
{
    // Everything is read into locals, so a short or damaged buffer leaves the record as it was.
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    const int32_t column = reader.ReadInt32();
    const int32_t row = reader.ReadInt32();
    const int32_t firstValue = reader.ReadInt32();
    const int32_t secondValue = reader.ReadInt32();
    std::string unitTypeName;
    reader.ReadString(unitTypeName);
    // The new archive takes the name of the member it may replace, so the record's archive keeps
    // its name after the move.
    CEmbeddedArchive npcInfo(m_NPCInfo.GetName());
    // A reader error stops the test before the archive is touched. IsComplete comes last, since
    // bytes left after the archive mean that the buffer does not fit this layout.
    if (reader.GetError() != 0 || npcInfo.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    m_Player = player;
    m_Column = column;
    m_Row = row;
    m_FirstValue = firstValue;
    m_SecondValue = secondValue;
    m_UnitTypeName = std::move(unitTypeName);
    m_NPCInfo = std::move(npcInfo);
    return 1;
}

// ---- Event_SpawnFreeNPCAdvisor ----

CEventData_SpawnFreeNPCAdvisor::CEventData_SpawnFreeNPCAdvisor(int32_t player)
    : COrvaneEventData(EVENT_NAME)
    , m_Player(player)
{
}

// The record starts with the player alone, and the advisor's owner and type are added once they
// are known. The embedded advisor archive is separate and is not touched here.
void CEventData_SpawnFreeNPCAdvisor::SetAdvisor(int32_t owner, const std::string& unitTypeName)
{
    m_AdvisorOwner = owner;
    m_AdvisorTypeName = unitTypeName;
}

int CEventData_SpawnFreeNPCAdvisor::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Player);
    writer.WriteInt32(m_AdvisorOwner);
    // The name is written before the archive, so a reader learns the type before it comes to the
    // advisor's data.
    writer.WriteString(m_AdvisorTypeName);
    m_Advisor.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

int CEventData_SpawnFreeNPCAdvisor::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t player = reader.ReadInt32();
    const int32_t owner = reader.ReadInt32();
    std::string typeName;
    reader.ReadString(typeName);
    CEmbeddedArchive advisor(m_Advisor.GetName());
    // All three tests have to pass before the first member is set; otherwise the player could
    // change while the old advisor stayed.
    if (reader.GetError() != 0 || advisor.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    m_Player = player;
    m_AdvisorOwner = owner;
    m_AdvisorTypeName = std::move(typeName);
    m_Advisor = std::move(advisor);
    return 1;
}

// ---- Event_SpawnUnit_GoodieHut_Encounter ----

CEventData_SpawnUnit_GoodieHutEncounter::CEventData_SpawnUnit_GoodieHutEncounter()
    : COrvaneEventData(EVENT_NAME)
{
}

CEventData_SpawnUnit_GoodieHutEncounter::CEventData_SpawnUnit_GoodieHutEncounter(int32_t kind, int32_t hutId,
                                                                                 int32_t index, int32_t value,
                                                                                 int32_t unitId)
    : COrvaneEventData(EVENT_NAME)
    , m_Kind(kind)
    , m_HutId(hutId)
    , m_Index(index)
    , m_Value(value)
    , m_UnitId(unitId)
{
}

// Writes five integers of 4 bytes each and then the unit archive. Having no strings, the archive
// always begins 20 bytes into the fields.
int CEventData_SpawnUnit_GoodieHutEncounter::Serialize(uint8_t** outBuffer, uint32_t* outLength) const
{
    CEventRecordWriter writer;
    writer.WriteInt32(m_Kind);
    writer.WriteInt32(m_HutId);
    writer.WriteInt32(m_Index);
    writer.WriteInt32(m_Value);
    writer.WriteInt32(m_UnitId);
    m_UnitInfo.Write(writer);
    return writer.Finish(outBuffer, outLength);
}

// Returns 1 when the buffer holds exactly one such record and 0 otherwise. After a 0 the members
// still hold their previous values, so the caller must go by the result and not by the contents.
int CEventData_SpawnUnit_GoodieHutEncounter::Deserialize(const uint8_t* buffer, uint32_t length)
{
    CEventRecordReader reader(buffer, length);
    const int32_t kind = reader.ReadInt32();
    const int32_t hutId = reader.ReadInt32();
    const int32_t index = reader.ReadInt32();
    const int32_t value = reader.ReadInt32();
    const int32_t unitId = reader.ReadInt32();
    CEmbeddedArchive unitInfo(m_UnitInfo.GetName());
    if (reader.GetError() != 0 || unitInfo.Read(reader) == 0 || reader.IsComplete() == 0) {
        return 0;
    }
    m_Kind = kind;
    m_HutId = hutId;
    m_Index = index;
    m_Value = value;
    m_UnitId = unitId;
    // The archive is moved rather than copied; the local one is not used again.
    m_UnitInfo = std::move(unitInfo);
    return 1;
}
